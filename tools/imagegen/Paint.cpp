// The generator's shared drawing helpers, palette and font faces.
#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "tools/imagegen/Art.h"

namespace art {

// --- the manifest entry ---------------------------------------------------------------------------

std::string Spec::Stem() const
{
    // Cuts at the last slash and then at the last dot of what remains, so a dot in a folder name
    // does no harm: "a.b/card.v1.png" gives "card.v1".
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string Spec::Get(const std::string& key, const std::string& fallback) const
{
    auto it = params.find(key);
    return it == params.end() ? fallback : it->second;
}

double Spec::Num(const std::string& key, double fallback) const
{
    auto it = params.find(key);
    if (it == params.end()) return fallback;
    // strtod leaves end at the start when it finds no number, which tells "abc" (the fallback)
    // from "0" (a real zero). Trailing text is ignored, so "12px" gives 12.
    char* end = nullptr;
    double v = std::strtod(it->second.c_str(), &end);
    return end == it->second.c_str() ? fallback : v;
}

bool Spec::StemHas(const std::string& word) const
{
    const std::string stem = Stem();
    // Every occurrence is tried, not just the first. For "red" in "redo_red" the hit at 0 fails on
    // the "o" after it, and the one at 5 passes, with "_" before it and the stem's end behind it.
    for (size_t at = stem.find(word); at != std::string::npos; at = stem.find(word, at + 1)) {
        const bool startOk = at == 0 || stem[at - 1] == '_' || stem[at - 1] == '-';
        const size_t end = at + word.size();
        const bool endOk = end == stem.size() || stem[end] == '_' || stem[end] == '-' || stem[end] == '.';
        if (startOk && endOk) return true;
    }
    return false;
}

// The seed depends on the path alone, so a picture keeps its random details from run to run, and
// moving or renaming it changes them.
uint32_t Spec::Seed() const { return Hash(path); }

// FNV-1a in 32 bits. The bytes are read as unsigned so that names beyond ASCII hash alike whether
// char is signed or not.
uint32_t Hash(const std::string& s)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// Mixes seed and salt so that neighbouring salts give unrelated values, with no state kept between
// calls. The result is at least 0 and below 1, since the largest h is one less than the divisor.
double Unit(uint32_t seed, uint32_t salt)
{
    uint32_t h = seed ^ (salt * 0x9E3779B9u);
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return double(h) / 4294967296.0;
}

// --- colours --------------------------------------------------------------------------------------

Colour Hex(const char* hex, double alpha)
{
    if (*hex == '#') ++hex;
    // Six digits are expected, as the channels are taken from fixed bits: "C9A048" gives red 0xC9,
    // or 201 / 255. A short form is not expanded: "FFF" would read as 000FFF, with no red at all.
    unsigned v = unsigned(std::strtoul(hex, nullptr, 16));
    return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0, alpha};
}

// t = 0 gives a and t = 1 gives b, alpha included. t is not clamped, so values outside that range
// overshoot.
Colour Mix(const Colour& a, const Colour& b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// White and black are given the colour's own alpha here, so mixing towards them leaves the alpha
// unchanged.
Colour Lighter(const Colour& c, double t) { return Mix(c, {1, 1, 1, c.a}, t); }
Colour Darker(const Colour& c, double t) { return Mix(c, {0, 0, 0, c.a}, t); }
Colour WithAlpha(const Colour& c, double a) { return {c.r, c.g, c.b, a}; }
void Use(cairo_t* cr, const Colour& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

namespace palette {
// These constants are filled by calls to Hex at program start, so a static object in another
// source file must not read them while it is itself being initialised.
const Colour kPaper = Hex("EFDFBC"), kPaperLight = Hex("F8EFDA"), kPaperShade = Hex("D9C296"),
             kPaperEdge = Hex("B8976A");
const Colour kWoodDark = Hex("3E2716"), kWood = Hex("654027"), kWoodLight = Hex("8C5E37"), kWoodDeep = Hex("2A190D");
const Colour kGold = Hex("C9A048"), kGoldLight = Hex("EDD493"), kGoldDark = Hex("86662A");
const Colour kInk = Hex("331D0B"), kInkSoft = Hex("5B4128"), kCream = Hex("DDC6A8"), kSlate = Hex("3A4652");
const Colour kFood = Hex("E0B43A"), kResource = Hex("9A6B45"), kScience = Hex("3D7CC9"), kCulture = Hex("8E4BA8"),
             kStrength = Hex("C23B2E"), kHappy = Hex("F2C230"), kColony = Hex("2E8C86"),
             kCivilAction = Hex("F4EEDC"), kMilitaryAction = Hex("C8412F"), kBlueToken = Hex("3568B5"),
             kYellowToken = Hex("E8B92E");
const Colour kSky = Hex("8FB9DA"), kSkyLight = Hex("DCEAF2"), kGrass = Hex("7FA052"), kGrassDark = Hex("4F6E34");

Colour Player(const std::string& name, bool* known)
{
    static const std::map<std::string, const char*> kColours = {
        {"red", "B8372B"},   {"blue", "2F5E9E"},  {"green", "3E8A3B"}, {"yellow", "D9A726"}, {"orange", "D8742A"},
        {"violet", "7B4B9B"}, {"purple", "7B4B9B"}, {"black", "34302C"}, {"white", "ECE6D8"}, {"grey", "8A8782"},
        {"gray", "8A8782"},  {"pink", "D6799D"},  {"r", "B8372B"},     {"b", "2F5E9E"},      {"g", "3E8A3B"},
        {"y", "D9A726"}};
    auto it = kColours.find(name);
    // Lets a caller tell an unknown name from a real colour, as both return a usable one; null is
    // accepted when that does not matter. Names are matched in lower case as listed.
    if (known) *known = it != kColours.end();
    return it == kColours.end() ? kWood : Hex(it->second);
}

Colour CardKind(const std::string& kind)
{
    static const std::map<std::string, const char*> kKinds = {
        {"Production", "8A6239"}, {"Urban", "6F7F8C"},    {"Unit", "A63A2C"},      {"ExtraTechnology", "3C6EA3"},
        {"Wonder", "7B4F98"},     {"Leader", "4C8740"},   {"Government", "C2772C"}, {"Action", "C9A23B"},
        {"Event", "4F8A4A"},      {"Defence", "4D6E8E"},  {"Tactics", "9C4A2E"},   {"Aggression", "8E2F2A"},
        {"War", "5E1F1C"},        {"Pact", "3A6A9E"},     {"Territory", "3F7A5A"}, {"Special", "8A6A2A"}};
    auto it = kKinds.find(kind);
    return it == kKinds.end() ? kWood : Hex(it->second);
}
}  // namespace palette

// --- the canvas -----------------------------------------------------------------------------------

Canvas::Canvas(int width, int height) : w(width), h(height)
{
    // ARGB32 holds each pixel as one native 32-bit word with alpha on top and colours
    // premultiplied by it; the pixel code below relies on this. A new surface starts fully
    // transparent.
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas()
{
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// Copies the surface into tightly packed R, G, B, A bytes, undoing cairo's premultiplied alpha on
// the way.
std::vector<uint8_t> Canvas::Rgba()
{
    // Pending drawing must reach memory before the pixels are read directly.
    cairo_surface_flush(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    std::vector<uint8_t> out(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by cairo's stride, which may be wider than the picture, while the
        // output has no padding.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        uint8_t* o = &out[size_t(y) * size_t(w) * 4];
        for (int x = 0; x < w; ++x, o += 4) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // Alpha 0 would divide by zero and 255 needs no change. Adding a / 2 rounds to
            // nearest: a stored 64 at alpha 128 gives (16320 + 64) / 128 = 128.
            if (a != 0 && a != 255) {
                r = std::min(255u, (r * 255 + a / 2) / a);
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
            }
            o[0] = uint8_t(r), o[1] = uint8_t(g), o[2] = uint8_t(b), o[3] = uint8_t(a);
        }
    }
    return out;
}

// Stops at the first pixel that is not fully opaque; a canvas with no pixels counts as opaque.
bool Canvas::Opaque()
{
    cairo_surface_flush(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < w; ++x)
            if ((row[x] >> 24) != 255) return false;
    }
    return true;
}

// --- shapes ---------------------------------------------------------------------------------------

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // The radius is held to half the shorter side, or the corner arcs would overlap: a 100 by 20
    // box asked for 15 gets 10.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    // Starting a new sub-path keeps cairo from drawing a line from the current point to the first
    // arc. The straight sides come from cairo_arc, which joins each arc to the end of the last.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void FillLinear(cairo_t* cr, double x0, double y0, double x1, double y1,
                std::initializer_list<std::pair<double, Colour>> stops)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    for (const auto& [at, c] : stops) cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a);
    cairo_set_source(cr, p);
    // The path is preserved so that callers can fill and then stroke the same shape; it stays on
    // the context until something clears it.
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so this one can be dropped at once.
    cairo_pattern_destroy(p);
}

void FillVertical(cairo_t* cr, double y0, double y1, const Colour& top, const Colour& bottom)
{
    FillLinear(cr, 0, y0, 0, y1, {{0, top}, {1, bottom}});
}

void FillShaded(cairo_t* cr, const Colour& colour, double lighter, double darker)
{
    double x0, y0, x1, y1;
    // The gradient runs over the current path's own height, so the path must be built before this
    // call.
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    FillLinear(cr, 0, y0, 0, y1,
               {{0, WithAlpha(Lighter(colour, lighter), colour.a)}, {1, WithAlpha(Darker(colour, darker), colour.a)}});
}

// Beyond r the rest of the path takes the outer colour, because cairo gradients pad by default. An
// outer colour with alpha 0 therefore fades to nothing.
void FillRadial(cairo_t* cr, double cx, double cy, double r, const Colour& inner, const Colour& outer)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

// The line is centred on the path, so half its width falls outside the shape. The path is kept for
// further drawing.
void Stroke(cairo_t* cr, const Colour& c, double width)
{
    Use(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
}

// Outer and inner corners alternate, starting with an outer one straight up when turn is 0. Five
// points make ten corners, 36 degrees apart; turn is in radians.
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn)
{
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double a = turn - M_PI / 2 + M_PI * i / points;
        const double r = i % 2 ? inner : outer;
        if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void Polygon(cairo_t* cr, const std::vector<double>& xy)
{
    cairo_new_sub_path(cr);
    // Coordinates come as x, y pairs. Testing i + 1 leaves out a lone last value and, unlike
    // size() - 1, does not wrap round on an empty list.
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
        if (i == 0) cairo_move_to(cr, xy[i], xy[i + 1]);
        else cairo_line_to(cr, xy[i], xy[i + 1]);
    }
    cairo_close_path(cr);
}

// --- textures -------------------------------------------------------------------------------------

namespace {
double Lattice(int x, int y, uint32_t seed)
{
    // Unsigned: the products wrap, as a hash's must.
    return Unit(seed ^ (uint32_t(x) * 73856093u), uint32_t(y) * 19349663u + 1);
}
// The slope is zero at 0 and 1, so neighbouring noise cells meet without a visible crease. A
// quarter of the way across gives 0.15625.
double Smooth(double t) { return t * t * (3 - 2 * t); }
}  // namespace

// Blends the random values at the four corners of the unit cell around the point. The result lies
// between 0 and 1, and the same point and seed give the same value.
double Noise(double x, double y, uint32_t seed)
{
    // floor, not a plain cast, keeps the cells even below zero: -0.5 belongs to cell -1, with a
    // fraction of 0.5.
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const double fx = Smooth(x - x0), fy = Smooth(y - y0);
    const double a = Lattice(x0, y0, seed), b = Lattice(x0 + 1, y0, seed);
    const double c = Lattice(x0, y0 + 1, seed), d = Lattice(x0 + 1, y0 + 1, seed);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Adds layers of noise, each about twice as fine and half as strong as the one before. Dividing by
// the total weight, 1.75 for three octaves, brings the sum back between 0 and 1. At least one
// octave is needed, or this divides zero by zero.
double Fractal(double x, double y, uint32_t seed, int octaves)
{
    double sum = 0, amplitude = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += Noise(x, y, seed + uint32_t(i) * 101) * amplitude;
        total += amplitude;
        // A step slightly off 2 keeps the lattices of successive layers from lining up.
        x *= 2.03;
        y *= 2.03;
        amplitude *= 0.5;
    }
    return sum / total;
}

namespace {
// Multiplies every drawn pixel's colour inside the rectangle by factor(x, y).
template <typename Factor>
void Modulate(Canvas& c, double x, double y, double w, double h, const Factor& factor)
{
    cairo_surface_flush(c.surface);
    const int stride = cairo_image_surface_get_stride(c.surface);
    uint8_t* data = cairo_image_surface_get_data(c.surface);
    // The rectangle is in canvas pixels, whatever transform the context has, and is cut to the
    // canvas so that no row or pixel outside it is touched.
    const int x0 = std::max(0, int(x)), y0 = std::max(0, int(y));
    const int x1 = std::min(c.w, int(std::ceil(x + w))), y1 = std::min(c.h, int(std::ceil(y + h)));
    for (int py = y0; py < y1; ++py) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(py) * size_t(stride));
        for (int px = x0; px < x1; ++px) {
            const uint32_t p = row[px];
            const uint32_t a = p >> 24;
            if (!a) continue;
            const double k = factor(px, py);
            // A premultiplied channel may not exceed its alpha, so that is the upper limit: 100 at
            // alpha 128, scaled by 1.5, becomes 128 and not 150. Alpha itself is unchanged.
            auto ch = [&](uint32_t v) { return uint32_t(std::clamp(double(v) * k, 0.0, double(a))); };
            row[px] = (a << 24) | (ch((p >> 16) & 0xFF) << 16) | (ch((p >> 8) & 0xFF) << 8) | ch(p & 0xFF);
        }
    }
    // Tells cairo that the pixels were changed behind its back, so later drawing does not use
    // stale data.
    cairo_surface_mark_dirty(c.surface);
}
}  // namespace

