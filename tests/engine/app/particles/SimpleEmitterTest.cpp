/*
 * Runs particle emitters with fixed settings and checks exact results: curves, spawning, movement,
 * colour, the life of groups and the quads drawn. Most tests set equal minimum and maximum values,
 * so chance has no say and positions can be worked out by hand. Settings go in first, then the
 * capacity, then Start; after that Update takes seconds, while cycles and lives are kept in
 * milliseconds. Groups own emitters, and a set updates its groups and lets finished ones go. The
 * seeded test keeps real ranges, to show that one seed repeats a whole run.
 */
#include "engine/app/particles/SimpleEmitter.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/app/particles/EmitterSet.h"
#include "engine/app/render/RenderTypes.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using namespace Vesk;

// Equal ends leave a random draw one possible result.
void Fixed(EmitterAttribute& a, float base, float variation = 0.0f, bool absolute = true)
{
    a.enabled = true;
    a.baseMin = a.baseMax = base;
    a.variationMin = a.variationMax = variation;
    a.absolute = absolute;
}

// An emitter with whole, fixed values: a cycle of 10 s, particles living 5 s,
// spawned at the given rate, nothing moving.
void Steady(SimpleEmitter& e, float rate, int capacity)
{
    e.cycleMin = e.cycleMax = 10000;
    Fixed(e.life, 5000);
    Fixed(e.spawnRate, rate);
    Fixed(e.alpha, 1);
    e.SetCapacity(capacity);
    // Comes last, so that the run begins with the settings above. Tests that change them further
    // mostly call Start again.
    e.Start();
}

struct Snapshot {
    std::vector<float> values;
    // Exact comparison of floats is meant: the same seed must repeat the same arithmetic.
    bool operator==(const Snapshot& o) const { return values == o.values; }
};

Snapshot Take(const SimpleEmitter& e)
{
    Snapshot s;
    // Goes through the pool slot by slot; a slot without a live particle gives null and is left
    // out, so an idle emitter has an empty snapshot.
    for (int i = 0; i < e.GetCapacity(); ++i)
        if (const SimpleParticle* p = e.GetParticle(i))
            s.values.insert(s.values.end(), {p->x, p->y, p->scaleX, p->angle, float(p->life), float(p->color)});
    return s;
}

TEST(EmitterCurves, CurvesAndGradientsAtChosenPoints)
{
    EmitterAttribute a;
    a.curveTimes = {0.0f, 0.5f, 1.0f};
    a.curveValues = {0.0f, 1.0f, 0.5f};
    struct Case {
        float t, expected;
    } cases[] = {{0.0f, 0.0f}, {0.25f, 0.5f}, {0.5f, 1.0f}, {0.75f, 0.75f}, {1.0f, 0.5f}, {2.0f, 0.5f}};
    // Values between keys are blended: 0.25 lies halfway from 0 to 1 and gives 0.5, 0.75 lies
    // halfway from 1 to 0.5 and gives 0.75. Past the last key its value holds.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.expected, a.SampleCurve(c.t)) << c.t;
    EXPECT_TRUE(a.HasCurve());
    EmitterAttribute one;
    one.curveTimes = {0.3f};
    one.curveValues = {0.7f};
    EXPECT_FALSE(one.HasCurve()) << "one key is not a curve";
    EXPECT_FLOAT_EQ(0.7f, one.SampleCurve(0.9f));

    EmitterColorGradient g;
    g.colors = {0x00000000u, 0x80FF8000u};
    g.times = {0.0f, 1.0f};
    // Half of FF is 127.5, cut to 7F, and half of 80 is 40. The alpha would blend to 40 too, but
    // is set to FF.
    EXPECT_EQ(0xFF7F4000u, g.Sample(0.5f)) << "channels blended, alpha opaque";
    EXPECT_EQ(0x80FF8000u, g.Sample(1.0f)) << "past the end: the last colour as it is";
    // Two colours remain but just one time, so the shorter of the two lists decides.
    g.times = {0.0f};
    EXPECT_EQ(0x00000000u, g.Sample(0.5f)) << "fewer than two keys: the first colour";
}

