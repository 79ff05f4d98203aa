// The bug report window: what it refuses, the report text it builds, the
// upload through the support report (HTTPS only), its result and the
// closing callback, also when the window goes before the upload ends.
#include "engine/core/StringManager.h"
#include "engine/core/SupportReport.h"
#include "framework/app/report/BugReportWindow.h"
#include "framework/ui/loader/ComponentsLoader.h"
#include "framework/ui/widgets/UICheckBox.h"
#include "framework/ui/widgets/UIInputBox.h"
#include "tests/framework/app/ShellFixture.h"

namespace {

using namespace shelltest;

// The HTTP side: keeps the posted report and answers when told.
struct FakeTransport : Vesk::SupportReportTransport {
    // Copies the address and the fields, keeps only a pointer to the report, and returns true
    // without answering. The upload therefore stays open until a test calls OnReply on pending,
    // which lets a test look at the window while it waits.
    bool PostForm(const Vesk::String& url, const std::vector<Vesk::FormField>& fields,
                  Vesk::SupportReport& report) override
    {
        posts.push_back(url.CStr());
        form = fields;
        pending = &report;
        return true;
    }
    std::vector<std::string> posts;
    std::vector<Vesk::FormField> form;
    // Not owned, and null until a post has come through, so a test may use it only after a Send
    // that reached the transport.
    Vesk::SupportReport* pending = nullptr;
};

// What the opener hears. The callback is a plain function with a user pointer, so Record is static
// and finds its object through user. The counter is there to tell one call from two; the flags
// hold the last call's values.
struct Closing {
    int calls = 0;
    bool sent = false;
    bool files = false;
    static void Record(void* user, bool sent, bool files)
    {
        auto* self = static_cast<Closing*>(user);
        ++self->calls;
        self->sent = sent;
        self->files = files;
    }
};

// Tests drive the window directly and play the server through transport. BeforeGame writes the
// files that the configuration and the window read, SetUp puts the fake transport and the strings
// in place, and each test opens its own window. All windows of a test report to the same closing
// object, so its counter runs across them.
class BugReportTest : public ShellTest {
protected:
    void BeforeGame() override
    {
        // Built from the url member, so a subclass that wants another address must change it
        // before this runs.
        civtest::WriteFile(rom / "config.yaml", "version: 351\ncrashReport: {url: '" + url + "', gameID: '9'}\n");
        // The layout is copied from the data directory and not written here, so the parts the
        // tests look up are those of the real description.
        civtest::WriteFile(rom / "ComponentsConf/bug_report_new.yaml",
                           civtest::ReadFile(civtest::DataDir() + "/ComponentsConf/bug_report_new.yaml"));
        civtest::WriteFile(rom / "reportEN.yaml",
                           "bug_report_result_success: Sent, thanks\nbug_report_result_fail: Not sent\n");
    }
    // The account is dropped last, so windows open with no online account and an empty address
    // field. A test that wants one puts link.account back before it opens the window.
    void SetUp() override
    {
        ShellTest::SetUp();
        Vesk::SetSupportReportTransport(&transport);
        strings = new Vesk::StringManager;
        strings->LoadFile("reportEN.yaml");
        services.account.Reset();
    }
    // The window goes first, while the transport and the game are still there. The transport is a
    // member of this fixture, so the global pointer to it must be cleared before the fixture dies.
    void TearDown() override
    {
        window.Reset();
        Vesk::SetSupportReportTransport(nullptr);
        ShellTest::TearDown();
    }
    // The new window is built before the assignment lets go of the previous one, so two windows
    // exist for a moment when a test opens a second one without a Reset.
    void Open(const char* extra = "")
    {
        window = new Duv::BugReportWindow(&loader, strings, extra);
        window->SetClosingCallback(&Closing::Record, &closing);
    }
    void Fill(const char* email, const char* report)
    {
        window->GetEmailInput()->SetText(email);
        window->GetReportInput()->SetText(report);
    }
    // Hands the event straight to the window's handler with the send button as its sender, so
    // neither layout nor touch input plays a part.
    void PressSend()
    {
        RefPtr<Duv::NamedUIEvent<Duv::kUIButtonEvent>> press(new Duv::NamedUIEvent<Duv::kUIButtonEvent>);
        window->OnUIEvent(window->GetSendButton(), press);
    }
    // Compares the three colour channels with the warning red 255, 40, 40 and leaves alpha out.
    bool IsRed(Duv::UITextArea* label)
    {
        const Duv::Color4 c = label->GetTextColor();
        return c.r == 255 && c.g == 40 && c.b == 40;
    }

