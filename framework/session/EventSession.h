#pragma once
// The framework's game session: a session whose whole state is rebuilt by
// applying its ordered list of events. It owns the event manager that queues
// them, the saver that writes them to disk, and the state machine (current
// state, previous state, stack of suspended states). A saved or server list
// is replayed fast, then caught up at the events' own pace, then played live.
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "engine/core/Config.h"
#include "engine/core/DataProvider.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "engine/session/Event.h"
#include "engine/session/EventManager.h"
#include "engine/session/GameSession.h"
#include "engine/core/Serialization.h"
#include "engine/net/NetMessage.h"
#include "framework/session/EventFactory.h"
#include "framework/session/EventSaver.h"
#include "framework/session/SessionPlayers.h"
#include "framework/session/SessionServices.h"
#include "framework/session/State.h"

namespace Duv {

extern const char kEventSessionTypeName[];
// The message that names this client the puppet master of a session.
inline constexpr char kPuppetMasterMsgTypeName[] = "DUV_PuppetMasterMsg";

// The values of the server's session data that a session takes over.
struct SessionDescriptor {
    int32_t sessionId = 0;
    Vesk::String sessionName;
    int32_t version = 0;
    int32_t seed = 0;
    int32_t state = 0;
    int32_t userEventsSeen = 0;
    bool finishedSessionSeen = false;
    Vesk::RefPtr<Vesk::Config> users;
    Vesk::RefPtr<Vesk::Config> settings;
    Vesk::RefPtr<Vesk::Config> slots;
    Vesk::RefPtr<Vesk::Config> serverData;
    bool puppetMaster = false;

    SessionDescriptor() = default;
    explicit SessionDescriptor(const Vesk::Config* data);
};

class EventSession : public Vesk::GameSession, public Vesk::DataListener, public GameEventTarget {
public:
    enum ReplayMode : int32_t { kLive = 0, kFastReplay = 1, kCatchUp = 2 };
    // LoadFromServer's answers.
    static constexpr int kLoadApplied = 0;
    static constexpr int kLoadRefused = 3;

    EventSession();
    ~EventSession() override;

    // The game's current session when it is an event session.
    static Vesk::RefPtr<EventSession> GetCurrent();

    // --- Vesk::GameSession ---
    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kEventSessionTypeName; }
    bool Update(float dt) override;
    void ApplyEvent(Vesk::RefPtr<Vesk::BaseEvent> event) override;
    void Prepare() override;
    void OnPlayerReplacedByAI(Vesk::RefPtr<Vesk::BaseEvent> event) override;
    void OnPlayerLeftSession(Vesk::RefPtr<Vesk::BaseEvent> event) override;
    void OnPlayerReplaced(Vesk::RefPtr<Vesk::BaseEvent> event) override;
    bool IsReplaying() const override { return m_replayMode != kLive; }

    // --- session information ---
    virtual void SetSessionInfo(const SessionDescriptor& descriptor);

    // --- players of an online session ---
    virtual void UpdatePlayerLobbyStatus(Vesk::Player* player, uint8_t onlineState, int32_t currentSessionId,
                                         uint8_t replaced) {}
    virtual void UpdatePlayerTimer(Vesk::Player* player, const LobbyUserEntry& entry, bool onTurn);
    virtual Vesk::RefPtr<Vesk::Player> AssignAccountToFreePlayer(const LobbyAccount& account);
    // A user who takes over a seat plays the seat's own player object: the
    // default is right for the framework and the game.
    virtual Vesk::RefPtr<Vesk::Player> CreateReplacementPlayer(Vesk::Player* player) { return nullptr; }
    virtual void ResignPlayer(Vesk::RefPtr<Vesk::Player> player);
    virtual bool AddInactivePlayer(Vesk::RefPtr<Vesk::Player> player);
    virtual void OnLocalPlayerLeft() {}
    virtual std::vector<PlayerStatusEntry> CollectPlayerStatus();
    virtual void ReplacePlayerByAI(int32_t userId, int32_t aiLevel) {}
    virtual void RemoveAllAI();

    // --- server lists ---
    virtual int LoadFromServer(const Vesk::Config* data, bool resume);