void Grain(Canvas& c, double x, double y, double w, double h, double scale, double strength, uint32_t seed)
{
    // The noise is smooth over a quarter of its scale: it is worked out on a
    // grid that fine and blended between the grid's points, which keeps the
    // look and spares most of the work on large pictures.
    const int step = std::clamp(int(scale / 4), 1, 6);
    // This origin must match the one Modulate clips to; otherwise the grid offsets below could
    // turn negative and index outside the grid.
    const int x0 = std::max(0, int(x)), y0 = std::max(0, int(y));
    // The two extra points cover the remainder of the division and the right-hand neighbour. For
    // 100 pixels at step 6 there are 18 columns; pixel 99 falls at 16.5 and blends columns 16 and
    // 17.
    const int cols = (std::min(c.w, int(std::ceil(x + w))) - x0) / step + 2;
    const int rows = (std::min(c.h, int(std::ceil(y + h))) - y0) / step + 2;
    if (cols < 2 || rows < 2) return;
    std::vector<float> grid(size_t(cols) * size_t(rows));
    for (int gy = 0; gy < rows; ++gy)
        for (int gx = 0; gx < cols; ++gx) {
            const double n = Fractal(double(x0 + gx * step) / scale, double(y0 + gy * step) / scale, seed, 3);
            // Noise of 0 to 1 becomes a factor from 1 - strength to 1 + strength, so the average
            // brightness stays about the same.
            grid[size_t(gy) * size_t(cols) + size_t(gx)] = float(1 + strength * (n - 0.5) * 2);
        }
    const float inv = 1.0f / float(step);
    Modulate(c, x, y, w, h, [&](int px, int py) {
        const float fx = float(px - x0) * inv, fy = float(py - y0) * inv;
        // The limit keeps gx + 1 and gy + 1 inside the grid even if float rounding lifts the last
        // pixel.
        const int gx = std::min(int(fx), cols - 2), gy = std::min(int(fy), rows - 2);
        const float tx = fx - float(gx), ty = fy - float(gy);
        const float* r0 = &grid[size_t(gy) * size_t(cols) + size_t(gx)];
        const float* r1 = r0 + cols;
        return double((r0[0] + (r0[1] - r0[0]) * tx) * (1 - ty) + (r1[0] + (r1[1] - r1[0]) * tx) * ty);
    });
}

