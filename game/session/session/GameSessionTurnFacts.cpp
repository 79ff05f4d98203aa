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
    const std::vector<Player*> seated = GetSeatedPlayers();
    if (!player || seated.empty()) return false;
    // Turn order decides ties: a player earlier in it counts as the stronger.
    const Player* turn = GetTurnPlayer();
    auto turnRank = [&](const Player* p) {
        const int n = int(seated.size());
        const auto start = std::find(seated.begin(), seated.end(), turn);
        const int first = start == seated.end() ? 0 : int(start - seated.begin());
        const int seat = int(std::find(seated.begin(), seated.end(), p) - seated.begin());
        return (seat - first + n) % n;
    };
    auto strength = [](const Player* p) { return p->GetImage() ? p->GetImage()->strength : 0; };
    std::vector<const Player*> ranking(seated.begin(), seated.end());
    std::stable_sort(ranking.begin(), ranking.end(), [&](const Player* a, const Player* b) {
        if (strength(a) != strength(b)) return strength(a) > strength(b);
        return turnRank(a) < turnRank(b);
    });
    if (ranking[0] == player) return true;
    return ranking.size() >= 3 && ranking[1] == player;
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
