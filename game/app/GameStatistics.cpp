// The game object's statistics store: one for the current profile, made
// anew when the profile changes once the old one has no request running,
// and driven every frame.
#include "engine/net/HttpRequest.h"
#include "engine/net/NetMessage.h"
#include "game/app/Game.h"

namespace Zov {

Vesk::OnlineAccount* Game::StatisticsLink::GetAccount() { return m_game.GetActiveOnlineAccount(); }

bool Game::StatisticsLink::IsConnected()
{
    Vesk::ServerLink* link = m_game.GetLink();
    return link && link->IsConnected();
}

Vesk::String Game::StatisticsLink::GetServerName()
{
    Vesk::ServerLink* link = m_game.GetLink();
    return link ? link->GetServerName() : Vesk::String("production");
}

int32_t Game::StatisticsLink::GetGameId() { return m_game.GetGameId(); }

Vesk::HttpRequestManager* Game::StatisticsLink::GetHttp() { return Vesk::HttpRequestManager::Get(); }

StatisticsStore* Game::GetStatisticsStore()
{
    Vesk::String folder;
    if (!m_statistics || !GetActiveProfileDirectory(folder)) return nullptr;
    return m_statistics->GetProfileFolder() == folder ? m_statistics.Get() : nullptr;
}

void Game::UpdateStatistics(float elapsedMs)
{
    Vesk::String folder;
    const bool profile = GetActiveProfileDirectory(folder);
    if (m_statistics && (!profile || m_statistics->GetProfileFolder() != folder)) {
        // A request of the profile left behind ends before its store goes;
        // the new profile's account never sends the old profile's games.
        if (!m_statistics->IsIdle()) return;
        m_statistics.Reset();
    }
    if (!m_statistics && profile) m_statistics = new StatisticsStore(folder, &m_statisticsLink);
    if (m_statistics) m_statistics->Update(elapsedMs);
}

}  // namespace Zov
