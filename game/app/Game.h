#pragma once
// The program's game object. It starts the services, loads the string
// tables, fonts and card data, keeps the window settings, shows notices,
// saves and continues games, and switches between the top-level scenes
// (pre-loading scene, main menu, the game table) at a safe point of the
// frame.
//
// Its generators and card database are the running game's context, so
// every session it starts shares them with the rules and the saver.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "framework/app/game/Game.h"
#include "framework/lobby/LinkScreenServices.h"
#include "framework/services/friends/FriendList.h"
#include "framework/services/profiles/Profiles.h"
#include "game/context/GameContext.h"
#include "game/rules/cards/CardDatabase.h"
#include "game/screens/ScreenHost.h"
#include "game/screens/profile/ZovProfileWindow.h"
#include "game/session/config/SessionConfig.h"
#include "game/analytics/AnalyticsReporter.h"
#include "game/statistics/StatisticsStore.h"
#include "game/app/GameObjectServices.h"

namespace Duv {
class EventSaver;
class LanguageDownloader;
class Scene;
}

namespace Zov {

class GameSession;

// Deferred navigation codes, carried out by the next Update.
enum NavigationCode : int32_t {
    kNavigateNone = 0,
    kNavigateMainMenu = 1,
    kNavigateOnlineLobby = 2,
    kNavigateOriginalChallenges = 3,
    kNavigateExpansionChallenges = 4,
    kNavigateMixedChallenges = 5,
    kNavigateSinglePlayerContinuation = 6,
    kNavigateChallengeContinuation = 7,
    kNavigateTutorialChapter = 8,
};

class GameTable;
class Sounds;
class LoadingScene;
class FriendScene;
class GameScene;
class ResolutionChangedDialog;

// The screens' makers (`SetSceneMaker`) and what they ask of the game
// object come through `ScreenHost`.
class Game : public Duv::Game, public ScreenHost {
public:
    // The table of a game that starts: the one place where the table scene
    // gets attached to a new session (it becomes the session's presenter).
    // Without one the session keeps the presenter it has.
    using TableAttacher = std::function<void(GameSession& session)>;
    static void SetTableAttacher(TableAttacher attacher);

    Game();
    ~Game() override;

    // The running game object, or null.
    static Game* Get();

    // --- frame ---
    bool Init() override;
    bool Update(float elapsedMs) override;
    // "game <age> <round> <turn player>" of the running game.
    std::string DescribeForWidgetTree() override;
    void Shutdown() override;
    void CreateEventFactory() override;
    // The framework's messages and the game's end-of-game result message.
    Vesk::RefPtr<Duv::MessageFactory> CreateMessageFactory() override;
    bool CanHideLoadingScene() override { return m_canHideLoadingScene; }
    void SetCanHideLoadingScene(bool can) { m_canHideLoadingScene = can; }
    void RemoveReconnectScene() override;
    void OnSessionConnectionLost() override { m_navigation = kNavigateMainMenu; }
    float GetUIScale() const override { return Duv::Game::GetUIScale(); }
    int32_t GetStoreCode() const override { return 5; }
    Vesk::String GetPushAppCode() override { return Vesk::String("ZOVCD-7Q4K2"); }
    void ShowPreloadingScene() override;
    // The loading picture: made once at start-up and kept as the engine's
    // overlay of every switch between the main scenes (restored after a
    // stand-in took its place), and a new one pushed while an online game loads.
    void CreateLoadingScene();
    void RestoreLoadingScene();
    void ShowLoadingScene(int32_t sessionId) override;
    LoadingScene* GetOwnLoadingScene() const { return m_loadingScene.Get(); }
    // The generators are those of the game's context.
    Vesk::Random& GetRandom(int which) override;

