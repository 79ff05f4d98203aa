/*
 * Supplies the curves that bend an animation's linear progress. GetEasingFunction turns an integer
 * kind into a pointer to one of the plain functions here by indexing kCurves, and the caller then
 * applies that pointer itself. The functions hold no state, so a pointer can be shared by any
 * number of keys and called in any order. In curves start slowly, Out curves end slowly, and InOut
 * curves join a scaled In half to an Out half at x = 0.5.
 */
#include "engine/app/anim/Easing.h"

#include <cmath>
#include <numbers>

// Single-precision arithmetic; roots, sines, cosines and powers come from the
// double-precision library and are narrowed, so curves match stored values.
namespace Vesk {
namespace {

// The cubic factor is the quadratic factor plus 1, which lands BackIn on 1 at x = 1: 2.70158 -
// 1.70158. BackInOut forms the same pair from kBackInOut and kBackInOut - 1. Change them together.
constexpr float kBack = 1.70158f;
constexpr float kBack1 = 2.70158f;
constexpr float kBackInOut = 3.5949094f;
constexpr float kElasticPeriod = 0.3f;
// A quarter of the period: at the full-swing end the sine's angle is then -pi/2 and its value -1,
// which makes ElasticOut start from 1 - 1 = 0.
constexpr float kElasticShift = 0.075f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kEpsilon = 1.1920929e-07f;

float Sqrt(float v) { return float(std::sqrt(double(v))); }
float Sin(float v) { return float(std::sin(double(v))); }
float Cos(float v) { return float(std::cos(double(v))); }
float Pow2(float e) { return float(std::pow(2.0, double(e))); }

// Doubling x gives each half its own unit range. For x = 0.75, t is 1.5 and the second branch
// gives 0.5 * (1 + 1.5 * 0.5) = 0.875.
float QuadInOut(float x)
{
    float t = 2.0f * x;
    if (t < 1.0f) return 0.5f * t * t;
    return 0.5f * (1.0f - (t - 3.0f) * (t - 1.0f));
}
float CubicInOut(float x)
{
    float t = 2.0f * x;
    if (t < 1.0f) return 0.5f * t * t * t;
    float u = t - 2.0f;
    return 0.5f * (u * u * u + 2.0f);
}
float QuartInOut(float x)
{
    float t = 2.0f * x;
    if (t < 1.0f) return 0.5f * t * t * t * t;
    float u = t - 2.0f;
    return 0.5f * (2.0f - u * u * u * u);
}
float QuintInOut(float x)
{
    float t = 2.0f * x;
    if (t < 1.0f) return 0.5f * t * t * t * t * t;
    float u = t - 2.0f;
    return 0.5f * (u * u * u * u * u + 2.0f);
}
float SineInOut(float x) { return 0.5f * (1.0f - Cos(std::numbers::pi_v<float> * x)); }
float ExpoInOut(float x)
{
    float t = 2.0f * x;
    if (t < 1.0f) return 0.5f * Pow2(10.0f * (t - 1.0f));
    return 0.5f * (2.0f - Pow2(-10.0f * (t - 1.0f)));
}
float CircInOut(float x)
{
    float t = 2.0f * x;
    if (t < 1.0f) return 0.5f * (1.0f - Sqrt(1.0f - t * t));
    float u = t - 2.0f;
    return 0.5f * (Sqrt(1.0f - u * u) + 1.0f);
}
float BackInOut(float x)
{
    float t = 2.0f * x;
    if (t < 1.0f) return 0.5f * t * t * (kBackInOut * t - (kBackInOut - 1.0f));
    float u = t - 2.0f;
    return 0.5f * (u * u * (kBackInOut * u + (kBackInOut - 1.0f)) + 2.0f);
}
float QuadIn(float x) { return x * x; }
float CubicIn(float x) { return x * x * x; }
float QuartIn(float x) { return x * x * x * x; }
float QuintIn(float x) { return x * x * x * x * x; }
float SineIn(float x) { return 1.0f - Cos(x * kHalfPi); }
float ExpoIn(float x) { return Pow2(10.0f * (x - 1.0f)); }
// Needs x within -1..1: beyond that the root's argument is negative and the result is NaN.
float CircIn(float x) { return 1.0f - Sqrt(1.0f - x * x); }
// Dips below 0 before rising, so results are not confined to 0..1: x = 0.5 gives about -0.088.
float BackIn(float x) { return x * x * (kBack1 * x - kBack); }
float QuadOut(float x) { return -x * (x - 2.0f); }
float CubicOut(float x)
{
    float u = x - 1.0f;
    return u * u * u + 1.0f;
}
float QuartOut(float x)
{
    float u = x - 1.0f;
    return 1.0f - u * u * u * u;
}
float QuintOut(float x)
{
    float u = x - 1.0f;
    return u * u * u * u * u + 1.0f;
}
float SineOut(float x) { return Sin(x * kHalfPi); }
float ExpoOut(float x) { return 1.0f - Pow2(-10.0f * x); }
float CircOut(float x)
{
    float u = x - 1.0f;
    return Sqrt(1.0f - u * u);
}
float BackOut(float x)
{
    float u = x - 1.0f;
    return u * u * (kBack1 * u + kBack) + 1.0f;
}
// Pins the elastic curves to exact end values; their formula at x = 0 would leave ElasticIn at
// about -0.0005. When it answers false, result is left unset.
bool AtEnds(float x, float& result)
{
    if (std::fabs(x) < kEpsilon) {
        result = 0.0f;
        return true;
    }
    if (std::fabs(x - 1.0f) < kEpsilon) {
        result = 1.0f;
        return true;
    }
    return false;
}
float ElasticIn(float x)
{
    float r;
    if (AtEnds(x, r)) return r;
    return -(Pow2(10.0f * (x - 1.0f)) * Sin((x - 1.0f - kElasticShift) * kTwoPi / kElasticPeriod));
}
float ElasticOut(float x)
{
    float r;
    if (AtEnds(x, r)) return r;
    return Pow2(-10.0f * x) * Sin((x - kElasticShift) * kTwoPi / kElasticPeriod) + 1.0f;
}
float ElasticInOut(float x)
{
    float r;
    if (AtEnds(x, r)) return r;
    float t = 2.0f * x - 1.0f;
    float w = Sin((t - kElasticShift) * kTwoPi / kElasticPeriod);
    if (2.0f * x < 1.0f) return -0.5f * Pow2(10.0f * t) * w;
    return 0.5f * Pow2(-10.0f * t) * w + 1.0f;
}

// The order must follow EasingKind, shifted down by one because kind 0 has no entry: kEaseQuadOut,
// 17, is found at index 16.
constexpr EasingFunction kCurves[27] = {
    QuadInOut, CubicInOut, QuartInOut, QuintInOut, SineInOut, ExpoInOut, CircInOut, BackInOut, QuadIn,
    CubicIn,   QuartIn,    QuintIn,    SineIn,     ExpoIn,    CircIn,    BackIn,    QuadOut,   CubicOut,
    QuartOut,  QuintOut,   SineOut,    ExpoOut,    CircOut,   BackOut,   ElasticIn, ElasticOut, ElasticInOut,
};

}  // namespace

EasingFunction GetEasingFunction(int kind)
{
    if (kind < 1 || kind > 27) return nullptr;
    return kCurves[kind - 1];
}

}  // namespace Vesk
