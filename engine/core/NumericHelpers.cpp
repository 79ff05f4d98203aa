/*
 * Provides a bounded reader over borrowed memory, tolerant float comparison, distance, and matrix
 * inversion and multiplication. The reader's calls share one position, which stays between 0 and
 * size, and the block must outlive the reader. Both matrix functions build their result in a local
 * array before writing out.
 */
#include "engine/core/NumericHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Vesk {

void MemorySource::Init(const void* bytes, int32_t byteCount)
{
    data = static_cast<const unsigned char*>(bytes);
    size = byteCount < 0 ? 0 : byteCount;
    position = 0;
}

int MemorySource::Read(void* destination, int itemSize, int itemCount)
{
    if (itemSize <= 0 || itemCount <= 0 || position >= size) return 0;
    // The division drops a partial item: with 10 bytes left and items of 4, two are copied and the
    // position stops 2 bytes before the end.
    int items = std::min(itemCount, (size - position) / itemSize);
    int bytes = items * itemSize;
    if (bytes > 0) std::memcpy(destination, data + position, size_t(bytes));
    position += bytes;
    return bytes;
}

int MemorySource::Seek(int64_t offset, int origin)
{
    int64_t target;
    switch (origin) {
    case 0:
        if (offset < 0 || offset > size) return -1;
        target = offset;
        break;
    case 1:
        target = position + offset;
        // Landing exactly on the end is refused here, though the other two origins accept it.
        if (target < 0 || target >= size) return -1;
        break;
    case 2:
        target = size + offset;
        // An out-of-range target is retried as an offset from the start. With size 100, offset -10
        // gives 90, but offset 30 gives 30.
        if (target < 0 || target > size) {
            if (offset < 0 || offset > size) return -1;
            target = offset;
        }
        break;
    default:
        return -1;
    }
    position = int32_t(target);
    return 0;
}

bool NearlyEqual(float x, float y, float epsilon)
{
    // The tolerance shrinks with the values, so with epsilon below 1 zero equals nothing but zero.
    return std::fabs(x - y) <= epsilon * std::max(std::fabs(x), std::fabs(y));
}

float Distance(float x1, float y1, float x2, float y2)
{
    double dx = double(x1) - double(x2);
    double dy = double(y1) - double(y2);
    return float(std::sqrt(dx * dx + dy * dy));
}

void InvertAffine(float out[12], const float in[12])
{
    const float* m = in;
    // Cofactors of the 3x3 linear part.
    float c00 = m[4] * m[8] - m[5] * m[7];
    float c01 = m[5] * m[6] - m[3] * m[8];
    float c02 = m[3] * m[7] - m[4] * m[6];
    float det = m[0] * c00 + m[1] * c01 + m[2] * c02;
    float r[12];
    if (det == 0.0f) {
        const float identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        std::memcpy(out, identity, sizeof identity);
        return;
    }
    float inv = 1.0f / det;
    r[0] = c00 * inv;
    r[1] = (m[2] * m[7] - m[1] * m[8]) * inv;
    r[2] = (m[1] * m[5] - m[2] * m[4]) * inv;
    r[3] = c01 * inv;
    r[4] = (m[0] * m[8] - m[2] * m[6]) * inv;
    r[5] = (m[2] * m[3] - m[0] * m[5]) * inv;
    r[6] = c02 * inv;
    r[7] = (m[1] * m[6] - m[0] * m[7]) * inv;
    r[8] = (m[0] * m[4] - m[1] * m[3]) * inv;
    const float t0 = m[9], t1 = m[10], t2 = m[11];
    // The new translation is the old one sent through the inverted linear part and negated, so
    // r[0] to r[8] must be filled first.
    for (int j = 0; j < 3; ++j) r[9 + j] = -(t0 * r[j] + t1 * r[3 + j] + t2 * r[6 + j]);
    std::memcpy(out, r, sizeof r);
}

void MultiplyMatrix4(float out[16], const float a[16], const float b[16])
{
    float r[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0.0f;
            // For row vectors this order applies b first, then a.
            for (int k = 0; k < 4; ++k) s += b[i * 4 + k] * a[k * 4 + j];
            r[i * 4 + j] = s;
        }
    std::memcpy(out, r, sizeof r);
}

}  // namespace Vesk
