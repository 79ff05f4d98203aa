// Layered documents: reading, run-length rows, refusal of damaged files,
// and the cache of an index and one PNG per layer.
#include <filesystem>
#include <gtest/gtest.h>

#include "engine/app/image/ImageLoader.h"
#include "engine/app/image/Psd.h"
#include "engine/app/render/RecordingRenderDevice.h"
#include "engine/app/render/RenderDevice.h"
#include "engine/app/render/Texture.h"
#include "engine/core/File.h"
#include "tests/engine/render/FakeTextureRegistry.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/FileDrives.h"
#include "tools/imagegen/PsdWriter.h"

using namespace Vesk;

namespace {

std::vector<uint8_t> Pixels(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) px[i] = r, px[i + 1] = g, px[i + 2] = b, px[i + 3] = a;
    return px;
}

// Two layers: "Sky" (with transparency, run-length coded) and an unnamed,
// hidden one without transparency, stored raw.
std::vector<psdgen::Layer> TwoLayers()
{
    psdgen::Layer sky;
    sky.name = "Sky";
    sky.left = 10;
    sky.top = 20;
    sky.width = 4;
    sky.height = 3;
    sky.rgba = Pixels(4, 3, 200, 100, 50, 128);
    sky.rgba[0] = 1;  // one red value that differs
    sky.opacity = 200;
    sky.packBits = true;
    psdgen::Layer back;
    back.width = 2;
    back.height = 2;
    back.rgba = Pixels(2, 2, 7, 8, 9, 0);
    back.hidden = true;
    back.withAlpha = false;
    return {sky, back};
}

TEST(Psd, ReadsLayersFromADocument)
{
    for (bool negativeCount : {false, true}) {
        SCOPED_TRACE(negativeCount);
        std::vector<uint8_t> doc = psdgen::WritePsd(64, 32, TwoLayers(), negativeCount);
        ResPSD psd("mem.psd");
        ASSERT_TRUE(psd.ParseDocument(doc.data(), doc.size()));
        EXPECT_EQ(64, psd.GetWidth());
        EXPECT_EQ(32, psd.GetHeight());
        EXPECT_EQ(3, psd.GetColorMode());
        ASSERT_EQ(2u, psd.GetLayers().size());
        const PsdLayer& sky = *psd.GetLayers()[0];
        EXPECT_EQ(String("Sky"), sky.name);
        EXPECT_EQ(10, sky.left);
        EXPECT_EQ(20, sky.top);
        EXPECT_EQ(4, sky.width);
        EXPECT_EQ(3, sky.imageHeight);
        EXPECT_EQ(200, sky.opacity);
        EXPECT_EQ(1, sky.visible);
        EXPECT_STREQ("norm", sky.blendKey);
        EXPECT_EQ(4, sky.channelCount);
        EXPECT_FALSE(sky.pixelsAreRgba);
        EXPECT_EQ((std::vector<uint8_t>{50, 100, 1, 128, 50, 100, 200, 128}),
                  std::vector<uint8_t>(sky.pixels.begin(), sky.pixels.begin() + 8));
        const PsdLayer& back = *psd.GetLayers()[1];
        EXPECT_EQ(String("(background)"), back.name);
        EXPECT_EQ(0, back.visible);
        EXPECT_EQ(3, back.channelCount);
        EXPECT_EQ((std::vector<uint8_t>{9, 8, 7, 255}), std::vector<uint8_t>(back.pixels.begin(), back.pixels.begin() + 4));
    }
}

TEST(Psd, PackBitsRows)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> in;
        int width;
        std::vector<uint8_t> out;
        size_t used;
    } const cases[] = {
        {"run then literals", {0xFE, 0xAA, 0x02, 0x01, 0x02, 0x03}, 6, {0xAA, 0xAA, 0xAA, 0x01, 0x02, 0x03}, 6},
        {"no-op header", {0x80, 0x00, 0x05}, 1, {0x05}, 3},
        {"run past the width", {0x81, 0x07}, 3, {0x07, 0x07, 0x07}, 2},
        {"literal past the width", {0x04, 1, 2, 3, 4, 5}, 2, {1, 2}, 6},
        {"input ends inside a literal", {0x05, 1, 2}, 4, {1, 2, 0xEE, 0xEE}, 3},
        {"input ends before a run's value", {0xFD}, 4, {0xEE, 0xEE, 0xEE, 0xEE}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> out(size_t(c.width) + 4, 0xEE);  // guard bytes after the row
        size_t used = UnpackBitsRow(c.in.data(), c.in.size(), out.data(), c.width, 1);
        EXPECT_EQ(c.out, std::vector<uint8_t>(out.begin(), out.begin() + c.width));
        EXPECT_EQ(std::vector<uint8_t>(4, 0xEE), std::vector<uint8_t>(out.begin() + c.width, out.end()));
        EXPECT_EQ(c.used, used);
    }
}

