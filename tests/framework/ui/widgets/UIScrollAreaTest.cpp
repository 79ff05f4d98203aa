// The UI scroll area: canvas bounds and centring, dragging by touches,
// spring-back and fling times, the wheel, move events, the scroll bar,
// scissor padding and its description keys.
#include <algorithm>
#include <cmath>

#include "engine/app/anim/AnimTimeline.h"
#include "engine/core/Config.h"
#include "framework/ui/loader/ComponentsLoader.h"
#include "framework/ui/scroll/UIScrollArea.h"
#include "tests/framework/ui/widgets/WidgetTestSupport.h"

namespace {

using Duv::UIScrollArea;
using uitest::TouchAt;

class UIScrollAreaTest : public uitest::WidgetTest {
protected:
    // "s" at (100, 100), 400 x 300, with a canvas of that size.
    UIScrollArea* Make(float canvasWidth, float canvasHeight)
    {
        auto* area = Add(new UIScrollArea(100, 100, 400, 300));
        area->SetName("s");
        area->ResizeCanvas(canvasWidth, canvasHeight);
        events.Listen(*area, {Duv::kUIOnScrollEvent, Duv::kUIOnScrollMoveEvent});
        Frame();
        return area;
    }
    // The finger goes down at (300, fromY) and visits the given heights. The clock advances before
    // a move is sent, so the moves are stepMs apart. The finger stays down at the end, and a test
    // that wants it lifted calls Release.
    void Drag(UIScrollArea& a, float fromY, std::initializer_list<float> ys, uint64_t stepMs)
    {
        a.HandleGesture(TouchAt(Vesk::kTouchStartGestureEvent, 300, fromY));
        for (float y : ys) {
            s_now += stepMs;
            a.HandleGesture(TouchAt(Vesk::kTouchMoveGestureEvent, 300, y));
        }
    }
    void Release(UIScrollArea& a, float y) { a.HandleGesture(TouchAt(Vesk::kTouchEndGestureEvent, 300, y)); }
    // The running move of the canvas: its length in seconds (0 without one).
    float MoveDuration(UIScrollArea& a)
    {
        Vesk::AnimTimeline* t = a.GetCanvas()->GetTimeline();
        Vesk::AnimInstance* move = t ? t->FindByTag(Duv::kPropPosition) : nullptr;
        return move && move->GetAnim() ? move->GetAnim()->GetDuration() : 0;
    }
};

TEST_F(UIScrollAreaTest, ACanvasNoLongerThanTheAreaDoesNotScroll)
{
    UIScrollArea* a = Make(400, 200);
    EXPECT_FALSE(a->IsVerticalScroll());
    EXPECT_FALSE(a->IsHorizontalScroll());
    EXPECT_EQ(0, a->GetCanvas()->GetY());
    a->SetVAlignCenter(true);
    // Half of the free height: (300 - 200) / 2 = 50.
    EXPECT_EQ(50, a->GetCanvas()->GetY()) << "centred";
    a->HandleGesture(uitest::Wheel(false));
    Drag(*a, 200, {260}, 10);
    Release(*a, 260);
    Frames(30, 50);
    EXPECT_EQ(50, a->GetCanvas()->GetY()) << "neither the wheel nor a drag moves it";

    a->ResizeCanvas(400, 1000);
    EXPECT_TRUE(a->IsVerticalScroll());
    EXPECT_EQ(50, a->GetCanvas()->GetY()) << "the position stays when scrolling turns on";
}

TEST_F(UIScrollAreaTest, ReleasedPastTheEdgeTheCanvasSpringsBack)
{
    struct Case {
        float pull, seconds;
    } const cases[] = {{60, 0.2f}, {150, 0.4f}};
    for (const Case& c : cases) {
        UIScrollArea* a = Make(400, 1000);
        Drag(*a, 200, {200 + c.pull}, 10);
        EXPECT_EQ(c.pull, a->GetCanvas()->GetY()) << "without a clamp the canvas follows past the top";
        s_now += 250;  // no recent move: no fling
        Release(*a, 200 + c.pull);
        // The canvas's own position is already the target of the move, while GetCanvasPosition,
        // read after the frames, gives the place where it is shown.
        EXPECT_EQ(0, a->GetCanvas()->GetY()) << c.pull;
        EXPECT_FLOAT_EQ(c.seconds, MoveDuration(*a)) << c.pull;
        // Two frames more than the move lasts: 0.2 s gives 4 + 2 frames, or 300 ms, and 0.4 s
        // gives 8 + 2, or 500 ms.
        Frames(int(c.seconds * 1000 / 50) + 2, 50);
        EXPECT_NEAR(0, a->GetCanvasPosition().y, 1e-3) << c.pull;
        a->RemoveFromParent();
    }
}

TEST_F(UIScrollAreaTest, AQuickReleaseFlingsAlongTheDecelerationSpline)
{
    UIScrollArea* a = Make(400, 10000);
    Drag(*a, 600, {570, 540, 510}, 10);
    EXPECT_EQ(-90, a->GetCanvas()->GetY());
    EXPECT_EQ(3u, a->GetMoveSamples().size());
    // 20 ms is well under the limit of 100 ms after the last move, so the release still flings.
    s_now += 20;
    events.Take();
    Release(*a, 510);
    // 90 units in 30 ms: 3000 units per second.
    EXPECT_NEAR(-90 - 1551.7f, a->GetCanvas()->GetY(), 0.5f);
    // The target of about -1641.7 is far from the lower end at 300 - 10000 = -9700, so the edge
    // does not shorten the fling.
    EXPECT_NEAR(1.4779f, MoveDuration(*a), 1e-3);
    EXPECT_EQ((std::vector<std::string>{"s: UIOnScrollEvent"}), events.Take());
    Frame(100);
    EXPECT_EQ((std::vector<std::string>{"s: UIOnScrollMoveEvent"}), events.Take()) << "every frame of the move";

    // A touch freezes the move where it is shown.
    const float shown = a->GetCanvasPosition().y;
    EXPECT_LT(shown, -90);
    // The touch makes the shown position the canvas's own, in place of the fling's target near
    // -1641.7.
    a->HandleGesture(TouchAt(Vesk::kTouchStartGestureEvent, 300, 300, 2));
    EXPECT_FLOAT_EQ(shown, a->GetCanvas()->GetY());
    a->HandleGesture(TouchAt(Vesk::kTouchEndGestureEvent, 300, 300, 2));

    UIScrollArea* late = Make(400, 10000);
    Drag(*late, 600, {570, 540}, 10);
    // 101 ms is just past the limit, so the canvas stays where the finger left it: 540 - 600 =
    // -60.
    s_now += 101;
    Release(*late, 540);
    EXPECT_EQ(-60, late->GetCanvas()->GetY()) << "more than 100 ms after the last move: no fling";
}

TEST_F(UIScrollAreaTest, TheWheelStepsWhileNoFingerHoldsTheArea)
{
    UIScrollArea* a = Make(400, 1000);
    a->HandleGesture(uitest::Wheel(false));
    EXPECT_EQ(-15, a->GetCanvas()->GetY());
    EXPECT_FLOAT_EQ(0.1f, MoveDuration(*a));
    // From -15 the first step reaches 0 and the second would go on to 15, which the top edge
    // stops.
    a->HandleGesture(uitest::Wheel(true));
    a->HandleGesture(uitest::Wheel(true));
    EXPECT_EQ(0, a->GetCanvas()->GetY()) << "clamped at the top";
    a->HandleGesture(TouchAt(Vesk::kTouchStartGestureEvent, 300, 200));
    a->HandleGesture(uitest::Wheel(false));
    EXPECT_EQ(0, a->GetCanvas()->GetY()) << "ignored while a finger holds the area";
    a->HandleGesture(TouchAt(Vesk::kTouchMoveGestureEvent, 300, 150, 7));
    EXPECT_EQ(0, a->GetCanvas()->GetY()) << "another touch does not move it";
    EXPECT_FALSE(a->HandleGesture(uitest::TapAt(300, 200))) << "taps reach the children";
}

TEST_F(UIScrollAreaTest, TheScrollBarHidesWhileNothingScrolls)
{
    UIScrollArea* a = Make(400, 200);
    a->SetVerticalScrollbar("bar/thumb.png", "bar/track.png", 20, true);
    a->SetVerticalScrollbarMargins(10, 30);
    EXPECT_FALSE(a->GetTrack()->IsVisible());
    a->ResizeCanvas(400, 1200);
    EXPECT_TRUE(a->GetTrack()->IsVisible());
    EXPECT_TRUE(a->GetThumb()->IsVisible());
    // The bar is 20 wide at the right edge: 400 - 20 = 380. Its height is the area's less the two
    // margins: 300 - 10 - 30 = 260.
    EXPECT_EQ(380, a->GetTrack()->GetX());
    EXPECT_EQ(10, a->GetTrack()->GetY());
    EXPECT_EQ(260, a->GetTrack()->GetHeight());
    // The thumb takes the share of the track that the area shows of the canvas: 260 * 300 / 1200 =
    // 65. That leaves 260 - 65 = 195 units for it to travel while the canvas covers 1200 - 300 =
    // 900.
    EXPECT_FLOAT_EQ(260 * 300 / 1200.0f, a->GetThumb()->GetHeight());
    a->SetCanvasPosition(0, -900);
    EXPECT_FLOAT_EQ(260 - 65, a->GetThumb()->GetY()) << "at the end of the track";

    // Dragging the thumb moves the canvas.
    const Duv::Vec2f thumb = a->GetThumb()->LocalToWorld(10, 10);
    Frame();
    a->SetCanvasPosition(0, 0);
    Frame();
    a->HandleGesture(TouchAt(Vesk::kTouchStartGestureEvent, thumb.x, thumb.y - 195));
    a->HandleGesture(TouchAt(Vesk::kTouchMoveGestureEvent, thumb.x, thumb.y - 195 + 65));
    EXPECT_FLOAT_EQ(65, a->GetThumb()->GetY());
    EXPECT_FLOAT_EQ(-300, a->GetCanvas()->GetY()) << "a third of the track: a third of the range";
    // The finger lifts 130 units below its last move and the canvas still stays, so the position
    // of the end event is not applied to it.
    a->HandleGesture(TouchAt(Vesk::kTouchEndGestureEvent, thumb.x, thumb.y));
    EXPECT_FLOAT_EQ(-300, a->GetCanvas()->GetY()) << "no fling after a thumb drag";
}

TEST_F(UIScrollAreaTest, ScrollBoundsIgnoreTheScissorPadding)
{
    UIScrollArea* a = Make(400, 1000);
    a->SetScissorPadding(20, 20, 20, 20);
    EXPECT_EQ(20, a->GetView()->GetX());
    EXPECT_EQ(360, a->GetView()->GetWidth());
    EXPECT_EQ(260, a->GetView()->GetHeight());
    a->ScrollTo(0, -5000, 0, 0);
    // The end is worked out from the area's full height, 300 - 1000 = -700; the clipped view's 260
    // would give -740.
    EXPECT_EQ(-700, a->GetCanvas()->GetY()) << "the last 40 units end outside the view";
    EXPECT_TRUE(a->GetView()->IsClipping());
}

TEST_F(UIScrollAreaTest, AScrollCutShortAtTheEdgeDuringADragTakesItsShareOfTheTime)
{
    // The canvas in a 400 x 300 area: it stops at 400 - width and -700.
    struct Case {
        const char* what;
        float canvasWidth;
        bool dragging;
        float toX, toY;
        float seconds;
    } cases[] = {
        // From (0, -30): asked 1400 units, allowed 670.
        {"cut short while a finger moves it", 400, true, 0, -1430, 670.0f / 1400},
        // Asked (-900, -1400) away, allowed (-600, -670): the lengths of the two ways.
        {"cut short on both axes", 1000, true, -900, -1430, 899.3887f / 1664.3317f},
        {"cut short with no finger on it", 400, false, 0, -1430, 1.0f},
        {"within the range", 400, true, 0, -330, 1.0f},
    };
    for (const Case& c : cases) {
        UIScrollArea* a = Make(c.canvasWidth, 1000);
        // Both ways start at -30: by 570 - 600 with the finger left down, so that the area counts
        // as dragged, or by setting the position directly.
        if (c.dragging) Drag(*a, 600, {570}, 10);
        else a->SetCanvasPosition(0, -30);
        a->ScrollTo(c.toX, c.toY, 1.0f, 0);
        // On both axes the allowed way is sqrt(600 * 600 + 670 * 670), about 899.39, and the asked
        // one about 1664.33, so one second shrinks to about 0.54. Without a finger the full second
        // remains although the target is clamped.
        EXPECT_NEAR(c.seconds, MoveDuration(*a), 1e-4) << c.what;
        EXPECT_EQ(std::max(c.toY, -700.0f), a->GetCanvas()->GetY()) << c.what;
    }
}

TEST_F(UIScrollAreaTest, KeysOfTheDescription)
{
    Duv::ComponentsLoader loader;
    loader.SetRoot(root);
    loader.LoadFromConfig(Vesk::ParseYaml(Vesk::String(
        "{class_name: DUVUIScrollArea, name: s, size: [400, 300], valign_center: true, "
        "scrollbar: [bar/thumb.png, bar/track.png, 12], scrollbar_vertical_margin: [4, 6], "
        "canvas_size: [400, 100], scissor_padding: [1, 2, 3, 4]}")));
    loader.ApplyGeometry(false);
    auto* a = static_cast<UIScrollArea*>(loader.GetComponent("s"));
    ASSERT_NE(nullptr, a);
    EXPECT_TRUE(a->IsVAlignCenter());
    EXPECT_TRUE(a->HasScrollbar());
    // (300 - 100) / 2 = 100: the centring uses the area's height, not the padded view's 294.
    EXPECT_EQ(100, a->GetCanvas()->GetY()) << "a short canvas is centred";
    EXPECT_FALSE(a->GetTrack()->IsVisible());
    EXPECT_EQ(1, a->GetView()->GetX());
    EXPECT_EQ(2, a->GetView()->GetY());
    // The paddings are left, top, right and bottom: 400 - 1 - 3 = 396 wide and 300 - 2 - 4 = 294
    // high.
    EXPECT_EQ(396, a->GetView()->GetWidth());
    EXPECT_EQ(294, a->GetView()->GetHeight());
    EXPECT_EQ(4, a->GetTrack()->GetY());
    // The track is laid out even while hidden: 300 - 4 - 6 = 290.
    EXPECT_EQ(290, a->GetTrack()->GetHeight());
}

}  // namespace
