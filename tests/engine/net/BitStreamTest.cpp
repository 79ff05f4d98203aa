/*
 * Checks a growable bit buffer and the formatter that stores typed values in it. One formatter
 * call either writes or reads, depending on its last argument, so the tests write values and then
 * read them back in the same order. The stream keeps separate write and read positions, which is
 * why no rewind stands between the two halves. The outcome comes back through an int passed by
 * reference, zero meaning success. The later tests turn to the buffer itself: its growth, who owns
 * the bytes, and fields that do not start on a byte boundary.
 */
#include "engine/net/BitStream.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/String.h"

namespace Vesk {
namespace {

std::vector<uint8_t> Bytes(const BitStream& stream)
{
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetByteLength());
}

TEST(BitStreamFormatterTest, WritesLittleEndianFieldsInOrder)
{
    BitStream stream;
    BitStreamFormatter formatter(&stream);
    // Starts at a nonzero value so that the check for 0 proves a successful call sets it.
    int error = -1;
    int32_t i = -2;
    bool b = true;
    uint16_t u = 0x1234;
    formatter.SerializeInt(error, &i, true);
    formatter.SerializeBool(error, &b, true);
    formatter.SerializeUShort(error, &u, true);
    EXPECT_EQ(error, 0);
    // -2 is 0xFFFFFFFE, so its low byte FE comes first; the bool takes one whole byte, and 0x1234
    // becomes 34 12.
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF, 0x01, 0x34, 0x12}));

    int32_t i2 = 0;
    bool b2 = false;
    uint16_t u2 = 0;
    formatter.SerializeInt(error, &i2, false);
    formatter.SerializeBool(error, &b2, false);
    formatter.SerializeUShort(error, &u2, false);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(i2, -2);
    EXPECT_TRUE(b2);
    EXPECT_EQ(u2, 0x1234);
}

TEST(BitStreamFormatterTest, EveryWidthRoundTrips)
{
    BitStream stream;
    BitStreamFormatter f(&stream);
    int e = 0;
    long double ld = 1.25L;
    double d = -3.5;
    float fl = 0.75f;
    uint64_t u64 = 0x0102030405060708ull;
    int64_t i64 = -1234567890123ll;
    uint32_t u32 = 0xDEADBEEF;
    int16_t i16 = -300;
    uint8_t u8 = 200;
    char c = 'x';
    f.SerializeLongDouble(e, &ld, true);
    f.SerializeDouble(e, &d, true);
    f.SerializeFloat(e, &fl, true);
    f.SerializeUInt64(e, &u64, true);
    f.SerializeInt64(e, &i64, true);
    f.SerializeULong(e, &u32, true);
    f.SerializeShort(e, &i16, true);
    f.SerializeUChar(e, &u8, true);
    f.SerializeChar(e, &c, true);
    ASSERT_EQ(e, 0);
    // The long double takes 8 bytes in the stream whatever its size in memory. The sum is 44
    // bytes.
    EXPECT_EQ(stream.GetByteLength(), 8u + 8 + 4 + 8 + 8 + 4 + 2 + 1 + 1);
    // Offset 20 is where the unsigned 64-bit value begins, after 8 + 8 + 4 bytes.
    EXPECT_EQ(stream.GetData()[20], 0x08);  // the 64-bit value starts with its low byte

    long double ld2 = 0;
    double d2 = 0;
    float fl2 = 0;
    uint64_t u642 = 0;
    int64_t i642 = 0;
    uint32_t u322 = 0;
    int16_t i162 = 0;
    uint8_t u82 = 0;
    char c2 = 0;
    f.SerializeLongDouble(e, &ld2, false);
    f.SerializeDouble(e, &d2, false);
    f.SerializeFloat(e, &fl2, false);
    f.SerializeUInt64(e, &u642, false);
    f.SerializeInt64(e, &i642, false);
    f.SerializeULong(e, &u322, false);
    f.SerializeShort(e, &i162, false);
    f.SerializeUChar(e, &u82, false);
    f.SerializeChar(e, &c2, false);
    ASSERT_EQ(e, 0);
    // Exact equality holds because 1.25 fits a double without rounding; a value needing more
    // precision could come back changed where long double is wider.
    EXPECT_EQ(ld2, ld);
    EXPECT_EQ(d2, d);
    EXPECT_EQ(fl2, fl);
    EXPECT_EQ(u642, u64);
    EXPECT_EQ(i642, i64);
    EXPECT_EQ(u322, u32);
    EXPECT_EQ(i162, i16);
    EXPECT_EQ(u82, u8);
    EXPECT_EQ(c2, c);
}

TEST(BitStreamFormatterTest, ShortReadsFailAndLeaveTheValue)
{
    const uint8_t three[] = {1, 2, 3};
    // With false as the last argument the stream wraps the array instead of copying it. It holds
    // three bytes, one short of the int read below.
    BitStream stream(three, 3, false);
    BitStreamFormatter f(&stream);
    int e = 0;
    int32_t value = 77;
    f.SerializeInt(e, &value, false);
    EXPECT_EQ(e, 1);
    EXPECT_EQ(value, 77);
    // Writing into received (wrapped) bytes is refused too.
    uint8_t byte = 9;
    f.SerializeUChar(e, &byte, true);
    EXPECT_EQ(e, 1);
}

TEST(BitStreamFormatterTest, BoolReadsTrueOnlyForOne)
{
    const uint8_t data[] = {2, 1, 0};
    BitStream stream(data, 3, false);
    BitStreamFormatter f(&stream);
    int e = 0;
    // Each starting value is the opposite of the expected one, so a read that left its target
    // untouched would fail the test.
    bool values[3] = {true, false, true};
    for (bool& v : values) f.SerializeBool(e, &v, false);
    EXPECT_FALSE(values[0]);
    EXPECT_TRUE(values[1]);
    EXPECT_FALSE(values[2]);
}