TEST(Psd, DamagedDocumentsAreRefused)
{
    std::vector<uint8_t> good = psdgen::WritePsd(64, 32, TwoLayers());
    size_t flatImage = 2 + 32 * 3 * 2 + 32 * 3 * psdgen::PackBits(std::vector<uint8_t>(64, 255).data(), 64).size();
    // Every cut inside the header, the layer records or the channel data is
    // refused, never read past (the section ends with a padding byte at
    // most and the four bytes of the global mask length).
    for (size_t cut = 0; cut < good.size() - flatImage - 5; ++cut) {
        std::vector<uint8_t> doc(good.begin(), good.begin() + cut);
        ResPSD psd("cut.psd");
        EXPECT_FALSE(psd.ParseDocument(doc.data(), doc.size())) << cut;
        EXPECT_TRUE(psd.GetLayers().empty()) << cut;
    }
    struct Patch {
        const char* name;
        size_t at;
        std::vector<uint8_t> bytes;
    };
    const size_t layerCount = 26 + 4 + 4 + 8, firstRecord = layerCount + 2;
    const Patch patches[] = {
        {"document wider than the limits", 18, {0x00, 0x01, 0x00, 0x00}},
        {"layer count beyond the bytes present", layerCount, {0x7F, 0xFF}},
        {"layer rectangle turned inside out", firstRecord + 8, {0x80, 0, 0, 0}},
        {"layer larger than the limits", firstRecord + 12, {0x10, 0, 0, 0}},
        {"channel count beyond the bytes present", firstRecord + 16, {0xFF, 0xFF}},
        {"channel data longer than the file", firstRecord + 20, {0x7F, 0xFF, 0xFF, 0xFF}},
        {"extra data longer than the file", firstRecord + 18 + 4 * 6 + 12, {0x7F, 0, 0, 0}},
    };
    for (const Patch& p : patches) {
        SCOPED_TRACE(p.name);
        std::vector<uint8_t> doc = good;
        std::copy(p.bytes.begin(), p.bytes.end(), doc.begin() + long(p.at));
        ResPSD psd("bad.psd");
        EXPECT_FALSE(psd.ParseDocument(doc.data(), doc.size()));
        EXPECT_TRUE(psd.GetLayers().empty());
        EXPECT_EQ(0, psd.GetWidth());
    }
}

TEST(Psd, LayersTogetherStayWithinAPixelBudget)
{
    // A few bytes per layer: each declares the largest image there is and
    // carries no channels at all. Small layers without data still read.
    auto document = [](int layers, uint32_t side) {
        psdgen::Bytes b;
        b.Text("8BPS");
        b.U16(1);
        b.U32(0), b.U16(0);
        b.U16(3);
        b.U32(4096), b.U32(4096);
        b.U16(8), b.U16(3);
        b.U32(0), b.U32(0);  // colour-mode data, image resources
        b.U32(0), b.U32(0);  // section lengths (not read)
        b.U16(uint32_t(layers));
        for (int i = 0; i < layers; ++i) {
            b.U32(0), b.U32(0), b.U32(side), b.U32(side);
            b.U16(0);  // no channels
            b.Text("8BIMnorm");
            b.U8(255), b.U8(0), b.U8(0), b.U8(0);
            b.U32(9), b.U32(0), b.U32(0), b.U8(0);
        }
        return b.data;
    };
    std::vector<uint8_t> small = document(3, 16);
    ResPSD fine("small.psd");
    ASSERT_TRUE(fine.ParseDocument(small.data(), small.size())) << "the crafted form reads";
    ASSERT_EQ(3u, fine.GetLayers().size());
    // One layer of the largest size is within the budget of documents, not
    // within what a hundred bytes can fill: reading it would fill and scan
    // 64 MB of pixels that no byte of the file stands for.
    for (int layers : {1, 3, 40}) {
        std::vector<uint8_t> doc = document(layers, 4096);
        ASSERT_LT(doc.size(), 2000u);
        ResPSD psd("huge.psd");
        EXPECT_FALSE(psd.ParseDocument(doc.data(), doc.size())) << layers;
        EXPECT_TRUE(psd.GetLayers().empty());
    }
}

