// The widget base: named events and their listeners, enabling, focus
// through the focus service, the keys a widget keeps, and how a hotkey
// binding matches a key press.
#include <algorithm>

#include "framework/ui/core/UIComponent.h"
#include "tests/framework/ui/UITestSupport.h"

namespace {

using Duv::HotkeyBinding;
using Duv::UIComponent;
using Vesk::RefPtr;

using Log = std::vector<std::string>;

class Widget : public UIComponent {
public:
    Widget(Log& log, const char* name, bool focusable = false) : m_log(log), m_focusable(focusable) { SetName(name); }
    bool IsFocusable() const override { return m_focusable; }
    void UpdateEnabledState() override { m_log.push_back(std::string(GetName().CStr()) + (IsEnabled() ? " on" : " off")); }
    bool OnUIEvent(Duv::Component*, Vesk::GestureEvent* event) override
    {
        m_log.push_back(std::string(GetName().CStr()) + " got " + event->GetTypeName());
        return true;
    }

private:
    Log& m_log;
    bool m_focusable;
};

// Logs first, then runs the optional onEvent hook, then returns its fixed answer. The hook lets a
// test change the listener list in the middle of a send.
class Listener : public Duv::UIListener {
public:
    Listener(Log& log, std::string name, bool answer) : m_log(log), m_name(std::move(name)), m_answer(answer) {}
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override
    {
        m_log.push_back(m_name + " heard " + event->GetTypeName());
        if (onEvent) onEvent();
        return m_answer;
    }
    std::function<void()> onEvent;

private:
    Log& m_log;
    std::string m_name;
    bool m_answer;
};

// The focus rules of the hotkey and focus manager, as the widgets rely on them.
class FakeFocus : public Duv::FocusService {
public:
    explicit FakeFocus(Log& log) : m_log(log) { Duv::SetFocusService(this); }
    ~FakeFocus() override { Duv::SetFocusService(nullptr); }
    UIComponent* GetFocused() const override { return focused; }
    bool SetFocus(UIComponent* widget, int32_t) override
    {
        // Being enabled is the one condition here; IsFocusable is not asked, which is how the
        // plain box in the focus test can take the focus.
        if (!widget->IsEnabled()) return false;
        // The old holder is cleared loudly, so it loses its focus hotkeys and is notified before
        // the new widget takes over.
        if (focused) ClearFocus(focused, false);
        // Set before the callbacks below, so a widget that asks for the focused one during
        // OnFocusChanged already finds itself.
        focused = widget;
        RegisterHotkeys(widget, widget->GetFocusHotkeys());
        widget->OnFocusChanged();
        widget->UpdateEnabledState();
        return true;
    }
    bool ClearFocus(UIComponent* widget, bool quiet) override
    {
        // A null widget means whoever has the focus; any other widget has to be the focused one,
        // or nothing changes and the answer is false.
        if (!focused || (widget && widget != focused)) return false;
        UIComponent* was = focused;
        // Cleared before the callbacks, so the widget sees itself as unfocused while it reacts. A
        // quiet call stops here and leaves hotkeys and state alone.
        focused = nullptr;
        if (!quiet) {
            UnregisterHotkeys(was, true);
            was->OnFocusChanged();
            was->UpdateEnabledState();
        }
        return true;
    }
    void AddToFocusChain(UIComponent* widget, const void*) override { m_log.push_back(Name(widget) + " chained"); }
    void RemoveFromFocusChain(UIComponent* widget, const void*) override { m_log.push_back(Name(widget) + " unchained"); }
    void RegisterHotkeys(UIComponent* widget, const std::vector<HotkeyBinding>& b) override
    {
        m_log.push_back(Name(widget) + " registers " + std::to_string(b.size()));
    }
    void UnregisterHotkeys(UIComponent* widget, bool focusOnly) override
    {
        m_log.push_back(Name(widget) + " unregisters" + (focusOnly ? " focus" : ""));
    }
    void ForgetWidget(UIComponent* widget) override
    {
        m_log.push_back(Name(widget) + " forgotten");
        // The pointer does not own the widget, so it must be dropped when that widget goes away.
        if (focused == widget) focused = nullptr;
    }
    static std::string Name(UIComponent* w) { return w->GetName().CStr(); }

