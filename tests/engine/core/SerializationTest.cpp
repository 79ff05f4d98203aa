/*
 * Fixes the binary stream format byte by byte and checks that reading reverses writing. Writer and
 * Reader each bundle a string stream, a formatter on it and a context that selects the direction;
 * the same Serialize calls then write or read. Values carry no tags, so they must be read in the
 * order in which they were written. The remaining tests cover short and malformed input, the read
 * position, rewinding and the version number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "engine/core/Serialization.h"

namespace {

using Vesk::BinFormatter;
using Vesk::SerializationContext;

// Members are initialised in declaration order, and each refers to the one before it. Reordering
// them would hand out references to objects not yet constructed.
struct Writer {
    std::stringstream stream;
    BinFormatter<std::stringstream> formatter{stream};
    SerializationContext ctx{&formatter, true};
    std::string Bytes() const { return stream.str(); }
};

struct Reader {
    // The body runs after all the members are built, so the formatter already exists when it is
    // rewound.
    explicit Reader(const std::string& bytes) : stream(bytes) { formatter.RewindRead(); }
    std::stringstream stream;
    BinFormatter<std::stringstream> formatter{stream};
    SerializationContext ctx{&formatter, false};
};

std::string Hex(const std::string& s)
{
    static const char* d = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a signed 0xFF would shift to a negative index into the digit
    // table.
    for (unsigned char c : s) {
        if (!out.empty()) out += ' ';
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}

TEST(BinFormatterTest, IntBoolAndStringBytes)
{
    Writer w;
    int32_t i = -1;
    bool b = true;
    Vesk::String s("abc");
    EXPECT_EQ(Vesk::Serialize(w.ctx, i), 0);
    EXPECT_EQ(Vesk::Serialize(w.ctx, b), 0);
    EXPECT_EQ(Vesk::SerializeString(w.ctx, s), 0);
    // In order: -1 as four FF bytes, true as 01, then the string as a four-byte length 3 and its
    // characters without a terminator.
    EXPECT_EQ(Hex(w.Bytes()), "FF FF FF FF 01 03 00 00 00 61 62 63");
}

TEST(BinFormatterTest, EveryScalarIsLittleEndianAndRoundTrips)
{
    Writer w;
    // 1.5 fits a double exactly, so narrowing on the way out loses nothing and the equality check
    // after reading holds.
    long double ld = 1.5L;
    double d = -2.25;
    float f = 0.1f;
    uint64_t u64 = 0x0102030405060708ull;
    int64_t i64 = -2;
    uint32_t ul = 0xA1B2C3D4u;
    int32_t l = -0x12345678;
    uint32_t u32 = 0x01020304u;
    int32_t i32 = 0x7FFFFFFF;
    uint16_t u16 = 0x0102;
    int16_t i16 = -3;
    uint8_t u8 = 0xFE;
    char c = 'Z';
    bool b = false;
    int e = 0;
    auto* fm = w.ctx.formatter;
    fm->SerializeLongDouble(e, &ld, true);
    fm->SerializeDouble(e, &d, true);
    fm->SerializeFloat(e, &f, true);
    fm->SerializeUInt64(e, &u64, true);
    fm->SerializeInt64(e, &i64, true);
    fm->SerializeULong(e, &ul, true);
    fm->SerializeLong(e, &l, true);
    fm->SerializeUInt(e, &u32, true);
    fm->SerializeInt(e, &i32, true);
    fm->SerializeUShort(e, &u16, true);
    fm->SerializeShort(e, &i16, true);
    fm->SerializeUChar(e, &u8, true);
    fm->SerializeChar(e, &c, true);
    fm->SerializeBool(e, &b, true);
    ASSERT_EQ(e, 0);
    const std::string bytes = w.Bytes();
    // The sizes add up to 59 bytes and are fixed by the format: ULong and Long take four bytes
    // even where the host's long is eight. The offsets below are running sums of this list; the
    // float, for example, starts at 8 + 8 = 16.
    ASSERT_EQ(bytes.size(), 8u + 8 + 4 + 8 + 8 + 4 + 4 + 4 + 4 + 2 + 2 + 1 + 1 + 1);
    // long double travels as an IEEE double: 1.5 = 3FF8000000000000.
    EXPECT_EQ(Hex(bytes.substr(0, 8)), "00 00 00 00 00 00 F8 3F");
    EXPECT_EQ(Hex(bytes.substr(16, 4)), "CD CC CC 3D");  // 0.1f
    EXPECT_EQ(Hex(bytes.substr(20, 8)), "08 07 06 05 04 03 02 01");
    EXPECT_EQ(Hex(bytes.substr(28, 8)), "FE FF FF FF FF FF FF FF");
    EXPECT_EQ(Hex(bytes.substr(36, 4)), "D4 C3 B2 A1");
    EXPECT_EQ(Hex(bytes.substr(44, 4)), "04 03 02 01");
    EXPECT_EQ(Hex(bytes.substr(52, 2)), "02 01");
    // The last three one-byte values together: 0xFE, 'Z' as 5A and false as 00.
    EXPECT_EQ(Hex(bytes.substr(56, 3)), "FE 5A 00");

    Reader r(bytes);
    long double ld2 = 0;
    double d2 = 0;
    float f2 = 0;
    uint64_t u642 = 0;
    int64_t i642 = 0;
    uint32_t ul2 = 0, u322 = 0;
    int32_t l2 = 0, i322 = 0;
    uint16_t u162 = 0;
    int16_t i162 = 0;
    uint8_t u82 = 0;
    char c2 = 0;
    // Starts as the opposite of the written false, so a read that does nothing would be noticed.
    bool b2 = true;
    auto* rf = r.ctx.formatter;
    // Same order as the writes above; swapping two calls would hand each the other's bytes.
    rf->SerializeLongDouble(e, &ld2, false);
    rf->SerializeDouble(e, &d2, false);
    rf->SerializeFloat(e, &f2, false);
    rf->SerializeUInt64(e, &u642, false);
    rf->SerializeInt64(e, &i642, false);
    rf->SerializeULong(e, &ul2, false);
    rf->SerializeLong(e, &l2, false);
    rf->SerializeUInt(e, &u322, false);
    rf->SerializeInt(e, &i322, false);
    rf->SerializeUShort(e, &u162, false);
    rf->SerializeShort(e, &i162, false);
    rf->SerializeUChar(e, &u82, false);
    rf->SerializeChar(e, &c2, false);
    rf->SerializeBool(e, &b2, false);
    ASSERT_EQ(e, 0);
    EXPECT_EQ(ld2, ld);
    EXPECT_EQ(d2, d);
    EXPECT_EQ(f2, f);
    EXPECT_EQ(u642, u64);
    EXPECT_EQ(i642, i64);
    EXPECT_EQ(ul2, ul);
    EXPECT_EQ(l2, l);
    EXPECT_EQ(u322, u32);
    EXPECT_EQ(i322, i32);
    EXPECT_EQ(u162, u16);
    EXPECT_EQ(i162, i16);
    EXPECT_EQ(u82, u8);
    EXPECT_EQ(c2, c);
    EXPECT_EQ(b2, b);
    // Nothing is left over, so the reads consumed exactly what the writes produced.
    EXPECT_EQ(rf->GetRemainingSize(), 0);
}

TEST(BinFormatterTest, AnyNonZeroByteReadsAsTrue)
{
    Reader r(std::string("\x02\x00", 2));
    bool a = false, b = true;
    EXPECT_EQ(Vesk::Serialize(r.ctx, a), 0);
    EXPECT_EQ(Vesk::Serialize(r.ctx, b), 0);
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
}

TEST(BinFormatterTest, ShortStreamFailsAndStaysFailed)
{
    Reader r(std::string("\x01\x02\x03", 3));
    int32_t i = 77;
    bool b = false;
    EXPECT_EQ(Vesk::Serialize(r.ctx, i), 1);
    EXPECT_EQ(i, 77);  // a failed read leaves the value alone
    // One byte would have fitted in the three available, but the earlier failure sticks and the
    // stream reports nothing remaining.
    EXPECT_EQ(Vesk::Serialize(r.ctx, b), 1);
    EXPECT_EQ(r.formatter.GetRemainingSize(), 0);
}

TEST(BinFormatterTest, StringLengthsBelowOneAndBeyondTheStream)
{
    struct Case {
        std::string bytes;
        int error;
        const char* text;
        int remainingAfter;
    };
    // A length of zero or below reads as an empty string and uses up just its four bytes, leaving
    // 2 of the 6. A length of 5 with only 2 bytes behind it fails, as does a stream too short for
    // the length itself.
    const Case cases[] = {
        {std::string("\x00\x00\x00\x00xy", 6), 0, "", 2},
        {std::string("\xFF\xFF\xFF\xFFxy", 6), 0, "", 2},
        {std::string("\x00\x00\x00\x80xy", 6), 0, "", 2},  // INT32_MIN
        {std::string("\x02\x00\x00\x00xy", 6), 0, "xy", 0},
        // Lengths past the end fail without sizing anything from them.
        {std::string("\x05\x00\x00\x00xy", 6), 1, "keep", 0},
        {std::string("\xFF\xFF\xFF\x7Fxy", 6), 1, "keep", 0},
        {std::string("\x01\x00", 2), 1, "keep", 0},
    };
    for (const Case& c : cases) {
        Reader r(c.bytes);
        // The preset text tells an untouched string, expected after an error, from one that was
        // read as empty.
        Vesk::String s("keep");
        EXPECT_EQ(Vesk::SerializeString(r.ctx, s), c.error) << Hex(c.bytes);
        EXPECT_STREQ(s.CStr(), c.text) << Hex(c.bytes);
        EXPECT_EQ(r.formatter.GetRemainingSize(), c.remainingAfter) << Hex(c.bytes);
    }
}

TEST(BinFormatterTest, RemainingSizeAndReadRemainingKeepThePosition)
{
    Reader r(std::string("\x01\x00\x00\x00\xAA\xBB\xCC", 7));
    EXPECT_EQ(r.formatter.GetRemainingSize(), 7);
    int32_t i = 0;
    ASSERT_EQ(Vesk::Serialize(r.ctx, i), 0);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(r.formatter.GetRemainingSize(), 3);
    char buffer[3] = {};
    // No size is passed, so the buffer must hold at least GetRemainingSize() bytes, here 7 - 4 =
    // 3.
    r.formatter.ReadRemaining(buffer);
    EXPECT_EQ(std::string(buffer, 3), "\xAA\xBB\xCC");
    EXPECT_EQ(r.formatter.GetRemainingSize(), 3);
    uint8_t u = 0;
    ASSERT_EQ(Vesk::Serialize(r.ctx, u), 0);
    // The next read still gets the first of the three bytes, so ReadRemaining only looked ahead.
    EXPECT_EQ(u, 0xAA);
    r.formatter.RewindRead();
    EXPECT_EQ(r.formatter.GetRemainingSize(), 7);

    // The two reserved hooks answer success and move nothing.
    int error = 1;
    r.formatter.ReservedHook1(error);
    EXPECT_EQ(error, 0);
    error = 1;
    r.formatter.ReservedHook2(error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(r.formatter.GetRemainingSize(), 7);
}

TEST(BinFormatterTest, VersionIsWrittenAndReadIntoTheContext)
{
    Writer w;
    EXPECT_EQ(w.ctx.streamVersion, 0);
    EXPECT_EQ(w.ctx.extra, -1);
    Vesk::SerializeVersion(w.ctx, 350);
    EXPECT_EQ(w.ctx.streamVersion, 350);
    // 350 is 0x15E, stored low byte first.
    EXPECT_EQ(Hex(w.Bytes()), "5E 01 00 00");

    Reader r(w.Bytes());
    // When reading, the number in the stream wins: the 12 passed here is ignored and the context
    // ends up with 350.
    Vesk::SerializeVersion(r.ctx, 12);
    EXPECT_EQ(r.ctx.streamVersion, 350);
}

TEST(BinFormatterTest, RewindWriteOverwritesFromTheStart)
{
    Writer w;
    int32_t a = 1, b = 2;
    Vesk::Serialize(w.ctx, a);
    // Without this the stream would hold eight bytes. Both values take four, so the second covers
    // the first completely.
    w.formatter.RewindWrite();
    Vesk::Serialize(w.ctx, b);
    EXPECT_EQ(Hex(w.Bytes()), "02 00 00 00");
}

}  // namespace
