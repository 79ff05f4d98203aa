/*
 * Declares net messages and the records nested in them, with public fields that the sender sets
 * and the receiver reads. A message with content overrides two methods, one building a config tree
 * from the fields and one filling them from a tree; a message without content is just a type name.
 * Field defaults are part of the protocol, because many readers leave a field alone when its key
 * is missing. RegisterSocialMessages has to run on a factory before that factory can make these
 * classes by name, and a relation account source should be set before relations are read.
 */
#pragma once
// The framework's smaller message families: achievement synchronisation and
// the puppet master, profile cloud, relations, rewards and session
// restrictions. Each writes and reads its fields as a data-tree mapping.
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "engine/core/Config.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "engine/net/NetMessages.h"
#include "engine/net/OnlineAccount.h"

namespace Duv {

// Declared without a size and defined once in the source file, so every includer shares the same
// arrays and a type name can be recognised by its address.
extern const char kRequestChangedAchievementsTypeName[];
extern const char kSynchronizeAchievementsMsgTypeName[];
extern const char kAchievementProgressMsgTypeName[];
extern const char kAskProfilesListTypeName[];
extern const char kServerProfilesListMsgTypeName[];
extern const char kAskDownloadProfileMsgTypeName[];
extern const char kDownloadProfileMsgTypeName[];
extern const char kUploadProfileMsgTypeName[];
extern const char kUploadProfileAckTypeName[];
extern const char kAskRelationListMsgTypeName[];
extern const char kSetRelationsSeenMsgTypeName[];
extern const char kFriendRequestMsgTypeName[];
extern const char kFriendRequestResponseMsgTypeName[];
extern const char kFriendRemoveMsgTypeName[];
extern const char kIgnoreUserMsgTypeName[];
extern const char kUnignoreUserMsgTypeName[];
extern const char kRelationsListMsgTypeName[];
extern const char kIncomingFriendRequestMsgTypeName[];
extern const char kFriendRequestResponseConfirmMsgTypeName[];
extern const char kFriendRemoveResponseTypeName[];
extern const char kRewardGetListMsgTypeName[];
extern const char kRewardGetListResponseTypeName[];
extern const char kRewardWriteMsgTypeName[];
extern const char kAskSessionsRestrictionsMsgTypeName[];
extern const char kSessionsRestrictionsListMsgTypeName[];

// Declares the two overrides that a message with content must define. The last semicolon is part
// of the macro, so uses have none, and it is undefined at the end to keep it away from includers.
#define DUV_MESSAGE_IO                                               \
    void ReadFromConfig(const Vesk::Config* tree) override;          \
    Vesk::RefPtr<Vesk::Config> WriteToConfig() const override;

// --- achievements and the puppet master ----------------------------------------------

struct AchievementProgressData {
    Vesk::String name;
    int32_t progress = 0;
    // Takes the value of progress when a tree does not give it.
    int32_t bestProgress = 0;
    // A set, so repeated values from a tree collapse into one and are written back in sorted
    // order.
    std::set<Vesk::String> params;
    // A free-form subtree; null means the key is left out when writing.
    Vesk::RefPtr<Vesk::Config> customData;
    // Adds to a mapping the caller owns instead of returning one, so the record can be a list item
    // or the message itself. The mapping must not be null.
    void WriteToConfig(Vesk::Config* mapping) const;
    void ReadFromConfig(const Vesk::Config* tree);
};

// Gives this client the puppet-master role in the session it names (the
// message's session id, "session_id").
class PuppetMasterMsg : public Vesk::NetMessageObject {
public:
    PuppetMasterMsg();
    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override;
    DUV_MESSAGE_IO
    Vesk::RefPtr<Vesk::Config> source;
};

// The time sent is a 64-bit number, 0 until someone sets it.
class RequestChangedAchievements : public Vesk::NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kRequestChangedAchievementsTypeName, Vesk::NetMessageObject)
    DUV_MESSAGE_IO
    int64_t lastSynchro = 0;
};

class SynchronizeAchievementsMsg : public Vesk::NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kSynchronizeAchievementsMsgTypeName, Vesk::NetMessageObject)
    DUV_MESSAGE_IO
    std::vector<AchievementProgressData> entries;
    // False when a received mapping does not mention it.
    bool overwrite = false;
};

