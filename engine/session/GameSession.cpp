/*
 * Keeps the seats of a session as a list in the order of joining and finds players in it by a
 * linear search over their ids. AddPlayer refuses an id that is already seated, so a player needs
 * its id first: two players still at the default -1 cannot both be added.
 */
#include "engine/session/GameSession.h"

#include <algorithm>

#include "engine/session/Event.h"
#include "engine/session/GameHost.h"
#include "engine/core/Serialization.h"

namespace Vesk {

// IsKindOf compares this address and not the letters, so the whole program has to share this one
// definition.
const char kGameSessionTypeName[] = "GameSession";

GameSession::GameSession() : m_game(GetGameHost()) {}

GameSession::~GameSession()
{
    m_localPlayer.Reset();
    m_players.clear();
}

bool GameSession::AddPlayer(RefPtr<Player> player)
{
    if (!player) return false;
    if (FindPlayer(player->GetId())) return false;
    m_players.push_back(player);
    return true;
}

void GameSession::RemovePlayerById(int32_t playerId)
{
    auto it = std::find_if(m_players.begin(), m_players.end(),
                           [&](const RefPtr<Player>& p) { return p->GetId() == playerId; });
    if (it != m_players.end()) m_players.erase(it);
}

void GameSession::RemovePlayer(RefPtr<Player> player)
{
    auto it = std::find(m_players.begin(), m_players.end(), player);
    if (it != m_players.end()) m_players.erase(it);
}

void GameSession::ClearPlayers()
{
    // The local player is a separate reference and stays set.
    m_players.clear();
}

RefPtr<Player> GameSession::FindPlayer(int32_t playerId) const
{
    for (const auto& p : m_players)
        if (p->GetId() == playerId) return p;
    return nullptr;
}

RefPtr<Player> GameSession::GetPlayer(int index) const
{
    if (index < 0 || index >= GetPlayerCount()) return nullptr;
    return m_players[size_t(index)];
}

}  // namespace Vesk
