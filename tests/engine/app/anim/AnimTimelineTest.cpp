/*
 * Checks how keyframe animations are sampled, timed, repeated, finished and removed. Start wraps
 * an Anim in an AnimInstance, marks it running and adds it to an AnimTimeline; Advance then moves
 * its time, samples the keys and hands the instance to a Target, which records what it was given.
 * The game object must be updated before an Advance that is meant to move time, because the
 * timeline steps once per frame. Advance counts in milliseconds, while key times, durations and
 * delays are in seconds. The sampling and output tests work on Anim and AnimInstance directly,
 * without a timeline.
 */
#include "engine/app/anim/AnimTimeline.h"

#include "engine/app/app/BaseGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Vesk;

// Named arrays rather than repeated literals, so that a tag has one address wherever the tests
// pass it.
const char kPosition[] = "position";
const char kColor[] = "color";

// Records each applied value with its tag. Both lists grow together, so tags[i] belongs to
// values[i]; of a vector just the first component is kept.
struct Target : IAnimTarget {
    std::vector<float> values;
    std::vector<const char*> tags;
    bool ApplyAnimValue(AnimInstance* instance) override
    {
        tags.push_back(instance->tag);
        // GetVector returns null for a float animation, which is how the two kinds are told apart
        // here.
        const float* v = instance->GetVector();
        values.push_back(v ? v[0] : instance->GetFloat());
        return true;
    }
};

// Starts an instance the way every animating caller does.
AnimInstance* Start(AnimTimeline& timeline, std::unique_ptr<Anim> anim, Target* target, const char* tag,
                    float delay = 0.0f)
{
    // The tests don't delete the returned instance, and don't touch it once the timeline has
    // dropped it.
    AnimInstance* instance = CreateAnimInstance(std::move(anim), target, tag, 1, delay, true);
    // A new instance is idle, and ApplyCurrent drops an idle one without applying it, so the state
    // is set before Add.
    instance->state = kAnimRunning;
    timeline.Add(instance);
    return instance;
}

// A game object counts the frames.
class AnimTimelineTest : public ::testing::Test {
protected:
    // Advances once in a new frame.
    void Frame(AnimTimeline& timeline, float ms, IAnimTarget* target = nullptr)
    {
        // Starts a new frame without passing game time. Without it, Advance would reapply the last
        // value and ignore ms.
        m_game.Update(0.0f);
        timeline.Advance(ms, target);
    }
    NullGame m_game;
};

// Builds a float animation from (time, value) pairs. The duration is overwritten with every key
// and ends up as the last pair's time, so the pairs must be given in ascending order.
std::unique_ptr<Anim> FloatKeys(std::initializer_list<std::pair<float, float>> keys)
{
    auto anim = std::make_unique<Anim>(kAnimFloat);
    for (auto [time, value] : keys) {
        auto key = std::make_unique<AnimFrameFloat>();
        key->time = time;
        key->value = value;
        anim->AddFrame(std::move(key));
        anim->SetDuration(time);
    }
    return anim;
}

float SampleFloat(const Anim& anim, float t, int mode)
{
    AnimFrameFloat out;
    // A marker that no key uses, so a Sample that writes nothing can be recognised.
    out.value = -999.0f;
    anim.Sample(t, out, mode);
    return out.value;
}

TEST_F(AnimTimelineTest, LinearFloatAppliesEachFrameThenFinishesOnTheNextAdvance)
{
    RefPtr<AnimTimeline> timeline(new AnimTimeline);
    Target target;
    AnimInstance* instance = Start(*timeline, CreateFloatAnim(0.0f, 10.0f, 1.0f, kEaseLinear), &target, kPosition);
    int finished = 0, started = 0;
    instance->finished = [&] { ++finished; };
    instance->started = [&] { ++started; };

    // Each 250 ms adds a quarter of the way from 0 to 10. The fourth frame brings the time exactly
    // to the 1 s duration and still applies the end value; finishing waits for the fifth, so a
    // target sees 10 before the finished callback runs.
    for (int i = 0; i < 4; ++i) Frame(*timeline, 250.0f);
    EXPECT_EQ((std::vector<float>{2.5f, 5.0f, 7.5f, 10.0f}), target.values);
    EXPECT_EQ(1, started);
    EXPECT_EQ(0, finished);
    EXPECT_TRUE(timeline->IsRunning());

    Frame(*timeline, 250.0f);
    EXPECT_EQ(1, finished);
    EXPECT_EQ(4u, target.values.size()) << "the finishing advance applies nothing";
    EXPECT_EQ(0, timeline->GetCount());
    EXPECT_FALSE(timeline->IsRunning());
}

