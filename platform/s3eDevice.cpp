// Device module: module start and stop, device state, quit request, volume
// keys, the yield and the event pump.
#include "platform/s3eDevice.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/s3eCallbacks.h"
#include "platform/s3eConfig.h"
#include "platform/linux/PointerEventTime.h"
#include "platform/s3eDebug.h"
#include "platform/s3eError.h"
#include "platform/s3eModules.h"
#include "platform/s3eTimer.h"

namespace {
// Starts and stops the platform modules from one table, keeps the device state, and drives the
// program's periodic work through s3eDeviceYield. A yield pumps SDL events to the keyboard,
// pointer and surface code, fires due timers and processes queued callbacks. Quit and pause
// requests change the shared block g_dev and queue a notification, so the yield loop and the query
// functions see the new state at once. s3eDeviceInit must come first, because its first call
// clears that block.
struct DeviceBlock {
    uint32_t initialised;
    int32_t state;
    uint8_t quitRequested;
    uint8_t applicationRunning;
    // Time of the last yield that did all its work; yields within 10 ms of it may take the short
    // path.
    uint64_t lastFullYield;
    uint64_t lastTimerCheck;
};
DeviceBlock g_dev;
// Outside the block: the block is cleared at shutdown, the flag stays.
bool g_terminating = false;
// One bit per registered module block; a set bit protects the block from being cleared again.
uint32_t g_blockBits = 0;
// Called after each module start, with its success, and after each stop.
s3eDeviceModuleTrace g_trace = nullptr;
// Sees each event before the pump does; returning false drops the event.
s3eHandleEventHook g_hook = nullptr;

// An init result of 0 means success. Where failureEndsStartUp is false, start-up goes on without
// the module.
struct ModuleRow {
    uint32_t bit;
    const char* disableKey;
    int (*init)();
    void (*terminate)();
    bool failureEndsStartUp;
};
// Fills the terminate column for a module with nothing to stop, so the stop loop needs no null
// test.
void NoStop() {}
// Start order.
const ModuleRow kModules[] = {
    {S3E_DEVICE_INIT_CALLBACKS, "DisableCallbacks", s3eCallbacksInit, s3eCallbacksTerminate, true},
    {S3E_DEVICE_INIT_FILE, "DisableFile", s3eFileInit, s3eFileTerminate, true},
    {S3E_DEVICE_INIT_DEBUG, "DisableDebug", s3eDebugInit, s3eDebugTerminate, true},
    {S3E_DEVICE_INIT_SURFACE, "DisableSurface", s3eSurfaceInit, s3eSurfaceTerminate, true},
    {S3E_DEVICE_INIT_CONFIG, "DisableConfig", s3eConfigInit, s3eConfigTerminate, true},
    {S3E_DEVICE_INIT_ERROR, "DisableError", s3eErrorInit, NoStop, true},
    {S3E_DEVICE_INIT_TIMER, "DisableTimer", s3eTimerInit, s3eTimerTerminate, true},
    {S3E_DEVICE_INIT_KEYBOARD, "DisableKeyboard", s3eKeyboardInit, s3eKeyboardTerminate, false},
    {S3E_DEVICE_INIT_POINTER, "DisablePointer", s3ePointerInit, s3ePointerTerminate, false},
    {S3E_DEVICE_INIT_SOUND, "DisableSound", s3eSoundInit, s3eSoundTerminate, false},
    {S3E_DEVICE_INIT_AUDIO, "DisableAudio", s3eAudioInit, s3eAudioTerminate, false},
};
// Stop order.
const uint32_t kStopOrder[] = {S3E_DEVICE_INIT_AUDIO, S3E_DEVICE_INIT_SOUND,    S3E_DEVICE_INIT_POINTER,
                               S3E_DEVICE_INIT_TIMER, S3E_DEVICE_INIT_CONFIG,   S3E_DEVICE_INIT_ERROR,
                               S3E_DEVICE_INIT_SURFACE, S3E_DEVICE_INIT_KEYBOARD, S3E_DEVICE_INIT_DEBUG,
                               S3E_DEVICE_INIT_FILE,  S3E_DEVICE_INIT_CALLBACKS};

// The stop loop uses the result without a null test, so each bit in kStopOrder needs a row in
// kModules.
const ModuleRow* FindModule(uint32_t bit) {
    for (const ModuleRow& m : kModules)
        if (m.bit == bit) return &m;
    return nullptr;
}

void PlatformDeviceStart() {
    g_dev.state = S3E_DEVICE_RUNNING;
    // SDL counts subsystem starts, so one that is already running isn't started again.
    if (!SDL_WasInit(SDL_INIT_EVENTS)) SDL_InitSubSystem(SDL_INIT_EVENTS);
}

void ReleaseInputAndRedraw() {
    s3eKeyboardReleaseAll();
    if (s3eDeviceIsInitialised(S3E_DEVICE_INIT_SURFACE)) s3eSurfaceMarkDirty();
}

// Has the callback signature because it serves two paths: called directly when nobody listens for
// the volume key, and handed to the callback queue otherwise. A listener that sets `handled`
// suppresses the step.
void DefaultVolumeStep(int32_t, int32_t callbackId, void* data, void*, int32_t, void*) {
    const s3eDeviceVolChangeInfo* info = static_cast<const s3eDeviceVolChangeInfo*>(data);
    if (info && info->handled) return;
    int32_t direction = callbackId == S3E_DEVICE_VOL_UP ? 1 : -1;
    int32_t steps = s3eConfigGetSettingInt("DevVolNumSteps", 8);
    if (steps == 0) steps = 1;  // a zero step count would divide by zero
    // The full range is 256: 8 steps give 32 per press. Sound and audio are stepped and clamped
    // separately, so a volume of 240 going up ends at 256, not 272.
    int32_t delta = (256 / steps) * direction;
    auto clamp = [](int32_t v) { return v < 0 ? 0 : (v > 256 ? 256 : v); };
    s3eSoundSetVolume(clamp(s3eSoundGetVolume() + delta));
    s3eAudioSetVolume(clamp(s3eAudioGetVolume() + delta));
}

// Key code k is produced by the scancode in entry k; the exceptions come first.
struct ScanKey {
    int32_t scancode;
    int32_t key;
};
// Searched before kKeyTable, so these win where both have an entry: the right shift key gives 102,
// although the table lists it under 74. Several scancodes may share a key, as the right Alt and
// mode keys do with 101.
const ScanKey kExceptions[] = {
    {SDL_SCANCODE_HOME, 119},        {SDL_SCANCODE_END, 87},           {SDL_SCANCODE_LALT, 99},
    {SDL_SCANCODE_RALT, 101},        {SDL_SCANCODE_MODE, 101},         {SDL_SCANCODE_RCTRL, 100},
    {SDL_SCANCODE_RSHIFT, 102},      {SDL_SCANCODE_KP_MULTIPLY, 77},   {SDL_SCANCODE_NUMLOCKCLEAR, 117},
    {SDL_SCANCODE_PERIOD, 105},      {SDL_SCANCODE_SEMICOLON, 108},    {SDL_SCANCODE_COMMA, 104},
    {SDL_SCANCODE_APOSTROPHE, 109},  {SDL_SCANCODE_SLASH, 106},        {SDL_SCANCODE_BACKSLASH, 107},
    {SDL_SCANCODE_RIGHTBRACKET, 111}, {SDL_SCANCODE_LEFTBRACKET, 110}, {SDL_SCANCODE_EQUALS, 112},
    {SDL_SCANCODE_BACKSPACE, 3},     {SDL_SCANCODE_MINUS, 113},        {SDL_SCANCODE_ESCAPE, 1},
    {SDL_SCANCODE_PAUSE, 124},       {SDL_SCANCODE_GRAVE, 103},        {SDL_SCANCODE_DELETE, 123},
};

// Indexed by key code and searched backwards, from scancode to index. Unused entries hold -1,
// which no real scancode matches. Where a scancode appears twice, the lower key code is found: C
// gives 25, not 72.
struct KeyTable {
    int32_t scancodeOf[219];
    KeyTable() {
        for (int32_t& s : scancodeOf) s = -1;
        auto set = [this](int key, int sc) { scancodeOf[key] = sc; };
        set(1, SDL_SCANCODE_ESCAPE);
        set(2, SDL_SCANCODE_TAB);
        set(3, SDL_SCANCODE_BACKSPACE);
        set(4, SDL_SCANCODE_RETURN);
        set(5, SDL_SCANCODE_LSHIFT);
        set(6, SDL_SCANCODE_LCTRL);
        set(7, SDL_SCANCODE_ESCAPE);
        set(8, SDL_SCANCODE_SPACE);
        set(9, SDL_SCANCODE_LEFT);
        set(10, SDL_SCANCODE_UP);
        set(11, SDL_SCANCODE_RIGHT);
        set(12, SDL_SCANCODE_DOWN);
        set(13, SDL_SCANCODE_0);
        // Keys 14 to 22 are the digits 1 to 9. SDL places 0 after 9, so key 13 is set on its own.
        for (int i = 1; i <= 9; ++i) set(13 + i, SDL_SCANCODE_1 + i - 1);
        // Letters run from 23 for A to 48 for Z, relying on SDL's consecutive scancodes.
        for (int i = 0; i < 26; ++i) set(23 + i, SDL_SCANCODE_A + i);
        for (int i = 0; i < 10; ++i) set(49 + i, SDL_SCANCODE_F1 + i);
        set(59, SDL_SCANCODE_KP_0);
        for (int i = 1; i <= 9; ++i) set(59 + i, SDL_SCANCODE_KP_1 + i - 1);
        set(69, SDL_SCANCODE_KP_PLUS);
        set(70, SDL_SCANCODE_KP_MINUS);
        set(71, SDL_SCANCODE_KP_ENTER);
        set(72, SDL_SCANCODE_C);
        set(73, SDL_SCANCODE_Z);
        set(74, SDL_SCANCODE_RSHIFT);
        set(75, SDL_SCANCODE_LSHIFT);
        set(76, SDL_SCANCODE_KP_HASH);
        set(77, SDL_SCANCODE_KP_MULTIPLY);
        set(78, SDL_SCANCODE_S);
        // F11 and F12 have their own key codes.
        set(97, SDL_SCANCODE_F11);
        set(98, SDL_SCANCODE_F12);
    }
};
const KeyTable kKeyTable;

// Decodes one UTF-8 character; 0 bytes used when the sequence is invalid.
int DecodeUtf8(const unsigned char* s, size_t n, uint32_t& out) {
    if (n == 0) return 0;
    unsigned char c = s[0];
    // The leading bits give the length. A continuation byte in first place, or a pattern longer
    // than four bytes, gives 0.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || (size_t)len > n) return 0;
    // Keeps the payload bits of the first byte; each further byte adds six. For C3 A9 this starts
    // with 3, and (3 << 6) | 0x29 gives 0xE9. `out` is written only on success.
    uint32_t v = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int i = 1; i < len; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0;
        v = (v << 6) | (s[i] & 0x3F);
    }
    out = v;
    return len;
}

