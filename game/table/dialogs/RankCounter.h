#pragma once
// The count of the experience a game earned on the online ranking: the
// total climbs threshold by threshold, with a rank-up at each, until it
// reaches the old experience plus the gained. A threshold the server's
// reply lacks ends the climbing (the rest is counted without a rank-up),
// and the counting speed never drops below a floor, whatever the rank.
#include <map>

namespace Zov {

class RankCounter {
public:
    static constexpr float kStartSpeed = 1.4f;   // ms per point
    static constexpr float kMinimumSpeed = 0.1f;  // ms per point
    static constexpr float kRankUpPause = 400;    // ms

    enum class Step { Count, RankUp, Done };

    RankCounter(int oldRank, int oldExperience, int gained, std::map<int, int> limits);

    // One step of the count: how long to wait after it and what it did.
    Step Next(float& waitMs);

    // Milliseconds per point: slower for low ranks, never below the floor.
    static float SpeedForRank(int oldRank);

    int GetRank() const { return m_rank; }
    int GetTarget() const { return m_target; }
    int GetFinal() const { return m_final; }
    float GetSpeed() const { return m_speed; }
    // The threshold of the next rank, or -1 when the reply lacks it.
    int GetNextThreshold() const;

private:
    int m_rank;
    int m_target;
    int m_final;
    float m_speed;
    std::map<int, int> m_limits;
};

}  // namespace Zov
