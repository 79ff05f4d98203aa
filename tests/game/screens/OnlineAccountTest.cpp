// The online account from the main menu and the profile scene, by taps and
// typed text through the gesture router, against a link that records what
// the network client is asked to do: signing in with a typed password, the
// account part of the profile page, going offline and logging out, the new
// account form's checks, and what the game object does when the active
// profile or the account changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <string>
#include <utility>
#include <vector>

#include <cstdio>
#include <cstring>

#include "engine/app/options/Options.h"
#include "engine/app/resources/ResourceManager.h"
#include "engine/app/text/Text.h"
#include "engine/core/Hash.h"
#include "engine/core/File.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetMessages.h"
#include "framework/ui/core/Label.h"
#include "framework/ui/widgets/UITextArea.h"
#include "game/screens/menu/AchievSyncDialog.h"
#include "game/screens/menu/GDPRWindow.h"
#include "game/screens/menu/MenuScene.h"
#include "framework/app/scenes/UIWindowScene.h"
#include "engine/net/ProfileDetails.h"
#include "engine/core/FileUtils.h"
#include "engine/net/ReceivedFiles.h"
#include "game/screens/profile/ProfileScene.h"
#include "game/screens/setup/MenuPlayerSlot.h"
#include "framework/services/social/OnlineProfileWindow.h"
#include "game/screens/profile/ZovProfileWindow.h"
#include "game/table/scene/SimplePopupMessage.h"
#include "game/table/widgets/Label.h"
#include "game/table/widgets/Web.h"
#include "platform/s3eConfig.h"
#include "tests/game/screens/RecordingLink.h"
#include "tests/game/screens/ScreenFixture.h"

namespace {

using screentest::RecordingLink;

std::string Md5Of(const char* text)
{
    unsigned char digest[16];
    Vesk::Md5(text, int(std::strlen(text)), digest);
    char hex[33];
    for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", unsigned(digest[i]));
    return hex;
}

class OnlineAccountTest : public screentest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        game->AttachServerLink(&link);
        menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
        ASSERT_TRUE(menu);
    }
    void TearDown() override
    {
        menu.Reset();
        if (game) game->AttachServerLink(nullptr);
        ScreenTest::TearDown();
    }
    Zov::ProfileScene* ProfileScene()
    {
        return dynamic_cast<Zov::ProfileScene*>(game->FindScene(Zov::kProfileSceneTypeName));
    }
    bool Click(const char* name) { return ScreenTest::Click(menu->Find(name)); }
    using ScreenTest::Click;
    // Reached as a person reaches it: the sign-in panel first, then its new-account button.
    Zov::ProfileScene* NewAccountForm()
    {
        menu->OpenProfileScene(Zov::ProfileScene::kModeSignInOrCreate);
        Frame();
        Zov::ProfileScene* panel = ProfileScene();
        if (!panel || !Click(panel->GetSecondButton())) return nullptr;
        // Held, so that a test may still read the form once the frame has removed it.
        form = panel;
        return panel->GetMode() == Zov::ProfileScene::kModeCreateAccount ? panel : nullptr;
    }
    Vesk::RefPtr<Zov::ProfileScene> form;
    bool Fill(Duv::Component* field, const char* text)
    {
        if (!Click(field)) return false;
        Type(text);
        return true;
    }
    // The server accepts the sign-in of the link's account.
    void SignedIn(int32_t result = 0)
    {
        link.state = result == 0 ? Vesk::kNetConnected : Vesk::kNetOffline;
        int32_t session = 0;
        game->OnLoggedIn(result, &session);
        Frame();
    }
    // The profiles index as it was written.
    std::string IndexText()
    {
        Vesk::RefPtr<Vesk::Config> index = Vesk::Config::LoadBinary(Duv::kProfilesIndex);
        Vesk::String yaml;
        if (index) index->ToYaml(yaml);
        return yaml.CStr();
    }
    Duv::Profile* Profile() { return game->GetCurrentProfile(); }
    // Answers the link dialog by taps, its closing word included; false
    // when none was open.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) Frame();
    }
    bool AnswerLinkDialog(bool link)
    {
        Vesk::RefPtr<Zov::AchievSyncDialog> dialog = menu->GetLinkDialog();
        if (!dialog) return false;
        if (!Click(link ? dialog->GetSubmitButton() : dialog->GetCancelButton())) return false;
        if (menu->GetLinkDialog()) {
            Duv::UITextButton* ok = link ? dialog->GetSubmitButton() : dialog->GetCancelButton();
            if (!Click(ok)) return false;
        }
        for (int i = 0; i < 20; ++i) Frame();
        return !menu->GetLinkDialog();
    }

    RecordingLink link;
    Vesk::RefPtr<Zov::MenuScene1> menu;
};

TEST_F(OnlineAccountTest, ATypedPasswordSignsInAsItsTwoDigestsWhicheverCaseItsFirstLetterHas)
{
    for (const char* typed : {"Secret", "secret"}) {
        SCOPED_TRACE(typed);
        link.log.clear();
        ASSERT_TRUE(menu->LoginWithPassword("  bob ", typed, false));
        ASSERT_EQ(std::vector<std::string>{"login bob"}, link.log);
        EXPECT_EQ(Md5Of("Secret"), std::string(link.account->password.CStr()));
        EXPECT_EQ(Md5Of("secret"), std::string(link.account->password2.CStr()));
    }
    // An already hashed password goes as it is.
    ASSERT_TRUE(menu->LoginWithPassword("bob", "0123abcd", true));
    EXPECT_EQ(std::string("0123abcd"), link.account->password.CStr());
    // Blank fields start nothing.
    link.log.clear();
    EXPECT_FALSE(menu->LoginWithPassword("bob", "   ", false));
    EXPECT_FALSE(menu->LoginWithPassword(" ", "secret", false));
    EXPECT_TRUE(link.log.empty());
    EXPECT_EQ(Vesk::String("err_login_or_password_empty"), menu->GetMessageKey());
}

