#pragma once
// The single-field text editor: a text area with a hint shown while it is
// empty, a blinking cursor, an optional small button at its right end
// (usually "clear"), a maximum length and an input type. While it has the
// focus it receives typed text: the platform's text input holds the text
// being edited, and the box mirrors it and writes its own changes back.
// Typed text is always shown literally, never read as mark-up.
// It sends "UIInputChangeEvent" when its text changed, "UIInputCursorEvent"
// when a tap placed the cursor and "UIInputSubmitEvent" on Enter.
#include "framework/ui/widgets/UITextButton.h"

namespace Duv {

using UIInputChangeEvent = NamedUIEvent<kUIInputChangeEvent>;
using UIInputCursorEvent = NamedUIEvent<kUIInputCursorEvent>;
using UIInputSubmitEvent = NamedUIEvent<kUIInputSubmitEvent>;

class UIInputBox : public UITextArea {
public:
    enum InputType : int32_t { kInputText = 0, kInputNumber = 1, kInputPassword = 2, kInputWord = 3 };
    // Codes of typed input: the platform's text changed, editing keys.
    enum KeyCode : int32_t {
        kKeyTextChanged = 225,
        kKeyBackspace = 8,
        kKeyTab = 9,
        kKeyEnterCode = 13,
        kKeyEnterAlt = 30,
        kKeyDeleteCode = 46,
    };

    UIInputBox(const char* hint, const char* backgroundImage, int32_t fitMode, const char* fontName);
    // (r, g, b, a) is also the normal colour.
    UIInputBox(const char* hint, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int32_t fitMode, const char* fontName);
    UIInputBox(const char* hint, int32_t fitMode, const char* fontName);
    UIInputBox();
    ~UIInputBox() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kUIInputBoxTypeName; }
    void SetSize(float width, float height) override;
    void UpdateTextLayout() override;
    void UpdateEnabledState() override;
    void OnHotkey(const HotkeyBinding& hotkey) override;
    bool IsFocusable() const override { return true; }
    bool OnUIEvent(Component* sender, Vesk::GestureEvent* event) override;
    void OnKeyInput(int32_t key, const char* text, int32_t length) override;
    // Places the side button and widens the right padding for it.
    virtual void LayoutEditField();

    void SetHint(const char* text);
    // The background colour and the normal colour.
    void SetColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    void SetCursorColor(uint32_t packed);
    void AddSideButton(const char* text, const char* imageName, int32_t backgroundKind, float margin);
    void AddSideButton(const char* text, uint8_t r, uint8_t g, uint8_t b, uint8_t a, float margin);
    // Empty text, cursor 0, "UIInputChangeEvent"; the platform's too.
    void Clear();
    // The cursor from a point in the text label's space.
    void SetCursorFromPoint(float x, float y);
    void SyncPlatformText();

    int32_t GetCursor() const { return m_cursor; }
    void SetCursor(int32_t cursor) { m_cursor = cursor; }
    void SetNoOverflow(bool on) { m_noOverflow = on; }
    bool IsNoOverflow() const { return m_noOverflow; }
    void SetMaxLength(int32_t length) { m_maxLength = length; }
    int32_t GetMaxLength() const { return m_maxLength; }
    void SetInputType(int32_t type) { m_inputType = type; }
    int32_t GetInputType() const { return m_inputType; }
    BMLabel* GetHintLabel() const { return m_hint; }
    Area* GetCursorArea() const { return m_cursorArea; }
    UITextButton* GetSideButton() const { return m_sideButton; }
    const Color4& GetNormalColor() const { return m_normalColor; }
    float GetBlinkPeriod() const { return m_blinkPeriod; }

    // The side button shows only while the box is in focus.
    bool sideButtonOnlyInFocus = false;

private:
    void Start(const char* hint);
    void AttachSideButton(UITextButton* button, float margin);
    void PlaceSideButton(float width, float height);
    // The character at the index goes; false when there is none.
    bool RemoveCharacter(int32_t index);
    void SendCursorToPlatform();
    void PlaceCursor();
    void StartBlinking();

    int32_t m_cursor = 0;
    bool m_noOverflow = true;
    int32_t m_maxLength = -1;
    Vesk::String m_hintText;
    Vesk::RefPtr<BMLabel> m_hint;
    int32_t m_inputType = kInputText;
    Color4 m_normalColor;
    Vesk::RefPtr<UITextButton> m_sideButton;
    float m_sideMargin = 0;
    Vesk::RefPtr<UIInputCursorEvent> m_cursorEvent;
    Vesk::RefPtr<UIInputSubmitEvent> m_submitEvent;
    Vesk::RefPtr<UIInputChangeEvent> m_changeEvent;
    Vesk::RefPtr<Area> m_cursorArea;
    float m_blinkPeriod = 0.7f;
};

}  // namespace Duv
