/*
 * Splits the climb from the old experience to the new into steps that a caller takes one at a
 * time, waiting the returned time after each.
 */
#include "game/table/dialogs/RankCounter.h"

#include <algorithm>

namespace Zov {

RankCounter::RankCounter(int oldRank, int oldExperience, int gained, std::map<int, int> limits)
    : m_rank(oldRank),
      m_target(oldExperience),
      m_final(oldExperience + std::max(0, gained)),
      m_speed(SpeedForRank(oldRank)),
      m_limits(std::move(limits))
{
}

float RankCounter::SpeedForRank(int oldRank)
{
    // Rank 20 gives 1.4 - 0.4 = 1.0 ms a point.
    return std::max(kMinimumSpeed, kStartSpeed - float(oldRank) / 50.0f);
}

int RankCounter::GetNextThreshold() const
{
    const auto it = m_limits.find(m_rank + 1);
    return it == m_limits.end() ? -1 : it->second;
}

RankCounter::Step RankCounter::Next(float& waitMs)
{
    waitMs = 0;
    const int next = GetNextThreshold();
    if (next >= 0 && m_target == next) {
        ++m_rank;
        waitMs = kRankUpPause;
        return Step::RankUp;
    }
    if (m_target < m_final) {
        // Stopping exactly on the threshold lets the next call see the rank-up: from 90 to 130
        // with a threshold of 100, the steps are 100, rank-up, 130, Done.
        const int to = next > m_target ? std::min(next, m_final) : m_final;
        waitMs = float(to - m_target) * m_speed;
        m_target = to;
        return Step::Count;
    }
    return Step::Done;
}

}  // namespace Zov
