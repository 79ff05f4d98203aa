// The in-game dialogs on the real table scene of a seeded game: each opened
// as the session would open it and answered by clicks through the gesture
// router, the dialogs taking the gestures before the table.
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/UnresolvedAction.h"
#include "game/session/session/EndOfGameDialog.h"
#include "game/session/session/InfoDialog.h"
#include "game/table/dialogs/ChooseOpponentDialog.h"
#include "game/table/dialogs/ConfirmEndTurnDialog.h"
#include "game/table/input/ControlArea.h"
#include "game/table/menus/ActionMenu.h"
#include "game/session/rules/turn/DecisionMenus.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/dialogs/EndOfGameView.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/table/dialogs/DialogWithMilitaryHand.h"
#include "game/table/dialogs/PlayDefenseCardsDialog.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "game/table/widgets/NextPlayerScene.h"
#include "tests/game/table/scene/GameSceneFixture.h"

namespace {

using namespace scenetest;

class GameSceneDialogsTest : public GameSceneTest {
protected:
    void StartAtPersonsTurn()
    {
        StartGame();
        Answers answers;
        ASSERT_TRUE(RunUntilPersonActs(answers));
    }
    // The dialogs grow out of the table before their buttons take taps.
    void Settle()
    {
        for (int i = 0; i < 30; ++i) Frame(33);
    }
    const Zov::MilitaryCardDefinition* Raid() const { return database.FindMilitaryCard(Vesk::String("RAID_1")); }
};

TEST_F(GameSceneDialogsTest, InformationDialogsShowOneAtATimeAndEachClosesByItsOk)
{
    StartAtPersonsTurn();
    Zov::InfoDialogRef first(new Zov::InfoDialog(Zov::InfoDialog::Basic)), second(new Zov::InfoDialog(Zov::InfoDialog::Basic));
    first->title = "First";
    second->title = "Second";
    scene->ShowInfoDialog(*first);
    scene->ShowInfoDialog(*second);
    Zov::Dialog* shown = scene->GetDialogs().FindInfoDialog(*first);
    ASSERT_NE(nullptr, shown);
    EXPECT_EQ(shown, scene->GetShownDialogView());
    EXPECT_EQ(nullptr, scene->GetDialogs().FindInfoDialog(*second)) << "waits behind the first";

    Settle();
    ClickOn(scene->GetShownDialogOk());
    EXPECT_TRUE(first->IsClosed());
    EXPECT_FALSE(second->IsClosed());
    ASSERT_NE(nullptr, scene->GetDialogs().FindInfoDialog(*second)) << "the next one comes";
    EXPECT_EQ(scene->GetDialogs().FindInfoDialog(*second), scene->GetShownDialogView());

    // The session hides the second itself: nothing is left over the table.
    scene->HideInfoDialog(*second);
    EXPECT_EQ(nullptr, scene->GetShownDialogView());
    EXPECT_EQ(nullptr, scene->GetShownDialogOk());
}

TEST_F(GameSceneDialogsTest, AConfirmationAnsweredYesOrNoGivesItsCommandAndAnswerOnce)
{
    StartAtPersonsTurn();
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        std::vector<std::pair<std::string, bool>> answers;
        Zov::GameConfirmDialog* dialog =
            scene->ShowConfirmation("destroy", "title", "text", "yes", "no", [&](const Vesk::String& command, bool ok) {
                answers.emplace_back(command.CStr(), ok);
            });
        ASSERT_NE(nullptr, dialog);
        Settle();
        ClickOn(yes ? dialog->GetConfirmButton() : dialog->GetCancelButton());
        ASSERT_EQ(1u, answers.size());
        EXPECT_EQ("destroy", answers[0].first);
        EXPECT_EQ(yes, answers[0].second);
        EXPECT_FALSE(dialog->IsShown());
    }
}

