/*
 * Turns a coverage image into a normalised signed distance field, and separately resamples RGBA
 * images with a Lanczos filter. The distance transform runs on the image and on its inverse, and
 * the difference of the two is negative inside the shape and positive outside. Each run estimates
 * edge directions, seeds the edge pixels with sub-pixel distances and sweeps them across the image
 * until nothing improves.
 */
#include "engine/app/text/DistanceField.h"

#include <cfloat>
#include <cmath>

namespace Vesk {

namespace {

constexpr float kSqrt2 = 1.4142137f;
constexpr float kFar = 1000000.0f;
// The least gain that counts as an improvement. It keeps rounding noise from prolonging the
// sweeps.
constexpr float kEpsilon = 0.001f;

// Unit gradient of the coverage at every edge pixel (0 < value < 1) away
// from the image border.
void ComputeGradient(const float* img, int w, int h, float* gx, float* gy)
{
    // Border pixels are left out because their neighbourhood would reach beyond the image. Their
    // gradient keeps the caller's zeros, for which EdgeDistance falls back to 0.5 - a.
    for (int i = 1; i < h - 1; ++i) {
        for (int j = 1; j < w - 1; ++j) {
            int k = i * w + j;
            if (img[k] > 0.0f && img[k] < 1.0f) {
                // Direct neighbours weigh more than diagonal ones. With a left column of 0 and a
                // right column of 1, and equal values above and below, gx is 3.414 and gy is 0,
                // which normalises to (1, 0).
                gx[k] = -img[k - w - 1] - kSqrt2 * img[k - 1] - img[k + w - 1] + img[k - w + 1] +
                        kSqrt2 * img[k + 1] + img[k + w + 1];
                gy[k] = -img[k - w - 1] - kSqrt2 * img[k - w] - img[k - w + 1] + img[k + w - 1] +
                        kSqrt2 * img[k + w] + img[k + w + 1];
                float length = gx[k] * gx[k] + gy[k] * gy[k];
                if (length > 0.0f) {
                    length = std::sqrt(length);
                    gx[k] /= length;
                    gy[k] /= length;
                }
            }
        }
    }
}

// Distance from a pixel centre to the edge inside a pixel of coverage a,
// for an edge of the given direction.
float EdgeDistance(float gx, float gy, float a)
{
    // For an edge along an axis, coverage maps straight to distance: 0.25 gives 0.25, and 0.75
    // gives -0.25 because the centre is then inside. A zero gradient takes this path too.
    if (gx == 0.0f || gy == 0.0f) return 0.5f - a;
    float length = std::sqrt(gx * gx + gy * gy);
    if (length > 0.0f) {
        gx /= length;
        gy /= length;
    }
    // Symmetric in sign and axis: work in the first octant.
    gx = std::fabs(gx);
    gy = std::fabs(gy);
    if (gx < gy) std::swap(gx, gy);
    // Below a1 the edge cuts off only a corner triangle, above 1 - a1 it leaves only one
    // uncovered, and in between the distance is linear in the coverage. For the direction (0.8,
    // 0.6) a1 is 0.375, where the first two formulas both give 0.1, so there is no jump.
    float a1 = 0.5f * gy / gx;
    if (a < a1) return 0.5f * (gx + gy) - std::sqrt(2.0f * gx * gy * a);
    if (a < 1.0f - a1) return (0.5f - a) * gx;
    return -0.5f * (gx + gy) + std::sqrt(2.0f * gx * gy * (1.0f - a));
}

// Holds the working state of one transform. distX and distY give each pixel's offset from the
// nearest edge pixel found so far, and dist the matching distance. Offsets are 16-bit, so the
// image sides must stay within that range. The image and gradient are only read.
struct Transform {
    const float* img;
    const float* gx;
    const float* gy;
    int w, h;
    std::vector<int16_t> distX, distY;
    float* dist;

    // Distance of pixel i through candidate c, whose nearest edge pixel lies
    // (cx, cy) back from it, with the new offset (xi, yi).
    float Through(int c, int cx, int cy, int xi, int yi) const
    {
        // Steps back from the candidate to its edge pixel: at width 10, pixel 25 with the offset
        // (2, 1) leads to 13.
        int closest = c - cx - cy * w;
        float a = img[closest];
        if (a > 1.0f) a = 1.0f;
        if (a < 0.0f) a = 0.0f;
        // The candidate has not been reached by an edge yet and still points at itself, so it has
        // nothing to offer.
        if (a == 0.0f) return kFar;
        float dx = float(xi), dy = float(yi);
        float di = std::sqrt(dx * dx + dy * dy);
        // Away from the edge pixel, the direction of the offset stands in for the edge normal;
        // only at zero offset is the gradient used.
        float df = di == 0.0f ? EdgeDistance(gx[closest], gy[closest], a) : EdgeDistance(dx, dy, a);
        return di + df;
    }