TEST(Psd, OtherColourModesKeepTheirSizeWithoutLayers)
{
    std::vector<uint8_t> doc = psdgen::WritePsd(64, 32, TwoLayers());
    doc[25] = 4;  // CMYK
    ResPSD psd("cmyk.psd");
    EXPECT_TRUE(psd.ParseDocument(doc.data(), doc.size()));
    EXPECT_EQ(64, psd.GetWidth());
    EXPECT_EQ(4, psd.GetColorMode());
    EXPECT_TRUE(psd.GetLayers().empty());
}

class PsdFileTest : public civtest::RecordedFilesTest {
protected:
    void SetUp() override
    {
        RecordedFilesTest::SetUp();
        std::vector<uint8_t> doc = psdgen::WritePsd(64, 32, TwoLayers());
        civtest::WriteFile(m_rom / "ui/panel.psd", std::string(doc.begin(), doc.end()));
    }
    civtest::FakeTextureRegistry registry;
};

TEST_F(PsdFileTest, TheFirstLoadWritesACacheThatLaterLoadsRead)
{
    EXPECT_EQ(String("ui/panel.cache"), ResPSD::CacheIndexPath("ui/panel.psd"));
    RefPtr<ResPSD> first = ResPSD::Create("ui/panel.psd", &registry);
    ASSERT_EQ(2u, first->GetLayers().size());
    EXPECT_TRUE(civtest::FileExists(m_ram / "ui/panel.cache"));
    EXPECT_TRUE(civtest::FileExists(m_ram / "ui/panel.cacheSky.png"));
    EXPECT_TRUE(civtest::FileExists(m_ram / "ui/panel.cache(background).png"));
    // Once the cache is written the first load reads its layers from it, as
    // every later load does: nothing is decoded or kept before a layer is drawn.
    int32_t left = 0, top = 0;
    const size_t before = device.LiveTextureCount();
    Texture* texture = first->GetTexture(first->GetLayers()[0], &left, &top);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(10, left);
    EXPECT_EQ(20, top);
    EXPECT_EQ(nullptr, texture->GetNative());
    EXPECT_EQ(before, device.LiveTextureCount());
    EXPECT_TRUE(first->GetLayers()[0]->pixels.empty()) << "no copy of the parsed pixels is kept";
    ASSERT_TRUE(texture->EnsureLoaded(true, true));
    const RecordedTexture* pixels = device.GetTexture(texture->GetNative()->GetHandle());
    ASSERT_NE(nullptr, pixels);
    EXPECT_EQ((std::vector<uint8_t>{0, 50, 25, 128}), std::vector<uint8_t>(pixels->pixels.begin(), pixels->pixels.begin() + 4));
    EXPECT_EQ(texture, first->GetTexture(first->GetLayers()[0]));

    // Remove the document: the cache alone serves the next load.
    civtest::WriteFile(m_rom / "ui/panel.psd", "");
    // A reading while the first one's pictures are known shares them: no second copy.
    {
        RefPtr<ResPSD> sharing = ResPSD::Create("ui/panel.psd", &registry);
        ASSERT_EQ(2u, sharing->GetLayers().size());
        EXPECT_EQ(texture, sharing->GetTexture(sharing->GetLayers()[0]));
    }
    // With none known, a reading decodes each layer from the cache when first drawn.
    registry.textures.clear();
    RefPtr<ResPSD> second = ResPSD::Create("ui/panel.psd", &registry);
    ASSERT_EQ(2u, second->GetLayers().size());
    EXPECT_EQ(64, second->GetWidth());
    PsdLayer& sky = *second->GetLayers()[0];
    EXPECT_EQ(String("sky"), sky.name);
    EXPECT_EQ(4, sky.imageWidth);
    EXPECT_EQ(200, sky.opacity);
    // Each layer's picture is read from the cache when it is first drawn, not before.
    size_t textures = device.LiveTextureCount();
    Texture* skyTexture = second->GetTexture(&sky);
    ASSERT_NE(nullptr, skyTexture);
    EXPECT_EQ(nullptr, skyTexture->GetNative());
    EXPECT_TRUE(sky.pixels.empty());
    EXPECT_EQ(textures, device.LiveTextureCount());
    ASSERT_TRUE(skyTexture->EnsureLoaded(true, true));
    const RecordedTexture* skyPixels = device.GetTexture(skyTexture->GetNative()->GetHandle());
    ASSERT_NE(nullptr, skyPixels);
    EXPECT_EQ(4, skyPixels->width);
    // Premultiplied as every picture read from a file.
    EXPECT_EQ((std::vector<uint8_t>{0, 50, 25, 128}), std::vector<uint8_t>(skyPixels->pixels.begin(), skyPixels->pixels.begin() + 4));
    PsdLayer& back = *second->GetLayers()[1];
    EXPECT_EQ(0, back.visible);
    Texture* backTexture = second->GetTexture(&back);
    ASSERT_TRUE(backTexture && backTexture->EnsureLoaded(true, true));
    const RecordedTexture* backPixels = device.GetTexture(backTexture->GetNative()->GetHandle());
    ASSERT_NE(nullptr, backPixels);
    // Written as RGB, read back as RGB.
    EXPECT_EQ(s3eRender::TextureFormat::RGB8, backPixels->format);
    EXPECT_EQ((std::vector<uint8_t>{7, 8, 9}), std::vector<uint8_t>(backPixels->pixels.begin(), backPixels->pixels.begin() + 3));
}

