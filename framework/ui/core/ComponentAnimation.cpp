// How a component's displayed values follow its logical ones (at once or
// through animations), and its visual effects.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/app/anim/Easing.h"
#include "engine/app/render/Renderer.h"
#include "engine/app/render/Texture.h"
#include "engine/app/resources/ResourceManager.h"
#include "framework/ui/core/Component.h"

namespace Duv {

namespace {

// Moves a component's displayed state toward its logical state, and runs the visual effects drawn
// over it. Three copies matter: the logical values set by callers, a snapshot of the values
// already handled, and the shown values used for drawing. AnimateChanges and AnimateSingle find or
// take the difference between snapshot and logical values, start or extend animations in the main
// timeline, and then bring the snapshot up to date. ApplyAnimValue takes each animation's current
// value back into the component. Pulsing and flashing run in timelines of their own. Properties
// and effects are compared by address, so outside names must first pass through FindPropertyName
// or FindEffectName.
constexpr float kTwoPi = 6.28318530717958647692f;
// World points closer than this count as the same place.
constexpr float kSamePlace = 1e-3f;

// In the order AnimateProperty goes through them.
const char* const kProperties[] = {kPropColor,  kPropPosition, kPropAngle,   kPropAngleX, kPropAngleY,
                                   kPropWidth,  kPropHeight,   kPropVisible, kPropScaleX, kPropScaleY};

// Each value is both a bit position in m_effectBits and an index into kEffects, so the two lists
// must keep the same order.
enum EffectBit { kBitFade = 0, kBitHighlight, kBitPulsing, kBitFlashing, kBitGlow };
const char* const kEffects[] = {kEffectFade, kEffectHighlight, kEffectPulsing, kEffectFlashing, kEffectGlow};

// Compares addresses, so callers pass the pointer that FindEffectName returned. A null or unknown
// pointer gives -1, which must not be used as a shift count.
int EffectIndex(const char* effect)
{
    for (int i = 0; i < 5; ++i)
        if (effect == kEffects[i]) return i;
    return -1;
}

// The count also picks the key type through ValueType, so it must agree with the number of slots
// ReadProperty fills.
int ValueCount(const char* property)
{
    if (property == kPropColor) return 4;
    if (property == kPropPosition) return 2;
    return 1;
}

int ValueType(int count) { return count == 4 ? Vesk::kAnimVec4 : count == 2 ? Vesk::kAnimVec2 : Vesk::kAnimFloat; }

// Reads count floats from value. The casts hold because the frame was created from the same count;
// a count other than 4 or 2 is treated as a single float.
std::unique_ptr<Vesk::AnimFrame> MakeKey(int count, float time, const float* value)
{
    std::unique_ptr<Vesk::AnimFrame> key = Vesk::CreateAnimFrame(ValueType(count));
    key->time = time;
    switch (count) {
    case 4: std::memcpy(static_cast<Vesk::AnimFrameVec4&>(*key).value, value, 4 * sizeof(float)); break;
    case 2: std::memcpy(static_cast<Vesk::AnimFrameVec2&>(*key).value, value, 2 * sizeof(float)); break;
    default: static_cast<Vesk::AnimFrameFloat&>(*key).value = value[0]; break;
    }
    return key;
}

// Easing belongs to the segment that begins at this key, so the final key of an animation gets
// none until another segment is appended after it.
void SetEasing(Vesk::AnimFrame& key, int32_t easeIn, int32_t easeOut)
{
    key.easeFirstHalf = Vesk::GetEasingFunction(easeIn);
    key.easeSecondHalf = Vesk::GetEasingFunction(easeOut);
}

// Clamps before the cast, because converting an out-of-range float to a byte is undefined. The
// fraction is dropped: 254.9 becomes 254, and 300 becomes 255.
uint8_t ToByte(float v) { return uint8_t(std::clamp(v, 0.0f, 255.0f)); }

bool SameColor(const Color4& a, const Color4& b) { return a == b; }

// The geometry values AnimateChanges copies during a replay. A new animatable geometry field must
// be added here too, or replays would not show its changes.
float ComponentGeometry::* const kGeometryFields[] = {
    &ComponentGeometry::x,      &ComponentGeometry::y,     &ComponentGeometry::angle,  &ComponentGeometry::angleX,
    &ComponentGeometry::angleY, &ComponentGeometry::width, &ComponentGeometry::height, &ComponentGeometry::scaleX,
    &ComponentGeometry::scaleY};

}  // namespace

EffectSettings::EffectSettings() = default;
EffectSettings::~EffectSettings() = default;

// Turns any spelling of a property name into the shared constant, which the other methods compare
// by address. The first loop avoids string comparison when the caller already passes a constant.
// Pulsing and flashing are accepted here although AnimateProperty refuses them.
const char* FindPropertyName(const char* name)
{
    if (!name) return nullptr;
    static const char* const all[] = {kPropColor,  kPropPosition, kPropAngle,   kPropAngleX, kPropAngleY,   kPropWidth,
                                      kPropHeight, kPropVisible,  kPropScaleX, kPropScaleY, kPropPulsing, kPropFlashing};
    for (const char* p : all)
        if (p == name) return p;
    for (const char* p : all)
        if (std::strcmp(p, name) == 0) return p;
    return nullptr;
}

const char* FindEffectName(const char* name)
{
    if (!name) return nullptr;
    for (const char* e : kEffects)
        if (e == name || std::strcmp(e, name) == 0) return e;
    return nullptr;
}

// --- values --------------------------------------------------------------------------------

void Component::ReadProperty(const char* property, const ComponentGeometry& g, bool visible, const Color4& color,
                             float out[4]) const
{
    // Fills just the slots the property uses, so callers zero the array first. An unknown property
    // leaves the array untouched.
    if (property == kPropColor) {
        out[0] = color.r;
        out[1] = color.g;
        out[2] = color.b;
        out[3] = color.a;
    } else if (property == kPropPosition) {
        out[0] = g.x;
        out[1] = g.y;
    } else if (property == kPropAngle) {
        out[0] = g.angle;
    } else if (property == kPropAngleX) {
        out[0] = g.angleX;
    } else if (property == kPropAngleY) {
        out[0] = g.angleY;
    } else if (property == kPropWidth) {
        out[0] = g.width;
    } else if (property == kPropHeight) {
        out[0] = g.height;
    } else if (property == kPropVisible) {
        // Visibility travels as 1 or 0 so that it can share the float animation path;
        // ApplyAnimValue turns it back into a flag with f > 0.
        out[0] = visible ? 1.0f : 0.0f;
    } else if (property == kPropScaleX) {
        out[0] = g.scaleX;
    } else if (property == kPropScaleY) {
        out[0] = g.scaleY;
    }
}

void Component::WriteSnapshot(const char* property)
{
    // Marks one property as handled by copying its logical value. Without this, the next
    // comparison would report the same change again.
    if (property == kPropColor) m_snapshotColor = m_color;
    else if (property == kPropPosition) m_snapshot.x = m_logical.x, m_snapshot.y = m_logical.y;
    else if (property == kPropAngle) m_snapshot.angle = m_logical.angle;
    else if (property == kPropAngleX) m_snapshot.angleX = m_logical.angleX;
    else if (property == kPropAngleY) m_snapshot.angleY = m_logical.angleY;
    else if (property == kPropWidth) m_snapshot.width = m_logical.width;
    else if (property == kPropHeight) m_snapshot.height = m_logical.height;
    else if (property == kPropVisible) m_snapshotVisible = m_visible;
    else if (property == kPropScaleX) m_snapshot.scaleX = m_logical.scaleX;
    else if (property == kPropScaleY) m_snapshot.scaleY = m_logical.scaleY;
}

// Receives the current value of an animation and stores it by tag. Geometry falls through to the
// dirty flag at the end, while visibility, color and flashing return early because they do not
// change the shown geometry. Returns false for a tag it does not handle.
bool Component::ApplyAnimValue(Vesk::AnimInstance* instance)
{
    const char* tag = instance->tag;
    const float* v = instance->GetVector();
    const float f = instance->GetFloat();
    if (tag == kPropPosition && v) {
        m_shown.x = v[0];
        m_shown.y = v[1];
    } else if (tag == kPropAngle) {
        m_shown.angle = f;
    } else if (tag == kPropAngleX) {
        m_shown.angleX = f;
    } else if (tag == kPropAngleY) {
        m_shown.angleY = f;
    } else if (tag == kPropWidth) {
        m_shown.width = f;
    } else if (tag == kPropHeight) {
        m_shown.height = f;
    } else if (tag == kPropScaleX) {
        m_shown.scaleX = f;
    } else if (tag == kPropScaleY) {
        m_shown.scaleY = f;
    } else if (tag == kPropVisible) {
        // What the animation writes is already applied: it must not read as
        // a new change that the next frame would apply over it.
        SetVisible(f > 0);
        m_snapshotVisible = m_visible;
        return true;
    } else if (tag == kPropColor && v) {
        // The color is animated as floats in the 0 to 255 range and goes back to bytes here;
        // ToByte absorbs any easing overshoot.
        m_shownColor = {ToByte(v[0]), ToByte(v[1]), ToByte(v[2]), ToByte(v[3])};
        m_shownColorDirty = true;
        return true;
    } else if (tag == kPropPulsing) {
        // The pulse multiplies a base scale. While a scale animation exists the base is the value
        // it shows; otherwise it must be the logical scale, since the shown one already contains
        // the last pulse. With scale 1 and a steady factor of 1.1, reusing the shown value would
        // give 1.1, then 1.21, and keep growing.
        const bool scalingX = m_timeline && m_timeline->FindByTag(kPropScaleX);
        const bool scalingY = m_timeline && m_timeline->FindByTag(kPropScaleY);
        m_shown.scaleX = f * (scalingX ? m_shown.scaleX : m_logical.scaleX);
        m_shown.scaleY = f * (scalingY ? m_shown.scaleY : m_logical.scaleY);
    } else if (tag == kPropFlashing) {
        return true;  // read while drawing
    } else {
        return false;
    }
    m_shownDirty = true;
    return true;
}

// --- parent changes ----------------------------------------------------------------------------

Vec2f Component::SnapshotWorldPoint()
{
    // The snapshot position is relative to the parent it was taken under, not to the current one.
    // With no such parent left, the coordinates are taken as world coordinates.
    Component* old = m_snapshotParent.Get();
    if (old) {
        const Vec3f p = old->GetDrawMatrix(false).TransformPoint({m_snapshot.x, m_snapshot.y, 0});
        return {p.x, p.y};
    }
    return {m_snapshot.x, m_snapshot.y};
}

// Re-expresses the snapshot position in the new parent's space, so that the component starts from
// the same place on screen. For unrotated, unscaled parents at x 100 and x 50, a snapshot x of 10
// becomes world 110 and then local 60. Without a new parent the world point itself is kept.
void Component::FollowParentChange()
{
    Component* old = m_snapshotParent.Get();
    if (old == m_parent) return;
    // Without the old parent (none, or gone) the position stays as it is.
    if (old) {
        Vec2f world = SnapshotWorldPoint();
        if (m_parent) {
            const Vec3f p = m_parent->GetInverseDrawMatrix(false).TransformPoint({world.x, world.y, 0});
            world = {p.x, p.y};
        }
        m_snapshot.x = world.x;
        m_snapshot.y = world.y;
    }
    m_shown.x = m_snapshot.x;
    m_shown.y = m_snapshot.y;
    m_shownDirty = true;
    m_snapshotParent = m_parent;
}

// Compares world points rather than local coordinates, so a new parent with compensating
// coordinates does not count as a move. Each axis is checked separately against the tolerance.
bool Component::SnapshotPositionMovedOnScreen()
{
    const Vec3f origin = GetNodeMatrix(false).GetTranslation();
    const Vec2f snap = SnapshotWorldPoint();
    return std::fabs(origin.x - snap.x) > kSamePlace || std::fabs(origin.y - snap.y) > kSamePlace;
}

// --- animations ----------------------------------------------------------------------------

Vesk::AnimTimeline& Component::MainTimeline()
{
    // Created on first use, so components that are not animated carry no timeline. Code that uses
    // m_timeline directly must call this first or test for null.
    if (!m_timeline) m_timeline = new Vesk::AnimTimeline;
    return *m_timeline;
}

// Builds a two-key animation and adds it under the property's tag. It does not look for an
// existing one, so callers first extend or remove that; otherwise two animations would write the
// same value. Both from and to must hold as many floats as valueType implies.
Vesk::AnimInstance* Component::StartAnimation(const char* property, int valueType, const float* from,
                                              const float* to, float duration, int32_t easeIn, int32_t easeOut)
{
    const int count = valueType == Vesk::kAnimVec4 ? 4 : valueType == Vesk::kAnimVec2 ? 2 : 1;
    auto anim = std::make_unique<Vesk::Anim>(valueType);
    std::unique_ptr<Vesk::AnimFrame> first = MakeKey(count, 0.0f, from);
    SetEasing(*first, easeIn, easeOut);
    anim->AddFrame(std::move(first));
    anim->AddFrame(MakeKey(count, duration, to));
    anim->SetDuration(duration);
    Vesk::AnimInstance* instance = Vesk::CreateAnimInstance(std::move(anim), this, property, 1, 0.0f, true);
    instance->state = Vesk::kAnimRunning;
    MainTimeline().Add(instance);
    m_animating = true;
    m_shownDirty = true;
    return instance;
}

// Animates one property to its logical value, even if it has not changed. Successive calls queue
// up: with 0.4 s already laid out, a further call of 0.3 s adds a key at 0.7 s, and the earlier
// target is still passed through on the way.
Vesk::AnimInstance* Component::AnimateSingle(const char* property, float duration, int32_t easeIn, int32_t easeOut)
{
    MainTimeline();
    // Only the position depends on the parent's space. It must be converted before the snapshot is
    // read as the starting value.
    if (property == kPropPosition) FollowParentChange();
    const int count = ValueCount(property);
    float to[4] = {0, 0, 0, 0};
    ReadProperty(property, m_logical, m_visible, m_color, to);
    Vesk::AnimInstance* instance = m_timeline->FindByTag(property);
    if (instance && instance->GetAnim()) {
        // A running animation is extended by a segment to the new value.
        Vesk::Anim& anim = *instance->GetAnim();
        const float end = anim.GetDuration() + duration;
        // The former last key now begins the new segment, so it takes that segment's easing.
        if (Vesk::AnimFrame* last = anim.GetLastFrame()) SetEasing(*last, easeIn, easeOut);
        anim.AddFrame(MakeKey(count, end, to));
        anim.SetDuration(end);
    } else {
        float from[4] = {0, 0, 0, 0};
        ReadProperty(property, m_snapshot, m_snapshotVisible, m_snapshotColor, from);
        instance = StartAnimation(property, ValueType(count), from, to, duration, easeIn, easeOut);
    }
    WriteSnapshot(property);
    return instance;
}

Vesk::AnimInstance* Component::AnimateColor(float d, int32_t ein, int32_t eout) { return AnimateSingle(kPropColor, d, ein, eout); }
Vesk::AnimInstance* Component::AnimatePosition(float d, int32_t ein, int32_t eout) { return AnimateSingle(kPropPosition, d, ein, eout); }
Vesk::AnimInstance* Component::AnimateAngle(float d, int32_t ein, int32_t eout) { return AnimateSingle(kPropAngle, d, ein, eout); }
Vesk::AnimInstance* Component::AnimateAngleX(float d, int32_t ein, int32_t eout) { return AnimateSingle(kPropAngleX, d, ein, eout); }
Vesk::AnimInstance* Component::AnimateAngleY(float d, int32_t ein, int32_t eout) { return AnimateSingle(kPropAngleY, d, ein, eout); }
Vesk::AnimInstance* Component::AnimateWidth(float d, int32_t ein, int32_t eout) { return AnimateSingle(kPropWidth, d, ein, eout); }
Vesk::AnimInstance* Component::AnimateHeight(float d, int32_t ein, int32_t eout) { return AnimateSingle(kPropHeight, d, ein, eout); }
Vesk::AnimInstance* Component::AnimateVisible(float d, int32_t ein, int32_t eout) { return AnimateSingle(kPropVisible, d, ein, eout); }
Vesk::AnimInstance* Component::AnimateScaleX(float d, int32_t ein, int32_t eout) { return AnimateSingle(kPropScaleX, d, ein, eout); }
Vesk::AnimInstance* Component::AnimateScaleY(float d, int32_t ein, int32_t eout) { return AnimateSingle(kPropScaleY, d, ein, eout); }

// With a name, animates that property and returns its animation. With null, goes through all
// properties, animates the changed ones (every one when force is set) and returns null. A replay
// or a name outside kProperties also gives null.
Vesk::AnimInstance* Component::AnimateProperty(const char* property, float duration, int32_t easeIn,
                                               int32_t easeOut, bool force)
{
    if (IsReplayingSavedGame()) return nullptr;
    Vesk::AnimInstance* result = nullptr;
    if (property) {
        const char* known = FindPropertyName(property);
        bool animatable = false;
        for (const char* p : kProperties) animatable = animatable || p == known;
        if (!animatable) return nullptr;
        result = AnimateSingle(known, duration, easeIn, easeOut);
    } else {
        for (const char* p : kProperties) {
            bool changed = force;
            if (!changed && p == kPropPosition) {
                changed = SnapshotPositionMovedOnScreen();
            } else if (!changed) {
                // Both arrays start zeroed, so the slots a property does not use are equal and all
                // four floats can be compared at once. The comparison is bitwise, with no
                // tolerance.
                float snap[4] = {0, 0, 0, 0}, now[4] = {0, 0, 0, 0};
                ReadProperty(p, m_snapshot, m_snapshotVisible, m_snapshotColor, snap);
                ReadProperty(p, m_logical, m_visible, m_color, now);
                changed = std::memcmp(snap, now, sizeof snap) != 0;
            }
            if (changed) AnimateSingle(p, duration, easeIn, easeOut);
        }
    }
    m_snapshotParent = m_parent;
    return result;
}

// Brings every changed property to its logical value, at once when instant is set and otherwise
// over duration. Unlike AnimateSingle, it replaces a running animation of a changed property
// instead of extending it. Unchanged properties keep theirs.
void Component::AnimateChanges(float duration, int32_t easing, bool instant)
{
    if (IsReplayingSavedGame()) {
        // No animation during a replay: every change is shown at once.
        for (float ComponentGeometry::*field : kGeometryFields) {
            if (m_snapshot.*field == m_logical.*field) continue;
            m_shown.*field = m_snapshot.*field = m_logical.*field;
            m_shownDirty = true;
        }
        m_snapshotVisible = m_visible;
        if (!SameColor(m_snapshotColor, m_color)) {
            m_shownColor = m_snapshotColor = m_color;
            m_shownColorDirty = true;
        }
        return;
    }
    // The helpers below use m_timeline without a null test.
    MainTimeline();
    // Must come before the comparisons, so that snapshot and logical positions are in the same
    // parent's space.
    FollowParentChange();

    bool first = true;
    // Drops the property's earlier animation, which would otherwise go on writing its old course
    // over the new value.
    auto begin = [&](const char* property) {
        if (Vesk::AnimInstance* old = m_timeline->FindByTag(property)) m_timeline->Remove(old);
    };
    // All animations of one call share the delay, but the first alone takes the callbacks, so they
    // are not repeated for each changed property.
    auto started = [&](Vesk::AnimInstance* instance) {
        instance->delay = m_nextDelay;
        if (first) TakePendingCallbacks(instance);
        first = false;
    };
    auto animate = [&](const char* property, float from, float to) {
        started(StartAnimation(property, Vesk::kAnimFloat, &from, &to, duration, easing, easing));
    };

    struct FloatProperty {
        const char* name;
        float ComponentGeometry::*field;
        bool angle;
    };
    static const FloatProperty turns[] = {{kPropAngle, &ComponentGeometry::angle, true},
                                          {kPropAngleX, &ComponentGeometry::angleX, true},
                                          {kPropAngleY, &ComponentGeometry::angleY, true},
                                          {kPropScaleX, &ComponentGeometry::scaleX, false},
                                          {kPropScaleY, &ComponentGeometry::scaleY, false}};
    static const FloatProperty sizes[] = {{kPropWidth, &ComponentGeometry::width, false},
                                          {kPropHeight, &ComponentGeometry::height, false}};
    auto floats = [&](const FloatProperty& p) {
        const float v = m_logical.*p.field;
        if (m_snapshot.*p.field == v) return;
        begin(p.name);
        if (instant) {
            m_shown.*p.field = v;
            m_shownDirty = true;
        } else {
            // Starting from the shown value rather than the snapshot lets an interrupted animation
            // go on from where it stands, without a jump.
            float s = m_shown.*p.field;
            if (p.angle) {
                // Turn the short way: at most half a circle either way.
                while (s > v) s -= kTwoPi;
                // The loop has left s no higher than v; if the way up is longer than half a
                // circle, going down from one turn higher is shorter. From 0.1 to 6.2 the distance
                // is 6.1, so s becomes about 6.383 and the component turns back by about 0.183.
                if (v - s > std::numbers::pi_v<float>) s += kTwoPi;
            }
            animate(p.name, s, v);
        }
        m_snapshot.*p.field = v;
    };

    // The order of the steps from here on decides which animation is first and therefore carries
    // the pending callbacks.
    for (const FloatProperty& p : turns) floats(p);

    const bool moved = m_snapshot.x != m_logical.x || m_snapshot.y != m_logical.y;
    if (moved || SnapshotPositionMovedOnScreen()) {
        begin(kPropPosition);
        // When the local coordinates changed but the point on screen did not, there is nothing to
        // animate, so the new coordinates are taken at once.
        if (instant || !SnapshotPositionMovedOnScreen()) {
            m_shown.x = m_logical.x;
            m_shown.y = m_logical.y;
            m_shownDirty = true;
        } else {
            const float from[2] = {m_snapshot.x, m_snapshot.y}, to[2] = {m_logical.x, m_logical.y};
            started(StartAnimation(kPropPosition, Vesk::kAnimVec2, from, to, duration, easing, easing));
        }
        m_snapshot.x = m_logical.x;
        m_snapshot.y = m_logical.y;
    }

    for (const FloatProperty& p : sizes) floats(p);

    if (m_snapshotVisible != m_visible) {
        begin(kPropVisible);
        // Nothing is written in the instant case, since m_visible already holds the result. When
        // animated, ApplyAnimValue sets the flag back from the running value, so a component being
        // hidden stays visible until the value reaches 0.
        if (!instant) animate(kPropVisible, m_snapshotVisible ? 1.0f : 0.0f, m_visible ? 1.0f : 0.0f);
        m_snapshotVisible = m_visible;
    }

    if (!SameColor(m_snapshotColor, m_color)) {
        begin(kPropColor);
        if (instant) {
            m_shownColor = m_color;
            m_shownColorDirty = true;
        } else {
            const float from[4] = {float(m_shownColor.r), float(m_shownColor.g), float(m_shownColor.b),
                                   float(m_shownColor.a)};
            const float to[4] = {float(m_color.r), float(m_color.g), float(m_color.b), float(m_color.a)};
            started(StartAnimation(kPropColor, Vesk::kAnimVec4, from, to, duration, easing, easing));
        }
        m_snapshotColor = m_color;
    }

    // The delay serves one call; the next batch starts without it unless it is set again.
    m_nextDelay = 0;
    m_snapshotParent = m_parent;
    // An instant change has no animation to report its end, so the callback is run here, even if
    // nothing changed. It is moved out and the member cleared first, so that the callback can
    // register new ones without losing them.
    if (instant && m_pendingFinished) {
        Callback finished = std::move(m_pendingFinished);
        m_pendingFinished = nullptr;
        finished();
    }
}

void Component::ApplyChanges()
{
    if (IsReplayingSavedGame()) return;
    // The duration and easing have no effect here, because the instant path starts no animation.
    AnimateChanges(0.4f, 0, true);
    m_snapshotParent = m_parent;
    // Copies what is shown, not the logical values. An animation already heading for an unchanged
    // logical value is left running by the call above, so its halfway value lands in the snapshot
    // and a later call sees that property as changed.
    m_snapshot = m_shown;
    m_snapshotVisible = m_visible;
    m_snapshotColor = m_shownColor;
}

// Acts on the main timeline alone; pulsing and flashing have their own and end through their
// effect bits.
void Component::StopAnimations()
{
    if (m_timeline) m_timeline->FinishAll(this);
}

// Null clears the whole main timeline. The pulsing and flashing names resolve as well, but their
// swings are in other timelines and are not reached from here.
void Component::StopAnimation(const char* property)
{
    if (!m_timeline) return;
    if (!property) {
        m_timeline->Clear();
        return;
    }
    if (Vesk::AnimInstance* instance = m_timeline->FindByTag(FindPropertyName(property))) m_timeline->Remove(instance);
}

// Affects an animation that already exists, so it has to be called after the one that starts it. A
// count of 0 is what RefreshSwing uses for an endless run.
void Component::SetAnimationRepeat(const char* property, int32_t count)
{
    if (IsReplayingSavedGame() || !m_timeline) return;
    if (Vesk::AnimInstance* instance = m_timeline->FindByTag(FindPropertyName(property)))
        instance->repeatCount = count;
}

// Ties the removal to the running animation with the greatest duration, or asks for it right away
// when none is running. Delays and repeat counts are not part of the comparison.
void Component::RemoveWhenAnimationsEnd()
{
    Vesk::AnimInstance* longest = nullptr;
    // Every animation counts, not only the named properties: a card's flip lives here too.
    if (m_timeline) {
        m_timeline->ForEachInstance([&longest](Vesk::AnimInstance* instance) {
            if (instance->state != Vesk::kAnimRunning || !instance->GetAnim()) return;
            if (!longest || instance->GetAnim()->GetDuration() > longest->GetAnim()->GetDuration()) longest = instance;
        });
    }
    if (!longest) {
        RemoveFromParentLater();
        return;
    }
    // Replaces any finished callback this animation already had, including one handed over by
    // TakePendingCallbacks.
    longest->finished = [this] { RemoveFromParentLater(); };
}

// The callbacks wait here for the next animation that takes them. A second call before that
// replaces all three, including with empty ones.
void Component::SetPendingCallbacks(Callback started, Callback finished, Callback looped)
{
    m_pendingStarted = std::move(started);
    m_pendingFinished = std::move(finished);
    m_pendingLooped = std::move(looped);
}

void Component::TakePendingCallbacks(Vesk::AnimInstance* animation)
{
    // With no animation to carry them, the callbacks stay pending.
    if (!animation) return;
    animation->started = std::move(m_pendingStarted);
    animation->finished = std::move(m_pendingFinished);
    animation->looped = std::move(m_pendingLooped);
    // Moving from a callback does not guarantee that it is left empty. Without these resets a
    // later animation could fire the same callbacks again.
    m_pendingStarted = nullptr;
    m_pendingFinished = nullptr;
    m_pendingLooped = nullptr;
}

// --- effects ---------------------------------------------------------------------------------

void Component::SetEffectBit(int bit, bool on)
{
    // The arithmetic is done in unsigned int and cut back to the byte. The bit must come from a
    // known effect, which is why SetEffect drops unknown names first.
    if (on) m_effectBits = uint8_t(m_effectBits | (1u << bit));
    else m_effectBits = uint8_t(m_effectBits & ~(1u << bit));
}

void Component::SetEffect(const char* effect, bool stop)
{
    const char* known = FindEffectName(effect);
    if (!known) return;
    SetEffectBit(EffectIndex(known), !stop);
    // The bit has to be changed before this call, since the refresh methods read it to decide
    // whether to start or end something.
    RefreshEffect(known);
}

bool Component::HasEffect(const char* effect) const
{
    const int i = EffectIndex(FindEffectName(effect));
    return i >= 0 && (m_effectBits & (1u << i)) != 0;
}

// Clearing the bits is not enough by itself: the refresh lets the running swings know that they
// should end.
void Component::ClearEffects()
{
    m_effectBits = 0;
    RefreshEffect(nullptr);
}

// Null refreshes all effects. Highlight needs no step here because its bit is read at drawing
// time; fade just asks for the shown color to be worked out again.
void Component::RefreshEffect(const char* effect)
{
    const char* known = effect ? FindEffectName(effect) : nullptr;
    if (effect && !known) return;
    if (!known || known == kEffectFade) m_shownColorDirty = true;
    if (!known || known == kEffectPulsing) RefreshPulsing();
    if (!known || known == kEffectFlashing) RefreshFlashing();
    if (!known || known == kEffectGlow) RefreshGlow();
}

namespace {

// An endless three-key swing: low, high at half the period, low again.
Vesk::AnimInstance* MakeSwing(Vesk::IAnimTarget* target, const char* tag, float low, float high, float period,
                              int32_t easing)
{
    // The value ends where it began, so one cycle joins the next without a jump. A period of 2
    // puts the keys at 0, 1 and 2, and the third needs no easing because no segment follows it.
    auto anim = std::make_unique<Vesk::Anim>(Vesk::kAnimFloat);
    const float times[3] = {0.0f, period / 2, period};
    const float values[3] = {low, high, low};
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<Vesk::AnimFrame> key = MakeKey(1, times[i], &values[i]);
        if (i < 2) SetEasing(*key, easing, easing);
        anim->AddFrame(std::move(key));
    }
    anim->SetDuration(period);
    Vesk::AnimInstance* instance = Vesk::CreateAnimInstance(std::move(anim), target, tag, 0, 0.0f, true);
    instance->state = Vesk::kAnimRunning;
    return instance;
}

// Keeps an endless swing going while its effect is on; once it is off the
// swing ends with its current cycle.
void RefreshSwing(Vesk::RefPtr<Vesk::AnimTimeline>& timeline, bool active, const char* tag,
                  const std::function<Vesk::AnimInstance*()>& make)
{
    // An existing swing is kept rather than restarted. Switching the effect off sets its count to
    // 1, and switching it on again before the cycle ends sets it back to 0, so the motion goes on
    // unbroken.
    Vesk::AnimInstance* swing = timeline ? timeline->FindByTag(tag) : nullptr;
    if (active && !swing) {
        if (!timeline) timeline = new Vesk::AnimTimeline;
        timeline->Add(make());
    } else if (swing) {
        swing->repeatCount = active ? 0 : 1;
    }
}

}  // namespace

