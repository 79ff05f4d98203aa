#pragma once
// What the event session needs of the framework's game object, its network
// client and its lobby, and no more. The game object installs itself with
// SetSessionServices.
#include <cstdint>
#include <vector>

#include "engine/core/Config.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "engine/session/Event.h"

namespace Vesk {
class GameSession;
class DataEvent;
class DataProvider;
class ServerLink;
}  // namespace Vesk

namespace Duv {

class EventSession;

// A start-turn or end-turn message as the network client sends it.
struct TurnMessage {
    enum Kind { kStartTurn, kEndTurn };
    Kind kind = kStartTurn;
    int32_t sessionId = 0;
    int32_t inGameState = 0;
    int64_t time = 0;  // start only: seconds
    std::vector<int32_t> userIds;
    Vesk::RefPtr<Vesk::Config> customData;
    uint8_t resetReserve = 0;  // start only
};

// A lobby account (the lobby's copy of a user's login and avatar).
struct LobbyAccount {
    int32_t userId = 0;
    uint8_t onlineState = 0;
    int32_t currentSessionId = 0;
    Vesk::String login;
    Vesk::String avatar;
};

// One user of an online session as the lobby knows it.
struct LobbyUserEntry {
    LobbyAccount account;
    uint8_t replacedByAI = 0;
    uint8_t onTurn = 0;
    // Seconds, already reduced by the time since they were received.
    int64_t remainingReserve = 0;
    int64_t remainingDecisionTime = 0;
};

// What a lobby data event says, for the two kinds the session follows.
struct LobbyEventInfo {
    enum Kind { kOther, kUserStatus, kSessionUpdate };
    Kind kind = kOther;
    int32_t userId = 0;            // user status
    uint8_t onlineState = 0;       // user status
    int32_t currentSessionId = 0;  // user status
    int32_t sessionId = 0;         // session update
};

// The lobby model seen from a session.
class SessionLobby {
public:
    virtual ~SessionLobby() = default;
    // The "LobbyData" provider the session listens to (may be null).
    virtual Vesk::DataProvider* GetProvider() = 0;
    virtual bool HasSession(int32_t sessionId) = 0;
    virtual bool FindUser(int32_t sessionId, int32_t userId, LobbyUserEntry& out) = 0;
    virtual std::vector<LobbyUserEntry> GetUsers(int32_t sessionId) = 0;
    virtual bool IsUserOnTurn(int32_t sessionId, int32_t userId) = 0;
    // The lobby shows its out-of-time notice the next time it is shown.
    virtual void SetShowOutOfTimeNotice() = 0;
    // Reads a "LobbyUserEvent" of kind 21 or a "LobbySessionEvent" of kind 9.
    virtual LobbyEventInfo Decode(Vesk::DataEvent* event) = 0;
    // Stores a setting in the lobby's copy of the session and sends it on
    // ("update_session_settings"); nothing when the lobby does not know it.
    virtual void UpdateSessionSetting(int32_t sessionId, const char* key, const Vesk::String& value) = 0;
};

// A user-relation entry of the friends list.
class RelationEntry : public Vesk::RefCount {
public:
    virtual ~RelationEntry() = default;
    int32_t relationKind = 0;
    int32_t userId = 0;
    int64_t createdMs = 0;
    bool flag = false;
    LobbyAccount account;
};

// What the session asks of the framework's game object, its network client
// and its lobby. The game object answers every call (Duv::Game); headless
// play, self-play and tests install NullSessionServices or a stand-in
// derived from it.
class SessionServices {
public:
    virtual ~SessionServices() = default;

