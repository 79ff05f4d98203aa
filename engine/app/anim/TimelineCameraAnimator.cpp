/*
 * Moves camera properties by turning each request into keyframes on a timeline it owns. Animate
 * either lengthens the instance already held for a tag or builds a new two-key one. Advance then
 * drives the timeline with this object as the target, and ApplyAnimValue hands each computed value
 * on to the camera target. That target is held by reference and must outlive the animator.
 */
#include "engine/app/anim/TimelineCameraAnimator.h"

#include <cstring>

namespace Vesk {

namespace {

// Copies count floats into a new key, so the caller's array need not outlive the call. The type
// must have room for count components.
std::unique_ptr<AnimFrame> Key(int type, float time, const float* values, int count)
{
    std::unique_ptr<AnimFrame> key = CreateAnimFrame(type);
    key->time = time;
    int n = 0;
    float* out = AnimFrameComponents(*key, type, n);
    std::memcpy(out, values, sizeof(float) * size_t(count));
    return key;
}

}  // namespace

TimelineCameraAnimator::TimelineCameraAnimator(CameraAnimationTarget& target)
    : m_target(target), m_timeline(new AnimTimeline)
{
}

TimelineCameraAnimator::~TimelineCameraAnimator() = default;

void TimelineCameraAnimator::Animate(const char* tag, int count, const float* from, const float* to, float duration,
                                     int easeFirst, int easeSecond)
{
    if (count < 1 || count > 4 || !from || !to) return;
    // Relies on the value types for 1 to 4 floats being consecutive, starting at kAnimFloat: count
    // 3 gives kAnimFloat + 2.
    const int type = kAnimFloat + count - 1;
    if (AnimInstance* running = m_timeline->FindByTag(tag)) {
        // Successive requests chain into one path: the running one goes on.
        Anim* anim = running->GetAnim();
        if (anim && anim->GetValueType() == type) {
            // The old end key becomes the start of the new segment, so it takes the curves; from
            // is not used here, as the path continues from that key's value.
            AnimFrame* last = anim->GetLastFrame();
            last->easeFirstHalf = GetEasingFunction(easeFirst);
            last->easeSecondHalf = GetEasingFunction(easeSecond);
            // Lengthen first, since the new key is placed at the new end: 0.5 extended by 0.25
            // puts it at 0.75.
            anim->SetDuration(anim->GetDuration() + duration);
            anim->AddFrame(Key(type, anim->GetDuration(), to, count));
            return;
        }
        // A different value type cannot share the keys, so the old instance is dropped and a fresh
        // one starts at from.
        m_timeline->Remove(running);
    }
    auto anim = std::make_unique<Anim>(type);
    std::unique_ptr<AnimFrame> first = Key(type, 0.0f, from, count);
    first->easeFirstHalf = GetEasingFunction(easeFirst);
    first->easeSecondHalf = GetEasingFunction(easeSecond);
    anim->AddFrame(std::move(first));
    anim->AddFrame(Key(type, duration, to, count));
    anim->SetDuration(duration);
    AnimInstance* instance = CreateAnimInstance(std::move(anim), this, tag, 1, 0.0f, true);
    // New instances are created idle, so this one is set running before the timeline takes
    // ownership.
    instance->state = kAnimRunning;
    m_timeline->Add(instance);
}

void TimelineCameraAnimator::Advance(float elapsedMs) { m_timeline->Advance(elapsedMs, this); }

void TimelineCameraAnimator::Clear() { m_timeline->Clear(); }

bool TimelineCameraAnimator::IsRunning() const { return m_timeline->IsRunning(); }

bool TimelineCameraAnimator::ApplyAnimValue(AnimInstance* instance)
{
    AnimFrame* output = instance->GetOutput();
    Anim* anim = instance->GetAnim();
    if (!output || !anim) return false;
    int count = 0;
    const float* values = AnimFrameComponents(*output, anim->GetValueType(), count);
    if (!values) return false;
    m_target.ApplyCameraValue(instance->tag, values, count);
    return true;
}

CameraAnimator* CreateTimelineCameraAnimator(CameraAnimationTarget& target)
{
    return new TimelineCameraAnimator(target);
}

}  // namespace Vesk
