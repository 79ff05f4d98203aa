#pragma once
// The recognisers the gesture router creates at start, in its order. Each
// watches for one kind of gesture, finds its target through the dispatchers
// when the gesture begins and delivers its events to it. All of them see
// every touch, so one press-move-release can give touch events, a drag and a
// swipe at once; the families the target accepts decide which of them act.
#include <deque>
#include <map>
#include <memory>
#include <unordered_map>

#include "engine/app/input/Gesture.h"

namespace Vesk {

class Timer;

// A touch record with the time it was seen.
struct TouchSample {
    TouchRecord touch;
    uint64_t timeMs = 0;
};
using TouchHistory = std::deque<TouchSample>;

// Touch start, move and end, with one target per touch id.
class TouchGesture : public Gesture {
public:
    using Gesture::Gesture;
    void Update(GestureRouter& router, const TouchRecord& touch, const GestureDispatchers& dispatchers) override;
    const char* GetName() const override { return "TouchGesture"; }
    void ClearTarget() override;
    bool TargetsScene(BaseScene* scene) const override;

private:
    std::map<int32_t, SoftRef<GestureAccepter>> m_touchTargets;
    TouchGestureEvent m_event;
};

// A press and release of one touch, at most 500 ms apart and within the tap
// distance. On a target that also takes double taps the tap waits 300 ms and
// is dropped when a double tap follows.
class TapGesture : public Gesture {
public:
    static constexpr float kDoubleTapWaitMs = 300.0f;

    explicit TapGesture(GestureRouter* router);
    ~TapGesture() override;
    void Update(GestureRouter& router, const TouchRecord& touch, const GestureDispatchers& dispatchers) override;
    const char* GetName() const override { return "TapGesture"; }
    // Also drops a tap that waits for a possible double tap.
    void ClearTarget() override;
    bool TargetsScene(BaseScene* scene) const override;
    bool IsWaiting() const;

private:
    static void OnWaitEnded(void* self);
    void StartWait();
    void StopWait();

    TouchHistory m_history;
    std::unique_ptr<Timer> m_wait;
    void* m_waitRegistry = nullptr;
    SoftRef<GestureAccepter> m_waitingTarget;
    float m_waitingX = 0, m_waitingY = 0;
    TapGestureEvent m_event;
};

// Press, release, press, release within 300 ms, the presses at most 100
// window pixels apart on each axis.
class DoubleTapGesture : public Gesture {
public:
    static constexpr uint64_t kMaxMs = 300;
    static constexpr int32_t kMaxPixels = 100;

    using Gesture::Gesture;
    void Update(GestureRouter& router, const TouchRecord& touch, const GestureDispatchers& dispatchers) override;
    const char* GetName() const override { return "DoubleTapGesture"; }

    // Four entries: start, end, start, end of one quick double tap.
    static bool IsDoubleTap(const TouchHistory& history);

private:
    TouchHistory m_history;
    DoubleTapGestureEvent m_event;
};

// Drag start, moves with deltas, end. On a target that also takes taps the
// drag waits until the touch leaves the tap distance (or the tap time).
class DragGesture : public Gesture {
public:
    using Gesture::Gesture;
    void Update(GestureRouter& router, const TouchRecord& touch, const GestureDispatchers& dispatchers) override;
    const char* GetName() const override { return "DragGesture"; }
    bool IsPending() const { return m_pending; }

private:
    int32_t m_dragId = -2;
    TouchRecord m_start;
    uint64_t m_startTime = 0;
    bool m_pending = false;
    DragGestureEvent m_event;
};

// One finger holds; a second finger taps or flicks beside it.
class DragAndSomethingRotateGesture : public Gesture {
public:
    using Gesture::Gesture;
    virtual void OnSecondTouchEnded(const TouchRecord& end) = 0;
};

class DragTapRotateGesture : public DragAndSomethingRotateGesture {
public:
    static constexpr uint64_t kMaxTapMs = 1000;
    static constexpr int32_t kTapPixels = 25;

    using DragAndSomethingRotateGesture::DragAndSomethingRotateGesture;
    void Update(GestureRouter& router, const TouchRecord& touch, const GestureDispatchers& dispatchers) override;
    const char* GetName() const override { return "DragTapRotateGesture"; }
    void OnSecondTouchEnded(const TouchRecord& end) override;
    int32_t GetPhase() const { return m_phase; }

private:
    void Stop();

