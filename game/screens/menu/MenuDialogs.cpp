/*
 * Gives the menu's windows and buttons one common look and builds a yes/no question, a notice with
 * a single button, the profiles button and a chooser of known accounts on top of it. Constructors
 * fill in texts and styles, while SetSize places the parts, so a dialog has to be sized before it
 * is laid out. Captions come from the screen host's common strings, and without a host the key
 * itself is shown. The chooser keeps one list of names, which fills the rows and turns the
 * selected index back into a name.
 */
#include "game/screens/menu/MenuDialogs.h"

#include <algorithm>

#include "engine/core/Config.h"
#include "framework/app/game/Game.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/app/scenes/Scene.h"
#include "framework/ui/core/Button.h"
#include "framework/ui/core/Label.h"
#include "framework/ui/lists/UIScrollList.h"
#include "framework/ui/widgets/UITextArea.h"
#include "framework/ui/widgets/UITextButton.h"
#include "game/screens/ScreenHost.h"
#include "game/table/widgets/Label.h"
#include "game/table/widgets/Sounds.h"
#include "game/table/widgets/Window.h"

namespace Zov {

namespace {

constexpr int32_t kShrinkIfOverflow = 3;

// The text of a "common" key as it stands (no functions expanded).
Vesk::String RawText(const char* key)
{
    ScreenHost* host = ScreenHost::Get();
    Vesk::RefPtr<Duv::StringManager> strings = host ? host->GetCommonStrings() : nullptr;
    return strings ? strings->Lookup(key) : Vesk::String(key);
}

// Unlike RawText, this goes through the host's CommonText, which takes arguments for the text.
Vesk::String FormattedText(const char* key, const std::vector<Vesk::String>& args = {})
{
    ScreenHost* host = ScreenHost::Get();
    return host ? host->CommonText(key, args) : Vesk::String(key);
}

// Ignores any scale set on the component.
float PlainBottom(const Duv::Component* c) { return c->GetY() + c->GetHeight(); }

}  // namespace

void StyleMenuWindow(Duv::UIWindow& window)
{
    Duv::Area* frame = window.GetContentArea();
    frame->SetTexture(Duv::LoadImage(kWindowFrameImage));
    // Its corners keep their size: stretched whole, the frame's border grew wider than the
    // margins of the window's text and buttons, which then stood on the dark wood.
    frame->SetKind(Duv::kBackgroundNinePatch);
    // Cuts the picture into thirds each way: one 300 wide is split at 100 and 200, and the middle
    // part takes up the stretching.
    frame->SetSplits(1.0f / 3, 2.0f / 3, 1.0f / 3, 2.0f / 3);
    frame->SetMaxBorderSize(kWindowBorderLimit);
    frame->SetColor(255, 255, 255, 255);
    // The picture as it is: the dialog's own grey tinted its paper.
    frame->SetAreaColor({255, 255, 255, 255});
}

// Null is accepted, so callers need not check that a window has the button.
void StyleMenuButton(Duv::UITextButton* button)
{
    if (!button) return;
    // The window's buttons are made without a picture: the frames show only once the kind is one.
    button->SetKind(Duv::kBackgroundThreePatch);
    button->SetSplits(1.0f / 3, 2.0f / 3, 1.0f / 3, 2.0f / 3);
    button->SetNormalImage("common/frames/normal_but.png");
    button->SetPressedImage("common/frames/normal_but_pressed.png");
    button->SetDisabledImage("common/frames/normal_but_dis.png");
    button->SetTextColorRGBA(236, 221, 192, 255);
    button->SetFitMode(Duv::UITextArea::kFitShrinkText);
    button->SetPadding(30, 30, 30, 20);
}

// --- the quit question -------------------------------------------------------------------------

ExitDialog::ExitDialog() : ExitDialog("exit_dialog", false, 2)
{
    // Reported here and not in the shared constructor, so a dialog derived from this one is not
    // counted as a quit question.
    if (ScreenHost* host = ScreenHost::Get()) host->ReportUsage("XD");
}

// Shared with ChineseChatNotif. The flag decides whether the text is taken as it stands or
// formatted by the host.
ExitDialog::ExitDialog(const char* textKey, bool formatted, int32_t alignment)
    : Duv::UIConfirmDialogText((formatted ? FormattedText(textKey) : RawText(textKey)).CStr())
{
    SetName("exit_dialog");
    StyleMenuWindow(*this);
    GetTextArea()->SetFitMode(kShrinkIfOverflow);
    GetTextArea()->GetLabel()->SetFontSize(40);
    GetTextArea()->GetLabel()->SetLineMode(2);
    GetTextArea()->GetLabel()->SetHAlign(alignment);
    GetSubmitButton()->SetText(RawText("dialog_yes").CStr());
    GetCancelButton()->SetText(RawText("dialog_no").CStr());
    StyleMenuButton(GetSubmitButton());
    StyleMenuButton(GetCancelButton());
    // The hotkey is bound to the scene that is current now, so the dialog should be created while
    // its own scene is showing.
    if (Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager())
        hotkeys->BindHotkeyTap("confirm", GetSubmitButton(), Duv::GetCurrentScene());
}

// The margins are fixed and the text takes the rest. At 1000 x 600 the text spans 110 to 890
// across and 55 to 395 down, and the buttons start at 400, with "yes" ending at 890 and "no"
// starting at 110.
void ExitDialog::SetSize(float width, float height)
{
    Duv::UIConfirmDialogText::SetSize(width, height);
    GetTextArea()->SetPosition(110, 55);
    GetTextArea()->SetSize(width - 220, height - 260);
    GetSubmitButton()->SetPosition(width - 310, height - 200);
    GetSubmitButton()->SetSize(200, 100);
    GetCancelButton()->SetPosition(110, height - 200);
    GetCancelButton()->SetSize(200, 100);
}

bool ExitDialog::OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event)
{
    // The sound is started before the base class handles the event, which is passed on in every
    // case.
    if (event && event->GetTypeName() == Duv::kUIButtonEvent)
        if (Sounds* sounds = Sounds::Get()) sounds->PlayButtonSound();
    return Duv::UIConfirmDialogText::OnUIEvent(sender, event);
}

