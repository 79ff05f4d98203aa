// Bitmap fonts read from BMFont descriptors (XML form): metrics, glyphs and
// their texture coordinates, pages, kerning, character ids, the
// low-resolution mode, damaged descriptors and the shipped number font.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/app/text/BitmapFont.h"
#include "tools/imagegen/ImageFiles.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/engine/text/TextTestSupport.h"

using namespace Vesk;

namespace {

// Puts two page images of different sizes on the test drive, so a glyph's texture coordinates
// reveal which page they were divided by.
class BitmapFont : public civtest::TextDrivesTest {
protected:
    void SetUp() override
    {
        TextDrivesTest::SetUp();
        std::filesystem::create_directories(rom / "Fonts");
        WritePage("Fonts/a.png", 64, 32);
        WritePage("Fonts/b.png", 128, 128);
    }
    void WritePage(const std::string& name, int w, int h)
    {
        imagegen::PngLayout spec;
        spec.width = w;
        spec.height = h;
        // Four bytes per pixel, all 255, give an opaque white page; the 64 x 32 one takes 8192
        // bytes.
        spec.rows.assign(size_t(w) * size_t(h) * 4, 255);
        ASSERT_TRUE(imagegen::WritePngFile(rom / name, spec));
    }
    void Write(const std::string& name, const std::string& xml) { civtest::WriteFile(rom / name, xml); }

    civtest::ScopedTextResources resources;
};

// Besides two ordinary glyphs, this holds the irregular entries the next test relies on: a
// repeated id 65, a char on page 2 of a two-page font, a char without a page, a kerning pair given
// twice, and a pair whose second character, 90, has no glyph.
const char* const kTwoPages = R"(<?xml version="1.0"?>
<font>
  <info face="Test" size="32"/>
  <common lineHeight="40" base="30"/>
  <pages>
    <page id="0" file="a.png"/>
    <page id="1" file="b.png"/>
  </pages>
  <chars count="5">
    <char id="65" x="16" y="8" width="8" height="16" xoffset="-1" yoffset="14" xadvance="9" page="0"/>
    <char id="66" x="64" y="32" width="32" height="64" xoffset="2" yoffset="30" xadvance="33" page="1"/>
    <char id="65" x="0" y="0" width="1" height="1" xoffset="0" yoffset="0" xadvance="1" page="0"/>
    <char id="67" x="0" y="0" width="4" height="4" xoffset="0" yoffset="0" xadvance="4" page="2"/>
    <char id="12354" x="0" y="0" width="4" height="4" xoffset="0" yoffset="0" xadvance="5"/>
  </chars>
  <kernings count="4">
    <kerning first="65" second="66" amount="-2"/>
    <kerning first="65" second="66" amount="-3"/>
    <kerning first="66" second="65" amount="1"/>
    <kerning first="65" second="90" amount="-7"/>
  </kernings>
</font>
)";

