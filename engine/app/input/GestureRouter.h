#pragma once
// The gesture router: turns the platform's pointer callbacks into touch
// records, keeps the touches that are down, and feeds every change to each
// recogniser. Recognisers find their targets through the registered
// dispatchers.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/app/input/Gesture.h"
#include "engine/app/screen/VirtualScreen.h"

namespace Vesk {

class BaseScene;

class GestureRouter {
public:
    using Clock = uint64_t (*)();

    static constexpr int32_t kDefaultDpi = 150;
    static constexpr float kDefaultTapDistance = 100.0f;
    // Longest press-to-release time of a tap.
    static constexpr int32_t kTapMaxMs = 500;

    GestureRouter();
    ~GestureRouter();
    GestureRouter(const GestureRouter&) = delete;
    GestureRouter& operator=(const GestureRouter&) = delete;

    // Registers the pointer callbacks and creates the recognisers.
    void Init();
    // Deletes the recognisers and touches and unregisters the callbacks.
    void Shutdown();

    void AddDispatcher(GestureDispatcher* dispatcher);
    void RemoveDispatcher(GestureDispatcher* dispatcher);
    const GestureDispatchers& GetDispatchers() const { return m_dispatchers; }

    void SetScreenTransform(const AffineTransform& transform);
    const AffineTransform& GetScreenTransform() const { return m_transform; }
    bool IsTransformSet() const { return m_transformSet; }
    void SetDpi(int32_t dpi);
    int32_t GetDpi() const { return m_dpi; }
    float GetTapDistance() const { return m_tapDistance; }
    void SetSingleTouch(bool single) { m_singleTouch = single; }
    bool IsSingleTouch() const { return m_singleTouch; }

    // Window pixels to design units.
    void ToDesign(float& x, float& y) const;
    // At most 500 ms apart and within the tap distance, in window pixels.
    bool IsWithinTapDistance(const TouchRecord& a, const TouchRecord& b, int64_t elapsedMs) const;

    void ClearTargetsInScene(BaseScene* scene);
    void ClearAllTargets();

    // The platform's button and motion events (public for tests).
    // timeMs: when the system saw the button change (0: now).
    void HandleButton(int32_t button, bool pressed, int32_t x, int32_t y, uint64_t timeMs = 0);
    void HandleMotion(int32_t x, int32_t y);
    void HandleTouch(int32_t id, int32_t x, int32_t y, int32_t state);

    // The stored record of a touch that is down, or null.
    const TouchRecord* FindTouch(int32_t id) const;
    size_t GetTouchCount() const { return m_touches.size(); }
    const TouchRecord& GetHover() const { return m_hover; }
    const std::vector<std::unique_ptr<Gesture>>& GetRecognisers() const { return m_recognisers; }

    // Gesture times: the platform clock unless replaced (tests).
    uint64_t NowMs() const;
    void SetClock(Clock clock) { m_clock = clock; }
    // When the touch being handled happened: the system's time of a button
    // event, else now. Taps are timed by it, not by the frames that carry
    // the events.
    uint64_t TouchTimeMs() const;

private:
    void Feed(const TouchRecord& touch);

    std::map<int32_t, TouchRecord> m_touches;
    TouchRecord m_hover{kHoverTouchId, 0, 0, 0};
    std::vector<std::unique_ptr<Gesture>> m_recognisers;
    GestureDispatchers m_dispatchers;
    bool m_transformSet = false;
    AffineTransform m_transform;
    int32_t m_dpi = kDefaultDpi;
    float m_tapDistance = kDefaultTapDistance;
    bool m_singleTouch = false;
    bool m_callbacksRegistered = false;
    Clock m_clock = nullptr;
    uint64_t m_eventTimeMs = 0;
};

// The process-wide router made by the application object, or null.
GestureRouter* GetGestureRouter();
void SetGestureRouter(GestureRouter* router);

}  // namespace Vesk
