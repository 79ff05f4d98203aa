// Clock and timer queue over SDL's tick count.
#include "platform/s3eTimer.h"

#include <SDL.h>
#include <ctime>

#include "platform/s3eDebug.h"
#include "platform/s3eDevice.h"
#include "platform/s3eError.h"
#include "platform/s3eModules.h"

namespace {
// Runs one-shot callbacks from a bounded queue kept in order of due time, on a millisecond clock
// derived from SDL's ticks. s3eTimerInit has to come first, since setting, cancelling and firing
// check that the module is started. Because the queue is sorted, the time to the next timer and
// the firing loop look only at its front. The clock origin and the UTC offset lie outside the
// block that is registered and cleared with the module.
constexpr int kMaxTimers = 32;
struct TimerEntry {
    // A point on the s3eTimerGetMs clock, not a delay.
    uint64_t due;
    s3eCallback fn;
    void* userData;
};
struct TimerBlock {
    TimerEntry queue[kMaxTimers];
    int32_t count;
    int64_t localOffset;
    // When localOffset was computed; 0 means not yet.
    uint64_t localOffsetTime;
};
TimerBlock g_timer;
// Set only while it is 0, so a later start of the module keeps the first origin.
uint64_t g_clockOrigin = 0;
bool g_utcFixed = false;
int64_t g_utcOffset = 0;

bool CheckStarted() {
    bool ok = s3eDeviceIsInitialised(S3E_DEVICE_INIT_TIMER);
    S3E_ASSERT_X("S3E_INTERNAL", ok, "s3eDeviceIsInitialised(S3E_DEVICE_INIT_TIMER)", 0, nullptr);
    return ok;
}

// Sets a timer warning and answers the failure result.
s3eResult TimerWarning(int32_t code) {
    s3eErrorSet(S3E_DEVICE_TIMER, code, S3E_ERR_PRIORITY_WARN);
    return S3E_RESULT_ERROR;
}

// What setting and cancelling a timer check first: the module running and a
// callback given. A failure is reported.
bool CheckCallback(s3eCallback fn) {
    if (!CheckStarted()) {
        TimerWarning(S3E_ERR_UNINITIALISED);
        return false;
    }
    if (!fn) {
        TimerWarning(S3E_ERR_PARAM);
        return false;
    }
    return true;
}

// Takes entry i out of the queue, keeping the rest in due order.
void RemoveAt(int32_t i) {
    for (int32_t j = i; j + 1 < g_timer.count; ++j) g_timer.queue[j] = g_timer.queue[j + 1];
    --g_timer.count;
}

int64_t ComputeLocalOffset() {
    time_t now = std::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    // tm_gmtoff is in seconds: two hours east is 7200, giving 7200000.
    return (int64_t)local.tm_gmtoff * 1000;  // includes daylight saving when in effect
}
}  // namespace

int s3eTimerInit() {
    s3eModuleBlockRegister(20, &g_timer, sizeof g_timer);
    int rslt = 0;
    if (!SDL_WasInit(SDL_INIT_TIMER)) rslt = SDL_InitSubSystem(SDL_INIT_TIMER);
    if (rslt != 0) {
        S3E_ASSERT_X("SDL", rslt == 0, "(rslt == 0)", 0, "Could not initilize SDL timer.");
        return 1;
    }
    if (g_clockOrigin == 0) g_clockOrigin = SDL_GetTicks();
    // The yield measures from here: a clock taken before the origin was set
    // would make the following yields look light.
    s3eDeviceSetYieldTimes(s3eTimerGetMs());
    return 0;
}

void s3eTimerTerminate() {
    SDL_QuitSubSystem(SDL_INIT_TIMER);
    s3eModuleBlockClear(20, &g_timer, sizeof g_timer);
}

uint64_t s3eTimerGetMs() { return s3eTimerMsOfTicks(SDL_GetTicks()); }

