/*
 * Keeps the text, font, padding and fit mode of a widget and applies them to one inner label.
 * Setters that affect the layout store their value and run UpdateTextLayout, which creates the
 * label on its first run and otherwise places it again. That pass then sets the font size and text
 * before the fit mode measures the result, because the measurements depend on both.
 */
#include "framework/ui/widgets/UITextArea.h"

#include <algorithm>

#include "framework/ui/scroll/UIScrollArea.h"
#include "framework/ui/widgets/WidgetShell.h"

namespace Duv {

UITextArea::UITextArea(const char* text, const char* backgroundImage, int32_t fitMode, const char* fontName)
    : UIComponent(backgroundImage)
{
    Init(text, fitMode, fontName);
}

UITextArea::UITextArea(const char* text, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int32_t fitMode,
                       const char* fontName)
    : UIComponent(r, g, b, a)
{
    Init(text, fitMode, fontName);
}

UITextArea::UITextArea(const char* text, int32_t fitMode, const char* fontName) { Init(text, fitMode, fontName); }

UITextArea::UITextArea(const Params& params) { Init(params.text, params.fitMode, params.fontName); }

UITextArea::UITextArea() { Init("", kFitNone, nullptr); }

UITextArea::~UITextArea() = default;

void UITextArea::Init(const char* text, int32_t fitMode, const char* fontName)
{
    m_text = text ? text : "";
    m_fitMode = fitMode;
    if (fontName) {
        m_fontName = fontName;
        m_hasFont = true;
    }
    // Runs the first layout, so the label exists once construction is done.
    UITextArea::UpdateEnabledState();
    // During base construction this virtual call reaches UITextArea's own version, so a derived
    // button does not record this black as its normal text colour.
    SetTextColorRGBA(0, 0, 0, 255);
}

bool UITextArea::IsKindOf(const char* typeName) const
{
    // Compares addresses, not characters, so callers must pass the shared type name constant.
    return typeName == kUITextAreaTypeName || UIComponent::IsKindOf(typeName);
}

void UITextArea::SetSize(float width, float height)
{
    Component::SetSize(width, height);
    UpdateTextLayout();
}

void UITextArea::SetTextColorRGBA(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    m_textColor = {r, g, b, a};
    if (m_label) m_label->SetTextColor(m_textColor);
}

void UITextArea::SetTextColor(uint32_t packed)
{
    const Color4 c = Color4::Unpack(packed);
    SetTextColorRGBA(c.r, c.g, c.b, c.a);
}

void UITextArea::SetPadding(float top, float right, float bottom, float left)
{
    m_padTop = top;
    m_padRight = right;
    m_padBottom = bottom;
    m_padLeft = left;
    UpdateTextLayout();
}

void UITextArea::SetPaddingTop(float value)
{
    m_padTop = value;
    UpdateTextLayout();
}

void UITextArea::SetPaddingBottom(float value)
{
    m_padBottom = value;
    UpdateTextLayout();
}

void UITextArea::SetPaddingLeft(float value)
{
    m_padLeft = value;
    UpdateTextLayout();
}

void UITextArea::SetText(const char* text)
{
    m_text = text ? text : "";
    UpdateTextLayout();
}

void UITextArea::SetFont(const char* fontName)
{
    m_fontName = fontName ? fontName : "";
    // A null name clears the flag, which makes the layout below ask for the default font again.
    m_hasFont = fontName != nullptr;
    if (m_label) m_label->SetFont(fontName);
    UpdateTextLayout();
}

void UITextArea::PlaceLabel(BMLabel* label)
{
    label->SetPosition(m_padLeft, m_padTop);
    // A 200 wide area with 10 padding on the left and 30 on the right leaves a 160 wide label at x
    // 10.
    label->SetSize(GetWidth() - m_padLeft - m_padRight, GetHeight() - m_padTop - m_padBottom);
}

void UITextArea::FitLabel(BMLabel* label)
{
    switch (m_fitMode) {
    case kFitShrinkText:
        // Starts from the label's full height, so this mode can also enlarge the text;
        // kFitShrinkIfOverflow starts from the requested size and goes only down.
        label->SetFontSize(int32_t(label->GetHeight()));
        label->ShrinkToFit();
        break;
    case kFitShrinkIfOverflow: label->ShrinkToFit(); break;
    default: break;
    }
}

void UITextArea::UpdateTextLayout()
{
    // Asked at every layout until a default font is available, as a widget may be built before
    // there is one.
    if (!m_hasFont) {
        if (const char* name = DefaultFontName()) {
            m_fontName = name;
            m_hasFont = true;
            if (m_label) m_label->SetFont(name);
        }
    }
    const char* font = m_hasFont ? m_fontName.CStr() : nullptr;
    if (!m_label) {
        m_label = new BMLabel(font, m_padLeft, m_padTop, GetWidth() - m_padLeft - m_padRight,
                              GetHeight() - m_padTop - m_padBottom, "", m_raw);
        m_label->SetHAlign(BMLabel::kAlignCentre);
        m_label->SetVAlign(BMLabel::kAlignMiddle);
        m_label->SetLineMode(0);
        m_label->SetTextColor(m_textColor);
        Component::AddChild(m_label);
    } else {
        PlaceLabel(m_label);
    }
    // Every layout starts from the size last asked for.
    m_label->SetFontSize(std::max(0, m_label->GetRequestedFontSize()));
    if (m_raw) m_label->SetRawText(m_text.CStr());
    else m_label->SetText(m_text.CStr());

    if (m_fitMode == kFitAdjustWidth) {
        const float tw = m_label->GetTextSize().x;
        // Component's version is called on purpose: the virtual SetSize runs this layout again and
        // would recurse without end. A text 80 wide with 10 padding on each side makes the widget
        // 100 wide.
        Component::SetSize(m_padLeft + tw + m_padRight, GetHeight());
        m_label->SetSize(tw, m_label->GetHeight());
    } else if (m_fitMode == kFitScrollingText) {
        if (!m_scrollArea) {
            m_scrollArea = new UIScrollArea;
            Component::AddChild(m_scrollArea);
        }
        const float tw = m_label->GetTextSize().x;
        // Keeps the width above zero when the text is empty.
        m_label->SetSize(std::max(tw, 0.01f), m_label->GetHeight());
        m_scrollArea->SetPosition(m_padLeft, m_padTop);
        m_scrollArea->SetSize(GetWidth() - m_padLeft - m_padRight, GetHeight() - m_padTop - m_padBottom);
        // The label begins as a direct child of this widget and moves to the canvas here; the test
        // avoids adding it again at later layouts.
        if (m_label->GetParent() != m_scrollArea->GetCanvas()) m_scrollArea->AddChild(m_label);
        // Leaves a fifth of the widget's width free after the text: a 300 wide text in a 200 wide
        // widget gets a 340 wide canvas.
        m_scrollArea->ResizeCanvas(0.2f * GetWidth() + m_label->GetWidth(), m_scrollArea->GetHeight());
        // The scroll area already sits at the padding, so the offset PlaceLabel gave the label
        // would count twice.
        m_label->SetPosition(0, 0);
    } else {
        FitLabel(m_label);
    }
}

}  // namespace Duv
