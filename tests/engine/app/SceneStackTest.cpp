// The game object's scene stack: pushes, removals and root switches with
// their hooks in order, the loading scene, persistent scenes, the update
// chain, drawing, deltas and session switches.
#include <algorithm>
#include <atomic>

#include "engine/app/render/Texture.h"
#include "engine/app/resources/ResourceManager.h"
#include "engine/app/screen/VirtualScreen.h"
#include "engine/core/Timer.h"
#include "engine/session/GameSession.h"
#include "tests/engine/app/AppTestSupport.h"

namespace {

using apptest::Log;
using apptest::LogScene;
using Vesk::RefPtr;

// A session that writes its calls into the same log as the scenes, so a single comparison checks
// the order of session and scene hooks together. It keeps only a reference to the log, which
// therefore has to outlive it.
class LogSession : public Vesk::GameSession {
public:
    LogSession(Log& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    bool Update(float dt) override
    {
        m_log.push_back(m_name + ".update(" + LogScene::Num(dt) + ")");
        return true;
    }
    void Prepare() override { m_log.push_back(m_name + ".prepare"); }
    // Logged for the outgoing session when another one takes its place, before the new one is
    // prepared.
    void ReservedHook() override { m_log.push_back(m_name + ".reserved"); }

private:
    Log& m_log;
    std::string m_name;
};

// Answers the game's two questions about the loading scene from plain fields, so a test can change
// the answer between updates. Both start as true, which lets the loading scene come and go freely.
class LoadingGame : public Vesk::NullGame {
public:
    bool CanHideLoadingScene() override { return canHide; }
    bool CanShowLoadingScene() override { return canShow; }
    bool canHide = true;
    bool canShow = true;
};

// Holds one game and one log for each test. Tests build scenes with Scene, drive the game by hand
// and compare the log, clearing it first to drop the entries of the setup steps.
class SceneStackTest : public apptest::PlatformTest {
protected:
    void SetUp() override
    {
        // The platform is set up before the game exists, and TearDown goes the other way round, so
        // the game and the scenes it holds are released while the platform is still there.
        apptest::PlatformTest::SetUp();
        game = new LoadingGame;
    }
    void TearDown() override
    {
        game.Reset();
        // The size source is static and would otherwise carry over from the drawing test into
        // later ones.
        Vesk::VirtualScreen::SetSizeSource(nullptr);
        apptest::PlatformTest::TearDown();
    }

    RefPtr<LogScene> Scene(const std::string& name) { return RefPtr<LogScene>(new LogScene(log, name)); }

    // The names of the scenes on the stack, bottom first.
    std::string Stack() const
    {
        // The cast is unchecked, so whatever a test pushes before calling this must be a LogScene
        // or derive from it. An empty slot shows as "-".
        std::string out;
        for (uint32_t i = 0; i < game->GetSceneCount(); ++i) {
            Vesk::BaseScene* scene = game->GetScene(i);
            if (!out.empty()) out += ",";
            out += scene ? static_cast<LogScene*>(scene)->Name() : "-";
        }
        return out;
    }