    // --- navigation ---
    void NavigateTo(int32_t code);
    void RequestMainMenu() override { m_navigation = kNavigateMainMenu; }
    void RequestOnlineLobby() override { m_navigation = kNavigateOnlineLobby; }
    void RequestOriginalChallenges() { m_navigation = kNavigateOriginalChallenges; }
    void RequestExpansionChallenges() { m_navigation = kNavigateExpansionChallenges; }
    void RequestMixedChallenges() { m_navigation = kNavigateMixedChallenges; }
    void RequestSinglePlayerContinuation() { m_navigation = kNavigateSinglePlayerContinuation; }
    void RequestChallengeContinuation() { m_navigation = kNavigateChallengeContinuation; }
    // The saved game of that name is continued at the next frame, in place
    // of the running one (whose autosave is on the disk first).
    void RequestSavedGameLoad(const Vesk::String& fileName) { m_pendingLoad = fileName; }
    // The chapter started by the next Update (from a running tutorial's pause menu).
    void RequestTutorialChapter(int chapter)
    {
        m_navigation = kNavigateTutorialChapter;
        m_requestedChapter = chapter;
    }
    int32_t GetPendingNavigation() const { return m_navigation; }
    // Ends the current session at once.
    void ReleaseSession();

    // --- sessions and saved games ---
    Vesk::RefPtr<GameSession> GetSession() const;
    GameContext& GetContext() { return m_context; }
    CardDatabase& GetCardDatabase() { return m_cards; }
    // The saved-games folder (the profile's, else the configured one).
    Vesk::String GetSaveFolder() const override;
    // "" without a current profile, where profiles are kept; else the
    // autosave of that kind, ".events" or its descriptor (".v2", ".info2",
    // else ".info").
    Vesk::String GetSaveFileName(int gameKind, bool eventsFile) const override;
    Vesk::String GetHotseatReloadPath() const override;
    // More than 50 events per configured player; a game without players
    // is never advanced.
    bool IsAutosaveAdvanced(int gameKind) override;
    // A game that can no longer be continued (its player resigned): its
    // autosave goes, and the session saves nothing more.
    void DiscardAutosave(GameSession& session);
    static Vesk::String GetTutorialChapterName(int chapter);
    bool StartTutorialChapter(int chapter) override;
    // Chapters 1 to 10: their names and whether each is open (the first, and
    // every one whose save exists).
    std::vector<TutorialChapterEntry> GetTutorialChapters() const override;
    // A new tutorial game for the current profile's person.
    Vesk::RefPtr<GameSession> StartNewTutorial();
    // Starts a new game from a set-up record: a new session made current
    // at once and started; its autosave is written after every event.
    Vesk::RefPtr<GameSession> StartGame(SessionConfig* config) override;
    void StartLocalGame() override;
    Vesk::RefPtr<Duv::EventSession> CreateEventSessionFromFile(const Vesk::String& fileName) override;
    Vesk::RefPtr<Duv::EventSession> CreateEventSessionFromConfig(const Duv::SessionDescriptor& descriptor) override;
    // Loads a saved game and continues it. The running session stays until
    // the new one has loaded; a missing or damaged save is shown as a
    // message and changes nothing. False when it could not be loaded.
    void LoadSavedSession(const Vesk::String& fileName) override;
    bool ContinueSavedGame(const Vesk::String& fileName);
    void OnSessionLoadError(Vesk::Config* error) override;
    // The text of the last failed load ("" after a good one).
    const Vesk::String& GetLastLoadError() const { return m_lastLoadError; }
    // Waits until the running game's autosave is on the disk.
    void FlushSaves();
    // A failed autosave is told on screen once, until a save succeeds again.
    void TellSaveFailure(GameSession& session);