TEST_F(OnlineAccountTest, TheProfilePageSignsInByTapsKeepsTheAccountWithoutItsPasswordAndLogsOut)
{
    ASSERT_TRUE(Click("arrowProfile"));
    // A profile without an account: the sign-in button with its hint.
    ASSERT_TRUE(menu->GetLoginHintMark()->IsVisible());
    EXPECT_FALSE(menu->GetAccountArea()->IsVisible());
    EXPECT_EQ(Vesk::String("prof_state_not_logged"), menu->GetStatusKey());
    ASSERT_TRUE(Click("tap_to_login_online"));
    EXPECT_TRUE(Vesk::File::Exists("onNotCheck.txt"));
    EXPECT_FALSE(menu->GetLoginHintMark()->IsVisible());
    Zov::ProfileScene* panel = ProfileScene();
    ASSERT_TRUE(panel);
    ASSERT_EQ(Zov::ProfileScene::kModeSignInOrCreate, panel->GetMode());
    // Sign in with a typed login and password.
    panel->GetNameBox()->SetText("");
    ASSERT_TRUE(Fill(panel->GetNameBox(), "bob"));
    ASSERT_FALSE(panel->GetConfirmButton()->IsEnabled());
    ASSERT_TRUE(Fill(panel->GetPasswordBox(), "Secret1"));
    ASSERT_TRUE(panel->GetConfirmButton()->IsEnabled());
    ASSERT_TRUE(Click(panel->GetConfirmButton()));
    ASSERT_EQ(std::vector<std::string>{"login bob"}, link.log);
    EXPECT_EQ(Md5Of("Secret1"), std::string(link.account->password.CStr()));
    EXPECT_TRUE(panel->GetPasswordBox()->GetText().IsEmpty());
    EXPECT_TRUE(panel->IsConnecting());

    // A wrong password is told in the panel, which stays open.
    SignedIn(2);
    ASSERT_EQ(panel, ProfileScene());
    EXPECT_FALSE(panel->IsConnecting());
    EXPECT_EQ(Vesk::String("err_connection_wrong_password"), panel->GetProblem());
    EXPECT_TRUE(panel->GetThirdButton()->IsVisible());

    // Accepted: the panel closes, the profile is asked once whether to link.
    SignedIn(0);
    EXPECT_FALSE(ProfileScene());
    ASSERT_TRUE(menu->GetLinkDialog());
    EXPECT_EQ(Zov::AchievSyncDialog::kFirstOffer, menu->GetLinkDialog()->GetStep());
    ASSERT_TRUE(AnswerLinkDialog(false));
    EXPECT_TRUE(Profile()->IsLinkAttempted());
    EXPECT_FALSE(Profile()->IsLinked());
    ASSERT_TRUE(Profile()->GetOnlineAccount());
    EXPECT_TRUE(menu->GetAccountArea()->IsVisible());
    EXPECT_EQ(Vesk::String("bob"), menu->GetLoginLabel()->GetText());
    EXPECT_EQ(Vesk::String("prof_state_online"), menu->GetStatusKey());
    // The index keeps the account, never its digests.
    game->GetProfiles()->Save();
    const std::string index = IndexText();
    EXPECT_NE(std::string::npos, index.find("bob"));
    EXPECT_EQ(std::string::npos, index.find(Md5Of("Secret1")));
    EXPECT_EQ(std::string::npos, index.find(Md5Of("secret1")));

    // An account that is not linked is logged out and dropped.
    link.log.clear();
    ASSERT_TRUE(Click("prof_logout"));
    EXPECT_EQ(std::vector<std::string>{"disconnect"}, link.log);
    EXPECT_FALSE(Profile()->GetOnlineAccount());
    EXPECT_FALSE(menu->GetAccountArea()->IsVisible());
    EXPECT_TRUE(menu->Find("tap_to_login_online")->IsVisible());
}

TEST_F(OnlineAccountTest, AConnectionLostWhileSigningInIsToldInThePanel)
{
    menu->OpenProfileScene(Zov::ProfileScene::kModeSignInOrCreate);
    Frame();
    Zov::ProfileScene* panel = ProfileScene();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(Fill(panel->GetPasswordBox(), "secret"));
    ASSERT_TRUE(Click(panel->GetConfirmButton()));
    ASSERT_TRUE(panel->IsConnecting());
    const size_t messages = game->durations.size();
    game->OnDisconnected();
    EXPECT_FALSE(panel->IsConnecting());
    EXPECT_EQ(Vesk::String("err_connection_failed"), panel->GetProblem());
    EXPECT_EQ(messages + 1, game->durations.size());
}

// The action buttons' picture is stretched whole: its rounded ends and their
// gold line take a tenth of the width on each side, where a caption would
// run onto the rim.
TEST_F(OnlineAccountTest, TheSignInFormsCaptionsKeepClearOfTheirButtonsEnds)
{
    menu->OpenProfileScene(Zov::ProfileScene::kModeSignInOrCreate);
    Frame();
    Zov::ProfileScene* panel = ProfileScene();
    ASSERT_TRUE(panel);
    for (Duv::UITextButton* button : {panel->GetConfirmButton(), panel->GetSecondButton(), panel->GetThirdButton()}) {
        ASSERT_TRUE(button && button->IsVisible());
        Duv::BMLabel* caption = button->GetLabel();
        ASSERT_TRUE(caption);
        SCOPED_TRACE(caption->GetText().CStr());
        // The caption shrinks to fit its box: the box is as far as its text reaches.
        const float width = button->GetWidth();
        EXPECT_GE(caption->GetX(), 0.1f * width);
        EXPECT_LE(caption->GetX() + caption->GetWidth(), 0.9f * width);
        EXPECT_GE(caption->GetWidth(), 0.6f * width);
    }
}

TEST_F(OnlineAccountTest, ALinkedProfileGoesOfflineKeepingItsAccountAndComesBackOnline)
{
    ASSERT_TRUE(menu->LoginWithPassword("bob", "secret", false));
    SignedIn(0);
    ASSERT_TRUE(AnswerLinkDialog(false));
    ASSERT_TRUE(Click("arrowProfile"));
    // The link button asks again, now as a later offer.
    ASSERT_TRUE(Click("prof_link"));
    ASSERT_TRUE(menu->GetLinkDialog());
    EXPECT_EQ(Zov::AchievSyncDialog::kLaterOffer, menu->GetLinkDialog()->GetStep());
    ASSERT_TRUE(AnswerLinkDialog(true));
    EXPECT_TRUE(Profile()->IsLinked());
    EXPECT_FALSE(menu->Find("prof_link")->IsVisible());

    link.log.clear();
    ASSERT_TRUE(Click("prof_go_offline"));
    EXPECT_EQ(std::vector<std::string>{"disconnect"}, link.log);
    EXPECT_TRUE(Profile()->IsOfflineMode());
    ASSERT_TRUE(Profile()->GetOnlineAccount());
    EXPECT_EQ(Vesk::kOnlineOffline, Profile()->GetOnlineAccount()->onlineStatus);
    EXPECT_EQ(Vesk::String("prof_state_offline_mod"), menu->GetStatusKey());

    // Back online with the kept account.
    ASSERT_TRUE(Click("prof_go_online"));
    EXPECT_EQ(std::string("login bob"), link.log.back());
    EXPECT_FALSE(Profile()->IsOfflineMode());
    // Kept across a restart of the store.
    Duv::Profiles reloaded;
    ASSERT_TRUE(reloaded.Load());
    Duv::Profile* kept = reloaded.GetProfile(Profile()->GetName());
    ASSERT_TRUE(kept && kept->GetOnlineAccount());
    EXPECT_EQ(Vesk::String("bob"), kept->GetOnlineAccount()->login);
    EXPECT_TRUE(kept->IsLinked());
    EXPECT_TRUE(kept->GetOnlineAccount()->password.IsEmpty());
}

