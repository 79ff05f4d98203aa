// UTF-16 ↔ UTF-8 conversion (code units unpaired, as the callers expect)
// and the clipboard through SDL.
#include "platform/s3eTextConversion.h"

#include <SDL.h>
#include <cstring>

// Converts text between UTF-16 and UTF-8 and moves clipboard text through SDL. Both converters
// walk the input once and can run without an output buffer to measure the result, so a caller can
// size its buffer and call again. Each UTF-16 unit is encoded alone, so the two halves of a
// surrogate pair become two three-byte sequences, and the way back accepts these. Real four-byte
// UTF-8 comes back as a single U+FFFD.
int32_t s3eUTF16ToUTF8(const uint16_t* units, int32_t count, char* out, int32_t outSize) {
    if (!units) return -1;
    if (count == -1) {
        // Only -1 asks for this scan; "ab" gives 3 with its terminator. With another negative
        // count the loop below does not run and the result is 0.
        count = 0;
        while (units[count]) ++count;
        ++count;
    }
    int32_t total = 0;
    for (int32_t i = 0; i < count; ++i) {
        uint16_t u = units[i];
        unsigned char bytes[3];
        int n;
        if (u < 0x80) {
            bytes[0] = (unsigned char)u;
            n = 1;
        } else if (u < 0x800) {
            // U+00E9 becomes C3 A9: 0xE9 >> 6 is 3, and the low six bits are 0x29.
            bytes[0] = (unsigned char)(0xC0 | (u >> 6));
            bytes[1] = (unsigned char)(0x80 | (u & 0x3F));
            n = 2;
        } else {
            // U+20AC becomes E2 82 AC: the top four bits, then twice six bits.
            bytes[0] = (unsigned char)(0xE0 | (u >> 12));
            bytes[1] = (unsigned char)(0x80 | ((u >> 6) & 0x3F));
            bytes[2] = (unsigned char)(0x80 | (u & 0x3F));
            n = 3;
        }
        if (out) {
            // Checked before the copy, so a character is never written in part; those already
            // written stay in the buffer.
            if (total + n > outSize) return -1;
            std::memcpy(out + total, bytes, (size_t)n);
        }
        total += n;
    }
    return total;
}

int32_t s3eUTF8ToUTF16(const char* text, int32_t length, uint16_t* out, int32_t outCount) {
    if (!text) return -1;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    size_t n = length == -1 ? std::strlen(text) + 1 : (size_t)(length < 0 ? 0 : length);
    size_t i = 0;
    int32_t count = 0;
    auto isCont = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    auto put = [&](uint16_t u) {
        if (out) out[count] = u;
        ++count;
    };
    while (true) {
        // Leaves room for at least one unit below, and a pass writes at most one, which is why put
        // does not check the size itself.
        if (out && count >= outCount) return i < n ? -1 : count;
        if (i >= n) return count;
        unsigned char c = s[i];
        if (c < 0x80) {
            put(c);
            i += 1;
        } else if (isCont(c)) {
            put(0xFFFD);
            i += 1;
        } else if ((c & 0xE0) == 0xC0) {
            if (i + 1 >= n) {  // input ends inside the sequence
                if (out) out[count] = 0xFFFD;
                return count;
            }
            if (!isCont(s[i + 1])) {
                put(0xFFFD);
                // These leads could only spell values below 0x80 (C1 BF would be 0x7F), so the
                // pair is replaced as a whole.
                i += 1;
            } else if (c == 0xC0 || c == 0xC1) {
                put(0xFFFD);
                i += 2;
            } else {
                put((uint16_t)(((c & 0x1F) << 6) | (s[i + 1] & 0x3F)));
                i += 2;
            }
        } else if ((c & 0xF0) == 0xE0) {
            if (i + 1 >= n) {
                if (out) out[count] = 0xFFFD;
                return count;
            }
            if (!isCont(s[i + 1])) {
                // Only the lead is consumed; the next byte is read again as a start, so E2 41
                // gives U+FFFD and then "A".
                put(0xFFFD);
                i += 1;
                continue;
            }
            if (i + 2 >= n) {  // second byte present, third missing
                if (out) out[count] = 0xFFFD;
                return -1;
            }
            if (!isCont(s[i + 2])) {
                put(0xFFFD);
                i += 2;
            } else if (c == 0xE0 && s[i + 1] < 0xA0) {
                put(0xFFFD);
                i += 3;
            } else {
                put((uint16_t)(((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F)));
                i += 3;
            }
        } else {
            // Four-, five- and six-byte leads, and 0xFE / 0xFF: one U+FFFD.
            size_t maxCont = (c & 0xF8) == 0xF0 ? 3 : (c & 0xFC) == 0xF8 ? 4 : (c & 0xFE) == 0xFC ? 5 : 0;
            // The continuation bytes that belong to the lead are swallowed with it: F0 9F 98 80
            // advances four bytes for one unit.
            put(0xFFFD);
            i += 1;
            for (size_t k = 0; k < maxCont && i < n && isCont(s[i]); ++k) ++i;
        }
    }
}

int32_t s3eClipboardGetText(char* buffer, int32_t size) {
    char* text = SDL_GetClipboardText();
    if (!text) return 0;
    int32_t len = (int32_t)std::strlen(text);
    if (len == 0) {
        SDL_free(text);
        return 0;
    }
    if (!buffer || size <= 0) {
        SDL_free(text);
        return len + 1;  // room for the whole text and its terminator
    }
    // Ten bytes of text into a buffer of 4 copies 3, ends them with a zero and answers 3.
    int32_t copy = len < size - 1 ? len : size - 1;
    std::memcpy(buffer, text, (size_t)copy);
    buffer[copy] = 0;
    SDL_free(text);
    return copy;
}

s3eResult s3eClipboardSetText(const char* text) {
    // Null is passed on as empty text.
    return SDL_SetClipboardText(text ? text : "") == 0 ? S3E_RESULT_SUCCESS : S3E_RESULT_ERROR;
}