    // --- string tables, fonts and music ---
    Vesk::RefPtr<Duv::StringManager> LoadStringTable(const Vesk::String& tableName) override;
    void ChangeLanguage(const Vesk::String& languageCode) override;
    void SetLanguage(const Vesk::String& languageCode) override;
    Vesk::String GetLanguage() const override;
    Vesk::RefPtr<Duv::StringManager> GetCommonStrings() override { return GetStringTable("common"); }
    Vesk::RefPtr<Duv::StringManager> GetGameStrings() { return GetStringTable("gameStrings"); }
    Vesk::RefPtr<Duv::StringManager> GetTutorialStrings() { return GetStringTable("tutorialStrings"); }
    Vesk::RefPtr<Duv::StringManager> GetChallengeStrings() { return GetStringTable("challengeStrings"); }
    Vesk::String LocalizeKey(const Vesk::String& key) override;
    // The user name and the text are escaped: both come from outside.
    Vesk::String FormatChatLine(const Vesk::String& login, const Vesk::String& text) override;
    Vesk::String GetTitleFont() const;
    Vesk::String GetRulebookPath() const override;
    Vesk::String GetVersionLabel() const override;
    Vesk::String GetPrivacyPolicyUrl() const override;
    void LoadCommonFontsAndAtlases();
    void AddLanguageFontFace(const char* fontFile, int32_t offset);
    // A font of an installed language pack, added to the text fonts.
    void AddLanguageFont(const Vesk::String& language, const Vesk::String& font, int32_t offset) override;
    // The fonts of the current language when it is an installed pack.
    void AddInstalledLanguageFonts();
    Duv::LanguageDownloader* GetLanguageDownloader() const;
    static const char* GetMusicFile(int track);
    void PlayMusic(int track, bool force) override;
    int GetCurrentMusicTrack() const { return m_musicTrack; }
    void SetMusicVolume(float volume, bool save) override;
    void SaveSoundVolume(float volume, bool save) override;

    // --- window and display ---
    void ApplyWindowSettings();
    void OnWindowResized();
    void RevertWindowMode();
    // The keep-or-revert question kept the new mode.
    void OnWindowModeKept();
    // The keep-or-revert question of a mode switch that changed no size.
    void CheckUserModeChangeWithoutResize();
    // A game runs: a resize or a kept mode leaves it where it is.
    bool IsGameShown();
    // The current scene when a game runs and that scene is its table; else null.
    GameScene* GetGameScene();
    // The design size the scenes shown were built for goes with them.
    void OnRootSwitch() override;
    void RescaleScenes() override;
    // The developer window of a run with debugging enabled, after the
    // framework's console; nothing in an ordinary run.
    void RenderDebugUI() override;
    // The debug window's "Continue": the newest saved game of the profile.
    void LoadNewestSave();
    // The debug window's "Parse PSDs": every layered building picture of
    // age III read once (the caches keep them); how many were read.
    int ParseBuildingImages();
    // The developer window's "Debug achiev": one step of the first of four test
    // achievements that is not complete (game modes, pacts, colonies, wonders).
    void AdvanceDebugAchievements();
    // The debug window's scale buttons: the display scale by delta, every scene rescaled.
    void ChangeDisplayScale(float delta);
    // Value editing, switched by the pause menu in debug mode (off at
    // start): while it is on, a tap on the table's nation ratings opens the
    // value editor and the card detail offers its edits.
    void SetValueEditingEnabled(bool on) { m_valueEditing = on; }
    bool IsValueEditingEnabled() const { return m_valueEditing; }
    void ShowResolutionChangedDialog();
    float GetScreenRatio() const { return m_uiScaleFactor; }
    // The settings scene marks a change it makes, so the resize asks to keep it.
    void SetUserResolutionChange(bool on) override;
    bool IsResolutionCheckDue() const { return m_resolutionCheckDue; }
    int64_t GetLastWindowResizeAt() const { return m_lastResizeAt; }
    bool IsSkippingNextResolutionCheck() const { return m_skipNextResolutionCheck; }
    int GetResolutionDialogCount() const { return m_resolutionDialogs; }
    // The keep-or-revert question shown last (it may be closed by now), or null.
    ResolutionChangedDialog* GetResolutionDialog() const { return m_resolutionDialog.Get(); }
    // The design height of a window: 2048 over its width-to-height ratio
    // held between 4:3 and 16:9.
    static int32_t DesignHeightFor(int32_t width, int32_t height);

    // --- notices ---
    void ShowMessage(const Vesk::String& text) override { ShowMessage(text, kMessageMs); }
    void ShowMessage(const Vesk::String& text, int32_t durationMs) override;
    void ShowYourTurnStarted(const Vesk::String& sessionName) override;
    void ShowFriendRequestSent(const Vesk::String& user) override;
    void ShowFriendRequestFailed(const Vesk::String& user) override;
    void ShowFriendRemoved(const Vesk::String& user) override;
    void ShowUserIgnored(const Vesk::String& user) override;
    void ShowUserUnignored(const Vesk::String& user) override;
    void ShowUserJoinedLiveGame(const Vesk::String& user, const Vesk::String& session) override;
    void ShowUserJoinedFullLiveGame(const Vesk::String& user, const Vesk::String& session) override
    {
        ShowUserJoinedFullLiveGame(user, session, false);
    }
    void ShowUserJoinedFullLiveGame(const Vesk::String& user, const Vesk::String& session, bool automatic);
    void ShowGameStartingSoon(const Vesk::String&) override {}
    void OnWrongClientVersion() override;
    void OnDisconnectedByOtherClient() override;
    void OnLoggedIn(int32_t result, int32_t* outSessionToLoad) override;
    void ApplyReconnectOverlayStyle();

