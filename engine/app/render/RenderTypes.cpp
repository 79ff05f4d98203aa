#include "engine/app/render/RenderTypes.h"

#include <cstring>

#include "engine/app/render/RenderDevice.h"
#include "engine/core/NumericHelpers.h"

namespace Vesk {

Matrix44 Matrix44::FromRows(const Row& row0, const Row& row1, const Row& row2, const Row& row3)
{
    Matrix44 result;
    const Row* rows[4] = {&row0, &row1, &row2, &row3};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) std::memcpy(&result.At(c, r), &(*rows[r])[c], sizeof(float));
    return result;
}

bool Matrix44::operator==(const Matrix44& o) const { return std::memcmp(m, o.m, sizeof m) == 0; }

Matrix44 operator*(const Matrix44& a, const Matrix44& b)
{
    // Column-major storage read as rows is the transpose, so the engine's
    // row-major product b' x a' is exactly this one.
    Matrix44 r;
    MultiplyMatrix4(r.m, a.m, b.m);
    return r;
}

namespace {
RenderDevice* g_device = nullptr;
}

RenderDevice& GetRenderDevice() { return g_device ? *g_device : s3eRender::GetDevice(); }

void SetRenderDevice(RenderDevice* device) { g_device = device; }

}  // namespace Vesk
