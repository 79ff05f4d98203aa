// The experience count of the ranking page: threshold by threshold with a
// rank-up at each, the speed by rank with its floor, and a reply without a
// threshold ending the climb instead of ranking up forever.
#include <vector>

#include <gtest/gtest.h>

#include "game/table/dialogs/RankCounter.h"

namespace {

using Zov::RankCounter;
using Step = RankCounter::Step;

// The steps and waits of one run, recorded in parallel: waits[i] is the wait that came with
// steps[i], so both vectors have the same length.
struct CountRun {
    std::vector<Step> steps;
    std::vector<float> waits;
};

// Drives the counter with Next() until it reports Done and keeps that last step in the record too.
// The counter is taken by reference, so a test can read the rank and target it ended on.
CountRun Count(RankCounter& counter)
{
    CountRun run;
    // The cap turns a counter that never says Done into a failed comparison against 100 steps
    // instead of a hanging test.
    for (int i = 0; i < 100; ++i) {
        // Set to 0 before each call, so a step that writes no wait is recorded as 0.
        float wait = 0;
        const Step step = counter.Next(wait);
        run.steps.push_back(step);
        run.waits.push_back(wait);
        if (step == Step::Done) break;
    }
    return run;
}

TEST(RankCounterTest, TheSpeedFallsWithTheRankToAFloor)
{
    struct Case {
        int rank;
        // The values fit a line losing 0.02 a rank: 1.4 - 20 * 0.02 = 1.0 and 1.4 - 65 * 0.02 =
        // 0.1. At rank 70 that line would reach 0, and the floor of 0.1 takes over.
        float speed;
    } cases[] = {{0, 1.4f}, {20, 1.0f}, {65, 0.1f}, {70, 0.1f}, {90, 0.1f}};
    for (const Case& c : cases) EXPECT_NEAR(c.speed, RankCounter::SpeedForRank(c.rank), 1e-5) << c.rank;
}

TEST(RankCounterTest, ClimbsThresholdByThreshold)
{
    // Rank 20 with 90 points and 60 gained, so the target is 150. That passes the thresholds 100
    // and 130 but not 200.
    RankCounter counter(20, 90, 60, {{21, 100}, {22, 130}, {23, 200}});
    const CountRun run = Count(counter);
    EXPECT_EQ((std::vector<Step>{Step::Count, Step::RankUp, Step::Count, Step::RankUp, Step::Count, Step::Done}),
              run.steps);
    // Distances of 10, 30 and 20 points at speed 1.0, with a pause of 400 at each rank-up. The
    // later stretches still divide by the speed of rank 20: rank 21's 0.98 would give about 30.6
    // instead of 30.
    EXPECT_EQ((std::vector<float>{10.0f, 400, 30.0f, 400, 20.0f, 0}), run.waits);
    EXPECT_EQ(22, counter.GetRank());
    EXPECT_EQ(150, counter.GetTarget());
}

TEST(RankCounterTest, ExactlyTheNextThresholdRanksUpThenEnds)
{
    // 90 + 10 lands exactly on 100. The threshold counts as reached, and no empty Count step
    // follows the rank-up.
    RankCounter counter(5, 90, 10, {{6, 100}, {7, 300}});
    EXPECT_EQ((std::vector<Step>{Step::Count, Step::RankUp, Step::Done}), Count(counter).steps);
    EXPECT_EQ(6, counter.GetRank());
}

TEST(RankCounterTest, AMissingThresholdEndsTheClimb)
{
    RankCounter counter(70, 5000, 40, {});
    const CountRun run = Count(counter);
    EXPECT_EQ((std::vector<Step>{Step::Count, Step::Done}), run.steps) << "no rank-up without a threshold";
    EXPECT_EQ(70, counter.GetRank());
    EXPECT_EQ(5040, counter.GetTarget());
    EXPECT_GT(run.waits[0], 0) << "the speed stays positive at rank 70";

    RankCounter none(3, 0, 0, {});
    EXPECT_EQ((std::vector<Step>{Step::Done}), Count(none).steps) << "nothing gained, nothing counted";
}

}  // namespace
