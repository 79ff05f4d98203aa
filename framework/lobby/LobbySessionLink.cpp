/*
 * Answers a running game's questions about its lobby session from the lobby model, and translates
 * lobby events into plain records that carry no lobby types. The queries look the session up by id
 * at each call and copy the values out, so a caller holds no reference into the model. Without a
 * model or a session they give false or an empty list. The two decoders sort an event by its kind
 * first and cast it afterwards; an event they do not follow comes back as a default record.
 */
#include "framework/lobby/LobbySessionLink.h"

namespace Duv {

bool LobbySessionLink::HasSession(int32_t sessionId) { return m_lobby && m_lobby->FindSession(sessionId); }

// Copies one member of a session into a plain entry. A member without an account keeps the entry's
// default account fields, while the AI flag, the turn and the clocks are still filled in.
LobbyUserEntry LobbySessionLink::Describe(const MultiplayerSession& session, const LobbyOnlineAccount& user)
{
    LobbyUserEntry entry;
    if (const Vesk::OnlineAccount* account = user.account.Get()) {
        entry.account.userId = account->userId;
        entry.account.onlineState = uint8_t(account->onlineStatus);
        entry.account.currentSessionId = account->onlineSessionId;
        entry.account.login = account->login;
        entry.account.avatar = account->avatar;
    }
    // The condition groups as (computerPlayer or IsAI) ? 1 : 0, so either source is enough to mark
    // the seat as played by the AI.
    entry.replacedByAI = user.computerPlayer || session.IsAI(user.GetUserId()) ? 1 : 0;
    entry.onTurn = user.onTurn ? 1 : 0;
    entry.remainingReserve = user.GetRemainingTimeReserve();
    entry.remainingDecisionTime = user.GetRemainingDecisionTime();
    return entry;
}

bool LobbySessionLink::FindUser(int32_t sessionId, int32_t userId, LobbyUserEntry& out)
{
    // The RefPtr locals keep the session and the user alive until Describe has copied them. When
    // either is not found, out is left as the caller passed it.
    Vesk::RefPtr<MultiplayerSession> session = m_lobby ? m_lobby->FindSession(sessionId) : nullptr;
    Vesk::RefPtr<LobbyOnlineAccount> user = session ? session->FindUser(userId) : nullptr;
    if (!user) return false;
    out = Describe(*session, *user);
    return true;
}

std::vector<LobbyUserEntry> LobbySessionLink::GetUsers(int32_t sessionId)
{
    std::vector<LobbyUserEntry> users;
    Vesk::RefPtr<MultiplayerSession> session = m_lobby ? m_lobby->FindSession(sessionId) : nullptr;
    if (!session) return users;
    for (const auto& user : session->users) users.push_back(Describe(*session, *user));
    return users;
}

bool LobbySessionLink::IsUserOnTurn(int32_t sessionId, int32_t userId)
{
    Vesk::RefPtr<MultiplayerSession> session = m_lobby ? m_lobby->FindSession(sessionId) : nullptr;
    return session && session->IsOnTurn(userId);
}

void LobbySessionLink::SetShowOutOfTimeNotice()
{
    if (m_lobby) m_lobby->outOfTime = true;
}

LobbyEventInfo LobbySessionLink::Decode(Vesk::DataEvent* event)
{
    LobbyEventInfo info;
    if (!event) return info;
    if (event->IsKindOf(kLobbyUserEventTypeName)) {
        auto* user = static_cast<LobbyUserEvent*>(event);
        // Other user events, such as a new avatar or login, leave here with the kind still at its
        // default, which tells the caller to ignore them.
        if (user->type != kLobbyUserStatus) return info;
        info.kind = LobbyEventInfo::kUserStatus;
        info.userId = user->userId;
        info.onlineState = user->onlineState;
        info.currentSessionId = user->onlineSessionId;
    } else if (event->IsKindOf(kLobbySessionEventTypeName)) {
        auto* update = static_cast<LobbySessionEvent*>(event);
        // Turn updates alone pass here, whereas DecodeLobbyNotice lets every type of session event
        // through and reports it in updateKind.
        if (update->type != kLobbySessionTurns || !update->session) return info;
        info.kind = LobbyEventInfo::kSessionUpdate;
        info.sessionId = update->session->sessionId;
    }
    return info;
}

void LobbySessionLink::UpdateSessionSetting(int32_t sessionId, const char* key, const Vesk::String& value)
{
    if (m_lobby && key) m_lobby->UpdateSessionSettings(sessionId, key, value);
}

namespace {

// Fills the session part that join and update notices share. With nobody signed in, me is null and
// both the ownership and the membership flag are false.
void DescribeSession(const LobbyData& lobby, const MultiplayerSession& session, LobbyNotice& notice)
{
    const Vesk::OnlineAccount* me = lobby.GetAccount();
    notice.sessionId = session.sessionId;
    notice.sessionName = session.GetName();
    notice.sessionState = session.listKind;
    notice.dataState = session.GetState();
    notice.live = session.live;
    notice.ownedByLocalUser = me && session.ownerId == me->userId;
    notice.localUserIsMember = me && session.HasUser(me->userId);
    // Counts seated users and not reservations: 3 users with maxPlayers 4 gives true, 4 users
    // gives false.
    notice.hasFreePlaces = int32_t(session.users.size()) < session.maxPlayers;
}

}  // namespace

LobbyNotice DecodeLobbyNotice(const LobbyData& lobby, Vesk::DataEvent* event)
{
    LobbyNotice notice;
    if (!event) return notice;
    if (event->IsKindOf(kLobbyUserEventTypeName)) {
        auto* user = static_cast<LobbyUserEvent*>(event);
        if (user->type != kLobbyUserStatus) return notice;
        notice.kind = LobbyNotice::kUserStatus;
        notice.userId = user->userId;
        notice.status = user->onlineState;
        notice.statusValue = user->onlineSessionId;
        notice.aboutLocalUser = lobby.GetAccount() && lobby.GetAccount()->userId == user->userId;
    } else if (event->IsKindOf(kLobbyLiveSessionJoinEventTypeName)) {
        auto* join = static_cast<LobbyLiveSessionJoinEvent*>(event);
        // The session is checked before the kind is set, so a notice of this kind has its session
        // fields filled. The joining user may be missing; the login then stays empty.
        if (!join->session) return notice;
        notice.kind = LobbyNotice::kLiveSessionJoin;
        DescribeSession(lobby, *join->session, notice);
        if (join->user) notice.joiningLogin = join->user->GetLogin();
    } else if (event->IsKindOf(kLobbySessionEventTypeName)) {
        auto* update = static_cast<LobbySessionEvent*>(event);
        if (!update->session) return notice;
        notice.kind = LobbyNotice::kSessionUpdate;
        notice.updateKind = update->type;
        DescribeSession(lobby, *update->session, notice);
    }
    return notice;
}

bool IsOpenLiveSession(const LobbyData& lobby, int32_t sessionId)
{
    Vesk::RefPtr<MultiplayerSession> session = lobby.FindSession(sessionId);
    // A live session that has moved on to the running or finished list no longer counts.
    return session && session->live && session->listKind == kListOpen;
}

}  // namespace Duv
