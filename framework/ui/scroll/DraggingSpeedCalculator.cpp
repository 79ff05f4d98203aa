/*
 * Turns pointer moves into a release speed: MoveTo records points, Update samples once per frame,
 * and GetSpeed averages the samples.
 */
#include "framework/ui/scroll/DraggingSpeedCalculator.h"

namespace Duv {

DraggingSpeedCalculator::~DraggingSpeedCalculator() = default;

void DraggingSpeedCalculator::Reset(float x, float y)
{
    m_current = m_previous = {x, y};
}

void DraggingSpeedCalculator::MoveTo(float x, float y)
{
    m_previous = m_current;
    m_current = {x, y};
}

void DraggingSpeedCalculator::Update(float elapsedMs)
{
    if (elapsedMs == 0) return;
    m_lastElapsed = elapsedMs;
    m_samples.push_front({(m_current.x - m_previous.x) / elapsedMs, (m_current.y - m_previous.y) / elapsedMs});
    // Without this a frame with no move would sample the last step again.
    m_previous = m_current;
    while (int(m_samples.size()) > m_capacity) m_samples.pop_back();
}

Vec2f DraggingSpeedCalculator::GetSpeed() const
{
    // A release before the first frame of the drag has no speed.
    if (m_samples.empty()) return {};
    Vec2f sum;
    for (const Vec2f& s : m_samples) {
        sum.x += s.x;
        sum.y += s.y;
    }
    const float n = float(m_samples.size());
    // Samples of 1, 2 and 3 units per ms with a 16 ms frame and factor 1 give 32.
    return {sum.x / n * m_lastElapsed * m_factor, sum.y / n * m_lastElapsed * m_factor};
}

}  // namespace Duv
