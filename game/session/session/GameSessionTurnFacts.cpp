// Facts of the session that the end of a turn and the political phase keep
// or ask: the strongest players, the opponent summary mode, the players'
// agreement marks, the revealed military hand, the turn's achievement
// progress and the debug edits' gate.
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

namespace {

bool HasMark(const std::vector<int32_t>& marks, const Player* player)
{
    return player && std::find(marks.begin(), marks.end(), player->GetId()) != marks.end();
}

void SetMark(std::vector<int32_t>& marks, const Player* player, bool on)
{
    if (!player) return;
    std::erase(marks, player->GetId());
    if (on) marks.push_back(player->GetId());
}

}  // namespace

bool GameSession::HasAgreementMark(const Player* player) const { return HasMark(m_agreementMarks, player); }
void GameSession::SetAgreementMark(const Player* player, bool on) { SetMark(m_agreementMarks, player, on); }
bool GameSession::IsMilitaryDrawSkipped(const Player* player) const { return HasMark(m_skippedDraws, player); }
void GameSession::SetMilitaryDrawSkipped(const Player* player, bool on) { SetMark(m_skippedDraws, player, on); }

Player* GameSession::GetRevealedPlayer() const { return dynamic_cast<Player*>(m_revealedPlayer.Get()); }

void GameSession::SetRevealedPlayer(Player* player) { m_revealedPlayer = player; }

void GameSession::CommitAchievementProgress(bool discard) { GetGameServices().CommitAchievementProgress(discard); }

bool GameSession::AreDebugEditsAllowed() const
{
    return m_debugEditsAllowed && !IsOnline() && m_gameKind != kHotSeat;
}

}  // namespace Zov
