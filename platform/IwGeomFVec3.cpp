/*
 * Computes the Euclidean length of a vector and scales by its reciprocal; (3, 0, 4) has length 5
 * and becomes (0.6, 0, 0.8).
 */
#include "platform/IwGeomFVec3.h"

#include <cmath>

#include "platform/s3eDebug.h"

float IwGeomFVec3::GetLength() const { return std::sqrt(x * x + y * y + z * z); }

void IwGeomFVec3::Normalise() {
    float len = GetLength();
    if (len == 0.0f) {
        S3E_ASSERT_X("GEOM", false, "false", 0, "Normalising a zero length vector");
        return;
    }
    float inv = 1.0f / len;
    x *= inv;
    y *= inv;
    z *= inv;
}
