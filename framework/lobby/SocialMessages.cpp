/*
 * Turns the lobby's social messages into config trees for sending and fills them again from
 * received trees. The Add helpers put one field under one key, and the Take helpers read it back,
 * leaving the field untouched when its key is missing, so defaults and earlier values survive a
 * partial tree. Records nested in messages, such as achievement entries, cloud profiles and
 * relations, have their own write and read pair that the carrying message calls. The key strings
 * are the wire format, so both directions have to use the same spelling. RegisterSocialMessages
 * ties type names to classes, and reading relations also depends on the file-wide account source.
 */
#include "framework/lobby/SocialMessages.h"

#include <cinttypes>
#include <cstdio>

#include "engine/core/File.h"
#include "framework/app/game/Game.h"

namespace Duv {

// These arrays are visible to other files only because the header declares them extern first; a
// const at namespace scope would otherwise be local to this file. Each name therefore has a single
// address in the whole program, which matters wherever type names are compared as pointers.
const char kRequestChangedAchievementsTypeName[] = "DUV_RequestChangedAchievements";
const char kSynchronizeAchievementsMsgTypeName[] = "DUV_SynchronizeAchievementsMsg";
const char kAchievementProgressMsgTypeName[] = "DUV_AchievementProgressMsg";
const char kAskProfilesListTypeName[] = "DUV_AskProfilesList";
const char kServerProfilesListMsgTypeName[] = "DUV_ServerProfilesListMsg";
const char kAskDownloadProfileMsgTypeName[] = "DUV_AskDownloadProfileMsg";
const char kDownloadProfileMsgTypeName[] = "DUV_DownloadProfileMsg";
const char kUploadProfileMsgTypeName[] = "DUV_UploadProfileMsg";
const char kUploadProfileAckTypeName[] = "DUV_UploadProfileAck";
const char kAskRelationListMsgTypeName[] = "DUV_AskRelationListMsg";
const char kSetRelationsSeenMsgTypeName[] = "DUV_SetRelationsSeenMsg";
const char kFriendRequestMsgTypeName[] = "DUV_FriendRequestMsg";
const char kFriendRequestResponseMsgTypeName[] = "DUV_FriendRequestResponseMsg";
const char kFriendRemoveMsgTypeName[] = "DUV_FriendRemoveMsg";
const char kIgnoreUserMsgTypeName[] = "DUV_IgnoreUserMsg";
const char kUnignoreUserMsgTypeName[] = "DUV_UnignoreUserMsg";
const char kRelationsListMsgTypeName[] = "DUV_RelationsListMsg";
const char kIncomingFriendRequestMsgTypeName[] = "DUV_IncomingFriendRequestMsg";
const char kFriendRequestResponseConfirmMsgTypeName[] = "DUV_FriendRequestResponseConfirmMsg";
const char kFriendRemoveResponseTypeName[] = "DUV_FriendRemoveResponse";
const char kRewardGetListMsgTypeName[] = "DUV_RewardGetListMsg";
const char kRewardGetListResponseTypeName[] = "DUV_RewardGetListResponse";
const char kRewardWriteMsgTypeName[] = "DUV_RewardWriteMsg";
const char kAskSessionsRestrictionsMsgTypeName[] = "DUV_AskSessionsRestrictionsMsg";
const char kSessionsRestrictionsListMsgTypeName[] = "DUV_SessionsRestrictionsListMsg";

using Vesk::Config;
using Vesk::ConfigScalar;
using Vesk::RefPtr;

namespace {

RefPtr<Config> NewMapping() { return RefPtr<Config>(new Vesk::ConfigMapping); }
// Accepts null, and At, the Take helpers and ListAt all go through it, so they can be handed a
// missing or wrongly shaped tree without a check by the caller.
bool IsMap(const Config* tree) { return tree && tree->IsMapping(); }
// A key that exists: its scalar, else null (Get answers the mapping itself
// for a missing key).
const Config* At(const Config* tree, const char* key) { return IsMap(tree) ? tree->GetRef(key).Get() : nullptr; }
// The first value under a key wins: an existing key is kept and the new value is dropped. This
// matters when a record writes into a mapping that the caller has already put keys in.
void AddInt(Config* m, const char* key, int32_t v)
{
    if (!m->Has(key)) m->Set(key, new ConfigScalar(int(v)));
}
void AddBool(Config* m, const char* key, bool v)
{
    if (!m->Has(key)) m->Set(key, new ConfigScalar(v));
}
void AddText(Config* m, const char* key, const Vesk::String& v)
{
    if (!m->Has(key)) m->Set(key, new ConfigScalar(v));
}
void AddInt64(Config* m, const char* key, int64_t v)
{
    // The cast picks one ConfigScalar constructor on every platform, since int64_t is long on some
    // and long long on others.
    if (!m->Has(key)) m->Set(key, new ConfigScalar((long long)v));
}
// Same first-value rule as AddInt64, but the number goes out as decimal text. Used for the reward
// and restriction times, which TakeInt64 reads back like any other scalar.
void AddInt64Text(Config* m, const char* key, int64_t v)
{
    // The longest value, -9223372036854775808, needs 20 characters and a terminator, so 24 bytes
    // hold any int64_t.
    char text[24];
    std::snprintf(text, sizeof(text), "%" PRId64, v);
    if (!m->Has(key)) m->Set(key, new ConfigScalar(text));
}
// Present keys only; a key holding no scalar reads as 0 / empty.
void TakeInt(const Config* t, const char* key, int32_t& f)
{
    // Two cases that differ: a missing key leaves f alone, while a key holding a mapping or a
    // sequence sets it to 0. A caller that wants a fixed default assigns it to f before the call.
    if (const Config* c = At(t, key)) f = c->IsScalar() ? c->AsInt() : 0;
}
void TakeBool(const Config* t, const char* key, bool& f)
{
    // A key that is present but not a scalar gives false, even if f was true before.
    if (const Config* c = At(t, key)) f = c->IsScalar() && c->AsBool();
}
void TakeInt64(const Config* t, const char* key, int64_t& f)
{
    if (const Config* c = At(t, key)) f = c->IsScalar() ? c->AsInt64() : 0;
}
void TakeText(const Config* t, const char* key, Vesk::String& f)
{
    if (const Config* c = At(t, key)) f = c->IsScalar() ? c->AsString() : Vesk::String();
}
// Gives null for a missing key as well as for a value that is not a sequence, so readers treat a
// malformed list like an absent one and skip their loop.
const Vesk::ConfigSequence* ListAt(const Config* t, const char* key)
{
    const Config* c = At(t, key);
    return c && c->IsSequence() ? c->AsSequence() : nullptr;
}

// Shared by every relation read in the process and not guarded by a lock. While it is null, each
// relation makes its own account object.
RelationAccountSource g_accounts = nullptr;

}  // namespace

// --- achievements and the puppet master ----------------------------------------------

void AchievementProgressData::WriteToConfig(Config* m) const
{
    // The fields go straight into the caller's mapping, which lets AchievementProgressMsg use its
    // top-level mapping while SynchronizeAchievementsMsg passes one mapping per list item.
    AddText(m, "name", name);
    AddInt(m, "progress", progress);
    AddInt(m, "bestProgress", bestProgress);
    // Unlike the Add helpers, this Set and the one for "params" do not look for an existing key
    // first.
    if (customData) m->Set("customData", customData.Get());
    RefPtr<Config> list(new Vesk::ConfigSequence);
    for (const Vesk::String& param : params) list->Append(new ConfigScalar(param));
    // Written even when there are no params, so the key is present with an empty sequence.
    m->Set("params", list.Get());
}

void AchievementProgressData::ReadFromConfig(const Config* t)
{
    // Anything but a mapping leaves the whole record as it was, including the name.
    if (!IsMap(t)) return;
    name = Vesk::String();
    TakeText(t, "name", name);
    progress = 0;
    TakeInt(t, "progress", progress);
    // The best value falls back to the current one: a tree with progress 40 and no "bestProgress"
    // gives 40 for both, and one with progress 40 and bestProgress 75 gives 75. The order matters,
    // because progress must be read before it is copied here.
    bestProgress = progress;
    TakeInt(t, "bestProgress", bestProgress);
    if (const auto* list = ListAt(t, "params"))
        for (const Config* item : list->GetItems())
            if (item) params.insert(item->AsString());
    if (At(t, "customData")) customData = t->GetRef("customData");
}

// A new message names the session that is current at construction; reading a mapping replaces that
// id.
PuppetMasterMsg::PuppetMasterMsg() { sessionId = GetCurrentSessionId(); }

bool PuppetMasterMsg::IsKindOf(const char* typeName) const
{
    // Compares addresses, not characters, so the caller has to pass the type name constant itself.
    // An equal string stored elsewhere does not match here.
    return typeName == kPuppetMasterMsgTypeName || Vesk::NetMessageObject::IsKindOf(typeName);
}

const char* PuppetMasterMsg::GetTypeName() const { return kPuppetMasterMsgTypeName; }

void PuppetMasterMsg::ReadFromConfig(const Config* t)
{
    if (!IsMap(t)) return;
    // Keeps a reference to the received tree so it can still be examined after the read. The
    // const_cast is there because RefPtr holds a non-const Config; WriteToConfig does not send
    // this tree on.
    source = RefPtr<Config>(const_cast<Config*>(t));
    // Without this, a mapping lacking "session_id" would keep the current session's id from the
    // constructor and look as if it had named that session. With it, the result is -1.
    sessionId = -1;
    TakeInt(t, "session_id", sessionId);
}

RefPtr<Config> PuppetMasterMsg::WriteToConfig() const
{
    RefPtr<Config> m = NewMapping();
    AddInt(m.Get(), "session_id", sessionId);
    return m;
}

// When the key is missing, lastSynchro keeps the value it had, which is 0 in a new message.
void RequestChangedAchievements::ReadFromConfig(const Config* t) { TakeInt64(t, "lastSynchro", lastSynchro); }

RefPtr<Config> RequestChangedAchievements::WriteToConfig() const
{
    RefPtr<Config> m = NewMapping();
    AddInt64(m.Get(), "lastSynchro", lastSynchro);
    return m;
}

void SynchronizeAchievementsMsg::ReadFromConfig(const Config* t)
{
    // A tree that is not a mapping leaves the earlier entries in place, whereas a mapping without
    // "list" empties them.
    if (!IsMap(t)) return;
    entries.clear();
    if (const auto* list = ListAt(t, "list"))
        for (const Config* item : list->GetItems()) {
            // A fresh record per item keeps one item's params and customData out of the next. An
            // item that is not a mapping still adds an entry, holding only defaults.
            AchievementProgressData entry;
            entry.ReadFromConfig(item);
            entries.push_back(entry);
        }
    // Reset first, so a tree without the key means false even when the message object is being
    // reused.
    overwrite = false;
    TakeBool(t, "overwrite", overwrite);
}

RefPtr<Config> SynchronizeAchievementsMsg::WriteToConfig() const
{
    RefPtr<Config> m = NewMapping();
    RefPtr<Config> list(new Vesk::ConfigSequence);
    for (const AchievementProgressData& entry : entries) {
        RefPtr<Config> item = NewMapping();
        entry.WriteToConfig(item.Get());
        list->Append(item.Get());
    }
    m->Set("list", list.Get());
    AddBool(m.Get(), "overwrite", overwrite);
    return m;
}

AchievementProgressMsg::AchievementProgressMsg()
{
    // This placeholder lasts until the name is set or a mapping is read; a mapping without "name"
    // replaces it with empty text.
    entry.name = "udefined";
    carried = 1;
}

AchievementProgressMsg::AchievementProgressMsg(const AchievementProgressMsg& other)
    : Vesk::NetMessageObject(), entry(other.entry)
{
    // The base part was default-constructed rather than copied, so a base field has to be listed
    // here to carry over. One added to the base later would start at its default in the copy.
    channel = other.channel;
    carried = other.carried;
    sessionId = other.sessionId;
}

// The entry's keys sit at the top level of the message, with no wrapping key; WriteToConfig builds
// the same flat form.
void AchievementProgressMsg::ReadFromConfig(const Config* t) { entry.ReadFromConfig(t); }

RefPtr<Config> AchievementProgressMsg::WriteToConfig() const
{
    RefPtr<Config> m = NewMapping();
    entry.WriteToConfig(m.Get());
    return m;
}

// --- profile cloud -------------------------------------------------------------------

RefPtr<Config> CloudProfileEntry::WriteToConfig() const
{
    RefPtr<Config> m = NewMapping();
    AddText(m.Get(), "name", name);
    AddInt64(m.Get(), "time", time);
    AddText(m.Get(), "device", device);
    return m;
}

void CloudProfileEntry::ReadFromConfig(const Config* t)
{
    // No field is reset first, so a missing key leaves the default of a fresh entry.
    // ServerProfilesListMsg relies on this by making a new entry for each item.
    TakeText(t, "name", name);
    TakeInt64(t, "time", time);
    TakeText(t, "device", device);
}

void ServerProfilesListMsg::ReadFromConfig(const Config* t)
{
    if (const auto* list = ListAt(t, "list"))
        for (const Config* item : list->GetItems()) {
            CloudProfileEntry entry;
            entry.ReadFromConfig(item);
            // Entries are added after those already held, so reading expects a new message if the
            // list is to match the tree exactly.
            entries.push_back(entry);
        }
}

RefPtr<Config> ServerProfilesListMsg::WriteToConfig() const
{
    RefPtr<Config> m = NewMapping();
    RefPtr<Config> list(new Vesk::ConfigSequence);
    for (const CloudProfileEntry& entry : entries) list->Append(entry.WriteToConfig().Get());
    m->Set("list", list.Get());
    return m;
}

void AskDownloadProfileMsg::ReadFromConfig(const Config* t) { TakeText(t, "name", name); }

RefPtr<Config> AskDownloadProfileMsg::WriteToConfig() const
{
    RefPtr<Config> m = NewMapping();
    AddText(m.Get(), "name", name);
    return m;
}

void DownloadProfileMsg::ReadFromConfig(const Config* t)
{
    TakeText(t, "file", file);
    TakeText(t, "name", name);
    // The test keeps the present configuration when "conf" is missing; assigning the result of
    // GetRef directly would clear it.
    if (At(t, "conf")) configuration = t->GetRef("conf");
}

RefPtr<Config> DownloadProfileMsg::WriteToConfig() const
{
    RefPtr<Config> m = NewMapping();
    AddText(m.Get(), "file", file);
    AddText(m.Get(), "name", name);
    // The key is left out when there is no configuration, which the reader takes as nothing to
    // change.
    if (configuration) m->Set("conf", configuration.Get());
    return m;
}

void UploadProfileMsg::ReadFromConfig(const Config* t)
{
    TakeText(t, "file", file);
    TakeText(t, "name", name);
    TakeText(t, "device", device);
    TakeInt64(t, "tm", timeStamp);
    if (At(t, "conf")) configuration = t->GetRef("conf");
}

RefPtr<Config> UploadProfileMsg::WriteToConfig() const
{
    RefPtr<Config> m = NewMapping();
    AddText(m.Get(), "file", file);
    AddText(m.Get(), "name", name);
    AddText(m.Get(), "device", device);
    AddInt64(m.Get(), "tm", timeStamp);
    if (configuration) m->Set("conf", configuration.Get());
    return m;
}

void UploadProfileMsg::LoadFile(const char* path)
{
    Vesk::File in;
    // The file field is assigned only after the open, the size and the read have all succeeded, so
    // each early return leaves the previous content.
    if (!path || !in.Open(path, "rb", true)) return;
    const int32_t size = in.GetSize();
    if (size < 0) return;
    // The extra zero byte gives the buffer at least one element, so an empty file still has a
    // valid pointer to build the string from.
    std::vector<char> bytes(size_t(size) + 1, 0);
    // A zero size skips the read and goes on, so an empty file counts as a success and makes the
    // field empty.
    if (size > 0 && !in.Read(bytes.data(), uint32_t(size))) return;
    file = Vesk::String(bytes.data(), 0, size);
    in.Close();
}

// --- relations -----------------------------------------------------------------------

void SetRelationAccountSource(RelationAccountSource source) { g_accounts = source; }

RefPtr<Config> UserRelation::WriteToConfig() const
{
    RefPtr<Config> m = NewMapping();
    AddInt(m.Get(), "targetID", targetId);
    AddInt64(m.Get(), "lastUpdate", lastUpdate);
    AddInt(m.Get(), "type", type);
    // Only the account's public form is sent, and the key is left out when the relation has no
    // account.
    if (account) m->Set("onlineAccount", account->WritePublicConfig().Get());
    AddBool(m.Get(), "seen", seen);
    return m;
}

void UserRelation::ReadFromConfig(const Config* t)
{
    if (!IsMap(t)) return;
    TakeInt(t, "targetID", targetId);
    TakeInt(t, "type", type);
    TakeBool(t, "seen", seen);
    // Keeps just the low 32 bits and extends their sign: 4294967301 is read as 5, and 2147483648
    // as -2147483648. WriteToConfig sends the full 64-bit value, so only values within int32_t
    // come back the same.
    if (const Config* c = At(t, "lastUpdate")) lastUpdate = int64_t(int32_t(uint32_t(uint64_t(c->AsInt64()))));
    // The shared account of the user when there is a source, else one of the
    // relation's own; "onlineAccount" refreshes it once more.
    const auto take = [this](const Config* form) {
        // Returns true only when account has just been set to a non-null object, which is what
        // permits the dereference after it. A form that is not a mapping leaves account as it was.
        if (!IsMap(form)) return false;
        // An installed source has the last word: when it returns null, no private account is made
        // and the relation keeps what it had.
        RefPtr<Vesk::OnlineAccount> found = g_accounts ? g_accounts(form) : nullptr;
        if (!found && !g_accounts) found = new Vesk::OnlineAccount(form);
        if (found) account = found;
        return found != nullptr;
    };
    // The second read is for a shared account: a source may return an object that already existed,
    // and this brings it up to date with the received form.
    if (const Config* form = At(t, "onlineAccount"); take(form)) account->ReadPublicConfig(form);
    // Runs last, so when both keys are present and both give an account, the one from
    // "accountInfo" stays. WriteToConfig sends only "onlineAccount".
    take(At(t, "accountInfo"));
}

void FriendRequestMsg::ReadFromConfig(const Config* t) { TakeInt(t, "_targetUserID", targetUserId); }
RefPtr<Config> FriendRequestMsg::WriteToConfig() const
{
    RefPtr<Config> m = NewMapping();
    AddInt(m.Get(), "_targetUserID", targetUserId);
    return m;
}

void FriendRequestResponseMsg::ReadFromConfig(const Config* t)
{
    TakeInt(t, "_requesterUserID", requesterUserId);
    TakeBool(t, "_accept", accept);
}
RefPtr<Config> FriendRequestResponseMsg::WriteToConfig() const
{
    RefPtr<Config> m = NewMapping();
    AddInt(m.Get(), "_requesterUserID", requesterUserId);
    AddBool(m.Get(), "_accept", accept);
    return m;
}

void FriendRemoveMsg::ReadFromConfig(const Config* t) { TakeInt(t, "_toRemoveUserID", toRemoveUserId); }
RefPtr<Config> FriendRemoveMsg::WriteToConfig() const
{
    RefPtr<Config> m = NewMapping();
    AddInt(m.Get(), "_toRemoveUserID", toRemoveUserId);
    return m;
}

void IgnoreUserMsg::ReadFromConfig(const Config* t) { TakeInt(t, "_toIgnoreUserID", toIgnoreUserId); }
RefPtr<Config> IgnoreUserMsg::WriteToConfig() const
{
    RefPtr<Config> m = NewMapping();
    AddInt(m.Get(), "_toIgnoreUserID", toIgnoreUserId);
    return m;
}

void UnignoreUserMsg::ReadFromConfig(const Config* t) { TakeInt(t, "_toUnignoreUserID", toUnignoreUserId); }
RefPtr<Config> UnignoreUserMsg::WriteToConfig() const
{
    RefPtr<Config> m = NewMapping();
    AddInt(m.Get(), "_toUnignoreUserID", toUnignoreUserId);
    return m;
}

void RelationsListMsg::ReadFromConfig(const Config* t)
{
    // Cleared before the shape check, so a tree that is not a mapping results in an empty list
    // instead of leaving old relations standing.
    relations.clear();
    if (!IsMap(t)) return;
    for (const auto& [typeKey, byTarget] : t->GetMap()) {
        // A type whose value is not a mapping is skipped and gets no group of its own.
        if (!IsMap(byTarget.Get())) continue;
        for (const auto& [targetKey, entry] : byTarget->GetMap()) {
            RefPtr<UserRelation> relation(new UserRelation);
            relation->ReadFromConfig(entry.Get());
            // Both indexes come from the tree's keys, not from the relation's own fields: {"1":
            // {"42": ...}} ends up at relations[1][42]. The entry's "type" and "targetID" are read
            // separately and are not compared with them.
            relations[typeKey.ToInt()][targetKey.ToInt()] = relation;
        }
    }
}

RefPtr<Config> RelationsListMsg::WriteToConfig() const
{
    RefPtr<Config> m = NewMapping();
    for (const auto& [type, byTarget] : relations) {
        RefPtr<Config> targets = NewMapping();
        // Mapping keys are text, so the numeric ids are formatted in decimal, the form ToInt reads
        // back. Stored relations must not be null, as each is dereferenced here.
        for (const auto& [target, relation] : byTarget)
            targets->Set(Vesk::String::Format("%d", target).CStr(), relation->WriteToConfig().Get());
        m->Set(Vesk::String::Format("%d", type).CStr(), targets.Get());
    }
    return m;
}

void IncomingFriendRequestMsg::ReadFromConfig(const Config* t)
{
    if (!t) return;
    // The message's whole tree is the relation, with no key around it. A new object is made for
    // each read, so a holder of the previous relation does not see it change.
    relation = RefPtr<UserRelation>(new UserRelation);
    relation->ReadFromConfig(t);
}

RefPtr<Config> IncomingFriendRequestMsg::WriteToConfig() const
{
    // With no relation set, a default one is written, so the tree still has targetID 0 and type
    // -13 instead of being null.
    return relation ? relation->WriteToConfig() : RefPtr<UserRelation>(new UserRelation)->WriteToConfig();
}

void FriendRequestResponseConfirmMsg::ReadFromConfig(const Config* t)
{
    TakeInt(t, "_senderUserID", senderUserId);
    TakeInt(t, "_targetUserID", targetUserId);
    TakeBool(t, "_accept", accept);
    // A tree without "_relation" leaves the present relation alone; one that has the key gets a
    // new object, even if the child is not a mapping and only defaults result.
    if (const Config* child = At(t, "_relation")) {
        relation = RefPtr<UserRelation>(new UserRelation);
        relation->ReadFromConfig(child);
    }
}

RefPtr<Config> FriendRequestResponseConfirmMsg::WriteToConfig() const
{
    RefPtr<Config> m = NewMapping();
    AddInt(m.Get(), "_senderUserID", senderUserId);
    AddInt(m.Get(), "_targetUserID", targetUserId);
    AddBool(m.Get(), "_accept", accept);
    if (relation) m->Set("_relation", relation->WriteToConfig().Get());
    return m;
}

void FriendRemoveResponse::ReadFromConfig(const Config* t) { TakeInt(t, "_removedUserID", removedUserId); }
RefPtr<Config> FriendRemoveResponse::WriteToConfig() const
{
    RefPtr<Config> m = NewMapping();
    AddInt(m.Get(), "_removedUserID", removedUserId);
    return m;
}

// --- rewards and session restrictions ----------------------------------------------

void RewardGetListMsg::ReadFromConfig(const Config* t)
{
    TakeInt(t, "user_id", userId);
    TakeInt(t, "game_id", gameId);
}

RefPtr<Config> RewardGetListMsg::WriteToConfig() const
{
    RefPtr<Config> m = NewMapping();
    AddInt(m.Get(), "user_id", userId);
    AddInt(m.Get(), "game_id", gameId);
    return m;
}

void RewardGetListResponse::ReadFromConfig(const Config* t)
{
    if (const auto* list = ListAt(t, "reward_list"))
        for (const Config* item : list->GetItems()) {
            // Starts from defaults for each item, since the Take helpers skip missing keys;
            // otherwise one reward's amount could pass to the next.
            RewardEntry reward;
            TakeText(item, "id", reward.id);
            TakeInt(item, "amount", reward.amount);
            TakeInt64(item, "last_change", reward.lastChange);
            rewards.push_back(reward);
        }
}

RefPtr<Config> RewardGetListResponse::WriteToConfig() const
{
    RefPtr<Config> m = NewMapping();
    RefPtr<Config> list(new Vesk::ConfigSequence);
    for (const RewardEntry& reward : rewards) {
        RefPtr<Config> item = NewMapping();
        AddText(item.Get(), "id", reward.id);
        AddInt(item.Get(), "amount", reward.amount);
        AddInt64Text(item.Get(), "last_change", reward.lastChange);
        list->Append(item.Get());
    }
    m->Set("reward_list", list.Get());
    return m;
}

void RewardWriteMsg::ReadFromConfig(const Config* t)
{
    if (!IsMap(t)) return;
    TakeInt(t, "user_id", userId);
    TakeInt(t, "game_id", gameId);
    TakeText(t, "reward_id", rewardId);
    // A mapping without "amount" means one unit, not the field's initial 0. The early return above
    // keeps a tree that is not a mapping from having this effect.
    amount = 1;
    TakeInt(t, "amount", amount);
}

RefPtr<Config> RewardWriteMsg::WriteToConfig() const
{
    RefPtr<Config> m = NewMapping();
    AddInt(m.Get(), "user_id", userId);
    AddInt(m.Get(), "game_id", gameId);
    AddText(m.Get(), "reward_id", rewardId);
    AddInt(m.Get(), "amount", amount);
    return m;
}

void AskSessionsRestrictionsMsg::ReadFromConfig(const Config* t) { TakeInt(t, "user_id", userId); }

RefPtr<Config> AskSessionsRestrictionsMsg::WriteToConfig() const
{
    RefPtr<Config> m = NewMapping();
    AddInt(m.Get(), "user_id", userId);
    return m;
}

RefPtr<Config> SessionRestriction::WriteToConfig() const
{
    RefPtr<Config> m = NewMapping();
    AddInt(m.Get(), "unlocked_count", unlockedCount);
    AddInt64Text(m.Get(), "last_unlock", lastUnlock);
    AddInt(m.Get(), "time_interval", timeInterval);
    AddInt(m.Get(), "amount_to_unlock", amountToUnlock);
    AddInt(m.Get(), "max_unlocked", maxUnlocked);
    AddInt(m.Get(), "session_type", sessionType);
    return m;
}

void SessionRestriction::ReadFromConfig(const Config* t)
{
    TakeInt(t, "unlocked_count", unlockedCount);
    TakeInt64(t, "last_unlock", lastUnlock);
    TakeInt(t, "time_interval", timeInterval);
    TakeInt(t, "amount_to_unlock", amountToUnlock);
    TakeInt(t, "max_unlocked", maxUnlocked);
    TakeInt(t, "session_type", sessionType);
}

void SessionsRestrictionsListMsg::ReadFromConfig(const Config* t)
{
    TakeInt(t, "user_id", userId);
    // Cleared whatever the tree looks like, so a missing "restrictions" key results in an empty
    // map.
    restrictions.clear();
    if (const auto* list = ListAt(t, "restrictions"))
        for (const Config* item : list->GetItems()) {
            SessionRestriction restriction;
            restriction.ReadFromConfig(item);
            // The session type inside the record becomes the map key. If two items share a type
            // the later one replaces the earlier, and an item without "session_type" goes under 0.
            restrictions[restriction.sessionType] = restriction;
        }
}

RefPtr<Config> SessionsRestrictionsListMsg::WriteToConfig() const
{
    RefPtr<Config> m = NewMapping();
    AddInt(m.Get(), "user_id", userId);
    RefPtr<Config> list(new Vesk::ConfigSequence);
    // The map key itself is not sent, so it has to equal the record's sessionType: one stored
    // under 2 with sessionType 3 would be read back under 3.
    for (const auto& [type, restriction] : restrictions) list->Append(restriction.WriteToConfig().Get());
    m->Set("restrictions", list.Get());
    return m;
}

// --- registration ----------------------------------------------------------------------

void RegisterSocialMessages(Vesk::MessageFactory& f)
{
    using F = Vesk::MessageFactory;
    // Each line pairs a type name with the function that makes an empty message of that class,
    // ready for ReadFromConfig. A new message class needs its own line here as well as its name
    // constant, and a mismatched pair would build the wrong class for the name.
    f.Register(kPuppetMasterMsgTypeName, &F::Make<PuppetMasterMsg>);
    f.Register(kRequestChangedAchievementsTypeName, &F::Make<RequestChangedAchievements>);
    f.Register(kSynchronizeAchievementsMsgTypeName, &F::Make<SynchronizeAchievementsMsg>);
    f.Register(kAchievementProgressMsgTypeName, &F::Make<AchievementProgressMsg>);
    f.Register(kAskProfilesListTypeName, &F::Make<AskProfilesList>);
    f.Register(kServerProfilesListMsgTypeName, &F::Make<ServerProfilesListMsg>);
    f.Register(kAskDownloadProfileMsgTypeName, &F::Make<AskDownloadProfileMsg>);
    f.Register(kDownloadProfileMsgTypeName, &F::Make<DownloadProfileMsg>);
    f.Register(kUploadProfileMsgTypeName, &F::Make<UploadProfileMsg>);
    f.Register(kUploadProfileAckTypeName, &F::Make<UploadProfileAck>);
    f.Register(kAskRelationListMsgTypeName, &F::Make<AskRelationListMsg>);
    f.Register(kSetRelationsSeenMsgTypeName, &F::Make<SetRelationsSeenMsg>);
    f.Register(kRelationsListMsgTypeName, &F::Make<RelationsListMsg>);
    f.Register(kFriendRequestMsgTypeName, &F::Make<FriendRequestMsg>);
    f.Register(kIncomingFriendRequestMsgTypeName, &F::Make<IncomingFriendRequestMsg>);
    f.Register(kFriendRequestResponseMsgTypeName, &F::Make<FriendRequestResponseMsg>);
    f.Register(kFriendRequestResponseConfirmMsgTypeName, &F::Make<FriendRequestResponseConfirmMsg>);
    f.Register(kFriendRemoveMsgTypeName, &F::Make<FriendRemoveMsg>);
    f.Register(kFriendRemoveResponseTypeName, &F::Make<FriendRemoveResponse>);
    f.Register(kIgnoreUserMsgTypeName, &F::Make<IgnoreUserMsg>);
    f.Register(kUnignoreUserMsgTypeName, &F::Make<UnignoreUserMsg>);
    f.Register(kRewardWriteMsgTypeName, &F::Make<RewardWriteMsg>);
    f.Register(kRewardGetListMsgTypeName, &F::Make<RewardGetListMsg>);
    f.Register(kRewardGetListResponseTypeName, &F::Make<RewardGetListResponse>);
    f.Register(kAskSessionsRestrictionsMsgTypeName, &F::Make<AskSessionsRestrictionsMsg>);
    f.Register(kSessionsRestrictionsListMsgTypeName, &F::Make<SessionsRestrictionsListMsg>);
}

}  // namespace Duv
