/*
 * Gives widget tests recording services in place of the program's own. The focus service and the
 * shell install themselves globally when constructed and clear the global pointer when destroyed;
 * as members of the fixture they exist before SetUp and outlast TearDown, so fixtures must not
 * overlap. A test builds a gesture event, hands it to a widget and reads the outcome as text:
 * widget events from EventLog::Take, drags and bindings from the shell's log. Widget time comes
 * from the static s_now, which stands still until a test adds to it.
 */
#pragma once
// The widgets' fixture: the UI fixture with the shipped font, a shell whose
// default font is that font and which writes down drags, bindings and
// frame delegates, a focus service, a clock the test moves, a listener
// that writes down every event it hears, and gesture events made in design
// units.
#include <map>
#include <string>
#include <vector>

#include "engine/core/StringManager.h"
#include "framework/ui/core/UIComponent.h"
#include "framework/ui/widgets/WidgetShell.h"
#include "platform/s3eIME.h"
#include "tests/framework/ui/FontSupport.h"

namespace uitest {

// One focused widget; focusing and clearing tell the widgets as the
// program's hotkey and focus manager does.
class TestFocus : public Duv::FocusService {
public:
    TestFocus() { Duv::SetFocusService(this); }
    ~TestFocus() override { Duv::SetFocusService(nullptr); }
    Duv::UIComponent* GetFocused() const override { return focused; }
    // The widget must not be null, and a disabled one is refused before the old focus is touched.
    // The old widget is told first. The new one is stored before its callbacks run, so a query
    // made from them already finds it.
    bool SetFocus(Duv::UIComponent* widget, int32_t) override
    {
        if (!widget->IsEnabled()) return false;
        if (focused) ClearFocus(focused, false);
        focused = widget;
        widget->OnFocusChanged();
        widget->UpdateEnabledState();
        return true;
    }
    // A null widget means whichever has the focus; naming one that does not have it changes
    // nothing and returns false. The focus is emptied before the callbacks, and quiet leaves them
    // out.
    bool ClearFocus(Duv::UIComponent* widget, bool quiet) override
    {
        if (!focused || (widget && widget != focused)) return false;
        Duv::UIComponent* was = focused;
        focused = nullptr;
        if (!quiet) {
            was->OnFocusChanged();
            was->UpdateEnabledState();
        }
        return true;
    }
    void AddToFocusChain(Duv::UIComponent*, const void*) override {}
    void RemoveFromFocusChain(Duv::UIComponent*, const void*) override {}
    void RegisterHotkeys(Duv::UIComponent*, const std::vector<Duv::HotkeyBinding>&) override {}
    void UnregisterHotkeys(Duv::UIComponent*, bool) override {}
    // The stored pointer does not own the widget, so it is dropped here, without calling the
    // widget back.
    void ForgetWidget(Duv::UIComponent* widget) override
    {
        if (focused == widget) focused = nullptr;
    }

    Duv::UIComponent* focused = nullptr;
};

class TestShell : public Duv::WidgetShell {
public:
    TestShell() { Duv::SetWidgetShell(this); }
    ~TestShell() override { Duv::SetWidgetShell(nullptr); }
    const char* GetDefaultFontName() override { return defaultFont; }
    void RequestDrag(Duv::Component* c, float x, float y) override { log.push_back("drag " + Name(c)); }
    void EndDrag(Duv::Component* target) override { log.push_back(target ? "drop on " + Name(target) : "drop"); }
    void BindHotkeyAction(Duv::UIComponent* w, const char* hotkey, const char* action) override
    {
        log.push_back(std::string("bind ") + hotkey + " " + action + " " + Name(w));
    }
    Vesk::StringManager* GetStringTable(const char* name) override
    {
        // Uses find because operator[] would add an empty entry for an unknown name.
        auto it = tables.find(name);
        return it == tables.end() ? nullptr : it->second.Get();
    }
    bool AddFrameDelegate(FrameDelegate f, void* user) override
    {
        delegates.push_back({f, user});
        return true;
    }
    void RemoveFrameDelegate(FrameDelegate f, void* user) override
    {
        // Takes out the first matching pair, so a pair added twice needs two calls. The return
        // right after the erase matters, since erase invalidates the iterator.
        for (auto it = delegates.begin(); it != delegates.end(); ++it)
            if (it->first == f && it->second == user) {
                delegates.erase(it);
                return;
            }
    }
    // The game object's per-frame call of every delegate.
    void RunDelegates(float ms)
    {
        // Runs over a copy, so that a delegate may add or remove entries during the call. One
        // removed midway still gets this round's call, and one added waits for the next.
        const auto copy = delegates;
        for (const auto& d : copy) d.first(d.second, ms);
    }
    static std::string Name(Duv::Component* c) { return c ? c->GetName().CStr() : "null"; }