// Reuses the question as a plain notice: the second button is hidden rather than removed, so the
// inherited SetSize can still place it.
ChineseChatNotif::ChineseChatNotif() : ExitDialog("chat_chinese_warning", true, 1)
{
    SetName("chat_warning");
    GetCancelButton()->SetVisible(false);
}

void ChineseChatNotif::SetSize(float width, float height)
{
    ExitDialog::SetSize(width, height);
    // Overrides the place at the right that the base has just set. The button is 200 wide, so at a
    // width of 1000 it spans 400 to 600.
    GetSubmitButton()->SetPosition(width / 2 - 100, height - 200);
}

// --- the profiles button -------------------------------------------------------------------------

ButtonProfiles::ButtonProfiles(const char* caption)
    : Duv::UITextButton(caption, "MenuScene/profile_button/profile_but.png", Duv::UITextArea::kFitShrinkText,
                        kLabelFontName)
{
    SetName("profiles");
    // The picture's ends keep their shape however wide the button is.
    SetKind(Duv::kBackgroundThreePatch);
    SetSplits(1.0f / 3, 2.0f / 3, 1.0f / 3, 2.0f / 3);
    SetPressedImage("MenuScene/profile_button/profile_but_pushed.png");
    SetDisabledImage("MenuScene/profile_button/profile_but_disabled.png");
    SetTextColorRGBA(236, 221, 192, 255);
}

void ButtonProfiles::SetSize(float width, float height)
{
    Duv::UITextButton::SetSize(width, height);
    // The last padding depends on the height, so it is worked out again on each resize: at a
    // height of 200 it is 90.
    SetPadding(40, 30, 40, 0.45f * height);
}

// --- the accounts known on this machine -----------------------------------------------------

ConnectedAccountsAdapter::ConnectedAccountsAdapter(const std::vector<Vesk::String>& accounts)
    : Duv::UIStringAdapter(accounts, "#roboto")
{
}

// Uses the old row view again if it is a text area, otherwise makes a new one. A reused view may
// have shown another account or been selected, so the text, padding and colour are set each time.
Vesk::RefPtr<Duv::Component> ConnectedAccountsAdapter::GetItemView(int32_t index, Duv::Component* reuse,
                                                                  Duv::Component* parent, bool selected)
{
    auto* view = dynamic_cast<Duv::UITextArea*>(reuse);
    Vesk::RefPtr<Duv::UITextArea> area(view ? view : new Duv::UITextArea("", 0, 0, 0, 0, 1, "#roboto"));
    // Account names come from outside: shown as they are, never as mark-up.
    area->SetRawText(true);
    area->GetLabel()->SetLineMode(0);
    area->GetLabel()->SetHAlign(2);
    area->SetFitMode(Duv::UITextArea::kFitShrinkText);
    area->SetSize(parent ? parent->GetWidth() : 600, 85);
    // Less padding leaves the selected name more room: 81 of the row's 85 instead of 61, so text
    // that is shrunk to fit can be larger there.
    const float padding = selected ? 2 : 12;
    area->SetPadding(padding, padding, padding, padding);
    if (selected)
        area->SetTextColorRGBA(30, 30, 30, 255);
    else
        area->SetTextColorRGBA(90, 90, 90, 255);
    area->SetText(GetText(index).CStr());
    return Vesk::RefPtr<Duv::Component>(area.Get());
}