// The streaks change fast with y and slowly with x, so the grain runs across the picture. The
// factor stays within 0.9 times strength of 1: 0.6 from the streaks and 0.3 from the fine noise.
void WoodGrain(Canvas& c, double x, double y, double w, double h, double strength, uint32_t seed)
{
    Modulate(c, x, y, w, h, [&](int px, int py) {
        // The warp is 0 to 6 and counts four times below, shifting a streak by up to 24 rows so
        // that the lines wander.
        const double warp = Fractal(px / 90.0, py / 30.0, seed, 2) * 6;
        const double streak = 0.5 + 0.5 * std::sin((py + warp * 4) * 0.55 + Noise(px / 40.0, py / 6.0, seed + 7) * 3);
        const double fine = Noise(px / 3.0, py / 1.2, seed + 13);
        return 1 + strength * ((streak - 0.5) * 1.2 + (fine - 0.5) * 0.6);
    });
}

// --- shadows --------------------------------------------------------------------------------------

namespace {
// Three box blurs of an 8-bit alpha surface, in place.
void BlurAlpha(cairo_surface_t* s, int radius)
{
    if (radius < 1) return;
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    uint8_t* data = cairo_image_surface_get_data(s);
    std::vector<int> line(size_t(std::max(w, h)));
    std::vector<uint8_t> out(size_t(std::max(w, h)));
    // Repeated box blurs come close to a Gaussian. Each pass spreads the shape by radius, so three
    // reach 3 * radius, which Shadow allows for.
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            uint8_t* row = data + size_t(y) * size_t(stride);
            int sum = 0;
            // Reads beyond the edge repeat the edge pixel, so the window holds 2 * radius + 1
            // values throughout.
            for (int x = -radius; x <= radius; ++x) sum += row[std::clamp(x, 0, w - 1)];
            for (int x = 0; x < w; ++x) {
                out[size_t(x)] = uint8_t(sum / (2 * radius + 1));
                // The window slides by adding the pixel that enters and taking off the one that
                // leaves, so the cost does not grow with the radius. Results go to a separate
                // buffer because the old values are still needed here.
                sum += row[std::clamp(x + radius + 1, 0, w - 1)] - row[std::clamp(x - radius, 0, w - 1)];
            }
            std::memcpy(row, out.data(), size_t(w));
        }
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int y = -radius; y <= radius; ++y) sum += data[size_t(std::clamp(y, 0, h - 1)) * stride + x];
            for (int y = 0; y < h; ++y) {
                out[size_t(y)] = uint8_t(sum / (2 * radius + 1));
                sum += data[size_t(std::clamp(y + radius + 1, 0, h - 1)) * stride + x] -
                       data[size_t(std::clamp(y - radius, 0, h - 1)) * stride + x];
            }
            for (int y = 0; y < h; ++y) data[size_t(y) * stride + x] = out[size_t(y)];
        }
    }
    cairo_surface_mark_dirty(s);
}
}  // namespace

