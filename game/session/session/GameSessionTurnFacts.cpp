// Facts of the session that the end of a turn and the political phase keep
// or ask: the strongest players, the opponent summary mode, the revealed
// military hand, the turn's achievement progress and the debug edits' gate.
#include <algorithm>

#include "game/rules/player/Player.h"
#include "game/session/session/GameServices.h"
#include "game/session/session/GameSession.h"

namespace Zov {

bool GameSession::IsOpponentSummaryMode() const
{
    const int setting = GetOpponentStepsSetting();
    return setting == 3 || setting == 4;
}

bool GameSession::IsAmongStrongest(const Player* player) const
{
    // The rankings' strongest: ties go to the player earlier in turn order.
    std::vector<Player*> strongest;
    AppendStrongest(strongest);
    return player && std::find(strongest.begin(), strongest.end(), player) != strongest.end();
}

Player* GameSession::GetRevealedPlayer() const { return dynamic_cast<Player*>(m_revealedPlayer.Get()); }

void GameSession::SetRevealedPlayer(Player* player) { m_revealedPlayer = player; }

void GameSession::CommitAchievementProgress(bool discard) { GetGameServices().CommitAchievementProgress(discard); }

bool GameSession::AreDebugEditsAllowed() const
{
    return m_debugEditsAllowed && !IsOnline() && m_gameKind != kHotSeat;
}

}  // namespace Zov