    // Scenes write to the log even while they are being destroyed, so it is declared before the
    // game and outlives it.
    Log log;
    RefPtr<LoadingGame> game;
};

TEST_F(SceneStackTest, PushBuildsAndUpdatesWithZeroThenFramesUpdateFromTheBottom)
{
    RefPtr<LogScene> a = Scene("a"), b = Scene("b");
    game->PushScene(a);
    game->PushScene(b);
    EXPECT_EQ(game.Get(), a->GetGame());
    // PushScene builds the scene and gives it an update of zero before it returns, so "a" is
    // finished before "b" starts.
    EXPECT_EQ(Log({"a.build", "a.update(0)", "b.build", "b.update(0)"}), log);
    log.clear();
    EXPECT_TRUE(game->Update(16));
    EXPECT_EQ(Log({"a.update(16)", "b.update(16)"}), log);
    EXPECT_EQ(0u, game->GetSceneIndex(a));
    EXPECT_EQ(1u, game->GetSceneIndex(b));
    EXPECT_EQ(Vesk::kNoSceneIndex, game->GetSceneIndex(Scene("c")));
    EXPECT_EQ(b.Get(), game->GetScene(1));
    EXPECT_EQ(nullptr, game->GetScene(2));
    // Both scenes are LogScenes, and the search gives the lower one.
    EXPECT_EQ(a.Get(), game->FindScene(Vesk::kBaseSceneTypeName));
    EXPECT_EQ(nullptr, game->FindScene("NoSuchScene"));
}

TEST_F(SceneStackTest, AFalseUpdateStopsTheScenesAboveAndEndsTheFrame)
{
    RefPtr<LogScene> a = Scene("a"), b = Scene("b"), c = Scene("c");
    game->PushScene(a);
    game->PushScene(b);
    game->PushScene(c);
    // Set after the pushes, so that only the frame below sees it. The false from "b" keeps "c"
    // from being updated and becomes the result of the whole Update.
    b->updateResult = false;
    log.clear();
    EXPECT_FALSE(game->Update(10));
    EXPECT_EQ(Log({"a.update(10)", "b.update(10)"}), log);
}

TEST_F(SceneStackTest, SceneFlagsDecideUpdatesAndDrawing)
{
    struct Case {
        const char* name;
        std::function<void(Vesk::BaseScene&)> set;
        bool updated;
        bool drawn;
    };
    // Pause and Deactivate are separate states. Resume lifts both, as the fifth case shows, while
    // Activate lifts only the second, so a paused scene stays paused after it. Neither state hides
    // the scene; closing it does.
    const Case cases[] = {
        {"plain", [](Vesk::BaseScene&) {}, true, true},
        {"paused", [](Vesk::BaseScene& s) { s.Pause(); }, false, true},
        {"suspended", [](Vesk::BaseScene& s) { s.Deactivate(); }, false, true},
        {"input blocked", [](Vesk::BaseScene& s) { s.BlockInput(); }, true, true},
        {"paused then resumed", [](Vesk::BaseScene& s) { s.Pause(); s.Deactivate(); s.Resume(); }, true, true},
        {"suspended then activated", [](Vesk::BaseScene& s) { s.Deactivate(); s.Activate(); }, true, true},
        {"paused then activated", [](Vesk::BaseScene& s) { s.Pause(); s.Activate(); }, false, true},
        {"closed", [](Vesk::BaseScene& s) { s.Close(); }, false, false},
    };
    // The renderer gets a log of its own, since only the scene entries are counted here.
    Log rendererLog;
    game->SetRenderer(new apptest::LogRenderer(rendererLog));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<LogScene> scene = Scene("s");
        game->PushScene(scene);
        // The flags change after the push, because the push itself updates the scene with zero.
        c.set(*scene);
        log.clear();
        // Drawing comes first because an Update can take a closed scene off the stack; this way
        // the closed case is drawn against while the scene is still there.
        game->Render(false);
        game->Update(5);
        EXPECT_EQ(c.updated, std::count(log.begin(), log.end(), "s.update(5)") == 1);
        EXPECT_EQ(c.drawn, std::count(log.begin(), log.end(), "s.draw") == 1);
        game->RemoveScene(scene, false);
    }
}

TEST_F(SceneStackTest, ASceneThatClosesItselfLeavesAtTheEndOfThatUpdateAndIsNotDrawn)
{
    Log rendererLog;
    game->SetRenderer(new apptest::LogRenderer(rendererLog));
    RefPtr<LogScene> a = Scene("a"), b = Scene("b");
    game->PushScene(a);
    game->PushScene(b);
    // Closing only marks the scene. The loop still goes on to "b", and "a" is taken off after the
    // last update, so no scene is skipped by the stack shifting under the loop. No "a.destroyed"
    // appears because the test holds a reference.
    a->onUpdate = [](LogScene& s) { s.Close(); };
    log.clear();
    game->Update(10);
    EXPECT_EQ(Log({"a.update(10)", "b.update(10)", "a.removed"}), log);
    EXPECT_EQ(1u, game->GetSceneCount());
    log.clear();
    game->Render(false);
    EXPECT_EQ(Log({"b.draw"}), log);
}

TEST_F(SceneStackTest, AScenePushedDuringAnUpdateIsUpdatedAgainInTheSameFrame)
{
    RefPtr<LogScene> a = Scene("a"), b = Scene("b");
    game->PushScene(a);
    // Without the index check each update of "a" would push "b" again. The push gives "b" its
    // build and zero update at once; the running loop then reaches the new top slot and updates it
    // with the full 20.
    a->onUpdate = [&](LogScene&) {
        if (game->GetSceneIndex(b) == Vesk::kNoSceneIndex) game->PushScene(b);
    };
    log.clear();
    game->Update(20);
    EXPECT_EQ(Log({"a.update(20)", "b.build", "b.update(0)", "b.update(20)"}), log);
}

TEST_F(SceneStackTest, RemovalRunsOnRemovedAndADeferredReleaseKeepsTheSceneOneMoreFrame)
{
    // The test keeps no reference to these scenes, so the "destroyed" entries show exactly when
    // the game lets go.
    game->PushScene(Scene("a"));
    game->PushScene(Scene("b"));
    log.clear();
    game->RemoveScene(game->GetScene(0));  // deferred
    EXPECT_EQ(Log({"a.removed"}), log);
    EXPECT_EQ(1u, game->GetSceneCount());
    log.clear();
    // The deferred scene is released before the remaining scenes are updated, so "a.destroyed"
    // comes ahead of "b.update(1)".
    game->Update(1);
    EXPECT_EQ(Log({"a.destroyed", "b.update(1)"}), log);

    log.clear();
    // With false the release is not deferred, and the scene is destroyed within the call.
    game->RemoveScene(game->GetScene(0), false);
    EXPECT_EQ(Log({"b.removed", "b.destroyed"}), log);

    // A scene that is not on the stack is left alone.
    RefPtr<LogScene> stranger = Scene("x");
    log.clear();
    game->RemoveScene(stranger);
    EXPECT_TRUE(log.empty());
}

// A scene's pictures leave the resource cache's group when it is removed;
// once the scene itself goes (a frame later when deferred, at once on a root
// switch) the cache lets go of them too, and what the scene freed goes back
// to the system.
TEST_F(SceneStackTest, PicturesOnlyARemovedSceneHeldGoWithTheScene)
{
    // Static so that the lambda can count without a capture, and atomic so that a call made on
    // another thread is counted correctly.
    static std::atomic<int> returns{0};
    Vesk::Texture::SetFreedMemoryReturner([] { ++returns; });
    struct HoldingScene : LogScene {
        using LogScene::LogScene;
        RefPtr<Vesk::Texture> picture;
    };
    Vesk::ResourceManager resources;
    Vesk::SetResourceManager(&resources);
    Vesk::SetResourceService(&resources);
    for (const bool rootSwitch : {false, true}) {
        SCOPED_TRACE(rootSwitch ? "root switch" : "deferred removal");
        RefPtr<HoldingScene> scene(new HoldingScene(log, "holder"));
        // The scene has to keep the picture alive by itself for the counts below to follow the
        // life of the scene.
        scene->picture = resources.GetTexture("ui/none.png", true);
        game->PushScene(scene);
        if (rootSwitch) {
            // The switch is only requested here; "holder" stays on the stack until the Update
            // below.
            game->SetRootScene(Scene("next"));
        } else {
            game->RemoveScene(scene.Get());
            // The deferred removal has already taken the picture out of its group, but the scene
            // waits for the next frame with its reference, so one picture is left without a group.
            EXPECT_EQ(1u, resources.GetUnfiledPictureCount()) << "the scene still holds it";
        }
        // The test's own reference must go, or the scene and its picture would outlive the Update
        // that is meant to free them.
        scene.Reset();
        Vesk::Texture::WaitForFreedMemory();
        // The count is taken after earlier returns have finished, so any growth past it comes from
        // the Update that follows.
        const int returned = returns;
        game->Update(1);
        EXPECT_EQ(0u, resources.GetUnfiledPictureCount()) << "the picture went with the scene";
        Vesk::Texture::WaitForFreedMemory();
        EXPECT_GT(returns, returned) << "the freed memory went back";
        // Lets go of "next" after the root switch pass, so the resources are not left with a scene
        // in the game.
        game->ReleaseAll();
    }
    // These setters store pointers to the local resource manager, so they are cleared before it
    // goes out of scope.
    Vesk::SetResourceService(nullptr);
    Vesk::SetResourceManager(nullptr);
    Vesk::Texture::SetFreedMemoryReturner(nullptr);
}

TEST_F(SceneStackTest, ARootSwitchReplacesTheNonPersistentScenesInTheNextUpdate)
{
    RefPtr<LogScene> menu = Scene("menu"), overlay = Scene("overlay"), table = Scene("table");
    // Setting a root only records the request: nothing is built until Update, which then also
    // gives the new root its share of that same frame.
    game->SetRootScene(menu);
    EXPECT_TRUE(log.empty());
    game->Update(1);
    EXPECT_EQ(Log({"menu.build", "menu.update(0)", "menu.update(1)"}), log);
    EXPECT_EQ(menu.Get(), game->GetRootScene());
    game->PushScene(overlay);

    // Asking for the current root again switches nothing.
    log.clear();
    game->SetRootScene(menu);
    game->Update(1);
    // There is no second build, and "overlay" stays, so the request was dropped and not run as a
    // switch to the same scene.
    EXPECT_EQ(Log({"menu.update(1)", "overlay.update(1)"}), log);

    log.clear();
    game->SetRootScene(table);
    game->Update(2);
    // All the old scenes are removed, from the bottom up, before the new root is built, so the two
    // sets never share the stack.
    EXPECT_EQ(Log({"menu.removed", "overlay.removed", "table.build", "table.update(0)",
                   "table.update(2)"}),
              log);
    EXPECT_EQ("table", Stack());
}

TEST_F(SceneStackTest, PersistentScenesKeepTheirPlaceAndSurviveRootSwitches)
{
    RefPtr<LogScene> hud = Scene("hud"), backdrop = Scene("backdrop");
    game->PushScene(hud);
    // From here on "hud" holds the top, and later pushes go in below it: pushing "a" gives "a,hud"
    // and not "hud,a".
    hud->SetPersistent(true, Vesk::kPlacementTop);
    game->PushScene(Scene("a"));
    EXPECT_EQ("a,hud", Stack());
    game->PushScene(backdrop);
    backdrop->SetPersistent(true, Vesk::kPlacementBottom);
    game->PushScene(Scene("b"));
    EXPECT_EQ("backdrop,a,b,hud", Stack());

    game->SetRootScene(Scene("root"));
    game->Update(1);
    // Only "a" and "b" left; the new root takes their place between the two persistent scenes.
    EXPECT_EQ("backdrop,root,hud", Stack());
}

TEST_F(SceneStackTest, TheLoadingSceneCoversARootSwitch)
{
    // Renderer and scenes share one log here, because the test is about where the drawn frame
    // falls among the scene hooks.
    game->SetRenderer(new apptest::LogRenderer(log));
    RefPtr<LogScene> loading = Scene("loading");
    // The scene gets its game at once but is not pushed or built; its build shows up only in the
    // log of the switch.
    game->SetLoadingScene(loading);
    EXPECT_EQ(game.Get(), loading->GetGame());
    game->PushScene(Scene("old"));
    log.clear();
    game->SetRootScene(Scene("new"));
    game->Update(3);
    // One frame is drawn with the loading scene on top before the old scenes go.
    EXPECT_EQ(Log({"loading.build", "loading.update(0)", "renderer.begin", "old.draw", "loading.draw", "renderer.end",
                   "old.removed", "old.destroyed", "new.build", "new.update(0)", "loading.removed", "new.update(3)"}),
              log);
    EXPECT_FALSE(game->IsLoadingShown());
    EXPECT_EQ("new", Stack());

    // While the game will not let it go, it stays on top, persistent.
    game->canHide = false;
    game->SetRootScene(Scene("next"));
    game->Update(3);
    EXPECT_TRUE(game->IsLoadingShown());
    EXPECT_EQ("next,loading", Stack());
    game->PushScene(Scene("dialog"));
    EXPECT_EQ("next,dialog,loading", Stack());
    // An explicit call takes the scene away even though canHide is still false; that answer only
    // holds back the automatic hiding after a switch.
    game->HideLoadingScene();
    EXPECT_EQ("next,dialog", Stack());

    // A game that does not show it switches without it.
    game->canShow = false;
    game->SetRootScene(Scene("last"));
    game->Update(3);
    EXPECT_EQ("last", Stack());
}

TEST_F(SceneStackTest, ASessionSetWithoutNowBecomesCurrentAtTheNextRootSwitch)
{
    RefPtr<LogSession> first(new LogSession(log, "first")), second(new LogSession(log, "second"));
    // With true the session is prepared and made current inside the call, without waiting for an
    // Update.
    game->SetEventSession(first, true);
    EXPECT_EQ(Log({"first.prepare"}), log);
    EXPECT_EQ(first.Get(), game->GetCurrentSession());

    log.clear();
    game->SetEventSession(second, false);
    // An ordinary frame does not bring the waiting session in; "first" stays current and keeps
    // being updated.
    game->Update(4);
    EXPECT_EQ(first.Get(), game->GetCurrentSession());
    EXPECT_EQ(Log({"first.update(4)"}), log);

    log.clear();
    game->SetRootScene(Scene("root"));
    game->Update(4);
    // The sessions change over before the new root is built, so "second" is already prepared by
    // then. In the frame itself the session is updated ahead of the scenes.
    EXPECT_EQ(Log({"first.reserved", "second.prepare", "root.build", "root.update(0)", "second.update(4)",
                   "root.update(4)"}),
              log);
    EXPECT_EQ(second.Get(), game->GetCurrentSession());
    EXPECT_FALSE(game->IsSessionSwitchPending());
    second->SetSessionId(77);
    EXPECT_TRUE(game->IsCurrentSession(77));
    EXPECT_FALSE(game->IsCurrentSession(78));
}

TEST_F(SceneStackTest, TimeScaleAndSkipNextDeltaShapeEveryDelta)
{
    RefPtr<LogSession> session(new LogSession(log, "session"));
    game->SetEventSession(session, true);
    game->PushScene(Scene("a"));
    // Counts callback runs, since the callback adds 1 each time; it does not hold a time.
    float timerTime = 0;
    Vesk::Timer* timer = new Vesk::Timer;  // registers with the game's list
    timer->userData = &timerTime;
    timer->callback = [](void* user) { *static_cast<float*>(user) += 1; };
    timer->Start(30, true);

    game->SetTimeScale(0.5f);
    log.clear();
    game->Update(40);
    EXPECT_EQ(Log({"session.update(20)", "a.update(20)"}), log);
    // 40 ms at scale 0.5 is 20 ms, still short of the 30 ms the timer waits for.
    EXPECT_EQ(0, timerTime);
    game->Update(40);
    EXPECT_EQ(1, timerTime);  // 20 + 20 ms of game time

    // Affects one update only: the next delta is 0, and the one after it is again 40 * 0.5 = 20.
    game->SkipNextDelta();
    log.clear();
    game->Update(40);
    game->Update(40);
    EXPECT_EQ(Log({"session.update(0)", "a.update(0)", "session.update(20)", "a.update(20)"}), log);
    // The test owns the timer, and its userData points at a local variable, so it is deleted
    // before that variable goes.
    delete timer;
}

TEST_F(SceneStackTest, DrawingBracketsEachVisibleSceneWithTheVirtualScreen)
{
    Vesk::VirtualScreen::SetSizeSource([] { return Vesk::ScreenSize{1024, 768, 1024, 768}; });
    RefPtr<Vesk::VirtualScreen> screen(new Vesk::VirtualScreen);
    // The layout is twice the screen size on each axis, yet the scissor below is 1024 by 768: it
    // is given in screen units, not in those of the virtual screen.
    screen->Layout(2048, 1536, Vesk::kFitStretch, Vesk::kAlignTopLeft, Vesk::kAdaptNone);
    game->SetVirtualScreen(screen);
    game->SetRenderer(new apptest::LogRenderer(log));
    game->PushScene(Scene("a"));
    game->PushScene(Scene("b"));
    log.clear();
    game->Render(false);
    // The scissor is set again for each scene, so one scene's clipping cannot carry over to the
    // next.
    EXPECT_EQ(Log({"renderer.begin", "scissor(0,0,1024,768)", "a.draw", "scissor(0,0,1024,768)", "b.draw",
                   "renderer.end"}),
              log);

    // Without a renderer nothing is drawn.
    game->SetRenderer(nullptr);
    log.clear();
    game->Render(true);
    EXPECT_TRUE(log.empty());
}

TEST_F(SceneStackTest, ReleaseAllEmptiesTheSlotsAndTheLoopsSkipThem)
{
    game->PushScene(Scene("a"));
    game->PushScene(Scene("b"));
    log.clear();
    game->ReleaseAll();
    // The scenes go without their "removed" hook, unlike in RemoveScene or a root switch.
    EXPECT_EQ(Log({"a.destroyed", "b.destroyed"}), log);
    // The slots stay and hold null, so the scene count does not tell how many scenes exist, and
    // code that walks the stack has to check each pointer.
    EXPECT_EQ(2u, game->GetSceneCount());
    EXPECT_EQ(nullptr, game->GetScene(0));
    game->SetRenderer(new apptest::LogRenderer(log));
    log.clear();
    EXPECT_TRUE(game->Update(1));
    game->Render(true);
    game->HandleKey({1, 1});
    EXPECT_EQ(Log({"renderer.begin", "renderer.end"}), log);
}

TEST_F(SceneStackTest, BackKeysReleasedOnASceneAskOnBackPressed)
{
    struct Case {
        int32_t key, pressed;
        bool back;
        int32_t expected;
    };
    // A key is taken only on release (pressed 0), only for codes 1 and 126, and only if the
    // scene's back hook returns true. So {1, 0} with a false hook, the press {1, 1} and the
    // release of key 4 all stay unhandled.
    const Case cases[] = {
        {1, 0, true, Vesk::kKeyConsumed},   {1, 0, false, Vesk::kKeyNotHandled}, {126, 0, true, Vesk::kKeyConsumed},
        {1, 1, true, Vesk::kKeyNotHandled}, {4, 0, true, Vesk::kKeyNotHandled},
    };
    for (const Case& c : cases) {
        // A scene that does not override the back hook leaves every one of these keys unhandled,
        // so the default answer is no.
        Vesk::NullScene plain;
        LogScene scene(log, "s");
        scene.backResult = c.back;
        EXPECT_EQ(c.expected, scene.OnKeyEvent({c.key, c.pressed})) << c.key << "," << c.pressed;
        EXPECT_EQ(Vesk::kKeyNotHandled, plain.OnKeyEvent({c.key, c.pressed}));
    }
}

}  // namespace