    int32_t m_phase = 0;  // 0 idle, 1 first finger down, 2 second finger down
    TouchRecord m_first;
    TouchRecord m_second;
    uint64_t m_secondTime = 0;
    DragTapRotateGestureEvent m_event;
};

// A release far enough from where the touch was 160 ms before.
class SwipeGesture : public Gesture {
public:
    static constexpr float kWindowMs = 160.0f;
    static constexpr float kMinDistanceSquared = 6400.0f;

    using Gesture::Gesture;
    void Update(GestureRouter& router, const TouchRecord& touch, const GestureDispatchers& dispatchers) override;
    const char* GetName() const override { return "SwipeGesture"; }

private:
    struct Sample {
        float timeMs;
        float x, y;
    };
    int32_t m_trackId = -1;
    std::deque<Sample> m_samples;
    SwipeGestureEvent m_event;
};

// Two touches: start, moves with the change of their distance, end.
class PinchGesture : public Gesture {
public:
    using Gesture::Gesture;
    void Update(GestureRouter& router, const TouchRecord& touch, const GestureDispatchers& dispatchers) override;
    const char* GetName() const override { return "PinchGesture"; }
    int32_t GetPhase() const { return m_phase; }

private:
    struct Finger {
        int32_t id = -1;
        float x = 0, y = 0;
    };
    float Distance() const;
    void Send(const char* type);

    int32_t m_phase = 0;  // 0 idle, 1 one touch, 2 pinching, 3 waiting for all touches to end
    Finger m_finger[2];
    int32_t m_count = 0;
    float m_startDistance = 0;
    PinchGestureEvent m_event;
};

// The accepter under the pointer, with or without a button down.
class MouseoverGesture : public Gesture {
public:
    using Gesture::Gesture;
    void Update(GestureRouter& router, const TouchRecord& touch, const GestureDispatchers& dispatchers) override;
    const char* GetName() const override { return "TouchGesture"; }
    void ClearTarget() override;

private:
    SoftRef<GestureAccepter> m_over;
    MouseoverGestureEvent m_event;
};

// Wheel steps.
class ScrollGesture : public Gesture {
public:
    using Gesture::Gesture;
    void Update(GestureRouter& router, const TouchRecord& touch, const GestureDispatchers& dispatchers) override;
    const char* GetName() const override { return "TouchGesture"; }

private:
    ScrollGestureEvent m_event;
};

// Keeps the points that are down (window pixels, no design transform) and
// their centroid; subclasses hear of points added, moved and removed.
class StandardDynamicGesture : public Gesture {
public:
    struct Point {
        float x = 0, y = 0;
        float previousX = 0, previousY = 0;
    };

    using Gesture::Gesture;
    ~StandardDynamicGesture() override;
    void Update(GestureRouter& router, const TouchRecord& touch, const GestureDispatchers& dispatchers) override;

protected:
    virtual std::unique_ptr<Point> CreatePoint(const TouchRecord& touch);
    virtual void OnPointAdded(Point& point, const GestureDispatchers& dispatchers) {}
    virtual void OnPointsMoved(Point& point, const GestureDispatchers& dispatchers) {}
    virtual void OnPointRemoved(Point& point, const GestureDispatchers& dispatchers) {}
    virtual void HandleStart(const TouchRecord& touch, const GestureDispatchers& dispatchers);
    virtual void HandleMove(const TouchRecord& touch, const GestureDispatchers& dispatchers);
    virtual void HandleEnd(const TouchRecord& touch, const GestureDispatchers& dispatchers);

    size_t PointCount() const { return m_points.size(); }
    void UpdateCentroid();

    std::unordered_map<int32_t, std::unique_ptr<Point>> m_points;
    double m_sumX = 0, m_sumY = 0;
    float m_centroidX = 0, m_centroidY = 0;
    float m_previousCentroidX = 0, m_previousCentroidY = 0;
};

// Any number of fingers moving together, by their centroid.
class MultiPointDragGesture : public StandardDynamicGesture {
public:
    using StandardDynamicGesture::StandardDynamicGesture;
    const char* GetName() const override { return "MultiPointDragGesture"; }

protected:
    void OnPointAdded(Point& point, const GestureDispatchers& dispatchers) override;
    void OnPointsMoved(Point& point, const GestureDispatchers& dispatchers) override;
    void OnPointRemoved(Point& point, const GestureDispatchers& dispatchers) override;

private:
    float m_deltaX = 0, m_deltaY = 0;
    float m_lastX = 0, m_lastY = 0;
    bool m_started = false;
    MultiPointDragGestureEvent m_event;
};

}  // namespace Vesk