TEST_F(PsdFileTest, ACacheMissingALayersImageIsNotKept)
{
    // A folder stands where the first layer's image would be written.
    std::filesystem::create_directories(m_ram / "ui/panel.cacheSky.png");
    RefPtr<ResPSD> first = ResPSD::Create("ui/panel.psd", &registry);
    ASSERT_EQ(2u, first->GetLayers().size());
    EXPECT_FALSE(civtest::FileExists(m_ram / "ui/panel.cache"));
    // The parsed layers serve this load.
    Texture* sky = first->GetTexture(first->GetLayers()[0]);
    ASSERT_NE(nullptr, sky);
    EXPECT_NE(nullptr, sky->GetNative());
    // The next load parses the document again: no layer goes missing.
    RefPtr<ResPSD> second = ResPSD::Create("ui/panel.psd", &registry);
    ASSERT_EQ(2u, second->GetLayers().size());
    Texture* again = second->GetTexture(second->GetLayers()[0]);
    ASSERT_NE(nullptr, again);
    EXPECT_TRUE(again->EnsureLoaded(true, true));
}

TEST_F(PsdFileTest, ARegisteredTextureServesTheLayerFromTheCache)
{
    RefPtr<ResPSD>(ResPSD::Create("ui/panel.psd", &registry));
    civtest::SolidImage img(4, 3, 0xFFFFFFFF);
    RefPtr<Texture> known = new Texture(img.desc);
    registry.textures["ui/panel.cachesky.png"] = known;
    RefPtr<ResPSD> again = ResPSD::Create("ui/panel.psd", &registry);
    ASSERT_EQ(2u, again->GetLayers().size());
    EXPECT_EQ(known.Get(), again->GetTexture(again->GetLayers()[0]));
    EXPECT_TRUE(again->GetLayers()[0]->pixels.empty());
}

TEST_F(PsdFileTest, LayerNamesNeverLeadOutOfTheDrive)
{
    std::vector<psdgen::Layer> layers = TwoLayers();
    layers[0].name = "/../../../escaped";
    std::vector<uint8_t> doc = psdgen::WritePsd(64, 32, layers);
    civtest::WriteFile(m_rom / "evil.psd", std::string(doc.begin(), doc.end()));
    RefPtr<ResPSD> psd = ResPSD::Create("evil.psd", &registry);
    ASSERT_EQ(2u, psd->GetLayers().size());
    EXPECT_TRUE(civtest::FileExists(m_ram / "evil.cache"));
    EXPECT_FALSE(civtest::FileExists(m_ram.Path() + "/../../escaped.png"));
    RefPtr<ResPSD> cached = ResPSD::Create("evil.psd", &registry);
    ASSERT_EQ(2u, cached->GetLayers().size());
    EXPECT_TRUE(cached->GetLayers()[0]->pixels.empty());
    EXPECT_EQ(nullptr, cached->GetTexture(cached->GetLayers()[0]));
    EXPECT_NE(nullptr, cached->GetTexture(cached->GetLayers()[1]));
}

