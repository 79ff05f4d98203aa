#pragma once
// The table's side of a scripted game for tests that run a real session:
// an engine game object with a scene whose gestures go to the dialog
// presenter first, the gesture router with the scene dispatcher (clicks
// travel as a mouse's do), and a session presenter forwarding its dialogs.
#include <memory>

#include "engine/app/app/BaseGame.h"
#include "engine/app/input/GestureRouter.h"
#include "engine/app/input/SceneGestureDispatcher.h"
#include "engine/app/render/RecordingRenderDevice.h"
#include "engine/app/render/RenderDevice.h"
#include "engine/session/GameSession.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "platform/s3eDevice.h"
#include "platform/s3eModules.h"
#include "tests/framework/ui/TreeScene.h"
#include "tests/game/session/GameSessionFixture.h"

namespace dialogtest {

// The session's presenter forwarding its dialogs to the table's.
class ForwardingPresenter : public sessiontest::RecordingPresenter {
public:
    explicit ForwardingPresenter(Zov::DialogPresenter& dialogs) : m_dialogs(dialogs) {}
    void ShowInfoDialog(Zov::InfoDialog& dialog) override { m_dialogs.ShowInfoDialog(dialog); }
    void HideInfoDialog(Zov::InfoDialog& dialog) override { m_dialogs.HideInfoDialog(dialog); }
    void ShowQuestionDialog(Zov::QuestionDialog kind, Zov::Player* asked, Zov::UnresolvedAction* question) override
    {
        m_dialogs.ShowQuestionDialog(kind, asked, question);
    }
    void CloseQuestionDialog() override { m_dialogs.CloseQuestionDialog(); }
    void ShowWarDecision(Zov::Player* deciding, Zov::UnresolvedAction* war, bool himeji, bool attacker) override
    {
        m_dialogs.ShowWarDecision(deciding, war, himeji, attacker);
    }
    void ShowStateDialog(Zov::InfoDialog& dialog) override { m_dialogs.ShowStateDialog(dialog, players); }
    void HideStateDialog(Zov::InfoDialog& dialog) override { m_dialogs.HideStateDialog(dialog); }
    void RefreshStateDialog(Zov::InfoDialog& dialog) override { m_dialogs.RefreshStateDialog(dialog); }
    void PlaySound(const char* name) override { shown.push_back(std::string("sound ") + name); }
    std::vector<Zov::Player*> players;

private:
    Zov::DialogPresenter& m_dialogs;
};

// The table: its gestures go to the dialogs first.
class TableScene : public uitest::TreeScene {
public:
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override
    {
        if (dialogs && dialogs->OnGesture(static_cast<Duv::Component*>(sender), event)) return true;
        return uitest::TreeScene::OnEvent(sender, event);
    }
    Zov::DialogPresenter* dialogs = nullptr;
};

class DialogUi {
public:
    // The session's host stays the test's.
    explicit DialogUi(Vesk::GameHost& host)
    {
        s3eDeviceInit(S3E_DEVICE_INIT_CALLBACKS | S3E_DEVICE_INIT_DEBUG | S3E_DEVICE_INIT_CONFIG |
                      S3E_DEVICE_INIT_ERROR | S3E_DEVICE_INIT_TIMER | S3E_DEVICE_INIT_KEYBOARD |
                      S3E_DEVICE_INIT_POINTER);
        s3eDeviceSetApplicationRunning(true);
        device.SetSurfaceSize(2048, 1536);
        device.SetDeviceSize(2048, 1536);
        Vesk::SetRenderDevice(&device);
        game = new Vesk::NullGame;
        Vesk::SetGameHost(&host);
        m_host = &host;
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
    ~DialogUi()
    {
        Vesk::SetGestureRouter(nullptr);
        router.Shutdown();
        dispatcher.reset();
        game->ReleaseAll();
        scene.Reset();
        game.Reset();
        Vesk::SetGameHost(m_host);
        Vesk::SetRenderDevice(nullptr);
        s3eDeviceSetApplicationRunning(false);
        s3eDeviceTerminate(S3E_DEVICE_INIT_KEYBOARD | S3E_DEVICE_INIT_POINTER);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) game->Update(33);
    }
    // A click on the component's middle, past the double-tap wait.
    void ClickOn(Duv::Component* c)
    {
        const Duv::Vec2f at = c->LocalToWorld(c->GetWidth() / 2, c->GetHeight() / 2);
        s_clock += 1000;
        router.HandleButton(0, true, int32_t(at.x), int32_t(at.y));
        s_clock += 50;
        router.HandleButton(0, false, int32_t(at.x), int32_t(at.y));
        Frames(12);
    }

    // A press on the component's middle, a few moves by dy and a release.
    void DragBy(Duv::Component* c, float dy)
    {
        const Duv::Vec2f at = c->LocalToWorld(c->GetWidth() / 2, c->GetHeight() / 2);
        s_clock += 1000;
        router.HandleButton(0, true, int32_t(at.x), int32_t(at.y));
        for (int i = 1; i <= 4; ++i) {
            s_clock += 30;
            router.HandleMotion(int32_t(at.x), int32_t(at.y + dy * float(i) / 4));
            Frames(1);
        }
        s_clock += 30;
        router.HandleButton(0, false, int32_t(at.x), int32_t(at.y + dy));
        Frames(4);
    }

    static inline uint64_t s_clock = 0;
    Vesk::RecordingRenderDevice device;
    Vesk::RefPtr<Vesk::BaseGame> game;
    Vesk::RefPtr<TableScene> scene;
    Vesk::GestureRouter router;
    std::unique_ptr<Vesk::SceneGestureDispatcher> dispatcher;
    Zov::DialogPresenter dialogs;
    ForwardingPresenter forwarding{dialogs};

private:
    Vesk::GameHost* m_host = nullptr;
};

}  // namespace dialogtest