TEST_F(GameSceneDialogsTest, TheChoiceOfAnOpponentSelectsByClickAndConfirms)
{
    StartAtPersonsTurn();
    const Zov::MilitaryCardDefinition* plunder = database.FindMilitaryCard(Vesk::String("PLUNDER_1"));
    ASSERT_NE(nullptr, plunder);
    // Strong enough to plunder anyone, with the actions to pay for it.
    Person()->GetImage()->strength = 40;
    Person()->GetImage()->militaryActions = 6;
    Zov::InfoDialogRef model(new Zov::InfoDialog(Zov::InfoDialog::ChooseOpponent));
    model->militaryCards = {plunder};
    model->players = {Person()};
    scene->ShowStateDialog(*model);
    auto* dialog = dynamic_cast<Zov::ChooseOpponentDialog*>(scene->GetDialogs().GetStateDialog());
    ASSERT_NE(nullptr, dialog);
    Zov::Player* chosen = nullptr;
    dialog->SetChoiceSink([&](Zov::Player*, Zov::Player* target, const Zov::MilitaryCardDefinition*, int, bool) {
        chosen = target;
    });
    Zov::Player* bob = session->GetPlayerAt(1);
    bob->GetImage()->food = 3;  // something to plunder
    dialog->RefreshControls();
    ASSERT_TRUE(dialog->CanTarget(bob));
    Settle();
    ClickOn(dialog->GetSlot(bob));
    EXPECT_EQ(bob, dialog->GetTarget());
    ClickOn(dialog->GetConfirmButton());
    EXPECT_EQ(bob, chosen);
    EXPECT_FALSE(dialog->IsShown());
    scene->HideStateDialog(*model);
    EXPECT_EQ(nullptr, scene->GetDialogs().GetStateDialog());
}

TEST_F(GameSceneDialogsTest, ADefenceIsOfferedOnlyToThePersonAndConcededByClick)
{
    StartAtPersonsTurn();
    Zov::UnresolvedActionRef aggression(
        new Zov::UnresolvedAction(Zov::UnresolvedAction::Aggression, Raid(), session->GetPlayerAt(1), Person(), 4));
    EXPECT_FALSE(scene->OfferQuestionDialog(Zov::QuestionDialog::Defence, session->GetPlayerAt(2), aggression.Get()))
        << "a computer player answers for himself";
    EXPECT_FALSE(scene->OfferQuestionDialog(Zov::QuestionDialog::Defence, Person(), nullptr));
    // The dialogs' military cards wear the table's faces.
    EXPECT_NE(nullptr, dynamic_cast<Zov::MilitaryCard*>(Zov::MakeMilitaryCardFace(Raid()).Get()));
    ASSERT_TRUE(scene->OfferQuestionDialog(Zov::QuestionDialog::Defence, Person(), aggression.Get()));
    auto* dialog = dynamic_cast<Zov::PlayDefenseCardsDialog*>(scene->GetDialogs().GetQuestionDialog());
    ASSERT_NE(nullptr, dialog);
    Settle();
    ClickOn(dialog->GetConcedeButton());
    EXPECT_FALSE(dialog->IsShown()) << "the click conceded";
}

TEST_F(GameSceneDialogsTest, TheEndOfTheGameAndTheHandOverComeAndGo)
{
    StartAtPersonsTurn();
    Zov::EndOfGameDialog results;
    scene->ShowEndOfGameDialog(results);
    Zov::EndOfGameView* view = scene->GetDialogs().GetEndOfGameView();
    ASSERT_NE(nullptr, view);
    EXPECT_TRUE(view->IsShown());
    scene->ShowEndOfGameDialog(results);
    EXPECT_EQ(view, scene->GetDialogs().GetEndOfGameView()) << "brought up to date, not made again";
    scene->HideEndOfGameDialog(results);
    EXPECT_EQ(nullptr, scene->GetDialogs().GetEndOfGameView());

    scene->HandOverTo(Person());
    Zov::NextPlayerScene* cover = scene->GetHandOverScene();
    ASSERT_NE(nullptr, cover);
    Settle();
    EXPECT_TRUE(cover->IsShown());
    EXPECT_TRUE(scene->IsInputBlocked()) << "the table is hidden from the next person";
    ClickOn(cover->GetButton());
    Settle();
    EXPECT_FALSE(cover->IsShown()) << "its button lets the game go on";
    EXPECT_FALSE(scene->IsInputBlocked());
}

TEST_F(GameSceneDialogsTest, TheAgreementsQuestionIsMadeOnceAndShownOnEveryAsk)
{
    StartAtPersonsTurn();
    scene->ConfirmInternationalAgreement();
    Zov::GameConfirmDialog* dialog = scene->GetAgreementConfirmation();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(std::string("international_agreement"), dialog->GetCommand().CStr());
    EXPECT_TRUE(dialog->IsShown());
    dialog->Hide(false);
    scene->ConfirmInternationalAgreement();
    EXPECT_EQ(dialog, scene->GetAgreementConfirmation());
    EXPECT_TRUE(dialog->IsShown());
}

}  // namespace

