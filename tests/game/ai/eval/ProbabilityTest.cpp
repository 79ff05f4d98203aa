// Exact chances of drawing without replacement.
#include <cmath>

#include <gtest/gtest.h>

#include "game/ai/eval/Probability.h"

namespace {

using Zov::AI::AtLeastProbability;
using Zov::AI::DrawProbability;

// Number of ways to pick k of n, as a double. Out-of-range k gives 0, so an impossible draw gets
// probability 0 in Hypergeometric.
double Choose(int n, int k)
{
    if (k < 0 || k > n) return 0.0;
    double r = 1.0;
    // After step i, r is C(n-k+i, i), which is why multiplying comes before dividing: for n=5, k=2
    // it goes 1, 4, 4*5/2 = 10. With k = 0 the loop is skipped and 1 remains.
    for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
    return r;
}

// Chance that a+b cards drawn from c good and d bad ones are exactly a good and b bad. Needs a+b
// <= c+d, or the divisor is 0.
double Hypergeometric(int a, int b, int c, int d)
{
    return Choose(c, a) * Choose(d, b) / Choose(c + d, a + b);
}

TEST(ProbabilityTest, DrawProbabilityTable)
{
    struct Case {
        int a, b, c, d;
        float expected;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 1.0f},          // no draw
        {0, 0, 3, 5, 1.0f},
        {1, 0, 1, 1, 0.5f},
        {1, 1, 1, 1, 1.0f},          // both cards drawn
        {2, 0, 2, 2, 1.0f / 6.0f},
        {0, 2, 2, 2, 1.0f / 6.0f},
        {3, 0, 2, 5, 0.0f},          // not enough good cards
        {0, 4, 2, 3, 0.0f},          // not enough bad cards
        {1, 2, 2, 4, 0.6f},          // 2 * 6 / 20
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(DrawProbability(c.a, c.b, c.c, c.d), c.expected, 1e-6)
            << c.a << "," << c.b << "," << c.c << "," << c.d;
    }
}

TEST(ProbabilityTest, DrawProbabilityIsTheHypergeometricLaw)
{
    for (int c = 0; c <= 6; ++c) {
        for (int d = 0; d <= 6; ++d) {
            // Stopping a at c and b at d keeps a+b within c+d, so the reference formula never
            // divides by zero.
            for (int a = 0; a <= c; ++a) {
                for (int b = 0; b <= d; ++b) {
                    EXPECT_NEAR(DrawProbability(a, b, c, d), Hypergeometric(a, b, c, d), 1e-5)
                        << a << "," << b << "," << c << "," << d;
                }
            }
        }
    }
}

TEST(ProbabilityTest, AtLeastProbabilityTable)
{
    // Unlike DrawProbability's c and d, total counts good and bad cards together.
    struct Case {
        int drawn, needed, good, total;
        float expected;
    };
    const Case cases[] = {
        {0, 1, 3, 10, 0.0f},                         // fewer drawn than needed
        {3, 2, 1, 10, 0.0f},                         // fewer good than needed
        {3, 0, 0, 0, 1.0f},                          // nothing needed
        {1, 1, 1, 10, 0.1f},
        {3, 1, 2, 10, 1.0f - 56.0f / 120.0f},        // 1 - C(8,3)/C(10,3)
        {2, 2, 2, 4, 1.0f / 6.0f},
        {5, 1, 1, 3, 1.0f},                          // more draws than cards: all drawn
        {1, 1, 0, 0, 0.0f},                          // empty pile
        {4, 1, 1, 0, 1.0f},                          // inconsistent pile stays finite
    };
    for (const Case& c : cases) {
        const float p = AtLeastProbability(c.drawn, c.needed, c.good, c.total);
        EXPECT_TRUE(std::isfinite(p));
        EXPECT_NEAR(p, c.expected, 1e-5) << c.drawn << "," << c.needed << "," << c.good << "," << c.total;
    }
}

TEST(ProbabilityTest, LongDrawsStayExact)
{
    // 40 draws from 60 cards of which 7 are good: at least 2 good
    double none = Hypergeometric(0, 40, 7, 53) + Hypergeometric(1, 39, 7, 53);
    // The complement of drawing zero or one good card; the pile's 60 is 7 good plus 53 bad.
    EXPECT_NEAR(AtLeastProbability(40, 2, 7, 60), 1.0 - none, 1e-4);
    // Five good is close to the average of 40*7/60, about 4.7, so this term is large enough for
    // the tolerance to mean something.
    EXPECT_NEAR(DrawProbability(5, 35, 7, 53), Hypergeometric(5, 35, 7, 53), 1e-5);
}

}  // namespace
