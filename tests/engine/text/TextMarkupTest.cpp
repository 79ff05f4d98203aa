// The rich-text mark-up: colours, spans with their own fonts, unknown
// elements, whitespace, entities, malformed mark-up, inline images (size,
// fit, padding, vertical alignment, sources only from the data drives) and
// text from outside the program shown as text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/app/text/Text.h"
#include "engine/app/text/TextMarkup.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/engine/text/TextTestSupport.h"

using namespace Vesk;
using text::PlacedGlyph;

namespace {

// Checks what mark-up turns into: colours, allowed file names, glyphs and images. The first two
// tests call the parsing functions directly; the others build a Text against a fake resource cache
// that serves one extra font and one 40 x 80 picture and records the names it is asked for. Text
// is read back through Keys and Xs, while images are not among the text glyphs and are looked up
// with FindImage in the node tree that Layout returns. The fake has to hold its fonts, images and
// flags before a string is set.
TEST(MarkupColor, HexValuesOfSixOrMoreCharacters)
{
    // The length of the string decides the alpha, not the number of digits read. Six characters
    // give an opaque colour, so "ff80zz" reads as 0x00ff80 with alpha 255. "#ff8000" has seven, so
    // alpha comes from the value, which is 0 because the scan stops at once.
    struct Case {
        const char* value;
        uint32_t rgba;
    } const cases[] = {
        {"ff8000", MakeColor(255, 128, 0, 255)},
        {"FF8000", MakeColor(255, 128, 0, 255)},
        {"80ff8000", MakeColor(255, 128, 0, 128)},   // alpha first
        {"00000000", MakeColor(0, 0, 0, 0)},
        {"#ff8000", MakeColor(0, 0, 0, 0)},          // seven characters, nothing hexadecimal at the start
        {"ff80zz", MakeColor(0, 255, 128, 255)},     // the scan stops at the first other character
        {"fff", MakeColor(255, 255, 255, 255)},      // shorter than six: opaque white
        {"", MakeColor(255, 255, 255, 255)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.rgba, text::ParseMarkupColor(c.value)) << c.value;
}

TEST(MarkupImageSource, OnlyFilesOfTheDataDrives)
{
    struct Case {
        const char* name;
        bool allowed;
    } const cases[] = {
        {"Cards/img/culture.png", true},  {"rom://Cards/a.png", true},   {"ram://downloads/a.png", true},
        {"a..b.png", true},               {"http://host/a.png", false},  {"https://host/a.png", false},
        {"HTTPS://host/a.png", false},    {"tmp://a.png", false},        {"file:///etc/passwd", false},
        {"/etc/passwd", false},           {"\\\\host\\share.png", false}, {"../secret.png", false},
        {"Cards/../../secret.png", false}, {"rom://../x.png", false},    {"Cards\\..\\..\\x.png", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.allowed, text::IsDataFileName(c.name)) << c.name;
}

class Markup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The question mark matters: letters without a glyph here, such as o, p and s, are drawn
        // with it but keep their own key, so Keys still returns the full string.
        font = civtest::MakeGridFont("abcdefghxy .?<>/&'\"=_-");
        // Here a and b are 20 wide and the line is 40 high, so both positions and heights show
        // which font was in use.
        wide = civtest::MakeGridFont("abxy", 30, 40, {{'a', 20}, {'b', 20}});
        resources.fake.fonts["#wide"] = wide;
        image = new Texture(picture.desc);
        resources.fake.images["Cards/img/culture.png"] = image;
    }
    RefPtr<Text> Make(const std::string& s)
    {
        RefPtr<Text> t = new Text;
        t->SetFont(font);
        t->SetText(s.c_str());
        return t;
    }
    std::string Keys(Text& t)
    {
        std::string out;
        for (PlacedGlyph* p : t.GetGlyphs()) out += char(p->key);
        return out;
    }
    std::vector<int> Xs(Text& t)
    {
        std::vector<int> out;
        for (PlacedGlyph* p : t.GetGlyphs()) out.push_back(p->x);
        return out;
    }
    // The first image node below the root.
    text::ImgNode* FindImage(text::Node* node)
    {
        for (; node; node = node->GetNextSibling()) {
            if (auto* img = dynamic_cast<text::ImgNode*>(node)) return img;
            if (text::ImgNode* inner = FindImage(node->GetFirstChild())) return inner;
        }
        return nullptr;
    }

    // Being a member, the fake is installed before SetUp runs and removed when the fixture goes,
    // so its request lists start empty in each test.
    civtest::ScopedTextResources resources;
    civtest::SolidImage picture{40, 80, 0xFFFFFFFF};
    RefPtr<Texture> image;
    RefPtr<Font> font, wide;
};

TEST_F(Markup, ElementsWhitespaceAndEntities)
{
    struct Case {
        const char* markup;
        const char* keys;
    } const cases[] = {
        {"<div color='ff0000'>ab</div>c", "abc"},
        {"<div>a</div> <div>b</div>", "ab"},      // whitespace alone between elements is dropped
        {"<div>a</div> b", "a b"},                // a space sharing a run survives
        {"<b>xy</b><unknown a='1'>c</unknown>", "xyc"},  // other elements show their text
        {"a&lt;b&amp;&#x63;", "a<b&c"},
        {"<![CDATA[<a>]]>", "<a>"},
        {"<img>ab</img><br>c</br><n>d</n>", "abcd"},  // children of every element are kept
        {"<div>oops", "<div>oops"},               // not well-formed: the whole string as text
        {"a</r><r>b", "ab"},                      // closing the wrapper early loses nothing
    };
    for (const Case& c : cases) EXPECT_EQ(c.keys, Keys(*Make(c.markup))) << c.markup;
}

TEST_F(Markup, SpansChangeTheFontForTheirOwnSubtree)
{
    RefPtr<Text> t = Make("a<div f='#wide'>ab</div>b<font font='#missing'>a</font>");
    // The two wide glyphs take 20 each, from 10 to 50. The unknown font name leaves the
    // surrounding font in place, so the last a follows b by 10, at 60.
    EXPECT_EQ((std::vector<int>{0, 10, 30, 50, 60}), Xs(*t));
    EXPECT_EQ((std::vector<std::string>{"#wide", "#missing"}), resources.fake.fontRequests);
    // Lines advance by the line height of the font current at each break.
    RefPtr<Text> lines = Make("<div f='#wide'>a<br/></div>b<br/>");
    EXPECT_FLOAT_EQ(40 + 30 + 30, lines->GetHeight());
}

TEST_F(Markup, ImagesTakeTheirTexturesSizeOrFitTheLine)
{
    // Fitting gives a width of 40 * 30 / 80 = 15. Percentages of padding refer to that width and
    // are cut to whole pixels: 50% of 15 is 7, for an advance of 22. Fitting works wherever it
    // stands among the attributes, whereas a plain number is replaced by a source that comes
    // later. A plain height leaves the width at 40.
    struct Case {
        const char* markup;
        int width, height, xAdvance, xOffset, placedX;
    } const cases[] = {
        {"<img src='Cards/img/culture.png'/>a", 40, 80, 40, 0, 0},
        // Fitted to the line height (30) with its aspect kept.
        {"<img src='Cards/img/culture.png' h='f'/>a", 15, 30, 15, 0, 0},
        {"<img h='fit' s='Cards/img/culture.png' pl='50%'/>a", 15, 30, 22, 7, 7},
        {"<img source='Cards/img/culture.png' h='f' paddingleft='3' paddingright='4'/>a", 15, 30, 22, 3, 3},
        {"<img src='Cards/img/culture.png' h='f' pr='100%'/>a", 15, 30, 30, 0, 0},
        // A height before the source is overwritten by it; after it, it stays.
        {"<img h='12' src='Cards/img/culture.png'/>a", 40, 80, 40, 0, 0},
        {"<img src='Cards/img/culture.png' h='12px'/>a", 40, 12, 40, 0, 0},
    };
    for (const Case& c : cases) {
        RefPtr<Text> t = Make(c.markup);
        text::ImgNode* img = FindImage(t->Layout());
        ASSERT_NE(nullptr, img) << c.markup;
        const Glyph& g = img->GetImage();
        EXPECT_EQ(c.width, g.width) << c.markup;
        EXPECT_EQ(c.height, g.height) << c.markup;
        // The image stands on the baseline, so its offset is its full height upwards.
        EXPECT_EQ(-c.height, g.yOffset) << c.markup;
        EXPECT_EQ(c.xAdvance, g.xAdvance) << c.markup;
        EXPECT_EQ(c.xOffset, g.xOffset) << c.markup;
        EXPECT_EQ(c.placedX, img->GetPlaced().x) << c.markup;
        EXPECT_EQ((std::vector<int>{c.xAdvance}), Xs(*t)) << c.markup << ": images are not text glyphs";
    }
}

TEST_F(Markup, ImagesAlignVerticallyOnTheLine)
{
    // Line height 30, bottom line 25, image 80 high placed at -80 + 30.
    struct Case {
        const char* valign;
        float y;
    } const cases[] = {{"", -50},       {"l", -50},        {"baseline", -50}, {"t", 0},
                       {"top", 0},      {"m", -25},        {"middle", -25},   {"b", -55},
                       {"bottom", -55}, {"sideways", -50}};
    // Middle is (30 - 80) / 2 = -25 and bottom is 25 - 80 = -55. An empty or unknown word is
    // treated as baseline.
    for (const Case& c : cases) {
        RefPtr<Text> t = Make(std::string("<img src='Cards/img/culture.png' v='") + c.valign + "'/>");
        text::ImgNode* img = FindImage(t->Layout());
        ASSERT_NE(nullptr, img);
        EXPECT_FLOAT_EQ(c.y, img->GetPlaced().quadY) << c.valign;
        EXPECT_FLOAT_EQ(40, img->GetPlaced().quadWidth);
    }
}

TEST_F(Markup, ImagesOutsideTheDataDrivesAreNeverFetched)
{
    for (const char* source : {"https://example.invalid/a.png", "../../a.png", "/tmp/a.png"}) {
        // The list grows over the whole test, so it is emptied for each source.
        resources.fake.imageRequests.clear();
        RefPtr<Text> t = Make(std::string("<img src='") + source + "' h='f'/>a");
        EXPECT_TRUE(resources.fake.imageRequests.empty()) << source;
        EXPECT_EQ((std::vector<int>{0}), Xs(*t)) << source << ": an image without a source takes no room";
    }
    RefPtr<Text> t = Make("<img src='Cards/img/culture.png'/>");
    t->Layout();
    EXPECT_EQ(std::vector<std::string>{"Cards/img/culture.png"}, resources.fake.imageRequests);
}

TEST_F(Markup, LowResolutionImagesCountTwice)
{
    // Has to be set before the mark-up is read; the 40 x 80 picture then counts as 80 x 160.
    resources.fake.lowResolution = true;
    RefPtr<Text> t = Make("<img src='Cards/img/culture.png'/>");
    text::ImgNode* img = FindImage(t->Layout());
    ASSERT_NE(nullptr, img);
    EXPECT_EQ(80, img->GetImage().width);
    EXPECT_EQ(160, img->GetImage().height);
}

TEST_F(Markup, OddValuesAndDeepNestingAreLaidOutWithoutHarm)
{
    std::string deep;
    for (int i = 0; i < 2000; ++i) deep += "<div c='ff0000'>";
    deep += "a";
    for (int i = 0; i < 2000; ++i) deep += "</div>";
    // Numbers beyond the integer range, values that are not finite, negative padding (-300% of a
    // width of 15 is -45), empty names and 2000 nested elements. Only completion is checked, not
    // positions.
    const std::string cases[] = {
        "<img src='Cards/img/culture.png' h='99999999999999'/>a",
        "<img src='Cards/img/culture.png' pl='99999999999999999999%' pr='-40'/>a",
        "<img src='Cards/img/culture.png' h='f' pl='-300%'/>a",
        "<div o='nan' c1='inf' c2='-1e40' oo='x'>a</div>",
        "<div f=''>a</div><img/><img src=''/>",
        "&unknown; &#0; &#xFFFFFFFF; a",
        deep,
    };
    for (const std::string& c : cases) {
        RefPtr<Text> t = Make(c);
        t->SetArea(50, 50);
        t->SetWrapMode(1);
        // A text that was not laid out reports -1 and would fail here. The message is cut to 60
        // characters because the nested case is over 40,000 long.
        EXPECT_GE(t->GetLineCount(), 1) << c.substr(0, 60);
    }
    // If the nested string had been refused as mark-up, its tags would show up as text beside the
    // a.
    EXPECT_EQ("a", Keys(*Make(deep)));
}

TEST_F(Markup, TextFromOutsideIsShownAsText)
{
    const char* hostile = "<img src='Cards/img/culture.png'/><div c='ff0000'>x</div>";
    RefPtr<Text> raw = new Text;
    raw->SetFont(font);
    raw->SetRawText(hostile);
    // The string is plain ASCII, so one glyph per byte means that no tag was consumed.
    EXPECT_EQ(std::strlen(hostile), raw->GetGlyphs().size());
    EXPECT_EQ(nullptr, FindImage(raw->Layout()));
    EXPECT_TRUE(resources.fake.imageRequests.empty());

    // Inside mark-up it is escaped first.
    std::string name = "<b>a&b'\"";
    RefPtr<Text> t = Make("<div c='ff0000'>" + std::string(text::EscapeMarkup(name.c_str()).CStr()) + "</div>");
    EXPECT_EQ(name, Keys(*t));
    EXPECT_EQ(std::string(hostile), Keys(*Make(text::EscapeMarkup(hostile).CStr())));
}

TEST_F(Markup, TheSameStringInTheOtherModeIsReadAgain)
{
    const char* s = "<div c='ff0000'>x</div>";
    RefPtr<Text> t = new Text;
    // This font has no question mark, so a character without a glyph would vanish from Keys. It
    // therefore needs every character of the string above.
    t->SetFont(civtest::MakeGridFont("<>/=' cdfivx0"));
    t->SetText(s);
    EXPECT_EQ("x", Keys(*t));
    // The string is equal to the one already set; the mode has to be part of the comparison, or
    // the parsed nodes would stay.
    t->SetRawText(s);
    EXPECT_EQ(std::string(s), Keys(*t)) << "typed text never keeps a mark-up reading";
    t->SetText(s);
    EXPECT_EQ("x", Keys(*t));
}

}  // namespace
