/*
 * Blends the two whole-count entries around a fractional count: 3.25 tokens take three quarters of
 * the entry for 3 and one quarter of that for 4.
 */
#include "game/ai/eval/BankTables.h"

#include <cmath>

#include "game/rules/image/PlayerImage.h"

namespace Zov::AI {

namespace {

float Interpolate(int (*table)(int), float x)
{
    // Floor, not a cast, keeps the fraction between 0 and 1 below zero too.
    const float low = std::floor(x);
    const int whole = (int)low;
    const float a = (float)table(whole);
    return a + ((float)table(whole + 1) - a) * (x - low);
}

}  // namespace

float FoodConsumptionAt(float yellowTokens) { return Interpolate(&PlayerImage::FoodConsumptionFor, yellowTokens); }

float PopulationCostAt(float yellowTokens) { return Interpolate(&PlayerImage::PopulationCostFor, yellowTokens); }

}  // namespace Zov::AI
