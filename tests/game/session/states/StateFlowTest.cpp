// The state machine's transitions driven by scripted events over a small
// fixed table: each row of the transition table, with pushed states popping
// back to the state that pushed them.
#include "game/session/states/ColonisationState.h"
#include "game/session/states/ColonisationUnitSacrificingState.h"
#include "game/session/states/EconomyAndUpdate.h"
#include "game/session/states/EndOfGame.h"
#include "game/session/states/EventEvaluation.h"
#include "game/session/states/InitGameState.h"
#include "game/session/states/InitPlayerRound.h"
#include "game/session/states/PactProposalState.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/ReplenishCards.h"
#include "game/session/states/ShowInfoDialogState.h"
#include "game/session/states/StateFlow.h"
#include "tests/game/session/GameSessionFixture.h"

namespace sessiontest {
namespace {

using namespace Zov;

// Runs a game session through its states and checks which state is current, how many lie suspended
// beneath it and what the presenter was told. A test builds its game with SetUpGame, enters a
// state through a Flow function or by installing it directly, then posts events or runs frames
// until RunUntilKind finds the wanted kind. Replacing a state leaves the suspended count at 0,
// while a pushed one raises it to 1 until it pops. The cases lead from set-up to the first turn,
// round the table into the second round, and through a refill that interrupts a turn.
const char kCards[] =
    "- {id: NEW_LANDS, age: 1, type: N, statId: 301, count: 1}\n"
    "- {id: PEACE_PACT, age: 1, type: P, statId: 302, count: 1}\n"
    "- {id: GOOD_HARVEST, age: 1, type: E, statId: 303, count: 1}\n";

// InitGameState, InitPlayerRound and ReplenishCards report this same base name, so a comparison of
// kinds cannot tell them apart. Tests that need the refill in particular use dynamic_cast instead.
const std::string kBase = kBaseStateTypeName;
const std::string kActions = kPoliticsAndActionsTypeName;

class StateFlowTest : public SessionTest {
protected:
    void SetUp() override
    {
        LoadMilitaryCards(kCards);
        // Dialogs close themselves, so a run towards a later state does not stall in
        // ShowInfoDialogState. The test of card set four turns this off in order to hold its
        // dialog open.
        presenter.closeDialogs = true;
    }
    // The turn of the seat in the politics phase, with no state below it.
    GameSession::PoliticsAndActions& BeginTurnOf(int seat)
    {
        // BeginPlayerTurn is given just the session, so the seat has to be set as turn player
        // first.
        session->SetTurnPlayer(&P(seat));
        Flow::BeginPlayerTurn(*session);
        return Actions();
    }
    GameSession::PoliticsAndActions& Actions()
    {
        // This is an EXPECT because gtest's ASSERT macros return void and cannot be used in a
        // function that returns a reference. Call it while politics and actions is the current
        // state, since the result of the find is dereferenced whatever the check says.
        EXPECT_EQ(CurrentKind(), kActions);
        return *session->FindPoliticsAndActions();
    }
    void RevealNext(const char* id)
    {
        CardInstanceRef card = Instance(id);
        session->GetTable()->GetEventBoard().GetCurrentDeck().AddCardOnTop(card.Get());
    }
};

// --- set-up to the first turn --------------------------------------------------------------

TEST_F(StateFlowTest, SetUpDealsTheRowAndHandsOverToTheFirstTurnWithItsTrace)
{
    SetUpGame(2);
    FillCivilDeck(0, 20, 101);
    // The trace has to be running before the deal. The deck holds 20 cards numbered from 101; the
    // expected dump shows 5, 4 and 4 of them in the three row lines, which makes 13, and the 7
    // that are left in the DECKS line.
    session->StartTrace();
    Flow::StartGame(*session);
    EXPECT_EQ(CurrentKind(), kBase);
    EXPECT_EQ(presenter.shown.front(), "hint hint-setup");
    ASSERT_TRUE(RunUntilKind(kActions.c_str()));
    EXPECT_EQ(session->GetTurnPlayer(), &P(0));
    EXPECT_EQ(session->GetRound(), 1);
    EXPECT_EQ(session->GetSuspendedCount(), 0);
    // The first round has no politics: its turns open with the actions.
    EXPECT_EQ(Actions().GetSubPhase(), GameSession::PoliticsAndActions::Actions);
    EXPECT_EQ(presenter.Count("phase FirstTurn"), 1);
    EXPECT_EQ(presenter.Count("music 2"), 14);  // once per deal step: 13 cards and the last look
    // The opening lines, then the row dealt from the age A deck as the
    // game's seed shuffled it, and the decks at the start of the first turn.
    EXPECT_STREQ(session->GetTrace().Dump().CStr(),
                 "0 0 -1 -1 START 300 2 0 0\n"
                 "0 0 -1 0 PLAYER -1\n"
                 "0 0 -1 1 PLAYER -1\n"
                 "0 1 0 0 ROW1 115 104 102 109 110\n"
                 "0 1 0 0 ROW2 111 105 118 112\n"
                 "0 1 0 0 ROW3 101 103 116 113\n"
                 "0 1 0 0 DECKS 7 0 0\n");
}

TEST_F(StateFlowTest, CardSetFourShowsItsInformationBeforeTheFirstTurn)
{
    config->cardSet = 4;
    SetUpGame(2);
    session->SetCardSet(4);
    // The test closes the dialog by hand further down, so it must not close by itself: the wait in
    // between is what is being checked.
    presenter.closeDialogs = false;
    session->SetTurnPlayer(&P(0));
    Flow::BeginFirstTurn(*session);
    EXPECT_EQ(CurrentKind(), kShowInfoDialogStateTypeName);
    // The dialog state is pushed over the state that opened it, which waits as the one suspended
    // entry and resumes when the dialog closes.
    EXPECT_EQ(session->GetSuspendedCount(), 1);
    ASSERT_EQ(presenter.dialogs.size(), 1u);
    EXPECT_NE(std::string(presenter.dialogs[0]->text.CStr()).find("dt-essen-info-1"), std::string::npos);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(CurrentKind(), kShowInfoDialogStateTypeName);  // waits for the user
    presenter.dialogs[0]->Close();
    ASSERT_TRUE(RunUntilKind(kActions.c_str()));
    EXPECT_EQ(presenter.Count("hide"), 1);
}

TEST_F(StateFlowTest, TypeNamesAndKindTests)
{
    // The states are built but not installed, and several take null for their card, player or
    // pact. Constructing them and asking their kind must therefore work without those operands.
    SetUpGame(2);
    InfoDialogRef dialog(new InfoDialog(InfoDialog::Basic));
    const struct {
        // Nothing else holds these states, so the references in the table keep them alive while
        // they are checked.
        Vesk::RefPtr<Duv::State> state;
        std::string name;
    } cases[] = {
        {new GameSession::InitGameState(session.Get()), kBaseStateTypeName},
        {new GameSession::InitPlayerRound(session.Get(), false), kBaseStateTypeName},
        {new GameSession::ReplenishCards(session.Get(), true), kBaseStateTypeName},
        {new GameSession::PoliticsAndActions(session.Get()), kPoliticsAndActionsTypeName},
        {new GameSession::EventEvaluation(session.Get(), nullptr, false), kEventEvaluationTypeName},
        {new GameSession::ColonisationState(session.Get(), nullptr), kColonisationStateTypeName},
        {new GameSession::ColonisationUnitSacrificingState(session.Get(), &P(0), nullptr, 0),
         kColonisationUnitSacrificingStateTypeName},
        {new GameSession::PactProposalState(session.Get(), nullptr, nullptr), kPactProposalStateTypeName},
        {new GameSession::ShowInfoDialogState(session.Get(), dialog.Get()), kShowInfoDialogStateTypeName},
        {new GameSession::EconomyAndUpdate(session.Get()), kEconomyAndUpdateTypeName},
        {new GameSession::EndOfGame(session.Get()), kEndOfGameTypeName},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.state->GetTypeName(), c.name);
        EXPECT_TRUE(c.state->IsKindOf(c.state->GetTypeName())) << c.name;
        EXPECT_TRUE(c.state->IsKindOf(kBaseStateTypeName)) << c.name;
        EXPECT_TRUE(c.state->IsKindOf(Duv::kStateTypeName)) << c.name;
        // An equality, not a plain truth check: the answer must be true in the one
        // PoliticsAndActions row and false in the others, so a state that claimed this kind by
        // mistake would fail as well.
        EXPECT_EQ(c.state->IsKindOf(kPoliticsAndActionsTypeName), c.name == kPoliticsAndActionsTypeName) << c.name;
    }
}

TEST_F(StateFlowTest, PopWithNothingSuspendedChangesNothing)
{
    SetUpGame(2);
    GameSession::PoliticsAndActions& state = BeginTurnOf(0);
    session->PopGameState();
    // Compares addresses, so a new state of the same kind would not pass for the old one.
    EXPECT_EQ(session->GetCurrentState(), &state);
}

TEST_F(StateFlowTest, SetUpAndUpkeepStatesDropGameEvents)
{
    SetUpGame(2);
    session->SetTurnPlayer(&P(0));
    // Functions rather than ready-made states: a state is created only when its turn in the loop
    // comes, after the one before it has been checked.
    const std::function<void()> installs[] = {
        [&] { session->ReplaceGameState(new GameSession::InitGameState(session.Get())); },
        [&] { session->ReplaceGameState(new GameSession::EventEvaluation(session.Get(), nullptr, false)); },
        [&] { session->ReplaceGameState(new GameSession::EconomyAndUpdate(session.Get())); },
    };
    for (const auto& install : installs) {
        install();
        Duv::State* state = session->GetCurrentState();
        const int32_t step = state->GetStep();
        // The events go straight to the state's own handler, past the session's posting, so it is
        // the state itself that has to drop them. Both the current state and its step must stay as
        // they were.
        state->HandleEvent(new EventEndTurn(&P(0)));
        state->HandleEvent(new EventPassPolitic(&P(0)));
        EXPECT_EQ(session->GetCurrentState(), state);
        EXPECT_EQ(state->GetStep(), step);
        EXPECT_FALSE(state->AcceptsEvents());
    }
}

// --- the turn cycle ---------------------------------------------------------------------------

TEST_F(StateFlowTest, EndingTurnsGoesRoundTheTableAndRefillsTheRowFromTheSecondRound)
{
    SetUpGame(2);
    FillCivilDeck(0, 30, 101);
    // The refill in round 2 takes the game into age I, so that deck needs cards as well as the one
    // the first row is dealt from.
    FillCivilDeck(1, 30, 201);
    session->SetTurnPlayer(&P(0));
    session->ReplaceGameState(new GameSession::InitPlayerRound(session.Get(), false));
    ASSERT_TRUE(RunUntilKind(kActions.c_str()));
    EXPECT_EQ(session->GetRound(), 1);
    // Round 1 opened with the actions, so there is no politics to pass. The event must leave the
    // sub-phase alone and must not announce the phase a second time.
    Post(new EventPassPolitic(&P(0)), 0);
    EXPECT_EQ(Actions().GetSubPhase(), GameSession::PoliticsAndActions::Actions);
    EXPECT_EQ(presenter.Count("phase FirstTurn"), 1);
    Post(new EventEndTurn(&P(0)), 0);
    EXPECT_EQ(CurrentKind(), kEconomyAndUpdateTypeName);
    // Ending a turn replaces the state instead of pushing a new one, so nothing is left to pop
    // back to.
    EXPECT_EQ(session->GetSuspendedCount(), 0);
    ASSERT_TRUE(RunUntilKind(kActions.c_str()));
    EXPECT_EQ(session->GetTurnPlayer(), &P(1));
    EXPECT_EQ(session->GetRound(), 1);
    Post(new EventPassPolitic(&P(1)), 1);
    Post(new EventEndTurn(&P(1)), 1);
    // Back at the start player: a new round, whose start pushes the refill.
    bool refillSeen = false;
    ASSERT_TRUE(RunUntil([&] {
        // The refill comes and goes before the actions are reached, so it has to be noticed in
        // passing, at any check of the condition. The flag keeps the sighting after the state has
        // popped.
        refillSeen = refillSeen || dynamic_cast<GameSession::ReplenishCards*>(session->GetCurrentState());
        return CurrentKind() == kActions;
    }));
    EXPECT_TRUE(refillSeen);
    EXPECT_EQ(session->GetTurnPlayer(), &P(0));
    EXPECT_EQ(session->GetRound(), 2);
    // The first refill always starts age I.
    EXPECT_EQ(session->GetAge(), 1);
    EXPECT_EQ(session->GetSuspendedCount(), 0);
}

// Ending the turn during the actions granted by INTERNATIONAL_AGREEMENT
// refills the row without removing its first cards (from rules 224), and
// the turn goes on when the refill pops.
class AgreementRefillTest : public StateFlowTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(AgreementRefillTest, PushesAPartialRefillThatPopsBackToTheTurn)
{
    SetUpGame(2, GetParam().first);
    GameSession::PoliticsAndActions& state = BeginTurnOf(0);
    // EventsEvaluation at step 2 is the stretch in which the granted actions are taken. The
    // session counts it as an actions phase only when asked to include the agreement.
    state.SetPhase(GameSession::PoliticsAndActions::EventsEvaluation, false, false);
    state.SetSubPhaseStep(2);
    Post(new EventEndTurn(&P(0)), 0);
    auto* refill = dynamic_cast<GameSession::ReplenishCards*>(session->GetCurrentState());
    ASSERT_TRUE(refill);
    EXPECT_FALSE(refill->IsFullReplenish());
    // The parameter pairs a rules version with the step the refill starts from. Under 223 it
    // starts by removing cards, under 224 directly with the shift; the refill is partial in both.
    EXPECT_EQ(refill->GetStep(), GetParam().second);
    EXPECT_EQ(session->GetSuspendedCount(), 1);
    ASSERT_TRUE(RunUntilKind(kActions.c_str()));
    // The turn that resumes must be the same object that was suspended, not a fresh turn, or the
    // progress of the interrupted one would be lost.
    EXPECT_EQ(session->GetCurrentState(), &state);
    EXPECT_EQ(session->GetSuspendedCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(ByRulesVersion, AgreementRefillTest,
                         ::testing::Values(std::make_pair(223, int(GameSession::ReplenishCards::kStepRemove)),
                                           std::make_pair(224, int(GameSession::ReplenishCards::kStepShift))));

}  // namespace
}  // namespace sessiontest