// With a delay of 0.1 s the first 60 ms frame waits and the second passes the delay by 0.02 s. The
// animation then moves by the full 60 ms step, giving 0.6; carrying over just the overshoot would
// give 0.2.
TEST_F(AnimTimelineTest, DelayDiscardsTheRestOfTheFrameThatEndsIt)
{
    struct Case {
        float delay;
        std::vector<float> expected;  // values after each of three 60 ms frames
    } cases[] = {
        {0.0f, {0.6f, 1.2f, 1.8f}},
        {0.1f, {0.6f, 1.2f}},  // first frame waits, second starts and samples at 0.06 s
    };
    for (const Case& c : cases) {
        RefPtr<AnimTimeline> timeline(new AnimTimeline);
        Target target;
        Start(*timeline, CreateFloatAnim(0.0f, 10.0f, 1.0f, kEaseLinear), &target, kPosition, c.delay);
        for (int i = 0; i < 3; ++i) Frame(*timeline, 60.0f);
        ASSERT_EQ(c.expected.size(), target.values.size()) << c.delay;
        for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(c.expected[i], target.values[i], 1e-5f);
    }
}

TEST_F(AnimTimelineTest, SecondAdvanceInOneFrameOnlyReapplies)
{
    RefPtr<AnimTimeline> timeline(new AnimTimeline);
    Target target;
    Start(*timeline, CreateFloatAnim(0.0f, 10.0f, 1.0f, kEaseLinear), &target, kPosition);
    Frame(*timeline, 100.0f);
    // Same frame, so the 400 ms are dropped, not saved up: the value 1 is applied again and the
    // next frame goes on to 2.
    timeline->Advance(400.0f, nullptr);
    EXPECT_EQ((std::vector<float>{1.0f, 1.0f}), target.values);
    Frame(*timeline, 100.0f);
    EXPECT_FLOAT_EQ(2.0f, target.values.back());
}

TEST_F(AnimTimelineTest, SpeedScalesElapsedTime)
{
    RefPtr<AnimTimeline> timeline(new AnimTimeline);
    timeline->speed = 2.0f;
    Target target;
    Start(*timeline, CreateFloatAnim(0.0f, 10.0f, 1.0f, kEaseLinear), &target, kPosition);
    // 100 ms at speed 2 are 0.2 s of a 1 s animation, hence 2 out of 10.
    Frame(*timeline, 100.0f);
    EXPECT_FLOAT_EQ(2.0f, target.values.back());
}

TEST_F(AnimTimelineTest, EndlessRepeatLoopsAndSubtractsOneDurationOnly)
{
    RefPtr<AnimTimeline> timeline(new AnimTimeline);
    Target target;
    AnimInstance* instance = Start(*timeline, CreateFloatAnim(0.0f, 10.0f, 1.0f, kEaseLinear), &target, kPosition);
    // A repeat count of 0 means without end; loopsDone then stays at 0, as checked below.
    instance->repeatCount = 0;
    int loops = 0;
    instance->looped = [&] { ++loops; };

    // One Advance takes off at most one duration, so 2.5 s leaves 1.5 s, beyond the last key, and
    // the end value is sampled. The next 0.1 s makes 1.6 s, which loops again and leaves 0.6 s.
    Frame(*timeline, 2500.0f);
    EXPECT_EQ(1, loops);
    EXPECT_FLOAT_EQ(1.5f, instance->elapsed) << "2.5 durations less one";
    EXPECT_FLOAT_EQ(10.0f, target.values.back()) << "still past the last key";
    Frame(*timeline, 100.0f);
    EXPECT_EQ(2, loops);
    EXPECT_NEAR(0.6f, instance->elapsed, 1e-6f);
    EXPECT_NEAR(6.0f, target.values.back(), 1e-5f);
    EXPECT_EQ(0, instance->loopsDone);
    EXPECT_TRUE(timeline->IsRunning());
}

