/*
 * Provides text lookup in the game's string table and two dialogs built on Dialog: a notice with a
 * single OK, and a question with a yes and a no button. Both dialogs put a dimmer behind
 * themselves in Show and take it away in Hide, so the two calls belong together. Both bind their
 * buttons to hotkeys in RefreshControls.
 */
#include "game/table/dialogs/InfoDialogs.h"

#include <algorithm>

#include "engine/core/StringManager.h"
#include "framework/app/game/Game.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/core/Button.h"
#include "game/rules/player/Player.h"
#include "game/session/session/InfoDialog.h"
#include "game/session/trace/LogMarkup.h"
#include "game/table/scene/FramedText.h"
#include "game/table/widgets/Label.h"
#include "game/table/widgets/PlayerNames.h"

namespace Zov {

namespace {

// The button is made tappable before the hotkey manager is looked up, so it still answers taps
// when there is no manager.
void BindHotkey(Duv::Area* button, const char* key, bool focusTarget = false)
{
    button->SetTapIgnored(false);
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    if (!hotkeys) return;
    hotkeys->AddHotkeyComponent(button, Duv::GetCurrentScene());
    hotkeys->BindHotkeyTap(key, button, Duv::GetCurrentScene());
    // Reached by the arrow keys too, with no hint of its own.
    if (focusTarget) hotkeys->AddFocusTarget(Vesk::String(""), button, Duv::GetCurrentScene(), 1000);
}

}  // namespace

// Without a game or its string table the key itself is returned, so the caller has something to
// show.
Vesk::String GameStringsText(const char* key)
{
    Duv::Game* game = Duv::Game::Get();
    Vesk::RefPtr<Duv::StringManager> strings = game ? game->GetStringTable("gameStrings") : nullptr;
    return strings ? strings->GetString(key) : Vesk::String(key);
}

Vesk::String GameStringsText(const char* key, const Player* player, int number, int number1)
{
    Duv::Game* game = Duv::Game::Get();
    Vesk::RefPtr<Duv::StringManager> strings = game ? game->GetStringTable("gameStrings") : nullptr;
    // The fallback leaves the player out: a key with the numbers 3 and 4 becomes the key followed
    // by "3 4".
    if (!strings) return Vesk::String::Format("%s %d %d", key, number, number1);
    const Vesk::TextPlayer who =
        AsTextPlayer(player);
    const Vesk::String none;
    return strings->GetString(key, who, {}, {}, {}, {}, number, number1, 0, 0, 0, 0, 0, 0, 0, none, none, none, none,
                              false, false, false, false, {}, {});
}

// --- information ---------------------------------------------------------------------------------

BasicInfoDialog::BasicInfoDialog(const char* title, float width, float height)
{
    SetSize(width, height);
    m_minimise->SetVisible(false);
    if (title && *title) SetTitle(title, true);
    // SetText measures against this button, so it has to exist before any text is set.
    m_ok = MakeCaptionButton(kRoundButton, CommonText("ok").CStr(), 300, 123);
    m_ok->SetName("ok");
    AddChildAt(m_ok, width / 2, height - 20);
    SetDrawLayer(7);
    SetAnimLayer(7);
}

BasicInfoDialog::~BasicInfoDialog() = default;

Duv::Area* BasicInfoDialog::AddTextFrame(const Vesk::String& text, float width)
{
    // The frame, text and padding, stays within the width the dialog has for it.
    const ActionFrame look = CreateActionFrame(text, width, false, false, 0.0f);
    // Padding on both sides and 10 more come off the width: 600 with a padding of 20 leaves 550
    // for the text. The floor of 1 keeps the width positive when the padding uses up all the room.
    const FramedText made = MakeFramedText(look, std::max(width - 2 * look.padding - 10.0f, 1.0f), "text_frame");
    AddChild(made.frame);
    return made.frame;
}

void BasicInfoDialog::SetText(const char* text)
{
    Dialog::SetText(text);
    // The text box reaches the dialog's foot, where the OK stands: a long
    // text shrinks to end above it instead of running under it.
    Label* label = GetTextLabel();
    if (!label) return;
    const float okTop = m_ok->GetY() - m_ok->GetHeight() / 2;
    // In a dialog 800 high the button's centre is at 780 and, being 123 high, its top at 718.5, so
    // the text has to end at 688.5. The label keeps at least 50 even if it starts lower than that
    // allows.
    label->SetSize(label->GetWidth(), std::max(50.0f, okTop - 30 - label->GetY()));
}

void BasicInfoDialog::Show()
{
    ShowDimmer(m_dimmerLayer, m_dimmerAlpha, m_fadeIn);
    Dialog::Show();
}

void BasicInfoDialog::Hide(bool remove)
{
    HideDimmer(m_fadeOut);
    Dialog::Hide(remove);
}

void BasicInfoDialog::RefreshControls()
{
    BindHotkey(m_ok, "ok");
    Dialog::RefreshControls();
}

bool BasicInfoDialog::OnGesture(Duv::Component* sender, Vesk::GestureEvent* event)
{
    DialogHost& host = GetDialogHost();
    const bool tap = event && event->GetTypeName() == Vesk::kTapGestureEvent;
    // While the tutorial waits for a tap, OK does not close the dialog; the gesture goes to the
    // base class instead.
    if (host.IsTutorialWaitingForTap()) return Dialog::OnGesture(sender, event);
    if (sender == m_ok.Get() && tap) {
        CloseWithOk();
        return true;
    }
    return Dialog::OnGesture(sender, event);
}

// --- confirmation --------------------------------------------------------------------------------

GameConfirmDialog::GameConfirmDialog(const char* command, const char* titleKey, const char* textKey,
                                     const char* confirmKey, const char* cancelKey)
    : m_command(command ? command : "")
{
    // A provisional size, giving the text a box of 1240 by 840 to be laid out and shrunk in. The
    // final height follows from the measured text.
    SetSize(1400, 1000);
    Vesk::RefPtr<Label> text(new Label(GameStringsText(textKey).CStr(), 80, 80, kStyleBasic, GetWidth() - 160, 50));
    text->SetSize(text->GetWidth(), GetHeight() - 160);
    text->SetShrinkToFit(true);
    text->SetName("text");
    AddChild(text);
    // Measured after shrinking is switched on, so a long text counts at its reduced size; the
    // label is then cut down to that height.
    const float textHeight = text->GetTextSize().y;
    text->SetSize(text->GetWidth(), textHeight);
    text->UpdateTextLayout();
    m_text = text;
    // The final height must stand before the buttons are added, as they are placed on the dialog's
    // lower edge. A text 300 high gives a dialog 480 high.
    SetSize(1400, textHeight + 80 + 100);
    m_cancel = MakeCaptionButton(kRoundButton, GameStringsText(cancelKey).CStr(), 500, 123);
    m_cancel->SetName("no");
    AddChildAt(m_cancel, GetWidth() * 0.25f, GetHeight());
    m_confirm = MakeCaptionButton(kRoundButton, GameStringsText(confirmKey).CStr(), 500, 123);
    m_confirm->SetName("yes");
    AddChildAt(m_confirm, GetWidth() * 0.75f, GetHeight());
    m_minimise->SetVisible(false);
    // Both buttons must exist by now, because BindHotkey uses them without a null check.
    RefreshControls();
}

GameConfirmDialog::~GameConfirmDialog()
{
    m_cancel.Reset();
    m_confirm.Reset();
}

void GameConfirmDialog::Show()
{
    ShowDimmer(6, 0.7f, 0.5f);
    Dialog::Show();
    // Lifts the dialog and its children to layer 7, above the dimmer on layer 6.
    SetLayersRecursive(7);
}

void GameConfirmDialog::Hide(bool remove)
{
    HideDimmer(0.5f);
    Dialog::Hide(remove);
}

void GameConfirmDialog::RefreshControls()
{
    // Yes and no are both focus targets, so the arrow keys can move between them.
    BindHotkey(m_confirm, "yes", true);
    BindHotkey(m_cancel, "no", true);
    Dialog::RefreshControls();
}

}  // namespace Zov
