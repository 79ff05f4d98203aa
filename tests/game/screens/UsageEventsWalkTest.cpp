// A person who agreed to the usage events walks the main menu, its pages and
// what they open by pointer: the profile scene's panels, the link and
// consent windows, the accounts known on the machine, another player's
// profile window, the achievements, the settings, the statistics, the
// credits, the news, the set-up, the tutorial's chapters and the quit
// question. One row a step: what the person does, and the usage events kept
// for it, in their order and with the parameters kept (none that names a
// person).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/File.h"
#include "engine/net/OnlineAccount.h"
#include "engine/net/ProfileDetails.h"
#include "engine/net/ServiceAddresses.h"
#include "framework/app/scenes/SceneNames.h"
#include "framework/app/scenes/UIWindowScene.h"
#include "framework/services/achievements/AchievementsScene.h"
#include "framework/services/social/GameServicesScene.h"
#include "framework/services/social/MoreGames.h"
#include "framework/services/social/UserRelations.h"
#include "framework/ui/lists/UIScrollList.h"
#include "framework/ui/widgets/UICheckBox.h"
#include "framework/ui/widgets/UIInputBox.h"
#include "game/achievements/AchievementsScreen.h"
#include "game/screens/credits/CreditsScene.h"
#include "game/screens/menu/AchievSyncDialog.h"
#include "game/screens/menu/GDPRWindow.h"
#include "game/screens/menu/MenuDialogs.h"
#include "game/screens/menu/MenuScene.h"
#include "game/screens/profile/ProfileScene.h"
#include "game/screens/profile/ZovProfileWindow.h"
#include "game/screens/settings/SettingsScene.h"
#include "game/screens/setup/MenuGameSetting.h"
#include "game/screens/statistics/StatisticsScene.h"
#include "game/screens/tutorial/TutorialContinueDialog.h"
#include "game/session/session/TutorialKeys.h"
#include "game/table/scene/SimplePopupMessage.h"
#include "game/table/scene/ConfirmDialog.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/widgets/Web.h"
#include "game/table/widgets/Window.h"
#include "tests/game/screens/RecordingLink.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/support/MenuEntries.h"
#include "tests/support/ScopedSetting.h"
#include "platform/s3eKeyboard.h"

namespace {

using KeptParams = std::map<std::string, std::string>;

// One kept event as the walk expects it.
struct KeptEvent {
    // The event's code, compared by its exact letters.
    std::string code;
    // The default lets a row of the walk give a code alone, as in {"FL"}. Such a row expects an
    // event without parameters, so a parameter kept with it fails the step.
    KeptParams params = {};
};

// A platform game service that is there and signed out.
class SignedOutPlatformService : public Duv::IGameSocialService {
public:
    // It goes by the Google Play type name, and the step that registers it expects the
    // GooglePlayScene window behind the menu's button.
    const char* GetTypeName() const override { return Duv::kGooglePlayServicesTypeName; }
    bool IsAvailable() const override { return true; }
    // This stays false even after SignIn() has returned true, so the service looks signed out
    // however often it is asked.
    bool IsSignedIn() const override { return false; }
    // Reports success without doing anything, which lets the window's sign-in button be tapped
    // with no platform behind it.
    bool SignIn() override { return true; }
    bool SignOut() override { return true; }
    void SyncAchievements(const std::map<Vesk::String, Duv::AchievementRef>&) override {}
    void ShowAchievements() override {}
    void ShowLeaderboard(const Vesk::String&) override {}
    void ShowLeaderboards() override {}
    void UnlockAchievement(Duv::Achievement&, int32_t) override {}
    void SubmitScore(const Vesk::String&, int64_t) override {}
};

// The fixture holds the person's place and the server's. Tap, Entry and Fill act on the screens,
// SignedIn gives the server's answers through a recording link, and NewlyKept reads what the
// tracker's queue has gained since it was last called. Links to open and tutorial starts are
// caught by hooks, so both end up in lists instead of leaving the menus.
class UsageEventsWalkTest : public screentest::ScreenTest {
protected:
    // The consent file, the addresses and the link opener have to be in place before the game
    // starts, because the first step of the walk already expects two events kept from the start.
    void BeforeStart() override
    {
        // The person agreed before: the first start's events are kept too.
        std::filesystem::create_directories(ram / "analytics/events");
        // The file is empty: the walk relies on its being there, not on what it holds.
        civtest::WriteFile(Ram("analytics/consent"), "");
        // The service pages' addresses (on this machine: nothing is asked of them).
        for (const char* setting : {Vesk::kAccountServiceSetting, Vesk::kNewsServiceSetting,
                                    Vesk::kPrivacyPolicySetting, Vesk::kCommunityPageSetting, Vesk::kMakerSiteSetting})
            m_settings.push_back(std::make_unique<civtest::ScopedSetting>("Net", setting, "https://127.0.0.1:1/site"));
        // The list is static and outlives a test, so what an earlier one left is dropped here.
        opened.clear();
        // The opener captures nothing and can therefore write only to static data, which is why
        // the list is a static member. It answers 0 and opens no browser.
        Zov::MenuScene1::SetLinkOpener([](const char* url, bool) {
            opened.push_back(url);
            return int32_t(0);
        });
    }
    // The base goes first because it makes the game that the link is attached to.
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The game is given the address of a member of this fixture, so TearDown has to detach it
        // before the game and the fixture go.
        game->AttachServerLink(&link);
        chapters.clear();
        // A chapter that is asked for is noted and not started, so the menu stays up for the steps
        // that follow.
        Zov::ScreenHost::SetTutorialStarter([](int chapter) { chapters.push_back(chapter); });
    }
    // The order matters. The hooks are removed first, the link is detached while the game still
    // exists, the base then ends the game, and the settings are put back last so that they hold
    // for as long as the game runs.
    void TearDown() override
    {
        Zov::ScreenHost::SetTutorialStarter(nullptr);
        Zov::MenuScene1::SetLinkOpener(nullptr);
        // The game may be null here if the start failed.
        if (game) game->AttachServerLink(nullptr);
        ScreenTest::TearDown();
        m_settings.clear();
    }

