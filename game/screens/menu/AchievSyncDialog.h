#pragma once
// The link dialog: asks whether the local profile is linked to its online
// account (so that its achievements and profile are kept with the account),
// then says what the answer means. Its close tells the menu the answer.
#include "framework/ui/widgets/UIWindow.h"

namespace Zov {

class AchievSyncDialog : public Duv::UIConfirmDialogText {
public:
    enum Step { kFirstOffer = 0, kLaterOffer = 1, kRefused = 2, kAccepted = 3 };

    // first: the profile never answered before.
    explicit AchievSyncDialog(bool first);
    ~AchievSyncDialog() override;
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override;
    void SetSize(float width, float height) override;

    // Texts, buttons and size of the current step.
    void ApplyStep();
    int GetStep() const { return m_step; }
    // The answer when the dialog closes: linked or not.
    bool IsLinkAccepted() const { return m_accepted; }

private:
    int m_step;
    bool m_accepted = false;
    Vesk::RefPtr<Duv::UIDialogSubmitEvent> m_answered;
};

}  // namespace Zov