// The online button of a profile offline by choice takes it online and lets
// the game sign in with its account, once: a second tap while that sign-in
// runs starts no other.
TEST_F(OnlineAccountTest, TheOnlineButtonOfAnOfflineProfileSignsItInOnce)
{
    ASSERT_TRUE(menu->LoginWithPassword("bob", "secret", false));
    SignedIn(0);
    ASSERT_TRUE(AnswerLinkDialog(false));
    Profile()->SetLinked(true);
    ASSERT_TRUE(Click("arrowProfile"));
    ASSERT_TRUE(Click("prof_go_offline"));
    ASSERT_TRUE(Profile()->IsOfflineMode());
    ASSERT_TRUE(Click("arrowBackLeft"));
    Frames(20);
    ASSERT_EQ(3, menu->GetProfileAvatar()->GetStatus());
    link.log.clear();
    ASSERT_TRUE(Click(menu->GetButton("online_game")));
    EXPECT_FALSE(Profile()->IsOfflineMode());
    EXPECT_EQ(std::vector<std::string>{"login bob"}, link.log);
    Frames(15);
    EXPECT_TRUE(menu->GetMessagePopup()->IsShown());
    EXPECT_NE(std::string::npos, std::string(menu->GetMessagePopup()->GetTextLabel()->GetText().CStr()).find("nternet"));
    ASSERT_TRUE(Click(menu->GetMessagePopup()->GetOkButton()));
    Frames(15);
    if (menu->GetProfileAvatar()->GetStatus() == 3) {
        ASSERT_TRUE(Click(menu->GetButton("online_game")));
        EXPECT_EQ(std::vector<std::string>{"login bob"}, link.log) << "the sign-in under way goes on";
    }
}

// The way to the privacy terms reads as a link beside the agreement's box, in the new-account form
// and in the privacy window: no box of its own (a plain white one stood on the paper), its text
// starting where the check box starts (it was centred in a wider box).
TEST_F(OnlineAccountTest, ThePrivacyTermsLinkLinesUpWithTheAgreementsBoxWithoutABoxOfItsOwn)
{
    Zov::ProfileScene* panel = NewAccountForm();
    ASSERT_TRUE(panel);
    const std::pair<Duv::UITextButton*, Duv::UICheckBox*> form{panel->GetAgreementLink(), panel->GetAgreement()};
    menu->OpenConsentWindow();
    auto* window = dynamic_cast<Zov::GDPRWindow*>(menu->GetConsentWindow());
    ASSERT_TRUE(window);
    const std::pair<Duv::UITextButton*, Duv::UICheckBox*> consent{window->GetPrivacyLink(), window->GetAgreement()};
    for (const auto& [where, parts] : {std::pair{"new-account form", form}, {"privacy window", consent}}) {
        SCOPED_TRACE(where);
        auto [link, box] = parts;
        ASSERT_TRUE(link && box);
        EXPECT_EQ(Duv::kBackgroundNone, link->GetKind());
        EXPECT_FLOAT_EQ(box->GetX(), link->GetX());
        EXPECT_EQ(Duv::BMLabel::kAlignLeft, link->GetLabel()->GetHAlign());
    }
}

