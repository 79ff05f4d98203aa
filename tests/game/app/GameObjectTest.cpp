// The game object: start-up into the pre-loading scene and the main menu,
// its string keys, the deferred navigation, its saved games (names, the
// autosave worth continuing, continuing after a crash, damaged saves), the
// window's design height and its announcements.
#include <gtest/gtest.h>

#include "engine/net/ProfileDetails.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/options/Options.h"
#include "game/app/GameTable.h"
#include "engine/app/resources/ResourceManager.h"
#include "engine/app/screen/VirtualScreen.h"
#include "engine/core/Serialization.h"
#include "engine/core/StringManager.h"
#include "engine/session/Event.h"
#include "engine/session/EventRecord.h"
#include "framework/lobby/LobbyMessageFactory.h"
#include "framework/services/achievements/Achievements.h"
#include "framework/session/EventSaver.h"
#include "framework/session/SaveWriter.h"
#include "framework/ui/core/Area.h"
#include "game/ai/selfplay/GameDescription.h"
#include "game/app/PreLoadingScene.h"
#include "game/rules/cards/RulesVersion.h"
#include "game/rules/player/Player.h"
#include "game/rules/image/PlayerImage.h"
#include "game/session/online/FinalizeMessage.h"
#include "game/session/states/EndOfGame.h"
#include "game/session/states/StateFlow.h"
#include "game/screens/menu/MenuScene.h"
#include "game/screens/profile/GameProfile.h"
#include "game/table/scene/GameScene.h"
#include "game/table/widgets/Sounds.h"
#include "game/table/widgets/LoadingScene.h"
#include "tests/game/app/GameObjectFixture.h"
#include "tests/support/BackgroundPictures.h"

namespace {

using gametest::GameObjectTest;

TEST_F(GameObjectTest, StartsIntoThePreLoadingSceneWhoseThirdDrawStartsTheServicesAndTheMenu)
{
    ASSERT_NO_FATAL_FAILURE(StartGameObject());
    Frame();
    ASSERT_TRUE(game->GetRootScene());
    EXPECT_STREQ(Zov::kPreLoadingSceneTypeName, game->GetRootScene()->GetTypeName());
    auto* splash = static_cast<Zov::PreLoadingScene*>(game->GetRootScene())->GetSplash();
    ASSERT_TRUE(splash);
    EXPECT_FLOAT_EQ(2730.0f, splash->GetWidth());
    EXPECT_FLOAT_EQ(1536.0f, splash->GetHeight());
    EXPECT_FALSE(game->AreServicesStarted());

    Frame();
    Frame();
    EXPECT_TRUE(game->AreServicesStarted());
    Frame();
    EXPECT_STREQ(Zov::kMenuSceneTypeName, game->GetRootScene()->GetTypeName());
    // Started once, at the third draw; the splash is drawn once more under
    // the loading picture while the menu takes its place.
    EXPECT_EQ(4, Zov::PreLoadingScene::GetDrawCount());
    EXPECT_TRUE(game->GetOwnLoadingScene());
    EXPECT_EQ(static_cast<Vesk::BaseScene*>(game->GetOwnLoadingScene()), game->GetLoadingScene())
        << "the engine's overlay is the game's";
    EXPECT_TRUE(game->GetCardDatabase().GetCivilLoadReport().loaded > 0);
    EXPECT_TRUE(game->GetCommonStrings());
    EXPECT_TRUE(game->GetGameStrings());
    // Card names come from the loaded tables, not from the identifiers.
    bool found = false;
    for (const auto& card : game->GetCardDatabase().GetCivilCards()) {
        if (card->GetId() != Vesk::String("IRRIGATION")) continue;
        found = true;
        EXPECT_STREQ("Irrigation", card->GetName().CStr());
    }
    EXPECT_TRUE(found);
}

// With pictures decoded on the workers, as the program has them, the
// splash's picture is on its way while the first frame is awaited, and in
// at its first draw.
TEST_F(GameObjectTest, TheSplashPictureDecodesBeforeTheFirstFrameAndIsInAtItsFirstDraw)
{
    civtest::BackgroundPictures workers;
    Vesk::ResourceManager resources;
    Vesk::SetResourceManager(&resources);
    struct Unset {
        ~Unset() { Vesk::SetResourceManager(nullptr); }
    } unset;
    ASSERT_NO_FATAL_FAILURE(StartGameObject());
    Vesk::Texture* picture = Duv::LoadImage("loading.jpg");
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->IsDecoding()) << "not decoded on the main thread at start";
    EXPECT_EQ(nullptr, picture->GetNative());
    Frame();
    auto* splash = static_cast<Zov::PreLoadingScene*>(game->GetRootScene())->GetSplash();
    ASSERT_TRUE(splash);
    EXPECT_EQ(picture, splash->GetTexture());
    EXPECT_FALSE(picture->IsDecoding());
    EXPECT_NE(nullptr, picture->GetNative()) << "in at the first draw";
}

// The buttons, cards and dialogs play through the one instance: without it
// the program was silent.
TEST_F(GameObjectTest, TheGameObjectMakesTheSoundEffectsAndTheyGoWithIt)
{
    ASSERT_EQ(nullptr, Zov::Sounds::Get());
    ASSERT_NO_FATAL_FAILURE(StartGameObject());
    Zov::Sounds* sounds = Zov::Sounds::Get();
    ASSERT_TRUE(sounds);
    const Duv::ResolvedSound button = sounds->ResolveSound("BUTTON_GENERIC");
    EXPECT_TRUE(std::filesystem::exists(civtest::DataDir() + "/" + button.path.CStr())) << button.path.CStr();
    EndGame();
    EXPECT_EQ(nullptr, Zov::Sounds::Get());
}

// The table's sounds by name play at the sound option's volume, as the
// game's own moments do (they were played at the entry's full volume).
TEST_F(GameObjectTest, TheTablesSoundsFollowTheSoundOption)
{
    struct Heard : Zov::Sounds {
        std::vector<std::pair<std::string, float>> played;  // path, volume
        void PlayResolved(const Duv::ResolvedSound& sound, float) override
        {
            played.push_back({sound.path.CStr(), sound.volume});
        }
    } heard;  // made first: the instance the table plays through
    ASSERT_NO_FATAL_FAILURE(StartGameObject());
    ASSERT_EQ(&heard, Zov::Sounds::Get());
    ASSERT_TRUE(game->GetOptions());
    Zov::GameTableHost host(*game);
    for (float option : {0.5f, 0.25f}) {
        game->GetOptions()->SetFloat("sounds", option);
        heard.played.clear();
        host.PlaySound("DEAL_CARD");
        const Duv::ResolvedSound entry = heard.ResolveSound("DEAL_CARD");
        ASSERT_EQ(1u, heard.played.size());
        EXPECT_FLOAT_EQ(entry.volume * option, heard.played[0].second) << option;
    }
    game->GetOptions()->SetFloat("sounds", 0);
    heard.played.clear();
    host.PlaySound("DEAL_CARD");
    EXPECT_TRUE(heard.played.empty()) << "silent with the option at 0";
    EndGame();
}