// Carries a single achievement record, whose keys are the message's own top-level keys.
class AchievementProgressMsg : public Vesk::NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kAchievementProgressMsgTypeName, Vesk::NetMessageObject)
    AchievementProgressMsg();
    // Copies the entry and chosen base fields; the rest of the base starts afresh. Declaring it
    // removes the implicit default constructor, which is why that one is declared too.
    AchievementProgressMsg(const AchievementProgressMsg& other);
    DUV_MESSAGE_IO
    AchievementProgressData entry;
};

// --- profile cloud -------------------------------------------------------------------

struct CloudProfileEntry {
    Vesk::String name;
    int64_t time = 0;
    Vesk::String device;
    Vesk::RefPtr<Vesk::Config> WriteToConfig() const;
    void ReadFromConfig(const Vesk::Config* tree);
};

// Has no fields: the type name alone is the request.
class AskProfilesList : public Vesk::NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kAskProfilesListTypeName, Vesk::NetMessageObject)
};

class ServerProfilesListMsg : public Vesk::NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kServerProfilesListMsgTypeName, Vesk::NetMessageObject)
    DUV_MESSAGE_IO
    std::vector<CloudProfileEntry> entries;
};

// The name is the one key sent, and a tree without it leaves the field as it was.
class AskDownloadProfileMsg : public Vesk::NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kAskDownloadProfileMsgTypeName, Vesk::NetMessageObject)
    DUV_MESSAGE_IO
    Vesk::String name;
};

class DownloadProfileMsg : public Vesk::NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kDownloadProfileMsgTypeName, Vesk::NetMessageObject)
    DUV_MESSAGE_IO
    Vesk::String name;
    Vesk::String file;  // bytes
    // Optional: null is not written, and a tree without "conf" does not clear it.
    Vesk::RefPtr<Vesk::Config> configuration;
};

// LoadFile sets only the file content; name, device and time stamp are left for the caller to fill
// in.
class UploadProfileMsg : public Vesk::NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kUploadProfileMsgTypeName, Vesk::NetMessageObject)
    DUV_MESSAGE_IO
    // The whole file into the file field; unchanged when it cannot be read whole.
    void LoadFile(const char* path);
    Vesk::String name;
    Vesk::String device;
    Vesk::String file;  // bytes
    // Sent under the key "tm".
    int64_t timeStamp = 0;
    Vesk::RefPtr<Vesk::Config> configuration;
};

class UploadProfileAck : public Vesk::NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kUploadProfileAckTypeName, Vesk::NetMessageObject)
};

// --- relations -----------------------------------------------------------------------

class UserRelation : public Vesk::RefCount {
public:
    Vesk::RefPtr<Vesk::Config> WriteToConfig() const;
    void ReadFromConfig(const Vesk::Config* tree);
    int32_t targetId = 0;
    int32_t type = -13;  // -13: read without a type
    // Written in 64 bits but cut to a signed 32-bit value when read.
    int64_t lastUpdate = 0;
    bool seen = false;
    // May be shared with other relations when an account source is set, so a change made through
    // it can show elsewhere. Null when no account was read or the source found none.
    Vesk::RefPtr<Vesk::OnlineAccount> account;
};

// Where relations find the shared account of a user; without one, a
// relation reads an account of its own.
using RelationAccountSource = Vesk::RefPtr<Vesk::OnlineAccount> (*)(const Vesk::Config* publicForm);
// Replaces the source for the whole process; null goes back to private accounts. Relations already
// read keep the account they have.
void SetRelationAccountSource(RelationAccountSource source);

class AskRelationListMsg : public Vesk::NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kAskRelationListMsgTypeName, Vesk::NetMessageObject)
};

// Names no relation or user in particular, as it carries no fields.
class SetRelationsSeenMsg : public Vesk::NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kSetRelationsSeenMsgTypeName, Vesk::NetMessageObject)
};

// The wire key is "_targetUserID", so renaming the field does not alter the format but changing
// the key does.
class FriendRequestMsg : public Vesk::NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kFriendRequestMsgTypeName, Vesk::NetMessageObject)
    DUV_MESSAGE_IO
    int32_t targetUserId = 0;
};

class FriendRequestResponseMsg : public Vesk::NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kFriendRequestResponseMsgTypeName, Vesk::NetMessageObject)
    DUV_MESSAGE_IO
    int32_t requesterUserId = 0;
    // Starts false, so a response without the key does not accept a request in a new message.
    bool accept = false;
};

