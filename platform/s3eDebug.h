#pragma once
// Assertions on named channels, error dialogs and the debug module's settings.
#include "platform/s3eTypes.h"

// --- Assertion channels and reports -----------------------------------------
// A channel's level comes from the "Assert" group of the configuration:
// 0 off, 1 report and dialog, 2 report only. Cached by the name's address.
bool IwAssertChannelEnabled(const char* channel);
void IwAssertClearChannels();
void IwAssertSetNumber(uint32_t number);
// "Message: " + the formatted text + line feed; null or empty clears it.
void IwAssertSetMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Appends context text (at most `room` bytes) to every message while set.
typedef void (*IwAssertContextFunction)(char* out, size_t room);
IwAssertContextFunction IwAssertSetContextFunction(IwAssertContextFunction fn);
// 0 continue, 1 stop, 2 ignore, 3 continue (no box could be shown).
int32_t IwAssertReport(const char* expression, const char* file, int32_t line, bool allowIgnore);
// Ends the program at a failed assertion (breaks into an attached debugger).
[[noreturn]] void IwAssertStop();

// The last report text and the number of reports built so far.
const char* s3eDebugGetLastReport();
uint32_t s3eDebugGetReportCount();

// Raises an assertion on `channel` with `exprText` when `cond` is false.
// The variadic part is the message format and its arguments (nullptr: none).
#define S3E_ASSERT_X(channel, cond, exprText, number, ...)                              \
    do {                                                                                 \
        static bool s3eAssertIgnored_ = false;                                           \
        if (!(cond) && !s3eAssertIgnored_ && IwAssertChannelEnabled(channel)) {          \
            IwAssertSetNumber(number);                                                   \
            IwAssertSetMessage(__VA_ARGS__);                                             \
            int32_t s3eAssertResult_ = IwAssertReport(exprText, __FILE__, __LINE__, true); \
            if (s3eAssertResult_ == 1) IwAssertStop();                                   \
            if (s3eAssertResult_ == 2) s3eAssertIgnored_ = true;                         \
            IwAssertSetNumber(0);                                                        \
        }                                                                                \
    } while (0)
#define S3E_ASSERT(channel, cond, ...) S3E_ASSERT_X(channel, cond, #cond, 0, __VA_ARGS__)

// --- Dialogs ----------------------------------------------------------------
// Types: 0 Continue; 1 Continue, Stop; 2 Continue, Stop, Ignore.
int32_t s3eDebugAssertShow(int32_t type, const char* text);
int32_t s3eDebugErrorShow(int32_t type, const char* text);
void s3eDebugErrorPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int32_t s3eDebugShowMessageBox(int32_t type, const char* text, bool isAssertion);

// Reads the assertion and error settings once the configuration is read.
void s3eDebugReadSettings();

// Debug properties: 2 the "SysAssert" flag, 4 text scale, 5 character width,
// 6 line height (5 and 6 read only); 0, 1, 3 answer 0.
int32_t s3eDebugGetInt(int32_t property);
s3eResult s3eDebugSetInt(int32_t property, int32_t value);
