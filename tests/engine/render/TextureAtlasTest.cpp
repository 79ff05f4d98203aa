// Texture atlases: one region a line, read once per image, bad lines skipped.
#include "engine/app/render/TextureAtlas.h"
#include "tools/imagegen/ImageFiles.h"
#include "tests/engine/render/FakeTextureRegistry.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace Vesk;

namespace {

// Loads small atlas descriptions through LoadTextureAtlas and looks at the textures that end up in
// a fake registry. A line gives a name, left, top, width and height, with an optional word for
// rotation, and becomes a region sharing the image's native texture. The fixture writes a 64 x 64
// image, which the regions are measured against, and each test writes the text file it needs.
class TextureAtlasTest : public civtest::RecordedFilesTest {
protected:
    void SetUp() override
    {
        RecordedFilesTest::SetUp();
        imagegen::PngLayout s;
        s.width = s.height = 64;
        s.colorType = PNG_COLOR_TYPE_RGB;
        s.rows.assign(64 * 64 * 3, 100);
        ASSERT_TRUE(imagegen::WritePngFile(m_rom / "atlas.png", s));
    }
    civtest::FakeTextureRegistry registry;
};

TEST_F(TextureAtlasTest, EachGoodLineBecomesANamedRegion)
{
    // "outside" fails because 40 + 30 = 70 passes the 64 pixel width. Line "b" carries leading
    // blanks and a carriage return, and the last line has no line break; both must still be read.
    civtest::WriteFile(m_rom / "atlas.txt",
                       "a 10 20 30 40\n"
                       "  \tb 0 0 8 16 rot \r\n"
                       "\n"
                       "fewer 1 2 3\n"
                       "negative -1 0 4 4\n"
                       "outside 40 40 30 4\n"
                       "d 1 1 4 4 other\n" +
                           std::string(300, 'x') + " 1 1 4 4\n"
                           "c 4 4 4 4");
    ASSERT_TRUE(LoadTextureAtlas(registry, "atlas.txt", "atlas.png", true));
    // Counts the regions a, b, d and c; the image itself is found in the registry but not counted.
    EXPECT_EQ(4, registry.added);
    Texture* atlas = registry.FindTexture("atlas.png");
    ASSERT_NE(nullptr, atlas);
    Texture* a = registry.FindTexture("a");
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(10u, a->GetLeft());
    EXPECT_EQ(20u, a->GetTop());
    EXPECT_EQ(40u, a->GetRight());
    EXPECT_EQ(60u, a->GetBottom());
    EXPECT_FALSE(a->IsRotated());
    EXPECT_EQ(atlas->GetNative(), a->GetNative());
    Texture* b = registry.FindTexture("b");
    ASSERT_NE(nullptr, b);
    EXPECT_TRUE(b->IsRotated());
    // Top and bottom are exchanged for a turned region: 0 0 8 16 reports top 16 and bottom 0.
    EXPECT_EQ(16u, b->GetTop());
    EXPECT_EQ(0u, b->GetBottom());
    ASSERT_NE(nullptr, registry.FindTexture("d"));
    EXPECT_FALSE(registry.FindTexture("d")->IsRotated());  // only the word "rot" turns a region
    EXPECT_NE(nullptr, registry.FindTexture("c"));         // read after the over-long line
    for (const char* skipped : {"fewer", "negative", "outside"}) EXPECT_EQ(nullptr, registry.FindTexture(skipped));
}

TEST_F(TextureAtlasTest, AnAtlasIsReadOncePerImage)
{
    civtest::WriteFile(m_rom / "atlas.txt", "a 0 0 4 4\nb 4 0 4 4\n");
    ASSERT_TRUE(LoadTextureAtlas(registry, "atlas.txt", "atlas.png", true));
    // The second call still reports success but adds no regions, so the count stays at two.
    ASSERT_TRUE(LoadTextureAtlas(registry, "atlas.txt", "atlas.png", true));
    EXPECT_EQ(2, registry.added);
}

TEST_F(TextureAtlasTest, AMissingAtlasFileRegistersNothing)
{
    EXPECT_FALSE(LoadTextureAtlas(registry, "missing.txt", "atlas.png", true));
    EXPECT_EQ(0, registry.added);
    EXPECT_FALSE(LoadTextureAtlas("atlas.txt", "atlas.png", true));  // no registry installed
}

TEST_F(TextureAtlasTest, RegionsResolveThroughTheRegistrysPrefix)
{
    civtest::WriteFile(m_rom / "sd/atlas.txt", "small 0 0 2 2\n");
    imagegen::PngLayout s;
    s.colorType = PNG_COLOR_TYPE_RGB;
    // Twelve bytes are 2 x 2 pixels of three channels, matching the layout's default size.
    s.rows.assign(12, 1);
    ASSERT_TRUE(imagegen::WritePngFile(m_rom / "sd/atlas.png", s));
    // Set before loading because both bare names are resolved with it during the load.
    registry.prefix = "sd/";
    ASSERT_TRUE(LoadTextureAtlas(registry, "atlas.txt", "atlas.png", true));
    EXPECT_NE(nullptr, registry.FindTexture("sd/atlas.png"));
    ASSERT_NE(nullptr, registry.FindTexture("small"));
    // A width of 2 shows that the image under sd/ was used, as the fixture's own is 64 wide. The
    // region keeps its bare name.
    EXPECT_EQ(2, registry.FindTexture("small")->GetNative()->GetWidth());
}

}  // namespace