// Draws the blurred shape in the given colour, moved by dx and dy. The shape function is called
// twice, first to measure and then to draw, so it must build the same path each time.
void Shadow(Canvas& c, const std::function<void(cairo_t*)>& shape, double dx, double dy, double radius,
            const Colour& colour)
{
    // Only the shape's box and the blur's reach around it are blurred.
    const int r = int(std::lround(radius / 2));
    double ex0 = 0, ey0 = 0, ex1 = 0, ey1 = 0;
    {
        // A one-pixel surface is enough for measuring, since cairo's fill extents ignore the
        // surface's size.
        cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        cairo_t* m = cairo_create(probe);
        cairo_translate(m, dx, dy);
        shape(m);
        // Extents are reported in user space; with the transform reset they come out in canvas
        // pixels, with dx and dy included.
        cairo_identity_matrix(m);
        cairo_fill_extents(m, &ex0, &ey0, &ex1, &ey1);
        cairo_destroy(m);
        cairo_surface_destroy(probe);
    }
    // With radius 10, r is 5 and the reach 17: 15 for the three blurs and 2 to spare.
    const int reach = 3 * r + 2;
    const int x0 = std::max(0, int(std::floor(ex0)) - reach), y0 = std::max(0, int(std::floor(ey0)) - reach);
    const int x1 = std::min(c.w, int(std::ceil(ex1)) + reach), y1 = std::min(c.h, int(std::ceil(ey1)) + reach);
    if (x1 <= x0 || y1 <= y0) return;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, x1 - x0, y1 - y0);
    cairo_t* m = cairo_create(mask);
    // Moves the drawing so that the box's corner lies at the mask's origin; the same x0 and y0 put
    // it back when the mask is painted.
    cairo_translate(m, dx - x0, dy - y0);
    cairo_set_source_rgba(m, 1, 1, 1, 1);
    shape(m);
    cairo_fill(m);
    cairo_destroy(m);
    BlurAlpha(mask, r);
    cairo_save(c.cr);
    Use(c.cr, colour);
    cairo_mask_surface(c.cr, mask, x0, y0);
    cairo_restore(c.cr);
    cairo_surface_destroy(mask);
}

