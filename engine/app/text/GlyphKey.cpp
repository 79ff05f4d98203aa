/*
 * Converts characters between code points, packed keys and raw text, all with the first byte in
 * the lowest eight bits. The two converters work on whole values and answer 0 for what they
 * refuse, while the text walker checks nothing beyond the lead byte. A key taken from malformed
 * text can therefore be non-zero and still decode to 0.
 */
#include "engine/app/text/GlyphKey.h"

namespace Vesk {

int32_t GlyphKeyFromCodePoint(int64_t cp)
{
    uint32_t bytes[4] = {0, 0, 0, 0};
    int count = 0;
    if (cp < 0 || cp > 0x10FFFF) return 0;
    if (cp < 0x80) {
        bytes[0] = uint32_t(cp);
        count = 1;
    } else if (cp < 0x800) {
        bytes[0] = 0xC0 | uint32_t(cp >> 6);
        bytes[1] = 0x80 | uint32_t(cp & 0x3F);
        count = 2;
    } else if (cp <= 0xFFFF) {
        bytes[0] = 0xE0 | uint32_t(cp >> 12);
        bytes[1] = 0x80 | uint32_t((cp >> 6) & 0x3F);
        bytes[2] = 0x80 | uint32_t(cp & 0x3F);
        count = 3;
    } else {
        bytes[0] = 0xF0 | uint32_t(cp >> 18);
        bytes[1] = 0x80 | uint32_t((cp >> 12) & 0x3F);
        bytes[2] = 0x80 | uint32_t((cp >> 6) & 0x3F);
        bytes[3] = 0x80 | uint32_t(cp & 0x3F);
        count = 4;
    }
    uint32_t key = 0;
    // U+00E9 has the bytes 0xC3 and 0xA9, so its key is 0xA9C3. A four-byte key has its top bit
    // set by the last byte and comes out negative.
    for (int i = 0; i < count; ++i) key |= bytes[i] << (8 * i);
    return int32_t(key);
}

int32_t CodePointFromGlyphKey(int32_t key)
{
    uint32_t k = uint32_t(key);
    uint8_t b[4];
    int n = 0;
    while (n < 4 && (k >> (8 * n)) & 0xFF) {
        b[n] = uint8_t(k >> (8 * n));
        ++n;
    }
    if (n == 0) return 0;
    int need;
    uint32_t cp;
    uint32_t min;
    if (b[0] < 0x80) {
        need = 1, cp = b[0], min = 0;
    } else if ((b[0] & 0xE0) == 0xC0) {
        need = 2, cp = b[0] & 0x1F, min = 0x80;
    } else if ((b[0] & 0xF0) == 0xE0) {
        need = 3, cp = b[0] & 0x0F, min = 0x800;
    } else if ((b[0] & 0xF8) == 0xF0) {
        need = 4, cp = b[0] & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // Refuses extra bytes as well as missing ones: 0x4141 holds two bytes where its lead needs
    // one.
    if (n != need) return 0;
    for (int i = 1; i < need; ++i) {
        if ((b[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b[i] & 0x3F);
    }
    // Over-long forms, surrogates and values past the last plane are invalid.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return int32_t(cp);
}

int32_t NextGlyphKey(const char* text, size_t length, size_t* pos)
{
    size_t i = *pos;
    if (i >= length) return 0;
    uint8_t lead = uint8_t(text[i]);
    size_t count = 1;
    if ((lead & 0xE0) == 0xC0) count = 2;
    else if ((lead & 0xF0) == 0xE0) count = 3;
    else if ((lead & 0xF8) == 0xF0) count = 4;
    // At least one byte is left here, so the position always moves on and a caller's loop ends.
    if (count > length - i) count = length - i;
    uint32_t key = 0;
    for (size_t k = 0; k < count; ++k) key |= uint32_t(uint8_t(text[i + k])) << (8 * k);
    *pos = i + count;
    return int32_t(key);
}

}  // namespace Vesk