TEST_F(GameObjectTest, EveryKeyTheGameObjectShowsIsInTheEnglishTable)
{
    ASSERT_NO_FATAL_FAILURE(StartGameObject());
    Vesk::RefPtr<Duv::StringManager> common = game->GetCommonStrings();
    ASSERT_TRUE(common);
    for (const char* key :
         {"notify_your_turn_started", "notify_friend_request", "notify_friend_remove", "ignore_popup",
          "unignore_popup", "live_session_join", "live_session_join_full", "live_session_join_full_auto",
          "err_connection_old_version", "disconnect_by_oher_client", "err_connection_wrong_login",
          "err_connection_wrong_password", "err_connection_failed", "onlineprof_add_friend",
          "onlineprof_remove_friend", "onlineprof_ignore", "onlineprof_unignore", "onlineprof_details",
          "onlineprof_friends", "onlineprof_loading", "resolution_text", "resolution_keep", "resolution_revert", "load_game_failed", "load_game_missing",
          "load_game_damaged", "load_game_unchecked", "load_game_newer", "save_game_failed"})
        EXPECT_EQ(1u, common->texts.count(key)) << key;
    // Only the thirteen tables are known.
    EXPECT_FALSE(game->GetStringTable("nonsense"));
}

TEST_F(GameObjectTest, NamesFromOutsideAreEscapedInAnnouncementsAndChatLines)
{
    ASSERT_NO_FATAL_FAILURE(StartGameObject());
    const Vesk::String line = game->FormatChatLine("<b>eve", "hi <img src='x'>");
    EXPECT_EQ(std::string::npos, std::string(line.CStr()).find("<b>"));
    EXPECT_EQ(std::string::npos, std::string(line.CStr()).find("<img"));
    const Vesk::String notice = game->CommonText("notify_friend_request", {"<div>x"});
    EXPECT_EQ(std::string::npos, std::string(notice.CStr()).find("<div>x"));
}

// The chat's notice: a dialog in the chatting scene, only in the language
// whose players need it, and only the first time.
TEST_F(GameObjectTest, TheChatNoticeShowsOnceAndOnlyInTheLanguageThatNeedsIt)
{
    StartGameObject();
    Vesk::RefPtr<Duv::Scene> scene(new Duv::Scene());
    game->PushScene(scene.Get());
    auto notices = [&] {
        int count = 0;
        for (const auto& child : scene->GetRoot()->GetChildren())
            if (child && child->GetName() == Vesk::String("chat_warning")) ++count;
        return count;
    };
    struct Case {
        const char* language;
        int shown;
    };
    for (const Case& c : {Case{"EN", 0}, Case{"ZH", 1}, Case{"ZH", 1}, Case{"EN", 1}}) {
        game->GetOptions()->SetLanguage(c.language, false);
        game->ShowChatNotice(scene.Get());
        EXPECT_EQ(c.shown, notices()) << c.language;
    }
    game->GetOptions()->SetLanguage("EN", false);
}

TEST_F(GameObjectTest, OnlyTheLastNavigationRequestOfAFrameIsCarriedOut)
{
    ASSERT_NO_FATAL_FAILURE(StartGameObject());
    for (int i = 0; i < 4; ++i) Frame();
    game->RequestOnlineLobby();
    game->RequestMainMenu();
    EXPECT_EQ(Zov::kNavigateMainMenu, game->GetPendingNavigation());
    Frame();
    EXPECT_EQ(Zov::kNavigateNone, game->GetPendingNavigation());
    EXPECT_STREQ(Zov::kMenuSceneTypeName, game->GetRootScene()->GetTypeName());
}

// The game object's catalogue of net messages, which its client reads by,
// has the end-of-game result message under either name peers give it.
TEST_F(GameObjectTest, TheClientReadsTheEndOfGameResultUnderEitherName)
{
    ASSERT_NO_FATAL_FAILURE(StartGameObject());
    Vesk::RefPtr<Duv::MessageFactory> factory = game->CreateMessageFactory();
    ASSERT_TRUE(factory);
    for (const char* name : {"ZOV_ZovFinalizeGameSessionMessage", "ZOV_ZOVFinalizeGameSessionMessage"}) {
        Vesk::RefPtr<Vesk::NetMessageObject> made = factory->Create(name);
        EXPECT_TRUE(dynamic_cast<Zov::ZovFinalizeGameSessionMessage*>(made.Get())) << name;
    }
}

TEST_F(GameObjectTest, DesignHeightFollowsTheWindowShapeWithinFourThirdsAndSixteenNinths)
{
    struct Case {
        int32_t width, height, designHeight;
    };
    for (const Case& c : {Case{1280, 1024, 1536}, Case{2560, 1080, 1152}, Case{1024, 768, 1536},
                          Case{1920, 1080, 1152}, Case{1680, 1050, 1280}})
        EXPECT_EQ(c.designHeight, Zov::Game::DesignHeightFor(c.width, c.height)) << c.width << "x" << c.height;
}

TEST_F(GameObjectTest, OnlyASecondResizeAsksWhetherToKeepTheWindowAndAChangeAfterARevertAsksAgain)
{
    ASSERT_NO_FATAL_FAILURE(StartGameObject());
    game->GetOptions()->SetBool("fullscreen", false);
    game->OnWindowResized();
    EXPECT_EQ(1, game->GetLastWindowResizeAt());
    Frame();
    EXPECT_EQ(0, game->GetResolutionDialogCount());

    // A change made in the settings asks at the next frame.
    game->SetUserResolutionChange(true);
    game->OnWindowResized();
    EXPECT_TRUE(game->IsResolutionCheckDue());
    Frame();
    EXPECT_EQ(1, game->GetResolutionDialogCount());

    game->RevertWindowMode();
    EXPECT_TRUE(game->IsSkippingNextResolutionCheck());
    // The revert's own resize asks nothing; a change made in the settings
    // after it is asked about again.
    game->SetUserResolutionChange(true);
    EXPECT_FALSE(game->IsSkippingNextResolutionCheck());
    game->OnWindowResized();
    Frame();
    EXPECT_EQ(2, game->GetResolutionDialogCount());
    // Windowed sizes are remembered.
    EXPECT_TRUE(game->GetOptions()->Has("w_wide"));
}