    const char* defaultFont = "#sans";
    std::vector<std::string> log;
    std::map<std::string, Vesk::RefPtr<Vesk::StringManager>> tables;
    std::vector<std::pair<FrameDelegate, void*>> delegates;
};

// Writes "sender: event" for every event it hears; answers `answer`.
class EventLog : public Duv::UIListener {
public:
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override
    {
        lines.push_back(std::string(sender->GetName().CStr()) + ": " + event->GetTypeName());
        return answer;
    }
    void Listen(Duv::UIComponent& widget, std::initializer_list<const char*> names)
    {
        for (const char* n : names) widget.AddListener(n, this);
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> out;
        // Swapping hands over the lines and leaves the log empty for the next step.
        out.swap(lines);
        return out;
    }
    std::vector<std::string> lines;
    bool answer = true;
};

inline Vesk::RefPtr<Vesk::TapGestureEvent> TapAt(float x, float y)
{
    Vesk::RefPtr<Vesk::TapGestureEvent> e(new Vesk::TapGestureEvent);
    e->x = x;
    e->y = y;
    return e;
}

inline Vesk::RefPtr<Vesk::DragGestureEvent> DragAt(const char* type, float x, float y)
{
    Vesk::RefPtr<Vesk::DragGestureEvent> e(new Vesk::DragGestureEvent);
    e->SetType(type);
    e->x = x;
    e->y = y;
    return e;
}

// The default id makes a start, moves and an end sent without an id belong to one finger.
inline Vesk::RefPtr<Vesk::TouchGestureEvent> TouchAt(const char* type, float x, float y, int32_t id = 1)
{
    Vesk::RefPtr<Vesk::TouchGestureEvent> e(new Vesk::TouchGestureEvent);
    e->SetType(type);
    e->x = x;
    e->y = y;
    e->touchId = id;
    return e;
}

inline Vesk::RefPtr<Vesk::ScrollGestureEvent> Wheel(bool up)
{
    Vesk::RefPtr<Vesk::ScrollGestureEvent> e(new Vesk::ScrollGestureEvent);
    e->SetType(up ? Vesk::kScrollUpGestureEvent : Vesk::kScrollDownGestureEvent);
    return e;
}

class WidgetTest : public FontUITest {
protected:
    void SetUp() override
    {
        FontUITest::SetUp();
        // The clock is static, so a value left by an earlier test is replaced here.
        s_now = 10000;
        Duv::SetWidgetClock([] { return s_now; });
        s3eIMESetText("");
        s3eIMESetInt(S3E_IME_CURSOR, 0);
    }
    void TearDown() override
    {
        // The tree goes while the clock, the focus service and the shell are still in place, as
        // widgets may turn to them when destroyed.
        root.Reset();
        Duv::SetWidgetClock(nullptr);
        s3eIMESetText("");
        FontUITest::TearDown();
    }
    // A press and a release at points, through the widget's own gesture entry.
    void Click(Duv::UIComponent& w, float x, float y, float releaseX, float releaseY)
    {
        w.HandleGesture(DragAt(Vesk::kDragStartGestureEvent, x, y));
        w.HandleGesture(DragAt(Vesk::kDragEndGestureEvent, releaseX, releaseY));
    }
    void Click(Duv::UIComponent& w, float x, float y) { Click(w, x, y, x, y); }

    static inline uint64_t s_now = 0;
    TestFocus focus;
    TestShell shell;
    EventLog events;
};

}  // namespace uitest
