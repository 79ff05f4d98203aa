/*
 * Declares a tree of message classes rooted at LobbyMsg, in which the middle levels add the ids
 * their descendants share: a session id, a user id, or both. A class with fields of its own
 * overrides ReadFromConfig and WriteToConfig as a pair; one without fields inherits both and
 * differs from its siblings by type name alone. Scalar fields carry defaults, so a message built
 * in code has defined values before anything is read into it. Nested data such as settings and
 * slots stays as Config trees held by reference count, and is not unpacked into members here.
 */
#pragma once
// The lobby's net messages: requests the client sends to the lobby server
// and the updates and responses it pushes back. Each writes and reads its
// fields as a data-tree mapping that rides under "data" of a configuration
// message. Requests name the session "session_id" and a slot "slot_id";
// updates use "sessionID" and "slotID".
#include <cstdint>
#include <vector>

#include "engine/core/Config.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "engine/net/NetMessages.h"

namespace Duv {

// These are extern arrays so that a name has one address in the whole program. A const array at
// namespace scope is otherwise local to its source file, so a definition has to see this
// declaration or say extern itself.
extern const char kLobbyMsgTypeName[];                    // "DUV_LobbyMsg"
extern const char kLobbyRequestTypeName[];                // "DUV_LobbyRequest"
extern const char kLobbySessionRequestTypeName[];         // "DUV_LobbySessionRequest"
extern const char kLobbySessionUpdateTypeName[];          // "DUV_LobbySessionUpdate"
extern const char kLobbyUserUpdateTypeName[];             // "DUV_LobbyUserUpdate"
extern const char kLobbyUserSessionUpdateTypeName[];      // "DUV_LobbyUserSessionUpdate"
extern const char kLobbyGetListRequestTypeName[];
extern const char kLobbyCreateSessionRequestTypeName[];
extern const char kLobbyJoinSessionRequestTypeName[];
extern const char kLobbyLeaveSessionRequestTypeName[];
extern const char kLobbyCancelSessionRequestTypeName[];
extern const char kLobbyStartSessionRequestTypeName[];
extern const char kLobbyKickUserRequestTypeName[];
extern const char kLobbyMoveToSlotRequestTypeName[];
extern const char kLobbyDropSessionRequestTypeName[];
extern const char kLobbyLoadSessionRequestTypeName[];
extern const char kLobbyGetListResponseTypeName[];
extern const char kLobbyNumbersUpdateTypeName[];
extern const char kLobbyNewSessionUpdateTypeName[];
extern const char kLobbySettingsUpdateTypeName[];
extern const char kLobbyStatusUpdateTypeName[];
extern const char kLobbyChatUpdateTypeName[];
extern const char kLobbyStartTurnUpdateTypeName[];
extern const char kLobbyEndTurnUpdateTypeName[];
extern const char kLobbyRemoveSessionUpdateTypeName[];
extern const char kLobbyDecisionUpdateTypeName[];
extern const char kLobbyStartUpdateTypeName[];
extern const char kLobbyChangeOwnerTypeName[];
extern const char kLobbyUserStatusUpdateTypeName[];
extern const char kLobbyUserRankUpdateTypeName[];
extern const char kLobbyUserAvatarUpdateTypeName[];
extern const char kLobbyUserLoginUpdateTypeName[];
extern const char kLobbyUserSexUpdateTypeName[];
extern const char kLobbyUserColorUpdateTypeName[];
extern const char kLobbyUserJoinUpdateTypeName[];
extern const char kLobbyUserLeftUpdateTypeName[];
extern const char kLobbyUserLeftGameUpdateTypeName[];
extern const char kLobbySessionExpiredUpdateTypeName[];
extern const char kLobbyUserChangeSlotUpdateTypeName[];
extern const char kLobbyUserUnseenChatMsgsUpdateTypeName[];
extern const char kSetIngameChatSeenMsgTypeName[];

// Every lobby message. Reading a mapping keeps it as the source tree; a
// null tree or one that is not a mapping is ignored whole.
class LobbyMsg : public Vesk::NetMessageObject {
public:
    // The second argument names the direct base and matches the class head throughout this header.
    // When a class moves to another base, change both together.
    VESK_MESSAGE_TYPE(kLobbyMsgTypeName, Vesk::NetMessageObject)
    LobbyMsg();
    ~LobbyMsg() override;
    void ReadFromConfig(const Vesk::Config* tree) override;
    // A virtual call lands only in the most derived override, so timestamp and the shared ids get
    // into the mapping only when each override hands on to its base. A new subclass with fields
    // needs that call in both directions, reading and writing.
    Vesk::RefPtr<Vesk::Config> WriteToConfig() const override;
    const Vesk::Config* GetSource() const { return source.Get(); }

