#pragma once
// Small numeric routines of the user interface, camera and renderer, and an
// in-memory data source for stream decoders.
#include <cstdint>

namespace Vesk {

// Reads from a byte block it does not own; never reads past its size.
struct MemorySource {
    const unsigned char* data = nullptr;
    int32_t size = 0;
    int32_t position = 0;

    void Init(const void* bytes, int32_t byteCount);
    // Copies min(count, (size - position) / itemSize) items; answers the bytes copied.
    int Read(void* destination, int itemSize, int itemCount);
    // origin 0 start, 1 current, 2 end; 0 when the position was set, else -1.
    int Seek(int64_t offset, int origin);
    int32_t Tell() const { return position; }
};

// |x - y| <= epsilon * max(|x|, |y|)
bool NearlyEqual(float x, float y, float epsilon);
float Distance(float x1, float y1, float x2, float y2);
// Affine transform as twelve floats: 3x3 linear part by rows, then the
// translation row (p' = p * L + t). A singular input gives the identity.
void InvertAffine(float out[12], const float in[12]);
// out := b * a for row-major 4x4 matrices; out may alias a or b.
void MultiplyMatrix4(float out[16], const float a[16], const float b[16]);

}  // namespace Vesk