    // --- online account ---
    // Signs in with the new profile's account (none when it is offline);
    // a profile without an account closes the connection instead, so the
    // previous profile's account is never signed in for it.
    void OnActivePlayerChanged() override;
    void OnAccountCreated(int32_t result, Vesk::OnlineAccount* account) override;
    // The reply's detail code picks the text the menu shows for a refusal.
    void OnAccountCreated(const Vesk::LoginResponse& response, int32_t result) override;
    // The configuration's "leaderboard", else "ZOVOnlineRank".
    Vesk::String GetRankLeaderboardName() const;
    // The account's "rank_score" goes to the rank leaderboard of every social service.
    void OnOnlineAccountChanged(Vesk::OnlineAccount* account) override;
    // The end-of-game rank display's new total, to the same leaderboard.
    void SubmitRankScore(int64_t value);
    // Nothing once "connectedAccountCheck" is off; a profile with an online
    // account turns it off instead of uploading.
    void UploadConnectedAccounts() override;
    void OnConnectedAccountsReply(Vesk::Config* accounts) override;
    // Kept, and saved in "userOnlineGamesInfoData.yaml".
    void OnUserOnlineGamesInfo(Vesk::NetMessageConfig* message) override;
    // The profile's gender and colour to the online account and the server,
    // only what differs; false when nothing was sent.
    bool SyncProfileToAccount() override;
    // Signs in with the account service's "create" action.
    void CreateOnlineAccount(Vesk::OnlineAccount* account) override;
    // A page of the account service ("/profile/"); https only, else "".
    Vesk::String GetAccountServicePage(const char* path) const override;
    // A common-table text with its placeholders filled by the arguments,
    // which are escaped first (they come from outside).
    Vesk::String CommonText(const char* key, const std::vector<Vesk::String>& args = {}) override;

    // The local game kind the setup opens for (0 hot seat, 1 custom game).
    void SetSetupKind(int kind) override { m_setupKind = kind; }
    int GetSetupKind() const override { return m_setupKind; }
    // The current profile's name, "" without one.
    Vesk::String GetCurrentProfileName() const override;

    // --- profiles ---
    Duv::Profiles* GetProfiles() const override { return m_profiles.Get(); }
    Duv::Profile* GetCurrentProfile() const override { return m_profiles ? m_profiles->GetActiveProfile() : nullptr; }
    // Installs a store (the services start-up makes one from the index).
    void SetProfiles(Duv::Profiles* profiles);

    // --- statistics ---
    // The current profile's store; null without a profile, and while the
    // store of a profile left before still waits for its request.
    StatisticsStore* GetStatisticsStore() override;
    // Every frame: the store follows the active profile and uploads.
    void UpdateStatistics(float elapsedMs);

    // --- friends button and in-game chat line ---
    // The friends and chat panel, made once the services are there.
    void SetFriendList(Duv::FriendList* panel);
    Duv::FriendList* GetFriendList() const { return m_friendList.Get(); }
    void MakeFriendList();
    // Off: no friends button and no chat button at the table.
    bool friendListEnabled = true;
    // The friends button's scene over the current one (the chat button in a
    // game); none without a friend list or a profile, or when one is shown.
    FriendScene* ShowFriendListButton(bool inGame);
    // The friends button's scene on the stack, or null.
    FriendScene* FindFriendScene() const;
    void ShowFriendsButton() override { ShowFriendListButton(false); }
    // A system line of the in-game chat, stamped with the running game's
    // newest event in whole seconds.
    void AddChatSystemLine(const Vesk::String& text);
    // A chat line of the running game for the panel's game chat.
    void ShowChatLine(Vesk::BaseEvent* chat);
    // The panel's game chat follows the running game (called every frame).
    void FollowGameChat();

