#pragma once
// What the event session needs of the framework's game object, its network
// client and its lobby, and no more. The game object installs an
// implementation with SetSessionServices; tests install fakes. Every
// operation has a harmless default so that a partial host (or none) works.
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
    virtual Vesk::DataProvider* GetProvider() { return nullptr; }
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
    virtual void UpdateSessionSetting(int32_t sessionId, const char* key, const Vesk::String& value) {}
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

class SessionServices {
public:
    virtual ~SessionServices() = default;

    // --- the game object ---
    virtual Vesk::GameSession* GetCurrentSession() { return nullptr; }
    // The current scene drops gestures begun under the old state.
    virtual void ReleaseSceneInput() {}
    // Shown only while the game is reconnecting.
    virtual void ShowReconnectScene() {}
    virtual void HideLoadingScene() {}
    virtual void UpdateFriendScene() {}
    virtual void SetResourceReplayFlag(bool replaying) {}
    // Starts the track held back during a replay, if any.
    virtual void PlayHeldBackMusic() {}
    virtual bool HasAchievementService() { return false; }
    virtual int32_t GetReplayedAchievementCount() { return 0; }
    virtual void SetReplayedAchievementCount(int32_t count) {}
    // Set while the game hands reloaded session data to LoadFromServer.
    virtual bool IsServerReloading() { return false; }
    // Events the game kept for a session while it was being created.
    virtual std::vector<Vesk::RefPtr<Vesk::BaseEvent>> GetKeptEvents() { return {}; }
    // Pauses the game's per-frame network and session updates.
    virtual void ClearUpdateFlag() {}
    // To the current session's event manager (ReceiveEvent).
    virtual void DispatchEvent(Vesk::RefPtr<Vesk::BaseEvent> event) = 0;
    // -1 without an active profile, else its "chat_enabled" (0 or 1).
    virtual int GetProfileChatSetting() { return -1; }
    // A configuration message ("message_number", "data") as a server query.
    virtual bool SendQuery(int32_t sessionId, Vesk::RefPtr<Vesk::Config> message, const char* queryName)
    {
        return false;
    }
    virtual int64_t NowUtcMs();

    // --- the network client ---
    virtual int32_t GetLastReceivedEventId() { return 0; }
    virtual void SetLastReceivedEventId(int32_t id) {}
    // Own events not yet sent (the client's second outgoing list).
    virtual bool HasUnsentOwnEvents() { return false; }
    // Moves them to the end of the main outgoing list.
    virtual void FlushUnsentOwnEvents() {}
    virtual int32_t GetPendingOutgoingCount() { return 0; }
    virtual void SendTurnMessage(const TurnMessage& message, int32_t eventCount) {}
    // For "DUV_PuppetMasterMsg" messages.
    virtual void RegisterSession(EventSession* session) {}
    virtual void UnregisterSession(EventSession* session) {}

    // --- lobby and relations (null / none when absent) ---
    virtual SessionLobby* GetLobby() { return nullptr; }
    virtual Vesk::RefPtr<RelationEntry> FindRelation(int32_t userId) { return nullptr; }
};

SessionServices* GetSessionServices();
void SetSessionServices(SessionServices* services);

}  // namespace Duv
