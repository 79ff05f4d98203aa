#pragma once
// A small message box outside the table's dialogs: a text and one OK
// button, made once by its scene and shown and hidden as often as needed.
// While shown it takes every gesture but mouse-over, so nothing behind it
// gets input; hidden it takes none and stays in the tree.
#include "game/table/widgets/Window.h"

namespace Duv {
class Scene;
}

namespace Vesk {
class GestureEvent;
}

namespace Zov {

class ButtonRound;
class Label;

class SimplePopupMessage : public Window {
public:
    SimplePopupMessage(Duv::Scene* scene, const char* text, float width, float height);
    ~SimplePopupMessage() override;

    // True when the gesture was the popup's (it is then handled).
    virtual bool OnGesture(Duv::Component* sender, Vesk::GestureEvent* event);
    virtual void Show();
    virtual void Hide();

    void SetText(const char* text);
    bool IsShown() const { return m_shown; }
    ButtonRound* GetOkButton() const { return m_ok; }
    Label* GetTextLabel() const { return m_text; }

private:
    ButtonRound* m_ok = nullptr;
    Vesk::RefPtr<Label> m_text;
    bool m_shown = false;
    Duv::Scene* m_scene;
};

}  // namespace Zov
