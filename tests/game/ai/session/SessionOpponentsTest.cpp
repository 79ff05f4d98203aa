// The computer opponents at the game session: installing them, the seat
// controller that the session asks, the host's answers from the running
// session, and a decision travelling back as the seat's game event.
#include "game/ai/session/SessionOpponents.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/StateFlow.h"
#include "tests/game/session/GameSessionFixture.h"

namespace sessiontest {
namespace {

using namespace Zov;
using Zov::AI::SessionOpponent;
using Zov::AI::SessionOpponentHost;
using Phase = GameSession::PoliticsAndActions;

// Checks the link between a running session and its computer opponents in both directions: what
// the host reads out of the session, and what a decision does when it comes back. The fixture
// installs the opponents before each test body and removes them afterwards, because they are
// reached through free functions and not through the session. A test then builds its game, changes
// the session directly and asks the host again. The presenter here keeps each progress call so
// that it can be compared later.
class ThinkingPresenter : public RecordingPresenter {
public:
    void SetThinkingProgress(Player* player, float fraction) override { progress.emplace_back(player, fraction); }
    std::vector<std::pair<Player*, float>> progress;
};

class SessionOpponentsTest : public SessionTest {
protected:
    void SetUp() override { AI::UseSessionOpponents(); }
    void TearDown() override { AI::StopUsingSessionOpponents(); }
    // Looked up anew at each call, because taking the opponents away puts another host in place; a
    // kept reference would miss that change.
    AI::OpponentHost& Host() { return AI::GetOpponentHost(); }
};

TEST_F(SessionOpponentsTest, ComputerSeatsGetTheOpponentsUntilTheyAreTakenAway)
{
    SetUpGame(2);
    EXPECT_TRUE(AI::AreSessionOpponentsInUse());
    EXPECT_TRUE(dynamic_cast<SessionOpponentHost*>(&Host()));
    // The opponents in use when SetAI runs decide the controller's type: this seat gets a
    // SessionOpponent, while seat 0, set after the removal below, gets another kind.
    P(1).SetAI(2);
    auto* opponent = dynamic_cast<SessionOpponent*>(P(1).GetAIController());
    ASSERT_TRUE(opponent);
    EXPECT_EQ(opponent->GetController().GetPlayer(), &P(1));
    EXPECT_EQ(opponent->GetController().GetLevel(), 2);
    EXPECT_EQ(GetOpponentController(&P(1)), opponent);

    // TearDown makes this call again after the test, so stopping twice in a row has to work.
    AI::StopUsingSessionOpponents();
    EXPECT_FALSE(AI::AreSessionOpponentsInUse());
    EXPECT_FALSE(dynamic_cast<SessionOpponentHost*>(&Host()));
    P(0).SetAI(1);
    EXPECT_FALSE(dynamic_cast<SessionOpponent*>(P(0).GetAIController()));
    EXPECT_TRUE(GetOpponentController(&P(0)));
}

TEST_F(SessionOpponentsTest, TheHostAnswersFromTheRunningSession)
{
    // The config is filled in before SetUpGame, which builds the session that the host reads these
    // values from.
    config->agesToPlay = 2;
    config->eventsResolvedBeforePlayerTurn = true;
    SetUpGame(3);
    ThinkingPresenter thinking;
    session->SetPresenter(&thinking);
    session->SetStartPlayer(&P(1));
    session->SetTurnPlayer(&P(2));
    EXPECT_EQ(Host().GetRoundStartPlayer(), &P(1));
    EXPECT_EQ(Host().GetActivePlayer(), &P(2));
    EXPECT_EQ(&Host().GetImagePool(), &session->GetImagePool());
    EXPECT_EQ(Host().GetAgesToPlay(), 2);
    EXPECT_TRUE(Host().HasDigitalEvents());
    EXPECT_TRUE(Host().AreEventsResolvedBeforePlayerTurn());

    EXPECT_FALSE(Host().IsFinalRound());
    EXPECT_FALSE(Host().IsFinalRoundAnnounced());
    session->SetExtraRoundsLeft(1);
    EXPECT_TRUE(Host().IsFinalRoundAnnounced());
    // Back to 0 so that the pending flag alone has to announce the final round. Either sign is
    // enough for the announcement, but neither makes the current round final.
    session->SetExtraRoundsLeft(0);
    session->SetFinalRoundPending(true);
    EXPECT_TRUE(Host().IsFinalRoundAnnounced());
    EXPECT_FALSE(Host().IsFinalRound());
    session->SetFinalRound(true);
    EXPECT_TRUE(Host().IsFinalRound());

    Flow::BeginPlayerTurn(*session);
    EXPECT_FALSE(Host().IsExtraPoliticalStep());
    session->FindPoliticsAndActions()->SetPhase(Phase::SecondPolitics, false, false);
    EXPECT_TRUE(Host().IsExtraPoliticalStep());
    EXPECT_FALSE(Host().IsPostingDelayed());
    session->GetCurrentState()->HoldEvents(300.0f);
    EXPECT_TRUE(Host().IsPostingDelayed());

    EXPECT_FALSE(Host().ControlsAllPlayers());
    // Control of all players needs every seat: with none of the three set the answer is false,
    // with all set it is true. Level 0 counts as a computer too.
    for (int seat = 0; seat < 3; ++seat) P(seat).SetAI(0);
    EXPECT_TRUE(Host().ControlsAllPlayers());
    EXPECT_FALSE(Host().IsReplaying());

    FillCivilDeck(0, 13, 101);
    session->GetTable()->GetCardRow().DealFromDeck(session->GetTable()->GetCivilDeck());
    ASSERT_TRUE(Host().GetCardRowCard(0));
    EXPECT_EQ(Host().GetCardRowCard(0)->GetStatId(), session->GetTable()->GetCardRow().GetCardAt(0)->GetCivil()->GetStatId());
    EXPECT_FALSE(Host().GetCardRowCard(13));

    Host().SetThinkingProgress(&P(1), 0.5f);
    // Fatal on a mismatch, since the next line reads element 0.
    ASSERT_EQ(thinking.progress.size(), 1u);
    EXPECT_EQ(thinking.progress[0], std::make_pair(&P(1), 0.5f));
    // The thinking presenter is a local of this test, so the session gets the fixture's own back
    // before that local is destroyed.
    session->SetPresenter(&presenter);
}

TEST_F(SessionOpponentsTest, ADecisionIsPostedAsTheSeatsGameEvent)
{
    SetUpGame(2);
    Vesk::RefPtr<RecordingState> state(new RecordingState(session.Get()));
    // The recording state takes the place of the current one, so the posted event ends up in its
    // list and no game rule acts on it.
    session->ReplaceGameState(state.Get());
    Host().PostEvent(&P(1), AI::MoveEvent(AI::EventKind::PassPolitic));
    Frame();
    // The text is the event's number, then @ and the seat: posted for P(1), it ends in @1. It is
    // checked only after a frame has run.
    EXPECT_EQ(state->handled, (std::vector<std::string>{std::to_string(kEventPassPolitic) + "@1"}));
}

TEST_F(SessionOpponentsTest, AComputerTurnPlayerDecidesHisPolitics)
{
    SetUpGame(2);
    FillCivilDeck(0, 13, 101);
    session->GetTable()->GetCardRow().DealFromDeck(session->GetTable()->GetCivilDeck());
    P(0).SetAI(0);
    session->SetTurnPlayer(&P(0));
    // From round 3 a turn opens with the political phase.
    session->SetRound(3);
    Flow::BeginPlayerTurn(*session);
    auto* actions = session->FindPoliticsAndActions();
    ASSERT_TRUE(actions);
    ASSERT_EQ(actions->GetSubPhase(), Phase::Politics);
    // The search runs in slices over the frames until its event is posted and taken.
    ASSERT_TRUE(RunUntil([&] { return actions->GetSubPhase() != Phase::Politics; }, 20000));
    // The same player still has the turn, so the phase changed within his turn and not because
    // play passed on.
    EXPECT_EQ(session->GetTurnPlayer(), &P(0));
}

}  // namespace
}  // namespace sessiontest