    // --- turn messages, time parameters, chat ---
    virtual int32_t GetTimeLimit(int32_t kind);
    virtual void SendStartTurn(int32_t inGameState, const std::vector<int32_t>& userIds, int32_t timeKind,
                               Vesk::RefPtr<Vesk::Config> customData, uint8_t resetReserve);
    virtual void SendEndTurn(int32_t inGameState, const std::vector<int32_t>& userIds,
                             Vesk::RefPtr<Vesk::Config> customData);
    virtual void SendTimeParameters();
    virtual void PostChatMessage(const Vesk::String& text, Vesk::Player* player);
    virtual void PostUserChatNotice(const Vesk::String& text, Vesk::Player* player);
    virtual void PostChatNotice(const Vesk::String& text, Vesk::Player* player);
    virtual Vesk::RefPtr<Vesk::Config> MakeStartTurnConfig(int32_t inGameState, const std::vector<int32_t>& userIds,
                                                           int32_t timeKind);
    virtual Vesk::RefPtr<Vesk::Config> MakeEndTurnConfig(int32_t inGameState, const std::vector<int32_t>& userIds);

    // --- events ---
    // Every event made on this client enters here.
    virtual void PostEvent(Vesk::RefPtr<Vesk::BaseEvent> event, int32_t senderPlayerId);
    // True for online sessions (and, in the game, for several people at one
    // machine): replays then count the user's seen events down.
    virtual bool ControlsAllPlayers() { return m_online; }
    virtual bool IsChatEnabled();
    virtual void OnStateChanged(int reason);
    virtual bool CanSubmitEvent(Vesk::BaseEvent* event, int32_t playerId);
    // Writes the game's set-up record beside its events; false on failure.
    virtual bool SaveSessionInfo(const Vesk::String& path) { return true; }
    // A replay begins fast: a loaded game, or the server's list of a game
    // joined online (before its table is built).
    virtual void OnFastReplayStarted() {}
    virtual void OnCatchUpStarted() {}
    virtual void RebuildAfterCatchUp() { RebuildAfterLoad(); }
    virtual void RebuildAfterLoad() {}
    // The game's session makes the multiplayer manager online, else the
    // single-player one.
    virtual void CreateEventManager();

    // --- Vesk::DataListener: the lobby model ---
    void OnDataEvent(Vesk::RefPtr<Vesk::DataEvent> event, Vesk::DataProvider* provider) override;
    // --- GameEventTarget ---
    void HandToCurrentState(Vesk::BaseEvent* event) override;
    void OnAchievementApplied(AchievementEvent* event) override;

    // --- state stack ---
    void SetState(Vesk::RefPtr<State> state, int reason);
    void ReplaceState(Vesk::RefPtr<State> state, int reason);
    void PushState(Vesk::RefPtr<State> state, int reason);
    void PopState(int reason);
    State* GetCurrentState() const { return m_currentState.Get(); }
    State* GetPreviousState() const { return m_previousState.Get(); }
    int GetSuspendedCount() const { return static_cast<int>(m_suspended.size()); }

    // --- delivery ---
    void DrainEvents(float dt);
    void SetCatchUpMode(bool on);
    bool IsLocalPlayerId(int32_t playerId) const;
    int GetRecordedEventCount() const;
    // Saves the set-up record and every event under the name; false (and a
    // log line) when either could not be written.
    bool SaveGameAs(const Vesk::String& name);

    // --- server lists ---
    // An event record that arrived in a net message: read, then received.
    void ReceiveEventData(Vesk::SerializationContext& context);
    // An event of the game server's that arrived in a net message: checked
    // against its seat when applied; while a replay runs it waits behind the
    // replayed list (and is saved with it), else it goes to the manager.
    void ReceiveServerEvent(Vesk::RefPtr<Vesk::BaseEvent> event);
    // Events of data from that id on; answers how many list entries were
    // read, including unreadable ones (which are left out of out).
    int DecodeEvents(const Vesk::Config* data, int32_t firstExpectedId,
                     std::vector<Vesk::RefPtr<Vesk::BaseEvent>>& out);
    void CatchUpFromConfig(const Vesk::Config* data);

    // --- players of an online session ---
    Vesk::RefPtr<Vesk::Player> FindPlayerByUserId(int32_t userId) const;
    void OnPuppetMasterMessage(int32_t sessionId);
    void BecomePuppetMaster();
    void ReplaceMarkedPlayersByAI();
    void ClearPuppetMasterFlags();
    void OnLobbyUserStatus(const LobbyEventInfo& event);
    void RefreshLobbyStatus();

