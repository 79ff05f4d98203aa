#pragma once
// Signed distance fields of anti-aliased coverage, and the resampling of
// colour glyph bitmaps.
#include <cstdint>
#include <vector>

namespace Vesk {

// Turns a coverage image (1 inside, 0 outside, fractional on edges; width x
// height floats, rows packed) into a normalised distance map in place: about
// 0.5 on the outline, lower inside, higher outside, each image normalised by
// its own deepest interior distance. Uses the anti-aliased Euclidean
// distance transform with gradient-assisted edge distances.
void MakeDistanceField(std::vector<float>& image, int32_t width, int32_t height);

// Resamples RGBA bytes (sw x sh) to tw x th with a Lanczos kernel of radius 3.
std::vector<uint8_t> ResampleRgba(const uint8_t* source, int32_t sw, int32_t sh, int32_t tw, int32_t th);

}  // namespace Vesk
