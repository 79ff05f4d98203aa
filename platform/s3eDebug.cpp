// Assertion channels, reports and dialogs; the debug module's settings.
#include "platform/s3eDebug.h"

#include <SDL.h>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/s3eConfig.h"
#include "platform/s3eDevice.h"
#include "platform/s3eError.h"
#include "platform/s3eModules.h"

namespace {
// Turns failed assertions and errors into report text, then into a dialog or a fixed answer. An
// assertion takes steps in order: the channel check records the channel and level, the number and
// message setters fill their globals, and IwAssertReport joins them and passes the text to
// s3eDebugAssertShow. Errors go through s3eDebugErrorShow instead. Both end in
// s3eDebugShowMessageBox unless the settings in g_debug answer first.
constexpr size_t kBuf = 2048;

// Channel cache: a ring of 256 (name address, level) entries.
struct ChannelEntry {
    // Compared as a pointer, so equal texts at two addresses take two entries.
    const char* name;
    int32_t level;
};
ChannelEntry g_channels[256];
uint32_t g_channelCount = 0;
// The slot written next. After 256 entries it wraps to 0, so entry 257 replaces the oldest one,
// while g_channelCount stays at 256.
uint32_t g_channelNext = 0;
// Channel of the latest check, null once a report has used it up.
const char* g_currentChannel = nullptr;
int32_t g_currentLevel = 1;

uint32_t g_assertNumber = 0;
char g_message[kBuf];
char g_report[kBuf];
// Counts level 2 reports and those answered without a dialog as well.
uint32_t g_reportCount = 0;
IwAssertContextFunction g_context = nullptr;
bool g_dialogBusy = false;

struct DebugState {
    bool sysAssert;
    int16_t assertMode;  // 0 dialog, 1 never stop, 2 always stop
    int32_t errorMode;   // 0 dialog, 1 silent, 2 end the program
    int16_t textScale;
    int16_t charWidth;
    int16_t lineHeight;
};
DebugState g_debug = {true, 0, 0, 1, 6, 9};

void ResetDebug() { g_debug = {true, 0, 0, 1, 6, 9}; }

// Gives 1 for a channel without an entry and for values outside 0 to 2, so a setting of 7 acts
// like 1. A missing entry is ordinary here, hence the error suppression around the lookup.
int32_t ReadChannelLevel(const char* channel) {
    int32_t level = 1;
    s3eErrorSuppress();
    if (s3eConfigGetInt("Assert", channel, &level) != S3E_RESULT_SUCCESS) level = 1;
    s3eErrorRestore();
    if (level < 0 || level > 2) level = 1;
    return level;
}

// Clears the flag on every return path of the function that holds it.
struct BusyGuard {
    BusyGuard() { g_dialogBusy = true; }
    ~BusyGuard() { g_dialogBusy = false; }
};

bool DebuggerAttached() {
    std::ifstream status("/proc/self/status");
    std::string line;
    // The prefix is 10 characters long, so atoi starts right behind it and skips the tab. A tracer
    // id of 0 means no debugger; an unreadable file also gives false.
    while (std::getline(status, line))
        if (line.rfind("TracerPid:", 0) == 0) return std::atoi(line.c_str() + 10) != 0;
    return false;
}
}  // namespace

// Only sets defaults, as this module starts before the configuration module; s3eDebugReadSettings
// replaces them later.
int s3eDebugInit() {
    ResetDebug();
    return 0;
}

void s3eDebugTerminate() { ResetDebug(); }

bool IwAssertChannelEnabled(const char* channel) {
    if (!channel) channel = "";
    int32_t level = -1;
    for (uint32_t i = 0; i < g_channelCount; ++i)
        if (g_channels[i].name == channel) {
            level = g_channels[i].level;
            break;
        }
    // A miss reads the setting once. A later change of the setting goes unnoticed until the entry
    // is overwritten or IwAssertClearChannels empties the cache.
    if (level < 0) {
        level = ReadChannelLevel(channel);
        g_channels[g_channelNext] = {channel, level};
        g_channelNext = (g_channelNext + 1) % 256;
        if (g_channelCount < 256) ++g_channelCount;
    }
    g_currentChannel = channel;
    g_currentLevel = level;
    return level != 0;
}

void IwAssertClearChannels() {
    g_channelCount = 0;
    g_channelNext = 0;
}

