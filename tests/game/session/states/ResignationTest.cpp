// A player resigning: his military hand, wars, pacts and questions, the seats
// numbered again on the table, the decks of the coming ages fitted to the
// players left, the announcement, and where the game goes on in each state;
// and a seat handed to a computer opponent.
#include <algorithm>

#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/RulesVersion.h"
#include "game/rules/transactions/Transaction.h"
#include "game/session/events/TableEvents.h"
#include "game/session/states/ColonisationState.h"
#include "game/session/states/ColonisationUnitSacrificingState.h"
#include "game/session/states/EndOfGame.h"
#include "game/session/states/InitPlayerRound.h"
#include "game/session/states/PactProposalState.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/ShowInfoDialogState.h"
#include "game/session/states/StateFlow.h"
#include "tests/game/session/EndRulesSupport.h"

namespace sessiontest {
namespace {

using namespace Zov;
using Phase = GameSession::PoliticsAndActions;

const char kMilitary[] =
    "- {id: RAID_1, age: 1, type: A, statId: 1101, count: 2}\n"
    "- {id: RAID_2, age: 2, type: A, statId: 1201, count: 2}\n"
    "- {id: HOLY_WAR, age: 2, type: W, statId: 1202, count: 1}\n"
    "- {id: PEACE_PACT, age: 2, type: P, statId: 1203, count: 1, effect: {generic_effects: [1]}}\n"
    "- {id: TRADE_PACT, age: 2, type: P, statId: 1204, count: 1}\n"
    "- {id: NEW_LANDS, age: 2, type: N, statId: 1205, count: 1}\n"
    "- {id: REMINDER, age: 2, type: X, statId: 1206, count: 0}\n"
    "- {id: TERRORISM, age: 3, type: E, statId: 1301, count: 1}\n"
    "- {id: RAID_3, age: 3, type: A, statId: 1302, count: 3}\n"
    "- {id: ARMS_PACT, age: 3, type: P, statId: 1303, count: 2}\n";

// Civil cards of ages II and III; the counts are for 2, 3 and 4 players.
const char kCivil[] =
    "- {id: CANNON, age: 2, type: art, statId: 2201, count: [1, 2, 3]}\n"
    "- {id: COAL, age: 2, type: mine, statId: 2202, count: [2, 2, 3]}\n"
    "- {id: OIL, age: 3, type: mine, statId: 2301, count: [1, 2, 2]}\n"
    "- {id: ROCKETS, age: 3, type: art, statId: 2302, count: [1, 1, 3]}\n";

// Drives a resignation and looks at what it leaves behind. StartGame builds the table, Resign
// marks the log and removes the player, Logged reads the lines written since that mark, and Below
// steps past the announcement to the state under it. P and Board keep addressing players by their
// original seat after a resignation, while GetId gives the new number, so Board(1) still reads the
// player who left seat 1.
class ResignTest : public EndRulesTest {
protected:
    // Both card lists must be loaded before StartGame, which builds the decks from them. With
    // closeDialogs set the announcement goes away while the session runs, which Below and the
    // RunUntil calls depend on; a test that inspects the open dialog turns it off first.
    void SetUp() override
    {
        LoadMilitaryCards(kMilitary);
        Vesk::RefPtr<Vesk::Config> civil = Vesk::ParseYaml(Vesk::String(kCivil));
        database.LoadCivilCardsFromTree(civil.Get(), "Cards/CivilCards");
        presenter.closeDialogs = true;
    }
    // Seats the players, deals the decks of ages I to III for them the way
    // the set-up does, and starts the turn of seat 0.
    void StartGame(int count, int age = 1, int version = kNewestRulesVersion)
    {
        PlainBoards(count, version);
        for (int a = 1; a < 4; ++a) {
            session->GetTable()->FillCivilDeck(a, database.BuildCivilDeck(a, count, 0, nullptr));
            session->GetTable()->FillMilitaryDeck(a, database.BuildMilitaryDeck(a, count, 0));
        }
        session->SetAge(age);
        // Round 2 lies before the rounds whose turns open with politics, so the turn of seat 0
        // starts with its actions. Tests that need another phase set it themselves, and the round
        // checks count on from this 2.
        session->SetRound(2);
        // User ids differ from seat numbers, so mixing the two up shows. Seat 3 is user 13 in the
        // lobby lines, and user 11 is seat 1 when a seat is handed to the computer.
        for (int seat = 0; seat < count; ++seat) P(seat).m_userId = 10 + seat;
        session->SetTurnPlayer(&P(0));
        Flow::BeginPlayerTurn(*session);
        // Can be looked up only after the turn has begun. Tests compare this pointer with the
        // current state to tell whether the same turn resumed or a new one replaced it.
        m_actions = session->FindPoliticsAndActions();
    }
    // The returned pointer stays usable after the removal, so tests can still read the resigned
    // player's name and board through it.
    Player* Resign(int seat)
    {
        Player* player = &P(seat);
        // Taken before the call, so that Logged returns just the lines of this resignation. A test
        // that posts EventResign instead leaves the mark at 0, and Logged then searches the whole
        // log.
        m_log = LogCount();
        session->ResignPlayer(player);
        return player;
    }
    int DeckSize(int age, bool military)
    {
        TableModel* table = session->GetTable();
        return (military ? table->GetMilitaryDeckOfAge(age) : table->GetCivilDeckOfAge(age)).GetCardCount();
    }
    // Counts the card instances the session itself holds, wherever they lie, whereas DeckSize
    // looks at one deck on the table. Comparing the two shows that cards taken out of a deck have
    // left the session as well.
    int CountOfAge(int age, bool military)
    {
        int n = 0;
        if (military) {
            for (const auto& card : session->GetMilitaryCards()) n += card->GetAge() == age ? 1 : 0;
        } else {
            for (const auto& card : session->GetCivilCards()) n += card->GetAge() == age ? 1 : 0;
        }
        return n;
    }
    std::vector<std::string> Logged() { return LogFrom(m_log); }
    bool Logged(const std::string& prefix)
    {
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test. The bar after a key matters: "log-resign-war-canceled|" does not match a
        // line that begins "log-resign-war-canceled-culture|".
        for (const std::string& line : Logged())
            if (line.rfind(prefix, 0) == 0) return true;
        return false;
    }
    std::string Name(Player* p) { return p->GetName().CStr(); }
    void Hand(int seat, std::vector<const char*> ids)
    {
        // Index -1 appends, so the cards stand in the hand in the order of the list. The discard
        // tests rely on that order.
        for (const char* id : ids) Board(seat).AddMilitaryCardToHand(Military(id), -1);
    }
    // A war of owner on target, declared as the game declares one: the card
    // leaves his hand and is held aside until the war is resolved.
    UnresolvedActionRef DeclareWar(int owner, int target)
    {
        // First in the hand, on the table and in his board model alike (the
        // cards Hand gives lie in the model only).
        const MilitaryCardDefinition* card = Military("HOLY_WAR");
        // Index 0 is used for the table hand, the board model and the play below alike. If they
        // differed, the card played and the card leaving the hand would not be the same one.
        session->GetTable()->GetHand(owner).InsertCard(Instance("HOLY_WAR").Get(), 0);
        Board(owner).AddMilitaryCardToHand(card, 0);
        TransactionRef record(new Transaction());
        Board(owner).PlayAggressionOrWar(*record, card, 0, &P(target), nullptr, false);
        // The play fills the record and applying the record follows, so the held card is read only
        // after both steps.
        P(owner).ApplyTransaction(record.Get());
        // Overwritten by the next declaration, so a test with two wars has to copy it in between.
        m_warCard = P(owner).GetHeldMilitaryCard();
        EXPECT_TRUE(m_warCard);
        // An empty reference stands for a war that was not declared, which lets a caller assert on
        // the result.
        return Board(owner).wars.empty() ? UnresolvedActionRef() : Board(owner).wars.back();
    }
    std::string Kind() { return CurrentKind(); }
    // The state the game goes on in once the announcement is closed.
    Duv::State* Below()
    {
        // The announcement must be on top when this is called. Running on until another state is
        // current needs dialogs that close by themselves; with closeDialogs off the wait could not
        // end that way.
        EXPECT_EQ(CurrentKind(), kShowInfoDialogStateTypeName);
        RunUntil([&] { return CurrentKind() != kShowInfoDialogStateTypeName; });
        return session->GetCurrentState();
    }
    // A pact whose card lay on the discard pile of its age.
    void MakePact(int owner, int partner, const char* id)
    {
        session->GetTable()->GetDeck(Military(id)->GetAge()).AddCardOnTop(Instance(id).Get());
        // Called for the owner alone, yet the pact appears on the partner's board too, so one call
        // sets up both sides.
        P(owner).EstablishPact(Military(id), &P(partner), true);
    }

