// The component's side of gestures: the accepted and intercepted sets, the
// target search through the tree and its layers, and gestures injected
// through the engine's router reaching components of a scene.
#include "engine/app/input/GestureRouter.h"
#include "engine/app/input/SceneGestureDispatcher.h"
#include "framework/ui/core/Component.h"
#include "tests/engine/app/AppTestSupport.h"
#include "tests/framework/ui/TreeScene.h"
#include "tests/framework/ui/UITestSupport.h"

namespace {

using Duv::Component;
using uitest::Sized;
using Vesk::RefPtr;

// Checks how a gesture finds its component, first by asking components directly, then by sending
// button events through a router. The direct tests flip gesture switches, lay siblings out on the
// root and query FindComponentAt with a point, a gesture name and a layer. The routed tests enter
// at HandleButton and go through the dispatcher and the pushed scene to the tree, whose scene logs
// what arrived. Time is a hand-driven clock, so waits are exact.
class ComponentGestureTest : public uitest::UITest {};

TEST_F(ComponentGestureTest, TheSetsHoldEachNameOnce)
{
    RefPtr<Component> c = Sized(0, 0, 10, 10);
    // SetTapIgnored(true) takes the name out of the accepted set and false puts it in. Two accepts
    // followed by one ignore must leave nothing accepted, which a counter or a list with
    // duplicates would get wrong.
    c->SetTapIgnored(true);
    EXPECT_FALSE(c->AcceptsGesture(Vesk::kTapGestureEvent, 0, 0)) << "ignoring what was never accepted changes nothing";
    c->SetTapIgnored(false);
    c->SetTapIgnored(false);
    c->SetTapIgnored(true);
    EXPECT_FALSE(c->AcceptsGesture(Vesk::kTapGestureEvent, 0, 0)) << "twice accepted is one entry";
    const std::pair<void (Component::*)(bool), const char*> switches[] = {
        {&Component::SetTapIgnored, Vesk::kTapGestureEvent},
        {&Component::SetDoubleTapIgnored, Vesk::kDoubleTapGestureEvent},
        {&Component::SetDragIgnored, Vesk::kDragGestureEvent},
        {&Component::SetSwipeIgnored, Vesk::kSwipeGestureEvent},
        {&Component::SetTouchIgnored, Vesk::kTouchGestureEvent},
        {&Component::SetMouseoverIgnored, Vesk::kMouseoverGestureEvent},
    };
    // The component is shared by all passes, so each ends with its name ignored again.
    for (auto [set, name] : switches) {
        (c.Get()->*set)(false);
        EXPECT_TRUE(c->AcceptsGesture(name, 0, 0)) << name;
        (c.Get()->*set)(true);
        EXPECT_FALSE(c->AcceptsGesture(name, 0, 0)) << name;
    }
}

TEST_F(ComponentGestureTest, TheTargetIsTheTopmostAcceptingComponentOnTheAskedLayer)
{
    // Later siblings lie on top: (150, 150) is inside both back and front, and front wins because
    // it was added last.
    Component* back = Add(Sized(0, 0, 500, 500, "back"));
    Component* front = Add(Sized(100, 100, 100, 100, "front"));
    Component* shield = Add(Sized(300, 300, 100, 100, "shield"));
    back->SetTapIgnored(false);
    front->SetTapIgnored(false);
    // The shield never accepts taps, yet the search must stop at it instead of falling through to
    // back.
    shield->BlockGesture(Vesk::kTapGestureEvent);
    Frame();
    const char* tap = Vesk::kTapGestureEvent;
    EXPECT_EQ(front, root->FindComponentAt(150, 150, tap, 0));
    EXPECT_EQ(back, root->FindComponentAt(50, 50, tap, 0));
    EXPECT_EQ(shield, root->FindComponentAt(350, 350, tap, 0)) << "an intercepting component is a target";
    EXPECT_EQ(nullptr, root->FindComponentAt(150, 150, Vesk::kDragGestureEvent, 0));
    EXPECT_EQ(nullptr, root->FindComponentAt(150, 150, tap, 3)) << "nothing on layer 3";
    // No frame follows the layer change, so the search must read the layer directly. With front
    // gone from layer 0, the same point uncovers back.
    front->SetDrawLayer(3);
    EXPECT_EQ(front, root->FindComponentAt(150, 150, tap, 3));
    EXPECT_EQ(back, root->FindComponentAt(150, 150, tap, 0));
}

TEST_F(ComponentGestureTest, AChildOutsideItsParentIsNotFoundThere)
{
    Component* parent = Add(Sized(0, 0, 100, 100));
    // In root space the child spans 50 to 150 while its parent ends at 100, so (90, 90) is in both
    // rectangles and (120, 120) only in the child's.
    Component* child = Add(Sized(50, 50, 100, 100), parent);
    child->SetTapIgnored(false);
    Frame();
    EXPECT_EQ(child, root->FindComponentAt(90, 90, Vesk::kTapGestureEvent, 0));
    EXPECT_EQ(nullptr, root->FindComponentAt(120, 120, Vesk::kTapGestureEvent, 0));
    EXPECT_EQ(child, child->HitTest(120, 120)) << "its own rectangle is there";
}

TEST_F(ComponentGestureTest, AnAnimatingComponentIsSearchedOnItsAnimLayer)
{
    Component* box = Add(Sized(0, 0, 100, 100));
    box->SetTapIgnored(false);
    box->SetAnimLayer(6);
    Frame();
    box->SetSize(120, 120);
    box->AnimateChanges(1.0f, 0, false);
    // A tenth of the one-second animation has run. The point (50, 50) is inside both the old and
    // the new size, so only the layer decides the result.
    Frame(100);
    EXPECT_EQ(nullptr, root->FindComponentAt(50, 50, Vesk::kTapGestureEvent, 0));
    EXPECT_EQ(box, root->FindComponentAt(50, 50, Vesk::kTapGestureEvent, 6));
}

// The router takes its clock as a plain function, so the time lives in a global; SetUp resets it
// for each test.
uint64_t g_now = 0;
uint64_t Now() { return g_now; }

// Pointer events through the engine's router, the scene stack's
// dispatcher and a scene carrying a tree.
class RoutedGestureTest : public apptest::PlatformTest {
protected:
    void SetUp() override
    {
        apptest::PlatformTest::SetUp();
        g_now = 1000;
        game = new Vesk::NullGame;
        router.Init();
        router.SetClock(&Now);
        dispatcher = std::make_unique<Vesk::SceneGestureDispatcher>(game);
        router.AddDispatcher(dispatcher.get());
        Vesk::SetGestureRouter(&router);
        scene = new uitest::TreeScene;
        game->PushScene(scene);
    }
    void TearDown() override
    {
        // The router is a fixture member, so the global pointer to it is cleared before the
        // fixture goes away.
        Vesk::SetGestureRouter(nullptr);
        router.Shutdown();
        scene.Reset();
        game.Reset();
        apptest::PlatformTest::TearDown();
    }
    // Presses and releases at one point, 50 clock units apart.
    void Tap(int32_t x, int32_t y)
    {
        router.HandleButton(0, true, x, y);
        g_now += 50;
        router.HandleButton(0, false, x, y);
    }
    Component* Put(float x, float y, float w, float h, const char* name, Component* parent = nullptr)
    {
        Component* c = uitest::Sized(x, y, w, h, name);
        (parent ? parent : scene->root.Get())->AddChild(c);
        return c;
    }
    // Matches by substring and keeps the order in which the entries were logged.
    std::vector<std::string> Taps() const
    {
        std::vector<std::string> out;
        for (const auto& e : scene->events)
            if (e.find("TapGestureEvent") != std::string::npos) out.push_back(e);
        return out;
    }