TEST_F(GameObjectTest, AnnouncementsAreQueuedForTheirDurations)
{
    ASSERT_NO_FATAL_FAILURE(StartGameObject());
    for (int i = 0; i < 4; ++i) Frame();
    game->ShowUserJoinedFullLiveGame("ann", "Duel", true);
    game->OnWrongClientVersion();
    game->ShowUserIgnored("eve");
    EXPECT_EQ((std::vector<int32_t>{Zov::kMessageMs, Zov::kOutdatedClientMessageMs, Zov::kMessageMs}),
              game->durations);
}

// --- saved games ----------------------------------------------------------------------------

class SavedGamesTest : public GameObjectTest {
protected:
    void SetUp() override
    {
        GameObjectTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartGameObject());
        game->StartServices();
    }
    // A game started and played until the person decides, its autosave on the
    // disk and the game saved under that name too.
    Vesk::RefPtr<Zov::GameSession> PlayAndSave(const char* name)
    {
        Vesk::RefPtr<Zov::GameSession> running = game->StartGame(gametest::OnePersonAgainstComputers(5));
        EXPECT_TRUE(PlayUntilThePersonDecides(*running));
        game->FlushSaves();
        running->SaveGameAs(name);
        return running;
    }
    // ageSeconds back in time, so that file times differ without waiting.
    // A file in the profile's saves folder.
    void Touch(const std::string& name, const std::string& bytes = "x", int ageSeconds = 0)
    {
        std::filesystem::create_directories(Ram("profiles/Ann/saves"));
        std::ofstream(Ram("profiles/Ann/saves/" + name), std::ios::binary) << bytes;
        std::filesystem::last_write_time(Ram("profiles/Ann/saves/" + name),
                                         std::filesystem::file_time_type::clock::now() - std::chrono::seconds(ageSeconds));
    }
};

TEST_F(SavedGamesTest, DescriptorNamesPreferTheBinaryFormAndLieInTheProfilesFolder)
{
    EXPECT_EQ(Vesk::String("profiles/Ann/saves/autosavesingleplayer.events"), game->GetSaveFileName(1, true));
    EXPECT_EQ(Vesk::String("profiles/Ann/saves/autosavesingleplayer.info"), game->GetSaveFileName(1, false));
    Touch("autosavesingleplayer.info2");
    EXPECT_EQ(Vesk::String("profiles/Ann/saves/autosavesingleplayer.info2"), game->GetSaveFileName(1, false));
    Touch("autosavesingleplayer.v2");
    EXPECT_EQ(Vesk::String("profiles/Ann/saves/autosavesingleplayer.v2"), game->GetSaveFileName(1, false));
    EXPECT_EQ(Vesk::String("profiles/Ann/saves/autosavehotseat.events"), game->GetSaveFileName(0, true));
    EXPECT_EQ(Vesk::String("tut_chap2"), Zov::Game::GetTutorialChapterName(2));
    EXPECT_EQ(Vesk::String("profiles/Ann/saves/pap_reload.config"), game->GetHotseatReloadPath());
}

TEST_F(GameObjectTest, WithoutAProfileThereIsNoSaveName)
{
    withProfile = false;
    ASSERT_NO_FATAL_FAILURE(StartGameObject());
    game->StartServices();
    EXPECT_TRUE(game->GetSaveFileName(1, true).IsEmpty());
    EXPECT_TRUE(game->GetSaveFileName(1, false).IsEmpty());
}

TEST_F(SavedGamesTest, TheNewestEventsFileIsFoundByItsWholeName)
{
    Touch("autosavemultiplayer.events", "x", 300);
    Touch("autosavetutorial.events", "x", 200);
    EXPECT_EQ(Vesk::String(""), Zov::FindNewestLocalEventsFile(game->GetSaveFolder()));
    EXPECT_EQ(Vesk::String("autosavetutorial.events"), Zov::FindNewestEventsFile(game->GetSaveFolder()));
    // Longer than any listing buffer of old.
    const std::string longName(80, 'g');
    Touch(longName + ".events", "x", 100);
    Touch("notes.eventsx");
    EXPECT_EQ(Vesk::String((longName + ".events").c_str()), Zov::FindNewestLocalEventsFile(game->GetSaveFolder()));
    EXPECT_EQ(Vesk::String(longName.c_str()), Zov::StripExtension(Zov::FindNewestEventsFile(game->GetSaveFolder())));
    EXPECT_EQ(Vesk::String("plain"), Zov::StripExtension("plain"));
}

// The pause menu of an online game offers the last custom game when it is the
// newest local save: the online game's own autosave, written as it is played,
// does not count.
TEST_F(SavedGamesTest, ThePauseMenuLooksAtTheNewestLocalSave)
{
    Zov::GameTableHost host(*game);
    Touch("autosavesingleplayer.events", "x", 300);
    Touch("autosavetutorial.events", "x", 200);
    Touch("autosavemultiplayer.events", "x", 0);
    EXPECT_EQ(Vesk::String("autosavesingleplayer.events"), host.GetNewestSave());
    Touch("Crossroads_2_Mix.events", "x", 100);
    EXPECT_EQ(Vesk::String("crossroads_2_mix.events"), host.GetNewestSave()) << "read in small letters";
}

TEST_F(SavedGamesTest, AnAutosaveIsAdvancedAboveFiftyEventsPerPlayer)
{
    Vesk::RefPtr<Zov::GameSession> session = game->StartGame(gametest::OnePersonAgainstComputers(3));
    ASSERT_TRUE(PlayUntilThePersonDecides(*session));
    game->FlushSaves();
    Vesk::RefPtr<Vesk::BaseEvent> event = session->GetSaver().GetEvents().front();
    game->ReleaseSession();
    session.Reset();

    struct Case {
        size_t players;
        int events;
        bool advanced;
    };
    for (const Case& c : {Case{2, 100, false}, Case{2, 101, true}, Case{4, 201, true}, Case{0, 101, false}}) {
        Zov::SessionConfigRef record = Zov::ReadSessionConfig("profiles/Ann/saves/autosavesingleplayer");
        ASSERT_FALSE(record->players.empty());
        while (record->players.size() < c.players) record->players.push_back(record->players.front());
        record->players.resize(c.players);
        ASSERT_TRUE(record->SaveToFile("profiles/Ann/saves/autosavesingleplayer"));
        Vesk::RefPtr<Duv::EventSaver> saver(new Duv::EventSaver());
        for (int i = 0; i < c.events; ++i) saver->AddEvent(event);
        ASSERT_TRUE(saver->SaveAs("autosavesingleplayer"));
        EXPECT_EQ(c.advanced, game->IsAutosaveAdvanced(1)) << c.players << " players, " << c.events << " events";
    }
}

