// Glyph keys: code points packed as their UTF-8 bytes, decoded strictly,
// and text split into keys by lead bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/app/text/GlyphKey.h"

using namespace Vesk;

namespace {

TEST(GlyphKey, CodePointsPackTheirUtf8BytesFirstByteLowest)
{
    struct Case {
        int64_t codePoint;
        uint32_t key;
    } const cases[] = {
        {0x41, 0x41},          {0x7F, 0x7F},         {0x80, 0x80C2},       {0x7FF, 0xBFDF},
        {0x800, 0x80A0E0},     {0x3002, 0x8280E3},   {0xFF0C, 0x8CBCEF},   {0xFFFF, 0xBFBFEF},
        {0x10000, 0x808090F0}, {0x10FFFF, 0xBFBF8FF4},
        {0x110000, 0},         {-1, 0},              {int64_t(1) << 40, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.key, uint32_t(GlyphKeyFromCodePoint(c.codePoint))) << std::hex << c.codePoint;
        if (c.key) {
            EXPECT_EQ(c.codePoint, CodePointFromGlyphKey(int32_t(c.key)));
        }
    }
}

TEST(GlyphKey, StrictDecodingRefusesBrokenSequences)
{
    const uint32_t broken[] = {
        0,           // nothing
        0x80,        // a lone continuation byte
        0xC2,        // a two-byte lead without its continuation
        0x41C2,      // a continuation that is not one
        0x80C0,      // over-long form of 0
        0x8080E0,    // over-long three-byte form
        0xA0EDu | (0x80u << 16),  // a surrogate, U+D800
        0x808090F4,  // past U+10FFFF
        0xFF,        // never a lead byte
    };
    for (uint32_t key : broken) EXPECT_EQ(0, CodePointFromGlyphKey(int32_t(key))) << std::hex << key;
}

TEST(GlyphKey, TextSplitsByLeadBytesAndKeepsCutSequences)
{
    struct Case {
        const char* text;
        std::vector<uint32_t> keys;
    } const cases[] = {
        {"Ab", {0x41, 0x62}},
        {"\xE3\x80\x82x", {0x8280E3, 0x78}},
        {"\xF0\x9F\x98\x80", {0x80989FF0}},
        {"a\xE3\x80", {0x61, 0x80E3}},  // cut short by the end: only the bytes present
        {"\x80\xFF", {0x80, 0xFF}},     // stray bytes are one character each
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> got;
        size_t pos = 0, length = std::strlen(c.text);
        while (pos < length) got.push_back(uint32_t(NextGlyphKey(c.text, length, &pos)));
        EXPECT_EQ(c.keys, got) << c.text;
    }
}

}  // namespace
