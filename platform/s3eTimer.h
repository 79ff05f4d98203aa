#pragma once
// The millisecond clock, wall-clock time and one-shot timer callbacks.
#include "platform/s3eTypes.h"

// Milliseconds since the clock origin (fixed at the timer module's first start).
uint64_t s3eTimerGetMs();
// Milliseconds since 1970-01-01 UTC.
int64_t s3eTimerGetUTC();
// The local time zone's offset from UTC in milliseconds (positive east).
int64_t s3eTimerGetLocaltimeOffset(int64_t time);

// Timer callbacks get (null, user data). Setting a timer again with the same
// callback and user data replaces it. At most 32 timers.
s3eResult s3eTimerSetTimer(uint32_t ms, s3eCallback fn, void* userData);
s3eResult s3eTimerCancelTimer(s3eCallback fn, void* userData);
// Milliseconds from `now` to the first due timer (0 when overdue),
// 0x7FFFFFFF with no timer, -1 when the module is not started.
int32_t s3eTimerTimeToNext(uint64_t now);
// Runs every timer due at `now`, earliest first.
void s3eTimerFireDue(uint64_t now);
