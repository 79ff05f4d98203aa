// The framework scene: its root, the layer order of the gesture search, the
// routing of gestures to buttons, widgets and the session's state, focus
// taken away by missed and plain taps, and moving components between parents.
#include <cmath>

#include "framework/ui/core/Button.h"
#include "framework/ui/widgets/UITextButton.h"
#include "tests/framework/app/ShellFixture.h"

namespace {

using namespace shelltest;

// Supplies overlapping or separate tappable areas on a shown root, and a direct hit search that
// bypasses the game's dispatch.
class SceneTest : public ShownSceneTest {
protected:
    // An area at (x, y) of size 100 x 100 that accepts taps, on the root.
    RefPtr<Duv::Area> AddArea(const char* name, float x, float y, int32_t layer = Duv::kLayerInherit)
    {
        RefPtr<Duv::Area> area(new Duv::Area(200, 200, 200, 255));
        area->SetName(name);
        area->SetPosition(x, y);
        area->SetSize(100, 100);
        area->AcceptGesture(Vesk::kTapGestureEvent);
        // The inherit value means the caller gave no layer, and the area's own default is then
        // left untouched.
        if (layer != Duv::kLayerInherit) area->SetDrawLayer(layer);
        scene->GetRoot()->AddChild(area);
        return area;
    }
    // The frame of 0 ms comes first so that areas added, moved or removed since the last one are
    // taken into account. Returns null when nothing accepts a tap at the point.
    Duv::Component* HitAt(float x, float y)
    {
        Frame(0);
        return dynamic_cast<Duv::Component*>(scene->FindComponentAt(x, y, Vesk::kTapGestureEvent));
    }

};

TEST_F(SceneTest, TheRootCoversTheDesignScreenWithItsOwnCamera)
{
    Duv::Area* root = scene->GetRoot();
    ASSERT_NE(nullptr, root);
    EXPECT_FLOAT_EQ(2048, root->GetWidth());
    EXPECT_FLOAT_EQ(1536, root->GetHeight());
    EXPECT_NE(nullptr, root->GetCamera());
    EXPECT_EQ(root, scene->GetRootComponent().Get());
    // Never made root, so it has no root component; searching and updating it must cope with that.
    RefPtr<TestScene> unbuilt(new TestScene);
    EXPECT_EQ(nullptr, unbuilt->GetRootComponent().Get());
    EXPECT_EQ(nullptr, unbuilt->FindComponentAt(10, 10, Vesk::kTapGestureEvent));
    EXPECT_TRUE(unbuilt->Update(10));
    EXPECT_TRUE(unbuilt->IsKindOf(Duv::kSceneTypeName));
    EXPECT_TRUE(unbuilt->IsKindOf(Vesk::kBaseSceneTypeName));
}

TEST_F(SceneTest, HigherLayersAreSearchedFirstWhateverTheChildOrder)
{
    // All three cover the same square, 100 to 200 on both axes. Taking away the one found uncovers
    // the next: layer 7, then 3, then -1.
    RefPtr<Duv::Area> top = AddArea("top", 100, 100, 7);
    RefPtr<Duv::Area> middle = AddArea("middle", 100, 100, 3);
    RefPtr<Duv::Area> bottom = AddArea("bottom", 100, 100, -1);
    EXPECT_EQ(top.Get(), HitAt(150, 150));
    top->RemoveFromParent();
    EXPECT_EQ(middle.Get(), HitAt(150, 150));
    middle->RemoveFromParent();
    EXPECT_EQ(bottom.Get(), HitAt(150, 150)) << "layer -1 last";
    EXPECT_EQ(nullptr, HitAt(500, 500));
}

TEST_F(SceneTest, WhileTheSessionReplaysTheSceneTakesNoInput)
{
    RefPtr<ShellSession> session = StartSession(5);
    AddArea("area", 100, 100);
    Frame(0);
    EXPECT_FALSE(scene->IsInputBlocked());
    EXPECT_TRUE(Tap(150, 150));
    session->SetReplayMode(Duv::EventSession::kFastReplay);
    EXPECT_TRUE(scene->IsInputBlocked());
    EXPECT_FALSE(Tap(150, 150)) << "the game's dispatch skips the scene";
    // Back to live before BlockInput, so the block seen next is the scene's own and not the
    // replay's.
    session->SetReplayMode(Duv::EventSession::kLive);
    scene->BlockInput();
    EXPECT_TRUE(scene->IsInputBlocked());
}

TEST_F(SceneTest, AnEnabledButtonTakesItsTapADisabledOneLeavesItToTheState)
{
    StartSession(5);
    RefPtr<Duv::Button> button(new Duv::Button(42));
    button->SetPosition(300, 300);
    button->SetSize(200, 100);
    button->AcceptGesture(Vesk::kTapGestureEvent);
    // The button sends its command, 42, to this scene, whose HandleCommand writes it down.
    button->SetTargetScene(scene);
    scene->GetRoot()->AddChild(button);
    Frame(0);

    EXPECT_TRUE(Tap(350, 350));
    EXPECT_EQ(std::vector<int32_t>{42}, scene->commands);
    EXPECT_TRUE(log.empty()) << "the state heard nothing";

    // The disabled button is still found under the tap but does not use it. The state gets it in
    // two steps, first as component input, which it declines, then as plain input.
    button->SetEnabled(false);
    EXPECT_TRUE(Tap(350, 350));
    EXPECT_EQ(1u, scene->commands.size());
    EXPECT_EQ((Log{"component input TapGestureEvent", "input TapGestureEvent"}), log);
    button->SetTargetScene(nullptr);
}

TEST_F(SceneTest, OtherInputGoesToTheStateWhichAnswersFirstForComponents)
{
    StartSession(5);
    AddArea("area", 100, 100);
    Frame(0);
    // A true answer to the component input ends the routing, so the plain input call is missing
    // from the log.
    state->takeComponentInput = true;
    EXPECT_TRUE(Tap(150, 150));
    EXPECT_EQ(Log{"component input TapGestureEvent"}, log);
    state->active = true;
    link.undelivered = true;
    log.clear();
    EXPECT_FALSE(Tap(150, 150)) << "an active state waits until the server has every message";
    EXPECT_TRUE(log.empty());
    // Messages are still undelivered here, yet the tap is taken: it is the two conditions together
    // that hold input back.
    state->active = false;
    EXPECT_TRUE(Tap(150, 150));
}

TEST_F(SceneTest, WithoutASessionStateInputIsNotHandled)
{
    AddArea("area", 100, 100);
    Frame(0);
    EXPECT_FALSE(Tap(150, 150));
    // The second case has a session but, unlike StartSession, never gives it a state.
    RefPtr<ShellSession> session(new ShellSession(sessionLog, 9));
    game->SetEventSession(session, true);
    EXPECT_FALSE(Tap(150, 150));
}

TEST_F(SceneTest, TheFocusGoesWithTapsOnPlainComponentsAndMissedTaps)
{
    RefPtr<TestWidget> focusable(new TestWidget("focusable", true));
    RefPtr<TestWidget> plain(new TestWidget("plain", false));
    // The box also takes text input. Each widget is 100 x 50 at its own x, so a tap at y = 20
    // meets one of them at most.
    RefPtr<TestWidget> box(new TestWidget("box", true, true));
    for (TestWidget* w : {focusable.Get(), plain.Get(), box.Get()}) {
        scene->GetRoot()->AddChild(w);
        w->Enable();
        w->AcceptGesture(Vesk::kTapGestureEvent);
    }
    focusable->SetPosition(0, 0);
    plain->SetPosition(200, 0);
    box->SetPosition(400, 0);
    AddArea("area", 600, 0);
    Frame(0);

    const struct {
        float x;
        bool keeps;
        const char* what;
    } taps[] = {{450, true, "the focused widget"},
                {50, true, "another focusable widget"},
                {250, false, "a widget that takes no focus"},
                {650, false, "a plain component"},
                {1500, false, "nothing at all"}};
    for (const auto& t : taps) {
        // The focus is set again for each row, since the tap of the row before may have taken it
        // away.
        ASSERT_TRUE(box->SetFocused(true));
        Tap(t.x, 20);
        // A tap on another focusable widget counts as keeping: the scene does not clear the focus
        // there, and this widget does not claim it by itself.
        EXPECT_EQ(t.keeps, Hotkeys().GetFocused() == box.Get()) << t.what;
    }
    EXPECT_EQ(std::vector<std::string>{"TapGestureEvent"}, plain->gestures) << "the widget still got its tap";
}

TEST_F(SceneTest, AWidgetsUIEventReachesTheStateThroughTheScene)
{
    StartSession(5);
    RefPtr<TestWidget> widget(new TestWidget("w"));
    scene->GetRoot()->AddChild(widget);
    // The scene listens to the widget directly, so the event needs no tap and no hit search to
    // reach the state.
    widget->AddListener(Duv::kUIButtonEvent, scene.Get());
    RefPtr<Duv::NamedUIEvent<Duv::kUIButtonEvent>> event(new Duv::NamedUIEvent<Duv::kUIButtonEvent>);
    widget->SendEvent(Duv::kUIButtonEvent, event);
    EXPECT_EQ((Log{"component input UIButtonEvent", "input UIButtonEvent"}), log);
}

TEST_F(SceneTest, AWidgetTakenOffTheTreeByItsOwnEventLivesUntilTheSceneHasHandledIt)
{
    // A button whose click takes it off the tree (as a dialog closed by its
    // own button goes with its parts): the tree is its only owner.
    struct Remover : Duv::UIListener {
        bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent*) override
        {
            // A soft reference does not keep the button alive; it turns null when the last real
            // owner lets go.
            weak = sender;
            sender->RemoveFromParent();
            // Checked while the click is still being handled: with the tree's reference gone,
            // something up the call chain must hold the button.
            aliveAfterRemoval = weak.Get() != nullptr;
            return true;
        }
        Vesk::SoftRef<Vesk::GestureAccepter> weak;
        bool aliveAfterRemoval = false;
    } remover;
    // Kept as a raw pointer on purpose, because a RefPtr here would keep the button alive and hide
    // what is being tested.
    Duv::UITextButton* button = new Duv::UITextButton("OK", 40, 50, 60, 255, Duv::UITextArea::kFitNone, nullptr);
    button->SetPosition(100, 100);
    button->SetSize(300, 100);
    scene->GetRoot()->AddChild(button);
    button->AddListener(Duv::kUIButtonEvent, &remover);
    Frame(0);
    // A press and then a release at the same point make the click. The listener runs during the
    // release, so the pointer is still good for the second call and must not be used after the
    // loop.
    for (const char* type : {Vesk::kDragStartGestureEvent, Vesk::kDragEndGestureEvent}) {
        RefPtr<Vesk::DragGestureEvent> press(new Vesk::DragGestureEvent);
        press->SetType(type);
        press->x = 150;
        press->y = 150;
        EXPECT_TRUE(scene->OnEvent(button, press.Get())) << type;
    }
    EXPECT_TRUE(remover.aliveAfterRemoval) << "freed while the button still handled its release";
    EXPECT_EQ(nullptr, remover.weak.Get()) << "released once the scene has handled the event";
}

