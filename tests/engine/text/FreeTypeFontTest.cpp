// FreeType fonts: metrics from the first face, glyphs rendered on first use
// into the glyph pages, fallback faces, faces put in front, distance
// fields, colour bitmap faces, kerning, and glyphs too large for a page.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <string>

#include "engine/app/text/FontFT.h"
#include "engine/app/text/FontLibrary.h"
#include "engine/app/text/FontLibraryInternal.h"
#include "platform/s3eFont.h"
#include "tests/engine/text/TextTestSupport.h"

using namespace Vesk;

namespace {

const char* const kRoboto = "Fonts/Roboto-Medium.ttf";  // no kerning data, no chess pieces
const char* const kDejaVu = "Fonts/DejaVuSans.ttf";     // kerning data and chess pieces
const char* const kEmoji = "Fonts/Emoji.ttf";
constexpr int32_t kWhiteKing = 0x2654;

// What FreeType itself renders for a character, to compare with.
struct Reference {
    int width = 0, rows = 0, left = 0, top = 0, advance = 0;
    long long height = 0;  // line height, 26.6
    // Opens a library and face of its own, so the expected values do not depend on the engine's
    // font code. The checks are EXPECT because googletest's ASSERT macros return from the
    // function, which a constructor does not allow.
    Reference(const std::string& path, int size, uint32_t codePoint)
    {
        FT_Library library;
        FT_Face face;
        EXPECT_EQ(0, FT_Init_FreeType(&library));
        EXPECT_EQ(0, FT_New_Face(library, path.c_str(), 0, &face));
        // A width of 0 tells FreeType to use the same value as the height.
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(size));
        EXPECT_EQ(0, FT_Load_Char(face, codePoint, FT_LOAD_RENDER));
        width = int(face->glyph->bitmap.width);
        rows = int(face->glyph->bitmap.rows);
        left = face->glyph->bitmap_left;
        top = face->glyph->bitmap_top;
        // Advances are in 26.6 fixed point, 64 units to the pixel, so 2688 >> 6 is 42.
        advance = int(face->glyph->advance.x >> 6);
        height = face->size->metrics.height;
        // The glyph slot belongs to the face, so its numbers are copied out before the face is
        // closed, and the face goes before its library.
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
};

class FreeTypeFont : public civtest::TextDrivesTest {
protected:
    void SetUp() override
    {
        TextDrivesTest::SetUp();
        CopyData(kRoboto);
        CopyData(kDejaVu);
    }
    // Gives the path of the source data file, which FreeType opens directly, instead of a name on
    // the test drive.
    std::string Data(const char* name) { return civtest::DataDir() + "/" + name; }
};

TEST_F(FreeTypeFont, FirstFaceSetsTheMetricsAndGlyphsLandInThePages)
{
    FreeTypeFontSet set("roboto", false);
    // The last argument is a vertical offset in pixels, added to the y offset of glyphs from this
    // face.
    set.AddFace(kRoboto, 64, -14);
    FontFT* font = set.GetFont();
    Reference ref(Data(kRoboto), 64, 'A');
    EXPECT_EQ(kRoboto, font->GetName());
    EXPECT_EQ(64, font->GetSize());
    // The height is in 26.6 units, and the division drops the fraction of a pixel.
    EXPECT_EQ(int32_t(ref.height / 64), font->GetLineHeight());
    EXPECT_EQ(font->GetLineHeight(), font->GetBottomLine());
    EXPECT_FALSE(font->IsDistanceField());
    EXPECT_TRUE(set.GetAtlas().GetPages().empty()) << "nothing is rendered before it is asked for";

    const Glyph* a = font->GetGlyph('A');
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(ref.width, a->width);
    EXPECT_EQ(ref.rows, a->height);
    EXPECT_EQ(ref.left, a->xOffset);
    // FreeType measures the top upwards from the baseline while y offsets here grow downwards,
    // hence the minus sign. A top of 46 would give -46 - 14 = -60.
    EXPECT_EQ(-ref.top - 14, a->yOffset);
    EXPECT_EQ(ref.advance, a->xAdvance);
    ASSERT_EQ(1u, set.GetAtlas().GetPages().size());
    Texture* page = set.GetAtlas().GetPages()[0];
    EXPECT_EQ(page, a->texture.Get());
    // The first glyph sits 10 pixels in from the left and top edges of a 1024 x 1024 page.
    EXPECT_FLOAT_EQ(10.0f / 1024, a->u);
    EXPECT_FLOAT_EQ(10.0f / 1024, a->v);
    EXPECT_FLOAT_EQ(float(ref.width) / 1024, a->uWidth);
    EXPECT_FLOAT_EQ(float(ref.rows) / 1024, a->vHeight);

    // Coverage is the page's one channel, FreeType's own bitmap; the colour
    // pages stay unopened.
    EXPECT_EQ(kPixelI8, page->GetNative()->GetFormat());
    EXPECT_TRUE(set.GetColourAtlas().GetPages().empty());
    const std::vector<uint8_t>& px = Pixels(page);
    // One byte per pixel, unlike the four of a colour page.
    ASSERT_EQ(size_t(1024) * 1024, px.size());
    // The glyph is rendered again because Reference keeps measurements but no pixels.
    FT_Library library;
    FT_Face face;
    ASSERT_EQ(0, FT_Init_FreeType(&library));
    ASSERT_EQ(0, FT_New_Face(library, Data(kRoboto).c_str(), 0, &face));
    FT_Set_Pixel_Sizes(face, 0, 64);
    ASSERT_EQ(0, FT_Load_Char(face, 'A', FT_LOAD_RENDER));
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    int full = 0, differing = 0;
    for (int y = 0; y < a->height; ++y)
        for (int x = 0; x < a->width; ++x) {
            const uint8_t value = px[size_t(y + 10) * 1024 + size_t(x + 10)];
            // Bitmap rows are pitch bytes apart, which can be more than the width, and FreeType
            // allows a negative pitch. The page side uses its own row length of 1024 and the 10
            // pixel margin.
            differing += value != bitmap.buffer[size_t(y) * size_t(std::abs(bitmap.pitch)) + size_t(x)];
            full += value == 255;
        }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    EXPECT_EQ(0, differing);
    // Two blank images would also match, so some fully covered pixels are required.
    EXPECT_GT(full, 50);
}

TEST_F(FreeTypeFont, TheLibraryAllocatesThroughThePlatformsMemoryRecord)
{
    FontLibrary* library = AcquireFontLibrary();
    ASSERT_NE(nullptr, library);
    ASSERT_NE(nullptr, library->memory) << "the library must not bring its own allocator";
    // This record is made just to compare its three function pointers with the library's, and is
    // released straight after.
    FT_Memory platform = s3eFontNewMemory();
    ASSERT_NE(nullptr, platform);
    EXPECT_EQ(platform->alloc, library->memory->alloc);
    EXPECT_EQ(platform->free, library->memory->free);
    EXPECT_EQ(platform->realloc, library->memory->realloc);
    s3eFontDoneMemory(platform);
    {
        // The inner scope closes the set and its face before the library acquired above is
        // released.
        FreeTypeFontSet set("roboto", false);
        set.AddFace(kRoboto, 32, 0);
        EXPECT_NE(nullptr, set.GetFont()->GetGlyph('A'));
    }
    ReleaseFontLibrary(library);
}

TEST_F(FreeTypeFont, BlankGlyphsHaveTheirAdvanceButNoBitmapOrTexture)
{
    FreeTypeFontSet set("roboto", false);
    set.AddFace(kRoboto, 64, -14);
    const Glyph* space = set.GetFont()->GetGlyph(' ');
    ASSERT_NE(nullptr, space);
    EXPECT_EQ(Reference(Data(kRoboto), 64, ' ').advance, space->xAdvance);
    EXPECT_EQ(0, space->width);
    EXPECT_EQ(0, space->height);
    EXPECT_EQ(nullptr, space->texture.Get());
    // A blank glyph must not cause a page to be opened.
    EXPECT_TRUE(set.GetAtlas().GetPages().empty());
}

TEST_F(FreeTypeFont, MissingCharactersComeFromTheNextFaceWithItsOffset)
{
    FreeTypeFontSet set("roboto", false);
    // Faces are tried in the order added. Roboto lacks the white king, so it comes from DejaVu
    // with that face's offset of -9, while "A" still comes from Roboto.
    set.AddFace(kRoboto, 64, -14).AddFace(kDejaVu, 64, -9);
    Reference king(Data(kDejaVu), 64, kWhiteKing);
    const Glyph* g = set.GetFont()->GetGlyph(GlyphKeyFromCodePoint(kWhiteKing));
    ASSERT_NE(nullptr, g);
    EXPECT_EQ(king.width, g->width);
    EXPECT_EQ(-king.top - 9, g->yOffset);
    EXPECT_EQ(king.advance, g->xAdvance);
    EXPECT_EQ(Reference(Data(kRoboto), 64, 'A').advance, set.GetFont()->GetGlyph('A')->xAdvance);
    EXPECT_EQ(nullptr, set.GetFont()->GetGlyph(GlyphKeyFromCodePoint(0x3002))) << "no face has it";
    // 0x80 is a UTF-8 continuation byte with no lead byte, so it decodes to no code point.
    EXPECT_EQ(nullptr, set.GetFont()->GetGlyph(0x80)) << "a broken key is no character";
}

TEST_F(FreeTypeFont, AFaceInFrontWinsButTheMetricsStayTheFirstFacesEver)
{
    CopyData("Fonts/Banner Bold.ttf");
    FreeTypeFontSet set("merri", false);
    set.AddFace(kRoboto, 64, -14);
    int32_t lineHeight = set.GetFont()->GetLineHeight();
    // The new face comes first in the search for glyphs, but name, size and line height were fixed
    // by the first face added and must not move, or text already laid out would shift.
    set.AddFaceFront("Fonts/Banner Bold.ttf", 40, 0);
    EXPECT_EQ(kRoboto, set.GetFont()->GetName());
    EXPECT_EQ(64, set.GetFont()->GetSize());
    EXPECT_EQ(lineHeight, set.GetFont()->GetLineHeight());
    ASSERT_EQ(2u, set.GetFont()->GetFaces().size());
    EXPECT_EQ("Fonts/Banner Bold.ttf", set.GetFont()->GetFaces()[0].file);
    // The advance must match the banner face at its own size of 40, not Roboto at 64.
    EXPECT_EQ(Reference(Data("Fonts/Banner Bold.ttf"), 40, 'W').advance, set.GetFont()->GetGlyph('W')->xAdvance);
}

TEST_F(FreeTypeFont, AFaceThatDoesNotOpenGivesNothing)
{
    FreeTypeFontSet set("none", false);
    set.AddFace("Fonts/absent.ttf", 64, 0);
    // A face that fails to open still takes an entry, with a null face pointer, so code walking
    // the list has to check for it.
    ASSERT_EQ(1u, set.GetFont()->GetFaces().size());
    EXPECT_EQ(nullptr, set.GetFont()->GetFaces()[0].face);
    // No face has opened, so the metrics are still zero.
    EXPECT_EQ(0, set.GetFont()->GetLineHeight());
    EXPECT_EQ(0, set.GetFont()->GetSize());
    EXPECT_EQ(nullptr, set.GetFont()->GetGlyph('A'));
}

TEST_F(FreeTypeFont, DistanceFieldGlyphsArePaddedAndHighInside)
{
    FreeTypeFontSet plain("plain", false), field("field", true);
    plain.AddFace(kDejaVu, 64, -9);
    field.AddFace(kDejaVu, 64, -9);
    EXPECT_TRUE(field.GetFont()->IsDistanceField());
    for (char c : std::string("I.W")) {
        const Glyph* p = plain.GetFont()->GetGlyph(c);
        const Glyph* f = field.GetFont()->GetGlyph(c);
        ASSERT_TRUE(p && f);
        // Each side is padded by a fifth of the glyph's size, rounded to the nearest pixel. A
        // width of 8 gives int(1.6 + 0.5) = 2, so the field is 12 wide and starts 2 pixels further
        // left. The advance stays the same, which keeps text layout equal to the plain font's.
        int padX = int(p->width * 0.2f + 0.5f), padY = int(p->height * 0.2f + 0.5f);
        EXPECT_EQ(p->width + 2 * padX, f->width) << c;
        EXPECT_EQ(p->height + 2 * padY, f->height) << c;
        EXPECT_EQ(p->xOffset - padX, f->xOffset) << c;
        EXPECT_EQ(p->yOffset - padY, f->yOffset) << c;
        EXPECT_EQ(p->xAdvance, f->xAdvance) << c;
    }
    // The bar of "I": its middle is deep inside, the padded corner far out.
    const Glyph* bar = field.GetFont()->GetGlyph('I');
    const std::vector<uint8_t>& px = Pixels(field.GetAtlas().GetPages()[0]);
    // Adding 0.5 rounds the product back to a whole pixel, since the stored fraction may land
    // slightly below it.
    int x0 = int(bar->u * 1024 + 0.5f), y0 = int(bar->v * 1024 + 0.5f);
    auto at = [&](int x, int y) { return px[size_t(y0 + y) * 1024 + size_t(x0 + x)]; };
    // The page holds the reverse of what MakeDistanceField returns, where the deepest interior
    // reads 0: here inside is high and outside is low.
    EXPECT_EQ(255, at(bar->width / 2, bar->height / 2)) << "the deepest interior pixel";
    EXPECT_LT(at(0, 0), 64);
    EXPECT_GT(at(bar->width / 2, bar->height / 2), at(1, bar->height / 2));
}

TEST_F(FreeTypeFont, KerningComesFromTheFirstFaceWithKerningData)
{
    // Roboto has "A" and "V" but no kerning data: it is passed over.
    FreeTypeFontSet set("roboto", false);
    // Roboto comes first and supplies the glyphs, yet the kerning amounts are expected from DejaVu
    // behind it.
    set.AddFace(kRoboto, 64, 0).AddFace(kDejaVu, 64, 0);
    FontFT* font = set.GetFont();
    const Glyph* v = font->GetGlyph('V');
    font->GetGlyph('A');
    // "V" and "o" are requested before "A" and "T", so their kerning is filled in on records that
    // already exist when the first glyph of the pair loads.
    const Glyph* to = font->GetGlyph('o');
    font->GetGlyph('T');
    ASSERT_TRUE(v && to);
    EXPECT_EQ(-4, v->kerning.at('A'));   // -256 / 64
    EXPECT_EQ(-11, to->kerning.at('T'));  // -704 / 64

    FreeTypeFontSet alone("roboto", false);
    // With no other face to turn to, the same letters get no kerning at all.
    alone.AddFace(kRoboto, 64, 0);
    alone.GetFont()->GetGlyph('A');
    EXPECT_TRUE(alone.GetFont()->GetGlyph('V')->kerning.empty());
}

TEST_F(FreeTypeFont, GlyphsTooLargeForAPageAreDrawnBlankAndReportedOnce)
{
    FreeTypeFontSet set("huge", false);
    // At 1200 pixels the "W" cannot fit a 1024 x 1024 page, while the full stop can.
    set.AddFace(kDejaVu, 1200, 0);
    const Glyph* w = set.GetFont()->GetGlyph('W');
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(nullptr, w->texture.Get());
    EXPECT_EQ(0, w->width);
    EXPECT_EQ(0, w->height);
    EXPECT_EQ(Reference(Data(kDejaVu), 1200, 'W').advance, w->xAdvance);
    EXPECT_EQ(1, set.GetFont()->GetRefusedGlyphCount());
    EXPECT_TRUE(set.GetAtlas().GetPages().empty());
    // The blank record is cached like any other, so asking again returns it without a second
    // attempt, and the refusal count stays at 1.
    EXPECT_EQ(w, set.GetFont()->GetGlyph('W'));
    EXPECT_EQ(1, set.GetFont()->GetRefusedGlyphCount());
    const Glyph* dot = set.GetFont()->GetGlyph('.');
    ASSERT_NE(nullptr, dot);
    EXPECT_NE(nullptr, dot->texture.Get()) << "small glyphs of the same size still fit";
}

TEST_F(FreeTypeFont, ColourBitmapFacesAreScaledToTheRequestedSize)
{
    civtest::WriteFile(rom / kEmoji, civtest::ReadFile("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"));
    const int32_t smile = GlyphKeyFromCodePoint(0x1F600);
    FreeTypeFontSet full("emoji", false), half("emoji", false);
    full.AddFace(kEmoji, 128, 0);
    half.AddFace(kEmoji, 64, 0);
    // A bitmap face cannot be rendered at arbitrary sizes, so its fixed images are resampled. Half
    // of the 128 pixel height gives a scale of 0.5.
    EXPECT_FLOAT_EQ(0.5f, half.GetFont()->GetFaces()[0].scale);
    const Glyph* big = full.GetFont()->GetGlyph(smile);
    const Glyph* small = half.GetFont()->GetGlyph(smile);
    ASSERT_TRUE(big && small);
    EXPECT_EQ(128, big->height);
    EXPECT_EQ(64, small->height);
    // Scaled sizes round to the nearest pixel: a width of 135 gives int(67.5 + 0.5) = 68.
    EXPECT_EQ(int(big->width * 0.5f + 0.5f), small->width);
    EXPECT_EQ(int(big->xAdvance * 0.5f + 0.5f), small->xAdvance);
    // Offsets are rounded at each size, so they meet within a pixel.
    EXPECT_NEAR(big->xOffset * 0.5f, small->xOffset, 1.0f);
    EXPECT_NEAR(big->yOffset * 0.5f, small->yOffset, 1.0f);
    // More than half of the glyph must stand above the baseline.
    EXPECT_LT(small->yOffset, -small->height / 2);

    // The face is yellow: red first in the colour page, blue low; no
    // one-channel page was opened for it.
    EXPECT_TRUE(half.GetAtlas().GetPages().empty());
    ASSERT_EQ(1u, half.GetColourAtlas().GetPages().size());
    EXPECT_EQ(kPixelRGBA8, half.GetColourAtlas().GetPages()[0]->GetNative()->GetFormat());
    const std::vector<uint8_t>& px = Pixels(half.GetColourAtlas().GetPages()[0]);
    // Samples the middle column a quarter of the way down.
    int x = int(small->u * 1024) + small->width / 2, y = int(small->v * 1024) + small->height / 4;
    const uint8_t* p = &px[(size_t(y) * 1024 + size_t(x)) * 4];
    EXPECT_EQ(255, p[3]);
    EXPECT_GT(p[0], 200);
    // Swapped red and blue channels would fail here, as blue would then be the high value.
    EXPECT_GT(p[0], p[2] + 100);
}

TEST_F(FreeTypeFont, AFontOutlivingItsPagesKeepsWhatItHas)
{
    RefPtr<Font> kept;
    {
        FreeTypeFontSet set("roboto", false);
        set.AddFace(kRoboto, 32, 0);
        ASSERT_NE(nullptr, set.GetFont()->GetGlyph('A'));
        // This reference keeps the font alive after the set, and with it the glyph pages, is
        // destroyed.
        kept = set.GetFont();
        ShutdownFontLibrary();  // faces still open keep the library alive
    }
    const Glyph* a = kept->GetGlyph('A');
    ASSERT_NE(nullptr, a);
    // The glyph's own texture reference keeps its page image alive.
    EXPECT_NE(nullptr, a->texture.Get());
    EXPECT_EQ(nullptr, kept->GetGlyph('B')) << "new glyphs need the pages";
    // The last font reference goes first, closing its faces, and only then is the library started
    // again to show that it can be after a shutdown.
    kept.Reset();
    EXPECT_TRUE(InitFontLibrary());
    ShutdownFontLibrary();
}

}  // namespace
