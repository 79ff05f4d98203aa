#include "engine/app/render/RenderTypes.h"

#include <cstring>

#include "engine/app/render/RenderDevice.h"

namespace Vesk {

bool Matrix44::operator==(const Matrix44& o) const { return std::memcmp(m, o.m, sizeof m) == 0; }

Matrix44 operator*(const Matrix44& a, const Matrix44& b)
{
    Matrix44 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    return r;
}

namespace {
RenderDevice* g_device = nullptr;
}

RenderDevice& GetRenderDevice() { return g_device ? *g_device : s3eRender::GetDevice(); }

void SetRenderDevice(RenderDevice* device) { g_device = device; }

}  // namespace Vesk