TEST(SimpleEmitter, SubMillisecondUpdatesAccumulateAndLongOnesAreCapped)
{
    SimpleEmitter e;
    Steady(e, 0, 4);
    e.Update(0.0004f);
    EXPECT_EQ(0, e.GetLiveCount()) << "0.4 ms does nothing yet";
    EXPECT_NEAR(0.4f, e.GetAccumulator(), 1e-5f);
    // 0.4 + 0.7 = 1.1 ms: one whole millisecond is run and the rest waits for the next update.
    e.Update(0.0007f);
    EXPECT_EQ(1, e.GetLiveCount()) << "1 ms ran: the first spawn";
    EXPECT_NEAR(0.1f, e.GetAccumulator(), 1e-4f);
    EXPECT_FLOAT_EQ(1.0f, e.GetCycleElapsed());

    e.Update(2.0f);
    EXPECT_FLOAT_EQ(251.0f, e.GetCycleElapsed()) << "2 s count as 250 ms";
    // The particle was born with its full 5000 ms in the update before, so the capped 250 ms are
    // its first ageing.
    EXPECT_EQ(5000 - 250, e.GetParticle(0)->remaining);
}

TEST(SimpleEmitter, RateSpawnsByElapsedTimeWithinThePool)
{
    struct Case {
        // One spawn at the start and 10 per second for a second make 11, unless the pool is full
        // at 6. With lives of 5 s none dies meanwhile.
        int capacity, expected;
    } cases[] = {{100, 11}, {6, 6}};
    for (const Case& c : cases) {
        SimpleEmitter e;
        Steady(e, 10, c.capacity);
        e.Update(0.001f);  // the first spawn
        // Four steps, because a single update of one second would be capped at 250 ms.
        for (int i = 0; i < 4; ++i) e.Update(0.25f);
        EXPECT_EQ(c.expected, e.GetLiveCount()) << c.capacity;
    }
}

TEST(SimpleEmitter, MinimumLiveCountIsKept)
{
    SimpleEmitter e;
    Steady(e, 0, 8);
    // Set after Start and still heeded. The rate is 0, so the five particles come from this
    // minimum, within one update.
    e.minLiveCount = 5;
    e.Update(0.01f);
    EXPECT_EQ(5, e.GetLiveCount());
}

TEST(SimpleEmitter, FixedSeedRepeatsTheWholeSimulation)
{
    auto run = [](uint32_t seed) {
        // Seeded before the emitter exists, so no draw can come from the state an earlier run left
        // behind.
        SeedEmitterRandom(seed);
        SimpleEmitter e;
        e.cycleMin = 500, e.cycleMax = 900;
        e.life.enabled = true, e.life.baseMin = 200, e.life.baseMax = 600;
        Fixed(e.spawnRate, 40);
        e.speed.enabled = true, e.speed.baseMin = 10, e.speed.baseMax = 90;
        e.direction.enabled = true, e.direction.baseMin = 0, e.direction.baseMax = 360;
        e.size.enabled = true, e.size.baseMin = 4, e.size.baseMax = 12;
        Fixed(e.areaWidth, 50);
        Fixed(e.areaHeight, 20);
        e.shape = kEmitEllipse;
        e.loop = true;
        e.SetTexture(nullptr, 8, 8);
        e.SetCapacity(64);
        e.Start();
        // 40 steps of 33 ms are 1320 ms, more than the longest cycle of 900 ms, so the looping
        // restart is part of what must repeat.
        for (int i = 0; i < 40; ++i) e.Update(0.033f);
        return Take(e);
    };
    Snapshot first = run(7);
    EXPECT_FALSE(first.values.empty());
    EXPECT_TRUE(first == run(7));
    EXPECT_FALSE(first == run(8));
}

TEST(SimpleEmitter, ParticlesMoveDriftFadeAndChangeColour)
{
    SimpleEmitter e;
    Steady(e, 0, 1);
    e.x = 100, e.y = 200;
    Fixed(e.speed, 100, 0);
    Fixed(e.direction, 0);
    Fixed(e.driftY, 20);
    e.alpha.curveTimes = {0.0f, 1.0f};
    e.alpha.curveValues = {0.0f, 1.0f};
    // Sets base and mode but leaves the curve keys above alone. In this mode a curve rising from 0
    // to 1 takes the alpha down.
    Fixed(e.alpha, 1, 0, false);  // from 1 down to 0 over the life
    e.gradient.colors = {0xFFFF0000u, 0xFF0000FFu};
    e.gradient.times = {0.0f, 1.0f};
    e.Start();
    e.Update(0.001f);
    const SimpleParticle* p = e.GetParticle(0);
    ASSERT_NE(nullptr, p);
    EXPECT_FLOAT_EQ(100.0f, p->x);
    EXPECT_EQ(0xFFFF0000u, p->birthColor);
    e.Update(0.1f);  // 100 ms of a 5000 ms life
    // 100 units per second for 0.1 s add 10 along x, as direction 0 points that way; the drift of
    // 20 per second adds 2 along y.
    EXPECT_NEAR(110.0f, p->x, 1e-3f);
    EXPECT_NEAR(202.0f, p->y, 1e-3f);
    // The share of life used up: 1 - 4900 / 5000 = 0.02. Alpha is then 0.98 * 255, cut to 249, and
    // blue 0.02 * 255, cut to 5.
    const float u = 1.0f - float(5000 - 100) / 5000.0f;
    EXPECT_EQ(uint32_t((1.0f - u) * 255.0f), p->color >> 24);
    EXPECT_EQ(uint32_t(u * 255.0f), p->color & 0xFF) << "blue comes in along the gradient";
}

