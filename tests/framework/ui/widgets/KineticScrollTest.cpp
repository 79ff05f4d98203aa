// The kinetic scroll area: laying out from an anchor or from the end with
// squashed edge items, dragging, the bounce back and the fling, indents,
// insertion and selection.
#include "framework/ui/scroll/ScrollArea.h"
#include "tests/framework/ui/widgets/WidgetTestSupport.h"

namespace {

using Duv::ScrollArea;
using Duv::ScrollItem;
using Vesk::RefPtr;

// Make builds rows of a known size, PlaceItems lays them out from an anchor item at a given height
// or, with a null anchor, from the end, and Ys reads the result back. The later tests go on from
// such a layout: they drag an item, release it and run frames of 16 ms, in which the bounce or the
// fling moves the list.
class KineticScrollTest : public uitest::WidgetTest {
protected:
    // "s" at (0, 0), 400 x 400, with rows of 400 x 100.
    ScrollArea* Make(int rows)
    {
        auto* s = Add(new ScrollArea);
        s->SetName("s");
        for (int i = 0; i < rows; ++i) s->AddItem(uitest::Box(0, 0, 400, 100, {1, 1, 1, 255}));
        return s;
    }
    std::vector<float> Ys(ScrollArea& s)
    {
        std::vector<float> out;
        // A hidden item reads as -1, so one comparison checks both the places and which items are
        // shown.
        for (int i = 0; i < s.GetItemCount(); ++i) out.push_back(s.GetItem(i)->IsVisible() ? s.GetItem(i)->GetY() : -1);
        return out;
    }
};

TEST_F(KineticScrollTest, LayingOutFromAnAnchorSquashesTheEdgeItems)
{
    ScrollArea* s = Make(6);
    s->PlaceItems(s->GetItem(2), 0, 150);
    // Above: item 1 fully at 50, item 0 squashed to half at the top.
    EXPECT_EQ((std::vector<float>{0, 50, 150, 250, 350, -1}), Ys(*s));
    // From the anchor at 150, item 1 takes 50 to 150 and leaves 50 for item 0, half of its 100.
    // Its alpha shrinks likewise: 255 x 0.5, cut to 127.
    EXPECT_FLOAT_EQ(0.5f, s->GetItem(0)->GetScaleY());
    EXPECT_EQ(127, s->GetItem(0)->GetColor().a);
    EXPECT_FLOAT_EQ(0.5f, s->GetItem(4)->GetScaleY()) << "the lower edge item";
    EXPECT_EQ(255, s->GetItem(2)->GetColor().a);
    EXPECT_EQ(0, s->GetItem(5)->GetColor().a);

    // Only 5 of the 100 would be visible, a scale of 0.05, which is raised to the lower limit.
    s->PlaceItems(s->GetItem(2), 0, 395);
    EXPECT_FLOAT_EQ(0.1f, s->GetItem(2)->GetScaleY()) << "a sliver is never squashed below a tenth";

    const std::vector<float> before = Ys(*s);
    s->PlaceItems(s->GetItem(2), 0, -1);
    s->PlaceItems(s->GetItem(2), 0, 401);
    EXPECT_EQ(before, Ys(*s)) << "an anchor outside the visible length changes nothing";

    RefPtr<ScrollItem> stranger(new ScrollItem);
    s->PlaceItems(stranger, 0, 0);
    // Unlike an anchor outside the visible length, a foreign anchor does not keep the old layout.
    EXPECT_EQ((std::vector<float>(6, -1)), Ys(*s)) << "an anchor that is not an item hides every item";
}

TEST_F(KineticScrollTest, LayingOutFromTheEnd)
{
    ScrollArea* few = Make(3);
    few->PlaceItems(nullptr, 0, 0);
    EXPECT_EQ((std::vector<float>{0, 100, 200}), Ys(*few)) << "everything fits: from the top";
    few->RemoveFromParent();

    ScrollArea* s = Make(6);
    // The margin is taken off the visible length: 400 - 30 = 370. Three rows fill 70 to 370, and
    // item 2 is squashed into the 70 left above them.
    s->SetEndMargin(30);
    s->PlaceItems(nullptr, 0, 0);
    // 370 visible: the last three fit, item 2 shows 70 of its 100.
    EXPECT_EQ((std::vector<float>{-1, -1, 0, 70, 170, 270}), Ys(*s));
    EXPECT_FLOAT_EQ(0.7f, s->GetItem(2)->GetScaleY());
    EXPECT_EQ(51, s->GetItem(2)->GetColor().a);
}

TEST_F(KineticScrollTest, APulledListBouncesBack)
{
    ScrollArea* s = Make(5);
    s->PlaceItems(s->GetItem(0), 0, 0);
    Frame();
    ASSERT_TRUE(s->BeginDrag(200, 50));
    // The drag began at 50 and goes to 80, so the grabbed item moves down by 30.
    s->DragTo(s->GetItem(0), 200, 80);
    EXPECT_EQ(30, s->GetItem(0)->GetY()) << "a gap opens at the top";
    s->EndDrag();
    std::vector<float> gaps;
    for (int i = 0; i < 6; ++i) {
        Frame(16);
        gaps.push_back(s->GetItem(0)->GetY());
    }
    // Each frame leaves two thirds of the gap: 30, 20, 13.333 and so on. The sixth would leave
    // about 2.634, but a gap that small is closed at once.
    const float expected[] = {20, 13.333f, 8.889f, 5.926f, 3.951f, 0};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(expected[i], gaps[size_t(i)], 1e-3) << "frame " << i;

    // The last item pulled up leaves a gap at the bottom.
    s->PlaceItems(s->GetItem(4), 0, 200);
    EXPECT_EQ(200, s->GetItem(4)->GetY());
    Frames(10, 16);
    EXPECT_EQ(300, s->GetItem(4)->GetY()) << "back to the bottom";
    EXPECT_EQ(1, s->GetItem(4)->GetScaleY());

    // A list just longer than the area, its last item pulled up by 100.
    s->AddItem(uitest::Box(0, 0, 400, 20, {1, 1, 1, 255}));
    // The last row is only 20 high, so at rest it stands at 400 - 20 = 380.
    s->PlaceItems(s->GetItem(5), 0, 280);
    Frames(10, 16);
    EXPECT_EQ(380, s->GetItem(5)->GetY()) << "the last item ends at the visible end";
    EXPECT_EQ(1, s->GetItem(5)->GetScaleY());
}

TEST_F(KineticScrollTest, AReleasedDragFlingsAndSlowsDown)
{
    ScrollArea* s = Make(20);
    s->PlaceItems(s->GetItem(0), 0, 0);
    Frame();
    ASSERT_TRUE(s->BeginDrag(200, 250));
    EXPECT_EQ(s->GetItem(2), s->GetGrabbedItem());
    // A move and a frame take turns, as the speed is sampled once per frame. Three moves of 30
    // bring item 2 from 200 to 110.
    for (int i = 1; i <= 3; ++i) {
        s->DragTo(s->GetItem(2), 200, 250 - 30.0f * i);
        Frame(16);
    }
    EXPECT_EQ(110, s->GetItem(2)->GetY());
    EXPECT_EQ(s->GetItem(2), s->GetAnchor());
    s->EndDrag();
    // The speed is -30 / 16 per ms, scaled to a frame of 16 ms and by 0.1, which gives -3.
    EXPECT_FLOAT_EQ(-3, s->GetVelocity().y);
    Frame(16);
    // The fling moves the item by the speed times the elapsed time: 110 - 3 x 16 = 62. The speed
    // drops after the move, so the next frame uses -2.158.
    EXPECT_FLOAT_EQ(62, s->GetItem(2)->GetY());
    EXPECT_NEAR(-2.158f, s->GetVelocity().y, 1e-3);
    Frame(16);
    EXPECT_NEAR(62 - 2.158f * 16, s->GetItem(2)->GetY(), 1e-2);
    Frame(16);
    EXPECT_EQ(nullptr, s->GetAnchor()) << "slower than 2: the fling ends";
    const float stopped = s->GetItem(2)->GetY();
    Frames(5, 16);
    EXPECT_EQ(stopped, s->GetItem(2)->GetY());
    EXPECT_TRUE(s->GetItem(1)->IsVisible());
    EXPECT_FALSE(s->GetItem(19)->IsVisible()) << "the hidden last item does not pull the list down";
}

TEST_F(KineticScrollTest, IndentsInsertionAndSelection)
{
    ScrollArea* s = Make(0);
    s->SetIndent(-3);
    EXPECT_EQ(0, s->GetIndent());
    s->DecreaseIndent();
    EXPECT_EQ(0, s->GetIndent());
    s->IncreaseIndent();
    Duv::Area* wide = uitest::Box(0, 0, 400, 100, {1, 1, 1, 255});
    ScrollItem* item = s->AddItem(wide);
    // One indent is 20 wide, so the row would need 20 + 400 = 420; it is scaled down evenly to fit
    // 400, which lowers its height to about 95.
    EXPECT_FLOAT_EQ(400.0f / 420.0f, wide->GetScaleX()) << "as wide as the area at one indent";
    EXPECT_EQ(20, wide->GetX());
    EXPECT_FLOAT_EQ(100 * 400.0f / 420.0f, item->GetHeight());
    EXPECT_EQ(item->GetWidth(), item->GetBackground()->GetWidth());

    EXPECT_TRUE(s->InsertItem(uitest::Box(0, 0, 10, 10, {1, 1, 1, 255}), 1)) << "at the count: appended";
    // Two items are in the list by now, so 2 would be the last index accepted; 3 is refused and
    // adds nothing.
    EXPECT_FALSE(s->InsertItem(uitest::Box(0, 0, 10, 10, {1, 1, 1, 255}), 3));
    EXPECT_TRUE(s->InsertItem(uitest::Box(0, 0, 10, 50, {1, 1, 1, 255}), 0));
    EXPECT_EQ(3, s->GetItemCount());
    EXPECT_EQ(item, s->GetItem(1));

    s->PlaceItems(s->GetItem(0), 0, 0);
    Frame();
    s->SetSelectionColor(1, 2, 3, 4);
    // The first row is 50 high, so y 80 falls into the second, which is the wide item moved to
    // index 1 by the insertion.
    EXPECT_EQ(item, s->SelectItemAt(100, 80));
    EXPECT_EQ(Duv::kBackgroundColor, item->GetBackground()->GetKind());
    EXPECT_EQ((Duv::Color4{1, 2, 3, 4}), item->GetBackground()->GetAreaColor());
    EXPECT_EQ(nullptr, s->SelectItemAt(100, 390));
    EXPECT_EQ(item, s->GetSelectedItem()) << "a miss keeps the selection";
    s->SelectItem(s->GetItem(0));
    // Only one item is selected at a time: choosing another takes the background off the former
    // one.
    EXPECT_EQ(Duv::kBackgroundNone, item->GetBackground()->GetKind());

    s->RemoveItemsFrom(1);
    EXPECT_EQ(1, s->GetItemCount());
    EXPECT_EQ(nullptr, item->GetParent());
    RefPtr<ScrollItem> last = s->PopLastItem();
    EXPECT_EQ(0, s->GetItemCount());
    // The popped item was the selected one, and the selection goes with it even though the test
    // still holds the item.
    EXPECT_EQ(nullptr, s->GetSelectedItem());
}

}  // namespace
