// Dropdowns: opening over the screen at the list container, closing on a
// pick or a tap beside the rows, the preview of the selected item, disabled
// taps, and dropdowns whose rows and previews come from descriptions.
#include "engine/core/Config.h"
#include "engine/app/text/Text.h"
#include "framework/ui/core/Label.h"
#include "framework/ui/lists/UIDropdown.h"
#include "framework/ui/loader/ComponentsLoader.h"
#include "tests/framework/ui/widgets/WidgetTestSupport.h"

namespace {

using Duv::UIDropdown;
using Vesk::RefPtr;

// Dropdowns come from Make or from a YAML description and are driven by clicks, by Open, or by
// gestures handed straight to the dropdown or its list. The outcome is read from the recorded
// events and from the state of the list, the container and the preview. Taking the events also
// empties the record, so a test takes them once before a step whose events it compares exactly.
class DropdownTest : public uitest::WidgetTest {
protected:
    // "dd" at (100, 100), 400 x 100 with three items; a container "box" at
    // (600, 200), 500 x 700 when asked.
    UIDropdown* Make(bool container = true)
    {
        auto* dd = Add(new UIDropdown(1));
        dd->SetName("dd");
        dd->SetPosition(100, 100);
        dd->SetSize(400, 100);
        adapter = new Duv::UIBigPreviewDropdown({{"One", "first"}, {"Two", ""}, {"Three", "third"}}, nullptr);
        dd->SetAdapter(adapter);
        if (container) {
            box = Add(uitest::Box(600, 200, 500, 700, {0, 0, 0, 255}, "box"));
            box->SetDrawLayer(5);
            // Hidden at first, so that a visible container later proves that opening showed it.
            // The open list is expected to take over the layer 5.
            box->SetVisible(false);
            dd->SetListContainer(box);
        }
        // Recording starts after the adapter and the container are set, so nothing announced
        // during that set-up gets into the record.
        events.Listen(*dd, {Duv::kUIPreOpenEvent, Duv::kUIOpenEvent, Duv::kUIOnSelectEvent,
                            Duv::kUIOnNothingSelectedEvent, Duv::kUIDisabledTapEvent});
        Frame();
        return dd;
    }
    Vesk::String PreviewText(UIDropdown& dd)
    {
        // The type is checked before the cast: a missing preview and one that is not a label both
        // read as "none".
        Duv::Component* preview = dd.GetPreview();
        return preview && preview->IsKindOf(Duv::kBMLabelTypeName)
                   ? static_cast<Duv::BMLabel*>(preview)->GetTextObject().GetString()
                   : Vesk::String("none");
    }
    RefPtr<Duv::UIBigPreviewDropdown> adapter;
    // Stays null when Make is called without a container.
    Duv::Area* box = nullptr;
};

TEST_F(DropdownTest, AClickOpensTheListAtTheContainerOverTheWholeScreen)
{
    UIDropdown* dd = Make();
    // Four different margins, so that swapped sides would show. The list takes the container's
    // place less the margins: x 600 + 10 = 610, y 200 + 20 = 220, width 500 - 10 - 30 = 460,
    // height 700 - 20 - 40 = 640.
    dd->listMarginLeft = 10;
    dd->listMarginTop = 20;
    dd->listMarginRight = 30;
    dd->listMarginBottom = 40;
    EXPECT_EQ(Vesk::String("One"), PreviewText(*dd));
    Click(*dd, 150, 150);
    ASSERT_TRUE(dd->IsOpen());
    EXPECT_EQ((std::vector<std::string>{"dd: UIPreOpenEvent", "dd: UIOpenEvent"}), events.Take());
    Duv::UIScrollList* list = dd->GetList();
    EXPECT_EQ(root.Get(), list->GetParent());
    EXPECT_EQ(610, list->GetX());
    EXPECT_EQ(220, list->GetY());
    EXPECT_EQ(460, list->GetWidth());
    EXPECT_EQ(640, list->GetHeight());
    // The extensions reach from the list's edges to those of the 2048 x 1536 screen, here 978 to
    // the right and 676 below, while the list's own size stays as it is.
    EXPECT_EQ(610, list->GetExtensionLeft());
    EXPECT_EQ(220, list->GetExtensionTop());
    EXPECT_EQ(2048 - 610 - 460, list->GetExtensionRight());
    EXPECT_EQ(1536 - 220 - 640, list->GetExtensionBottom());
    EXPECT_EQ(5, list->GetOwnDrawLayer());
    EXPECT_TRUE(box->IsVisible());
    EXPECT_FALSE(list->IsVAlignCenter()) << "the factory's flag: not centred";
    EXPECT_EQ(3u, list->GetActiveViews().size());
    EXPECT_EQ("drag dd", shell.log.front());

    Frame();
    const Duv::Vec2f third = list->LocalToWorld(100, 500);
    EXPECT_EQ(list, root->FindComponentAt(20, 20, Vesk::kTapGestureEvent, 5)) << "every tap reaches the open list";
    list->HandleGesture(uitest::TapAt(third.x, third.y));
    // Closing undoes the opening: the list leaves the tree and loses its extensions, and the
    // container is hidden again. The list object itself lives on, as the same pointer is still
    // read here.
    EXPECT_FALSE(dd->IsOpen());
    EXPECT_EQ(nullptr, list->GetParent());
    EXPECT_EQ(0, list->GetExtensionLeft());
    EXPECT_FALSE(box->IsVisible());
    EXPECT_EQ((std::vector<std::string>{"dd: UIOnSelectEvent"}), events.Take());
    EXPECT_EQ(Vesk::String("Three"), PreviewText(*dd));
}

TEST_F(DropdownTest, ATapBesideTheRowsClosesTheList)
{
    UIDropdown* dd = Make();
    Click(*dd, 150, 150);
    events.Take();
    dd->GetList()->HandleGesture(uitest::TapAt(20, 20));
    EXPECT_FALSE(dd->IsOpen());
    EXPECT_EQ((std::vector<std::string>{"dd: UIOnSelectEvent"}), events.Take()) << "the selection announced again";

    // With no item selected there is nothing to announce again, so the same tap must send the
    // other event. The list can be changed while it is closed.
    dd->GetList()->SetSelectedIndex(-1, false);
    dd->Open();
    events.Take();
    dd->GetList()->HandleGesture(uitest::TapAt(20, 20));
    EXPECT_FALSE(dd->IsOpen());
    EXPECT_EQ((std::vector<std::string>{"dd: UIOnNothingSelectedEvent"}), events.Take());
}

TEST_F(DropdownTest, WithoutContainerOrItemsNothingOpens)
{
    UIDropdown* bare = Make(false);
    Click(*bare, 150, 150);
    EXPECT_FALSE(bare->IsOpen());
    EXPECT_TRUE(events.Take().empty()) << "no pre-open event";

    UIDropdown* empty = Make();
    empty->SetAdapter(RefPtr<Duv::UIBigPreviewDropdown>(new Duv::UIBigPreviewDropdown({}, nullptr)));
    // Opened directly and not by a click, because the first dropdown still lies at the same place.
    empty->Open();
    EXPECT_FALSE(empty->IsOpen());
    EXPECT_TRUE(events.Take().empty());
}

TEST_F(DropdownTest, ADisabledDropdownAnswersTapsWithAnEvent)
{
    UIDropdown* dd = Make();
    dd->SetNormalColor({40, 50, 60, 255});
    dd->SetKind(Duv::kBackgroundColor);
    dd->Disable();
    EXPECT_EQ((Duv::Color4{100, 100, 100, 255}), dd->GetAreaColor());
    // Enabled and disabled dropdowns take opposite gestures: a disabled one is found for taps, to
    // send its event, and not for drags; an enabled one reacts to the start of a drag and returns
    // false for a tap.
    EXPECT_EQ(dd, root->FindComponentAt(150, 150, Vesk::kTapGestureEvent, 0));
    EXPECT_EQ(nullptr, root->FindComponentAt(150, 150, Vesk::kDragGestureEvent, 0)) << "a disabled one never opens";
    dd->HandleGesture(uitest::TapAt(150, 150));
    EXPECT_EQ((std::vector<std::string>{"dd: UIDisabledTapEvent"}), events.Take());
    dd->Enable();
    dd->HandleGesture(uitest::DragAt(Vesk::kDragStartGestureEvent, 150, 150));
    // The pressed colour is the normal one doubled: 40, 50, 60 becomes 80, 100, 120, with the
    // alpha kept.
    EXPECT_EQ((Duv::Color4{80, 100, 120, 255}), dd->GetAreaColor()) << "pressed";
    EXPECT_FALSE(dd->HandleGesture(uitest::TapAt(150, 150))) << "an enabled one leaves taps alone";
}

TEST_F(DropdownTest, RowsPreviewsAndTheContainerFromDescriptions)
{
    Duv::ComponentsLoader loader;
    loader.SetRoot(root);
    const char* description =
        "{class_name: DUVUIDropdown, name: dd, size: [300, 80], position: [50, 60], bg_color: [10, 20, 30],"
        " list_container_area: {class_name: DUVArea, name: where, position: [1000, 100], size: [400, 600]},"
        " items: [{class_name: DUVArea, name: row, size: [400, 90]}, {class_name: DUVArea, name: row, size: [400, 90]}],"
        " items_previews: [{class_name: DUVArea, name: first, size: [300, 80]},"
        "                  {class_name: DUVArea, name: second, size: [300, 80]}]}";
    loader.LoadFromConfig(Vesk::ParseYaml(Vesk::String(description)));
    loader.ApplyGeometry(false);
    auto* dd = static_cast<UIDropdown*>(loader.GetComponent("dd"));
    ASSERT_NE(nullptr, dd);
    ASSERT_NE(nullptr, dynamic_cast<Duv::UIDropdownCLAdapter*>(dd->GetAdapter()));
    EXPECT_EQ(2, dd->GetAdapter()->GetCount());
    ASSERT_NE(nullptr, dd->GetPreview());
    EXPECT_EQ(Vesk::String("first"), dd->GetPreview()->GetName());
    Duv::Area* container = dd->GetListContainer();
    ASSERT_NE(nullptr, container);
    EXPECT_EQ(Vesk::String("where"), container->GetName());
    EXPECT_EQ(root.Get(), container->GetParent()) << "built under the loader's root";
    // The description names no draw layer for the container, so 7 is the value it gets by default.
    EXPECT_EQ(7, container->GetOwnDrawLayer());
    EXPECT_FALSE(container->IsVisible());
    // Centring is on when the description leaves valign_center out; the second description below
    // turns it off.
    EXPECT_TRUE(dd->GetCentreFlag());
    Frame();
    Click(*dd, 100, 100);
    ASSERT_TRUE(dd->IsOpen());
    EXPECT_EQ(180, dd->GetList()->GetCanvas()->GetHeight()) << "two rows of 90 from their descriptions";
    Frame();
    const Duv::Vec2f second = dd->GetList()->LocalToWorld(10, 130);
    dd->GetList()->HandleGesture(uitest::TapAt(second.x, second.y));
    EXPECT_EQ(Vesk::String("second"), dd->GetPreview()->GetName());

    loader.LoadFromConfig(Vesk::ParseYaml(Vesk::String(
        "{class_name: DUVUIDropdown, name: half, size: [300, 80], valign_center: false,"
        " items: [{class_name: DUVArea, size: [10, 10]}]}")));
    loader.ApplyGeometry(false);
    auto* half = static_cast<UIDropdown*>(loader.GetComponent("half"));
    // One item and no preview: the dropdown is still built, but its adapter reports itself invalid
    // and there is no preview to show.
    EXPECT_FALSE(half->GetAdapter()->IsValid()) << "items without previews";
    EXPECT_EQ(nullptr, half->GetPreview());
    EXPECT_EQ(0, half->GetCentreFlag());
}

TEST_F(DropdownTest, ADropdownFromADescriptionGoesWithItsTree)
{
    // Its adapter keeps a loader for rows it has not built yet (here: no
    // previews, no rows ever): that loader must not keep the tree.
    RefPtr<Duv::Area> tree(new Duv::Area(0, 0, 0, 255));
    // A soft reference does not keep the dropdown alive and reads as null once it is destroyed,
    // which is how the test sees the end of the tree.
    Vesk::SoftRef<Duv::Component> dropdown;
    {
        // The scope ends this loader before the tree is released, so only a loader kept by the
        // adapter could still hold the tree.
        Duv::ComponentsLoader loader;
        loader.SetRoot(tree);
        loader.LoadFromConfig(Vesk::ParseYaml(Vesk::String(
            "{class_name: DUVUIDropdown, name: dd, size: [300, 80],"
            " items: [{class_name: DUVArea, size: [10, 10]}]}")));
        loader.ApplyGeometry(false);
        dropdown = loader.GetComponent("dd");
        // Without this check the null expected at the end would also pass if the dropdown had
        // never been built.
        ASSERT_NE(nullptr, dropdown.Get());
    }
    tree.Reset();
    EXPECT_EQ(nullptr, dropdown.Get());
}

}  // namespace
