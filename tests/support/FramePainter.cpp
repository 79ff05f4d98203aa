/*
 * Paints a recorded frame in software, so that tests can ask for the colour at a point or for the
 * whole picture without a graphics card. The constructor does the preparation once: it resolves
 * the state, textures and uniforms of each draw, turns the vertices into window pixels and sorts
 * the triangles into square cells. ColourAt then walks the triangles of one cell in draw order,
 * gets each one's colour from FragmentAt and blends it over what is there, and Paint does this for
 * each pixel. Luminance, ContrastRatio and WritePng work on the results.
 */
#include "tests/support/FramePainter.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/app/render/RecordingRenderDevice.h"
#include "engine/app/render/ShaderManager.h"

namespace civtest {

namespace {

using namespace s3eRender;

// Side of a cell in pixels. Smaller cells mean fewer triangles to test per pixel, but large
// triangles are then listed in more cells.
constexpr int kCell = 32;

Colour Scale(const Colour& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }
Colour Times(const Colour& a, const Colour& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Colour Plus(const Colour& a, const Colour& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// Red is in the top byte and alpha in the lowest: 0xFF8000FF gives red 1, green 0.502, blue 0,
// alpha 1.
Colour FromPacked(uint32_t rgba)
{
    return {float((rgba >> 24) & 0xFF) / 255, float((rgba >> 16) & 0xFF) / 255, float((rgba >> 8) & 0xFF) / 255,
            float(rgba & 0xFF) / 255};
}

// One texel of a recorded texture, as the sampler returns it (stored values).
Colour Texel(const Vesk::RecordedTexture& t, int x, int y)
{
    // Index of the texel, with rows following each other without padding. Each format checks that
    // its bytes are there before it reads them, so a texture recorded with too little data gives
    // an empty colour instead of a read past the end.
    const size_t i = size_t(y) * t.width + size_t(x);
    const uint8_t* p = t.pixels.data();
    switch (t.format) {
        case TextureFormat::RGBA8:
            if ((i + 1) * 4 > t.pixels.size()) return {};
            p += i * 4;
            return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
        case TextureFormat::I8:
            if (i + 1 > t.pixels.size()) return {};
            return {p[i] / 255.0f, p[i] / 255.0f, p[i] / 255.0f, p[i] / 255.0f};
        case TextureFormat::RGB8:
            if ((i + 1) * 3 > t.pixels.size()) return {};
            p += i * 3;
            return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
        case TextureFormat::RGBA4: {
            if ((i + 1) * 2 > t.pixels.size()) return {};
            // The low byte comes first: bytes 0x34 0x12 make 0x1234, whose digits from the top are
            // red 1/15, green 2/15, blue 3/15 and alpha 4/15.
            const uint16_t v = uint16_t(p[i * 2] | (p[i * 2 + 1] << 8));
            return {((v >> 12) & 15) / 15.0f, ((v >> 8) & 15) / 15.0f, ((v >> 4) & 15) / 15.0f, (v & 15) / 15.0f};
        }
        case TextureFormat::RGB5A1: {
            if ((i + 1) * 2 > t.pixels.size()) return {};
            const uint16_t v = uint16_t(p[i * 2] | (p[i * 2 + 1] << 8));
            // Five bits each for red, green and blue from the top down, and the lowest bit is
            // alpha, either 0 or 1.
            return {((v >> 11) & 31) / 31.0f, ((v >> 6) & 31) / 31.0f, ((v >> 1) & 31) / 31.0f, float(v & 1)};
        }
        case TextureFormat::R5G6B5: {
            if ((i + 1) * 2 > t.pixels.size()) return {};
            const uint16_t v = uint16_t(p[i * 2] | (p[i * 2 + 1] << 8));
            return {((v >> 11) & 31) / 31.0f, ((v >> 5) & 63) / 63.0f, (v & 31) / 31.0f, 1};
        }
        default: return {};
    }
}

// Brings a texel index into 0 to n - 1. For -1 in a row of 4, clamping gives 0 and repeating gives
// 3; the remainder of a negative number is negative in C++, hence the added n.
int Wrap(int i, int n, bool clamp)
{
    if (clamp) return std::min(n - 1, std::max(0, i));
    i %= n;
    return i < 0 ? i + n : i;
}

Colour Sample(const Vesk::RecordedTexture* t, uint32_t flags, float u, float v)
{
    // A draw whose texture is missing samples transparent black.
    if (!t || t->width == 0 || t->height == 0) return {0, 0, 0, 0};
    const bool clampU = (flags & kSamplerUClamp) != 0, clampV = (flags & kSamplerVClamp) != 0;
    if (flags & kSamplerPoint) {
        const int x = Wrap(int(std::floor(u * t->width)), t->width, clampU);
        const int y = Wrap(int(std::floor(v * t->height)), t->height, clampV);
        return Texel(*t, x, y);
    }
    // Texel centres lie at half positions, hence the 0.5. At u = 0.5 in a row of 4, fx is 1.5, so
    // texels 1 and 2 are mixed half and half.
    const float fx = u * t->width - 0.5f, fy = v * t->height - 0.5f;
    const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    const float ax = fx - float(x0), ay = fy - float(y0);
    // Both neighbours are wrapped on their own, so at the edge of a repeating texture the last
    // texel mixes with the first.
    const int xa = Wrap(x0, t->width, clampU), xb = Wrap(x0 + 1, t->width, clampU);
    const int ya = Wrap(y0, t->height, clampV), yb = Wrap(y0 + 1, t->height, clampV);
    const Colour c00 = Texel(*t, xa, ya), c10 = Texel(*t, xb, ya), c01 = Texel(*t, xa, yb), c11 = Texel(*t, xb, yb);
    auto mix = [](const Colour& a, const Colour& b, float k) { return Plus(Scale(a, 1 - k), Scale(b, k)); };
    return mix(mix(c00, c10, ax), mix(c01, c11, ax), ay);
}

// The weight that a blend factor gives one channel, 0 to 3 for red to alpha. The colour factors
// differ by channel, the alpha factors do not, and a factor not listed here counts as 1.
float Factor(uint64_t f, int channel, const Colour& src, const Colour& dst)
{
    const float s[4] = {src.r, src.g, src.b, src.a}, d[4] = {dst.r, dst.g, dst.b, dst.a};
    switch (f) {
        case BlendZero: return 0;
        case BlendOne: return 1;
        case BlendSrcColor: return s[channel];
        case BlendInvSrcColor: return 1 - s[channel];
        case BlendSrcAlpha: return src.a;
        case BlendInvSrcAlpha: return 1 - src.a;
        case BlendDstAlpha: return dst.a;
        case BlendInvDstAlpha: return 1 - dst.a;
        case BlendDstColor: return d[channel];
        case BlendInvDstColor: return 1 - d[channel];
        default: return 1;
    }
}

}  // namespace

// A draw with everything resolved that FragmentAt needs. The initial values stay in force for
// uniforms the frame has not set: no outline, a mask rectangle from 0 to 1 and a threshold of 0.
struct FramePainter::Prepared {
    const Vesk::RecordedDraw* draw = nullptr;
    int64_t key = 0;
    // The blend bits shifted down to bit 0, four bits per factor; 0 means that blending is off.
    uint64_t blend = 0;
    int scissor[4] = {0, 0, 0, 0};
    // Null when nothing is bound to the stage or the device does not know the texture. They point
    // into the device, which therefore has to keep its textures for as long as the painter is
    // used.
    const Vesk::RecordedTexture* base = nullptr;
    const Vesk::RecordedTexture* mask = nullptr;
    const Vesk::RecordedTexture* alpha = nullptr;
    uint32_t baseFlags = 0, maskFlags = 0, alphaFlags = 0;
    float sdf[4] = {0.5f, 1, 0.5f, 1}, outline[4] = {0, 0, 0, 0}, clipMask[4] = {0, 0, 1, 1}, threshold = 0;
    float msk[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// What the constructor prepares and the const methods read. Each Prepared points to a draw inside
// the frame held here, so that frame must not change or move once the draws are prepared.
struct FramePainter::Impl {
    const Vesk::RecordingRenderDevice& device;
    // A copy: the device's frames are cleared while the painter lives on.
    const Vesk::RecordedFrame frame;
    std::vector<Prepared> draws;
    std::vector<size_t> drawIndex;  // prepared draw -> frame draw
    // Per triangle: the vertices' 1/w, colour / w, (u, v) / w and mask (s, t) / w.
    struct Attributes {
        float invW[3];
        Colour colour[3];
        float u[3], v[3], ms[3], mt[3];
    };
    // Runs parallel to m_triangles: the same index means the same triangle in both, so the two
    // must grow together.
    std::vector<Attributes> attributes;
    Colour clear;
    int cellsX = 0, cellsY = 0;
    // Triangle indices per cell, row by row. Each list ascends, which is the order of drawing, and
    // blending relies on that.
    std::vector<std::vector<uint32_t>> cells;

    Impl(const Vesk::RecordingRenderDevice& d, const Vesk::RecordedFrame& f) : device(d), frame(f) {}
};

FramePainter::FramePainter(const Vesk::RecordingRenderDevice& device, const Vesk::RecordedFrame& recorded, int width,
                           int height)
    : m_impl(new Impl(device, recorded)), m_width(width), m_height(height)
{
    Impl& m = *m_impl;
    const Vesk::RecordedFrame& frame = m.frame;
    auto view = frame.views.find(0);
    // Without a colour clear on view 0 the picture starts from opaque black.
    m.clear = view != frame.views.end() && (view->second.clearFlags & 1) ? FromPacked(view->second.clearColor)
                                                                       : Colour{0, 0, 0, 1};
    // Uniforms keep their values in a program until set again.
    std::map<std::string, std::map<std::string, std::vector<float>>> lastUniforms;
    for (size_t i = 0; i < frame.draws.size(); ++i) {
        const Vesk::RecordedDraw& d = frame.draws[i];
        auto& last = lastUniforms[d.programName];
        // Done before the draws to be left out are skipped, because a value set by one of them
        // still holds for later draws of the same program.
        for (const auto& [name, values] : d.uniforms) last[name] = values;
        if (d.view != 0) continue;
        const uint32_t primitive = d.Primitive();
        if (primitive != 0 && primitive != 1) continue;  // lines and points: none drawn by the game
        Prepared p;
        p.draw = &d;
        p.key = d.ShaderKey();
        if (p.key < 0) p.key = 0;
        p.blend = d.Blend() >> kStateBlendShift;
        int sx = 0, sy = 0, sw = width, sh = height;
        if (d.hasScissor) {
            // Cuts the scissor down to the window: 80 to 130 in a window 100 wide becomes 80 to
            // 100, a width of 20. One that lies outside altogether would come out negative, so it
            // is held at 0 and lets nothing through.
            const int x0 = std::max(sx, d.scissor[0]), y0 = std::max(sy, d.scissor[1]);
            const int x1 = std::min(sx + sw, d.scissor[0] + d.scissor[2]);
            const int y1 = std::min(sy + sh, d.scissor[1] + d.scissor[3]);
            sx = x0, sy = y0, sw = std::max(0, x1 - x0), sh = std::max(0, y1 - y0);
        }
        p.scissor[0] = sx, p.scissor[1] = sy, p.scissor[2] = sw, p.scissor[3] = sh;
        auto texture = [&](uint8_t stage, uint32_t& flags) -> const Vesk::RecordedTexture* {
            auto it = d.textures.find(stage);
            if (it == d.textures.end()) return nullptr;
            const Vesk::RecordedTexture* t = device.GetTexture(it->second);
            flags = t ? t->flags : 0;
            return t;
        };
        p.base = texture(0, p.baseFlags);
        p.mask = texture(1, p.maskFlags);
        p.alpha = texture(2, p.alphaFlags);
        // Copies as many values as were recorded, at most n. A uniform that is missing or too
        // short leaves the rest at the defaults.
        auto uniform = [&](const char* name, float* out, size_t n) {
            auto it = last.find(name);
            if (it == last.end()) return;
            for (size_t k = 0; k < n && k < it->second.size(); ++k) out[k] = it->second[k];
        };
        uniform("sdf_params", p.sdf, 4);
        uniform("sdf_outline_color", p.outline, 4);
        uniform("clip_mask", p.clipMask, 4);
        uniform("msk", p.msk, 16);
        uniform("alpha_threshold", &p.threshold, 1);
        // Triangles refer to the prepared draw, not to the draw's place in the frame; the two
        // numbers differ as soon as a draw has been skipped.
        const size_t prepared = m.draws.size();
        m.draws.push_back(p);
        m.drawIndex.push_back(i);

        // The vertices to window pixels.
        const auto& vs = d.vertices;
        // Puts three vertices through the draw's transform and keeps them as one triangle in
        // window pixels, or drops them.
        auto emit = [&](size_t a, size_t b, size_t c) {
            Triangle t;
            Impl::Attributes at;
            t.draw = prepared;
            t.vertex = a;
            const size_t idx[3] = {a, b, c};
            for (int k = 0; k < 3; ++k) {
                const Vesk::RecordedVertex& v = vs[idx[k]];
                const float* M = d.transform.m;
                const float cx = M[0] * v.x + M[4] * v.y + M[8] * v.z + M[12];
                const float cy = M[1] * v.x + M[5] * v.y + M[9] * v.z + M[13];
                const float cw = M[3] * v.x + M[7] * v.y + M[11] * v.z + M[15];
                // The return leaves emit before anything is stored, so one such vertex drops the
                // whole triangle; triangles are not clipped.
                if (cw <= 1e-6f) return;  // behind the eye: none of ours
                const float iw = 1.0f / cw;
                t.x[k] = (cx * iw + 1) * 0.5f * float(width);
                // Clip space points up and window rows count down, hence the sign: a y of 1 is row
                // 0 and a y of -1 is the bottom edge.
                t.y[k] = (1 - cy * iw) * 0.5f * float(height);
                at.invW[k] = iw;
                // Values divided by w change evenly across the window, which is what allows
                // FragmentAt to interpolate them with plain weights.
                at.colour[k] = Scale(Colour{v.r / 255.0f, v.g / 255.0f, v.b / 255.0f, v.a / 255.0f}, iw);
                at.u[k] = v.u * iw;
                at.v[k] = v.v * iw;
                // The mask's coordinates follow the position as the vertex shader makes them.
                const float* K = p.msk;
                // The first two rows of msk turn the position into s and tt, the last two turn
                // those into the mask's coordinates. In each row the constant comes first and the
                // fourth value is not used.
                const float s = K[0] + K[1] * v.x + K[2] * v.y;
                const float tt = K[4] + K[5] * v.x + K[6] * v.y;
                at.ms[k] = (K[8] + K[9] * s + K[10] * tt) * iw;
                at.mt[k] = (K[12] + K[13] * s + K[14] * tt) * iw;
            }
            t.minX = std::min({t.x[0], t.x[1], t.x[2]});
            t.maxX = std::max({t.x[0], t.x[1], t.x[2]});
            t.minY = std::min({t.y[0], t.y[1], t.y[2]});
            t.maxY = std::max({t.y[0], t.y[1], t.y[2]});
            if (t.maxX < 0 || t.maxY < 0 || t.minX >= float(width) || t.minY >= float(height)) return;
            // Pushed as a pair, so that one index serves both lists.
            m_triangles.push_back(t);
            m.attributes.push_back(at);
        };
        if (primitive == 0) {
            // A list takes three new vertices per triangle; one or two left over at the end are
            // ignored.
            for (size_t k = 0; k + 2 < vs.size(); k += 3) emit(k, k + 1, k + 2);
        } else {
            // A strip makes a triangle with each further vertex. Odd ones swap their last two
            // vertices to keep the same winding: four vertices give 0,1,2 and 1,3,2.
            for (size_t k = 0; k + 2 < vs.size(); ++k) emit(k, k + 1 + (k & 1), k + 2 - (k & 1));
        }
    }
    // Rounded up so that a partial cell at the edge counts: a width of 100 gives 4 columns.
    m.cellsX = (width + kCell - 1) / kCell;
    m.cellsY = (height + kCell - 1) / kCell;
    m.cells.assign(size_t(m.cellsX) * size_t(m.cellsY), {});
    for (size_t i = 0; i < m_triangles.size(); ++i) {
        const Triangle& t = m_triangles[i];
        // The bounds are held to the grid because a triangle may reach beyond the window. It is
        // listed in each cell its bounding box touches, whether or not it covers any of it.
        const int cx0 = std::max(0, int(t.minX) / kCell), cx1 = std::min(m.cellsX - 1, int(t.maxX) / kCell);
        const int cy0 = std::max(0, int(t.minY) / kCell), cy1 = std::min(m.cellsY - 1, int(t.maxY) / kCell);
        for (int cy = cy0; cy <= cy1; ++cy)
            for (int cx = cx0; cx <= cx1; ++cx) m.cells[size_t(cy) * m.cellsX + cx].push_back(uint32_t(i));
    }
}

// Impl is a complete type only in this file, so it has to be deleted here.
FramePainter::~FramePainter() { delete m_impl; }

// Counts the prepared draws, which are the lists and strips of view 0. A draw counts even when all
// its triangles were dropped.
size_t FramePainter::DrawCount() const { return m_impl->draws.size(); }

// The index is that of a prepared draw and must be below DrawCount(). The reference points into
// the painter's own copy of the frame and is valid as long as the painter.
const Vesk::RecordedDraw& FramePainter::Draw(size_t draw) const { return *m_impl->draws[draw].draw; }

bool FramePainter::IsTextDraw(size_t draw) const
{
    const int64_t key = m_impl->draws[draw].key;
    // Goes by the shader: a distance field counts as text, and so does a memory texture that is
    // really sampled.
    return (key & Vesk::kShaderDistanceField) || ((key & Vesk::kShaderMemoryTexture) && !(key & Vesk::kShaderNoTexture));
}

// The colour a triangle gives at a window point, before blending. An empty colour stands for
// nothing drawn: outside the scissor or the triangle, or dropped by the threshold. The steps
// follow one another as texture, alpha texture, mask, threshold and additive blending.
Colour FramePainter::FragmentAt(size_t triangle, float px, float py) const
{
    const Triangle& t = m_triangles[triangle];
    const Prepared& p = m_impl->draws[t.draw];
    if (px < float(p.scissor[0]) || py < float(p.scissor[1]) || px >= float(p.scissor[0] + p.scissor[2]) ||
        py >= float(p.scissor[1] + p.scissor[3]))
        return {};
    // Twice the signed area. Dividing by it makes the weights positive inside for either winding,
    // so no triangle is culled; one without area is left out, since it would divide by zero.
    const float area = (t.x[1] - t.x[0]) * (t.y[2] - t.y[0]) - (t.x[2] - t.x[0]) * (t.y[1] - t.y[0]);
    if (std::fabs(area) < 1e-9f) return {};
    float l[3];
    // The weights of the corners. For corners 0,0 and 10,0 and 0,10 and the point 2,3 the area is
    // 100, so l[1] is 0.2, l[2] is 0.3 and l[0] is the remaining 0.5.
    l[1] = ((px - t.x[0]) * (t.y[2] - t.y[0]) - (t.x[2] - t.x[0]) * (py - t.y[0])) / area;
    l[2] = ((t.x[1] - t.x[0]) * (py - t.y[0]) - (px - t.x[0]) * (t.y[1] - t.y[0])) / area;
    l[0] = 1 - l[1] - l[2];
    // Just below zero, so that a point on an edge is not lost to rounding.
    constexpr float kEdge = -1e-5f;
    if (l[0] < kEdge || l[1] < kEdge || l[2] < kEdge) return {};
    const Impl::Attributes& at = m_impl->attributes[triangle];
    const float w = l[0] * at.invW[0] + l[1] * at.invW[1] + l[2] * at.invW[2];
    if (w <= 0) return {};
    // Undoes the division by w. Halfway between a corner with w 1 and u 0 and one with w 3 and u
    // 1, the sum is 1/6 and the interpolated 1/w is 2/3, so u is 0.25 and not 0.5.
    auto interpolate = [&](const float* a) { return (l[0] * a[0] + l[1] * a[1] + l[2] * a[2]) / w; };
    Colour colour = Scale(Plus(Plus(Scale(at.colour[0], l[0]), Scale(at.colour[1], l[1])), Scale(at.colour[2], l[2])),
                          1 / w);
    const float u = interpolate(at.u), v = interpolate(at.v);
    const int64_t key = p.key;
    const bool textured = !(key & Vesk::kShaderNoTexture);
    const bool sdf = textured && (key & Vesk::kShaderDistanceField);
    if (textured) {
        Colour texel = Sample(p.base, p.baseFlags, u, v);
        if (sdf) {
            // Turns the stored distance into coverage, with sdf[0] as the edge and sdf[1] as the
            // steepness. With 0.5 and 8, an alpha of 0.5 covers half, 0.5625 fully and 0.4375 not
            // at all.
            const float fill = Clamp01((texel.a - p.sdf[0]) * p.sdf[1] + 0.5f);
            Colour shaded = Scale(colour, fill);
            // With a distance field this bit asks for an outline rather than an alpha texture,
            // which is why the alpha texture step below leaves distance fields out.
            if (key & Vesk::kShaderAlphaTexture) {
                const float edge = Clamp01((texel.a - p.sdf[2]) * p.sdf[3] + 0.5f);
                const Colour outline{p.outline[0] * p.outline[3] * colour.a, p.outline[1] * p.outline[3] * colour.a,
                                     p.outline[2] * p.outline[3] * colour.a, p.outline[3] * colour.a};
                // The outline shows only where the fill does not cover, so the two never add up to
                // more than full coverage.
                shaded = Plus(shaded, Scale(outline, edge * (1 - fill)));
            }
            colour = shaded;
        } else {
            // Memory textures hold colours not yet multiplied by their alpha, so that is done
            // here; other textures are used as stored.
            if (key & Vesk::kShaderMemoryTexture) texel = {texel.r * texel.a, texel.g * texel.a, texel.b * texel.a, texel.a};
            colour = Times(colour, texel);
        }
    }
    // The coverage is read from the red channel, at the same coordinates as the picture.
    if ((key & Vesk::kShaderAlphaTexture) && !(key & Vesk::kShaderDistanceField))
        colour = Scale(colour, Sample(p.alpha, p.alphaFlags, u, v).r);
    if (key & Vesk::kShaderMask) {
        float ms = interpolate(at.ms), mt = interpolate(at.mt);
        // The corners of the rectangle may come in either order, so they are sorted first.
        const float loS = std::min(p.clipMask[0], p.clipMask[2]), hiS = std::max(p.clipMask[0], p.clipMask[2]);
        const float loT = std::min(p.clipMask[1], p.clipMask[3]), hiT = std::max(p.clipMask[1], p.clipMask[3]);
        // Has to come before the clamping, after which each coordinate lies inside. Without the
        // flag, points outside take the mask's value at the edge of the rectangle instead.
        if ((key & Vesk::kShaderMaskFlag) && (ms < loS || ms > hiS || mt < loT || mt > hiT)) colour = {};
        ms = std::min(hiS, std::max(loS, ms));
        mt = std::min(hiT, std::max(loT, mt));
        colour = Scale(colour, Sample(p.mask, p.maskFlags, ms, mt).a);
    }
    // An alpha equal to the threshold is dropped as well, so at the default of 0 fully transparent
    // points go.
    if ((key & Vesk::kShaderAlphaThreshold) && colour.a <= p.threshold) return {};
    // With the factors one and inverse source alpha, an alpha of 0 keeps the destination whole and
    // adds the colour to it. It has to follow the threshold, which still needs the real alpha.
    if (key & Vesk::kShaderAddBlend) colour.a = 0;
    return colour;
}

// The colour at a window point after all draws. The keep function, if given, picks the triangles
// that take part, so a caller can leave some out and see what lies beneath them.
Colour FramePainter::ColourAt(float x, float y, const std::function<bool(size_t triangle)>& keep) const
{
    const Impl& m = *m_impl;
    Colour dst = m.clear;
    // Outside the window there is no cell to look in, so the clear colour is the answer.
    if (x < 0 || y < 0 || x >= float(m_width) || y >= float(m_height)) return dst;
    const auto& cell = m.cells[size_t(int(y) / kCell) * m.cellsX + size_t(int(x) / kCell)];
    for (uint32_t i : cell) {
        const Triangle& t = m_triangles[i];
        // The cell is coarser than the triangle's bounding box, so this cheap test spares most of
        // the calls to FragmentAt.
        if (x < t.minX || x > t.maxX || y < t.minY || y > t.maxY) continue;
        if (keep && !keep(i)) continue;
        const Colour src = FragmentAt(i, x, y);
        // All four channels must be zero for a skip: an additive fragment has alpha 0 and still
        // adds its colour.
        if (src.r == 0 && src.g == 0 && src.b == 0 && src.a == 0) continue;
        const uint64_t blend = m.draws[t.draw].blend;
        if (!blend) {
            dst = src;
            continue;
        }
        // Four bits each from the lowest up: source and destination factor for colour, then the
        // same for alpha. A value of 0x6565 gives 5, 6, 5 and 6.
        const uint64_t sRgb = blend & 0xF, dRgb = (blend >> 4) & 0xF, sA = (blend >> 8) & 0xF, dA = (blend >> 12) & 0xF;
        Colour out;
        // Collected in out, because the factors of the later channels still need the old dst.
        out.r = src.r * Factor(sRgb, 0, src, dst) + dst.r * Factor(dRgb, 0, src, dst);
        out.g = src.g * Factor(sRgb, 1, src, dst) + dst.g * Factor(dRgb, 1, src, dst);
        out.b = src.b * Factor(sRgb, 2, src, dst) + dst.b * Factor(dRgb, 2, src, dst);
        out.a = src.a * Factor(sA, 3, src, dst) + dst.a * Factor(dA, 3, src, dst);
        // Held to 0 to 1 after each draw, not only at the end: 0.8 plus 0.5 is stored as 1, and
        // the next draw goes on from there.
        dst = {Clamp01(out.r), Clamp01(out.g), Clamp01(out.b), Clamp01(out.a)};
    }
    return dst;
}

// The picture as RGBA bytes, top row first, in the layout WritePng takes.
std::vector<uint8_t> FramePainter::Paint() const
{
    std::vector<uint8_t> rgba(size_t(m_width) * size_t(m_height) * 4);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            // Pixels are sampled at their centres, so pixel 0 is read at 0.5.
            const Colour c = ColourAt(float(x) + 0.5f, float(y) + 0.5f);
            uint8_t* p = &rgba[(size_t(y) * m_width + x) * 4];
            p[0] = uint8_t(std::lround(Clamp01(c.r) * 255));
            p[1] = uint8_t(std::lround(Clamp01(c.g) * 255));
            p[2] = uint8_t(std::lround(Clamp01(c.b) * 255));
            // Written as opaque whatever alpha the blending left, so that the picture does not
            // look see-through in a viewer.
            p[3] = 255;
        }
    return rgba;
}

// Relative luminance from 0 for black to 1 for white. The stored values are sRGB and have to be
// made linear before they are weighted; alpha is ignored.
float Luminance(const Colour& c)
{
    auto linear = [](float v) {
        v = Clamp01(v);
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float ContrastRatio(const Colour& a, const Colour& b)
{
    const float la = Luminance(a), lb = Luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. White on
    // black gives 1.05 / 0.05 = 21, and equal colours give 1.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Writes an 8-bit RGBA picture and returns false when the file cannot be opened or libpng reports
// an error. The vector must hold width * height * 4 bytes, with no padding between rows.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this point, so the file and both structures are
    // released here. It must be set up before the writing calls below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    // A low level, which writes faster at the price of somewhat larger files.
    png_set_compression_level(png, 3);
    png_set_IHDR(png, info, uint32_t(width), uint32_t(height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, rgba.data() + size_t(y) * size_t(width) * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return true;
}

}  // namespace civtest
