// The action menu's layout by its buttons and text, the look of disabled
// buttons, the joined reasons, and a click on a button travelling through
// the gesture router to the list's listener with the button as the choice.
#include "framework/ui/core/Label.h"
#include "framework/ui/core/UIEvent.h"
#include "framework/ui/lists/UIScrollList.h"
#include "game/table/menus/ActionMenu.h"
#include "tests/game/table/widgets/WidgetsFixture.h"


namespace {

using Vesk::RefPtr;
using Zov::ActionButton;
using Zov::ActionMenu;

// Stands in for the listener of the menu. A choice can arrive in two ways, as a select event of
// the list or as a tap on a button, and both end in Record, so a test reads one list of choices.
class ChoiceScene : public shelltest::TestScene {
public:
    // Takes nothing but the select event of a scroll list; for other senders and events it returns
    // false.
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override
    {
        if (!sender || !sender->IsKindOf("UIScrollList") || event->GetTypeName() != Duv::kUIOnSelectEvent)
            return false;
        auto* list = static_cast<Duv::UIScrollList*>(sender);
        // The event carries only the list, so the button is fetched from the list's adapter by the
        // selected index. The adapter hands out the menu's own button, which makes the cast below
        // valid.
        RefPtr<Duv::Component> view =
            list->GetAdapter()->GetItemView(list->GetSelectedIndex(), nullptr, nullptr, true);
        Record(static_cast<ActionButton*>(view.Get()));
        return true;
    }
    // A tap on an enabled button's body arrives with the button itself.
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override
    {
        auto* component = static_cast<Duv::Component*>(sender);
        // Taps on other components, and gestures other than a tap, go on to the base scene.
        if (!component || !component->IsKindOf("ActionButton") || !event->IsKindOf(Vesk::kTapGestureEvent))
            return shelltest::TestScene::OnEvent(sender, event);
        Record(static_cast<ActionButton*>(component));
        return true;
    }
    // Notes the command, with " disabled" behind it for a disabled button, so the expected text
    // tells which button was chosen and in what state.
    void Record(ActionButton* button)
    {
        chosen.push_back(std::string(button->command.CStr()) + (button->disabled ? " disabled" : ""));
    }
    std::vector<std::string> chosen;
};

class ActionMenuTest : public widgettest::WidgetsTest {
protected:
    void TearDown() override
    {
        // The target is set on the class and points to a scene of the test, so it is cleared
        // before the base class takes its parts down.
        ActionMenu::SetChoiceTarget(nullptr, nullptr);
        widgettest::WidgetsTest::TearDown();
    }
    // Makes a menu that is not built yet, with enabled buttons word0, word1 and so on and no
    // costs. Callers can still change it before they call Build, which works out the sizes.
    RefPtr<ActionMenu> Menu(int buttons, const char* description = "", const char* note = "")
    {
        RefPtr<ActionMenu> menu(new ActionMenu);
        menu->SetDescription(description);
        menu->SetNote(note);
        for (int i = 0; i < buttons; ++i)
            menu->AddButton(Vesk::String::Format("word%d", i), "", Vesk::String::Format("label %d", i), false);
        return menu;
    }
};

// The sizes hang together. The centre frame leaves 35 on both sides of the menu, 1100 - 2 * 35 =
// 1030, and a button is 100 narrower than the frame, 930. Four buttons of 135 with three gaps of 6
// give the list's height of 558, which is 140 less than the frame's 698.
TEST_F(ActionMenuTest, LayoutFollowsTheButtonCountAndText)
{
    UseDesignHeight(1536);
    RefPtr<ActionMenu> four = Menu(4);
    four->Build(false);
    EXPECT_EQ(1100, four->GetWidth());
    EXPECT_EQ(896, four->GetHeight());
    EXPECT_FALSE(four->GetTextLabel()) << "no text, no label";
    ASSERT_TRUE(four->GetCenterFrame());
    EXPECT_EQ(35, four->GetCenterFrame()->GetX());
    EXPECT_EQ(140, four->GetCenterFrame()->GetY());
    EXPECT_EQ(1030, four->GetCenterFrame()->GetWidth());
    EXPECT_EQ(698, four->GetCenterFrame()->GetHeight());
    EXPECT_EQ(558, four->GetButtonList()->GetHeight());
    for (const auto& button : four->GetButtons()) {
        EXPECT_EQ(930, button->GetWidth());
        EXPECT_EQ(135, button->GetHeight());
        ASSERT_TRUE(button->labelLabel);
        EXPECT_EQ(45, button->labelLabel->GetX());
        EXPECT_FALSE(button->costLabel);
    }
    EXPECT_EQ(four->GetTopFrame(), four->GetChildren().back().Get()) << "the top frame is drawn over the rest";

    RefPtr<ActionMenu> five = Menu(5);
    five->Build(false);
    // Four rows of 141 and half a button, 4 * 141 + 67.5 = 631.5, so the fifth button is cut in
    // half at the lower edge.
    EXPECT_FLOAT_EQ(631.5f, five->GetButtonList()->GetHeight()) << "from five buttons on the list scrolls";

    RefPtr<ActionMenu> bare = Menu(0);
    bare->Build(false);
    EXPECT_EQ(160, bare->GetHeight());
    EXPECT_FALSE(bare->GetCenterFrame());
    // With no buttons and no text a single child is left and the centre frame is not made.
    EXPECT_EQ(1u, bare->GetChildren().size());

    RefPtr<ActionMenu> noteOnly = Menu(0, "", "a note");
    noteOnly->Build(false);
    EXPECT_FALSE(noteOnly->GetTextLabel()) << "a note without a description is not shown";

    RefPtr<ActionMenu> text = Menu(0, "Some words", "more");
    text->Build(false);
    ASSERT_TRUE(text->GetTextLabel());
    EXPECT_GE(text->GetHeight(), 280);
    // Description and note are joined into one label with an empty line between them.
    EXPECT_EQ(Vesk::String("Some words<br /><br />more"), text->GetTextLabel()->GetText());

    RefPtr<ActionMenu> wide = Menu(1);
    wide->SetWide(true);
    wide->Build(false);
    EXPECT_EQ(1760, wide->GetWidth());
    // A button keeps the same distance to the menu's width as in the normal layout: 1760 - 1590 =
    // 170 = 1100 - 930.
    EXPECT_EQ(1590, wide->GetButtons()[0]->GetWidth());
}

// The widest cost text sets one column for the whole menu, so a button without a cost has its
// label moved as far as the others. With no costs at all the column is 0 wide and the label starts
// at 45, as in the layout test.
TEST_F(ActionMenuTest, CostColumnAlignsEveryLabelAndDisabledButtonsLookDisabled)
{
    UseDesignHeight(1536);
    RefPtr<ActionMenu> menu = Menu(0);
    menu->AddButton("a", "12", "with cost", false);
    RefPtr<ActionButton> plain = menu->AddButton("b", "", "without cost", false);
    // Adding a reason also disables the button; no separate call to SetDisabled is needed.
    plain->AddDisabledReason("first");
    EXPECT_EQ(96, plain->GetColor().a) << "dimmed at once";
    menu->Build(false);
    const float costWidth = menu->GetButtons()[0]->costLabel->GetTextSize().x;
    ASSERT_TRUE(menu->GetButtons()[0]->costLabel);
    EXPECT_FALSE(plain->costLabel) << "no cost text, no cost label";
    EXPECT_EQ(25, menu->GetButtons()[0]->costLabel->GetX());
    // The cost label spans the button less 25 on both sides, 930 - 50 = 880.
    EXPECT_EQ(880, menu->GetButtons()[0]->costLabel->GetWidth());
    EXPECT_EQ(costWidth + 45, menu->GetButtons()[0]->labelLabel->GetX());
    EXPECT_EQ(costWidth + 45, plain->labelLabel->GetX());
    EXPECT_EQ(255, menu->GetButtons()[0]->GetColor().a);
    // Build gives a disabled button its final look, 191 in place of the 96 it had since the reason
    // was added.
    EXPECT_EQ(191, plain->GetColor().a);
}

// Reasons add up in the order they were given. From the second on, each is set off by an empty
// line and led by the word for "also".
TEST_F(ActionMenuTest, DisabledTextJoinsTheReasons)
{
    ActionButton button(false);
    EXPECT_EQ(Vesk::String(""), button.GetDisabledText());
    button.SetDisabled();
    EXPECT_TRUE(button.disabled);
    EXPECT_EQ(Vesk::String(""), button.GetDisabledText()) << "marked disabled without a reason";
    button.AddDisabledReason("r1");
    button.AddDisabledReason("r2");
    // Without a game table the key stands for its text.
    EXPECT_EQ(Vesk::String("r1<br /><br />abdr-also r2"), button.GetDisabledText());
}

// A chosen disabled button shows its reasons in the menu; one without
// reasons shows nothing, and the next choice replaces the shown text.
TEST_F(ActionMenuTest, TheReasonsOfAChosenDisabledButtonAreShownInTheMenu)
{
    Vesk::RefPtr<ActionMenu> menu(new ActionMenu);
    menu->SetDescription("d");
    Vesk::RefPtr<ActionButton> silent = menu->AddButton("a", "", "A", false);
    silent->SetDisabled();
    Vesk::RefPtr<ActionButton> refused = menu->AddButton("b", "", "B", false);
    refused->AddDisabledReason("no room");
    menu->Build(false);
    menu->ShowDisabledText(silent.Get());
    EXPECT_FALSE(menu->GetDisabledTextArea()) << "nothing to say";
    menu->ShowDisabledText(refused.Get());
    ASSERT_TRUE(menu->GetDisabledTextArea());
    // The text is a child of the menu itself, which is why the count over the menu's children
    // below can prove that it was taken out.
    EXPECT_EQ(menu.Get(), menu->GetDisabledTextArea()->GetParent());
    EXPECT_GE(menu->GetDisabledTextArea()->GetY(), 0.0f);
    EXPECT_LE(menu->GetDisabledTextArea()->GetY() + menu->GetDisabledTextArea()->GetHeight(), menu->GetHeight())
        << "within the menu";
    menu->ShowDisabledText(silent.Get());
    EXPECT_FALSE(menu->GetDisabledTextArea()) << "replaced by nothing";
    size_t areas = 0;
    // The comparison adds 1 for each child of that name and 0 for the rest.
    for (const auto& child : menu->GetChildren()) areas += child->GetName() == "disabledText";
    EXPECT_EQ(0u, areas) << "the old text left the menu";
}

// The adapter reads the menu's buttons directly, so it works before Build. An index below 0 or
// equal to the count gives null, and a valid one gives the very button of the menu and not a copy.
TEST_F(ActionMenuTest, AdapterAndEnclosingMenu)
{
    RefPtr<ActionMenu> menu = Menu(2);
    Zov::ActionButtonListAdapter adapter(menu.Get());
    EXPECT_EQ(2, adapter.GetCount());
    EXPECT_FALSE(adapter.GetItemView(-1, nullptr, nullptr, false));
    EXPECT_FALSE(adapter.GetItemView(2, nullptr, nullptr, false));
    EXPECT_EQ(menu->GetButtons()[1].Get(), adapter.GetItemView(1, nullptr, nullptr, false).Get());
    menu->Build(false);
    EXPECT_EQ(menu.Get(), ActionMenu::FindEnclosing(menu->GetButtons()[0]));
    // The search starts with the component itself, so a menu is its own enclosing menu; a button
    // outside a menu finds none.
    EXPECT_EQ(menu.Get(), ActionMenu::FindEnclosing(menu.Get()));
    ActionButton loose(true);
    EXPECT_FALSE(ActionMenu::FindEnclosing(&loose));
    menu->Clear();
    EXPECT_TRUE(menu->GetButtons().empty());
    EXPECT_EQ(Vesk::String(""), menu->GetDescription());
}

// Checks the route from a click to the listener for an enabled and for a disabled button. The
// disabled one must arrive too, since the listener is the one to show its reasons.
TEST_F(ActionMenuTest, AClickOnAButtonReachesTheListenerAsThatButton)
{
    UseDesignHeight(1536);
    RefPtr<ChoiceScene> scene = ShowScene(new ChoiceScene);
    // The scene is given twice, once as the listener for the list's events and once as the target
    // for taps on a button.
    ActionMenu::SetChoiceTarget(static_cast<Duv::UIListener*>(scene.Get()), scene.Get());
    RefPtr<ActionMenu> menu = Menu(3);
    menu->GetButtons()[2]->AddDisabledReason("no");
    scene->GetRoot()->AddChild(menu);
    menu->SetPosition(400, 200);
    menu->Build(true);
    menu->EnableInput();
    Frames(30, 33);
    // Rows of 141 from the list's top at (400 + 35 + 50, 200 + 140 + 55).
    const float x = 400 + 35 + 50 + 400, top = 200 + 140 + 55;
    // With top at 395, the second button covers 536 to 671 and this click lands at 596. The next
    // one lands at 737, within the third button's 677 to 812.
    Click(x, top + 141 + 60);
    Click(x, top + 2 * 141 + 60);
    EXPECT_EQ((std::vector<std::string>{"word1", "word2 disabled"}), scene->chosen);
}

}  // namespace
