// UTF-16 ↔ UTF-8 conversion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <SDL.h>

#include "platform/s3eTextConversion.h"

namespace {

// The buffer starts as 0x7F bytes, so a byte the conversion left alone can be told from a written
// one. The whole buffer comes back, not just the converted part; callers cut it to the result
// themselves. A zero or negative size gives an empty string.
std::string ToUtf8(const std::vector<uint16_t>& units, int32_t count, int32_t outSize, int32_t& result) {
    std::string out(outSize > 0 ? (size_t)outSize : 0, '\x7f');
    result = s3eUTF16ToUTF8(units.data(), count, out.data(), outSize);
    return out;
}

TEST(TextConversionTest, Utf16ToUtf8EncodesEachUnitOnItsOwn) {
    struct Case {
        std::vector<uint16_t> units;
        std::string bytes;
    } cases[] = {
        {{'a', 'b'}, "ab"},
        {{0x00E9}, "\xC3\xA9"},
        {{0x20AC}, "\xE2\x82\xAC"},
        {{0xD83D, 0xDE00}, "\xED\xA0\xBD\xED\xB8\x80"},  // surrogates are not paired
    };
    for (const Case& c : cases) {
        int32_t n = 0;
        // Sixteen bytes hold the longest case: two surrogates, encoded as three bytes each, make
        // six.
        std::string out = ToUtf8(c.units, (int32_t)c.units.size(), 16, n);
        ASSERT_EQ((int32_t)c.bytes.size(), n);
        EXPECT_EQ(c.bytes, out.substr(0, (size_t)n));
        // Without a buffer the call returns the same count and writes nothing, so a caller can
        // measure first and allocate after.
        EXPECT_EQ(n, s3eUTF16ToUTF8(c.units.data(), (int32_t)c.units.size(), nullptr, 0));
    }
}

TEST(TextConversionTest, Utf16ToUtf8StopsAtACharacterThatDoesNotFit) {
    std::vector<uint16_t> euro = {'x', 0x20AC};
    int32_t n = 0;
    // The euro sign needs three bytes and has two: the result is -1, not a shortened sequence.
    std::string out = ToUtf8({0x20AC}, 1, 2, n);
    EXPECT_EQ(-1, n);
    out = ToUtf8(euro, 2, 3, n);
    EXPECT_EQ(-1, n);
    EXPECT_EQ('x', out[0]);  // the bytes before it are written
    EXPECT_EQ('\x7f', out[1]);
}

TEST(TextConversionTest, Utf16ToUtf8WithTerminatorConvertsIt) {
    std::vector<uint16_t> units = {'h', 'i', 0};
    char out[8];
    std::fill(out, out + 8, 'z');
    // A count of -1 reads up to the zero, which is converted and counted too: "hi" gives 3.
    EXPECT_EQ(3, s3eUTF16ToUTF8(units.data(), -1, out, 8));
    EXPECT_EQ(std::string("hi\0", 3), std::string(out, 3));
}

struct DecodeCase {
    std::string bytes;
    std::vector<uint16_t> units;
    // Kept apart from the number of units, because the two differ when input ends inside a
    // sequence: "a\xC3" writes two units but returns 1.
    int32_t result;
};

TEST(TextConversionTest, Utf8ToUtf16ReplacesBadSequences) {
    const DecodeCase cases[] = {
        {"abc", {'a', 'b', 'c'}, 3},
        {"\xC3\xA9", {0x00E9}, 1},
        {"\xE2\x82\xAC", {0x20AC}, 1},
        {"\xC0\x80", {0xFFFD}, 1},             // overlong two-byte form
        {"\xE0\x80\x80", {0xFFFD}, 1},         // overlong three-byte form
        {"\xF0\x9F\x98\x80!", {0xFFFD, '!'}, 2},  // four bytes: one replacement, no pair
        {"\x80z", {0xFFFD, 'z'}, 2},           // stray continuation byte
        {"\xC3z", {0xFFFD, 'z'}, 2},           // lead without continuation
        {"\xE2\x82z", {0xFFFD, 'z'}, 2},       // third byte missing its mark
        {"\xFE\xFF", {0xFFFD, 0xFFFD}, 2},
        {"a\xC3", {'a', 0xFFFD}, 1},           // ends inside a two-byte sequence
        {"a\xE2\x82", {'a', 0xFFFD}, -1},      // second byte but no third
    };
    for (const DecodeCase& c : cases) {
        // The filler makes a unit that was not written fail the comparison below.
        std::vector<uint16_t> out(8, 0x1234);
        int32_t n = s3eUTF8ToUTF16(c.bytes.data(), (int32_t)c.bytes.size(), out.data(), 8);
        EXPECT_EQ(c.result, n) << c.bytes;
        for (size_t i = 0; i < c.units.size(); ++i) EXPECT_EQ(c.units[i], out[i]) << c.bytes << " unit " << i;
        // Measuring without a buffer is compared just for cases that return a count, not for the
        // one that returns -1.
        if (c.result >= 0) {
            EXPECT_EQ(c.result, s3eUTF8ToUTF16(c.bytes.data(), (int32_t)c.bytes.size(), nullptr, 0)) << c.bytes;
        }
    }
}

TEST(TextConversionTest, Utf8ToUtf16WithTerminatorAndFullBuffer) {
    uint16_t out[4] = {9, 9, 9, 9};
    // Three letters and the terminator fill the four units exactly, which is no error.
    EXPECT_EQ(4, s3eUTF8ToUTF16("abc", -1, out, 4));
    EXPECT_EQ(0, out[3]);
    EXPECT_EQ(-1, s3eUTF8ToUTF16("abcd", 4, out, 3));  // full while input remains
    EXPECT_EQ(3, s3eUTF8ToUTF16("abc", 3, out, 3));    // full exactly at the end
}

}  // namespace

namespace {

TEST(ClipboardTest, TextRoundTripsAndIsCutToTheBuffer) {
    // SDL's clipboard belongs to its video subsystem, so that has to be up first and is shut down
    // again on the way out, also before the skip below.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display";
    ASSERT_EQ(S3E_RESULT_SUCCESS, s3eClipboardSetText("h\xC3\xA9llo"));
    // No buffer: the room for the whole text and its terminator.
    int32_t room = s3eClipboardGetText(nullptr, 0);
    if (room == 0) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "the display keeps no clipboard";
    }
    // Six bytes of text, as the accented letter takes two, plus the terminator.
    EXPECT_EQ(7, room);
    std::string full((size_t)room, '#');
    // With a buffer the count leaves the terminator out, though it is written: 6 here against the
    // 7 above.
    EXPECT_EQ(6, s3eClipboardGetText(full.data(), room));
    EXPECT_EQ(std::string("h\xC3\xA9llo\0", 7), full);
    char small[4];
    // One of the four bytes goes to the terminator; the other three hold "h" and the two-byte
    // letter.
    EXPECT_EQ(3, s3eClipboardGetText(small, 4));
    EXPECT_STREQ("h\xC3\xA9", small);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
