// Check boxes (toggling on a release over them, icons in front of the text,
// their keys) and combo boxes (suggestions shown while typing, cleared with
// the text, picked into the box).
#include "engine/app/render/Texture.h"
#include "engine/app/resources/ResTexture.h"
#include "engine/core/Config.h"
#include "framework/ui/loader/ComponentsLoader.h"
#include "framework/ui/widgets/UICheckBox.h"
#include "framework/ui/widgets/UIComboBox.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/framework/ui/widgets/WidgetTestSupport.h"

namespace {

using Duv::UICheckBox;
using Duv::UIComboBox;
using Vesk::RefPtr;

// Drives both widgets with made-up gestures and text changes, and reads the result from their
// state and from the events recorded by the listener. Both stand at (100, 100) and are 400 x 60
// unless a test resizes them, so the point (150, 130) is inside and x = 900 is far outside.
class CheckAndComboBoxTest : public uitest::WidgetTest {
protected:
    // Registers a white 8 x 8 texture under the name, so that icons can be found by it without
    // image files.
    void Image(const char* name)
    {
        civtest::SolidImage pixels(8, 8, 0xFFFFFFFF);
        resources.Add(Vesk::CreateResTexture(RefPtr<Vesk::Texture>(new Vesk::Texture(pixels.desc)), name));
    }
    // The listener is attached before the box is returned, so no toggle made by a test is missed.
    UICheckBox* Box()
    {
        auto* box = Add(new UICheckBox("Remember me", UICheckBox::kFitNone, nullptr));
        box->SetName("check");
        box->SetPosition(100, 100);
        box->SetSize(400, 60);
        events.Listen(*box, {Duv::kUICheckBoxEvent});
        Frame();
        return box;
    }
    // A combo box "combo" at (100, 100), 400 x 60, with the suggestions.
    UIComboBox* Combo(std::vector<Vesk::String> suggestions)
    {
        auto* combo = Add(new UIComboBox("Find", 255, 255, 255, 255, UIComboBox::kFitNone, nullptr));
        combo->SetName("combo");
        combo->SetPosition(100, 100);
        combo->SetSize(400, 60);
        // Kept in the fixture too, so a test can add suggestions or count them after the box has
        // been given the adapter.
        adapter = new Duv::UIStringAdapter(suggestions, nullptr);
        combo->SetAdapter(adapter);
        events.Listen(*combo, {Duv::kUIOnSelectEvent});
        Frame();
        return combo;
    }
    // The text and cursor are put into the platform's input method first, then the box is told
    // that the text changed. The cursor is a byte count, which equals the character count for the
    // plain ASCII used here.
    void Type(UIComboBox& combo, const char* text)
    {
        s3eIMESetText(text);
        s3eIMESetInt(S3E_IME_CURSOR, int(std::strlen(text)));
        combo.OnKeyInput(Duv::UIInputBox::kKeyTextChanged, "", 0);
    }
    RefPtr<Duv::UIStringAdapter> adapter;
};

TEST_F(CheckAndComboBoxTest, ACheckBoxTogglesOnlyWhenReleasedOverIt)
{
    UICheckBox* box = Box();
    EXPECT_TRUE(box->IsEnabled());
    box->HandleGesture(uitest::DragAt(Vesk::kDragStartGestureEvent, 150, 130));
    EXPECT_TRUE(box->IsPressed());
    // The press began inside but ends at x = 900, beyond the right edge at 500, so the state stays
    // and no event is sent.
    box->HandleGesture(uitest::DragAt(Vesk::kDragEndGestureEvent, 900, 130));
    EXPECT_FALSE(box->IsPressed());
    EXPECT_FALSE(box->IsChecked());
    EXPECT_TRUE(events.Take().empty());
    Click(*box, 150, 130);
    EXPECT_TRUE(box->IsChecked()) << "a box without icons toggles too";
    Click(*box, 150, 130);
    EXPECT_FALSE(box->IsChecked());
    // One event for each of the two clicks, whether the box was turned on or off.
    EXPECT_EQ((std::vector<std::string>{"check: UICheckBoxEvent", "check: UICheckBoxEvent"}), events.Take());
    EXPECT_TRUE(box->HandleGesture(uitest::TapAt(150, 130))) << "taps stop at the box";
    box->Disable();
    // A disabled box no longer accepts drag gestures, the kind that toggles it.
    EXPECT_FALSE(box->AcceptsGesture(Vesk::kDragGestureEvent, 0, 0));
}

TEST_F(CheckAndComboBoxTest, IconsStandBeforeTheTextAndFollowTheState)
{
    Image("ui/off.png");
    Image("ui/on.png");
    Image("ui/off2.png");
    UICheckBox* box = Box();
    box->SetIconLabelOffset(10);
    // The square image is scaled to the box height, giving 60 x 60. With the offset of 10 the
    // label starts at 70 and keeps 400 - 70 = 330 of the width.
    box->SetIcons("ui/off.png", "ui/on.png");
    const size_t children = box->GetChildCount();
    Duv::Area* off = box->GetUncheckedIcon();
    ASSERT_NE(nullptr, off);
    EXPECT_EQ(60, off->GetWidth());
    EXPECT_EQ(60, off->GetHeight());
    EXPECT_EQ(70, box->GetLabel()->GetX()) << "moved right by the icon and the offset";
    EXPECT_EQ(330, box->GetLabel()->GetWidth());
    EXPECT_TRUE(off->IsVisible());
    EXPECT_FALSE(box->GetCheckedIcon()->IsVisible());
    Click(*box, 150, 130);
    EXPECT_FALSE(off->IsVisible());
    EXPECT_TRUE(box->GetCheckedIcon()->IsVisible());

    // A second call changes the textures of the existing icon areas, so pointers to them stay
    // valid.
    box->SetIcons("ui/off2.png", "ui/on.png");
    EXPECT_EQ(children, box->GetChildCount()) << "setting icons again adds no children";
    EXPECT_EQ(off, box->GetUncheckedIcon());
    EXPECT_EQ(Duv::LoadImage("ui/off2.png"), off->GetTexture());

    Duv::ComponentsLoader loader;
    loader.SetRoot(root);
    // The state comes from the config alone: with checked: true the checked icon must show without
    // any click.
    loader.LoadFromConfig(Vesk::ParseYaml(Vesk::String(
        "{class_name: DUVUICheckBox, name: c, size: [300, 50], icons: [ui/off.png, ui/on.png], checked: true}")));
    loader.ApplyGeometry(false);
    // The cast keeps a null pointer null, so the check below still catches a missing component.
    auto* loaded = static_cast<UICheckBox*>(loader.GetComponent("c"));
    ASSERT_NE(nullptr, loaded);
    EXPECT_TRUE(loaded->IsChecked());
    EXPECT_TRUE(loaded->GetCheckedIcon()->IsVisible());
}

TEST_F(CheckAndComboBoxTest, SuggestionsShowWhileTypingAndGoWithTheText)
{
    UIComboBox* combo = Combo({"alpha", "alpine", "bravo"});
    Duv::UIScrollList* list = combo->GetList();
    EXPECT_FALSE(list->IsVisible());
    combo->SetFocused(true);
    Type(*combo, "a");
    EXPECT_TRUE(list->IsVisible()) << "the first character opens the list";
    EXPECT_EQ(60, list->GetY()) << "below the box";
    // The list hangs below the box, outside its own 60 units. Extending the touch area by the
    // list's height lets taps there reach the box, and it must return to zero when the list
    // closes.
    EXPECT_EQ(list->GetHeight(), combo->GetExtensionBottom()) << "taps on the list count as taps on the box";
    EXPECT_EQ(0, combo->GetExtensionTop());

    Type(*combo, "");
    EXPECT_FALSE(list->IsVisible());
    EXPECT_EQ(0, combo->GetExtensionBottom());
    // The three suggestions are gone from the adapter itself, not just hidden, so they have to be
    // added again for the next text.
    EXPECT_EQ(0, adapter->GetCount()) << "clearing the text empties the suggestions";
}

TEST_F(CheckAndComboBoxTest, PickingASuggestionFillsTheBox)
{
    // The box starts without suggestions; they are added after the typing, as when they arrive
    // later, and the list must still open.
    UIComboBox* combo = Combo({});
    combo->SetFocused(true);
    Type(*combo, "al");
    adapter->AddStrings({"alpha", "alpine"}, false);
    Duv::UIScrollList* list = combo->GetList();
    ASSERT_TRUE(list->IsVisible());
    EXPECT_EQ(200, list->GetHeight()) << "as high as its two rows";
    Frame();
    // Rows are 100 high, so y = 150 in the list falls in the second one, "alpine". The tap needs
    // world coordinates, hence the conversion.
    const Duv::Vec2f row = list->LocalToWorld(50, 150);
    list->HandleGesture(uitest::TapAt(row.x, row.y));
    EXPECT_EQ(Vesk::String("alpine"), combo->GetText());
    EXPECT_FALSE(combo->IsInFocus());
    EXPECT_FALSE(list->IsVisible());
    EXPECT_EQ(0, combo->GetExtensionBottom());
    EXPECT_EQ((std::vector<std::string>{"combo: UIOnSelectEvent"}), events.Take());
}

TEST_F(CheckAndComboBoxTest, TheListIsCutToFourAndThreeQuarterBoxes)
{
    std::vector<Vesk::String> many;
    for (int i = 0; i < 10; ++i) many.push_back(Vesk::String::Format("item %d", i));
    UIComboBox* combo = Combo({});
    combo->SetSize(400, 100);
    combo->SetFocused(true);
    Type(*combo, "i");
    adapter->AddStrings(many, false);
    // The canvas keeps the full height of ten rows, 10 * 100, while the visible list is cut to
    // 4.75 * 100 = 475 and scrolls over the rest.
    EXPECT_EQ(1000, combo->GetList()->GetCanvas()->GetHeight());
    EXPECT_FLOAT_EQ(475, combo->GetList()->GetHeight());
    EXPECT_EQ(400, combo->GetList()->GetWidth());
    combo->SetListSide(UIComboBox::kListAbove);
    combo->UpdateEnabledState();
    // The list's bottom edge meets the top of the box, so y is minus its height, and the touch
    // extension moves from the bottom to the top.
    EXPECT_FLOAT_EQ(-475, combo->GetList()->GetY()) << "opened above the box";
    EXPECT_FLOAT_EQ(475, combo->GetExtensionTop());
    EXPECT_EQ(0, combo->GetExtensionBottom());
}

}  // namespace
