// The settings an online game writes into the lobby's record of its session:
// who resigned, whose turn it is and what the game waits for.
#include "game/rules/player/Player.h"
#include "game/session/session/GameServices.h"
#include "game/session/session/GameSession.h"

namespace Zov {

void GameSession::SetLobbySessionSetting(const char* key, const Vesk::String& text)
{
    if (!IsOnline() || IsReplaying()) return;
    GetGameServices().SetLobbySessionSetting(m_sessionId, key, text);
}

void GameSession::SendResignedToLobby()
{
    Vesk::String list("[");
    bool first = true;
    for (const auto& player : m_removedPlayers) {
        if (!player) continue;
        list += first ? "\"" : ",\"";
        list += player->m_userId;
        list += "\"";
        first = false;
    }
    list += "]";
    SetLobbySessionSetting("resigned", list);
}

void GameSession::SendTurnPlayerToLobby(Player* player)
{
    if (!player) return;
    Vesk::String id;
    id += player->m_userId;
    SetLobbySessionSetting("turn_player", id);
}

void GameSession::UpdateLobbySituation(int situation, Player* player)
{
    if (!IsOnline() || IsReplaying()) return;
    if (player && player->GetUndoCount() > 0) return;
    if (player && player == GetTurnPlayer()) {
        if (situation == 3 || situation == 6) situation = 1;
        if (situation == 7) situation = 0;
        const PlayerImage* board = player->GetImage();
        if (situation == 1 && board && board->HasExtraPoliticalAction() && !AreEventsResolvedBeforeTurn())
            situation = 0;
    }
    if (situation == GetLastSituation()) return;
    SetLastSituation(situation);
    Vesk::String text;
    text += situation;
    SetLobbySessionSetting("situation", text);
}

}  // namespace Zov
