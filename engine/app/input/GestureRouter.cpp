/*
 * Translates pointer buttons, the wheel and motion into numbered touch records and passes each
 * change to the recognisers in a fixed order. The platform callbacks reach HandleButton and
 * HandleMotion, which both end in HandleTouch; that keeps the map of touches that are down and
 * calls Feed. While Feed runs, recognisers can call back for the previous touch position, the
 * event time and the tap test. Init must come before any input has an effect, and Shutdown must
 * run before the object goes, because the platform holds a raw pointer to it.
 */
#include "engine/app/input/GestureRouter.h"

#include <algorithm>

#include "engine/app/input/GestureRecognisers.h"
#include "platform/s3ePointer.h"
#include "platform/s3eTimer.h"

namespace Vesk {

namespace {
GestureRouter* g_router = nullptr;

// userData is the router given at registration. An event without data is dropped, and the result
// is 0 either way.
int32_t OnButtonCallback(void* systemData, void* userData)
{
    const auto* event = static_cast<const s3ePointerEvent*>(systemData);
    if (event) static_cast<GestureRouter*>(userData)->HandleButton(event->m_Button, event->m_Pressed != 0, event->m_x, event->m_y,
                                                                       event->m_TimeMs);
    return 0;
}

int32_t OnMotionCallback(void* systemData, void* userData)
{
    const auto* event = static_cast<const s3ePointerMotionEvent*>(systemData);
    if (event) static_cast<GestureRouter*>(userData)->HandleMotion(event->m_x, event->m_y);
    return 0;
}
}  // namespace

GestureRouter* GetGestureRouter() { return g_router; }
void SetGestureRouter(GestureRouter* router) { g_router = router; }

GestureRouter::GestureRouter() = default;

GestureRouter::~GestureRouter() { Shutdown(); }

void GestureRouter::Init()
{
    // A repeated Init rebuilds the recognisers but must not register the callbacks again, or one
    // event would be handled twice.
    if (!m_callbacksRegistered) {
        s3ePointerRegister(S3E_POINTER_BUTTON_EVENT, &OnButtonCallback, this);
        s3ePointerRegister(S3E_POINTER_MOTION_EVENT, &OnMotionCallback, this);
        m_callbacksRegistered = true;
    }
    m_recognisers.clear();
    // Feed visits the recognisers in this order, so moving a line changes which gesture sees a
    // touch first.
    m_recognisers.push_back(std::make_unique<TouchGesture>(this));
    m_recognisers.push_back(std::make_unique<DragGesture>(this));
    m_recognisers.push_back(std::make_unique<MultiPointDragGesture>(this));
    m_recognisers.push_back(std::make_unique<TapGesture>(this));
    m_recognisers.push_back(std::make_unique<DoubleTapGesture>(this));
    m_recognisers.push_back(std::make_unique<DragTapRotateGesture>(this));
    m_recognisers.push_back(std::make_unique<SwipeGesture>(this));
    m_recognisers.push_back(std::make_unique<PinchGesture>(this));
    m_recognisers.push_back(std::make_unique<MouseoverGesture>(this));
    m_recognisers.push_back(std::make_unique<ScrollGesture>(this));
    m_hover = TouchRecord{kHoverTouchId, 0, 0, 0};
}

// Also called by the destructor; the flag makes a second call harmless to the registration.
// Dispatchers stay in their list, since the router does not own them.
void GestureRouter::Shutdown()
{
    m_recognisers.clear();
    m_touches.clear();
    m_hover = TouchRecord{kHoverTouchId, 0, 0, 0};
    if (m_callbacksRegistered) {
        s3ePointerUnRegister(S3E_POINTER_BUTTON_EVENT, &OnButtonCallback);
        s3ePointerUnRegister(S3E_POINTER_MOTION_EVENT, &OnMotionCallback);
        m_callbacksRegistered = false;
    }
}

void GestureRouter::AddDispatcher(GestureDispatcher* dispatcher)
{
    // Null is refused here, so recognisers need not expect null entries in the list.
    if (dispatcher) m_dispatchers.push_back(dispatcher);
}

void GestureRouter::RemoveDispatcher(GestureDispatcher* dispatcher)
{
    m_dispatchers.erase(std::remove(m_dispatchers.begin(), m_dispatchers.end(), dispatcher), m_dispatchers.end());
}

void GestureRouter::SetScreenTransform(const AffineTransform& transform)
{
    m_transform = transform;
    // The flag lets ToDesign skip the arithmetic for an identity transform.
    m_transformSet = !transform.IsIdentity();
}

void GestureRouter::SetDpi(int32_t dpi)
{
    m_dpi = dpi;
    // A fifth of an inch in window pixels: 150 dpi gives 30. Until the first call the header's
    // default distance applies, not one worked out from the default dpi.
    m_tapDistance = float(dpi) * 0.2f;
}

void GestureRouter::ToDesign(float& x, float& y) const
{
    if (!m_transformSet) return;
    const float* m = m_transform.m;
    // Both results are computed before either is stored, because dy still needs the old x. With
    // m[0] = 0.5, m[3] = 0 and m[9] = 10, an x of 100 becomes 60.
    const float dx = m[0] * x + m[3] * y + m[9];
    const float dy = m[1] * x + m[4] * y + m[10];
    x = dx;
    y = dy;
}

bool GestureRouter::IsWithinTapDistance(const TouchRecord& a, const TouchRecord& b, int64_t elapsedMs) const
{
    if (elapsedMs > kTapMaxMs) return false;
    const float dx = float(b.x - a.x), dy = float(b.y - a.y);
    // Squares are compared to avoid a root. At a distance of 30, an offset of 18 and 24 gives 324
    // + 576 = 900, which still counts as within.
    return dx * dx + dy * dy <= m_tapDistance * m_tapDistance;
}

void GestureRouter::ClearTargetsInScene(BaseScene* scene)
{
    for (auto& recogniser : m_recognisers)
        if (recogniser->TargetsScene(scene)) recogniser->ClearTarget();
}

void GestureRouter::ClearAllTargets()
{
    for (auto& recogniser : m_recognisers) recogniser->ClearTarget();
}

void GestureRouter::HandleButton(int32_t button, bool pressed, int32_t x, int32_t y, uint64_t timeMs)
{
    int32_t id = 0;
    int32_t state = pressed ? kTouchBegan : kTouchEnded;
    // Each button acts as its own touch id, so several can be down at once. The wheel replaces the
    // pressed or released state with a direction and uses the hover id; unlisted buttons count as
    // touch 0.
    switch (button) {
        case S3E_POINTER_BUTTON_SELECT: id = 0; break;
        case S3E_POINTER_BUTTON_RIGHTMOUSE: id = 1; break;
        case S3E_POINTER_BUTTON_MIDDLEMOUSE: id = 2; break;
        case 5: id = 3; break;
        case S3E_POINTER_BUTTON_MOUSEWHEELUP: id = kHoverTouchId; state = kWheelUp; break;
        case S3E_POINTER_BUTTON_MOUSEWHEELDOWN: id = kHoverTouchId; state = kWheelDown; break;
        default: id = 0; break;
    }
    // Not later than now: the clock may have been replaced (tests).
    m_eventTimeMs = timeMs != 0 ? std::min(timeMs, NowMs()) : 0;
    HandleTouch(id, x, y, state);
    // Motion and direct HandleTouch calls carry no time, so a leftover value would date them
    // wrongly.
    m_eventTimeMs = 0;
}

void GestureRouter::HandleMotion(int32_t x, int32_t y) { HandleTouch(0, x, y, kTouchMoved); }

void GestureRouter::Feed(const TouchRecord& touch)
{
    // A recogniser's delivery may lead to Shutdown: walk by index.
    for (size_t i = 0; i < m_recognisers.size(); ++i) m_recognisers[i]->Update(*this, touch, m_dispatchers);
}

void GestureRouter::HandleTouch(int32_t id, int32_t x, int32_t y, int32_t state)
{
    // Moves and wheel turns reach the recognisers as hover input first, whether or not a touch is
    // down. A move of touch 0 while it is down is therefore fed twice, once under each id.
    if (state == kTouchMoved || state == kWheelUp || state == kWheelDown) {
        m_hover.x = x;
        m_hover.y = y;
        m_hover.state = state;
        // Feed gets a copy because a recogniser may cause a Shutdown, which resets m_hover while
        // the reference is still in use.
        const TouchRecord hover = m_hover;
        Feed(hover);
    }
    auto it = m_touches.find(id);
    if (it == m_touches.end()) {
        // Moves and releases of touches that are not down are ignored, and
        // so is a second touch in single-touch mode.
        if ((!m_touches.empty() && m_singleTouch) || state != kTouchBegan) return;
        const TouchRecord touch{id, x, y, kTouchBegan};
        // Stored before Feed, so FindTouch and GetTouchCount already include the new touch when
        // the recognisers ask.
        m_touches[id] = touch;
        Feed(touch);
        return;
    }
    // The stored record keeps the previous position while the recognisers run.
    const TouchRecord changed{id, x, y, state};
    Feed(changed);
    // Looked up again because Feed may have led to Shutdown, which empties the map and invalidates
    // the iterator.
    it = m_touches.find(id);
    if (it == m_touches.end()) return;
    it->second.x = x;
    it->second.y = y;
    it->second.state = state;
    // Erased only after Feed, so recognisers handling a release can still find the touch and its
    // last position.
    if (state == kTouchEnded) m_touches.erase(it);
}

// The pointer refers into the map and is valid only until that touch is released or Shutdown runs.
const TouchRecord* GestureRouter::FindTouch(int32_t id) const
{
    auto it = m_touches.find(id);
    return it == m_touches.end() ? nullptr : &it->second;
}

uint64_t GestureRouter::NowMs() const { return m_clock ? m_clock() : s3eTimerGetMs(); }

uint64_t GestureRouter::TouchTimeMs() const { return m_eventTimeMs != 0 ? m_eventTimeMs : NowMs(); }

}  // namespace Vesk
