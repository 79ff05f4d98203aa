// The order of the players: turn order is seat order started at the turn
// player; of two players the one met first from him counts as the higher.
#include "game/rules/player/Player.h"
#include "game/session/session/GameSession.h"

namespace Zov {

Player* GameSession::PickByTurnOrder(Player* p, Player* q) const
{
    Player* turn = GetTurnPlayer();
    if (!turn) return nullptr;
    if (p == turn) return p;
    if (q == turn) return q;
    for (Player* s = GetNextPlayer(turn); s && s != turn; s = GetNextPlayer(s)) {
        if (s == p) return p;
        if (s == q) return q;
    }
    return nullptr;
}

void GameSession::TraceBoard(Player* player, bool endOfGame)
{
    // The snapshot's lines are the board trace's; nothing is written here.
}

}  // namespace Zov
