/*
 * Checks the easing curves that GetEasingFunction returns for a numeric kind. Kinds 1 to 27 give a
 * function from a fraction between 0 and 1 to an eased fraction, which for some curves goes below
 * 0 or above 1. The tests cover which kinds exist, values at chosen points, and behaviour at the
 * ends and the middle.
 */
#include "engine/app/anim/Easing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Vesk::GetEasingFunction;

TEST(Easing, KindsOutsideTheRangeAreLinear)
{
    // Null stands for linear, so a caller must test the pointer before calling it.
    for (int kind : {0, -1, 28, 100}) EXPECT_EQ(nullptr, GetEasingFunction(kind)) << kind;
    for (int kind = 1; kind <= 27; ++kind) EXPECT_NE(nullptr, GetEasingFunction(kind)) << kind;
}

// Values worked out by hand from each curve's formula.
TEST(Easing, CurvesAtChosenPoints)
{
    // Kind 1 at 0.25 is 2 * 0.25 * 0.25 = 0.125. Kinds 17 to 24 mirror 9 to 16, so their values at
    // 0.5 add up to 1: 0.25 for kind 9 and 0.75 for kind 17.
    struct Case {
        int kind;
        float x;
        float expected;
    } cases[] = {
        {1, 0.25f, 0.125f},        {1, 0.75f, 0.875f},        {2, 0.25f, 0.0625f},      {2, 0.75f, 0.9375f},
        {3, 0.25f, 0.03125f},      {3, 0.75f, 0.96875f},      {4, 0.25f, 0.015625f},    {4, 0.75f, 0.984375f},
        {5, 0.25f, 0.14644661f},   {6, 0.25f, 0.015625f},     {6, 0.75f, 0.984375f},    {7, 0.25f, 0.0669873f},
        {8, 0.25f, -0.09968184f},  {8, 0.75f, 1.09968184f},   {9, 0.5f, 0.25f},         {10, 0.5f, 0.125f},
        {11, 0.5f, 0.0625f},       {12, 0.5f, 0.03125f},      {13, 0.5f, 0.29289322f},  {14, 0.5f, 0.03125f},
        {14, 0.0f, 0.0009765625f}, {15, 0.5f, 0.1339746f},    {16, 0.5f, -0.0876975f},  {17, 0.5f, 0.75f},
        {18, 0.5f, 0.875f},        {19, 0.5f, 0.9375f},       {20, 0.5f, 0.96875f},     {21, 0.5f, 0.70710678f},
        {22, 0.5f, 0.96875f},      {23, 0.5f, 0.8660254f},    {24, 0.5f, 1.0876975f},   {25, 0.5f, -0.015625f},
        {26, 0.5f, 1.015625f},     {27, 0.25f, -0.0078125f},  {27, 0.75f, 1.0078125f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.expected, GetEasingFunction(c.kind)(c.x), 2e-6f) << "kind " << c.kind << " at " << c.x;
}

TEST(Easing, EndsAndMidpoints)
{
    // The exponential curves stop 2^-10 short of their ends; every other
    // curve meets them exactly (up to float rounding).
    auto tolerance = [](int kind) { return (kind == 6 || kind == 14 || kind == 22) ? 1e-3f : 1e-6f; };
    for (int kind = 1; kind <= 27; ++kind) {
        auto f = GetEasingFunction(kind);
        EXPECT_NEAR(1.0f, f(1.0f), tolerance(kind)) << kind;
        if (kind != 14) {
            EXPECT_NEAR(0.0f, f(0.0f), tolerance(kind)) << kind;
        }
    }
    // Kind 14 starts at 2^-10, about 0.00098, which the loose tolerance would accept as 0; this
    // lower bound proves that the start is not pinned.
    EXPECT_GT(GetEasingFunction(14)(0.0f), 0.0009f);
    for (int kind : {1, 2, 3, 4, 5, 6, 7, 8, 27}) EXPECT_NEAR(0.5f, GetEasingFunction(kind)(0.5f), 1e-6f) << kind;
    // Elastic curves are pinned at their ends, not computed there.
    for (int kind : {25, 26, 27}) {
        EXPECT_EQ(0.0f, GetEasingFunction(kind)(0.0f));
        EXPECT_EQ(1.0f, GetEasingFunction(kind)(1.0f));
    }
}

}  // namespace