// No frame waits for the disk, not even when the turn passes to the next
// player: with the writer thread held, the computers' turns go by and
// nothing is written until it is let go, and then every event is.
TEST_F(SavedGamesTest, TurnsPassWithoutWaitingForTheSaves)
{
    Vesk::RefPtr<Zov::GameSession> session = game->StartGame(gametest::OnePersonAgainstComputers(3));
    Duv::EventSaver& saver = session->GetSaver();
    for (int frame = 0; frame < 2000 && !(saver.GetWriter() && session->GetTurnPlayer()); ++frame) game->Update(100);
    ASSERT_TRUE(saver.GetWriter());
    ASSERT_TRUE(session->GetTurnPlayer());
    game->FlushSaves();
    saver.GetWriter()->Hold(true);
    const uint64_t written = saver.GetWriter()->GetWrittenCount();
    const Zov::Player* first = session->GetTurnPlayer();

    ASSERT_TRUE(PlayUntilThePersonDecides(*session));
    EXPECT_NE(first, session->GetTurnPlayer()) << "the turn passed";
    EXPECT_EQ(written, saver.GetWriter()->GetWrittenCount());
    EXPECT_FALSE(saver.GetWriter()->IsIdle());

    saver.GetWriter()->Hold(false);
    game->FlushSaves();
    Vesk::RefPtr<Duv::EventSaver> reader(new Duv::EventSaver());
    ASSERT_EQ(Duv::EventSaver::LoadResult::Ok, reader->Load(saver.GetName()));
    EXPECT_EQ(saver.GetEvents().size() + saver.GetFlaggedEvents().size(), reader->GetEvents().size());
}

TEST_F(SavedGamesTest, AGameKilledMidTurnContinuesToTheSameBoard)
{
    const std::string described = Ram("described.txt");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The killed run: plays, writes down the board, and dies without
        // any of the program's ending steps.
        Vesk::RefPtr<Zov::GameSession> session = game->StartGame(gametest::OnePersonAgainstComputers(7));
        if (!PlayUntilThePersonDecides(*session)) _exit(2);
        // The writer has finished with the saves.
        while (!session->GetSaver().GetWriter() || !session->GetSaver().GetWriter()->IsIdle()) usleep(1000);
        std::ofstream(described) << Zov::AI::DescribeGame(*session);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(0, WEXITSTATUS(status)) << "the first run never reached the person's turn";

    ASSERT_TRUE(game->ContinueSavedGame("autosavesingleplayer")) << game->GetLastLoadError().CStr();
    Vesk::RefPtr<Zov::GameSession> session = game->GetSession();
    ASSERT_TRUE(session);
    ASSERT_TRUE(PlayUntilThePersonDecides(*session));
    EXPECT_EQ(civtest::ReadFile(described), Zov::AI::DescribeGame(*session));
}

// The end-of-game state's ways out: a finished game's save takes the
// "_finished" name (not offered again), and leaving goes where the finished
// game says at the next frame, the session ended there.
TEST_F(SavedGamesTest, AFinishedGameIsMarkedAndLeftForTheMenuOrTheChallengesOfItsSet)
{
    Vesk::RefPtr<Zov::GameSession> session = game->StartGame(gametest::OnePersonAgainstComputers(5));
    ASSERT_TRUE(PlayUntilThePersonDecides(*session));
    game->FlushSaves();
    ASSERT_TRUE(std::filesystem::exists(Ram("profiles/Ann/saves/autosavesingleplayer.events")));
    Zov::GetGameServices().MarkSavedGameFinished(*session);
    EXPECT_FALSE(std::filesystem::exists(Ram("profiles/Ann/saves/autosavesingleplayer.events")));
    EXPECT_TRUE(std::filesystem::exists(Ram("profiles/Ann/saves/autosavesingleplayer_finished.events")));
    session.Reset();

    struct Case {
        Zov::LeaveTarget target;
        int32_t navigation;
        const char* scene;
    };
    for (const Case& c : {Case{Zov::LeaveTarget::MainMenu, Zov::kNavigateMainMenu, Zov::kMenuSceneTypeName},
                          Case{Zov::LeaveTarget::Challenges, Zov::kNavigateOriginalChallenges, "ChallengesScene"},
                          Case{Zov::LeaveTarget::ChallengesExpansion, Zov::kNavigateExpansionChallenges,
                               "ChallengesScene"},
                          Case{Zov::LeaveTarget::ChallengesMix, Zov::kNavigateMixedChallenges, "ChallengesScene"},
                          Case{Zov::LeaveTarget::OnlineLobby, Zov::kNavigateOnlineLobby, nullptr}}) {
        SCOPED_TRACE(c.navigation);
        game->StartGame(gametest::OnePersonAgainstComputers(5));
        Zov::GetGameServices().LeaveGame(c.target);
        EXPECT_EQ(c.navigation, game->GetPendingNavigation());
        Frame();
        EXPECT_FALSE(game->GetSession()) << "the finished game's session ended";
        if (c.scene) { EXPECT_STREQ(c.scene, game->GetRootScene()->GetTypeName()); }
    }
}

// A finished game's result reaches the current profile through the game
// object: wins and losses are counted, and a won game asks for a rating when
// the profile's limits say it is due (the end of game then stays once).
TEST_F(SavedGamesTest, FinishedGamesAreCountedAndAWinAsksForARatingOnce)
{
    Zov::GameServices& services = Zov::GetGameServices();
    auto* profile = dynamic_cast<Zov::Profile*>(game->GetCurrentProfile());
    ASSERT_NE(nullptr, profile);
    services.RecordGameResult(false);
    EXPECT_FALSE(services.ShouldAskForRating()) << "not after a lost game";
    services.RecordGameResult(true);
    ASSERT_NE(nullptr, profile->GetCustomData());
    EXPECT_EQ(1, profile->GetCustomData()->GetInt("games_lost", 0));
    EXPECT_EQ(1, profile->GetCustomData()->GetInt("games_won", 0));
    EXPECT_TRUE(services.ShouldAskForRating()) << "the first win";
    EXPECT_FALSE(services.ShouldAskForRating()) << "asked once: the next leave leaves";
    EXPECT_EQ(2, profile->GetCustomData()->GetInt("rate_attempt_limit", 0));
}

