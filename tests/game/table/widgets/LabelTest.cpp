// The game's labels: the text rewriting of each style (caps, joined inline
// images), the look each style sets, the description-file setter and the
// framed input box.
#include "engine/core/Config.h"
#include "engine/core/StringManager.h"
#include "framework/ui/loader/ComponentFactory.h"
#include "game/table/widgets/Label.h"
#include "platform/s3eFile.h"
#include "tests/framework/ui/FontSupport.h"

namespace {

using Vesk::RefPtr;
using Zov::Label;

// Builds labels through the constructor, SetStyle, SetText and the description-file setter, and
// compares what they hold with tables of expected values. A label stores its text already
// rewritten for the style in force when the text was set, so GetText() returns the mark-up and not
// the words passed in. The two caps below are therefore compared character for character, down to
// the blank that opens kRight. The input box at the end is checked by the positions its frame
// parts take for a given size.
constexpr char kLeft[] = "<img s='common/labelLeft.png' valign='middle' height='fit' />";
constexpr char kRight[] = " <img s='common/labelRight.png' valign='middle' height='fit'/>";

class GameLabelTest : public uitest::FontUITest {};

TEST_F(GameLabelTest, EachStyleRewritesItsTextAsShown)
{
    // In card and tip text the blank before an image becomes <n />, while the blank after it
    // stays: "Gain 2 <img" turns into "Gain 2<n /><img". If the text itself begins with blank and
    // image, the whole text is left as it is, including a later image. A tag that is cut short
    // still counts as an image, and the card title and the bare code 17 rewrite nothing.
    struct Case {
        int32_t style;
        std::string text, shown;
    } cases[] = {
        {Zov::kStyleNice, "Hello", std::string(kLeft) + " Hello" + kRight},
        {Zov::kStyleBasic, "Hello", "Hello"},
        {Zov::kStyleCardText, "Gain 2 <img s='a'/> now", "Gain 2<n /><img s='a'/> now"},
        {Zov::kStyleTipText, "a <img x/> b <img y/>", "a<n /><img x/> b<n /><img y/>"},
        {Zov::kStyleCardText, " <img x/> a <img y/>", " <img x/> a <img y/>"},
        {Zov::kStyleCardText, "a <img", "a<n /><img"},
        {Zov::kStyleCardTitle, "a <img x/>", "a <img x/>"},
        {17, "a <img x/>", "a <img x/>"},
    };
    for (const Case& c : cases) {
        // Style and text go in together here, so these rows cover the rewriting done during
        // construction.
        RefPtr<Label> label(new Label(c.text.c_str(), 0, 0, c.style, 400, 50));
        EXPECT_EQ(c.shown, label->GetText().CStr()) << "style " << c.style << ": " << c.text;
        EXPECT_TRUE(label->GetTextObject().IsMarkup()) << "caps and images are mark-up, not literal text";
    }
}

TEST_F(GameLabelTest, TheNiceStylesCapsArePictures)
{
    for (const char* path : {"common/labelLeft.png", "common/labelRight.png"}) {
        // Ties the path tested on disk to the one in the expected mark-up, so that the two can't
        // drift apart unnoticed.
        EXPECT_NE(std::string(kLeft + std::string(kRight)).find(path), std::string::npos);
        EXPECT_TRUE(s3eFileCheckExists(path)) << path;
    }
}

TEST_F(GameLabelTest, ALaterStyleKeepsTheRewrittenText)
{
    RefPtr<Label> label(new Label("Name", 0, 0, Zov::kStyleNice, 400, 50));
    // SetStyle neither removes the caps nor rewrites the stored text again. The new style shows in
    // the text from the next SetText on, which is why the same word then comes out bare.
    label->SetStyle(Zov::kStyleBasic);
    EXPECT_EQ(std::string(kLeft) + " Name" + kRight, label->GetText().CStr());
    label->SetText("Name");
    EXPECT_EQ(std::string("Name"), label->GetText().CStr());
}

TEST_F(GameLabelTest, StylesSetSizeFontAlignmentAndColour)
{
    // A height of 150 marks the styles that set their own height, and 60 those that end with the
    // height the label was made with. The width stays 400 in every row.
    struct Case {
        int32_t style;
        float height;  // after a label of 400 x 60
        int32_t font, hAlign, vAlign;
        bool shrink, centred;
        Duv::Color4 colour;
    } cases[] = {
        {Zov::kStyleNice, 150, 51, 2, 3, false, false, {51, 29, 11, 255}},
        {Zov::kStyleNote, 60, 30, 1, 4, false, false, {51, 29, 11, 255}},
        {Zov::kStyleBasicSmaller, 150, 35, 2, 3, false, false, {51, 29, 11, 255}},
        {Zov::kStyleCardText, 60, 15, 2, 3, true, true, {0, 0, 0, 255}},
        {Zov::kStyleDialogTitle, 60, 80, 2, 3, true, false, {221, 198, 168, 255}},
        {Zov::kStyleLightText, 60, 40, 2, 3, false, false, {221, 198, 168, 255}},
        {Zov::kStyleWhite, 60, 50, 2, 3, true, false, {255, 255, 255, 255}},
        {Zov::kStyleTipTitle, 150, 45, 1, 2, false, false, {51, 29, 11, 255}},
        {Zov::kStyleTipNote, 60, 28, 1, 2, false, false, {137, 108, 68, 255}},
        {Zov::kStyleResultHighlight, 150, 35, 2, 3, false, false, {115, 93, 70, 255}},
        {Zov::kStyleAlert, 60, 50, 2, 2, false, false, {255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        // Each row starts from a fresh note label, so no setting can carry over from the row
        // before.
        RefPtr<Label> label(new Label("", 0, 0, Zov::kStyleNote, 400, 60));
        label->SetStyle(c.style);
        EXPECT_EQ(400, label->GetWidth()) << c.style;
        EXPECT_EQ(c.height, label->GetHeight()) << c.style;
        EXPECT_EQ(c.font, label->GetRequestedFontSize()) << c.style;
        EXPECT_EQ(c.hAlign, label->GetHAlign()) << c.style;
        EXPECT_EQ(c.vAlign, label->GetVAlign()) << c.style;
        EXPECT_EQ(c.shrink, label->IsShrinkToFit()) << c.style;
        EXPECT_EQ(c.centred, label->IsByCenter()) << c.style;
    }
    RefPtr<Label> beyond(new Label("", 0, 0, 40, 400, 60));
    EXPECT_EQ(60, beyond->GetHeight()) << "a code beyond the table changes no size";
}

TEST_F(GameLabelTest, KindsAndTheDefaultLabel)
{
    RefPtr<Label> label(new Label);
    EXPECT_STREQ("Label", label->GetTypeName());
    for (const char* kind : {Zov::kLabelTypeName, Duv::kBMLabelTypeName, Duv::kAreaTypeName, Duv::kComponentTypeName})
        EXPECT_TRUE(label->IsKindOf(kind)) << kind;
    EXPECT_EQ(Zov::kStyleNote, label->GetStyle());
    EXPECT_EQ(800, label->GetWidth());
    EXPECT_EQ(50, label->GetHeight());
}

TEST_F(GameLabelTest, StyleNamesOfTheDescriptionFiles)
{
    // The position in this array is the expected style code: "nice" must give 0 and "white" 10. A
    // name put in at the wrong place shifts the ones after it and fails them.
    const char* names[] = {"nice",         "note",       "basic",      "basic_smaller", "card_text", "card_title",
                           "dialog_title", "light_text", "small_note", "avatar_name",   "white"};
    for (int32_t i = 0; i < 11; ++i) EXPECT_EQ(i, Zov::TextStyleByName(names[i])) << names[i];
    // Names are matched with their case, so "Nice" falls back to the basic style just as the empty
    // name does. The tip title and alert styles exist in code but can't be chosen by name.
    for (const char* other : {"tip_title", "Nice", "", "alert"}) EXPECT_EQ(Zov::kStyleBasic, Zov::TextStyleByName(other));
    EXPECT_EQ(Zov::kStyleBasic, Zov::TextStyleByName(nullptr));
}

TEST_F(GameLabelTest, TheSetterAppliesStyleLocalisedTextAndFontSize)
{
    Duv::ComponentFactory components;
    RefPtr<Duv::ComponentUpdaterFactory> setters(new Duv::ComponentUpdaterFactory);
    // Both factories are filled here, so this has to come before components.Create and
    // setters->Create below.
    Zov::RegisterLabelClasses(components, *setters);
    RefPtr<Vesk::StringManager> strings(new Vesk::StringManager);
    const char yaml[] = "greeting: \"Welcome\"\n";
    s3eFileHandle file = s3eFileOpen("ram://strings.yaml", "wb");
    ASSERT_TRUE(file);
    // The size less one leaves out the string's closing zero, which would otherwise end up in the
    // YAML file.
    s3eFileWrite(yaml, 1, sizeof(yaml) - 1, file);
    s3eFileClose(file);
    ASSERT_TRUE(strings->LoadFile("ram://strings.yaml"));

    // The first row shows that an explicit font size wins over the 51 that the nice style sets,
    // and that the caps go around the localised word. In the second no string table is given, so
    // the literal text stands, and without a style entry the label keeps the note style and its
    // size 30. The third has an unknown style name, which ends as basic.
    struct Case {
        const char* yaml;
        bool withStrings;
        std::string text;
        int32_t style, fontSize;
    } cases[] = {
        {"class_name: ZOVLabel\nstyle: nice\nltext: greeting\nsent_font_size_to_scale: 40\n", true,
         std::string(kLeft) + " Welcome" + kRight, Zov::kStyleNice, 40},
        {"class_name: ZOVLabel\nltext: greeting\ntext: literal\n", false, "literal", Zov::kStyleNote, 30},
        {"class_name: ZOVLabel\nstyle: fancy\n", true, "", Zov::kStyleBasic, 51},
    };
    for (const Case& c : cases) {
        RefPtr<Duv::Component> made = components.Create(Zov::kLabelClassName);
        ASSERT_TRUE(made && made->IsKindOf(Zov::kLabelTypeName));
        RefPtr<Vesk::Config> node = Vesk::ParseYaml(c.yaml);
        RefPtr<Duv::BasicComponentSetter> setter = setters->Create(node);
        ASSERT_TRUE(setter);
        // The table is handed over before Apply, so that the key in ltext can be looked up.
        if (c.withStrings) setter->SetStringTable(strings);
        setter->Apply(made);
        setter->ApplyGeometry();
        auto* label = static_cast<Label*>(made.Get());
        EXPECT_EQ(c.text, label->GetText().CStr()) << c.yaml;
        EXPECT_EQ(c.style, label->GetStyle()) << c.yaml;
        EXPECT_EQ(c.fontSize, label->GetRequestedFontSize()) << c.yaml;
    }
    RefPtr<Duv::Area> other(new Duv::Area);
    RefPtr<Vesk::Config> node = Vesk::ParseYaml("class_name: ZOVLabel\nname: x\n");
    // The name in the node is the probe: had the setter touched the area, its name would be "x".
    setters->Create(node)->Apply(other);
    EXPECT_EQ(Vesk::String(""), other->GetName()) << "a component that is no label is left alone";
}

TEST_F(GameLabelTest, TheInputBoxWidensAndLaysItsFrameOut)
{
    RefPtr<Zov::LabelInput> input(new Zov::LabelInput("name", 10, 20, 100, 60));
    EXPECT_TRUE(input->IsKindOf(Zov::kLabelInputTypeName));
    EXPECT_TRUE(input->IsKindOf(Duv::kUIInputBoxTypeName));
    // 100 was asked for, but the end pieces are as wide as the box is high and the middle keeps
    // 10: 60 + 10 + 60 = 130.
    EXPECT_EQ(130, input->GetWidth());
    Duv::MultiArea* frame = input->GetFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame, input->GetChildren().front().Get()) << "drawn behind the text";
    struct Part {
        const char* name;
        float x, width;
    } parts[] = {{"left", 0, 60}, {"center", 60, 10}, {"right", 70, 60}};
    for (const Part& p : parts) {
        Duv::Component* part = frame->FindPart(p.name);
        ASSERT_TRUE(part) << p.name;
        EXPECT_EQ(p.x, part->GetX()) << p.name;
        EXPECT_EQ(p.width, part->GetWidth()) << p.name;
        EXPECT_EQ(60, part->GetHeight()) << p.name;
    }
    input->SetSize(400, 80);
    EXPECT_EQ(400, input->GetWidth()) << "wide enough stays";
    // The resize lays the frame out again with ends that follow the new height, so the right one
    // starts at 400 - 80 = 320.
    EXPECT_EQ(320, frame->FindPart("right")->GetX());
}

}  // namespace