TEST_F(BitmapFont, DescriptorGivesMetricsGlyphsPagesAndKerning)
{
    Write("Fonts/two.fnt", kTwoPages);
    BitmapFontFile file("Fonts/two.fnt");
    Font* font = file.GetFont();
    ASSERT_NE(nullptr, font);
    EXPECT_STREQ("Fonts/two.fnt", file.GetName());
    EXPECT_EQ("Fonts/two.fnt", font->GetName());
    EXPECT_EQ(32, font->GetSize());
    EXPECT_EQ(40, font->GetLineHeight());
    // The bottom line is line height plus size minus base, here 42.
    EXPECT_EQ(40 + 32 - 30, font->GetBottomLine());
    EXPECT_FALSE(font->IsDistanceField());
    ASSERT_EQ(2u, file.GetPages().size());
    EXPECT_EQ(64, file.GetPages()[0]->GetWidth());
    EXPECT_EQ(128, file.GetPages()[1]->GetWidth());

    const Glyph* a = font->GetGlyph('A');
    ASSERT_NE(nullptr, a);
    // Texture coordinates are pixels divided by the size of the glyph's own page: 16 / 64 and 8 /
    // 32 are both 0.25.
    EXPECT_FLOAT_EQ(16.0f / 64, a->u);
    EXPECT_FLOAT_EQ(8.0f / 32, a->v);
    EXPECT_FLOAT_EQ(8.0f / 64, a->uWidth);
    EXPECT_FLOAT_EQ(16.0f / 32, a->vHeight);
    // Id 65 appears twice with widths 8 and 1, so a width of 8 shows that the first entry is kept.
    // Kerning works the other way round, as checked below.
    EXPECT_EQ(8, a->width);
    EXPECT_EQ(16, a->height);
    EXPECT_EQ(-1, a->xOffset);
    EXPECT_EQ(14 - 30, a->yOffset);  // relative to the baseline
    EXPECT_EQ(9, a->xAdvance);
    EXPECT_EQ(0, a->yAdvance);
    EXPECT_EQ(file.GetPages()[0].Get(), a->texture.Get());

    const Glyph* b = font->GetGlyph('B');
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(0, b->yOffset) << "a yoffset equal to the base sits on the baseline";
    // Page 1 is 128 x 128, so x 64 gives 0.5 and y 32 gives 0.25. Dividing by page 0's width would
    // give 1.0 instead.
    EXPECT_FLOAT_EQ(0.5f, b->u);
    EXPECT_FLOAT_EQ(0.25f, b->v);
    EXPECT_EQ(file.GetPages()[1].Get(), b->texture.Get());

    EXPECT_EQ(nullptr, font->GetGlyph('C')) << "a char on a page that does not exist is skipped";
    // Glyphs are looked up by a key built from the UTF-8 bytes, so a code point beyond ASCII has
    // to be converted first.
    const Glyph* hiragana = font->GetGlyph(GlyphKeyFromCodePoint(12354));
    ASSERT_NE(nullptr, hiragana) << "a char without a page attribute is on page 0";
    EXPECT_EQ(file.GetPages()[0].Get(), hiragana->texture.Get());

    // The later entry for a pair wins; kerning is kept on the second glyph.
    EXPECT_EQ((std::map<int32_t, int32_t>{{'A', -3}}), b->kerning);
    // The pair "B" then "A" is stored on "A", the second glyph, under the key of the first.
    EXPECT_EQ((std::map<int32_t, int32_t>{{'B', 1}}), a->kerning);
    EXPECT_EQ(nullptr, font->GetGlyph('Z')) << "kerning entries make no glyphs";
    // Five char entries leave three glyphs: "A", "B" and the hiragana. The repeated 65 and the
    // char on the absent page add none.
    EXPECT_EQ(3u, font->GetGlyphCount());
}

TEST_F(BitmapFont, SingleElementsArriveAsMappingsAndAreRead)
{
    // With one page, one char and one kerning there are no repeated siblings to form a list, so
    // the reader must accept a lone element where it otherwise finds several.
    Write("Fonts/one.fnt", R"(<font><info size="10" sdf="1"/><common lineHeight="12" base="9"/>
        <pages><page id="0" file="a.png"/></pages>
        <chars><char id="120" x="0" y="0" width="5" height="6" xadvance="6"/></chars>
        <kernings><kerning first="120" second="120" amount="-1"/></kernings></font>)");
    BitmapFontFile file("Fonts/one.fnt");
    ASSERT_NE(nullptr, file.GetFont());
    EXPECT_EQ(1u, file.GetPages().size());
    EXPECT_EQ(1u, file.GetFont()->GetGlyphCount());
    ASSERT_NE(nullptr, file.GetFont()->GetGlyph('x'));
    EXPECT_EQ((std::map<int32_t, int32_t>{{'x', -1}}), file.GetFont()->GetGlyph('x')->kerning);
    EXPECT_TRUE(file.GetFont()->IsDistanceField());
}

TEST_F(BitmapFont, DistanceFieldOnlyWhenSdfIsOne)
{
    // The flag must be exactly 1; a value of 2 or a missing attribute counts as an ordinary font.
    struct Case {
        const char* info;
        bool distanceField;
    } const cases[] = {{R"(<info size="10" sdf="1"/>)", true},
                       {R"(<info size="10" sdf="0"/>)", false},
                       {R"(<info size="10" sdf="2"/>)", false},
                       {R"(<info size="10"/>)", false}};
    for (const Case& c : cases) {
        // A descriptor with neither pages nor chars still yields a font, since info and common are
        // enough here.
        Write("Fonts/sdf.fnt", std::string("<font>") + c.info + "<common lineHeight=\"12\" base=\"9\"/></font>");
        BitmapFontFile file("Fonts/sdf.fnt");
        ASSERT_NE(nullptr, file.GetFont()) << c.info;
        EXPECT_EQ(c.distanceField, file.GetFont()->IsDistanceField()) << c.info;
    }
}