TEST_F(AnimTimelineTest, RepeatCountPlaysThatManyLoops)
{
    RefPtr<AnimTimeline> timeline(new AnimTimeline);
    Target target;
    AnimInstance* instance = Start(*timeline, CreateFloatAnim(0.0f, 10.0f, 1.0f, kEaseLinear), &target, kPosition);
    instance->repeatCount = 2;
    int loops = 0, finished = 0;
    instance->looped = [&] { ++loops; };
    instance->finished = [&] { ++finished; };
    // The second frame reaches 1 s with a loop left, so the time wraps to 0 and the start value is
    // applied in place of 10. The fourth reaches the end of the last loop, where nothing wraps,
    // and applies 10.
    for (int i = 0; i < 4; ++i) Frame(*timeline, 500.0f);
    EXPECT_EQ(1, loops);
    EXPECT_EQ(0, finished);
    EXPECT_EQ((std::vector<float>{5.0f, 0.0f, 5.0f, 10.0f}), target.values);
    Frame(*timeline, 500.0f);
    EXPECT_EQ(1, finished);
    EXPECT_EQ(0, timeline->GetCount());
}

TEST_F(AnimTimelineTest, FinishAllAppliesEndValuesOfFirstLoopsOnly)
{
    RefPtr<AnimTimeline> timeline(new AnimTimeline);
    Target target;
    AnimInstance* looping = Start(*timeline, CreateFloatAnim(100.0f, 200.0f, 1.0f, kEaseLinear), &target, kColor);
    looping->repeatCount = 3;
    int loopingFinished = 0;
    looping->finished = [&] { ++loopingFinished; };
    // 1.5 s completes one loop of the 1 s animation, which is what makes FinishAll skip its end
    // value later.
    Frame(*timeline, 1500.0f);  // the looping one is in its second loop
    Start(*timeline, CreateFloatAnim(0.0f, 10.0f, 1.0f, kEaseLinear), &target, kPosition);
    Start(*timeline, CreateFloatAnim(0.0f, 4.0f, 0.1f, kEaseLinear), &target, kColor, 0.2f);  // delay too long
    Frame(*timeline, 500.0f);
    // Cleared so that whatever is recorded from here on comes from FinishAll.
    target.values.clear();
    target.tags.clear();

    timeline->FinishAll(nullptr);
    EXPECT_EQ(0, timeline->GetCount());
    // The first reaches its end; the delayed one never starts; the looping
    // one, in its second loop, finishes without a value.
    ASSERT_EQ(1u, target.values.size());
    EXPECT_EQ(kPosition, target.tags[0]);
    EXPECT_FLOAT_EQ(10.0f, target.values[0]);
    // The finished callback runs even for an instance whose end value was not applied.
    EXPECT_EQ(1, loopingFinished);
}

TEST_F(AnimTimelineTest, RemovalFromDelegatesAndLookups)
{
    RefPtr<AnimTimeline> timeline(new AnimTimeline);
    Target target;
    AnimInstance* a = Start(*timeline, CreateFloatAnim(0.0f, 1.0f, 1.0f, kEaseLinear), &target, kPosition);
    AnimInstance* b = Start(*timeline, CreateFloatAnim(0.0f, 1.0f, 1.0f, kEaseLinear), &target, kColor);
    // Tags are compared by address, not by content.
    static const char kOtherPosition[] = "position";
    EXPECT_EQ(a, timeline->FindByTag(kPosition));
    EXPECT_EQ(nullptr, timeline->FindByTag(kOtherPosition));

    // A delegate that removes its own and the other instance mid-pass.
    a->started = [&] {
        timeline->Remove(b);
        timeline->Remove(a);
    };
    Frame(*timeline, 100.0f);
    EXPECT_EQ(0, timeline->GetCount());
    EXPECT_EQ(1u, target.values.size()) << "a still applied the frame it removed itself in";

    AnimInstance* c = Start(*timeline, CreateFloatAnim(0.0f, 1.0f, 1.0f, kEaseLinear), &target, kPosition);
    AnimInstance stranger;
    // Removing an instance that was not added changes nothing: c is still counted.
    timeline->Remove(&stranger);
    EXPECT_EQ(1, timeline->GetCount());
    timeline->Remove(c);
    EXPECT_EQ(0, timeline->GetCount());
}

