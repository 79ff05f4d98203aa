#pragma once
// The description setters of the text widgets. Each applies its class's
// keys only to a component of that kind (or a kind derived from it).
#include "framework/ui/loader/AreaSetter.h"

namespace Duv {

// First phase: the area keys, "text_color". Second phase: the basic
// geometry, then "ltext" (with a string table) or "text",
// "font_lines_offset", "padding", "multiline", "font_size", "font",
// "text_fit", "text_valign", "text_halign", "set_height_from_text",
// "set_width_from_text".
class UITextAreaSetter : public AreaSetter {
public:
    explicit UITextAreaSetter(Vesk::Config* node) : AreaSetter(node) {}
    void Apply(Component* component) override;
    void ApplyGeometry() override;

protected:
    // The first phase of the text area for a component of the kind.
    bool ApplyTextArea(Component* component, const char* kind);
};

// "image_normal", "image_disabled", "image_pressed".
class UITextButtonSetter : public UITextAreaSetter {
public:
    explicit UITextButtonSetter(Vesk::Config* node) : UITextAreaSetter(node) {}
    void Apply(Component* component) override;
};

// "hint", "input_type", "hint_color", "cursor_color", "max_length".
class UIInputBoxSetter : public UITextAreaSetter {
public:
    explicit UIInputBoxSetter(Vesk::Config* node) : UITextAreaSetter(node) {}
    void Apply(Component* component) override;
};

// "icons", "checked", "icon_label_offset".
class UICheckBoxSetter : public UITextAreaSetter {
public:
    explicit UICheckBoxSetter(Vesk::Config* node) : UITextAreaSetter(node) {}
    void Apply(Component* component) override;
};

}  // namespace Duv
