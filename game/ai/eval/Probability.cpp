#include "game/ai/eval/Probability.h"

#include <cstddef>
#include <vector>

namespace Zov::AI {

// The recursion P(a, b) = P(a - 1, b) * c / (c + d) + P(a, b - 1) * d / (c + d)
// (c and d the cards left of each kind) taken bottom-up over one row, so that
// long draws stay cheap; the float operations are the recursion's own.
float DrawProbability(int good, int bad, int goodAvailable, int badAvailable)
{
    if (good < 0 || bad < 0) return 0.0f;
    if (good == 0 && bad == 0) return 1.0f;
    if (goodAvailable < good || badAvailable < bad) return 0.0f;
    std::vector<float> row((std::size_t)bad + 1);
    for (int x = 0; x <= good; ++x) {
        const int c = goodAvailable - (good - x);
        for (int y = 0; y <= bad; ++y) {
            if (x == 0 && y == 0) {
                row[0] = 1.0f;
                continue;
            }
            const int d = badAvailable - (bad - y);
            const float total = (float)(c + d);
            float p = 0.0f;
            if (x > 0) p += row[y] * (float)c / total;
            if (y > 0) p += row[y - 1] * (float)d / total;
            row[y] = p;
        }
    }
    return row[bad];
}

float AtLeastProbability(int drawn, int needed, int goodAvailable, int totalAvailable)
{
    if (drawn < needed || goodAvailable < needed) return 0.0f;
    if (needed <= 0) return 1.0f;
    float sum = 0.0f;
    for (int j = needed - 1; j >= 0; --j) {
        sum += DrawProbability(j, drawn - j, goodAvailable, totalAvailable - goodAvailable);
    }
    return 1.0f - sum;
}

}  // namespace Zov::AI
