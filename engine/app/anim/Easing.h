#pragma once
// The easing curves of keyframe animation: each maps the fraction 0..1 of a
// segment to its eased fraction. Kinds are the integers 1..27; 0 and every
// other kind mean no easing (linear).
namespace Vesk {

using EasingFunction = float (*)(float x);

enum EasingKind {
    kEaseLinear = 0,
    kEaseQuadInOut = 1,
    kEaseCubicInOut = 2,
    kEaseQuartInOut = 3,
    kEaseQuintInOut = 4,
    kEaseSineInOut = 5,
    kEaseExpoInOut = 6,
    kEaseCircInOut = 7,
    kEaseBackInOut = 8,
    kEaseQuadIn = 9,
    kEaseCubicIn = 10,
    kEaseQuartIn = 11,
    kEaseQuintIn = 12,
    kEaseSineIn = 13,
    kEaseExpoIn = 14,
    kEaseCircIn = 15,
    kEaseBackIn = 16,
    kEaseQuadOut = 17,
    kEaseCubicOut = 18,
    kEaseQuartOut = 19,
    kEaseQuintOut = 20,
    kEaseSineOut = 21,
    kEaseExpoOut = 22,
    kEaseCircOut = 23,
    kEaseBackOut = 24,
    kEaseElasticIn = 25,
    kEaseElasticOut = 26,
    kEaseElasticInOut = 27,
};

// The curve of the kind, or null (linear) outside 1..27.
EasingFunction GetEasingFunction(int kind);

}  // namespace Vesk