void OnKey(const SDL_KeyboardEvent& k, bool pressed) {
    int32_t sc = k.keysym.scancode;
    int32_t key = s3eKeyFromScancode(sc);
    // Key 0 stands for an unmapped scancode and isn't forwarded.
    if (key) s3eKeyboardOnKey(key, pressed);
    // These act on the press only, so the release doesn't repeat them. They come in addition to
    // the ordinary key event sent above.
    if (pressed) {
        if (sc == SDL_SCANCODE_KP_PLUS) s3eDeviceChangeVolume(true);
        if (sc == SDL_SCANCODE_KP_MINUS) s3eDeviceChangeVolume(false);
        if (sc == SDL_SCANCODE_POWER) s3eDeviceRequestQuit();
    }
    // The function keys report a second key besides their own, on press and release alike: F1
    // sends 49 and 73. The scancode lookup can't yield 72, 73 or 78 itself, since the letters C, Z
    // and S are found at lower codes first.
    if (sc == SDL_SCANCODE_F1) s3eKeyboardOnKey(73, pressed);
    if (sc == SDL_SCANCODE_F2) s3eKeyboardOnKey(78, pressed);
    if (sc == SDL_SCANCODE_F3) s3eKeyboardOnKey(72, pressed);
}

// Left and any further buttons map to 0. The wheel uses 3 and 4, which the event pump sends
// itself.
int32_t PointerButton(uint8_t b) {
    if (b == SDL_BUTTON_MIDDLE) return 2;
    if (b == SDL_BUTTON_RIGHT) return 1;
    return 0;
}

