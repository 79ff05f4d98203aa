// Every window the rules model was built against answers from the active
// session, and the defaults come back when it is deactivated.
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/player/PlayerTable.h"
#include "game/rules/questions/PendingQuestions.h"
#include "game/rules/transactions/TurnRulesEnvironment.h"
#include "game/session/session/OpponentHooks.h"
#include "game/session/session/SessionEnvironment.h"
#include "game/session/states/EventEvaluation.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/StateFlow.h"
#include "tests/game/session/GameSessionFixture.h"

namespace sessiontest {
namespace {

using namespace Zov;

// Sets up a three-seat session with recognisable values and asks for them through the global
// windows that the rules code uses. Each getter returns an interface, and the tests check that its
// answers come from the active session and that changes made through it land in that session's
// table, log, trace or current state. Deactivating the session must bring the defaults back, and
// activating it must connect everything again.
class SessionEnvironmentTest : public SessionTest {
protected:
    void SetUp() override
    {
        // The configuration is filled in before SetUpGame, and the version is the same 286 that is
        // passed to it.
        config->version = 286;
        config->gameType = kGameTypeHotSeat;
        config->agesToPlay = 2;
        config->eventsResolvedBeforePlayerTurn = true;
        config->ruleOptions = new Vesk::ConfigMapping();
        config->ruleOptions->Set("diluteWonders", new Vesk::ConfigScalar(3));
        SetUpGame(3, 286);
        // Seat 1, age 2 and round 5 differ from the usual starting values, so a window that
        // answered with a default would be noticed.
        session->SetTurnPlayer(&P(1));
        session->SetAge(2);
        session->SetRound(5);
    }
};

TEST_F(SessionEnvironmentTest, PlayerImagesSeeTheSessionsRulesPlayersAndAge)
{
    PlayerImageEnvironment& env = GetImageEnvironment();
    EXPECT_EQ(env.GetRulesVersion(), 286);
    EXPECT_TRUE(env.HasOption("diluteWonders"));
    EXPECT_EQ(env.GetOption("diluteWonders"), 3);
    EXPECT_EQ(env.GetPlayerCount(), 3);
    EXPECT_EQ(env.GetPlayerAt(2), &P(2));
    EXPECT_EQ(env.GetImageOf(&P(1)), P(1).GetImage());
    // The first player here is the turn player, seat 1, and not the player of seat 0.
    EXPECT_EQ(env.GetFirstPlayer(), &P(1));
    EXPECT_EQ(env.GetSessionAge(), 2);
    // The game's own cards are searched first.
    const CardDefinition* own = cards.Civil("{id: OWN_FARM, age: 1, type: farm}");
    // The session's list holds non-const pointers while the test's card factory returns a const
    // one, hence the cast.
    session->GetCivilCards().emplace_back(const_cast<CardDefinition*>(own));
    EXPECT_EQ(env.FindCivilCardByKind(own->GetBuildingKind(), 1), own);
}

TEST_F(SessionEnvironmentTest, TransactionsReachTheSessionsChecksLogTraceAndRow)
{
    TransactionEnvironment& env = GetTransactionEnvironment();
    // A failed soft check does not stop the program; it is added to the session's count of
    // inconsistencies.
    env.SoftAssert(false, Vesk::String("BuildingTransaction - incorrect action type"));
    EXPECT_EQ(session->GetInconsistency().GetCount(), 1);
    EXPECT_EQ(env.GetSeatOf(&P(2)), 2);
    EXPECT_EQ(env.GetRoundNumber(), 5);
    EXPECT_TRUE(env.HasEventsRule());
    EXPECT_EQ(env.GetGameLog(), &session->GetGameLog());
    EXPECT_STREQ(env.GetTextPlayer(&P(1)).name.CStr(), P(1).GetName().CStr());
    const CardDefinition* rowCard = cards.Civil("{id: ROW_CARD, age: 1, type: farm, statId: 7}");
    CardInstanceRef face(new CardInstance(rowCard));
    session->GetTable()->GetCardRow().PlaceCard(face.Get(), 4);
    EXPECT_EQ(env.GetCardRowCard(4), rowCard);
    // A place without a card gives null, so callers have to check before they use the result.
    EXPECT_EQ(env.GetCardRowCard(13), nullptr);
    session->GetTrace().SetContext(2, 5, 1);
    // A line starts with the three context numbers 2 5 1, followed by the player's seat, the name
    // and the arguments.
    EXPECT_STREQ(env.MakeTraceLine("A_TAKE", {7, 1, 2, 3}, &P(2))->GetText().CStr(), "2 5 1 2 A_TAKE 7 1 2 3");
    // Without a player the fourth number is 1, which here is both the last context number and the
    // seat of the turn player.
    EXPECT_STREQ(env.MakeTraceLine("A_POP", {}, nullptr)->GetText().CStr(), "2 5 1 1 A_POP");
}

TEST_F(SessionEnvironmentTest, QuestionsAndTurnRulesReadTheSession)
{
    QuestionServices& questions = GetQuestionServices();
    EXPECT_EQ(questions.GetGameKind(), kGameTypeHotSeat);
    EXPECT_TRUE(questions.IsDigitalRules());
    EXPECT_FALSE(questions.IsTutorial());
    const MilitaryCardDefinition* a = cards.Military("{id: TOP_A, age: 1, type: E}");
    const MilitaryCardDefinition* b = cards.Military("{id: TOP_B, age: 1, type: E}");
    DeckModel& deck = session->GetTable()->GetMilitaryDeckOfAge(1);
    deck.AddCardOnTop(new CardInstance(a));
    deck.AddCardOnTop(new CardInstance(b));
    // The card added last lies on top and comes first. Asking for five from a deck of two returns
    // just the two.
    EXPECT_EQ(questions.GetMilitaryDeckTop(1, 5), (std::vector<const MilitaryCardDefinition*>{b, a}));

    TurnRulesEnvironment& turn = GetTurnRulesEnvironment();
    EXPECT_TRUE(turn.IsPassAndPlay());
    EXPECT_EQ(turn.GetLastAge(), 2);
    EXPECT_FALSE(turn.IsRemovedFromGame(&P(1)));
    // The two cards put into the deck of age 1 are not counted below, although the table's age is
    // now 1.
    session->GetTable()->SetTableAge(1);
    EXPECT_EQ(turn.GetMilitaryCardsLeft(), 0);  // the current military deck is age A's, empty
}

TEST_F(SessionEnvironmentTest, PlayerObjectsReachThePhaseTheTraceAndTheLocalPlayer)
{
    PlayerSession& ps = GetPlayerSession();
    // The local player is seat 0 although seat 1 is to play; the two roles are kept apart.
    EXPECT_EQ(ps.GetLocalPlayer(), &P(0));
    EXPECT_TRUE(P(0).IsLocalPlayer());
    EXPECT_EQ(ps.GetCurrentAge(), 2);
    EXPECT_EQ(ps.GetRoundNumber(), 5);
    EXPECT_FALSE(ps.IsReplaying());
    EXPECT_EQ(ps.GetPhaseStep(), 0);  // no turn in progress

    Flow::BeginPlayerTurn(*session);
    // Fetched before the evaluation is pushed, so the test can look at the suspended turn directly
    // afterwards.
    GameSession::PoliticsAndActions* actions = session->FindPoliticsAndActions();
    EXPECT_EQ(ps.GetPhaseStep(), GameSession::PoliticsAndActions::Politics);
    // A pushed evaluation: change items still reach the suspended turn.
    Flow::EvaluateEvent(*session, nullptr, false);
    // The evaluation is now the current state, yet the step is set on the turn beneath it, and
    // reading it back through the window gives the same answer.
    ps.SetPhaseStep(GameSession::PoliticsAndActions::Actions, false, false);
    EXPECT_EQ(actions->GetSubPhase(), GameSession::PoliticsAndActions::Actions);
    EXPECT_EQ(ps.GetPhaseStep(), GameSession::PoliticsAndActions::Actions);

    Vesk::RefPtr<TraceLine> line(new TraceLine(Vesk::String("x")));
    ps.AppendTrace(line.Get());
    EXPECT_EQ(session->GetTrace().GetLineCount(), 1);
    // Takes back just the line appended above, which leaves the trace empty again.
    ps.RemoveLastTrace();
    EXPECT_EQ(session->GetTrace().GetLineCount(), 0);

    // A computer-played seat gets the stand-in controller by default.
    P(2).SetAI(1);
    EXPECT_TRUE(GetOpponentController(&P(2)));
    // The level given to SetAI is passed on to the controller that is made for the seat.
    EXPECT_EQ(P(2).GetAIController()->GetLevel(), 1);
}

TEST_F(SessionEnvironmentTest, TheTableWindowMovesTheSessionsTableModel)
{
    PlayerTable& table = GetPlayerTable();
    EXPECT_TRUE(HasPlayerTable());
    const CardDefinition* card = cards.Civil("{id: HAND_CARD, age: 1, type: farm}");
    CardInstanceRef face(new CardInstance(card));
    // The card goes in through the window and is counted on the session's own table, so both work
    // on the same hand of seat 1.
    table.InsertHandCard(1, false, -1, face.Get());
    EXPECT_EQ(session->GetTable()->GetHand(1).GetCivilCardCount(), 1);
    // The table's own rules write into the session's log and trace.
    session->GetTrace().SetContext(2, 5, 1);
    // The seat given with the line, 2, is written after the context and before the name, and the
    // numbers 1 and 2 follow it.
    session->GetTable()->GetRecorder().AddTraceLine(TableTraceLine{Vesk::String("EOA"), {1, 2}, 2});
    session->GetTable()->GetRecorder().AddLogLine(TableText::MakeKey(Vesk::String("log-age-2")));
    EXPECT_STREQ(session->GetTrace().Dump().CStr(), "2 5 1 2 EOA 1 2\n");
    EXPECT_STREQ(session->GetGameLog().GetLines().back().text.CStr(), "log-age-2");
}

TEST_F(SessionEnvironmentTest, AtAHotSeatTableTheStartPersonIsAtTheMachineWhoeverHoldsIt)
{
    // The age heading's spacing follows it: a continued hot-seat game, whose
    // replay skips the hand-overs, must write the same log.
    TableRulesHost& host = session->GetTable()->GetHost();
    // The start player is fixed while the loop below gives the machine to each seat in turn, so an
    // answer that followed the local player would fail for at least two of them.
    Player* start = session->GetStartPlayer();
    ASSERT_TRUE(start);
    for (int seat = 0; seat < 3; ++seat) {
        session->SetLocalPlayer(Vesk::RefPtr<Vesk::Player>(&P(seat)));
        EXPECT_TRUE(host.IsCurrentPlayerStartPlayer()) << "the machine held by seat " << seat;
    }
    // The answer depends on a person being the start player: once the computer plays that seat, it
    // turns false.
    start->SetAI(1);
    EXPECT_FALSE(host.IsCurrentPlayerStartPlayer()) << "a computer player starts";
}

TEST_F(SessionEnvironmentTest, DeactivatingRestoresTheDefaults)
{
    session->Deactivate();
    // Each window is asked for afresh after the switch, because what the getters lead to depends
    // on which session is active. The defaults answer with zero or null, so rules code can still
    // call them without a session.
    EXPECT_EQ(GetImageEnvironment().GetPlayerCount(), 0);
    EXPECT_EQ(GetTransactionEnvironment().GetGameLog(), nullptr);
    EXPECT_EQ(GetPlayerSession().GetLocalPlayer(), nullptr);
    EXPECT_FALSE(HasPlayerTable());
    EXPECT_NE(GameContext::GetCurrent(), &context);
    // Activating the same session again must restore its players and its context without a new
    // set-up.
    session->Activate();
    EXPECT_EQ(GetImageEnvironment().GetPlayerCount(), 3);
    EXPECT_EQ(GameContext::GetCurrent(), &context);
}

}  // namespace
}  // namespace sessiontest