// The subtraction is done in 32 bits so that it survives a wrap of the tick count: origin
// 0xFFFFFF00 and ticks 0x100 give 512.
uint64_t s3eTimerMsOfTicks(uint32_t ticks) { return (uint64_t)(uint32_t)(ticks - (uint32_t)g_clockOrigin); }

int64_t s3eTimerGetUTC() {
    uint64_t ticks = SDL_GetTicks();
    if (!g_utcFixed) {
        // Measured once, after which UTC advances with the ticks and does not follow later changes
        // of the system clock. With the wall clock at 1000 s and 5400 ticks the offset is 995000,
        // and the answer 1000400.
        g_utcOffset = ((int64_t)std::time(nullptr) - (int64_t)(ticks / 1000)) * 1000;
        g_utcFixed = true;
    }
    return (int64_t)ticks + g_utcOffset;
}

int64_t s3eTimerGetLocaltimeOffset(int64_t) {
    uint64_t now = s3eTimerGetMs();
    // The zone is looked up again only when the kept answer is more than a second old.
    if (g_timer.localOffsetTime == 0 || now - g_timer.localOffsetTime > 1000) {
        g_timer.localOffset = ComputeLocalOffset();
        g_timer.localOffsetTime = now ? now : 1;
    }
    return g_timer.localOffset;
}

s3eResult s3eTimerSetTimer(uint32_t ms, s3eCallback fn, void* userData) {
    if (!CheckCallback(fn)) return S3E_RESULT_ERROR;
    // Cancelling warns when there is nothing to cancel, the normal case for a new timer, so errors
    // are suppressed around it. Doing it before the count check lets a timer be replaced while the
    // queue is full.
    s3eErrorSuppress();
    s3eTimerCancelTimer(fn, userData);
    s3eErrorRestore();
    if (g_timer.count >= kMaxTimers) return TimerWarning(S3E_ERR_TOO_MANY);
    uint64_t due = s3eTimerGetMs() + ms;
    int32_t at = g_timer.count;
    for (int32_t i = 0; i < g_timer.count; ++i)
        if (g_timer.queue[i].due > due) {
            at = i;
            break;
        }
    // Moves from the back so that no entry is overwritten before it is copied.
    for (int32_t i = g_timer.count; i > at; --i) g_timer.queue[i] = g_timer.queue[i - 1];
    g_timer.queue[at] = {due, fn, userData};
    ++g_timer.count;
    return S3E_RESULT_SUCCESS;
}

s3eResult s3eTimerCancelTimer(s3eCallback fn, void* userData) {
    if (!CheckCallback(fn)) return S3E_RESULT_ERROR;
    for (int32_t i = 0; i < g_timer.count; ++i)
        if (g_timer.queue[i].fn == fn && g_timer.queue[i].userData == userData) {
            RemoveAt(i);
            return S3E_RESULT_SUCCESS;
        }
    return TimerWarning(S3E_ERR_NOT_FOUND);
}

int32_t s3eTimerTimeToNext(uint64_t now) {
    if (!CheckStarted()) {
        TimerWarning(S3E_ERR_UNINITIALISED);
        return -1;
    }
    if (g_timer.count == 0) return 0x7FFFFFFF;
    uint64_t due = g_timer.queue[0].due;
    if (due <= now) return 0;
    uint64_t d = due - now;
    // Capped because a 64-bit distance may not fit the result.
    return d > 0x7FFFFFFF ? 0x7FFFFFFF : (int32_t)d;
}

void s3eTimerFireDue(uint64_t now) {
    if (!CheckStarted()) return;
    while (g_timer.count > 0 && g_timer.queue[0].due <= now) {
        // Copied and removed before the call, so the callback may set or cancel timers, itself
        // included. `now` does not move during the loop: a timer set by a callback runs in this
        // call only if it is due by then.
        TimerEntry e = g_timer.queue[0];
        RemoveAt(0);
        e.fn(nullptr, e.userData);
    }
}
