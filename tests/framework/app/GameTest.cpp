// The framework's game object: its frame, root switches during a replay,
// requests to the game server, string tables, the crash marker, the debug
// console's absence, and an orderly end with widgets still alive.
#include <cstring>

#include "engine/core/File.h"
#include "engine/core/SupportReport.h"
#include "framework/app/debug/DebugConsole.h"
#include "framework/app/scenes/PopupScene.h"
#include "tests/framework/app/ShellFixture.h"

namespace {

using namespace shelltest;

using GameTest = ShellTest;

TEST_F(GameTest, TheFrameTimeIsScaledByTheRunningStatesSpeed)
{
    RefPtr<TestScene> scene = ShowScene();
    // Showing the scene may already have updated it, so only the frames below are to count.
    scene->updates.clear();
    Frame(30);
    StartSession(4, 2.0f);
    Frame(30);
    state->speedFactor = 0.5f;
    Frame(30);
    // Without a session 30 ms stay 30; at speed 2 they become 60, at 0.5 they become 15. The
    // factor is read each frame, since it changes while the session runs.
    EXPECT_EQ((std::vector<float>{30, 60, 15}), scene->updates);
}

TEST_F(GameTest, DelegatesRunEveryFrameInOrderBeforeTheReconnector)
{
    // A delegate is a plain function with a user pointer, here the shared log. The link's login
    // writes to the same log, so one list shows the order of all three.
    struct Recorder {
        static void First(void* log, float ms) { static_cast<Log*>(log)->push_back("first " + std::to_string(int(ms))); }
        static void Second(void* log, float) { static_cast<Log*>(log)->push_back("second"); }
    };
    // Offline, so that the reconnector has something to do in the frame.
    link.connected = false;
    link.state = Vesk::kNetOffline;
    game->AddFrameDelegate(&link.log, &Recorder::First);
    game->AddFrameDelegate(&link.log, &Recorder::Second);
    Frame(20);
    EXPECT_EQ((Log{"first 20", "second", "login ann"}), link.log) << "then the reconnector signs in again";
    // Removal names the same pair of pointer and function that was added; the other delegate on
    // the same log must stay.
    game->RemoveFrameDelegate(&link.log, &Recorder::First);
    link.log.clear();
    Frame(20);
    // The sign-in is not repeated in the very next frame, 20 ms later.
    EXPECT_EQ(Log{"second"}, link.log);
}

TEST_F(GameTest, DuringAFastReplayTheRootSwitchesAtOnce)
{
    RefPtr<TestScene> first = ShowScene();
    RefPtr<TestScene> second(new TestScene), third(new TestScene);
    game->SetRootScene(second);
    EXPECT_EQ(first.Get(), game->GetRootScene()) << "outside a replay: at the next update";
    EXPECT_TRUE(game->HasLowRateRequest()) << "a new screen starts at the low frame rate";
    // A frame of no length is enough to carry out the waiting switch.
    Frame(0);
    EXPECT_EQ(second.Get(), game->GetRootScene());

    RefPtr<ShellSession> session = StartSession(3);
    session->SetReplayMode(Duv::EventSession::kFastReplay);
    game->SetRootScene(third);
    // No frame has run since SetRootScene, so the switch happened inside the call. The former root
    // has left the list and the new one stands at index 0.
    EXPECT_EQ(third.Get(), game->GetRootScene());
    EXPECT_EQ(Vesk::kNoSceneIndex, game->GetSceneIndex(second));
    EXPECT_EQ(0u, game->GetSceneIndex(third));
    EXPECT_FALSE(game->CanHideLoadingScene()) << "the loading scene stays up while the replay runs";
    session->SetReplayMode(Duv::EventSession::kLive);
    EXPECT_TRUE(game->CanHideLoadingScene());
}

TEST_F(GameTest, SmallAnswers)
{
    EXPECT_FLOAT_EQ(0.5f, game->GetUIScale());
    game->SetDisplayScale(3);
    // The interface scale follows the display's: 3 gives 1.5.
    EXPECT_FLOAT_EQ(1.5f, game->GetUIScale());
    EXPECT_STREQ("DUV", game->GetAppID());
    EXPECT_EQ(7, game->GetStoreCode());
    EXPECT_STREQ("key", game->LocalizeKey("key").CStr());
    EXPECT_EQ(game.Get(), Duv::Game::Get());
    EXPECT_EQ(nullptr, game->GetStringTable("common").Get()) << "the framework has no tables of its own";
}

// A marker still there at the next start therefore means that the last run ended without a pause
// or an exit.
TEST_F(GameTest, TheCrashMarkerExistsOnlyBetweenAResumeAndThePauseOrExit)
{
    EXPECT_FALSE(Vesk::File::Exists(Duv::kCrashMarkerFile)) << "nothing writes it at start-up";
    // The steps build on each other. The second resume must bring the marker back after a pause,
    // and the exit must remove it without a pause before it.
    const struct {
        void (Duv::Game::*step)();
        bool exists;
    } steps[] = {{&Duv::Game::OnResume, true}, {&Duv::Game::OnPause, false}, {&Duv::Game::OnResume, true},
                 {&Duv::Game::OnExit, false}};
    for (const auto& s : steps) {
        (game.Get()->*s.step)();
        EXPECT_EQ(s.exists, Vesk::File::Exists(Duv::kCrashMarkerFile));
    }
    game->OnResume();
    EXPECT_TRUE(civtest::FileExists(ram / "crashcheck")) << "on the writable drive";
    // The marker is a binary configuration and not just an empty file, so its content is read back
    // too.
    RefPtr<Vesk::Config> marker = Vesk::Config::LoadBinaryFile(Duv::kCrashMarkerFile, 1);
    ASSERT_TRUE(marker);
    EXPECT_EQ(1, marker->GetInt("running", 0));
}

// The game object tells its analytics of the run, its pauses and its end;
// with the player's consent each becomes a queued event.
TEST_F(GameTest, TheAnalyticsHearOfTheRunItsPausesAndItsEnd)
{
    Duv::AnalyticsTracker& analytics = game->GetAnalyticsTracker();
    ASSERT_NE(nullptr, game->GetAnalytics()) << "made by Init";
    EXPECT_TRUE(analytics.GetQueue().empty()) << "nothing without consent";
    // Consent has to come before the calls below, because events are queued only with it.
    analytics.SetConsent(true);
    game->OnResume();
    game->OnPause();
    game->OnExit();
    std::vector<std::string> names;
    // A plus sign marks an event that carries parameters, so one list checks both the names and
    // which of them have any.
    for (const auto& event : analytics.GetQueue())
        names.push_back(event.name.CStr() + std::string(event.params && event.params->GetSize() ? "+" : ""));
    // The start and the end each appear twice, once bare and once with parameters, and the order
    // between them counts.
    EXPECT_EQ((std::vector<std::string>{"sessionStart", "baseParams+", "sessionStart+", "sessionEnd+", "sessionEnd"}),
              names);
}

// A configuration with a version and a game id, and string files for two languages. The German
// file lacks a key that the English one has, and there is no French file at all; the string table
// test needs both gaps.
class ConfiguredGameTest : public ShellTest {
protected:
    void BeforeGame() override
    {
        civtest::WriteFile(rom / "config.yaml",
                           "version: 3\ngameID: 77\ncrashReport: {url: 'https://support.example/r', gameID: '77'}\n");
        civtest::WriteFile(rom / "lang/menuEN.yaml", "title: Menu\nonly_en: English\n");
        civtest::WriteFile(rom / "lang/menuDE.yaml", "title: Menue\n");
    }
};

// The requests test needs the configuration's version and game id.
class RequestsTest : public ConfiguredGameTest {};

TEST_F(RequestsTest, RequestsCarryTheirFieldsAndTheCommonOnes)
{
    struct Case {
        // The call is wrapped so that it runs inside the loop, where its query and message are the
        // last ones recorded.
        std::function<int32_t()> send;
        const char* query;
        uint8_t flag;
        // Numbers are listed as text because the loop reads each field as a string. The game id is
        // part of each row, since it is the configured 77 in some requests and the caller's 12 in
        // others.
        std::vector<std::pair<const char*, const char*>> fields;  // values as text
    };
    const std::vector<Case> cases = {
        {[&] { return game->SendClientOnlineState(1); }, "set_client_online_state", 0,
         {{"client_online_state", "1"}, {"gameID", "77"}}},
        {[&] { return game->SendUserDroppedGame(5, 6); }, "user_dropped_game", 1,
         {{"sessionID", "5"}, {"userID", "6"}, {"gameID", "77"}}},
        {[&] { return game->SendLobbyChatMessage(12, 6, "hi"); }, "chat_lobby_msg", 0,
         {{"msg", "hi"}, {"userID", "6"}, {"gameID", "12"}}},
        {[&] { return game->ReportLobbyChat(12, 6, 8, "bad"); }, "report_lobby_chat", 0,
         {{"userID", "6"}, {"reporterID", "8"}, {"msg", "bad"}, {"gameID", "12"}}},
        {[&] { return game->ReportSessionChat(5, 6, 8, "bad"); }, "report_session_chat", 0,
         {{"userID", "6"}, {"sessionID", "5"}, {"reporterID", "8"}, {"msg", "bad"}, {"gameID", "77"}}},
        {[&] { return game->SendUserIsInSession(12, 5, 6); }, "user_is_in_session", 0,
         {{"userID", "6"}, {"sessionID", "5"}, {"gameID", "12"}}},
        {[&] { return game->MoveToSlot(5, 6, 2); }, "move_to_slot", 0,
         {{"sessionID", "5"}, {"userID", "6"}, {"slotID", "2"}, {"gameID", "77"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(1, c.send()) << c.query;
        ASSERT_FALSE(link.queries.empty());
        EXPECT_EQ(c.query, link.queries.back());
        const RefPtr<Vesk::NetMessageConfig>& message = link.sent.back();
        EXPECT_EQ(c.flag, message->GetFlag()) << c.query;
        // The message itself names no session, even when the request is about one; the number
        // travels in the body.
        EXPECT_EQ(-1, message->sessionId);
        Vesk::Config* data = message->GetBody()->Get("data");
        for (const auto& [key, value] : c.fields) EXPECT_STREQ(value, data->GetString(key, "?").CStr()) << c.query << " " << key;
        EXPECT_EQ(3, data->GetInt("version", 0)) << c.query;
        EXPECT_STREQ("DUV", data->GetString("appID", "").CStr());
        // The two fields on top of the listed ones are version and appID. For the online state
        // that makes 2 + 2 = 4, and an unexpected field would break the count.
        EXPECT_EQ(int(c.fields.size()) + 2, data->GetSize()) << c.query << ": nothing else";
    }
    EXPECT_EQ(0, game->SendLobbyChatMessage(12, 6, "")) << "an empty chat line is not sent";
    // One query for each row, so the refused empty line has left no trace.
    EXPECT_EQ(cases.size(), link.queries.size());
    link.connected = false;
    EXPECT_EQ(0, game->SendClientOnlineState(0)) << "the client's answer comes back";
    // Counted after the offline call, so that only the chat line below can change it.
    const size_t before = link.sent.size();
    game->SendChatMessage(12, "hello", nullptr);
    EXPECT_EQ(before, link.sent.size()) << "no chat data, no line";
}

TEST_F(ConfiguredGameTest, TheSupportReportTakesTheConfiguredAddress)
{
    ASSERT_NE(nullptr, game->GetReportSender()) << "made by Init from \"crashReport\"";
    EXPECT_STREQ("https://support.example/r", game->GetReportSender()->url.CStr());
    EXPECT_STREQ("77", game->GetReportSender()->gameId.CStr());
}

TEST_F(ConfiguredGameTest, StringTablesLoadOnceWithTheEnglishFallback)
{
    // The path comes without language and ending: "lang/menu" with DE is read from
    // lang/menuDE.yaml.
    game->CreateStringTable("menu", "lang/menu", "DE", "DE");
    RefPtr<Duv::StringManager> german = game->GetStringTable("menu");
    ASSERT_TRUE(german);
    EXPECT_STREQ("Menue", german->GetString("title").CStr());
    EXPECT_EQ(german.Get(), game->GetStringTable("menu").Get()) << "asked twice, loaded once";
    EXPECT_STREQ("DE", german->GetLanguage().CStr());
    EXPECT_STREQ("There is no string with key: only_en", german->GetString("only_en").CStr())
        << "a language's file is not filled up from the English one";

    // The test still holds the German table, so that object stays alive and its address cannot be
    // reused. Comparing the two pointers is therefore a sound test for a new table.
    game->CreateStringTable("menu", "lang/menu", "FR", "FR");
    RefPtr<Duv::StringManager> french = game->GetStringTable("menu");
    EXPECT_NE(german.Get(), french.Get()) << "a new table replaces the old one";
    EXPECT_STREQ("Menu", french->GetString("title").CStr()) << "no French file: the English one";
    EXPECT_STREQ("FR", french->GetLanguage().CStr()) << "the table keeps the language asked for";
    EXPECT_EQ(31u, french->frenchFeminineOrdinals.size()) << "with that language's word lists";

    game->CreateStringTable("none", "lang/none", "FR", "FR");
    EXPECT_TRUE(game->GetStringTable("none")) << "without any file the table is still made";
    // "menu" was replaced and not added a second time, so it and "none" make two.
    EXPECT_EQ(2u, game->GetStringTableCount());
}

TEST_F(ConfiguredGameTest, TheDebugConsoleExistsOnlyWhereDebuggingIsEnabled)
{
    EXPECT_EQ(nullptr, game->GetDebugConsole()) << "an ordinary run has no console";
    game->RenderDebugUI();  // harmless without one

    Log otherLog;
    // The setting is read when a game starts, so the fixture's game cannot show its effect and a
    // second one is made. The setting holds for the whole process, hence the reset to 0 at the
    // end, or later tests would get a console as well.
    s3eConfigParseCommandLine("--DUV:EnableDebugKeys=1");
    RefPtr<TestGame> debugGame(new TestGame(otherLog));
    ASSERT_TRUE(debugGame->Init());
    EXPECT_NE(nullptr, debugGame->GetDebugConsole());
    // The same order as at a real end: the game is told that it is shutting down before its last
    // reference goes.
    debugGame->SetShuttingDown();
    debugGame.Reset();
    s3eConfigParseCommandLine("--DUV:EnableDebugKeys=0");
}

TEST_F(RequestsTest, TheGameIdAndVersionComeFromTheConfiguration)
{
    game->SendClientOnlineState(1);
    // Looks the request up by its query name and reads the body as it would go to the server.
    Vesk::Config* data = link.LastQuery("set_client_online_state");
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(77, data->GetInt("gameID", 0));
    EXPECT_EQ(3, data->GetInt("version", 0));
}

TEST_F(GameTest, TheGameEndsCleanlyWhileWidgetsStillHoldTheManager)
{
    RefPtr<TestScene> scene = ShowScene();
    RefPtr<TestWidget> box(new TestWidget("box", true, true));
    scene->GetRoot()->AddChild(box);
    box->Enable();
    // The widget is enabled, in a focus group and focused, so the manager and the widget know each
    // other when the game ends. The notice below adds something still on screen.
    box->SetFocusGroup(scene.Get(), 0);
    ASSERT_TRUE(box->SetFocused(true));
    game->ShowInfoNotice("note", 1000, 50, nullptr);
    Frame(10);
    // The scenes outlive the manager: the root holds the widget, the test the scene.
    game->SetShuttingDown();
    // Only the game goes here, while scene and box are still held by the test. Both global
    // accessors must then give null and not a dangling pointer, because widgets may still ask for
    // them.
    game.Reset();
    EXPECT_EQ(nullptr, Duv::GetHotkeyManager());
    EXPECT_EQ(nullptr, Duv::GetFocusService());
    EXPECT_FALSE(box->SetFocused(true)) << "no manager, no focus, no harm";
    // The widget dies after the manager, so its own cleanup has to cope without one as well.
    scene.Reset();
    box.Reset();
    game = new TestGame(log);  // for the fixture's end
}

}  // namespace