void Service(uint64_t now) {
    s3eSoundOnYield(now);
    s3eDevicePumpEvents();
}
}  // namespace

// ---- Module blocks -----------------------------------------------------------------

void s3eModuleBlockRegister(int32_t module, void* block, size_t size) {
    uint32_t bit = 1u << (module & 31);
    // A repeated registration returns before the clearing, which lets s3eDeviceInit register its
    // block on every call without losing the running state.
    if (g_blockBits & bit) return;
    if (block) std::memset(block, 0, size);
    g_blockBits |= bit;
}

void s3eModuleBlockClear(int32_t module, void* block, size_t size) {
    // With the bit gone, the next registration clears the block afresh.
    g_blockBits &= ~(1u << (module & 31));
    if (block) std::memset(block, 0, size);
}

void s3eDeviceSetModuleTrace(s3eDeviceModuleTrace trace) { g_trace = trace; }
// Belongs after the first s3eDeviceInit, which zeroes the block holding this flag.
void s3eDeviceSetApplicationRunning(bool running) { g_dev.applicationRunning = running ? 1 : 0; }
s3eHandleEventHook s3eGetHandleEventHook() { return g_hook; }
void s3eSetHandleEventHook(s3eHandleEventHook hook) { g_hook = hook; }

// ---- Start and stop ----------------------------------------------------------------

