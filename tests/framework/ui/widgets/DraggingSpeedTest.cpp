// The dragging speed: the mean of the last three per-frame velocities as a
// displacement per frame, and no speed before the first sample.
#include <gtest/gtest.h>

#include "framework/ui/scroll/DraggingSpeedCalculator.h"

namespace {

using Duv::DraggingSpeedCalculator;

TEST(DraggingSpeed, TheMeanOfTheLastThreeFramesScaledToAFrame)
{
    DraggingSpeedCalculator calc(0.1f);
    calc.Reset(100, 50);
    for (int i = 1; i <= 3; ++i) {
        calc.MoveTo(100 + 30.0f * i, 50);
        calc.Update(16);
    }
    EXPECT_FLOAT_EQ(3, calc.GetSpeed().x) << "30 / 16 x 16 x 0.1";
    EXPECT_FLOAT_EQ(0, calc.GetSpeed().y);

    calc.Update(16);  // a pause before the release slows the speed
    EXPECT_EQ(3u, calc.GetSampleCount());
    EXPECT_FLOAT_EQ(2, calc.GetSpeed().x) << "samples 0, 1.875, 1.875 per ms";

    calc.Update(0);
    EXPECT_EQ(3u, calc.GetSampleCount()) << "a frame of 0 ms takes no sample";
    EXPECT_FLOAT_EQ(16, calc.GetLastElapsed());
    EXPECT_FLOAT_EQ(2, calc.GetSpeed().x);
}

TEST(DraggingSpeed, NoSpeedBeforeTheFirstSampleAndResetKeepsTheSamples)
{
    DraggingSpeedCalculator calc(0.1f);
    calc.Reset(10, 10);
    calc.MoveTo(500, 900);
    const Duv::Vec2f none = calc.GetSpeed();
    EXPECT_EQ(0, none.x) << "a release in the first frame of a drag does not fling";
    EXPECT_EQ(0, none.y);

    calc.Update(20);
    const Duv::Vec2f before = calc.GetSpeed();
    calc.Reset(0, 0);
    EXPECT_FLOAT_EQ(before.y, calc.GetSpeed().y);
    calc.Update(20);  // no move since the reset: a zero sample
    EXPECT_FLOAT_EQ(before.y / 2, calc.GetSpeed().y);
}

}  // namespace