class FriendRemoveMsg : public Vesk::NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kFriendRemoveMsgTypeName, Vesk::NetMessageObject)
    DUV_MESSAGE_IO
    int32_t toRemoveUserId = 0;
};

class IgnoreUserMsg : public Vesk::NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kIgnoreUserMsgTypeName, Vesk::NetMessageObject)
    DUV_MESSAGE_IO
    int32_t toIgnoreUserId = 0;
};

class UnignoreUserMsg : public Vesk::NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kUnignoreUserMsgTypeName, Vesk::NetMessageObject)
    DUV_MESSAGE_IO
    int32_t toUnignoreUserId = 0;
};

// Sent as nested mappings with decimal ids as keys, not as a list, so the grouping by type is
// kept.
class RelationsListMsg : public Vesk::NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kRelationsListMsgTypeName, Vesk::NetMessageObject)
    DUV_MESSAGE_IO
    // type -> target id -> relation
    std::map<int32_t, std::map<int32_t, Vesk::RefPtr<UserRelation>>> relations;
};

// The relation is the whole body of the message, not a value under a key.
class IncomingFriendRequestMsg : public Vesk::NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kIncomingFriendRequestMsgTypeName, Vesk::NetMessageObject)
    DUV_MESSAGE_IO
    Vesk::RefPtr<UserRelation> relation;
};

class FriendRequestResponseConfirmMsg : public Vesk::NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kFriendRequestResponseConfirmMsgTypeName, Vesk::NetMessageObject)
    DUV_MESSAGE_IO
    int32_t senderUserId = 0;
    int32_t targetUserId = 0;
    bool accept = false;
    // Optional: null leaves "_relation" out of the tree.
    Vesk::RefPtr<UserRelation> relation;
};

class FriendRemoveResponse : public Vesk::NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kFriendRemoveResponseTypeName, Vesk::NetMessageObject)
    DUV_MESSAGE_IO
    int32_t removedUserId = 0;
};

// --- rewards and session restrictions ----------------------------------------------

struct RewardEntry {
    Vesk::String id;
    int32_t amount = 0;
    // Travels as decimal text, unlike the 64-bit times of profiles and relations, which go out as
    // numbers.
    int64_t lastChange = 0;
};

struct SessionRestriction {
    int32_t unlockedCount = 0;
    // Also written as decimal text.
    int64_t lastUnlock = 0;
    int32_t timeInterval = 0;
    int32_t amountToUnlock = 0;
    int32_t maxUnlocked = 0;
    // Doubles as the key in SessionsRestrictionsListMsg, so change it only together with the map
    // entry.
    int32_t sessionType = 0;
    Vesk::RefPtr<Vesk::Config> WriteToConfig() const;
    void ReadFromConfig(const Vesk::Config* tree);
};

class RewardGetListMsg : public Vesk::NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kRewardGetListMsgTypeName, Vesk::NetMessageObject)
    DUV_MESSAGE_IO
    int32_t userId = 0;
    int32_t gameId = 0;
};

// Reading adds to rewards without clearing it, so use a new message for each received tree.
class RewardGetListResponse : public Vesk::NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kRewardGetListResponseTypeName, Vesk::NetMessageObject)
    DUV_MESSAGE_IO
    std::vector<RewardEntry> rewards;
};

class RewardWriteMsg : public Vesk::NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kRewardWriteMsgTypeName, Vesk::NetMessageObject)
    DUV_MESSAGE_IO
    int32_t userId = 0;
    int32_t gameId = 0;
    Vesk::String rewardId;
    // Stays 0 in a message built locally until it is set, but a received mapping without the key
    // gives 1.
    int32_t amount = 0;
};

class AskSessionsRestrictionsMsg : public Vesk::NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kAskSessionsRestrictionsMsgTypeName, Vesk::NetMessageObject)
    DUV_MESSAGE_IO
    int32_t userId = 0;
};

class SessionsRestrictionsListMsg : public Vesk::NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kSessionsRestrictionsListMsgTypeName, Vesk::NetMessageObject)
    DUV_MESSAGE_IO
    int32_t userId = 0;
    // Session type to restriction, one for each type; sent as a plain list in ascending order of
    // the key.
    std::map<int32_t, SessionRestriction> restrictions;
};

#undef DUV_MESSAGE_IO

// Call it on each factory that is to create these messages from their type names.
void RegisterSocialMessages(Vesk::MessageFactory& factory);

}  // namespace Duv