void s3eDeviceReturnLargeBlocks() {
#if defined(__GLIBC__)
    // By default the C library raises its threshold for blocks of their own
    // to the size of each such block freed (up to 32 MB): from then on
    // pictures of that size are decoded into the worker threads' heaps, whose
    // free tops and holes stay resident (tens of MB). A fixed threshold keeps
    // them apart for good.
    constexpr int kLargeBlockBytes = 512 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
}

s3eResult s3eDeviceInit(uint32_t mask) {
    s3eModuleBlockRegister(4, &g_dev, sizeof g_dev);
    if (g_dev.initialised == 0) {
        g_dev.state = S3E_DEVICE_RUNNING;
        PlatformDeviceStart();
        g_dev.initialised |= S3E_DEVICE_INIT_DEVICE;
    }
    g_dev.lastFullYield = s3eTimerGetMs();
    // Only modules asked for and not yet running remain, so further calls can add modules. The
    // device bit is left out because it has no table row.
    uint32_t wanted = mask & ~g_dev.initialised & ~S3E_DEVICE_INIT_DEVICE;
    if (!wanted) return S3E_RESULT_SUCCESS;
    // Modules start in table order, whatever the mask looks like.
    for (const ModuleRow& m : kModules) {
        if (!(wanted & m.bit)) continue;
        s3eErrorSuppress();
        bool disabled = s3eConfigGetSettingBool(m.disableKey, false);
        s3eErrorRestore();
        // A disabled module gets no bit: queries report it as not initialised, and a later call
        // with its bit looks at the setting again.
        if (disabled) continue;
        bool ok = m.init() == 0;
        if (g_trace) g_trace(m.bit, true, ok);
        if (ok) {
            g_dev.initialised |= m.bit;
        } else if (m.failureEndsStartUp) {
            // Modules started earlier in the loop stay running and keep their bits, so
            // s3eDeviceTerminate can still stop them.
            return S3E_RESULT_ERROR;
        }
    }
    s3eIMEAttachHook();
    return S3E_RESULT_SUCCESS;
}

