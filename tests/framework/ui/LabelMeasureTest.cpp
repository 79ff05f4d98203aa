// Labels shrinking to fit from the glyphs' metrics alone: for a table of
// texts, boxes, start sizes and line modes the size chosen is the largest
// that fits by the layout of fully rendered glyphs, the lines are the same,
// and no glyph image is rendered until the label is drawn.
#include <string>

#include "engine/app/text/Font.h"
#include "engine/app/text/GlyphKey.h"
#include "framework/ui/core/Label.h"
#include "tests/framework/ui/FontSupport.h"

namespace {

using Duv::BMLabel;
using Vesk::RefPtr;
using Vesk::text::PlacedGlyph;

struct Case {
    const char* text;
    float width, height;
    int32_t start;
    int32_t lineMode;
};

const Case kCases[] = {
    {"AVATAR To Type: the LT kerning pairs", 150, 30, 40, 0},
    {"Take one resource from the common bank when you build a farm or a mine.", 220, 90, 48, 2},
    {"<div c='ff8000'>Once per turn</div>, score 2 culture<br/>for every wonder", 260, 70, 36, 2},
    {"Averylongwordwithoutanyspaceinsideitthatmustwrapanywhere", 120, 100, 30, 1},
    {"well-known hyphen-separated words", 90, 200, 64, 2},
    {"Fits already", 500, 100, 20, 0},
};

class LabelMeasureTest : public uitest::FontUITest {
protected:
    void SetUp() override
    {
        uitest::FontUITest::SetUp();
        renderedPacker.SetPageSize(1024, 1024, 8);
        rendered = new Vesk::FontFT(&renderedPacker);
        rendered->AddFace("Fonts/DejaVuSans.ttf", 24, 0, false);
        // The rendered path: every glyph made whole before any layout.
        for (const Case& c : kCases) {
            const size_t length = std::strlen(c.text);
            for (size_t pos = 0; pos < length;) rendered->GetGlyph(Vesk::NextGlyphKey(c.text, length, &pos));
        }
        rendered->GetGlyph('?');
    }
    void TearDown() override
    {
        rendered.Reset();
        uitest::FontUITest::TearDown();
    }
    // The text laid out on the rendered font as the label lays it out.
    RefPtr<Vesk::Text> Rendered(const Case& c, int32_t size)
    {
        RefPtr<Vesk::Text> t(new Vesk::Text);
        t->SetFont(rendered);
        t->SetSize(size);
        t->SetWrapMode(c.lineMode);
        t->SetRect(0, 0, c.width, c.height);
        t->SetText(c.text);
        return t;
    }
    bool Fits(const Case& c, int32_t size)
    {
        RefPtr<Vesk::Text> t = Rendered(c, size);
        return t->GetWidth() <= c.width && t->GetHeight() <= c.height;
    }

    Vesk::GlyphPagePacker renderedPacker;
    RefPtr<Vesk::FontFT> rendered;
};

TEST_F(LabelMeasureTest, ShrinkingToFitChoosesWhatTheRenderedLayoutChoosesAndRendersNothing)
{
    int shrunk = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        RefPtr<BMLabel> label(new BMLabel(kFontName, 0, 0, c.width, c.height, "", false));
        label->SetLineMode(c.lineMode);
        label->SetFontSize(c.start);
        label->SetText(c.text);
        label->SetShrinkToFit(true);
        const int32_t size = label->GetFontSize();
        shrunk += size < c.start;
        EXPECT_TRUE(size == 1 || Fits(c, size)) << size;
        if (size < c.start) EXPECT_FALSE(Fits(c, size + 1)) << size;
        else EXPECT_TRUE(Fits(c, c.start));

        RefPtr<Vesk::Text> expected = Rendered(c, size);
        Vesk::Text& measured = label->GetTextObject();
        EXPECT_EQ(expected->GetLineCount(), measured.GetLineCount());
        for (int i = 0; i < 4; ++i) EXPECT_EQ(expected->GetBounds()[i], measured.GetBounds()[i]) << i;
        std::vector<PlacedGlyph*> e = expected->GetPlacedGlyphs(), m = measured.GetPlacedGlyphs();
        ASSERT_EQ(e.size(), m.size());
        for (size_t i = 0; i < e.size(); ++i) {
            EXPECT_EQ(e[i]->key, m[i]->key) << i;
            EXPECT_EQ(e[i]->x, m[i]->x) << i;
            EXPECT_EQ(e[i]->y, m[i]->y) << i;
            EXPECT_EQ(e[i]->quadWidth, m[i]->quadWidth) << i;
        }
    }
    EXPECT_EQ(5, shrunk) << "all but the last case must shrink";
    EXPECT_TRUE(packer.GetPages().empty()) << "shrinking measured every size without rendering";

    BMLabel* shown = Add(new BMLabel(kFontName, 100, 100, 200, 40, "Shown", false));
    shown->SetShrinkToFit(true);
    Frame();
    EXPECT_EQ(5u, DrawQuads().size());
    EXPECT_EQ(1u, packer.GetPages().size()) << "drawing renders the glyphs drawn";
}

}  // namespace
