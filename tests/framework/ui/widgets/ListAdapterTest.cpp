// List adapters: notices to observers, the string adapter's sorting and
// item ids while observers hear of a change, its row views, the
// big-preview dropdown adapter's rows and preview.
#include "framework/ui/lists/DropdownAdapters.h"
#include "framework/ui/lists/UIListAdapter.h"
#include "framework/ui/widgets/UITextArea.h"
#include "tests/framework/ui/widgets/WidgetTestSupport.h"

namespace {

using Duv::UIStringAdapter;
using Vesk::RefPtr;
using Vesk::String;

// Writes down the ids of every item while it hears a change.
struct IdObserver : Duv::UIDataSetObserver {
    // Has to be set before the observer is registered, since OnDataSetChanged follows it without a
    // null check.
    Duv::UIListAdapter* adapter = nullptr;
    // One entry for each notice, so its size also counts the notices.
    std::vector<std::vector<int32_t>> changes;
    int invalidated = 0;
    void OnDataSetChanged() override
    {
        std::vector<int32_t> ids;
        // The ids are read inside the callback because they differ once the notice is over: with
        // "a" put before "bb" they are -1 and 0 here, but 0 and 1 afterwards.
        for (int32_t i = 0; i < adapter->GetCount(); ++i) ids.push_back(adapter->GetItemId(i));
        changes.push_back(ids);
    }
    void OnDataSetInvalidated() override { ++invalidated; }
};

class ListAdapterTest : public uitest::WidgetTest {};

TEST_F(ListAdapterTest, SortedAdditionsReportTheFormerPlaceOfEveryItem)
{
    RefPtr<UIStringAdapter> adapter(new UIStringAdapter({"bb"}, nullptr));
    IdObserver observer;
    observer.adapter = adapter;
    // The observer lives on the stack and is handed over as a plain pointer, so the test takes it
    // off again before it ends.
    adapter->AddObserver(&observer);
    // With true as the second argument the text is sorted in, so "a" lands ahead of "bb" instead
    // of after it.
    adapter->AddString("a", true);
    EXPECT_EQ((std::vector<String>{"a", "bb"}), adapter->GetTexts());
    ASSERT_EQ(1u, observer.changes.size());
    // During the notice an id is the index the item had before: "bb" stood at 0 and now sits at 1,
    // while "a" is new and gets -1. A list can use this to match its views to rows that moved.
    EXPECT_EQ((std::vector<int32_t>{-1, 0}), observer.changes[0]) << "ids while the observers hear of it";
    EXPECT_EQ(0, adapter->GetItemId(0));
    EXPECT_EQ(1, adapter->GetItemId(1));
    // The adapter holds two items, so index 2 is already past the end; outside a notice the id is
    // still just the index. The other way round, an id that no item has gives -1.
    EXPECT_EQ(2, adapter->GetItemId(2));
    EXPECT_EQ(-1, adapter->GetIndexOfId(5));

    // With this flag set, the false passed to AddStrings does not stop the sorting.
    adapter->keepSorted = true;
    adapter->AddStrings({"ccc", "b", "aa"}, false);
    EXPECT_EQ((std::vector<String>{"a", "b", "aa", "bb", "ccc"}), adapter->GetTexts())
        << "shorter texts first, equal lengths by their bytes";
    // "a" and "bb" were at 0 and 1 before the call, and the three new texts around them get -1.
    EXPECT_EQ((std::vector<int32_t>{0, -1, -1, 1, -1}), observer.changes[1]) << "one notice for all of them";
    adapter->RemoveObserver(&observer);
}

TEST_F(ListAdapterTest, InvalidatedAdaptersKeepTheirItems)
{
    RefPtr<UIStringAdapter> adapter(new UIStringAdapter({"x", "y", "z"}, nullptr));
    EXPECT_TRUE(adapter->IsValid()) << "valid with the default font";
    IdObserver observer;
    observer.adapter = adapter;
    adapter->AddObserver(&observer);
    // Invalidating clears the valid state and tells the observers through their other callback;
    // the count stays at 3.
    adapter->NotifyDataSetInvalidated();
    EXPECT_EQ(1, observer.invalidated);
    EXPECT_FALSE(adapter->IsValid());
    EXPECT_EQ(3, adapter->GetCount());
    adapter->RemoveObserver(&observer);

    // The font has to go before the second adapter is made, which is given no font of its own and
    // so depends on the shell's default.
    shell.defaultFont = nullptr;
    RefPtr<UIStringAdapter> fontless(new UIStringAdapter({"x"}, nullptr));
    EXPECT_FALSE(fontless->IsValid()) << "no font, nothing to show";
}

TEST_F(ListAdapterTest, StringRowsAlternateTheirShadeAndReuseTheirViews)
{
    RefPtr<UIStringAdapter> adapter(new UIStringAdapter({"one", "two", "three"}, nullptr));
    RefPtr<Duv::Area> parent(uitest::Sized<Duv::Area>(0, 0, 640, 480));
    // Even rows take the lighter shade and odd ones the darker, so row 2 looks like row 0 again.
    const Duv::Color4 shades[] = {{40, 40, 40, 255}, {10, 10, 10, 255}, {40, 40, 40, 255}};
    for (int32_t i = 0; i < 3; ++i) {
        RefPtr<Duv::Component> view = adapter->GetItemView(i, nullptr, parent, false);
        auto* row = static_cast<Duv::UITextArea*>(view.Get());
        EXPECT_EQ(shades[i], row->GetAreaColor()) << i;
        // The width comes from the parent, while the height of 100 does not follow the parent's
        // 480.
        EXPECT_EQ(640, row->GetWidth());
        EXPECT_EQ(100, row->GetHeight());
        EXPECT_FLOAT_EQ(15, row->GetPaddingLeft());
        EXPECT_EQ(Duv::UITextArea::kFitShrinkText, row->GetFitMode());
        EXPECT_EQ(adapter->GetTexts()[size_t(i)], row->GetText());
    }
    RefPtr<Duv::Component> first = adapter->GetItemView(0, nullptr, parent, false);
    // The view of row 0 is offered for row 1, which is selected: the same object comes back, and
    // the selection shade of 120 replaces the 10 an odd row would have.
    RefPtr<Duv::Component> again = adapter->GetItemView(1, first, parent, true);
    EXPECT_EQ(first.Get(), again.Get()) << "a view is refilled";
    EXPECT_EQ((Duv::Color4{120, 120, 120, 255}), static_cast<Duv::Area*>(again.Get())->GetAreaColor());
    float w = 0, h = 0;
    // The size is written into w and h and agrees with the views above, so a list can place a row
    // without making its view.
    adapter->GetItemSize(2, w, h, parent, false);
    EXPECT_EQ(640, w);
    EXPECT_EQ(100, h);
}

TEST_F(ListAdapterTest, BigPreviewRowsAndPreview)
{
    RefPtr<Duv::UIBigPreviewDropdown> adapter(
        new Duv::UIBigPreviewDropdown({{"Title", "Described"}, {"Alone", ""}}, nullptr));
    EXPECT_TRUE(adapter->IsValid());
    RefPtr<Duv::Area> parent(uitest::Sized<Duv::Area>(0, 0, 1200, 900));
    // The row is asked for as selected, yet its shade, checked below, is 10 and not the 120 of the
    // string adapter.
    RefPtr<Duv::Component> row = adapter->GetItemView(0, nullptr, parent, true);
    ASSERT_EQ(2u, row->GetChildCount());
    EXPECT_EQ(1200, row->GetWidth());
    EXPECT_EQ(200, row->GetHeight());
    auto* title = static_cast<Duv::BMLabel*>(row->GetChildren()[0].Get());
    // The title is placed at half of the row's width, 1200 / 2, and at a quarter of its height,
    // 200 / 4, as this item has a description.
    EXPECT_EQ(600, title->GetX());
    EXPECT_EQ(50, title->GetY());
    EXPECT_EQ((Duv::Color4{10, 10, 10, 255}), static_cast<Duv::Area*>(row.Get())->GetAreaColor());
    // Refilling changes the row's labels in place, so the title pointer taken above stays good and
    // shows the new text and position: 100 is half of the height of 200.
    RefPtr<Duv::Component> same = adapter->GetItemView(1, row, parent, false);
    EXPECT_EQ(row.Get(), same.Get());
    EXPECT_EQ(100, title->GetY()) << "a title without description sits in the middle";
    EXPECT_EQ(String("Alone"), title->GetTextObject().GetString());

    // The preview is asked for with neither a view to reuse nor a parent. Its kind is asserted
    // first, because the cast below relies on it.
    RefPtr<Duv::Component> preview = adapter->GetPreviewView(0, nullptr, nullptr, false);
    ASSERT_TRUE(preview->IsKindOf(Duv::kBMLabelTypeName));
    EXPECT_EQ(String("Title"), static_cast<Duv::BMLabel*>(preview.Get())->GetTextObject().GetString());
    EXPECT_FALSE((RefPtr<Duv::UIBigPreviewDropdown>(new Duv::UIBigPreviewDropdown({}, nullptr)))->IsValid())
        << "no item, not valid";
}

}  // namespace