TEST_F(AnimTimelineTest, ApplyWithoutTargetDoesNothingAndRewindAppliesAll)
{
    RefPtr<AnimTimeline> timeline(new AnimTimeline);
    Target target, other;
    // The instance has no target of its own, so the one passed to ApplyCurrent or Rewind is the
    // one that can receive its value.
    AnimInstance* instance = CreateAnimInstance(CreateFloatAnim(3.0f, 4.0f, 1.0f, 0), nullptr, kPosition, 1, 0, true);
    timeline->Add(instance);
    timeline->ApplyCurrent(&target);  // idle (state 0): removed without applying
    EXPECT_TRUE(target.values.empty());
    EXPECT_EQ(0, timeline->GetCount());

    instance = CreateAnimInstance(CreateFloatAnim(3.0f, 4.0f, 1.0f, 0), nullptr, kPosition, 1, 0, true);
    timeline->Add(instance);
    // With no target on either side nothing is applied, but unlike the idle case above the
    // instance stays in the timeline.
    timeline->Rewind(nullptr);
    EXPECT_EQ(1, timeline->GetCount());
    timeline->Rewind(&other);  // any state; samples once at time 0
    EXPECT_EQ((std::vector<float>{3.0f}), other.values);
    timeline->Clear();
    EXPECT_EQ(0, timeline->GetCount());
}

