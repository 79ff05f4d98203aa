// The UI scroll list: views only near the visible window, recycling while
// scrolling, refreshing after data changes, selection and confirmation by
// taps, rows that cannot be selected, the edge effect and the keys.
#include <functional>

#include "framework/ui/lists/UIScrollList.h"
#include "platform/s3eKeyboard.h"
#include "tests/framework/ui/widgets/WidgetTestSupport.h"

namespace {

using Duv::UIScrollList;
using Vesk::RefPtr;

// Rows of fixed height; counts the views it makes.
class RowAdapter : public Duv::UIListAdapter {
public:
    RowAdapter(int32_t count, float height) : count(count), height(height) { SetValid(true); }
    int32_t GetCount() const override { return count; }
    // Refills the offered view if there is one and makes a new one otherwise. Name, size and
    // colour are set in both cases, since a reused row still carries those of its former item.
    Vesk::RefPtr<Duv::Component> GetItemView(int32_t index, Duv::Component* reuse, Duv::Component* parent,
                                             bool selected) override
    {
        // The cast holds because the list only offers views that this adapter made.
        Vesk::RefPtr<Duv::Area> row(reuse ? static_cast<Duv::Area*>(reuse) : new Duv::Area(1, 1, 1, 255));
        if (!reuse) ++made;
        row->SetName(Vesk::String(std::to_string(index).c_str()));
        row->SetSize(parent ? parent->GetWidth() : 0, height);
        row->SetAreaColor(selected ? Duv::Color4{200, 0, 0, 255} : Duv::Color4{1, 1, 1, 255});
        return Vesk::RefPtr<Duv::Component>(row.Get());
    }
    // With no function set, every row can be selected.
    bool IsSelectable(int32_t index) const override { return !unselectable || !unselectable(index); }

