/*
 * Plays animations on targets. An instance adds up elapsed time, samples its animation into an
 * output key of its own and hands itself to the target, which reads the value from there. The
 * timeline owns its instances, advances them once per frame number and drops the finished ones.
 * Delegates may remove instances in the middle of such a pass, so a removal then only empties the
 * list slot, and deletion waits until the outermost pass ends.
 */
#include "engine/app/anim/AnimTimeline.h"

#include "engine/app/app/BaseGame.h"

namespace Vesk {

// --- instance -----------------------------------------------------------------

AnimInstance::AnimInstance() = default;
AnimInstance::~AnimInstance() = default;

void AnimInstance::SetAnim(std::unique_ptr<Anim> anim)
{
    m_anim = std::move(anim);
    // The output key is made anew to match the type, which the casts in the getters depend on.
    // Pointers from an earlier GetVector end here.
    m_output = m_anim ? CreateAnimFrame(m_anim->GetValueType()) : nullptr;
}

float AnimInstance::GetFloat() const
{
    // Callers ask before they know the type: other keys answer 0.
    if (!m_output || !m_anim || m_anim->GetValueType() != kAnimFloat) return 0.0f;
    return static_cast<const AnimFrameFloat&>(*m_output).value;
}

// The pointer leads into the output key, so the next Sample changes what it shows.
const float* AnimInstance::GetVector() const
{
    if (!m_output || !m_anim) return nullptr;
    switch (m_anim->GetValueType()) {
        case kAnimVec2: return static_cast<const AnimFrameVec2&>(*m_output).value;
        case kAnimVec3: return static_cast<const AnimFrameVec3&>(*m_output).value;
        case kAnimVec4: return static_cast<const AnimFrameVec4&>(*m_output).value;
    }
    return nullptr;
}

void AnimInstance::Sample()
{
    if (m_anim && m_output) m_anim->Sample(elapsed, *m_output, mode);
    sampled = true;
}

// Moves no time: it hands over the last sampled value and samples only if that has never happened.
// A target passed in goes before the instance's own.
void AnimInstance::ApplyTo(IAnimTarget* to)
{
    if (!to) to = target;
    if (!to) return;
    if (!sampled) Sample();
    to->ApplyAnimValue(this);
}

void AnimInstance::Advance(float elapsedMs, IAnimTarget* to)
{
    if (state != kAnimRunning) return;
    if (!to) to = target;
    const float dt = elapsedMs / 1000.0f;

    // The finished delegate runs on the advance after the one that applied
    // the last value.
    if (repeatCount != 0 && loopsDone >= repeatCount) {
        // Set before the call, so that a state chosen by the delegate is not overwritten.
        state = kAnimFinished;
        OnFinished();
        return;
    }
    if (!delayPassed) {
        elapsed += dt;
        if (elapsed < delay) return;
        delayPassed = true;
        // The overshoot is dropped and this step counts in full: with a delay of 0.1 s and steps
        // of 40 ms, the third step ends the delay and playback stands at 0.04 s.
        elapsed = 0.0f;
        OnStarted();
    }
    elapsed += dt;
    const float duration = m_anim ? m_anim->GetDuration() : 0.0f;
    if (elapsed >= duration) {
        // A repeat count of 0 loops without end, so its loops are not counted.
        if (repeatCount != 0) ++loopsDone;
        bool done = repeatCount != 0 && loopsDone >= repeatCount;
        if (!done) {
            OnLooped();
            elapsed -= duration;  // one duration only, whatever the overshoot
        }
    }
    // After the last loop elapsed is still at or past the duration, so keys that end there give
    // their final value.
    Sample();
    if (to) to->ApplyAnimValue(this);
}

void AnimInstance::ApplyIfRunning(IAnimTarget* to)
{
    if (state == kAnimRunning) ApplyTo(to);
}

void AnimInstance::Apply(IAnimTarget* to) { ApplyTo(to); }

void AnimInstance::OnStarted()
{
    // Moved out and cleared before the call: the delegate fires once and may install a successor
    // while it runs.
    Delegate call = std::move(started);
    started = nullptr;
    if (call) call();
}

void AnimInstance::OnFinished()
{
    Delegate call = std::move(finished);
    finished = nullptr;
    if (call) call();
}

void AnimInstance::OnLooped()
{
    if (looped) {
        Delegate call = looped;  // the delegate may replace itself
        call();
    }
}

// The caller owns the new instance until AnimTimeline::Add takes it over.
AnimInstance* CreateAnimInstance(std::unique_ptr<Anim> anim, IAnimTarget* target, const char* tag,
                                 int32_t repeatCount, float delay, bool interpolate)
{
    auto* instance = new AnimInstance;
    instance->SetAnim(std::move(anim));
    instance->repeatCount = repeatCount;
    instance->delay = delay;
    instance->target = target;
    instance->tag = tag;
    instance->mode = interpolate ? kAnimLinear : kAnimStep;
    return instance;
}

// --- timeline -----------------------------------------------------------------

AnimTimeline::AnimTimeline() = default;

AnimTimeline::~AnimTimeline()
{
    // Slots emptied by Drop are null, which delete ignores.
    for (AnimInstance* instance : m_instances) delete instance;
    for (AnimInstance* instance : m_dropped) delete instance;
}

// Passes can nest when a step's callback starts another, and only the outermost sweeps. Instances
// added during a pass go to the end of the list and are still visited by it.
template <class Step>
void AnimTimeline::ForEach(Step step)
{
    ++m_passes;
    for (auto it = m_instances.begin(); it != m_instances.end(); ++it)
        if (*it) step(it);
    if (--m_passes == 0) Sweep();
}

void AnimTimeline::Drop(std::list<AnimInstance*>::iterator it)
{
    AnimInstance* instance = *it;
    // Erasing now would invalidate the iterator of a running pass and free an instance whose
    // method may still be executing.
    if (m_passes > 0) {
        *it = nullptr;
        m_dropped.push_back(instance);
        return;
    }
    m_instances.erase(it);
    delete instance;
}

void AnimTimeline::Sweep()
{
    m_instances.remove(nullptr);
    std::list<AnimInstance*> dropped;
    // Taken out first, so that a drop set off by a deletion cannot change the list being walked.
    dropped.swap(m_dropped);
    for (AnimInstance* instance : dropped) delete instance;
}

// Takes ownership. An instance must be added only once, since each slot is deleted on its own.
void AnimTimeline::Add(AnimInstance* instance)
{
    if (!instance) return;
    instance->timeline = this;
    m_instances.push_back(instance);
}

// Resets no time; each instance, whatever its state, applies its current value.
void AnimTimeline::Rewind(IAnimTarget* target)
{
    ForEach([&](auto it) { (*it)->Apply(target); });
}

void AnimTimeline::ApplyCurrent(IAnimTarget* target)
{
    ForEach([&](auto it) {
        (*it)->ApplyIfRunning(target);
        // The slot is read again because the call before may have emptied it.
        if (*it && (*it)->state == kAnimFinished) Drop(it);
    });
}

void AnimTimeline::Advance(float elapsedMs, IAnimTarget* target)
{
    const int32_t frame = int32_t(GetFrameNumber());
    // A further call within the same frame applies the values again without moving time, so
    // several callers do not speed up playback.
    if (frame == lastAdvancedFrame) {
        ApplyCurrent(target);
        return;
    }
    // Speed scales the delays too: 2 turns 16 ms into 32.
    ForEach([&](auto it) {
        (*it)->Advance(speed * elapsedMs, target);
        if (*it && (*it)->state == kAnimFinished) Drop(it);
    });
    lastAdvancedFrame = frame;
}

void AnimTimeline::FinishAll(IAnimTarget* target)
{
    ForEach([&](auto it) {
        AnimInstance* instance = *it;
        if (Anim* anim = instance->GetAnim()) {
            // One loop is now enough to end it. For a running 0.5 s animation in its first loop
            // with the delay behind it, the step is 510 ms, which passes the end and applies the
            // last value.
            instance->repeatCount = 1;
            instance->Advance(anim->GetDuration() * 1000.0f + 10.0f, target);
        }
        if (!*it) return;  // removed by one of its delegates
        instance->state = kAnimFinished;
        instance->elapsed = 0.0f;
        instance->delayPassed = false;
        instance->sampled = false;
        instance->loopsDone = 0;
        Drop(it);
    });
}

void AnimTimeline::Clear()
{
    ForEach([&](auto it) { Drop(it); });
}

void AnimTimeline::Remove(AnimInstance* instance)
{
    if (!instance) return;
    for (auto it = m_instances.begin(); it != m_instances.end(); ++it)
        if (*it == instance) {
            // Outside a pass this erases the slot at once and the iterator is void, hence the
            // return.
            Drop(it);
            return;
        }
}

bool AnimTimeline::IsRunning() const
{
    for (AnimInstance* instance : m_instances)
        if (instance && instance->state == kAnimRunning) return true;
    return false;
}

// Among equal tags the instance added first is found.
AnimInstance* AnimTimeline::FindByTag(const char* tag) const
{
    for (AnimInstance* instance : m_instances)
        if (instance && instance->tag == tag) return instance;
    return nullptr;
}

// Counted one by one, because the list's size would include slots emptied during a pass.
int AnimTimeline::GetCount() const
{
    int n = 0;
    for (AnimInstance* instance : m_instances)
        if (instance) ++n;
    return n;
}

}  // namespace Vesk
