#pragma once
// A text area with a pair of icons in front of its text that toggles its
// checked state when clicked (pressed and released over it) and then sends
// "UICheckBoxEvent".
#include "framework/ui/widgets/UITextArea.h"

namespace Duv {

using UICheckBoxEvent = NamedUIEvent<kUICheckBoxEvent>;

class UICheckBox : public UITextArea {
public:
    UICheckBox(const char* text, int32_t fitMode, const char* fontName);
    UICheckBox();
    ~UICheckBox() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kUICheckBoxTypeName; }
    bool OnUIEvent(Component* sender, Vesk::GestureEvent* event) override;
    void UpdateTextLayout() override;
    void UpdateEnabledState() override;

    // Made once; later calls replace their images.
    void SetIcons(const char* uncheckedImage, const char* checkedImage);
    void SetChecked(bool checked) { m_checked = checked; }
    bool IsChecked() const { return m_checked; }
    bool IsPressed() const { return m_pressed; }
    void SetIconLabelOffset(float offset) { m_iconOffset = offset; }
    Area* GetUncheckedIcon() const { return m_unchecked; }
    Area* GetCheckedIcon() const { return m_checkedIcon; }

private:
    void Start();

    bool m_pressed = false;
    bool m_checked = false;
    Vesk::RefPtr<Area> m_unchecked, m_checkedIcon;
    float m_iconOffset = 0;
    Vesk::RefPtr<UICheckBoxEvent> m_event;
};

}  // namespace Duv