// A game the person wins, ended by the rules: the end of the game counts
// the win in the current profile, and leaving asks for a rating once (the
// first leave stays on the table), through the game object's services.
TEST_F(SavedGamesTest, AWonGameIsCountedInTheProfileAndItsFirstLeaveAsksForARating)
{
    auto* profile = dynamic_cast<Zov::Profile*>(game->GetCurrentProfile());
    ASSERT_NE(nullptr, profile);
    Vesk::RefPtr<Zov::GameSession> session = game->StartGame(gametest::OnePersonAgainstComputers(5));
    ASSERT_TRUE(PlayUntilThePersonDecides(*session));
    Zov::Player* person = session->GetLocalGamePlayer();
    ASSERT_NE(nullptr, person);
    for (Zov::Player* player : session->GetSeatedPlayers()) player->GetImage()->culture = player == person ? 200 : 1;
    Zov::Flow::EndGame(*session);
    Zov::GameSession::EndOfGame* end = nullptr;
    for (int frame = 0; frame < 2000 && !end; ++frame) {
        Frame(100);
        Duv::State* state = session->GetCurrentState();
        if (state && state->IsKindOf(Zov::kEndOfGameTypeName) && state->AcceptsEvents())
            end = static_cast<Zov::GameSession::EndOfGame*>(state);
    }
    ASSERT_NE(nullptr, end);
    ASSERT_NE(nullptr, profile->GetCustomData());
    EXPECT_EQ(1, profile->GetCustomData()->GetInt("games_won", 0));
    EXPECT_EQ(0, profile->GetCustomData()->GetInt("games_lost", 0));
    EXPECT_TRUE(end->OnButton(Zov::GameSession::EndOfGame::ContinueButton));
    EXPECT_FALSE(end->HasLeft()) << "the rating was asked for";
    EXPECT_TRUE(end->OnButton(Zov::GameSession::EndOfGame::ContinueButton));
    EXPECT_TRUE(end->HasLeft());
}

TEST_F(SavedGamesTest, ADamagedOrMissingSaveIsReportedAndTheRunningGameStays)
{
    Vesk::RefPtr<Zov::GameSession> running = PlayAndSave("kept");
    ASSERT_FALSE(HasFailure());
    const std::string kept = civtest::ReadFile(Ram("profiles/Ann/saves/kept.events"));
    ASSERT_GT(kept.size(), 40u);
    const std::string before = Zov::AI::DescribeGame(*running);

    std::string flipped = kept;
    flipped.back() = char(flipped.back() ^ 0x5a);
    const std::string keptSum = civtest::ReadFile(Ram("profiles/Ann/saves/kept.events.sum"));
    ASSERT_FALSE(keptSum.empty());

    struct Case {
        const char* what;
        std::string bytes;
        bool withSum = false;
    };
    for (const Case& c : {Case{"cut short", kept.substr(0, kept.size() - 7)}, Case{"no header", kept.substr(0, 5)},
                          Case{"missing", std::string()},
                          // Reads as events, but is not the game its checksum names.
                          Case{"one byte flipped", flipped, true}}) {
        SCOPED_TRACE(c.what);
        running->SaveSessionInfo("broken");
        std::remove(Ram("profiles/Ann/saves/broken.events.sum").c_str());
        if (c.withSum) Touch("broken.events.sum", keptSum);
        if (c.bytes.empty())
            std::remove(Ram("profiles/Ann/saves/broken.events").c_str());
        else
            Touch("broken.events", c.bytes);
        EXPECT_FALSE(game->ContinueSavedGame("broken"));
        EXPECT_FALSE(game->GetLastLoadError().IsEmpty());
        EXPECT_EQ(running.Get(), game->GetSession().Get());
        EXPECT_EQ(before, Zov::AI::DescribeGame(*running));
    }
    // A name that is not a plain file name is refused before anything is read.
    EXPECT_FALSE(game->ContinueSavedGame("../kept"));
    EXPECT_EQ(running.Get(), game->GetSession().Get());
}

// A chapter of the tutorial is continued from a copy of its save over the
// tutorial's autosave: a copy that cannot be written is told, loads nothing
// and leaves the autosave as it was; a copy that can leaves the chapter's
// own save as the chapter began.
TEST_F(SavedGamesTest, AChaptersSaveReplacesTheTutorialsAutosaveOnlyWhenTheCopySucceeds)
{
    Vesk::RefPtr<Zov::GameSession> running = PlayAndSave("tut_chap4");
    ASSERT_FALSE(HasFailure());
    const std::string chapter = civtest::ReadFile(Ram("profiles/Ann/saves/tut_chap4.events"));
    ASSERT_GT(chapter.size(), 40u);
    Touch("autosavetutorial.events", "the last tutorial game");

    // Where the copy is written first there is a folder.
    std::filesystem::create_directories(Ram("profiles/Ann/saves/autosavetutorial.events.copy"));
    EXPECT_FALSE(game->StartTutorialChapter(4));
    EXPECT_FALSE(game->GetLastLoadError().IsEmpty());
    EXPECT_EQ(running.Get(), game->GetSession().Get()) << "nothing was loaded";
    EXPECT_EQ("the last tutorial game", civtest::ReadFile(Ram("profiles/Ann/saves/autosavetutorial.events")));

    std::filesystem::remove(Ram("profiles/Ann/saves/autosavetutorial.events.copy"));
    EXPECT_TRUE(game->StartTutorialChapter(4));
    EXPECT_NE(running.Get(), game->GetSession().Get());
    EXPECT_EQ(chapter, civtest::ReadFile(Ram("profiles/Ann/saves/autosavetutorial.events")));
    EXPECT_EQ(chapter, civtest::ReadFile(Ram("profiles/Ann/saves/tut_chap4.events")));
    EXPECT_FALSE(std::filesystem::exists(Ram("profiles/Ann/saves/autosavetutorial.events.copy")));
}

// Chapters 0 and 1 always begin a fresh tutorial on the script's fixed
// seed, whatever chapter save of theirs lies in the folder.
TEST_F(SavedGamesTest, TheFirstChaptersStartAFreshTutorialOnTheFixedSeed)
{
    Vesk::RefPtr<Zov::GameSession> running = PlayAndSave("tut_chap1");
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(civtest::FileExists(Ram("profiles/Ann/saves/tut_chap1.events")));
    for (const int chapter : {0, 1}) {
        SCOPED_TRACE(chapter);
        EXPECT_TRUE(game->StartTutorialChapter(chapter));
        Vesk::RefPtr<Zov::GameSession> tutorial = game->GetSession();
        ASSERT_TRUE(tutorial);
        EXPECT_NE(running.Get(), tutorial.Get());
        ASSERT_TRUE(tutorial->GetSessionConfig());
        EXPECT_TRUE(tutorial->GetSessionConfig()->isTutorial);
        EXPECT_EQ(0, tutorial->GetSessionConfig()->seed);
        EXPECT_FALSE(tutorial->IsReplaying()) << "nothing of the chapter save is replayed";
        running = tutorial;
    }
}

