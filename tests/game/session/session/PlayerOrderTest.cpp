// Who comes next and who ranks higher: seat order, turn order from the turn
// player, and every ranking's tie rule (the one first in turn order counts
// as the higher).
#include "game/rules/cards/CardIds.h"
#include "tests/game/rules/image/PlayerImageTestSupport.h"
#include "tests/game/session/GameSessionFixture.h"

namespace sessiontest {
namespace {

using namespace Zov;

// Checks the session's ordering functions by setting numbers straight on the players' boards and
// reading each resulting list as seat letters. The turn player matters throughout: turn order
// starts at him, and between equals the one earlier in that order ranks higher. Sorted lists run
// from lowest to highest, so the higher of two equals stands later. The pick functions must agree
// with the sorts, which is why both are checked on the same boards.
class PlayerOrderTest : public SessionTest {
protected:
    // Seat letters of a list of players.
    std::string Letters(const std::vector<Player*>& list)
    {
        std::string s;
        for (Player* p : list) s += char('A' + p->GetId());
        return s;
    }
    PlayerImage& Board(int seat) { return *P(seat).GetImage(); }
    // Values are given out from seat 0 upwards, so the list may not be longer than the number of
    // seats.
    void Strengths(std::initializer_list<int> values)
    {
        int seat = 0;
        for (int v : values) Board(seat++).strength = v;
    }

