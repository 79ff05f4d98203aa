#include "framework/ui/widgets/WidgetShell.h"

#include "platform/s3eTimer.h"

namespace Duv {

namespace {
WidgetShell* g_shell = nullptr;
WidgetClock g_clock = nullptr;
}  // namespace

WidgetShell::~WidgetShell() = default;

WidgetShell* GetWidgetShell() { return g_shell; }
void SetWidgetShell(WidgetShell* shell) { g_shell = shell; }

const char* DefaultFontName() { return g_shell ? g_shell->GetDefaultFontName() : nullptr; }

uint64_t WidgetClockMs() { return g_clock ? g_clock() : s3eTimerGetMs(); }
void SetWidgetClock(WidgetClock clock) { g_clock = clock; }

}  // namespace Duv
