// Pictures on texture pages: the resource cache hands out a premultiplied
// picture of the pages' index as a region of its page, one page texture
// shared by its pictures and alive as long as they are; everything the index
// cannot serve comes from the picture's own file; pictures of one page draw
// in one call, and a picture drawn with coordinates outside itself draws
// from its own file; a layered document's layers packed as pictures of
// their own draw from their page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/image/Psd.h"
#include "engine/app/render/Renderer.h"
#include "engine/app/render/Texture.h"
#include "engine/app/render/TextureAtlas.h"
#include "engine/app/resources/ResourceManager.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tools/imagegen/ImageFiles.h"
#include "tools/imagegen/PsdWriter.h"

using namespace Vesk;

namespace {

class TexturePagesTest : public civtest::RecordedFilesTest {
protected:
    void SetUp() override
    {
        RecordedFilesTest::SetUp();
        // A 16 x 8 page: ui/a.png at (2, 2) and ui/b.png at (10, 2), 4 x 4 each.
        Png("pages/ui_0.png", 16, 8, 90);
        for (const char* own : {"ui/a.png", "ui/b.png", "ui/c.png", "ui/d.png", "ui/e.png"}) Png(own, 4, 4, 200);
        civtest::WriteFile(m_rom / "pages/index.txt",
                           "# name page x y width height\n"
                           "ui/a.png pages/ui_0.png 2 2 4 4\n"
                           "ui/b.png pages/ui_0.png 10 2 4 4\n"
                           "ui/c.png pages/ui_0.png 14 6 4 4\n"   // not inside the page
                           "ui/d.png pages/none_0.png 0 0 4 4\n"  // the page is missing
                           "ui/e.png pages/ui_0.png two 2 4 4\n"  // cannot be read
                           "ui/f.png pages/ui_0.png 2 2 4\n");
    }
    void TearDown() override
    {
        m_manager.ReleaseAll();
        RecordedFilesTest::TearDown();
    }
    void Png(const std::string& name, int w, int h, uint8_t value)
    {
        imagegen::PngLayout png;
        png.width = w;
        png.height = h;
        png.rows.assign(size_t(w) * h * 4, value);
        std::filesystem::create_directories(std::filesystem::path(m_rom / name).parent_path());
        ASSERT_TRUE(imagegen::WritePngFile(m_rom / name, png));
    }
    NativeTexture* Page() { return m_manager.GetTexture("ui/a.png", true)->GetNative(); }

    ResourceManager m_manager;
};

TEST_F(TexturePagesTest, PicturesOfTheIndexAreRegionsOfTheirPageAndTheRestTheirOwnFiles)
{
    struct Case {
        const char* name;
        bool premultiply;
        bool onPage;
        uint32_t left, top;
    } const cases[] = {
        {"ui/a.png", true, true, 2, 2},
        {"UI/B.PNG", true, true, 10, 2},  // names are told apart without case, as the cache does
        {"ui/c.png", true, false, 0, 0},
        {"ui/d.png", true, false, 0, 0},
        {"ui/e.png", true, false, 0, 0},
        {"ui/f.png", true, false, 0, 0},  // neither on a page nor a file of its own
        {"ui/straight.png", false, false, 0, 0},
    };
    Png("ui/straight.png", 4, 4, 10);
    civtest::WriteFile(m_rom / "pages/index.txt",
                       civtest::ReadFile(m_rom / "pages/index.txt") + "ui/straight.png pages/ui_0.png 2 2 4 4\n");
    NativeTexture* page = Page();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(16, page->GetWidth());
    EXPECT_EQ(8, page->GetHeight());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture* texture = m_manager.GetTexture(c.name, c.premultiply);
        ASSERT_NE(nullptr, texture);
        EXPECT_EQ(c.onPage, texture->GetNative() == page);
        EXPECT_EQ(c.onPage, texture->HasOwnFile());
        if (!c.onPage) continue;
        EXPECT_EQ(4, texture->GetWidth());
        EXPECT_EQ(4, texture->GetHeight());
        EXPECT_EQ(c.left, texture->GetLeft());
        EXPECT_EQ(c.top, texture->GetTop());
        EXPECT_EQ(texture, m_manager.GetTexture(c.name, c.premultiply)) << "one resource per name";
    }
    EXPECT_EQ(nullptr, m_manager.GetTexture("ui/f.png", true)->GetNative());

    // Without an index every picture is its own file.
    ResourceManager plain;
    plain.SetTexturePageIndex(nullptr);
    EXPECT_NE(page, plain.GetTexture("ui/a.png", true)->GetNative());
    plain.ReleaseAll();
}