void s3eDeviceTerminate(uint32_t mask) {
    // Works once per process, since the flag is never reset. SDL_Quit runs below even for a
    // partial mask, so the one call has to name every module that should be stopped.
    if (g_terminating) return;
    g_terminating = true;
    // Modules that never started, failed or were disabled are skipped.
    uint32_t stop = mask & g_dev.initialised;
    for (uint32_t bit : kStopOrder) {
        if (!(stop & bit)) continue;
        FindModule(bit)->terminate();
        // Cleared after the stop, so a module still counts as initialised while its own terminate
        // runs.
        g_dev.initialised &= ~bit;
        if (g_trace) g_trace(bit, false, true);
    }
    // Done after the modules, because the loop above keeps their bits in the block that is cleared
    // here.
    if (stop & S3E_DEVICE_INIT_DEVICE) {
        if (g_trace) g_trace(S3E_DEVICE_INIT_DEVICE, false, true);
        s3eModuleBlockClear(4, &g_dev, sizeof g_dev);
    }
    s3eSoundOutputStop();
    SDL_Quit();
    s3eIMEDetachHook();
}

// One matching bit is enough; a mask of several modules doesn't test that all of them run.
bool s3eDeviceIsInitialised(uint32_t mask) { return (g_dev.initialised & mask) != 0; }

// ---- State, quit and notifications --------------------------------------------------

bool s3eDeviceCheckQuitRequest() {
    return s3eDeviceIsInitialised(S3E_DEVICE_INIT_DEVICE) && g_dev.quitRequested != 0;
}

bool s3eDeviceIsApplicationRunning() { return g_dev.applicationRunning != 0; }

int32_t s3eDeviceCurrentState() { return g_dev.state; }

// Moves both stamps together, so a short yield right after `now` takes the light path and finds
// its timer check already done.
void s3eDeviceSetYieldTimes(uint64_t now) {
    g_dev.lastFullYield = now;
    g_dev.lastTimerCheck = now;
}

s3eResult s3eDeviceRequestQuit() {
    g_dev.quitRequested = 1;
    // A paused program gets its unpause notification queued ahead of the exit one, so that
    // listeners aren't told to exit while they still think they are paused. Leaving the paused
    // state also lifts the pause condition of a waiting yield.
    if (g_dev.state == S3E_DEVICE_PAUSED) {
        ReleaseInputAndRedraw();
        g_dev.state = S3E_DEVICE_RUNNING;
        s3eCallbacksEnqueue(S3E_DEVICE_DEVICE, S3E_DEVICE_UNPAUSE, nullptr, 0, nullptr, nullptr, nullptr);
    }
    g_dev.state = S3E_DEVICE_EXITING;
    g_dev.quitRequested = 1;
    // Queues the exit and returns that result. The program isn't ended here; its main loop is
    // expected to poll s3eDeviceCheckQuitRequest.
    return s3eCallbacksEnqueue(S3E_DEVICE_DEVICE, S3E_DEVICE_EXIT, nullptr, 0, nullptr, nullptr, nullptr);
}

void s3eDeviceNotifyState(int32_t kind, const void* data, size_t size) {
    // `kind` is also the callback id queued below. The state changes before the notification is
    // queued, and kinds other than 0, 1 and 2 are passed on without touching it.
    if (kind == 0) {
        g_dev.state = S3E_DEVICE_PAUSED;
    } else if (kind == 1) {
        ReleaseInputAndRedraw();
        g_dev.state = S3E_DEVICE_RUNNING;
    } else if (kind == 2) {
        g_dev.quitRequested = 1;
    }
    s3eCallbacksEnqueue(S3E_DEVICE_DEVICE, kind, data, size, nullptr, nullptr, nullptr);
}

s3eResult s3eDeviceRegister(int32_t callbackId, s3eCallback fn, void* userData) {
    return s3eCallbacksRegister(S3E_DEVICE_DEVICE, S3E_DEVICE_CALLBACK_MAX, callbackId, fn, userData, false, nullptr);
}

