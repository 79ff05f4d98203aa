#pragma once
// The question after the window's mode or size changed: keep it, or go back
// to the one kept before. Unanswered, the old one comes back when the revert
// button's count of seconds runs out.
#include <cstdint>

#include "framework/ui/widgets/UIWindow.h"

namespace Zov {

extern const char kResolutionChangedDialogTypeName[];

class ResolutionChangedDialog : public Duv::UIConfirmDialogText {
public:
    static constexpr int32_t kCountdownSeconds = 12;

    ResolutionChangedDialog();
    ~ResolutionChangedDialog() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kResolutionChangedDialogTypeName; }
    void SetSize(float width, float height) override;
    // The countdown: the revert at its end.
    bool Update(float elapsedMs) override;
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override;
    // Closed without its answer (the back key, the close button): the old mode comes back.
    void Close(bool animated) override;
    // Closed and forgotten: a newer question takes its place.
    void Dismiss();

    Duv::UITextButton* GetKeepButton() const { return GetSubmitButton(); }
    Duv::UITextButton* GetRevertButton() const { return GetCancelButton(); }
    int64_t GetRemainingMs() const { return m_remaining; }
    bool IsAnswered() const { return m_answered; }

private:
    void UpdateCountdownText();
    void SaveWindowModeAsOld();
    void Revert();

    int32_t m_countdownSeconds = kCountdownSeconds;
    int64_t m_remaining = int64_t(kCountdownSeconds) * 1000 + 1;
    bool m_answered = false;
};

}  // namespace Zov
