// Text laid out from the glyphs' metrics alone: the same lines and places as
// when every glyph was rendered first, for a table of texts, sizes, boxes,
// fonts and modes; nothing rendered until a text is drawn; and a glyph whose
// image cannot be made keeps its place and is drawn blank.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/text/FontFT.h"
#include "engine/app/text/GlyphKey.h"
#include "engine/app/text/Text.h"
#include "tests/engine/text/TextTestSupport.h"

using namespace Vesk;
using text::PlacedGlyph;

namespace {

// Lays out the same texts with two sets of fonts, one whose glyphs were all rendered beforehand
// and one that has only been measured, and requires equal lines, bounds and glyph places.
// GetPlacedGlyphs and the size queries work from metrics and leave the atlas empty, whereas
// GetGlyphs makes the images. The page counts therefore have to be checked before the first
// GetGlyphs call. Mark-up reaches a second font through the shared "#sans" resource, which must
// name the font of the set in use while a text is made and laid out.
const char* const kKerningFont = "Fonts/DejaVuSans.ttf";  // kerning data
const char* const kSerif = "Fonts/Merriweather-Bold.ttf";
const char* const kBanner = "Fonts/Banner Bold.ttf";

// The game's way of making a font: a 64-pixel face and a fallback face.
struct FontPair {
    // Each set has its own atlas, so the rendered and the measured pair share no glyph records or
    // pages.
    FreeTypeFontSet sans, serif;
    explicit FontPair(bool distanceField) : sans("sans", distanceField), serif("serif", distanceField)
    {
        sans.AddFace(kKerningFont, 64, -9);
        serif.AddFace(kSerif, 64, -7).AddFace(kBanner, 64, -10);
    }
};

// One row drives both layouts. The markup flag chooses between SetText and SetRawText, and serif
// chooses the text's base font, which mark-up can still leave for "#sans".
struct Case {
    const char* text;
    bool markup;
    int32_t size;
    float width, height;
    int32_t wrap, hAlign, vAlign;
    bool serif;
};

// Kerning pairs (AV, To, Ty, LT), wrapping at spaces, hyphens and anywhere,
// mark-up with a font switch, colour, breaks, non-breaking spaces and a
// character no face has, at sizes from tiny to twice the face.
const Case kCases[] = {
    {"AVATAR To Type LT", false, 64, 2000, 200, 0, 1, 2, false},
    {"AVATAR To Type LT", false, 13, 60, 200, 2, 2, 3, false},
    {"Once per turn, when you build a farm or a mine, take one resource.", true, 32, 400, 300, 2, 2, 3, true},
    {"Once per turn, when you build a farm or a mine, take one resource.", true, 7, 90, 300, 2, 3, 4, true},
    {"well-known long-winded hyphen-separated words", false, 40, 250, 400, 2, 1, 1, false},
    {"Unbreakablewordthatmustwrapanywhere", false, 50, 180, 400, 1, 2, 2, true},
    {"<div c='ff8000'>Age</div> I<br/>score <div f='#sans'>2 AV</div><n/>culture", true, 24, 300, 200, 2, 2, 3, true},
    {"<div f='#sans'>To</div>To&lt;b&gt; \xE3\x80\x82 and \xE2\x99\x94", true, 128, 2000, 400, 0, 3, 4, true},
    {"Line one\nLine two\n\nfour", false, 20, 500, 500, 2, 1, 2, false},
    {"   leading spaces   and   more   ", false, 33, 120, 300, 2, 2, 3, true},
};

// Splits the source string itself, tags and entities included, so for mark-up the keys also cover
// characters that are never laid out. That is harmless here: it only renders or compares some
// extra glyphs. NextGlyphKey moves pos forward, which ends the loop.
std::vector<int32_t> KeysOf(const char* text)
{
    std::vector<int32_t> keys;
    size_t length = std::strlen(text), pos = 0;
    while (pos < length) keys.push_back(NextGlyphKey(text, length, &pos));
    return keys;
}

class MeasuredLayout : public civtest::TextDrivesTest {
protected:
    // The font files are copied before a test builds its font sets, whose faces name these same
    // paths.
    void SetUp() override
    {
        TextDrivesTest::SetUp();
        CopyData(kKerningFont);
        CopyData(kSerif);
        CopyData(kBanner);
    }

    // Builds both the rendered and the measured text, so the two can differ only in their fonts.
    // It does not ask for a layout; the caller decides when that happens.
    RefPtr<Text> Make(const Case& c, FontPair& fonts)
    {
        RefPtr<Text> t = new Text;
        t->SetFont(c.serif ? fonts.serif.GetFont() : fonts.sans.GetFont());
        t->SetSize(c.size);
        t->SetArea(c.width, c.height);
        t->SetWrapMode(c.wrap);
        t->SetHAlign(c.hAlign);
        t->SetVAlign(c.vAlign);
        if (c.markup) t->SetText(c.text);
        else t->SetRawText(c.text);
        return t;
    }

