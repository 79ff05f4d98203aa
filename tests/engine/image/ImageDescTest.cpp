// Image records, pixel formats and conversions.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/app/image/ImageDesc.h"

using namespace Vesk;
using s3eRender::TextureFormat;

namespace {

// Checks the record that describes a pixel buffer by size, pitch and format, the lookups from a
// format to its byte size and device format, and the conversions between two records. The tests
// fill records over small local arrays; a conversion writes through the target's pointer, so the
// bytes are compared in the arrays themselves. RoundTrip and Rgba serve the layout table, which
// checks both the stored bytes and what reads back. The last two tests cover refused conversions
// and the size limits.
TEST(ImageDesc, PixelSizesAndDeviceFormats)
{
    struct Case {
        int id;
        int bytes;
        TextureFormat device;
    } const cases[] = {
        {0, 0, TextureFormat::Unknown},  {1, 1, TextureFormat::Unknown},  {2, 1, TextureFormat::Unknown},
        {3, 2, TextureFormat::Unknown},  {4, 4, TextureFormat::RGBA8},    {5, 4, TextureFormat::Unknown},
        {6, 3, TextureFormat::RGB8},     {7, 2, TextureFormat::RGB5A1},   {8, 2, TextureFormat::RGBA4},
        {9, 2, TextureFormat::R5G6B5},   {10, 2, TextureFormat::Unknown}, {11, 0, TextureFormat::PTC12},
        {12, 0, TextureFormat::PTC12A},  {13, 0, TextureFormat::PTC14},   {14, 0, TextureFormat::PTC14A},
        {15, 0, TextureFormat::Unknown}, {16, 0, TextureFormat::Unknown}, {17, 0, TextureFormat::ETC1},
        {18, 2, TextureFormat::Unknown}, {19, 1, TextureFormat::I8},      {20, 0, TextureFormat::Unknown},
        {255, 0, TextureFormat::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The cast from a plain number lets the table also try ids such as 255 that stand for no
        // usable format.
        PixelFormat f = PixelFormat(c.id);
        EXPECT_EQ(c.bytes, GetBytesPerPixel(f));
        EXPECT_EQ(c.device, ToDeviceFormat(f));
        ImageDesc d;
        // The pixels are null on purpose: bytesPerPixel must come from the format alone.
        d.Fill(3, 2, 12, f, nullptr);
        EXPECT_EQ(c.bytes, d.bytesPerPixel);
        // Every format the device knows maps back to its id.
        if (c.device != TextureFormat::Unknown) {
            EXPECT_EQ(c.id, int(FromDeviceFormat(c.device)));
        }
    }
    // Many ids map to Unknown, so the way back can't pick one of them and gives kPixelNone.
    EXPECT_EQ(kPixelNone, FromDeviceFormat(TextureFormat::Unknown));
}

TEST(ImageDesc, BgraToRgbaInPlaceFollowsThePitch)
{
    // Two rows of two pixels, with two bytes of padding after each row.
    std::vector<uint8_t> px = {1, 2, 3, 4, 5, 6, 7, 8, 99, 99, 11, 12, 13, 14, 15, 16, 17, 18, 99, 99};
    ImageDesc d;
    // A pitch of 10 is 2 * 4 pixel bytes plus 2 of padding, so the second row starts at byte 10.
    // Walking the bytes as one tight run would swap the 99s into the pixels.
    d.Fill(2, 2, 10, kPixelBGRA8, px.data());
    // Source and target are the same record, so red and blue have to change places without one
    // overwriting the other first.
    ConvertBgraToRgba(d, d);
    EXPECT_EQ(kPixelRGBA8, d.format);
    EXPECT_EQ((std::vector<uint8_t>{3, 2, 1, 4, 7, 6, 5, 8, 99, 99, 13, 12, 11, 14, 17, 16, 15, 18, 99, 99}), px);
}

TEST(ImageDesc, BgraToRgbaLeavesOtherFormatsAlone)
{
    for (PixelFormat f : {kPixelRGBA8, kPixelRGB8, kPixelA8, kPixelTwoBytes}) {
        std::vector<uint8_t> px = {1, 2, 3, 4};
        ImageDesc d;
        d.Fill(1, 1, 4, f, px.data());
        ConvertBgraToRgba(d, d);
        EXPECT_EQ(f, d.format);
        EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4}), px);
    }
}

TEST(ImageDesc, BgraToRgbaIntoAnotherRecord)
{
    std::vector<uint8_t> in = {10, 20, 30, 40}, out(4, 0);
    ImageDesc a, b;
    a.Fill(1, 1, 4, kPixelBGRA8, in.data());
    // The target starts out as RGB8, and the conversion relabels it RGBA8. Its buffer must
    // therefore have room for four bytes a pixel.
    b.Fill(1, 1, 4, kPixelRGB8, out.data());
    ConvertBgraToRgba(a, b);
    EXPECT_EQ(kPixelRGBA8, b.format);
    EXPECT_EQ((std::vector<uint8_t>{30, 20, 10, 40}), out);
}

