#pragma once
// What the widgets need of the framework's application shell: the default
// font of widgets made without one, the current scene's component drag,
// hotkey actions, the game's string tables and its per-frame delegates.
// The shell (the framework game object with its hotkey and focus manager)
// installs one WidgetShell; without it widgets have no default font,
// nothing is dragged or bound, and nothing is called per frame.
#include <cstdint>

namespace Vesk {
class GestureEvent;
class StringManager;
}  // namespace Vesk

namespace Duv {

class Component;
class UIComponent;

class WidgetShell {
public:
    using FrameDelegate = void (*)(void* user, float elapsedMs);

    virtual ~WidgetShell();
    // The hotkey and focus manager's default font name; null while unset.
    virtual const char* GetDefaultFontName() { return nullptr; }
    // The current scene begins a drag of the component at the point (or
    // keeps the one running) and marks its drag active.
    virtual void RequestDrag(Component* component, float x, float y) {}
    // The current scene's drag ends; a drop target adopts the component.
    virtual void EndDrag(Component* dropTarget) {}
    // The named hotkey now targets the widget with that action.
    virtual void BindHotkeyAction(UIComponent* widget, const char* hotkey, const char* action) {}
    // The game's string table of that name, or null.
    virtual Vesk::StringManager* GetStringTable(const char* name) { return nullptr; }
    // Called once per frame with the frame time while registered; false when
    // the game object is gone or shutting down.
    virtual bool AddFrameDelegate(FrameDelegate function, void* user) { return false; }
    virtual void RemoveFrameDelegate(FrameDelegate function, void* user) {}
};

WidgetShell* GetWidgetShell();
void SetWidgetShell(WidgetShell* shell);

// The shell's default font name, or null.
const char* DefaultFontName();

// The pointer phases of a widget that acts on presses and releases: the
// current scene drags the widget from the press to the release.
enum class PressPhase { kNone, kStart, kMove, kEnd };
PressPhase TrackPress(Component& widget, Vesk::GestureEvent* event);

// The widgets' millisecond clock (double taps, fling samples): the
// platform timer unless a test installs its own.
using WidgetClock = uint64_t (*)();
uint64_t WidgetClockMs();
void SetWidgetClock(WidgetClock clock);

}  // namespace Duv
