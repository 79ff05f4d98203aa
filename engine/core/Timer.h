#pragma once
// Callback timers advanced by the game object once per frame.
#include <set>

namespace Vesk {

class Timer;

// The set of live timers; the game object owns one and makes it current.
// Its order (by identity) bears no relation to creation or interval.
using TimerRegistry = std::set<Timer*>;

// The registry new timers join; null when there is no game object (or it is
// shutting down), in which case timers live unregistered.
TimerRegistry* GetTimerRegistry();
void SetTimerRegistry(TimerRegistry* registry);

class Timer {
public:
    using Callback = void (*)(void* userData);

    Timer();
    virtual ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    virtual void Fire();
    // Counts dt milliseconds while running; fires at most once per call.
    void Update(float dt);
    // A finished one-shot timer that the registry destroys.
    bool IsDone() const { return deleteWhenDone && elapsed == 0 && !running; }

    // Arms the timer: interval in ms, counting from 0.
    void Start(float intervalMs, bool repeating, bool deleteAfterFiring = false)
    {
        interval = intervalMs;
        repeat = repeating;
        deleteWhenDone = deleteAfterFiring;
        elapsed = 0;
        running = true;
    }

    void* userData = nullptr;
    Callback callback = nullptr;
    bool deleteWhenDone = false;
    bool running = false;
    float interval = 0;
    float elapsed = 0;
    bool repeat = false;

private:
    TimerRegistry* m_registry = nullptr;
};

// Advances every timer of the registry, then destroys the finished one-shot
// timers that asked for it.
void UpdateTimers(TimerRegistry& registry, float dt);

}  // namespace Vesk
