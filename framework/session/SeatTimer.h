#pragma once
// A seat's remaining thinking time as the session keeps it: counted down in
// whole seconds; when the main time runs out the reserve is loaded (again at
// every later run-out) and the timer is in warning. The session sets it from
// the lobby's figures; a view that shows it derives from it and follows the
// hooks. Which kind of timer a seat gets is the program's choice (a factory
// slot), so the session never depends on a view.
#include <cstdint>

#include "engine/core/RefCount.h"

namespace Duv {

class SeatTimer : public Vesk::RefCount {
public:
    SeatTimer() = default;
    virtual ~SeatTimer();
    SeatTimer(const SeatTimer&) = delete;
    SeatTimer& operator=(const SeatTimer&) = delete;

    // The per-frame step (elapsed milliseconds); nothing while stopped.
    void Tick(float elapsedMs);
    void SetRemaining(int64_t seconds);
    void SetRemainingWarning(int64_t seconds);
    void SetReserve(int64_t seconds) { m_reserve = seconds; }
    void SetVisible(bool visible);

    int64_t GetRemaining() const { return m_remaining; }
    int64_t GetReserve() const { return m_reserve; }
    bool IsWarning() const { return m_warning; }
    bool IsVisible() const { return m_visible; }

    // Owners write these directly.
    bool running = true;
    bool unset = true;
    // Set by the session while a computer plays the seat for its user.
    uint8_t mark = 0;

protected:
    // What a shown timer follows; the model alone does nothing. The colour
    // hook comes before the new time is stored, the time hook after.
    virtual void OnWarningShown(bool warning) {}
    virtual void OnVisibleChanged(bool visible) {}
    virtual void OnTimeChanged() {}

private:
    int64_t m_remaining = 0;
    int64_t m_reserve = 0;
    float m_accumulated = 0;
    bool m_visible = true;
    bool m_warning = false;
};

// Makes the timer a new seat gets; without a factory a model-only timer.
using SeatTimerFactory = Vesk::RefPtr<SeatTimer> (*)();
void SetSeatTimerFactory(SeatTimerFactory factory);
SeatTimerFactory GetSeatTimerFactory();
Vesk::RefPtr<SeatTimer> MakeSeatTimer();

}  // namespace Duv
