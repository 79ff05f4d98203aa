#pragma once
// A notice the table shows over the board: a framed text with a close
// button. The table shows one at a time from its queue; a hidden notice
// fades out and removes itself when its animations end.
#include "engine/core/String.h"
#include "framework/ui/core/Area.h"

namespace Zov {

class Button;
class Label;

class TableNotification : public Duv::Area {
public:
    static constexpr float kWidth = 760.0f, kHeight = 190.0f;
    static constexpr float kFadeSeconds = 0.4f;

    // The text is the game's own mark-up.
    explicit TableNotification(const Vesk::String& text);
    ~TableNotification() override;

    // Fades in where it stands, taking taps.
    void Show();
    // Fades out and leaves its parent when the fade ends; takes no more taps.
    void Hide();
    bool IsShown() const { return m_shown; }
    // A shown notice takes taps again (after the table's gestures were taken away).
    void TakeTaps();

    Button* GetCloseButton() const { return m_close.Get(); }
    Label* GetTextLabel() const { return m_text.Get(); }

private:
    Vesk::RefPtr<Button> m_close;
    Vesk::RefPtr<Label> m_text;
    bool m_shown = false;
};

}  // namespace Zov