s3eResult s3eDeviceUnRegister(int32_t callbackId, s3eCallback fn) {
    return s3eCallbacksUnRegister(S3E_DEVICE_DEVICE, S3E_DEVICE_CALLBACK_MAX, callbackId, fn, nullptr);
}

void s3eDeviceChangeVolume(bool up) {
    int32_t id = up ? S3E_DEVICE_VOL_UP : S3E_DEVICE_VOL_DOWN;
    s3eDeviceVolChangeInfo info{(uint8_t)(up ? 1 : 0), 0};
    // Without a listener the volume changes at once. With one, the default step travels with the
    // queued event and reads `handled`, which starts at 0.
    if (!s3eCallbacksIsRegistered(S3E_DEVICE_DEVICE, id, nullptr))
        DefaultVolumeStep(S3E_DEVICE_DEVICE, id, &info, nullptr, 0, nullptr);
    else
        s3eCallbacksEnqueue(S3E_DEVICE_DEVICE, id, &info, sizeof info, nullptr, DefaultVolumeStep, nullptr);
}

void s3eDeviceExit(int32_t) { S3E_ASSERT_X("S3E", false, "false", 0, "s3eDeviceExit failed"); }

void s3eDeviceExitNow(int32_t code) {
    s3eSoundOutputStop();
    SDL_Quit();
    // _Exit flushes no streams and runs no exit handlers, so open output is flushed by hand. The
    // modules' terminate functions aren't run on this path.
    std::fflush(nullptr);
    std::_Exit(code);
}

// ---- Yield and event pump ------------------------------------------------------------

uint64_t s3eDeviceYield(int32_t ms) {
    uint64_t now = s3eTimerGetMs();
    bool negative = false;
    if (ms < 0) {
        // The condition holds for INT32_MIN, so that value passes without a report; other negative
        // values raise assertion 42. All of them continue as 0.
        S3E_ASSERT_X("S3E", ms == INT32_MIN, "ms == (-2147483647i32 - 1)", 42,
                     "s3eDeviceYield called with a negative number of milliseconds (%d)", ms);
        ms = 0;
        negative = true;
    }
    // Adds the time since the last full yield to the requested wait. Four ms after it, a request
    // of 5 gives 9 and stays light, while 6 gives 10 and runs in full. This keeps frequent short
    // yields cheap.
    if (ms < 10 && (int64_t)(now - g_dev.lastFullYield) + ms < 10) {
        // Light yield: only due timers, at most once per clock millisecond.
        if (negative) return now;
        // The signed difference also treats a clock at or behind the last check as not due.
        if ((int32_t)(uint32_t)(now - g_dev.lastTimerCheck) <= 0) return now;
        // Set before the timers fire, so a light yield from inside a timer within the same
        // millisecond returns instead of firing them again.
        g_dev.lastTimerCheck = now;
        s3eTimerFireDue(now);
        return now;
    }
    if (!g_dev.quitRequested) s3eDevicePumpEvents();
    // Read again because handling events takes time, and timers should be judged by the current
    // clock.
    now = s3eTimerGetMs();
    Service(now);
    s3eTimerFireDue(now);
    // Comes after the pump and the timers, so callbacks queued by either can go out in the same
    // yield.
    s3eCallbacksProcess();
    s3eSurfaceApplyPending();
    if (ms == 0) {
        g_dev.lastFullYield = s3eTimerGetMs();
        return g_dev.lastFullYield;
    }
    int64_t slept = 0;
    // 0x7FFFFFFF keeps the condition true however much time passes. A pause holds the loop beyond
    // the requested time until the state changes.
    while (slept < ms || ms == 0x7FFFFFFF || g_dev.state == S3E_DEVICE_PAUSED) {
        int32_t wait = s3eTimerTimeToNext(now);
        // A negative answer means no timer limits the wait.
        if (wait < 0) wait = 0x7FFFFFFF;
        if (ms != 0x7FFFFFFF) {
            int64_t left = ms - slept;
            if (left < 0) left = 0;
            // Sleeps until the next timer or the end of the request, whichever is sooner: with 30
            // ms left, a timer due in 100 gives 30 and one due in 5 gives 5. After a long pause
            // `left` can drop below zero, hence the clamp above.
            if (wait > left) wait = (int32_t)left;
        }
        // Polls every 10 ms during a pause, so that the event ending it is noticed soon.
        if (g_dev.state == S3E_DEVICE_PAUSED) {
            SDL_Delay(10);
            s3eDevicePumpEvents();
        } else {
            SDL_Delay((uint32_t)wait);
        }
        s3eCallbacksProcess();
        Service(s3eTimerGetMs());
        s3eTimerFireDue(s3eTimerGetMs());
        // A second pass for what the pump and the timers have queued since the first.
        s3eCallbacksProcess();
        uint64_t t = s3eTimerGetMs();
        // Adds measured time rather than the requested sleep, so slow callbacks count towards the
        // wait. Moving `now` along keeps any interval from being counted twice.
        slept += (int64_t)(t - now);
        now = t;
    }
    s3eTimerFireDue(now);
    g_dev.lastFullYield = now;
    return now;
}