// The set-up record beside the events: one that is there but cannot be read
// (or names no players) makes the save damaged, not missing.
TEST_F(SavedGamesTest, ADamagedSetUpRecordSaysTheSaveIsDamaged)
{
    Vesk::RefPtr<Zov::GameSession> running = PlayAndSave("kept");
    ASSERT_FALSE(HasFailure());
    const std::string record = civtest::ReadFile(Ram("profiles/Ann/saves/kept.v2"));
    ASSERT_GT(record.size(), 20u);
    const std::string damaged = game->CommonText("load_game_damaged").CStr();
    const std::string missing = game->CommonText("load_game_missing").CStr();
    struct Case {
        const char* what;
        const char* file;
        std::string bytes;  // empty: removed
        std::string said;
    };
    const Case cases[] = {
        {"cut short", "kept.v2", record.substr(0, record.size() / 2), damaged},
        {"not a record", "kept.v2", "garbage", damaged},
        {"no set-up record", "kept.v2", "", missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.bytes.empty())
            std::remove(Ram(std::string("profiles/Ann/saves/") + c.file).c_str());
        else
            Touch(c.file, c.bytes);
        EXPECT_FALSE(game->ContinueSavedGame("kept"));
        EXPECT_EQ(c.said, game->GetLastLoadError().CStr());
        EXPECT_EQ(running.Get(), game->GetSession().Get());
    }
}

// Games saved by the self-play tool of the build before the rules revisions
// (no revision recorded): whole, stopped after age I and stopped in the
// middle, each kept with the boards that build described when it saved it
// (".boards"). Three of them went another way under the improved face of an
// adopted tactic, one failing the checks. Continued as a person continues a
// save, each replays to those boards, and no check fails.
TEST_F(SavedGamesTest, GamesSavedByTheBuildBeforeRevisionsReplayAsTheyWerePlayed)
{
    namespace fs = std::filesystem;
    const fs::path kept = fs::path(civtest::SourceDir()) / "tests" / "data" / "saves";
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(kept))
        if (entry.path().extension() == ".v2") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    ASSERT_GE(names.size(), 2u);
    fs::create_directories(Ram("profiles/Ann/saves"));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        for (const char* extension : {".v2", ".events", ".events.sum"})
            fs::copy_file(kept / (name + extension), Ram("profiles/Ann/saves/" + name + extension),
                          fs::copy_options::overwrite_existing);
        ASSERT_TRUE(game->ContinueSavedGame(name.c_str())) << game->GetLastLoadError().CStr();
        Vesk::RefPtr<Zov::GameSession> session = game->GetSession();
        ASSERT_TRUE(session);
        EXPECT_EQ(0, session->GetRulesRevision());
        // The saved events, then the steps that follow them by themselves: the
        // position a computer player's next decision, or nothing more, leaves.
        const size_t saved = session->GetSaver().GetEvents().size();
        std::string settled = Zov::AI::DescribeGame(*session);
        int quiet = 0;
        for (int frame = 0; frame < 20000 && quiet < 100; ++frame) {
            game->Update(100);
            if (session->GetSaver().GetEvents().size() > saved) break;
            const std::string now = Zov::AI::DescribeGame(*session);
            const bool replaying = session->IsReplaying() || session->GetSaver().IsReplaying();
            quiet = now == settled && !replaying ? quiet + 1 : 0;
            settled = now;
        }
        EXPECT_FALSE(session->IsReplaying() || session->GetSaver().IsReplaying());
        EXPECT_EQ(0, session->GetInconsistency().GetCount());
        EXPECT_EQ("", std::string(session->BuildConsistencyReport().CStr()));
        EXPECT_EQ(civtest::ReadFile((kept / (name + ".boards")).string()), settled);
    }
}

// One of those games taken for a game of this build's rules: the boards go
// another way, and the table says so in words over the continuing game.
TEST_F(SavedGamesTest, AnOldGameThatCannotBeKeptExactIsToldInWordsAtTheTable)
{
    namespace fs = std::filesystem;
    const fs::path kept = fs::path(civtest::SourceDir()) / "tests" / "data" / "saves";
    fs::create_directories(Ram("profiles/Ann/saves"));
    for (const char* extension : {".v2", ".events", ".events.sum"})
        fs::copy_file(kept / (std::string("seed-750418") + extension),
                      Ram(std::string("profiles/Ann/saves/seed-750418") + extension),
                      fs::copy_options::overwrite_existing);
    const Vesk::String base = game->GetSaveFolder() + "seed-750418";
    Zov::SessionConfigRef record = Zov::ReadSavedSessionConfig(base);
    ASSERT_TRUE(record);
    record->rulesRevision = Zov::kNewestRulesRevision;
    ASSERT_TRUE(record->SaveToFile(base));
    ASSERT_TRUE(game->ContinueSavedGame("seed-750418")) << game->GetLastLoadError().CStr();
    Vesk::RefPtr<Zov::GameSession> session = game->GetSession();
    ASSERT_TRUE(session);
    for (int frame = 0; frame < 5000 && (session->IsReplaying() || session->GetSaver().IsReplaying()); ++frame)
        Frame(100);
    for (int frame = 0; frame < 10; ++frame) Frame(100);
    EXPECT_GT(session->GetInconsistency().GetCount(), 0);
    auto* table = dynamic_cast<Zov::GameScene*>(game->GetRootScene());
    ASSERT_TRUE(table);
    Duv::BMLabel* report = table->GetConsistencyLabel();
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->IsVisible());
    const std::string said = report->GetText().CStr();
    EXPECT_NE(std::string::npos, said.find("CONSISTENCY CHECK FAILED")) << said;
    EXPECT_NE(std::string::npos, said.find("Inconsistency errors during game load")) << said;
    EXPECT_NE(std::string::npos, said.find("Please do not continue your game")) << said;
}

// The set-up record names the revision of the rules code that played the
// game: one of an earlier build (none recorded: 0) or of this one continues;
// one of a newer build is refused in words, and the running game stays.
TEST_F(SavedGamesTest, ASaveOfANewerRulesRevisionIsRefusedInWords)
{
    Vesk::RefPtr<Zov::GameSession> running = PlayAndSave("kept");
    ASSERT_FALSE(HasFailure());
    const Vesk::String base = game->GetSaveFolder() + "kept";
    const std::string newer = game->CommonText("load_game_newer").CStr();
    struct Case {
        int revision;
        bool continued;
    };
    for (const Case& c : {Case{0, true}, Case{Zov::kNewestRulesRevision, true},
                          Case{Zov::kNewestRulesRevision + 1, false}, Case{Zov::kNewestRulesRevision + 7, false}}) {
        SCOPED_TRACE(c.revision);
        Zov::SessionConfigRef record = Zov::ReadSavedSessionConfig(base);
        ASSERT_TRUE(record);
        record->rulesRevision = c.revision;
        ASSERT_TRUE(record->SaveToFile(base));
        Vesk::RefPtr<Zov::GameSession> before = game->GetSession();
        const size_t told = game->CountMessages(newer);
        EXPECT_EQ(c.continued, game->ContinueSavedGame("kept"));
        if (c.continued) {
            ASSERT_TRUE(game->GetSession());
            EXPECT_NE(before.Get(), game->GetSession().Get());
            EXPECT_EQ(c.revision, game->GetSession()->GetRulesRevision());
            EXPECT_EQ(told, game->CountMessages(newer));
        } else {
            EXPECT_EQ(newer, game->GetLastLoadError().CStr());
            EXPECT_EQ(told + 1, game->CountMessages(newer));
            EXPECT_EQ(before.Get(), game->GetSession().Get()) << "the running game stays";
        }
    }
}