// The settings are read when a swing is created, so changing them does not alter one that is
// already running. The same holds for flashing.
void Component::RefreshPulsing()
{
    RefreshSwing(m_pulsing, HasEffect(kEffectPulsing), kPropPulsing, [this] {
        return MakeSwing(this, kPropPulsing, m_effects.pulsingBase, m_effects.pulsingPeak, m_effects.pulsingPeriod,
                         m_effects.pulsingEasing);
    });
}

void Component::RefreshFlashing()
{
    RefreshSwing(m_flashing, HasEffect(kEffectFlashing), kPropFlashing, [this] {
        return MakeSwing(this, kPropFlashing, m_effects.flashingLow, m_effects.flashingPeak, m_effects.flashingPeriod,
                         m_effects.flashingEasing);
    });
}

void Component::RefreshGlow()
{
    // The texture is looked up once and then kept. If there is no resource manager yet, the
    // pointer stays null and a later refresh tries again.
    if (!HasEffect(kEffectGlow) || m_effects.glowTexture) return;
    if (Vesk::ResourceManager* resources = Vesk::GetResourceManager())
        m_effects.glowTexture = resources->GetTexture("parts/glow.png", true);
}

// Highlight is inherited: the nearest component with the bit set, starting with this one, supplies
// the amount, even if that amount is 0. Flashing in DrawEffectPasses is taken from the component's
// own bit.
uint8_t Component::GetHighlightAmount() const
{
    for (const Component* p = this; p; p = p->m_parent)
        if (p->m_effectBits & (1u << kBitHighlight)) return p->m_effects.highlightAmount;
    return 0;
}

