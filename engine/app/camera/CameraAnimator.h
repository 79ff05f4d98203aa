#pragma once
// What a camera needs of keyframe animation: one running path per property
// (a tag string, compared by address) from its value to a target, that a
// further request extends (the new duration added, the current last key
// taking the requested easings, a key with the new target appended) instead
// of restarting. The engine's animation timelines provide it through the
// factory; without a factory a camera shows its new values at once.
#include <cstdint>

#include "engine/core/RefCount.h"

namespace Vesk {

// Receives a path's value as it advances.
class CameraAnimationTarget {
public:
    virtual void ApplyCameraValue(const char* tag, const float* values, int count) = 0;

protected:
    ~CameraAnimationTarget() = default;
};

class CameraAnimator : public RefCount {
public:
    virtual ~CameraAnimator();
    // A new path of count floats for tag from `from` to `to` over duration
    // seconds (its first key eased by easeFirst below the segment's half and
    // easeSecond from it; kinds as the easing table numbers them), or, when
    // tag runs already, that path extended to `to`.
    virtual void Animate(const char* tag, int count, const float* from, const float* to, float duration,
                         int easeFirst, int easeSecond) = 0;
    // Advances every path by elapsed milliseconds and hands the values to the
    // target; finished paths end.
    virtual void Advance(float elapsedMs) = 0;
    // Ends every path without applying anything.
    virtual void Clear() = 0;
    virtual bool IsRunning() const = 0;
};

using CameraAnimatorFactory = CameraAnimator* (*)(CameraAnimationTarget& target);
void SetCameraAnimatorFactory(CameraAnimatorFactory factory);
// The factory's animator for target, or one that animates nothing.
CameraAnimator* CreateCameraAnimator(CameraAnimationTarget& target);

}  // namespace Vesk