// A save without its checksum file (copied alone, or saved before checksums)
// cannot be checked for damage: the player is told so as it loads.
TEST_F(SavedGamesTest, ASaveWithoutItsChecksumIsToldAsItLoads)
{
    Vesk::RefPtr<Zov::GameSession> running = PlayAndSave("kept");
    ASSERT_FALSE(HasFailure());
    running.Reset();
    const std::string unchecked = game->CommonText("load_game_unchecked").CStr();

    ASSERT_TRUE(game->ContinueSavedGame("kept")) << game->GetLastLoadError().CStr();
    EXPECT_EQ(0u, game->CountMessages(unchecked)) << "with its checksum";
    ASSERT_EQ(0, std::remove(Ram("profiles/Ann/saves/kept.events.sum").c_str()));
    ASSERT_TRUE(game->ContinueSavedGame("kept")) << game->GetLastLoadError().CStr();
    EXPECT_EQ(1u, game->CountMessages(unchecked));
}

// An autosave that cannot be written is told once, not at every event, and
// the save written before stays whole: the game continues from it.
TEST_F(SavedGamesTest, AFailedAutosaveIsToldOnceAndTheSaveBeforeIsKept)
{
    Vesk::RefPtr<Zov::GameSession> running = game->StartGame(gametest::OnePersonAgainstComputers(5));
    ASSERT_TRUE(PlayUntilThePersonDecides(*running));
    game->FlushSaves();
    const std::string events = Ram("profiles/Ann/saves/autosavesingleplayer.events");
    const std::string kept = civtest::ReadFile(events);
    ASSERT_GT(kept.size(), 40u);
    const std::string failed = game->CommonText("save_game_failed").CStr();
    {
        // Not even the same bytes again fit.
        civtest::FullDisk disk(kept.size() - 1);
        for (int save = 0; save < 3; ++save) {
            EXPECT_FALSE(running->GetSaver().SaveAs("autosavesingleplayer"));
            for (int i = 0; i < 3; ++i) Frame();
        }
    }
    EXPECT_EQ(1u, game->CountMessages(failed)) << "told once";
    EXPECT_EQ(kept, civtest::ReadFile(events));
    const std::string board = Zov::AI::DescribeGame(*running);

    // A good save ends the failure; a later one is told again.
    ASSERT_TRUE(running->GetSaver().SaveAs("autosavesingleplayer"));
    Frame();
    {
        civtest::FullDisk disk(kept.size() - 1);
        EXPECT_FALSE(running->GetSaver().SaveAs("autosavesingleplayer"));
        Frame();
    }
    EXPECT_EQ(2u, game->CountMessages(failed));

    running.Reset();
    ASSERT_TRUE(game->ContinueSavedGame("autosavesingleplayer")) << game->GetLastLoadError().CStr();
    Vesk::RefPtr<Zov::GameSession> continued = game->GetSession();
    ASSERT_TRUE(continued);
    ASSERT_TRUE(PlayUntilThePersonDecides(*continued));
    EXPECT_EQ(board, Zov::AI::DescribeGame(*continued));
}

}  // namespace

