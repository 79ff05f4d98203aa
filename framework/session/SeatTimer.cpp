/*
 * Counts a seat's time down from frame times and tells a derived view through hooks; also keeps
 * the factory that decides which timer class is made.
 */
#include "framework/session/SeatTimer.h"

#include <algorithm>

namespace Duv {

namespace {

SeatTimerFactory g_factory = nullptr;

}  // namespace

SeatTimer::~SeatTimer() = default;

void SeatTimer::Tick(float elapsedMs)
{
    if (!running) return;
    m_accumulated += elapsedMs;
    if (m_accumulated <= 1000) return;
    // Whole seconds are taken off and the rest is carried over: 2500 ms removes 2 and keeps 500.
    const int64_t whole = int64_t(m_accumulated) / 1000;
    m_remaining -= whole;
    m_accumulated = std::max(0.0f, m_accumulated - float(whole * 1000));
    // Zero still counts as main time; the reserve loads only below it, and without a reserve the
    // time runs on into negative numbers.
    if (m_remaining < 0 && m_reserve > 0) {
        m_remaining = m_reserve;
        m_warning = true;
        OnWarningShown(true);
    }
    OnTimeChanged();
}

void SeatTimer::SetRemaining(int64_t seconds)
{
    OnWarningShown(false);
    m_remaining = seconds;
    m_warning = false;
    OnTimeChanged();
}

void SeatTimer::SetRemainingWarning(int64_t seconds)
{
    OnWarningShown(true);
    m_remaining = seconds;
    m_warning = true;
    OnTimeChanged();
}

void SeatTimer::SetVisible(bool visible)
{
    OnVisibleChanged(visible);
    m_visible = visible;
}

void SetSeatTimerFactory(SeatTimerFactory factory) { g_factory = factory; }

SeatTimerFactory GetSeatTimerFactory() { return g_factory; }

Vesk::RefPtr<SeatTimer> MakeSeatTimer()
{
    Vesk::RefPtr<SeatTimer> timer = g_factory ? g_factory() : Vesk::RefPtr<SeatTimer>();
    return timer ? timer : Vesk::RefPtr<SeatTimer>(new SeatTimer);
}

}  // namespace Duv
