#include "framework/lobby/LobbyMessages.h"

#include <cinttypes>
#include <cstdio>

#include "platform/s3eTimer.h"

namespace Duv {

const char kLobbyMsgTypeName[] = "DUV_LobbyMsg";
const char kLobbyRequestTypeName[] = "DUV_LobbyRequest";
const char kLobbySessionRequestTypeName[] = "DUV_LobbySessionRequest";
const char kLobbySessionUpdateTypeName[] = "DUV_LobbySessionUpdate";
const char kLobbyUserUpdateTypeName[] = "DUV_LobbyUserUpdate";
const char kLobbyUserSessionUpdateTypeName[] = "DUV_LobbyUserSessionUpdate";
const char kLobbyGetListRequestTypeName[] = "DUV_LobbyGetListRequest";
const char kLobbyCreateSessionRequestTypeName[] = "DUV_LobbyCreateSessionRequest";
const char kLobbyJoinSessionRequestTypeName[] = "DUV_LobbyJoinSessionRequest";
const char kLobbyLeaveSessionRequestTypeName[] = "DUV_LobbyLeaveSessionRequest";
const char kLobbyCancelSessionRequestTypeName[] = "DUV_LobbyCancelSessionRequest";
const char kLobbyStartSessionRequestTypeName[] = "DUV_LobbyStartSessionRequest";
const char kLobbyKickUserRequestTypeName[] = "DUV_LobbyKickUserRequest";
const char kLobbyMoveToSlotRequestTypeName[] = "DUV_LobbyMoveToSlotRequest";
const char kLobbyDropSessionRequestTypeName[] = "DUV_LobbyDropSessionRequest";
const char kLobbyLoadSessionRequestTypeName[] = "DUV_LobbyLoadSessionRequest";
const char kLobbyGetListResponseTypeName[] = "DUV_LobbyGetListResponse";
const char kLobbyNumbersUpdateTypeName[] = "DUV_LobbyNumbersUpdate";
const char kLobbyNewSessionUpdateTypeName[] = "DUV_LobbyNewSessionUpdate";
const char kLobbySettingsUpdateTypeName[] = "DUV_LobbySettingsUpdate";
const char kLobbyStatusUpdateTypeName[] = "DUV_LobbyStatusUpdate";
const char kLobbyChatUpdateTypeName[] = "DUV_LobbyChatUpdate";
const char kLobbyStartTurnUpdateTypeName[] = "DUV_LobbyStartTurnUpdate";
const char kLobbyEndTurnUpdateTypeName[] = "DUV_LobbyEndTurnUpdate";
const char kLobbyRemoveSessionUpdateTypeName[] = "DUV_LobbyRemoveSessionUpdate";
const char kLobbyDecisionUpdateTypeName[] = "DUV_LobbyDecisionUpdate";
const char kLobbyStartUpdateTypeName[] = "DUV_LobbyStartUpdate";
const char kLobbyChangeOwnerTypeName[] = "DUV_LobbyChangeOwner";
const char kLobbyUserStatusUpdateTypeName[] = "DUV_LobbyUserStatusUpdate";
const char kLobbyUserRankUpdateTypeName[] = "DUV_LobbyUserRankUpdate";
const char kLobbyUserAvatarUpdateTypeName[] = "DUV_LobbyUserAvatarUpdate";
const char kLobbyUserLoginUpdateTypeName[] = "DUV_LobbyUserLoginUpdate";
const char kLobbyUserSexUpdateTypeName[] = "DUV_LobbyUserSexUpdate";
const char kLobbyUserColorUpdateTypeName[] = "DUV_LobbyUserColorUpdate";
const char kLobbyUserJoinUpdateTypeName[] = "DUV_LobbyUserJoinUpdate";
const char kLobbyUserLeftUpdateTypeName[] = "DUV_LobbyUserLeftUpdate";
const char kLobbyUserLeftGameUpdateTypeName[] = "DUV_LobbyUserLeftGameUpdate";
const char kLobbySessionExpiredUpdateTypeName[] = "DUV_LobbySessionExpiredUpdate";
const char kLobbyUserChangeSlotUpdateTypeName[] = "DUV_LobbyUserChangeSlotUpdate";
const char kLobbyUserUnseenChatMsgsUpdateTypeName[] = "DUV_LobbyUserUnseenChatMsgsUpdate";
const char kSetIngameChatSeenMsgTypeName[] = "DUV_SetIngameChatSeenMsg";

namespace {

using Vesk::Config;
using Vesk::ConfigScalar;
using Vesk::RefPtr;

// A mapping key written only when the mapping does not hold it yet.
void AddInt(Config* m, const char* key, int32_t value)
{
    if (!m->Has(key)) m->Set(key, new ConfigScalar(int(value)));
}
void AddBool(Config* m, const char* key, bool value)
{
    if (!m->Has(key)) m->Set(key, new ConfigScalar(value));
}
void AddText(Config* m, const char* key, const Vesk::String& value)
{
    if (!m->Has(key)) m->Set(key, new ConfigScalar(value));
}
void AddInt64(Config* m, const char* key, int64_t value)
{
    if (!m->Has(key)) m->Set(key, new ConfigScalar((long long)value));
}
Vesk::String DecimalText(int64_t value)
{
    char text[24];
    std::snprintf(text, sizeof(text), "%" PRId64, value);
    return Vesk::String(text);
}
void AddInt64Text(Config* m, const char* key, int64_t value)
{
    if (!m->Has(key)) m->Set(key, new ConfigScalar(DecimalText(value)));
}
void PutTree(Config* m, const char* key, const RefPtr<Config>& tree)
{
    if (tree) m->Set(key, tree.Get());
}

const Config* ScalarAt(const Config* source, const char* key)
{
    // Get answers the mapping itself for a missing key.
    const Config* child = source->GetRef(key).Get();
    return child && child->IsScalar() ? child : nullptr;
}
// Always read: the default when missing or not a scalar.
int32_t AlwaysInt(const Config* source, const char* key, int32_t fallback)
{
    const Config* scalar = ScalarAt(source, key);
    return scalar ? scalar->AsInt() : fallback;
}
bool AlwaysBool(const Config* source, const char* key, bool fallback)
{
    const Config* scalar = ScalarAt(source, key);
    return scalar ? scalar->AsBool() : fallback;
}
int64_t AlwaysInt64(const Config* source, const char* key, int64_t fallback)
{
    const Config* scalar = ScalarAt(source, key);
    return scalar ? scalar->AsInt64() : fallback;
}
Vesk::String AlwaysText(const Config* source, const char* key, const char* fallback)
{
    const Config* scalar = ScalarAt(source, key);
    return scalar ? scalar->AsString() : Vesk::String(fallback);
}
// Read only when present; a key without a scalar reads as 0 / empty.
void IfInt(const Config* source, const char* key, int32_t& field)
{
    if (source->Has(key)) field = AlwaysInt(source, key, 0);
}
void IfInt8(const Config* source, const char* key, int8_t& field)
{
    if (source->Has(key)) field = int8_t(uint8_t(AlwaysInt(source, key, 0) & 0xFF));
}
void IfInt64(const Config* source, const char* key, int64_t& field)
{
    if (source->Has(key)) field = AlwaysInt64(source, key, 0);
}
void IfText(const Config* source, const char* key, Vesk::String& field)
{
    if (source->Has(key)) field = AlwaysText(source, key, "");
}
// A tree read always takes what the key holds, null when it is missing.
RefPtr<Config> TreeAt(const Config* source, const char* key) { return source->GetRef(key); }
void IfTree(const Config* source, const char* key, RefPtr<Config>& field)
{
    if (source->Has(key)) field = source->GetRef(key);
}
void AppendInts(const Config* source, const char* key, std::vector<int32_t>& values)
{
    if (!source->HasSequence(key)) return;
    for (const Config* item : source->GetItemsOf(key)) values.push_back(item ? item->AsInt() : 0);
}
void AppendInt64s(const Config* source, const char* key, std::vector<int64_t>& values)
{
    if (!source->HasSequence(key)) return;
    for (const Config* item : source->GetItemsOf(key)) values.push_back(item ? item->AsInt64() : 0);
}
void PutInts(Config* m, const char* key, const std::vector<int32_t>& values)
{
    RefPtr<Config> list(new Vesk::ConfigSequence);
    for (int32_t v : values) list->Append(new ConfigScalar(int(v)));
    m->Set(key, list.Get());
}
void PutInt64Texts(Config* m, const char* key, const std::vector<int64_t>& values)
{
    RefPtr<Config> list(new Vesk::ConfigSequence);
    for (int64_t v : values) list->Append(new ConfigScalar(DecimalText(v)));
    m->Set(key, list.Get());
}

}  // namespace

// --- bases ---------------------------------------------------------------------------

LobbyMsg::LobbyMsg() : timestamp(int64_t(s3eTimerGetUTC())) {}

LobbyMsg::~LobbyMsg() = default;

void LobbyMsg::ReadFromConfig(const Config* tree)
{
    if (!tree || !tree->IsMapping()) return;
    source = RefPtr<Config>(const_cast<Config*>(tree));
    if (tree->Has("timestamp")) timestamp = AlwaysInt64(tree, "timestamp", timestamp);
}

RefPtr<Config> LobbyMsg::WriteToConfig() const
{
    RefPtr<Config> mapping(new Vesk::ConfigMapping);
    AddInt64Text(mapping.Get(), "timestamp", timestamp);
    return mapping;
}

void LobbySessionRequest::ReadFromConfig(const Config* tree)
{
    LobbyRequest::ReadFromConfig(tree);
    if (source) sessionId = AlwaysInt(source.Get(), "session_id", -1);
}

RefPtr<Config> LobbySessionRequest::WriteToConfig() const
{
    RefPtr<Config> m = LobbyRequest::WriteToConfig();
    AddInt(m.Get(), "session_id", sessionId);
    return m;
}

void LobbySessionUpdate::ReadFromConfig(const Config* tree)
{
    LobbyMsg::ReadFromConfig(tree);
    if (source) IfInt(source.Get(), "sessionID", sessionId);
}

RefPtr<Config> LobbySessionUpdate::WriteToConfig() const
{
    RefPtr<Config> m = LobbyMsg::WriteToConfig();
    AddInt(m.Get(), "sessionID", sessionId);
    return m;
}

void LobbyUserUpdate::ReadFromConfig(const Config* tree)
{
    LobbyMsg::ReadFromConfig(tree);
    if (source) IfInt(source.Get(), "userID", userId);
}

RefPtr<Config> LobbyUserUpdate::WriteToConfig() const
{
    RefPtr<Config> m = LobbyMsg::WriteToConfig();
    AddInt(m.Get(), "userID", userId);
    return m;
}

void LobbyUserSessionUpdate::ReadFromConfig(const Config* tree)
{
    LobbyUserUpdate::ReadFromConfig(tree);
    if (source) IfInt(source.Get(), "sessionID", sessionId);
}

RefPtr<Config> LobbyUserSessionUpdate::WriteToConfig() const
{
    RefPtr<Config> m = LobbyUserUpdate::WriteToConfig();
    AddInt(m.Get(), "sessionID", sessionId);
    return m;
}

// --- requests ------------------------------------------------------------------------

void LobbyGetListRequest::ReadFromConfig(const Config* tree)
{
    LobbyRequest::ReadFromConfig(tree);
    if (!source) return;
    finishedLimit = AlwaysInt(source.Get(), "finished_limit", -1);
    finishedDayLimit = AlwaysInt(source.Get(), "finished_day_limit", -1);
}

RefPtr<Config> LobbyGetListRequest::WriteToConfig() const
{
    RefPtr<Config> m = LobbyRequest::WriteToConfig();
    AddInt(m.Get(), "finished_limit", finishedLimit);
    AddInt(m.Get(), "finished_day_limit", finishedDayLimit);
    return m;
}

void LobbyCreateSessionRequest::ReadFromConfig(const Config* tree)
{
    LobbyRequest::ReadFromConfig(tree);
    const Config* s = source.Get();
    if (!s) return;
    maxPlayers = AlwaysInt(s, "max_players", 4);
    name = AlwaysText(s, "name", "session");
    isLive = AlwaysBool(s, "is_live", false);
    settings = TreeAt(s, "settings");
    IfTree(s, "slots", slots);
    IfTree(s, "invites", invites);
    IfTree(s, "reservations", reservations);
    autostart = AlwaysBool(s, "autostart", false);
    firstTurnTime = AlwaysInt64(s, "first_turn_time", 31536000);
    timeReserve = AlwaysInt(s, "time_reserve", 31536000);
    minRank = AlwaysInt(s, "min_rank", 0);
    maxRank = AlwaysInt(s, "max_rank", 0);
    minRep = AlwaysInt(s, "min_rep", 0);
    maxRep = AlwaysInt(s, "max_rep", 0);
}

RefPtr<Config> LobbyCreateSessionRequest::WriteToConfig() const
{
    RefPtr<Config> m = LobbyRequest::WriteToConfig();
    Config* c = m.Get();
    AddInt(c, "max_players", maxPlayers);
    AddText(c, "name", name);
    AddBool(c, "is_live", isLive);
    PutTree(c, "settings", settings);
    PutTree(c, "slots", slots);
    PutTree(c, "invites", invites);
    PutTree(c, "reservations", reservations);
    AddBool(c, "autostart", autostart);
    AddInt64(c, "first_turn_time", firstTurnTime);
    AddInt(c, "time_reserve", timeReserve);
    AddInt(c, "min_rank", minRank);
    AddInt(c, "max_rank", maxRank);
    AddInt(c, "min_rep", minRep);
    AddInt(c, "max_rep", maxRep);
    return m;
}

void LobbyJoinSessionRequest::ReadFromConfig(const Config* tree)
{
    LobbySessionRequest::ReadFromConfig(tree);
    if (source) slotId = AlwaysInt(source.Get(), "slot_id", -1);
}

RefPtr<Config> LobbyJoinSessionRequest::WriteToConfig() const
{
    RefPtr<Config> m = LobbySessionRequest::WriteToConfig();
    AddInt(m.Get(), "slot_id", slotId);
    return m;
}

void LobbyKickUserRequest::ReadFromConfig(const Config* tree)
{
    LobbySessionRequest::ReadFromConfig(tree);
    if (source) kickedUser = AlwaysInt(source.Get(), "kicked_user", -1);
}

RefPtr<Config> LobbyKickUserRequest::WriteToConfig() const
{
    RefPtr<Config> m = LobbySessionRequest::WriteToConfig();
    AddInt(m.Get(), "kicked_user", kickedUser);
    return m;
}

void LobbyMoveToSlotRequest::ReadFromConfig(const Config* tree)
{
    LobbySessionRequest::ReadFromConfig(tree);
    if (!source) return;
    slotId = AlwaysInt(source.Get(), "slot_id", -1);
    movedUser = AlwaysInt(source.Get(), "moved_user", -1);
}

RefPtr<Config> LobbyMoveToSlotRequest::WriteToConfig() const
{
    RefPtr<Config> m = LobbySessionRequest::WriteToConfig();
    AddInt(m.Get(), "slot_id", slotId);
    AddInt(m.Get(), "moved_user", movedUser);
    return m;
}

// --- responses and session updates ---------------------------------------------------

void LobbyGetListResponse::ReadFromConfig(const Config* tree)
{
    LobbyMsg::ReadFromConfig(tree);
    const Config* s = source.Get();
    if (!s) return;
    if (const Config* lists = s->GetRef("session_list").Get()) {
        IfTree(lists, "open_sessions", openSessions);
        IfTree(lists, "running_sessions", runningSessions);
        IfTree(lists, "finished_sessions", finishedSessions);
    }
    if (s->Has("timestamp")) timestamp = AlwaysInt64(s, "timestamp", timestamp);
}

RefPtr<Config> LobbyGetListResponse::WriteToConfig() const
{
    RefPtr<Config> m = LobbyMsg::WriteToConfig();
    RefPtr<Config> lists(new Vesk::ConfigMapping);
    PutTree(lists.Get(), "open_sessions", openSessions);
    PutTree(lists.Get(), "running_sessions", runningSessions);
    PutTree(lists.Get(), "finished_sessions", finishedSessions);
    m->Set("session_list", lists.Get());
    return m;
}

void LobbyNumbersUpdate::ReadFromConfig(const Config* tree)
{
    LobbyMsg::ReadFromConfig(tree);
    if (!source) return;
    usersOnline = AlwaysInt(source.Get(), "users_online", 0);
    runningSessions = AlwaysInt(source.Get(), "running_sessions", 0);
}

RefPtr<Config> LobbyNumbersUpdate::WriteToConfig() const
{
    RefPtr<Config> m = LobbyMsg::WriteToConfig();
    AddInt(m.Get(), "users_online", usersOnline);
    AddInt(m.Get(), "running_sessions", runningSessions);
    return m;
}

void LobbyNewSessionUpdate::ReadFromConfig(const Config* tree)
{
    LobbySessionUpdate::ReadFromConfig(tree);
    if (!source) return;
    sessionConfig = TreeAt(source.Get(), "sess_config");
    IfInt8(source.Get(), "sess_type", sessionType);
}

RefPtr<Config> LobbyNewSessionUpdate::WriteToConfig() const
{
    RefPtr<Config> m = LobbySessionUpdate::WriteToConfig();
    AddInt(m.Get(), "sess_type", sessionType);
    PutTree(m.Get(), "sess_config", sessionConfig);
    return m;
}

void LobbySettingsUpdate::ReadFromConfig(const Config* tree)
{
    LobbySessionUpdate::ReadFromConfig(tree);
    if (source) settings = TreeAt(source.Get(), "settings");
}

RefPtr<Config> LobbySettingsUpdate::WriteToConfig() const
{
    RefPtr<Config> m = LobbySessionUpdate::WriteToConfig();
    PutTree(m.Get(), "settings", settings);
    return m;
}

void LobbyStatusUpdate::ReadFromConfig(const Config* tree)
{
    LobbySessionUpdate::ReadFromConfig(tree);
    if (source) IfInt(source.Get(), "status", status);
}

RefPtr<Config> LobbyStatusUpdate::WriteToConfig() const
{
    RefPtr<Config> m = LobbySessionUpdate::WriteToConfig();
    AddInt(m.Get(), "status", status);
    return m;
}

void LobbyChatUpdate::ReadFromConfig(const Config* tree)
{
    LobbySessionUpdate::ReadFromConfig(tree);
    if (source) IfInt(source.Get(), "chat_count", chatCount);
}

RefPtr<Config> LobbyChatUpdate::WriteToConfig() const
{
    RefPtr<Config> m = LobbySessionUpdate::WriteToConfig();
    AddInt(m.Get(), "chat_count", chatCount);
    return m;
}

void LobbyStartTurnUpdate::ReadFromConfig(const Config* tree)
{
    LobbySessionUpdate::ReadFromConfig(tree);
    if (!source) return;
    AppendInts(source.Get(), "users", users);
    AppendInt64s(source.Get(), "timeouts", timeouts);
    AppendInt64s(source.Get(), "reserves", reserves);
}

RefPtr<Config> LobbyStartTurnUpdate::WriteToConfig() const
{
    RefPtr<Config> m = LobbySessionUpdate::WriteToConfig();
    PutInts(m.Get(), "users", users);
    if (!timeouts.empty()) PutInt64Texts(m.Get(), "timeouts", timeouts);
    if (!reserves.empty()) PutInt64Texts(m.Get(), "reserves", reserves);
    return m;
}

void LobbyEndTurnUpdate::ReadFromConfig(const Config* tree)
{
    LobbySessionUpdate::ReadFromConfig(tree);
    if (source) AppendInts(source.Get(), "users", users);
}

RefPtr<Config> LobbyEndTurnUpdate::WriteToConfig() const
{
    RefPtr<Config> m = LobbySessionUpdate::WriteToConfig();
    PutInts(m.Get(), "users", users);
    return m;
}

void LobbyDecisionUpdate::ReadFromConfig(const Config* tree)
{
    LobbySessionUpdate::ReadFromConfig(tree);
    if (source) IfInt64(source.Get(), "decision_time", decisionTime);
}

RefPtr<Config> LobbyDecisionUpdate::WriteToConfig() const
{
    RefPtr<Config> m = LobbySessionUpdate::WriteToConfig();
    AddInt64Text(m.Get(), "decision_time", decisionTime);
    return m;
}

void LobbyStartUpdate::ReadFromConfig(const Config* tree)
{
    LobbySessionUpdate::ReadFromConfig(tree);
    if (source) slots = TreeAt(source.Get(), "slots");
}

RefPtr<Config> LobbyStartUpdate::WriteToConfig() const
{
    RefPtr<Config> m = LobbySessionUpdate::WriteToConfig();
    PutTree(m.Get(), "slots", slots);
    return m;
}

void LobbyChangeOwner::ReadFromConfig(const Config* tree)
{
    LobbySessionUpdate::ReadFromConfig(tree);
    if (source) ownerId = AlwaysInt(source.Get(), "oID", -1);
}

RefPtr<Config> LobbyChangeOwner::WriteToConfig() const
{
    RefPtr<Config> m = LobbySessionUpdate::WriteToConfig();
    AddInt(m.Get(), "oID", ownerId);
    return m;
}

// --- user updates --------------------------------------------------------------------

void LobbyUserStatusUpdate::ReadFromConfig(const Config* tree)
{
    LobbyUserUpdate::ReadFromConfig(tree);
    if (!source) return;
    IfInt8(source.Get(), "state", state);
    IfInt(source.Get(), "gameID", gameId);
    onlineSessionId = AlwaysInt(source.Get(), "online_session_id", -1);
}

RefPtr<Config> LobbyUserStatusUpdate::WriteToConfig() const
{
    RefPtr<Config> m = LobbyUserUpdate::WriteToConfig();
    AddInt(m.Get(), "state", state);
    AddInt(m.Get(), "gameID", gameId);
    AddInt(m.Get(), "online_session_id", onlineSessionId);
    return m;
}

void LobbyUserRankUpdate::ReadFromConfig(const Config* tree)
{
    LobbyUserUpdate::ReadFromConfig(tree);
    if (!source) return;
    rank = AlwaysInt(source.Get(), "rank", 1);
    rankScore = AlwaysInt(source.Get(), "rank_score", 0);
    scoreToNextRank = AlwaysInt(source.Get(), "score_to_next_rank", 0);
}

RefPtr<Config> LobbyUserRankUpdate::WriteToConfig() const
{
    RefPtr<Config> m = LobbyUserUpdate::WriteToConfig();
    AddInt(m.Get(), "rank", rank);
    AddInt(m.Get(), "rank_score", rankScore);
    AddInt(m.Get(), "score_to_next_rank", scoreToNextRank);
    return m;
}

void LobbyUserAvatarUpdate::ReadFromConfig(const Config* tree)
{
    LobbyUserUpdate::ReadFromConfig(tree);
    if (source) IfText(source.Get(), "avatar", avatar);
}

RefPtr<Config> LobbyUserAvatarUpdate::WriteToConfig() const
{
    RefPtr<Config> m = LobbyUserUpdate::WriteToConfig();
    AddText(m.Get(), "avatar", avatar);
    return m;
}

void LobbyUserLoginUpdate::ReadFromConfig(const Config* tree)
{
    LobbyUserUpdate::ReadFromConfig(tree);
    if (source) IfText(source.Get(), "login", login);
}

RefPtr<Config> LobbyUserLoginUpdate::WriteToConfig() const
{
    RefPtr<Config> m = LobbyUserUpdate::WriteToConfig();
    AddText(m.Get(), "login", login);
    return m;
}

void LobbyUserSexUpdate::ReadFromConfig(const Config* tree)
{
    LobbyUserUpdate::ReadFromConfig(tree);
    if (source) IfText(source.Get(), "sex", sex);
}

RefPtr<Config> LobbyUserSexUpdate::WriteToConfig() const
{
    RefPtr<Config> m = LobbyUserUpdate::WriteToConfig();
    AddText(m.Get(), "sex", sex);
    return m;
}

void LobbyUserColorUpdate::ReadFromConfig(const Config* tree)
{
    LobbyUserUpdate::ReadFromConfig(tree);
    if (source) IfInt(source.Get(), "color", color);
}

RefPtr<Config> LobbyUserColorUpdate::WriteToConfig() const
{
    RefPtr<Config> m = LobbyUserUpdate::WriteToConfig();
    AddInt(m.Get(), "color", color);
    return m;
}

void LobbyUserJoinUpdate::ReadFromConfig(const Config* tree)
{
    LobbyUserSessionUpdate::ReadFromConfig(tree);
    if (!source) return;
    slotId = AlwaysInt(source.Get(), "slotID", -1);
    IfTree(source.Get(), "lobby_user", lobbyUser);
}

RefPtr<Config> LobbyUserJoinUpdate::WriteToConfig() const
{
    RefPtr<Config> m = LobbyUserSessionUpdate::WriteToConfig();
    AddInt(m.Get(), "slotID", slotId);
    PutTree(m.Get(), "lobby_user", lobbyUser);
    return m;
}

void LobbyUserChangeSlotUpdate::ReadFromConfig(const Config* tree)
{
    LobbyUserSessionUpdate::ReadFromConfig(tree);
    if (source) slotId = AlwaysInt(source.Get(), "slotID", -1);
}

RefPtr<Config> LobbyUserChangeSlotUpdate::WriteToConfig() const
{
    RefPtr<Config> m = LobbyUserSessionUpdate::WriteToConfig();
    AddInt(m.Get(), "slotID", slotId);
    return m;
}

void LobbyUserUnseenChatMsgsUpdate::ReadFromConfig(const Config* tree)
{
    LobbyUserSessionUpdate::ReadFromConfig(tree);
    if (source) unseenCount = AlwaysInt(source.Get(), "_unseenChatMsgsCount", -1);
}

RefPtr<Config> LobbyUserUnseenChatMsgsUpdate::WriteToConfig() const
{
    RefPtr<Config> m = LobbyUserSessionUpdate::WriteToConfig();
    AddInt(m.Get(), "_unseenChatMsgsCount", unseenCount);
    return m;
}

void SetIngameChatSeenMsg::ReadFromConfig(const Config* tree)
{
    LobbyMsg::ReadFromConfig(tree);
    if (source) sessionId = AlwaysInt(source.Get(), "_sessionID", -1);
}

RefPtr<Config> SetIngameChatSeenMsg::WriteToConfig() const
{
    RefPtr<Config> m = LobbyMsg::WriteToConfig();
    AddInt(m.Get(), "_sessionID", sessionId);
    return m;
}

}  // namespace Duv
