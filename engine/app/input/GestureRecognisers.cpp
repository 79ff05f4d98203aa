/*
 * Turns a stream of touch records into gesture events. A recogniser's Update gets one record per
 * call and carries its state between calls: typically a press looks up a target, later records are
 * checked against the remembered touch ids, positions and times, and the filled m_event goes to
 * the target through Deliver. In several recognisers a false result from Deliver gives up the
 * target or the gesture. Targets are kept in references that can come back null, so they are read
 * again at each step. Most positions are converted to design space first, while the point and
 * centroid recognisers at the end work in window pixels.
 */
#include "engine/app/input/GestureRecognisers.h"

#include <cmath>
#include <cstdlib>

#include "engine/app/input/GestureRouter.h"
#include "engine/app/scene/BaseScene.h"
#include "engine/core/Timer.h"

namespace Vesk {

namespace {
struct DesignPoint {
    float x, y;
};

// Converts a copy, because ToDesign changes its arguments in place and the record itself must stay
// in window pixels for the pixel distance checks elsewhere.
DesignPoint Design(const GestureRouter& router, const TouchRecord& touch)
{
    DesignPoint p{float(touch.x), float(touch.y)};
    router.ToDesign(p.x, p.y);
    return p;
}

// One double tap is press, release, press, release, so four samples are enough to judge it.
constexpr size_t kHistorySize = 4;
}  // namespace

// --- touch -------------------------------------------------------------------

void TouchGesture::Update(GestureRouter& router, const TouchRecord& touch, const GestureDispatchers& dispatchers)
{
    const DesignPoint p = Design(router, touch);
    m_event.touchId = touch.id;
    m_event.x = p.x;
    m_event.y = p.y;
    if (touch.state == kTouchBegan) {
        GestureAccepter* target = FindTarget(p.x, p.y, kTouchGestureEvent, dispatchers);
        m_event.SetType(kTouchStartGestureEvent);
        // The touch id is remembered only if the target takes the start event. Otherwise the later
        // moves and the end of this touch find no entry and are ignored.
        if (target && Deliver(target, m_event)) m_touchTargets[touch.id] = target;
        return;
    }
    if (touch.state != kTouchMoved && touch.state != kTouchEnded) return;
    auto it = m_touchTargets.find(touch.id);
    if (it == m_touchTargets.end()) return;
    GestureAccepter* target = it->second.Get();
    if (touch.state == kTouchMoved) {
        m_event.SetType(kTouchMoveGestureEvent);
        // A target that is gone or refuses a move loses the touch for good: with the entry erased,
        // not even the end event follows.
        if (!target || !Deliver(target, m_event)) m_touchTargets.erase(touch.id);
        return;
    }
    m_event.SetType(kTouchEndGestureEvent);
    if (target) Deliver(target, m_event);
    m_touchTargets.erase(touch.id);
}

void TouchGesture::ClearTarget()
{
    Gesture::ClearTarget();
    m_touchTargets.clear();
}

// The base class knows one target, but here each finger can hold its own, so every live entry has
// to be asked as well.
bool TouchGesture::TargetsScene(BaseScene* scene) const
{
    if (Gesture::TargetsScene(scene)) return true;
    for (const auto& entry : m_touchTargets) {
        GestureAccepter* target = entry.second.Get();
        if (target && target->GetOwnerScene() == scene) return true;
    }
    return false;
}

// --- tap -----------------------------------------------------------------------

TapGesture::TapGesture(GestureRouter* router) : Gesture(router) {}
// The timer's userData is a raw pointer to this object, so the wait is stopped before the object
// goes away.
TapGesture::~TapGesture() { StopWait(); }

bool TapGesture::IsWaiting() const { return m_wait && m_wait->running; }

// Runs when no double tap came in time. It delivers the postponed tap at the stored release
// position, since m_target was already reset at that release. The target is read again because it
// may have disappeared during the wait. Clearing the history keeps the samples of this finished
// tap from counting towards a later double tap.
void TapGesture::OnWaitEnded(void* self)
{
    auto* tap = static_cast<TapGesture*>(self);
    GestureAccepter* target = tap->m_waitingTarget.Get();
    if (target && HasDispatcher(target)) {
        tap->m_event.x = tap->m_waitingX;
        tap->m_event.y = tap->m_waitingY;
        Deliver(target, tap->m_event);
    }
    tap->m_waitingTarget.Reset();
    tap->m_history.clear();
}

void TapGesture::StartWait()
{
    // The wait is one of the game's timers; a new game brings a new list.
    if (!m_wait || m_waitRegistry != GetTimerRegistry()) {
        m_wait.reset(new Timer);
        // Remembering the registry lets the next call notice that the list of timers has been
        // replaced and build a new timer instead of starting one tied to the old list.
        m_waitRegistry = GetTimerRegistry();
        m_wait->callback = &TapGesture::OnWaitEnded;
        m_wait->userData = this;
    }
    m_wait->Start(kDoubleTapWaitMs, false);
}

void TapGesture::StopWait()
{
    if (m_wait) m_wait->running = false;
}

// The wait must stop along with the target, or the timer would still fire for a tap that has been
// called off.
void TapGesture::ClearTarget()
{
    Gesture::ClearTarget();
    StopWait();
    m_waitingTarget.Reset();
}

// During the wait m_target is already empty, so the waiting target has to be checked too. Without
// it a scene with a tap still to come would not be reported.
bool TapGesture::TargetsScene(BaseScene* scene) const
{
    GestureAccepter* waiting = m_waitingTarget.Get();
    return Gesture::TargetsScene(scene) || (waiting && waiting->GetOwnerScene() == scene);
}

void TapGesture::Update(GestureRouter& router, const TouchRecord& touch, const GestureDispatchers& dispatchers)
{
    if (touch.state != kTouchBegan && touch.state != kTouchEnded) return;
    const DesignPoint p = Design(router, touch);
    // The result is not needed here: FindTarget leaves the target in m_target, where the release
    // picks it up.
    if (touch.state == kTouchBegan) FindTarget(p.x, p.y, kTapGestureEvent, dispatchers);
    m_history.push_back({touch, router.TouchTimeMs()});

    bool checkTap = true;
    // Four samples during a wait mean that a second press and release followed the first tap. Take
    // a press at 0 ms, release at 80, press at 180 and release at 260: the span of 260 ms is
    // within 300, so the waiting tap is dropped. If the four are no double tap, the wait goes on
    // and the first tap is still delivered by the timer, while the second release is not checked
    // as a tap of its own.
    if (IsWaiting() && m_history.size() == kHistorySize) {
        checkTap = false;
        if (DoubleTapGesture::IsDoubleTap(m_history)) {
            // The double tap takes it: the waiting tap is dropped.
            StopWait();
            m_waitingTarget.Reset();
        }
    }

    if (checkTap && m_history.size() >= 2) {
        const TouchSample& end = m_history[m_history.size() - 1];
        const TouchSample& start = m_history[m_history.size() - 2];
        // A tap needs the two newest samples to be a press and a release of the same touch id.
        // Another finger's press or release in between breaks the pair.
        if (end.touch.state == kTouchEnded && start.touch.state == kTouchBegan && end.touch.id == start.touch.id &&
            router.IsWithinTapDistance(start.touch, end.touch,
                                       std::llabs(int64_t(end.timeMs) - int64_t(start.timeMs)))) {
            GestureAccepter* target = m_target.Get();
            m_event.button = touch.id == 1 ? 2 : touch.id == 2 ? 1 : 0;
            // When the target also takes double taps the tap is only stored and the history kept,
            // so that the next press and release can complete the four samples. Otherwise it is
            // delivered at once and the history cleared.
            if (target && target->AcceptsGesture(kDoubleTapGestureEvent, p.x, p.y)) {
                m_waitingTarget = target;
                m_waitingX = p.x;
                m_waitingY = p.y;
                StartWait();
            } else {
                if (HasDispatcher(target)) {
                    m_event.x = p.x;
                    m_event.y = p.y;
                    Deliver(target, m_event);
                }
                m_history.clear();
            }
        }
    }

    // Leaves at most three samples between calls, so the next one makes four again and the history
    // always holds the newest ones.
    if (m_history.size() == kHistorySize) m_history.pop_front();
    if (touch.state == kTouchEnded) m_target.Reset();
}

// --- double tap ----------------------------------------------------------------

bool DoubleTapGesture::IsDoubleTap(const TouchHistory& history)
{
    if (history.size() != kHistorySize) return false;
    const int32_t pattern[kHistorySize] = {kTouchBegan, kTouchEnded, kTouchBegan, kTouchEnded};
    for (size_t i = 0; i < kHistorySize; ++i)
        if (history[i].touch.state != pattern[i]) return false;
    if (history[3].timeMs - history[0].timeMs > kMaxMs) return false;
    return std::abs(history[2].touch.x - history[0].touch.x) <= kMaxPixels &&
           std::abs(history[2].touch.y - history[0].touch.y) <= kMaxPixels;
}

void DoubleTapGesture::Update(GestureRouter& router, const TouchRecord& touch, const GestureDispatchers& dispatchers)
{
    if (touch.state == kTouchMoved) return;
    if (touch.state == kTouchBegan) {
        const DesignPoint p = Design(router, touch);
        // The target is looked up again at each press, so the event goes to whatever lies under
        // the second press.
        FindTarget(p.x, p.y, kDoubleTapGestureEvent, dispatchers);
    }
    m_history.push_back({touch, router.TouchTimeMs()});
    if (m_history.size() == kHistorySize && IsDoubleTap(m_history)) {
        if (HasDispatcher(m_target.Get())) Deliver(m_target.Get(), m_event);
        // Cleared even if nothing was delivered. A third quick tap therefore cannot pair with the
        // second; it takes two new taps to make another double tap.
        m_history.clear();
    }
    // Drops the oldest sample when the four did not match, so that a stray tap can still be
    // followed by a real double tap.
    if (m_history.size() == kHistorySize) m_history.pop_front();
    if (touch.state == kTouchEnded) m_target.Reset();
}

// --- drag ----------------------------------------------------------------------

void DragGesture::Update(GestureRouter& router, const TouchRecord& touch, const GestureDispatchers& dispatchers)
{
    const DesignPoint p = Design(router, touch);
    m_event.touchId = touch.id;
    m_event.x = p.x;
    m_event.y = p.y;
    m_event.dx = m_event.dy = 0;
    switch (touch.state) {
        case kTouchBegan: {
            // One finger drags at a time. While a target is held, another finger's press must not
            // replace it or m_dragId.
            if (m_target) return;
            GestureAccepter* target = FindTarget(p.x, p.y, kDragGestureEvent, dispatchers);
            m_dragId = touch.id;
            if (!target) return;
            // A target that takes taps as well leaves it open whether this press is a tap or a
            // drag. The press is stored and no event is sent until a move settles it.
            m_pending = target->AcceptsGesture(kTapGestureEvent, p.x, p.y);
            if (m_pending) {
                m_start = touch;
                m_startTime = router.NowMs();
                return;
            }
            m_event.SetType(kDragStartGestureEvent);
            if (!Deliver(target, m_event)) m_target.Reset();
            return;
        }
        case kTouchMoved: {
            GestureAccepter* target = m_target.Get();
            if (!target || touch.id != m_dragId) return;
            if (m_pending) {
                // Once the touch is outside the tap limits the drag starts at the current
                // position, not at the press, and with a zero delta. The way covered while pending
                // is not reported in any delta.
                if (router.IsWithinTapDistance(m_start, touch, int64_t(router.NowMs() - m_startTime))) return;
                m_pending = false;
                m_event.SetType(kDragStartGestureEvent);
                if (!Deliver(target, m_event)) m_target.Reset();
                return;
            }
            // The delta is the distance from the router's stored record of this touch, so that
            // record must still hold the earlier position when this runs; if it already held the
            // new one, the delta would be zero. Without a stored record the delta is zero as well.
            const TouchRecord* stored = router.FindTouch(touch.id);
            DesignPoint previous = stored ? Design(router, *stored) : p;
            m_event.SetType(kDragMoveGestureEvent);
            m_event.dx = p.x - previous.x;
            m_event.dy = p.y - previous.y;
            if (!Deliver(target, m_event)) m_target.Reset();
            return;
        }
        case kTouchEnded: {
            GestureAccepter* target = m_target.Get();
            if (!target || touch.id != m_dragId) return;
            // A drag still waiting ends silently: it was a tap.
            if (!m_pending && HasDispatcher(target)) {
                m_event.SetType(kDragEndGestureEvent);
                Deliver(target, m_event);
            }
            // Frees the recogniser for the next press, which is ignored as long as a target is
            // set.
            m_target.Reset();
            return;
        }
        default:
            return;
    }
}

// --- drag and tap to rotate ------------------------------------------------------

void DragTapRotateGesture::Stop()
{
    m_phase = 0;
    m_target.Reset();
}

// Follows the holding finger in m_first and waits for a second finger to tap beside it. Phase 0
// waits for a lone press that finds a target, phase 1 for a second press, and phase 2 for the
// release of that second finger. Lifting the first finger in phase 1 or 2 stops everything.
void DragTapRotateGesture::Update(GestureRouter& router, const TouchRecord& touch,
                                  const GestureDispatchers& dispatchers)
{
    if (touch.state == kTouchMoved) {
        // Keeps the holding finger's position current, so the side comparison and the event use
        // where it is now rather than where it was pressed.
        if (m_phase != 0 && touch.id == m_first.id) m_first = touch;
        return;
    }
    if (touch.state != kTouchBegan && touch.state != kTouchEnded) return;
    switch (m_phase) {
        case 0:
            if (touch.state == kTouchBegan && router.GetTouchCount() == 1) {
                const DesignPoint p = Design(router, touch);
                if (FindTarget(p.x, p.y, kDragTapRotateGestureEvent, dispatchers)) {
                    m_first = touch;
                    m_phase = 1;
                }
            }
            return;
        case 1:
            if (touch.state == kTouchBegan && router.GetTouchCount() == 2) {
                m_second = touch;
                m_secondTime = router.NowMs();
                m_phase = 2;
            } else if (touch.state == kTouchEnded && touch.id == m_first.id) {
                Stop();
            }
            return;
        default:
            if (touch.state == kTouchEnded && touch.id == m_second.id) {
                // The phase goes back to 1 before the call, because OnSecondTouchEnded may call
                // Stop. Setting it afterwards would undo the return to phase 0. In phase 1 the
                // finger still holding can be joined by further taps.
                m_phase = 1;
                OnSecondTouchEnded(touch);
            } else if (touch.state == kTouchBegan) {
                // A third finger cancels the tap in progress but keeps the first finger's hold.
                m_phase = 1;
            } else if (touch.state == kTouchEnded) {
                Stop();
            }
            return;
    }
}

// Turns the second finger's movement into a direction. A release lower than the press, or within
// 25 pixels of it on both axes, counts as down, so a plain tap is down too. With the first finger
// at x 100 and the second pressed at (300, 200), a release at (300, 200) gives 1 and one at (300,
// 150) gives 0. With the first finger to the right of the second, both results swap.
void DragTapRotateGesture::OnSecondTouchEnded(const TouchRecord& end)
{
    GestureAccepter* target = m_target.Get();
    if (m_router->NowMs() - m_secondTime >= kMaxTapMs || !HasDispatcher(target)) return;
    const bool down = end.y > m_second.y ||
                      (std::abs(end.x - m_second.x) <= kTapPixels && std::abs(end.y - m_second.y) <= kTapPixels);
    const bool firstOnLeft = m_first.x < m_second.x;
    m_event.direction = (firstOnLeft ? down : !down) ? 1 : 0;
    const DesignPoint first = Design(*m_router, m_first);
    const DesignPoint second = Design(*m_router, m_second);
    m_event.firstX = first.x;
    m_event.firstY = first.y;
    m_event.secondX = second.x;
    m_event.secondY = second.y;
    // After a refusal the phase is 0, so nothing more happens until a press arrives with only that
    // one touch down.
    if (!Deliver(target, m_event)) Stop();
}

// --- swipe -----------------------------------------------------------------------

void SwipeGesture::Update(GestureRouter& router, const TouchRecord& touch, const GestureDispatchers& dispatchers)
{
    const DesignPoint p = Design(router, touch);
    const float now = float(router.NowMs());
    switch (touch.state) {
        case kTouchBegan:
            if (m_trackId != -1) {
                // A second finger is no swipe.
                m_trackId = -1;
                return;
            }
            if (!FindTarget(p.x, p.y, kSwipeGestureEvent, dispatchers)) return;
            m_trackId = touch.id;
            m_samples.push_back({now, p.x, p.y});
            return;
        case kTouchMoved:
            if (touch.id != m_trackId || !m_target) return;
            // The size check always leaves a sample to measure from, even after the finger has
            // rested longer than the window.
            if (m_samples.size() > 1 && now - m_samples.front().timeMs > kWindowMs) m_samples.pop_front();
            m_samples.push_back({now, p.x, p.y});
            return;
        case kTouchEnded: {
            GestureAccepter* target = m_target.Get();
            if (touch.id == m_trackId && target && !m_samples.empty()) {
                while (m_samples.size() > 1 && now - m_samples.front().timeMs > kWindowMs) m_samples.pop_front();
                // The oldest sample still inside the window is the start, so only the last 160 ms
                // count. With samples at 800, 850 and 900 ms and a release at 1000, the one at 800
                // is dropped and the swipe runs from 850, lasting 150 ms.
                const Sample& start = m_samples.front();
                const float dx = p.x - start.x, dy = p.y - start.y;
                // Squared lengths avoid a square root: 6400 is a distance of 80 in design units,
                // and exactly 80 is not enough. A movement of 60 by 60 gives 7200 and passes.
                if (dx * dx + dy * dy > kMinDistanceSquared && HasDispatcher(target)) {
                    m_event.startX = start.x;
                    m_event.startY = start.y;
                    m_event.endX = p.x;
                    m_event.endY = p.y;
                    m_event.durationMs = uint64_t(now - start.timeMs);
                    Deliver(target, m_event);
                }
            }
            m_target.Reset();
            m_trackId = -1;
            return;
        }
        default:
            return;
    }
}

// --- pinch -----------------------------------------------------------------------

float PinchGesture::Distance() const
{
    return std::hypot(m_finger[1].x - m_finger[0].x, m_finger[1].y - m_finger[0].y);
}

// Only fills m_event; the caller still has to deliver it. The position is the midpoint of the two
// fingers. The type is compared as a pointer, not as text, so callers must pass the constant
// itself. The change is measured from the start of the pinch, not from the last move: fingers that
// began 100 apart and are now 150 apart give 50.
void PinchGesture::Send(const char* type)
{
    m_event.SetType(type);
    m_event.x = (m_finger[0].x + m_finger[1].x) / 2;
    m_event.y = (m_finger[0].y + m_finger[1].y) / 2;
    m_event.distanceChange = type == kPinchStartGestureEvent ? 0.0f : Distance() - m_startDistance;
}

void PinchGesture::Update(GestureRouter& router, const TouchRecord& touch, const GestureDispatchers& dispatchers)
{
    // Dropping the states above kTouchEnded here lets the last branch of phase 2 take whatever is
    // neither a press nor a move as a release.
    if (touch.id < 0 || touch.state > kTouchEnded) return;
    const DesignPoint p = Design(router, touch);
    switch (m_phase) {
        case 0:
            if (touch.state != kTouchBegan) return;
            m_finger[0] = {touch.id, p.x, p.y};
            m_count = 1;
            m_phase = 1;
            return;
        case 1:
            if (touch.state == kTouchBegan) {
                ++m_count;
                m_finger[1] = {touch.id, p.x, p.y};
                m_startDistance = Distance();
                // Phase 3 is the default outcome and only an accepted start event changes it to 2.
                // Without a willing target the recogniser sits out until all fingers are up.
                m_phase = 3;
                GestureAccepter* target = FindTarget(p.x, p.y, kPinchGestureEvent, dispatchers);
                if (HasDispatcher(target)) {
                    Send(kPinchStartGestureEvent);
                    if (Deliver(target, m_event)) m_phase = 2;
                    else m_target.Reset();
                }
            } else if (touch.state == kTouchMoved && touch.id == m_finger[0].id) {
                // The first finger may wander before the second arrives. Following it makes the
                // starting distance match the real positions.
                m_finger[0].x = p.x;
                m_finger[0].y = p.y;
            } else if (touch.state == kTouchEnded) {
                --m_count;
                m_phase = 0;
            }
            return;
        case 2:
            if (touch.state == kTouchBegan) {
                ++m_count;
                // A third finger ends the pinch, and lifting it again does not resume it: phase 3
                // lasts until the count is back to zero.
                Send(kPinchEndGestureEvent);
                if (HasDispatcher(m_target.Get())) Deliver(m_target.Get(), m_event);
                m_phase = 3;
            } else if (touch.state == kTouchMoved) {
                const int which = touch.id == m_finger[0].id ? 0 : touch.id == m_finger[1].id ? 1 : -1;
                if (which < 0) return;
                m_finger[which].x = p.x;
                m_finger[which].y = p.y;
                Send(kPinchMoveGestureEvent);
                if (!Deliver(m_target.Get(), m_event)) m_phase = 3;
            } else {
                --m_count;
                // Phase 1 follows the remaining finger in slot 0, so the other finger moves there
                // when the first one lifts. A new press can then begin another pinch with it.
                if (touch.id == m_finger[0].id) m_finger[0] = m_finger[1];
                Send(kPinchEndGestureEvent);
                if (HasDispatcher(m_target.Get())) Deliver(m_target.Get(), m_event);
                m_phase = 1;
            }
            return;
        default:
            // No events are sent here; the presses and releases are counted only to find out when
            // the last finger has lifted.
            if (touch.state == kTouchBegan) ++m_count;
            else if (touch.state == kTouchEnded) --m_count;
            if (m_count <= 0) {
                m_count = 0;
                m_phase = 0;
            }
            return;
    }
}

// --- mouse-over --------------------------------------------------------------------

void MouseoverGesture::ClearTarget()
{
    Gesture::ClearTarget();
    m_over.Reset();
}

// Looks up the accepter under the pointer on each move and compares it with m_over, the one from
// the move before. The same one gets a move event; otherwise the old one gets its end before the
// new one gets its start. The end event carries the new pointer position, which is already off the
// old accepter.
void MouseoverGesture::Update(GestureRouter& router, const TouchRecord& touch, const GestureDispatchers& dispatchers)
{
    if (touch.state != kTouchMoved) return;
    const DesignPoint p = Design(router, touch);
    m_event.touchId = touch.id;
    m_event.x = p.x;
    m_event.y = p.y;
    GestureAccepter* found = FindTarget(p.x, p.y, kMouseoverGestureEvent, dispatchers);
    GestureAccepter* current = m_over.Get();
    if (found && found == current) {
        m_event.SetType(kMouseoverMoveGestureEvent);
        Deliver(found, m_event);
        return;
    }
    if (current && HasDispatcher(current)) {
        m_event.SetType(kMouseoverEndGestureEvent);
        Deliver(current, m_event);
    }
    m_over.Reset();
    if (!found) return;
    m_event.SetType(kMouseoverStartGestureEvent);
    Deliver(found, m_event);
    // Kept whatever the start event returned, so the accepter is not sent a start again on the
    // next move.
    m_over = found;
}

// --- scroll ------------------------------------------------------------------------

void ScrollGesture::Update(GestureRouter& router, const TouchRecord& touch, const GestureDispatchers& dispatchers)
{
    if (touch.state != kWheelUp && touch.state != kWheelDown) return;
    const DesignPoint p = Design(router, touch);
    GestureAccepter* target = FindTarget(p.x, p.y, kScrollGestureEvent, dispatchers);
    if (!target) return;
    m_event.SetType(touch.state == kWheelUp ? kScrollUpGestureEvent : kScrollDownGestureEvent);
    m_event.x = p.x;
    m_event.y = p.y;
    Deliver(target, m_event);
}

// --- points and their centroid -----------------------------------------------------

StandardDynamicGesture::~StandardDynamicGesture() = default;

std::unique_ptr<StandardDynamicGesture::Point> StandardDynamicGesture::CreatePoint(const TouchRecord& touch)
{
    auto point = std::make_unique<Point>();
    point->x = float(touch.x);
    point->y = float(touch.y);
    return point;
}

void StandardDynamicGesture::Update(GestureRouter& router, const TouchRecord& touch,
                                    const GestureDispatchers& dispatchers)
{
    switch (touch.state) {
        case kTouchBegan: HandleStart(touch, dispatchers); break;
        case kTouchMoved: HandleMove(touch, dispatchers); break;
        case kTouchEnded: HandleEnd(touch, dispatchers); break;
        default: break;
    }
}

// Call this only after m_points and the sums have been updated together, and never with no points
// left, since it divides by their number.
void StandardDynamicGesture::UpdateCentroid()
{
    m_previousCentroidX = m_centroidX;
    m_previousCentroidY = m_centroidY;
    const double n = double(m_points.size());
    m_centroidX = float(m_sumX / n);
    m_centroidY = float(m_sumY / n);
}

void StandardDynamicGesture::HandleStart(const TouchRecord& touch, const GestureDispatchers& dispatchers)
{
    // A second press with a known id would otherwise add its position to the sums twice.
    if (m_points.count(touch.id)) return;
    std::unique_ptr<Point> created = CreatePoint(touch);
    // The reference stays valid after the move below, because only the owning pointer goes into
    // the map and the point itself stays where it is.
    Point& point = *created;
    m_points[touch.id] = std::move(created);
    m_sumX += point.x;
    m_sumY += point.y;
    UpdateCentroid();
    OnPointAdded(point, dispatchers);
}

void StandardDynamicGesture::HandleMove(const TouchRecord& touch, const GestureDispatchers& dispatchers)
{
    if (touch.id < 0) return;
    auto it = m_points.find(touch.id);
    if (it == m_points.end()) return;
    Point& point = *it->second;
    point.previousX = point.x;
    point.previousY = point.y;
    point.x = float(touch.x);
    point.y = float(touch.y);
    // Adding just the difference saves a loop over all points. With points at x 100 and 300 the
    // sum is 400 and the centroid 200; moving the first to 140 makes the sum 440 and the centroid
    // 220.
    m_sumX += point.x - point.previousX;
    m_sumY += point.y - point.previousY;
    UpdateCentroid();
    OnPointsMoved(point, dispatchers);
}

void StandardDynamicGesture::HandleEnd(const TouchRecord& touch, const GestureDispatchers& dispatchers)
{
    auto it = m_points.find(touch.id);
    if (it == m_points.end()) return;
    // Taken out of the map before the erase so that the point is still alive for OnPointRemoved,
    // while PointCount already leaves it out.
    std::unique_ptr<Point> point = std::move(it->second);
    m_points.erase(it);
    point->previousX = point->x;
    point->previousY = point->y;
    point->x = float(touch.x);
    point->y = float(touch.y);
    // The sums contain the last known position, not the release position, so that is what has to
    // come out.
    m_sumX -= point->previousX;
    m_sumY -= point->previousY;
    if (!m_points.empty()) {
        UpdateCentroid();
    } else {
        // Starting again from exact zero keeps rounding left over in the sums from reaching the
        // next gesture.
        m_sumX = m_sumY = 0;
        m_centroidX = m_centroidY = m_previousCentroidX = m_previousCentroidY = 0;
    }
    OnPointRemoved(*point, dispatchers);
}

// --- multi-point drag ---------------------------------------------------------------

void MultiPointDragGesture::OnPointAdded(Point&, const GestureDispatchers& dispatchers)
{
    if (m_started) {
        m_deltaX = m_centroidX - m_previousCentroidX;
        m_deltaY = m_centroidY - m_previousCentroidY;
    } else {
        m_started = true;
        m_deltaX = m_deltaY = m_lastX = m_lastY = 0;
    }
    if (!m_target) FindTarget(m_centroidX, m_centroidY, kMultiPointDragGestureEvent, dispatchers);
    GestureAccepter* target = m_target.Get();
    if (!HasDispatcher(target)) return;
    m_event.SetType(kMultiPointDragStartGestureEvent);
    m_event.pointCount = uint32_t(PointCount());
    m_event.x = m_centroidX;
    m_event.y = m_centroidY;
    m_event.dx = m_event.dy = 0;
    if (!Deliver(target, m_event)) m_target.Reset();
}

void MultiPointDragGesture::OnPointsMoved(Point&, const GestureDispatchers&)
{
    m_deltaX = m_centroidX - m_previousCentroidX;
    m_deltaY = m_centroidY - m_previousCentroidY;
    m_lastX = m_previousCentroidX;
    m_lastY = m_previousCentroidY;
    GestureAccepter* target = m_target.Get();
    if (!target) return;
    m_event.SetType(kMultiPointDragMoveGestureEvent);
    m_event.pointCount = uint32_t(PointCount());
    // The event carries the centroid before the move plus the delta, so x + dx is the new
    // centroid: going from 200 to 220 sends x 200 and dx 20.
    m_event.x = m_previousCentroidX;
    m_event.y = m_previousCentroidY;
    m_event.dx = m_deltaX;
    m_event.dy = m_deltaY;
    if (!Deliver(target, m_event)) m_target.Reset();
}

void MultiPointDragGesture::OnPointRemoved(Point&, const GestureDispatchers&)
{
    GestureAccepter* target = m_target.Get();
    if (HasDispatcher(target)) {
        m_event.SetType(kMultiPointDragEndGestureEvent);
        m_event.pointCount = uint32_t(PointCount());
        m_event.x = m_lastX;
        m_event.y = m_lastY;
        m_event.dx = m_event.dy = 0;
        Deliver(target, m_event);
    }
    // Lifting any finger ends the drag for the target. The fingers still down send no more moves
    // until another press looks up a target again.
    m_target.Reset();
    if (PointCount() > 0) {
        m_deltaX = m_centroidX - m_previousCentroidX;
        m_deltaY = m_centroidY - m_previousCentroidY;
    } else {
        // Only when the last finger is up does the next press count as a fresh beginning with
        // zeroed deltas.
        m_started = false;
        m_deltaX = m_deltaY = m_lastX = m_lastY = 0;
    }
}

}  // namespace Vesk