// Without the services' addresses the sign-in's links stay enabled and a
// tap says why no page opens (a greyed or silent link read as broken).
TEST_F(OnlineAccountTest, WithoutAddressesTheSignInsLinksSayWhyNoPageOpens)
{
    static std::vector<std::string> opened;
    opened.clear();
    Zov::MenuScene1::SetLinkOpener([](const char* url, bool) {
        opened.emplace_back(url);
        return 0;
    });
    s3eConfigSet("Net", "AccountServiceUrl", "", true);
    struct Case {
        const char* link;
        std::function<Duv::UITextButton*()> reach;
    };
    const Case cases[] = {
        {"Forgot your password?",
         [&]() -> Duv::UITextButton* {
             menu->OpenProfileScene(Zov::ProfileScene::kModeSignInOrCreate);
             Frame();
             return ProfileScene() ? ProfileScene()->GetThirdButton() : nullptr;
         }},
        {"Read the privacy terms (new account)",
         [&]() -> Duv::UITextButton* {
             Zov::ProfileScene* panel = NewAccountForm();
             return panel ? panel->GetAgreementLink() : nullptr;
         }},
        {"Read the privacy terms (consent)",
         [&]() -> Duv::UITextButton* {
             menu->OpenConsentWindow();
             Frame();
             auto* window = dynamic_cast<Zov::GDPRWindow*>(menu->GetConsentWindow());
             return window ? window->GetPrivacyLink() : nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        Duv::UITextButton* link = c.reach();
        ASSERT_TRUE(link);
        EXPECT_EQ(Vesk::String(Zov::LocalizedText(c.link[0] == 'F' ? "prof_recover_password" : "gdpr_link")),
                  link->GetText());
        EXPECT_TRUE(link->IsEnabled());
        menu->ShowCommonMessage("ok");
        ASSERT_TRUE(Click(link));
        EXPECT_EQ(Vesk::String("web_link_no_service"), menu->GetMessageKey());
        if (Zov::ProfileScene* panel = ProfileScene()) panel->SetMode(Zov::ProfileScene::kModeClosed);
        if (auto* window = menu->GetConsentWindow()) window->Close(false);
        Frame();
    }
    Zov::MenuScene1::SetLinkOpener(nullptr);
    EXPECT_TRUE(opened.empty()) << opened.front();
}

// The account service's refusal of a new account is told by its detail
// code: a taken login or e-mail, or the server's own trouble; an accepted
// account closes the form.
TEST_F(OnlineAccountTest, ARefusedNewAccountSaysWhyByTheRepliesDetail)
{
    Zov::ProfileScene* panel = NewAccountForm();
    ASSERT_TRUE(panel);
    struct Row {
        uint8_t detail;
        const char* key;
    };
    // The network client's answers to a refused creation (status 405, 400, 406).
    for (const Row& row : {Row{9, "server_err"}, Row{1, "login_or_email_taken"}, Row{10, "server_err"}}) {
        SCOPED_TRACE(int(row.detail));
        Vesk::LoginResponse reply;
        reply.detail = row.detail;
        game->OnAccountCreated(reply, Vesk::kResultRefused);
        Frame();
        EXPECT_EQ(Vesk::String(row.key), menu->GetMessageKey());
        EXPECT_NE(Zov::ProfileScene::kModeClosed, panel->GetMode()) << "the form stays for another try";
    }
    link.account = new Vesk::OnlineAccount();
    link.account->SetLogin("bob");
    game->OnAccountCreated(Vesk::LoginResponse(), Vesk::kResultSuccess);
    Frame();
    EXPECT_EQ(Zov::ProfileScene::kModeClosed, panel->GetMode());
}

TEST_F(OnlineAccountTest, TheNewAccountFormChecksItsFieldsInOrderAndSendsOnlyADigest)
{
    Zov::ProfileScene* panel = NewAccountForm();
    ASSERT_TRUE(panel);
    struct Case {
        const char* login;
        const char* email;
        const char* password;
        const char* repeat;
        const char* problem;  // null: sent
    };
    const Case cases[] = {
        {"b", "bob@example.net", "secret", "secret", "prof_login_err"},
        {"bob", "bob@example.net", "secret", "secreT", "err_passwords_not_same"},
        {"bob", "bob@example.net", "abcd", "abcd", "err_password_short"},
        {"bob", "bob.example.net", "abcde", "abcde", "err_email_not_valid"},
        {"bob", "bob..b@example.net", "abcde", "abcde", "err_email_not_valid"},
        {"bob", "bob@exa_mple.net", "abcde", "abcde", "err_email_not_valid"},
        {"bob", "bob@example.net", "abcde", "abcde", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem ? c.problem : "sent");
        for (Duv::UIInputBox* box : {panel->GetNameBox(), panel->GetEmailBox()}) box->SetText("");
        ASSERT_TRUE(Fill(panel->GetNameBox(), c.login));
        ASSERT_TRUE(Fill(panel->GetEmailBox(), c.email));
        ASSERT_TRUE(Fill(panel->GetPasswordBox(), c.password));
        ASSERT_TRUE(Fill(panel->GetRepeatBox(), c.repeat));
        // Nothing goes before the terms are agreed.
        if (!panel->GetAgreement()->IsChecked()) {
            EXPECT_FALSE(panel->GetConfirmButton()->IsEnabled());
            ASSERT_TRUE(Click(panel->GetAgreement()));
        }
        ASSERT_TRUE(panel->GetConfirmButton()->IsEnabled());
        ASSERT_TRUE(Click(panel->GetConfirmButton()));
        if (c.problem) {
            EXPECT_EQ(Vesk::String(c.problem), panel->GetProblem());
            EXPECT_TRUE(game->created.empty());
            panel->GetPasswordBox()->Clear();
            panel->GetRepeatBox()->Clear();
        }
    }
    ASSERT_EQ(1u, game->created.size());
    const Vesk::OnlineAccount& account = *game->created[0];
    EXPECT_EQ(Vesk::String("bob"), account.login);
    EXPECT_EQ(Vesk::String("bob@example.net"), account.email);
    EXPECT_EQ(Md5Of("abcde"), std::string(account.password.CStr()));
    EXPECT_TRUE(panel->GetPasswordBox()->GetText().IsEmpty());
    EXPECT_TRUE(panel->GetRepeatBox()->GetText().IsEmpty());
}

TEST_F(OnlineAccountTest, AnotherProfileSignsInWithItsOwnAccountAndNeverWithThePreviousOne)
{
    Duv::Profiles& profiles = *game->GetProfiles();
    Vesk::RefPtr<Duv::Profile> withAccount = profiles.CreateProfile("Cy");
    Vesk::RefPtr<Vesk::OnlineAccount> cy(new Vesk::OnlineAccount());
    cy->SetLogin("cy");
    withAccount->SetOnlineAccount(cy.Get());
    ASSERT_EQ(Duv::kProfileOk, profiles.AddProfile(withAccount.Get()));
    EXPECT_EQ(std::string("login cy"), link.log.back());

    ASSERT_EQ(Duv::kProfileOk, profiles.AddProfile(profiles.CreateProfile("Dee").Get()));
    EXPECT_EQ(std::string("disconnect"), link.log.back());

    // Offline: no sign-in at all.
    withAccount->SetOfflineMode(true);
    link.log.clear();
    ASSERT_EQ(Duv::kProfileOk, profiles.SetActiveProfileByName("Cy"));
    EXPECT_TRUE(link.log.empty());
}

// A menu built anew (as after a game) tells the server that the player is in
// the menu when the profile has an online account and is not offline;
// without an account it runs the check of the machine's other accounts.
TEST_F(OnlineAccountTest, TheMenuBuiltAnewTellsTheServerOrChecksTheOtherAccounts)
{
    Duv::Profiles& profiles = *game->GetProfiles();
    Vesk::RefPtr<Duv::Profile> cy = profiles.CreateProfile("Cy");
    Vesk::RefPtr<Vesk::OnlineAccount> account(new Vesk::OnlineAccount());
    account->SetLogin("cy");
    cy->SetOnlineAccount(account.Get());
    ASSERT_EQ(Duv::kProfileOk, profiles.AddProfile(cy.Get()));
    const auto statesSent = [this] {
        std::vector<int> states;
        for (const auto& message : link.sent) {
            const Vesk::Config* body = message->GetBody();
            if (body->HasMapping("data") && body->Get("data")->Has("client_online_state"))
                states.push_back(body->Get("data")->GetInt("client_online_state", -1));
        }
        return states;
    };
    const auto newMenu = [this] {
        link.sent.clear();
        menu = new Zov::MenuScene1();
        game->SetRootScene(menu);
        Frames(3);
    };
    struct Row {
        const char* profile;
        bool offline;
        std::vector<int> states;
        bool checkEnded;
    };
    Vesk::Options& options = *game->GetOptions();
    for (const Row& row : {Row{"Cy", false, {2}, false}, Row{"Cy", true, {}, false}, Row{"Dee", false, {}, true}}) {
        SCOPED_TRACE(std::string(row.profile) + (row.offline ? " offline" : ""));
        if (!profiles.GetProfile(row.profile))
            ASSERT_EQ(Duv::kProfileOk, profiles.AddProfile(profiles.CreateProfile(row.profile).Get()));
        ASSERT_EQ(Duv::kProfileOk, profiles.SetActiveProfileByName(row.profile));
        game->GetCurrentProfile()->SetOfflineMode(row.offline);
        options.SetBool("connectedAccountCheck", true);
        newMenu();
        EXPECT_EQ(row.states, statesSent());
        // Another profile of this machine has an account: the check ends there.
        EXPECT_EQ(row.checkEnded, !options.GetBool("connectedAccountCheck", true));
    }
}

// The files asked of the server are kept in the options until they arrive,
// so the next sign-in asks again for those still missing.
TEST_F(OnlineAccountTest, FilesAskedOfTheServerAreAskedAgainAtTheNextSignIn)
{
    const auto asked = [this] {
        std::vector<std::string> names;
        for (const auto& message : link.sent) {
            const Vesk::Config* body = message->GetBody();
            if (!body->HasMapping("data") || !body->Get("data")->HasSequence("fileNames")) continue;
            for (const Vesk::Config* name : body->Get("data")->GetItemsOf("fileNames")) names.push_back(name->AsString().CStr());
        }
        return names;
    };
    link.sent.clear();
    ASSERT_TRUE(game->AskFiles({"lang/de.yaml"}));
    EXPECT_EQ(std::vector<std::string>{"lang/de.yaml"}, asked());
    EXPECT_EQ(1u, game->GetOptions()->GetDownloadedFiles().count("lang/de.yaml")) << "kept in the options";
    // As after a restart: the game forgot what it asked, the options did not.
    game->ForgetAskedFiles();
    link.sent.clear();
    SignedIn(0);
    EXPECT_EQ(std::vector<std::string>{"lang/de.yaml"}, asked());
}

TEST_F(OnlineAccountTest, TheGameObjectsAccountHooks)
{
    Vesk::Options& options = *game->GetOptions();
    EXPECT_EQ(Vesk::String("ZOVOnlineRank"), game->GetRankLeaderboardName());

    // An empty reply to the linked accounts keeps asking; a non-empty one stops it.
    Vesk::RefPtr<Vesk::Config> empty(new Vesk::ConfigSequence());
    game->OnConnectedAccountsReply(empty.Get());
    EXPECT_TRUE(options.GetBool("connectedAccountCheck", true));
    Vesk::RefPtr<Vesk::Config> reply(new Vesk::ConfigSequence());
    reply->Append(new Vesk::ConfigScalar("jex"));
    game->OnConnectedAccountsReply(reply.Get());
    EXPECT_FALSE(options.GetBool("connectedAccountCheck", true));

    // A profile with an account ends the check instead of uploading.
    options.SetBool("connectedAccountCheck", true);
    ASSERT_TRUE(menu->LoginWithPassword("bob", "secret", false));
    SignedIn(0);
    game->UploadConnectedAccounts();
    EXPECT_FALSE(options.GetBool("connectedAccountCheck", true));

    // Only what differs goes to the account and the server (the sign-in
    // itself compared them already).
    link.sent.clear();
    Vesk::OnlineAccount& account = *Profile()->GetOnlineAccount();
    account.gender = 0;
    account.color = Profile()->GetFavouriteColour();
    account.avatar = Profile()->GetAvatar();
    Profile()->SetGender(0);
    EXPECT_FALSE(game->SyncProfileToAccount());
    EXPECT_TRUE(link.sent.empty());
    // The person changes picture, gender and colour on the profile's panel:
    // the change reaches the server.
    menu->OpenProfileScene(Zov::ProfileScene::kModeUpdate);
    Frame();
    Zov::ProfileScene* panel = ProfileScene();
    ASSERT_TRUE(panel);
    const int32_t colour = account.color == Zov::kSeatRed ? Zov::kSeatBlue : Zov::kSeatRed;
    ASSERT_TRUE(PickColour(panel->GetChooser(), colour));
    ASSERT_TRUE(Click(panel->GetChooser()->GetGenderButton()));
    ASSERT_TRUE(Click(panel->GetConfirmButton()));
    ASSERT_EQ(1u, link.sent.size());
    EXPECT_EQ(1, link.sent[0]->GetFlag()) << "carried over a reconnect";
    Vesk::Config* body = link.sent[0]->GetBody();
    EXPECT_EQ(Vesk::String(Vesk::kUserDataUpdateMsgTypeName), body->GetString("messageID", ""));
    Vesk::UserDataUpdateMsg update;
    update.ReadFromConfig(body->Get("data"));
    EXPECT_EQ(Vesk::String("Female"), update.sex);
    EXPECT_TRUE(update.hasColour);
    EXPECT_EQ(colour, update.colour);
    EXPECT_EQ(Profile()->GetAvatar(), update.avatar) << "the new picture";
    EXPECT_EQ(1, account.gender);
    EXPECT_EQ(colour, account.color);
    EXPECT_EQ(Profile()->GetAvatar(), account.avatar);
}

TEST_F(OnlineAccountTest, AnAccountWithoutAGameConnectionReturnsToTheMenuAndFailuresAreToldOnce)
{
    Vesk::RefPtr<Vesk::BaseScene> other(new Duv::Scene());
    game->SetRootScene(other.Get());
    Frame();
    menu.Reset();
    link.account = new Vesk::OnlineAccount();
    link.account->SetLogin("bob");
    SignedIn(4);
    Frame();
    EXPECT_TRUE(dynamic_cast<Zov::MenuScene1*>(game->GetRootScene()));

    // Two failed connections in a row are told once; a success in between tells the next again.
    const auto failures = [&] { return game->durations.size(); };
    const size_t before = failures();
    SignedIn(7);
    SignedIn(7);
    EXPECT_EQ(before + 1, failures());
    SignedIn(0);
    SignedIn(7);
    EXPECT_EQ(before + 2, failures());
}

}  // namespace

namespace {

class ConsentTest : public OnlineAccountTest {
protected:
    // Signed in with an account but no game connection: the menu asks for consent.
    Zov::GDPRWindow* SignedInWithoutGame(bool linked)
    {
        EXPECT_TRUE(menu->LoginWithPassword("bob", "secret", false));
        SignedIn(0);
        EXPECT_TRUE(AnswerLinkDialog(linked));
        SignedIn(4);
        return dynamic_cast<Zov::GDPRWindow*>(menu->GetConsentWindow());
    }
};

TEST_F(ConsentTest, OkWaitsForTheBoxAndDisagreeSwitchesToTheRefusalAndBack)
{
    Zov::GDPRWindow* window = SignedInWithoutGame(false);
    ASSERT_TRUE(window);
    EXPECT_TRUE(Profile()->IsOfflineMode());
    EXPECT_FALSE(window->GetOkButton()->IsEnabled());
    ASSERT_TRUE(Click(window->GetAgreement()));
    EXPECT_TRUE(window->GetOkButton()->IsEnabled());
    ASSERT_TRUE(Click(window->GetAgreement()));
    EXPECT_FALSE(window->GetOkButton()->IsEnabled());

    ASSERT_TRUE(Click(window->GetDisagreeButton()));
    EXPECT_TRUE(window->IsRefusalView());
    EXPECT_FALSE(window->GetAgreement()->IsVisible());
    EXPECT_TRUE(window->GetOkButton()->IsEnabled());
    // Back to the consent view: OK follows the box again.
    ASSERT_TRUE(Click(window->GetDisagreeButton()));
    EXPECT_FALSE(window->IsRefusalView());
    EXPECT_TRUE(window->GetAgreement()->IsVisible());
    EXPECT_FALSE(window->GetOkButton()->IsEnabled());

    // Agreeing records it and signs in again with the account.
    ASSERT_TRUE(Click(window->GetAgreement()));
    link.log.clear();
    ASSERT_TRUE(Click(window->GetOkButton()));
    EXPECT_EQ(Zov::kTermsAgreed, Profile()->GetOnlineAccount()->termsAgreement);
    EXPECT_FALSE(Profile()->IsOfflineMode());
    EXPECT_EQ(std::vector<std::string>{"login bob"}, link.log);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_FALSE(menu->GetConsentWindow());
}

TEST_F(ConsentTest, AFirstSignInWithoutAGameAsksAboutLinkingThenForConsent)
{
    ASSERT_TRUE(menu->LoginWithPassword("bob", "secret", false));
    SignedIn(4);
    EXPECT_FALSE(menu->GetConsentWindow()) << "the link question comes first";
    ASSERT_TRUE(AnswerLinkDialog(true));
    EXPECT_TRUE(Profile()->IsLinked());
    EXPECT_TRUE(menu->GetConsentWindow());
}

TEST_F(ConsentTest, RefusingTakesALinkedProfileOfflineAndLogsOut)
{
    Zov::GDPRWindow* window = SignedInWithoutGame(true);
    ASSERT_TRUE(window);
    Profile()->SetOfflineMode(false);
    ASSERT_TRUE(Click(window->GetDisagreeButton()));
    link.log.clear();
    ASSERT_TRUE(Click(window->GetOkButton()));
    ASSERT_TRUE(Profile()->GetOnlineAccount());
    EXPECT_EQ(Zov::kTermsRefused, Profile()->GetOnlineAccount()->termsAgreement);
    EXPECT_TRUE(Profile()->IsOfflineMode());
    EXPECT_EQ(std::vector<std::string>{"disconnect"}, link.log);
    EXPECT_EQ(Vesk::String("prof_state_offline_mod"), menu->GetStatusKey());
}

// The window's answer is the consent to usage events too: nothing is kept
// before a yes, and a later no deletes what was kept.
TEST_F(ConsentTest, TheAnswerIsTheConsentToUsageEvents)
{
    Duv::AnalyticsTracker& analytics = game->GetAnalyticsTracker();
    Zov::GDPRWindow* window = SignedInWithoutGame(false);
    ASSERT_TRUE(window);
    EXPECT_FALSE(game->HasUsageConsent());
    EXPECT_TRUE(analytics.GetQueue().empty());
    EXPECT_FALSE(std::filesystem::exists(ram / "analytics")) << "nothing written before consent";

    ASSERT_TRUE(Click(window->GetAgreement()));
    ASSERT_TRUE(Click(window->GetOkButton()));
    EXPECT_TRUE(game->HasUsageConsent());
    game->ReportUsage("PI", {{"UID", "42"}});
    std::vector<std::string> names;
    for (const auto& event : analytics.GetQueue()) names.emplace_back(event.name.CStr());
    EXPECT_EQ((std::vector<std::string>{"sessionStart", "baseParams", "GDPRXY", "PI"}), names);
    EXPECT_EQ(0, analytics.GetQueue().back().params->GetSize()) << "another user's id is not sent";

    for (int i = 0; i < 20; ++i) Frame();
    SignedIn(4);
    window = dynamic_cast<Zov::GDPRWindow*>(menu->GetConsentWindow());
    ASSERT_TRUE(window);
    ASSERT_TRUE(Click(window->GetDisagreeButton()));
    ASSERT_TRUE(Click(window->GetOkButton()));
    EXPECT_FALSE(game->HasUsageConsent());
    EXPECT_TRUE(analytics.GetQueue().empty());
    EXPECT_TRUE(std::filesystem::is_empty(ram / "analytics/events"));
}

}  // namespace

namespace {

// The new-account form and the privacy window with the program's resources: their texts are laid
// out in the real fonts and measured.
class AccountFormLookTest : public OnlineAccountTest {
protected:
    void BeforeStart() override { Vesk::SetResourceManager(&resources); }
    void TearDown() override
    {
        OnlineAccountTest::TearDown();
        Vesk::SetResourceManager(nullptr);
    }
    // A label's letters from left to right, in its parent's units.
    static std::pair<float, float> TextSpan(Duv::BMLabel& label)
    {
        const float* bounds = label.GetTextObject().GetBounds();
        const float left = label.GetX() + bounds[0] * label.GetScaleX();
        return {left, left + bounds[2] * label.GetScaleX()};
    }

    Vesk::ResourceManager resources;
};

// Fitted to the whole box and then moved beside its icon, the caption was centred half an icon to
// the left: the box covered the "I" of "I agree".
TEST_F(AccountFormLookTest, TheAgreementsCaptionStartsClearOfItsBoxAndEndsInsideIt)
{
    Zov::ProfileScene* form = NewAccountForm();
    ASSERT_TRUE(form);
    menu->OpenConsentWindow();
    Frame();
    auto* consent = dynamic_cast<Zov::GDPRWindow*>(menu->GetConsentWindow());
    ASSERT_TRUE(consent);
    const struct {
        const char* where;
        Duv::UICheckBox* box;
    } cases[] = {{"new-account form", form->GetAgreement()}, {"privacy window", consent->GetAgreement()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        ASSERT_TRUE(c.box);
        Duv::Area* icon = c.box->GetUncheckedIcon();
        ASSERT_TRUE(icon) << "a box to tick";
        EXPECT_TRUE(icon->IsVisible());
        EXPECT_GT(icon->GetWidth(), 0);
        const auto [left, right] = TextSpan(*c.box->GetLabel());
        EXPECT_EQ(Vesk::String("I agree to the privacy terms"), c.box->GetText());
        EXPECT_GE(left, icon->GetX() + icon->GetWidth() * 1.1f) << "a gap between the box and the caption";
        EXPECT_LE(right, c.box->GetWidth());
    }
}

// The link dialog follows its text: a long text (a long login) makes it
// taller, and its buttons always stand 50 below the text's last line.
TEST_F(AccountFormLookTest, TheLinkDialogGrowsWithItsText)
{
    float heights[2] = {0, 0};
    int i = 0;
    for (const char* login : {"bob", "a_login_long_enough_to_need_a_third_line_of_the_offer_and_more"}) {
        SCOPED_TRACE(login);
        ASSERT_TRUE(menu->LoginWithPassword(login, "secret", false));
        SignedIn(0);
        Zov::AchievSyncDialog* dialog = menu->GetLinkDialog();
        ASSERT_TRUE(dialog);
        Duv::UITextArea* text = dialog->GetTextArea();
        const float textBottom = text->GetY() + text->GetHeight();
        ASSERT_GT(text->GetHeight(), 0);
        EXPECT_FLOAT_EQ(textBottom + 50, dialog->GetCancelButton()->GetY());
        EXPECT_FLOAT_EQ(textBottom + 50, dialog->GetSubmitButton()->GetY());
        EXPECT_FLOAT_EQ(dialog->GetCancelButton()->GetY() + 100 + 80, dialog->GetContentArea()->GetHeight());
        heights[i++] = dialog->GetContentArea()->GetHeight();
        dialog->Close(false);
        Frames(20);
        Profile()->SetLinkAttempted(false);
        link.Disconnect();
    }
    EXPECT_GT(heights[1], heights[0]);
}

// Each answer of the link dialog leads to its step, with its usage event:
// a first offer refused says what that means, a later one closes at once.
TEST_F(OnlineAccountTest, TheLinkDialogsAnswersLeadToTheirSteps)
{
    struct Case {
        bool first;
        bool confirm;
        const char* code;
        int step;  // afterwards; -1: closed
    };
    const Case cases[] = {{true, true, "SYFXY", Zov::AchievSyncDialog::kAccepted},
                          {true, false, "SYFXN", Zov::AchievSyncDialog::kRefused},
                          {false, true, "SYRXY", Zov::AchievSyncDialog::kAccepted},
                          {false, false, "SYRXN", -1}};
    ASSERT_TRUE(menu->LoginWithPassword("bob", "secret", false));
    SignedIn(0);
    ASSERT_TRUE(menu->GetLinkDialog());
    menu->GetLinkDialog()->Close(false);
    Frames(20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Profile()->SetLinkAttempted(!c.first);
        std::vector<std::string> usage;
        game->SetUsageSink([&usage](const char* code, const Zov::Game::UsageParams&) { usage.push_back(code); });
        menu->OpenAchievementSyncDialog();
        Vesk::RefPtr<Zov::AchievSyncDialog> dialog = menu->GetLinkDialog();
        ASSERT_TRUE(dialog);
        Frames(20);
        ASSERT_TRUE(Click(c.confirm ? dialog->GetSubmitButton() : dialog->GetCancelButton()));
        game->SetUsageSink(nullptr);
        EXPECT_EQ((std::vector<std::string>{c.first ? "SYF" : "SYR", c.code}), usage);
        if (c.step < 0) {
            Frames(20);
            EXPECT_FALSE(menu->GetLinkDialog()) << "closed at once";
            continue;
        }
        EXPECT_EQ(c.step, dialog->GetStep());
        // One button left, in the middle.
        Duv::UITextButton* left = c.step == Zov::AchievSyncDialog::kAccepted ? dialog->GetSubmitButton()
                                                                              : dialog->GetCancelButton();
        Duv::UITextButton* gone = left == dialog->GetSubmitButton() ? dialog->GetCancelButton()
                                                                     : dialog->GetSubmitButton();
        EXPECT_FALSE(gone->IsVisible());
        EXPECT_NEAR(dialog->GetContentArea()->GetWidth() / 2, left->GetX() + left->GetWidth() / 2, 1);
        ASSERT_TRUE(Click(left));
        Frames(20);
        EXPECT_FALSE(menu->GetLinkDialog());
    }
}

// Every hint of the new-account form inside its field, though the sign-in panel before it narrows
// the password's field ("At least 5 characters" ran past its right edge).
TEST_F(AccountFormLookTest, TheNewAccountFormsHintsFitTheirFields)
{
    Zov::ProfileScene* form = NewAccountForm();
    ASSERT_TRUE(form);
    const struct {
        const char* hintKey;
        Duv::UIInputBox* field;
    } cases[] = {{"prof_hint_create_login", form->GetNameBox()},
                 {"prof_hint_create_email", form->GetEmailBox()},
                 {"prof_hint_create_password", form->GetPasswordBox()},
                 {"prof_hint_create_password_again", form->GetRepeatBox()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hintKey);
        ASSERT_TRUE(c.field && c.field->GetHintLabel());
        c.field->SetText("");
        c.field->UpdateTextLayout();
        Duv::BMLabel* hint = c.field->GetHintLabel();
        ASSERT_TRUE(hint->IsVisible());
        EXPECT_EQ(Zov::LocalizedText(c.hintKey), hint->GetText());
        const auto [left, right] = TextSpan(*hint);
        EXPECT_GE(left, c.field->GetPaddingLeft());
        EXPECT_LE(right, c.field->GetWidth() - c.field->GetPaddingRight());
        EXPECT_EQ(form->GetEmailBox()->GetWidth(), c.field->GetWidth()) << "the form's fields are as wide as each other";
    }
}

}  // namespace

namespace {

class OnlineProfileWindowTest : public screentest::ScreenTest {};

TEST_F(OnlineProfileWindowTest, ItShowsLoadingUntilTheUsersDetailsArriveAndClosesOnATapBesideIt)
{
    Vesk::RefPtr<Vesk::DataProvider> found = game->FindDataProvider(Vesk::kOnlineProfileDetailsDataTypeName);
    auto* details = dynamic_cast<Vesk::OnlineProfileDetailsData*>(found.Get());
    ASSERT_TRUE(details);
    const uint32_t scenes = game->GetSceneCount();
    game->ShowUserProfile(42);
    Frame();
    ASSERT_EQ(scenes + 1, game->GetSceneCount());
    auto* windowScene = dynamic_cast<Duv::UIWindowScene*>(game->GetScene(game->GetSceneCount() - 1));
    ASSERT_TRUE(windowScene);
    auto* window = dynamic_cast<Zov::ZovProfileWindow*>(windowScene->GetWindow());
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->IsLoading());
    ASSERT_TRUE(window->GetTitle()->IsVisible());
    EXPECT_EQ(game->LocalizeKey("onlineprof_loading"), window->GetTitle()->GetText());
    auto* friendButton = window->Part<Duv::UITextButton>("friendBtn", Duv::kUITextButtonTypeName);
    ASSERT_TRUE(friendButton) << "the layout's parts";
    EXPECT_FALSE(friendButton->IsEnabled()) << "nothing to ask for before the details";

    // Another user's details change nothing; this user's fill the window.
    Vesk::RefPtr<Vesk::Config> other = Vesk::ParseYaml("{userID: 7, onlineRank: 3, completedAchievementsCount: 9}");
    details->StoreDetails(other.Get());
    EXPECT_TRUE(window->IsLoading());
    Vesk::RefPtr<Vesk::Config> mine = Vesk::ParseYaml(
        "{userID: 42, onlineRank: 12, friendsCount: 5, completedAchievementsCount: 3, achievementsTotalCount: 40,"
        " finishedOnlineGames: 17, currentlyPlaying: 2, gameID: 2, gamesList: [3, 1, 2, 9]}");
    details->StoreDetails(mine.Get());
    EXPECT_FALSE(window->IsLoading());
    EXPECT_FALSE(window->GetTitle()->IsVisible());
    EXPECT_TRUE(friendButton->IsEnabled());
    const auto shown = [&](const char* name) {
        auto* label = window->Part<Duv::UITextArea>(name, Duv::kUITextAreaTypeName);
        return label ? std::string(label->GetText().CStr()) : std::string("(none)");
    };
    EXPECT_EQ("3/40", shown("ach_value"));
    EXPECT_EQ("17", shown("finished_val"));
    EXPECT_EQ("2", shown("playing_val"));
    EXPECT_EQ(std::string(game->LocalizeKey("brimholt_app_name").CStr()), shown("game_title"));
    EXPECT_TRUE(window->GetGameIcon()) << "this game's icon";
    auto* games = window->Part("games_img_container");
    ASSERT_TRUE(games);
    EXPECT_EQ(4u, games->GetChildren().size()) << "the first three games, then a spacer";

    // A tap beside the window closes it and its scene goes.
    const Vesk::ScreenPixel corner = game->GetVirtualScreen()->DesignToDevicePixel(20, 20);
    router.HandleButton(0, true, corner.x, corner.y);
    Frame();
    s_clock += 60;
    router.HandleButton(0, false, corner.x, corner.y);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(scenes, game->GetSceneCount());
}

TEST(OnlineProfilePlayerCountsTest, GroupsOfHalfOverlappingIconsFromTheRightEnd)
{
    const struct {
        std::vector<int32_t> counts;
        float width;
        std::vector<float> iconsX;  // in the order they are placed: last group first
    } cases[] = {
        {{2, 3, 4}, 354, {303, 277.5f, 252, 226.5f, 151.5f, 126, 100.5f, 25.5f, 0}},
        {{1}, 51, {0}},
        {{}, 0, {}},
    };
    for (const auto& c : cases) {
        Vesk::RefPtr<Duv::Component> row = Duv::UIOnlineProfileWindow::CreatePlayerCountIcons(c.counts);
        EXPECT_FLOAT_EQ(c.width, row->GetWidth()) << c.counts.size();
        EXPECT_FLOAT_EQ(48, row->GetHeight());
        std::vector<float> xs;
        for (const auto& icon : row->GetChildren()) xs.push_back(icon->GetX());
        ASSERT_EQ(c.iconsX.size(), xs.size());
        for (size_t i = 0; i < xs.size(); ++i) EXPECT_FLOAT_EQ(c.iconsX[i], xs[i]) << i;
    }
}

}  // namespace

namespace {

class LobbyEntryTest : public OnlineAccountTest {
protected:
    void SetUp() override
    {
        // The lobby's screen, as its part of the program registers it.
        Zov::Game::SetSceneMaker(Zov::Game::kOnlineLobbyScene, [] { return new Duv::Scene(); });
        OnlineAccountTest::SetUp();
    }
    void TearDown() override
    {
        OnlineAccountTest::TearDown();
        Zov::Game::SetSceneMaker(Zov::Game::kOnlineLobbyScene, nullptr);
    }
};

TEST_F(LobbyEntryTest, WithoutAnAccountTheLobbyFollowsTheSignIn)
{
    ASSERT_TRUE(menu->GetButton("online_game")->IsEnabled());
    ASSERT_TRUE(Click("online_game"));
    Zov::ProfileScene* panel = ProfileScene();
    ASSERT_TRUE(panel);
    EXPECT_EQ(Zov::ProfileScene::kModeSignInOrCreate, panel->GetMode());
    EXPECT_EQ(Zov::kNavigateNone, game->GetPendingNavigation());

    ASSERT_TRUE(menu->LoginWithPassword("bob", "secret", false));
    link.state = Vesk::kNetConnected;
    int32_t session = 0;
    game->OnLoggedIn(0, &session);
    // The first sign-in asks about linking first; the lobby follows the answer.
    EXPECT_EQ(Zov::kNavigateNone, game->GetPendingNavigation());
    Frame();
    ASSERT_TRUE(menu->GetLinkDialog());
    Vesk::RefPtr<Zov::AchievSyncDialog> dialog = menu->GetLinkDialog();
    ASSERT_TRUE(Click(dialog->GetCancelButton()));
    EXPECT_TRUE(dynamic_cast<Zov::MenuScene1*>(game->GetRootScene())) << "the refusal's word is still shown";
    ASSERT_TRUE(Click(dialog->GetCancelButton()));
    Frame();
    EXPECT_FALSE(dynamic_cast<Zov::MenuScene1*>(game->GetRootScene())) << "the lobby replaced the menu";
}

}  // namespace

namespace {

std::vector<std::string> g_pages;
int32_t RecordAccountPage(const char* url, bool)
{
    g_pages.emplace_back(url);
    return 0;
}

class LeaderboardTest : public OnlineAccountTest {
protected:
    void SetUp() override
    {
        OnlineAccountTest::SetUp();
        s3eConfigSet("Net", "AccountServiceUrl", "https://accounts.zovcards.example", true);
        g_pages.clear();
        Zov::Web::SetBrowserOpener(&RecordAccountPage);
        Zov::MenuScene1::SetLinkOpener(&RecordAccountPage);
    }
    void TearDown() override
    {
        Zov::Web::SetBrowserOpener(nullptr);
        Zov::MenuScene1::SetLinkOpener(nullptr);
        s3eConfigSet("Net", "AccountServiceUrl", "", true);
        OnlineAccountTest::TearDown();
    }
};

TEST_F(LeaderboardTest, TheScorePageNeedsAnAccountAndNamesItsUser)
{
    ASSERT_TRUE(Click("arrowProfile"));
    ASSERT_TRUE(Click("leaderboard"));
    Frames(15);
    Zov::SimplePopupMessage* popup = menu->GetMessagePopup();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->IsShown()) << "the no-account warning waits in the popup";
    EXPECT_EQ(game->CommonText("warn_message_no_acc"), popup->GetTextLabel()->GetText());
    EXPECT_TRUE(g_pages.empty());
    ASSERT_TRUE(Click(popup->GetOkButton()));
    Frames(15);
    EXPECT_FALSE(popup->IsShown());
    EXPECT_TRUE(menu->GetButton("achievements")->IsEnabled());
    EXPECT_TRUE(menu->GetButton("m_statistics")->IsEnabled());

    ASSERT_TRUE(menu->LoginWithPassword("bob", "secret", false));
    link.account->userId = 314;
    SignedIn(0);
    ASSERT_TRUE(AnswerLinkDialog(false));
    ASSERT_TRUE(Click("leaderboard"));
    ASSERT_EQ(1u, g_pages.size());
    const std::string prefix = "https://accounts.zovcards.example/score.php?gameID=2&userID=314&width=";
    EXPECT_EQ(prefix, g_pages[0].substr(0, prefix.size()));
    EXPECT_NE(std::string::npos, g_pages[0].find("&dpi=380&lang=")) << g_pages[0];
}

// Without the account service there is neither a score page nor a sign-in
// that would lead to one: the button says so, signed in or not.
TEST_F(LeaderboardTest, WithoutTheAccountServiceTheButtonSaysWhy)
{
    s3eConfigSet("Net", "AccountServiceUrl", "", true);
    ASSERT_TRUE(Click("arrowProfile"));
    ASSERT_TRUE(Click("leaderboard"));
    EXPECT_EQ(Vesk::String("leaderboard_no_service"), menu->GetMessageKey());
    ASSERT_TRUE(menu->LoginWithPassword("bob", "secret", false));
    SignedIn(0);
    ASSERT_TRUE(AnswerLinkDialog(false));
    menu->ShowCommonMessage("ok");
    ASSERT_TRUE(Click("leaderboard"));
    EXPECT_EQ(Vesk::String("leaderboard_no_service"), menu->GetMessageKey());
    EXPECT_TRUE(g_pages.empty());
    EXPECT_NE(Vesk::String("leaderboard_no_service"), game->CommonText("leaderboard_no_service")) << "in the English table";
}

}  // namespace

