#pragma once
// The framework's game object, between the engine's game object and the
// game's own. It adds what every game of the framework shares: per-frame
// delegates, the network state (logins, lost connections, sessions the
// server sends, automatic reconnection and its overlay), requests to the
// game server, queued pop-up notices, string tables per language, the crash
// marker, the link to the current event session, the hotkey and focus
// manager, and, in a run that enables debugging, the debug console.
//
// The network client is reached through Vesk::ServerLink, the profiles,
// lobby and online services through Duv::ShellServices; without them the
// game object behaves as an offline client with no profile.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/app/app/BaseGame.h"
#include "engine/app/input/SceneGestureDispatcher.h"
#include "engine/app/queries/ServerQueries.h"
#include "engine/core/Config.h"
#include "engine/core/StringManager.h"
#include "engine/core/Timer.h"
#include "engine/net/NetClient.h"
#include "engine/net/OnlineAccount.h"
#include "framework/app/game/ShellServices.h"
#include "framework/app/scenes/ReconnectOverlaySettings.h"
#include "framework/session/EventSaver.h"
#include "framework/session/EventSession.h"
#include "framework/lobby/LinkLobbyHost.h"
#include "framework/lobby/LobbyData.h"
#include "framework/lobby/LobbySessionLink.h"
#include "framework/services/achievements/Achievements.h"
#include "framework/services/analytics/Analytics.h"
#include "framework/services/social/GameSocialServices.h"
#include "framework/session/SessionServices.h"
#include "framework/ui/widgets/WidgetShell.h"

namespace Vesk {
class OnlineAccount;
class SupportReport;
}  // namespace Vesk