namespace {

TEST_F(GameSceneDialogsTest, EndTurnWithAnActionLeftAsksFirstAndOnlyTheWarningsEndTheTurn)
{
    StartAtPersonsTurn();
    ASSERT_GT(Person()->GetImage()->GetCivilActions(), 0) << "the turn starts with its actions unused";
    Zov::InGameControlArea& controls = *scene->GetControlArea();
    ASSERT_TRUE(RunUntil([&] { return controls.IsButtonShown(Zov::InGameControlArea::EndTurn); }, 50));

    // Cancelled: the turn goes on and the end-turn button is still there.
    ClickOn(controls.GetButton(Zov::InGameControlArea::EndTurn));
    Zov::ConfirmEndTurnDialog* warnings = scene->GetDialogs().GetEndTurnDialog();
    ASSERT_NE(nullptr, warnings);
    EXPECT_TRUE(warnings->IsShown());
    Settle();
    ClickOn(warnings->GetCancelButton());
    EXPECT_FALSE(warnings->IsShown());
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_EQ(Person(), session->GetTurnPlayer()) << "cancel ends nothing";
    EXPECT_TRUE(controls.IsButtonShown(Zov::InGameControlArea::EndTurn));

    // Asked again and ended anyway.
    ClickOn(controls.GetButton(Zov::InGameControlArea::EndTurn));
    EXPECT_TRUE(warnings->IsShown());
    Settle();
    EXPECT_EQ(Person(), session->GetTurnPlayer());
    ClickOn(warnings->GetEndTurnButton());
    EXPECT_FALSE(warnings->IsShown());
    EXPECT_TRUE(RunUntil([&] { return session->GetTurnPlayer() != Person(); }, 200)) << "the turn ended";
}

}  // namespace

namespace {

// A decision asked over the table holds the table's hotkeys as it holds the
// pointer: Space does not open the end-turn warnings under it.
TEST_F(GameSceneDialogsTest, ADecisionMenuOverTheTableHoldsEveryHotkeyOfTheTable)
{
    host.boardViews = true;
    UseShippedHotkeys();
    StartAtPersonsTurn();
    Zov::InGameControlArea& controls = *scene->GetControlArea();
    ASSERT_TRUE(RunUntil([&] { return controls.IsButtonShown(Zov::InGameControlArea::EndTurn); }, 50));
    Duv::HotkeyBinding* endTurn = shipped->FindBinding(Vesk::String("endturn"));
    ASSERT_TRUE(endTurn && endTurn->tapComponent.Get()) << "Space taps the end-turn button";

    Zov::DecisionMenu question;
    question.kind = Zov::DecisionMenu::TradeRoutes;
    question.state = dynamic_cast<Zov::GameSession::BaseState*>(session->GetCurrentState());
    question.player = Person();
    question.text = "desc-decision-trade-routes";
    ASSERT_TRUE(scene->ShowDecisionMenu(question));
    Zov::ActionMenu* menu = scene->GetDecisionMenu();
    ASSERT_TRUE(menu && !menu->GetButtons().empty());

    // Every table key is held: the end turn, the log, the decks.
    for (const char* key : {"endturn", "log"}) {
        Duv::HotkeyBinding* binding = shipped->FindBinding(Vesk::String(key));
        ASSERT_TRUE(binding) << key;
        if (binding->tapComponent.Get()) shipped->TriggerHotkey(*binding);
        Step();
    }
    Zov::ConfirmEndTurnDialog* warnings = scene->GetDialogs().GetEndTurnDialog();
    EXPECT_TRUE(!warnings || !warnings->IsShown()) << "no warning under the question";
    EXPECT_FALSE(scene->IsLogOpen());
    EXPECT_EQ(menu, scene->GetDecisionMenu()) << "the question is still asked";
    EXPECT_EQ(Person(), session->GetTurnPlayer());

    // Answered (here: Back), the keys work again.
    ClickOn(menu->GetButtons().back().Get());
    Step();
    ASSERT_EQ(nullptr, scene->GetDecisionMenu());
    shipped->TriggerHotkey(*shipped->FindBinding(Vesk::String("endturn")));
    warnings = scene->GetDialogs().GetEndTurnDialog();
    EXPECT_TRUE(warnings && warnings->IsShown()) << "Space asks before ending a turn with actions left";
}

}  // namespace
