#pragma once
// The framework's push button: a text area with normal, pressed and
// disabled background images, text colours per state, press tracking from
// the pointer's drag phases and Enter while it has the focus. It sends
// "UIButtonEvent" when clicked, "UIButtonDetailedEvent" whenever its pressed
// state changes and, when asked to, "UIDisabledButtonEvent" when a disabled
// button is clicked. A sticky button stays pressed (latched) after a click
// until ResetPressed; a latched button ignores presses.
#include "framework/ui/widgets/UITextArea.h"

namespace Vesk {
class Texture;
}

namespace Duv {

using UIButtonEvent = NamedUIEvent<kUIButtonEvent>;
using UIButtonDetailedEvent = NamedUIEvent<kUIButtonDetailedEvent>;
using UIDisabledButtonEvent = NamedUIEvent<kUIDisabledButtonEvent>;

class UITextButton : public UITextArea {
public:
    UITextButton(const char* text, const char* backgroundImage, int32_t fitMode, const char* fontName);
    // (r, g, b, a) is also the normal colour.
    UITextButton(const char* text, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int32_t fitMode, const char* fontName);
    UITextButton(const char* text, int32_t fitMode, const char* fontName);
    UITextButton();
    ~UITextButton() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kUITextButtonTypeName; }
    bool OnUIEvent(Component* sender, Vesk::GestureEvent* event) override;
    void OnHotkey(const HotkeyBinding& hotkey) override;
    void UpdateEnabledState() override;
    // Also the normal text colour.
    void SetTextColorRGBA(uint8_t r, uint8_t g, uint8_t b, uint8_t a) override;
    void SetTextColor(uint32_t packed) override;
    // Run just before a click is announced (no button of this program
    // needs it: the default does nothing).
    virtual void OnPressed() {}

    void SetNormalImage(const char* imageName);
    void SetNormalImage(const char* imageName, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    void SetPressedImage(const char* imageName);
    void SetDisabledImage(const char* imageName);
    void SetDisabledImage(const char* imageName, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    void SetPressedTextColor(uint32_t packed);
    // A colour background with that normal colour.
    void SetNormalColor(const Color4& color);
    const Color4& GetNormalColor() const { return m_normalColor; }
    void SetReportsDisabledClicks();
    void ResetPressed();
    // Shows the pressed look for a while, then the normal one again.
    void FlashPressed(float ms);
    bool Update(float elapsedMs) override;
    // The click without a pointer (Enter, a "push" hotkey); also when disabled.
    void Push();
    // The named hotkey pushes the button.
    void BindHotkey(const char* hotkeyName);

    bool IsPressed() const { return m_pressed; }
    bool IsLatched() const { return m_latched; }
    bool IsMovedAway() const { return m_movedAway; }
    void SetMoveThreshold(float units) { m_moveThreshold = units; }

    // Owners set these after construction. A sticky button stays pressed
    // after a click until ResetPressed; release anywhere clicks wherever the
    // press ends; cancel on move drops a press dragged beyond the threshold.
    bool sticky = false;
    bool releaseAnywhere = false;
    bool cancelOnMove = false;
    Vesk::Texture* GetNormalImage() const { return m_normalImage; }
    Vesk::Texture* GetPressedImage() const { return m_pressedImage; }
    Vesk::Texture* GetDisabledImage() const { return m_disabledImage; }

private:
    void Start();
    // The colour becomes the label's without changing the normal text colour.
    void ShowTextColor(uint32_t packed);
    bool OnPointer(Vesk::GestureEvent* event, bool enabled);

    Color4 m_normalColor;
    uint32_t m_normalTextColor = 0;
    uint32_t m_pressedTextColor = 0;
    uint32_t m_disabledTextColor = 0;
    Vesk::RefPtr<Vesk::Texture> m_normalImage, m_pressedImage, m_disabledImage;
    bool m_pressed = false;
    float m_flashMs = 0;
    bool m_latched = false;
    bool m_reportsDisabled = false;
    bool m_movedAway = false;
    Vec2f m_pressPoint;
    float m_moveThreshold = 20.0f;
    Vesk::RefPtr<UIButtonEvent> m_clickEvent;
    Vesk::RefPtr<UIButtonDetailedEvent> m_detailedEvent;
    Vesk::RefPtr<UIDisabledButtonEvent> m_disabledEvent;
};

// Each byte doubled, capped at 255: the pressed or focused look.
Color4 Brighter(const Color4& color);
// The grey of a disabled widget's colour background.
inline constexpr Color4 kDisabledGrey{100, 100, 100, 255};

}  // namespace Duv