TEST_F(SceneTest, ASecondDragRequestKeepsTheFirstComponent)
{
    RefPtr<Duv::Area> a = AddArea("a", 100, 100), b = AddArea("b", 400, 100);
    Frame(0);
    // The grab point lies (20, 30) inside the area, and that offset is kept: dragging to (220,
    // 330) puts the area at (200, 300).
    scene->RequestDrag(a, 120, 130);
    // Comes while a drag is running and is ignored; b neither replaces a nor moves.
    scene->RequestDrag(b, 420, 130);
    EXPECT_EQ(a.Get(), scene->GetDraggedComponent());
    EXPECT_TRUE(scene->IsDragActive());
    scene->DragTo(220, 330);
    EXPECT_FLOAT_EQ(200, a->GetX()) << "the grab point follows the pointer";
    EXPECT_FLOAT_EQ(300, a->GetY());
    scene->EndDrag(nullptr);
    EXPECT_FALSE(scene->IsDragActive());
    EXPECT_EQ(nullptr, scene->GetDraggedComponent());
    EXPECT_EQ(scene->GetRoot(), a->GetParent()) << "without a target it stays where it is";
    EXPECT_FLOAT_EQ(200, a->GetX());
}

TEST_F(SceneTest, DroppingOnATargetKeepsTheComponentWhereItIsOnScreen)
{
    RefPtr<Duv::Area> from = AddArea("from", 100, 100);
    RefPtr<Duv::Area> target = AddArea("target", 500, 300);
    target->SetScale(2, 2);
    RefPtr<Duv::Area> piece(new Duv::Area(0, 0, 0, 255));
    piece->SetPosition(10, 20);
    from->AddChild(piece);
    Frame(0);
    const Duv::Vec2f before = Duv::WorldPositionOf(piece);
    scene->RequestDrag(piece, before.x, before.y);
    // The piece gets a new parent with another origin and scale, so its local position must be
    // recomputed to leave it in place on screen.
    scene->EndDrag(target);
    EXPECT_EQ(target.Get(), piece->GetParent());
    const Duv::Vec2f after = Duv::WorldPositionOf(piece);
    EXPECT_NEAR(before.x, after.x, 1e-3f);
    EXPECT_NEAR(before.y, after.y, 1e-3f);
    // The piece is at 100 + 10 = 110 on screen; under a target at 500 with scale 2 that is (110 -
    // 500) / 2 = -195.
    EXPECT_NEAR(-195, piece->GetX(), 1e-3f);
}

TEST_F(SceneTest, LeavingTheStackUnhooksTheSceneFromTheHotkeys)
{
    RefPtr<TestWidget> w(new TestWidget("w"));
    scene->GetRoot()->AddChild(w);
    w->Enable();
    // The focus chain is filed under the scene's pointer, so it must be gone once the scene gives
    // up its input.
    w->SetFocusGroup(scene.Get(), 0);
    ASSERT_NE(nullptr, Hotkeys().GetFocusChain(scene.Get()));
    scene->ReleaseInput();
    EXPECT_EQ(nullptr, Hotkeys().GetFocusChain(scene.Get()));
    EXPECT_FALSE(w->IsEnabled()) << "the root stopped taking gestures";
}

}  // namespace
