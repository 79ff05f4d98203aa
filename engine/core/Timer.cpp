#include "engine/core/Timer.h"

#include <vector>

namespace Vesk {
namespace {
TimerRegistry* s_registry = nullptr;
}

TimerRegistry* GetTimerRegistry() { return s_registry; }
void SetTimerRegistry(TimerRegistry* registry) { s_registry = registry; }

Timer::Timer() : m_registry(s_registry)
{
    if (m_registry) m_registry->insert(this);
}

Timer::~Timer()
{
    // The registry may be gone (game object destroyed or shutting down).
    if (m_registry && m_registry == s_registry) m_registry->erase(this);
}

void Timer::Fire()
{
    if (callback) callback(userData);
}

void Timer::Update(float dt)
{
    if (!running) return;
    elapsed += dt;
    if (elapsed >= interval) {
        running = repeat;
        elapsed = 0;
        Fire();
    }
}

void UpdateTimers(TimerRegistry& registry, float dt)
{
    // A callback may create or destroy timers, so walk a snapshot and skip
    // the ones that left the registry meanwhile.
    std::vector<Timer*> timers(registry.begin(), registry.end());
    std::vector<Timer*> done;
    for (Timer* timer : timers) {
        if (!registry.count(timer)) continue;
        timer->Update(dt);
        if (registry.count(timer) && timer->IsDone()) done.push_back(timer);
    }
    for (Timer* timer : done) {
        if (!registry.count(timer)) continue;
        registry.erase(timer);
        delete timer;
    }
}

}  // namespace Vesk