// --- fonts ----------------------------------------------------------------------------------------

namespace {
// Shared by all threads without a lock, so it must be set before any thread asks for a font. Faces
// already cached are not loaded again when it changes.
std::string g_fontFolder;

// The faces of one thread: FreeType libraries are not shared between threads.
struct Faces {
    FT_Library library = nullptr;
    std::map<std::string, cairo_font_face_t*> faces;
    // Each cairo face draws through its FreeType face, so these must live at least as long.
    std::vector<FT_Face> ftFaces;
    ~Faces()
    {
        for (auto& [name, face] : faces)
            if (face) cairo_font_face_destroy(face);
        faces.clear();
        // cairo may keep its faces in its cache; the FreeType faces stay with them.
    }
};
thread_local std::unique_ptr<Faces> t_faces;
}  // namespace

void SetFontFolder(const std::string& folder) { g_fontFolder = folder; }

// The cache of the calling thread owns the face: callers must not destroy it or hand it to another
// thread. Null means that the font could not be loaded.
cairo_font_face_t* Font(const std::string& file)
{
    if (!t_faces) t_faces = std::make_unique<Faces>();
    Faces& f = *t_faces;
    auto it = f.faces.find(file);
    if (it != f.faces.end()) return it->second;
    cairo_font_face_t* face = nullptr;
    if (!f.library) FT_Init_FreeType(&f.library);
    FT_Face ft = nullptr;
    if (f.library && FT_New_Face(f.library, (g_fontFolder + "/" + file).c_str(), 0, &ft) == 0) {
        face = cairo_ft_font_face_create_for_ft_face(ft, FT_LOAD_NO_HINTING);
        f.ftFaces.push_back(ft);
    }
    // A failure is stored as null too, so a missing file is tried once per thread and not at each
    // text drawn.
    f.faces[file] = face;
    return face;
}