    std::string url = "https://support.example/report";
    FakeTransport transport;
    Duv::ComponentsLoader loader;
    RefPtr<Vesk::StringManager> strings;
    RefPtr<Duv::BugReportWindow> window;
    Closing closing;
};

TEST_F(BugReportTest, TheDescriptionGivesEveryPart)
{
    Open();
    EXPECT_NE(nullptr, window->GetEmailInput());
    EXPECT_NE(nullptr, window->GetReportInput());
    EXPECT_NE(nullptr, window->GetLocalFilesBox());
    EXPECT_NE(nullptr, window->GetSendButton());
    EXPECT_NE(nullptr, window->GetOkButton());
    EXPECT_NE(nullptr, window->GetDialogText());
    ASSERT_NE(nullptr, window->GetReplacedCloseButton());
    EXPECT_EQ(nullptr, window->GetCloseButton()->GetParent()) << "the window's own close button is replaced";
    EXPECT_FALSE(window->GetLoading()->IsVisible());
    EXPECT_FALSE(window->GetInfoDialog()->IsVisible());
    EXPECT_TRUE(window->GetEmailInput()->GetText().IsEmpty()) << "no online account, no address";
    EXPECT_TRUE(window->IsKindOf(Duv::kUIWindowTypeName));
}

// The row with both fields empty expects both labels red, so the check must not stop at the first
// empty field.
TEST_F(BugReportTest, EmptyFieldsTurnTheirLabelsRedAndNothingIsSent)
{
    const struct {
        const char* email;
        const char* report;
        bool emailRed, reportRed;
    } cases[] = {{"", "it broke", true, false}, {"", "", true, true}, {"me@example.org", "", false, true}};
    for (const auto& c : cases) {
        // Each case gets a new window, so a label turned red by the case before cannot pass for
        // this one's. Fill sets both fields, which also overwrites any text carried over.
        Open();
        Fill(c.email, c.report);
        PressSend();
        EXPECT_EQ(c.emailRed, IsRed(window->GetEmailLabel())) << c.email << "|" << c.report;
        EXPECT_EQ(c.reportRed, IsRed(window->GetReportLabel())) << c.email << "|" << c.report;
        EXPECT_TRUE(window->GetSendButton()->IsEnabled());
        EXPECT_FALSE(window->GetLoading()->IsVisible());
    }
    EXPECT_TRUE(transport.posts.empty());
}

// BuildReportText is asked directly, without Send, so nothing is posted here.
TEST_F(BugReportTest, TheReportNamesTheDeviceTheAccountAndTheSession)
{
    Open("\n-- extra --");
    Fill("me@example.org", "cards vanished");
    const std::string outside = window->BuildReportText().CStr();
    // Position 0 pins the version line to the very start; 351 is the version written to
    // config.yaml. The application's version is left open.
    EXPECT_EQ(0u, outside.find("ServerVersion: 351\nAppVersion: "));
    // One long literal checks the order of the lines as well as their words. The extra text brings
    // one of the two line breaks before it; the report adds the other.
    EXPECT_NE(std::string::npos, outside.find("\nPlatform: windows\nEmail: me@example.org\nNot in any session.\n"
                                              "Report: cards vanished\n\n-- extra --"));
    EXPECT_EQ(std::string::npos, outside.find("OnlineAcc: "));

    // The same window is asked again after each session starts, so the session line must come from
    // the moment of the call. Session 1 reads as a single-player game, 55 as an online one.
    StartSession(1);
    EXPECT_NE(std::string::npos, std::string(window->BuildReportText().CStr()).find("\nsingleplayer game\n"));
    StartSession(55);
    EXPECT_NE(std::string::npos, std::string(window->BuildReportText().CStr()).find("\nonline sessionID: 55\n"));

    // The account has to be there before Open, because the address is expected in the field as
    // soon as the window is up.
    services.account = link.account;
    link.account->email = "ann@example.org";
    Open();
    EXPECT_STREQ("ann@example.org", window->GetEmailInput()->GetText().CStr()) << "the account's address";
    EXPECT_NE(std::string::npos, std::string(window->BuildReportText().CStr()).find("OnlineAcc: ann\n"));
}

TEST_F(BugReportTest, ASentReportShowsTheResultAndTellsTheOpener)
{
    Open();
    Fill("me@example.org", "cards vanished");
    window->GetLocalFilesBox()->SetChecked(true);
    PressSend();
    // One post to the configured address. Until the reply comes, both buttons are locked and the
    // loading sign shows.
    ASSERT_EQ((std::vector<std::string>{url}), transport.posts);
    EXPECT_FALSE(window->GetSendButton()->IsEnabled());
    EXPECT_FALSE(window->GetReplacedCloseButton()->IsEnabled());
    EXPECT_TRUE(window->GetLoading()->IsVisible());
    EXPECT_TRUE(window->GetContext()->HasEffect(Duv::kEffectFade));
    ASSERT_FALSE(transport.form.empty());
    EXPECT_STREQ("info", transport.form[0].name.CStr());
    EXPECT_NE(std::string::npos, std::string(transport.form[0].value.CStr()).find("Report: cards vanished"));

    // The first argument is false here and in the failing test alike, so the status decides: 200
    // counts as sent, 500 does not.
    transport.pending->OnReply(false, 200);
    EXPECT_TRUE(window->IsSent());
    EXPECT_STREQ("Sent, thanks", window->GetDialogText()->GetText().CStr());
    EXPECT_TRUE(window->GetInfoDialog()->IsVisible());
    EXPECT_FALSE(window->GetLoading()->IsVisible());
    // Letting go of the last reference ends the window. By then the opener must have been told
    // exactly once, with the ticked box passed on.
    window.Reset();
    EXPECT_EQ(1, closing.calls);
    EXPECT_TRUE(closing.sent);
    EXPECT_TRUE(closing.files);
}

TEST_F(BugReportTest, AFailedUploadSaysSoAndCountsAsNotSentItsOkClosesAndTheTextWaitsForTheNextWindow)
{
    Open();
    Fill("me@example.org", "cards vanished");
    PressSend();
    transport.pending->OnReply(false, 500);
    EXPECT_FALSE(window->IsSent());
    EXPECT_STREQ("Not sent", window->GetDialogText()->GetText().CStr());
    EXPECT_FALSE(window->GetContext()->IsVisible()) << "the notice stands alone, the form under it would be cut";
    RefPtr<Duv::NamedUIEvent<Duv::kUIButtonEvent>> press(new Duv::NamedUIEvent<Duv::kUIButtonEvent>);
    window->OnUIEvent(window->GetOkButton(), press);
    EXPECT_FALSE(window->IsVisible()) << "its OK closes the window";
    // The OK press and the release together must give a single call, not one each.
    window.Reset();
    EXPECT_EQ(1, closing.calls);
    EXPECT_FALSE(closing.sent);
    EXPECT_FALSE(closing.files);
    // The first window is gone by now, so the text must have been kept somewhere outside it.
    Open();
    EXPECT_STREQ("cards vanished", window->GetReportInput()->GetText().CStr()) << "the report is not lost";
}

TEST_F(BugReportTest, AWindowClosedBeforeTheUploadEndsHearsNothingLater)
{
    Open();
    Fill("me@example.org", "cards vanished");
    PressSend();
    // Taken before the window goes, because the report has to outlive it: the reply below is still
    // delivered to this object.
    Vesk::SupportReport* report = transport.pending;
    window.Reset();
    EXPECT_EQ(1, closing.calls);
    EXPECT_FALSE(closing.sent);
    // Even a late success must not reach the opener again or change what it was told. The null
    // completion object shows that the report no longer points at the window.
    report->OnReply(false, 200);
    EXPECT_EQ(1, closing.calls);
    EXPECT_EQ(nullptr, report->completionObject);
}

class PlainHttpReportTest : public BugReportTest {
protected:
    // The address changes before the base version runs, since that one writes it into config.yaml.
    void BeforeGame() override
    {
        url = "http://support.example/report";
        BugReportTest::BeforeGame();
    }
};

TEST_F(PlainHttpReportTest, AReportIsNeverPostedOverPlainHttp)
{
    Open();
    Fill("me@example.org", "cards vanished");
    // No reply is ever given in this test, so the failure notice must come from Send itself.
    PressSend();
    EXPECT_TRUE(transport.posts.empty());
    EXPECT_STREQ("Not sent", window->GetDialogText()->GetText().CStr());
    EXPECT_FALSE(window->IsSent());
}

// Without the support service in the configuration, or with an empty
// address, Send checks the fields as ever and then says at once that reports
// cannot go out: no sign turns for good, and the window counts as not sent.
class ReportWithoutServiceTest : public BugReportTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The base version runs first and its two files are then overwritten; the other order would
    // bring the service back. The new string file holds only the no-service text, so that is the
    // one notice the test can match.
    void BeforeGame() override
    {
        BugReportTest::BeforeGame();
        civtest::WriteFile(rom / "config.yaml", GetParam());
        civtest::WriteFile(rom / "reportEN.yaml", "bug_report_no_service: No service here\n");
    }
};