uint8_t Component::GetFlashingValue() const
{
    // The swing can outlast its effect until the cycle ends, so DrawEffectPasses tests the bit
    // before it uses this value.
    Vesk::AnimInstance* swing = m_flashing ? m_flashing->FindByTag(kPropFlashing) : nullptr;
    return swing ? ToByte(swing->GetFloat()) : 0;
}

// --- drawing with effects ------------------------------------------------------------------------

void Component::DrawEffectPasses(Vesk::Renderer& context, const Vesk::Vec3 p[4], const Vesk::Vec2* texcoords,
                                 const Color4& c)
{
    // Relies on the transform and textures DrawQuad has set, so it must run before that method
    // restores the state.
    const uint8_t highlight = GetHighlightAmount();
    const bool flashing = (m_effectBits & (1u << kBitFlashing)) != 0;
    if (!highlight && !flashing) return;
    context.PushState();
    // Drawing the same quad again additively brightens what is already there. The effect's
    // strength replaces the alpha of the color, so the component's own alpha does not weaken the
    // extra pass.
    context.SetBlendMode(Vesk::kBlendAdditive);
    if (highlight) {
        context.SetColor(Color4{c.r, c.g, c.b, highlight}.Pack(), true);
        context.DrawQuad(p, texcoords, nullptr, false);
    }
    if (flashing) {
        context.SetColor(Color4{c.r, c.g, c.b, GetFlashingValue()}.Pack(), true);
        context.DrawQuad(p, texcoords, nullptr, false);
    }
    context.PopState();
}

