#pragma once
// The value of one seat's (projected) summary: every economic feature scored
// with diminishing returns around a target of the age, culture counted as the
// goal; the age's parameters; and the estimate of the rounds left.
#include "game/ai/eval/PlayerSummary.h"

namespace Zov {
class PlayerImage;
}

namespace Zov::AI {

struct EvaluationNode;

struct EvaluationParameters {
    float p[11] = {};  // P0 to P10

    // For an age column (0 = A to 4 = after III), the searching controller's
    // level and seat (node) and whether the evaluation is before the actions
    EvaluationParameters(int ageColumn, const EvaluationNode& node, bool beforeActions);
    // For an age column and level alone, with no wars pending and no round pull
    EvaluationParameters(int ageColumn, int level, bool beforeActions, int round, bool livesWars);

    float operator[](int i) const { return p[i]; }
};

// S(x; w): 2 * sqrt(w * x) for x >= 0 (S(w; w) = 2w with slope 1 there), the
// line through 0 with the slope of S(1; w) below 0, and 0 for w <= 0
float SaturatingScore(float x, float w);

// The seat's value over a rounds left, culture spread by the divisor b
float ComputePlayerValue(const EvaluationParameters& params, const PlayerSummary& summary, const PlayerImage& image,
                         int a, int b);

// Rounds left in the session's age (or until the end of the next one)
float EstimateRoundsLeft(bool nextAge);

// 0.333, 0.4664 or 1 by level
float LevelFactor(int level);

}  // namespace Zov::AI