    Phase* m_actions = nullptr;
    int m_log = 0;
    CardInstanceRef m_warCard;
};

// --- decks for the players left --------------------------------------------------------------------------

TEST_F(ResignTest, ThreePlayersInAgeTwoLeaveTheAgeThreeDecksForTwo)
{
    StartGame(3, 2);
    // For three players OIL gives 2 and ROCKETS 1. After the resignation the two-player counts
    // apply, 1 and 1, hence the 2 expected below.
    EXPECT_EQ(DeckSize(3, false), 3);
    EXPECT_EQ(DeckSize(3, true), 6);
    // Age II is the current age, so its deck must keep its size although its counts for two
    // players are lower as well.
    const int ageTwoCivil = DeckSize(2, false);
    Resign(1);
    EXPECT_EQ(DeckSize(3, false), 2);
    EXPECT_EQ(DeckSize(3, true), 4);  // no pacts for two
    EXPECT_EQ(DeckSize(2, false), ageTwoCivil);
    EXPECT_EQ(CountOfAge(3, false), 2);
    EXPECT_EQ(CountOfAge(3, true), 4);
    EXPECT_TRUE(Logged("log-resign-adjust-all-decks-3|2"));
}

TEST_F(ResignTest, FourPlayersInAgeOneRebuildAgesTwoAndThreeForThree)
{
    StartGame(4, 1);
    Resign(3);
    // Dealt for four, the civil decks held 3+3 = 6 cards of age II and 2+3 = 5 of age III. Fitted
    // to three players they hold 2+2 = 4 and 2+1 = 3.
    EXPECT_EQ(DeckSize(2, false), 4);
    EXPECT_EQ(DeckSize(3, false), 3);
    EXPECT_EQ(DeckSize(2, true), 6);  // the pacts stay with three players
    EXPECT_EQ(DeckSize(1, true), 2);  // the current age is not touched
    EXPECT_TRUE(Logged("log-resign-adjust-civil-decks-2|3"));
}

TEST_F(ResignTest, InAgeThreeNoDeckChanges)
{
    StartGame(3, 3);
    Resign(2);
    // Age III is already being played and no age follows it, so the deck keeps the 3 cards dealt
    // for three players instead of the 2 meant for two.
    EXPECT_EQ(DeckSize(3, false), 3);
    EXPECT_TRUE(Logged("log-resign-adjust-all-decks-no|2"));
}

TEST_F(ResignTest, TwoPlayersEndTheGameWithoutTheOtherSteps)
{
    StartGame(2, 2);
    Hand(1, {"RAID_2"});
    DeclareWar(1, 0);
    Player* resigned = Resign(1);
    EXPECT_EQ(Logged(), (std::vector<std::string>{"log-player-resigned|" + Name(resigned),
                                                  "log-last-player-left|" + Name(&P(0))}));
    EXPECT_TRUE(TraceOf("RES_DISC").empty());
    // The war card entered the hand and left it again when the war was declared, so the one card
    // here is the RAID_2 dealt above. It and the war both remain, because with a single player
    // left the game ends before hands and wars are dealt with.
    EXPECT_EQ(Board(1).militaryHand.size(), 1u);
    EXPECT_EQ(Board(0).wars.size(), 1u);
    EXPECT_EQ(Below()->GetTypeName(), std::string(kEndOfGameTypeName));
}

// --- the seats ---------------------------------------------------------------------------------------

TEST_F(ResignTest, TheOthersAreNumberedAgainOnTheTableToo)
{
    StartGame(4, 1);
    CardInstanceRef card = Instance("RAID_1");
    session->GetTable()->GetHand(3).AddMilitaryCard(card.Get());
    Board(3).culture = 20;
    // With strengths 9 and 1 the greatest lead over the resigning player is 8. Culture is compared
    // separately, and there the lead of 20 comes from seat 3, so the two numbers in the trace
    // belong to different players.
    Board(2).strength = 9;
    Board(1).strength = 1;
    Player* resigned = Resign(1);
    EXPECT_TRUE(session->IsRemovedPlayer(resigned));
    EXPECT_EQ(session->GetRemovedPlayers().size(), 1u);
    ASSERT_EQ(session->GetPlayerCount(), 3);
    EXPECT_EQ(P(2).GetId(), 1);
    EXPECT_EQ(P(3).GetId(), 2);
    EXPECT_EQ(session->GetTable()->GetPlayerCount(), 3);
    // What was hand 3 on the table is now hand 2 and holds the same card instance, whose owner
    // number has followed. Renumbering the players without the table would leave the cards with
    // the wrong owner.
    EXPECT_EQ(session->GetTable()->GetHand(2).GetMilitaryCard(0), card.Get());
    EXPECT_EQ(card->GetOwner(), 2);
    // Players resigned before, players left, the greatest leads in strength and culture over him.
    EXPECT_EQ(TraceOf("P_RESIGN"), (std::vector<std::string>{"1 P_RESIGN 0 3 8 20"}));
    EXPECT_EQ(outcome.With("lobby"), (std::vector<std::string>{}));  // not an online game
}

TEST_F(ResignTest, AnOnlineGameTellsTheLobbyWhoResignedAndWhoseTurnItIs)
{
    config->isOnline = true;
    StartGame(4, 1);
    // Seat 3 is not on turn, so the lobby hears only of the resignation. Seat 0 is on turn, so its
    // resignation also reports the next turn player, user 11. The list of resigned users grows in
    // the order they left and is sent whole each time.
    Resign(3);
    Resign(0);
    // The first line is the opening of seat 0's turn in round 2 (actions at once).
    EXPECT_EQ(outcome.With("lobby"),
              (std::vector<std::string>{"lobby situation=1", "lobby resigned=[\"13\"]",
                                        "lobby resigned=[\"13\",\"10\"]", "lobby turn_player=11"}));
}

// --- military hand, wars, pacts, questions -----------------------------------------------------------------

TEST_F(ResignTest, MilitaryCardsGoFromTheFrontUntilASpecialCard)
{
    StartGame(3, 2);
    // Discarding starts at the front and stops at REMINDER, the card of type X. The three cards
    // before it go; REMINDER and the RAID_2 behind it stay, which makes the 2 expected below.
    Hand(1, {"RAID_2", "RAID_1", "HOLY_WAR", "REMINDER", "RAID_2"});
    Player* resigned = Resign(1);
    EXPECT_EQ(Board(1).militaryHand.size(), 2u);
    EXPECT_TRUE(Logged("log-resign-military-discard-2|" + Name(resigned) + "|1|2|age1|age2"));
    // The trace follows the order in the hand, not the ages. It starts with -1 because the player
    // no longer has a seat number by then, unlike the P_RESIGN line, which still carries his seat.
    EXPECT_EQ(TraceOf("RES_DISC"), (std::vector<std::string>{"-1 RES_DISC 1201", "-1 RES_DISC 1101", "-1 RES_DISC 1202"}));
}

// The line is what follows the player's name in the log, count before age, for hands whose
// discarded cards share one age. A hand that starts with REMINDER stops the discard at once and so
// logs nothing, just like an empty hand.
struct HandCase {
    std::vector<const char*> hand;
    std::string line;  // "" for none
};

class MilitaryHandTest : public ResignTest, public ::testing::WithParamInterface<HandCase> {};

TEST_P(MilitaryHandTest, TheDiscardIsLoggedByAge)
{
    StartGame(3, 2);
    Hand(2, GetParam().hand);
    Player* resigned = Resign(2);
    const std::string line = GetParam().line;
    if (line.empty()) {
        for (const std::string& l : Logged()) EXPECT_EQ(l.find("military-discard"), std::string::npos) << l;
    } else {
        EXPECT_TRUE(Logged("log-resign-military-discard-1|" + Name(resigned) + "|" + line)) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Hands, MilitaryHandTest,
                         ::testing::Values(HandCase{{"RAID_2", "HOLY_WAR"}, "2|age2"},
                                           HandCase{{"RAID_1"}, "1|age1"}, HandCase{{"REMINDER", "RAID_2"}, ""},
                                           HandCase{{}, ""}));

// The war cards go to the discard pile of their age; games of earlier builds
// left them held aside, and the resigning player's then stays with the session.
class ResignWarsTest : public ResignTest, public ::testing::WithParamInterface<int> {};

TEST_P(ResignWarsTest, WarsOfTheResigningPlayerAreCancelledWithCultureForTheirOwners)
{
    config->rulesRevision = GetParam();
    const bool discarded = GetParam() >= kRevisionResignedWarCardsDiscarded;
    StartGame(3, 2);
    Board(0).culture = 5;
    Board(1).culture = 1;
    UnresolvedActionRef onHim = DeclareWar(0, 1);
    // Kept before the second declaration replaces m_warCard.
    CardInstanceRef firstCard = m_warCard;
    UnresolvedActionRef his = DeclareWar(1, 2);
    CardInstanceRef hisCard = m_warCard;
    ASSERT_TRUE(onHim && his);
    Player* resigned = Resign(1);
    EXPECT_TRUE(Board(0).wars.empty());
    EXPECT_TRUE(Board(2).wars.empty());
    EXPECT_TRUE(resigned->GetImage()->wars.empty());
    // Each cancelled war gives its owner 7 culture: 5+7 = 12 for seat 0, and 1+7 = 8 for the
    // resigning player, who owns the war on seat 2. Being the target of a war brings him nothing.
    EXPECT_EQ(Board(0).culture, 12);
    EXPECT_EQ(resigned->GetImage()->culture, 8);  // as the owner of his own war
    // Last declared first; the owner's trace number once the seats are numbered again.
    EXPECT_EQ(TraceOf("RES_CANCELW"), (std::vector<std::string>{"-1 RES_CANCELW 1202 1", "-1 RES_CANCELW 1202 0"}));
    EXPECT_FALSE(resigned->GetHeldMilitaryCard());
    // Under the earlier revision seat 0 still holds the card although its war is gone from the
    // board. The resigning player's hold is released under both revisions; his card then lies
    // either on the discard pile or with the session.
    EXPECT_EQ(P(0).GetHeldMilitaryCard(), discarded ? nullptr : firstCard.Get());
    EXPECT_EQ(session->GetTable()->GetDeck(2).GetCardCount(), discarded ? 2 : 0);
    EXPECT_EQ(hisCard->GetLocation(), discarded ? LocationNone : LocationSession);
    if (discarded) {
        // Every player knows where they lie: they went face up.
        const auto& known = P(2).GetKnownDiscards();
        for (const CardInstanceRef& card : {firstCard, hisCard})
            EXPECT_NE(std::find(known.begin(), known.end(), card), known.end());
    }
    EXPECT_TRUE(Logged("log-resign-war-canceled|" + Name(&P(0))));
    EXPECT_TRUE(Logged("log-resign-war-canceled-culture|" + Name(&P(0))));
}

// One value just below the revision that introduced the discard and the newest one, so both sides
// of the switch run.
INSTANTIATE_TEST_SUITE_P(ByRevision, ResignWarsTest,
                         ::testing::Values(kRevisionResignedWarCardsDiscarded - 1, kNewestRulesRevision));

TEST_F(ResignTest, PactsWithTheResigningPlayerAreCancelledOnBothBoards)
{
    StartGame(4, 2);
    MakePact(1, 2, "PEACE_PACT");
    MakePact(3, 1, "TRADE_PACT");
    // Neither partner of this pact resigns. It must survive on both boards, which shows that pacts
    // are picked by partner and not cleared wholesale.
    MakePact(0, 2, "ARMS_PACT");
    Player* resigned = Resign(1);
    EXPECT_TRUE(resigned->GetImage()->pacts.empty());
    EXPECT_EQ(Board(2).pacts.size(), 1u);  // the pact of seat 0 stays
    EXPECT_TRUE(Board(3).pacts.empty());
    EXPECT_EQ(Board(0).pacts.size(), 1u);
    // His own pact (flagged, offered by him as side A), then the pact offered to him.
    EXPECT_EQ(TraceOf("RES_CANCELP"), (std::vector<std::string>{"-1 RES_CANCELP 1203 1 0", "-1 RES_CANCELP 1204 2 0"}));
    EXPECT_TRUE(Logged("log-resign-pact-canceled|" + Name(resigned) + "|" + Name(&P(2))));
    EXPECT_TRUE(Logged("log-resign-pact-canceled|" + Name(resigned) + "|" + Name(&P(3))));
}

TEST_F(ResignTest, ThePactFlagCountsWhenHeWasNotItsFirstPartner)
{
    StartGame(3, 2);
    MakePact(2, 1, "PEACE_PACT");
    Resign(1);
    // After the card's statId comes the other partner's new seat number, here 2 turned into 1. The
    // last number is 1 because he was the second partner of PEACE_PACT; it is 0 when he offered
    // that card himself, and also for TRADE_PACT, which has no effects listed, when he was its
    // second partner.
    EXPECT_EQ(TraceOf("RES_CANCELP"), (std::vector<std::string>{"-1 RES_CANCELP 1203 1 1"}));
}

TEST_F(ResignTest, HeLeavesTheTerrorismQuestionsAndHisOlympicGamesEnd)
{
    StartGame(3, 3);
    UnresolvedActionRef terror(new UnresolvedAction(UnresolvedAction::Event, Military("TERRORISM")));
    // The question stands with seat 0 but lists the players it concerns. Only the resigning player
    // may drop out of that list; seat 2 must still be there afterwards.
    terror->AddPlayer(&P(1));
    terror->AddPlayer(&P(2));
    P(0).AddUnresolvedAction(terror.Get(), false);
    Board(1).olympicsDeclared = Board(1).olympicGames = true;
    Resign(1);
    EXPECT_EQ(terror->players, (std::vector<Player*>{&P(2)}));
    EXPECT_FALSE(Board(1).olympicGames);
    EXPECT_TRUE(Logged("end-olympic-games"));
}

TEST_F(ResignTest, OlderRulesKeepTheQuestionsAndTheGames)
{
    StartGame(3, 3, 245);
    UnresolvedActionRef terror(new UnresolvedAction(UnresolvedAction::Event, Military("TERRORISM")));
    terror->AddPlayer(&P(1));
    P(0).AddUnresolvedAction(terror.Get(), false);
    Board(1).olympicsDeclared = Board(1).olympicGames = true;
    Resign(1);
    // Under rules version 245 the resigned player stays listed in the question and his games run
    // on, so old games keep their results.
    EXPECT_EQ(terror->players.size(), 1u);
    EXPECT_TRUE(Board(1).olympicGames);
}

// --- where the game goes on ----------------------------------------------------------------------------

struct StartCase {
    int version;
    int resigning;
    int startAfter;
    int roundAfter;
};

class StartPlayerTest : public ResignTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartPlayerTest, TheNextPlayersTurnCountsAsANewRoundUnlessTheStartPassed)
{
    const StartCase& c = GetParam();
    StartGame(3, 1, c.version);
    session->SetStartPlayer(&P(0));
    // Wraps round the table: when seat 2 resigns, (2+1) % 3 makes seat 0 next. The pointer is
    // taken before the resignation, while seats and numbers still agree.
    Player* next = &P((c.resigning + 1) % 3);
    // StartGame always opens the turn of seat 0, so the turn is moved to the seat that is to
    // resign.
    session->SetTurnPlayer(&P(c.resigning));
    Resign(c.resigning);
    EXPECT_EQ(session->GetStartPlayer(), &P(c.startAfter));
    EXPECT_EQ(session->GetTurnPlayer(), next);
    EXPECT_EQ(session->GetActingPlayer(), next);
    EXPECT_TRUE(Logged("log-resign-next-turn|" + Name(next)));
    ASSERT_TRUE(RunUntilKind(kPoliticsAndActionsTypeName));
    EXPECT_EQ(session->GetRound(), c.roundAfter);
    EXPECT_EQ(session->GetSuspendedCount(), 0);
}

// In the first two cases seat 0 is both start player and turn player, and the start passes to seat
// 1. Version 250 keeps round 2, while 249 counts seat 1's turn as round 3. In the last case the
// start stays with seat 0, whose turn comes next and properly opens round 3.
INSTANTIATE_TEST_SUITE_P(Versions, StartPlayerTest,
                         ::testing::Values(StartCase{250, 0, 1, 2}, StartCase{249, 0, 1, 3},
                                           StartCase{kNewestRulesVersion, 2, 0, 3}));

TEST_F(ResignTest, TheTurnPlayerResigningInHisActionsHandsTheTurnOn)
{
    StartGame(3, 1);
    m_actions->SetPhase(Phase::Actions, false, false);
    // Held, so that the new turn's state cannot take its address.
    Vesk::RefPtr<Duv::State> oldTurn(m_actions);
    // The announcement has to stay open here, so that its text and the state suspended under it
    // can be examined.
    presenter.closeDialogs = false;
    Post(new EventResign(&P(0)), 0);
    // The next player's turn starts under the announcement; nothing else is left.
    EXPECT_EQ(Kind(), kShowInfoDialogStateTypeName);
    EXPECT_EQ(session->GetSuspendedCount(), 1);
    auto* dialog = static_cast<GameSession::ShowInfoDialogState*>(session->GetCurrentState())->GetDialog();
    EXPECT_EQ(dialog->GetKind(), InfoDialog::PlayerResigned);
    // The announcement holds what was logged from the player areas on.
    const std::string text = dialog->text.CStr();
    const std::string last = "log-resign-next-turn|" + Name(&P(1));
    // Stops the test if the text is shorter than the expected ending. The subtraction below is
    // unsigned and would otherwise wrap to a huge position.
    ASSERT_GE(text.size(), last.size()) << text;
    EXPECT_EQ(text.substr(text.size() - last.size()), last);
    EXPECT_EQ(session->GetTurnPlayer(), &P(1));
    dialog->Close();
    presenter.closeDialogs = true;
    ASSERT_TRUE(RunUntilKind(kPoliticsAndActionsTypeName));
    EXPECT_NE(session->GetCurrentState(), m_actions);
    EXPECT_EQ(session->GetSuspendedCount(), 0);
}

TEST_F(ResignTest, AnotherPlayerResigningLeavesTheTurnToTheTurnPlayer)
{
    StartGame(3, 1);
    m_actions->SetPhase(Phase::Actions, false, false);
    Post(new EventResign(&P(1)), 1);
    EXPECT_EQ(Below(), m_actions);
    EXPECT_EQ(session->GetTurnPlayer(), &P(0));
    EXPECT_EQ(m_actions->GetDecidingPlayer(), &P(0));
    // This resignation was posted as an event, so the search covers the log from its beginning and
    // not just the latest lines.
    EXPECT_FALSE(Logged("log-resign-next-turn"));
    ASSERT_TRUE(RunUntilKind(kPoliticsAndActionsTypeName));
    EXPECT_EQ(session->GetCurrentState(), m_actions);
    EXPECT_EQ(m_actions->GetSubPhase(), Phase::Actions);
    EXPECT_EQ(session->GetRound(), 2);
}

TEST_F(ResignTest, AnAnswerAwaitedFromHimReturnsTheDecisionToTheTurnPlayer)
{
    StartGame(3, 1);
    m_actions->SetPhase(Phase::PendingAnswer, false, false);
    // The turn belongs to seat 0 while seat 2 decides. When seat 2 leaves, no answer can come any
    // more, so the decision must return to seat 0 and the phase must move on to the actions.
    m_actions->SetDecidingPlayer(&P(2));
    Resign(2);
    EXPECT_EQ(Below(), m_actions);
    EXPECT_EQ(m_actions->GetDecidingPlayer(), &P(0));
    EXPECT_EQ(m_actions->GetSubPhase(), Phase::Actions);
}

TEST_F(ResignTest, AWarBeingResolvedWithHimIsCancelledAndThePoliticsFollow)
{
    StartGame(3, 2);
    Board(0).culture = 2;
    UnresolvedActionRef war = DeclareWar(0, 2);
    m_actions->SetPhase(Phase::WarResolution, false, false);
    // The state points at the war it is resolving. Cancelling the war has to clear this pointer
    // too and leave the resolution phase, or the turn would wait for a war that no longer exists.
    // Seat 0 gets the usual compensation, 2+7 = 9.
    m_actions->SetPendingQuestion(war.Get());
    Resign(2);
    EXPECT_EQ(Below(), m_actions);
    EXPECT_EQ(m_actions->GetSubPhase(), Phase::Politics);
    EXPECT_EQ(m_actions->GetDecidingPlayer(), &P(0));
    EXPECT_FALSE(m_actions->GetPendingQuestion());
    EXPECT_TRUE(Board(0).wars.empty());
    EXPECT_EQ(Board(0).culture, 9);
}

TEST_F(ResignTest, TheBidderAwaitedInAnAuctionLeavesItToTheNextBidder)
{
    StartGame(3, 2);
    for (int seat = 0; seat < 3; ++seat) Place(seat, "{id: WARRIORS, age: 0, type: inf, effect: {x: 1}}", 3);
    CardInstanceRef territory = Instance("NEW_LANDS");
    Flow::StartColonisation(*session, territory.Get());
    // A bid event without an amount is a pass, so seat 0 is out and seat 1 is awaited.
    Post(new EventColonisationBid(&P(0)), 0);
    ASSERT_EQ(session->GetDecidingPlayer(), &P(1));
    Resign(1);
    EXPECT_EQ(std::string(Below()->GetTypeName()), kColonisationStateTypeName);
    EXPECT_EQ(session->GetTurnPlayer(), &P(0));
    EXPECT_EQ(session->GetDecidingPlayer(), &P(2));
    EXPECT_EQ(session->GetActingPlayer(), &P(2));
    // The last bidder passes too: nobody takes the territory and the turn player acts again.
    Post(new EventColonisationBid(&P(2)), 2);
    ASSERT_TRUE(RunUntilKind(kPoliticsAndActionsTypeName));
    EXPECT_EQ(session->GetActingPlayer(), &P(0));
    EXPECT_TRUE(Board(2).colonies.empty());
}

TEST_F(ResignTest, TheBidOfAResignedBidderNoLongerStands)
{
    StartGame(3, 2);
    for (int seat = 0; seat < 3; ++seat) Place(seat, "{id: WARRIORS, age: 0, type: inf, effect: {x: 1}}", 3);
    CardInstanceRef territory = Instance("NEW_LANDS");
    Flow::StartColonisation(*session, territory.Get());
    Post(new EventColonisationBid(&P(0)), 0);
    Post(new EventColonisationBid(&P(1), 2), 1);
    ASSERT_EQ(session->GetDecidingPlayer(), &P(2));
    // Seat 1 leaves while holding the highest bid, 2, and while seat 2 is to decide. The bid must
    // be withdrawn with him, and seat 2 must still be asked.
    Resign(1);
    auto* auction = dynamic_cast<GameSession::ColonisationState*>(Below());
    ASSERT_TRUE(auction);
    // The last bidder left is not handed the territory at a bid he never made.
    EXPECT_EQ(auction->GetHighestBid(), 0);
    EXPECT_EQ(auction->GetDialog()->winner, nullptr);
    EXPECT_EQ(session->GetDecidingPlayer(), &P(2));
    // A bid of 1 is lower than the withdrawn 2. That it wins shows the auction really went back to
    // 0.
    Post(new EventColonisationBid(&P(2), 1), 2);
    EXPECT_EQ(auction->GetDialog()->winner, &P(2));
    EXPECT_EQ(auction->GetHighestBid(), 1);
}

TEST_F(ResignTest, TheTurnPlayerResigningInAnAuctionEndsTheTurn)
{
    StartGame(3, 2);
    CardInstanceRef territory = Instance("NEW_LANDS");
    Flow::StartColonisation(*session, territory.Get());
    // The auction runs on top of seat 0's own turn, and both must go. If that turn stayed
    // suspended, the count below would be 2 and the game would later return to a player who has
    // left.
    Resign(0);
    EXPECT_EQ(session->GetSuspendedCount(), 1);  // the next turn's start under the announcement
    EXPECT_EQ(session->GetTurnPlayer(), &P(1));
    ASSERT_TRUE(RunUntilKind(kPoliticsAndActionsTypeName));
    EXPECT_EQ(session->GetSuspendedCount(), 0);
    EXPECT_EQ(session->FindPoliticsAndActions()->GetDecidingPlayer(), &P(1));
}

TEST_F(ResignTest, TheWinnerOfASacrificeResigningEndsIt)
{
    StartGame(3, 2);
    CardInstanceRef territory = Instance("NEW_LANDS");
    Flow::StartColonisation(*session, territory.Get());
    Flow::StartColonySacrifice(*session, &P(2), territory.Get(), 3, nullptr);
    ASSERT_EQ(Kind(), kColonisationUnitSacrificingStateTypeName);
    Resign(2);
    // The game returns to the turn of seat 0 and not to the auction, as the winner who owed the
    // sacrifice is gone.
    EXPECT_EQ(Below(), m_actions);
}

TEST_F(ResignTest, ThePartnerOfAPactOfferResigningEndsTheOffer)
{
    StartGame(3, 2);
    UnresolvedActionRef offer(new UnresolvedAction(Military("PEACE_PACT"), &P(0), &P(1), &P(0)));
    Flow::ProposePact(*session, Instance("PEACE_PACT").Get(), offer.Get());
    ASSERT_EQ(Kind(), kPactProposalStateTypeName);
    Resign(1);
    EXPECT_EQ(Below(), m_actions);
    ASSERT_TRUE(RunUntilKind(kPoliticsAndActionsTypeName));
}

TEST_F(ResignTest, AnOfferBetweenOthersGoesOn)
{
    StartGame(3, 2);
    UnresolvedActionRef offer(new UnresolvedAction(Military("PEACE_PACT"), &P(0), &P(1), &P(0)));
    Flow::ProposePact(*session, Instance("PEACE_PACT").Get(), offer.Get());
    // Seat 2 is neither the proposer nor the partner, so the proposal must be what lies under the
    // announcement.
    Resign(2);
    EXPECT_EQ(std::string(Below()->GetTypeName()), kPactProposalStateTypeName);
}

TEST_F(ResignTest, TheLocalPlayersResignationInACatchUpPresentsTheRestAtOnce)
{
    StartGame(3, 1);
    session->SetCatchUpMode(true);
    ASSERT_FALSE(session->IsReplayingSavedEvents());
    // Each from its own seat, as the event manager stamps them.
    EventResign other(&P(1));
    // These events go straight to ApplyResign and not through the session's posting, so the sender
    // has to be filled in by hand.
    other.SetSenderPlayerId(P(1).GetId());
    m_actions->ApplyResign(other);
    EXPECT_FALSE(session->IsReplayingSavedEvents());
    EventResign own(&P(0));
    own.SetSenderPlayerId(P(0).GetId());
    // The first resignation has put its announcement on top, so the second goes to whichever game
    // state is current now, not to m_actions.
    session->GetCurrentGameState()->ApplyResign(own);
    EXPECT_TRUE(session->IsReplayingSavedEvents());
    // All recorded events count as seen once the local player has resigned, so none of them is
    // left to be presented step by step.
    EXPECT_EQ(session->GetUserEventsSeen(), session->GetRecordedEventCount());
    EXPECT_TRUE(session->IsRemovedPlayer(&P(0)));
}

TEST_F(ResignTest, OnceTheGameIsOverAResignationChangesNothing)
{
    StartGame(3, 3);
    Flow::EndGame(*session);
    const int log = LogCount();
    Resign(1);
    EXPECT_EQ(LogCount(), log);
    EXPECT_EQ(session->GetPlayerCount(), 3);
    EXPECT_EQ(Kind(), kEndOfGameTypeName);
}

TEST_F(ResignTest, AResignedPlayerCannotResignAgain)
{
    StartGame(4, 1);
    Player* resigned = Resign(3);
    const int decks = DeckSize(2, false);
    const int log = LogCount();
    // Counting him twice would fit the decks for two players and shrink the age II civil deck from
    // 4 cards to 3; the sizes and the log show that nothing ran again.
    session->ResignPlayer(resigned);
    EXPECT_EQ(LogCount(), log);
    EXPECT_EQ(session->GetRemovedPlayers().size(), 1u);
    EXPECT_EQ(DeckSize(2, false), decks);
}

// --- replacement by a computer opponent --------------------------------------------------------------------

TEST_F(ResignTest, AMarkedSeatIsPlayedByTheComputerFromNowOn)
{
    StartGame(3, 1);
    P(1).m_markedForAIReplacement = 1;
    session->ReplacePlayerByAI(11, 2);
    ASSERT_TRUE(P(1).HasAI());
    EXPECT_EQ(P(1).GetAIController()->GetLevel(), 2);
    EXPECT_EQ(TraceOf("AI_REPLACE"), (std::vector<std::string>{"1 AI_REPLACE 2"}));

    // Unmarked, already a computer, or unknown: nothing.
    session->ReplacePlayerByAI(11, 0);
    // User 12 is seat 2, which was never marked, and no seat has user 99. The call before these
    // names seat 1 again with level 0, and the level checked below must still be the 2 of the
    // first replacement.
    session->ReplacePlayerByAI(12, 1);
    session->ReplacePlayerByAI(99, 1);
    EXPECT_EQ(P(1).GetAIController()->GetLevel(), 2);
    EXPECT_FALSE(P(2).HasAI());
    EXPECT_EQ(TraceOf("AI_REPLACE").size(), 1u);
}

TEST_F(ResignTest, TheReplacedTurnPlayerPlaysOnInTheCurrentState)
{
    StartGame(2, 1);
    P(0).m_markedForAIReplacement = 1;
    // Replaced in the middle of his turn, with no new turn started for him. The turn can reach
    // seat 1 only if the computer takes up the state that is already running.
    session->ReplacePlayerByAI(10, 0);
    // The stand-in passes the politics and ends the turn.
    ASSERT_TRUE(RunUntil([&] { return session->GetTurnPlayer() == &P(1); }));
}

}  // namespace
}  // namespace sessiontest