    UIComponent* focused = nullptr;

private:
    Log& m_log;
};

class UIComponentTest : public uitest::UITest {
protected:
    void TearDown() override
    {
        // Widgets keep a reference to log, which belongs to this class and is destroyed before the
        // members of the base class. Releasing the tree here keeps the widgets from outliving it.
        root.Reset();
        uitest::UITest::TearDown();
    }
    Log log;
};

TEST_F(UIComponentTest, EventsReachEveryListenerRegisteredWhenSent)
{
    RefPtr<Widget> w(new Widget(log, "w"));
    Duv::UIOnFocusEvent event;
    EXPECT_FALSE(w->SendEvent(Duv::kUIOnFocusEvent, &event));
    EXPECT_TRUE(w->HasListenerList(Duv::kUIOnFocusEvent)) << "an empty list is made for the name";

    Listener a(log, "a", false), b(log, "b", true), c(log, "c", true), late(log, "late", true);
    w->AddListener(Duv::kUIOnFocusEvent, &a);
    w->AddListener(Duv::kUIOnFocusEvent, &a);
    w->AddListener(Duv::kUIOnFocusEvent, &b);
    w->AddListener(Duv::kUIOnFocusEvent, &c);
    // Four calls but three listeners: adding a twice under the same name counts once.
    EXPECT_EQ(3u, w->GetListenerCount(Duv::kUIOnFocusEvent));
    // a removes itself and adds a late listener while it hears the event.
    a.onEvent = [&] {
        w->RemoveListener(Duv::kUIOnFocusEvent, &a);
        w->AddListener(Duv::kUIOnFocusEvent, &late);
    };
    // The result is true although a, the first to hear it, answers false, and c still hears the
    // event after b has answered true. One true answer is enough, and it does not end the round.
    EXPECT_TRUE(w->SendEvent(Duv::kUIOnFocusEvent, &event));
    EXPECT_EQ((Log{"a heard UIOnFocusEvent", "b heard UIOnFocusEvent", "c heard UIOnFocusEvent"}), log)
        << "both true answers heard, the late one not";
    log.clear();
    EXPECT_TRUE(w->SendEvent(Duv::kUIOnFocusEvent, &event));
    EXPECT_EQ((Log{"b heard UIOnFocusEvent", "c heard UIOnFocusEvent", "late heard UIOnFocusEvent"}), log);
    // Removing fails when the listener is not on that event's list: a has already left, and b was
    // registered under another name.
    EXPECT_FALSE(w->RemoveListener(Duv::kUIOnFocusEvent, &a));
    EXPECT_FALSE(w->RemoveListener(Duv::kUIButtonEvent, &b));

    EXPECT_TRUE(event.IsKindOf(Duv::kUIOnFocusEvent));
    EXPECT_TRUE(event.IsKindOf(Duv::kUIEventTypeName));
    EXPECT_TRUE(event.IsKindOf(Vesk::kGestureEvent));
    EXPECT_FALSE(event.IsKindOf(Duv::kUIButtonEvent));
}

TEST_F(UIComponentTest, AWidgetIsBornDisabledAndEnablingJoinsItsFocusChain)
{
    FakeFocus focus(log);
    RefPtr<Widget> w(new Widget(log, "w", true));
    EXPECT_FALSE(w->IsEnabled());
    EXPECT_EQ(Duv::kUIComponentTypeName, w->GetTypeName());
    EXPECT_TRUE(w->IsKindOf(Duv::kAreaTypeName));
    int scene = 0;
    // The address of the local serves only to identify a group; 2 is the widget's order in it.
    w->SetFocusGroup(&scene, 2);
    EXPECT_TRUE(log.empty()) << "a disabled widget does not join";
    w->Enable();
    w->Disable();
    w->Enable();
    w->Deactivate();
    // Enabling joins the chain before the state update, and disabling leaves it before the update.
    // Deactivate adds just the final "w off", so the widget is still chained and ClearFocusGroup
    // below has something to undo.
    EXPECT_EQ((Log{"w chained", "w on", "w unchained", "w off", "w chained", "w on", "w off"}), log)
        << "deactivating leaves the chain alone";
    EXPECT_EQ(2, w->GetFocusOrder());
    log.clear();
    w->ClearFocusGroup(&scene);
    EXPECT_EQ(-1, w->GetFocusOrder());
    EXPECT_EQ((Log{"w unchained"}), log);

    log.clear();
    RefPtr<Widget> plain(new Widget(log, "plain"));
    plain->SetFocusGroup(&scene, 1);
    plain->Enable();
    EXPECT_EQ((Log{"plain on"}), log) << "only focusable widgets have a focus group";
    // SetFocusGroup had no effect on this widget, so enabling it logged no chaining either.
    EXPECT_EQ(nullptr, plain->GetFocusGroup());
}

TEST_F(UIComponentTest, FocusIsTakenOnlyByEnabledWidgetsAndGivenUpOnlyByTheFocusedOne)
{
    FakeFocus focus(log);
    Widget* box = Add(new Widget(log, "box"));
    Widget* input = Add(new Widget(log, "input", true), box);
    Listener heard(log, "scene", false);
    input->AddListener(Duv::kUIOnFocusEvent, &heard);

    EXPECT_FALSE(input->SetFocused(true)) << "disabled";
    EXPECT_EQ(nullptr, focus.focused);
    input->Enable();
    box->Enable();
    // Enabling writes to the log as well, so it is emptied to leave only what taking the focus
    // does.
    log.clear();
    EXPECT_TRUE(input->SetFocused(true));
    // FakeFocus::SetFocus accounts for one of the two "registers 0" lines, the other comes from
    // the widget itself. The count is 0 because the input has no bindings. The listener hears the
    // event before the state update.
    EXPECT_EQ((Log{"input registers 0", "input registers 0", "scene heard UIOnFocusEvent", "input on"}), log);
    EXPECT_TRUE(input->IsInFocus());
    EXPECT_TRUE(input->HasFocusFlag());
    EXPECT_TRUE(input->SetFocused(true)) << "already";

    // The container takes the focus: the input still counts as in focus but cannot give it up.
    box->SetFocused(true);
    EXPECT_EQ(box, focus.focused);
    // Focus on a container counts for the widgets inside it, though the service points at the box.
    EXPECT_TRUE(input->IsInFocus());
    EXPECT_TRUE(input->SetFocused(true)) << "it counts as in focus already";
    // The input is not the service's focused widget, so it cannot clear the focus its container
    // holds.
    EXPECT_FALSE(input->SetFocused(false));
    EXPECT_EQ(box, focus.focused);
    EXPECT_TRUE(box->SetFocused(false));
    EXPECT_EQ(nullptr, focus.focused);

    log.clear();
    RefPtr<Widget> gone(new Widget(log, "gone"));
    // Dropping the last reference destroys the widget, which tells the service to forget it.
    gone.Reset();
    EXPECT_EQ((Log{"gone forgotten"}), log);
}

TEST_F(UIComponentTest, AWidgetKeepsEveryKeyButThoseOfItsBindings)
{
    FakeFocus focus(log);
    Widget* input = Add(new Widget(log, "input", true));
    input->Enable();
    // An own binding gives up its key at all times, a focus binding only while the widget has the
    // focus. That is why kC is false in both columns below and kLeft changes from true to false.
    // KeepsKey receives just the key, so the Ctrl this binding requires plays no part.
    input->GetOwnHotkeys().push_back(HotkeyBinding("copy", "generic", 25, input, false, true, false, false, false,
                                                   false, false));
    input->GetFocusHotkeys().push_back(HotkeyBinding("left", "focus", 9, input, true, false, false, false, false,
                                                     false, false));
    const int32_t kA = 23, kC = 25, kLeft = 9;
    // (key, kept out of focus, kept in focus)
    const std::tuple<int32_t, bool, bool> keys[] = {{kA, true, true}, {kC, false, false}, {kLeft, true, false}};
    for (auto [key, out, in] : keys) EXPECT_EQ(out, input->KeepsKey(key)) << "out of focus, key " << key;
    input->SetFocused(true);
    for (auto [key, out, in] : keys) EXPECT_EQ(in, input->KeepsKey(key)) << "in focus, key " << key;
}

// Which modifiers are down in a case.
uint32_t g_down = 0;
// Reads the case's modifiers as bits: 1 left control, 2 left shift, 4 left alt, 8 right control.
// For example, 1 | 2 holds control and shift together.
bool IsDown(int32_t key)
{
    switch (key) {
    case Duv::kKeyLeftControl: return g_down & 1;
    case Duv::kKeyLeftShift: return g_down & 2;
    case Duv::kKeyLeftAlt: return g_down & 4;
    case Duv::kKeyRightControl: return g_down & 8;
    default: return false;
    }
}

TEST_F(UIComponentTest, ABindingMatchesItsKeyWithExactlyItsModifiers)
{
    const int32_t kS = 41, k5 = 18, kPad5 = 64;
    HotkeyBinding ctrlS("save", "generic", kS, nullptr, false, true, false, false, false, false, false);
    // The bound key is itself a modifier. Its own state is not counted as an extra one, so this
    // matches with bit 1 set or clear, while a held shift (2) still prevents it.
    HotkeyBinding onCtrl("ctrl", "generic", Duv::kKeyLeftControl, nullptr, false, false, false, false, false, false,
                         false);
    // A digit also answers to its keypad twin: 18 is matched by 64 but not by the neighbouring 65.
    // Enter and keypad Enter pair up in the same way.
    HotkeyBinding five("five", "generic", k5, nullptr, false, false, false, false, false, false, false);
    HotkeyBinding enter("ok", "generic", Duv::kKeyEnter, nullptr, false, false, false, false, false, false, false);
    struct Case {
        const HotkeyBinding* binding;
        int32_t pressed;
        uint32_t down;
        bool matches;
    };
    const Case cases[] = {
        {&ctrlS, kS, 1, true},
        {&ctrlS, kS, 1 | 2, false},   // Ctrl+Shift+S
        {&ctrlS, kS, 0, false},
        {&ctrlS, kS, 8, false},       // the right control is another key
        {&onCtrl, Duv::kKeyLeftControl, 1, true},
        {&onCtrl, Duv::kKeyLeftControl, 0, true},
        {&onCtrl, Duv::kKeyLeftControl, 2, false},
        {&five, kPad5, 0, true},
        {&five, k5, 0, true},
        {&five, kPad5 + 1, 0, false},
        {&enter, Duv::kKeyPadEnter, 0, true},
        {&enter, Duv::kKeyEnter, 4, false},
    };
    for (const Case& c : cases) {
        // Must be set before Matches, which learns about held keys only by calling IsDown.
        g_down = c.down;
        EXPECT_EQ(c.matches, c.binding->Matches(c.pressed, &IsDown))
            << c.binding->name.CStr() << " pressed " << c.pressed << " down " << c.down;
    }
    EXPECT_EQ(Vesk::String("save"), ctrlS.action);
    EXPECT_EQ(Vesk::String("generic"), HotkeyBinding().category);
}

TEST_F(UIComponentTest, GesturesGoToTheWidgetsOwnHandler)
{
    RefPtr<Widget> w(new Widget(log, "w"));
    Vesk::TapGestureEvent tap;
    // HandleGesture passes the event to the widget's OnUIEvent, and the true result is what that
    // override returns.
    EXPECT_TRUE(w->HandleGesture(&tap));
    EXPECT_EQ((Log{"w got TapGestureEvent"}), log);
}

}  // namespace
