#pragma once
// The cameras' animator made of a timeline: one instance per property tag,
// extended rather than restarted when a property is asked to move again.
#include "engine/app/anim/AnimTimeline.h"
#include "engine/app/camera/CameraAnimator.h"

namespace Vesk {

class TimelineCameraAnimator : public CameraAnimator, public IAnimTarget {
public:
    explicit TimelineCameraAnimator(CameraAnimationTarget& target);
    ~TimelineCameraAnimator() override;

    // count 1 to 4 floats; any other count is ignored.
    void Animate(const char* tag, int count, const float* from, const float* to, float duration, int easeFirst,
                 int easeSecond) override;
    void Advance(float elapsedMs) override;
    void Clear() override;
    bool IsRunning() const override;
    bool ApplyAnimValue(AnimInstance* instance) override;

    AnimTimeline& GetTimeline() { return *m_timeline; }

private:
    CameraAnimationTarget& m_target;
    RefPtr<AnimTimeline> m_timeline;
};

CameraAnimator* CreateTimelineCameraAnimator(CameraAnimationTarget& target);

}  // namespace Vesk
