// A line of text drawn through OpenGL under the virtual display, with the
// shipped FreeType face: glyph pixels land where the layout put them, in the
// text's colour, plain and as distance fields.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

#include "engine/app/text/FontFT.h"
#include "engine/app/text/Text.h"
#include "platform/s3eFile.h"
#include "tests/engine/render/GlRenderTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/FileDrives.h"

using namespace Vesk;
using civtest::Near;
using civtest::Rgba;

namespace {

// Draws text with a real font face through OpenGL and reads single pixels back. Which pixels to
// look at comes from FreeType itself: Find renders the same character separately and returns a
// spot that is solid and one that is empty, relative to the bitmap's top left corner. A test adds
// the text's position and the glyph's quad offset to that spot, so a misplaced glyph or wrong
// colour shows up. Drawing goes between Begin and End, and pixels are read after End.
class TextPixels : public civtest::GlRendererTest {
protected:
    void SetUp() override
    {
        GlRendererTest::SetUp();
        // A skip in the base class only leaves the base's SetUp, so it has to be checked here
        // before going on.
        if (IsSkipped()) return;
        drives.Keep();
        ASSERT_EQ(0, s3eFileSetDrivePath("rom://", civtest::DataDir().c_str()));
    }
    void TearDown() override
    {
        drives.PutBack();
        GlRendererTest::TearDown();
    }
    civtest::KeptDrives drives;
    // Where FreeType itself covers a pixel of the character fully, and a
    // pixel inside its box that it leaves empty.
    struct Coverage {
        // -1 means that no such spot was found.
        int fullX = -1, fullY = -1, emptyX = -1, emptyY = -1;
    };
    static Coverage Find(int size, uint32_t codePoint)
    {
        Coverage c;
        FT_Library library;
        FT_Face face;
        FT_Init_FreeType(&library);
        std::string path = civtest::DataDir() + "/Fonts/DejaVuSans.ttf";
        EXPECT_EQ(0, FT_New_Face(library, path.c_str(), 0, &face));
        // A width of 0 makes FreeType use the height for both.
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(size));
        FT_Load_Char(face, codePoint, FT_LOAD_RENDER);
        const FT_Bitmap& b = face->glyph->bitmap;
        // Away from the edges, so that filtering cannot blur the answer.
        for (int y = 2; y + 2 < int(b.rows); ++y)
            for (int x = 2; x + 2 < int(b.width); ++x) {
                // Looks at a 3 x 3 block, so the chosen pixel has neighbours of the same kind. The
                // first match in row order is kept.
                bool full = true, empty = true;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        uint8_t v = b.buffer[(y + dy) * b.pitch + x + dx];
                        full &= v == 255;
                        empty &= v == 0;
                    }
                if (full && c.fullX < 0) c.fullX = x, c.fullY = y;
                if (empty && c.emptyX < 0) c.emptyX = x, c.emptyY = y;
            }
        // The bitmap belongs to the face, so it is released only after the scan.
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        return c;
    }
};

TEST_F(TextPixels, ALineOfTextShowsItsGlyphsInItsColour)
{
    FreeTypeFontSet set("sans", false);
    // The size 40 must match the one given to Find below, or the spots would belong to another
    // bitmap.
    set.AddFace("Fonts/DejaVuSans.ttf", 40, 0);
    RefPtr<Text> t = new Text;
    t->SetFont(set.GetFont());
    t->SetText("<div c='00ff00'>H</div>ello 4");
    t->SetPosition(12, 8);
    t->SetColour(255, 0, 0, 255);
    std::vector<text::PlacedGlyph*> glyphs = t->GetGlyphs();
    ASSERT_EQ(7u, glyphs.size());

    Begin();
    renderer->SetColor(0xFFFFFFFF, false);
    t->Draw(*renderer);
    End();

    struct Check {
        size_t glyph;
        uint32_t codePoint;
        Rgba colour;
    } const checks[] = {{0, 'H', {0, 255, 0, 255}}, {1, 'e', {255, 0, 0, 255}}, {6, '4', {255, 0, 0, 255}}};
    for (const Check& c : checks) {
        Coverage cover = Find(40, c.codePoint);
        ASSERT_GE(cover.fullX, 0);
        const text::PlacedGlyph* g = glyphs[c.glyph];
        // No size is set, so design units equal font pixels and the bitmap's coordinates can be
        // added to the quad's corner directly.
        int x = 12 + int(g->quadX) + cover.fullX, y = 8 + int(g->quadY) + cover.fullY;
        EXPECT_TRUE(Near(c.colour, Pixel(x, y), 8)) << char(c.codePoint) << " at " << x << "," << y;
        if (cover.emptyX >= 0) {
            x = 12 + int(g->quadX) + cover.emptyX;
            y = 8 + int(g->quadY) + cover.emptyY;
            EXPECT_TRUE(Near({0, 0, 0, 255}, Pixel(x, y), 8)) << char(c.codePoint) << " hollow at " << x << "," << y;
        }
    }
    EXPECT_TRUE(Near({0, 0, 0, 255}, Pixel(200, 150))) << "nothing below the line";
}

TEST_F(TextPixels, DistanceFieldTextFillsItsGlyphsAndNothingAround)
{
    FreeTypeFontSet set("field", true);
    set.AddFace("Fonts/DejaVuSans.ttf", 64, 0);
    RefPtr<Text> t = new Text;
    t->SetFont(set.GetFont());
    t->SetRawText("I-I");
    // The quads are in design units, here 96 / 64 = 1.5 times the font's pixels, so the checks
    // below use the quad's own size.
    t->SetSize(96);  // drawn larger than made: the field keeps the edges sharp
    t->SetPosition(10, 10);
    std::vector<text::PlacedGlyph*> glyphs = t->GetGlyphs();
    ASSERT_EQ(3u, glyphs.size());

    Begin();
    renderer->SetColor(0xFFFFFFFF, false);
    t->Draw(*renderer);
    End();

    const text::PlacedGlyph* bar = glyphs[0];
    // The centre of the quad falls in the upright stroke of the I, with room for rounding.
    int midX = 10 + int(bar->quadX + bar->quadWidth / 2), midY = 10 + int(bar->quadY + bar->quadHeight / 2);
    EXPECT_TRUE(Near({255, 255, 255, 255}, Pixel(midX, midY), 8)) << midX << "," << midY;
    // The padded corner of the quad lies outside the glyph.
    EXPECT_TRUE(Near({0, 0, 0, 255}, Pixel(10 + int(bar->quadX) + 1, 10 + int(bar->quadY) + 1), 8));
    EXPECT_TRUE(Near({0, 0, 0, 255}, Pixel(200, 170)));
}

}  // namespace
