// The distance map of coverage images, and the resampling of colour bitmaps.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/app/text/DistanceField.h"

using namespace Vesk;

namespace {

// A square of full coverage in the middle of an empty image, with
// half-covered edge pixels on its left side.
std::vector<float> Square(int size, int from, int to, float leftEdge)
{
    std::vector<float> img(size_t(size) * size_t(size), 0.0f);
    for (int y = from; y < to; ++y) {
        for (int x = from; x < to; ++x) img[size_t(y * size + x)] = 1.0f;
        img[size_t(y * size + from - 1)] = leftEdge;
    }
    return img;
}

TEST(DistanceField, FieldIsLowInsideHalfOnTheEdgeAndHighOutside)
{
    const int n = 24;
    std::vector<float> field = Square(n, 8, 16, 0.5f);
    MakeDistanceField(field, n, n);
    auto at = [&](int x, int y) { return field[size_t(y * n + x)]; };
    for (float v : field) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
    // The deepest interior distance scales the field: its pixels read 0.
    float lowest = 1;
    for (float v : field) lowest = std::min(lowest, v);
    EXPECT_FLOAT_EQ(0.0f, lowest);
    EXPECT_LT(at(11, 11), 0.2f);
    EXPECT_NEAR(0.5f, at(7, 11), 0.1f) << "a half-covered edge pixel lies on the outline";
    EXPECT_GT(at(0, 0), 0.9f);
    // Along a row the value grows from the centre outwards on both sides.
    for (int x = 12; x < n - 1; ++x) EXPECT_LE(at(x, 12), at(x + 1, 12)) << x;
    for (int x = 11; x > 0; --x) EXPECT_LE(at(x, 12), at(x - 1, 12)) << x;
}

TEST(DistanceField, AnEmptyImageIsAllOutside)
{
    std::vector<float> field(16 * 8, 0.0f);
    MakeDistanceField(field, 16, 8);
    for (float v : field) EXPECT_EQ(1.0f, v);
}

TEST(DistanceField, ThinImagesAreHandled)
{
    for (auto [w, h] : {std::pair{1, 9}, std::pair{9, 1}, std::pair{2, 2}}) {
        std::vector<float> field(size_t(w * h), 1.0f);
        field[0] = 0.0f;
        MakeDistanceField(field, w, h);
        for (float v : field) EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << w << "x" << h;
    }
}

std::vector<uint8_t> Stripes(int w, int h)
{
    // Left half opaque red, right half transparent.
    std::vector<uint8_t> img(size_t(w) * size_t(h) * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x) {
            img[size_t(y * w + x) * 4 + 0] = 255;
            img[size_t(y * w + x) * 4 + 3] = 255;
        }
    return img;
}

TEST(Resample, UniformImagesStayUniformAtAnySize)
{
    std::vector<uint8_t> src(size_t(20) * 12 * 4);
    for (size_t i = 0; i < src.size(); i += 4) src[i] = 200, src[i + 1] = 100, src[i + 2] = 50, src[i + 3] = 255;
    for (auto [tw, th] : {std::pair{10, 6}, std::pair{40, 24}, std::pair{7, 13}}) {
        std::vector<uint8_t> out = ResampleRgba(src.data(), 20, 12, tw, th);
        ASSERT_EQ(size_t(tw * th * 4), out.size());
        for (size_t i = 0; i < out.size(); i += 4) {
            EXPECT_NEAR(200, out[i], 1);
            EXPECT_NEAR(100, out[i + 1], 1);
            EXPECT_NEAR(50, out[i + 2], 1);
            EXPECT_NEAR(255, out[i + 3], 1);
        }
    }
}

TEST(Resample, AVerticalEdgeStaysVertical)
{
    // The kernel is the product of the two axes' weights: every row of a
    // picture made of columns comes out the same.
    std::vector<uint8_t> src = Stripes(32, 32);
    std::vector<uint8_t> out = ResampleRgba(src.data(), 32, 32, 16, 16);
    for (int y = 1; y < 16; ++y)
        for (int x = 0; x < 16 * 4; ++x) ASSERT_EQ(out[size_t(x)], out[size_t(y * 16 * 4 + x)]) << x << "," << y;
    EXPECT_EQ(255, out[0]);
    EXPECT_EQ(0, out[size_t(15 * 4 + 3)]);
}

}  // namespace
