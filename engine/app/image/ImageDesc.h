#pragma once
// Pixels built in memory travel as a plain image record that names its
// pixel format by a small engine-wide number. The record owns nothing.
#include <cstdint>

#include "platform/linux/RenderDevice.h"

namespace Vesk {

// Byte layouts; the 16-bit formats are native-endian words with the first
// named channel in the highest bits.
enum PixelFormat : uint8_t {
    kPixelNone = 0,
    kPixelA8 = 1,         // alpha
    kPixelL8 = 2,         // luminance
    kPixelLA8 = 3,        // luminance in the first byte, alpha in the second
    kPixelRGBA8 = 4,      // R, G, B, A bytes
    kPixelBGRA8 = 5,      // B, G, R, A bytes
    kPixelRGB8 = 6,       // R, G, B bytes
    kPixelRGB5A1 = 7,     // R5 G5 B5 A1
    kPixelRGBA4 = 8,      // R4 G4 B4 A4
    kPixelR5G6B5 = 9,     // R5 (high) G6 B5 (low)
    kPixelB5G6R5 = 10,    // B5 (high) G6 R5 (low)
    kPixelPTC12 = 11,     // compressed: 2 bits per pixel, RGB
    kPixelPTC12A = 12,    // compressed: 2 bits per pixel, RGBA
    kPixelPTC14 = 13,     // compressed: 4 bits per pixel, RGB
    kPixelPTC14A = 14,    // compressed: 4 bits per pixel, RGBA
    kPixelETC1 = 17,      // compressed
    kPixelTwoBytes = 18,  // two bytes per pixel, no conversion
    kPixelI8 = 19,        // intensity: the byte is every channel (premultiplied white)
};

// Bounds for every image read from outside the program (texture files,
// layered documents and their caches): larger claims are refused.
constexpr int32_t kMaxImageSide = 8192;
constexpr int64_t kMaxImagePixels = int64_t(4096) * 4096;
bool ImageSizeAllowed(int64_t width, int64_t height);

struct ImageDesc {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerPixel = 0;
    int32_t pitch = 0;  // 0 is allowed for an image of one row
    uint8_t* pixels = nullptr;
    PixelFormat format = kPixelNone;

    void Fill(int32_t w, int32_t h, int32_t rowPitch, PixelFormat f, void* data);
    void Clear() { *this = ImageDesc{}; }
};

int32_t GetBytesPerPixel(PixelFormat format);
s3eRender::TextureFormat ToDeviceFormat(PixelFormat format);
PixelFormat FromDeviceFormat(s3eRender::TextureFormat format);

// Rewrites the source's pixels into the destination's format and buffer,
// pixel by pixel. Nothing happens unless both have the same size, both have
// pixels, both pitches and both pixel sizes are non-zero, and both formats
// are among 1-10 or intensity (written from alpha).
void ConvertImage(const ImageDesc& source, ImageDesc& destination);
// When first holds B, G, R, A pixels, second becomes R, G, B, A and receives
// them; called with one record twice it converts in place.
void ConvertBgraToRgba(ImageDesc& first, ImageDesc& second);

}  // namespace Vesk