    // --- the game object ---
    virtual Vesk::GameSession* GetCurrentSession() = 0;
    // The current scene drops gestures begun under the old state.
    virtual void ReleaseSceneInput() = 0;
    // Shown only while the game is reconnecting.
    virtual void ShowReconnectScene() = 0;
    virtual void HideLoadingScene() = 0;
    virtual void UpdateFriendScene() = 0;
    // Set while a saved or server list is replayed.
    virtual void SetResourceReplayFlag(bool replaying) = 0;
    // Starts the playlist held back during a replay, if any.
    virtual void PlayHeldBackMusic() = 0;
    virtual bool HasAchievementService() = 0;
    virtual int32_t GetReplayedAchievementCount() = 0;
    virtual void SetReplayedAchievementCount(int32_t count) = 0;
    // Set while the game hands reloaded session data to LoadFromServer.
    virtual bool IsServerReloading() = 0;
    // Events the game kept for a session while it was being created.
    virtual std::vector<Vesk::RefPtr<Vesk::BaseEvent>> GetKeptEvents() = 0;
    // Pauses the game's per-frame network and session updates.
    virtual void ClearUpdateFlag() = 0;
    // To the current session's event manager (ReceiveEvent).
    virtual void DispatchEvent(Vesk::RefPtr<Vesk::BaseEvent> event) = 0;
    // -1 without an active profile, else its "chat_enabled" (0 or 1).
    virtual int GetProfileChatSetting() = 0;
    // A configuration message ("message_number", "data") as a server query.
    virtual bool SendQuery(int32_t sessionId, Vesk::RefPtr<Vesk::Config> message, const char* queryName) = 0;
    // The default is right for every class of the product: the platform's clock.
    virtual int64_t NowUtcMs();

    // --- the network client ---
    // The client, for the messages a session listens to; null offline.
    virtual Vesk::ServerLink* GetNetworkClient() = 0;
    virtual int32_t GetLastReceivedEventId() = 0;
    virtual void SetLastReceivedEventId(int32_t id) = 0;
    // Own events not yet sent (the client's second outgoing list).
    virtual bool HasUnsentOwnEvents() = 0;
    // Moves them to the end of the main outgoing list.
    virtual void FlushUnsentOwnEvents() = 0;
    virtual int32_t GetPendingOutgoingCount() = 0;
    // Sent stamped with the number of events it follows.
    virtual void SendTurnMessage(const TurnMessage& message, int32_t eventCount) = 0;

    // --- lobby and relations (null / none when absent) ---
    virtual SessionLobby* GetLobby() = 0;
    virtual Vesk::RefPtr<RelationEntry> FindRelation(int32_t userId) = 0;
};

// Services without a game object, a network or a lobby: headless play,
// self-play and the stand-ins of tests. The current session is the one
// given; events for it go straight to its event manager.
class NullSessionServices : public SessionServices {
public:
    explicit NullSessionServices(Vesk::GameSession* session = nullptr) : m_session(session) {}
    void SetCurrentSession(Vesk::GameSession* session) { m_session = session; }

    Vesk::GameSession* GetCurrentSession() override { return m_session; }
    void ReleaseSceneInput() override {}
    void ShowReconnectScene() override {}
    void HideLoadingScene() override {}
    void UpdateFriendScene() override {}
    void SetResourceReplayFlag(bool) override {}
    void PlayHeldBackMusic() override {}
    bool HasAchievementService() override { return false; }
    int32_t GetReplayedAchievementCount() override { return 0; }
    void SetReplayedAchievementCount(int32_t) override {}
    bool IsServerReloading() override { return false; }
    std::vector<Vesk::RefPtr<Vesk::BaseEvent>> GetKeptEvents() override { return {}; }
    void ClearUpdateFlag() override {}
    void DispatchEvent(Vesk::RefPtr<Vesk::BaseEvent> event) override;
    int GetProfileChatSetting() override { return -1; }
    bool SendQuery(int32_t, Vesk::RefPtr<Vesk::Config>, const char*) override { return false; }
    Vesk::ServerLink* GetNetworkClient() override { return nullptr; }
    int32_t GetLastReceivedEventId() override { return 0; }
    void SetLastReceivedEventId(int32_t) override {}
    bool HasUnsentOwnEvents() override { return false; }
    void FlushUnsentOwnEvents() override {}
    int32_t GetPendingOutgoingCount() override { return 0; }
    void SendTurnMessage(const TurnMessage&, int32_t) override {}
    SessionLobby* GetLobby() override { return nullptr; }
    Vesk::RefPtr<RelationEntry> FindRelation(int32_t) override { return nullptr; }

private:
    Vesk::GameSession* m_session;
};

SessionServices* GetSessionServices();
void SetSessionServices(SessionServices* services);

}  // namespace Duv
