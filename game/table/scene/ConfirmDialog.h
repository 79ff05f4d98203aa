#pragma once
// The game's yes/no question window (a framed window): a message, a yes and a no button and,
// when asked, a close button. The owner shows it, hands it the gestures on
// its parts and reads the answer; a single "ok" button mode closes on its tap.
#include <functional>

#include "engine/core/String.h"
#include "game/table/widgets/Window.h"

namespace Zov {

class ButtonRound;
class Label;

extern const char kConfirmDialogTypeName[];

class ConfirmDialog : public Window {
public:
    enum Answer : int { Yes = 0, No = 1, Closed = 2 };
    // Texts of the "common" table by key.
    using TextLookup = std::function<Vesk::String(const char* key)>;

    ConfirmDialog(const char* hotkeyName, float width, float height, const char* keyPrefix, bool withCloseButton,
                  const TextLookup& text = nullptr, float screenWidth = 2048.0f);
    ~ConfirmDialog() override;

    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kConfirmDialogTypeName || Window::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kConfirmDialogTypeName; }

    // The message shown literally, or the text of a key.
    void SetText(const char* text);
    void SetTextKey(const char* key);
    void SetSingleButton(bool single);
    virtual bool OnButtonTap(Duv::Component* component, const Vesk::GestureEvent& event);
    // Registers the buttons with the hotkeys of the scene that shows it.
    void RegisterHotkeys(Vesk::BaseScene* scene);

    void Show();
    void Hide();
    bool IsShown() const { return m_shown; }
    int GetAnswer() const { return m_answer; }
    ButtonRound* GetYesButton() const { return m_yes.Get(); }
    ButtonRound* GetNoButton() const { return m_no.Get(); }
    Duv::Area* GetCloseButton() const { return m_close.Get(); }
    Label* GetMessageLabel() const { return m_message.Get(); }
    // True when the component is the dialog or lies inside it.
    bool Holds(const Duv::Component* component) const;

private:
    TextLookup m_text;
    Vesk::String m_hotkeyName;
    Vesk::String m_textKey;
    bool m_shown = false;
    int m_answer = Closed;
    Vesk::RefPtr<Label> m_message;
    Vesk::RefPtr<ButtonRound> m_yes, m_no;
    Vesk::RefPtr<Duv::Area> m_close;
    float m_width, m_height;
    bool m_single = false;
};

}  // namespace Zov