TEST_F(BitmapFont, CharacterIdsBecomeUtf8Keys)
{
    // A key packs the UTF-8 bytes with the first one lowest: U+00E9 is C3 A9, which gives 0xA9C3.
    // Ids past 0x10FFFF and negative ids have no encoding and end up under key 0.
    struct Case {
        long long id;
        uint32_t key;
    } const cases[] = {{0x41, 0x41}, {0xE9, 0xA9C3}, {0xFFFF, 0xBFBFEF}, {0x10FFFF, 0xBFBF8FF4},
                       {0x110000, 0}, {-5, 0}};
    for (const Case& c : cases) {
        Write("Fonts/ids.fnt", "<font><info size=\"10\"/><common lineHeight=\"12\" base=\"9\"/>"
                               "<pages><page file=\"a.png\"/></pages><chars><char id=\"" +
                                   std::to_string(c.id) + "\" width=\"2\" xadvance=\"3\"/></chars></font>");
        BitmapFontFile file("Fonts/ids.fnt");
        ASSERT_NE(nullptr, file.GetFont());
        // A four-byte key such as 0xBFBF8FF4 does not fit a positive int32_t, so it is looked up
        // as a negative number with the same bits.
        const Glyph* g = file.GetFont()->GetGlyph(int32_t(c.key));
        ASSERT_NE(nullptr, g) << c.id;
        EXPECT_EQ(3, g->xAdvance) << c.id;
    }
}

TEST_F(BitmapFont, PagesAreNamedFromTheDescriptorsFolder)
{
    // A page name is joined to the descriptor's folder, with "." used when there is none. Low
    // resolution puts "sd/" in front of the joined path, not between folder and file.
    struct Case {
        const char* descriptor;
        bool lowResolution;
        const char* page;
    } const cases[] = {{"plain.fnt", false, "./a.png"},
                       {"Fonts/plain.fnt", false, "Fonts/a.png"},
                       {"Fonts/plain.fnt", true, "sd/Fonts/a.png"}};
    for (const Case& c : cases) {
        Write(c.descriptor, R"(<font><info size="10"/><common lineHeight="12" base="9"/>
            <pages><page file="a.png"/></pages></font>)");
        resources.fake.lowResolution = c.lowResolution;
        // The fake keeps requests from earlier rounds, so it is emptied before the font is loaded.
        resources.fake.findRequests.clear();
        BitmapFontFile file(c.descriptor);
        ASSERT_NE(nullptr, file.GetFont());
        // Comparing the whole list also proves that the page was asked for exactly once.
        EXPECT_EQ(std::vector<std::string>{c.page}, resources.fake.findRequests) << c.descriptor;
    }
}

TEST_F(BitmapFont, ACachedPageIsUsedAndLowResolutionCountsItTwice)
{
    // The cached image is half as wide and half as high as the 64 x 32 page that the descriptor's
    // pixel positions refer to.
    civtest::SolidImage half(32, 16, 0xFFFFFFFF);
    RefPtr<Texture> cached = new Texture(half.desc);
    // The cache key must carry the "sd/" prefix, because that is the name requested in low
    // resolution.
    resources.fake.cached["sd/Fonts/a.png"] = cached;
    resources.fake.lowResolution = true;
    Write("Fonts/low.fnt", R"(<font><info size="10"/><common lineHeight="12" base="9"/>
        <pages><page file="a.png"/></pages>
        <chars><char id="65" x="16" y="8" width="8" height="16" page="0"/></chars></font>)");
    BitmapFontFile file("Fonts/low.fnt");
    ASSERT_EQ(1u, file.GetPages().size());
    // The same object must come back; an equal texture loaded again would not pass.
    EXPECT_EQ(cached.Get(), file.GetPages()[0].Get());
    // Without the doubling, u would be 16 / 32 = 0.5 instead of 0.25, and the glyph would show the
    // wrong part of the page.
    const Glyph* a = file.GetFont()->GetGlyph('A');
    ASSERT_NE(nullptr, a);
    EXPECT_FLOAT_EQ(16.0f / 64, a->u);  // against 64 x 32, twice the loaded 32 x 16
    EXPECT_FLOAT_EQ(8.0f / 32, a->v);
    EXPECT_FLOAT_EQ(8.0f / 64, a->uWidth);
}

