#pragma once
// Animation instances play one animation for one named property of a target;
// a timeline holds the running instances of one target and advances them
// once per frame. Property tags are shared constant strings compared by
// address, never by content.
#include <cstdint>
#include <functional>
#include <list>
#include <memory>

#include "engine/app/anim/Anim.h"
#include "engine/core/RefCount.h"

namespace Vesk {

class AnimInstance;
class AnimTimeline;

// Receives each new value: reads the instance's tag and output key and sets
// the named property. Answers whether it knew the property.
class IAnimTarget {
public:
    virtual bool ApplyAnimValue(AnimInstance* instance) = 0;

protected:
    ~IAnimTarget() = default;
};

enum AnimState { kAnimFinished = 0, kAnimRunning = 1 };

class AnimInstance {
public:
    using Delegate = std::function<void()>;

    AnimInstance();
    virtual ~AnimInstance();
    AnimInstance(const AnimInstance&) = delete;
    AnimInstance& operator=(const AnimInstance&) = delete;

    // elapsedMs in milliseconds; target null means the instance's own.
    virtual void Advance(float elapsedMs, IAnimTarget* target);
    virtual void ApplyIfRunning(IAnimTarget* target);
    virtual void Apply(IAnimTarget* target);
    // Started and finished run once and are then cleared; looped stays.
    virtual void OnStarted();
    virtual void OnFinished();
    virtual void OnLooped();

    // Takes the animation and makes the output key of its value type.
    void SetAnim(std::unique_ptr<Anim> anim);
    Anim* GetAnim() const { return m_anim.get(); }
    AnimFrame* GetOutput() const { return m_output.get(); }
    // The output value read as a given type; the caller knows the type.
    float GetFloat() const;
    const float* GetVector() const;

    Delegate started, finished, looped;
    AnimTimeline* timeline = nullptr;
    int32_t repeatCount = 1;  // 0 repeats forever
    float elapsed = 0.0f;     // seconds into the current loop
    int32_t state = kAnimFinished;
    IAnimTarget* target = nullptr;
    const char* tag = nullptr;
    float delay = 0.0f;  // seconds
    bool delayPassed = false;
    bool sampled = false;
    int32_t mode = kAnimLinear;
    int32_t loopsDone = 0;

private:
    void Sample();
    void ApplyTo(IAnimTarget* target);

    std::unique_ptr<Anim> m_anim;
    std::unique_ptr<AnimFrame> m_output;
};

// A new idle instance (state 0) playing anim for tag on target; interpolate
// false gives step mode, true linear.
AnimInstance* CreateAnimInstance(std::unique_ptr<Anim> anim, IAnimTarget* target, const char* tag,
                                 int32_t repeatCount, float delay, bool interpolate);

class AnimTimeline : public RefCount {
public:
    AnimTimeline();
    virtual ~AnimTimeline();
    AnimTimeline(const AnimTimeline&) = delete;
    AnimTimeline& operator=(const AnimTimeline&) = delete;

    virtual void Rewind(IAnimTarget* target);
    virtual void ApplyCurrent(IAnimTarget* target);
    // elapsedMs in milliseconds, scaled by the speed.
    virtual void Advance(float elapsedMs, IAnimTarget* target);

    // Appends (owned) and records this timeline in the instance.
    void Add(AnimInstance* instance);
    // Jumps first-loop instances to their end values, then removes every one.
    void FinishAll(IAnimTarget* target);
    // Deletes every instance without applying anything.
    void Clear();
    // Deletes that instance; nothing when it is not here.
    void Remove(AnimInstance* instance);
    bool IsRunning() const;
    AnimInstance* FindByTag(const char* tag) const;
    // Every instance still held, whatever its tag, in the order added.
    template <class Visit>
    void ForEachInstance(Visit visit) const
    {
        for (AnimInstance* instance : m_instances)
            if (instance) visit(instance);
    }
    int GetCount() const;

    float speed = 1.0f;
    // The game's frame number (GetFrameNumber) of the last real advance: a
    // second advance within one frame only applies the current values.
    int32_t lastAdvancedFrame = -1;

private:
    // Instances may be removed by delegates while a pass runs: removal then
    // only empties the slot, and the pass's end deletes it.
    template <class Step>
    void ForEach(Step step);
    void Drop(std::list<AnimInstance*>::iterator it);
    void Sweep();

    std::list<AnimInstance*> m_instances;
    std::list<AnimInstance*> m_dropped;
    int m_passes = 0;
};

}  // namespace Vesk