namespace {

TEST_F(SavedGamesTest, TheDebugWindowsContinueLoadsTheNewestGameAndScaleButtonsRescale)
{
    EXPECT_FALSE(game->GetDebugConsole()) << "no developer windows in an ordinary run";
    Vesk::RefPtr<Zov::GameSession> session = game->StartGame(gametest::OnePersonAgainstComputers(5));
    ASSERT_TRUE(PlayUntilThePersonDecides(*session));
    game->FlushSaves();
    const std::string board = Zov::AI::DescribeGame(*session);
    game->ReleaseSession();
    session.Reset();
    ASSERT_FALSE(game->GetSession());

    game->LoadNewestSave();
    session = game->GetSession();
    ASSERT_TRUE(session) << game->GetLastLoadError().CStr();
    ASSERT_TRUE(PlayUntilThePersonDecides(*session));
    EXPECT_EQ(board, Zov::AI::DescribeGame(*session));

    const float before = game->GetUIScale();
    game->ChangeDisplayScale(0.1f);
    EXPECT_FLOAT_EQ(before + 0.05f, game->GetUIScale());
    game->ChangeDisplayScale(-0.1f);
    EXPECT_FLOAT_EQ(before, game->GetUIScale());
}

// The loading picture covers the switch from the menu to a loaded game and
// leaves once the game is rebuilt: the table is never left under it.
TEST_F(SavedGamesTest, TheLoadingPictureLeavesOnceALoadedGameIsRebuilt)
{
    Vesk::RefPtr<Zov::GameSession> running = game->StartGame(gametest::OnePersonAgainstComputers(5));
    ASSERT_TRUE(PlayUntilThePersonDecides(*running));
    game->FlushSaves();
    running.Reset();
    game->RequestMainMenu();
    Frame();
    Frame();

    ASSERT_TRUE(game->ContinueSavedGame("autosavesingleplayer")) << game->GetLastLoadError().CStr();
    Vesk::RefPtr<Zov::GameSession> session = game->GetSession();
    ASSERT_TRUE(session);
    Frame();
    Frame();
    EXPECT_FALSE(session->IsReplaying());
    EXPECT_STREQ(Zov::kGameSceneTypeName, game->GetRootScene()->GetTypeName());
    EXPECT_EQ(Vesk::kNoSceneIndex, game->GetSceneIndex(game->GetOwnLoadingScene()));
    EXPECT_TRUE(game->CanHideLoadingScene());
}

// A game joined online replays the moves played so far behind the loading
// picture: it stays over the table built for them and leaves once the table
// is rebuilt, or once the game is left while it replays.
TEST_F(SavedGamesTest, AGameJoinedOnlineReplaysBehindTheLoadingPicture)
{
    // The server's start data: two seats and three lines of its chat played so far.
    const auto blob = [](Vesk::BaseEvent* event) {
        std::stringstream stream;
        Vesk::BinFormatter<std::stringstream> formatter(stream);
        Vesk::SerializationContext context(&formatter, true);
        uint8_t first = 1;
        Vesk::Serialize(context, first);
        Vesk::SerializeVersion(context, 350);
        Vesk::WriteEventRecord(context, event);
        const std::string bytes = stream.str();
        Vesk::String text;
        text.AssignBytes(bytes.data(), 0, int(bytes.size()));
        return text;
    };
    const auto startData = [&blob] {
        Vesk::RefPtr<Vesk::Config> data = Vesk::ParseYaml(Vesk::String(
            "{sessionID: 21, seed: 5, version: 1, sessionName: Joined, loadTimeStamp: 1, firstEventId: 0, "
            "users: [{userID: 1, login: ann, slot: {id: 0}}, {userID: 2, login: bob, slot: {id: 1}}]}"));
        Vesk::RefPtr<Vesk::Config> events(new Vesk::ConfigSequence);
        for (const char* line : {"hello", "your move", "well played"}) {
            Vesk::RefPtr<Vesk::EventChatMessage> chat(new Vesk::EventChatMessage);
            chat->kind = Vesk::EventChatMessage::kMessage;
            chat->text = line;
            chat->senderPlayerId = 1;
            events->Append(new Vesk::ConfigScalar(blob(chat.Get())));
        }
        data->Set("events", events.Get());
        return data;
    };
    Vesk::BaseScene* picture = game->GetOwnLoadingScene();
    ASSERT_TRUE(picture);
    for (const bool left : {false, true}) {
        SCOPED_TRACE(left ? "left while it replays" : "rebuilt");
        // As the server's start data is taken: the session and its table are
        // made, then the session is installed.
        game->StartSessionFromConfig(startData().Get());
        Vesk::RefPtr<Duv::EventSession> joined(game->GetPendingSession());
        ASSERT_TRUE(joined);
        static_cast<Duv::Game*>(game.Get())->OnSessionConfigApplied();
        EXPECT_TRUE(joined->IsReplaying());
        EXPECT_FALSE(game->CanHideLoadingScene()) << "kept from the moment the replay is set";
        ASSERT_STREQ(Zov::kGameSceneTypeName, game->GetRootScene()->GetTypeName());
        EXPECT_EQ(joined.Get(), game->GetSession().Get());
        EXPECT_TRUE(game->IsLoadingShown());
        EXPECT_NE(Vesk::kNoSceneIndex, game->GetSceneIndex(picture)) << "the table is built behind the picture";
        if (left) {
            game->RequestMainMenu();
            Frame();
            Frame();
            EXPECT_STREQ(Zov::kMenuSceneTypeName, game->GetRootScene()->GetTypeName());
        } else {
            Frame();
            Frame();
            EXPECT_FALSE(joined->IsReplaying());
            EXPECT_STREQ(Zov::kGameSceneTypeName, game->GetRootScene()->GetTypeName());
        }
        EXPECT_FALSE(game->IsLoadingShown());
        EXPECT_EQ(Vesk::kNoSceneIndex, game->GetSceneIndex(picture));
        EXPECT_TRUE(game->CanHideLoadingScene());
        EXPECT_EQ(picture, game->GetLoadingScene()) << "the game's own picture, for the next load";
    }
}

// Each press advances only the first test achievement still open, in a fixed
// order, until all four are complete.
TEST_F(SavedGamesTest, TheDebugWindowsAchievementButtonAdvancesOneOpenAchievementPerPress)
{
    Duv::Achievements* service = game->GetAchievements();
    ASSERT_TRUE(service);
    const char* const names[] = {"win_game_modes", "n_pacts", "triplet_britain", "feat_game_wonders"};
    auto progress = [&] {
        std::vector<int> values;
        for (const char* name : names) {
            Duv::AchievementRef achievement = service->GetAchievement(Vesk::String(name));
            values.push_back(achievement ? int(achievement->GetShownProgress()) : -1);
        }
        return values;
    };
    ASSERT_EQ((std::vector<int>{0, 0, 0, 0}), progress());
    const std::vector<std::vector<int>> afterEachPress = {
        {1, 0, 0, 0},  // the first game mode
        {2, 0, 0, 0},  // the other mode completes it
        {2, 10, 0, 0}, // twenty pacts (ten complete it)
        {2, 10, 1, 0}, {2, 10, 2, 0}, {2, 10, 3, 0},
        {2, 10, 3, 6},  // seven wonders complete the last
        {2, 10, 3, 6},  // all complete: nothing changes
    };
    for (size_t press = 0; press < afterEachPress.size(); ++press) {
        game->AdvanceDebugAchievements();
        EXPECT_EQ(afterEachPress[press], progress()) << "press " << press + 1;
    }
    const auto& modes = service->GetAchievement(Vesk::String("win_game_modes"))->GetParams();
    EXPECT_EQ(2u, modes.size()) << "both kinds of rules counted, each once";
}

}  // namespace

namespace {

// A provider of the lobby's kind, made while the services start.
class FakeLobbyData : public Vesk::DataProvider {
public:
    const char* GetTypeName() const override { return "LobbyData"; }
    void OnListenerAdded(Vesk::DataListener*) override {}
};

TEST_F(GameObjectTest, TheServicesRegisterTheDataProvidersInOrderAndListenToTheLobby)
{
    static std::vector<std::string> made;
    static bool startedWhileMaking = true;
    static Vesk::RefPtr<FakeLobbyData> lobby;
    made.clear();
    lobby = new FakeLobbyData();
    Zov::Game::SetDataProviderMaker(Zov::Game::kLobbyDataProvider, [](Zov::Game& g) -> Vesk::DataProvider* {
        made.push_back("LobbyData");
        startedWhileMaking = g.AreServicesStarted();
        return lobby.Get();
    });
    Zov::Game::SetDataProviderMaker(Zov::Game::kUsersDataProvider, [](Zov::Game&) -> Vesk::DataProvider* {
        made.push_back("UsersData");
        return nullptr;
    });
    ASSERT_NO_FATAL_FAILURE(StartGameObject());
    for (int i = 0; i < 5; ++i) Frame();
    Zov::Game::SetDataProviderMaker(Zov::Game::kLobbyDataProvider, nullptr);
    Zov::Game::SetDataProviderMaker(Zov::Game::kUsersDataProvider, nullptr);
    ASSERT_TRUE(game->AreServicesStarted());
    EXPECT_EQ((std::vector<std::string>{"UsersData", "LobbyData"}), made);
    EXPECT_FALSE(startedWhileMaking) << "a resize during the start-up must not see the services started";
    Vesk::RefPtr<Vesk::DataProvider> details = game->FindDataProvider(Vesk::kOnlineProfileDetailsDataTypeName);
    ASSERT_TRUE(details);
    bool listening = false;
    for (Vesk::DataListener* listener : lobby->GetListeners()) listening |= listener == game.Get();
    EXPECT_TRUE(listening);
    EndGame();
    lobby.Reset();
}

}  // namespace
