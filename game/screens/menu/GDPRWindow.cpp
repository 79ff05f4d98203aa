/*
 * Builds the consent window from a layout and switches it between a consent view and a refusal
 * view that share the same two buttons. ToggleRefusalView flips m_refusalView, and Confirm reads
 * that flag to learn whether OK means yes or no; the account is untouched until then. In the
 * consent view OK is enabled only while the box is ticked. Confirm passes the answer to the host
 * first, then to the profile's account, and ends by closing the window.
 */
#include "game/screens/menu/GDPRWindow.h"

#include "game/screens/menu/MenuScene.h"
#include "framework/app/game/Game.h"
#include "game/screens/ScreenHost.h"

namespace Zov {

namespace {

// A cast of null gives null, so a missing part and one of the wrong class look the same to
// callers, and one null test covers both.
template <class T>
T* Part(const ComponentsLoader& loader, const char* name)
{
    return dynamic_cast<T*>(loader.GetComponent(name));
}

}  // namespace

GDPRWindow::GDPRWindow() : m_logoutEvent(new UIGDPRLogoutEvent)
{
    ScreenHost* host = ScreenHost::Get();
    m_loader.SetRoot(GetContentArea());
    Vesk::RefPtr<Duv::StringManager> common = host ? host->GetCommonStrings() : nullptr;
    if (common) m_loader.SetStringTable(common.Get());
    m_loader.Load(kGDPRLayout);
    // A part missing from the layout, or of another class, leaves its behaviour out.
    m_agreement = Part<Duv::UICheckBox>(m_loader, "agreement_ChB");
    m_ok = Part<Duv::UITextButton>(m_loader, "okBtn");
    m_disagree = Part<Duv::UITextButton>(m_loader, "disagreeBtn");
    m_link = Part<Duv::UITextButton>(m_loader, "ppLink");
    m_mainText = Part<Duv::UITextArea>(m_loader, "mainText");
    if (m_agreement) m_agreement->AddListener(Duv::kUICheckBoxEvent, this);
    for (Duv::UITextButton* button : {m_ok.Get(), m_disagree.Get(), m_link.Get()})
        if (button) button->AddListener(Duv::kUIButtonEvent, this);
    // The window opens in the consent view with OK off. If the layout has no checkbox, OK stays
    // off in that view, so consent can't be given without a tick.
    if (m_ok) m_ok->Disable();
    // These are the parts that only make sense when agreeing. They are held as plain components
    // because ToggleRefusalView only shows or hides them.
    for (const char* name : {"ppLink", "agreement_ChB", "text_notif"})
        if (Duv::Component* part = m_loader.GetComponent(name)) m_consentParts.emplace_back(part);
    Report("GDPR");
}

void GDPRWindow::Report(const char* code)
{
    if (ScreenHost* host = ScreenHost::Get()) host->ReportUsage(code);
}

GDPRWindow::~GDPRWindow() = default;

void GDPRWindow::SetSize(float width, float height)
{
    Duv::UIWindow::SetSize(width, height);
    m_loader.ApplyGeometry(true);
}

// Buttons are passed here as well as the main text. A null area is skipped, and without a game the
// key itself is shown.
void GDPRWindow::SetText(Duv::UITextArea* area, const char* key)
{
    Duv::Game* game = Duv::Game::Get();
    if (area) area->SetText((game ? game->LocalizeKey(key) : Vesk::String(key)).CStr());
}

bool GDPRWindow::OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event)
{
    const char* type = event ? event->GetTypeName() : nullptr;
    // A part missing from the layout is a null pointer, so the test of sender keeps an event with
    // no sender from matching it.
    if (type == Duv::kUIButtonEvent && sender && sender == m_ok.Get()) {
        Confirm();
        return true;
    }
    if (type == Duv::kUIButtonEvent && sender && sender == m_disagree.Get()) {
        ToggleRefusalView();
        return true;
    }
    if (type == Duv::kUIButtonEvent && sender && sender == m_link.Get()) {
        Report("GDPRPP");
        ScreenHost* host = ScreenHost::Get();
        MenuScene1::OpenPageOrSayWhy(host ? host->GetPrivacyPolicyUrl() : Vesk::String());
        return true;
    }
    if (type == Duv::kUICheckBoxEvent && sender && sender == m_agreement.Get()) {
        if (m_ok) m_agreement->IsChecked() ? m_ok->Enable() : m_ok->Disable();
        return true;
    }
    return Duv::UIWindow::OnUIEvent(sender, event);
}

// The second button leads into the refusal view and back again, so a player can change their mind
// before pressing OK.
void GDPRWindow::ToggleRefusalView()
{
    m_refusalView = !m_refusalView;
    for (const auto& part : m_consentParts) part->SetVisible(!m_refusalView);
    if (m_refusalView) {
        SetText(m_mainText.Get(), "gdpr_win_disagree");
        // Refusing needs no tick, so OK is enabled whatever the checkbox says.
        if (m_ok) m_ok->Enable();
        SetText(m_ok.Get(), "gdpr_ok_btn");
        SetText(m_disagree.Get(), "gdpr_wont_agree_btn");
        Report("GDPRN");
    } else {
        SetText(m_mainText.Get(), "gdpr_win_text");
        // The checkbox keeps its state while hidden: a player who ticked it, looked at the refusal
        // view and came back finds OK enabled, and one who had not finds it disabled.
        if (m_ok) (m_agreement && m_agreement->IsChecked()) ? m_ok->Enable() : m_ok->Disable();
        SetText(m_ok.Get(), "gdpr_dok_btn");
        SetText(m_disagree.Get(), "gdpr_disagree_btn");
        Report("GDPRY");
    }
}

void GDPRWindow::Confirm()
{
    Duv::Game* game = Duv::Game::Get();
    ScreenHost* host = ScreenHost::Get();
    // The answer is the player's consent to usage events too: a refusal
    // deletes the kept ones (its own event is kept no more than they are).
    if (host) host->SetUsageConsent(!m_refusalView);
    // Reported after the consent is set, so the event for a yes already falls under the new
    // consent.
    Report(m_refusalView ? "GDPRXN" : "GDPRXY");
    Duv::Profile* profile = host ? host->GetCurrentProfile() : nullptr;
    Vesk::OnlineAccount* account = profile ? profile->GetOnlineAccount() : nullptr;
    // Opened only after a sign-in; without an account there is nothing to record.
    if (host && profile && account) {
        Duv::Profiles* profiles = host->GetProfiles();
        if (!m_refusalView) {
            // The offline mode and the agreement are both changed before Save, so that they are
            // stored together, and before the new login starts.
            profile->SetOfflineMode(false);
            account->termsAgreement = kTermsAgreed;
            if (profiles) profiles->Save();
            game->Login(nullptr);
        } else {
            account->termsAgreement = kTermsRefused;
            // Only a linked profile is switched to offline mode; one that isn't linked keeps its
            // mode.
            if (profile->IsLinked()) profile->SetOfflineMode(true);
            game->LogOut();
            if (profiles) profiles->Save();
            Vesk::RefPtr<Duv::Component> hold(this);
            SendEvent(kUIGDPRLogoutEvent, m_logoutEvent.Get());
        }
    }
    Close(true);
}

}  // namespace Zov