    // --- fields the game reads and sets ---
    int32_t GetEventCounter() const { return m_eventCounter; }
    int32_t GetReplayMode() const { return m_replayMode; }
    bool IsOnline() const { return m_online; }
    void SetOnline(bool online) { m_online = online; }
    bool IsReloadPending() const { return m_reloadPending; }
    void SetReloadPending(bool pending) { m_reloadPending = pending; }
    bool IsPaused() const { return m_paused; }
    void SetPaused(bool paused) { m_paused = paused; }
    bool IsPuppetMasterPending() const { return m_puppetMasterPending; }
    int32_t GetChatSetting() const { return m_chatSetting; }
    void SetChatSetting(int32_t setting) { m_chatSetting = setting; }
    int32_t GetUserEventsSeen() const { return m_userEventsSeen; }
    int64_t GetLoadTimeStamp() const { return m_loadTimeStamp; }
    int32_t GetMessageNumber() const { return m_messageNumber; }
    float GetCatchUpPace() const { return m_catchUpPace; }
    const Vesk::String& GetSessionName() const { return m_sessionName; }
    int32_t GetVersion() const { return m_version; }
    void SetVersion(int32_t version) { m_version = version; }
    int32_t GetSeed() const { return m_seed; }
    void SetSeed(int32_t seed) { m_seed = seed; }
    Vesk::BaseEventManager* GetEventManager() const { return m_eventManager.Get(); }
    EventSaver& GetSaver() { return m_saver; }
    const std::vector<Vesk::RefPtr<Vesk::Player>>& GetInactivePlayers() const { return m_inactivePlayers; }
    const std::vector<Vesk::RefPtr<Vesk::Player>>& GetRemovedPlayers() const { return m_removedPlayers; }

    // Engine events only the game server makes (the chat line is not one).
    static bool IsServerOnlyEvent(int32_t typeId);

protected:
    void HandEventToManager(Vesk::RefPtr<Vesk::BaseEvent> event);
    void ProcessEventQueue();
    void ApplyNextEvent();
    void FinishReplay(Vesk::BaseEvent* event);
    void SetEventManager(Vesk::RefPtr<Vesk::BaseEventManager> manager) { m_eventManager = manager; }

    int32_t m_eventCounter = 0;
    Vesk::RefPtr<State> m_currentState;
    Vesk::RefPtr<State> m_previousState;
    std::deque<Vesk::RefPtr<State>> m_suspended;
    int32_t m_chatSetting = 2;
    int32_t m_replayMode = kLive;
    int64_t m_loadTimeStamp = 0;
    bool m_online = false;
    bool m_reloadPending = false;
    int32_t m_messageNumber = 1;
    int32_t m_userEventsSeen = -1;
    bool m_paused = false;
    Vesk::RefPtr<Vesk::BaseEventManager> m_eventManager;
    EventSaver m_saver;
    float m_catchUpPace = 0.0f;
    bool m_puppetMasterPending = false;
    std::vector<Vesk::RefPtr<Vesk::Player>> m_inactivePlayers;
    std::vector<Vesk::RefPtr<Vesk::Player>> m_removedPlayers;
    Vesk::String m_sessionName;
    int32_t m_version = 0;
    int32_t m_seed = 0;

private:
    struct DecodedItem {
        Vesk::RefPtr<Vesk::BaseEvent> event;  // null when unreadable
    };
    std::vector<DecodedItem> DecodeItems(const Vesk::Config* data, int32_t firstExpectedId);
    void RunStates(float dt);
    // Ends a replay: back to live, views rebuilt, held-back effects released.
    void EndReplay();
    bool QueueHoldsLastReplayed() const;
    bool QueueFrontIsAlwaysDelivered() const;
    // Events that came from the game server, until they are applied; their
    // carried sender is checked against the seats then.
    void MarkFromServer(Vesk::BaseEvent* event);
    bool TakeFromServerMark(Vesk::BaseEvent* event);
    bool IsFromServer(Vesk::BaseEvent* event) const;
    bool SenderMatchesSeat(Vesk::BaseEvent* event);
    void ShowChatWithSeatName(Vesk::BaseEvent* event);
    void HoldReceivedEvent(Vesk::RefPtr<Vesk::BaseEvent> event);
    bool SendsTurnMessage(bool* send);
    Vesk::RefPtr<Vesk::EventChatMessage> MakeChat(int32_t kind, const Vesk::String& text, Vesk::Player* player);
    // A chat line or notice from player (or the game, when null), named and sent as the player's.
    void PostPlayerChat(int32_t kind, const Vesk::String& text, Vesk::Player* player);

    // Registered with the network client for the puppet-master message,
    // which the game object hands to the current session itself: it takes
    // no message.
    struct ClientListener : Vesk::NetMessageListener {
        bool OnNetMessage(Vesk::NetMessage*) override { return false; }
    };
    ClientListener m_clientListener;
    std::map<const Vesk::BaseEvent*, Vesk::RefPtr<Vesk::BaseEvent>> m_fromServer;
    // Events already in the saver's list that are still to be applied.
    std::map<const Vesk::BaseEvent*, Vesk::RefPtr<Vesk::BaseEvent>> m_storedAhead;
    bool m_postingList = false;
};

}  // namespace Duv