    // Null when another scene is the root. The walk uses that to tell that the challenges or the
    // lobby took the menu's place, and it looks the menu up anew at each use because a return to
    // it may bring another object.
    Zov::MenuScene1* Menu() const { return dynamic_cast<Zov::MenuScene1*>(game->GetRootScene()); }
    // Null while no profile scene is shown. One scene serves the sign-in, the new account and the
    // lists of profiles, and GetMode() tells which of them is up.
    Zov::ProfileScene* Panel() const
    {
        return dynamic_cast<Zov::ProfileScene*>(game->FindScene(Zov::kProfileSceneTypeName));
    }
    // The shown scene of that class, or null.
    template <class T>
    T* Shown() const
    {
        // The search runs from the last scene down, so the one added latest wins. The test comes
        // before the decrement, which keeps the unsigned index in range: with three scenes it
        // visits 2, 1 and 0, and with none the body is not entered.
        for (uint32_t i = game->GetSceneCount(); i-- > 0;)
            if (auto* scene = dynamic_cast<T*>(game->GetScene(i))) return scene;
        return nullptr;
    }
    // Needs the menu as the root scene, since the result of Menu() is used unchecked.
    bool Tap(const char* name) { return Click(Menu()->Find(name)); }
    // The entry may not be in view yet. ShowMenuEntry is given a way to click and a way to run a
    // frame so that it can bring the entry up, and what it returns is then clicked.
    bool Entry(const char* name)
    {
        return Click(civtest::ShowMenuEntry(Menu(), name, [this](Duv::Component* c) { return Click(c); },
                                            [this] { Frame(); }));
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) Frame();
    }
    // The click comes first because the typed text goes to the field that has the input. If the
    // click fails nothing is typed, so the text cannot land in another field.
    bool Fill(Duv::Component* field, const char* text)
    {
        if (!Click(field)) return false;
        Type(text);
        return true;
    }
    // The server's answer to a sign-in of the link's account.
    void SignedIn(int32_t result)
    {
        // Only 0 counts as signed in. The walk also answers 2 for a wrong password and 4 for an
        // account without a game, and both leave the link offline. The state is set before the
        // game hears the result, so that the game finds the link as the answer describes it.
        link.state = result == 0 ? Vesk::kNetConnected : Vesk::kNetOffline;
        // In the game, as the network client marks a signed-in account.
        if (result == 0 && link.account) link.account->onlineStatus = Vesk::kOnlineInGame;
        int32_t session = 0;
        game->OnLoggedIn(result, &session);
        // The services hear of it as the network client tells them.
        if (result == 0) {
            // The event is made from a pointer to this local reply, so the reply has to live until
            // Notify has returned.
            Vesk::LoginResponse reply;
            link.client->Notify(Vesk::RefPtr<Vesk::DataEvent>(new Vesk::LoginEvent(&reply)));
        }
        // One frame lets the game act on the answer before the step goes on to look at the
        // screens.
        Frame();
    }
    // The events kept since the last look, but the run's own.
    std::vector<KeptEvent> NewlyKept()
    {
        // Reads the tracker's queue without taking anything out of it. The place reached is
        // remembered in m_seen, so two calls in a row give the new events first and then none.
        std::vector<KeptEvent> kept;
        const auto& queue = game->GetAnalyticsTracker().GetQueue();
        size_t index = 0;
        for (const auto& event : queue) {
            // The index moves on for skipped events too. With m_seen at 2 and five events in the
            // queue, 0 and 1 are passed over and 2, 3 and 4 are read.
            if (index++ < m_seen) continue;
            const std::string name = event.name.CStr();
            // These belong to the run and not to a step, so a row need not list them. They are
            // still counted in m_seen below.
            if (name == "sessionStart" || name == "baseParams" || name == "sessionEnd") continue;
            KeptEvent k{name, {}};
            // Parameters that are missing or are not a mapping leave the map empty, which reads
            // the same as an event without parameters.
            if (auto* params = dynamic_cast<const Vesk::ConfigMapping*>(event.params.Get()))
                for (const auto& [key, value] : params->Entries()) k.params[key.CStr()] = value->AsString().CStr();
            kept.push_back(k);
        }
        // Set to the whole size, left-out events included. If the queue is emptied in between,
        // m_seen has to go back to 0 as well, or as many new events as it counts would be passed
        // over.
        m_seen = queue.size();
        return kept;
    }
    // A saved game of the kind (its events and its descriptor), for the menu's question.
    void SaveAutosave(int kind)
    {
        // Both files are written empty. That is enough for the menu to ask its question, but not
        // for a game to be loaded, and the steps that continue a save rely on this. The walk uses
        // kind 0 for pass-and-play and kind 3 for the tutorial.
        for (const bool events : {true, false})
            civtest::WriteFile(Ram(game->GetSaveFileName(kind, events).CStr()), "");
    }
    // The profiles' list's row of a name.
    int32_t Row(const char* name) const
    {
        // Without a shown panel there is no list, and the loop below is skipped.
        Zov::ProfileListAdapter* rows = Panel() ? Panel()->GetListAdapter() : nullptr;
        for (int32_t i = 0; rows && i < rows->GetCount(); ++i)
            if (rows->GetNameAt(i) == Vesk::String(name)) return i;
        // Reached when the list is not there or does not hold the name.
        return -1;
    }
    // Turns events into one line of text, so that a failed comparison shows both lists whole. The
    // parameters come from a map and are sorted by key, so the order they are written in does not
    // matter: PRCRE with Sex M and Color G becomes " PRCRE Color=G Sex=M;". The order of the
    // events themselves does count.
    static std::string Describe(const std::vector<KeptEvent>& events)
    {
        std::string out;
        for (const KeptEvent& e : events) {
            out += " " + e.code;
            for (const auto& [key, value] : e.params) out += " " + key + "=" + value;
            out += ";";
        }
        return out;
    }

    // What closing the settings tells of them here.
    const KeptParams m_settingsParams = {{"FS", "true"}, {"Language", "EN"}, {"M_level", "50"}, {"S_level", "50"},
                                     {"RA", "medium_info"}, {"RH", "fast"},  {"RL", "fast"},    {"RS", "medium_info"},
                                     {"SN", "loud"},    {"UI", "1.000000"}};
    // Stands in for the server link. It records the messages sent and the calls made, and its
    // state is set by hand to what the server would have brought about.
    screentest::RecordingLink link;
    // How many events of the queue have been looked at.
    size_t m_seen = 0;
    // Held here so that the settings outlast BeforeStart. Clearing the list puts the earlier
    // values back.
    std::vector<std::unique_ptr<civtest::ScopedSetting>> m_settings;
    static inline std::vector<std::string> opened;
    // The chapters asked of the tutorial starter, static for the same reason as the links above. A
    // step that checks the list has to know what earlier steps left in it.
    static inline std::vector<int> chapters;
};

