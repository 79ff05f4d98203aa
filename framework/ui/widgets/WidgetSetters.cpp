/*
 * Copies keys from a description node onto text widgets in two phases. Apply checks the
 * component's kind through ApplyTextArea, which sets the shared area keys and text colour, and
 * then adds the keys of its own widget. ApplyGeometry places the component and sets its text, font
 * and alignment, and last of all sizes it from the measured text. A key that is absent leaves the
 * widget's current value alone.
 */
#include "framework/ui/widgets/WidgetSetters.h"

#include "engine/core/StringManager.h"
#include "framework/ui/widgets/UICheckBox.h"
#include "framework/ui/widgets/UIInputBox.h"
#include "framework/ui/widgets/UITextButton.h"

namespace Duv {

namespace {

// The index of the word in the list, or the fallback.
int32_t WordCode(const Vesk::Config* node, const char* key, std::initializer_list<const char*> words, int32_t first,
                 int32_t fallback)
{
    // The result is first plus the word's position, so the order of each list is part of its
    // meaning. With {"left", "center", "right"} and first 1, "right" gives 3, while an unlisted
    // word gives the fallback.
    const Vesk::String value = node->Get(key)->AsString();
    int32_t code = first;
    for (const char* w : words) {
        if (value == w) return code;
        ++code;
    }
    return fallback;
}

}  // namespace

// --- text area -------------------------------------------------------------------------------------

bool UITextAreaSetter::ApplyTextArea(Component* component, const char* kind)
{
    // The kind is that of the calling setter, so a button setter given a plain text area applies
    // nothing, not even the area keys. The false result tells the caller to stop too, before it
    // casts the component.
    if (!component || !component->IsKindOf(kind)) return false;
    AreaSetter::Apply(component);
    if (m_node->Has("text_color")) static_cast<UITextArea*>(component)->SetTextColor(ReadColor("text_color").Pack());
    return true;
}

void UITextAreaSetter::Apply(Component* component) { ApplyTextArea(component, kUITextAreaTypeName); }

void UITextAreaSetter::ApplyGeometry()
{
    BasicComponentSetter::ApplyGeometry();
    Component* component = GetComponent();
    // A component that is no text area still gets the basic geometry above.
    if (!component || !component->IsKindOf(kUITextAreaTypeName)) return;
    auto* area = static_cast<UITextArea*>(component);
    const Vesk::Config* node = m_node;
    BMLabel* label = area->GetLabel();
    // "ltext" wins over "text" when both are present and a string table is set. Without a table
    // "text" is used, and if that is absent too the text stays as it was.
    if (node->Has("ltext") && m_strings) area->SetText(m_strings->GetString(node->Get("ltext")->AsString()).CStr());
    else if (node->Has("text")) area->SetText(node->Get("text")->AsString().CStr());
    if (node->Has("font_lines_offset")) label->SetLinesOffset(node->Get("font_lines_offset")->AsInt());
    if (node->Has("padding")) {
        const Vec4f p = ReadVec4("padding");  // left, top, right, bottom
        // The description starts at the left but SetPadding is called with the top first: 10, 20,
        // 30, 40 becomes SetPadding(20, 30, 40, 10).
        area->SetPadding(p.y, p.z, p.w, p.x);
    }
    // A false value does not switch an already multiline label back.
    if (node->Has("multiline") && node->Get("multiline")->AsBool()) label->SetLineMode(2);
    if (node->Has("font_size")) label->SetFontSize(node->Get("font_size")->AsInt());
    if (node->Has("font")) label->SetFont(node->Get("font")->AsString().CStr());
    if (node->Has("text_fit")) {
        // Codes start at 0 here, so "adjust_width" gives 2; the list must keep the order of the
        // fit modes in UITextArea.
        area->SetFitMode(WordCode(node, "text_fit", {"none", "shrink_text", "adjust_width", "shrink_if_overflow"}, 0,
                                  UITextArea::kFitNone));
        area->UpdateTextLayout();
    }
    // Alignment codes start at 1, which leaves 0 for a word that is not listed.
    if (node->Has("text_valign"))
        label->SetVAlign(WordCode(node, "text_valign", {"baseline", "top", "middle", "bottom"}, 1, 0));
    if (node->Has("text_halign")) label->SetHAlign(WordCode(node, "text_halign", {"left", "center", "right"}, 1, 0));
    // The value is an amount added to the text size, not a switch, so 0 still resizes. Text 48
    // high with a value of 12 gives a height of 60. This has to follow the text and font keys,
    // which change the measured size, and the width step below keeps the height set here.
    if (node->Has("set_height_from_text")) {
        const float extra = node->Get("set_height_from_text")->AsFloat();
        area->SetSize(area->GetWidth(), label->GetTextSize().y + extra);
    }
    if (node->Has("set_width_from_text")) {
        const float extra = node->Get("set_width_from_text")->AsFloat();
        area->SetSize(label->GetTextSize().x + extra, area->GetHeight());
    }
}

// --- button, input box, check box ------------------------------------------------------------------

void UITextButtonSetter::Apply(Component* component)
{
    if (!ApplyTextArea(component, kUITextButtonTypeName)) return;
    auto* button = static_cast<UITextButton*>(component);
    if (m_node->Has("image_normal")) button->SetNormalImage(m_node->Get("image_normal")->AsString().CStr());
    if (m_node->Has("image_disabled")) button->SetDisabledImage(m_node->Get("image_disabled")->AsString().CStr());
    if (m_node->Has("image_pressed")) button->SetPressedImage(m_node->Get("image_pressed")->AsString().CStr());
}

void UIInputBoxSetter::Apply(Component* component)
{
    if (!ApplyTextArea(component, kUIInputBoxTypeName)) return;
    auto* box = static_cast<UIInputBox*>(component);
    const Vesk::Config* node = m_node;
    if (node->Has("hint")) box->SetHint(node->Get("hint")->AsString().CStr());
    // An unlisted word gives 0, the same as "text".
    if (node->Has("input_type"))
        box->SetInputType(WordCode(node, "input_type", {"text", "number", "password", "word"}, 0, 0));
    if (node->Has("hint_color") && box->GetHintLabel()) box->GetHintLabel()->SetTextColor(ReadColor("hint_color"));
    if (node->Has("cursor_color")) box->SetCursorColor(ReadColor("cursor_color").Pack());
    if (node->Has("max_length")) box->SetMaxLength(node->Get("max_length")->AsInt());
}

void UICheckBoxSetter::Apply(Component* component)
{
    if (!ApplyTextArea(component, kUICheckBoxTypeName)) return;
    auto* box = static_cast<UICheckBox*>(component);
    const Vesk::Config* node = m_node;
    const Vesk::Config* icons = node->Has("icons") ? node->Get("icons") : nullptr;
    // Needs a list of at least two entries and ignores further ones; a shorter list or a single
    // value leaves the icons unchanged.
    if (icons && icons->IsSequence() && icons->GetSize() >= 2)
        box->SetIcons(icons->ItemAt(0)->AsString().CStr(), icons->ItemAt(1)->AsString().CStr());
    if (node->Has("checked")) {
        box->SetChecked(node->Get("checked")->AsBool());
        box->UpdateEnabledState();
    }
    if (node->Has("icon_label_offset")) box->SetIconLabelOffset(node->Get("icon_label_offset")->AsFloat());
}

}  // namespace Duv