    // Tries the neighbour at offset from i with the step (sx, sy) added to
    // its vector; answers whether it improved.
    bool Try(int i, int offset, int sx, int sy, float& old)
    {
        int c = i + offset;
        int cx = distX[size_t(c)], cy = distY[size_t(c)];
        int nx = cx + sx, ny = cy + sy;
        float d = Through(c, cx, cy, nx, ny);
        if (d < old - kEpsilon) {
            distX[size_t(i)] = int16_t(nx);
            distY[size_t(i)] = int16_t(ny);
            dist[i] = d;
            old = d;
            return true;
        }
        return false;
    }

    void Run()
    {
        const int n = w * h;
        for (int i = 0; i < n; ++i) {
            distX[size_t(i)] = 0;
            distY[size_t(i)] = 0;
            // Empty pixels start as far away and full ones at 0. Partly covered ones get a
            // sub-pixel distance, which may be negative. The sweeps pass over pixels at or below
            // 0, so those keep their seed.
            if (img[i] <= 0.0f) dist[i] = kFar;
            else if (img[i] < 1.0f) dist[i] = EdgeDistance(gx[i], gy[i], img[i]);
            else dist[i] = 0.0f;
        }
        // Each neighbour goes with the step opposite to its direction, since offsets run from the
        // edge to the pixel: a left neighbour at (2, 0) proposes (3, 0).
        const int up = -w, upRight = -w + 1, right = 1, downRight = w + 1, down = w, downLeft = w - 1, left = -1,
                  upLeft = -w - 1;
        bool changed;
        do {
            changed = false;
            // Downward pass: from above and the left, then from the right.
            for (int y = 1; y < h; ++y) {
                // The first and last columns are handled outside the inner loop, because they lack
                // a left or right neighbour and reading one would wrap into another row.
                int i = y * w;
                float old = dist[i];
                if (old > 0) {
                    changed |= Try(i, up, 0, 1, old);
                    if (w > 1) changed |= Try(i, upRight, -1, 1, old);
                }
                ++i;
                for (int x = 1; x < w - 1; ++x, ++i) {
                    old = dist[i];
                    if (old <= 0) continue;
                    changed |= Try(i, left, 1, 0, old);
                    changed |= Try(i, upLeft, 1, 1, old);
                    changed |= Try(i, up, 0, 1, old);
                    changed |= Try(i, upRight, -1, 1, old);
                }
                if (w > 1) {
                    old = dist[i];
                    if (old > 0) {
                        changed |= Try(i, left, 1, 0, old);
                        changed |= Try(i, upLeft, 1, 1, old);
                        changed |= Try(i, up, 0, 1, old);
                    }
                }
                // A second run over the same row carries distances leftward, which the first run
                // cannot do. It starts one pixel in, as the last column has nothing to its right.
                i = y * w + w - 2;
                for (int x = w - 2; x >= 0; --x, --i) {
                    old = dist[i];
                    if (old <= 0) continue;
                    changed |= Try(i, right, -1, 0, old);
                }
            }
            // Upward pass: from below and the right, then from the left.
            for (int y = h - 2; y >= 0; --y) {
                int i = y * w + w - 1;
                float old = dist[i];
                if (old > 0) {
                    changed |= Try(i, down, 0, -1, old);
                    if (w > 1) changed |= Try(i, downLeft, 1, -1, old);
                }
                --i;
                for (int x = w - 2; x > 0; --x, --i) {
                    old = dist[i];
                    if (old <= 0) continue;
                    changed |= Try(i, right, -1, 0, old);
                    changed |= Try(i, downRight, -1, -1, old);
                    changed |= Try(i, down, 0, -1, old);
                    changed |= Try(i, downLeft, 1, -1, old);
                }
                if (w > 1) {
                    old = dist[i];
                    if (old > 0) {
                        changed |= Try(i, right, -1, 0, old);
                        changed |= Try(i, downRight, -1, -1, old);
                        changed |= Try(i, down, 0, -1, old);
                    }
                }
                i = y * w + 1;
                for (int x = 1; x < w; ++x, ++i) {
                    old = dist[i];
                    if (old <= 0) continue;
                    changed |= Try(i, left, 1, 0, old);
                }
            }
        } while (changed);
    }
};

void DistanceTransform(const std::vector<float>& img, int w, int h, std::vector<float>& out)
{
    size_t n = size_t(w) * size_t(h);
    std::vector<float> gx(n, 0.0f), gy(n, 0.0f);
    out.assign(n, 0.0f);
    ComputeGradient(img.data(), w, h, gx.data(), gy.data());
    Transform t{img.data(), gx.data(), gy.data(), w, h, std::vector<int16_t>(n), std::vector<int16_t>(n),
                out.data()};
    t.Run();
    // Pixels more than half covered end up negative and count as 0 here; their depth comes from
    // the inverse run. At an upright edge, coverage 0.75 gives 0 in this run and 0.25 in the
    // inverse one, so the difference is -0.25.
    for (float& d : out)
        if (d < 0.0f) d = 0.0f;
}

}  // namespace

void MakeDistanceField(std::vector<float>& image, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0 || image.size() < size_t(width) * size_t(height)) return;
    std::vector<float> outside, inside;
    DistanceTransform(image, width, height, outside);
    for (float& v : image) v = 1.0f - v;
    DistanceTransform(image, width, height, inside);