void IwAssertSetNumber(uint32_t number) { g_assertNumber = number; }

void IwAssertSetMessage(const char* format, ...) {
    // Emptied first, so a call without a format leaves no text from an earlier assertion.
    g_message[0] = 0;
    if (format && *format) {
        std::strcpy(g_message, "Message: ");
        size_t used = std::strlen(g_message);
        va_list args;
        va_start(args, format);
        // One byte is held back for the line feed. The prefix takes 9 bytes, so at most 2037
        // characters follow; the line feed then lands at index 2046 and the terminator at 2047.
        std::vsnprintf(g_message + used, kBuf - 1 - used, format, args);
        va_end(args);
        used = std::strlen(g_message);
        if (used < kBuf - 1) {
            g_message[used++] = '\n';
            g_message[used] = 0;
        }
    }
    // Runs even when the format is empty, so the context can be the whole message.
    if (g_context) {
        size_t used = std::strlen(g_message);
        if (used < kBuf - 1) g_context(g_message + used, kBuf - 1 - used);
    }
}

IwAssertContextFunction IwAssertSetContextFunction(IwAssertContextFunction fn) {
    IwAssertContextFunction old = g_context;
    g_context = fn;
    return old;
}

int32_t IwAssertReport(const char* expression, const char* file, int32_t line, bool allowIgnore) {
    const char* channel = g_currentChannel ? g_currentChannel : "";
    int32_t level = g_currentChannel ? g_currentLevel : 1;
    // Used up here: a report without a new channel check gets an empty channel name and level 1.
    g_currentChannel = nullptr;

    char report[kBuf];
    // A number replaces file, line and expression: number 42 on channel "S3E" gives "IwAssert
    // failure (S3E, 42)."
    if (g_assertNumber != 0) {
        std::snprintf(report, kBuf - 1, "IwAssert failure (%s, %u).\n", channel, g_assertNumber);
    } else {
        const char* base = file ? file : "";
        // Keeps what follows the last slash of either kind, so "platform/a.cpp" becomes "a.cpp".
        for (const char* p = base; *p; ++p)
            if (*p == '/' || *p == '\\') base = p + 1;
        std::snprintf(report, kBuf - 1, "IwAssert failure:\nChannel: %s\nFile: %s\nLine: %d\nExpression: %s\n",
                      channel, base, line, expression ? expression : "");
    }
    size_t used = std::strlen(report);
    std::snprintf(report + used, kBuf - used, "%s", g_message);
    // Cleared so that the next report can't repeat this message.
    g_message[0] = 0;
    ++g_reportCount;

    // Level 2 stores the report and continues without asking the dialog settings.
    if (level == 2) {
        std::memcpy(g_report, report, kBuf);
        return 0;
    }
    return s3eDebugAssertShow(allowIgnore ? 2 : 1, report);
}

void IwAssertStop() {
    // The trap is raised only under a debugger, since its default action would end the process. If
    // the debugger resumes, _Exit still ends the program, without exit handlers or static
    // destructors.
    if (DebuggerAttached()) std::raise(SIGTRAP);
    std::_Exit(1);
}

const char* s3eDebugGetLastReport() { return g_report; }
uint32_t s3eDebugGetReportCount() { return g_reportCount; }

int32_t s3eDebugAssertShow(int32_t type, const char* text) {
    // An assertion raised while a dialog is being handled continues at once and leaves the stored
    // report alone.
    if (g_dialogBusy) return 0;
    BusyGuard busy;
    // Stored before the settings can answer, so silent modes keep the last report too. The pointer
    // test avoids formatting the buffer onto itself.
    if (text != g_report) std::snprintf(g_report, kBuf, "%s", text ? text : "");
    // Checked before assertMode, so a cleared flag wins even over "always stop".
    if (!g_debug.sysAssert) return 0;
    if (g_debug.assertMode == 1) return 0;
    if (g_debug.assertMode == 2) return 1;
    return s3eDebugShowMessageBox(type, g_report, true);
}

int32_t s3eDebugErrorShow(int32_t type, const char* text) {
    if (g_dialogBusy) return 0;
    BusyGuard busy;
    if (g_debug.errorMode == 1) return 0;
    // Doesn't return: s3eDeviceExitNow ends the process.
    if (g_debug.errorMode == 2) s3eDeviceExitNow(1);
    return s3eDebugShowMessageBox(type, text ? text : "", false);
}

