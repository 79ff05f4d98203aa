#pragma once
// The client's model of the lobby server: the open sessions, the signed-in
// user's running sessions and the finished ones, the server's counters, and
// every request the client sends about them. It applies the updates the
// server pushes and tells its listeners what changed through lobby events.
// Lists carry each session's position; a list is renumbered before it is
// re-sorted and again after the listeners were told, so during a
// notification a session's position still names its old row.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/DataProvider.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "engine/net/NetMessage.h"
#include "engine/net/OnlineAccount.h"
#include "framework/lobby/LobbyMessages.h"
#include "framework/lobby/LobbyOnlineAccount.h"
#include "framework/lobby/MultiplayerSession.h"

namespace Duv {

extern const char kLobbyDataTypeName[];                 // "LobbyData"
extern const char kLobbyEventTypeName[];                // "LobbyEvent"
extern const char kLobbySessionEventTypeName[];         // "LobbySessionEvent"
extern const char kLobbyUserEventTypeName[];            // "LobbyUserEvent"
extern const char kLobbyLiveSessionJoinEventTypeName[]; // "LobbyLiveSessionJoinEvent"

enum LobbyEventType : int32_t {
    kLobbyListRequested = 1,
    kLobbyListsReplaced = 2,
    kLobbyCountersChanged = 3,
    kLobbySessionAdded = 5,
    kLobbySessionRemoved = 6,
    kLobbySessionSettings = 7,
    kLobbySessionMoved = 8,
    kLobbySessionTurns = 9,
    kLobbyUserJoined = 10,
    kLobbyUserLeft = 11,
    kLobbyUserLeftGame = 12,
    kLobbyDecisionTime = 13,
    kLobbySessionExpired = 14,
    kLobbyUserChangedSlot = 15,
    kLobbyOwnerChanged = 16,
    kLobbyUnreadChat = 17,
    kLobbyUserAvatar = 18,
    kLobbyUserLogin = 19,
    kLobbyUserRank = 20,
    kLobbyUserStatus = 21,
    kLobbyUserSex = 22,
    kLobbyUserColor = 23,
};

class LobbyEvent : public Vesk::DataEvent {
public:
    explicit LobbyEvent(int32_t eventType) : type(eventType) {}
    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kLobbyEventTypeName || Vesk::DataEvent::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kLobbyEventTypeName; }
    int32_t type;
};

class LobbySessionEvent : public LobbyEvent {
public:
    LobbySessionEvent(int32_t eventType, MultiplayerSession* s) : LobbyEvent(eventType), session(s) {}
    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kLobbySessionEventTypeName || LobbyEvent::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kLobbySessionEventTypeName; }
    Vesk::RefPtr<MultiplayerSession> session;
};

class LobbyUserEvent : public LobbyEvent {
public:
    LobbyUserEvent(int32_t eventType, int32_t user) : LobbyEvent(eventType), userId(user) {}
    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kLobbyUserEventTypeName || LobbyEvent::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kLobbyUserEventTypeName; }
    int32_t userId;
    int32_t rank = 1;
    int32_t rankScore = 0;
    uint8_t onlineState = 3;
    int32_t gameId = -1;
    int32_t onlineSessionId = -1;
    Vesk::String avatar;
    Vesk::String login;
    Vesk::String sex;
    int32_t color = 0;
};

// Told apart from the login event (also type 19) by its class.
class LobbyLiveSessionJoinEvent : public LobbyEvent {
public:
    LobbyLiveSessionJoinEvent(MultiplayerSession* s, LobbyOnlineAccount* u)
        : LobbyEvent(kLobbyUserLogin), session(s), user(u)
    {
    }
    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kLobbyLiveSessionJoinEventTypeName || LobbyEvent::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kLobbyLiveSessionJoinEventTypeName; }
    Vesk::RefPtr<MultiplayerSession> session;
    Vesk::RefPtr<LobbyOnlineAccount> user;
};