TEST(SimpleEmitter, GroupsFinishUnlessTheyLoop)
{
    RefPtr<EmitterGroup> once(new EmitterGroup);
    SimpleEmitter& shortLived = once->AddEmitter();
    shortLived.cycleMin = shortLived.cycleMax = 100;
    Fixed(shortLived.life, 150);
    Fixed(shortLived.spawnRate, 0);
    shortLived.SetCapacity(2);
    RefPtr<EmitterGroup> forever(new EmitterGroup);
    SimpleEmitter& looping = forever->AddEmitter();
    looping.cycleMin = looping.cycleMax = 100;
    Fixed(looping.life, 50);
    looping.loop = true;
    looping.SetCapacity(2);
    once->Start();
    forever->Start();

    RefPtr<EmitterSet> set(new EmitterSet);
    set->Add(once);
    set->Add(forever);
    EXPECT_TRUE(set->HasUnfinished());
    // The 100 ms cycle and the 150 ms life end by 250 ms at the latest, well inside the 400 ms.
    for (int i = 0; i < 20; ++i) set->Update(0.02f);  // 400 ms
    EXPECT_TRUE(once->IsFinished());
    EXPECT_EQ(1, set->GetGroupCount()) << "the finished group left the set";
    // The set has given back its reference, and the one held here is the last.
    EXPECT_EQ(1, once->GetRefCount());
    EXPECT_FALSE(forever->IsFinished());

    looping.Stop();
    for (int i = 0; i < 20; ++i) set->Update(0.02f);
    EXPECT_TRUE(looping.IsFinished()) << "a stopped emitter ends its cycle";
    EXPECT_FALSE(forever->IsFinished()) << "a looping emitter's group never finishes";

    EmitterRegistry registry;
    registry.Register(String("burst"), once);
    EXPECT_EQ(once.Get(), registry.Find(String("burst")));
    registry.Clear();
    EXPECT_EQ(0u, registry.GetCount());
    // The registry held a reference of its own, which Clear gave back.
    EXPECT_EQ(1, once->GetRefCount());
}

class EmitterDrawing : public civtest::RecordingRendererTest {};

TEST_F(EmitterDrawing, ParticlesAreQuadsAboutTheirPivotInTheOwnersTransform)
{
    SimpleEmitter e;
    Steady(e, 0, 1);
    e.SetTexture(nullptr, 10, 20);
    e.x = 50, e.y = 60;
    Fixed(e.size, 20);  // twice the texture width
    e.additive = true;
    e.gradient.colors = {0xFF102030u};
    // Started again so that the particle is born with the position, size and colour set above.
    e.Start();
    e.Update(0.001f);
    Transform43 moved;
    // Row 3 holds the translation, so x moves by 1000 and y stays.
    moved.m[3][0] = 1000;
    e.SetTransform(Affine2D::From(moved));

    e.Draw(*renderer);
    EXPECT_EQ(1, renderer->GetStateDepth()) << "the state is put back";
    const auto& draws = EndFrame();
    ASSERT_EQ(1u, draws.size());
    EXPECT_EQ(s3eRender::BlendFunc(s3eRender::BlendOne, s3eRender::BlendOne), draws[0].Blend());
    // Scaled 2x about the pivot (5, 10): the quad spans 20 x 40 around (50, 60).
    EXPECT_FLOAT_EQ(1000 + 40, draws[0].vertices[0].x);
    EXPECT_FLOAT_EQ(40, draws[0].vertices[0].y);
    // Vertices 0 and 2 are opposite corners, which together fix the whole quad.
    EXPECT_FLOAT_EQ(1000 + 60, draws[0].vertices[2].x);
    EXPECT_FLOAT_EQ(80, draws[0].vertices[2].y);
    EXPECT_EQ(MakeColor(0x10, 0x20, 0x30, 0xFF), draws[0].vertices[0].Color()) << "ARGB turned into the renderer's RGBA";
}

}  // namespace