TEST_F(BitmapFont, AMissingPageIsKeptAndItsGlyphsAddressNothing)
{
    Write("Fonts/gone.fnt", R"(<font><info size="10"/><common lineHeight="12" base="9"/>
        <pages><page file="missing.png"/></pages>
        <chars><char id="65" x="16" y="8" width="8" height="16"/></chars></font>)");
    BitmapFontFile file("Fonts/gone.fnt");
    // A page that cannot be loaded still takes up its place in the list.
    ASSERT_EQ(1u, file.GetPages().size());
    const Glyph* a = file.GetFont()->GetGlyph('A');
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(0.0f, a->u);
    EXPECT_EQ(0.0f, a->uWidth);
    // The pixel size survives without the image, while the texture coordinates are zero.
    EXPECT_EQ(8, a->width);
}

TEST_F(BitmapFont, DamagedDescriptorsGiveNoFont)
{
    // The cases cover text that does not parse as well as a well-formed document whose root is not
    // a font.
    const char* const damaged[] = {
        R"(<font><info size="10"/><common lineHeight="12" base="9"/>)",  // not closed
        R"(<font><info size="10"></font>)",                              // mismatched tags
        "\x89PNG\r\n\x1a\n binary",                                      // not XML at all
        R"(<glyphs><info size="10"/></glyphs>)",                         // another document
        "",
    };
    for (const char* text : damaged) {
        Write("Fonts/bad.fnt", text);
        BitmapFontFile file("Fonts/bad.fnt");
        EXPECT_EQ(nullptr, file.GetFont()) << text;
        // The page list can be asked for even when there is no font, and it must be empty.
        EXPECT_TRUE(file.GetPages().empty());
    }
    BitmapFontFile missing("Fonts/nothing.fnt");
    EXPECT_EQ(nullptr, missing.GetFont());
}

TEST_F(BitmapFont, TheShippedNumberFontHasEveryCounterCharacter)
{
    // The descriptor and the page image it refers to are both needed, or the coordinate and pixel
    // checks below would have nothing to read.
    CopyData("Fonts/myriadNums.fnt");
    CopyData("Fonts/myriadNums_0.png");
    BitmapFontFile file("Fonts/myriadNums.fnt");
    Font* font = file.GetFont();
    ASSERT_NE(nullptr, font);
    ASSERT_EQ(1u, file.GetPages().size());
    EXPECT_GT(file.GetPages()[0]->GetWidth(), 0);
    EXPECT_GT(font->GetLineHeight(), font->GetSize() / 2);
    for (char c : std::string("0123456789+-/:.,%x?() ")) {
        const Glyph* g = font->GetGlyph(c);
        ASSERT_NE(nullptr, g) << c;
        EXPECT_GT(g->xAdvance, 0) << c;
        // A space needs an advance but has nothing to draw, so the size, baseline and page checks
        // skip it.
        if (c != ' ') {
            EXPECT_GT(g->width, 0) << c;
            EXPECT_LT(g->yOffset, 0) << c << " stands above the baseline";
            // Position plus size may reach 1 but not pass it, or the glyph would sample beyond the
            // page edge.
            EXPECT_LE(g->u + g->uWidth, 1.0f) << c;
            EXPECT_LE(g->v + g->vHeight, 1.0f) << c;
        }
    }
    // Digits share one advance, so counters do not jitter as they change.
    for (char c : std::string("123456789")) EXPECT_EQ(font->GetGlyph('0')->xAdvance, font->GetGlyph(c)->xAdvance);
    // Each letter is ringed: white strokes (which the text colour tints) inside
    // an opaque near-black outline, so a light number reads on light paper.
    const std::vector<uint8_t>& page = Pixels(file.GetPages()[0].Get());
    const int w = file.GetPages()[0]->GetWidth();
    const Glyph* eight = font->GetGlyph('8');
    int white = 0, ring = 0;
    // Coordinates go back to pixels by multiplying with the page size. The height comes from the
    // data: bytes / 4 is the pixel count, and dividing that by the width leaves the rows.
    const int x0 = int(eight->u * float(w)), y0 = int(eight->v * float(page.size() / 4 / size_t(w)));
    for (int y = y0; y < y0 + eight->height; ++y)
        for (int x = x0; x < x0 + eight->width; ++x) {
            // Pixels lie row by row at four bytes each, with red at p[0] and alpha at p[3].
            const uint8_t* p = &page[(size_t(y) * size_t(w) + size_t(x)) * 4];
            // Red alone tells stroke from outline here: 255 counts as white and below 40 as ring.
            // Partly transparent or in-between pixels count for neither.
            if (p[3] == 255 && p[0] == 255) ++white;
            if (p[3] == 255 && p[0] < 40) ++ring;
        }
    EXPECT_GT(white, 100);
    EXPECT_GT(ring, 100);
}

}  // namespace