TEST(BitStreamFormatterTest, TextLongerThanTheStreamIsRefused)
{
    BitStream stream;
    BitStreamFormatter f(&stream);
    int e = 0;
    // The length prefix is written by hand and claims 1000 bytes, while only four follow. The
    // reader has to report an error instead of trusting the prefix.
    int32_t length = 1000;
    f.SerializeInt(e, &length, true);
    uint8_t some[4] = {'a', 'b', 'c', 'd'};
    stream.WriteBits(some, 32, true);
    SerializationContext reader(&f, false);
    String text = "kept";
    EXPECT_NE(SerializeString(reader, text), 0);
}

TEST(BitStreamTest, GrowsOutOfTheInlineBufferAsDocumented)
{
    BitStream stream;
    std::vector<uint8_t> bytes(256, 0xAB);
    // 256 bytes are 2048 bits, which fill the inline buffer exactly; the single byte written next
    // forces the move to the heap.
    ASSERT_TRUE(stream.WriteBits(bytes.data(), 256 * 8, true));
    EXPECT_TRUE(stream.IsInline());
    EXPECT_EQ(stream.GetCapacityBits(), 2048u);
    const uint8_t one = 0xCD;
    ASSERT_TRUE(stream.WriteBits(&one, 8, true));
    EXPECT_FALSE(stream.IsInline());
    EXPECT_EQ(stream.GetCapacityBits(), 2u * 2056u);  // a heap block of 514 bytes
    // The last byte of the old contents must have been carried over to the new block, with the new
    // byte right behind it.
    EXPECT_EQ(stream.GetData()[255], 0xAB);
    EXPECT_EQ(stream.GetData()[256], 0xCD);

    BitStream large;
    std::vector<uint8_t> block(150000, 1);
    ASSERT_TRUE(large.WriteBits(block.data(), 150000 * 8, true));
    // The room added on growth does not keep doubling: 1200000 bits are needed here and 1048576
    // are added, whereas the small stream above got as much again as it needed.
    EXPECT_EQ(large.GetCapacityBits(), 1200000u + 1048576u);
    EXPECT_EQ(large.GetByteLength(), 150000u);
}

TEST(BitStreamTest, CopiedStreamsOwnTheirBytes)
{
    std::vector<uint8_t> source(300, 7);
    BitStream copy(source.data(), 300, true);
    // Changing the source after construction shows whether the stream holds its own copy.
    source[0] = 9;
    EXPECT_TRUE(copy.OwnsData());
    EXPECT_EQ(copy.GetData()[0], 7);
    // A copy too large for the inline buffer gets exactly the room it needs, 300 * 8 bits, with
    // nothing to spare.
    EXPECT_EQ(copy.GetCapacityBits(), 2400u);
    BitStream small(source.data(), 10, true);
    EXPECT_TRUE(small.IsInline());
    BitStream wrapped(source.data(), 10, false);
    // A wrapped stream points at the caller's bytes, so they must outlive it.
    EXPECT_EQ(wrapped.GetData(), source.data());
    EXPECT_FALSE(wrapped.OwnsData());
}

TEST(BitStreamTest, UnalignedBitsAndRemainder)
{
    BitStream stream;
    const uint8_t five = 5;
    // The last argument says the bits sit at the low end of the source byte. The three bits 101
    // therefore land at the top of the first stream byte.
    ASSERT_TRUE(stream.WriteBits(&five, 3, true));
    EXPECT_EQ(stream.GetData()[0] & 0xE0, 0xA0);  // 101 at the top
    const uint8_t pair[2] = {0xF0, 0x0F};
    // These 16 bits start at bit 3, so each source byte is split across two stream bytes.
    ASSERT_TRUE(stream.WriteBits(pair, 16, true));
    const uint8_t tail = 0x3;
    ASSERT_TRUE(stream.WriteBits(&tail, 2, true));
    EXPECT_EQ(stream.GetWriteBits(), 21u);

    uint8_t got = 0;
    ASSERT_TRUE(stream.ReadBits(&got, 3, true));
    EXPECT_EQ(got, 5);
    uint8_t got2[2] = {};
    ASSERT_TRUE(stream.ReadBits(got2, 16, true));
    EXPECT_EQ(got2[0], 0xF0);
    EXPECT_EQ(got2[1], 0x0F);
    ASSERT_TRUE(stream.ReadBits(&got, 2, true));
    EXPECT_EQ(got, 3);
    // All 21 written bits have been read. The third byte still has three unused bits, but the
    // limit is the count of bits written, not the byte length.
    EXPECT_FALSE(stream.ReadBits(&got, 1, true));

    const uint8_t data[] = {1, 2, 3, 4, 5};
    BitStream in(data, 5, false);
    BitStreamFormatter f(&in);
    uint8_t skip[2];
    ASSERT_TRUE(in.ReadBits(skip, 13, true));
    // After 13 bits the position is inside the second byte. The rest counts from the next whole
    // byte, so 5 - 2 = 3 bytes remain and the three unread bits of the second byte are passed
    // over.
    EXPECT_EQ(f.GetRemainingSize(), 3);
    char rest[3] = {};
    f.ReadRemaining(rest);
    EXPECT_EQ(rest[0], 3);
    EXPECT_EQ(rest[2], 5);
    // Reading the remainder copies the bytes without moving the read position.
    EXPECT_EQ(in.GetReadBits(), 13u);
}

}  // namespace
}  // namespace Vesk
