// Dialogs opened by a running session through the presenter and answered by
// clicks through the engine's gesture router: an information dialog that
// holds the session until OK, and the choice among a question's answers,
// whose answer event the session takes.
#include "engine/app/app/BaseGame.h"
#include "engine/app/input/GestureRouter.h"
#include "engine/app/input/SceneGestureDispatcher.h"
#include "engine/app/render/RecordingRenderDevice.h"
#include "game/session/session/InfoDialog.h"
#include "game/session/states/ShowInfoDialogState.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/dialogs/EventChoiceDialog.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/table/dialogs/PlayDefenseCardsDialog.h"
#include "engine/app/render/RenderDevice.h"
#include "platform/s3eDevice.h"
#include "platform/s3eModules.h"
#include "tests/framework/ui/TreeScene.h"
#include "tests/game/session/TurnTestSupport.h"

namespace {

using namespace Zov;
using Vesk::RefPtr;

// The session's presenter forwarding its dialogs to the table's.
class ForwardingPresenter : public sessiontest::RecordingPresenter {
public:
    explicit ForwardingPresenter(DialogPresenter& dialogs) : m_dialogs(dialogs) {}
    void ShowInfoDialog(InfoDialog& dialog) override { m_dialogs.ShowInfoDialog(dialog); }
    void HideInfoDialog(InfoDialog& dialog) override { m_dialogs.HideInfoDialog(dialog); }
    void ShowQuestionDialog(QuestionDialog kind, Player* asked, UnresolvedAction* question) override
    {
        m_dialogs.ShowQuestionDialog(kind, asked, question);
    }
    void CloseQuestionDialog() override { m_dialogs.CloseQuestionDialog(); }

private:
    DialogPresenter& m_dialogs;
};

// The table: its gestures go to the dialogs first.
class TableScene : public uitest::TreeScene {
public:
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override
    {
        if (dialogs && dialogs->OnGesture(static_cast<Duv::Component*>(sender), event)) return true;
        return uitest::TreeScene::OnEvent(sender, event);
    }
    DialogPresenter* dialogs = nullptr;
};

class ScriptedDialogsTest : public sessionturn::TurnTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(S3E_RESULT_SUCCESS,
                  s3eDeviceInit(S3E_DEVICE_INIT_CALLBACKS | S3E_DEVICE_INIT_DEBUG | S3E_DEVICE_INIT_CONFIG |
                                S3E_DEVICE_INIT_ERROR | S3E_DEVICE_INIT_TIMER | S3E_DEVICE_INIT_KEYBOARD |
                                S3E_DEVICE_INIT_POINTER));
        s3eDeviceSetApplicationRunning(true);
        device.SetSurfaceSize(2048, 1536);
        device.SetDeviceSize(2048, 1536);
        Vesk::SetRenderDevice(&device);
        game = new Vesk::BaseGame;
        // The session's host stays the test's.
        Vesk::SetGameHost(&host);
        scene = new TableScene;
        scene->dialogs = &dialogs;
        game->SetRootScene(scene);
        game->Update(0);
        dialogs.SetRoot(scene->root);
        s_clock = 1000;
        router.Init();
        router.SetClock([] { return s_clock; });
        Vesk::SetGestureRouter(&router);
        dispatcher = std::make_unique<Vesk::SceneGestureDispatcher>(game.Get());
        router.AddDispatcher(dispatcher.get());
    }
    void TearDown() override
    {
        Vesk::SetGestureRouter(nullptr);
        router.Shutdown();
        dispatcher.reset();
        game->ReleaseAll();
        scene.Reset();
        game.Reset();
        Vesk::SetGameHost(&host);
        Vesk::SetRenderDevice(nullptr);
        s3eDeviceSetApplicationRunning(false);
        s3eDeviceTerminate(S3E_DEVICE_INIT_KEYBOARD | S3E_DEVICE_INIT_POINTER);
    }
    void Ui(int frames)
    {
        for (int i = 0; i < frames; ++i) game->Update(33);
    }
    void ClickOn(Duv::Component* c)
    {
        const Duv::Vec2f at = c->LocalToWorld(c->GetWidth() / 2, c->GetHeight() / 2);
        router.HandleButton(0, true, int32_t(at.x), int32_t(at.y));
        s_clock += 50;
        router.HandleButton(0, false, int32_t(at.x), int32_t(at.y));
        game->Update(16);
    }

    static inline uint64_t s_clock = 0;
    Vesk::RecordingRenderDevice device;
    RefPtr<Vesk::BaseGame> game;
    RefPtr<TableScene> scene;
    Vesk::GestureRouter router;
    std::unique_ptr<Vesk::SceneGestureDispatcher> dispatcher;
    DialogPresenter dialogs;
    ForwardingPresenter forwarding{dialogs};
};

TEST_F(ScriptedDialogsTest, AnInformationDialogHoldsTheSessionUntilOk)
{
    SetUpGame(2);
    session->SetPresenter(&forwarding);
    for (int seat = 0; seat < 2; ++seat) Banks(seat, 12, 12, 1);
    BeginTurn(0);
    const std::string turn = CurrentKind();
    InfoDialogRef model(new InfoDialog(InfoDialog::Basic));
    model->title = "Notice";
    model->text = "Read me.";
    session->PushInfoDialog(model.Get());
    Frame();
    ASSERT_EQ(std::string(kShowInfoDialogStateTypeName), CurrentKind());
    BasicInfoDialog* shown = dialogs.FindInfoDialog(*model);
    ASSERT_TRUE(shown);
    Ui(30);
    for (int i = 0; i < 5; ++i) Frame(500);
    EXPECT_EQ(std::string(kShowInfoDialogStateTypeName), CurrentKind()) << "waits for the person";

    ClickOn(shown->GetOkButton());
    EXPECT_TRUE(model->IsClosed());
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
    P(0).AddUnresolvedAction(loot.Get(), false);
    state.PresentNextQuestion();
    auto* dialog = dynamic_cast<EventChoiceDialog*>(dialogs.GetQuestionDialog());
    ASSERT_TRUE(dialog);
    ASSERT_FALSE(dialog->GetAnswerButtons().empty());
    EXPECT_EQ(&P(0), dialog->GetPlayer());
    EXPECT_EQ(loot.Get(), state.GetPendingQuestion());
    Ui(30);

    int allowed = -1;
    for (size_t i = 0; i < dialog->GetAnswerButtons().size() && allowed < 0; ++i)
        if (dialog->IsAnswerAllowed(int(i))) allowed = int(i);
    ASSERT_GE(allowed, 0);
    ClickOn(dialog->GetAnswerButtons()[size_t(allowed)]);
    EXPECT_FALSE(dialog->IsShown());
    for (int i = 0; i < 10; ++i) Frame(100);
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
    EXPECT_EQ(1u, dialogs.GetQueuedCount());
}

}  // namespace