    // --- another player's online profile ---
    // A window over the scenes with the user's details from the account service.
    void ShowUserProfile(int32_t userId) override;
    // The window texts from the "common" table (again after a language switch).
    void LoadOnlineProfileTexts();
    const Duv::OnlineProfileTexts& GetOnlineProfileTexts() const { return m_onlineProfileTexts; }

    // --- services ---
    // The data providers the services start-up registers, in this order. A
    // provider whose service is not part of the program has no maker and is
    // left out; the program's parts fill theirs (the lobby its three).
    enum DataProviderKind {
        kUsersDataProvider,
        kChatCommunicationDataProvider,
        kLobbyDataProvider,
        kUserRelationsProvider,
        kOnlineProfileDetailsProvider,
        kAchievementsProvider,
        kProfilesCloudDataProvider,
        kMoreGamesDataProvider,
        kLanguageDownloaderProvider,
        kDataProviderKinds
    };
    using DataProviderMaker = std::function<Vesk::DataProvider*(Game& game)>;
    static void SetDataProviderMaker(DataProviderKind kind, DataProviderMaker maker);
    // Profiles, card data, overlay style, data providers, the listener on
    // the lobby's provider, fonts; once.
    void StartServices();
    bool AreServicesStarted() const { return m_servicesStarted; }

    // --- usage events ---
    // A usage event of the screens: a short code and its parameters. They go
    // to the sink set here (the analytics reporter's, once there is one);
    // without a sink nothing happens.
    using UsageSink = std::function<void(const char* code, const UsageParams& params)>;
    void SetUsageSink(UsageSink sink) { m_usageSink = std::move(sink); }
    void ReportUsage(const char* code, const UsageParams& params = {}) override
    {
        if (m_usageSink && code) m_usageSink(code, params);
    }
    // The game's usage events; from Init on they go to the framework's analytics.
    AnalyticsReporter& GetAnalyticsReporter() { return m_analyticsReporter; }
    // The consent window's answer: usage events are kept and sent, or the
    // kept ones are deleted and none is kept any more.
    void SetUsageConsent(bool given) override;
    bool HasUsageConsent() const override;

    // --- online lobby ---
    // The one-time notice about the chat, shown in the scene the first time
    // the lobby chat is used in a language whose players need it ("ZH").
    void ShowChatNotice(Duv::Scene* scene) override;
    void SetFriendsButtonShown(bool shown) override;
    // The lobby screens' chat and login search over the current link; made
    // anew when the link changes.
    Duv::LinkScreenServices* GetLobbyScreenServices() override;
    // The account the lobby is used with: the active profile's, else the
    // one the link is signed in with while it is connected; null when none.
    Vesk::OnlineAccount* GetSignedInAccount() const override;
    // A session the server started already has its table shown (the table
    // is made with the session), so it becomes the running one at once.
    void OnSessionConfigApplied() override;

private:
    static void OnResize(void* game);
    // The design area of that height (2048 wide) fitted whole into the window.
    void LayOutDesignScreen(int32_t designHeight);
    void UpdateCapture();
    // Where the table scene of a starting game is made its presenter.
    void AttachTable(GameSession& session);
    void ShowLoadError(const Vesk::String& text);

    // The profiles as the framework's shell sees them.
    class ProfileShell : public Duv::ShellServices {
    public:
        explicit ProfileShell(Game& game) : m_game(game) {}
        ~ProfileShell() override;
        bool HasActiveProfile() override { return m_game.GetCurrentProfile() != nullptr; }
        Vesk::String GetActiveProfileDirectory() override;
        void SaveProfiles() override;
        Vesk::OnlineAccount* GetActiveOnlineAccount() override;
        bool IsActiveProfileLinked() override;
        bool IsActiveProfileOffline() override;
        void SetActiveProfileOffline(bool offline) override;
        void AssignAccountToActiveProfile(Vesk::OnlineAccount* account) override;
        void DropActiveProfileAccount() override;
        void AddProfileForAccount(Vesk::OnlineAccount* account) override;
        int GetActiveProfileChatSetting() override;
        // The store client's signed-in user.
        bool GetStoreUserId(uint64_t& userId) override;
        // A form post to the account service through the game's HTTP manager, one at a time.
        bool PostAccountForm(const char* path, const std::vector<std::pair<Vesk::String, Vesk::String>>& fields,
                             FormReply reply) override;
        void CancelAccountForm() override;