TEST_F(TexturePagesTest, APageLivesAsLongAsAnyOfItsPicturesAndIsLoadedOnce)
{
    const size_t before = device.LiveTextureCount();
    m_manager.SetCurrentGroup(kCommonResourceGroup);
    RefPtr<Texture> a = m_manager.GetTexture("ui/a.png", true);
    m_manager.SetCurrentGroup(kDefaultResourceGroup);
    Texture* b = m_manager.GetTexture("ui/b.png", true);
    EXPECT_EQ(a->GetNative(), b->GetNative());
    EXPECT_EQ(before + 1, device.LiveTextureCount()) << "one page for both";

    m_manager.ReleaseGroup(kDefaultResourceGroup);
    m_manager.ReleaseGroup(kCommonResourceGroup);
    EXPECT_EQ(before + 1, device.LiveTextureCount()) << "a picture still held keeps its page";
    EXPECT_EQ(a->GetNative(), m_manager.GetTexture("ui/b.png", true)->GetNative()) << "and the page is found again";
    EXPECT_EQ(before + 1, device.LiveTextureCount());

    m_manager.ReleaseAll();
    a.Reset();
    EXPECT_EQ(before, device.LiveTextureCount()) << "the last picture took its page along";
    EXPECT_NE(nullptr, Page()) << "a page that went is loaded again";
    EXPECT_EQ(before + 1, device.LiveTextureCount());
}

// While pictures are decoded in the background, so is a page: its pictures
// are handed out at once, with their size, and draw nothing until the page
// is in; then they are its regions, as if it had been decoded at once.
TEST_F(TexturePagesTest, APageDecodedInTheBackgroundGivesItsPicturesTheirPlaceWhenItIsIn)
{
    RefPtr<Texture> atOnce;
    {
        ResourceManager here;
        atOnce = here.GetTexture("ui/b.png", true);
        here.ReleaseAll();
    }
    Texture::AllowBackgroundDecoding(true);
    Texture::SetDecodeInBackground(true);
    Texture* b = m_manager.GetTexture("ui/b.png", true);
    Texture::SetDecodeInBackground(false);
    ASSERT_NE(nullptr, b);
    EXPECT_TRUE(b->IsDecoding());
    EXPECT_EQ(nullptr, b->GetNative());
    EXPECT_EQ(4, b->GetWidth());
    EXPECT_EQ(10u, b->GetLeft());
    Texture* a = m_manager.GetTexture("ui/a.png", true);  // the same page, not decoded twice
    EXPECT_EQ(1u, Texture::PendingDecodes());

    EXPECT_TRUE(b->EnsureLoaded(true, true));
    Texture::AllowBackgroundDecoding(false);
    EXPECT_FALSE(b->IsDecoding());
    ASSERT_NE(nullptr, b->GetNative());
    EXPECT_TRUE(a->RequestLoad(true));
    EXPECT_EQ(b->GetNative(), a->GetNative());
    for (int corner = 0; corner < 4; ++corner) {
        EXPECT_FLOAT_EQ(atOnce->GetUVs()[corner].x, b->GetUVs()[corner].x);
        EXPECT_FLOAT_EQ(atOnce->GetUVs()[corner].y, b->GetUVs()[corner].y);
    }
}

TEST_F(TexturePagesTest, AnAtlasWhoseImageIsOnAPageAddressesItsRegionsInsideThePicture)
{
    civtest::WriteFile(m_rom / "ui/a.txt", "corner 1 1 2 2\noutside 3 3 2 2\n");
    ASSERT_TRUE(LoadTextureAtlas(m_manager, "ui/a.txt", "ui/a.png", true));
    Texture* corner = m_manager.FindTexture("corner");
    ASSERT_NE(nullptr, corner);
    EXPECT_EQ(Page(), corner->GetNative());
    EXPECT_EQ(3u, corner->GetLeft());
    EXPECT_EQ(3u, corner->GetTop());
    EXPECT_EQ(5u, corner->GetRight());
    EXPECT_FALSE(m_manager.HasResource("outside")) << "measured against the picture, not its page";
}

