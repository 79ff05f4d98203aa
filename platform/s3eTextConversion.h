#pragma once
// UTF-16 ↔ UTF-8 conversion and the system clipboard.
#include "platform/s3eTypes.h"

// count -1: zero-terminated, the terminator is converted too. With out null
// only the byte total is counted; -1 when a character does not fit.
int32_t s3eUTF16ToUTF8(const uint16_t* units, int32_t count, char* out, int32_t outSize);
// length -1: strlen + 1, the terminator is converted too. Bad sequences give
// U+FFFD. With out null only the unit count is returned; -1 when out is full
// while input remains.
int32_t s3eUTF8ToUTF16(const char* text, int32_t length, uint16_t* out, int32_t outCount);

// Copies at most size - 1 bytes and a terminator; answers the length copied.
// With no buffer it answers the room the whole text needs, terminator included.
int32_t s3eClipboardGetText(char* buffer, int32_t size);
s3eResult s3eClipboardSetText(const char* text);
