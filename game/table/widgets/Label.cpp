/*
 * Gives text labels their numbered styles, adapts inline colours to the ground they stand on and
 * draws a framed input box. SetStyle copies one row of the style table onto the label; SetText
 * then runs the text through StyleText, which adjusts colour spans and adds the markup some styles
 * need, before the base label gets it. Text is marked up by the style in force at that moment, so
 * a style has to be set before the text. LabelSetter keeps that order when it fills a label from a
 * description node, and RegisterLabelClasses hands both classes to the factories.
 */
#include "game/table/widgets/Label.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/app/resources/ResourceManager.h"
#include "engine/core/StringManager.h"
#include "framework/app/game/Game.h"
#include "framework/ui/loader/ComponentFactory.h"
#include "game/table/widgets/ReadableColours.h"

namespace Zov {

namespace {

// kHeight150 sets the height to 150 and keeps the width, kReapplied calls SetSize with the current
// size, and kKept leaves the size alone.
enum SizeRule { kHeight150, kReapplied, kKept };
// For a row with this value SetStyle does not call SetLineMode.
constexpr int32_t kLinesKept = -1;

// A row's place in kStyles is its style number, so rows cannot be reordered without changing the
// style constants. The named rows come first: TextStyleByName compares names up to kStyleWhite and
// would pass a null name to strcmp beyond them. A false shrink or centred leaves the label's own
// setting as it is.
struct StyleRow {
    const char* name;  // null: chosen by number in code only
    SizeRule size;
    int32_t fontSize;
    int32_t hAlign, vAlign;
    int32_t lines;
    bool shrink;
    Duv::Color4 colour;
    bool centred;
};

constexpr Duv::Color4 kBrown{51, 29, 11, 255};
constexpr Duv::Color4 kBlack{0, 0, 0, 255};
constexpr Duv::Color4 kLight{221, 198, 168, 255};

// clang-format off
constexpr StyleRow kStyles[] = {
    {"nice",          kHeight150, 51, 2, 3, kLinesKept, false, kBrown, false},
    {"note",          kReapplied, 30, 1, 4, kLinesKept, false, kBrown, false},
    {"basic",         kHeight150, 51, 2, 3, kLinesKept, false, kBrown, false},
    {"basic_smaller", kHeight150, 35, 2, 3, kLinesKept, false, kBrown, false},
    {"card_text",     kReapplied, 15, 2, 3, 2,          true,  kBlack, true},
    {"card_title",    kReapplied, 28, 2, 2, 2,          true,  kBlack, true},
    {"dialog_title",  kKept,      80, 2, 3, 2,          true,  kLight, false},
    {"light_text",    kKept,      40, 2, 3, kLinesKept, false, kLight, false},
    {"small_note",    kReapplied, 15, 1, 3, 2,          true,  kBrown, false},
    {"avatar_name",   kReapplied, 50, 2, 3, 2,          true,  kBlack, false},
    {"white",         kReapplied, 50, 2, 3, 0,          true,  {255, 255, 255, 255}, false},
    {nullptr,         kHeight150, 45, 1, 2, kLinesKept, false, kBrown, false},
    {nullptr,         kReapplied, 30, 1, 2, 2,          false, kBlack, true},
    {nullptr,         kKept,      28, 1, 2, kLinesKept, false, {137, 108, 68, 255}, false},
    {nullptr,         kHeight150, 35, 2, 3, kLinesKept, false, {115, 93, 70, 255}, false},
    {nullptr,         kReapplied, 30, 2, 3, 2,          true,  {167, 144, 117, 255}, false},
    {nullptr,         kKept,      50, 2, 2, kLinesKept, false, {255, 0, 0, 255}, false},
};
// clang-format on
constexpr int32_t kStyleCount = int32_t(sizeof(kStyles) / sizeof(kStyles[0]));

constexpr char kLeftCap[] = "<img s='common/labelLeft.png' valign='middle' height='fit' />";
constexpr char kRightCap[] = " <img s='common/labelRight.png' valign='middle' height='fit'/>";
// The leading space is part of the pattern: it is the character StyleText replaces.
constexpr char kImageStart[] = " <img";
constexpr char kNonBreakingSpace[] = "<n />";

constexpr char kFramePrefix[] = "common/inputLabel";

// Relative luminance of a colour (0 black, 1 white).
double Luminance(double r, double g, double b)
{
    // Channels run from 0 to 1 and are taken out of sRGB's gamma before they are weighted, so a
    // channel of 0.5 counts as about 0.21.
    auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

// The ground ReadableColourSpans assumes: the dark title bars or the panels' paper.
double StandardGround(bool darkGround)
{
    // The luminances come to about 0.005 for the dark ground and 0.83 for the paper.
    return darkGround ? Luminance(0.10, 0.055, 0.03) : Luminance(0.95, 0.92, 0.84);
}

// ReadableColourSpans on a standard string, against a ground of that luminance.
std::string ReadableSpans(std::string text, bool darkGround, double ground)
{
    for (size_t at = text.find("color="); at != std::string::npos; at = text.find("color=", at + 1)) {
        // Six characters for the attribute and one for the quote lead to the digits. A colour
        // without quotes, too near the end of the text or starting with # stays as written.
        const size_t start = at + 7;
        if (start + 6 > text.size() || (text[at + 6] != '\'' && text[at + 6] != '"')) continue;
        unsigned value = 0;
        if (std::sscanf(text.substr(start, 6).c_str(), "%6x", &value) != 1) continue;
        double c[3] = {double((value >> 16) & 255) / 255, double((value >> 8) & 255) / 255, double(value & 255) / 255};
        // Each step moves the colour a tenth of the way to white on a dark ground, or to black on
        // a light one, until the contrast ratio reaches 4.6. On the paper ff0000 starts at about
        // 3.35 and becomes cf0000 after two steps. The limit of 20 matters for middling grounds:
        // at a luminance of 0.179 even white reaches only 1.05 / 0.229, about 4.59.
        for (int step = 0; step < 20; ++step) {
            const double l = Luminance(c[0], c[1], c[2]);
            const double ratio = darkGround ? (l + 0.05) / (ground + 0.05) : (ground + 0.05) / (l + 0.05);
            if (ratio >= 4.6) break;
            for (double& v : c) v = darkGround ? v + (1 - v) * 0.1 : v * 0.9;
        }
        char hex[7];
        std::snprintf(hex, sizeof hex, "%02x%02x%02x", int(c[0] * 255 + 0.5), int(c[1] * 255 + 0.5),
                      int(c[2] * 255 + 0.5));
        // Six digits replace six, so the text keeps its length and the search position stays
        // valid.
        text.replace(start, 6, hex);
    }
    return text;
}

}  // namespace

Duv::Component* CreateLabelComponent() { return new Label(); }
Duv::BasicComponentSetter* CreateLabelSetter(Vesk::Config* node) { return new LabelSetter(node); }

// A null or unknown name gives the basic style, and the unnamed rows cannot be reached from here.
int32_t TextStyleByName(const char* name)
{
    for (int32_t i = 0; i <= kStyleWhite; ++i)
        if (name && std::strcmp(name, kStyles[i].name) == 0) return i;
    return kStyleBasic;
}

Vesk::String ReadableColourSpans(const Vesk::String& markup, bool darkGround)
{
    return Vesk::String(ReadableSpans(markup.CStr(), darkGround, StandardGround(darkGround)).c_str());
}

Vesk::String ReadableColourSpansOn(const Vesk::String& markup, const Duv::Color4& ground)
{
    const double l = Luminance(ground.r / 255.0, ground.g / 255.0, ground.b / 255.0);
    // Below about 0.18 white stands out from the ground more than black does.
    return Vesk::String(ReadableSpans(markup.CStr(), l < 0.18, l).c_str());
}

// Light ink is taken to mean a dark ground: kLight has a luminance of about 0.59, kBrown of about
// 0.02. A style outside the table skips the colour step, which SetTextOnGround relies on. Null
// text counts as empty.
Vesk::String StyleText(int32_t style, const char* text)
{
    std::string shown = text ? text : "";
    if (style >= 0 && style < kStyleCount) {
        const Duv::Color4& ink = kStyles[style].colour;
        const bool dark = Luminance(ink.r / 255.0, ink.g / 255.0, ink.b / 255.0) > 0.4;
        shown = ReadableSpans(shown, dark, StandardGround(dark));
    }
    if (style == kStyleNice) return Vesk::String((kLeftCap + (" " + shown) + kRightCap).c_str());
    if (style == kStyleCardText || style == kStyleTipText) {
        // An inline image stays on the line of the word before it.
        size_t at = shown.find(kImageStart);
        while (at != std::string::npos && at > 0 && at < shown.size() - 1) {
            // The pattern's space gives way to the non-breaking tag, and the search resumes just
            // behind that tag, at the image itself.
            shown.replace(at, 1, kNonBreakingSpace);
            at = shown.find(kImageStart, at + std::strlen(kNonBreakingSpace));
        }
    }
    return Vesk::String(shown.c_str());
}

Label::Label(const char* text, float x, float y, int32_t style, float width, float height)
    : BMLabel(kLabelFontName, x, y, width, height, text, true)
{
    SetPosition(x, y);
    // The base class was given the raw text; SetText below replaces it with the marked-up form,
    // which depends on the style set here.
    SetStyle(style);
    SetText(text);
}

// The form CreateLabelComponent uses: an empty note of 800 by 50, to be changed by whoever asked
// for it.
Label::Label() : BMLabel(kLabelFontName, 0, 0, 800, 50, "", true)
{
    SetStyle(kStyleNote);
    SetText("");
}

Label::~Label() = default;

bool Label::IsKindOf(const char* typeName) const
{
    return typeName == kLabelTypeName || (typeName && std::strcmp(typeName, kLabelTypeName) == 0) ||
           BMLabel::IsKindOf(typeName);
}

void Label::SetStyle(int32_t style)
{
    m_style = style;
    SetTextColor(kBrown);
    // A number outside the table is still remembered, but only the brown text colour is applied.
    if (style < 0 || style >= kStyleCount) return;
    const StyleRow& row = kStyles[style];
    if (row.size == kHeight150) SetSize(GetWidth(), 150);
    else if (row.size == kReapplied) SetSize(GetWidth(), GetHeight());
    SetFontSize(row.fontSize);
    SetHAlign(row.hAlign);
    SetVAlign(row.vAlign);
    if (row.lines != kLinesKept) SetLineMode(row.lines);
    if (row.shrink) SetShrinkToFit(true);
    SetTextColor(row.colour);
    if (row.centred) SetByCenter(true);
}

void Label::SetText(const char* text)
{
    if (m_style == kStyleCardText || m_style == kStyleTipText || m_style == kStyleCardTitle) SetLineMode(2);
    // Mark-up (the caps, inline images), but never looked up as a key.
    Vesk::ResourceManager* resources = Vesk::GetResourceManager();
    // The switch belongs to the shared resource manager, so its old value is saved here and put
    // back after the call.
    const bool saved = resources ? resources->textSwitch : false;
    if (resources) resources->textSwitch = false;
    BMLabel::SetText(StyleText(m_style, text).CStr());
    if (resources) resources->textSwitch = saved;
}

void Label::SetTextOnGround(const char* text, const Duv::Color4& ground)
{
    const int32_t style = m_style;
    // With -1 StyleText passes the text through; under the real style it could adjust the spans a
    // second time, for a standard ground. Text set this way therefore gets no caps and no
    // non-breaking spaces either.
    m_style = -1;
    SetText(ReadableColourSpansOn(Vesk::String(text ? text : ""), ground).CStr());
    m_style = style;
}

// --- the input box -------------------------------------------------------------------------------

LabelInput::LabelInput(const char* hint, float x, float y, float width, float height)
    : UIInputBox(hint, Duv::UITextArea::kFitShrinkIfOverflow, kLabelFontName)
{
    SetPadding(5, 30, 5, 30);
    SetPosition(x, y);
    m_frame = new Duv::MultiArea();
    // The names serve both as endings of the image files and as the keys SetSize finds the parts
    // by, so the two lists must agree.
    for (const char* part : {"left", "center", "right"}) {
        const Vesk::String image = Vesk::String(kFramePrefix) + "_" + part + ".png";
        Vesk::RefPtr<Duv::Area> area(new Duv::Area(image.CStr(), Duv::kBackgroundImage));
        area->SetName(part);
        m_frame->AddPart(area, 0, 0);
    }
    m_frame->SetPosition(0, 0);
    AddChildAtBack(m_frame);
    SetTextColorRGBA(51, 29, 11, 255);
    if (Duv::BMLabel* hintLabel = GetHintLabel()) {
        hintLabel->SetTextColor({176, 166, 156, 255});
        hintLabel->SetFontSize(40);
    }
    if (Duv::BMLabel* label = GetLabel()) {
        label->SetFontSize(45);
        label->SetLineMode(0);
    }
    // Comes after the frame is made, since SetSize places the frame's parts only once the frame
    // exists.
    SetSize(width, height);
    SetTapIgnored(false);
}

LabelInput::~LabelInput() = default;

bool LabelInput::IsKindOf(const char* typeName) const
{
    return typeName == kLabelInputTypeName || (typeName && std::strcmp(typeName, kLabelInputTypeName) == 0) ||
           UIInputBox::IsKindOf(typeName);
}

void LabelInput::SetSize(float width, float height)
{
    // The end pieces are squares as wide as the box is high, so a box too narrow for both is
    // widened: 100 by 60 becomes 130 by 60, with the ends at 0 and 70 and 10 left for the centre.
    if (2 * height > width) width = 2 * height + 10;
    UIInputBox::SetSize(width, height);
    if (!m_frame) return;
    m_frame->Component::SetSize(width, height);
    const struct {
        const char* name;
        float x, width;
    } parts[] = {{"left", 0, height}, {"center", height, width - 2 * height}, {"right", width - height, height}};
    for (const auto& p : parts) {
        if (Duv::Component* part = m_frame->FindPart(p.name)) {
            part->SetSize(p.width, height);
            part->SetPosition(p.x, 0);
        }
    }
}

// --- the description files -----------------------------------------------------------------------

void LabelSetter::Apply(Duv::Component* component)
{
    // This test is what makes the static_cast below valid.
    if (!component || !component->IsKindOf(kLabelTypeName)) return;
    BasicComponentSetter::Apply(component);
    Label* label = static_cast<Label*>(component);
    if (m_node->Has("style")) label->SetStyle(TextStyleByName(m_node->GetString("style", "").CStr()));
    // A string key wins over literal text; without a string table the node's literal text is used,
    // if it has one.
    if (m_node->Has("ltext") && m_strings) {
        label->SetText(m_strings->GetString(m_node->GetString("ltext", "")).CStr());
    } else if (m_node->Has("text")) {
        label->SetText(m_node->GetString("text", "").CStr());
    }
}

void LabelSetter::ApplyGeometry()
{
    BasicComponentSetter::ApplyGeometry();
    if (!m_component || !m_component->IsKindOf(kLabelTypeName)) return;
    // Set after the base class has applied the geometry, and replaces the font size the label had.
    if (m_node->Has("sent_font_size_to_scale"))
        static_cast<Label*>(m_component.Get())->SetFontSize(int32_t(m_node->GetInt("sent_font_size_to_scale", 0)));
}

// Without a game, or without its common table, the key itself is returned, so there is still
// something to show.
Vesk::String CommonText(const char* key)
{
    Duv::Game* game = Duv::Game::Get();
    Vesk::RefPtr<Duv::StringManager> strings = game ? game->GetStringTable("common") : nullptr;
    return strings ? strings->GetString(key) : Vesk::String(key);
}

Vesk::String LocalizedText(const char* key)
{
    Duv::Game* game = Duv::Game::Get();
    return game ? game->LocalizeKey(key) : Vesk::String(key);
}

// The scale is 1 while no game exists, so sizes computed then stay unscaled.
float UIScale()
{
    Duv::Game* game = Duv::Game::Get();
    return game ? game->GetUIScale() : 1.0f;
}

void RegisterLabelClasses(Duv::ComponentFactory& components, Duv::ComponentUpdaterFactory& setters)
{
    // Both factories get the same class name, so that a node of that class is matched with a Label
    // and with the setter that fills it.
    components.Register(kLabelClassName, &CreateLabelComponent);
    setters.Register(kLabelClassName, &CreateLabelSetter);
}

}  // namespace Zov
