/*
 * Checks image sizes, maps engine pixel formats to device texture formats and back, and rewrites
 * pixel blocks from one layout to another. Conversion goes through one common form: Read unpacks a
 * source pixel into four 8-bit channels and Write packs them for the destination, so a new layout
 * needs a case in both switches rather than one per pair of formats. Records must be filled first,
 * because the loops step by the stored pitch and pixel size. A refused conversion returns without
 * reporting it.
 */
#include "engine/app/image/ImageDesc.h"

#include <cstring>

namespace Vesk {

using s3eRender::TextureFormat;

// The side tests run first, so the product cannot overflow. The pixel limit is stricter than the
// two side limits together: 8192 x 2048 is exactly 16777216 pixels and passes, while 8192 x 4096
// is refused.
bool ImageSizeAllowed(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

void ImageDesc::Fill(int32_t w, int32_t h, int32_t rowPitch, PixelFormat f, void* data)
{
    width = w;
    height = h;
    pitch = rowPitch;
    format = f;
    pixels = static_cast<uint8_t*>(data);
    // Derived from the format, so a compressed format stores 0 here and ConvertImage refuses the
    // record.
    bytesPerPixel = GetBytesPerPixel(f);
}

int32_t GetBytesPerPixel(PixelFormat format)
{
    switch (format) {
        case kPixelA8:
        case kPixelL8:
        case kPixelI8: return 1;
        case kPixelLA8:
        case kPixelRGB5A1:
        case kPixelRGBA4:
        case kPixelR5G6B5:
        case kPixelB5G6R5:
        case kPixelTwoBytes: return 2;
        case kPixelRGB8: return 3;
        case kPixelRGBA8:
        case kPixelBGRA8: return 4;
        // Compressed formats have no whole number of bytes per pixel; 0 tells callers not to step
        // through them.
        default: return 0;
    }
}

TextureFormat ToDeviceFormat(PixelFormat format)
{
    switch (format) {
        case kPixelRGBA8: return TextureFormat::RGBA8;
        case kPixelRGB8: return TextureFormat::RGB8;
        case kPixelRGB5A1: return TextureFormat::RGB5A1;
        case kPixelRGBA4: return TextureFormat::RGBA4;
        case kPixelR5G6B5: return TextureFormat::R5G6B5;
        case kPixelPTC12: return TextureFormat::PTC12;
        case kPixelPTC12A: return TextureFormat::PTC12A;
        case kPixelPTC14: return TextureFormat::PTC14;
        case kPixelPTC14A: return TextureFormat::PTC14A;
        case kPixelETC1: return TextureFormat::ETC1;
        case kPixelI8: return TextureFormat::I8;
        // A8, L8, LA8, BGRA8 and B5G6R5 also end here, so such pixels must be converted before
        // they can name a device format.
        default: return TextureFormat::Unknown;
    }
}

// Mirrors ToDeviceFormat pair for pair; a format added to one switch but not the other is lost on
// a round trip.
PixelFormat FromDeviceFormat(TextureFormat format)
{
    switch (format) {
        case TextureFormat::RGBA8: return kPixelRGBA8;
        case TextureFormat::RGB8: return kPixelRGB8;
        case TextureFormat::RGB5A1: return kPixelRGB5A1;
        case TextureFormat::RGBA4: return kPixelRGBA4;
        case TextureFormat::R5G6B5: return kPixelR5G6B5;
        case TextureFormat::PTC12: return kPixelPTC12;
        case TextureFormat::PTC12A: return kPixelPTC12A;
        case TextureFormat::PTC14: return kPixelPTC14;
        case TextureFormat::PTC14A: return kPixelPTC14A;
        case TextureFormat::ETC1: return kPixelETC1;
        case TextureFormat::I8: return kPixelI8;
        default: return kPixelNone;
    }
}

namespace {

struct Rgba {
    uint8_t r, g, b, a;
};

// Copies the bytes instead of casting the pointer, because a pixel may lie at an odd address.
uint16_t Word(const uint8_t* p)
{
    uint16_t w;
    std::memcpy(&w, p, 2);
    return w;
}

void PutWord(uint8_t* p, uint16_t w) { std::memcpy(p, &w, 2); }

// Widens an n-bit channel to 8 bits.
uint8_t Widen(uint32_t v, int bits) { return uint8_t((v * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1)); }

Rgba Read(PixelFormat f, const uint8_t* p)
{
    switch (f) {
        case kPixelA8: return {255, 255, 255, p[0]};
        case kPixelL8: return {p[0], p[0], p[0], 255};
        case kPixelI8: return {p[0], p[0], p[0], p[0]};
        case kPixelLA8: return {p[0], p[0], p[0], p[1]};
        case kPixelRGBA8: return {p[0], p[1], p[2], p[3]};
        case kPixelBGRA8: return {p[2], p[1], p[0], p[3]};
        case kPixelRGB8: return {p[0], p[1], p[2], 255};
        case kPixelRGB5A1: {
            uint16_t w = Word(p);
            // Channels are scaled with rounding, not shifted: 31 becomes 255 and 16 becomes (4080
            // + 15) / 31 = 132. The word 0xF801 thus reads as opaque full red.
            return {Widen(w >> 11, 5), Widen((w >> 6) & 31, 5), Widen((w >> 1) & 31, 5), uint8_t((w & 1) ? 255 : 0)};
        }
        case kPixelRGBA4: {
            uint16_t w = Word(p);
            return {Widen(w >> 12, 4), Widen((w >> 8) & 15, 4), Widen((w >> 4) & 15, 4), Widen(w & 15, 4)};
        }
        case kPixelR5G6B5: {
            uint16_t w = Word(p);
            return {Widen(w >> 11, 5), Widen((w >> 5) & 63, 6), Widen(w & 31, 5), 255};
        }
        case kPixelB5G6R5: {
            uint16_t w = Word(p);
            return {Widen(w & 31, 5), Widen((w >> 5) & 63, 6), Widen(w >> 11, 5), 255};
        }
        default: return {0, 0, 0, 0};
    }
}

void Write(PixelFormat f, uint8_t* p, Rgba c)
{
    // The weights sum to 256, so white stays 255; pure red gives 255 * 77 >> 8 = 76.
    uint8_t lum = uint8_t((c.r * 77 + c.g * 150 + c.b * 29) >> 8);
    switch (f) {
        case kPixelA8: p[0] = c.a; break;
        case kPixelL8: p[0] = lum; break;
        case kPixelI8: p[0] = c.a; break;
        case kPixelLA8: p[0] = lum, p[1] = c.a; break;
        case kPixelRGBA8: p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a; break;
        case kPixelBGRA8: p[0] = c.b, p[1] = c.g, p[2] = c.r, p[3] = c.a; break;
        case kPixelRGB8: p[0] = c.r, p[1] = c.g, p[2] = c.b; break;
        case kPixelRGB5A1:
            // Dropping the low bits undoes Widen: 132 >> 3 is 16 again. Alpha has one bit, set
            // from 128 upwards.
            PutWord(p, uint16_t(((c.r >> 3) << 11) | ((c.g >> 3) << 6) | ((c.b >> 3) << 1) | (c.a >= 128 ? 1 : 0)));
            break;
        case kPixelRGBA4:
            PutWord(p, uint16_t(((c.r >> 4) << 12) | ((c.g >> 4) << 8) | ((c.b >> 4) << 4) | (c.a >> 4)));
            break;
        case kPixelR5G6B5: PutWord(p, uint16_t(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3))); break;
        case kPixelB5G6R5: PutWord(p, uint16_t(((c.b >> 3) << 11) | ((c.g >> 2) << 5) | (c.r >> 3))); break;
        default: break;
    }
}

// The range test relies on formats 1 to 10 being numbered without a gap. kPixelTwoBytes has a
// pixel size but no known channels, so it stays out.
bool Convertible(PixelFormat f) { return (f >= kPixelA8 && f <= kPixelB5G6R5) || f == kPixelI8; }

}  // namespace

void ConvertImage(const ImageDesc& source, ImageDesc& destination)
{
    if (source.width != destination.width || source.height != destination.height) return;
    if (!source.pixels || !destination.pixels || !source.pitch || !destination.pitch) return;
    if (!source.bytesPerPixel || !destination.bytesPerPixel) return;
    if (!Convertible(source.format) || !Convertible(destination.format)) return;
    // The records' own pixel sizes step through the rows, as they were filled.
    for (int32_t y = 0; y < source.height; ++y) {
        const uint8_t* in = source.pixels + int64_t(y) * source.pitch;
        uint8_t* out = destination.pixels + int64_t(y) * destination.pitch;
        for (int32_t x = 0; x < source.width; ++x) {
            Rgba c = Read(source.format, in);
            Write(destination.format, out, c);
            in += source.bytesPerPixel;
            out += destination.bytesPerPixel;
        }
    }
}

void ConvertBgraToRgba(ImageDesc& first, ImageDesc& second)
{
    if (first.format != kPixelBGRA8) return;
    if (&first == &second) {
        // In place: exchange the first and third byte of every pixel.
        second.format = kPixelRGBA8;
        // The swap touches bytes 0 and 2, so a pixel needs at least three.
        if (!first.pixels || !first.pitch || first.bytesPerPixel < 3) return;
        for (int32_t y = 0; y < first.height; ++y) {
            uint8_t* p = first.pixels + int64_t(y) * first.pitch;
            for (int32_t x = 0; x < first.width; ++x, p += first.bytesPerPixel) {
                uint8_t t = p[0];
                p[0] = p[2];
                p[2] = t;
            }
        }
        return;
    }
    // Both fields must be set before the call, since ConvertImage takes the packing and the step
    // from them. Size, pitch and buffer of second come from the caller and must suit first, or no
    // pixel is written.
    second.format = kPixelRGBA8;
    second.bytesPerPixel = GetBytesPerPixel(kPixelRGBA8);
    ConvertImage(first, second);
}

}  // namespace Vesk