// What the model needs of the game object and the network client. Every
// call is answered: in the program by the game object's host over its link
// (GameLobbyHost), without a game by NullLobbyHost.
class LobbyHost {
public:
    virtual ~LobbyHost();
    // A lobby request; false when it could not be queued.
    virtual bool SendLobbyMessage(Vesk::NetMessage* message) = 0;
    // A configuration message under a server query name.
    virtual bool SendLobbyQuery(Vesk::NetMessageConfig* message, const char* query) = 0;
    // The game's active online account (the lists are sorted for it).
    virtual Vesk::OnlineAccount* GetActiveAccount() = 0;
    // The game's debug mode as it stands now (it is switched at run time).
    virtual bool IsDebugMode() = 0;
    // The net client's session load; false when it cannot be asked.
    virtual bool LoadSession(int32_t sessionId) = 0;
    // A user joined the session the game is playing (a free seat takes him).
    virtual void OnUserJoinedCurrentSession(int32_t sessionId, LobbyOnlineAccount* user) = 0;
    // A user status event, handed on to an online game's session.
    virtual void OnUserStatusEvent(LobbyUserEvent* event) = 0;
    // Asks the chat data for the groups of the listed sessions.
    virtual void RequestChatGroupsInfo() = 0;
    // The game's "ChatCommunicationData" provider, null while there is none.
    virtual Vesk::DataProvider* GetChatData() = 0;
};

// A lobby with nothing above it (tools, tests): nothing is sent, nobody is
// signed in, no game is played and there is no chat.
class NullLobbyHost : public LobbyHost {
public:
    bool SendLobbyMessage(Vesk::NetMessage*) override { return false; }
    bool SendLobbyQuery(Vesk::NetMessageConfig*, const char*) override { return false; }
    Vesk::OnlineAccount* GetActiveAccount() override { return nullptr; }
    bool IsDebugMode() override { return false; }
    bool LoadSession(int32_t) override { return false; }
    void OnUserJoinedCurrentSession(int32_t, LobbyOnlineAccount*) override {}
    void OnUserStatusEvent(LobbyUserEvent*) override {}
    void RequestChatGroupsInfo() override {}
    Vesk::DataProvider* GetChatData() override { return nullptr; }
};

class LobbyData : public Vesk::NetMessagesDataProvider,
                  public Vesk::DataListener,
                  public Vesk::NetMessageListener,
                  private LobbyViewer {
public:
    // Without an open comparator, one with a live bonus of -10 (liveBonus)
    // or 0 is made.
    LobbyData(LobbyHost* host, bool keepFinished, bool liveBonus,
              std::unique_ptr<LobbyOpenedSessionsComparator> openComparator = nullptr);
    ~LobbyData() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kLobbyDataTypeName; }

    // --- provider ---
    void Update() override;
    void OnListenerAdded(Vesk::DataListener* listener) override;
    void RegisterNetMessages(Vesk::ServerLink* link) override;
    void OnLogin(Vesk::OnlineAccount* account) override;
    void OnLogout(Vesk::OnlineAccount* account) override;
    bool OnNetMessage(Vesk::NetMessage* message) override;
    void OnDataEvent(Vesk::RefPtr<Vesk::DataEvent> event, Vesk::DataProvider* provider) override;
    // The type names the model listens to.
    static const std::vector<const char*>& GetListenedNames();

    // --- queries ---
    Vesk::RefPtr<MultiplayerSession> FindSession(int32_t sessionId) const;
    const std::vector<Vesk::RefPtr<MultiplayerSession>>& GetOpenSessions() const { return m_openList; }
    const std::vector<Vesk::RefPtr<MultiplayerSession>>& GetRunningSessions() const { return m_runningList; }
    const std::vector<Vesk::RefPtr<MultiplayerSession>>& GetFinishedSessions() const { return m_finishedList; }
    int32_t GetUsersOnline() const { return m_usersOnline; }
    int32_t GetRunningSessionCount() const { return m_runningSessions; }
    int32_t CountSessionsOnTurn(int32_t skippedSessionId) const;
    bool IsInLiveSession() const;
    bool IsRequestPending() const { return m_requestPending; }
    bool AreListsReceived() const { return m_listsReceived; }
    int64_t GetLastUpdateTime() const { return m_lastUpdate; }
    Vesk::OnlineAccount* GetAccount() const { return m_account.Get(); }
    LobbyUsersDirectory& GetUsers() { return *m_users; }
    // The model takes its users from the directory from now on (shared with
    // the social services); null keeps the current one.
    void SetUsersDirectory(LobbyUsersDirectory* users);
    // The host goes before the model when the game object ends.
    void SetHost(LobbyHost* host) { m_host = host; }
    // The list kind's index holds the id (tests check the index beside the list).
    bool HoldsInIndex(int32_t listKind, int32_t sessionId) const;

    // --- local operations ---
    void MarkSessionFinished(int32_t sessionId);
    void RemoveSession(MultiplayerSession* session);
    void RemoveSessionById(int32_t sessionId);
    void Clear();

    // --- requests ---
    void RequestList();
    void RequestCreate(MultiplayerSession* session);
    void RequestJoin(int32_t sessionId, int32_t slotId);
    void RequestLeave(int32_t sessionId);
    void RequestStart(int32_t sessionId);
    void RequestKick(int32_t sessionId, int32_t userId);
    void RequestCancel(int32_t sessionId);
    bool RequestSessionLoad(int32_t sessionId);
    void UpdateSessionSettings(int32_t sessionId, const Vesk::String& key, const Vesk::String& value);

    // Flags the lobby scene reads and clears.
    bool outOfTime = false;
    bool userLeft = false;

    // Logins (lower case) that get 120 days of finished sessions.
    static const char* const kLongHistoryLogins[2];

