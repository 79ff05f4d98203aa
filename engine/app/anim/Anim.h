#pragma once
// Keyframe animations: a typed list of keys along a time axis (seconds),
// sampled in step, linear or Catmull-Rom mode with per-key easing.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/app/anim/Easing.h"
#include "engine/core/String.h"

namespace Vesk {

// The value type stored in an animation; it decides the key class.
enum AnimValueType {
    kAnimBool = 1,
    kAnimFloat = 2,
    kAnimVec2 = 3,
    kAnimVec3 = 4,
    kAnimVec4 = 5,  // colours as R, G, B, A in 0..255
    kAnimRect = 6,
    kAnimString = 7,
};

enum AnimInterpolation { kAnimStep = 0, kAnimLinear = 1, kAnimSpline = 2 };

class AnimFrame {
public:
    virtual ~AnimFrame();

    float time = 0.0f;
    // Used while the fraction of the segment that begins here is below 0.5,
    // respectively from 0.5 on; null means linear.
    EasingFunction easeFirstHalf = nullptr;
    EasingFunction easeSecondHalf = nullptr;
};

class AnimFrameBool : public AnimFrame {
public:
    uint8_t value = 0;
};
class AnimFrameFloat : public AnimFrame {
public:
    float value = 0.0f;
};
class AnimFrameVec2 : public AnimFrame {
public:
    float value[2] = {};
};
class AnimFrameVec3 : public AnimFrame {
public:
    float value[3] = {};
};
class AnimFrameVec4 : public AnimFrame {
public:
    float value[4] = {};
};
class AnimFrameRect : public AnimFrame {
public:
    uint32_t value[2] = {};
};
class AnimFrameString : public AnimFrame {
public:
    String value;
};

// A new key of the type (null for a type outside 1..7).
std::unique_ptr<AnimFrame> CreateAnimFrame(int valueType);
// The float components of a key of the float, pair, triple or quadruple
// type and their count; null (count 0) for the other types.
float* AnimFrameComponents(AnimFrame& key, int valueType, int& count);

class Anim {
public:
    explicit Anim(int valueType) : m_valueType(valueType) {}
    virtual ~Anim();
    Anim(const Anim&) = delete;
    Anim& operator=(const Anim&) = delete;

    int GetValueType() const { return m_valueType; }
    float GetDuration() const { return m_duration; }
    void SetDuration(float seconds) { m_duration = seconds; }

    // Keys are kept in ascending time; appending is the only way in.
    void AddFrame(std::unique_ptr<AnimFrame> key);
    int GetFrameCount() const { return int(m_keys.size()); }
    AnimFrame* GetFrame(int index) const { return m_keys[size_t(index)].get(); }
    AnimFrame* GetLastFrame() const { return m_keys.empty() ? nullptr : m_keys.back().get(); }

    // Writes the value at time t into out (a key of this animation's type).
    // With no keys nothing is written.
    void Sample(float t, AnimFrame& out, int mode) const;

private:
    int m_valueType;
    float m_duration = 0.0f;
    std::vector<std::unique_ptr<AnimFrame>> m_keys;
};

// Two-key animations: the start value at time 0 eased by the kind on both
// halves, the end value at the duration (seconds).
std::unique_ptr<Anim> CreateFloatAnim(float from, float to, float duration, int easing);
std::unique_ptr<Anim> CreateVec2Anim(const float from[2], const float to[2], float duration, int easing);
std::unique_ptr<Anim> CreateVec4Anim(const float from[4], const float to[4], float duration, int easing);

// The Catmull-Rom spline through p1..p2 with neighbours p0 and p3 at fraction c.
float CatmullRom(float p0, float p1, float p2, float p3, float c);

}  // namespace Vesk
