#include "platform/linux/PointerEventTime.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/s3eModules.h"
#include "platform/s3eTimer.h"

namespace s3ePointerTime {

namespace {
ServerClock g_clock;
// The stamp of the last button event, waiting for SDL's own event of it.
bool g_stampWaiting = false;
uint64_t g_stamp = 0;
}  // namespace

uint64_t ServerClock::ToLocal(uint32_t server, uint64_t localNow)
{
    const int64_t candidate = int64_t(localNow) - int64_t(server);
    // A stamp behind the last one (its 32 bits wrapped, or another server)
    // or one that lags far behind its reading: the clocks are matched anew.
    if (!m_known || int32_t(server - m_lastServer) < 0 || candidate > m_offset + kResyncMs) {
        m_offset = candidate;
        m_known = true;
    } else if (candidate < m_offset) {
        m_offset = candidate;
    }
    m_lastServer = server;
    const int64_t local = int64_t(server) + m_offset;
    return local < 0 ? 0 : uint64_t(local);
}

void Start()
{
    g_clock.Reset();
    g_stampWaiting = false;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void Stop()
{
    if (SDL_WasInit(SDL_INIT_EVENTS)) SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
    g_stampWaiting = false;
}

void OnSystemEvent(const SDL_Event& event)
{
    // SDL queues its own event of a window-system event right after it: a
    // stamp its button event did not take (SDL dropped it) is stale now.
    g_stampWaiting = false;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type != ButtonPress && x.type != ButtonRelease) return;
    // The wheel's clicks have no time of their own in SDL's events.
    if (x.xbutton.button == Button4 || x.xbutton.button == Button5 || x.xbutton.button == 6 ||
        x.xbutton.button == 7)
        return;
    NoteButtonStamp(uint32_t(x.xbutton.time));
#else
    (void)event;
#endif
}

void NoteButtonStamp(uint32_t serverMs)
{
    g_stamp = g_clock.ToLocal(serverMs, s3eTimerGetMs());
    g_stampWaiting = true;
}

uint64_t ButtonTimeMs(uint32_t sdlTicks)
{
    if (!g_stampWaiting) return s3eTimerMsOfTicks(sdlTicks);
    g_stampWaiting = false;
    return g_stamp;
}

}  // namespace s3ePointerTime