    imagetest::Cards cards;
};

TEST_F(PlayerOrderTest, TurnOrderStartsAtTheTurnPlayerAndWraps)
{
    SetUpGame(3);
    session->SetTurnPlayer(&P(1));
    std::vector<Player*> order;
    session->GetPlayersInTurnOrder(order);
    // With B to play the order is B, C and then round to A, while seat order below ignores the
    // turn.
    EXPECT_EQ(Letters(order), "BCA");
    std::vector<Player*> seats;
    session->GetPlayersInSeatOrder(seats);
    EXPECT_EQ(Letters(seats), "ABC");
    // In the order B, C, A seat C comes before A. The next line swaps the arguments to show that
    // their order does not decide.
    EXPECT_EQ(session->PickByTurnOrder(&P(0), &P(2)), &P(2));
    EXPECT_EQ(session->PickByTurnOrder(&P(2), &P(0)), &P(2));
    EXPECT_EQ(session->PickByTurnOrder(&P(0), &P(1)), &P(1));
    EXPECT_EQ(session->GetNextPlayer(&P(2)), &P(0));
    EXPECT_EQ(session->GetNextPlayer(&P(0)), &P(1));
    // This player has an id but was never seated, so he has neither a successor nor a place in
    // turn order; both questions answer null instead of picking somebody.
    PlayerRef stranger(new Player(7, nullptr, session.Get()));
    EXPECT_EQ(session->GetNextPlayer(stranger.Get()), nullptr);
    EXPECT_EQ(session->PickByTurnOrder(stranger.Get(), stranger.Get()), nullptr);
}

TEST_F(PlayerOrderTest, SortsRunFromTheLowestAndTheEarlierInTurnOrderStandsLaterAmongEquals)
{
    SetUpGame(4);
    // The 4 in the effect text is the leader's bonus, which counts only in the sort called with
    // true.
    const CardDefinition* belvamor = cards.Leader(CardIds::BELVAMOR, 1, "0, 4");
    const struct {
        int turn;
        std::vector<int> strengths;
        int belvamorSeat;
        const char* plain;
        const char* withBonus;
    } cases[] = {
        {0, {3, 1, 2, 4}, -1, "BCAD", "BCAD"},
        // Equal strengths: from the turn player (C) the order is C, D, A, B.
        {2, {2, 2, 2, 2}, -1, "BADC", "BADC"},
        {0, {5, 5, 1, 1}, -1, "DCBA", "DCBA"},
        // BELVAMOR's 4 lift B above A and D only when the bonus counts.
        {0, {5, 2, 1, 6}, 1, "CBAD", "CADB"},
    };
    // In the last row the plain strengths 5, 2, 1, 6 give C, B, A, D. With the bonus B has 2 + 4 =
    // 6 and ties with D; B is earlier in turn order from A, so he stands after D and the result is
    // C, A, D, B.
    for (const auto& c : cases) {
        session->SetTurnPlayer(&P(c.turn));
        for (int seat = 0; seat < 4; ++seat) {
            Board(seat).strength = c.strengths[size_t(seat)];
            // The boards are kept from case to case, so the leader must be cleared on the other
            // seats or an earlier bonus would carry over.
            Board(seat).leader = seat == c.belvamorSeat ? belvamor : nullptr;
        }
        std::vector<Player*> plain, bonus;
        session->SortPlayersByStrength(plain, false);
        session->SortPlayersByStrength(bonus, true);
        EXPECT_EQ(Letters(plain), c.plain) << c.plain;
        EXPECT_EQ(Letters(bonus), c.withBonus) << c.withBonus;
        // The strongest stands last in the sorted list. B gets there only in the row with the
        // leader; in the others A beats B, by 3 to 1 or as the earlier of two equals.
        EXPECT_EQ(session->PickStronger(&P(0), &P(1), c.belvamorSeat >= 0), bonus.back() == &P(1) ? &P(1) : &P(0));
    }
}

TEST_F(PlayerOrderTest, CultureAndRateRankingsShareTheTieRule)
{
    SetUpGame(3);
    session->SetTurnPlayer(&P(1));
    // Culture is equal for everybody, the culture rates are 3, 2, 1 and the science rates 1, 1, 9,
    // which gives one full tie, one clear order and one partial tie.
    for (int seat = 0; seat < 3; ++seat) {
        Board(seat).culture = 10;
        Board(seat).cultureRate = 3 - seat;
        Board(seat).scienceRate = seat == 2 ? 9 : 1;
    }
    std::vector<Player*> out;
    session->SortPlayersByCulture(out);
    // Turn order is B, C, A, and with all equal the list is exactly its reverse.
    EXPECT_EQ(Letters(out), "ACB");
    // The same vector is passed again and still holds three players afterwards, so a sort replaces
    // the earlier contents.
    session->SortPlayersByCultureRate(out);
    EXPECT_EQ(Letters(out), "CBA");
    session->SortPlayersByScienceRate(out);
    // A and B tie at 1. B is the turn player and so stands above A, below C with 9.
    EXPECT_EQ(Letters(out), "ABC");
    EXPECT_EQ(session->PickHigherCulture(&P(0), &P(2)), &P(2));
    EXPECT_EQ(session->PickHigherCultureRate(&P(1), &P(0)), &P(0));
    EXPECT_EQ(session->PickHigherScienceRate(&P(1), &P(0)), &P(1));
}

TEST_F(PlayerOrderTest, TheWeakestAndWithMoreThanTwoPlayersTheSecondWeakest)
{
    // With two players only the weakest counts, with more the two weakest. For 7, 7, 7, 1 these
    // are D and, among the three equals, C, who comes last in turn order from A.
    const struct {
        int players;
        std::vector<int> strengths;
        const char* weakest;  // the seats for which the answer is true
    } cases[] = {
        {2, {4, 2}, "B"},
        {2, {3, 3}, "B"},  // the turn player (A) counts as the stronger
        {3, {1, 5, 3}, "AC"},
        {4, {7, 7, 7, 1}, "CD"},
    };
    for (const auto& c : cases) {
        SetUpGame(c.players);
        session->SetTurnPlayer(&P(0));
        for (int seat = 0; seat < c.players; ++seat) Board(seat).strength = c.strengths[size_t(seat)];
        std::string weakest;
        for (int seat = 0; seat < c.players; ++seat)
            if (session->IsAmongWeakest(&P(seat))) weakest += char('A' + seat);
        EXPECT_EQ(weakest, c.weakest) << c.players;
        // Each case seats a different number of players, so the next SetUpGame needs a fresh
        // session.
        RenewSession();
    }
}

TEST_F(PlayerOrderTest, HappiestAheadAndTheLeaderHolder)
{
    SetUpGame(4);
    session->SetTurnPlayer(&P(0));
    int happiness[] = {3, 5, 5, 2};
    int culture[] = {4, 9, 9, 1};
    for (int seat = 0; seat < 4; ++seat) {
        Board(seat).happiness = happiness[seat];
        Board(seat).culture = culture[seat];
        Board(seat).strength = culture[seat];
    }
    std::vector<Player*> happiest;
    session->GetHappiestPlayers(happiest);
    // Everybody sharing the highest value is listed, here both seats with 5.
    EXPECT_EQ(Letters(happiest), "BC");
    // Only strictly higher values count as ahead: B and C both have 9, so nobody is ahead of B,
    // while A with 4 has two ahead and D with 1 has three.
    EXPECT_EQ(session->CountPlayersAheadInCulture(Board(1)), 0);
    EXPECT_EQ(session->CountPlayersAheadInCulture(Board(0)), 2);
    EXPECT_EQ(session->CountPlayersAheadInCulture(Board(3)), 3);
    EXPECT_EQ(session->CountPlayersAheadInStrength(Board(0)), 2);

    EXPECT_EQ(session->GetLeaderHolder(), nullptr);
    const CardDefinition* belvamor = cards.Leader(CardIds::BELVAMOR, 1, "0, 4");
    Board(2).leader = belvamor;
    Board(3).leader = belvamor;
    // Two seats hold the leader and the first one found, C, is returned; starting from A, seat
    // order and turn order agree on that.
    EXPECT_EQ(session->GetLeaderHolder(), &P(2));
    EXPECT_EQ(GameSession::GetLeaderEventBonus(Board(2)), 4);
    EXPECT_EQ(GameSession::GetLeaderEventBonus(Board(0)), 0);
}

// Each of the three leaders checked exists under two card ids, and a board must recognise both.
// The last row holds a leader who is none of them, so all three checks have to say no.
TEST(LeaderIdentityTest, EitherVersionOfTheLeaderCounts)
{
    imagetest::Cards cards;
    const struct {
        const char* id;
        bool quendras, ostrefo, horvante;
    } cases[] = {
        {CardIds::VAUDREL_QUENDRAS, true, false, false},   {CardIds::VAUDREL_QUENDRAS_2, true, false, false},
        {CardIds::TIRAKUN_OSTREFO, false, true, false},    {CardIds::TIRAKUN_OSTREFO_2, false, true, false},
        {CardIds::KEMBRALT_HORVANTE, false, false, true},  {CardIds::KEMBRALT_HORVANTE_2, false, false, true},
        {CardIds::BELVAMOR, false, false, false},
    };
    for (const auto& c : cases) {
        PlayerImage board;
        board.leader = cards.Leader(c.id);
        EXPECT_EQ(board.HasLeaderQuendras(), c.quendras) << c.id;
        EXPECT_EQ(board.HasLeaderOstrefo(), c.ostrefo) << c.id;
        EXPECT_EQ(board.HasLeaderHorvante(), c.horvante) << c.id;
    }
}

}  // namespace
}  // namespace sessiontest
