// The UI text area: its inner label, paddings, the fit modes, raw and
// mark-up texts, and its description keys.
#include "engine/core/Config.h"
#include "engine/core/StringManager.h"
#include "framework/ui/loader/ComponentsLoader.h"
#include "framework/ui/scroll/UIScrollArea.h"
#include "framework/ui/widgets/UITextArea.h"
#include "framework/ui/widgets/WidgetSetters.h"
#include "tests/framework/ui/widgets/WidgetTestSupport.h"

namespace {

using Duv::BMLabel;
using Duv::UITextArea;
using Vesk::RefPtr;

RefPtr<Vesk::Config> Yaml(const std::string& text)
{
    RefPtr<Vesk::Config> node = Vesk::ParseYaml(Vesk::String(text.c_str()));
    // Not an ASSERT, which would need a function without a return value; a text that does not
    // parse is reported, and the null node still goes back to the caller.
    EXPECT_TRUE(node) << text;
    return node;
}

class TextAreaTest : public uitest::WidgetTest {
protected:
    // A text area built from a description with the framework's class name.
    UITextArea* Load(const std::string& keys, Vesk::StringManager* strings = nullptr)
    {
        // The root and the string table are in place before the description is read.
        loader.SetRoot(root);
        if (strings) loader.SetStringTable(strings);
        // The keys are pasted into a one-line YAML mapping, so callers separate them by commas.
        // Every area is 400 x 100 before its keys and text act on it.
        loader.LoadFromConfig(Yaml("{class_name: DUVUITextArea, name: t, size: [400, 100], " + keys + "}"));
        loader.ApplyGeometry(false);
        // Looked up by a name that each call uses again, so a test that loads in a loop removes
        // the former area first.
        return static_cast<UITextArea*>(loader.GetComponent("t"));
    }
    Duv::ComponentsLoader loader;
};

TEST_F(TextAreaTest, KindsAndTheLabelMadeOnceWithTheDefaultFont)
{
    // No font is given, so the area falls back to the shell's default, which the checks on the
    // font name and the label's font confirm.
    RefPtr<UITextArea> area(new UITextArea("", UITextArea::kFitNone, nullptr));
    EXPECT_EQ(Duv::kUITextAreaTypeName, area->GetTypeName());
    for (const char* kind : {Duv::kUITextAreaTypeName, Duv::kUIComponentTypeName, Duv::kAreaTypeName,
                             Duv::kComponentTypeName})
        EXPECT_TRUE(area->IsKindOf(kind)) << kind;
    EXPECT_FALSE(area->IsEnabled()) << "a text area starts disabled";
    BMLabel* label = area->GetLabel();
    ASSERT_NE(nullptr, label);
    EXPECT_EQ(Vesk::String(""), label->GetTextObject().GetString());
    EXPECT_EQ(Vesk::String("#sans"), area->GetFontName()) << "the shell's default font";
    EXPECT_EQ(font.Get(), label->GetFont());
    EXPECT_EQ((Duv::Color4{0, 0, 0, 255}), area->GetTextColor());

    area->SetSize(300, 80);
    area->SetText("Hello");
    // A new text goes into the label that is already there; pointers to it stay good.
    EXPECT_EQ(label, area->GetLabel());
    EXPECT_EQ(1u, area->GetChildCount()) << "no second label";
    EXPECT_EQ(Vesk::String("Hello"), label->GetTextObject().GetString());
    EXPECT_EQ(BMLabel::kAlignCentre, label->GetHAlign());
    EXPECT_EQ(BMLabel::kAlignMiddle, label->GetVAlign());
}

TEST_F(TextAreaTest, TextIsShownLiterallyUnlessTheAreaAsksForMarkup)
{
    RefPtr<UITextArea> area(new UITextArea("<div c='ff0000'>x</div>", UITextArea::kFitNone, nullptr));
    area->SetSize(1000, 80);
    EXPECT_FALSE(area->GetLabel()->GetTextObject().IsMarkup());
    // The width with the tags drawn as letters. Read as mark-up only the "x" is left, so the
    // second width has to be smaller.
    const float literal = area->GetLabel()->GetTextSize().x;
    area->SetRawText(false);
    // Lays the text out anew so that the label takes up the changed flag.
    area->UpdateTextLayout();
    EXPECT_TRUE(area->GetLabel()->GetTextObject().IsMarkup());
    EXPECT_LT(area->GetLabel()->GetTextSize().x, literal);
}

TEST_F(TextAreaTest, PaddingForms)
{
    // One number stands for all four sides; a list and a mapping both run left, top, right,
    // bottom, with x, y, z and w standing for them in that order.
    struct Case {
        const char* value;
        float left, top, right, bottom;
    } const cases[] = {
        {"10", 10, 10, 10, 10},
        {"[1, 2, 3, 4]", 1, 2, 3, 4},
        {"{x: 1, y: 2, z: 3, w: 4}", 1, 2, 3, 4},
    };
    for (const Case& c : cases) {
        UITextArea* area = Load(std::string("padding: ") + c.value);
        ASSERT_NE(nullptr, area) << c.value;
        EXPECT_EQ(c.left, area->GetPaddingLeft()) << c.value;
        EXPECT_EQ(c.top, area->GetPaddingTop()) << c.value;
        EXPECT_EQ(c.right, area->GetPaddingRight()) << c.value;
        EXPECT_EQ(c.bottom, area->GetPaddingBottom()) << c.value;
        BMLabel* label = area->GetLabel();
        EXPECT_EQ(c.left, label->GetX()) << c.value;
        EXPECT_EQ(c.top, label->GetY()) << c.value;
        // The label fills what the paddings leave: with 1, 2, 3, 4 that is 396 by 94.
        EXPECT_EQ(400 - c.left - c.right, label->GetWidth()) << c.value;
        EXPECT_EQ(100 - c.top - c.bottom, label->GetHeight()) << c.value;
        // The next round loads another area of the same name under the same root.
        area->RemoveFromParent();
    }
}

TEST_F(TextAreaTest, AdjustWidthWidensTheAreaByTheTextsGrowth)
{
    RefPtr<UITextArea> area(new UITextArea("ab", UITextArea::kFitAdjustWidth, nullptr));
    area->SetPadding(5, 7, 5, 11);
    // The width of 50 does not last: in this mode it is replaced by the text's width plus the
    // paddings, 11 and 7. Only the height of 60 is kept.
    area->SetSize(50, 60);
    const float shortWidth = area->GetWidth();
    const float shortText = area->GetLabel()->GetTextSize().x;
    EXPECT_FLOAT_EQ(11 + shortText + 7, shortWidth);
    area->SetText("abcdefgh");
    const float longText = area->GetLabel()->GetTextSize().x;
    EXPECT_GT(longText, shortText);
    // The paddings stay the same, so the area grows by exactly what the text does.
    EXPECT_FLOAT_EQ(shortWidth + (longText - shortText), area->GetWidth());
    EXPECT_FLOAT_EQ(longText, area->GetLabel()->GetWidth());
    EXPECT_EQ(60, area->GetHeight());
}

TEST_F(TextAreaTest, ShrinkTextGrowsToTheBoxFirstShrinkIfOverflowOnlyShrinks)
{
    RefPtr<UITextArea> tall(new UITextArea("Hi", UITextArea::kFitShrinkText, nullptr));
    tall->SetSize(600, 120);
    EXPECT_GT(tall->GetLabel()->GetFontSize(), 60) << "a short text in a tall box is drawn large";
    EXPECT_LE(tall->GetLabel()->GetTextSize().y, 120);

    RefPtr<UITextArea> keep(new UITextArea("Hi", UITextArea::kFitShrinkIfOverflow, nullptr));
    // The size asked for is set before SetSize, since that call already lays out the text.
    keep->GetLabel()->SetFontSize(20);
    keep->SetSize(600, 120);
    EXPECT_EQ(20, keep->GetLabel()->GetFontSize()) << "nothing overflows: the size stays";
    // Only the size drawn with is lowered; the 20 asked for is kept, so the short text below comes
    // back at 20.
    keep->SetText("A much longer text that cannot fit into this box at that size at all");
    EXPECT_LT(keep->GetLabel()->GetFontSize(), 20);
    EXPECT_LE(keep->GetLabel()->GetTextSize().x, 600);
    keep->SetText("Hi");
    EXPECT_EQ(20, keep->GetLabel()->GetFontSize()) << "each layout starts from the size asked for";
}

TEST_F(TextAreaTest, ScrollingTextLivesOnTheCanvasOfAScrollArea)
{
    RefPtr<UITextArea> area(new UITextArea("A long line of text that scrolls", UITextArea::kFitScrollingText, nullptr));
    // The vertical padding comes first here: the scroll area ends up at x 6 and y 4. The lists in
    // a description start with the left side instead.
    area->SetPadding(4, 6, 4, 6);
    area->SetSize(200, 50);
    Duv::UIScrollArea* scroll = area->GetScrollArea();
    ASSERT_NE(nullptr, scroll);
    BMLabel* label = area->GetLabel();
    EXPECT_EQ(scroll->GetCanvas(), label->GetParent());
    EXPECT_EQ(6, scroll->GetX());
    EXPECT_EQ(4, scroll->GetY());
    // 200 less 6 on either side, and below it 50 less 4 at the top and bottom.
    EXPECT_EQ(188, scroll->GetWidth());
    EXPECT_EQ(42, scroll->GetHeight());
    EXPECT_FLOAT_EQ(label->GetTextSize().x, label->GetWidth());
    // The canvas is wider than the text by a fifth of the whole area's width, 40 units here, and
    // not of the 188 inside the paddings.
    EXPECT_FLOAT_EQ(0.2f * 200 + label->GetWidth(), scroll->GetCanvas()->GetWidth());
    EXPECT_TRUE(scroll->IsHorizontalScroll());
    area->SetText("");
    EXPECT_EQ(scroll, area->GetScrollArea()) << "made once";
    EXPECT_FLOAT_EQ(0.01f, label->GetWidth()) << "an empty line keeps a width";
}

TEST_F(TextAreaTest, WordsOfTheDescription)
{
    // The expected numbers are the enum values written out. A word that is not known for its key
    // gives 0, as in the last case, where "middle" is no horizontal word and "centre" no vertical
    // one.
    struct Case {
        const char* keys;
        int32_t fit, halign, valign;
    } const cases[] = {
        {"text_fit: shrink_text, text_halign: left, text_valign: top", 1, 1, 2},
        {"text_fit: adjust_width, text_halign: right, text_valign: bottom", 2, 3, 4},
        {"text_fit: shrink_if_overflow, text_halign: center, text_valign: baseline", 3, 2, 1},
        {"text_fit: squeeze, text_halign: middle, text_valign: centre", 0, 0, 0},
    };
    for (const Case& c : cases) {
        UITextArea* area = Load(c.keys);
        ASSERT_NE(nullptr, area) << c.keys;
        EXPECT_EQ(c.fit, area->GetFitMode()) << c.keys;
        EXPECT_EQ(c.halign, area->GetLabel()->GetHAlign()) << c.keys;
        EXPECT_EQ(c.valign, area->GetLabel()->GetVAlign()) << c.keys;
        area->RemoveFromParent();
    }
    // Three colour components leave the alpha at 255. The given height of 100 is replaced by that
    // of the wrapped text plus 10.
    UITextArea* area = Load("text: 'one two three four five six seven eight nine ten eleven twelve', "
                            "text_color: [1, 2, 3], multiline: true, font_size: 33, set_height_from_text: 10");
    EXPECT_EQ((Duv::Color4{1, 2, 3, 255}), area->GetTextColor());
    EXPECT_GT(area->GetLabel()->GetLineCount(), 1) << "multi-line wraps at the breaks";
    EXPECT_EQ(33, area->GetLabel()->GetRequestedFontSize());
    EXPECT_FLOAT_EQ(area->GetLabel()->GetTextSize().y + 10, area->GetHeight());
}

TEST_F(TextAreaTest, LocalisedTextWinsOnlyWithAStringTable)
{
    RefPtr<Vesk::StringManager> strings(new Vesk::StringManager);
    strings->texts["greeting"] = "Welcome";
    // With a table at hand the looked-up text beats the plain one, although both keys are given.
    EXPECT_EQ(Vesk::String("Welcome"), Load("ltext: greeting, text: plain", strings)->GetText());
    // A second loader without a string table: the same two keys now fall back to the plain text.
    Duv::ComponentsLoader bare;
    bare.SetRoot(root);
    bare.LoadFromConfig(Yaml("{class_name: DUVUITextArea, name: u, ltext: greeting, text: plain}"));
    bare.ApplyGeometry(false);
    EXPECT_EQ(Vesk::String("plain"), static_cast<UITextArea*>(bare.GetComponent("u"))->GetText());
}

TEST_F(TextAreaTest, TheSetterLeavesOtherKindsAlone)
{
    RefPtr<Duv::Area> plain(new Duv::Area);
    // The setter is for text areas, but its target is a plain area. Nothing may be written, not
    // even the name and the background, which are checked because a plain area has them too.
    RefPtr<Duv::UITextAreaSetter> setter(new Duv::UITextAreaSetter(Yaml("{name: x, text: y, bg_color: ff0000}")));
    setter->Apply(plain);
    // Called although the target was refused, to show that the second step leaves it alone as
    // well.
    setter->ApplyGeometry();
    EXPECT_EQ(Vesk::String(""), plain->GetName());
    EXPECT_EQ(Duv::kBackgroundNone, plain->GetKind());
}

}  // namespace