TEST_F(PsdFileTest, UnreadableDocumentsAndForeignCaches)
{
    RefPtr<ResPSD> missing = ResPSD::Create("nothing/here.psd", &registry);
    EXPECT_TRUE(missing->GetLayers().empty());
    EXPECT_EQ(0, missing->GetWidth());
    EXPECT_FALSE(civtest::FileExists(m_ram / "nothing/here.cache"));  // no empty cache left behind

    // A cache of another version, or cut short, would show the document
    // without layers: it is written anew from the document.
    for (const std::string& index : {std::string(1, '\1') + "older format", std::string(1, '\3') + "later format",
                                     std::string()}) {
        SCOPED_TRACE(index);
        civtest::WriteFile(m_ram / "ui/panel.cache", index);
        RefPtr<ResPSD> read = ResPSD::Create("ui/panel.psd", &registry);
        EXPECT_EQ(2u, read->GetLayers().size());
        const std::string written = civtest::ReadFile(m_ram / "ui/panel.cache");
        ASSERT_FALSE(written.empty());
        EXPECT_EQ(char(ResPSD::kCacheVersion), written[0]);
        EXPECT_EQ(2u, RefPtr<ResPSD>(ResPSD::Create("ui/panel.psd", &registry))->GetLayers().size());
    }
}

TEST_F(PsdFileTest, EachLayerKnowsTheRowsItHidesAndItsCacheKeepsThem)
{
    // Transparent, then opaque from row 3 on except one pixel of row 4; an
    // opaque layer; one whose last row is not opaque; one without an alpha
    // channel.
    std::vector<psdgen::Layer> layers(4);
    for (psdgen::Layer& layer : layers) layer.width = 5, layer.height = 7;
    layers[0].name = "hills";
    layers[0].rgba = Pixels(5, 7, 10, 20, 30, 255);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) layers[0].rgba[(size_t(y) * 5 + x) * 4 + 3] = uint8_t(x * 40);
    layers[0].rgba[(size_t(4) * 5 + 2) * 4 + 3] = 254;
    layers[1].name = "ground";
    layers[1].rgba = Pixels(5, 7, 1, 2, 3, 255);
    layers[2].name = "clouds";
    layers[2].rgba = Pixels(5, 7, 1, 2, 3, 255);
    layers[2].rgba[(size_t(6) * 5 + 4) * 4 + 3] = 0;
    layers[3].name = "flat";
    layers[3].rgba = Pixels(5, 7, 1, 2, 3, 0);
    layers[3].withAlpha = false;
    std::vector<uint8_t> doc = psdgen::WritePsd(20, 20, layers);
    civtest::WriteFile(m_rom / "ui/rows.psd", std::string(doc.begin(), doc.end()));
    const std::vector<int32_t> expected = {5, 0, 7, 0};
    for (const char* reading : {"parsed", "cached"}) {
        SCOPED_TRACE(reading);
        registry.textures.clear();
        RefPtr<ResPSD> psd = ResPSD::Create("ui/rows.psd", &registry);
        ASSERT_EQ(4u, psd->GetLayers().size());
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(expected[i], psd->GetLayers()[i]->opaqueFromRow) << i;
    }
}

TEST_F(PsdFileTest, AStaleCacheOnBothDrivesIsDeletedFirst)
{
    RefPtr<ResPSD>(ResPSD::Create("ui/panel.psd", &registry));
    std::string index = civtest::ReadFile(m_ram / "ui/panel.cache");
    civtest::WriteFile(m_rom / "ui/panel.cache", index);
    ResPSD::RemoveStaleCache("ui/panel.cache");
    EXPECT_NE(civtest::FileExists(m_ram / "ui/panel.cache"), civtest::FileExists(m_rom / "ui/panel.cache"));
}

}  // namespace
