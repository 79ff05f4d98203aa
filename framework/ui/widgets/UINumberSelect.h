#pragma once
// Picks an integer between a minimum and a maximum: a "-" button, a number
// field and a "+" button side by side. Either end may be shown as a word
// instead of its number; while the field shows a word (or nothing) the
// value is the special value. "UINumberChangedEvent" follows every change
// through the buttons, the field or SetValue with notification.
#include "framework/ui/widgets/UIInputBox.h"

namespace Duv {

using UINumberChangedEvent = NamedUIEvent<kUINumberChangedEvent>;

class UINumberSelect : public UIComponent {
public:
    UINumberSelect(int32_t minimum, int32_t maximum, int32_t value, const char* minimumText, const char* maximumText,
                   int32_t specialValue);
    ~UINumberSelect() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kUINumberSelectTypeName; }
    bool IsFocusable() const override { return true; }
    void UpdateEnabledState() override {}
    void SetSize(float width, float height) override;
    bool OnUIEvent(Component* sender, Vesk::GestureEvent* event) override;

    void SetValue(int32_t value, bool notify);
    int32_t GetValue() const;

    UITextButton* GetMinusButton() const { return m_minus; }
    UITextButton* GetPlusButton() const { return m_plus; }
    UIInputBox* GetField() const { return m_field; }

private:
    // The value clamped by the ends asked for and shown; then the event.
    void Show(int32_t value, bool clampLow, bool clampHigh, bool notify);
    int32_t FieldNumber() const;
    bool FieldShows(const Vesk::String& word) const;

    int32_t m_minimum, m_maximum;
    Vesk::String m_minimumText, m_maximumText;
    int32_t m_special;
    Vesk::RefPtr<UITextButton> m_minus, m_plus;
    Vesk::RefPtr<UIInputBox> m_field;
};

}  // namespace Duv