TEST_P(ReportWithoutServiceTest, SendChecksTheFieldsThenSaysWhyNothingGoesOut)
{
    Open();
    Fill("", "cards vanished");
    PressSend();
    EXPECT_TRUE(IsRed(window->GetEmailLabel())) << "an empty address is asked for first";
    EXPECT_FALSE(window->GetInfoDialog()->IsVisible());
    EXPECT_TRUE(window->GetSendButton()->IsEnabled());

    // The second try uses the same window, so a refused Send must leave it usable.
    Fill("me@example.org", "cards vanished");
    PressSend();
    EXPECT_TRUE(window->GetInfoDialog()->IsVisible());
    EXPECT_STREQ("No service here", window->GetDialogText()->GetText().CStr());
    EXPECT_FALSE(window->GetLoading()->IsVisible()) << "no sign turning for an answer that never comes";
    // Unlike a running upload, which locks both buttons, this end locks Send alone.
    EXPECT_FALSE(window->GetSendButton()->IsEnabled());
    EXPECT_TRUE(window->GetReplacedCloseButton()->IsEnabled()) << "the window can be left";
    EXPECT_FALSE(window->IsSent());
    EXPECT_TRUE(transport.posts.empty());

    // OK closes the window; the next one has the text.
    RefPtr<Duv::NamedUIEvent<Duv::kUIButtonEvent>> press(new Duv::NamedUIEvent<Duv::kUIButtonEvent>);
    window->OnUIEvent(window->GetOkButton(), press);
    EXPECT_FALSE(window->IsVisible());
    window.Reset();
    EXPECT_EQ(1, closing.calls);
    EXPECT_FALSE(closing.sent);
    // Both fields come back in the new window, the address as well as the report.
    Open();
    EXPECT_STREQ("me@example.org", window->GetEmailInput()->GetText().CStr());
    EXPECT_STREQ("cards vanished", window->GetReportInput()->GetText().CStr());
}

// The first configuration has no crashReport entry at all; the second has one with a game id but
// an empty address. Both must behave alike.
INSTANTIATE_TEST_SUITE_P(Configurations, ReportWithoutServiceTest,
                         ::testing::Values("version: 351\n", "version: 351\ncrashReport: {url: '', gameID: '9'}\n"));

}  // namespace