    private:
        static void OnAccountFormReply(Vesk::HttpRequest* request, void* shell);
        Game& m_game;
        std::unique_ptr<Vesk::HttpRequest> m_accountForm;
        FormReply m_accountFormReply;
    };
    static void OnActiveProfileChanged(void* game);

    // The statistics upload's way to the account, the link and the HTTP manager.
    class StatisticsLink : public StatisticsUplink {
    public:
        explicit StatisticsLink(Game& game) : m_game(game) {}
        Vesk::OnlineAccount* GetAccount() override;
        bool IsConnected() override;
        Vesk::String GetServerName() override;
        int32_t GetGameId() override;
        Vesk::HttpRequestManager* GetHttp() override;

    private:
        Game& m_game;
    };
    StatisticsLink m_statisticsLink{*this};
    StatisticsStoreRef m_statistics;

    Vesk::RefPtr<Duv::Profiles> m_profiles;
    ProfileShell m_profileShell{*this};
    // The running games' way to the achievements and the other services.
    GameObjectServices m_gameServices;
    GameContext m_context;
    CardDatabase m_cards;
    GameContext* m_previousContext = nullptr;
    int m_musicTrack = 0;
    bool m_loginFailureShown = false;
    bool m_userResolutionChange = false;
    int64_t m_userResolutionChangeAt = 0;
    bool m_resolutionCheckDue = false;
    int64_t m_fullscreenAppliedAt = 0;
    int64_t m_lastResizeAt = -1;
    bool m_fullscreenResolutionSaved = false;
    bool m_skipNextResolutionCheck = false;
    int m_resolutionDialogs = 0;
    Vesk::RefPtr<ResolutionChangedDialog> m_resolutionDialog;
    // A resize kept the design size of the scenes shown, not the window's.
    bool m_designKept = false;
    int32_t m_navigation = kNavigateNone;
    Vesk::String m_pendingLoad;
    int m_requestedChapter = 1;
    float m_uiScaleFactor = 1.0f;
    bool m_canHideLoadingScene = true;
    bool m_valueEditing = false;
    Vesk::RefPtr<LoadingScene> m_loadingScene;
    bool m_servicesStarted = false;
    Vesk::String m_lastLoadError;
    bool m_saveFailureTold = false;
    bool m_previousBackgroundSaving = false;
    int m_setupKind = 1;
    int32_t m_captureFrame = -1;
    int32_t m_captureCount = 0;
    bool m_captureDone = false;
    Vesk::String m_captureFile;
    // The table every started game gets.
    std::unique_ptr<GameTable> m_table;
    // The game's sound effects, unless another instance came first.
    std::unique_ptr<Sounds> m_sounds;
    Duv::OnlineProfileTexts m_onlineProfileTexts;
    Vesk::RefPtr<Duv::FriendList> m_friendList;
    Vesk::SoftRef<Duv::EventSession> m_chatSession;
    UsageSink m_usageSink;
    AnalyticsReporter m_analyticsReporter;
    // Of the account-creation reply being answered; -1 outside one.
    int32_t m_accountCreatedDetail = -1;
    std::unique_ptr<Duv::LinkScreenServices> m_lobbyServices;
    Vesk::ServerLink* m_lobbyServicesLink = nullptr;
    // Services of an earlier link stay registered with it, so they live on
    // until the game goes.
    std::vector<std::unique_ptr<Duv::LinkScreenServices>> m_retiredLobbyServices;
};

// Saved-games folder helpers: the newest ".events" entry of a folder (whole
// names), the same without the online and tutorial autosaves, and a name
// without the part from its last ".".
Vesk::String FindNewestEventsFile(const Vesk::String& folder);
Vesk::String FindNewestLocalEventsFile(const Vesk::String& folder);
Vesk::String StripExtension(const Vesk::String& name);

}  // namespace Zov