void Component::DrawQuad(Vesk::Renderer& context, Vesk::Texture* texture, const Color4& color,
                         const Vesk::Vec2* texcoords, const float* part)
{
    const float w = m_shown.width, h = m_shown.height;
    // The part holds left, top, right and bottom as fractions of the shown size; null means the
    // whole. With a width of 200, 0.25 and 0.75 give 50 and 150. Texture coordinates are not
    // adjusted, so the caller must pass ones that fit the part.
    const float x0 = part ? part[0] * w : 0, y0 = part ? part[1] * h : 0;
    const float x1 = part ? part[2] * w : w, y1 = part ? part[3] * h : h;
    const Vesk::Vec3 p[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    context.PushState();
    context.SetModelTransform(GetDrawMatrix(true).ToTransform());
    context.SetTextures(texture, nullptr);
    context.SetColor(color.Pack(), true);
    context.DrawQuad(p, texcoords, nullptr, false);
    DrawEffectPasses(context, p, texcoords, color);
    context.PopState();
}

void Component::DrawTexture(Vesk::Renderer& context, Vesk::Texture* texture)
{
    DrawQuad(context, texture, GetEffectiveColor(true));
}

void Component::DrawGlow(Vesk::Renderer& context)
{
    Vesk::Texture* glow = m_effects.glowTexture;
    if (!glow) return;
    const float w = m_shown.width, h = m_shown.height;
    // The glow reaches 2.5 percent of the size beyond each edge, so a width of 200 is covered from
    // -5 to 205.
    const Vesk::Vec3 p[4] = {{-0.025f * w, -0.025f * h, 0},
                             {1.025f * w, -0.025f * h, 0},
                             {1.025f * w, 1.025f * h, 0},
                             {-0.025f * w, 1.025f * h, 0}};
    context.PushState();
    context.SetModelTransform(GetDrawMatrix(true).ToTransform());
    context.SetTextures(glow, nullptr);
    context.SetColor(m_effects.glowColor.Pack(), true);
    context.DrawQuad(p, nullptr, nullptr, false);
    context.PopState();
}

}  // namespace Duv
