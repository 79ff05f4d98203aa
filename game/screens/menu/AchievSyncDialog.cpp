/*
 * Runs the link question as a small state machine: an offer, then a closing page that explains the
 * answer, except that a no to a later offer skips that page. OnUIEvent moves m_step and
 * m_accepted, ApplyStep turns the step into texts and visible buttons, and SetSize then fits the
 * window to the text. m_accepted is set before the submit event goes out, so a listener can
 * already read the answer from the dialog.
 */
#include "game/screens/menu/AchievSyncDialog.h"

#include "engine/net/OnlineAccount.h"
#include "framework/ui/widgets/UITextArea.h"
#include "framework/app/game/Game.h"
#include "game/screens/ScreenHost.h"
#include "game/screens/menu/MenuDialogs.h"

namespace Zov {

// The step is set before ApplyStep runs, since that call picks the texts from it. Calls made from
// here reach this class's own SetSize, even if a subclass overrides it.
AchievSyncDialog::AchievSyncDialog(bool first)
    : Duv::UIConfirmDialogText(""), m_step(first ? kFirstOffer : kLaterOffer), m_answered(new Duv::UIDialogSubmitEvent)
{
    SetName("link_dialog");
    StyleMenuWindow(*this);
    StyleMenuButton(GetSubmitButton());
    StyleMenuButton(GetCancelButton());
    if (ScreenHost* host = ScreenHost::Get()) host->ReportUsage(first ? "SYF" : "SYR");
    ApplyStep();
}

AchievSyncDialog::~AchievSyncDialog() = default;

void AchievSyncDialog::ApplyStep()
{
    Duv::Game* game = Duv::Game::Get();
    ScreenHost* host = ScreenHost::Get();
    // Without a host there are no texts to show, so the dialog keeps its current content and size.
    if (!host) return;
    Duv::Profile* profile = host->GetCurrentProfile();
    Vesk::OnlineAccount* account = game->GetActiveOnlineAccount();
    // Both names come from outside: the game escapes them before the mark-up.
    const Vesk::String name = profile ? profile->GetName() : Vesk::String();
    const Vesk::String login = account ? account->login : Vesk::String();
    Duv::UITextButton* confirm = GetSubmitButton();
    Duv::UITextButton* cancel = GetCancelButton();
    // The size for the two closing pages; the offers replace it with a larger one. The height is
    // only a starting value, as SetSize works out the final one.
    float width = 900, height = 600;
    switch (m_step) {
    case kFirstOffer:
    case kLaterOffer:
        GetTextArea()->SetText(
            host->CommonText(m_step == kFirstOffer ? "prof_link_account_first" : "prof_link_account", {name, login})
                .CStr());
        confirm->SetText(host->CommonText("prof_link_yes").CStr());
        cancel->SetText(host->CommonText("prof_link_no").CStr());
        confirm->SetVisible(true);
        cancel->SetVisible(true);
        width = m_step == kFirstOffer ? 1200 : 1050;
        height = 900;
        break;
    // The closing pages show one button each: cancel after a refusal, confirm after an acceptance.
    // OnUIEvent closes the dialog on exactly these pairs, so both places must change together.
    case kRefused:
        GetTextArea()->SetText(host->CommonText("prof_link_refuse").CStr());
        cancel->SetText(host->CommonText("prof_link_ok").CStr());
        confirm->SetVisible(false);
        cancel->SetVisible(true);
        break;
    default:
        GetTextArea()->SetText(host->CommonText("prof_link_accept", {login}).CStr());
        confirm->SetText(host->CommonText("prof_link_ok").CStr());
        confirm->SetVisible(true);
        cancel->SetVisible(false);
        break;
    }
    SetSize(width, height);
    // Centring has to follow SetSize, which puts both buttons back in their two-button places. At
    // width 900 the 300 wide button moves to x = 300 and keeps the row SetSize chose.
    if (m_step == kRefused) cancel->SetPosition((width - cancel->GetWidth()) / 2, cancel->GetY());
    if (m_step == kAccepted) confirm->SetPosition((width - confirm->GetWidth()) / 2, confirm->GetY());
}

void AchievSyncDialog::SetSize(float width, float height)
{
    Duv::UIConfirmDialogText::SetSize(width, height);
    Duv::UITextArea* text = GetTextArea();
    text->SetPosition(100, 80);
    // At width 900 the text is 720 wide and ends 80 before the right edge, in line with the
    // confirm button.
    text->SetSize(width - 180, height - 290);
    // The dialog follows its text: the buttons stand 50 below its last line.
    // (Without a font to measure with, the box keeps its height.)
    const float textHeight = text->GetLabel() ? text->GetLabel()->GetTextSize().y : 0;
    if (textHeight > 0)
        text->SetSize(text->GetWidth(), textHeight + text->GetPaddingTop() + text->GetPaddingBottom());
    // With a height of 600 and no measured text, the box is 310 high, the buttons stand at 80 +
    // 310 + 50 = 440 and the window ends at 620.
    const float buttonsY = text->GetY() + text->GetHeight() + 50;
    GetSubmitButton()->SetSize(300, 100);
    GetSubmitButton()->SetPosition(width - 380, buttonsY);
    GetCancelButton()->SetSize(300, 100);
    GetCancelButton()->SetPosition(80, buttonsY);
    // The dialog ends under its buttons.
    Duv::UIWindow::SetSize(width, buttonsY + 100 + 80);
}

bool AchievSyncDialog::OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event)
{
    if (!event || event->GetTypeName() != Duv::kUIButtonEvent || !sender)
        return Duv::UIConfirmDialogText::OnUIEvent(sender, event);
    // Listeners may drop their reference to the dialog during SendEvent or Close; this one keeps
    // it alive until the handler returns.
    Vesk::RefPtr<AchievSyncDialog> keep(this);
    const bool confirm = sender == GetSubmitButton(), cancel = sender == GetCancelButton();
    ScreenHost* host = ScreenHost::Get();
    const auto report = [host](const char* code) {
        if (host) host->ReportUsage(code);
    };
    if ((m_step == kFirstOffer || m_step == kLaterOffer) && confirm) {
        report(m_step == kFirstOffer ? "SYFXY" : "SYRXY");
        m_step = kAccepted;
        m_accepted = true;
        ApplyStep();
        SendEvent(Duv::kUIDialogSubmitEvent, m_answered.Get());
        return true;
    }
    if (m_step == kFirstOffer && cancel) {
        report("SYFXN");
        m_step = kRefused;
        m_accepted = false;
        ApplyStep();
        SendEvent(Duv::kUIDialogSubmitEvent, m_answered.Get());
        return true;
    }
    // The step stays as it is here: a repeated no needs no explanation, so the answer is submitted
    // straight away.
    if (m_step == kLaterOffer && cancel) {
        report("SYRXN");
        m_accepted = false;
        Submit();
        return true;
    }
    if ((m_step == kRefused && cancel) || (m_step == kAccepted && confirm)) {
        Close(true);
        return true;
    }
    return Duv::UIConfirmDialogText::OnUIEvent(sender, event);
}

}  // namespace Zov
