/*
 * Asks whether to keep a changed window mode, and goes back to the old one unless the player
 * agrees in time. Update runs the countdown, OnUIEvent handles the two buttons, and Close covers
 * the other ways out. They share m_answered, which each path sets before it closes the window, so
 * that one dialog leads to at most one outcome: kept, reverted or dismissed. Keeping copies the
 * current window options over the old ones before the game is told.
 */
#include "game/app/ResolutionChangedDialog.h"

#include "engine/app/options/Options.h"
#include "framework/ui/core/Label.h"
#include "framework/ui/widgets/UITextArea.h"
#include "framework/ui/widgets/UITextButton.h"
#include "game/app/Game.h"
#include "game/screens/menu/MenuDialogs.h"
#include "game/table/widgets/Sounds.h"

namespace Zov {

// The array has one address for the whole program. IsKindOf compares that address, not the text,
// so callers must pass this very constant.
const char kResolutionChangedDialogTypeName[] = "ResolutionChangedDialog";

namespace {

constexpr int32_t kLeftAligned = 1;
constexpr int32_t kMultiline = 2;

Vesk::RefPtr<Duv::StringManager> CommonStrings()
{
    Game* game = Game::Get();
    return game ? game->GetCommonStrings() : nullptr;
}

// Without a game or its string table the key itself is shown, so the dialog can still be built.
Vesk::String Text(const char* key)
{
    Vesk::RefPtr<Duv::StringManager> common = CommonStrings();
    return common ? common->GetString(key) : Vesk::String(key);
}

void PlayButtonSound()
{
    if (Sounds* sounds = Sounds::Get()) sounds->PlayButtonSound();
}

void StyleButton(Duv::UITextButton& button, float paddingRight)
{
    StyleMenuButton(&button);
    button.SetFitMode(Duv::UITextArea::kFitShrinkIfOverflow);
    button.SetPadding(20, paddingRight, 30, 30);
    button.GetLabel()->SetFontSize(37);
}

}  // namespace

ResolutionChangedDialog::ResolutionChangedDialog() : Duv::UIConfirmDialogText("")
{
    SetName("resolution_dialog");
    StyleMenuWindow(*this);
    Duv::UITextArea* message = GetTextArea();
    message->SetFitMode(Duv::UITextArea::kFitShrinkIfOverflow);
    message->GetLabel()->SetFontSize(40);
    message->GetLabel()->SetLineMode(kMultiline);
    message->GetLabel()->SetHAlign(kLeftAligned);
    message->SetText(Text("resolution_text").CStr());
    GetKeepButton()->SetName("resolution_keep");
    GetKeepButton()->SetText(Text("resolution_keep").CStr());
    GetRevertButton()->SetName("resolution_revert");
    StyleButton(*GetKeepButton(), 30);
    StyleButton(*GetRevertButton(), 40);
    GetRevertButton()->GetLabel()->SetHAlign(kLeftAligned);
    // The revert button gets its first text here, from the starting 12001 ms, which reads as 12
    // seconds.
    UpdateCountdownText();
}

ResolutionChangedDialog::~ResolutionChangedDialog() = default;

bool ResolutionChangedDialog::IsKindOf(const char* typeName) const
{
    return typeName == kResolutionChangedDialogTypeName || Duv::UIConfirmDialogText::IsKindOf(typeName);
}

// The buttons hang from the bottom corners and the text fills the space above. At 1000 by 600 the
// text is 780 by 340 and ends at y = 395, and the buttons start at y = 400, at x = 110 and x =
// 590. Below a width of 820 the two buttons would overlap.
void ResolutionChangedDialog::SetSize(float width, float height)
{
    Duv::UIConfirmDialogText::SetSize(width, height);
    GetTextArea()->SetPosition(110, 55);
    GetTextArea()->SetSize(width - 220, height - 40 - 220);
    GetKeepButton()->SetPosition(width - 300 - 110, height - 90 - 110);
    GetKeepButton()->SetSize(300, 120);
    GetRevertButton()->SetPosition(110, height - 90 - 110);
    GetRevertButton()->SetSize(300, 120);
    // The frame's picture at the game's UI scale; the window keeps its size.
    Game* game = Game::Get();
    const float scale = game ? game->GetUIScale() : 1.0f;
    GetContentArea()->SetSourceScale(scale, scale);
}

void ResolutionChangedDialog::UpdateCountdownText()
{
    Vesk::RefPtr<Duv::StringManager> common = CommonStrings();
    // Whole seconds, rounded towards zero: 11984 ms shows 11, and anything from 999 down to -999
    // shows 0.
    const int seconds = int(m_remaining / 1000);
    GetRevertButton()->SetText(
        (common ? common->GetString("resolution_revert", seconds) : Vesk::String("resolution_revert")).CStr());
}

bool ResolutionChangedDialog::Update(float elapsedMs)
{
    if (!m_answered) {
        // The fraction of a millisecond is dropped in each update: 12001 - 16.7 is stored as
        // 11984. The revert needs a stored value below zero, so at exactly 0 the question is still
        // open.
        m_remaining = int64_t(float(m_remaining) - elapsedMs);
        UpdateCountdownText();
        if (m_remaining < 0) {
            // Set before Close, which would otherwise revert a second time.
            m_answered = true;
            Revert();
            Close(true);
        }
    }
    return Duv::UIConfirmDialogText::Update(elapsedMs);
}

bool ResolutionChangedDialog::OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event)
{
    if (event && event->GetTypeName() == Duv::kUIButtonEvent && !m_answered) {
        if (sender == GetRevertButton()) {
            PlayButtonSound();
            m_answered = true;
            Close(true);
            Revert();
            return true;
        }
        if (sender == GetKeepButton()) {
            PlayButtonSound();
            m_answered = true;
            // The options are saved as the old mode before the game hears of the choice.
            SaveWindowModeAsOld();
            Close(true);
            if (Game* game = Game::Get()) game->OnWindowModeKept();
            return true;
        }
    }
    return Duv::UIConfirmDialogText::OnUIEvent(sender, event);
}

// Reverts only when nobody answered before the call. The flag is read first and set before the
// base class closes, so a nested call or a later update finds the question answered and does not
// revert again.
void ResolutionChangedDialog::Close(bool animated)
{
    const bool answered = m_answered;
    m_answered = true;
    Duv::UIConfirmDialogText::Close(animated);
    if (!answered) Revert();
}

// Marks the question as answered before closing, so the mode stays as it is: neither saved as old
// nor reverted.
void ResolutionChangedDialog::Dismiss()
{
    if (m_answered) return;
    m_answered = true;
    Close(true);
}

void ResolutionChangedDialog::SaveWindowModeAsOld()
{
    Game* game = Game::Get();
    Vesk::Options* options = game ? game->GetOptions() : nullptr;
    if (!options) return;
    // The defaults 1024, 768 and true stand in for options that were never set.
    options->SetInt("old_w_wide", options->GetInt("w_wide", 1024));
    options->SetInt("old_w_height", options->GetInt("w_height", 768));
    options->SetBool("old_fullscreen", options->GetBool("fullscreen", true));
    options->Save();
}

void ResolutionChangedDialog::Revert()
{
    if (Game* game = Game::Get()) game->RevertWindowMode();
}

}  // namespace Zov