    float lowest = FLT_MAX;
    for (size_t i = 0; i < outside.size(); ++i) {
        outside[i] -= inside[i];
        if (outside[i] < lowest) lowest = outside[i];
    }
    // The deepest interior pixel sets the scale. In an image without coverage every difference is
    // kFar, so m is kFar as well and each pixel becomes 1.
    float m = std::fabs(lowest);
    for (size_t i = 0; i < outside.size(); ++i) {
        // Without any interior depth there is no scale: everything is outside.
        if (m <= 0.0f) {
            image[i] = 1.0f;
            continue;
        }
        float v = outside[i];
        if (v < -m) v = -m;
        else if (v > m) v = m;
        // With m 4, a value of -4 maps to 0, the edge at 0 to 0.5, 2 to 0.75, and 4 or more to 1.
        image[i] = (v + m) / (2.0f * m);
    }
}

std::vector<uint8_t> ResampleRgba(const uint8_t* src, int32_t sw, int32_t sh, int32_t tw, int32_t th)
{
    // Negative sizes count as 0, and unusable input returns this buffer as it is, filled with
    // zeros.
    std::vector<uint8_t> out(size_t(tw > 0 ? tw : 0) * size_t(th > 0 ? th : 0) * 4, 0);
    if (!src || sw <= 0 || sh <= 0 || tw <= 0 || th <= 0) return out;
    constexpr int kRadius = 3;
    constexpr float kPi = 3.1415925f;
    auto sinc = [](float t) {
        // Near zero the quotient would become 0 / 0, so the first terms of the series replace it.
        if (std::fabs(t) < 0.01f) return 1.0f - t * t / 6.0f + t * t * t * t / 120.0f;
        return std::sin(t) / t;
    };
    auto lanczos = [&](float r) {
        if (std::fabs(r) >= float(kRadius)) return 0.0f;
        return sinc(kPi * r) * sinc(kPi * r / float(kRadius));
    };
    for (int ty = 0; ty < th; ++ty) {
        // Positions map corner to corner without a half-pixel shift: going from 8 rows to 4,
        // target row 1 reads around source row 2.
        float cy = float(ty) * float(sh) / float(th);
        int iy = int(cy);
        for (int tx = 0; tx < tw; ++tx) {
            float cx = float(tx) * float(sw) / float(tw);
            int ix = int(cx);
            float sum[4] = {0, 0, 0, 0};
            float weights = 0;
            // Six rows surround the position: for cy 5.5 they are 3 to 8. Those outside the source
            // are skipped, and dividing by the summed weights makes up for them at the borders.
            for (int i = iy - kRadius + 1; i <= iy + kRadius; ++i) {
                if (i < 0 || i >= sh) continue;
                float wy = lanczos(cy - float(i));
                for (int j = ix - kRadius + 1; j <= ix + kRadius; ++j) {
                    if (j < 0 || j >= sw) continue;
                    // Separable: a product of the two axes' weights.
                    float weight = wy * lanczos(cx - float(j));
                    const uint8_t* p = src + (size_t(i) * size_t(sw) + size_t(j)) * 4;
                    for (int ch = 0; ch < 4; ++ch) sum[ch] += weight * (float(p[ch]) / 255.0f);
                    weights += weight;
                }
            }
            uint8_t* o = &out[(size_t(ty) * size_t(tw) + size_t(tx)) * 4];
            for (int ch = 0; ch < 4; ++ch) {
                float value = weights > 0.0f ? sum[ch] / weights : 0.0f;
                // The filter has negative lobes, so sharp edges can overshoot the range. Without
                // the clamp the conversion to a byte would go wrong.
                if (value < 0.0f) value = 0.0f;
                if (value > 1.0f) value = 1.0f;
                o[ch] = uint8_t(value * 255.0f);
            }
        }
    }
    return out;
}

}  // namespace Vesk
