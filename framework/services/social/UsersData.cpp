/*
 * Keeps one account object per user id in a directory and turns an account into a status line.
 * Session lists from the lobby only add users who are not there yet, while a mapping passed to
 * AddOrUpdateUser also refreshes the account. Relation records reach the same directory through a
 * free function and a file-wide pointer to the newest instance. The text functions work on an
 * account or a time alone and need no instance.
 */
#include "framework/services/social/UsersData.h"

#include <ctime>

#include "framework/lobby/LobbyMessages.h"
#include "framework/lobby/SocialMessages.h"

namespace Duv {

const char kUsersDataTypeName[] = "UsersData";

namespace {

// Not owned: the constructor sets it, and the destructor clears it if it still points to that
// instance.
UsersData* g_shared = nullptr;

// Reads g_shared at each call, so it follows a newer instance and yields null once the pointer is
// cleared.
Vesk::RefPtr<Vesk::OnlineAccount> SharedAccountOf(const Vesk::Config* form)
{
    return g_shared ? g_shared->AddOrUpdateUser(form) : nullptr;
}

Vesk::String Text(const Vesk::StringManager* table, const char* key)
{
    return table ? table->GetString(key) : Vesk::String(key);
}

// Without a table the bare key comes back and the number is lost.
Vesk::String Text(const Vesk::StringManager* table, const char* key, int n)
{
    return table ? table->GetString(key, n) : Vesk::String(key);
}

}  // namespace

UsersData::UsersData(LobbyUsersDirectory* users, int32_t gameId)
    : m_users(users ? users : new LobbyUsersDirectory), m_gameId(gameId)
{
    g_shared = this;
    SetRelationAccountSource(&SharedAccountOf);
}

UsersData::~UsersData()
{
    // If a second instance was made meanwhile, the pointer is already its own, and destroying the
    // first must not unhook it.
    if (g_shared == this) {
        g_shared = nullptr;
        SetRelationAccountSource(nullptr);
    }
}

UsersData* UsersData::GetShared() { return g_shared; }

bool UsersData::IsKindOf(const char* typeName) const
{
    // Type names are compared by address, so callers must pass the constant itself, not equal
    // text.
    return typeName == kUsersDataTypeName || SocialService::IsKindOf(typeName);
}

std::vector<std::pair<const char*, int>> UsersData::ListenedMessages() const
{
    return {{kLobbyGetListResponseTypeName, 2}};
}

bool UsersData::OnNetMessage(Vesk::NetMessage* message)
{
    // The kind check has to come before the static_cast, which verifies nothing itself.
    if (!message || !message->IsKindOf(kLobbyGetListResponseTypeName)) return false;
    OnLobbyGetListResponse(*static_cast<LobbyGetListResponse*>(message));
    return false;
}

void UsersData::OnLobbyGetListResponse(const LobbyGetListResponse& lists)
{
    // The order matters for a user in several lists: the first entry met is kept, so an open
    // session's data wins over a finished one's.
    for (const Vesk::RefPtr<Vesk::Config>& list : {lists.openSessions, lists.runningSessions, lists.finishedSessions})
        AddUsersFromSessions(list.Get());
}

Vesk::RefPtr<Vesk::OnlineAccount> UsersData::FindUser(int32_t userId) const { return m_users->Find(userId); }

Vesk::RefPtr<Vesk::OnlineAccount> UsersData::AddOrUpdateUser(const Vesk::Config* mapping)
{
    return m_users->GetOrCreateAccount(mapping);
}

void UsersData::AddUsersFromSessions(const Vesk::Config* sessions)
{
    if (!sessions || !sessions->IsSequence()) return;
    for (const Vesk::RefPtr<Vesk::Config>& session : sessions->GetItems()) {
        // A null or malformed session is skipped alone; the rest are still read.
        const Vesk::Config* users = session && session->IsMapping() ? session->Get("users") : nullptr;
        if (!users || !users->IsSequence()) continue;
        for (const Vesk::RefPtr<Vesk::Config>& user : users->GetItems()) m_users->AddIfMissing(user.Get());
    }
}

Vesk::String UsersData::GetStatusText(int32_t userId, const Vesk::StringManager* table) const
{
    const Vesk::OnlineAccount* account = m_users->Find(userId);
    return account ? DescribeUserStatus(*account, m_gameId, table) : Vesk::String();
}

const char* GetMakerGameNameKey(int32_t gameId)
{
    switch (gameId) {
    case 1: return "embermark_app_name";
    case 2: return "brimholt_app_name";
    case 3: return "tidewright_app_name";
    default: return "";
    }
}

Vesk::String DescribeUserStatus(const Vesk::OnlineAccount& account, int32_t gameId, const Vesk::StringManager* table)
{
    // Tested before the game id, so an offline account shows its last login whichever game it
    // carries.
    if (account.onlineStatus == Vesk::kOnlineOffline)
        return Text(table, "status_last_online") + FormatTimeAgo(account.lastLoginTime, table);
    if (account.gameId == gameId) {
        switch (account.onlineStatus) {
        case Vesk::kOnlineInLobby: return Text(table, "status_lobby");
        case Vesk::kOnlineInSession: return Text(table, "status_in_session");
        case Vesk::kOnlineInGame: return Text(table, "status_menu");
        default: return Vesk::String();
        }
    }
    Vesk::String text = Text(table, "status_now_playing");
    // An unknown game id gives an empty key, and the line then ends after the "now playing" text.
    if (const char* key = GetMakerGameNameKey(account.gameId); *key) text += Text(table, key);
    return text;
}

Vesk::String FormatTimeAgo(int64_t timeMs, const Vesk::StringManager* table, int64_t nowMs)
{
    // Both instants are UTC: the difference is the true elapsed time, and the
    // date is the UTC calendar's (the local zone moves neither).
    const int64_t seconds = timeMs / 1000;
    // Both times are cut to whole seconds first: 1999 ms seen at 2000 ms counts as 1 second.
    const int64_t d = nowMs / 1000 - seconds;
    if (d >= 2551393 && d <= 31535999) {
        static const char* const kMonths[12] = {
            "january_short", "february_short", "march_short",     "april_short",   "may_short",      "june_short",
            "july_short",    "august_short",   "september_short", "october_short", "november_short", "december_short"};
        // gmtime_r fills the caller's own struct; gmtime's shared buffer would let the second call
        // overwrite the first.
        std::tm date{}, today{};
        const std::time_t at = std::time_t(seconds), now = std::time_t(nowMs / 1000);
        gmtime_r(&at, &date);
        gmtime_r(&now, &today);
        Vesk::String text = Vesk::String::Format("%d. ", date.tm_mday) + Text(table, kMonths[date.tm_mon]);
        // tm_year counts from 1900. A 20 December login seen on 25 January is 36 days old and
        // shows its year.
        if (date.tm_year != today.tm_year) text += Vesk::String::Format(" %d", date.tm_year + 1900);
        // The leading space parts the date from the text DescribeUserStatus puts before it.
        return Vesk::String(" ") + text;
    }
    // Must precede the next test, which a negative difference would also pass.
    if (d < 0) return Text(table, "at_unknown_time");
    if (d < 60) return Text(table, "less_than_minute");
    if (d <= 3599) return Text(table, "minutes_ago", int(d / 60));
    if (d <= 86399) return Text(table, "hours_ago", int(d / 3600));
    // Division drops the remainder: 2551391 seconds give 29 days.
    if (d <= 2551391) return Text(table, "days_ago", int(d / 86400));
    return Text(table, "more_than_month");
}

Vesk::String FormatTimeAgo(int64_t timeMs, const Vesk::StringManager* table)
{
    return FormatTimeAgo(timeMs, table, LobbyNowSeconds() * 1000);
}

}  // namespace Duv
