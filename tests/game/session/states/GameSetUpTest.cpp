// The set-up of a new game: the decks of the four ages, age A in play with
// no military draw deck, every player's starting board and banks, the card
// row, the current events, and seeded starts that deal alike every time
// (compared with values written down once).
#include "game/rules/cards/CardIds.h"
#include "game/session/session/OpponentHooks.h"
#include "game/session/states/InitGameState.h"
#include "tests/game/session/GameStartSupport.h"

namespace sessiontest {
namespace {

using namespace Zov;

class GameSetUpTest : public GameStartTest {
protected:
    void SetUp() override
    {
        LoadTestCards();
        presenter.settings.push_back({"turn_replay_ai", 0});
        presenter.closeDialogs = true;
    }
};

TEST_F(GameSetUpTest, DealsTheDecksTheRowTheEventsAndTheStartingBoards)
{
    config->seed = 99;
    AddSeats(3);
    Start();
    ASSERT_TRUE(RunToFirstTurn());
    EXPECT_EQ(presenter.shown.front(), "hint hint-setup");

    // Three players: 6 + 6 of age A's two kinds and its two wonders and
    // two leaders, 13 of them in the row; five current events of seven.
    EXPECT_EQ(RowDigest(Table().GetCardRow()).find('-'), std::string::npos);
    EXPECT_EQ(Table().GetCivilDeckOfAge(0).GetCardCount(), 16 - 13);
    EXPECT_EQ(Table().GetEventBoard().GetCurrentDeck().GetCardCount(), 5);
    EXPECT_EQ(Table().GetMilitaryDeckOfAge(0).GetCardCount(), 2);
    for (int age : {1, 2, 3}) EXPECT_GT(Table().GetCivilDeckOfAge(age).GetCardCount(), 0) << age;
    // No military card can be drawn in age A.
    EXPECT_TRUE(Table().GetMilitaryDeck().IsEmpty());
    EXPECT_NE(&Table().GetMilitaryDeck(), &Table().GetMilitaryDeckOfAge(0));

    EXPECT_EQ(session->GetStartPlayerCount(), 3);
    EXPECT_EQ(session->GetTurnPlayer(), &P(0));
    EXPECT_EQ(session->GetRound(), 1);
    EXPECT_EQ(Turn().GetSubPhase(), GameSession::PoliticsAndActions::Actions);
    for (int seat = 0; seat < 3; ++seat) {
        PlayerImage& board = *P(seat).GetImage();
        EXPECT_TRUE(board.MatchesTable()) << seat;
        EXPECT_EQ(board.Slot(Area::Farm, 0).count, 2) << seat;
        EXPECT_EQ(board.Slot(Area::Mine, 0).count, 2) << seat;
        EXPECT_EQ(board.Slot(Area::Lab, 0).count, 1) << seat;
        EXPECT_EQ(board.Slot(Area::Infantry, 0).count, 1) << seat;
        EXPECT_EQ(board.Slot(Area::Temple, 0).count, 0) << seat;
        EXPECT_TRUE(board.government && board.government->IdRef() == CardIds::DESPOTISM) << seat;
        EXPECT_EQ(board.blueBank, 16) << seat;
        EXPECT_EQ(board.yellowBank, 18) << seat;
        EXPECT_EQ(board.freeWorkers, 1) << seat;
        // The later a player sits, the more civil actions he keeps in round 1.
        EXPECT_EQ(board.GetCivilActions(), seat + 1) << seat;
        EXPECT_EQ(board.GetMilitaryActions(), 0) << seat;
        // Every player knows the military cards of every age as unseen.
        EXPECT_EQ(P(seat).GetUnseenMilitaryCards(1).size(), size_t(Table().GetMilitaryDeckOfAge(1).GetCardCount()));
    }
    EXPECT_EQ(session->GetInconsistency().GetCount(), 0) << session->GetInconsistency().GetText().CStr();
}

TEST_F(GameSetUpTest, AGameOfComputerPlayersShowsTheFirstPlayerAndWaitsForNothing)
{
    AddSeat("Bot A", 1, false, true);
    AddSeat("Bot B", 2, false, true);
    config->version = kNewestRulesVersion;
    session->StartFromConfig(config.Get());
    EXPECT_EQ(session->GetViewedPlayer(), session->GetPlayerAt(0));
    EXPECT_TRUE(session->SkipsDelays());
    // The deal and every step of the first turns run without pauses.
    Frame();
    int frames = 0;
    while (CurrentKind() != kPoliticsAndActionsTypeName && frames++ < 40) Frame();
    EXPECT_LT(frames, 40);
    // The seats were made before the game ran, yet each has its opponent,
    // and the first one's turn is decided.
    for (Player* seat : session->GetSeatedPlayers()) EXPECT_TRUE(GetOpponentController(seat)) << seat->GetId();
    EXPECT_TRUE(RunUntil([&] { return session->GetTurnPlayer() == session->GetPlayerAt(1); }));
}

// The tutorial deals its fixed decks and shuffles nothing.
class FixedDecksTutorial : public NullSessionTutorial {
public:
    explicit FixedDecksTutorial(CardDatabase& db) : m_db(db) {}
    void OnTrigger(TutorialTrigger trigger) override { triggers.push_back(GetTutorialTriggerName(trigger)); }
    bool GetFixedCivilDeck(int age, std::vector<Vesk::RefPtr<CardDefinition>>& out) const override
    {
        for (const auto& card : m_db.GetCivilCards())
            if (card->GetAge() == age && !card->IsStartingCard())
                for (int i = 0; i < 4; ++i) out.emplace_back(card);
        return true;
    }
    bool GetFixedMilitaryDeck(int age, std::vector<Vesk::RefPtr<MilitaryCardDefinition>>& out) const override
    {
        for (const auto& card : m_db.GetMilitaryCards())
            if (card->GetAge() == age) out.emplace_back(card);
        return true;
    }
    std::vector<std::string> triggers;

private:
    CardDatabase& m_db;
};

TEST_F(GameSetUpTest, ATutorialDealsItsFixedDecksInTheirOrder)
{
    config->gameType = kGameTypeTutorial;
    AddSeats(2);
    Vesk::RefPtr<FixedDecksTutorial> tutorial(new FixedDecksTutorial(database));
    session->SetTutorial(tutorial.Get());
    Start();
    ASSERT_TRUE(RunToFirstTurn());
    // The age A deck in file order, four of each, top card last: the row
    // starts from the last cards of the file.
    EXPECT_EQ(RowDigest(Table().GetCardRow()), "175 175 175 175 171 171 171 171 112 112 112 112 111");
    // The current events in their dealt order: the top of the military deck first.
    EXPECT_EQ(DeckDigest(Table().GetEventBoard().GetCurrentDeck()), "1004 1005 1006 1007");
    EXPECT_EQ(presenter.Count("hint"), 0);
    EXPECT_NE(std::find(tutorial->triggers.begin(), tutorial->triggers.end(), "dealt"), tutorial->triggers.end());
    // Tutorial boards have no starting units.
    EXPECT_EQ(P(0).GetImage()->Slot(Area::Infantry, 0).count, 0);
}

// --- seeded starts --------------------------------------------------------------------------------

// Written down once for seed 31337 and kept: a change here changes what
// every saved game replays to.
struct SeededStart {
    int players;
    const char* deal;
    const char* online;
};

class SeededStartTest : public GameSetUpTest, public ::testing::WithParamInterface<SeededStart> {
protected:
    // The row, the current events, the top of age A's deck, and every hand
    // after a first round in which each player takes the leftmost cards he can.
    std::string Deal()
    {
        std::ostringstream s;
        s << "row " << RowDigest(Table().GetCardRow()) << " | events "
          << DeckDigest(Table().GetEventBoard().GetCurrentDeck()) << " | deck "
          << DeckDigest(Table().GetCivilDeckOfAge(0));
        for (int seat = 0; seat < GetParam().players; ++seat) {
            TakeLeftmostCards(seat);
            if (!EndTurnOf(seat)) return "stuck in " + CurrentKind() + " turn " + std::to_string(session->GetTurnPlayer()->GetId());
        }
        for (int seat = 0; seat < GetParam().players; ++seat) s << " | hand " << HandDigest(*P(seat).GetImage());
        return s.str();
    }
    std::string DealOnce()
    {
        config->players.clear();
        config->seed = 31337;
        AddSeats(GetParam().players);
        Start();
        if (!RunToFirstTurn()) return "no first turn";
        const std::string deal = Deal();
        EXPECT_EQ(session->GetInconsistency().GetCount(), 0) << session->GetInconsistency().GetText().CStr();
        return deal;
    }
    std::string SeatOnline()
    {
        RenewSession();
        config->players.clear();
        config->isOnline = true;
        config->gameType = kGameTypeMultiPlayer;
        for (int i = 0; i < GetParam().players; ++i) {
            Vesk::NetPlayerInfo user;
            user.userId = 100 + i;
            user.colour = 1 + (i * 3) % 4;
            config->netPlayers.current.insert(user);
        }
        session->StartFromConfig(config.Get());
        std::string s;
        for (Player* p : session->GetSeatedPlayers())
            s += (s.empty() ? "" : " ") + std::to_string(p->m_userId) + ":" + std::to_string(p->GetColorIndex());
        return s;
    }
};

TEST_P(SeededStartTest, DealsAndSeatsAsWrittenDown)
{
    const std::string first = DealOnce();
    EXPECT_EQ(first, GetParam().deal);
    RenewSession();
    EXPECT_EQ(DealOnce(), first);
    EXPECT_EQ(SeatOnline(), GetParam().online);
}

INSTANTIATE_TEST_SUITE_P(ByPlayers, SeededStartTest,
                         ::testing::Values(
                             SeededStart{2,
                                         "row 171 171 175 56 112 175 171 171 175 111 171 175 61 | events 1004 1007 "
                                         "1003 1006 | deck 175 | hand 171 | hand 171 175",
                                         "100:1 101:4"},
                             SeededStart{3,
                                         "row 175 56 171 171 175 111 175 175 171 171 175 61 171 | events 1004 1007 "
                                         "1002 1005 1001 | deck 175 112 171 | hand 175 | hand 171 | hand 171 175",
                                         "102:3 101:4 100:1"},
                             SeededStart{4,
                                         "row 56 171 175 111 171 171 175 175 175 175 171 171 175 | events 1002 1006 "
                                         "1001 1005 1003 1007 | deck 112 171 61 175 171 | hand  | hand 171 175 | hand "
                                         "111 171 | hand 171 175",
                                         "102:3 101:4 103:2 100:1"}));

}  // namespace
}  // namespace sessiontest
