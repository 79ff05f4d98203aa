#pragma once
// The two windows of a community translation: the pack window (its name,
// who made it, an invitation to help, a disclaimer, and the download or
// update button) and the download window (the name, the downloading text
// and cancel; after a failed installation the failure text and retry). The
// texts are the language's own, from the service, and are shown literally.
#include "framework/services/languages/LanguageDownloader.h"
#include "framework/ui/widgets/UITextArea.h"
#include "framework/ui/widgets/UITextButton.h"
#include "framework/ui/widgets/UIWindow.h"

namespace Zov {

class Label;

inline constexpr char kLangPopupTypeName[] = "LangPopup";
inline constexpr char kLangDownloadPopupTypeName[] = "LangDownloadPopup";

class LangPopup : public Duv::UIWindow {
public:
    explicit LangPopup(Duv::LanguageEntry* entry);
    ~LangPopup() override;
    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kLangPopupTypeName; }
    void SetSize(float width, float height) override;
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override;
    void SetLanguage(Duv::LanguageEntry* entry);

    Duv::LanguageEntry* GetEntry() const { return m_entry.Get(); }
    Label* GetNameLabel() const { return m_name.Get(); }
    Duv::UITextArea* GetDisclaimer() const { return m_disclaimer.Get(); }
    Duv::UITextArea* GetCredits() const { return m_credits.Get(); }
    Duv::UITextArea* GetInvitation() const { return m_invitation.Get(); }
    Duv::UITextButton* GetDownloadButton() const { return m_download.Get(); }

private:
    Vesk::RefPtr<Duv::LanguageEntry> m_entry;
    Vesk::RefPtr<Label> m_name;
    Vesk::RefPtr<Duv::UITextArea> m_disclaimer;
    Vesk::RefPtr<Duv::UITextArea> m_credits;
    Vesk::RefPtr<Duv::UITextArea> m_invitation;
    Vesk::RefPtr<Duv::UITextButton> m_download;
    float m_width = 0, m_height = 0;
};

class LangDownloadPopup : public Duv::UIWindow, public Vesk::DataListener {
public:
    explicit LangDownloadPopup(Duv::LanguageEntry* entry);
    ~LangDownloadPopup() override;
    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kLangDownloadPopupTypeName; }
    void SetSize(float width, float height) override;
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override;
    void OnDataEvent(Vesk::RefPtr<Vesk::DataEvent> event, Vesk::DataProvider* provider) override;
    void SetLanguage(Duv::LanguageEntry* entry);

    Duv::LanguageEntry* GetEntry() const { return m_entry.Get(); }
    Label* GetNameLabel() const { return m_name.Get(); }
    Duv::UITextArea* GetMessage() const { return m_message.Get(); }
    Duv::UITextButton* GetCancelButton() const { return m_cancel.Get(); }
    Duv::UITextButton* GetRetryButton() const { return m_retry.Get(); }

private:
    void Relayout() { SetSize(m_width, m_height); }

    Vesk::RefPtr<Duv::LanguageEntry> m_entry;
    Vesk::RefPtr<Label> m_name;
    Vesk::RefPtr<Duv::UITextArea> m_message;
    Vesk::String m_downloadingText;
    Vesk::String m_failureText;
    Vesk::RefPtr<Duv::UITextButton> m_cancel;
    Vesk::RefPtr<Duv::UITextButton> m_retry;
    float m_width = 0, m_height = 0;
};

}  // namespace Zov
