// The game's window scene over another scene: closing by the close button or
// a tap on the dark layer outside the window (its border counts as outside),
// the lock, the scene beneath suspended while the window shows, and the
// gestures the dark layer keeps from that scene.
#include "game/table/scene/BaseScene.h"
#include "tests/framework/app/ShellFixture.h"

namespace {

using namespace shelltest;

// Each test starts with the window already shown over a parent scene, so a test that needs the
// parent active has to hide the overlay first.
class GameBaseSceneTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        parent = ShowScene();
        overlay = new Zov::BaseScene(parent.Get());
        game->PushScene(overlay);
        Frame(0);
        overlay->SetOverlayWindowSize(1000, 600);
        // With the size above, the window spans x 500 to 1500 and y 400 to 1000; the tap
        // coordinates in the tests depend on these numbers.
        overlay->SetOverlayWindowPosition(500, 400);
        overlay->ShowOverlayWindow(true);
        Frame(0);
    }
    void TearDown() override
    {
        // The fixture drops its own references before the base class tears down, so it holds
        // neither scene during that step.
        overlay.Reset();
        parent.Reset();
        ShellTest::TearDown();
    }
    bool Swipe(float x, float y)
    {
        auto* swipe = new Vesk::SwipeGestureEvent;
        swipe->startX = x;
        swipe->startY = y;
        return Gesture(swipe, x, y);
    }

    RefPtr<TestScene> parent;
    RefPtr<Zov::BaseScene> overlay;
};

TEST_F(GameBaseSceneTest, TheWindowClosesOnItsButtonOrATapOutsideItsBorderIncluded)
{
    EXPECT_TRUE(overlay->IsKindOf(Zov::kGameBaseSceneTypeName));
    EXPECT_TRUE(overlay->IsKindOf(Vesk::kBaseSceneTypeName)) << "the engine's name is another one";
    EXPECT_TRUE(parent->IsInputBlocked()) << "the scene beneath is suspended";
    // The border rows sit exactly on an edge: x 500 is the left one, and y 1000 is 400 + 600, the
    // bottom one.
    const struct {
        const char* what;
        float x, y;
        bool closes;
    } taps[] = {
        {"inside the window, on the dark layer", 1000, 700, false},
        {"on the window's left border", 500, 700, true},
        {"on its bottom border", 1000, 1000, true},
        {"well outside", 100, 100, true},
    };
    for (const auto& tap : taps) {
        SCOPED_TRACE(tap.what);
        // A closing tap hides the window, so it is shown again for every row and no result depends
        // on the row before.
        overlay->ShowOverlayWindow(true);
        Frame(0);
        EXPECT_EQ(tap.closes, Tap(tap.x, tap.y));
        EXPECT_EQ(!tap.closes, overlay->IsOverlayShown());
    }
    overlay->ShowOverlayWindow(true);
    Frame(0);
    Duv::Component* close = overlay->GetCloseButton();
    // The button's centre is converted to world coordinates, so the tap still hits if the button's
    // place in the window changes.
    const Duv::Vec2f p = close->DisplayedLocalToWorld(close->GetWidth() / 2, close->GetHeight() / 2);
    EXPECT_TRUE(Tap(p.x, p.y));
    EXPECT_FALSE(overlay->IsOverlayShown());
    EXPECT_FALSE(overlay->GetOverlayWindow()->IsVisible());
    EXPECT_FALSE(parent->IsInputBlocked()) << "the scene beneath is active again";
}

TEST_F(GameBaseSceneTest, ALockedWindowStaysAndTheSceneBeneathNeverHearsTheDarkLayersGestures)
{
    overlay->SetOverlayWindowLocked(true);
    Frame(0);
    EXPECT_FALSE(overlay->GetCloseButton()->IsVisible());
    Tap(100, 100);
    EXPECT_TRUE(overlay->IsOverlayShown()) << "locked: outside taps do not close it";
    Swipe(100, 100);
    EXPECT_TRUE(parent->commands.empty());
    EXPECT_TRUE(log.empty()) << "nothing reached the scene beneath or a session";
    // The window is not shown again here: the tap at (100, 100) that the lock ignored must now
    // close it.
    overlay->SetOverlayWindowLocked(false);
    Frame(0);
    EXPECT_TRUE(overlay->GetCloseButton()->IsVisible());
    EXPECT_TRUE(Tap(100, 100));
    EXPECT_FALSE(overlay->IsOverlayShown());
}

TEST_F(GameBaseSceneTest, AWindowWithoutAParentTouchesNoOtherScene)
{
    RefPtr<Zov::BaseScene> alone(new Zov::BaseScene());
    game->PushScene(alone);
    Frame(0);
    overlay->ShowOverlayWindow(false);
    // The overlay from SetUp had the parent suspended. Unless hiding it lifts that, the check
    // after the parentless window would prove nothing, so the test stops here.
    ASSERT_FALSE(parent->IsInputBlocked());
    alone->ShowOverlayWindow(true);
    alone->ShowOverlayWindow(false);
    EXPECT_FALSE(parent->IsInputBlocked());
    EXPECT_EQ(nullptr, alone->GetParentScene());
    alone.Reset();
}

}  // namespace
