#pragma once
// What the lobby screens read of the lobby and send through it, and no
// more: session records as the lists and panels show them, the requests of
// the buttons, the lobby's changes and the chat of a session. The lobby
// client implements it over its model; tests fill one by hand.
#include <cstdint>
#include <vector>

#include "engine/core/Config.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "framework/lobby/LobbyUser.h"

namespace Duv {

// The type of a player slot of an online session.
enum LobbySlotType : int32_t {
    kSlotRequired = 0,
    kSlotReserved = 1,
    kSlotOptional = 2,
    kSlotClosed = 3,
    kSlotAiEasy = 4,
    kSlotAiMedium = 5,
    kSlotAiHard = 6,
};

// "required", "reserved", ...; any unknown code reads as "optional".
const char* SlotTypeKey(int32_t code);
// The code of a key; an unknown key is optional.
int32_t SlotTypeFromKey(const char* key);

// Where a user is, as the server reports it.
enum LobbyOnlineState : int32_t { kOnlineInLobby = 0, kOnlineOffline = 3 };

// One player slot of a session.
struct LobbySlotEntry {
    bool occupied = false;
    LobbyUser user;  // the occupant while occupied
    int32_t onlineState = kOnlineOffline;
    Vesk::String reservedLogin;
    Vesk::String name;
    int32_t type = kSlotOptional;
    // The place in the server's slot list; -1 for a user or reservation
    // without a numbered slot.
    int32_t number = -1;
};

struct LobbyReservation {
    int32_t userId = -1;
    Vesk::String login;
    int32_t slotId = -1;
};

// A lobby update recorded on a session: its type name and time (seconds).
struct LobbyHistoryEntry {
    Vesk::String typeName;
    int64_t seconds = 0;
};

enum LobbyListKind : int32_t { kListOpen = 0, kListRunning = 1, kListFinished = 2 };

// A session as the screens show it, or as the create dialog writes it.
class LobbySessionRecord : public Vesk::RefCount {
public:
    LobbySessionRecord();
    virtual ~LobbySessionRecord();

    bool HasUser(int32_t userId) const;
    bool HasReservation(int32_t userId) const;
    void AddReservation(int32_t userId, const Vesk::String& login, int32_t slotId);
    int32_t GetUserCount() const { return int32_t(userIds.size()); }

    int32_t id = 0;
    Vesk::String name;
    int32_t ownerId = -1;
    int32_t listKind = kListOpen;
    bool live = false;
    bool hasSlotList = false;
    int32_t maxPlayers = 4;
    // Users needed before the owner may start.
    int32_t requiredToStart = 2;
    std::vector<int32_t> userIds;
    std::vector<LobbyReservation> reservations;
    std::vector<LobbySlotEntry> slots;
    int32_t unreadChat = 0;
    int64_t createdMs = 0;
    std::vector<LobbyHistoryEntry> history;
    Vesk::RefPtr<Vesk::Config> settings;
};
using LobbySessionList = std::vector<Vesk::RefPtr<LobbySessionRecord>>;

// What changed in the lobby. Types: 1 lists requested, 2 lists received,
// 3 numbers changed, 4 spare; 5 session added, 6 removed, 7 updated,
// 8 finished, 9 turn changed, 10 user joined, 11 user left, 12 user left
// the game, 13 decision time, 14 expired, 15 user changed slot, 16 owner
// changed, 17 unread chat; 18 avatar, 19 login, 20 rank, 21 status, 22 sex,
// 23 colour of a user.
struct LobbyChange {
    enum Category { kLobby, kSession, kUser };
    Category category = kLobby;
    int32_t type = 0;
    int32_t sessionId = 0;
    int32_t userId = 0;
};

// One chat line of a session's group.
struct LobbyChatLine {
    int32_t senderId = -1;
    Vesk::String senderName;
    Vesk::String text;
    // The text already carries mark-up of the program's own.
    bool markup = false;
};

class LobbyScreenListener {
public:
    virtual ~LobbyScreenListener();
    virtual void OnLobbyChange(const LobbyChange& change) {}
    // A group's stored messages arrived (all of them, in order).
    virtual void OnChatMessagesDownloaded(int32_t groupId, const std::vector<LobbyChatLine>& lines) {}
    virtual void OnChatMessageReceived(int32_t groupId, const LobbyChatLine& line) {}
};

class LobbyScreenModel {
public:
    virtual ~LobbyScreenModel();

    // The signed-in user; -1 and empty without one.
    virtual int32_t GetUserId() const = 0;
    virtual Vesk::String GetOwnLogin() const = 0;
    virtual LobbyUser GetOwnUser() const;
    virtual LobbySessionList GetOpenSessions() = 0;
    virtual LobbySessionList GetRunningSessions() = 0;
    virtual Vesk::RefPtr<LobbySessionRecord> FindSession(int32_t sessionId) = 0;
    // The user has a live game already (only one is allowed).
    virtual bool IsInLiveSession() = 0;
    // Not in it, the session is open and a place is free.
    virtual bool CanJoin(const LobbySessionRecord& session, int32_t userId);
    // A login the users service knows for the id; empty when none.
    virtual Vesk::String FindUserLogin(int32_t userId) { return Vesk::String(); }

    // --- requests ---
    virtual void RequestCreate(LobbySessionRecord* session) = 0;
    virtual void RequestCancel(LobbySessionRecord* session) = 0;
    virtual void RequestStart(LobbySessionRecord* session) = 0;
    virtual void RequestJoin(LobbySessionRecord* session, int32_t slot) = 0;
    virtual void RequestLeave(LobbySessionRecord* session) = 0;
    virtual void RequestKick(LobbySessionRecord* session, int32_t userId) = 0;
    // False when the session is locked.
    virtual bool RequestSessionLoad(LobbySessionRecord* session) = 0;

    // --- flags the event session sets ---
    // Each answers the flag and clears it.
    virtual bool TakeOutOfTimeFlag() { return false; }
    virtual bool TakeUserLeftFlag() { return false; }

    // --- users search of the reservation dialog ---
    // Logins matching the text, answered through SetUserMatches of the
    // asker (see UserFindAutocomplete).
    virtual void AskLoginMatches(const Vesk::String& text, class UserFindAutocomplete* asker) {}

    // --- chat of a session's group ---
    virtual void RequestChatMessages(int32_t groupId, int32_t count) {}
    virtual void MarkChatGroupSeen(int32_t groupId) {}

    // --- listeners (each once; they leave before they are destroyed) ---
    void AddScreenListener(LobbyScreenListener* listener);
    void RemoveScreenListener(LobbyScreenListener* listener);
    // To every listener as the list stood when sending began.
    void NotifyChange(const LobbyChange& change);
    void NotifyChatDownloaded(int32_t groupId, const std::vector<LobbyChatLine>& lines);
    void NotifyChatReceived(int32_t groupId, const LobbyChatLine& line);

private:
    template <class F>
    void ForEachListener(F f);
    std::vector<LobbyScreenListener*> m_listeners;
};

// Text from users or the server made safe for mark-up.
Vesk::String EscapedText(const Vesk::String& text);

}  // namespace Duv
