// Per-frame costs of the engine's animation and particles: a timeline of
// many running instances, and a busy emitter's update.
#include <benchmark/benchmark.h>

#include "engine/app/anim/AnimTimeline.h"
#include "engine/app/particles/SimpleEmitter.h"

namespace {

using namespace Vesk;

struct NullTarget : IAnimTarget {
    float sum = 0;
    bool ApplyAnimValue(AnimInstance* instance) override
    {
        sum += instance->GetFloat();
        return true;
    }
};

const char kTag[] = "position";

// Advancing 200 endlessly looping float animations, each pass a new frame.
void BM_TimelineAdvance(benchmark::State& state)
{
    RefPtr<AnimTimeline> timeline(new AnimTimeline);
    NullTarget target;
    for (int i = 0; i < 200; ++i) {
        AnimInstance* instance = CreateAnimInstance(CreateFloatAnim(0, 1, 1.0f + float(i) / 100.0f, i % 28),
                                                    &target, kTag, 0, 0, true);
        instance->state = kAnimRunning;
        timeline->Add(instance);
    }
    for (auto _ : state) {
        timeline->lastAdvancedFrame = -2;  // a fresh frame each time
        timeline->Advance(16.0f, nullptr);
    }
    benchmark::DoNotOptimize(target.sum);
}
BENCHMARK(BM_TimelineAdvance);

// A looping emitter keeping about 256 particles alive, updated at 60 frames
// per second.
void BM_EmitterUpdate(benchmark::State& state)
{
    SeedEmitterRandom(1);
    SimpleEmitter emitter;
    emitter.cycleMin = emitter.cycleMax = 1000;
    emitter.loop = true;
    emitter.life.enabled = true;
    emitter.life.baseMin = emitter.life.baseMax = 1000;
    emitter.spawnRate.enabled = true;
    emitter.spawnRate.baseMin = emitter.spawnRate.baseMax = 256;
    emitter.speed.enabled = true;
    emitter.speed.baseMin = 10, emitter.speed.baseMax = 50;
    emitter.direction.enabled = true, emitter.direction.baseMax = 360;
    emitter.size.curveTimes = {0, 1};
    emitter.size.curveValues = {0, 1};
    emitter.gradient.colors = {0xFFFFFFFFu, 0xFF000000u};
    emitter.gradient.times = {0, 1};
    emitter.SetCapacity(300);
    emitter.Start();
    for (int i = 0; i < 120; ++i) emitter.Update(1.0f / 60.0f);
    for (auto _ : state) emitter.Update(1.0f / 60.0f);
    state.counters["live"] = emitter.GetLiveCount();
}
BENCHMARK(BM_EmitterUpdate);

}  // namespace