namespace Duv {

class Area;
class DebugConsole;
class MessageFactory;
class EventSession;
class WidgetTreeFile;
class HotkeyManager;
class PopupScene;
class ReconnectScene;
class Reconnector;

// Type names of the net messages and data events the game object follows.
inline constexpr char kDisconnectByOtherClientMsgTypeName[] = "VESK_DisconnectByOtherClientMsg";

// The framework's string table: one language file's texts.
class StringManager : public Vesk::StringManager {
public:
    StringManager();
    ~StringManager() override;
};

// The crash marker, written while the program runs in the foreground.
inline constexpr char kCrashMarkerFile[] = "crashcheck";
inline constexpr char kPushRegistrationFile[] = "pnreg";
inline constexpr char kNewsDataFile[] = "urlNewsData.yaml";

class Game : public Vesk::BaseGame,
             public Vesk::SceneGestureDispatcher,
             public Vesk::ServerQueries,
             public SessionServices,
             public SaverServices,
             public Vesk::NetClientHost,
             public Vesk::OnlineAccount::ChangeListener {
public:
    using FrameFunction = void (*)(void* object, float dtMs);

    Game();
    ~Game() override;

    // The framework game object now running, or null.
    static Game* Get();

    // --- services ---
    // Also registers the game object for the messages it follows.
    void AttachServerLink(Vesk::ServerLink* link);
    Vesk::ServerLink* GetLink() const { return GetServerLink(); }
    // Not owned; null gives the null shell back (no profile, nothing sent).
    void SetShellServices(ShellServices* services) { m_services = services ? services : &m_nullServices; }
    ShellServices* GetShellServices() const { return m_services; }
    Reconnector* GetReconnector() const { return m_reconnector.get(); }
    DebugConsole* GetDebugConsole() const { return m_debugConsole.get(); }
    Vesk::SupportReport* GetReportSender() const { return m_reportSender.get(); }
    // A problem report written but not sent, kept for the next report window.
    struct UnsentReport {
        Vesk::String email;
        Vesk::String text;
    };
    UnsentReport& GetUnsentReport() { return m_unsentReport; }
    // The usage analytics: the tracker and, from Init on, its interface.
    AnalyticsTracker& GetAnalyticsTracker() { return m_analyticsTracker; }
    IAnalytics* GetAnalytics() const { return m_analytics.get(); }

    // --- frame ---
    bool Init() override;
    bool Update(float dtMs) override;
    void Shutdown() override;
    void OnPause() override;
    void OnResume() override;
    void OnExit() override;
    void UpdateSession(float dtMs) override;
    void DispatchEvent(Vesk::BaseEvent* event) override;
    void RecordEvent(Vesk::BaseEvent* event) override;
    void CreateEventFactory() override;
    void SetRootScene(Vesk::BaseScene* scene) override;
    int32_t OnKeyEvent(const Vesk::KeyEvent& event) override;
    void OnTextInput(int32_t code, const char* text, int32_t length) override;
    void OnVirtualKeyboardHeight(float height) override;
    bool CanHideLoadingScene() override;
    void RenderDebugUI() override;
    // The console's windows, then the store service's window when one is registered.
    void DrawDebugWindows(DebugConsole& console);
    // The default is the framework's own name, which the game keeps.
    virtual const char* GetAppID() const { return "DUV"; }
    // Lines of the game's own state for the widget tree file (see
    // framework/app/debug/WidgetTree.h), each ending in a line break.
    virtual std::string DescribeForWidgetTree() { return ""; }

    // Delegates run every frame, in the order added, before anything else.
    void AddFrameDelegate(void* object, FrameFunction function);
    void RemoveFrameDelegate(void* object, FrameFunction function);

    // A scene built while it is the one shown installs the pending session.
    void InstallPendingSession();
    EventSession* GetPendingSession() const { return m_pendingSession.Get(); }

    // --- sessions ---
    virtual void LoadSavedSession(const Vesk::String& fileName);
    virtual void StartLocalGame() {}
    virtual Vesk::RefPtr<EventSession> CreateEventSessionFromFile(const Vesk::String& fileName) { return nullptr; }
    virtual Vesk::RefPtr<EventSession> CreateEventSessionFromConfig(const SessionDescriptor& descriptor)
    {
        return nullptr;
    }
    // The default does nothing: the game's session needs nothing more once made.
    virtual void OnEventSessionCreated(EventSession* session) {}
    // True when the game takes a start configuration itself; the game keeps
    // the default (false): the framework handles every start configuration.
    virtual bool InterceptSessionConfig(Vesk::Config* config) { return false; }
    virtual void OnSessionLoadError(Vesk::Config* error) {}
    virtual void OnSessionConfigApplied() {}
    // The default does nothing, and the game keeps it.
    virtual void OnPuppetMasterSession() {}
    virtual void OnSessionConnectionLost() {}
    virtual void OnDisconnectedByOtherClient() {}
    virtual void ShowLoadingScene(int32_t sessionId) {}
    virtual void ShowPreloadingScene() {}
    virtual void ShowUserProfile(int32_t userId) {}
    virtual void ShowMessage(const Vesk::String& text) {}
    virtual void OnActivePlayerChanged();
    // A visible field of an account the game keeps changed (its rank score,
    // colour, gender ...); the framework keeps nothing of it.
    void OnOnlineAccountChanged(Vesk::OnlineAccount* account) override {}
    virtual void OnConnectedAccountsReply(Vesk::Config* accounts) {}
    virtual void UpdateFriendScene() override;

    // --- network state ---
    bool OnDisconnected() override;
    virtual void Login(Vesk::OnlineAccount* account);
    // result: the login answer's code (0 and 4 are successes).
    virtual void OnLoggedIn(int32_t result, int32_t* outSessionToLoad);
    void OnMessageDelivered(int32_t messageNumber) override;
    virtual void OnWrongClientVersion();
    // The account-created answer: its code and the account it describes.
    virtual void OnAccountCreated(int32_t result, Vesk::OnlineAccount* account);
    bool OnServerConfig(Vesk::Config* message) override;
    void OnSessionLoadRequested(int32_t sessionId) override;
    // --- the network client's host (the rest are the operations above) ---
    void OnLoggedIn(const Vesk::LoginResponse& response, int32_t result, int32_t* outSessionToLoad) override;
    void OnAccountCreated(const Vesk::LoginResponse& response, int32_t result) override;
    // The running session when it is an event session, for the game and for
    // the network client alike.
    bool IsCurrentSession(int32_t sessionId) const override;
    bool IsCurrentSession(int32_t sessionId) override;
    void OnAccountReplaced(Vesk::OnlineAccount* previous) override;
    Vesk::RefPtr<Vesk::Config> SignInDeviceInfo() override { return GetDeviceInfo(); }
    int32_t SignInGameId() override { return GetGameId(); }
    int32_t SignInClientVersion() override { return GetVersion(); }
    void SaveProfiles() override;
    bool OnNetMessage(Vesk::NetMessage* message) override;
    void OnDataEvent(Vesk::RefPtr<Vesk::DataEvent> event, Vesk::DataProvider* provider) override;
    void OnLobbyInfo(Vesk::NetMessageConfig* message, bool batch) override;
    void OnUserOnlineGamesInfo(Vesk::NetMessageConfig* message) override;
    void OnNewsData(Vesk::NetMessageConfig* message) override;
    virtual void OnPushNotification(const Vesk::String& payload);
    virtual void UploadConnectedAccounts();
    void OpenOnlineSession(int32_t sessionId);
    void ConnectGameCenterAccount();
    // Signs in with the active profile's account when nothing is connected or
    // under way; a sign-in held back runs once instead.
    void ReconnectNow();
    void LogOut();
    void ProcessPendingStart();
    void StartSessionFromConfig(Vesk::Config* config);
    // Clears the waits, drops the connection and signs in again (the
    // overlay's Reconnect button).
    void ResetConnection();

    // Lines for the lobby's chat tab (mark-up; the texts are escaped).
    virtual Vesk::String ShowSessionStarted(Vesk::Config* info);
    virtual Vesk::String ShowSessionFinished(Vesk::Config* info);
    virtual Vesk::String ShowUserRankUpdate(const Vesk::String& login, const Vesk::String& rank);
    virtual Vesk::String ShowQuickMatchSearchStarted(const Vesk::String& login, const Vesk::String& rankLow,
                                                     const Vesk::String& rankHigh);
    virtual Vesk::String ShowUserInLobby(const Vesk::String& login);
    virtual Vesk::String FormatChatLine(const Vesk::String& login, const Vesk::String& text);

    // --- requests to the game server ---
    virtual int32_t SendServerRequest(Vesk::Config* data, const char* queryName);
    virtual int32_t SendClientOnlineState(int32_t state);
    virtual int32_t SendUserDroppedGame(int32_t sessionId, int32_t userId);
    virtual int32_t SendLobbyChatMessage(int32_t gameId, int32_t userId, const Vesk::String& text);
    // Into the session's chat group, through the chat data (nothing without it or the group).
    virtual void SendChatMessage(int32_t sessionId, const Vesk::String& text, Vesk::Config* customData);
    virtual int32_t ReportLobbyChat(int32_t gameId, int32_t userId, int32_t reporterId, const Vesk::String& text);
    virtual int32_t ReportSessionChat(int32_t sessionId, int32_t userId, int32_t reporterId,
                                      const Vesk::String& text);
    virtual int32_t SendUserIsInSession(int32_t gameId, int32_t sessionId, int32_t userId);
    int32_t MoveToSlot(int32_t sessionId, int32_t userId, int32_t slotId);

    // --- notices (plain texts: user names are escaped here) ---
    virtual void QueuePopup(Area* notice, int32_t durationMs, const Vesk::String& name, Vesk::Config* data);
    // The default does nothing: no notice of this game opens anything when tapped.
    virtual void OnPopupTapped(Vesk::Config* data) {}
    void ShowPopupMessage(const Vesk::String& markup, const char* backgroundImage, const char* iconImage,
                          int32_t durationMs, const Vesk::String& name, bool stretchImage, const char* fontName,
                          int32_t fontSize, Vesk::Config* data);
    virtual void ShowRescueMissionAvailable();
    virtual void ShowYourTurnStarted(const Vesk::String& sessionName);
    virtual void ShowFriendRequestSent(const Vesk::String& user);
    // A friend request that could not be sent (no connection, or the user may not be asked).
    virtual void ShowFriendRequestFailed(const Vesk::String& user);
    virtual void ShowFriendRemoved(const Vesk::String& user);
    virtual void ShowUserIgnored(const Vesk::String& user);
    virtual void ShowUserUnignored(const Vesk::String& user);
    virtual void ShowUserJoinedLiveGame(const Vesk::String& user, const Vesk::String& session);
    virtual void ShowUserJoinedFullLiveGame(const Vesk::String& user, const Vesk::String& session);
    virtual void ShowGameStartingSoon(const Vesk::String& game);
    PopupScene* GetPopupScene() const { return m_popupScene.Get(); }

    // --- reconnect overlay ---
    void ShowReconnectScene(bool dialogOnLoss, bool holdInput);
    // The session waits for the server: the indicator, and the dialog on a loss.
    void ShowReconnectScene() override { ShowReconnectScene(true, false); }
    virtual void RemoveReconnectScene();
    // Takes a shown overlay off the stack (the framework's own removal).
    void CloseReconnectScene();
    ReconnectScene* GetReconnectScene() const { return m_reconnectScene.Get(); }
    ReconnectOverlaySettings& GetReconnectOverlay() { return m_reconnectOverlay; }
    // The overlay is shown at all, and takes every input while up.
    bool reconnectOverlayEnabled = true;
    bool reconnectSceneModal = true;

    // --- string tables and the crash marker ---
    virtual Vesk::RefPtr<StringManager> GetStringTable(const Vesk::String& tableName);
    virtual Vesk::RefPtr<StringManager> LoadStringTable(const Vesk::String& tableName) { return nullptr; }
    void CreateStringTable(const Vesk::String& tableName, const Vesk::String& pathPrefix,
                           const Vesk::String& languageCode, const Vesk::String& tableLanguage);
    virtual Vesk::String LocalizeKey(const Vesk::String& key) { return key; }
    virtual void ChangeLanguage(const Vesk::String& languageCode) {}
    void WriteCrashMarker();
    size_t GetStringTableCount() const { return m_stringTables.size(); }
    // Every table is loaded again, in the language then current, when next asked for.
    void ClearStringTables() { m_stringTables.clear(); }

    // --- small things ---
    virtual Vesk::String GetPushAppCode() { return Vesk::String(); }
    virtual void RegisterPushNotifications();
    virtual float GetUIScale() const { return m_displayScale * 0.5f; }
    void SetDisplayScale(float scale) { m_displayScale = scale; }
    virtual int32_t GetStoreCode() const { return 7; }
    Vesk::OnlineAccount* GetActiveOnlineAccount() const;

    // --- achievements ---
    // The registered "Achievements" provider, or null.
    Achievements* GetAchievements() const;
    // What the achievements service reaches of the program: the active
    // profile through the shell services, the game server through the link.
    AchievementsHost& GetAchievementsHost() { return m_achievementsSide; }
    // Definitions and the active profile's progress again, handed to the
    // social services, and synchronised when the profile is linked.
    void ReloadAchievements();
    bool HasAchievementService() override { return GetAchievements() != nullptr; }
    int32_t GetReplayedAchievementCount() override;
    void SetReplayedAchievementCount(int32_t count) override;

    // --- platform social services ---
    // The registry of the services usable here (on this desktop none is
    // registered); it hears of every achievement change.
    GameSocialServices& GetSocialServices() { return m_socialServices; }

    // --- flags (read by the overlay, the reconnector and tests) ---
    bool IsWaitingForSession() const { return m_waitingForSession; }
    bool IsSessionRequested() const { return m_sessionRequested; }
    int32_t GetRequestedSessionId() const { return m_requestedSessionId; }
    bool IsLoadingFromServer() const { return m_loadingFromServer; }
    bool IsClientOutdated() const { return m_clientOutdated; }
    // Switches an owner sets directly: the reconnector retries by itself, a
    // live session announced to a member opens by itself, push payloads open
    // their session.
    bool autoReconnect = true;
    bool autoOpenLiveSessions = true;
    bool pushNotificationsEnabled = true;
    Vesk::Config* GetPendingStartConfig() const { return m_pendingStartConfig.Get(); }
    Vesk::Config* GetOnlineGamesInfo() const { return m_onlineGamesInfo.Get(); }
    int32_t GetLiveSessionToOpen() const { return m_liveSessionToOpen; }
    bool IsGameStartTimerArmed() const { return m_gameStartTimer.running; }
    const std::vector<Vesk::RefPtr<Vesk::BaseEvent>>& GetKeptEventList() const { return m_keptEvents; }

    // --- lobby ---
    // The lobby model ("LobbyData") over the game's link, made by Init when
    // the game has a link; the framework's messages join the client's
    // factory. Null without one.
    void StartLobby();
    // The catalogue of net message types the client reads by name: the
    // framework's; a game adds its own messages.
    virtual Vesk::RefPtr<MessageFactory> CreateMessageFactory();
    LobbyData* GetLobbyData() const { return m_lobbyData.Get(); }
    // The one account per user id that the lobby model and the social
    // services share.
    LobbyUsersDirectory* GetUsersDirectory() const { return m_users.Get(); }
    SessionLobby* GetLobby() override;

    // --- SessionServices ---
    Vesk::GameSession* GetCurrentSession() override { return BaseGame::GetCurrentSession(); }
    void ReleaseSceneInput() override;
    void HideLoadingScene() override { BaseGame::HideLoadingScene(); }
    void SetResourceReplayFlag(bool replaying) override;
    void PlayHeldBackMusic() override;
    bool IsServerReloading() override { return m_loadingFromServer; }
    std::vector<Vesk::RefPtr<Vesk::BaseEvent>> GetKeptEvents() override { return m_keptEvents; }
    void ClearUpdateFlag() override { SetNetworkUpdates(false); }
    void DispatchEvent(Vesk::RefPtr<Vesk::BaseEvent> event) override;
    int GetProfileChatSetting() override;
    bool SendQuery(int32_t sessionId, Vesk::RefPtr<Vesk::Config> message, const char* queryName) override;
    Vesk::ServerLink* GetNetworkClient() override { return GetLink(); }
    int32_t GetLastReceivedEventId() override;
    void SetLastReceivedEventId(int32_t id) override;
    bool HasUnsentOwnEvents() override;
    void FlushUnsentOwnEvents() override;
    int32_t GetPendingOutgoingCount() override;
    void SendTurnMessage(const TurnMessage& message, int32_t eventCount) override;
    Vesk::RefPtr<RelationEntry> FindRelation(int32_t userId) override;

    // --- SaverServices ---
    bool GetActiveProfileDirectory(Vesk::String& directory) override;
    bool PostToCurrentSession(Vesk::BaseEvent* event, int32_t senderPlayerId) override;

protected:
    bool NotifyScenesDisconnected() override;

    // The current session when it is an event session.
    EventSession* CurrentEventSession() const;
    // Builds a notice of the framework's look.
    void ShowInfoNotice(const Vesk::String& markup, int32_t durationMs, int32_t fontSize, Vesk::Config* data);
    // A line from the "lobbyStrings" table, or the fallback.
    Vesk::String LobbyLine(const char* key, const std::vector<Vesk::String>& args, const Vesk::String& fallback);

private:
    struct FrameDelegate {
        void* object;
        FrameFunction function;
    };
    static void OnGameStartTimer(void* game);
    // The answer of a start configuration for the current session: 0 done,
    // 1 error, 2 not waited for, 3 stale.
    int ResumeCurrentSession(EventSession* session, Vesk::Config* config);
    void RebuildSessionFromConfig(EventSession* session, Vesk::Config* config);
    void OnLobbyNotice(const LobbyNotice& notice);

    std::vector<FrameDelegate> m_frameDelegates;
    Vesk::RefPtr<LobbyUsersDirectory> m_users{new LobbyUsersDirectory};
    std::unique_ptr<LinkLobbyHost> m_lobbyHost;
    Vesk::RefPtr<LobbyData> m_lobbyData;
    std::unique_ptr<LobbySessionLink> m_lobbyLink;
    bool m_sessionRequested = false;
    int32_t m_requestedSessionId = 0;
    std::vector<Vesk::RefPtr<Vesk::BaseEvent>> m_keptEvents;
    Vesk::RefPtr<Vesk::Config> m_pendingStartConfig;
    Vesk::Timer m_gameStartTimer;
    int32_t m_liveSessionToOpen = 0;
    bool m_waitingForSession = false;
    ReconnectOverlaySettings m_reconnectOverlay;
    Vesk::RefPtr<ReconnectScene> m_reconnectScene;
    bool m_loadingFromServer = false;
    std::unique_ptr<Reconnector> m_reconnector;
    bool m_clientOutdated = false;
    std::map<Vesk::String, Vesk::RefPtr<StringManager>> m_stringTables;
    Vesk::RefPtr<PopupScene> m_popupScene;
    float m_displayScale = 1.0f;
    Vesk::RefPtr<Vesk::Config> m_onlineGamesInfo;
    std::unique_ptr<DebugConsole> m_debugConsole;
    // Only when the command line asks for it.
    std::unique_ptr<WidgetTreeFile> m_widgetTree;
    Vesk::RefPtr<EventSession> m_pendingSession;
    std::unique_ptr<Vesk::SupportReport> m_reportSender;
    // The files asked of the server and not yet received, kept in the options.
    std::unique_ptr<Vesk::OptionsDownloadList> m_downloadList;
    bool m_accountsRequestPending = false;
    // What the widgets reach of the shell.
    class WidgetSide : public WidgetShell {
    public:
        explicit WidgetSide(Game& game) : m_game(game) {}
        const char* GetDefaultFontName() override;
        void RequestDrag(Component* component, float x, float y) override;
        void EndDrag(Component* dropTarget) override;
        void BindHotkeyAction(UIComponent* widget, const char* hotkey, const char* action) override;
        Vesk::StringManager* GetStringTable(const char* name) override;
        bool AddFrameDelegate(FrameDelegate function, void* user) override;
        void RemoveFrameDelegate(FrameDelegate function, void* user) override;

    private:
        Game& m_game;
    };
    WidgetSide m_widgetSide{*this};
    class AchievementsSide : public AchievementsHost {
    public:
        explicit AchievementsSide(Game& game) : m_game(game) {}
        Vesk::String GetActiveProfileDirectory() override;
        bool IsActiveProfileLinked() override;
        bool SendNetMessage(Vesk::NetMessageObject& message, int32_t* outNumber) override;
        int32_t GetAppVersion() override { return m_game.GetVersion(); }
        void OnAchievementProgress(Achievement& achievement, int32_t delta) override
        {
            m_game.GetSocialServices().UnlockAchievement(achievement, delta);
        }
        void SyncAchievementsToServices(const std::map<Vesk::String, AchievementRef>& all) override
        {
            m_game.GetSocialServices().SyncAchievements(all);
        }

    private:
        Game& m_game;
    };
    AchievementsSide m_achievementsSide{*this};
    GameSocialServices m_socialServices;
    UnsentReport m_unsentReport;
    NullShellServices m_nullServices;
    ShellServices* m_services = &m_nullServices;

    // The analytics' view of the game: its HTTP manager, the account
    // service's address, the configuration's game and version, the server.
    class AnalyticsSide : public AnalyticsSource {
    public:
        explicit AnalyticsSide(Game& game) : m_game(game) {}
        Vesk::HttpRequestManager* GetHttp() override;
        Vesk::String GetServiceAddress() override;
        int GetGameId() override { return m_game.GetGameId(); }
        int GetServerVersion() override { return m_game.GetVersion(); }
        Vesk::String GetServerName() override;

    private:
        Game& m_game;
    };
    AnalyticsSide m_analyticsSide{*this};
    AnalyticsTracker m_analyticsTracker{&m_analyticsSide};
    // Goes before the tracker.
    std::unique_ptr<Analytics> m_analytics;
    bool m_linkRegistered = false;
};

}  // namespace Duv
