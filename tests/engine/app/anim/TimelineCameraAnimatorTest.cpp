/*
 * Checks that camera animations requested by tag are played through a timeline and reach a
 * CameraAnimationTarget as a tag and a few floats. Animate starts a path or extends the one
 * running under the same tag, and Frame moves the paths on in a new game frame.
 */
#include "engine/app/anim/TimelineCameraAnimator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app/BaseGame.h"

namespace {

using namespace Vesk;

const char kPos[] = "pos";
const char kScale[] = "scale";

struct RecordingCameraTarget : CameraAnimationTarget {
    std::vector<std::string> tags;
    std::vector<std::vector<float>> values;
    void ApplyCameraValue(const char* tag, const float* v, int count) override
    {
        tags.push_back(tag);
        // Copies the floats, so the record doesn't depend on the caller's buffer.
        values.emplace_back(v, v + count);
    }
};

class CameraAnimation : public ::testing::Test {
protected:
    void Frame(float ms)
    {
        m_game.Update(0.0f);  // a new frame
        m_animator->Advance(ms);
    }
    NullGame m_game;
    RecordingCameraTarget m_target;
    // Declared after the target it is created with, so it is destroyed first.
    RefPtr<CameraAnimator> m_animator{CreateTimelineCameraAnimator(m_target)};
};

TEST_F(CameraAnimation, PathsReachTheirTargetsAndEnd)
{
    const float from[2] = {0, 100}, to[2] = {10, 300};
    m_animator->Animate(kPos, 2, from, to, 1.0f, kEaseLinear, kEaseLinear);
    const float one = 1, two = 2;
    m_animator->Animate(kScale, 1, &one, &two, 0.5f, kEaseQuadIn, kEaseQuadOut);
    EXPECT_TRUE(m_animator->IsRunning());
    Frame(250.0f);
    ASSERT_EQ(2u, m_target.values.size());
    EXPECT_EQ(kPos, m_target.tags[0]);
    EXPECT_EQ((std::vector<float>{2.5f, 150.0f}), m_target.values[0]);
    // 0.25 s of 0.5 s is the fraction 0.5, where quadratic out gives 0.75, so 1 becomes 1.75.
    EXPECT_FLOAT_EQ(1.75f, m_target.values[1][0]) << "the second half eased by quadratic out";
    for (int i = 0; i < 4; ++i) Frame(250.0f);
    EXPECT_EQ((std::vector<float>{10.0f, 300.0f}), m_target.values[m_target.values.size() - 1]);
    Frame(250.0f);
    EXPECT_FALSE(m_animator->IsRunning());
}

TEST_F(CameraAnimation, ASecondRequestExtendsTheRunningPath)
{
    const float a = 0, b = 10, c = 30;
    m_animator->Animate(kScale, 1, &a, &b, 1.0f, kEaseLinear, kEaseLinear);
    Frame(500.0f);
    // The new key goes 1 s after the old end, so the path runs 0 to 10 and then 10 to 30. It
    // passes 10 at 1 s and 20 at 1.5 s, in one instance.
    m_animator->Animate(kScale, 1, &b, &c, 1.0f, kEaseLinear, kEaseLinear);  // "from" is not a restart
    Frame(500.0f);
    EXPECT_FLOAT_EQ(10.0f, m_target.values.back()[0]);
    Frame(500.0f);
    EXPECT_FLOAT_EQ(20.0f, m_target.values.back()[0]);
    EXPECT_EQ(1, static_cast<TimelineCameraAnimator&>(*m_animator).GetTimeline().GetCount());

    m_animator->Clear();
    EXPECT_FALSE(m_animator->IsRunning());
    const size_t applied = m_target.values.size();
    Frame(500.0f);
    EXPECT_EQ(applied, m_target.values.size()) << "cleared paths apply nothing";
    m_animator->Animate(kScale, 5, &a, &b, 1.0f, 0, 0);
    EXPECT_FALSE(m_animator->IsRunning()) << "five floats is no camera value";
}

}  // namespace