    // Every glyph of the table rendered before anything is laid out: the
    // layout of the rendered path.
    static void RenderEverything(FontPair& fonts)
    {
        // Both fonts render the characters of all cases, because a text can switch fonts part of
        // the way through.
        for (const Case& c : kCases)
            for (int32_t key : KeysOf(c.text))
                for (FontFT* font : {fonts.sans.GetFont(), fonts.serif.GetFont()}) font->GetGlyph(key);
        // The question mark occurs in none of the texts, so the loop above does not cover it.
        for (FontFT* font : {fonts.sans.GetFont(), fonts.serif.GetFont()}) font->GetGlyph('?');
    }

    // Positions and sizes are compared exactly, without a tolerance: both layouts should do the
    // same arithmetic on the same metrics.
    void ExpectSameLayout(Text& measured, Text& rendered, const std::string& what)
    {
        EXPECT_EQ(rendered.GetLineCount(), measured.GetLineCount()) << what;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(rendered.GetBounds()[i], measured.GetBounds()[i]) << what << " bound " << i;
        std::vector<PlacedGlyph*> m = measured.GetPlacedGlyphs(), r = rendered.GetPlacedGlyphs();
        // The loop indexes both lists, so unequal lengths must stop here. ASSERT leaves only this
        // helper, and the calling test goes on with its next case.
        ASSERT_EQ(r.size(), m.size()) << what;
        for (size_t i = 0; i < m.size(); ++i) {
            EXPECT_EQ(r[i]->key, m[i]->key) << what << " glyph " << i;
            EXPECT_EQ(r[i]->x, m[i]->x) << what << " glyph " << i;
            EXPECT_EQ(r[i]->y, m[i]->y) << what << " glyph " << i;
            EXPECT_EQ(r[i]->quadWidth, m[i]->quadWidth) << what << " glyph " << i;
            EXPECT_EQ(r[i]->quadHeight, m[i]->quadHeight) << what << " glyph " << i;
            EXPECT_EQ(r[i]->advanceX, m[i]->advanceX) << what << " glyph " << i;
        }
    }
};

TEST_F(MeasuredLayout, MeasuredTextsLieWhereRenderedOnesDoAndRenderNothingUntilDrawn)
{
    for (bool distanceField : {false, true}) {
        SCOPED_TRACE(distanceField ? "distance field" : "coverage");
        FontPair rendered(distanceField);
        RenderEverything(rendered);
        FontPair measured(distanceField);
        // Declared after the font sets and so destroyed before them, which keeps the resource
        // table from outliving the fonts it names.
        civtest::ScopedTextResources resources;

        // Taken after RenderEverything, whose pages are thus not counted. The counter covers all
        // packers, so a page opened by laying out the rendered texts would fail the check too.
        const int64_t pagesBefore = GlyphPagePacker::GetPagesOpenedEver();
        std::vector<RefPtr<Text>> kept;
        for (const Case& c : kCases) {
            resources.fake.fonts["#sans"] = rendered.sans.GetFont();
            RefPtr<Text> r = Make(c, rendered);
            // Laid out now, while "#sans" still names the rendered font; the next line points it
            // at the measured one.
            r->Layout();
            resources.fake.fonts["#sans"] = measured.sans.GetFont();
            RefPtr<Text> m = Make(c, measured);
            // Measuring at many sizes, as shrinking to fit does.
            for (int32_t size = c.size * 2; size > c.size; size -= 3) {
                m->SetSize(size);
                m->GetHeight();
            }
            // A text of size 13 has by now been measured at 26, 23, 20, 17 and 14. Back at its own
            // size, it must show no trace of those layouts.
            m->SetSize(c.size);
            ExpectSameLayout(*m, *r, std::string(c.text) + " at " + std::to_string(c.size));
            // The texts are kept so that drawing can wait until all of them are measured and the
            // atlases have been found empty.
            kept.push_back(m);
        }
        EXPECT_EQ(pagesBefore, GlyphPagePacker::GetPagesOpenedEver()) << "measuring renders nothing";
        EXPECT_TRUE(measured.sans.GetAtlas().GetPages().empty());
        EXPECT_TRUE(measured.serif.GetAtlas().GetPages().empty());

        // Drawn, every image is the size it was measured at.
        for (RefPtr<Text>& t : kept)
            for (PlacedGlyph* p : t->GetGlyphs()) {
                const Glyph& g = *p->glyph;
                EXPECT_FALSE(g.imagePending);
                // A glyph without area needs no image, so it may have no texture to check.
                if (g.width == 0 || g.height == 0) continue;
                ASSERT_NE(nullptr, g.texture.Get()) << p->key;
                // The texture coordinates are fractions of the page. Multiplied by the page size
                // they give the image's pixels, and rounding removes the float error.
                EXPECT_EQ(g.width, int(std::lround(g.uWidth * float(g.texture->GetWidth())))) << p->key;
                EXPECT_EQ(g.height, int(std::lround(g.vHeight * float(g.texture->GetHeight())))) << p->key;
            }
        EXPECT_FALSE(measured.sans.GetAtlas().GetPages().empty());
        EXPECT_FALSE(measured.serif.GetAtlas().GetPages().empty());
        // The records themselves match the rendered font's, kerning included.
        for (const Case& c : kCases)
            for (int32_t key : KeysOf(c.text)) {
                FontFT* m = c.serif ? measured.serif.GetFont() : measured.sans.GetFont();
                FontFT* r = c.serif ? rendered.serif.GetFont() : rendered.sans.GetFont();
                const Glyph* mg = m->GetGlyphMetrics(key);
                const Glyph* rg = r->GetGlyphMetrics(key);
                // A key may have no metrics, but then it must have none in both fonts.
                ASSERT_EQ(rg == nullptr, mg == nullptr) << key;
                if (!mg) continue;
                EXPECT_EQ(rg->xOffset, mg->xOffset) << key;
                EXPECT_EQ(rg->yOffset, mg->yOffset) << key;
                EXPECT_EQ(rg->xAdvance, mg->xAdvance) << key;
                // The rendered font caches more glyphs, so more pairs.
                for (const auto& [first, amount] : mg->kerning) {
                    // The check runs one way: each pair the measured font knows must exist in the
                    // rendered one with the same amount. Pairs are stored with the second glyph,
                    // under the key of the first.
                    ASSERT_EQ(1u, rg->kerning.count(first)) << key << " after " << first;
                    EXPECT_EQ(rg->kerning.at(first), amount) << key << " after " << first;
                }
            }
    }
}

TEST_F(MeasuredLayout, KerningPairsMoveTheMeasuredPen)
{
    FreeTypeFontSet set("sans", false);
    set.AddFace(kKerningFont, 64, 0);
    RefPtr<Text> t = new Text;
    t->SetFont(set.GetFont());
    t->SetRawText("AV");
    std::vector<PlacedGlyph*> g = t->GetPlacedGlyphs();
    ASSERT_EQ(2u, g.size());
    const Glyph* a = set.GetFont()->GetGlyphMetrics('A');
    const Glyph* v = set.GetFont()->GetGlyphMetrics('V');
    ASSERT_EQ(1u, v->kerning.count('A'));
    // The pen starts at the first glyph's x less its offset. From there "V" lies one advance of
    // "A", the pair's kerning and its own offset further on. The kerning is read from "V", since
    // that is the second glyph.
    EXPECT_EQ(a->xAdvance + v->kerning.at('A') + v->xOffset, g[1]->x - (g[0]->x - a->xOffset));
    EXPECT_TRUE(set.GetAtlas().GetPages().empty());
}

TEST_F(MeasuredLayout, AGlyphWhoseImageCannotBeMadeKeepsItsPlaceAndIsTriedOnce)
{
    FreeTypeFontSet set("sans", false);
    set.AddFace(kKerningFont, 64, 0);
    SetRenderDevice(nullptr);  // no device: no page can be opened
    RefPtr<Text> t = new Text;
    t->SetFont(set.GetFont());
    t->SetRawText("Hi");
    const float width = t->GetWidth();
    EXPECT_GT(width, 0.0f) << "measuring needs no render device";
    // Asking repeatedly shows that the failed image stays settled: no longer pending, and without
    // a texture each time.
    for (int i = 0; i < 3; ++i)
        for (PlacedGlyph* p : t->GetGlyphs()) {
            EXPECT_FALSE(p->glyph->imagePending);
            EXPECT_EQ(nullptr, p->glyph->texture.Get());
        }
    EXPECT_EQ(width, t->GetWidth());
    EXPECT_TRUE(set.GetAtlas().GetPages().empty());

    // With a device again, a new text on the same font shares its glyph records. "H" stays blank
    // because its attempt was used up above, while "o" is asked for the first time and gets its
    // image.
    SetRenderDevice(&device);
    RefPtr<Text> later = new Text;
    later->SetFont(set.GetFont());
    later->SetRawText("Ho");
    std::vector<PlacedGlyph*> g = later->GetGlyphs();
    ASSERT_EQ(2u, g.size());
    EXPECT_EQ(nullptr, g[0]->glyph->texture.Get()) << "H was tried already";
    EXPECT_NE(nullptr, g[1]->glyph->texture.Get());
}

}  // namespace
