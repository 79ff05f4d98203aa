/*
 * Holds the installed shell and clock for the widgets and turns drag gestures into press phases.
 * Without a shell the phases are still reported, but no drag is requested or ended.
 */
#include "framework/ui/widgets/WidgetShell.h"

#include "engine/app/input/Gesture.h"
#include "platform/s3eTimer.h"

namespace Duv {

namespace {
// Not owned: nothing here deletes it, so whoever installs a shell must set null or another one
// before destroying it.
WidgetShell* g_shell = nullptr;
WidgetClock g_clock = nullptr;
}  // namespace

WidgetShell::~WidgetShell() = default;

WidgetShell* GetWidgetShell() { return g_shell; }
void SetWidgetShell(WidgetShell* shell) { g_shell = shell; }

const char* DefaultFontName() { return g_shell ? g_shell->GetDefaultFontName() : nullptr; }

PressPhase TrackPress(Component& widget, Vesk::GestureEvent* event)
{
    if (event->GetFamily() != Vesk::kDragGestureEvent) return PressPhase::kNone;
    const char* type = event->GetTypeName();
    auto* drag = static_cast<Vesk::DragGestureEvent*>(event);
    if (type == Vesk::kDragStartGestureEvent) {
        if (g_shell) g_shell->RequestDrag(&widget, drag->x, drag->y);
        return PressPhase::kStart;
    }
    if (type == Vesk::kDragMoveGestureEvent) return PressPhase::kMove;
    // Other types of the drag family count as no phase.
    if (type != Vesk::kDragEndGestureEvent) return PressPhase::kNone;
    if (g_shell) g_shell->EndDrag(nullptr);
    return PressPhase::kEnd;
}

uint64_t WidgetClockMs() { return g_clock ? g_clock() : s3eTimerGetMs(); }
void SetWidgetClock(WidgetClock clock) { g_clock = clock; }

}  // namespace Duv
