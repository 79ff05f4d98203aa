// Rich-text layout with a font of round numbers (glyphs 10 wide and 20
// high, line height 30): pen, kerning, spacing, alignment, line breaks,
// wrapping at break points, substitutes for missing characters and the
// scale between font pixels and design units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/text/Text.h"
#include "tests/engine/text/TextTestSupport.h"

using namespace Vesk;
using text::PlacedGlyph;

namespace {

// Lays out short strings and compares glyph positions, line counts and sizes with numbers worked
// out by hand. A test builds a Text, changes its area, alignment or wrapping, and reads the result
// through Positions and the getters; these bring the layout up to date themselves, so they can be
// read right after a setter. With the usual font the baseline lies at the lower edge of the
// 30-high line, so a 20-high glyph has y = 30 - 20 = 10 on the first line and 40 on the second.
const char* const kLetters = "abcdefghAV -?<>/";

struct Pos {
    int x, y;
    bool operator==(const Pos& o) const { return x == o.x && y == o.y; }
};
// gtest finds this operator through the type's namespace and prints positions with it when a
// comparison fails; without it the message would show raw bytes.
std::ostream& operator<<(std::ostream& os, const Pos& p) { return os << "(" << p.x << ", " << p.y << ")"; }

// gtest builds a new fixture for each test, so kerning and glyphs that a test writes into the font
// do not reach the next one.
class TextLayout : public ::testing::Test {
protected:
    void SetUp() override { font = civtest::MakeGridFont(kLetters); }
    // Positions of the placed glyphs that are on a line (spaces dropped at
    // a line start are left out by asking only for the given keys).
    std::vector<Pos> Positions(Text& t, const std::string& keys = "")
    {
        std::vector<Pos> out;
        // The cast keeps the low byte of the key, which is the first UTF-8 byte. A multi-byte
        // character therefore never matches a filter of plain letters: 0x8280E3 becomes 0xE3.
        for (PlacedGlyph* p : t.GetGlyphs())
            if (keys.empty() || keys.find(char(p->key)) != std::string::npos) out.push_back({p->x, p->y});
        return out;
    }
    // The flag picks the reading of the string: SetText parses elements such as <br/>, SetRawText
    // takes each character as it stands.
    RefPtr<Text> Make(const char* s, bool markup = false)
    {
        RefPtr<Text> t = new Text;
        t->SetFont(font);
        if (markup) t->SetText(s);
        else t->SetRawText(s);
        return t;
    }
    RefPtr<Font> font;
};

TEST_F(TextLayout, OneLineMovesThePenByEachAdvance)
{
    RefPtr<Text> t = Make("abc");
    EXPECT_EQ((std::vector<Pos>{{0, 10}, {10, 10}, {20, 10}}), Positions(*t));
    EXPECT_FLOAT_EQ(30, t->GetWidth());
    EXPECT_FLOAT_EQ(30, t->GetHeight());
    EXPECT_EQ(1, t->GetLineCount());
    PlacedGlyph* c = t->GetGlyphs()[2];
    EXPECT_FLOAT_EQ(20, c->quadX);
    EXPECT_FLOAT_EQ(10, c->quadY);
    EXPECT_FLOAT_EQ(10, c->quadWidth);
    EXPECT_FLOAT_EQ(20, c->quadHeight);
    EXPECT_FLOAT_EQ(10, c->advanceX);
}

TEST_F(TextLayout, KerningAndALeftOverhang)
{
    // The kerning entry sits on the right-hand glyph under the key of the character before it. V
    // lands at 0 + 10 - 3 = 7, and the a after it at 17.
    font->GetGlyph('V')->kerning['A'] = -3;
    RefPtr<Text> t = Make("AVa");
    EXPECT_EQ((std::vector<Pos>{{0, 10}, {7, 10}, {17, 10}}), Positions(*t));

    // With an offset of -3 the two glyphs would stand at -3 and 7; moving the line right by 3
    // gives 0 and 10.
    font->AddGlyph(civtest::MakeGlyph('j', 10, 10, -3));
    RefPtr<Text> j = Make("jj");
    // The first glyph's overhang is moved inside the line; later ones keep it.
    EXPECT_EQ((std::vector<Pos>{{0, 10}, {10, 10}}), Positions(*j));
}

TEST_F(TextLayout, LinesAlignInsideTheArea)
{
    // The text block is 30 x 30. Horizontally, 2 centres it at (100 - 30) / 2 = 35 and 3 puts it
    // at 100 - 30 = 70. Vertically, 3 and 4 do the same with the height. The glyph's y is the
    // block's top plus 10, so top 35 gives 45. An area height of 0 is still centred on: (0 - 30) /
    // 2 = -15.
    struct Case {
        int hAlign, vAlign;
        float areaHeight;
        Pos first;
        float left, top;
    } const cases[] = {
        {0, 0, 100, {0, 10}, 0, 0},       {1, 0, 100, {0, 10}, 0, 0},
        {2, 0, 100, {35, 10}, 35, 0},     {3, 0, 100, {70, 10}, 70, 0},
        {1, 1, 100, {0, -20}, 0, -30},    // the first baseline on the top edge
        {1, 3, 100, {0, 45}, 0, 35},      {1, 4, 100, {0, 80}, 0, 70},
        {1, 3, 0, {0, -5}, 0, -15},
    };
    for (const Case& c : cases) {
        RefPtr<Text> t = Make("abc");
        t->SetArea(100, c.areaHeight);
        t->SetHAlign(c.hAlign);
        t->SetVAlign(c.vAlign);
        EXPECT_EQ(c.first, Positions(*t)[0]) << c.hAlign << "/" << c.vAlign;
        EXPECT_FLOAT_EQ(c.left, t->GetBounds()[0]) << c.hAlign << "/" << c.vAlign;
        EXPECT_FLOAT_EQ(c.top, t->GetBounds()[1]) << c.hAlign << "/" << c.vAlign;
        EXPECT_FLOAT_EQ(30, t->GetWidth());
    }
    // Two lines of 30 + 5 centred in 100: offset 50 - 35.
    RefPtr<Text> two = Make("a<br/>b", true);
    two->SetArea(100, 100);
    two->SetVAlign(3);
    two->SetLineSpacing(5);
    // The extra 5 goes above each line, the first included: from the offset 15 the baselines are
    // at 50 and 85, and the glyph tops 20 higher, at 30 and 65.
    EXPECT_EQ((std::vector<Pos>{{0, 30}, {0, 65}}), Positions(*two));
    EXPECT_FLOAT_EQ(70, two->GetHeight());
    EXPECT_EQ(2, two->GetLineCount());
    // Each line is centred on its own.
    RefPtr<Text> centred = Make("abcd<br/>ab", true);
    centred->SetArea(100, 0);
    centred->SetHAlign(2);
    // Four glyphs are 40 wide and start at (100 - 40) / 2 = 30, two are 20 wide and start at 40.
    // The bounds take the leftmost start and the widest line.
    EXPECT_EQ((std::vector<Pos>{{30, 10}, {40, 10}, {50, 10}, {60, 10}, {40, 40}, {50, 40}}), Positions(*centred));
    EXPECT_FLOAT_EQ(30, centred->GetBounds()[0]);
    EXPECT_FLOAT_EQ(40, centred->GetWidth());
}

TEST_F(TextLayout, LineFeedsAndBreaksStartNewLines)
{
    RefPtr<Text> t = Make("ab\ncd");
    EXPECT_EQ((std::vector<Pos>{{0, 10}, {10, 10}, {0, 40}, {10, 40}}), Positions(*t));
    EXPECT_EQ(2, t->GetLineCount());
    EXPECT_FLOAT_EQ(60, t->GetHeight());
    // The last <br/> opens a third line with nothing on it, which still counts in the line count
    // and adds its 30 to the height.
    RefPtr<Text> br = Make("a<br />b<br/>", true);
    EXPECT_EQ(3, br->GetLineCount());
    EXPECT_FLOAT_EQ(90, br->GetHeight());
}

TEST_F(TextLayout, WrappingAtBreakPoints)
{
    // A key is the character's UTF-8 bytes with the first byte lowest, so E3 80 82 is written
    // 0x8280E3.
    font->AddGlyph(civtest::MakeGlyph(0x8280E3, 10, 10));  // ideographic full stop
    font->AddGlyph(civtest::MakeGlyph(0x8CBCEF, 10, 10));  // fullwidth comma
    // The default width of 35 has room for three glyphs of 10. At 55, "ab cd" (50) fits and the
    // break falls at the second space; at 35 it does not, and each word gets its own line. Spaces
    // and punctuation are not listed in the letters, but their advances show in the positions
    // after them.
    struct Case {
        const char* text;
        int wrapMode;
        std::vector<Pos> letters;  // of a-h
        int lines;
        float width = 35;
    } const cases[] = {
        // At a space: the space does not start the next line.
        {"ab cd ef", 2, {{0, 10}, {10, 10}, {30, 10}, {40, 10}, {0, 40}, {10, 40}}, 2, 55},
        {"ab cd ef", 2, {{0, 10}, {10, 10}, {0, 40}, {10, 40}, {0, 70}, {10, 70}}, 3},
        // Two spaces: the break is before the first; neither starts the line.
        {"ab  cd", 2, {{0, 10}, {10, 10}, {0, 40}, {10, 40}}, 2},
        // After a hyphen, which stays on the line.
        {"ab-cd", 2, {{0, 10}, {10, 10}, {0, 40}, {10, 40}}, 2},
        {"ab\xE3\x80\x82" "cd", 2, {{0, 10}, {10, 10}, {0, 40}, {10, 40}}, 2},
        {"ab\xEF\xBC\x8C" "cd", 1, {{0, 10}, {10, 10}, {0, 40}, {10, 40}}, 2},
        // One long word: kept whole in mode 2, cut glyph by glyph in mode 1.
        {"abcdefgh", 2, {{0, 10}, {10, 10}, {20, 10}, {30, 10}, {40, 10}, {50, 10}, {60, 10}, {70, 10}}, 1},
        {"abcdefgh", 1, {{0, 10}, {10, 10}, {20, 10}, {0, 40}, {10, 40}, {20, 40}, {0, 70}, {10, 70}}, 3},
        // No wrapping in single-line mode.
        {"ab cd ef", 0, {{0, 10}, {10, 10}, {30, 10}, {40, 10}, {60, 10}, {70, 10}}, 1},
    };
    for (const Case& c : cases) {
        RefPtr<Text> t = Make(c.text);
        t->SetArea(c.width, 0);
        t->SetWrapMode(c.wrapMode);
        EXPECT_EQ(c.letters, Positions(*t, "abcdefgh")) << c.text << " mode " << c.wrapMode;
        EXPECT_EQ(c.lines, t->GetLineCount()) << c.text << " mode " << c.wrapMode;
    }
}

TEST_F(TextLayout, NonBreakingSpacesHoldWordsTogetherAndStartLines)
{
    // The <n/> moves the pen by 10, so c stands at 30, yet it is not among the placed glyphs. The
    // text is 50 wide in an area of 35 and stays on one line, since mode 2 finds no break point in
    // it.
    RefPtr<Text> joined = Make("ab<n/>cd", true);
    joined->SetArea(35, 0);
    joined->SetWrapMode(2);
    EXPECT_EQ((std::vector<Pos>{{0, 10}, {10, 10}, {30, 10}, {40, 10}}), Positions(*joined));
    EXPECT_EQ(1, joined->GetLineCount());
    RefPtr<Text> leading = Make("<n/>a", true);
    EXPECT_EQ((std::vector<Pos>{{10, 10}}), Positions(*leading, "a"));
    RefPtr<Text> dropped = Make(" a");
    EXPECT_EQ((std::vector<Pos>{{0, 10}}), Positions(*dropped, "a")) << "a plain space is dropped at a line start";
}

TEST_F(TextLayout, MissingCharactersBecomeQuestionMarksOrNothing)
{
    // The literal is split because b is a hexadecimal digit and would otherwise be read as part of
    // the escape before it.
    RefPtr<Text> t = Make("a\xE2\x82\xAC" "b");  // the euro sign is not in the font
    std::vector<PlacedGlyph*> glyphs = t->GetGlyphs();
    ASSERT_EQ(3u, glyphs.size());
    EXPECT_EQ(0xAC82E2, glyphs[1]->key) << "the substitute keeps the character's key";
    EXPECT_EQ(font->GetGlyph('?'), glyphs[1]->glyph);
    EXPECT_EQ(20, glyphs[2]->x);

    // This font has no question mark to stand in, so the euro sign yields no glyph and no advance,
    // and b follows a directly at 10.
    RefPtr<Font> bare = civtest::MakeGridFont("ab");
    RefPtr<Text> skipped = new Text;
    skipped->SetFont(bare);
    skipped->SetRawText("a\xE2\x82\xAC" "b");
    ASSERT_EQ(2u, skipped->GetGlyphs().size());
    EXPECT_EQ(10, skipped->GetGlyphs()[1]->x);
}

TEST_F(TextLayout, LayoutWorksInFontPixelsAndReportsDesignUnits)
{
    RefPtr<Font> big = civtest::MakeGridFont("abc ", 64, 80);
    // The scale is the font's size divided by the text's: 64 / 32 = 2 font pixels per design unit.
    // Size 0 means the font's own size.
    struct Case {
        int size;
        float scale;
    } const cases[] = {{0, 1}, {64, 1}, {32, 2}, {128, 0.5f}};
    for (const Case& c : cases) {
        RefPtr<Text> t = new Text;
        t->SetFont(big);
        t->SetSize(c.size);
        t->SetRawText("abc abc");
        t->SetArea(50, 0);  // 50 design units: 50 x scale font pixels
        t->SetWrapMode(2);
        EXPECT_FLOAT_EQ(c.scale, t->GetUnitScale());
        // "abc abc" is 70 font pixels wide, the space included. At size 32 the area is 100 pixels
        // and holds it on one line, reported as 70 / 2 = 35 wide. At size 128 the area is 25
        // pixels, less than one word of 30, but mode 2 keeps words whole, so there are two lines,
        // 30 / 0.5 = 60 wide.
        int lines = 50 * c.scale >= 70 ? 1 : 2;
        EXPECT_EQ(lines, t->GetLineCount()) << c.size;
        EXPECT_FLOAT_EQ((lines == 1 ? 70 : 30) / c.scale, t->GetWidth()) << c.size;
        EXPECT_FLOAT_EQ(80 * lines / c.scale, t->GetHeight()) << c.size;
        PlacedGlyph* b = t->GetGlyphs()[1];
        EXPECT_FLOAT_EQ(10 / c.scale, b->quadX);
        EXPECT_FLOAT_EQ(10 / c.scale, b->quadWidth);
        EXPECT_FLOAT_EQ(20 / c.scale, b->quadHeight);
    }
}

TEST_F(TextLayout, OnlyChangesThatAffectLayoutMarkItDirty)
{
    RefPtr<Text> t = Make("abc");
    t->SetRect(1, 2, 3, 4);
    t->Layout();
    // The steps run in order on one Text, and each compares with what the one before left behind:
    // "same mark-up" is clean only because the step above it has already changed the mode.
    // Reordering the table changes the expected flags.
    struct Case {
        const char* what;
        void (*change)(Text&);
        bool dirty;
    } const cases[] = {
        {"same raw text", [](Text& x) { x.SetRawText("abc"); }, false},
        {"mark-up mode alone", [](Text& x) { x.SetText("abc"); }, true},
        {"same mark-up", [](Text& x) { x.SetText("abc"); }, false},
        {"raw mode alone", [](Text& x) { x.SetRawText("abc"); }, true},
        {"other text", [](Text& x) { x.SetText("abd"); }, true},
        {"same rectangle", [](Text& x) { x.SetRect(1, 2, 3, 4); }, false},
        {"other rectangle", [](Text& x) { x.SetRect(1, 2, 3, 5); }, true},
        {"position", [](Text& x) { x.SetPosition(1, 2); }, true},
        {"colour", [](Text& x) { x.SetColour(1, 2, 3, 4); }, false},
        {"size", [](Text& x) { x.SetSize(10); }, true},
        {"wrap", [](Text& x) { x.SetWrapMode(1); }, true},
    };
    for (const Case& c : cases) {
        c.change(*t);
        EXPECT_EQ(c.dirty, t->IsDirty()) << c.what;
        // Clears the flag, so that the next step sees only its own change.
        t->Layout();
        EXPECT_FALSE(t->IsDirty());
    }
}

TEST_F(TextLayout, NothingIsLaidOutWithoutAFont)
{
    RefPtr<Text> t = new Text;
    t->SetRawText("abc");
    EXPECT_EQ(nullptr, t->Layout());
    EXPECT_FLOAT_EQ(0, t->GetWidth());
    EXPECT_FLOAT_EQ(0, t->GetHeight());
    // Without a layout the count is -1, which sets this state apart from a laid-out text, where
    // even an empty last line counts.
    EXPECT_EQ(-1, t->GetLineCount());
    EXPECT_TRUE(t->GetGlyphs().empty());
}

}  // namespace
