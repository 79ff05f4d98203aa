#pragma once
// The component tree's affine transforms and colours.
//
// Matrix43 uses row vectors: a point times the matrix. Rows 0-2 are the
// images of the x, y and z axes, row 3 the translation; so A * B applies A
// first, then B. Its memory layout is the renderer's Transform43 (axis
// columns, then translation), which it converts to without reordering.
#include <cstdint>

#include "engine/app/render/RenderTypes.h"

namespace Duv {

struct Vec3f {
    float x = 0, y = 0, z = 0;
};

struct Matrix43 {
    float m[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};

    static Matrix43 Identity() { return Matrix43{}; }
    static Matrix43 Translation(float x, float y, float z = 0);
    static Matrix43 Scale(float sx, float sy, float sz = 1);
    // Rotations as a point is turned by them (radians); angle 0 gives the identity.
    static Matrix43 RotationZ(float a);
    static Matrix43 RotationX(float a);
    static Matrix43 RotationY(float a);

    Vec3f TransformPoint(const Vec3f& p) const;
    Vec3f TransformVector(const Vec3f& v) const;
    Vec3f GetTranslation() const { return {m[3][0], m[3][1], m[3][2]}; }
    // False (and out left as the identity) when the linear part is singular.
    bool Invert(Matrix43& out) const;
    bool IsIdentity() const;

    Vesk::Transform43 ToTransform() const;
    Vesk::Matrix44 ToMatrix44() const;
};

// a * b: a first, then b.
Matrix43 operator*(const Matrix43& a, const Matrix43& b);

// Colour bytes; packed they read 0xAABBGGRR (r in the lowest byte).
struct Color4 {
    uint8_t r = 255, g = 255, b = 255, a = 255;

    uint32_t Pack() const { return Vesk::MakeColor(r, g, b, a); }
    static Color4 Unpack(uint32_t c) { return {Vesk::ColorR(c), Vesk::ColorG(c), Vesk::ColorB(c), Vesk::ColorA(c)}; }
    bool operator==(const Color4& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4& o) const { return !(*this == o); }
};

// Channel by channel a * b / 255 (integer arithmetic): 255 leaves the other
// colour as it is, so an opaque picture stays opaque.
Color4 MultiplyColor255(const Color4& a, const Color4& b);

}  // namespace Duv
