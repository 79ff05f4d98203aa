/*
 * Turns a summary into a single number. The parameters are built first, from a table column that
 * is then bent by level, wars and round; ComputePlayerValue feeds the features through
 * SaturatingScore with those weights and adds culture per round. EstimateRoundsLeft is independent
 * of both and supplies the time horizon from the civil deck.
 */
#include "game/ai/eval/PlayerValue.h"

#include <algorithm>
#include <cmath>

#include "game/ai/eval/CardLookups.h"
#include "game/ai/eval/EvaluationNode.h"
#include "game/ai/eval/EvaluationSession.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"

namespace Zov::AI {

namespace {

// Columns A, I, II, III and after III
constexpr float kTable[11][5] = {
    {7.0f, 7.0f, 6.0f, 3.5f, 0.0f},       // P0 resource production
    {5.0f, 4.0f, 2.0f, 1.0f, 0.0f},       // P1 food production
    {6.5f, 6.5f, 6.0f, 3.5f, 0.0f},       // P2 science rate
    {7.0f, 7.0f, 6.0f, 5.5f, 4.0f},       // P3 civil actions
    {2.25f, 2.5f, 2.5f, 2.25f, 2.0f},     // P4 military actions
    {4.5f, 4.5f, 4.0f, 3.5f, 0.0f},       // P5 total strength
    {0.3f, 0.3f, 0.1f, 0.0f, 0.0f},       // P6 colonisation modifier
    {1.0f, 0.1f, 0.0f, 0.0f, 0.0f},       // P7 happiness
    {0.2f, 0.2f, 0.1f, 0.0f, 0.0f},       // P8 blue tokens held
    {0.6f, 0.6f, 0.8f, 1.0f, 1.0f},       // P9 culture
    {1.0f, 1.0f, 0.75f, 0.4f, 0.0f},      // P10 yellow tokens owned
};

}  // namespace

float LevelFactor(int level)
{
    if (level <= 0) return 0.333f;
    if (level == 1) return 0.4664f;
    return 1.0f;
}

// Delegates with the round and war state of the session; a seat without a live image counts as
// having no wars.
EvaluationParameters::EvaluationParameters(int ageColumn, const EvaluationNode& node, bool beforeActions)
    : EvaluationParameters(ageColumn, node.level, beforeActions, GetEvaluationSession().GetRound(), [&node] {
          const PlayerImage* live = GetEvaluationSession().GetLiveImage(node.searchingSeat);
          return live && live->HasWars();
      }())
{
}

EvaluationParameters::EvaluationParameters(int ageColumn, int level, bool beforeActions, int round, bool livesWars)
{
    const int col = std::clamp(ageColumn, 0, 4);
    for (int i = 0; i < 11; ++i) p[i] = kTable[i][col];
    if (level <= 0) {
        p[2] -= 1.5f;
        // Exactly 2 makes the military action weight in ComputePlayerValue 0, so this level gives
        // those actions no score.
        p[4] = 2.0f;
        p[9] *= 0.5f;
        p[10] *= 0.5f;
    } else if (level == 1) {
        p[2] -= 1.2f;
        p[4] = (p[4] - 2.0f) * 0.2f + 2.0f;
        p[9] = (p[9] + 1.0f) * 0.5f;
        p[10] *= 0.6f;
    }
    if (beforeActions) p[9] = 1.0f;
    if (livesWars) {
        p[5] += 2.0f;
    } else {
        // Without wars, strength counts for less at the lower levels. In column 3, h is 0.35, so
        // level 0 keeps 35% of the weight and level 1 keeps 48%.
        const float h = std::max((float)col, 0.5f) * 0.35f / 3.0f;
        if (level <= 0) {
            p[5] *= h;
        } else if (level == 1) {
            p[5] *= h + (1.0f - h) * 0.2f;
        }
    }
    // Pulls the strength weight towards 1 early on: 4.5 becomes 1 in round 1, 2.75 in round 2 and
    // about 3.33 in round 3.
    if (round >= 1 && round <= 3) p[5] -= (p[5] - 1.0f) / (float)round;
}

float SaturatingScore(float x, float w)
{
    // With w = 4, x = 4 scores 8 and x = 16 only 16, while x = -4 costs the full 16.
    if (w <= 0.0f) return 0.0f;
    if (x >= 0.0f) return 2.0f * std::sqrt(w * x);
    return x * 2.0f * std::sqrt(w);
}

float ComputePlayerValue(const EvaluationParameters& params, const PlayerSummary& summary, const PlayerImage& image,
                         int a, int b)
{
    const float* s = summary.v;
    using namespace SummaryField;
    float food = s[FoodProduction];
    if (HasWonderKey(image, CardKey::OCEAN_LINER_SERVICE) || HasWonderKey(image, CardKey::OCEAN_LINER_SERVICE_2)) food += 4.0f;
    float g = SaturatingScore(food, params[1]);
    g += SaturatingScore(s[ResourceProduction], params[0]);
    g += SaturatingScore(s[ScienceRate], params[2]);
    g += SaturatingScore(summary.TotalStrength(), params[5]);
    g += s[ColonisationModifier] * params[6];
    g += SaturatingScore(s[Happiness], params[7]);
    // Only actions beyond 4 civil and 2 military score, and the weights are reduced by the same
    // amounts.
    g += SaturatingScore(s[CivilActions] - 4.0f, params[3] - 4.0f);
    g += SaturatingScore(s[MilitaryActions] - 2.0f, params[4] - 2.0f);
    g += summary.GetYellowTokenTotal() * params[10];
    g += (float)image.CountBlueTokens() * params[8];
    float cultureWeight = params[9];
    // In the last rounds the economy fades out and culture moves to weight 1. With a = 1 and a
    // culture weight of 0.6, the economy keeps a third and culture gets 0.867; with a = 0 only
    // culture is left.
    if (a < 3) {
        const float h = (float)a / 3.0f;
        g *= h;
        cultureWeight = params[9] * h + (1.0f - h);
    }
    const float culture = ((float)a * s[CultureRate] + s[CulturePoints]) / (float)std::max(b, 1);
    return culture * cultureWeight + g;
}

float EstimateRoundsLeft(bool nextAge)
{
    const EvaluationSession& session = GetEvaluationSession();
    const int age = session.GetAge();
    const int c = age + (nextAge ? 1 : 0);
    if (c == 0) return 1.0f;
    if (c >= 4) return session.IsFinalRound() ? 0.0f : 1.0f;
    int m = session.GetCivilDeckSize(age);
    if (nextAge && age < 3) m += session.GetCivilDeckSize(age + 1);
    const int p = session.GetPlayerCount();
    if (m <= 0 || p <= 0) return 0.0f;
    // Averages a slow and a fast estimate, each cut to whole rounds. With 2 players and 40 cards
    // that is 40 / 10 = 4 and 40 / 6.8 = 5, so 4.5. A nearly empty deck gives exactly 0, which
    // ComputeHorizon tests for.
    const int k = 5 - p;
    const int whole = p * (k + 2) > 0 ? m / (p * (k + 2)) : 0;
    const float divisor = (float)(p * (k + 1)) - 1.2f;
    const float part = divisor > 0.0f ? std::trunc((float)m / divisor) : 0.0f;
    return 0.5f * ((float)whole + part);
}

}  // namespace Zov::AI