TEST_F(TexturePagesTest, PicturesOfOnePageDrawInOneCallAndOutsideThemselvesFromTheirOwnFiles)
{
    Renderer renderer(device);
    renderer.CreateBuffers();
    renderer.ResetStates();
    renderer.BeginFrame(nullptr);
    renderer.ResetScissor();
    Texture* a = m_manager.GetTexture("ui/a.png", true);
    Texture* b = m_manager.GetTexture("ui/b.png", true);
    Vec3 quad[4];
    civtest::QuadAt(quad, 0, 0, 10, 10);
    const Vec2 inside[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Vec2 tiled[4] = {{0, 0}, {3, 0}, {3, 2}, {0, 2}};
    renderer.SetTextures(a, nullptr);
    renderer.DrawQuad(quad, nullptr, nullptr, false);
    renderer.SetTextures(b, nullptr);
    renderer.DrawQuad(quad, inside, nullptr, false);
    renderer.DrawQuad(quad, tiled, nullptr, false);
    const uint16_t corners[6] = {0, 1, 2, 0, 2, 3};
    renderer.DrawTriangles(4, quad, tiled, nullptr, false, 6, corners);
    renderer.SetTextures(a, nullptr);
    renderer.DrawQuad(quad, nullptr, nullptr, false);
    renderer.SetTextures(b, nullptr);
    renderer.DrawQuad(quad, tiled, nullptr, false);
    EXPECT_EQ(b, renderer.GetState().baseTexture) << "the state keeps the picture on its page";
    renderer.EndFrame();

    const std::vector<RecordedDraw>& draws = device.LastFrame()->draws;
    ASSERT_EQ(4u, draws.size());
    const s3eRender::TextureHandle page = a->GetNative()->GetHandle();
    const s3eRender::TextureHandle own = b->GetOwnTexture()->GetNative()->GetHandle();
    EXPECT_NE(page.idx, own.idx);
    EXPECT_EQ(page.idx, draws[0].textures.at(0).idx);
    EXPECT_EQ(12u, draws[0].indices.size());
    EXPECT_EQ(own.idx, draws[1].textures.at(0).idx);
    EXPECT_EQ(12u, draws[1].indices.size());
    EXPECT_FLOAT_EQ(3, draws[1].vertices[1].u) << "tiled over its own file's 0..1";
    EXPECT_EQ(page.idx, draws[2].textures.at(0).idx);
    EXPECT_EQ(own.idx, draws[3].textures.at(0).idx);
    EXPECT_EQ(b->GetOwnTexture(), b->GetOwnTexture()) << "decoded once";
}

TEST_F(TexturePagesTest, LayersPackedAsPicturesOfTheirOwnDrawFromTheirPageOnEveryLoad)
{
    // "pictogram" is on the page; "shadow" is listed at another size than the
    // document's (a stale index) and "sky" not at all: both keep their own pixels.
    civtest::WriteFile(m_rom / "pages/index.txt", civtest::ReadFile(m_rom / "pages/index.txt") +
                                                      "b/pictures/farm/pictogram.png pages/ui_0.png 10 2 4 4\n"
                                                      "b/pictures/farm/shadow.png pages/ui_0.png 2 2 4 4\n");
    std::vector<psdgen::Layer> layers(3);
    const char* names[] = {"pictogram", "shadow", "sky"};
    for (size_t i = 0; i < layers.size(); ++i) {
        layers[i].name = names[i];
        layers[i].left = int32_t(i);
        layers[i].width = i == 1 ? 6 : 4;
        layers[i].height = 4;
        layers[i].rgba.assign(size_t(layers[i].width) * 4 * 4, uint8_t(60 + i));
    }
    const std::vector<uint8_t> document = psdgen::WritePsd(8, 8, layers);
    std::filesystem::create_directories(m_rom / "b/pictures");
    civtest::WriteFile(m_rom / "b/pictures/farm.psd", std::string(document.begin(), document.end()));
    EXPECT_STREQ("b/pictures/farm/pictogram.png", ResPSD::LayerPicturePath("b/pictures/farm.psd", "pictogram").CStr());

    // The first load reads the document and writes its cache, without an
    // image of the layer on the page; the second (another resource cache)
    // reads the cache.
    for (const char* load : {"from the document", "from the cache"}) {
        SCOPED_TRACE(load);
        ResourceManager manager;
        ResPSD* psd = manager.GetPSD("b/pictures/farm.psd");
        ASSERT_NE(nullptr, psd);
        ASSERT_EQ(3u, psd->GetLayers().size());
        NativeTexture* page = manager.GetTexture("ui/a.png", true)->GetNative();
        int32_t left = -1;
        Texture* pictogram = psd->GetTexture(psd->GetLayers()[0], &left);
        ASSERT_NE(nullptr, pictogram);
        EXPECT_EQ(page, pictogram->GetNative());
        EXPECT_EQ(10u, pictogram->GetLeft());
        EXPECT_EQ(4, pictogram->GetWidth());
        EXPECT_EQ(0, left) << "the layer keeps its place in the document";
        EXPECT_TRUE(psd->GetLayers()[0]->pixels.empty()) << "no second copy of what the page holds";
        for (size_t other : {1u, 2u}) {
            Texture* own = psd->GetTexture(psd->GetLayers()[other]);
            ASSERT_NE(nullptr, own);
            ASSERT_TRUE(own->EnsureLoaded(true, true));
            EXPECT_NE(page, own->GetNative()) << names[other];
            EXPECT_EQ(layers[other].width, own->GetWidth()) << names[other];
        }
        EXPECT_FALSE(civtest::FileExists(m_ram / "b/pictures/farm.cachepictogram.png"));
        EXPECT_TRUE(civtest::FileExists(m_ram / "b/pictures/farm.cachesky.png"));
        manager.ReleaseAll();
    }

    // Pages gone since the cache was written: the layer's own picture.
    ASSERT_NO_FATAL_FAILURE(Png("b/pictures/farm/pictogram.png", 4, 4, 77));
    ResourceManager withoutPages;
    withoutPages.SetTexturePageIndex(nullptr);
    ResPSD* psd = withoutPages.GetPSD("b/pictures/farm.psd");
    ASSERT_NE(nullptr, psd);
    Texture* own = psd->GetTexture(psd->GetLayers()[0]);
    ASSERT_NE(nullptr, own);
    ASSERT_TRUE(own->EnsureLoaded(true, true));
    EXPECT_EQ(4, own->GetNative()->GetWidth());
    EXPECT_FALSE(own->HasOwnFile()) << "not a region of a page";
    withoutPages.ReleaseAll();
}

}  // namespace
