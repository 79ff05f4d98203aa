#pragma once
// The window in which a player writes a problem report and sends it with
// the support report upload, together with the saved data when the player
// agrees. Its content comes from "ComponentsConf/bug_report_new.yaml". It
// refuses to send while the e-mail or the report is empty, turns a loading
// sign while the upload runs, then shows the result. Whoever opens it may
// pass extra text for the report and a callback that learns, when the
// window is destroyed, whether the report went out. Without the support
// service it says so when the player sends.
#include <memory>

#include "framework/ui/widgets/UIWindow.h"

namespace Vesk {
class StringManager;
}

namespace Duv {

class ComponentsLoader;
class UICheckBox;
class UIInputBox;

inline constexpr char kBugReportWindowTypeName[] = "BugReportWindow";
inline constexpr char kBugReportDescription[] = "ComponentsConf/bug_report_new.yaml";

class BugReportWindow : public UIWindow {
public:
    using ClosingCallback = void (*)(void* user, bool sent, bool localFilesIncluded);

    // The loader and the string table stay the opener's.
    BugReportWindow(ComponentsLoader* loader, Vesk::StringManager* strings, const Vesk::String& extraText);
    // With a loader of its own, that goes with the window: one the opener keeps for good holds the
    // last window's parts, and their pictures, past the end of the renderer that made them.
    BugReportWindow(std::unique_ptr<ComponentsLoader> loader, Vesk::StringManager* strings,
                    const Vesk::String& extraText);
    ~BugReportWindow() override;

    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kBugReportWindowTypeName || UIWindow::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kBugReportWindowTypeName; }
    // The window's size, then the description's geometry again.
    void SetSize(float width, float height) override;
    bool OnUIEvent(Component* sender, Vesk::GestureEvent* event) override;

    void SetClosingCallback(ClosingCallback callback, void* user)
    {
        m_closing = callback;
        m_closingUser = user;
    }
    void Send();
    // The text that goes out: device, account, session, e-mail and report.
    Vesk::String BuildReportText() const;
    // The support report's answer, on the main thread.
    static void OnReportResult(void* window, bool success);

    bool IsSent() const { return m_sent; }
    UIInputBox* GetEmailInput() const { return m_emailInput; }
    UIInputBox* GetReportInput() const { return m_reportInput; }
    UICheckBox* GetLocalFilesBox() const { return m_localFiles; }
    UITextButton* GetSendButton() const { return m_sendButton; }
    UITextButton* GetOkButton() const { return m_okButton; }
    UITextButton* GetReplacedCloseButton() const { return m_close; }
    Component* GetInfoDialog() const { return m_infoDialog; }
    UITextArea* GetDialogText() const { return m_dialogText; }
    Area* GetLoading() const { return m_loading; }
    Component* GetContext() const { return m_context; }
    UITextArea* GetEmailLabel() const { return m_emailLabel; }
    UITextArea* GetReportLabel() const { return m_reportLabel; }

private:
    template <class T>
    T* Part(const char* name, const char* typeName);
    void ShowResult(bool success);
    // The result box with the text of that key (the English text without a string table).
    void ShowText(const char* key, const char* english);

    ClosingCallback m_closing = nullptr;
    void* m_closingUser = nullptr;
    bool m_sent = false;
    Vesk::StringManager* m_strings;
    ComponentsLoader* m_loader;
    Vesk::RefPtr<UIInputBox> m_emailInput;
    Vesk::RefPtr<UIInputBox> m_reportInput;
    Vesk::RefPtr<UICheckBox> m_localFiles;
    Vesk::RefPtr<UITextButton> m_sendButton;
    Vesk::RefPtr<Component> m_infoDialog;
    Vesk::RefPtr<UITextArea> m_dialogText;
    Vesk::RefPtr<UITextButton> m_okButton;
    Vesk::RefPtr<Area> m_loading;
    Vesk::RefPtr<Component> m_context;
    Vesk::RefPtr<UITextArea> m_emailLabel;
    Vesk::RefPtr<UITextArea> m_reportLabel;
    Vesk::RefPtr<UITextButton> m_close;
    Vesk::RefPtr<UIDialogSubmitEvent> m_submitEvent;
    Vesk::String m_extraText;
    std::unique_ptr<ComponentsLoader> m_ownLoader;
};

}  // namespace Duv
