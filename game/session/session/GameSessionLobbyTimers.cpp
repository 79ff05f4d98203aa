// The online lobby's view of whose turn this session waits for, shown on
// the table: the timer panel bound to the first waited player's timer, and
// each player's timer telling its labels whether he is waited for.
#include "framework/session/SeatTimer.h"
#include "framework/session/SessionServices.h"
#include "game/rules/player/Player.h"
#include "game/session/session/GameSession.h"
#include "game/session/session/SessionPresenter.h"

namespace Zov {

void GameSession::OnDataEvent(Vesk::RefPtr<Vesk::DataEvent> event, Vesk::DataProvider* provider)
{
    Duv::EventSession::OnDataEvent(event, provider);
    Duv::SessionServices* services = Duv::GetSessionServices();
    Duv::SessionLobby* lobby = services ? services->GetLobby() : nullptr;
    if (!lobby || !event || provider != lobby->GetProvider()) return;
    const Duv::LobbyEventInfo info = lobby->Decode(event.Get());
    // A turn change of this session, or the first lobby data seen at all.
    if ((info.kind == Duv::LobbyEventInfo::kSessionUpdate && info.sessionId == GetSessionId()) || !m_lobbyDataSeen)
        SyncLobbyTimers();
}

void GameSession::SyncLobbyTimers()
{
    Duv::SessionServices* services = Duv::GetSessionServices();
    Duv::SessionLobby* lobby = services ? services->GetLobby() : nullptr;
    if (!lobby || !lobby->HasSession(GetSessionId())) return;
    m_lobbyDataSeen = true;
    if (m_speed == kSpeedEndless || !IsOnline()) return;
    Player* firstWaited = nullptr;
    bool localWaited = false;
    for (Player* player : GetSeatedPlayers()) {
        const bool waited = lobby->IsUserOnTurn(GetSessionId(), player->m_userId);
        if (waited && !firstWaited) firstWaited = player;
        if (waited && player == GetLocalGamePlayer()) localWaited = true;
        player->GetTimer().SetVisible(waited);
    }
    m_presenter->ShowLobbyTimer(firstWaited, firstWaited != nullptr, localWaited);
}

}  // namespace Zov
