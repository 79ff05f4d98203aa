// What the game waits for, as others see it: the acting player, the lobby's
// "situation" of an online game, and the hot-seat hand-over of the table.
#include "engine/core/Config.h"
#include "framework/session/SessionServices.h"
#include "game/rules/player/Player.h"
#include "game/session/session/GameSession.h"
#include "game/session/session/SessionPresenter.h"
#include "game/session/states/BaseState.h"

namespace Zov {

void GameSession::SetActingPlayer(Player* player)
{
    const bool wasActive = player && player->m_active;
    for (Player* p : GetSeatedPlayers()) {
        if (p == player) {
            p->SetActive(1);
            continue;
        }
        p->SetActive(0);
        // What he did can no longer be taken back once another decides.
        p->ClearHistory();
    }
    if (!player) return;
    if (!wasActive) m_tableTurned = false;
    if (IsOnline()) SetWaitedPlayers({player});
    if (IsReplaying()) return;
    if (player == GetLocalGamePlayer()) {
        m_presenter->SwitchToPlayer(player, false);
    } else if (!m_tableTurned && GetViewedPlayer() != GetLocalGamePlayer()) {
        m_presenter->SwitchToPlayer(player, false);
        m_tableTurned = true;
    }
}

void GameSession::UpdateLobbySituation(int situation, Player* player)
{
    if (!IsOnline() || IsReplaying()) return;
    // He has acted in this decision already: the lobby keeps what it shows.
    if (player && player->GetUndoCount() > 0) return;
    if (player && player == GetTurnPlayer()) {
        const PlayerImage* board = player->GetImage();
        if (situation == 3 || situation == 6) {
            situation = 1;
        } else if (situation == 1) {
            if (board && board->HasExtraPoliticalAction() && !m_eventsBeforeTurn) situation = 0;
        } else if (situation == 7) {
            situation = 0;
        }
    }
    if (situation == m_lastSituation) return;
    m_lastSituation = situation;
    SetLobbySessionSetting("situation", Vesk::String::Format("%d", situation));
}

void GameSession::SetLobbySessionSetting(const char* key, const Vesk::String& text)
{
    if (!IsOnline() || IsReplaying()) return;
    Duv::SessionServices* services = Duv::GetSessionServices();
    Duv::SessionLobby* lobby = services ? services->GetLobby() : nullptr;
    if (!lobby || !lobby->HasSession(GetSessionId())) return;
    Vesk::RefPtr<Vesk::Config> message = new Vesk::ConfigMapping();
    message->Set("sessionID", new Vesk::ConfigScalar(static_cast<int>(GetSessionId())));
    message->Set("keyToUpdate", new Vesk::ConfigScalar(key));
    message->Set("newValue", new Vesk::ConfigScalar(text));
    services->SendQuery(GetSessionId(), message, "update_session_settings");
}

void GameSession::CheckHotSeatHandOver()
{
    if (m_gameKind != kHotSeat) return;
    BaseState* state = GetCurrentGameState();
    if (!state || !state->IsInputEnabled()) return;
    Player* current = GetLocalGamePlayer();
    if (current && current->m_active) return;
    const int count = GetPlayerCount();
    Player* next = current ? current : GetPlayerAt(count - 1);
    const int seats = current ? count - 1 : count;
    for (int i = 0; i < seats; ++i) {
        next = GetNextPlayer(next);
        if (next && next != current && next->m_active) {
            m_presenter->HandOverTo(next);
            return;
        }
    }
}

}  // namespace Zov