// Converts one RGBA pixel into the format and back.
uint32_t RoundTrip(uint32_t rgba, PixelFormat f, std::vector<uint8_t>* stored = nullptr)
{
    uint8_t src[4], mid[4] = {0, 0, 0, 0}, back[4] = {0, 0, 0, 0};
    std::memcpy(src, &rgba, 4);
    ImageDesc s, m, b;
    s.Fill(1, 1, 4, kPixelRGBA8, src);
    // Four bytes hold the widest pixel in the table, and with a single row the pitch of 4 suits
    // the narrower formats too.
    m.Fill(1, 1, 4, f, mid);
    b.Fill(1, 1, 4, kPixelRGBA8, back);
    ConvertImage(s, m);
    ConvertImage(m, b);
    // Keeps just the bytes the format uses, such as 2 of the 4 for kPixelRGBA4.
    if (stored) stored->assign(mid, mid + GetBytesPerPixel(f));
    uint32_t out;
    std::memcpy(&out, back, 4);
    return out;
}

uint32_t Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    // Red goes in the lowest byte, so on a little-endian machine memcpy lays the bytes out as R,
    // G, B, A.
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

TEST(ImageDesc, ConversionsBetweenEveryUncompressedLayout)
{
    // The middle value 128 shows the rounding: 5 bits keep 16, which widens to 132, 6 bits keep
    // 32, which gives 130, and 4 bits keep 8, which gives 136. The luminance 151 is a weighted
    // sum, as the plain average would be 127.
    const uint32_t c = Rgba(255, 128, 0, 255);
    struct Case {
        PixelFormat format;
        std::vector<uint8_t> stored;
        uint32_t back;
    } const cases[] = {
        {kPixelA8, {255}, Rgba(255, 255, 255, 255)},
        {kPixelL8, {151}, Rgba(151, 151, 151, 255)},
        {kPixelLA8, {151, 255}, Rgba(151, 151, 151, 255)},
        {kPixelRGBA8, {255, 128, 0, 255}, c},
        {kPixelBGRA8, {0, 128, 255, 255}, c},
        {kPixelRGB8, {255, 128, 0}, c},
        // 16-bit words (little-endian here): R in the highest bits.
        {kPixelRGB5A1, {0x01, 0xFC}, Rgba(255, 132, 0, 255)},
        {kPixelRGBA4, {0x0F, 0xF8}, Rgba(255, 136, 0, 255)},
        {kPixelR5G6B5, {0x00, 0xFC}, Rgba(255, 130, 0, 255)},
        {kPixelB5G6R5, {0x1F, 0x04}, Rgba(255, 130, 0, 255)},
        // Intensity keeps the alpha, read back as every channel.
        {kPixelI8, {255}, Rgba(255, 255, 255, 255)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.format));
        std::vector<uint8_t> stored;
        EXPECT_EQ(k.back, RoundTrip(c, k.format, &stored));
        EXPECT_EQ(k.stored, stored);
    }
}

TEST(ImageDesc, ConversionNeedsMatchingRecordsWithPixels)
{
    uint8_t a[8] = {1, 2, 3, 4, 5, 6, 7, 8}, b[8] = {0};
    struct Case {
        const char* name;
        ImageDesc src, dst;
    };
    auto make = [](int w, int h, int pitch, PixelFormat f, uint8_t* p) {
        ImageDesc d;
        d.Fill(w, h, pitch, f, p);
        return d;
    };
    // Each row breaks one condition and leaves the rest sound, so a failure points at the check
    // that is missing.
    const Case cases[] = {
        {"other size", make(2, 1, 8, kPixelRGBA8, a), make(1, 1, 8, kPixelRGBA8, b)},
        {"no pixels", make(2, 1, 8, kPixelRGBA8, nullptr), make(2, 1, 8, kPixelRGBA8, b)},
        {"pitch 0", make(2, 1, 0, kPixelRGBA8, a), make(2, 1, 8, kPixelRGBA8, b)},
        {"two-byte format", make(2, 1, 8, kPixelTwoBytes, a), make(2, 1, 8, kPixelRGBA8, b)},
        {"compressed", make(2, 1, 8, kPixelRGBA8, a), make(2, 1, 8, kPixelETC1, b)},
    };
    for (const Case& c : cases) {
        // The table is const and a conversion may change its target record, so it gets a copy. The
        // copy still points at b.
        ImageDesc dst = c.dst;
        ConvertImage(c.src, dst);
        // The rows share b, so a stray write in one case also fails those after it.
        for (uint8_t v : b) EXPECT_EQ(0, v) << c.name;
    }
}

TEST(ImageDesc, SizeLimits)
{
    EXPECT_TRUE(ImageSizeAllowed(1, 1));
    EXPECT_TRUE(ImageSizeAllowed(4096, 4096));
    // Both this and 4096 by 4096 are 16,777,216 pixels, the largest area allowed here.
    EXPECT_TRUE(ImageSizeAllowed(8192, 2048));
    // Few pixels, but one side is over 8192.
    EXPECT_FALSE(ImageSizeAllowed(8193, 1));
    // Both sides are within 8192, but 16,781,312 pixels are too many.
    EXPECT_FALSE(ImageSizeAllowed(4097, 4096));
    EXPECT_FALSE(ImageSizeAllowed(0, 5));
    EXPECT_FALSE(ImageSizeAllowed(-1, 5));
}

}  // namespace