    RefPtr<Vesk::BaseGame> game;
    Vesk::GestureRouter router;
    // Declared after the router it is registered with, so it is destroyed first.
    std::unique_ptr<Vesk::SceneGestureDispatcher> dispatcher;
    RefPtr<uitest::TreeScene> scene;
};

TEST_F(RoutedGestureTest, TapsReachTheComponentUnderThePointerFromTheTopLayerDown)
{
    Component* table = Put(0, 0, 1000, 1000, "table");
    Component* card = Put(100, 100, 200, 300, "card", table);
    Component* popup = Put(150, 150, 100, 100, "popup");
    table->SetTapIgnored(false);
    card->SetTapIgnored(false);
    popup->SetTapIgnored(false);
    // (160, 160) lies in all three rectangles and goes to the popup on layer 5. (120, 120) misses
    // the popup and hits the card above the table; (900, 900) is on the table alone.
    popup->SetDrawLayer(5);
    game->Update(0);
    Tap(160, 160);
    Tap(120, 120);
    Tap(900, 900);
    EXPECT_EQ((std::vector<std::string>{"popup: TapGestureEvent", "card: TapGestureEvent", "table: TapGestureEvent"}),
              Taps());
}

TEST_F(RoutedGestureTest, AnInterceptingComponentStopsTheTapAndIsNoDoubleTapTarget)
{
    Component* below = Put(0, 0, 1000, 1000, "below");
    Component* cover = Put(0, 0, 500, 500, "cover");
    below->SetTapIgnored(false);
    below->SetDoubleTapIgnored(false);
    cover->BlockGesture(Vesk::kTapGestureEvent);
    cover->BlockGesture(Vesk::kDoubleTapGestureEvent);
    game->Update(0);
    Tap(100, 100);
    EXPECT_TRUE(Taps().empty()) << "the cover shields what lies beneath";
    Tap(700, 700);
    EXPECT_TRUE(Taps().empty()) << "below takes double taps: its tap waits";
    // Clock and game both move on past the wait for a second tap. The single entry also shows that
    // the tap on the cover was dropped, not merely delayed.
    g_now += 1000;
    game->Update(1000);
    EXPECT_EQ((std::vector<std::string>{"below: TapGestureEvent"}), Taps());
}

}  // namespace