namespace {

TEST_F(LeaderboardTest, AWrongPasswordForALinkedAccountAsksItAgainWithTheLoginFixed)
{
    ASSERT_TRUE(menu->LoginWithPassword("bob", "secret", false));
    SignedIn(0);
    Profile()->SetLinked(true);
    link.log.clear();
    SignedIn(2);
    Zov::ProfileScene* panel = ProfileScene();
    ASSERT_TRUE(panel);
    ASSERT_EQ(Zov::ProfileScene::kModeRelogin, panel->GetMode());
    EXPECT_EQ(Vesk::String("err_connection_wrong_password"), panel->GetProblem());
    EXPECT_EQ(Vesk::String("bob"), panel->GetNameBox()->GetText());
    EXPECT_FALSE(panel->GetNameBox()->IsEnabled()) << "the linked login is not edited";
    EXPECT_FALSE(panel->GetSecondButton()->IsVisible()) << "no new account here";
    EXPECT_EQ(Duv::UIInputBox::kInputPassword, panel->GetPasswordBox()->GetInputType());

    // The recovery page of the account service.
    ASSERT_TRUE(Click(panel->GetThirdButton()));
    ASSERT_EQ(1u, g_pages.size());
    EXPECT_EQ("https://accounts.zovcards.example/password_recovery/", g_pages[0]);

    ASSERT_TRUE(Fill(panel->GetPasswordBox(), "Secret2"));
    ASSERT_TRUE(Click(panel->GetConfirmButton()));
    ASSERT_EQ(std::vector<std::string>{"login bob"}, link.log);
    EXPECT_EQ(Md5Of("Secret2"), std::string(link.account->password.CStr()));
    EXPECT_EQ(Md5Of("secret2"), std::string(link.account->password2.CStr()));
}

}  // namespace
