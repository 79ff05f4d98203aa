// Dialogs opened by a running session through the presenter and answered by
// clicks through the engine's gesture router: an information dialog that
// holds the session until OK, and the choice among a question's answers,
// whose answer event the session takes.
#include "game/session/session/InfoDialog.h"
#include "game/session/states/ShowInfoDialogState.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/dialogs/EventChoiceDialog.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/table/dialogs/PlayDefenseCardsDialog.h"
#include "tests/game/session/TurnTestSupport.h"
#include "tests/game/table/dialogs/DialogUiHarness.h"

namespace {

using namespace Zov;
using Vesk::RefPtr;

// Pairs a turn session with a dialog UI on the same host. The two are driven separately: Ui() runs
// the UI's frames and Frame() those of the session, so a test has to run both for a click to take
// its full effect.
class ScriptedDialogsTest : public sessionturn::TurnTest {
protected:
    void Ui(int frames) { ui->Frames(frames); }
    void ClickOn(Duv::Component* c) { ui->ClickOn(c); }

    // Must stay above the two references: members are initialised in the order of declaration, and
    // both references bind to objects inside *ui.
    std::unique_ptr<dialogtest::DialogUi> ui{new dialogtest::DialogUi(host)};
    DialogPresenter& dialogs = ui->dialogs;
    dialogtest::ForwardingPresenter& forwarding = ui->forwarding;
};

TEST_F(ScriptedDialogsTest, AnInformationDialogHoldsTheSessionUntilOk)
{
    SetUpGame(2);
    session->SetPresenter(&forwarding);
    for (int seat = 0; seat < 2; ++seat) Banks(seat, 12, 12, 1);
    BeginTurn(0);
    // The kind of state before the dialog, kept so that the end of the test can tell a return to
    // the same kind of state from a move to another.
    const std::string turn = CurrentKind();
    InfoDialogRef model(new InfoDialog(InfoDialog::Basic));
    model->title = "Notice";
    model->text = "Read me.";
    session->PushInfoDialog(model.Get());
    Frame();
    ASSERT_EQ(std::string(kShowInfoDialogStateTypeName), CurrentKind());
    Dialog* shown = dialogs.FindInfoDialog(*model);
    ASSERT_TRUE(shown);
    Ui(30);
    // Five session frames of 500 each pass without a click. An information dialog that closed by
    // itself within that time would fail the next check.
    for (int i = 0; i < 5; ++i) Frame(500);
    EXPECT_EQ(std::string(kShowInfoDialogStateTypeName), CurrentKind()) << "waits for the person";

    ClickOn(shown->GetOkButton());
    EXPECT_TRUE(model->IsClosed());
    // The click closes the model at once, but the state changes only when the session runs, hence
    // the frames before the comparison.
    for (int i = 0; i < 5; ++i) Frame(500);
    EXPECT_EQ(turn, CurrentKind()) << "back to the turn";
}

TEST_F(ScriptedDialogsTest, AQuestionIsAnsweredByAClickOnItsChoice)
{
    SetUpGame(3);
    session->SetPresenter(&forwarding);
    session->SetRound(3);
    for (int seat = 0; seat < 3; ++seat) Banks(seat, 12, 12, 1);
    sessionturn::Phase& state = BeginTurn(0);
    state.SetPhase(sessionturn::Phase::EventsEvaluation, false, false);
    const MilitaryCardDefinition* raid = MilitaryCard("{id: RAID_1, age: 1, type: A}");
    UnresolvedActionRef loot(new UnresolvedAction(UnresolvedAction::AggressionLoot, raid, &P(0), &P(1), 0));
    // The action has to be on the player before PresentNextQuestion, which opens the dialog for
    // the question it finds there.
    P(0).AddUnresolvedAction(loot.Get(), false);
    state.PresentNextQuestion();
    auto* dialog = dynamic_cast<EventChoiceDialog*>(dialogs.GetQuestionDialog());
    ASSERT_TRUE(dialog);
    ASSERT_FALSE(dialog->GetAnswerButtons().empty());
    EXPECT_EQ(&P(0), dialog->GetPlayer());
    EXPECT_EQ(loot.Get(), state.GetPendingQuestion());
    Ui(30);

    // Not every answer has to be allowed, so the first allowed one is searched for. The loop stops
    // as soon as allowed is no longer -1, and the assertion after it guards the index used for the
    // click.
    int allowed = -1;
    for (size_t i = 0; i < dialog->GetAnswerButtons().size() && allowed < 0; ++i)
        if (dialog->IsAnswerAllowed(int(i))) allowed = int(i);
    ASSERT_GE(allowed, 0);
    ClickOn(dialog->GetAnswerButtons()[size_t(allowed)]);
    EXPECT_FALSE(dialog->IsShown());
    for (int i = 0; i < 10; ++i) Frame(100);
    // The test still holds its reference to loot, so no new question can have been made at the
    // same address and be mistaken for it.
    EXPECT_NE(loot.Get(), state.GetPendingQuestion()) << "the session took the answer";
}

TEST_F(ScriptedDialogsTest, AnAggressionIsConcededByAClick)
{
    SetUpGame(3);
    session->SetPresenter(&forwarding);
    session->SetRound(3);
    for (int seat = 0; seat < 3; ++seat) Banks(seat, 12, 12, 1);
    sessionturn::Phase& state = BeginTurn(0);
    state.SetPhase(sessionturn::Phase::EventsEvaluation, false, false);
    const MilitaryCardDefinition* raid = MilitaryCard("{id: RAID_1, age: 1, type: A}");
    // Here player 1 attacks and player 0 is the target, so the question goes on player 0. The last
    // argument, 4, is the attack the dialog must show.
    UnresolvedActionRef aggression(new UnresolvedAction(UnresolvedAction::Aggression, raid, &P(1), &P(0), 4));
    P(0).AddUnresolvedAction(aggression.Get(), false);
    state.PresentNextQuestion();
    auto* dialog = dynamic_cast<PlayDefenseCardsDialog*>(dialogs.GetQuestionDialog());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(4, dialog->GetAttack());
    EXPECT_EQ(aggression.Get(), state.GetPendingQuestion());
    Ui(30);
    ClickOn(dialog->GetConcedeButton());
    EXPECT_FALSE(dialog->IsShown());
    for (int i = 0; i < 10; ++i) Frame(100);
    EXPECT_TRUE(P(0).GetImage()->questions.empty()) << "the session took the concession";
    EXPECT_EQ(std::string(kShowInfoDialogStateTypeName), CurrentKind()) << "and shows the aggression's result";
    // Conceding closes the question dialog, and the result takes the other way, through the
    // presenter's queue. Exactly one queued dialog means that the result was shown once.
    EXPECT_EQ(1u, dialogs.GetQueuedCount());
}

}  // namespace
