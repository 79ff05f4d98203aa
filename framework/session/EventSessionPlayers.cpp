// The seats of an online session: users who leave, are replaced by computer
// opponents or by other users, resign, go offline and come back.
#include "engine/core/DataProvider.h"
#include "framework/session/EventSession.h"

namespace Duv {

namespace {

// Finds the first entry with that user id, skipping null entries, and answers null when none
// matches. Zero is not special: a search for 0 returns the first seat that has no user yet.
template <class List>
Vesk::RefPtr<Vesk::Player> FindByUser(const List& list, int32_t userId)
{
    for (const auto& p : list)
        if (p && p->m_userId == userId) return p;
    return nullptr;
}

}  // namespace

// Looks through seated players first, then inactive, then removed ones, so a seated player wins
// over a retired one with the same user id. Callers also use it to ask whether a user is known to
// the session at all.
Vesk::RefPtr<Vesk::Player> EventSession::FindPlayerByUserId(int32_t userId) const
{
    if (auto p = FindByUser(m_players, userId)) return p;
    if (auto p = FindByUser(m_inactivePlayers, userId)) return p;
    return FindByUser(m_removedPlayers, userId);
}

bool EventSession::AddInactivePlayer(Vesk::RefPtr<Vesk::Player> player)
{
    // The id is checked against all three lists, so a user who is seated, inactive or already
    // resigned is refused.
    if (!player || FindPlayerByUserId(player->m_userId)) return false;
    player->m_inactive = 1;
    m_inactivePlayers.push_back(player);
    return true;
}

// Moves the seat to the removed list, matching by object and not by user id. A player who is not
// seated is left unchanged, so a second call does nothing.
void EventSession::ResignPlayer(Vesk::RefPtr<Vesk::Player> player)
{
    if (!player) return;
    for (auto it = m_players.begin(); it != m_players.end(); ++it) {
        if (it->Get() != player.Get()) continue;
        player->MarkRemoved();
        m_removedPlayers.push_back(player);
        m_players.erase(it);
        // The erase invalidates the iterator, so the loop must end here.
        return;
    }
}

// Has two outcomes. If the event names this client's own user, the client gives up its local
// player. Otherwise the seat is marked, and a puppet master has the computer opponent put in at
// once.
void EventSession::OnPlayerReplacedByAI(Vesk::RefPtr<Vesk::BaseEvent> base)
{
    auto* event = dynamic_cast<Vesk::EventPlayerReplacedByAI*>(base.Get());
    if (!event || !m_localPlayer || event->sessionId != m_sessionId) return;
    if (m_localPlayer->m_userId == event->senderUserId) {
        // This client's own user was replaced.
        m_localPlayer.Reset();
        // The local player is already cleared here, so OnStateChanged and OnLocalPlayerLeft both
        // run without one.
        if (m_currentState) OnStateChanged(1);
        if (SessionServices* services = GetSessionServices())
            if (SessionLobby* lobby = services->GetLobby()) lobby->SetShowOutOfTimeNotice();
        OnLocalPlayerLeft();
        return;
    }
    Vesk::RefPtr<Vesk::Player> seat = FindByUser(m_players, event->senderUserId);
    if (!seat) return;
    // The mark and level are stored on clients that are not puppet master too, so one that takes
    // the role later can still act on them in ReplaceMarkedPlayersByAI.
    seat->m_markedForAIReplacement = 1;
    seat->m_replacementAILevel = event->aiLevel;
    if (m_localPlayer && m_localPlayer->m_puppetMaster) ReplacePlayerByAI(event->senderUserId, event->aiLevel);
}

void EventSession::OnPlayerLeftSession(Vesk::RefPtr<Vesk::BaseEvent> event)
{
    if (!event) return;
    // Only sets a flag; the player stays in whichever list it was found.
    if (Vesk::RefPtr<Vesk::Player> player = FindPlayerByUserId(event->senderUserId)) player->m_leftSession = 1;
}

// Retires the old player to the inactive list and puts the new user's player at the same index
// with the same player id. With seats A, B, C and B replaced by D, the list becomes A, C and then
// A, D, C.
void EventSession::OnPlayerReplaced(Vesk::RefPtr<Vesk::BaseEvent> base)
{
    auto* event = dynamic_cast<Vesk::PlayerReplacedEvent*>(base.Get());
    if (!event) return;
    // The event's replacedPlayerId is the user id of the user who gives up the seat.
    Vesk::RefPtr<Vesk::Player> old;
    size_t position = m_players.size();
    bool inList = false;
    for (size_t i = 0; i < m_players.size(); ++i) {
        if (m_players[i] && m_players[i]->m_userId == event->replacedPlayerId) {
            old = m_players[i];
            position = i;
            inList = true;
            break;
        }
    }
    if (inList) {
        m_inactivePlayers.push_back(old);
        m_players.erase(m_players.begin() + static_cast<std::ptrdiff_t>(position));
    } else {
        // The seat may have been given up earlier. The inactive player then supplies the id, and
        // the replacement goes to the end of the list.
        old = FindByUser(m_inactivePlayers, event->replacedPlayerId);
    }
    // A user already in one of the three lists gets no second player, so applying the same event
    // again after a successful replacement adds nothing.
    if (FindPlayerByUserId(event->newUserId)) return;
    Vesk::RefPtr<Vesk::Player> replacement = CreateReplacementPlayer(old.Get());
    if (!replacement || !old) return;
    replacement->m_replacedUserId = event->replacedPlayerId;
    replacement->m_userId = event->newUserId;
    if (auto* seat = dynamic_cast<Player*>(replacement.Get())) seat->SetUserId(event->newUserId);
    replacement->SetId(old->GetId());
    replacement->SetName(event->newUserName);
    if (!inList) position = m_players.size();
    m_players.insert(m_players.begin() + static_cast<std::ptrdiff_t>(position), replacement);
}

void EventSession::OnPuppetMasterMessage(int32_t sessionId)
{
    if (sessionId != m_sessionId) return;
    if (m_localPlayer) m_localPlayer->m_puppetMaster = 1;
    // While events are still queued only the flag is set, and the marked seats keep their marks.
    if (!m_eventManager || m_eventManager->IsEmpty()) ReplaceMarkedPlayersByAI();
}

// Unlike OnPuppetMasterMessage, this does not wait for an empty queue. Without a local player the
// role is only noted as pending.
void EventSession::BecomePuppetMaster()
{
    if (!m_localPlayer) {
        m_puppetMasterPending = true;
        return;
    }
    m_localPlayer->m_puppetMaster = 1;
    ReplaceMarkedPlayersByAI();
}

void EventSession::ReplaceMarkedPlayersByAI()
{
    // The game's handler may change the list; walk a copy.
    const std::vector<Vesk::RefPtr<Vesk::Player>> players = m_players;
    // Seats that already have a computer opponent are skipped, so repeated calls do not replace
    // them again even though the mark is not cleared here.
    for (const auto& p : players)
        if (p && p->m_markedForAIReplacement && !p->HasAI()) ReplacePlayerByAI(p->m_userId, p->m_replacementAILevel);
}

void EventSession::ClearPuppetMasterFlags()
{
    for (const auto& p : m_players)
        if (p) p->m_puppetMaster = 0;
}

void EventSession::RemoveAllAI()
{
    for (int i = 0; i < GetPlayerCount(); ++i) {
        Vesk::RefPtr<Vesk::Player> p = GetPlayer(i);
        if (p && p->HasAI()) {
            p->RemoveAI();
            // LoadFromServer counts a seat under local control as one of this client's own
            // senders, so the flag goes together with the AI.
            p->m_localControl = 0;
        }
    }
}

// A user id of 0 means a free seat; the first one found takes the account's id and login name.
// Answers null when no seat is free. Whether the account already has a seat is not checked here.
Vesk::RefPtr<Vesk::Player> EventSession::AssignAccountToFreePlayer(const LobbyAccount& account)
{
    for (const auto& p : m_players) {
        if (!p || p->m_userId != 0) continue;
        p->m_userId = account.userId;
        p->SetName(account.login);
        if (auto* seat = dynamic_cast<Player*>(p.Get())) {
            seat->SetUserId(account.userId);
            seat->avatar = account.avatar;
        }
        return p;
    }
    return nullptr;
}

// --- lobby status -------------------------------------------------------------

void EventSession::OnDataEvent(Vesk::RefPtr<Vesk::DataEvent> event, Vesk::DataProvider* provider)
{
    SessionServices* services = GetSessionServices();
    SessionLobby* lobby = services ? services->GetLobby() : nullptr;
    // Reacts only to the lobby's own provider, and only while this session is online and known to
    // the lobby.
    if (!m_online || !lobby || !event || provider != lobby->GetProvider() || !lobby->HasSession(m_sessionId)) return;
    const LobbyEventInfo info = lobby->Decode(event.Get());
    if (info.kind == LobbyEventInfo::kUserStatus) {
        // This lookup also reaches inactive and removed players, whereas OnLobbyUserStatus updates
        // seated ones only.
        Vesk::RefPtr<Vesk::Player> player = FindPlayerByUserId(info.userId);
        LobbyUserEntry entry;
        if (player && lobby->FindUser(m_sessionId, info.userId, entry))
            UpdatePlayerLobbyStatus(player, entry.account.onlineState, entry.account.currentSessionId,
                                    entry.replacedByAI);
    } else if (info.kind == LobbyEventInfo::kSessionUpdate) {
        for (const LobbyUserEntry& entry : lobby->GetUsers(m_sessionId))
            if (Vesk::RefPtr<Vesk::Player> player = FindPlayerByUserId(entry.account.userId))
                UpdatePlayerTimer(player, entry, entry.onTurn != 0);
    }
}

// Takes the status from the event itself, without asking the lobby model, and uses the presence of
// an AI as the replaced flag.
void EventSession::OnLobbyUserStatus(const LobbyEventInfo& event)
{
    if (event.kind != LobbyEventInfo::kUserStatus) return;
    // UpdatePlayerLobbyStatus can be overridden, so a copy is walked in case the list changes.
    const std::vector<Vesk::RefPtr<Vesk::Player>> players = m_players;
    for (const auto& p : players)
        if (p && p->m_userId == event.userId)
            UpdatePlayerLobbyStatus(p, event.onlineState, event.currentSessionId, p->HasAI() ? 1 : 0);
}

// Brings status and timer of every seated user the lobby knows up to date in one pass.
void EventSession::RefreshLobbyStatus()
{
    SessionServices* services = GetSessionServices();
    SessionLobby* lobby = services ? services->GetLobby() : nullptr;
    if (!m_online || !lobby || !lobby->HasSession(m_sessionId)) return;
    const std::vector<Vesk::RefPtr<Vesk::Player>> players = m_players;
    for (const auto& p : players) {
        LobbyUserEntry entry;
        if (!p || !lobby->FindUser(m_sessionId, p->m_userId, entry)) continue;
        UpdatePlayerLobbyStatus(p, entry.account.onlineState, entry.account.currentSessionId, entry.replacedByAI);
        UpdatePlayerTimer(p, entry, lobby->IsUserOnTurn(m_sessionId, p->m_userId));
    }
}

void EventSession::UpdatePlayerTimer(Vesk::Player* player, const LobbyUserEntry& entry, bool onTurn)
{
    auto* seat = dynamic_cast<Player*>(player);
    if (!seat) return;
    seat->EnsureTimer();
    SeatTimer& timer = seat->GetTimer();
    timer.SetVisible(true);
    // Clears the mark left by an earlier update, which would otherwise outlast the AI's turn.
    timer.mark = 0;
    timer.unset = false;
    timer.SetReserve(entry.remainingReserve);
    if (onTurn) {
        // A replaced user's timer is marked and gets no new remaining time. Otherwise decision
        // time comes before reserve: with 30 left to decide the timer shows 30; with 0 left and a
        // reserve of 90 it shows 90 as a warning.
        if (entry.replacedByAI)
            timer.mark = 1;
        else if (entry.remainingDecisionTime <= 0)
            timer.SetRemainingWarning(entry.remainingReserve);
        else
            timer.SetRemaining(entry.remainingDecisionTime);
        timer.SetVisible(true);
        timer.running = true;
    } else {
        // Never runs out while it is not the player's turn.
        timer.SetRemaining(1234567890);
        timer.running = false;
    }
}

// Lists the seats whose user the lobby knows. A person is looked up by their own user id, an AI on
// an inactive player by the id of the user it replaced; other AI seats are left out.
std::vector<PlayerStatusEntry> EventSession::CollectPlayerStatus()
{
    std::vector<PlayerStatusEntry> out;
    SessionServices* services = GetSessionServices();
    SessionLobby* lobby = services ? services->GetLobby() : nullptr;
    if (!lobby || !lobby->HasSession(m_sessionId)) return out;
    for (const auto& p : m_players) {
        if (!p) continue;
        uint8_t kind = PlayerStatusEntry::kNone;
        int32_t userId = 0;
        if (!p->HasAI()) {
            kind = PlayerStatusEntry::kPerson;
            userId = p->m_userId;
        } else if (p->m_inactive) {
            kind = PlayerStatusEntry::kStandIn;
            userId = p->m_replacedUserId;
        } else {
            continue;
        }
        LobbyUserEntry entry;
        if (!lobby->FindUser(m_sessionId, userId, entry)) continue;
        // A lobby was found above, so services cannot be null here.
        Vesk::RefPtr<RelationEntry> relation = services->FindRelation(entry.account.userId);
        if (!relation) {
            // Users without a stored relation get a fresh entry built from the lobby account, used
            // for this answer and not registered with the services here.
            relation = new RelationEntry();
            relation->relationKind = 0;
            relation->userId = p->m_userId;
            relation->createdMs = services->NowUtcMs();
            relation->flag = true;
            relation->account = entry.account;
        }
        PlayerStatusEntry status;
        status.relation = relation;
        if (auto* seat = dynamic_cast<Player*>(p.Get())) status.colourIndex = seat->colourIndex;
        status.kind = kind;
        status.player = p.Get();
        out.push_back(status);
    }
    return out;
}

}  // namespace Duv
