#pragma once
// Small value types shared by the renderer, textures, cameras and everything
// that draws: points, 4x4 matrices (column-major: element (column c, row r)
// at index c * 4 + r), 4x3 affine transforms (three axis columns and a
// translation column) and 32-bit colours whose bytes are R, G, B, A in
// memory order (R in the lowest byte).
#include <cstdint>

namespace s3eRender {
class Device;
}

namespace Vesk {

using RenderDevice = s3eRender::Device;

struct Vec2 {
    float x = 0, y = 0;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

struct Matrix44 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& At(int column, int row) { return m[column * 4 + row]; }
    float At(int column, int row) const { return m[column * 4 + row]; }
    static Matrix44 Identity() { return Matrix44{}; }
    using Row = float[4];
    // Row r's values become column entries At(c, r); copied, never computed,
    // so negative zeros and NaN payloads stay as they were.
    static Matrix44 FromRows(const Row& row0, const Row& row1, const Row& row2, const Row& row3);
    bool operator==(const Matrix44& o) const;
    bool operator!=(const Matrix44& o) const { return !(*this == o); }
};

// a x b: the transform that applies b first, then a.
Matrix44 operator*(const Matrix44& a, const Matrix44& b);

struct Transform43 {
    // m[column][row]: columns 0-2 are the x, y and z axes, column 3 the translation.
    float m[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
};

inline constexpr uint32_t MakeColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
{
    return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(a) << 24);
}
inline constexpr uint8_t ColorR(uint32_t c) { return uint8_t(c); }
inline constexpr uint8_t ColorG(uint32_t c) { return uint8_t(c >> 8); }
inline constexpr uint8_t ColorB(uint32_t c) { return uint8_t(c >> 16); }
inline constexpr uint8_t ColorA(uint32_t c) { return uint8_t(c >> 24); }

}  // namespace Vesk
