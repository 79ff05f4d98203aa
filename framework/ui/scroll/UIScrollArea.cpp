/*
 * Turns touch and wheel gestures into positions of the canvas and keeps an optional scroll bar in
 * step with them. OnUIEvent sorts gestures by family. While a finger is down, OnTouch moves the
 * canvas at once through SetCanvasPosition; the wheel, the fling and the spring back go through
 * ScrollTo, which clamps the target and animates towards it. During an animation the canvas's own
 * position is already the target and only its displayed geometry shows where it is, so choose the
 * right one when reading it. m_touch admits one finger at a time, and m_samples carries its latest
 * moves to Fling.
 */
#include "framework/ui/scroll/UIScrollArea.h"

#include <algorithm>
#include <cmath>

#include "engine/core/NumericHelpers.h"
#include "framework/ui/widgets/WidgetShell.h"

namespace Duv {

namespace {

const char* const kAcceptedGestures[] = {Vesk::kTapGestureEvent, Vesk::kDragGestureEvent, Vesk::kSwipeGestureEvent,
                                         Vesk::kTouchGestureEvent, Vesk::kScrollGestureEvent};

// The lower bound wins when the range is empty: a thumb longer than its track has a negative room
// and stays at 0.
float Clamp(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }

}  // namespace

UIScrollArea::UIScrollArea(float x, float y, float width, float height)
{
    SetPosition(x, y);
    // The base version is named because this class's own SetSize uses m_view and m_canvas, which
    // do not exist until Init has run.
    Component::SetSize(width, height);
    Init();
}

UIScrollArea::UIScrollArea() { Init(); }

UIScrollArea::~UIScrollArea() = default;

void UIScrollArea::Init()
{
    // About 2.358. Fling divides by this value minus 1, so it must stay above 1.
    m_deceleration = std::log(0.78f) / std::log(0.9f);
    m_scrollEvent = new UIOnScrollEvent;
    m_moveEvent = new UIOnScrollMoveEvent;
    m_view = new Component;
    m_view->SetSize(GetWidth(), GetHeight());
    m_view->SetClipping(true, true);
    // The base AddChild is needed here, since the override would pass the view on to the canvas,
    // which is not created yet.
    Component::AddChild(m_view);
    m_canvas = new Area(kBackgroundNone);
    m_canvas->SetSize(GetWidth(), GetHeight());
    m_view->AddChild(m_canvas);
    Enable();
}

bool UIScrollArea::IsKindOf(const char* typeName) const
{
    // Compares addresses, not text, so this test needs the shared constant itself and not an equal
    // string.
    return typeName == kUIScrollAreaTypeName || UIComponent::IsKindOf(typeName);
}

Component* UIScrollArea::AddChild(Component* child) { return m_canvas->AddChild(child); }

void UIScrollArea::SetSize(float width, float height)
{
    Component::SetSize(width, height);
    ApplyScissorPadding();
    LayoutScrollbar();
}

// When this holds, area minus canvas is negative, so the valid positions run from that value up to
// 0. An area of 200 with a canvas of 800 scrolls between -600 and 0.
bool UIScrollArea::ScrollsX() const { return m_hScroll && m_canvas->GetWidth() > GetWidth(); }
bool UIScrollArea::ScrollsY() const { return m_vScroll && m_canvas->GetHeight() > GetHeight(); }

void UIScrollArea::ResizeCanvas(float width, float height)
{
    m_canvas->SetSize(width, height);
    float x = m_canvas->GetX(), y = m_canvas->GetY();
    // The scroll flags are derived anew on every call, so a value given to EnableVerticalScroll or
    // EnableHorizontalScroll lasts only until the next resize or centring call. With centring on,
    // a canvas of 60 in an area of 100 lands at 20.
    if (height <= GetHeight()) {
        y = m_vCenter ? (GetHeight() - height) * 0.5f : 0;
        m_vScroll = false;
    } else {
        m_vScroll = true;
    }
    if (width <= GetWidth()) {
        x = m_hCenter ? (GetWidth() - width) * 0.5f : 0;
        m_hScroll = false;
    } else {
        m_hScroll = true;
    }
    m_canvas->SetPosition(x, y);
    LayoutScrollbar();
}

void UIScrollArea::SetScissorPadding(float left, float top, float right, float bottom)
{
    m_padLeft = left;
    m_padTop = top;
    m_padRight = right;
    m_padBottom = bottom;
    ApplyScissorPadding();
}

void UIScrollArea::ApplyScissorPadding()
{
    // Padding shrinks the clipped view, not the area: 200 wide with 10 on the left and 20 on the
    // right leaves a view of 170 at x 10.
    m_view->SetSize(GetWidth() - m_padLeft - m_padRight, GetHeight() - m_padTop - m_padBottom);
    m_view->SetPosition(m_padLeft, m_padTop);
}

void UIScrollArea::SetVAlignCenter(bool on)
{
    m_vCenter = on;
    ResizeCanvas(m_canvas->GetWidth(), m_canvas->GetHeight());
}

void UIScrollArea::SetHAlignCenter(bool on)
{
    m_hCenter = on;
    ResizeCanvas(m_canvas->GetWidth(), m_canvas->GetHeight());
}

Vec2f UIScrollArea::GetCanvasPosition() const
{
    if (m_canvas->IsAnimating()) return {m_canvas->GetDisplayed().x, m_canvas->GetDisplayed().y};
    return m_canvas->GetPosition();
}

void UIScrollArea::SetCanvasPosition(float x, float y)
{
    m_canvas->SetPosition(x, y);
    FollowThumb(0, 0);
}

void UIScrollArea::ClearCanvas()
{
    m_canvas->RemoveAllChildren();
    m_canvas->StopAnimation(nullptr);
    m_canvas->SetSize(m_canvas->GetWidth(), m_canvas->GetHeight());
}

void UIScrollArea::ScrollTo(float x, float y, float duration, int32_t easing)
{
    const Vec2f now = GetCanvasPosition();
    bool clamped = false;
    auto axis = [&](float wanted, bool scrolls, float area, float canvas, float current) {
        if (!scrolls) return current;
        // The canvas's far edge meets the area's far edge at this position, the furthest scroll
        // allowed.
        const float low = area - canvas;
        if (wanted > 0 || wanted < low) clamped = true;
        return Clamp(wanted, low, 0.0f);
    };
    const float tx = axis(x, ScrollsX(), GetWidth(), m_canvas->GetWidth(), m_canvas->GetX());
    const float ty = axis(y, ScrollsY(), GetHeight(), m_canvas->GetHeight(), m_canvas->GetY());
    // A target cut short by the bounds also gets a shorter duration, so a fling does not crawl to
    // the end. From -100 with -500 wanted and -300 allowed, 200 of 400 units remain and the
    // duration halves. The second case is the spring back, which asks for the current position: an
    // overshoot under 100 takes half the time.
    if (clamped) {
        const float r = Vesk::Distance(now.x, now.y, x, y), e = Vesk::Distance(now.x, now.y, tx, ty);
        // A requested point that is the current one has no ratio to scale by.
        if (!m_samples.empty() && r > 0) duration *= e / r;
        else if (r == 0 && e < 100) duration *= 0.5f;
    }
    // A move already under way to the target goes on.
    if (tx == m_canvas->GetX() && ty == m_canvas->GetY()) return;
    m_canvas->ApplyChanges();
    m_canvas->SetPosition(tx, ty);
    m_canvas->AnimateChanges(duration, easing, duration <= 0);
    // The thumb gets the same duration and easing as the canvas, so the two travel together.
    FollowThumb(duration, easing);
    SendEvent(kUIOnScrollEvent, m_scrollEvent);
}

Vec2f UIScrollArea::StepTarget(float dx, float dy) const
{
    // Without the clamp flag the result may lie past either end. A drag uses this to overscroll,
    // while the wheel's target is still clamped by ScrollTo. Steps add to the target of a running
    // animation, so two wheel steps of 15 from -100 lead to -70.
    auto axis = [](float current, float step, bool scrolls, bool clamp, float area, float canvas) {
        if (!scrolls) return current;
        const float v = current + step;
        return clamp ? Clamp(v, area - canvas, 0.0f) : v;
    };
    return {axis(m_canvas->GetX(), dx, ScrollsX(), m_hClamp, GetWidth(), m_canvas->GetWidth()),
            axis(m_canvas->GetY(), dy, ScrollsY(), m_vClamp, GetHeight(), m_canvas->GetHeight())};
}

bool UIScrollArea::Update(float elapsedMs)
{
    if (m_canvas->IsAnimating()) {
        // One event object serves both kinds of move, so the flag has to be set before each send.
        m_moveEvent->animated = true;
        SendEvent(kUIOnScrollMoveEvent, m_moveEvent);
    }
    return UIComponent::Update(elapsedMs);
}

void UIScrollArea::UpdateEnabledState()
{
    ClearAcceptedGestures();
    if (!IsEnabled()) return;
    for (const char* g : kAcceptedGestures) AcceptGesture(g);
}

void UIScrollArea::AddSample(const MoveSample& sample)
{
    // Only the latest ten moves are kept, so the fling speed reflects the end of the gesture and
    // not its whole course.
    m_samples.push_back(sample);
    while (m_samples.size() > 10) m_samples.pop_front();
}

bool UIScrollArea::OnUIEvent(Component* sender, Vesk::GestureEvent* event)
{
    const char* family = event->GetFamily();
    if (family == Vesk::kTapGestureEvent) return false;
    // Claimed without any movement: dragging is driven by the touch family below.
    if (family == Vesk::kDragGestureEvent || family == Vesk::kSwipeGestureEvent) return true;
    if (family == Vesk::kScrollGestureEvent) {
        // The wheel is swallowed while a finger holds the canvas, so the two do not compete for
        // its position.
        if (m_touch != -1) return true;
        const float step = event->GetTypeName() == Vesk::kScrollUpGestureEvent ? m_wheelStep : -m_wheelStep;
        const Vec2f target = StepTarget(step, step);
        ScrollTo(target.x, target.y, 0.1f, 0);
        return true;
    }
    if (family == Vesk::kTouchGestureEvent) return OnTouch(event);
    return false;
}

bool UIScrollArea::OnTouch(Vesk::GestureEvent* event)
{
    // The cast relies on OnUIEvent calling this for the touch family only.
    auto* touch = static_cast<Vesk::TouchGestureEvent*>(event);
    const char* type = event->GetTypeName();
    const uint64_t now = WidgetClockMs();
    if (type == Vesk::kTouchStartGestureEvent) {
        // A second finger is ignored until the first one is lifted; its moves and its end fail the
        // id test further down.
        if (m_touch != -1) return true;
        m_touch = touch->touchId;
        m_lastPoint = {touch->x, touch->y};
        m_lastMoveMs = now;
        if (m_canvas->IsAnimating()) {
            // The move stops where it is shown.
            const ComponentGeometry& shown = m_canvas->GetDisplayed();
            // Copied before the animation stops, because the reference may follow the canvas to
            // another position.
            const Vec2f at{shown.x, shown.y};
            m_canvas->StopAnimation(nullptr);
            m_canvas->SetPosition(at.x, at.y);
            m_canvas->ApplyChanges();
        } else {
            m_canvas->StopAnimations();
        }
        m_thumbDragging = m_barPresent && m_thumb && m_thumb->HitTest(touch->x, touch->y) != nullptr;
        m_samples.clear();
        return true;
    }
    if (touch->touchId != m_touch) return false;
    if (type == Vesk::kTouchMoveGestureEvent) {
        // A move reported at exactly (0, 0) is dropped before m_lastPoint changes, so the next
        // step is still measured from the point before it.
        if (touch->x == 0 && touch->y == 0) return true;
        const float dx = touch->x - m_lastPoint.x, dy = touch->y - m_lastPoint.y;
        m_lastPoint = {touch->x, touch->y};
        if (m_thumbDragging) {
            const float room = m_track->GetHeight() - m_thumb->GetHeight();
            const float offset = Clamp(m_thumb->GetY() + dy, 0.0f, room);
            if (offset == m_thumb->GetY()) return true;
            m_thumb->SetPosition(m_thumb->GetX(), offset);
            // Maps the thumb's share of its free room onto the scroll range. With a room of 150,
            // an area of 200 and a canvas of 800, an offset of 75 gives -300.
            const float y = room > 0 ? -(offset / room) * (m_canvas->GetHeight() - GetHeight()) : 0;
            SetCanvasPosition(m_canvas->GetX(), y);
        } else {
            const Vec2f target = StepTarget(dx, dy);
            SetCanvasPosition(target.x, target.y);
            if (dx != 0 || dy != 0) {
                // The time runs from the last move that changed the point. Moves without a change
                // leave the clock alone, so a resting finger makes the last sample grow old.
                AddSample({dx, dy, float(now - m_lastMoveMs)});
                m_lastMoveMs = now;
            }
        }
        m_moveEvent->animated = false;
        SendEvent(kUIOnScrollMoveEvent, m_moveEvent);
        return true;
    }
    if (type == Vesk::kTouchEndGestureEvent) {
        m_touch = -1;
        if (m_thumbDragging) {
            m_thumbDragging = false;
            return true;
        }
        if (!Fling(float(now - m_lastMoveMs))) {
            m_samples.clear();
            const Vec2f at = GetCanvasPosition();
            // Passing the current position makes ScrollTo act only when it is out of bounds.
            // Released at y 40, the canvas returns to 0 in 0.2 instead of 0.4; inside the bounds
            // the target equals the position and nothing happens.
            ScrollTo(at.x, at.y, 0.4f, 17);
        }
        return true;
    }
    return false;
}

bool UIScrollArea::Fling(float ms)
{
    // A finger that rested longer than the age limit before lifting does not fling. Nor does a
    // canvas already past an end; false then lets OnTouch spring it back.
    if (!m_fling || m_samples.empty() || ms > m_sampleAgeLimit) return false;
    const Vec2f at = m_canvas->GetPosition();
    if (ScrollsX() && (at.x > 0 || at.x < GetWidth() - m_canvas->GetWidth())) return false;
    if (ScrollsY() && (at.y > 0 || at.y < GetHeight() - m_canvas->GetHeight())) return false;
    float total = 0, sx = 0, sy = 0;
    for (const MoveSample& s : m_samples) {
        total += s.ms;
        sx += s.dx;
        sy += s.dy;
    }
    const float t = total / 1000.0f;
    // Moves that took no measurable time give no velocity.
    if (t <= 0) return false;
    const float vx = sx / t, vy = sy / t;
    const float speed = std::sqrt(vx * vx + vy * vy);
    const float c = m_friction * m_physical;
    const float k = m_deceleration;
    // Distance grows with the speed to the power k/(k-1), about 1.74, and duration to the power
    // 1/(k-1), about 0.74. At roughly 1765 units a second the logarithm is 0, giving a distance of
    // about 618 and a duration of 1; twice that speed goes about 3.3 times as far in 1.7 times the
    // duration. An axis with no speed yields a distance of 0, because exp of minus infinity is 0.
    auto distance = [&](float v) { return c * std::exp(std::log(m_inflexion * std::fabs(v) / c) * k / (k - 1)); };
    const float duration = std::exp(std::log(m_inflexion * speed / c) / (k - 1));
    const float tx = at.x + (vx < 0 ? -1 : 1) * distance(vx);
    const float ty = at.y + (vy < 0 ? -1 : 1) * distance(vy);
    AddSample({-1, 1, ms});
    ScrollTo(tx, ty, duration, 17);
    return true;
}

// --- scroll bar ----------------------------------------------------------------------------------

void UIScrollArea::SetVerticalScrollbar(const char* thumbImage, const char* trackImage, float width, bool autoHide)
{
    if (m_barPresent) RemoveVerticalScrollbar();
    constexpr float kThird = 1.0f / 3.0f;
    m_track = Area::CreateNinePatch(trackImage, 0.5f, 0.5f, kThird, 2 * kThird);
    m_thumb = Area::CreateNinePatch(thumbImage, 0.5f, 0.5f, kThird, 2 * kThird);
    // The track joins the area itself, beside the view, so it neither scrolls nor gets clipped
    // with the canvas. The thumb is the track's child, so its offsets count from the track's top.
    Component::AddChild(m_track);
    m_track->AddChild(m_thumb);
    m_barWidth = width;
    m_barAutoHide = autoHide;
    m_barPresent = true;
    LayoutScrollbar();
}

void UIScrollArea::SetVerticalScrollbarMargins(float top, float bottom)
{
    // Kept even when there is no bar yet; a bar created later is laid out with these values.
    m_barTop = top;
    m_barBottom = bottom;
    LayoutScrollbar();
}

void UIScrollArea::SetScrollbarOffset(float xOffset)
{
    m_barOffset = xOffset;
    LayoutScrollbar();
}

void UIScrollArea::RemoveVerticalScrollbar()
{
    if (m_thumb) m_thumb->RemoveFromParent();
    if (m_track) m_track->RemoveFromParent();
    // The references to both parts stay set, so layout, thumb following and touch start test this
    // flag instead of the pointers.
    m_barPresent = false;
}

void UIScrollArea::LayoutScrollbar()
{
    if (!m_barPresent || GetWidth() <= 0 || GetHeight() <= 0 || m_canvas->GetWidth() <= 0 ||
        m_canvas->GetHeight() <= 0)
        return;
    const float trackLength = GetHeight() - m_barTop - m_barBottom;
    m_track->SetPosition(GetWidth() - m_barWidth + m_barOffset, m_barTop);
    m_track->SetSize(m_barWidth, trackLength);
    // These values hold when scrolling is off: the thumb fills the track. Otherwise its length is
    // the visible share of the canvas: a track of 200, an area of 200 and a canvas of 800 give 50,
    // and a canvas at -300 puts the thumb at 75.
    float fraction = 0, thumbLength = trackLength;
    if (m_vScroll) {
        m_track->SetVisible(true);
        m_thumb->SetVisible(true);
        fraction = -m_canvas->GetY() / (m_canvas->GetHeight() - GetHeight());
        thumbLength = trackLength * GetHeight() / m_canvas->GetHeight();
        // A bar placed outside the area still takes its touches.
        if (m_barOffset > 0)
            SetExtensionMargins(GetExtensionLeft(), GetExtensionTop(), m_barOffset, GetExtensionBottom());
    } else if (m_barAutoHide) {
        m_track->SetVisible(false);
        m_thumb->SetVisible(false);
        SetExtensionMargins(GetExtensionLeft(), GetExtensionTop(), 0, GetExtensionBottom());
    }
    m_thumb->SetPosition(0, (trackLength - thumbLength) * fraction);
    m_thumb->SetSize(m_barWidth, thumbLength);
}

void UIScrollArea::FollowThumb(float duration, int32_t easing)
{
    // During a thumb drag the thumb leads and the canvas follows, so writing the position back
    // here would disturb the drag.
    if (!m_barPresent || m_thumbDragging) return;
    const float range = m_canvas->GetHeight() - GetHeight();
    const float room = m_track->GetHeight() - m_thumb->GetHeight();
    float offset = range != 0 ? -m_canvas->GetY() / range * (GetHeight() - m_thumb->GetHeight()) : 0;
    // An overscrolled canvas would push the thumb out of its track; the clamp holds it at the end.
    offset = Clamp(offset, 0.0f, std::max(0.0f, room));
    if (duration > 0) m_thumb->ApplyChanges();
    m_thumb->SetPosition(m_thumb->GetX(), offset);
    if (duration > 0) m_thumb->AnimateChanges(duration, easing, false);
}

// --- setter ----------------------------------------------------------------------------------------

void UIScrollAreaSetter::Apply(Component* component)
{
    AreaSetter::Apply(component);
    // This check is what makes the cast below valid, as a setter can be given any component.
    if (!component || !component->IsKindOf(kUIScrollAreaTypeName)) return;
    auto* area = static_cast<UIScrollArea*>(component);
    const Vesk::Config* node = m_node;
    if (!node || !node->IsMapping()) return;
    if (node->Has("vertical_scroll")) area->EnableVerticalScroll(node->Get("vertical_scroll")->AsBool());
    if (node->Has("horizonta_scroll")) area->EnableHorizontalScroll(node->Get("horizonta_scroll")->AsBool());
    if (node->Has("valign_center")) area->SetVAlignCenter(node->Get("valign_center")->AsBool());
    if (node->Has("halign_center")) area->SetHAlignCenter(node->Get("halign_center")->AsBool());
    const Vesk::Config* bar = node->Has("scrollbar") ? node->Get("scrollbar") : nullptr;
    // The order is thumb image, track image, width. A bar from the configuration hides itself when
    // there is nothing to scroll.
    if (bar && bar->IsSequence() && bar->GetSize() >= 3)
        area->SetVerticalScrollbar(bar->ItemAt(0)->AsString().CStr(), bar->ItemAt(1)->AsString().CStr(),
                                   bar->ItemAt(2)->AsFloat(), true);
    const Vesk::Config* margins = node->Has("scrollbar_vertical_margin") ? node->Get("scrollbar_vertical_margin") : nullptr;
    if (margins && margins->IsSequence() && margins->GetSize() >= 2)
        area->SetVerticalScrollbarMargins(margins->ItemAt(0)->AsFloat(), margins->ItemAt(1)->AsFloat());
}

void UIScrollAreaSetter::ApplyGeometry()
{
    // The base geometry goes first because sizing the canvas compares it with the area's size to
    // choose the scroll flags and the position.
    AreaSetter::ApplyGeometry();
    Component* component = GetComponent();
    if (!component || !component->IsKindOf(kUIScrollAreaTypeName)) return;
    auto* area = static_cast<UIScrollArea*>(component);
    const Vesk::Config* node = m_node;
    if (node->Has("canvas_size")) {
        const Vec2f size = ReadSize(component, "canvas_size");
        area->SetCanvasSize(size.x, size.y);
    }
    if (node->Has("scissor_padding")) {
        const Vec4f p = ReadVec4("scissor_padding");
        area->SetScissorPadding(p.x, p.y, p.z, p.w);
    }
}

}  // namespace Duv
