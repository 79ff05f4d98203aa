#pragma once
// A widget that scrolls one large child, the canvas, inside a clipped view.
// Children added to the area go onto the canvas; the canvas's position is
// the scroll offset (0 or negative when scrolled). The user drags it, turns
// the wheel or drags the thumb of a vertical scroll bar; on release it
// flings with a spline deceleration and springs back inside its bounds.
// Every move is reported as "UIOnScrollEvent" (an animated move starts) and
// "UIOnScrollMoveEvent" (after a finger move, and every frame of an
// animated move).
#include <deque>

#include "framework/ui/core/UIComponent.h"
#include "framework/ui/loader/AreaSetter.h"
#include "framework/ui/widgets/WidgetNames.h"

namespace Duv {

using UIOnScrollEvent = NamedUIEvent<kUIOnScrollEvent>;

class UIOnScrollMoveEvent : public UIEvent {
public:
    UIOnScrollMoveEvent() : UIEvent(kUIOnScrollMoveEvent) {}
    bool animated = false;
};

class UIScrollArea : public UIComponent {
public:
    struct MoveSample {
        float dx, dy, ms;
    };

    UIScrollArea(float x, float y, float width, float height);
    UIScrollArea();
    ~UIScrollArea() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kUIScrollAreaTypeName; }
    // Onto the canvas.
    Component* AddChild(Component* child) override;
    void SetSize(float width, float height) override;
    bool Update(float elapsedMs) override;
    void UpdateEnabledState() override;
    bool OnUIEvent(Component* sender, Vesk::GestureEvent* event) override;

    // The default, which every area keeps, resizes the canvas.
    virtual void SetCanvasSize(float width, float height) { ResizeCanvas(width, height); }
    // On each axis where the canvas is not longer than the area it is placed
    // at 0 (or centred with that axis's centre flag) and scrolling is off;
    // elsewhere scrolling is on and the position stays.
    virtual void ResizeCanvas(float width, float height);

    void SetScissorPadding(float left, float top, float right, float bottom);
    void ApplyScissorPadding();
    // Clamped into the bounds on the axes that scroll; the others keep their
    // value. A duration of 0 moves at once.
    void ScrollTo(float x, float y, float duration, int32_t easing);
    // At once, with the thumb; no event.
    void SetCanvasPosition(float x, float y);
    // The animated position while the canvas animates.
    Vec2f GetCanvasPosition() const;
    void ClearCanvas();
    // True when a fling started (ms since the last move).
    bool Fling(float msSinceLastMove);

    void EnableVerticalScroll(bool on) { m_vScroll = on; }
    void EnableHorizontalScroll(bool on) { m_hScroll = on; }
    bool IsVerticalScroll() const { return m_vScroll; }
    bool IsHorizontalScroll() const { return m_hScroll; }
    void ClampVerticalDrag(bool on) { m_vClamp = on; }
    void ClampHorizontalDrag(bool on) { m_hClamp = on; }
    bool IsHorizontalDragClamped() const { return m_hClamp; }
    bool IsVerticalDragClamped() const { return m_vClamp; }
    void SetVAlignCenter(bool on);
    void SetHAlignCenter(bool on);
    bool IsVAlignCenter() const { return m_vCenter; }
    void SetFlingDisabled(bool disabled) { m_fling = !disabled; }
    float GetWheelStep() const { return m_wheelStep; }

    // --- vertical scroll bar ---
    void SetVerticalScrollbar(const char* thumbImage, const char* trackImage, float width, bool autoHide);
    void SetVerticalScrollbarMargins(float top, float bottom);
    void SetScrollbarOffset(float xOffset);
    void RemoveVerticalScrollbar();
    bool HasScrollbar() const { return m_barPresent; }
    Area* GetTrack() const { return m_track; }
    Area* GetThumb() const { return m_thumb; }

    Component* GetView() const { return m_view; }
    Area* GetCanvas() const { return m_canvas; }
    int32_t GetTrackedTouch() const { return m_touch; }
    const std::deque<MoveSample>& GetMoveSamples() const { return m_samples; }

protected:
    // Per axis: scrolling is on and the canvas is longer than the area.
    bool ScrollsX() const;
    bool ScrollsY() const;
    // The wheel's target before ScrollTo: a step on each axis that can move.
    Vec2f StepTarget(float dx, float dy) const;
    void LayoutScrollbar();
    // The thumb follows a canvas move.
    void FollowThumb(float duration, int32_t easing);
    Vec2f GetLastTouchPoint() const { return m_lastPoint; }

private:
    void Init();
    bool OnTouch(Vesk::GestureEvent* event);
    void AddSample(const MoveSample& sample);

    Vesk::RefPtr<Component> m_view;
    Vesk::RefPtr<Area> m_canvas;
    float m_padLeft = 0, m_padTop = 0, m_padRight = 0, m_padBottom = 0;
    bool m_vScroll = true, m_hScroll = true;
    bool m_vClamp = false, m_hClamp = false;
    bool m_vCenter = false, m_hCenter = false;
    float m_wheelStep = 15;
    bool m_fling = true;
    float m_friction = 1.0f;
    float m_physical = 617.7405f;
    float m_inflexion = 0.35f;
    float m_deceleration = 0;
    int32_t m_touch = -1;
    Vec2f m_lastPoint;
    uint64_t m_lastMoveMs = 0;
    std::deque<MoveSample> m_samples;
    float m_sampleAgeLimit = 100;
    bool m_barPresent = false;
    bool m_barAutoHide = false;
    float m_barWidth = 0, m_barTop = 0, m_barBottom = 0, m_barOffset = 0;
    bool m_thumbDragging = false;
    Vesk::RefPtr<Area> m_track, m_thumb;
    Vesk::RefPtr<UIOnScrollEvent> m_scrollEvent;
    Vesk::RefPtr<UIOnScrollMoveEvent> m_moveEvent;
};

class UIScrollAreaSetter : public AreaSetter {
public:
    explicit UIScrollAreaSetter(Vesk::Config* node) : AreaSetter(node) {}
    void Apply(Component* component) override;
    void ApplyGeometry() override;
};

}  // namespace Duv
