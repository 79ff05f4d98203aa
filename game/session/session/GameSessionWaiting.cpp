// What the game waits for, as others see it: the acting player, the online
// turn, and the hot-seat hand-over of the table.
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

void GameSession::SetWaitedPlayer(Player* player)
{
    std::vector<Player*> players;
    if (player) players.push_back(player);
    SetWaitedPlayers(players);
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