void s3eDevicePumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (g_hook && !g_hook(e)) continue;
        switch (e.type) {
        case SDL_QUIT:
            s3eDeviceRequestQuit();
            return;  // further events wait for the next pump
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                s3eSurfaceOnWindowResized(e.window.data1, e.window.data2);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                s3eDeviceNotifyState(0);
                break;
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                // Gaining focus happens without a pause too, so the state test prevents an unpause
                // notification that has no matching pause.
                if (g_dev.state == S3E_DEVICE_PAUSED) s3eDeviceNotifyState(1);
                break;
            default:
                s3eSurfaceOnSDLEvent(e);
                break;
            }
            break;
        case SDL_KEYDOWN:
            OnKey(e.key, true);
            break;
        case SDL_KEYUP:
            OnKey(e.key, false);
            break;
        case SDL_TEXTINPUT: {
            const unsigned char* s = reinterpret_cast<const unsigned char*>(e.text.text);
            // SDL's text field holds 32 bytes; the bound keeps the scan inside it.
            size_t n = strnlen(e.text.text, 32);
            while (n > 0) {
                uint32_t ch = 0;
                int used = DecodeUtf8(s, n, ch);
                // An invalid sequence drops the rest of the text, since its length is unknown.
                if (used == 0) break;
                s3eKeyboardOnChar(ch);
                s += used;
                n -= (size_t)used;
            }
            break;
        }
        case SDL_MOUSEMOTION:
            s3ePointerOnMotion(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // The input method hears of the release before the pointer code does.
            if (e.type == SDL_MOUSEBUTTONUP) s3eIMEOnPointerRelease();
            s3ePointerOnButton(PointerButton(e.button.button), e.type == SDL_MOUSEBUTTONDOWN, e.button.x, e.button.y,
                               s3ePointerTime::ButtonTimeMs(e.button.timestamp));
            break;
        case SDL_SYSWMEVENT:
            s3ePointerTime::OnSystemEvent(e);
            break;
        case SDL_MOUSEWHEEL: {
            // A wheel movement becomes a press and release of button 3 for up or 4 for down, with
            // -1, -1 in place of a position. A purely sideways movement has y 0 and counts as 3.
            int32_t button = e.wheel.y < 0 ? 4 : 3;
            s3ePointerOnButton(button, true, -1, -1);
            s3ePointerOnButton(button, false, -1, -1);
            break;
        }
        default:
            break;
        }
    }
}

int32_t s3eKeyFromScancode(int32_t scancode) {
    for (const ScanKey& k : kExceptions)
        if (k.scancode == scancode) return k.key;
    // Returns the lowest matching key code. Entry 0 is never filled, so 0 is free to mean "no
    // key".
    for (int32_t key = 0; key < 219; ++key)
        if (kKeyTable.scancodeOf[key] == scancode) return key;
    return 0;
}
