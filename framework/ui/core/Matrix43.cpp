/*
 * Builds, combines, applies and inverts the affine transforms, and converts them for the renderer.
 * The factories start from the identity that a default matrix holds and overwrite only the entries
 * they need. Products and inverses are built on TransformVector, which ignores the translation
 * row, and TransformPoint, which adds it.
 */
#include "framework/ui/core/Matrix43.h"

#include <cmath>

namespace Duv {

Matrix43 Matrix43::Translation(float x, float y, float z)
{
    Matrix43 t;
    t.m[3][0] = x;
    t.m[3][1] = y;
    t.m[3][2] = z;
    return t;
}

Matrix43 Matrix43::Scale(float sx, float sy, float sz)
{
    Matrix43 s;
    s.m[0][0] = sx;
    s.m[1][1] = sy;
    s.m[2][2] = sz;
    return s;
}

// A quarter turn takes (1, 0, 0) to (0, -1, 0). The other two rotations turn in the same sense in
// cyclic order: X takes y to -z, and Y takes z to -x.
Matrix43 Matrix43::RotationZ(float a)
{
    Matrix43 r;
    if (a == 0.0f) return r;
    const float c = std::cos(a), s = std::sin(a);
    // (x, y, z) -> (x c + y s, -x s + y c, z)
    r.m[0][0] = c;
    r.m[0][1] = -s;
    r.m[1][0] = s;
    r.m[1][1] = c;
    return r;
}

Matrix43 Matrix43::RotationX(float a)
{
    Matrix43 r;
    if (a == 0.0f) return r;
    const float c = std::cos(a), s = std::sin(a);
    // (x, y, z) -> (x, y c + z s, -y s + z c)
    r.m[1][1] = c;
    r.m[1][2] = -s;
    r.m[2][1] = s;
    r.m[2][2] = c;
    return r;
}

Matrix43 Matrix43::RotationY(float a)
{
    Matrix43 r;
    if (a == 0.0f) return r;
    const float c = std::cos(a), s = std::sin(a);
    // (x, y, z) -> (x c - z s, y, x s + z c)
    r.m[0][0] = c;
    r.m[0][2] = s;
    r.m[2][0] = -s;
    r.m[2][2] = c;
    return r;
}

Vec3f Matrix43::TransformPoint(const Vec3f& p) const
{
    Vec3f v = TransformVector(p);
    return {v.x + m[3][0], v.y + m[3][1], v.z + m[3][2]};
}

Vec3f Matrix43::TransformVector(const Vec3f& p) const
{
    return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0], p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1],
            p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2]};
}

// Divides the matrix of cofactors by the determinant. The matrix passed as out has to be a
// different object, because it is reset before the translation row is read. Scaling by 2 with a
// translation of 10 along x gives a determinant of 8, a diagonal of 0.5 and a translation of -5.
bool Matrix43::Invert(Matrix43& out) const
{
    const float a = m[0][0], b = m[0][1], c = m[0][2];
    const float d = m[1][0], e = m[1][1], f = m[1][2];
    const float g = m[2][0], h = m[2][1], i = m[2][2];
    const float c00 = e * i - f * h, c01 = f * g - d * i, c02 = d * h - e * g;
    const float det = a * c00 + b * c01 + c * c02;
    out = Matrix43{};
    // Only an exact zero counts as singular; the second test catches an overflow or NaN among the
    // entries.
    if (det == 0.0f || !std::isfinite(det)) return false;
    const float k = 1.0f / det;
    Matrix43 r;
    r.m[0][0] = c00 * k;
    r.m[0][1] = (c * h - b * i) * k;
    r.m[0][2] = (b * f - c * e) * k;
    r.m[1][0] = c01 * k;
    r.m[1][1] = (a * i - c * g) * k;
    r.m[1][2] = (c * d - a * f) * k;
    r.m[2][0] = c02 * k;
    r.m[2][1] = (b * g - a * h) * k;
    r.m[2][2] = (a * e - b * d) * k;
    // The translation row undoes this one's: -t times the inverse linear part.
    const Vec3f t = r.TransformVector({-m[3][0], -m[3][1], -m[3][2]});
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    out = r;
    return true;
}

// Compares exactly, so a matrix that rounding has moved slightly off the identity returns false.
bool Matrix43::IsIdentity() const
{
    const Matrix43 one;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            if (m[r][c] != one.m[r][c]) return false;
    return true;
}

Vesk::Transform43 Matrix43::ToTransform() const
{
    Vesk::Transform43 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) t.m[r][c] = m[r][c];
    return t;
}

// The fourth column is not written and keeps what a default Matrix44 holds there.
Vesk::Matrix44 Matrix43::ToMatrix44() const
{
    Vesk::Matrix44 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) out.At(r, c) = m[r][c];
    return out;
}

Matrix43 operator*(const Matrix43& a, const Matrix43& b)
{
    Matrix43 out;
    for (int r = 0; r < 3; ++r) {
        // Axis rows are directions and must not pick up b's translation; only row 3 is transformed
        // as a point. Scaling by 2 and then moving by 10 takes x = 1 to 12, the other order to 22.
        const Vec3f v = b.TransformVector({a.m[r][0], a.m[r][1], a.m[r][2]});
        out.m[r][0] = v.x;
        out.m[r][1] = v.y;
        out.m[r][2] = v.z;
    }
    const Vec3f t = b.TransformPoint(a.GetTranslation());
    out.m[3][0] = t.x;
    out.m[3][1] = t.y;
    out.m[3][2] = t.z;
    return out;
}

// The products are computed as int, so 255 * 255 does not overflow, and the division rounds down:
// 128 with 128 gives 64.
Color4 MultiplyColor255(const Color4& a, const Color4& b)
{
    return {uint8_t(a.r * b.r / 255), uint8_t(a.g * b.g / 255), uint8_t(a.b * b.b / 255), uint8_t(a.a * b.a / 255)};
}

}  // namespace Duv
