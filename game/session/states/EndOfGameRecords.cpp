// What a finished game leaves behind: the statistics record with its trace
// and a scenario's challenge margin.
#include "game/rules/player/Player.h"
#include "game/session/session/GameServices.h"
#include "game/session/session/GameSession.h"

namespace Zov {

// Builds one text from the whole trace and hands it over with the final order; hot-seat, tutorial
// and campaign games leave no record.
void GameSession::RecordStatistics(const std::vector<Player*>& finalOrder)
{
    if (m_gameKind == kHotSeat || m_gameKind == kTutorial || m_gameKind == kCampaign) return;
    GameServices& services = GetGameServices();
    if (!services.HasStatisticsStore()) return;
    Vesk::String text;
    // Every line ends with its line feed, the last one too.
    for (int i = 0; i < m_trace->GetLineCount(); ++i) {
        text += m_trace->GetLine(i);
        text += "\n";
    }
    services.RecordFinishedGame(*this, finalOrder, text);
}

// Sets margin to the local player's culture lead over the best other seated player: 210 against
// 180 gives 30. Without a scenario neither output is written, so the caller must initialise both.
void GameSession::EvaluateChallengeResult(int& margin, int& previous)
{
    if (!m_config || m_config->scenario.IsEmpty()) return;
    Player* local = nullptr;
    int localCulture = -1, bestOther = -1;
    for (Player* player : GetSeatedPlayers())
        if (player->IsLocal()) local = player;
    for (Player* player : GetSeatedPlayers()) {
        const int culture = player->GetImage() ? player->GetImage()->culture : 0;
        if (player == local)
            localCulture = culture;
        else if (culture > bestOther)
            bestOther = culture;
    }
    // A tie is not a loss and goes on with margin 0. On a loss the stored margin is neither read
    // nor changed.
    if (localCulture < bestOther) {
        margin = -1;
        previous = -1;
        return;
    }
    margin = localCulture - (bestOther < 0 ? 0 : bestOther);
    GameServices& services = GetGameServices();
    const int stored = services.GetChallengeMargin(m_cardSet, m_config->scenario);
    // With 40 stored, a margin of 30 returns previous 40 and stores nothing; an equal margin does
    // the same. With 25 stored, 30 is saved and previous is -1.
    if (stored >= margin) {
        previous = stored;
        return;
    }
    previous = -1;
    services.StoreChallengeMargin(m_cardSet, m_config->scenario, margin);
    services.OnChallengeImproved(m_cardSet, m_config->scenario);
}

}  // namespace Zov