ConnectedAccountsDialog::ConnectedAccountsDialog(const Vesk::Config* accounts)
{
    SetName("connected_accounts");
    if (ScreenHost* host = ScreenHost::Get()) host->ReportUsage("FLA");
    // A null config, or one that is not a sequence, gives an empty list.
    if (accounts && accounts->IsSequence())
        for (int i = 0; i < accounts->GetSize(); ++i)
            if (const Vesk::Config* item = accounts->GetItem(i)) m_accounts.push_back(item->AsString());
    StyleMenuWindow(*this);
    // One account is named in the text itself. With none, the same text gets an empty name; from
    // two on, a general text goes with the list.
    const Vesk::String text = m_accounts.size() < 2
                                  ? FormattedText("prof_connected_account",
                                                  {m_accounts.empty() ? Vesk::String() : m_accounts[0]})
                                  : RawText("prof_connected_accounts");
    m_text = new Duv::UITextArea(text.CStr(), 0, 0, 0, 0, 1, "#merri");
    m_text->GetLabel()->SetLineMode(2);
    m_text->SetName("text");
    GetContentArea()->AddChild(m_text);
    m_list = new Duv::UIScrollList(0, true, false);
    m_list->SetName("accounts");
    m_adapter = new ConnectedAccountsAdapter(m_accounts);
    m_list->SetAdapter(m_adapter.Get());
    m_list->AddListener(Duv::kUIOnSelectEvent, this);
    GetContentArea()->AddChild(m_list);
    GetSubmitButton()->SetText(RawText("prof_login").CStr());
    StyleMenuButton(GetSubmitButton());
    if (Duv::UITextButton* close = GetCloseButton()) {
        close->SetText(RawText("prof_connected_reject").CStr());
        StyleMenuButton(close);
        close->SetVisible(true);
    }
    // Logging in needs a choice, so the button stays off until OnUIEvent sees a row selected. A
    // single account is selected here at once, since SetSize hides its list.
    GetSubmitButton()->Disable();
    if (m_accounts.size() == 1) {
        m_list->SetSelectedIndex(0, true);
        GetSubmitButton()->Enable();
    }
}

ConnectedAccountsDialog::~ConnectedAccountsDialog() = default;

// Gives an empty string when nothing is selected or the index lies outside the list.
Vesk::String ConnectedAccountsDialog::GetSelectedAccount() const
{
    const int32_t index = m_list ? m_list->GetSelectedIndex() : -1;
    return index >= 0 && index < int32_t(m_accounts.size()) ? m_accounts[size_t(index)] : Vesk::String();
}

bool ConnectedAccountsDialog::OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event)
{
    if (sender == m_list.Get() && event && event->GetTypeName() == Duv::kUIOnSelectEvent) {
        if (m_list->GetSelectedIndex() >= 0) GetSubmitButton()->Enable();
        return true;
    }
    return Duv::UIDialog::OnUIEvent(sender, event);
}

// The given height only limits the list; the final height follows from the content. At a width of
// 1000 with one account, the text ends at 280, the buttons run from 330 to 430, and the window
// becomes 510 high.
void ConnectedAccountsDialog::SetSize(float width, float height)
{
    Duv::UIDialog::SetSize(width, height);
    // Nothing can be placed until the constructor has made both parts.
    if (!m_text || !m_list) return;
    m_text->SetPosition(80, 80);
    m_text->SetSize(width - 160, 200);
    float bottom = PlainBottom(m_text.Get());
    m_list->SetVisible(m_accounts.size() != 1);
    if (m_accounts.size() != 1) {
        const float content = float(m_accounts.size()) * m_adapter->GetItemHeight();
        m_list->SetPosition(80, bottom);
        // The list is as high as its rows need, up to the room left, and never negative. With a
        // height of 900 that room is 900 - 280 - 210 = 410.
        m_list->SetSize(width - 160, std::max(0.0f, std::min(height - bottom - 210, content)));
        bottom = PlainBottom(m_list.Get());
    }
    GetSubmitButton()->SetPosition(width - 280, bottom + 50);
    GetSubmitButton()->SetSize(200, 100);
    if (Duv::UITextButton* close = GetCloseButton()) {
        close->SetPosition(80, GetSubmitButton()->GetY());
        close->SetSize(200, 100);
    }
    // Calls the base class directly; calling this method again would repeat the layout without
    // end.
    Duv::UIDialog::SetSize(width, PlainBottom(GetSubmitButton()) + 80);
}

}  // namespace Zov
