#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "engine/app/render/RenderTypes.h"

namespace Vesk {
namespace {

float Bits(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// The rows of a matrix, passed in order, rebuild it bit for bit.
TEST(MatrixRowsTest, RowsRebuildTheMatrixBitForBit)
{
    Matrix44 source;
    const float special[] = {-0.0f, Bits(0x7FC01234u), Bits(0xFF800001u), std::numeric_limits<float>::infinity()};
    for (int i = 0; i < 16; ++i) source.m[i] = i < 4 ? special[i] : float(i) * 1.5f - 7.0f;
    float rows[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) rows[r][c] = source.At(c, r);
    const Matrix44 rebuilt = Matrix44::FromRows(rows[0], rows[1], rows[2], rows[3]);
    EXPECT_EQ(std::memcmp(rebuilt.m, source.m, sizeof source.m), 0);
    // Row 1, column 2 is where the product with a column vector reads it.
    EXPECT_EQ(rebuilt.At(2, 1), rows[1][2]);
}

}  // namespace
}  // namespace Vesk
