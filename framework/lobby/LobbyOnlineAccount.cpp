/*
 * Keeps one shared account per user id, runs the turn clocks of a user in a session, and ranks
 * sessions for the lists. A clock is an amount plus the second it starts from, and the remaining
 * time is worked out on request, so nothing has to tick. The running-list comparator reads those
 * clocks to put the most pressing turns first. On-turn state and decision time must be set before
 * the reserve, whose start depends on both.
 */
#include "framework/lobby/LobbyOnlineAccount.h"

#include <algorithm>
#include <cstdint>

#include "framework/lobby/MultiplayerSession.h"
#include "platform/s3eTimer.h"

namespace Duv {

const char kLobbyOnlineAccountTypeName[] = "LobbyOnlineAccount";

namespace {
// Null selects the platform timer, so passing null to SetLobbyClockForTests restores real time.
int64_t (*g_clock)() = nullptr;
}

// The timer gives milliseconds; the integer division drops the fraction, so 1999 becomes 1.
int64_t LobbyNowSeconds() { return g_clock ? g_clock() : int64_t(s3eTimerGetUTC()) / 1000; }

void SetLobbyClockForTests(int64_t (*clock)()) { g_clock = clock; }

// --- directory ------------------------------------------------------------------------

Vesk::RefPtr<Vesk::OnlineAccount> LobbyUsersDirectory::GetOrCreateAccount(const Vesk::Config* data)
{
    if (!data || !data->IsMapping() || !data->Has("userID")) return nullptr;
    const int32_t userId = data->GetInt("userID", 0);
    // The reference is to the map's own entry, which indexing creates as null for a new id.
    // Assigning through it registers the account.
    Vesk::RefPtr<Vesk::OnlineAccount>& account = m_accounts[userId];
    if (!account) account = Vesk::RefPtr<Vesk::OnlineAccount>(new Vesk::OnlineAccount);
    account->ReadPublicConfig(data);
    return account;
}

LobbyUsersDirectory::~LobbyUsersDirectory() = default;

Vesk::RefPtr<Vesk::OnlineAccount> LobbyUsersDirectory::AddIfMissing(const Vesk::Config* data)
{
    if (!data || !data->IsMapping()) return nullptr;
    // A known account keeps its fields, even when the data is newer.
    Vesk::RefPtr<Vesk::OnlineAccount>& account = m_accounts[data->GetInt("userID", 0)];
    if (!account) account = Vesk::RefPtr<Vesk::OnlineAccount>(new Vesk::OnlineAccount(data));
    return account;
}

// The pointer is borrowed; the directory's entry keeps the account alive.
Vesk::OnlineAccount* LobbyUsersDirectory::Find(int32_t userId) const
{
    auto found = m_accounts.find(userId);
    return found == m_accounts.end() ? nullptr : found->second.Get();
}

// --- user -----------------------------------------------------------------------------

LobbyOnlineAccount::~LobbyOnlineAccount() = default;

LobbyOnlineAccount::LobbyOnlineAccount(const Vesk::Config* data, LobbyUsersDirectory* users)
{
    // Without a mapping the members keep their declared defaults. The same holds below for any key
    // that is absent, so replacementFor stays -1.
    if (!data || !data->IsMapping()) return;
    if (data->Has("userID")) {
        if (users) {
            account = users->GetOrCreateAccount(data);
        } else {
            account = Vesk::RefPtr<Vesk::OnlineAccount>(new Vesk::OnlineAccount);
            account->ReadPublicConfig(data);
        }
    }
    // On turn and the decision time first: a user on turn starts the
    // reserve only after the decision time.
    if (data->Has("on_turn")) onTurn = data->GetBool("on_turn", false);
    if (data->Has("timeout_in_seconds")) SetDecisionTime(data->GetInt64("timeout_in_seconds", 0));
    if (data->Has("time_reserve")) SetTimeReserve(data->GetInt64("time_reserve", 0));
    if (data->Has("is_ai")) computerPlayer = data->GetBool("is_ai", false);
    if (data->Has("left_game")) leftGame = data->GetBool("left_game", false);
    if (data->Has("replacementFor")) replacementFor = data->GetInt("replacementFor", 0);
    // Presence alone counts; the slot's number is not kept.
    if (data->Has("slot")) hasSlot = true;
    if (data->Has("joined_at")) joinTime = data->GetInt64("joined_at", 0);
}

Vesk::String LobbyOnlineAccount::GetLogin() const { return account ? account->login : Vesk::String(); }

namespace {
// The server's times are taken as they come, however large: sums and
// differences with them stop at the ends of the range.
int64_t AddClamped(int64_t a, int64_t b)
{
    int64_t sum = 0;
    // A sum can overflow only when both signs agree, so the sign of b tells which end was passed.
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT64_MAX : INT64_MIN;
    return sum;
}

int64_t SubtractClamped(int64_t a, int64_t b)
{
    int64_t difference = 0;
    // Here the sign works the other way: taking away a positive b can only run off the low end.
    if (__builtin_sub_overflow(a, b, &difference)) return b > 0 ? INT64_MIN : INT64_MAX;
    return difference;
}
}  // namespace

void LobbyOnlineAccount::SetDecisionTime(int64_t seconds)
{
    decisionTime = seconds;
    decisionStamp = LobbyNowSeconds();
}

void LobbyOnlineAccount::SetTimeReserve(int64_t seconds)
{
    reserveStamp = -1;
    if (onTurn) {
        reserveStamp = LobbyNowSeconds();
        // With now at 1000 and a decision time of 30, the reserve starts at 1030. The full
        // decisionTime is added, not what is left of it, so call this right after SetDecisionTime.
        if (decisionTime > 0) reserveStamp = AddClamped(reserveStamp, decisionTime);
    }
    timeReserve = seconds;
}

int64_t LobbyOnlineAccount::GetRemainingDecisionTime() const
{
    // A negative stamp marks a stopped clock, whose stored value is already the remainder.
    if (decisionStamp < 0) return decisionTime;
    return std::max<int64_t>(0, SubtractClamped(decisionTime, LobbyNowSeconds() - decisionStamp));
}

int64_t LobbyOnlineAccount::GetRemainingTimeReserve() const
{
    const int64_t now = LobbyNowSeconds();
    // Until reserveStamp is reached the reserve is whole. A reserve of 100 starting at 1030 has 80
    // left at 1050.
    if (reserveStamp >= 0 && now >= reserveStamp)
        return std::max<int64_t>(0, SubtractClamped(timeReserve, now - reserveStamp));
    return timeReserve;
}

void LobbyOnlineAccount::FreezeClocks()
{
    // Each remainder is taken before its stamp is cleared; the other order would give back the
    // full stored amount.
    decisionTime = GetRemainingDecisionTime();
    decisionStamp = -1;
    timeReserve = GetRemainingTimeReserve();
    reserveStamp = -1;
}

// --- list order -----------------------------------------------------------------------

int32_t LobbyOpenedSessionsComparator::Score(const MultiplayerSession* s, int32_t u) const
{
    // Lower scores come first, and the first matching test wins, so an owner who also sits in the
    // session scores 20, not 22.
    int32_t score = 24;
    if (s->ownerId == u)
        score = 20;
    else if (s->HasReservation(u))
        score = 21;
    else if (s->HasUser(u))
        score = 22;
    else if (s->CanJoin(u))
        score = 23;
    // A negative bonus lifts live sessions: with -10, a live joinable one scores 13 and passes an
    // owned one at 20.
    return s->live ? score + liveBonus : score;
}

bool LobbyOpenedSessionsComparator::Compare(const MultiplayerSession* a, const MultiplayerSession* b) const
{
    int32_t u = 0;
    if (!m_viewer || !m_viewer->GetViewerId(u)) return a->sessionId < b->sessionId;
    return Score(a, u) < Score(b, u);
}

int32_t LobbyRunningSessionsComparator::Category(const MultiplayerSession* s, int32_t u)
{
    if (s->listKind == kListFinished) return 9;
    if (s->IsLocked()) return 8;
    Vesk::RefPtr<LobbyOnlineAccount> me = s->FindUser(u);
    if (!me) return 6;
    if (s->IsOnTurn(u)) {
        // Lower is more urgent: a reserve already running gives 0, decision time still left gives
        // 1, and both used up gives 2.
        if (me->GetRemainingDecisionTime() > 0) return 1;
        if (me->GetRemainingTimeReserve() > 0) return 0;
        return 2;
    }
    if (s->listKind == kListRunning && s->GetState() == kSessionWaiting) return 4;
    if (s->GetUnreadChatCount() > 0) return 5;
    // The first user found on turn settles it: 3 for a computer player, 7 for a person.
    for (const auto& user : s->users)
        if (s->IsOnTurn(user->GetUserId())) return s->IsAI(user->GetUserId()) ? 3 : 7;
    return 6;
}

bool LobbyRunningSessionsComparator::Compare(const MultiplayerSession* a, const MultiplayerSession* b) const
{
    int32_t u = 0;
    // std::less orders unrelated pointers consistently, which a plain < does not promise.
    if (!m_viewer || !m_viewer->GetViewerId(u)) return std::less<const MultiplayerSession*>()(a, b);
    const int32_t ca = Category(a, u);
    const int32_t cb = Category(b, u);
    if (ca != cb) return ca < cb;
    // FindUser cannot be null here, since categories 0 and 1 are given only after the viewer was
    // found. Less time left comes first.
    if (ca == 0) return a->FindUser(u)->GetRemainingTimeReserve() < b->FindUser(u)->GetRemainingTimeReserve();
    if (ca == 1) return a->FindUser(u)->GetRemainingDecisionTime() < b->FindUser(u)->GetRemainingDecisionTime();
    if (a->listKind == kListFinished) return a->finishTime > b->finishTime;
    return a->updateTime > b->updateTime;
}

}  // namespace Duv
