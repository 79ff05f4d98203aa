#pragma once
// The dialog that tells the player something and waits for OK (over a
// dimmed table), and the yes/no question the table asks before an action
// that cannot be undone.
#include "game/table/dialogs/Dialog.h"

namespace Zov {

class InfoDialog;
class Player;

// Where an info dialog shows a card: its left, its top and the height it is
// drawn at; and the size of the dialogs that tell a result beside it.
// The card stands out over the dialog's left edge.
inline constexpr float kInfoCardX = -100, kInfoCardY = 80, kInfoCardHeight = 720;
inline constexpr float kResultDialogWidth = 1400, kResultDialogHeight = 880;

class BasicInfoDialog : public Dialog {
public:
    BasicInfoDialog(const char* title, float width, float height);
    ~BasicInfoDialog() override;

    void Show() override;
    void Hide(bool remove) override;
    void RefreshControls() override;
    bool OnGesture(Duv::Component* sender, Vesk::GestureEvent* event) override;

    // A text box in the action frame's look, as wide as asked, added to the
    // dialog; the caller places it.
    Duv::Area* AddTextFrame(const Vesk::String& text, float width);

    Duv::Area* GetOkButton() const override { return m_ok; }
    // The dialog's text, ending above the OK.
    void SetText(const char* text);
    void SetDimmer(int32_t layer, float alpha) { m_dimmerLayer = layer, m_dimmerAlpha = alpha; }

private:
    Vesk::RefPtr<Duv::Area> m_ok;
    int32_t m_dimmerLayer = 5;
    float m_dimmerAlpha = 0.25f;
    float m_fadeIn = 0.5f, m_fadeOut = 0.5f;
};

class GameConfirmDialog : public Dialog {
public:
    // The keys are of the "gameStrings" table; the title key is not shown.
    GameConfirmDialog(const char* command, const char* titleKey, const char* textKey, const char* confirmKey,
                      const char* cancelKey);
    ~GameConfirmDialog() override;

    void Show() override;
    void Hide(bool remove) override;
    void RefreshControls() override;

    const Vesk::String& GetCommand() const { return m_command; }
    Duv::Area* GetConfirmButton() const { return m_confirm; }
    Duv::Area* GetCancelButton() const { return m_cancel; }

private:
    Vesk::String m_command;
    Vesk::RefPtr<Duv::Area> m_confirm;
    Vesk::RefPtr<Duv::Area> m_cancel;
};

// The text of a key of the "gameStrings" table; the key itself without one.
Vesk::String GameStringsText(const char* key);
// The same with a player ([p], his name escaped; none: empty) and numbers ([n], [n1]).
Vesk::String GameStringsText(const char* key, const Player* player, int number = 0, int number1 = 0);

}  // namespace Zov