private:
    using Index = std::map<int32_t, Vesk::RefPtr<MultiplayerSession>>;
    using List = std::vector<Vesk::RefPtr<MultiplayerSession>>;

    bool GetViewerId(int32_t& userId) const override;
    void SendEvent(Vesk::DataEvent* event);
    void SendSessionEvent(int32_t type, MultiplayerSession* session);
    static void Renumber(List& list);
    void RenumberOpenAndRunning();
    void SortOpenSessions();
    void SortRunningSessions();
    void ApplyList(LobbyGetListResponse* response);
    void RebuildList(Index& index, List& list, const Vesk::Config* data, int32_t kind);
    bool AddNewSession(LobbyNewSessionUpdate* update);
    void ApplyStatus(MultiplayerSession* session, int32_t state);
    void ApplyStartTurn(MultiplayerSession* session, LobbyStartTurnUpdate* update);
    void ApplyEndTurn(MultiplayerSession* session, LobbyEndTurnUpdate* update);
    bool ApplySessionUpdate(LobbySessionUpdate* update);
    bool ApplyUserUpdate(LobbyUserUpdate* update);
    template <class Change>
    void ForEachUser(int32_t userId, Change change);
    Index& IndexOf(int32_t kind);
    List& ListOf(int32_t kind);

    // Listens to the game's chat data once it exists.
    void ListenToChat();
    // Attaches each listed session's chat group; true when one was.
    bool AttachChatGroups(List& list, class ChatCommunicationData* chat);

    LobbyHost* m_host;
    Vesk::DataProvider* m_chat = nullptr;
    Vesk::RefPtr<Vesk::OnlineAccount> m_account;
    bool m_requestPending = false;
    bool m_listsReceived = false;
    int32_t m_usersOnline = 0;
    int32_t m_runningSessions = 0;
    bool m_keepFinished;
    int64_t m_lastUpdate = 0;
    Index m_openIndex, m_runningIndex, m_finishedIndex, m_noIndex;
    List m_openList, m_runningList, m_finishedList, m_noList;
    std::unique_ptr<LobbyRunningSessionsComparator> m_runningComparator;
    std::unique_ptr<LobbyOpenedSessionsComparator> m_openComparator;
    Vesk::RefPtr<LobbyUsersDirectory> m_users{new LobbyUsersDirectory};
};

}  // namespace Duv
