#pragma once
// When the window system saw the pointer's buttons change. SDL stamps an
// event with the time it read it, and a busy machine can leave a frame of
// half a second between reading a press and its release: the click then
// looks like a long press and is no tap. The X server stamps each event when
// it happens; those stamps, carried over to the platform clock, keep a quick
// click quick however late the program reads it.
#include <cstdint>

union SDL_Event;

namespace s3ePointerTime {

// Carries a clock of another process (milliseconds in 32 bits, wrapping) over
// to the platform clock. An event is read some time after it happened, never
// before: the smallest difference between the local time of reading and the
// server's stamp seen so far is the offset between the clocks (plus the
// shortest delivery).
class ServerClock {
public:
    // Longest a stamp may lag its reading before the clocks are taken to
    // have jumped (another server, a clock set back) and are matched anew.
    static constexpr int64_t kResyncMs = 30000;

    // The local time of an event stamped `server` and read at `localNow`.
    uint64_t ToLocal(uint32_t server, uint64_t localNow);
    void Reset() { m_known = false; }

private:
    bool m_known = false;
    int64_t m_offset = 0;
    uint32_t m_lastServer = 0;
};

// Asks SDL for the window system's own events (after the video start).
void Start();
void Stop();
// The pump shows it every window-system event; button events leave their stamp.
void OnSystemEvent(const SDL_Event& event);
// The server's stamp of a button event whose SDL event comes next.
void NoteButtonStamp(uint32_t serverMs);
// The platform-clock time of the button event the pump handles now (SDL sends
// it right after the window system's one): the stamp left for it, else the
// time SDL read it (`sdlTicks`).
uint64_t ButtonTimeMs(uint32_t sdlTicks);

}  // namespace s3ePointerTime
