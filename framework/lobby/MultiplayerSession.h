#pragma once
// One online session as the lobby server describes it: owner, player count,
// settings, users and their seats (slots), reservations, invitations, state
// and times. The lobby model makes one per session the server reports and
// keeps it current; the create-session screens fill an empty one for the
// create request.
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "engine/core/Config.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "engine/net/NetMessage.h"
#include "framework/lobby/LobbyOnlineAccount.h"

namespace Duv {

// Slot type codes of a session's player slot.
enum LobbySlotType : int32_t {
    kSlotRequired = 0,
    kSlotReserved = 1,
    kSlotOptional = 2,
    kSlotClosed = 3,
    kSlotAiEasy = 4,
    kSlotAiMedium = 5,
    kSlotAiHard = 6,
};

// Session states the client gives a meaning.
enum LobbySessionState : int32_t {
    kSessionOpen = 0,
    kSessionRunning = 1,
    kSessionWaiting = 2,  // ordered after the sessions with a turn pending
    kSessionGone = 3,
    kSessionGoneToo = 4,
    kSessionNoDecision = 5,
    kSessionLocked = 6,
};

// The most seats a session from the server may have: the seat list is
// built from the server's count, which must not size memory at will.
constexpr int32_t kMaxSessionSeats = 16;

// Which list of the lobby model holds a session.
enum LobbyListKind : int32_t {
    kListOpen = 0,
    kListRunning = 1,
    kListFinished = 2,
    kListLocal = 3,
};

// The chat group of a session, as the chat data keeps it.
class LobbyChatGroup : public Vesk::RefCount {
public:
    virtual ~LobbyChatGroup() = default;
    virtual int32_t GetUnreadCount() const = 0;
};

struct LobbySlot {
    Vesk::RefPtr<LobbyOnlineAccount> user;  // null: free
    Vesk::String reservedLogin;
    Vesk::String name;
    Vesk::RefPtr<Vesk::Config> settings;
    int32_t type = kSlotOptional;
    int32_t number = -1;  // place in the server's slot list; -1 added locally
    bool IsFree() const { return !user; }
};

struct LobbyReservation {
    Vesk::String login;
    int32_t slotId = -1;  // -1: any slot
};

struct LobbyInvite {
    int32_t userId = 0;
    Vesk::String login;
};

class MultiplayerSession : public Vesk::RefCount {
public:
    // An empty session made locally (list kind 3) with empty settings.
    MultiplayerSession();
    // From one session mapping of the server.
    MultiplayerSession(const Vesk::Config* data, int32_t listKind, LobbyUsersDirectory* users = nullptr);
    virtual ~MultiplayerSession();
    MultiplayerSession(const MultiplayerSession&) = delete;
    MultiplayerSession& operator=(const MultiplayerSession&) = delete;

    // Puts the required slots first, fills up to the player count and
    // makes enough slots required; after every change of the users.
    virtual void UpdateSlots();

    // "NoName" when the session has none.
    Vesk::String GetName() const;
    void SetName(const Vesk::String& name);
    Vesk::RefPtr<Vesk::Config> GetSettings() const;
    // Shared, not copied.
    void SetSettings(Vesk::Config* settings);
    int32_t GetState() const;
    void SetState(int32_t state);
    bool IsLocked() const { return GetState() == kSessionLocked; }
    const Vesk::Config* GetData() const { return m_data.Get(); }

    Vesk::RefPtr<LobbyOnlineAccount> FindUser(int32_t userId) const;
    bool HasUser(int32_t userId) const { return bool(FindUser(userId)); }
    bool IsOnTurn(int32_t userId) const { return onTurn.count(userId) > 0; }
    bool IsAI(int32_t userId) const { return aiUsers.count(userId) > 0; }
    bool HasReservation(int32_t userId) const { return reservations.count(userId) > 0; }
    void MarkLeftGame(int32_t userId) { leftGame.insert(userId); }
    void AddReservation(int32_t userId, const Vesk::String& login, int32_t slotId);
    void SetAutoStart(bool on);
    void SetChatGroup(LobbyChatGroup* group) { m_chatGroup = group; }
    LobbyChatGroup* GetChatGroup() const { return m_chatGroup.Get(); }
    int32_t GetUnreadChatCount() const;
    void AppendUpdate(Vesk::NetMessage* message);
    const std::vector<Vesk::RefPtr<Vesk::NetMessage>>& GetUpdateHistory() const { return m_history; }

    bool CanJoin(int32_t userId) const;
    void AddUser(LobbyOnlineAccount* user, int32_t slotId);
    void RemoveUser(int32_t userId);
    void MoveUserToSlot(int32_t userId, int32_t slotId);
    // The slots of a started session; null seats the users by join time.
    void SetSlots(const Vesk::Config* slotData);

    // The slot holding the user, or null.
    LobbySlot* FindSlotOf(int32_t userId);

    int32_t ownerId = 0;
    int32_t sessionId = 0;
    std::vector<Vesk::RefPtr<LobbyOnlineAccount>> users;
    int32_t maxPlayers = 4;
    int32_t listKind = kListLocal;
    Vesk::String statusText;
    std::set<int32_t> onTurn;
    std::set<int32_t> aiUsers;
    std::set<int32_t> leftGame;
    bool decisionTimeSet = false;
    int64_t decisionTime = 0;
    int64_t updateTime = 0;
    int64_t creationTime = 0;
    int64_t finishTime = 0;
    bool live = false;
    int32_t requiredToStart = 2;
    std::map<int32_t, LobbyReservation> reservations;
    std::vector<LobbyInvite> invites;
    bool autoStart = false;
    std::vector<LobbySlot> slots;
    bool hasSlotList = false;
    int32_t listPosition = -1;
    int32_t firstTurnTime = 31536000;
    int32_t timeReserve = 31536000;
    int32_t lowestRank = 0;
    int32_t highestRank = 0;
    int32_t lowestReputation = 0;
    int32_t highestReputation = 0;
    int64_t localCreationMs = 0;

private:
    void Parse(const Vesk::Config* data, LobbyUsersDirectory* directory);
    void SortSlots();

    Vesk::RefPtr<Vesk::ConfigMapping> m_data;
    Vesk::RefPtr<LobbyChatGroup> m_chatGroup;
    std::vector<Vesk::RefPtr<Vesk::NetMessage>> m_history;
};

// The create-session screens' slot choices. A slot dropdown's item index
// gives the slot type; nothing selected (-1) reads as the dropdown's first
// item, so a slot the owner never touched is never written "reserved".
int32_t CreateSessionSlotType(int32_t slot, int32_t itemIndex);
int32_t CreateSessionItemIndex(int32_t slot, int32_t type);
// "required", "reserved", "optional"; empty for other codes.
const char* SlotTypeKey(int32_t type);
// Writes "user_<n>", "required_players" and "maxPlayers" from the slot
// types (closed slots leave no key) and sets the player count.
void ApplySlotTypesToSession(MultiplayerSession* session, const std::vector<int32_t>& slotTypes);

}  // namespace Duv
