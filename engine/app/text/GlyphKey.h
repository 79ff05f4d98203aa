#pragma once
// A character is known to fonts and layout by its glyph key: the character's
// UTF-8 bytes packed into 32 bits, first byte lowest ("A" = 0x41,
// U+3002 = 0x8280E3). Keys compare as plain integers; 0 means no character.
#include <cstddef>
#include <cstdint>

namespace Vesk {

// The key of a code point; 0 for negative values and values past U+10FFFF.
int32_t GlyphKeyFromCodePoint(int64_t codePoint);

// The code point of a key, read with a strict UTF-8 decoder (bytes in key
// order up to the first zero byte); 0 for an incomplete or invalid sequence.
int32_t CodePointFromGlyphKey(int32_t key);

// The key of the character starting at text[*pos] (of length bytes), moving
// *pos past it. The lead byte alone decides the length (110xxxxx 2 bytes,
// 1110xxxx 3, 11110xxx 4, anything else 1); a sequence cut short by the end
// takes only the bytes present.
int32_t NextGlyphKey(const char* text, size_t length, size_t* pos);

}  // namespace Vesk
