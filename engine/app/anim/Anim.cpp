/*
 * Builds and samples keyframe animations. Sample finds the keys around a time, eases the fraction
 * between them and writes the blended value into a key that the caller owns; types that cannot be
 * blended are copied from the earlier key. Keys are held by their base class and cast by the value
 * type number alone, so an animation's keys and the output key must all be of its type.
 */
#include "engine/app/anim/Anim.h"

#include <cstring>

namespace Vesk {

AnimFrame::~AnimFrame() = default;
Anim::~Anim() = default;

std::unique_ptr<AnimFrame> CreateAnimFrame(int valueType)
{
    switch (valueType) {
        case kAnimBool: return std::make_unique<AnimFrameBool>();
        case kAnimFloat: return std::make_unique<AnimFrameFloat>();
        case kAnimVec2: return std::make_unique<AnimFrameVec2>();
        case kAnimVec3: return std::make_unique<AnimFrameVec3>();
        case kAnimVec4: return std::make_unique<AnimFrameVec4>();
        case kAnimRect: return std::make_unique<AnimFrameRect>();
        case kAnimString: return std::make_unique<AnimFrameString>();
    }
    return nullptr;
}

// Nothing is sorted or checked here: callers must add keys in ascending time, which Sample relies
// on. Null keys are left out, so Sample can dereference each one.
void Anim::AddFrame(std::unique_ptr<AnimFrame> key)
{
    if (key) m_keys.push_back(std::move(key));
}

// Gives exactly p1 at c = 0 and p2 at c = 1; the outer points only bend the way between. For 0, 0,
// 10, 10 and c = 0.25 the result is about 2.03, where a straight line would give 2.5.
float CatmullRom(float p0, float p1, float p2, float p3, float c)
{
    float c2 = c * c;
    float c3 = c2 * c;
    return 0.5f * (2.0f * p1 + (p2 - p0) * c + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * c2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * c3);
}

// The pointer leads into the key itself, so Sample writes its result through it.
float* AnimFrameComponents(AnimFrame& key, int type, int& count)
{
    switch (type) {
        case kAnimFloat: count = 1; return &static_cast<AnimFrameFloat&>(key).value;
        case kAnimVec2: count = 2; return static_cast<AnimFrameVec2&>(key).value;
        case kAnimVec3: count = 3; return static_cast<AnimFrameVec3&>(key).value;
        case kAnimVec4: count = 4; return static_cast<AnimFrameVec4&>(key).value;
    }
    count = 0;
    return nullptr;
}

namespace {

// Copies the value only; the time and easing of the target key stay as they were.
void CopyValue(const AnimFrame& from, AnimFrame& to, int type)
{
    switch (type) {
        case kAnimBool:
            static_cast<AnimFrameBool&>(to).value = static_cast<const AnimFrameBool&>(from).value;
            break;
        case kAnimRect:
            std::memcpy(static_cast<AnimFrameRect&>(to).value, static_cast<const AnimFrameRect&>(from).value,
                        sizeof(AnimFrameRect::value));
            break;
        case kAnimString:
            static_cast<AnimFrameString&>(to).value = static_cast<const AnimFrameString&>(from).value;
            break;
        default: {
            int n = 0;
            float* dst = AnimFrameComponents(to, type, n);
            const float* src = AnimFrameComponents(const_cast<AnimFrame&>(from), type, n);
            // An unknown type has no components and copies nothing.
            if (dst && src) std::memcpy(dst, src, sizeof(float) * size_t(n));
        }
    }
}

}  // namespace

void Anim::Sample(float t, AnimFrame& out, int mode) const
{
    if (m_keys.empty()) return;
    const size_t count = m_keys.size();

    // The earlier key: the last one at or before t (the first when t lies
    // before it); the later key: the first one after t, else the earlier.
    size_t earlier = 0;
    // Runs on to the last match, so of keys with equal times the last one counts: with keys at 0,
    // 1, 1, 2 and t = 1, earlier is index 2 and later is index 3.
    for (size_t i = 0; i < count; ++i)
        if (m_keys[i]->time <= t) earlier = i;
    size_t later = earlier;
    for (size_t i = 0; i < count; ++i)
        if (m_keys[i]->time > t) {
            later = i;
            break;
        }
    // The spline's outer neighbours; at either end of the list the end key stands in for the
    // missing one.
    size_t p0 = earlier == 0 ? earlier : earlier - 1;
    size_t p3 = later + 1 < count ? later + 1 : later;
    if (mode == kAnimSpline && t >= m_keys.back()->time) p0 = earlier = later = p3 = count - 1;

    const AnimFrame& e = *m_keys[earlier];
    const AnimFrame& l = *m_keys[later];
    const int type = m_valueType;
    // Equal indices mean that t lies before the first key or at or after the last, so the end
    // value is held. Leaving here also keeps the division below from a zero divisor.
    if (type == kAnimBool || type == kAnimRect || type == kAnimString || earlier == later || mode == kAnimStep) {
        CopyValue(e, out, type);
        return;
    }

    // Keys at 1 and 3 with t = 1.5 give 0.25.
    float c = (t - e.time) / (l.time - e.time);
    // The raw fraction chooses the half, but the function receives the whole fraction, not one
    // rescaled to its half. Linear and spline modes are both eased this way.
    EasingFunction ease = c < 0.5f ? e.easeFirstHalf : e.easeSecondHalf;
    if (ease) c = ease(c);

    int n = 0;
    float* dst = AnimFrameComponents(out, type, n);
    if (!dst) return;
    const float* a = AnimFrameComponents(const_cast<AnimFrame&>(e), type, n);
    const float* b = AnimFrameComponents(const_cast<AnimFrame&>(l), type, n);
    if (mode == kAnimSpline) {
        const float* q0 = AnimFrameComponents(*m_keys[p0], type, n);
        const float* q3 = AnimFrameComponents(*m_keys[p3], type, n);
        for (int i = 0; i < n; ++i) dst[i] = CatmullRom(q0[i], a[i], b[i], q3[i], c);
        return;
    }
    // Halfway between 10 and 15 this gives 12.5, which the cut below turns into 12 for a
    // four-component key.
    for (int i = 0; i < n; ++i) dst[i] = a[i] + (b[i] - a[i]) * c;
    // Colour channels stay whole numbers.
    if (type == kAnimVec4)
        for (int i = 0; i < n; ++i) dst[i] = float(int16_t(int32_t(dst[i])));
}

namespace {

// Array values arrive as plain pointers, so from and to must hold as many floats as the key's own
// array.
template <class Key, class Value>
std::unique_ptr<Anim> TwoKeyAnim(int type, const Value& from, const Value& to, float duration, int easing)
{
    auto anim = std::make_unique<Anim>(type);
    auto first = std::make_unique<Key>();
    auto last = std::make_unique<Key>();
    first->time = 0.0f;
    // Only the first key needs easing, because Sample takes it from the key where the segment
    // begins.
    first->easeFirstHalf = first->easeSecondHalf = GetEasingFunction(easing);
    last->time = duration;
    if constexpr (std::is_array_v<decltype(Key::value)>) {
        std::memcpy(first->value, from, sizeof(first->value));
        std::memcpy(last->value, to, sizeof(last->value));
    } else {
        first->value = from;
        last->value = to;
    }
    anim->AddFrame(std::move(first));
    anim->AddFrame(std::move(last));
    anim->SetDuration(duration);
    return anim;
}

}  // namespace

std::unique_ptr<Anim> CreateFloatAnim(float from, float to, float duration, int easing)
{
    return TwoKeyAnim<AnimFrameFloat>(kAnimFloat, from, to, duration, easing);
}

std::unique_ptr<Anim> CreateVec2Anim(const float from[2], const float to[2], float duration, int easing)
{
    return TwoKeyAnim<AnimFrameVec2>(kAnimVec2, from, to, duration, easing);
}

std::unique_ptr<Anim> CreateVec4Anim(const float from[4], const float to[4], float duration, int easing)
{
    return TwoKeyAnim<AnimFrameVec4>(kAnimVec4, from, to, duration, easing);
}

}  // namespace Vesk
