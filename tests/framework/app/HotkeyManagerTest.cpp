// Hotkeys from the hotkeys file, keyboard focus and Tab chains, typed text,
// tap bindings and tooltips.
#include <set>

#include "framework/ui/core/Area.h"
#include "framework/ui/core/Label.h"
#include "tests/framework/app/ShellFixture.h"

namespace {

using namespace shelltest;
using Duv::HotkeyBinding;
using Vesk::KeyEvent;

// Keys held down, for the bindings' modifier checks.
std::set<int32_t> g_down;
// HotkeyTest::SetUp hands this to the manager as its key reader, so the tests decide which
// modifiers count as held by filling g_down. It has to be a plain function over global state,
// since it is passed by address.
bool IsDown(int32_t key) { return g_down.count(key) != 0; }

// Letters run on from 23 for "a" and the main digits from 13 for "0", as the name table in the
// first test confirms. So kKeyS is 23 + 18 = 41 and kDigit5 is 13 + 5 = 18, while the keypad's 5
// has its own code, 59 + 5 = 64.
constexpr int32_t kTab = 2, kEnter = 4, kLeftShift = 5, kLeftControl = 6, kPadEnter = 71, kKeyS = 23 + ('s' - 'a');
constexpr int32_t kKeyL = 23 + ('l' - 'a'), kDigit5 = 13 + 5, kPad5 = 59 + 5, kF5 = 53;

// Code 0 means "no such key". The function keys are not one run: f1 to f10 take 49 to 58, then f11
// and f12 jump to 97 and 98, so a single base plus offset would give wrong codes for the last two.
TEST(HotkeyNamesTest, KeyNamesGiveThePlatformCodes)
{
    // The rows ending in 0 fix how strict the parser is: "A" fails because names are matched in
    // lower case, "aa" because a letter must stand alone, "f01" and "f5x" because the number after
    // f must be exact, and "ctrl" because a modifier has to say left or right.
    const struct {
        const char* name;
        int32_t code;
    } cases[] = {{"tab", 2},      {"backspace", 3},   {"enter", 4},   {"lshift", 5},     {"lctrl", 6},  {"space", 8},
                 {"larrow", 9},   {"uarrow", 10},     {"rarrow", 11}, {"darrow", 12},    {"0", 13},     {"9", 22},
                 {"a", 23},       {"z", 48},          {"f1", 49},     {"f10", 58},       {"f11", 97},   {"f12", 98},
                 {"lalt", 99},    {"rctrl", 100},     {"ralt", 101},  {"rshift", 102},   {"apostrophe", 109},
                 {"f13", 0},      {"f0", 0},          {"ctrl", 0},    {"", 0},           {"A", 0},      {"aa", 0},
                 {"f01", 0},      {"f5x", 0}};
    for (const auto& c : cases) EXPECT_EQ(c.code, HotkeyBinding::ParseKeyName(c.name)) << c.name;
}

// The modifiers end up as flags and the one remaining name as the key, in whatever order they are
// written. Upper case is accepted here although ParseKeyName refuses it, so the folding to lower
// case happens on the way from the shortcut to the key name.
TEST(HotkeyNamesTest, ShortcutsSetTheKeyAndTheModifiers)
{
    struct Expect {
        const char* shortcut;
        int32_t key;
        bool lctrl, rctrl, lshift, rshift, lalt, ralt;
    };
    // The six flags follow the order of the struct: left then right, for Ctrl, Shift and Alt. An
    // unknown key name gives key 0 but does not undo the modifiers read before it, as
    // "lctrl+nokey" shows.
    const Expect cases[] = {
        {"LCTRL+S", kKeyS, true, false, false, false, false, false},
        {"lctrl", kLeftControl, false, false, false, false, false, false},  // a lone modifier is the key
        {"lshift+lctrl+f5", kF5, true, false, true, false, false, false},
        {"rctrl+rshift+ralt+apostrophe", 109, false, true, false, true, false, true},
        {"lalt+enter", kEnter, false, false, false, false, true, false},
        {"a+b", 24, false, false, false, false, false, false},  // the last key wins
        {"lctrl+nokey", 0, true, false, false, false, false, false},
        {"", 0, false, false, false, false, false, false},
    };
    for (const Expect& c : cases) {
        // The node holds only a name and a shortcut, which is why the last two checks of the loop
        // can expect the defaults: no repeat and an empty category.
        Vesk::RefPtr<Vesk::Config> node(new Vesk::ConfigMapping);
        node->Set("name", new Vesk::ConfigScalar("save"));
        node->Set("shortcut", new Vesk::ConfigScalar(c.shortcut));
        const HotkeyBinding b = HotkeyBinding::FromConfig(*node);
        EXPECT_EQ(c.key, b.key) << c.shortcut;
        EXPECT_EQ(c.lctrl, b.leftControl) << c.shortcut;
        EXPECT_EQ(c.rctrl, b.rightControl) << c.shortcut;
        EXPECT_EQ(c.lshift, b.leftShift) << c.shortcut;
        EXPECT_EQ(c.rshift, b.rightShift) << c.shortcut;
        EXPECT_EQ(c.lalt, b.leftAlt) << c.shortcut;
        EXPECT_EQ(c.ralt, b.rightAlt) << c.shortcut;
        // Parsing must not write its lower-case form back: "LCTRL+S" has to come out of the
        // binding in capitals.
        EXPECT_STREQ(c.shortcut, b.shortcut.CStr()) << "the text is kept as written";
        EXPECT_STREQ("save", b.action.CStr());
        EXPECT_FALSE(b.repeat);
        EXPECT_TRUE(b.category.IsEmpty());
    }
}

// A tooltip names a key as it is printed on the keyboard, not by the name
// the hotkeys file writes it with.
TEST(HotkeyNamesTest, AShortcutReadsAsAPersonReadsTheKeys)
{
    // The side of a modifier is dropped for the reader, so lctrl shows as "Ctrl" and ralt as
    // "Alt". The parts keep their order and their plus signs, and an empty shortcut gives an empty
    // text.
    const struct {
        const char* shortcut;
        const char* shown;
    } cases[] = {{"rarrow", "Right arrow"}, {"larrow", "Left arrow"},  {"uarrow", "Up arrow"},
                 {"darrow", "Down arrow"},  {"lctrl+f", "Ctrl+F"},     {"LCTRL+S", "Ctrl+S"},
                 {"b", "B"},                {"space", "Space"},        {"enter", "Enter"},
                 {"rshift+ralt+f11", "Shift+Alt+F11"}, {"backspace", "Backspace"}, {"0", "0"},
                 {"", ""}};
    for (const auto& c : cases) EXPECT_STREQ(c.shown, HotkeyBinding::ReadableShortcut(c.shortcut).CStr()) << c.shortcut;
}

// Fixture for the tests that send keys through the game object. It supplies a hotkeys file with
// known bindings, a fake set of held keys and helpers that press a key or put an enabled widget on
// the scene.
class HotkeyTest : public ShownSceneTest {
protected:
    void BeforeGame() override
    {
        // Nine entries but eight names, since "confirm" comes twice. The later one moves it to
        // space, which leaves "enterkey" as the binding that answers to Enter. The quotes around 5
        // make it a string in YAML and not a number. Tests rely on these names and keys, so an
        // added entry also changes the count checked below.
        civtest::WriteFile(rom / "hotkeys.yaml",
                           "- {name: save, category: generic, shortcut: LCTRL+S}\n"
                           "- {name: confirm, category: generic, shortcut: enter}\n"
                           "- {name: five, shortcut: '5'}\n"
                           "- {name: scroll, shortcut: larrow, repeat: true}\n"
                           "- {name: letter, shortcut: l}\n"
                           "- {name: focused, category: focus, shortcut: f5}\n"
                           "- {name: tab, shortcut: tab}\n"
                           "- {name: confirm, category: generic, shortcut: space}\n"
                           "- {name: enterkey, shortcut: enter}\n");
    }
    void SetUp() override
    {
        ShownSceneTest::SetUp();
        // g_down is global and outlives a test, so modifiers held at the end of one would
        // otherwise still be down at the start of the next.
        g_down.clear();
        Hotkeys().SetKeyReader(&IsDown);
    }
    // A key pressed through the game object, then released.
    int32_t Press(int32_t key, std::initializer_list<int32_t> held = {})
    {
        // The held keys replace the whole set, so a plain Press(key) also lets go of the modifiers
        // of the call before. The pressed key itself is not put in the set, as the set stands for
        // the modifiers.
        g_down = std::set<int32_t>(held);
        // The result of the press is the one returned; the release that follows is sent so that
        // the key does not stay down, and its result is dropped.
        const int32_t result = game->OnKeyEvent(KeyEvent{key, 1});
        game->OnKeyEvent(KeyEvent{key, 0});
        return result;
    }
    // The enabled widget on the scene's root.
    RefPtr<TestWidget> AddWidget(const char* name, bool focusable = true, bool text = false)
    {
        // Focus is refused to a disabled widget, so the helper enables it. The scene's root and
        // the caller each hold a reference, and both have to go before the widget is destroyed.
        RefPtr<TestWidget> widget(new TestWidget(name, focusable, text));
        scene->GetRoot()->AddChild(widget);
        widget->Enable();
        return widget;
    }

};

// Bindings are keyed by name: a repeated name overwrites the earlier entry and does not add a
// second one, so the nine entries of the file give eight bindings.
TEST_F(HotkeyTest, TheFileIsReadOnceAndALaterEntryReplacesAnEarlierOne)
{
    const auto& bindings = Hotkeys().GetBindings();
    EXPECT_EQ(8u, bindings.size());
    const HotkeyBinding* confirm = Hotkeys().FindBinding("confirm");
    ASSERT_NE(nullptr, confirm);
    EXPECT_EQ(8, confirm->key) << "the second \"confirm\" (space) replaced the first";
    EXPECT_TRUE(Hotkeys().FindBinding("scroll")->repeat);
    EXPECT_EQ(nullptr, Hotkeys().FindBinding("missing"));
}

// A held modifier that the shortcut does not name blocks it just as a missing one does. "save" is
// LCTRL+S, so S alone and Ctrl+Shift+S both pass by and only the third press reaches the target.
TEST_F(HotkeyTest, ModifiersMustBeExactlyTheBindingsOnes)
{
    RefPtr<TestWidget> target = AddWidget("target");
    Hotkeys().BindHotkeyAction(target, "save", "push");
    EXPECT_EQ(Vesk::kKeyNotHandled, Press(kKeyS)) << "without Ctrl";
    EXPECT_EQ(Vesk::kKeyNotHandled, Press(kKeyS, {kLeftControl, kLeftShift})) << "Ctrl+Shift+S is another shortcut";
    EXPECT_EQ(Vesk::kKeyConsumed, Press(kKeyS, {kLeftControl}));
    EXPECT_EQ(std::vector<std::string>{"push"}, target->hotkeys);
}

// The keypad keys have codes of their own, 71 and 64, yet no binding in the file names them. They
// must be treated as 4 and 18 when bindings are looked up, which gives each action twice, in the
// order of the presses.
TEST_F(HotkeyTest, KeypadEnterAndKeypadDigitsFireTheMainKeysBindings)
{
    RefPtr<TestWidget> target = AddWidget("target");
    Duv::HotkeyManager& hotkeys = Hotkeys();
    hotkeys.BindHotkeyAction(target, "enterkey", "enter");
    hotkeys.BindHotkeyAction(target, "five", "five");
    for (int32_t key : {kEnter, kPadEnter, kDigit5, kPad5}) EXPECT_EQ(Vesk::kKeyConsumed, Press(key)) << key;
    EXPECT_EQ((std::vector<std::string>{"enter", "enter", "five", "five"}), target->hotkeys);
}

// Two results are told apart here: a binding with repeat set answers kKeyCaptured, an ordinary one
// kKeyConsumed. In both cases the text event that follows the key must not reach the focused box,
// or a shortcut would also type its letter.
TEST_F(HotkeyTest, ARepeatingBindingIsCapturedAndItsKeyTypesNothing)
{
    RefPtr<TestWidget> box = AddWidget("box", true, true);
    RefPtr<TestWidget> target = AddWidget("target");
    Hotkeys().BindHotkeyAction(target, "scroll", "scroll");
    Hotkeys().BindHotkeyAction(target, "letter", "letter");
    // The box lets its own shortcut keys through to the hotkeys.
    box->GetOwnHotkeys().push_back(HotkeyBinding("own", "generic", 9, box, false, false, false, false, false, false,
                                                 false));
    // A focused text box keeps keys from the general bindings unless they are in its own list.
    // Left arrow (9) and L are listed, so "scroll" and "letter" can still fire on the other
    // widget.
    box->GetOwnHotkeys().push_back(HotkeyBinding("own", "generic", kKeyL, box, false, false, false, false, false,
                                                 false, false));
    ASSERT_TRUE(box->SetFocused(true));
    EXPECT_EQ(1u, Hotkeys().GetKeyListenerCount());

    // The events are sent directly and not through Press, so that the text arrives while the key
    // is still down, with no release in between.
    EXPECT_EQ(Vesk::kKeyCaptured, game->OnKeyEvent(KeyEvent{9, 1})) << "repeat: held keys fire again";
    game->OnTextInput(Vesk::kTextTyped, "x", 1);
    EXPECT_EQ(Vesk::kKeyConsumed, game->OnKeyEvent(KeyEvent{kKeyL, 1}));
    game->OnTextInput(Vesk::kTextTyped, "l", 1);
    EXPECT_EQ("", box->typed) << "the keys that fired hotkeys typed nothing";
    // Only one text is swallowed for each key that fired. This one has no such key before it, so
    // it must be typed; a flag that stayed set would make the box deaf after a shortcut.
    game->OnTextInput(Vesk::kTextTyped, "q", 1);
    EXPECT_EQ("q", box->typed) << "the next text goes in again";
    EXPECT_EQ((std::vector<std::string>{"scroll", "letter"}), target->hotkeys);
}

// The counterpart of the test above: this box lists no keys of its own, so L is held back from the
// "letter" binding. The key event reports kKeyNotHandled and the letter arrives as text.
TEST_F(HotkeyTest, AFocusedInputBoxKeepsTheLettersItDoesNotBind)
{
    RefPtr<TestWidget> box = AddWidget("box", true, true);
    RefPtr<TestWidget> target = AddWidget("target");
    Hotkeys().BindHotkeyAction(target, "letter", "letter");
    ASSERT_TRUE(box->SetFocused(true));
    EXPECT_EQ(Vesk::kKeyNotHandled, game->OnKeyEvent(KeyEvent{kKeyL, 1}));
    game->OnTextInput(Vesk::kTextTyped, "l", 1);
    EXPECT_EQ("l", box->typed);
    EXPECT_TRUE(target->hotkeys.empty());

    // Losing the focus must also take the box off the key listeners. If it stayed there, L would
    // go on being withheld from the binding.
    ASSERT_TRUE(box->SetFocused(false));
    EXPECT_EQ(0u, Hotkeys().GetKeyListenerCount());
    EXPECT_EQ(Vesk::kKeyConsumed, Press(kKeyL)) << "out of focus the box keeps nothing";
    EXPECT_EQ(std::vector<std::string>{"letter"}, target->hotkeys);
}

// The category "focus" in the file makes the difference: "focused" has a target from the start,
// but F5 reaches it only once that target holds the focus.
TEST_F(HotkeyTest, FocusBindingsFireOnlyWhileTheirTargetIsInFocus)
{
    RefPtr<TestWidget> target = AddWidget("target");
    Hotkeys().BindHotkeyAction(target, "focused", "act");
    EXPECT_EQ(Vesk::kKeyNotHandled, Press(kF5));
    ASSERT_TRUE(target->SetFocused(true));
    EXPECT_EQ(Vesk::kKeyConsumed, Press(kF5));
    EXPECT_EQ(std::vector<std::string>{"act"}, target->hotkeys);
}

// The widgets of a focus group form the scene's chain, and Tab moves to the next one and wraps at
// the end. Tab answers kKeyCaptured when it walks a chain.
TEST_F(HotkeyTest, TabWalksTheCurrentScenesChainInFocusOrder)
{
    RefPtr<TestWidget> a = AddWidget("a"), b = AddWidget("b"), c = AddWidget("c"), outside = AddWidget("outside");
    // Added out of order: the chain sorts by focus order.
    c->SetFocusGroup(scene.Get(), 3);
    a->SetFocusGroup(scene.Get(), 1);
    b->SetFocusGroup(scene.Get(), 2);
    const std::vector<Duv::UIComponent*> chain{a.Get(), b.Get(), c.Get()};
    EXPECT_EQ(chain, *Hotkeys().GetFocusChain(scene.Get()));

    // Each row is the focus before Tab and after it. From c, the last, it wraps to a. With no
    // focus, or with the focus on a widget outside the chain, it starts at the first.
    const struct {
        TestWidget* focused;
        TestWidget* next;
    } cases[] = {{nullptr, a}, {a, b}, {b, c}, {c, a}, {outside, a}};
    for (const auto& step : cases) {
        if (step.focused) {
            ASSERT_TRUE(step.focused->SetFocused(true));
        } else {
            Hotkeys().ClearFocus(nullptr, false);
        }
        EXPECT_EQ(Vesk::kKeyCaptured, Press(kTab));
        EXPECT_EQ(step.next, Hotkeys().GetFocused()) << (step.focused ? step.focused->GetName().CStr() : "none");
    }
    EXPECT_TRUE(c->hotkeys.empty()) << "Tab moved the focus and fired no binding";

    // The chain is 1, 2, 3 and the middle widget is disabled, so Tab from a must land on c.
    b->Disable();
    ASSERT_TRUE(a->SetFocused(true));
    Press(kTab);
    EXPECT_EQ(c.Get(), Hotkeys().GetFocused()) << "a disabled widget leaves the chain";
}

// No widget joined a focus group here, so there is no chain to walk and Tab falls through to the
// bindings, answering kKeyConsumed like any other key.
TEST_F(HotkeyTest, TabWithoutAChainIsAnOrdinaryKey)
{
    RefPtr<TestWidget> target = AddWidget("target");
    Hotkeys().BindHotkeyAction(target, "tab", "tab");
    EXPECT_EQ(Vesk::kKeyConsumed, Press(kTab));
    EXPECT_EQ(std::vector<std::string>{"tab"}, target->hotkeys);
}

// SetTabScene makes Tab walk the chain of a scene that is not the current one, and null returns it
// to the current scene. The panel's widget has no parent: being enabled and in a focus group is
// enough for it to take the focus.
TEST_F(HotkeyTest, TheTabSceneOverridesTheCurrentScene)
{
    RefPtr<TestScene> panel(new TestScene);
    RefPtr<TestWidget> inPanel(new TestWidget("panel"));
    inPanel->Enable();
    inPanel->SetFocusGroup(panel.Get(), 0);
    RefPtr<TestWidget> inScene = AddWidget("scene");
    inScene->SetFocusGroup(scene.Get(), 0);
    Hotkeys().SetTabScene(panel);
    Press(kTab);
    EXPECT_EQ(inPanel.Get(), Hotkeys().GetFocused());
    Hotkeys().SetTabScene(nullptr);
    // The focus still rests on the panel's widget, which is not in this scene's chain, so Tab
    // starts at the chain's first widget.
    Press(kTab);
    EXPECT_EQ(inScene.Get(), Hotkeys().GetFocused());
}

// The block lasts exactly as long as the drag: the same key is left unhandled between RequestDrag
// and EndDrag and fires straight afterwards, with no need to bind it again.
TEST_F(HotkeyTest, NoHotkeyFiresWhileAComponentOfTheCurrentSceneIsDragged)
{
    RefPtr<TestWidget> target = AddWidget("target");
    Hotkeys().BindHotkeyAction(target, "letter", "letter");
    scene->RequestDrag(target, 10, 10);
    EXPECT_EQ(Vesk::kKeyNotHandled, Press(kKeyL));
    scene->EndDrag(nullptr);
    EXPECT_EQ(Vesk::kKeyConsumed, Press(kKeyL));
    EXPECT_EQ(std::vector<std::string>{"letter"}, target->hotkeys);
}

// AddHotkeyTap gives the binding to the first component and queues later ones. Adding b twice
// leaves one entry in the queue; a second entry would outlive b's removal from the front.
TEST_F(HotkeyTest, TapBindingsPassToTheWaitingComponentWhenTheFirstGoes)
{
    RefPtr<TestWidget> a = AddWidget("a"), b = AddWidget("b");
    a->SetPosition(100, 200);
    Hotkeys().AddHotkeyTap("letter", a, scene);
    Hotkeys().AddHotkeyTap("letter", b, scene);
    Hotkeys().AddHotkeyTap("letter", b, scene);
    EXPECT_EQ(1u, Hotkeys().FindBinding("letter")->waitingTapComponents.size()) << "a component waits once";
    EXPECT_EQ(Vesk::kKeyConsumed, Press(kKeyL));
    EXPECT_EQ(std::vector<std::string>{"TapGestureEvent"}, a->gestures);
    // The widget stands at 100, 200 and measures 100 by 50, so its middle is 100 + 50 = 150 and
    // 200 + 25 = 225.
    EXPECT_FLOAT_EQ(150, Hotkeys().FindBinding("letter")->tapEvent->x) << "the tap lands in the component's middle";
    EXPECT_FLOAT_EQ(225, Hotkeys().FindBinding("letter")->tapEvent->y);

    // Removing the holder promotes the waiting component, so the next press taps b while a's count
    // stays at one.
    Hotkeys().RemoveHotkeyTarget(a);
    Press(kKeyL);
    EXPECT_EQ(1u, a->gestures.size());
    EXPECT_EQ(std::vector<std::string>{"TapGestureEvent"}, b->gestures);
    EXPECT_EQ(Hotkeys().FindBindingForComponent(b), Hotkeys().FindBinding("letter"));
    EXPECT_EQ(nullptr, Hotkeys().FindBindingForComponent(a));
}

// Binding must not keep a component alive. Once the parent and the test have both let go, the
// binding reads null and its key counts as not handled.
TEST_F(HotkeyTest, AComponentDestroyedWhileBoundIsForgotten)
{
    RefPtr<TestWidget> a = AddWidget("a");
    Hotkeys().BindHotkeyTap("letter", a, scene);
    a->RemoveFromParent();
    a.Reset();
    EXPECT_EQ(nullptr, Hotkeys().FindBinding("letter")->tapComponent.Get());
    EXPECT_EQ(Vesk::kKeyNotHandled, Press(kKeyL)) << "a binding without its component fires nothing";
}

// A key does what a click does: a part that something covers (a viewer, a
// window over it) or that is hidden takes no tap from its key, and another
// binding of the key may answer instead.
TEST_F(HotkeyTest, ATapBindingFiresOnlyWhereAClickWouldReachItsComponent)
{
    RefPtr<TestWidget> a = AddWidget("a");
    a->SetPosition(300, 300);
    // The widget and the cover both accept taps, so the cover takes the click wherever it lies
    // over the widget. A frame is run after each change of the scene, before the key is pressed.
    a->AcceptGesture(Vesk::kTapGestureEvent);
    Hotkeys().BindHotkeyTap("letter", a, scene);
    Frame(0);
    EXPECT_EQ(Vesk::kKeyConsumed, Press(kKeyL));
    EXPECT_EQ(1u, a->gestures.size()) << "free: its key taps it";

    RefPtr<Duv::Area> cover(new Duv::Area(Duv::kBackgroundColor));
    cover->SetSize(2048, 1536);
    cover->AcceptGesture(Vesk::kTapGestureEvent);
    scene->GetRoot()->AddChild(cover);
    Frame(0);
    EXPECT_EQ(Vesk::kKeyNotHandled, Press(kKeyL)) << "covered";
    // The cover now ends at y = 300, just where the widget begins, so they touch without
    // overlapping and the key works again.
    cover->SetSize(2048, 300);
    Frame(0);
    EXPECT_EQ(Vesk::kKeyConsumed, Press(kKeyL)) << "a cover beside it leaves it free";
    EXPECT_EQ(2u, a->gestures.size());
    cover->RemoveFromParent();
    a->SetVisible(false);
    Frame(0);
    EXPECT_EQ(Vesk::kKeyNotHandled, Press(kKeyL)) << "hidden";
    EXPECT_EQ(2u, a->gestures.size());
}

// Deactivating the scene does not free the key: the press is still reported as consumed, so it
// goes no further, but no gesture reaches the component.
TEST_F(HotkeyTest, ABindingOfASuspendedSceneIsTakenButDeliversNothing)
{
    RefPtr<TestWidget> a = AddWidget("a");
    Hotkeys().BindHotkeyTap("letter", a, scene);
    scene->Deactivate();
    EXPECT_EQ(Vesk::kKeyConsumed, Press(kKeyL));
    EXPECT_TRUE(a->gestures.empty());
}

TEST_F(HotkeyTest, ARemovedSceneTakesItsTapsChainAndTooltipsAlong)
{
    RefPtr<TestWidget> a = AddWidget("a");
    a->SetFocusGroup(scene.Get(), 0);
    Hotkeys().BindHotkeyTap("letter", a, scene);
    Hotkeys().AddFocusTarget("tip", a, scene, 1000);
    Hotkeys().AddHotkeyComponent(a, scene);
    // Replacing the root scene and running a frame completes the removal. The test still holds a
    // reference to the widget, so the entries must go because the scene was removed and not
    // because the component died.
    game->SetRootScene(new TestScene);
    Frame(0);
    EXPECT_EQ(nullptr, Hotkeys().FindBinding("letter")->tapScene.Get());
    EXPECT_EQ(nullptr, Hotkeys().GetFocusChain(scene.Get()));
    EXPECT_EQ(0u, Hotkeys().GetTooltipEntryCount());
}

// Bindings in a widget's focus list join the manager's list when it takes the focus and leave with
// it. They share a target and a category, so they must be told apart by name, or the second would
// replace the first.
TEST_F(HotkeyTest, AWidgetsFocusBindingsAreAllKeptWhileItHasTheFocus)
{
    RefPtr<TestWidget> box = AddWidget("box");
    auto& focus = box->GetFocusHotkeys();
    focus.push_back(HotkeyBinding("submit", "focus", kEnter, box, false, false, false, false, false, false, false));
    focus.push_back(HotkeyBinding("cancel", "focus", 1, box, false, false, false, false, false, false, false));
    const size_t before = Hotkeys().GetBindings().size();
    ASSERT_TRUE(box->SetFocused(true));
    EXPECT_EQ(before + 2, Hotkeys().GetBindings().size()) << "two bindings of one widget both stay";
    EXPECT_EQ(Vesk::kKeyConsumed, Press(1));
    EXPECT_EQ(Vesk::kKeyConsumed, Press(kEnter));
    EXPECT_EQ((std::vector<std::string>{"cancel", "submit"}), box->hotkeys);
    ASSERT_TRUE(box->SetFocused(false));
    EXPECT_EQ(before, Hotkeys().GetBindings().size()) << "and both go with the focus";
}

// With true, UnregisterHotkeys removes only the "focus" binding. With false it removes the
// "generic" one too, while "other" stays in the list with its target cleared: three added, two
// taken away.
TEST_F(HotkeyTest, UnregisteringKeepsOtherCategoriesWithoutTheirTarget)
{
    RefPtr<TestWidget> w = AddWidget("w");
    Hotkeys().RegisterHotkeys(w, {HotkeyBinding("g", "generic", 30, w, false, false, false, false, false, false, false),
                                  HotkeyBinding("f", "focus", 31, w, false, false, false, false, false, false, false),
                                  HotkeyBinding("o", "other", 32, w, false, false, false, false, false, false, false)});
    const size_t all = Hotkeys().GetBindings().size();
    Hotkeys().UnregisterHotkeys(w, true);
    EXPECT_EQ(all - 1, Hotkeys().GetBindings().size()) << "focus only";
    Hotkeys().UnregisterHotkeys(w, false);
    EXPECT_EQ(all - 2, Hotkeys().GetBindings().size());
    EXPECT_EQ(nullptr, Hotkeys().FindBindingForComponent(w)) << "the other category lost its target";
}

// SetFocused reports a refusal by returning false. ClearFocus with a widget acts only for the one
// that holds the focus, so a late call from another cannot take it away.
TEST_F(HotkeyTest, OnlyEnabledWidgetsTakeTheFocus)
{
    RefPtr<TestWidget> w = AddWidget("w");
    w->Disable();
    EXPECT_FALSE(w->SetFocused(true));
    EXPECT_EQ(nullptr, Hotkeys().GetFocused());
    w->Enable();
    EXPECT_TRUE(w->SetFocused(true));
    EXPECT_FALSE(Hotkeys().ClearFocus(AddWidget("other"), false)) << "another widget cannot clear it";
    EXPECT_EQ(w.Get(), Hotkeys().GetFocused());
}

TEST_F(HotkeyTest, AKeyboardHeightAboveAHundredMovesTheOffset)
{
    // Above 100 the offset is the height plus 20, so 300 gives 320. At 100 or less nothing is
    // changed: the first two steps keep the initial 0 and the 80 after 300 keeps 320. The order of
    // the steps matters for this reason.
    const struct {
        float height;
        float offset;
    } steps[] = {{50, 0}, {100, 0}, {300, 320}, {80, 320}, {400, 420}};
    for (const auto& s : steps) {
        game->OnVirtualKeyboardHeight(s.height);
        EXPECT_FLOAT_EQ(s.offset, Hotkeys().GetKeyboardOffset()) << s.height;
    }
}

// --- tooltips -------------------------------------------------------------------------------------

class TooltipTest : public HotkeyTest {
protected:
    // Puts an empty label and a faked pointer in place of the real ones, then adds a button that
    // accepts hovering. The label gets no parent here, as showing the tooltip attaches it and
    // hiding detaches it.
    void SetUp() override
    {
        HotkeyTest::SetUp();
        label = new Duv::BMLabel(nullptr, 0, 0, 400, 80, "", false);
        Hotkeys().SetTooltipLabel(label, 10, 5, 10, 5);
        Hotkeys().SetPointerReader([](int32_t& x, int32_t& y) {
            x = pointerX;
            y = pointerY;
        });
        button = AddWidget("button");
        button->SetPosition(500, 600);
        button->AcceptGesture(Vesk::kMouseoverGestureEvent);
    }
    void Hover(const char* phase)
    {
        // The event goes straight to the scene with the button as its component, so a hover starts
        // or ends without moving the faked pointer.
        RefPtr<Vesk::MouseoverGestureEvent> event(new Vesk::MouseoverGestureEvent);
        event->SetType(phase);
        scene->OnEvent(button.Get(), event.Get());
    }
    // Static so that the pointer reader, a lambda without captures, can reach them. They keep
    // their values from test to test, so a test that moves the pointer has to put it back.
    static int32_t pointerX, pointerY;
    RefPtr<Duv::BMLabel> label;
    RefPtr<TestWidget> button;
};
// This point lies inside the button, which starts at 500, 600, so by default the tooltip is placed
// by the pointer.
int32_t TooltipTest::pointerX = 520, TooltipTest::pointerY = 610;

// The delay is counted in frame time: three frames of 300 ms make 900, and the next 100 reach
// exactly the 1000 asked for, which is enough to show it.
TEST_F(TooltipTest, ATooltipShowsAfterItsDelayAndGoesWhenThePointerLeaves)
{
    Hotkeys().AddFocusTarget("Log", button, scene, 1000);
    Hover(Vesk::kMouseoverStartGestureEvent);
    Frames(3, 300);
    EXPECT_EQ(nullptr, Hotkeys().GetShownTooltip()) << "900 ms";
    Frame(100);
    ASSERT_EQ(label.Get(), Hotkeys().GetShownTooltip());
    EXPECT_EQ(scene->GetRoot(), label->GetParent());
    // The label's left edge is at the pointer's x, and its top is 15 below the pointer: 610 + 15 =
    // 625.
    EXPECT_FLOAT_EQ(520, label->GetX()) << "under the pointer";
    EXPECT_FLOAT_EQ(625, label->GetY());
    EXPECT_EQ(7, label->GetOwnDrawLayer());
    Hover(Vesk::kMouseoverEndGestureEvent);
    EXPECT_EQ(nullptr, Hotkeys().GetShownTooltip());
    EXPECT_EQ(nullptr, label->GetParent());
}

// The pointer that rested on a button gets no end of hover when the button
// goes from under it: the tooltip goes with the button at the next frame.
TEST_F(TooltipTest, ATooltipGoesWithItsComponent)
{
    // Three ways for a button to vanish without an end of hover. The last one hides only the
    // parent, so checking the button's own visibility is not enough.
    const struct {
        const char* how;
        void (*take)(TestWidget& button);
    } cases[] = {{"hidden", [](TestWidget& b) { b.SetVisible(false); }},
                 {"taken off", [](TestWidget& b) { b.RemoveFromParent(); }},
                 {"its parent hidden", [](TestWidget& b) { b.GetParent()->SetVisible(false); }}};
    for (const auto& c : cases) {
        RefPtr<Duv::Component> holder(new Duv::Component);
        scene->GetRoot()->AddChild(holder);
        holder->AddChild(button);
        Hotkeys().AddFocusTarget("Log", button, scene, 0);
        Hover(Vesk::kMouseoverStartGestureEvent);
        Frame(1);
        ASSERT_EQ(label.Get(), Hotkeys().GetShownTooltip()) << c.how;
        // A second frame with nothing changed guards against a check that drops a tooltip too
        // eagerly.
        Frame(1);
        EXPECT_EQ(label.Get(), Hotkeys().GetShownTooltip()) << "it stays while the button is there";
        c.take(*button);
        Frame(1);
        EXPECT_EQ(nullptr, Hotkeys().GetShownTooltip()) << c.how;
        EXPECT_EQ(nullptr, label->GetParent()) << c.how;
        // Undoes what the case did, so that the next one starts with a visible button and a fresh
        // holder.
        holder->RemoveFromParent();
        button->RemoveFromParent();
        button->SetVisible(true);
    }
}

TEST_F(TooltipTest, APartRegisteredAgainKeepsOneTooltipWithTheNewestText)
{
    // A display refreshed many times registers its parts every time.
    for (const char* text : {"Show the log", "Show the log", "Hide the log"}) {
        // Registering the same component again replaces its text and does not add an entry. The
        // tooltip and the highlight registration also share that entry, hence one after three
        // rounds of both calls.
        Hotkeys().AddFocusTarget(text, button, scene, 1000);
        Hotkeys().AddHotkeyComponent(button, scene);
    }
    EXPECT_EQ(1u, Hotkeys().GetTooltipEntryCount());
    Hover(Vesk::kMouseoverStartGestureEvent);
    Frames(4, 300);
    ASSERT_EQ(label.Get(), Hotkeys().GetShownTooltip());
    EXPECT_EQ(std::string("Hide the log"), label->GetText().CStr());
}

TEST_F(TooltipTest, TheTooltipNamesTheComponentsHotkey)
{
    // The @ in the hint stands for the key's readable name, so "Shift+@" with L becomes [Shift+L].
    // An empty hint shows the key alone, an empty text drops the line break, and without a binding
    // the hint is left out altogether.
    const struct {
        const char* text;
        const char* hint;
        bool bound;
        const char* shown;
    } cases[] = {{"Log", "Shift+@", true, "Log<br/>[Shift+L]"},
                 {"", "Shift+@", true, "[Shift+L]"},
                 {"Log", "", true, "Log<br/>[L]"},
                 {"Log", "Shift+@", false, "Log"}};
    for (const auto& c : cases) {
        RefPtr<TestWidget> w = AddWidget("w");
        w->SetPosition(1000, 1000);
        if (c.bound) Hotkeys().BindHotkeyTap("letter", w, scene);
        Hotkeys().AddFocusTargetWithText(c.text, c.hint, w, scene, 10);
        // Hover always speaks for the fixture's button, so the event for this widget is built by
        // hand.
        RefPtr<Vesk::MouseoverGestureEvent> event(new Vesk::MouseoverGestureEvent);
        event->SetType(Vesk::kMouseoverStartGestureEvent);
        scene->OnEvent(w.Get(), event.Get());
        Frame(20);
        ASSERT_EQ(label.Get(), Hotkeys().GetShownTooltip()) << c.shown;
        EXPECT_STREQ(c.shown, label->GetText().CStr());
        // The pointer is at 520, 610, outside this widget at 1000, 1000. The place comes from the
        // widget's size of 100 by 50 instead: 1000 + 50 for both coordinates.
        EXPECT_FLOAT_EQ(1050, label->GetX()) << "the pointer is elsewhere: the component's bottom middle";
        EXPECT_FLOAT_EQ(1050, label->GetY());
        Hotkeys().HideTooltip();
        // Gives the "letter" binding up again, so that the next widget starts without a previous
        // holder.
        Hotkeys().RemoveHotkeyTarget(w);
    }
}

// Below the pointer the label would start at 1530 + 15 = 1545, already past the screen's 1536, and
// it would also run over the right edge. It is pushed back until its right and bottom edges meet
// those of the 2048 by 1536 screen.
TEST_F(TooltipTest, ATooltipStaysOnTheScreen)
{
    pointerX = 2040;
    pointerY = 1530;
    button->SetPosition(2000, 1500);
    Hotkeys().AddFocusTarget("Log", button, scene, 0);
    Hover(Vesk::kMouseoverStartGestureEvent);
    Frame(1);
    ASSERT_EQ(label.Get(), Hotkeys().GetShownTooltip());
    EXPECT_FLOAT_EQ(2048 - label->GetWidth(), label->GetX());
    EXPECT_FLOAT_EQ(1536 - label->GetHeight(), label->GetY());
    // Restores the shared pointer position that the other tooltip tests count on.
    pointerX = 520;
    pointerY = 610;
}

// AddHotkeyComponent alone, without any tooltip text, is enough for the highlight to follow the
// hover. After RemoveHotkeyComponent the same hover leaves the button as it is.
TEST_F(TooltipTest, HoverListedComponentsAreHighlighted)
{
    Hotkeys().AddHotkeyComponent(button, scene);
    Hover(Vesk::kMouseoverStartGestureEvent);
    EXPECT_TRUE(button->HasEffect(Duv::kEffectHighlight));
    Hover(Vesk::kMouseoverEndGestureEvent);
    EXPECT_FALSE(button->HasEffect(Duv::kEffectHighlight));
    Hotkeys().RemoveHotkeyComponent(button, scene);
    Hover(Vesk::kMouseoverStartGestureEvent);
    EXPECT_FALSE(button->HasEffect(Duv::kEffectHighlight));
}

}  // namespace