    int32_t count;
    float height;
    // Goes up only for new views, so a test can tell recycling from making.
    int made = 0;
    std::function<bool(int32_t)> unselectable;
};

class ScrollListTest : public uitest::WidgetTest {
protected:
    // "list" at (0, 0), 400 x 500.
    UIScrollList* Make(Duv::UIListAdapter* adapter, int32_t edge = UIScrollList::kEdgeNone)
    {
        auto* list = Add(new UIScrollList(0, 0, 400, 500, edge, true, false));
        list->SetName("list");
        list->SetAdapter(adapter);
        events.Listen(*list, {Duv::kUIOnSelectEvent, Duv::kUIOnSelectConfirmEvent, Duv::kUIOnNothingSelectedEvent});
        // One frame passes before the list is handed out, so that its first views are there for
        // the tests.
        Frame();
        return list;
    }
    std::pair<int32_t, int32_t> Range(UIScrollList& list)
    {
        // The views are keyed by item index in ascending order, so the first and last keys bound
        // the range. At least one view is needed, and gaps do not show, which is why tests also
        // check the count.
        const auto& views = list.GetActiveViews();
        return {views.begin()->first, views.rbegin()->first};
    }
    bool Tap(UIScrollList& list, float y) { return list.HandleGesture(uitest::TapAt(200, y)); }
};

TEST_F(ScrollListTest, ViewsExistOnlyNearTheVisibleWindowAndAreRecycled)
{
    RefPtr<RowAdapter> rows(new RowAdapter(100, 50));
    UIScrollList* list = Make(rows);
    // Sixteen rows of 50 fill the 800 units from the top; there is no overscan above the first
    // row.
    EXPECT_EQ((std::pair<int32_t, int32_t>{0, 15}), Range(*list)) << "500 visible units and 300 of overscan";
    EXPECT_EQ(16u, list->GetActiveViews().size());
    // The canvas is as tall as all 100 rows together, though only 16 of them have views.
    EXPECT_EQ(5000, list->GetCanvas()->GetHeight());
    EXPECT_EQ(250, list->GetActiveView(5)->GetY());
    const int madeAtStart = rows->made;

    // Scrolled 2000 units down: the window runs from 1700 to 2800.
    list->SetCanvasPosition(0, -2000);
    // Called directly because no frame runs here to do it.
    list->UpdateVisibleItems();
    // Row 34 starts at 1700 and row 55 ends at 2800, which makes 22 rows.
    EXPECT_EQ((std::pair<int32_t, int32_t>{34, 55}), Range(*list));
    EXPECT_EQ(22u, list->GetActiveViews().size());
    // Of the 22 views needed, 16 come from the old window and 6 are new, which leaves the
    // recycling pool empty.
    EXPECT_EQ(madeAtStart + 6, rows->made) << "the sixteen views that left were refilled";
    EXPECT_EQ(0u, list->GetRecycledCount());
    EXPECT_EQ(1700, list->GetActiveView(34)->GetY());

    list->SetCanvasPosition(0, 0);
    list->UpdateVisibleItems();
    EXPECT_EQ((std::pair<int32_t, int32_t>{0, 15}), Range(*list));
    EXPECT_EQ(madeAtStart + 6, rows->made) << "nothing new on the way back";
    // Back at the top only 16 of the 22 views are needed, and the other 6 wait in the pool.
    EXPECT_EQ(6u, list->GetRecycledCount());
    // A recycled view is taken off the canvas, so its children are just the active views.
    EXPECT_EQ(list->GetActiveViews().size(), list->GetCanvas()->GetChildCount());
}

TEST_F(ScrollListTest, AnimatedScrollsUpdateTheViewsEveryFrame)
{
    RefPtr<RowAdapter> rows(new RowAdapter(100, 50));
    UIScrollList* list = Make(rows);
    list->ScrollTo(0, -2000, 0.5f, 0);
    // Fifteen steps of 50 ms last longer than the half second of the scroll, so it has come to
    // rest when checked.
    Frames(15, 50);
    // Row 33 ends where the window starts: kept on the way down, as a row
    // that ends there is not added on the way back.
    EXPECT_EQ((std::pair<int32_t, int32_t>{33, 55}), Range(*list));
    EXPECT_FLOAT_EQ(-2000, list->GetCanvasPosition().y);
}

TEST_F(ScrollListTest, DataChangesKeepViewsOfItemsThatMoved)
{
    RefPtr<Duv::UIStringAdapter> texts(new Duv::UIStringAdapter({"bb", "cc"}, nullptr));
    UIScrollList* list = Make(texts);
    // With true the index is also remembered, and each data change goes back to the remembered
    // one; with false only the current selection moves.
    list->SetSelectedIndex(1, true);
    Duv::Component* cc = list->GetActiveView(1);
    ASSERT_NE(nullptr, cc);
    texts->AddString("a", true);
    EXPECT_EQ(cc, list->GetActiveView(2)) << "the view of \"cc\" followed it to row 2";
    // Rows of the string adapter are 100 high, so row 2 starts at 200.
    EXPECT_EQ(200, cc->GetY());
    EXPECT_EQ(3u, list->GetActiveViews().size());
    // It is the index that is restored, not the item: row 1 held "cc" before and holds "bb" now.
    EXPECT_EQ(1, list->GetSelectedIndex()) << "the remembered index is restored";

    // Selected without being remembered, so the next change falls back to 1.
    list->SetSelectedIndex(2, false);
    texts->AddString("d", false);
    EXPECT_EQ(1, list->GetSelectedIndex());
    // Clears the remembered index; the selection of row 0 that follows lasts only until the next
    // change.
    list->SetSelectedIndex(-1, true);
    list->SetSelectedIndex(0, false);
    texts->AddString("e", false);
    EXPECT_EQ(-1, list->GetSelectedIndex()) << "a remembered -1 loses the selection on every change";

    texts->RemoveAll();
    texts->NotifyDataSetChanged();
    EXPECT_TRUE(list->GetActiveViews().empty());
    EXPECT_EQ(0u, list->GetCanvas()->GetChildCount());
}

TEST_F(ScrollListTest, TapsSelectAndASecondTapConfirms)
{
    RefPtr<RowAdapter> rows(new RowAdapter(5, 50));
    UIScrollList* list = Make(rows);
    // With rows of 50, y 75 lies in row 1.
    EXPECT_TRUE(Tap(*list, 75));
    EXPECT_EQ(1, list->GetSelectedIndex());
    EXPECT_EQ(list->GetActiveView(1), list->GetSelectedView());
    EXPECT_EQ((Duv::Color4{200, 0, 0, 255}), static_cast<Duv::Area*>(list->GetSelectedView())->GetAreaColor())
        << "the row was refilled as selected";
    // Soon enough after the selecting tap for the second one to confirm. At 1.5 s, further down, a
    // tap on the same row counts as selecting it again.
    s_now += 400;
    Tap(*list, 75);
    EXPECT_EQ(1, list->GetConfirmedIndex());
    s_now += 1100;  // 1.5 s after the selecting tap
    Tap(*list, 75);
    EXPECT_EQ((std::vector<std::string>{"list: UIOnSelectEvent", "list: UIOnSelectConfirmEvent",
                                        "list: UIOnSelectEvent"}),
              events.Take());
    // With this off, a tap on the row that is already selected reports no selection either, so the
    // tap below leaves no event at all.
    list->SetReselectAnnounces(false);
    s_now += 100;
    Tap(*list, 75);
    EXPECT_TRUE(events.Take().empty()) << "no confirmation until another row was selected";

    // y 125 lies in row 2, so the selection moves and confirming becomes possible again.
    Tap(*list, 125);
    EXPECT_EQ((Duv::Color4{1, 1, 1, 255}), static_cast<Duv::Area*>(list->GetActiveView(1))->GetAreaColor())
        << "the row selected before was refilled";
    s_now += 10;
    Tap(*list, 125);
    EXPECT_EQ((std::vector<std::string>{"list: UIOnSelectEvent", "list: UIOnSelectConfirmEvent"}), events.Take());
}

TEST_F(ScrollListTest, TapsBesideTheRowsAndRowsThatCannotBeSelected)
{
    RefPtr<RowAdapter> rows(new RowAdapter(3, 50));
    rows->unselectable = [](int32_t i) { return i == 2; };
    UIScrollList* list = Make(rows);
    // Three rows end at 150, so this tap falls on the empty part; with nothing selected it is
    // reported as such.
    EXPECT_TRUE(Tap(*list, 400));
    EXPECT_EQ((std::vector<std::string>{"list: UIOnNothingSelectedEvent"}), events.Take());
    EXPECT_FALSE(Tap(*list, 125)) << "an unselectable row leaves the tap to others";
    EXPECT_EQ(-1, list->GetSelectedIndex());
    Tap(*list, 25);
    // Throws away the event of selecting row 0, so that the next check sees only what the empty
    // tap causes.
    events.Take();
    EXPECT_TRUE(Tap(*list, 400));
    EXPECT_TRUE(events.Take().empty()) << "with a selection and the empty-tap flag off: nothing";
    // With the flag on, a tap beside the rows announces the present selection again, row 0 here,
    // instead of clearing it.
    list->SetEmptyTapSelect(true);
    Tap(*list, 400);
    EXPECT_EQ((std::vector<std::string>{"list: UIOnSelectEvent"}), events.Take());
    EXPECT_EQ(0, list->GetHighlightedIndex());
}

TEST_F(ScrollListTest, TheEdgeEffectSquashesRowsCrossingTheTop)
{
    RefPtr<RowAdapter> rows(new RowAdapter(100, 50));
    UIScrollList* list = Make(rows, UIScrollList::kEdgeSquash);
    list->SetCanvasPosition(0, -425);
    list->UpdateVisibleItems();
    Duv::Component* half = list->GetActiveView(8);
    ASSERT_NE(nullptr, half);
    // The top edge is at 425 and row 8 runs from 400 to 450: 25 of its 50 units are left in sight,
    // so it is scaled by half.
    EXPECT_FLOAT_EQ(0.5f, half->GetScaleY());
    EXPECT_FLOAT_EQ(425, half->GetY()) << "drawn at the top edge";
    Duv::Component* gone = list->GetActiveView(7);
    ASSERT_NE(nullptr, gone) << "kept inside the overscan";
    // Row 7 ends at 400, wholly above the edge, so nothing of it is left; row 9 starts at 450 and
    // keeps its full height.
    EXPECT_EQ(0, gone->GetScaleY());
    EXPECT_EQ(1, list->GetActiveView(9)->GetScaleY());
    Frame();
    // y 0 of the list is 425 on the canvas, where the squashed row 8 is drawn.
    Tap(*list, 0);
    EXPECT_EQ(8, list->GetSelectedIndex()) << "the row of height 0 is skipped";
}

TEST_F(ScrollListTest, AReversedListRunsFromTheFarEnd)
{
    RefPtr<RowAdapter> rows(new RowAdapter(30, 50));
    auto* list = Add(new UIScrollList(0, 0, 400, 500, UIScrollList::kEdgeNone, true, true));
    list->SetAdapter(rows);
    Frame();
    // A component between the list and the canvas does the reversing: scaled by -1 and set at the
    // list's height of 500, it puts the start of the canvas at the bottom.
    Duv::Component* flip = list->GetCanvas()->GetParent();
    ASSERT_NE(list->GetView(), flip) << "the canvas leaves the clipping view";
    EXPECT_EQ(list, flip->GetParent());
    EXPECT_EQ(-1, flip->GetScaleY());
    EXPECT_EQ(500, flip->GetY());
    // Each row is turned over a second time, so that it reads upright. It then extends upwards
    // from its y, which is why row 0 sits at 50 and not at 0.
    EXPECT_EQ(-1, list->GetActiveView(0)->GetScaleY());
    EXPECT_EQ(50, list->GetActiveView(0)->GetY()) << "placed by its far edge";

    list->HandleGesture(uitest::Wheel(true));
    EXPECT_EQ(-15, list->GetCanvas()->GetY()) << "the wheel turns the other way";
    Frames(3, 50);
    list->HandleGesture(uitest::TouchAt(Vesk::kTouchStartGestureEvent, 200, 300));
    // The finger moves up by 20, which is +20 on the flipped canvas: -15 + 20 gives 5.
    list->HandleGesture(uitest::TouchAt(Vesk::kTouchMoveGestureEvent, 200, 280));
    EXPECT_EQ(5, list->GetCanvas()->GetY()) << "the flipped canvas follows the finger";
}

TEST_F(ScrollListTest, KeysScrollTheCanvasOnly)
{
    RefPtr<RowAdapter> rows(new RowAdapter(100, 50));
    UIScrollList* list = Make(rows);
    list->SetSelectedIndex(3, false);
    // Looks the binding up by name among those the list offers, so a key missing from them fails
    // the test.
    auto key = [&](const char* name) {
        for (const Duv::HotkeyBinding& b : list->GetFocusHotkeys())
            if (b.name == name) return list->OnHotkey(b);
        ADD_FAILURE() << name;
    };
    // Each y is the position after all the steps before it, so the order matters. An arrow moves
    // 15 units and a page the list's height of 500; the end is 5000 - 500 = 4500 down. Left and
    // right do not change y.
    struct Step {
        const char* key;
        float y;
    } const steps[] = {{"down", -15}, {"down", -30}, {"up", -15}, {"left", -15},  {"right", -15},
                       {"pageDown", -515}, {"pageUp", -15}, {"up", 0}, {"end", -4500}, {"home", 0}};
    for (const Step& s : steps) {
        key(s.key);
        EXPECT_EQ(s.y, list->GetCanvas()->GetY()) << s.key;
    }
    EXPECT_EQ(3, list->GetSelectedIndex());
    ASSERT_EQ(8u, list->GetFocusHotkeys().size());
    // Bindings are reached by position here, so a new order of the hotkeys shows up as a failure.
    EXPECT_EQ(s3eKeyHome, list->GetFocusHotkeys()[4].key);
    EXPECT_TRUE(list->IsFocusable());
}

}  // namespace
