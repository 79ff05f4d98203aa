#pragma once
// Hands a web address to the desktop or runs a local program.
#include <cstdint>

// "http://", "https://" and "mailto:" addresses open with the desktop's
// handler; anything else is taken as a program (first word, or a quoted
// first part) with blank-separated arguments, started without a shell and
// waited for up to 30 seconds. 0 success, 1 failure. With quit, the device
// is asked to exit afterwards, whatever the result.
int32_t s3eOSExecExecute(const char* text, bool quit);

// How long a started program is waited for (30,000 ms; 0 or less restores
// it). A program still running then is ended and reaped: failure.
void s3eOSExecSetWaitLimit(int32_t milliseconds);
