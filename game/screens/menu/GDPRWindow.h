#pragma once
// The consent window: the player agrees to the online account's privacy
// terms (recorded in the account, then signed in again) or refuses (the
// refusal is recorded, a linked profile goes offline, the game logs out and
// the window's listeners hear "UIGDPRLogoutEvent"). The answer is also the
// consent to usage events (kept and sent only after a yes).
#include <vector>

#include "framework/ui/widgets/UICheckBox.h"
#include "framework/ui/widgets/UITextArea.h"
#include "framework/ui/widgets/UITextButton.h"
#include "framework/ui/widgets/UIWindow.h"
#include "game/screens/GameComponentsLoader.h"

namespace Zov {

inline constexpr char kGDPRLayout[] = "ComponentsConf/MainMenuScene/gdpr_agreement_window_new.yaml";
inline constexpr char kUIGDPRLogoutEvent[] = "UIGDPRLogoutEvent";
using UIGDPRLogoutEvent = Duv::NamedUIEvent<kUIGDPRLogoutEvent>;

// Values of the account's terms agreement.
enum TermsAgreement : int32_t { kTermsAgreed = 0, kTermsRefused = 1, kTermsNotAsked = 2 };

class GDPRWindow : public Duv::UIWindow {
public:
    GDPRWindow();
    ~GDPRWindow() override;
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override;
    void SetSize(float width, float height) override;

    // Consent view <-> refusal view.
    void ToggleRefusalView();
    // OK: agree in the consent view, refuse in the refusal view; then closes.
    void Confirm();
    bool IsRefusalView() const { return m_refusalView; }

    Duv::UICheckBox* GetAgreement() const { return m_agreement.Get(); }
    Duv::UITextButton* GetOkButton() const { return m_ok.Get(); }
    Duv::UITextButton* GetDisagreeButton() const { return m_disagree.Get(); }
    Duv::UITextButton* GetPrivacyLink() const { return m_link.Get(); }
    Duv::UITextArea* GetMainText() const { return m_mainText.Get(); }

private:
    void SetText(Duv::UITextArea* area, const char* key);
    static void Report(const char* code);

    ComponentsLoader m_loader;
    Vesk::RefPtr<Duv::UICheckBox> m_agreement;
    Vesk::RefPtr<Duv::UITextButton> m_ok, m_disagree, m_link;
    Vesk::RefPtr<Duv::UITextArea> m_mainText;
    std::vector<Vesk::RefPtr<Duv::Component>> m_consentParts;
    bool m_refusalView = false;
    Vesk::RefPtr<UIGDPRLogoutEvent> m_logoutEvent;
};

}  // namespace Zov