void s3eDebugErrorPrintf(const char* format, ...) {
    char text[kBuf];
    if (!format || !*format) {
        std::strcpy(text, "Error");
    } else {
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, kBuf, format, args);
        va_end(args);
    }
    s3eDebugErrorShow(0, text);
}

int32_t s3eDebugShowMessageBox(int32_t type, const char* text, bool isAssertion) {
    s3eSurfaceSetWindowed();
    SDL_MessageBoxButtonData buttons[3] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "Continue"},
        {0, 1, "Stop"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "Ignore"},
    };
    // The type picks how many buttons are taken from the front of the array: 1 gives Continue and
    // Stop. Button ids equal the answers returned, so order and ids must stay in step.
    int count = type <= 0 ? 1 : (type == 1 ? 2 : 3);
    SDL_MessageBoxColorScheme colours = {{
        {255, 255, 255},  // background
        {0, 0, 0},        // text
        {0, 0, 0},        // button border
        {100, 100, 100},  // button background
        {200, 200, 200},  // button selected
    }};
    SDL_MessageBoxData data = {SDL_MESSAGEBOX_ERROR, nullptr, isAssertion ? "Assertion" : "Error", text, count,
                               buttons, &colours};
    // Stays -1 when the box closes without a button, which becomes answer 3.
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        std::fputs("error displaying message box\n", stderr);
        return 3;
    }
    return (pressed >= 0 && pressed <= 2) ? pressed : 3;
}

void s3eDebugReadSettings() {
    bool dontStop = s3eConfigGetSettingBool("SysAssertDontStop", false) || s3eConfigGetSettingBool("AssertDontStop", false);
    g_debug.assertMode = dontStop ? 1 : 0;
    g_debug.sysAssert = s3eConfigGetSettingBool("SysAssert", true);
    int32_t errDontStop = s3eConfigGetSettingInt("SysErrorDontStop", -1);
    // A missing key reads as -1 and counts as silent; an explicit 0 brings the dialog back.
    g_debug.errorMode = (errDontStop == -1 || errDontStop == 1) ? 1 : 0;
    int32_t quitAfter = s3eConfigGetSettingInt("SysQuitAfterTime", -1);
    int32_t autoStop = s3eConfigGetSettingInt("AutoStop", -1);
    // Either key with a value of 0 or more switches dialogs to automatic stopping, as a box would
    // wait for a button press. With 30 and -1, t is 30. Modes already set to silent stay silent.
    int32_t t = quitAfter > autoStop ? quitAfter : autoStop;
    if (t >= 0) {
        if (g_debug.errorMode == 0) g_debug.errorMode = 2;
        if (g_debug.assertMode == 0) g_debug.assertMode = 2;
    }
}

int32_t s3eDebugGetInt(int32_t property) {
    switch (property) {
    case 0: case 1: case 3: return 0;
    case 2: return g_debug.sysAssert ? 1 : 0;
    case 4: return g_debug.textScale;
    case 5: return g_debug.charWidth;
    case 6: return g_debug.lineHeight;
    default: s3eErrorSet(S3E_DEVICE_DEBUG, S3E_ERR_PARAM, S3E_ERR_PRIORITY_WARN); return -1;
    }
}

s3eResult s3eDebugSetInt(int32_t property, int32_t value) {
    switch (property) {
    case 0: case 1: case 3: return S3E_RESULT_SUCCESS;
    case 2: g_debug.sysAssert = value != 0; return S3E_RESULT_SUCCESS;
    // The character size follows the scale: 3 gives 18 by 27. The limit of 40 gives 240 by 360,
    // well within int16_t. Properties 5 and 6 are derived here, so setting them directly is
    // refused.
    case 4: {
        int32_t scale = value < 1 ? 1 : (value > 40 ? 40 : value);
        g_debug.textScale = (int16_t)scale;
        g_debug.charWidth = (int16_t)(6 * scale);
        g_debug.lineHeight = (int16_t)(9 * scale);
        return S3E_RESULT_SUCCESS;
    }
    default: s3eErrorSet(S3E_DEVICE_DEBUG, S3E_ERR_PARAM, S3E_ERR_PRIORITY_WARN); return S3E_RESULT_ERROR;
    }
}
