#pragma once
// How fast the pointer moves during a drag: one velocity sample per frame
// (the last three kept, newest first), their mean turned into a
// displacement per frame of the last frame's length and scaled.
#include <deque>

#include "framework/ui/core/Component.h"

namespace Duv {

class DraggingSpeedCalculator {
public:
    explicit DraggingSpeedCalculator(float factor) : m_factor(factor) {}
    virtual ~DraggingSpeedCalculator();

    // Both positions become the point; the samples stay.
    void Reset(float x, float y);
    void MoveTo(float x, float y);
    // The sampling step, once per frame; nothing for a frame of 0 ms.
    void Update(float elapsedMs);
    // (0, 0) before the first sample.
    Vec2f GetSpeed() const;

    size_t GetSampleCount() const { return m_samples.size(); }
    float GetLastElapsed() const { return m_lastElapsed; }

private:
    int m_capacity = 3;
    float m_factor;
    Vec2f m_current, m_previous;
    std::deque<Vec2f> m_samples;  // units per ms, newest first
    float m_lastElapsed = 0;
};

}  // namespace Duv
