#pragma once
// Paints a frame that a recording render device kept, on the CPU, as the
// OpenGL device would draw it: the uber shader's variants (texture, distance
// field with outline, alpha texture, mask, alpha threshold, additive), the
// blend states, the scissor and perspective-correct texture coordinates.
// It answers the colour at a few points (behind a text, say) without
// painting the whole frame, or paints the whole frame for a picture file.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Vesk {
class RecordingRenderDevice;
struct RecordedFrame;
struct RecordedDraw;
}  // namespace Vesk

namespace civtest {

// A colour with premultiplied alpha, each channel 0..1.
struct Colour {
    float r = 0, g = 0, b = 0, a = 0;
};

class FramePainter {
public:
    // Draws of view 0 only (the window); the view's size in pixels.
    FramePainter(const Vesk::RecordingRenderDevice& device, const Vesk::RecordedFrame& frame, int width, int height);
    ~FramePainter();
    FramePainter(const FramePainter&) = delete;
    FramePainter& operator=(const FramePainter&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // One drawn triangle in window pixels (y down) with its draw's number.
    struct Triangle {
        size_t draw = 0;
        size_t vertex = 0;  // its first vertex among the draw's
        float x[3] = {0, 0, 0}, y[3] = {0, 0, 0};
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
    };
    const std::vector<Triangle>& Triangles() const { return m_triangles; }
    size_t DrawCount() const;
    const Vesk::RecordedDraw& Draw(size_t draw) const;
    // Whether the draw shades a distance-field font's glyphs (or any other
    // text page: a memory texture of only one colour's alpha).
    bool IsTextDraw(size_t draw) const;

    // The colour at the window point after every triangle in draw order for
    // which keep(triangle number) holds (all when keep is empty), over the
    // view's clear colour.
    Colour ColourAt(float x, float y, const std::function<bool(size_t triangle)>& keep = {}) const;
    // What one triangle's fragment at the point would be before blending
    // (transparent when the point lies outside it or its scissor).
    Colour FragmentAt(size_t triangle, float x, float y) const;

    // The whole frame as RGBA rows, top row first.
    std::vector<uint8_t> Paint() const;

private:
    struct Prepared;
    struct Impl;
    Impl* m_impl;
    std::vector<Triangle> m_triangles;
    int m_width, m_height;
};

// The relative luminance of a colour (its alpha dropped) and the contrast
// ratio of two colours, 1..21.
float Luminance(const Colour& c);
float ContrastRatio(const Colour& a, const Colour& b);

// Writes RGBA rows as a PNG file.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace civtest
