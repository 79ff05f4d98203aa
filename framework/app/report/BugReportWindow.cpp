/*
 * Runs a report form from its prefilled fields to the upload's answer. The constructor fetches the
 * parts by name from a loaded description; a part may be missing, and later code works without it.
 * A button press reaches OnUIEvent, which closes the window or calls Send; Send checks the fields,
 * registers this window with the game's report sender and starts it. The answer comes back through
 * OnReportResult to ShowResult, which sets m_sent on success. The destructor reads that flag to
 * decide whether the text is kept in the game object for the next window.
 */
#include "framework/app/report/BugReportWindow.h"

#include <numbers>

#include "engine/core/NameTables.h"
#include "engine/core/StringManager.h"
#include "engine/core/SupportReport.h"
#include "engine/net/OnlineAccount.h"
#include "framework/app/game/Game.h"
#include "framework/ui/loader/ComponentsLoader.h"
#include "framework/ui/widgets/UICheckBox.h"
#include "framework/ui/widgets/UIInputBox.h"
#include "framework/ui/widgets/WidgetNames.h"
#include "platform/s3eConfig.h"

namespace Duv {

namespace {

struct ResultText {
    const char* key;
    const char* english;  // without a string table
};
constexpr ResultText kSuccess = {"bug_report_result_success", "Thank you, your report was sent."};
constexpr ResultText kFail = {"bug_report_result_fail", "The report could not be sent. Please try again later."};
constexpr ResultText kNoService = {"bug_report_no_service",
                                   "Problem reports go to our online service, which is not set up in this copy of "
                                   "the game. What you wrote stays in the window."};

// The written report of a window closed without sending it.
Game::UnsentReport* Kept()
{
    Game* game = Game::Get();
    return game ? &game->GetUnsentReport() : nullptr;
}

}  // namespace

template <class T>
T* BugReportWindow::Part(const char* name, const char* typeName)
{
    Component* part = m_loader ? m_loader->GetComponent(name) : nullptr;
    // A part of another kind counts as missing.
    if (!part || (typeName && !part->IsKindOf(typeName))) return nullptr;
    // The cast relies on the test above, so typeName must belong to T; calls without one ask for
    // Component itself, which needs no test.
    return static_cast<T*>(part);
}

BugReportWindow::BugReportWindow(ComponentsLoader* loader, Vesk::StringManager* strings,
                                 const Vesk::String& extraText)
    : m_strings(strings), m_loader(loader), m_submitEvent(new UIDialogSubmitEvent), m_extraText(extraText)
{
    if (m_loader) {
        m_loader->SetRoot(GetContentArea());
        m_loader->SetStringTable(strings);
        m_loader->Load(kBugReportDescription);
    }

    m_close = Part<UITextButton>("closeButton", kUITextButtonTypeName);
    if (m_close) {
        // The window's built-in close button goes only when the description brings its own;
        // otherwise it stays.
        if (UITextButton* own = GetCloseButton()) own->RemoveFromParent();
        m_close->AddListener(kUIButtonEvent, this);
    }
    m_emailInput = Part<UIInputBox>("emailInput", kUIInputBoxTypeName);
    m_reportInput = Part<UIInputBox>("reportInput", kUIInputBoxTypeName);
    m_localFiles = Part<UICheckBox>("localFilesChB", kUICheckBoxTypeName);
    m_sendButton = Part<UITextButton>("sendBtn", kUITextButtonTypeName);
    m_infoDialog = Part<Component>("infoDialog", nullptr);
    m_dialogText = Part<UITextArea>("dialog_text", kUITextAreaTypeName);
    m_okButton = Part<UITextButton>("okBtn", kUITextButtonTypeName);
    m_loading = Part<Area>("loading", kAreaTypeName);
    m_context = Part<Component>("context", nullptr);
    m_emailLabel = Part<UITextArea>("emailLabel", kUITextAreaTypeName);
    m_reportLabel = Part<UITextArea>("reportLabel", kUITextAreaTypeName);
    if (m_okButton) m_okButton->AddListener(kUIButtonEvent, this);
    if (m_sendButton) m_sendButton->AddListener(kUIButtonEvent, this);

    if (Game* game = Game::Get())
        if (Vesk::OnlineAccount* account = game->GetActiveOnlineAccount(); account && m_emailInput)
            m_emailInput->SetText(account->email.CStr());
    // Comes after the account's address is filled in, so the address kept with an unsent report
    // replaces it.
    if (Game::UnsentReport* kept = Kept(); kept && !kept->text.IsEmpty()) {
        if (m_emailInput) m_emailInput->SetText(kept->email.CStr());
        if (m_reportInput) m_reportInput->SetText(kept->text.CStr());
    }
    if (m_loading) m_loading->SetVisible(false);
    if (m_infoDialog) m_infoDialog->SetVisible(false);
    if (m_loader) m_loader->ApplyGeometry(true);
}

BugReportWindow::BugReportWindow(std::unique_ptr<ComponentsLoader> loader, Vesk::StringManager* strings,
                                 const Vesk::String& extraText)
    : BugReportWindow(loader.get(), strings, extraText)
{
    // The parameter owns the loader while the other constructor fills the window through the bare
    // pointer. Moved here, the loader lives as long as the window, and m_loader still points at
    // it.
    m_ownLoader = std::move(loader);
}

BugReportWindow::~BugReportWindow()
{
    // Nothing written is lost with the window: the next one shows it again.
    if (Game::UnsentReport* kept = Kept(); kept && !m_sent && m_reportInput && !m_reportInput->GetText().IsEmpty()) {
        kept->email = m_emailInput ? m_emailInput->GetText() : Vesk::String();
        kept->text = m_reportInput->GetText();
    }
    if (m_closing) {
        // Cleared before the call, so the callback runs once. In the destructor's body the check
        // box it reports on is still alive.
        const ClosingCallback closing = m_closing;
        m_closing = nullptr;
        closing(m_closingUser, m_sent, m_localFiles && m_localFiles->IsChecked());
    }
    // A late upload result reaches nobody.
    if (Game* game = Game::Get())
        if (Vesk::SupportReport* report = game->GetReportSender(); report && report->completionObject == this)
            report->SetCompletion(nullptr, nullptr);
}

void BugReportWindow::SetSize(float width, float height)
{
    UIWindow::SetSize(width, height);
    // A loader that belongs to the opener may have been given another root since; its geometry is
    // then not this window's to apply.
    if (m_loader && m_loader->GetRoot().Get() == GetContentArea()) m_loader->ApplyGeometry(true);
}

bool BugReportWindow::OnUIEvent(Component* sender, Vesk::GestureEvent* event)
{
    if (event && event->GetTypeName() == kUIButtonEvent) {
        // A missing button is null, so a null sender has to be ruled out first or it would match.
        if (sender && sender == m_sendButton.Get()) {
            Send();
            return true;
        }
        if (sender && (sender == m_okButton.Get() || sender == m_close.Get())) {
            Close(true);
            return true;
        }
    }
    return UIWindow::OnUIEvent(sender, event);
}

void BugReportWindow::Send()
{
    // A missing field counts as empty, so nothing goes out without both. Both labels are coloured
    // before the return, so the player sees at once all that is lacking.
    const bool noEmail = !m_emailInput || m_emailInput->GetText().IsEmpty();
    const bool noReport = !m_reportInput || m_reportInput->GetText().IsEmpty();
    if (noEmail && m_emailLabel) m_emailLabel->SetTextColorRGBA(255, 40, 40, 255);
    if (noReport && m_reportLabel) m_reportLabel->SetTextColorRGBA(255, 40, 40, 255);
    if (noEmail || noReport) return;

    Game* game = Game::Get();
    Vesk::SupportReport* report = game ? game->GetReportSender() : nullptr;
    // Nothing would ever answer a report without the service: the window
    // says so at once, in place of turning its sign for good.
    if (!report || report->url.IsEmpty()) {
        if (m_context) m_context->SetEffect(kEffectFade, false);
        if (m_sendButton) m_sendButton->Disable();
        // m_sent stays false, so the destructor keeps the written text. The close button is not
        // disabled on this path.
        ShowText(kNoService.key, kNoService.english);
        return;
    }

    if (m_context) m_context->SetEffect(kEffectFade, false);
    if (m_sendButton) m_sendButton->Disable();
    if (m_close) m_close->Disable();
    if (m_loading) {
        m_loading->SetVisible(true);
        m_loading->ApplyChanges();
        // One turn in two steps: half a circle to -pi, then on to -2 pi, where the sign looks as
        // it does at 0, so the repeat shows no jump.
        m_loading->SetRotation(-std::numbers::pi_v<float>);
        m_loading->AnimateAllProperties(2.0f, 0, 0);
        m_loading->SetRotation(-2.0f * std::numbers::pi_v<float>);
        m_loading->AnimateAllProperties(2.0f, 0, 0);
        m_loading->SetAnimationRepeat(kPropAngle, 0);
    }

    // Receiver, text and data flag are all set before Send, so even an immediate answer finds its
    // window. The destructor takes this registration back.
    report->SetCompletion(this, &BugReportWindow::OnReportResult);
    report->text = BuildReportText();
    report->attachData = m_localFiles && m_localFiles->IsChecked();
    report->Send();
}

Vesk::String BugReportWindow::BuildReportText() const
{
    Game* game = Game::Get();
    Vesk::String text = "ServerVersion: ";
    text += game ? int(game->GetVersion()) : 0;
    text += "\n";
    char version[S3E_CONFIG_STRING_MAX] = "";
    s3eConfigGetString("S3E", "SysAppVersion", version);
    text += Vesk::String("AppVersion: ") + version + "\n";
    text += "Platform: " + Vesk::GetOSName() + "\n";
    if (Vesk::OnlineAccount* account = game ? game->GetActiveOnlineAccount() : nullptr)
        text += "OnlineAcc: " + account->login + "\n";
    if (m_emailInput) text += "Email: " + m_emailInput->GetText() + "\n";
    Vesk::GameSession* session = game ? game->GetCurrentSession() : nullptr;
    // Ids below 2 count as single player: id 1 gives "singleplayer game", id 2 gives "online
    // sessionID: 2".
    if (!session) {
        text += "Not in any session.\n";
    } else if (session->GetSessionId() < 2) {
        text += "singleplayer game\n";
    } else {
        text += "online sessionID: ";
        text += int(session->GetSessionId());
        text += "\n";
    }
    if (m_reportInput) text += "Report: " + m_reportInput->GetText() + "\n";
    // The opener's text goes last and as it is, with no label or line end added.
    text += m_extraText;
    return text;
}

void BugReportWindow::OnReportResult(void* window, bool success)
{
    if (!window) return;
    // Holds the window while the result is shown. The cast fits because Send registered a
    // BugReportWindow pointer.
    Vesk::RefPtr<BugReportWindow> self(static_cast<BugReportWindow*>(window));
    self->ShowResult(success);
}

void BugReportWindow::ShowResult(bool success)
{
    if (success) {
        m_sent = true;
        // The kept copy is wiped too, or the next window would bring back a report already sent.
        // After a failure m_sent stays false and the text is kept on closing.
        if (Game::UnsentReport* kept = Kept()) *kept = Game::UnsentReport();
    }
    const ResultText& result = success ? kSuccess : kFail;
    ShowText(result.key, result.english);
}

void BugReportWindow::ShowText(const char* key, const char* english)
{
    // The English text serves only where there is no table at all; with a table, its answer is
    // shown as it comes.
    const Vesk::String text = m_strings ? m_strings->GetString(key) : Vesk::String(english);
    if (m_dialogText) m_dialogText->SetText(text.CStr());
    if (m_loading) m_loading->SetVisible(false);
    // The box stands over the middle of the form, whose lines it would cut:
    // the notice stands alone on the window's paper.
    if (m_context) m_context->SetVisible(false);
    if (m_infoDialog) m_infoDialog->SetVisible(true);
}

}  // namespace Duv
