// Labels: type names, drawing, shrink-to-fit, the minimum on-screen line
// height with its program-wide table of sizes, raw texts and re-layout.
#include "engine/app/text/Font.h"
#include "framework/ui/core/Label.h"
#include "tests/framework/ui/FontSupport.h"

namespace {

using Duv::BMLabel;
using Vesk::RefPtr;

// Compares the font sizes a BMLabel settles on with sizes found by laying the same text out
// through the fixture's Measure, and covers drawing, re-layout and raw text around that. Most
// labels here come from SingleLine and stay outside the component tree, to be read through
// getters; the drawing test adds its labels and counts quads after a Frame. The font size table is
// shared between BMLabels, so TearDown drops it before the next test can meet its sizes.
class LabelTest : public uitest::FontUITest {
protected:
    void TearDown() override
    {
        // Also runs after tests that created no table, so it has to accept a missing one.
        BMLabel::DestroyFontSizeTable();
        uitest::FontUITest::TearDown();
    }
    RefPtr<BMLabel> SingleLine(const char* text, float w, float h)
    {
        RefPtr<BMLabel> label(new BMLabel(kFontName, 0, 0, w, h, text, false));
        // Mode 0 is also the default wrap of Measure, which keeps the two layouts comparable.
        label->SetLineMode(0);
        return label;
    }
};

TEST_F(LabelTest, TypeNamesAndKinds)
{
    RefPtr<BMLabel> bm(new BMLabel);
    EXPECT_EQ(Duv::kBMLabelTypeName, bm->GetTypeName());
    EXPECT_TRUE(bm->IsKindOf(Duv::kAreaTypeName));
    EXPECT_TRUE(bm->IsKindOf(Duv::kComponentTypeName));
    EXPECT_FALSE(bm->IsKindOf(Duv::kUIComponentTypeName));
    RefPtr<Duv::Label> plain(new Duv::Label("text"));
    EXPECT_EQ(Duv::kAreaTypeName, plain->GetTypeName()) << "a Label reports the area's name";
    EXPECT_FALSE(plain->IsKindOf(Duv::kBMLabelTypeName));
    EXPECT_EQ(Vesk::String("text"), plain->GetText());
}

TEST_F(LabelTest, APlainLabelDrawsOnlyItsBackgroundABitmapLabelItsText)
{
    Duv::Label* plain = Add(new Duv::Label("Hello"));
    plain->SetKind(Duv::kBackgroundColor);
    plain->SetSize(100, 50);
    Frame();
    EXPECT_EQ(1u, DrawQuads().size());
    // Taken out so that its background quad is not counted with the glyph quads of the next frame.
    plain->RemoveFromParent();

    BMLabel* label = Add(new BMLabel(kFontName, 300, 200, 400, 100, "Hello", false));
    label->SetTextColor({255, 0, 0, 255});
    label->SetColor(255, 255, 255, 128);
    Frame();
    const auto quads = DrawQuads();
    ASSERT_EQ(5u, quads.size()) << "one quad per glyph";
    for (const auto& q : quads) {
        // The box runs from 300 to 700 across and 200 to 300 down, with one pixel of slack on each
        // side.
        EXPECT_GE(q.X0(), 300 - 1);
        EXPECT_LE(q.X1(), 700 + 1);
        EXPECT_GE(q.Y0(), 200 - 1);
        EXPECT_LE(q.Y1(), 300 + 1);
        // Text colour and label colour multiply: green is 0 x 255 = 0, alpha is 255 x 128 / 255 =
        // 128.
        EXPECT_EQ(0, Vesk::ColorG(q.color)) << "the text colour";
        EXPECT_EQ(128, Vesk::ColorA(q.color)) << "times the label's colour";
    }
}

TEST_F(LabelTest, ShrinkToFitTakesTheLargestSizeThatFits)
{
    const char* text = "Shrink this caption";
    ASSERT_GT(Measure(text, 30).x, 200) << "too wide at 30";
    // Steps down from 30 until width and height both fit 200 by 40, so the first hit is the
    // largest fitting size; 1 is the floor.
    int32_t expected = 30;
    while (expected > 1 && (Measure(text, expected).x > 200 || Measure(text, expected).y > 40)) --expected;
    ASSERT_LT(expected, 30);

    RefPtr<BMLabel> label = SingleLine(text, 200, 40);
    label->SetFontSize(30);
    EXPECT_EQ(30, label->GetFontSize()) << "nothing shrinks before the flag";
    label->SetShrinkToFit(true);
    EXPECT_EQ(expected, label->GetFontSize());
    EXPECT_LE(label->GetTextSize().x, 200);
    EXPECT_EQ(30, label->GetRequestedFontSize());

    // A short text is left at its size; without a font nothing changes.
    RefPtr<BMLabel> fits = SingleLine("Ok", 200, 40);
    fits->SetFontSize(30);
    fits->SetShrinkToFit(true);
    EXPECT_EQ(30, fits->GetFontSize());
    RefPtr<BMLabel> fontless(new BMLabel(0, 0, 10, 10, text, false));
    fontless->SetFontSize(30);
    fontless->SetShrinkToFit(true);
    EXPECT_EQ(30, fontless->GetFontSize());
}

TEST_F(LabelTest, AMinimumLineHeightRaisesTheSizeAndRemembersIt)
{
    const char* text = "Ag";
    ASSERT_LT(Measure(text, 10).y, 18);
    // Steps up to the smallest size whose laid-out height reaches 18.
    int32_t expected = 10;
    while (Measure(text, expected).y < 18) ++expected;

    RefPtr<BMLabel> ignored = SingleLine(text, 300, 100);
    ignored->minLineHeight = 18;
    ignored->SetFontSize(10);
    EXPECT_EQ(10, ignored->GetFontSize()) << "no table yet: the minimum is ignored";

    BMLabel::CreateFontSizeTable();
    RefPtr<BMLabel> first = SingleLine(text, 300, 100);
    first->minLineHeight = 18;
    first->SetFontSize(10);
    EXPECT_EQ(expected, first->GetFontSize());
    EXPECT_FALSE(first->IsBelowMinimumSize());

    RefPtr<BMLabel> second = SingleLine(text, 300, 100);
    second->minLineHeight = 18;
    second->SetFontSize(10);
    EXPECT_EQ(expected, second->GetFontSize()) << "the second label takes the stored size";
}

TEST_F(LabelTest, TheSameTextAgainIsNotLaidOutAgain)
{
    RefPtr<BMLabel> label = SingleLine("One", 300, 100);
    // Asking for the size forces the layout, which gives the checks below a clean state to start
    // from.
    label->GetTextSize();
    ASSERT_FALSE(label->GetTextObject().IsDirty());
    label->SetText("One");
    EXPECT_FALSE(label->GetTextObject().IsDirty());
    label->SetText("Two");
    EXPECT_TRUE(label->GetTextObject().IsDirty());
}

TEST_F(LabelTest, ARawTextIsShownLiterallyWithTranslationOff)
{
    RefPtr<BMLabel> label = SingleLine("", 600, 100);
    // Starts as true because a SetRawText that left the switch off would go unnoticed if it began
    // as false.
    resources.textSwitch = true;
    label->SetRawText("<div c=\"ff0000\">x</div>");
    EXPECT_FALSE(label->GetTextObject().IsMarkup());
    EXPECT_EQ(Vesk::String("<div c=\"ff0000\">x</div>"), label->GetTextObject().GetString());
    EXPECT_TRUE(resources.textSwitch) << "restored";
    const float literal = label->GetTextSize().x;
    label->SetText("<div c=\"ff0000\">x</div>");
    EXPECT_TRUE(label->GetTextObject().IsMarkup());
    EXPECT_LT(label->GetTextSize().x, literal) << "the tags are not drawn";
}

TEST_F(LabelTest, FontSizeByTheHeightOfTheDigitZero)
{
    const Vesk::Glyph* zero = font->GetGlyph('0');
    ASSERT_NE(nullptr, zero);
    ASSERT_GT(zero->height, 0);
    RefPtr<BMLabel> label = SingleLine("0", 100, 100);
    label->SetFontSizeByDigitHeight(34);
    // Scales the font's own size by wanted over actual digit height: a zero 17 high in a font of
    // size 24 would give 24 x 34 / 17 = 48.
    EXPECT_EQ(font->GetSize() * 34 / zero->height, label->GetFontSize());
    RefPtr<BMLabel> fontless(new BMLabel);
    fontless->SetFontSizeByDigitHeight(34);
    EXPECT_EQ(34, fontless->GetFontSize()) << "without a font the height itself";
}

}  // namespace