namespace {
bool SelectFont(cairo_t* cr, const std::string& font, double size)
{
    cairo_font_face_t* face = Font(font);
    if (!face) return false;
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    // Without hinting, glyphs and their measures grow in proportion to the size, which FitText
    // relies on.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    return true;
}
}  // namespace

void TextBox(cairo_t* cr, const std::string& text, const std::string& font, double size, double& w, double& h)
{
    w = h = 0;
    if (!SelectFont(cr, font, size)) return;
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // This is the size of the ink, not the advance, so spaces at the ends do not count. Both stay
    // 0 when the font is missing.
    w = e.width;
    h = e.height;
}

double FitText(cairo_t* cr, const std::string& text, const std::string& font, double maxWidth, double maxHeight,
               double maxSize)
{
    double w = 0, h = 0;
    // Measured once at size 100 and scaled. Text 250 by 70 in a box of 100 by 35 with a maximum of
    // 60 gives the smallest of 60, 40 and 50, so 40.
    TextBox(cr, text, font, 100, w, h);
    if (w <= 0 || h <= 0) return maxSize;
    return std::min({maxSize, 100 * maxWidth / w, 100 * maxHeight / h});
}

void DrawText(cairo_t* cr, const std::string& text, const std::string& font, double size, double cx, double cy,
              const Colour& fill, const Colour& outline, double outlineWidth)
{
    if (text.empty() || !SelectFont(cr, font, size)) return;
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_save(cr);
    // Drops any path the caller left, which would otherwise be filled with the text; cairo_save
    // does not keep the path.
    cairo_new_path(cr);
    // Taking off the bearings centres the ink itself on the point. With width 40, bearing 3 and cx
    // 100, the pen starts at 77 and the ink runs from 80 to 120.
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_text_path(cr, text.c_str());
    if (outlineWidth > 0) {
        Use(cr, outline);
        // The stroke is centred on the glyph's edge and the fill then covers its inner half, so
        // twice the width leaves outlineWidth showing. The outline must therefore be drawn first.
        cairo_set_line_width(cr, outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    Use(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

// --- kinds ----------------------------------------------------------------------------------------

namespace {
std::map<std::string, KindInfo>& Kinds()
{
    // Built on first use, so it is ready whenever the first registration comes. Nothing locks it,
    // so registering must be over before other threads look kinds up.
    static std::map<std::string, KindInfo> kinds;
    return kinds;
}
}  // namespace

// A name registered again replaces the earlier entry.
void RegisterKind(const std::string& name, KindInfo info) { Kinds()[name] = std::move(info); }

// The pointer stays valid as more kinds are added, since a map does not move its entries. An
// unknown name gives null.
const KindInfo* FindKind(const std::string& name)
{
    auto it = Kinds().find(name);
    return it == Kinds().end() ? nullptr : &it->second;
}

std::vector<std::string> KindNames()
{
    std::vector<std::string> names;
    for (const auto& [name, info] : Kinds()) names.push_back(name);
    return names;
}

void RegisterAllKinds()
{
    static std::once_flag once;
    // Several threads may call this: one registers, and the others wait until it has finished.
    std::call_once(once, [] {
        RegisterFrameKinds();
        RegisterTokenKinds();
        RegisterCardKinds();
        RegisterPeopleKinds();
        RegisterSceneryKinds();
        RegisterWordKinds();
        RegisterOlderKinds();
    });
}

}  // namespace art