TEST(AnimSample, ModesAndTypes)
{
    // The keys lie on a straight line, so the spline must give the linear result: 15 at 1.5. Step
    // mode holds the earlier key, 20 at 2.99, and times outside the keys take the nearest end's
    // value.
    auto anim = FloatKeys({{0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 20.0f}, {3.0f, 30.0f}});
    struct Case {
        float t;
        int mode;
        float expected;
    } cases[] = {
        {1.5f, kAnimSpline, 15.0f}, {0.5f, kAnimLinear, 5.0f}, {0.5f, kAnimStep, 0.0f},  {2.99f, kAnimStep, 20.0f},
        {-1.0f, kAnimLinear, 0.0f}, {5.0f, kAnimLinear, 30.0f}, {5.0f, kAnimSpline, 30.0f}, {3.0f, kAnimSpline, 30.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.expected, SampleFloat(*anim, c.t, c.mode), 1e-5f) << c.t << " " << c.mode;

    EXPECT_EQ(-999.0f, SampleFloat(Anim(kAnimFloat), 0.5f, kAnimLinear)) << "no keys: nothing written";
    // A single key answers for a time beyond it, even in spline mode, where there are no
    // neighbours to curve through.
    EXPECT_EQ(7.0f, SampleFloat(*FloatKeys({{0.5f, 7.0f}}), 2.0f, kAnimSpline));

    // Quadruples in linear mode keep whole channels.
    const float black[4] = {0, 0, 0, 0}, white[4] = {255, 255, 255, 255};
    auto color = CreateVec4Anim(black, white, 1.0f, kEaseLinear);
    AnimFrameVec4 out;
    color->Sample(0.5f, out, kAnimLinear);
    // Halfway between 0 and 255 is 127.5, and linear mode drops the fraction.
    for (float v : out.value) EXPECT_EQ(127.0f, v);
    color->Sample(0.5f, out, kAnimSpline);
    EXPECT_EQ(127.5f, out.value[0]) << "spline mode keeps the fraction";

    // Pairs keep the fraction in linear mode.
    const float a[2] = {0, 0}, b[2] = {1, 3};
    auto pair = CreateVec2Anim(a, b, 2.0f, kEaseLinear);
    AnimFrameVec2 p;
    // 0.5 s of 2 s is a quarter of the way, hence 1 * 0.25 and 3 * 0.25.
    pair->Sample(0.5f, p, kAnimLinear);
    EXPECT_FLOAT_EQ(0.25f, p.value[0]);
    EXPECT_FLOAT_EQ(0.75f, p.value[1]);

    // Strings and booleans copy the earlier key.
    Anim text(kAnimString);
    for (auto [time, value] : {std::pair{0.0f, "a"}, std::pair{1.0f, "b"}}) {
        auto key = std::make_unique<AnimFrameString>();
        key->time = time;
        key->value = value;
        text.AddFrame(std::move(key));
    }
    AnimFrameString s;
    text.Sample(0.99f, s, kAnimLinear);
    EXPECT_STREQ("a", s.value.CStr());
    // A key takes effect exactly at its own time.
    text.Sample(1.0f, s, kAnimLinear);
    EXPECT_STREQ("b", s.value.CStr());
}

TEST(AnimInstanceOutput, IsReadOnlyAsItsOwnType)
{
    // Targets read both forms before they know the type.
    struct BothForms : IAnimTarget {
        const float* vector = nullptr;
        // Starts at -1 so that the 0 expected from a vector animation must have come from
        // GetFloat.
        float number = -1.0f;
        bool ApplyAnimValue(AnimInstance* instance) override
        {
            vector = instance->GetVector();
            number = instance->GetFloat();
            return true;
        }
    } colourTarget, numberTarget;

    // Equal start and end values make the result independent of the time sampled.
    const float from[4] = {10, 20, 30, 40}, to[4] = {10, 20, 30, 40};
    AnimInstance colour;
    colour.SetAnim(CreateVec4Anim(from, to, 1.0f, kEaseLinear));
    colour.Apply(&colourTarget);
    ASSERT_NE(nullptr, colourTarget.vector);
    EXPECT_EQ(10.0f, colourTarget.vector[0]);
    EXPECT_EQ(0.0f, colourTarget.number);

    AnimInstance number;
    number.SetAnim(FloatKeys({{0.0f, 4.0f}, {1.0f, 4.0f}}));
    number.Apply(&numberTarget);
    EXPECT_EQ(4.0f, numberTarget.number);
    EXPECT_EQ(nullptr, numberTarget.vector);
}

TEST(AnimSample, BothHalvesUseTheEarlierKeysEasingsOnTheWholeFraction)
{
    auto anim = FloatKeys({{0.0f, 0.0f}, {1.0f, 1.0f}});
    anim->GetFrame(0)->easeFirstHalf = GetEasingFunction(kEaseQuadIn);
    anim->GetFrame(0)->easeSecondHalf = GetEasingFunction(kEaseQuadOut);
    // Just below the middle quadratic in gives 0.5 * 0.5 = 0.25; from 0.5 on quadratic out gives 1
    // - 0.25 = 0.75. The fraction is not rescaled for each half, so the value jumps where the
    // easings change.
    EXPECT_NEAR(0.25f, SampleFloat(*anim, 0.4999999f, kAnimLinear), 1e-5f);
    EXPECT_FLOAT_EQ(0.75f, SampleFloat(*anim, 0.5f, kAnimLinear));
    // The later key's easings play no part in this segment.
    anim->GetFrame(1)->easeFirstHalf = GetEasingFunction(kEaseBackIn);
    EXPECT_FLOAT_EQ(0.75f, SampleFloat(*anim, 0.5f, kAnimLinear));
}

TEST_F(AnimTimelineTest, ChainedRequestsExtendOnePath)
{
    // Extending a running animation: the new target is appended at the new
    // duration and the instance plays on without restarting.
    RefPtr<AnimTimeline> timeline(new AnimTimeline);
    Target target;
    AnimInstance* instance = Start(*timeline, CreateFloatAnim(0.0f, 10.0f, 1.0f, kEaseLinear), &target, kPosition);
    Frame(*timeline, 500.0f);
    Anim* anim = instance->GetAnim();
    auto key = std::make_unique<AnimFrameFloat>();
    key->time = anim->GetDuration() + 1.0f;
    key->value = 30.0f;
    // The duration is read from the key before the move below, which leaves the pointer null.
    anim->SetDuration(key->time);
    anim->AddFrame(std::move(key));
    // The time is now 1.5 s, halfway along the added segment from 10 at 1 s to 30 at 2 s, hence
    // 20.
    Frame(*timeline, 1000.0f);
    EXPECT_FLOAT_EQ(20.0f, target.values.back());
    Frame(*timeline, 500.0f);
    EXPECT_FLOAT_EQ(30.0f, target.values.back());
}

}  // namespace
