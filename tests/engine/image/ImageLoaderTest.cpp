// Decoding image files into textures: every layout the decoders give comes
// out as RGB8 or RGBA8, in chunks, within the size limits.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/app/image/ImageLoader.h"
#include "engine/app/render/RecordingRenderDevice.h"
#include "engine/app/render/RenderDevice.h"
#include "engine/app/render/Texture.h"
#include "engine/core/FileUtils.h"
#include "engine/core/RefCount.h"
#include "tools/imagegen/ImageFiles.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace Vesk;
using s3eRender::TextureFormat;

namespace {

// Writes small PNG and JPEG files into the rom directory, loads them as textures and compares what
// the recording device received with the pixels that went in. Load is the usual path: it makes a
// Texture, has it loaded at once and looks up the recorded texture by its native handle. Files
// have to be written before the load that reads them, except where a test wants the load to fail.
// Some tests go around the texture and call ImageLoader, WritePngRGBA or DecodeImageRGBA directly,
// to see error texts or exact bytes.
class ImageLoaderTest : public civtest::RecordedFilesTest {
protected:
    // The image writers need a path on the host, while the engine is given the bare name and finds
    // it in rom.
    std::string Host(const std::string& name) const { return m_rom / name; }
    // Loads a texture from rom and answers its recorded pixels.
    const RecordedTexture* Load(const char* name, RefPtr<Texture>& texture)
    {
        // The reference goes out through the parameter, so the texture stays alive while the
        // caller reads its recorded pixels.
        texture = new Texture(name);
        texture->EnsureLoaded(true, true);
        // Null means that no native texture was made, so callers assert on the result before they
        // use it.
        return texture->GetNative() ? device.GetTexture(texture->GetNative()->GetHandle()) : nullptr;
    }

};

TEST_F(ImageLoaderTest, EveryPngLayoutBecomesRgbOrRgba)
{
    struct Case {
        const char* name;
        imagegen::PngLayout layout;
        TextureFormat format;
        std::vector<uint8_t> first;  // the first pixel as uploaded
        std::vector<uint8_t> last;   // the last pixel
    };
    // Width and height keep their defaults, a picture of 2 by 2, which the byte count checked
    // below confirms.
    auto layout = [](int type, int depth, std::vector<uint8_t> rows) {
        imagegen::PngLayout s;
        s.colorType = type;
        s.bitDepth = depth;
        s.rows = std::move(rows);
        return s;
    };
    // Both the first and the last pixel use entry 0, red. With the transparency below, entry 0
    // gets alpha 0 and the same pixels come out as four zeros.
    imagegen::PngLayout palette = layout(PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 1, 0});
    palette.palette = {{255, 0, 0}, {0, 0, 255}};
    imagegen::PngLayout paletteAlpha = palette;
    paletteAlpha.transparency = {0, 255};
    // Colours arrive multiplied by alpha: 200 * 128 / 255 gives 100, and the grey 50 with alpha 0
    // becomes 0. In the 1-bit rows the highest bit is the left pixel, so 0x80 and 0x40 put white
    // at the first and last pixel. The 16-bit samples are given low byte first: 0x00, 0x80 is
    // 0x8000, and its high byte 128 is what remains.
    const Case cases[] = {
        {"rgba", layout(PNG_COLOR_TYPE_RGBA, 8, {200, 100, 50, 128, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 255}),
         TextureFormat::RGBA8, {100, 50, 25, 128}, {1, 2, 3, 255}},
        {"rgb", layout(PNG_COLOR_TYPE_RGB, 8, {10, 20, 30, 0, 0, 0, 0, 0, 0, 4, 5, 6}), TextureFormat::RGB8,
         {10, 20, 30}, {4, 5, 6}},
        {"grey", layout(PNG_COLOR_TYPE_GRAY, 8, {77, 0, 0, 200}), TextureFormat::RGB8, {77, 77, 77}, {200, 200, 200}},
        {"grey 1 bit", layout(PNG_COLOR_TYPE_GRAY, 1, {0x80, 0x40}), TextureFormat::RGB8, {255, 255, 255},
         {255, 255, 255}},
        {"grey with alpha", layout(PNG_COLOR_TYPE_GRAY_ALPHA, 8, {100, 255, 0, 0, 0, 0, 50, 0}),
         TextureFormat::RGBA8, {100, 100, 100, 255}, {0, 0, 0, 0}},
        {"palette", palette, TextureFormat::RGB8, {255, 0, 0}, {255, 0, 0}},
        {"palette with transparency", paletteAlpha, TextureFormat::RGBA8, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"16 bits", layout(PNG_COLOR_TYPE_RGBA, 16, std::vector<uint8_t>{0x00, 0xFF, 0x00, 0x80, 0x00, 0x00, 0xFF, 0xFF,
                                                                       0, 0, 0, 0, 0, 0, 0, 0,
                                                                       0, 0, 0, 0, 0, 0, 0, 0,
                                                                       0, 0, 0, 0, 0, 0, 0, 0}),
         TextureFormat::RGBA8, {255, 128, 0, 255}, {0, 0, 0, 0}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case names contain spaces, so the files are numbered instead. The ending has to be
        // .png, since it decides the decoder.
        std::string name = "layout" + std::to_string(n++) + ".png";
        ASSERT_TRUE(imagegen::WritePngFile(Host(name), c.layout));
        RefPtr<Texture> t;
        const RecordedTexture* r = Load(name.c_str(), t);
        ASSERT_NE(nullptr, r);
        EXPECT_EQ(c.format, r->format);
        size_t bpp = c.first.size();
        // The rows are packed without padding: an RGB8 picture is 12 bytes, although its rows of 6
        // bytes are no multiple of 4.
        EXPECT_EQ(2 * 2 * bpp, r->pixels.size());
        EXPECT_EQ(c.first, std::vector<uint8_t>(r->pixels.begin(), r->pixels.begin() + bpp));
        // Counting from the end catches a wrong row step, which the first pixel can't show.
        EXPECT_EQ(c.last, std::vector<uint8_t>(r->pixels.end() - bpp, r->pixels.end()));
        EXPECT_TRUE(t->GetNative()->IsFilledFromFile());
        EXPECT_EQ(2, t->GetWidth());
    }
}

TEST_F(ImageLoaderTest, InterlacedPngComesOutWholeInOneChunk)
{
    imagegen::PngLayout s;
    // Interlacing works in blocks of 8 by 8, so a side of 9 also has pixels in incomplete blocks.
    s.width = s.height = 9;
    s.colorType = PNG_COLOR_TYPE_RGB;
    s.interlaced = true;
    // The colour encodes the position, at most 8 * 20 = 160, so no two pixels are equal and one
    // put in the wrong place shows.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) s.rows.insert(s.rows.end(), {uint8_t(x * 20), uint8_t(y * 20), 7});
    ASSERT_TRUE(imagegen::WritePngFile(Host("interlaced.png"), s));
    RefPtr<Texture> t;
    const RecordedTexture* r = Load("interlaced.png", t);
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(s.rows, r->pixels);
    // An interlaced picture is complete only after its last pass, so it can't be sent in finished
    // strips of rows.
    EXPECT_EQ(1u, r->updates);
}

TEST_F(ImageLoaderTest, TallImagesAreUploadedIn128RowChunks)
{
    imagegen::PngLayout s;
    s.width = 3;
    s.height = 300;
    s.colorType = PNG_COLOR_TYPE_RGB;
    // The row number takes two bytes, because rows 0 and 256 would look alike in one. A chunk
    // uploaded at the wrong height then fails the comparison.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 3; ++x) s.rows.insert(s.rows.end(), {uint8_t(y), uint8_t(y >> 8), uint8_t(x)});
    ASSERT_TRUE(imagegen::WritePngFile(Host("tall.png"), s));
    RefPtr<Texture> t;
    const RecordedTexture* r = Load("tall.png", t);
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(3u, r->updates);  // 128 + 128 + 44 rows
    EXPECT_EQ(s.rows, r->pixels);
}

TEST_F(ImageLoaderTest, JpegLayoutsBecomeRgb)
{
    struct Case {
        const char* name;
        int components;
        std::vector<uint8_t> pixel;
        std::vector<uint8_t> rgb;
    } const cases[] = {
        {"rgb", 3, {90, 160, 220}, {90, 160, 220}},
        {"grey", 1, {100}, {100, 100, 100}},
        // Stored inverted: no cyan, full magenta, no yellow, no black.
        {"cmyk", 4, {255, 0, 255, 255}, {255, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> px;
        // One flat colour over 8 by 8 pixels, a single JPEG block, survives the lossy coding
        // almost unchanged.
        for (int i = 0; i < 64; ++i) px.insert(px.end(), c.pixel.begin(), c.pixel.end());
        std::string name = std::string(c.name) + ".jpg";
        ASSERT_TRUE(imagegen::WriteJpegFile(Host(name), 8, 8, c.components, px));
        RefPtr<Texture> t;
        const RecordedTexture* r = Load(name.c_str(), t);
        ASSERT_NE(nullptr, r);
        EXPECT_EQ(TextureFormat::RGB8, r->format);
        ASSERT_EQ(8u * 8 * 3, r->pixels.size());
        // Coding and colour conversion round, hence the tolerance of 4. With a flat picture the
        // first pixel speaks for the rest.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(c.rgb[i], r->pixels[i], 4) << i;
        EXPECT_TRUE(t->GetNative()->IsFilledFromFile());
    }
}

TEST_F(ImageLoaderTest, DamagedOrOversizedFilesLeaveAnEmptyTexture)
{
    civtest::WriteFile(Host("text.png"), "this is not an image");
    imagegen::PngLayout wide;
    // One pixel wider than the longest side allowed.
    wide.width = 8193;
    wide.height = 1;
    wide.colorType = PNG_COLOR_TYPE_GRAY;
    wide.rows.assign(8193, 0);
    ASSERT_TRUE(imagegen::WritePngFile(Host("wide.png"), wide));
    imagegen::PngLayout big;
    // Both sides are allowed, but the area is 4096 pixels over the limit. One bit per pixel keeps
    // the data small: 4097 bits need 513 bytes a row.
    big.width = 4097;
    big.height = 4096;
    big.colorType = PNG_COLOR_TYPE_GRAY;
    big.bitDepth = 1;
    big.rows.assign(size_t(513) * 4096, 0);
    ASSERT_TRUE(imagegen::WritePngFile(Host("big.png"), big));
    // A real image cut off in the middle of its pixel data.
    imagegen::PngLayout whole;
    whole.width = whole.height = 64;
    whole.colorType = PNG_COLOR_TYPE_RGB;
    // Varied bytes compress badly, so half of the file ends well inside the pixel data. A flat
    // picture would shrink to a few bytes.
    for (int i = 0; i < 64 * 64 * 3; ++i) whole.rows.push_back(uint8_t(i * 7919 >> 3));
    ASSERT_TRUE(imagegen::WritePngFile(Host("whole.png"), whole));
    std::string bytes = civtest::ReadFile(Host("whole.png"));
    civtest::WriteFile(Host("cut.png"), bytes.substr(0, bytes.size() / 2));
    std::vector<uint8_t> jpegPixels(64 * 64 * 3, 128);
    ASSERT_TRUE(imagegen::WriteJpegFile(Host("whole.jpg"), 64, 64, 3, jpegPixels));
    bytes = civtest::ReadFile(Host("whole.jpg"));
    // The missing 50 bytes include the marker that ends a JPEG.
    civtest::WriteFile(Host("cut.jpg"), bytes.substr(0, bytes.size() - 50));

    // An opened file without usable pixels counts as loaded, with an empty native texture of width
    // 0 and nothing created on the device. A missing file differs: the load fails and there is no
    // native texture at all.
    for (const char* name : {"text.png", "wide.png", "big.png"}) {
        SCOPED_TRACE(name);
        RefPtr<Texture> t = new Texture(name);
        EXPECT_TRUE(t->EnsureLoaded(true, true));  // the file opened...
        ASSERT_NE(nullptr, t->GetNative());          // ...but made no pixels
        EXPECT_EQ(0, t->GetNative()->GetWidth());
        EXPECT_EQ(0, t->GetWidth());
        EXPECT_EQ(0u, device.LiveTextureCount());
    }
    for (const char* name : {"cut.png", "cut.jpg"}) {
        SCOPED_TRACE(name);
        RefPtr<Texture> t = new Texture(name);
        // The result is left unchecked; what matters is that the texture keeps the full size of
        // 64, whatever rows could be read.
        t->EnsureLoaded(true, true);  // decodes what is there, without a crash
        ASSERT_NE(nullptr, t->GetNative());
        EXPECT_EQ(64, t->GetNative()->GetWidth());
    }
    // One loader is used for all these attempts, so a failed Open must leave it ready for the next
    // and replace the old error text.
    ImageLoader loader;
    EXPECT_FALSE(loader.Open("text.png", 16));
    EXPECT_EQ("file is not PNG", loader.GetError());
    EXPECT_FALSE(loader.Open("wide.png", 16));
    EXPECT_FALSE(loader.Open("big.png", 16));
    EXPECT_EQ("image too large", loader.GetError());
    EXPECT_FALSE(loader.Open("missing.png", 16));
    EXPECT_EQ("Could not load file.", loader.GetError());
    EXPECT_FALSE(loader.Open("whole.bmp", 16));
    EXPECT_FALSE(loader.Open("whole.PNG", 16));  // the kind is read from the exact ending
}

TEST_F(ImageLoaderTest, MissingFilesFailUntilTheyAppear)
{
    RefPtr<Texture> t = new Texture("later.png");
    // A failure must not be remembered: the same texture is asked again below, once the file
    // exists, and then has to load.
    EXPECT_FALSE(t->EnsureLoaded(true, true));
    EXPECT_EQ(nullptr, t->GetNative());
    imagegen::PngLayout s;
    s.colorType = PNG_COLOR_TYPE_RGB;
    // 2 * 2 pixels of 3 bytes each.
    s.rows.assign(12, 1);
    ASSERT_TRUE(imagegen::WritePngFile(Host("later.png"), s));
    EXPECT_TRUE(t->EnsureLoaded(true, true));
    ASSERT_NE(nullptr, t->GetNative());
    EXPECT_EQ(2, t->GetNative()->GetWidth());
    EXPECT_EQ(nullptr, t->GetPendingPath());  // decoded once: the file is gone
}

TEST_F(ImageLoaderTest, PngWriterRoundTrip)
{
    const uint8_t bgra[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The directory has to exist before the writer can create files in it.
    CreateRamDirectories("out/");
    // With both flags set, the BGRA bytes are reordered and alpha is kept. With both clear, the
    // next write takes the bytes in the order given and the picture reads back opaque.
    ASSERT_TRUE(WritePngRGBA("ram://out/a.png", 2, 1, bgra, 8, true, true));
    ASSERT_TRUE(WritePngRGBA("ram://out/b.png", 2, 1, bgra, 8, false, false));
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(DecodeImageRGBA("ram://out/a.png", rgba, w, h));
    // Alpha 4 leaves the colours 3, 2, 1 as they are: this decode doesn't multiply them, or they
    // would round to 0.
    EXPECT_EQ((std::vector<uint8_t>{3, 2, 1, 4, 7, 6, 5, 8}), rgba);
    // The vector is reused, so a decode must replace its contents and not append to them.
    ASSERT_TRUE(DecodeImageRGBA("ram://out/b.png", rgba, w, h));
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 255, 5, 6, 7, 255}), rgba);
    // A quick write (a cache's) holds the same pixels.
    ASSERT_TRUE(WritePngRGBA("ram://out/c.png", 2, 1, bgra, 8, true, true, true));
    ASSERT_TRUE(DecodeImageRGBA("ram://out/c.png", rgba, w, h));
    EXPECT_EQ((std::vector<uint8_t>{3, 2, 1, 4, 7, 6, 5, 8}), rgba);
    // A path that climbs above the root of its drive must make the write fail.
    EXPECT_FALSE(WritePngRGBA("rom://../escape.png", 2, 1, bgra, 8, true, false));
}

}  // namespace