// The whole walk is one test because each step starts from the screen, profile and sign-in state
// that the one before it left. Moving, adding or dropping a step can change what the later ones
// should see.
TEST_F(UsageEventsWalkTest, EveryStepOfTheMenusKeepsItsEventsAtTheirPlace)
{
    ASSERT_TRUE(Menu());
    // The tutorial was played to its second chapter.
    const std::string saves = game->GetSaveFolder().CStr();
    // An empty file is enough to make the menu ask about the tutorial. The steps with the
    // tutorial's question depend on it.
    civtest::WriteFile(Ram(saves + Zov::GetTutorialChapterSaveName(2).CStr() + ".events"), "");
    // Held for the whole test, since two steps open the accounts' dialog with it.
    const auto accounts = Vesk::ParseYaml(Vesk::String("[ann.k@example.net, ann@example.org]"));

    // One row of the walk. The text names the row in a failure, the action does the tapping, and
    // the list is what has to be newly kept once the action is over.
    struct Step {
        const char* what;
        // An ASSERT inside the action leaves only the action, so the loop at the end has to look
        // for the failure itself.
        std::function<void()> act;
        std::vector<KeptEvent> kept;
    };
    // The actions capture by reference and run while the test's locals are alive.
    const std::vector<Step> steps = {
        {"the program starts for the first time and shows the menu", [] {}, {{"FL"}, {"MM"}}},
        {"the profile page's arrow", [&] { ASSERT_TRUE(Tap("arrowProfile")); }, {{"MMXPT"}, {"ML"}}},
        {"the settings from the profile page, closed with their ok",
         [&] {
             // The same button reports the page it was tapped on: MLO here, MMO on the main page
             // and MRO on the extras page. The two events that follow are the same in all three
             // rows.
             ASSERT_TRUE(Tap("settingsButton"));
             auto* settings = Shown<Zov::SettingsScene>();
             ASSERT_TRUE(settings);
             ASSERT_TRUE(Click(settings->GetOkButton()));
             Frames(20);
         },
         {{"MLO"},
          {"OP"},
          {"OPX", m_settingsParams}}},
        {"the avatar opens the profile's picture and colour, closed",
         [&] {
             ASSERT_TRUE(Tap("profileAvatar"));
             ASSERT_TRUE(Panel());
             // Closed without confirming, so the row has the closing event but no PRCH and no
             // UPXO.
             ASSERT_TRUE(Click(Panel()->GetCloseButton()));
             Frames(10);
         },
         {{"UP"}, {"UPXC"}}},
        {"the picture and colour confirmed",
         [&] {
             ASSERT_TRUE(Tap("profileAvatar"));
             // Confirming also closes the panel, so UPXC follows UPXO here as it does when the
             // panel is just closed.
             ASSERT_TRUE(Click(Panel()->GetConfirmButton()));
             Frames(10);
         },
         {{"UP"}, {"PRCH"}, {"UPXO", {{"Sex", "M"}, {"Color", "G"}}}, {"UPXC"}}},
        {"the profiles' list, a new profile from it, closed unmade",
         [&] {
             ASSERT_TRUE(Tap("profiles"));
             ASSERT_TRUE(Panel() && Panel()->GetMode() == Zov::ProfileScene::kModeChoose);
             // The list's second button turns to the new profile's form, which the row shows as
             // PRXN followed by CP. Closing from there reports CPXC and not PRXC.
             ASSERT_TRUE(Click(Panel()->GetSecondButton()));
             ASSERT_TRUE(Click(Panel()->GetCloseButton()));
             Frames(10);
         },
         {{"PR"}, {"PRXN"}, {"CP"}, {"CPXC"}}},
        {"a new profile made",
         [&] {
             ASSERT_TRUE(Tap("profiles"));
             ASSERT_TRUE(Click(Panel()->GetSecondButton()));
             // The typed name must not turn up among the kept parameters: PRCRE and CPXN are
             // expected with Sex and Color alone.
             ASSERT_TRUE(Fill(Panel()->GetNameBox(), "Bea"));
             ASSERT_TRUE(Click(Panel()->GetConfirmButton()));
             Frames(10);
         },
         {{"PR"},
          {"PRXN"},
          {"CP"},
          {"PRCRE", {{"Sex", "M"}, {"Color", "G"}}},
          {"PRCH"},
          {"PRCH"},
          {"CPXN", {{"Sex", "M"}, {"Color", "G"}}},
          {"CPXC"}}},
        {"the first profile chosen again",
         [&] {
             ASSERT_TRUE(Tap("profiles"));
             // Making the new profile also made it the current one, so choosing the first again is
             // a real change and the row expects PRCH.
             Panel()->GetList()->SetSelectedIndex(Row("Ann"), true);
             Frame();
             ASSERT_TRUE(Click(Panel()->GetConfirmButton()));
             Frames(10);
         },
         {{"PR"}, {"PRCH"}, {"PRXS"}, {"PRXC"}}},
        {"the other profile deleted",
         [&] {
             ASSERT_TRUE(Tap("profiles"));
             // The profile deleted here is no longer the current one after the step before, and
             // the row accordingly has PRDEL without PRCH.
             Panel()->GetList()->SetSelectedIndex(Row("Bea"), true);
             Frames(5);
             ASSERT_TRUE(Click(Panel()->GetListAdapter()->GetDeleteButton()));
             // The delete button only brings up a question, and the deletion waits for its yes.
             ASSERT_TRUE(Click(Panel()->GetDeleteConfirmation()->GetYesButton()));
             ASSERT_TRUE(Click(Panel()->GetCloseButton()));
             Frames(10);
         },
         {{"PR"}, {"PRDEL"}, {"PRXC"}}},
        {"the statistics, and their back button",
         [&] {
             ASSERT_TRUE(Tap("m_statistics"));
             auto* statistics = Shown<Zov::StatisticsScene>();
             ASSERT_TRUE(statistics);
             ASSERT_TRUE(Click(statistics->GetBackButton()));
             Frames(10);
         },
         {{"ST"}, {"STX"}}},
        {"the achievements, and their close button",
         [&] {
             ASSERT_TRUE(Tap("achievements"));
             auto* achievements = Shown<Zov::AchievementsScene>();
             ASSERT_TRUE(achievements);
             Frames(20);
             ASSERT_TRUE(Click(achievements->GetCloseButton()));
             Frames(30);
         },
         {{"AC"}, {"ACX"}}},
        {"the leaderboard without an account, its warning tapped away",
         [&] {
             ASSERT_TRUE(Tap("leaderboard"));
             Frames(15);
             ASSERT_TRUE(Menu()->GetMessagePopup() && Menu()->GetMessagePopup()->IsShown());
             // The warning has to be answered before the walk can go on with the menu under it.
             // The row is empty: a refused leaderboard keeps no LE.
             ASSERT_TRUE(Click(Menu()->GetMessagePopup()->GetOkButton()));
             Frames(15);
         },
         {}},
        {"the sign-in from the profile page, closed",
         [&] {
             ASSERT_TRUE(Tap("tap_to_login_online"));
             // The mode tells this form from the others that the same scene shows.
             ASSERT_TRUE(Panel() && Panel()->GetMode() == Zov::ProfileScene::kModeSignInOrCreate);
             ASSERT_TRUE(Click(Panel()->GetCloseButton()));
             Frames(10);
         },
         {{"OL"}, {"OLXC"}}},
        {"a new account's form from the sign-in, closed",
         [&] {
             ASSERT_TRUE(Tap("tap_to_login_online"));
             ASSERT_TRUE(Click(Panel()->GetSecondButton()));
             ASSERT_TRUE(Panel()->GetMode() == Zov::ProfileScene::kModeCreateAccount);
             ASSERT_TRUE(Click(Panel()->GetCloseButton()));
             Frames(10);
         },
         {{"OL"}, {"OLXN"}, {"NA"}, {"NAXC"}}},
        {"a new account made, the account service accepting it",
         [&] {
             ASSERT_TRUE(Tap("tap_to_login_online"));
             ASSERT_TRUE(Click(Panel()->GetSecondButton()));
             ASSERT_TRUE(Fill(Panel()->GetNameBox(), "bob"));
             ASSERT_TRUE(Fill(Panel()->GetEmailBox(), "bob@example.net"));
             ASSERT_TRUE(Fill(Panel()->GetPasswordBox(), "secret"));
             ASSERT_TRUE(Fill(Panel()->GetRepeatBox(), "secret"));
             ASSERT_TRUE(Click(Panel()->GetAgreement()));
             ASSERT_TRUE(Click(Panel()->GetConfirmButton()));
             // The request ends up in the game's list of created accounts, and exactly one is
             // expected by now. No service answers it, so the lines below do.
             ASSERT_EQ(1u, game->created.size());
             link.account = game->created.back();
             // The account and the state are set before the success is reported, so the game finds
             // a connected link when it handles the answer.
             link.state = Vesk::kNetConnected;
             game->OnAccountCreated(0, link.account.Get());
             Frames(10);
         },
         {{"OL"}, {"OLXN"}, {"NA"}, {"OACRE"}, {"NAXN"}, {"NAXC"}}},
        {"the account, not linked, logged out", [&] { ASSERT_TRUE(Tap("prof_logout")); }, {{"MLLO"}}},
        {"a sign-in with a wrong password, then the forgotten password's page",
         [&] {
             ASSERT_TRUE(Tap("tap_to_login_online"));
             ASSERT_TRUE(Fill(Panel()->GetNameBox(), "bob"));
             ASSERT_TRUE(Fill(Panel()->GetPasswordBox(), "secret"));
             ASSERT_TRUE(Click(Panel()->GetConfirmButton()));
             // The refusal leaves the panel open, which the tap after it and the whole next step
             // rely on.
             SignedIn(2);
             // The panel is left open on purpose of the walk's order: the next row has no OL
             // because nothing is opened anew.
             ASSERT_TRUE(Click(Panel()->GetThirdButton()));
         },
         {{"OL"}, {"OLXL"}, {"OLXR"}}},
        {"signed in: the panel closes and the first offer to link the profile",
         [&] {
             // Only the password is typed again, in the panel that is still open from the step
             // before.
             ASSERT_TRUE(Fill(Panel()->GetPasswordBox(), "secret"));
             ASSERT_TRUE(Click(Panel()->GetConfirmButton()));
             SignedIn(0);
             // The offer comes by itself once the panel has closed, without a tap on the menu.
             ASSERT_TRUE(Shown<Zov::MenuScene1>()->GetLinkDialog());
         },
         {{"OLXL"}, {"OALOG"}, {"OLXC"}, {"SYF"}, {"SYNCED"}}},
        {"the first offer refused, the refusal read",
         [&] {
             Zov::AchievSyncDialog* offer = Menu()->GetLinkDialog();
             // The dialog is answered twice with the same button: the first tap refuses and the
             // second closes the text about the refusal. SYFXN is expected once for the two.
             ASSERT_TRUE(Click(offer->GetCancelButton()));
             ASSERT_TRUE(Click(offer->GetCancelButton()));
             Frames(20);
         },
         {{"SYFXN"}}},
        {"the later offer declined",
         [&] {
             ASSERT_TRUE(Tap("prof_link"));
             // One tap is enough for a later offer, which opens as SYR where the first was SYF.
             ASSERT_TRUE(Click(Menu()->GetLinkDialog()->GetCancelButton()));
             Frames(20);
         },
         {{"SYR"}, {"SYNCED"}, {"SYRXN"}}},
        {"the later offer accepted: the cloud copies and the achievements are asked for",
         [&] {
             // Earlier steps have sent messages too, so the list is emptied before the one whose
             // messages are compared.
             link.sent.clear();
             ASSERT_TRUE(Tap("prof_link"));
             Zov::AchievSyncDialog* offer = Menu()->GetLinkDialog();
             ASSERT_TRUE(Click(offer->GetSubmitButton()));
             ASSERT_TRUE(Click(offer->GetSubmitButton()));
             Frames(20);
             std::vector<std::string> asked;
             // A message without an identifier gives an empty string, which would fail the
             // comparison below instead of going unnoticed. The order of the two requests is
             // checked as well.
             for (const auto& message : link.sent) asked.push_back(message->GetBody()->GetString("messageID", "").CStr());
             EXPECT_EQ((std::vector<std::string>{"DUV_AskProfilesList", "DUV_RequestChangedAchievements"}),
                       asked);
         },
         {{"SYR"}, {"SYNCED"}, {"SYRXY"}}},
        {"the account's page", [&] { ASSERT_TRUE(Tap("prof_manage_account")); }, {{"MLM"}}},
        {"the linked profile goes offline", [&] { ASSERT_TRUE(Tap("prof_go_offline")); }, {{"MLGOF"}}},
        {"and online again", [&] { ASSERT_TRUE(Tap("prof_go_online")); }, {{"MLGON"}}},
        {"the leaderboard's page, closed",
         [&] {
             // The steps before went offline and online again, and the recording link does not
             // connect by itself. The state is set here so that the page opens instead of the
             // warning seen earlier.
             link.state = Vesk::kNetConnected;
             ASSERT_TRUE(Tap("leaderboard"));
             auto* page = Shown<Zov::Web>();
             ASSERT_TRUE(page);
             ASSERT_TRUE(Click(page->GetWindow()->GetCloseButton()));
             Frames(10);
         },
         {{"LE"}, {"LEX"}}},
        {"back to the main page", [&] { ASSERT_TRUE(Tap("arrowBackLeft")); }, {{"MLXBT"}}},
        {"the settings from the main page",
         [&] {
             ASSERT_TRUE(Tap("settingsButton"));
             ASSERT_TRUE(Click(Shown<Zov::SettingsScene>()->GetOkButton()));
             Frames(20);
         },
         {{"MMO"}, {"OP"}, {"OPX", m_settingsParams}}},
        {"a custom game's set-up, closed",
         [&] {
             ASSERT_TRUE(Entry("custom_game"));
             auto* setup = Shown<Zov::MenuGameSetting>();
             ASSERT_TRUE(setup);
             // The first custom game's word about the training opponent, read.
             ASSERT_TRUE(Click(setup->GetTrainingNotice()->GetYesButton()));
             ASSERT_TRUE(Click(setup->GetCloseButton()));
             Frames(10);
         },
         {{"MMXGM"}, {"CG"}, {"CGXC"}}},
        {"a pass-and-play set-up, closed",
         [&] {
             ASSERT_TRUE(Entry("hotseat"));
             // There is no notice to answer this time: the one about the training opponent belongs
             // to the custom game's set-up.
             ASSERT_TRUE(Click(Shown<Zov::MenuGameSetting>()->GetCloseButton()));
             Frames(10);
         },
         {{"MMXPM"}, {"PP"}, {"PPXC"}}},
        {"a pass-and-play game saved: the question closed by the back key",
         [&] {
             // With a save present, the same menu entry leads to the question instead of the
             // set-up.
             SaveAutosave(0);
             ASSERT_TRUE(Entry("hotseat"));
             ASSERT_TRUE(Menu()->GetContinueDialog() && Menu()->GetContinueDialog()->IsShown());
             // The back key leaves the question unanswered and the save in place, so the next step
             // meets the question again without saving.
             Key(s3eKeyEsc);
         },
         {{"PPR"}, {"PPRXC"}}},
        {"a new pass-and-play game in place of the saved one",
         [&] {
             ASSERT_TRUE(Entry("hotseat"));
             // The no button stands for a new game. The question's events come first, and then
             // those of a set-up opened in the usual way.
             ASSERT_TRUE(Click(Menu()->GetContinueDialog()->GetNoButton()));
             ASSERT_TRUE(Click(Shown<Zov::MenuGameSetting>()->GetCloseButton()));
             Frames(10);
         },
         {{"PPR"}, {"PPRXS"}, {"MMXPM"}, {"PP"}, {"PPXC"}}},
        {"the saved pass-and-play game continued",
         [&] {
             // Saved anew, so this step does not depend on what the new game did with the earlier
             // save.
             SaveAutosave(0);
             ASSERT_TRUE(Entry("hotseat"));
             ASSERT_TRUE(Click(Menu()->GetContinueDialog()->GetYesButton()));
             Frames(10);
             ASSERT_TRUE(Menu()) << "a save that cannot be read leaves the menu as it was";
         },
         {{"PPR"}, {"PPRXR"}, {"MMXPI"}}},
        {"the tutorial's question: its chapters, the second loaded",
         [&] {
             ASSERT_TRUE(Entry("tutorial"));
             // The menu hands out the dialog by a general type, and the buttons for the chapters
             // need the particular one.
             auto* question = dynamic_cast<Zov::TutorialContinueDialog*>(Menu()->GetTutorialDialog());
             ASSERT_TRUE(question && question->IsVisible());
             ASSERT_TRUE(Click(question->GetSelectButton()));
             ASSERT_TRUE(question->IsShowingChapters());
             ASSERT_TRUE(Click(question->GetLoadButton()));
             // The starter is called with the chapter's number, and the kept event carries the
             // same number as its id.
             EXPECT_EQ(std::vector<int>{2}, chapters);
         },
         {{"TUR"}, {"TUP"}, {"TUPXS", {{"id", "2"}}}}},
        {"the tutorial's question closed by the back key",
         [&] {
             ASSERT_TRUE(Entry("tutorial"));
             Key(s3eKeyEsc);
             Frames(20);
         },
         {{"TUR"}, {"TURXC"}}},
        {"the tutorial's question answered with a new tutorial",
         [&] {
             // The list still holds the 2 from the chapter loaded earlier.
             chapters.clear();
             ASSERT_TRUE(Entry("tutorial"));
             // The cancel button stands for a new tutorial, which begins at chapter 1. MMXT is
             // expected twice in this row, but once when a saved game is continued.
             ASSERT_TRUE(Click(Menu()->GetTutorialDialog()->GetCancelButton()));
             EXPECT_EQ(std::vector<int>{1}, chapters);
             Frames(20);
         },
         {{"TUR"}, {"TURXS"}, {"MMXT"}, {"MMXT"}}},
        {"a tutorial game saved: the question's continue",
         [&] {
             SaveAutosave(3);
             ASSERT_TRUE(Entry("tutorial"));
             ASSERT_TRUE(Click(Menu()->GetTutorialDialog()->GetSubmitButton()));
             Frames(20);
             ASSERT_TRUE(Menu()) << "a save that cannot be read leaves the menu as it was";
             // Both files are removed so that the tutorial save does not stay for the rest of the
             // walk.
             for (const bool events : {true, false}) Vesk::File::Delete(game->GetSaveFileName(3, events).CStr());
         },
         {{"TUR"}, {"TURXR"}, {"MMXT"}}},
        {"the challenges, left by the back key",
         [&] {
             ASSERT_TRUE(Entry("challenges"));
             Frames(5);
             ASSERT_FALSE(Menu()) << "the challenges in the menu's place";
             // The back key is used because Tap and Entry need the menu, which is not the root
             // scene now. The return counts as a new showing of the menu, hence the MM at the end
             // of the row.
             Key(s3eKeyEsc);
             Frames(5);
             ASSERT_TRUE(Menu());
         },
         {{"MMXH"}, {"CHXC"}, {"MM"}}},
        {"the news, closed",
         [&] {
             ASSERT_TRUE(Entry("news"));
             auto* page = Shown<Zov::Web>();
             ASSERT_TRUE(page);
             ASSERT_TRUE(Click(page->GetWindow()->GetCloseButton()));
             Frames(10);
         },
         {{"NE"}, {"NEX"}}},
        {"the rulebook, closed",
         [&] {
             ASSERT_TRUE(Entry("rules"));
             ASSERT_TRUE(Click(Shown<Zov::Web>()->GetWindow()->GetCloseButton()));
             Frames(10);
         },
         {{"RB"}, {"RBX"}}},
        {"the credits, closed",
         [&] {
             ASSERT_TRUE(Entry("credits"));
             ASSERT_TRUE(Click(Menu()->GetCreditsScene()->GetCloseButton()));
             Frames(10);
         },
         {{"CR"}, {"CRX"}}},
        {"the problem report, closed unsent",
         [&] {
             ASSERT_TRUE(Entry("show_bug_report_btn"));
             auto* window = Shown<Duv::UIWindowScene>();
             ASSERT_TRUE(window);
             // The back action is called on the window's scene directly and reports BRXC, the
             // closing without a report sent.
             window->OnBackPressed();
             Frames(20);
         },
         {{"MMBR"}, {"BR"}, {"BRXC"}}},
        {"the privacy policy", [&] { ASSERT_TRUE(Entry("privacypolicy_btn")); }, {{"TSPP"}}},
        {"the quit question, answered no",
         [&] {
             ASSERT_TRUE(Tap("exitButton"));
             Frames(20);
             // The cancel button is the no, and the step near the end uses the submit button for
             // the yes.
             ASSERT_TRUE(Click(Menu()->GetExitDialog()->GetCancelButton()));
             Frames(20);
         },
         {{"XD"}, {"XDXN"}}},
        {"the extras page's arrow", [&] { ASSERT_TRUE(Tap("arrowExtra")); }, {{"MMXET"}, {"MR"}}},
        {"the maker's pages and the account's logo",
         [&] {
             // The taps follow the order of the events in the row. The pages go to the recording
             // opener, so the menu stays in front between them.
             for (const char* name : {"facebookButton", "twitterButton", "makerSiteButton", "accountLogo"})
                 ASSERT_TRUE(Tap(name)) << name;
         },
         {{"MRFB"}, {"MRTW"}, {"MRDUV"}, {Zov::kAccountLogoCode}}},
        {"the other games' window, closed",
         [&] {
             ASSERT_TRUE(Tap("moreGames"));
             ASSERT_TRUE(Menu()->GetMoreGamesWindow());
             ASSERT_TRUE(Click(Menu()->GetMoreGamesWindow()->GetCloseButton()));
             Frames(20);
         },
         {{"MG"}, {"MGX"}}},
        {"the settings from the extras page",
         [&] {
             ASSERT_TRUE(Tap("settingsButton"));
             ASSERT_TRUE(Click(Shown<Zov::SettingsScene>()->GetOkButton()));
             Frames(20);
         },
         {{"MRO"}, {"OP"}, {"OPX", m_settingsParams}}},
        {"back to the main page", [&] { ASSERT_TRUE(Tap("arrowBackRight")); }, {{"MRXBT"}}},
        {"the accounts known on the machine, rejected",
         [&] {
             // The dialog is opened by a direct call, not by a tap in the menu.
             Menu()->OpenConnectedAccountsDialog(accounts.Get());
             Frames(20);
             ASSERT_TRUE(Click(Menu()->GetConnectedAccountsDialog()->GetCloseButton()));
             Frames(20);
         },
         {{"FLA"}, {"FLAXC"}}},
        {"one of them chosen: its sign-in (its name is not kept)",
         [&] {
             Menu()->OpenConnectedAccountsDialog(accounts.Get());
             Frames(20);
             Zov::ConnectedAccountsDialog* dialog = Menu()->GetConnectedAccountsDialog();
             ASSERT_TRUE(Click(dialog->GetList()->GetActiveView(1)));
             // A row has to be chosen before the submit button can be used.
             ASSERT_TRUE(dialog->GetSubmitButton()->IsEnabled());
             ASSERT_TRUE(Click(dialog->GetSubmitButton()));
             Frames(20);
             ASSERT_TRUE(Panel() && Panel()->GetMode() == Zov::ProfileScene::kModeSignIn);
             // The sign-in opened from this dialog is closed again, and the row lists neither an
             // opening nor a closing event for it.
             ASSERT_TRUE(Click(Panel()->GetCloseButton()));
             Frames(10);
         },
         {{"FLA"}, {"FLAXL"}}},
        {"another player's profile: its link, friend and ignore buttons, closed",
         [&] {
             game->ShowUserProfile(42);
             Frame();
             // Window scenes of other kinds share this scene class, so the window inside is
             // checked for its own type.
             auto* window = dynamic_cast<Zov::ZovProfileWindow*>(Shown<Duv::UIWindowScene>()->GetWindow());
             ASSERT_TRUE(window);
             Vesk::RefPtr<Vesk::DataProvider> found = game->FindDataProvider(Vesk::kOnlineProfileDetailsDataTypeName);
             auto* details = dynamic_cast<Vesk::OnlineProfileDetailsData*>(found.Get());
             ASSERT_TRUE(details);
             Vesk::RefPtr<Vesk::Config> his = Vesk::ParseYaml(
                 "{userID: 42, onlineRank: 12, gameID: 2, accountUrl: 'https://127.0.0.1:1/u/42'}");
             // Stored by hand in place of the server's answer. The address among the details is
             // what gives the first button a page to open, reported as PIM.
             details->StoreDetails(his.Get());
             Frame();
             // The ignore button is tapped twice: the first tap starts ignoring the player (PII)
             // and the second ends it (PIRI).
             for (const char* name : {"moreBtn", "ignoreBtn", "ignoreBtn", "friendBtn"})
                 ASSERT_TRUE(Click(window->Part(name))) << name;
             window->Close(false);
             Frames(20);
         },
         {{"PI"}, {"PIM"}, {"PII"}, {"PIRI"}, {"PIAF"}, {"PIX"}}},
        {"a friend's profile: the friendship ended",
         [&] {
             Vesk::RefPtr<Vesk::DataProvider> found = game->FindDataProvider(Duv::kUserRelationsTypeName);
             auto* relations = dynamic_cast<Duv::UserRelations*>(found.Get());
             ASSERT_TRUE(relations);
             Vesk::RefPtr<Duv::UserRelation> friendship(new Duv::UserRelation);
             friendship->targetId = 7;
             friendship->type = Duv::RelationFriend;
             // The relation is filed under the player's number before the window opens, so that
             // the window already finds a friend.
             relations->GetRelationsOfType(Duv::RelationFriend)[7] = friendship;
             game->ShowUserProfile(7);
             Frame();
             auto* window = dynamic_cast<Zov::ZovProfileWindow*>(Shown<Duv::UIWindowScene>()->GetWindow());
             ASSERT_TRUE(window && window->IsFriend());
             Vesk::RefPtr<Vesk::DataProvider> detailsFound =
                 game->FindDataProvider(Vesk::kOnlineProfileDetailsDataTypeName);
             // These details have no page address, unlike those of the step before.
             Vesk::RefPtr<Vesk::Config> his = Vesk::ParseYaml("{userID: 7, onlineRank: 3, gameID: 2}");
             static_cast<Vesk::OnlineProfileDetailsData*>(detailsFound.Get())->StoreDetails(his.Get());
             Frame();
             // He has no page: its button reports nothing; a friend is not ignored.
             EXPECT_FALSE(window->Part("ignoreBtn")->IsVisible());
             // The same friend button that asked for a friendship in the step before ends one
             // here, reported as PIRF. The first button adds no event to the row.
             for (const char* name : {"moreBtn", "friendBtn"}) ASSERT_TRUE(Click(window->Part(name))) << name;
             window->Close(false);
             Frames(20);
         },
         {{"PI"}, {"PIRF"}, {"PIX"}}},
        {"a sign-in that brought the account without a game: the privacy terms, read and agreed",
         [&] {
             // The result 4 leaves the link offline, yet OALOG is expected just as for a full
             // sign-in.
             SignedIn(4);
             auto* window = dynamic_cast<Zov::GDPRWindow*>(Menu()->GetConsentWindow());
             ASSERT_TRUE(window);
             Frames(20);
             ASSERT_TRUE(Click(window->GetPrivacyLink()));
             // Disagreeing is tapped twice and GDPRN is expected once, so the repeated tap must
             // not be kept as another event.
             ASSERT_TRUE(Click(window->GetDisagreeButton()));
             ASSERT_TRUE(Click(window->GetDisagreeButton()));
             ASSERT_TRUE(Click(window->GetAgreement()));
             ASSERT_TRUE(Click(window->GetOkButton()));
             Frames(20);
         },
         {{"OALOG"}, {"GDPR"}, {"GDPRPP"}, {"GDPRN"}, {"GDPRY"}, {"GDPRXY"}}},
        {"the linked profile offline: \"online_game\" takes it online again",
         [&] {
             ASSERT_TRUE(Tap("arrowProfile"));
             ASSERT_TRUE(Tap("prof_go_offline"));
             ASSERT_TRUE(Tap("arrowBackLeft"));
             // Cleared after going offline, so that the log holds just what the menu entry causes.
             link.log.clear();
             ASSERT_TRUE(Entry("online_game"));
             EXPECT_FALSE(game->GetCurrentProfile()->IsOfflineMode());
             EXPECT_EQ((std::vector<std::string>{"login bob"}), link.log) << "signed in anew";
             // No answer to the sign-in has come yet, so a message is shown and not the lobby. The
             // row accordingly ends without MMXO.
             ASSERT_TRUE(Menu()->GetMessagePopup()->IsVisible()) << "the word about the connection";
             Frames(20);
             ASSERT_TRUE(Click(Menu()->GetMessagePopup()->GetOkButton()));
             Frames(20);
         },
         {{"MMXPT"}, {"ML"}, {"MLGOF"}, {"MLXBT"}}},
        {"signed in again: \"online_game\" opens the lobby",
         [&] {
             // The answer that was still out in the step before. With it the same entry leads on
             // to the lobby.
             SignedIn(0);
             ASSERT_TRUE(Entry("online_game"));
             Frames(5);
             EXPECT_FALSE(Menu()) << "the lobby in the menu's place";
         },
         {{"OALOG"}, {"MMXO"}, {"LO"}}},
        {"a platform's game service: its button on the profile page opens its window",
         [&] {
             // Registered while the lobby is up. The main menu asked for next is then expected to
             // have the service's button.
             ASSERT_TRUE(game->GetSocialServices().Register(std::make_unique<SignedOutPlatformService>()));
             game->RequestMainMenu();
             Frames(5);
             ASSERT_TRUE(Menu() && Menu()->GetGameServicesButton());
             ASSERT_TRUE(Tap("arrowProfile"));
             ASSERT_TRUE(Click(Menu()->GetGameServicesButton()));
             auto* window = Shown<Duv::GooglePlayScene>();
             ASSERT_TRUE(window);
             Frames(20);
             ASSERT_TRUE(Click(window->GetSignInButton()));
             Frames(30);
             // The window closes after the sign-in tap although the service still says it is
             // signed out.
             EXPECT_FALSE(Shown<Duv::GooglePlayScene>());
         },
         {{"MM"}, {"MMXPT"}, {"ML"}, {"MLGC"}}},
        {"the quit question, answered yes",
         [&] {
             ASSERT_TRUE(Tap("exitButton"));
             Frames(20);
             ASSERT_TRUE(Click(Menu()->GetExitDialog()->GetSubmitButton()));
             // Quitting is only requested at this point, so the game can still be driven by the
             // last step.
             EXPECT_TRUE(game->IsQuitRequested());
         },
         {{"XD"}, {"XDXY"}}},
        {"another sign-in without a game: the terms refused, the consent withdrawn with them",
         [&] {
             SignedIn(4);
             auto* window = dynamic_cast<Zov::GDPRWindow*>(Menu()->GetConsentWindow());
             ASSERT_TRUE(window);
             Frames(20);
             ASSERT_TRUE(Click(window->GetDisagreeButton()));
             ASSERT_TRUE(Click(window->GetOkButton()));
             EXPECT_FALSE(game->HasUsageConsent());
             // The withdrawal empties the queue, events of earlier steps and of this one included.
             // That is why the row expects nothing although a sign-in and a window came before.
             EXPECT_TRUE(game->GetAnalyticsTracker().GetQueue().empty()) << "nothing kept is left";
             // The count has to follow the emptied queue. With the old count, an event kept after
             // the withdrawal would be skipped as already seen.
             m_seen = 0;
         },
         {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        // A failed ASSERT ends the walk, because the later steps would start from the wrong
        // screen. A difference in the kept events does not: the loop goes on, and the next step is
        // judged by its own events.
        if (HasFatalFailure()) return;
        const std::vector<KeptEvent> kept = NewlyKept();
        // Compared as text in both order and number, so an extra event fails the step just as a
        // missing one does.
        EXPECT_EQ(Describe(step.kept), Describe(kept));
    }
}

}  // namespace