    // GetSource lends this tree without adding a reference. Take a RefPtr of your own to keep the
    // tree beyond the message's life or its next read.
    Vesk::RefPtr<Vesk::Config> source;
    // LobbyNowSeconds counts seconds, so divide by 1000 before comparing the two: 1500000000000
    // here is 1500000000 there.
    int64_t timestamp = 0;  // ms since 1970, written as decimal text
};

// Adds no fields; it gives requests a common type apart from the updates, which derive from
// LobbyMsg by other branches.
class LobbyRequest : public LobbyMsg {
public:
    VESK_MESSAGE_TYPE(kLobbyRequestTypeName, LobbyMsg)
};

// Base of the requests about a session that already exists. Listing and creating sessions have no
// id to name yet, so they derive from LobbyRequest directly.
class LobbySessionRequest : public LobbyRequest {
public:
    VESK_MESSAGE_TYPE(kLobbySessionRequestTypeName, LobbyRequest)
    void ReadFromConfig(const Vesk::Config* tree) override;
    Vesk::RefPtr<Vesk::Config> WriteToConfig() const override;
    // Unset is 0 here, not the -1 that slot and user targets use, so test for a missing session
    // accordingly.
    int32_t sessionId = 0;
};

// Mirrors LobbySessionRequest but shares no type with it below LobbyMsg. The key is spelled
// differently too, so a mapping written for one does not supply the other's id.
class LobbySessionUpdate : public LobbyMsg {
public:
    VESK_MESSAGE_TYPE(kLobbySessionUpdateTypeName, LobbyMsg)
    void ReadFromConfig(const Vesk::Config* tree) override;
    Vesk::RefPtr<Vesk::Config> WriteToConfig() const override;
    int32_t sessionId = 0;
};

// Base of the updates about a user as such, wherever that user plays. The ones tied to a session
// go through LobbyUserSessionUpdate.
class LobbyUserUpdate : public LobbyMsg {
public:
    VESK_MESSAGE_TYPE(kLobbyUserUpdateTypeName, LobbyMsg)
    void ReadFromConfig(const Vesk::Config* tree) override;
    Vesk::RefPtr<Vesk::Config> WriteToConfig() const override;
    int32_t userId = 0;
};

// Carries its own sessionId instead of also deriving from LobbySessionUpdate. A handler that tests
// for LobbySessionUpdate therefore does not match joins, departures or slot changes, and needs a
// separate branch for them.
class LobbyUserSessionUpdate : public LobbyUserUpdate {
public:
    VESK_MESSAGE_TYPE(kLobbyUserSessionUpdateTypeName, LobbyUserUpdate)
    void ReadFromConfig(const Vesk::Config* tree) override;
    Vesk::RefPtr<Vesk::Config> WriteToConfig() const override;
    int32_t sessionId = 0;
};

// --- requests -----------------------------------------------------------------------

class LobbyGetListRequest : public LobbyRequest {
public:
    VESK_MESSAGE_TYPE(kLobbyGetListRequestTypeName, LobbyRequest)
    void ReadFromConfig(const Vesk::Config* tree) override;
    Vesk::RefPtr<Vesk::Config> WriteToConfig() const override;
    // Both limits start at -1, which no real count can be, so an unset limit stays distinct from a
    // limit of 0.
    int32_t finishedLimit = -1;
    int32_t finishedDayLimit = -1;
};

// Describes a session that has no id yet, so the whole setup travels in this one message.
class LobbyCreateSessionRequest : public LobbyRequest {
public:
    VESK_MESSAGE_TYPE(kLobbyCreateSessionRequestTypeName, LobbyRequest)
    void ReadFromConfig(const Vesk::Config* tree) override;
    Vesk::RefPtr<Vesk::Config> WriteToConfig() const override;
    int32_t maxPlayers = 0;
    Vesk::String name;
    bool isLive = false;
    // These four trees are shared, not copied, when a RefPtr is assigned. Changing a tree after
    // handing it over also changes what this request holds.
    Vesk::RefPtr<Vesk::Config> settings;
    Vesk::RefPtr<Vesk::Config> slots;
    Vesk::RefPtr<Vesk::Config> invites;
    Vesk::RefPtr<Vesk::Config> reservations;
    bool autostart = false;
    // Wider than timeReserve, although both start at the same number: a value above 2147483647
    // fits here but not there.
    int64_t firstTurnTime = 31536000;
    int32_t timeReserve = 31536000;
    // All four bounds start at 0, so a maximum of 0 cannot be told apart from one that was never
    // set.
    int32_t minRank = 0;
    int32_t maxRank = 0;
    int32_t minRep = 0;
    int32_t maxRep = 0;
};

class LobbyJoinSessionRequest : public LobbySessionRequest {
public:
    VESK_MESSAGE_TYPE(kLobbyJoinSessionRequestTypeName, LobbySessionRequest)
    void ReadFromConfig(const Vesk::Config* tree) override;
    Vesk::RefPtr<Vesk::Config> WriteToConfig() const override;
    // -1 means no slot was named; 0 has to stay usable as a slot number.
    int32_t slotId = -1;
};

// Leaving, cancelling, starting, dropping and loading all carry just the session id. The type name
// is the only thing that tells them apart, so a wrong name turns one action into another.
class LobbyLeaveSessionRequest : public LobbySessionRequest {
public:
    VESK_MESSAGE_TYPE(kLobbyLeaveSessionRequestTypeName, LobbySessionRequest)
};

class LobbyCancelSessionRequest : public LobbySessionRequest {
public:
    VESK_MESSAGE_TYPE(kLobbyCancelSessionRequestTypeName, LobbySessionRequest)
};

class LobbyStartSessionRequest : public LobbySessionRequest {
public:
    VESK_MESSAGE_TYPE(kLobbyStartSessionRequestTypeName, LobbySessionRequest)
};

class LobbyKickUserRequest : public LobbySessionRequest {
public:
    VESK_MESSAGE_TYPE(kLobbyKickUserRequestTypeName, LobbySessionRequest)
    void ReadFromConfig(const Vesk::Config* tree) override;
    Vesk::RefPtr<Vesk::Config> WriteToConfig() const override;
    // Names the target of the kick, not the sender; -1 until it is set.
    int32_t kickedUser = -1;
};

// Needs two targets besides the session, the user to move and the slot to move to. Both start at
// -1, so a half-filled request can be recognised.
class LobbyMoveToSlotRequest : public LobbySessionRequest {
public:
    VESK_MESSAGE_TYPE(kLobbyMoveToSlotRequestTypeName, LobbySessionRequest)
    void ReadFromConfig(const Vesk::Config* tree) override;
    Vesk::RefPtr<Vesk::Config> WriteToConfig() const override;
    int32_t slotId = -1;
    int32_t movedUser = -1;
};

class LobbyDropSessionRequest : public LobbySessionRequest {
public:
    VESK_MESSAGE_TYPE(kLobbyDropSessionRequestTypeName, LobbySessionRequest)
};

class LobbyLoadSessionRequest : public LobbySessionRequest {
public:
    VESK_MESSAGE_TYPE(kLobbyLoadSessionRequestTypeName, LobbySessionRequest)
};

// --- responses and session updates -------------------------------------------------

class LobbyGetListResponse : public LobbyMsg {
public:
    VESK_MESSAGE_TYPE(kLobbyGetListResponseTypeName, LobbyMsg)
    void ReadFromConfig(const Vesk::Config* tree) override;
    Vesk::RefPtr<Vesk::Config> WriteToConfig() const override;
    // Sequences of session mappings; null when the response left one out.
    Vesk::RefPtr<Vesk::Config> openSessions;
    // A null list and an empty sequence are different answers: the first says nothing about these
    // sessions, the second says there are none. Check for null before walking any of the three.
    Vesk::RefPtr<Vesk::Config> runningSessions;
    Vesk::RefPtr<Vesk::Config> finishedSessions;
};

class LobbyNumbersUpdate : public LobbyMsg {
public:
    VESK_MESSAGE_TYPE(kLobbyNumbersUpdateTypeName, LobbyMsg)
    void ReadFromConfig(const Vesk::Config* tree) override;
    Vesk::RefPtr<Vesk::Config> WriteToConfig() const override;
    int32_t usersOnline = 0;
    // A count, unlike the member of the same name in LobbyGetListResponse, which is a sequence of
    // sessions.
    int32_t runningSessions = 0;
};

class LobbyNewSessionUpdate : public LobbySessionUpdate {
public:
    VESK_MESSAGE_TYPE(kLobbyNewSessionUpdateTypeName, LobbySessionUpdate)
    void ReadFromConfig(const Vesk::Config* tree) override;
    Vesk::RefPtr<Vesk::Config> WriteToConfig() const override;
    Vesk::RefPtr<Vesk::Config> sessionConfig;
    // An int8_t usually prints as a character, so cast it to int before logging. The two values
    // cover open and running sessions; finished ones have no code here.
    int8_t sessionType = 0;  // 0 open, 1 running
};

class LobbySettingsUpdate : public LobbySessionUpdate {
public:
    VESK_MESSAGE_TYPE(kLobbySettingsUpdateTypeName, LobbySessionUpdate)
    void ReadFromConfig(const Vesk::Config* tree) override;
    Vesk::RefPtr<Vesk::Config> WriteToConfig() const override;
    // Holds a tree that may be shared with other owners, so copy it before editing it for one
    // session alone.
    Vesk::RefPtr<Vesk::Config> settings;
};

class LobbyStatusUpdate : public LobbySessionUpdate {
public:
    VESK_MESSAGE_TYPE(kLobbyStatusUpdateTypeName, LobbySessionUpdate)
    void ReadFromConfig(const Vesk::Config* tree) override;
    Vesk::RefPtr<Vesk::Config> WriteToConfig() const override;
    int32_t status = 0;
};

class LobbyChatUpdate : public LobbySessionUpdate {
public:
    VESK_MESSAGE_TYPE(kLobbyChatUpdateTypeName, LobbySessionUpdate)
    void ReadFromConfig(const Vesk::Config* tree) override;
    Vesk::RefPtr<Vesk::Config> WriteToConfig() const override;
    // Belongs to the session as a whole, with no user attached. The count for a single user
    // travels in LobbyUserUnseenChatMsgsUpdate.
    int32_t chatCount = 0;
};

class LobbyStartTurnUpdate : public LobbySessionUpdate {
public:
    VESK_MESSAGE_TYPE(kLobbyStartTurnUpdateTypeName, LobbySessionUpdate)
    void ReadFromConfig(const Vesk::Config* tree) override;
    Vesk::RefPtr<Vesk::Config> WriteToConfig() const override;
    // A list, because several users can be on turn at once. With users {7, 9} and timeouts {60,
    // 90}, user 9 has 90 seconds. Nothing in the types ties the vector lengths together, so check
    // them before indexing one by another's position.
    std::vector<int32_t> users;
    std::vector<int64_t> timeouts;  // seconds, at the same positions as users
    std::vector<int64_t> reserves;
};

class LobbyEndTurnUpdate : public LobbySessionUpdate {
public:
    VESK_MESSAGE_TYPE(kLobbyEndTurnUpdateTypeName, LobbySessionUpdate)
    void ReadFromConfig(const Vesk::Config* tree) override;
    Vesk::RefPtr<Vesk::Config> WriteToConfig() const override;
    // Lists just the users, with no clock values beside them, unlike LobbyStartTurnUpdate.
    std::vector<int32_t> users;
};

// The inherited session id is all a receiver needs to find and remove its entry.
class LobbyRemoveSessionUpdate : public LobbySessionUpdate {
public:
    VESK_MESSAGE_TYPE(kLobbyRemoveSessionUpdateTypeName, LobbySessionUpdate)
};

class LobbyDecisionUpdate : public LobbySessionUpdate {
public:
    VESK_MESSAGE_TYPE(kLobbyDecisionUpdateTypeName, LobbySessionUpdate)
    void ReadFromConfig(const Vesk::Config* tree) override;
    Vesk::RefPtr<Vesk::Config> WriteToConfig() const override;
    // 64 bits wide like LobbyOnlineAccount::decisionTime, so a value passes between them without
    // narrowing.
    int64_t decisionTime = 0;
};

class LobbyStartUpdate : public LobbySessionUpdate {
public:
    VESK_MESSAGE_TYPE(kLobbyStartUpdateTypeName, LobbySessionUpdate)
    void ReadFromConfig(const Vesk::Config* tree) override;
    Vesk::RefPtr<Vesk::Config> WriteToConfig() const override;
    // Replaces nothing by itself: the receiver has to apply the tree to the session named by
    // sessionId.
    Vesk::RefPtr<Vesk::Config> slots;
};

class LobbyChangeOwner : public LobbySessionUpdate {
public:
    VESK_MESSAGE_TYPE(kLobbyChangeOwnerTypeName, LobbySessionUpdate)
    void ReadFromConfig(const Vesk::Config* tree) override;
    Vesk::RefPtr<Vesk::Config> WriteToConfig() const override;
    // -1 is also what LobbyOnlineAccount::GetUserId gives for a user without an account, so an
    // unset owner would compare equal to such a user.
    int32_t ownerId = -1;
};

// --- user updates -------------------------------------------------------------------

class LobbyUserStatusUpdate : public LobbyUserUpdate {
public:
    VESK_MESSAGE_TYPE(kLobbyUserStatusUpdateTypeName, LobbyUserUpdate)
    void ReadFromConfig(const Vesk::Config* tree) override;
    Vesk::RefPtr<Vesk::Config> WriteToConfig() const override;
    int8_t state = 0;
    int32_t gameId = 0;
    // -1 stands for no session, while gameId starts at 0; the two need different tests for unset.
    int32_t onlineSessionId = -1;
};

class LobbyUserRankUpdate : public LobbyUserUpdate {
public:
    VESK_MESSAGE_TYPE(kLobbyUserRankUpdateTypeName, LobbyUserUpdate)
    void ReadFromConfig(const Vesk::Config* tree) override;
    Vesk::RefPtr<Vesk::Config> WriteToConfig() const override;
    // Starts at 1 whereas both scores start at 0, so a default message describes the first rank
    // with no points.
    int32_t rank = 1;
    int32_t rankScore = 0;
    int32_t scoreToNextRank = 0;
};

class LobbyUserAvatarUpdate : public LobbyUserUpdate {
public:
    VESK_MESSAGE_TYPE(kLobbyUserAvatarUpdateTypeName, LobbyUserUpdate)
    void ReadFromConfig(const Vesk::Config* tree) override;
    Vesk::RefPtr<Vesk::Config> WriteToConfig() const override;
    Vesk::String avatar;
};

class LobbyUserLoginUpdate : public LobbyUserUpdate {
public:
    VESK_MESSAGE_TYPE(kLobbyUserLoginUpdateTypeName, LobbyUserUpdate)
    void ReadFromConfig(const Vesk::Config* tree) override;
    Vesk::RefPtr<Vesk::Config> WriteToConfig() const override;
    Vesk::String login;
};

class LobbyUserSexUpdate : public LobbyUserUpdate {
public:
    VESK_MESSAGE_TYPE(kLobbyUserSexUpdateTypeName, LobbyUserUpdate)
    void ReadFromConfig(const Vesk::Config* tree) override;
    Vesk::RefPtr<Vesk::Config> WriteToConfig() const override;
    Vesk::String sex;
};

class LobbyUserColorUpdate : public LobbyUserUpdate {
public:
    VESK_MESSAGE_TYPE(kLobbyUserColorUpdateTypeName, LobbyUserUpdate)
    void ReadFromConfig(const Vesk::Config* tree) override;
    Vesk::RefPtr<Vesk::Config> WriteToConfig() const override;
    int32_t color = 0;
};

// Carries the user's data along with the ids, since the receiver may not know this user yet.
class LobbyUserJoinUpdate : public LobbyUserSessionUpdate {
public:
    VESK_MESSAGE_TYPE(kLobbyUserJoinUpdateTypeName, LobbyUserSessionUpdate)
    void ReadFromConfig(const Vesk::Config* tree) override;
    Vesk::RefPtr<Vesk::Config> WriteToConfig() const override;
    int32_t slotId = -1;
    // Left as a tree that the LobbyOnlineAccount constructor can take, which then picks out the
    // account, clocks and flags.
    Vesk::RefPtr<Vesk::Config> lobbyUser;
};

// This and the next two classes share the same two ids and no more. Whether a user left the lobby
// session, left the game or had the session expire is told by the type alone.
class LobbyUserLeftUpdate : public LobbyUserSessionUpdate {
public:
    VESK_MESSAGE_TYPE(kLobbyUserLeftUpdateTypeName, LobbyUserSessionUpdate)
};

class LobbyUserLeftGameUpdate : public LobbyUserSessionUpdate {
public:
    VESK_MESSAGE_TYPE(kLobbyUserLeftGameUpdateTypeName, LobbyUserSessionUpdate)
};

class LobbySessionExpiredUpdate : public LobbyUserSessionUpdate {
public:
    VESK_MESSAGE_TYPE(kLobbySessionExpiredUpdateTypeName, LobbyUserSessionUpdate)
};

class LobbyUserChangeSlotUpdate : public LobbyUserSessionUpdate {
public:
    VESK_MESSAGE_TYPE(kLobbyUserChangeSlotUpdateTypeName, LobbyUserSessionUpdate)
    void ReadFromConfig(const Vesk::Config* tree) override;
    Vesk::RefPtr<Vesk::Config> WriteToConfig() const override;
    // Only the new slot is sent; a receiver that must free the old one has to look it up in its
    // own state.
    int32_t slotId = -1;
};

class LobbyUserUnseenChatMsgsUpdate : public LobbyUserSessionUpdate {
public:
    VESK_MESSAGE_TYPE(kLobbyUserUnseenChatMsgsUpdateTypeName, LobbyUserSessionUpdate)
    void ReadFromConfig(const Vesk::Config* tree) override;
    Vesk::RefPtr<Vesk::Config> WriteToConfig() const override;
    // -1 marks a count that was never set, whereas 0 is the real answer that nothing is unread.
    int32_t unseenCount = -1;
};

// Derives straight from LobbyMsg although it names a session, so tests for LobbySessionRequest or
// LobbySessionUpdate do not match it. Its sessionId also starts at -1, not at the 0 those bases
// use.
class SetIngameChatSeenMsg : public LobbyMsg {
public:
    VESK_MESSAGE_TYPE(kSetIngameChatSeenMsgTypeName, LobbyMsg)
    void ReadFromConfig(const Vesk::Config* tree) override;
    Vesk::RefPtr<Vesk::Config> WriteToConfig() const override;
    int32_t sessionId = -1;
};

}  // namespace Duv
