// Makes the placeholder art the program loads until real art exists: one
// image per line of a manifest, each plainly a placeholder (a crossed panel
// in a colour taken from its name, with its name small in a corner), written
// below an output folder at the image's own path. The output depends only on
// the manifest. Labels stay quiet so that a table of placeholders can still
// be read: the game's own texts are drawn over them.
//
// Manifest lines: <path> <kind> <width> <height> [layer ...]
//   image   a panel with its name small in the lower left corner (JPEG
//           when the path ends in .jpg)
//   backdrop  a ground or sky: a vertical gradient of its colour, no label
//           (a colour word in the name, "red" .. "yellow", picks the colour)
//   words   the name's words in large letters on transparency (pictures
//           that are text, such as captions)
//   frame9  nine-patch frame: corners, edges and centre in three colours,
//           split at thirds of the width and of the height
//   frame3  three-patch bar: end caps and middle in two colours, split at
//           thirds of the width
//   token   a disc on a transparent background
//   card    a card frame: border, inner panel, label
//   digit   the digit (and minus sign) the name ends in, on transparency
//   psd     a layered RGB document; each layer is name:x:y:w:h[:hidden].
//           Layers named by a number are landscape bands (sky "6", ground
//           "0"-"4", foreground "5"), "shadow..." layers a soft dark ellipse,
//           "img"/"base"/"..._img" a plain background, "pictogram" a small
//           building with the file's name; any other a quietly labelled panel
//   band    a card frame part: a flat colour with a border and a small
//           label in its lower right corner, so that most of it is one
//           colour (faces are checked by their pixels)
//   initials  a portrait stand-in: the initials of the name's words on a
//           coloured disc
// '#' starts a comment.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/imagegen/Font5x7.h"
#include "tools/imagegen/ImageFiles.h"
#include "tools/imagegen/PsdWriter.h"

namespace fs = std::filesystem;

namespace {

struct Rgba {
    uint8_t r, g, b, a;
};

class Canvas {
public:
    Canvas(int w, int h, Rgba fill) : width(w), height(h), px(size_t(w) * h * 4)
    {
        Fill(0, 0, w, h, fill);
    }
    void Set(int x, int y, Rgba c)
    {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        uint8_t* p = &px[(size_t(y) * width + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
    void Fill(int x0, int y0, int w, int h, Rgba c)
    {
        for (int y = std::max(0, y0); y < std::min(height, y0 + h); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x0 + w); ++x) Set(x, y, c);
    }
    void Border(int x0, int y0, int w, int h, int t, Rgba c)
    {
        Fill(x0, y0, w, t, c);
        Fill(x0, y0 + h - t, w, t, c);
        Fill(x0, y0, t, h, c);
        Fill(x0 + w - t, y0, t, h, c);
    }
    void Cross(int x0, int y0, int w, int h, Rgba c)
    {
        int n = std::max(w, h);
        for (int i = 0; i < n; ++i) {
            int x = x0 + i * w / n, y = y0 + i * h / n;
            Set(x, y, c);
            Set(x0 + w - 1 - i * w / n, y, c);
        }
    }
    // Text centred in the rectangle, as large as fits (at least one pixel a dot).
    void Label(int x0, int y0, int w, int h, const std::string& text, Rgba c)
    {
        if (text.empty()) return;
        int cols = int(text.size()) * 6 - 1;
        int scale = std::max(1, std::min((w - 4) / cols, (h - 4) / 7));
        scale = std::min(scale, 16);
        int tw = cols * scale, th = 7 * scale;
        int x = x0 + (w - tw) / 2, y = y0 + (h - th) / 2;
        for (char ch : text) {
            if (const imagegen::Glyph* g = imagegen::FindGlyph(ch))
                for (int r = 0; r < 7; ++r)
                    for (int k = 0; k < 5; ++k)
                        if (g->rows[r][k] == '#') Fill(x + k * scale, y + r * scale, scale, scale, c);
            x += 6 * scale;
        }
    }
    // Text at a fixed dot size from its left, top corner.
    void Text(int x, int y, const std::string& text, int scale, Rgba c)
    {
        for (char ch : text) {
            if (const imagegen::Glyph* g = imagegen::FindGlyph(ch))
                for (int r = 0; r < 7; ++r)
                    for (int k = 0; k < 5; ++k)
                        if (g->rows[r][k] == '#') Fill(x + k * scale, y + r * scale, scale, scale, c);
            x += 6 * scale;
        }
    }
    // The name small in the lower left corner: about a twentieth of the
    // image's height, never more than three pixels a dot, cut at the width.
    void QuietLabel(const std::string& text, Rgba c)
    {
        if (text.empty()) return;
        const int scale = std::clamp(std::min(width, height) / 140, 1, 3);
        const int margin = std::max(2, std::min(width, height) / 40);
        const int fit = std::max(1, (width - 2 * margin + scale) / (6 * scale));
        Text(margin, height - margin - 7 * scale, text.substr(0, size_t(fit)), scale, c);
    }
    void Disc(int cx, int cy, int radius, Rgba c)
    {
        for (int y = cy - radius; y <= cy + radius; ++y)
            for (int x = cx - radius; x <= cx + radius; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius) Set(x, y, c);
    }

    int width, height;
    std::vector<uint8_t> px;
};

uint32_t Hash(const std::string& s)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// A mid-bright colour picked by the name.
Rgba ColorOf(const std::string& name)
{
    uint32_t h = Hash(name);
    return {uint8_t(80 + (h & 0x7F)), uint8_t(80 + ((h >> 8) & 0x7F)), uint8_t(80 + ((h >> 16) & 0x7F)), 255};
}

Rgba Darker(Rgba c) { return {uint8_t(c.r / 3), uint8_t(c.g / 3), uint8_t(c.b / 3), c.a}; }

Rgba Mix(Rgba a, Rgba b, int percentOfB)
{
    auto m = [percentOfB](uint8_t x, uint8_t y) { return uint8_t((x * (100 - percentOfB) + y * percentOfB) / 100); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

const Rgba kWhite = {255, 255, 255, 255};

// A player colour named in the path ("bottom_green", "red.psd"), else none.
bool ColourWordOf(const std::string& path, Rgba& out)
{
    struct Word {
        const char* name;
        Rgba colour;
    };
    static const Word words[] = {{"red", {176, 70, 60, 255}},
                                 {"blue", {70, 100, 170, 255}},
                                 {"green", {80, 150, 80, 255}},
                                 {"yellow", {200, 170, 60, 255}}};
    const std::string stem = fs::path(path).stem().string();
    for (const Word& w : words) {
        const std::string n = w.name;
        const size_t at = stem.find(n);
        if (at != std::string::npos && (at + n.size() == stem.size() || stem[at + n.size()] == '_') &&
            (at == 0 || stem[at - 1] == '_')) {
            out = w.colour;
            return true;
        }
    }
    return false;
}

std::string Stem(const std::string& path)
{
    std::string name = fs::path(path).stem().string();
    return name;
}

// The parts of a nine- and three-patch image: the same colours everywhere,
// so that slicing is easy to see and to test.
const Rgba kCorner = {200, 60, 60, 255}, kEdge = {60, 170, 60, 255}, kCentre = {60, 90, 200, 255};

Canvas Panel(int w, int h, const std::string& path, const std::string& label)
{
    Rgba c = ColorOf(path);
    Canvas canvas(w, h, c);
    canvas.Cross(0, 0, w, h, Mix(c, Darker(c), 35));
    canvas.Border(0, 0, w, h, std::max(1, std::min(w, h) / 32), Darker(c));
    canvas.QuietLabel(label, Mix(c, kWhite, 55));
    return canvas;
}

// A ground or sky: lighter at the top, darker at the bottom, unlabelled.
Canvas Backdrop(int w, int h, const std::string& path)
{
    Rgba c;
    if (!ColourWordOf(path, c)) c = ColorOf(path);
    Canvas canvas(w, h, c);
    for (int y = 0; y < h; ++y) canvas.Fill(0, y, w, 1, Mix(Mix(c, kWhite, 25), Darker(c), 40 * y / std::max(1, h)));
    return canvas;
}

// Pictures that are words: the words large, centred, dark-edged.
Canvas Words(int w, int h, const std::string& path)
{
    Canvas canvas(w, h, {0, 0, 0, 0});
    // "FirstTurn" and "first_turn" both read "FIRST TURN".
    std::string text;
    for (char ch : Stem(path)) {
        if (ch >= 'A' && ch <= 'Z' && !text.empty() && text.back() != ' ') text += ' ';
        text += ch == '_' ? ' ' : ch;
    }
    for (int dy = -2; dy <= 2; dy += 2)
        for (int dx = -2; dx <= 2; dx += 2)
            if (dx || dy) canvas.Label(dx, dy, w, h, text, {40, 30, 20, 255});
    canvas.Label(0, 0, w, h, text, {250, 240, 210, 255});
    return canvas;
}

// The layers of a layered placeholder (see the kinds above).
bool IsNumber(const std::string& s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

bool EndsWith(const std::string& s, const std::string& end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

Canvas LandscapeBand(int w, int h, const std::string& path, int band)
{
    static const Rgba kBands[] = {{120, 150, 80, 255}, {130, 155, 85, 255}, {140, 160, 90, 255},
                                  {150, 165, 95, 255}, {160, 170, 105, 255}};
    Rgba tint;
    const bool tinted = ColourWordOf(path, tint);
    Rgba c = band == 6 ? Rgba{150, 190, 225, 255} : band == 5 ? Rgba{95, 125, 65, 255} : kBands[std::clamp(band, 0, 4)];
    if (tinted && band != 6) c = Mix(c, tint, 20);
    Canvas canvas(w, h, c);
    // A darker brow at the top of each band, so that the bands read as hills.
    if (band != 6) canvas.Fill(0, 0, w, std::max(2, h / 40), Darker(Mix(c, kWhite, 40)));
    return canvas;
}

Canvas Shadow(int w, int h)
{
    Canvas canvas(w, h, {0, 0, 0, 0});
    const double rx = w / 2.0, ry = h / 2.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x + 0.5 - rx) / rx, dy = (y + 0.5 - ry) / ry, d = dx * dx + dy * dy;
            if (d < 1) canvas.Set(x, y, {20, 20, 20, uint8_t(110 * (1 - d))});
        }
    return canvas;
}

// A small building: a body and a roof in the name's colour, the name small on the body.
Canvas Pictogram(int w, int h, const std::string& name)
{
    Canvas canvas(w, h, {0, 0, 0, 0});
    const Rgba c = ColorOf(name);
    const int bodyTop = h * 2 / 5, left = w / 8, right = w - w / 8;
    canvas.Fill(left, bodyTop, right - left, h - bodyTop, c);
    canvas.Border(left, bodyTop, right - left, h - bodyTop, std::max(1, w / 60), Darker(c));
    for (int y = h / 10; y < bodyTop; ++y) {
        const int half = (right - left) / 2 * (y - h / 10) / std::max(1, bodyTop - h / 10) + w / 40;
        canvas.Fill(w / 2 - half, y, 2 * half, 1, Darker(Mix(c, kWhite, 30)));
    }
    canvas.Fill(w / 2 - w / 14, h - h / 4, w / 7, h / 4, Darker(c));
    const int scale = std::clamp((right - left) / 90, 1, 3);
    std::string text = name.substr(0, size_t(std::max(1, (right - left - 4) / (6 * scale))));
    canvas.Text(left + 4, bodyTop + 6, text, scale, Mix(c, kWhite, 70));
    return canvas;
}

Canvas Layer(const std::string& path, const std::string& name, int w, int h)
{
    if (IsNumber(name)) return LandscapeBand(w, h, path, std::atoi(name.c_str()));
    if (name.rfind("shadow", 0) == 0) return Shadow(w, h);
    if (name == "pictogram") return Pictogram(w, h, Stem(path));
    if (name == "img" || name == "base" || EndsWith(name, "_img")) {
        const Rgba c = ColorOf(path + "#" + name);
        Canvas canvas(w, h, Mix(c, kWhite, 15));
        canvas.Border(0, 0, w, h, std::max(1, std::min(w, h) / 64), Mix(c, Darker(c), 40));
        return canvas;
    }
    return Panel(w, h, path + "#" + name, name);
}

Canvas Frame9(int w, int h)
{
    Canvas c(w, h, kCentre);
    int x1 = w / 3, x2 = w - w / 3, y1 = h / 3, y2 = h - h / 3;
    c.Fill(x1, 0, x2 - x1, y1, kEdge);
    c.Fill(x1, y2, x2 - x1, h - y2, kEdge);
    c.Fill(0, y1, x1, y2 - y1, kEdge);
    c.Fill(x2, y1, w - x2, y2 - y1, kEdge);
    c.Fill(0, 0, x1, y1, kCorner);
    c.Fill(x2, 0, w - x2, y1, kCorner);
    c.Fill(0, y2, x1, h - y2, kCorner);
    c.Fill(x2, y2, w - x2, h - y2, kCorner);
    return c;
}

Canvas Frame3(int w, int h)
{
    Canvas c(w, h, kCentre);
    c.Fill(0, 0, w / 3, h, kCorner);
    c.Fill(w - w / 3, 0, w / 3, h, kCorner);
    return c;
}

Canvas Token(int w, int h, const std::string& path)
{
    Canvas c(w, h, {0, 0, 0, 0});
    int r = std::min(w, h) / 2 - 1;
    c.Disc(w / 2, h / 2, r, Darker(ColorOf(path)));
    c.Disc(w / 2, h / 2, r * 5 / 6, ColorOf(path));
    return c;
}

Canvas Card(int w, int h, const std::string& path)
{
    Rgba c = ColorOf(path);
    Canvas canvas(w, h, Darker(c));
    int border = std::max(2, std::min(w, h) / 20);
    canvas.Fill(border, border, w - 2 * border, h - 2 * border, {235, 225, 200, 255});
    canvas.Fill(border * 2, border * 2, w - 4 * border, h / 3, c);
    canvas.Text(border * 2, h - border * 2 - 7 * std::clamp(w / 140, 1, 3), Stem(path), std::clamp(w / 140, 1, 3),
                Mix(c, Darker(c), 50));
    return canvas;
}

Canvas Digit(int w, int h, const std::string& path)
{
    std::string stem = Stem(path);
    bool minus = stem.size() > 6 && stem.compare(stem.size() - 6, 6, "_minus") == 0;
    if (minus) stem.resize(stem.size() - 6);
    std::string text(1, stem.empty() ? '?' : stem.back());
    if (minus) text = "-" + text;
    Canvas c(w, h, {0, 0, 0, 0});
    c.Label(0, 0, w, h, text, minus ? Rgba{200, 30, 30, 255} : Rgba{40, 30, 20, 255});
    return c;
}

// The label at one dot a pixel (two when there is room), in the corner.
Canvas Band(int w, int h, const std::string& path)
{
    Rgba c = ColorOf(path);
    Canvas canvas(w, h, c);
    canvas.Border(0, 0, w, h, std::max(1, std::min(w, h) / 24), Darker(c));
    std::string text = Stem(path);
    int scale = w >= 400 ? 2 : 1;
    int tw = (int(text.size()) * 6 - 1) * scale, th = 7 * scale;
    int x = std::max(0, w - tw - 4), y = std::max(0, h - th - 4);
    for (char ch : text) {
        if (const imagegen::Glyph* g = imagegen::FindGlyph(ch))
            for (int r = 0; r < 7; ++r)
                for (int k = 0; k < 5; ++k)
                    if (g->rows[r][k] == '#') canvas.Fill(x + k * scale, y + r * scale, scale, scale, {255, 255, 255, 255});
        x += 6 * scale;
    }
    return canvas;
}

Canvas Initials(int w, int h, const std::string& path)
{
    std::string stem = Stem(path), text;
    bool start = true;
    for (char ch : stem) {
        if (ch == '_') start = true;
        else if (start && text.size() < 3) text += ch, start = false;
        else start = false;
    }
    Canvas c(w, h, {0, 0, 0, 0});
    int r = std::min(w, h) / 2 - 1;
    c.Disc(w / 2, h / 2, r, Darker(ColorOf(stem)));
    c.Disc(w / 2, h / 2, r * 9 / 10, ColorOf(stem));
    c.Label(w / 6, h / 4, w * 2 / 3, h / 2, text, {255, 255, 255, 255});
    return c;
}

bool WritePng(const std::string& path, const Canvas& c)
{
    imagegen::PngLayout layout;
    layout.width = c.width;
    layout.height = c.height;
    layout.colorType = PNG_COLOR_TYPE_RGBA;
    layout.rows = c.px;
    return imagegen::WritePngFile(path, layout);
}

bool WriteJpeg(const std::string& path, const Canvas& c)
{
    std::vector<uint8_t> rgb(size_t(c.width) * c.height * 3);
    for (size_t i = 0; i < size_t(c.width) * c.height; ++i) std::memcpy(&rgb[i * 3], &c.px[i * 4], 3);
    return imagegen::WriteJpegFile(path, c.width, c.height, 3, rgb, 85);
}

bool WritePsdFile(const std::string& path, int w, int h, const std::vector<std::string>& layerSpecs)
{
    std::vector<psdgen::Layer> layers;
    for (const std::string& layout : layerSpecs) {
        std::vector<std::string> parts;
        std::stringstream ss(layout);
        for (std::string part; std::getline(ss, part, ':');) parts.push_back(part);
        if (parts.size() < 5) {
            std::fprintf(stderr, "imagegen: %s: bad layer '%s'\n", path.c_str(), layout.c_str());
            return false;
        }
        psdgen::Layer l;
        l.name = parts[0];
        l.left = std::atoi(parts[1].c_str());
        l.top = std::atoi(parts[2].c_str());
        l.width = std::atoi(parts[3].c_str());
        l.height = std::atoi(parts[4].c_str());
        l.hidden = parts.size() > 5 && parts[5] == "hidden";
        l.packBits = true;
        l.rgba = Layer(path, l.name, l.width, l.height).px;
        layers.push_back(l);
    }
    std::vector<uint8_t> bytes = psdgen::WritePsd(w, h, layers);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

bool Generate(const std::string& outDir, const std::string& path, const std::string& kind, int w, int h,
              const std::vector<std::string>& extra)
{
    fs::path target = fs::path(outDir) / path;
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    std::string file = target.string();
    if (kind == "psd") return WritePsdFile(file, w, h, extra);
    Canvas c = kind == "frame9" ? Frame9(w, h)
               : kind == "frame3" ? Frame3(w, h)
               : kind == "token"  ? Token(w, h, path)
               : kind == "card"   ? Card(w, h, path)
               : kind == "digit"  ? Digit(w, h, path)
               : kind == "band"   ? Band(w, h, path)
               : kind == "initials" ? Initials(w, h, path)
               : kind == "backdrop" ? Backdrop(w, h, path)
               : kind == "words"  ? Words(w, h, path)
                                  : Panel(w, h, path, Stem(path));
    std::string ext = target.extension().string();
    if (ext == ".jpg" || ext == ".jpeg") return WriteJpeg(file, c);
    return WritePng(file, c);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: imagegen <manifest> <output folder> [stamp file]\n");
        return 2;
    }
    std::ifstream manifest(argv[1]);
    if (!manifest) {
        std::fprintf(stderr, "imagegen: cannot read %s\n", argv[1]);
        return 1;
    }
    int lineNumber = 0, made = 0, failed = 0;
    for (std::string line; std::getline(manifest, line);) {
        ++lineNumber;
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::stringstream ss(line);
        std::string path, kind;
        int w = 0, h = 0;
        if (!(ss >> path)) continue;
        if (!(ss >> kind >> w >> h) || w <= 0 || h <= 0 || w > 4096 || h > 4096 || path.find("..") != std::string::npos ||
            path[0] == '/') {
            std::fprintf(stderr, "imagegen: %s:%d: bad line\n", argv[1], lineNumber);
            ++failed;
            continue;
        }
        std::vector<std::string> extra;
        for (std::string e; ss >> e;) extra.push_back(e);
        if (Generate(argv[2], path, kind, w, h, extra)) ++made;
        else ++failed;
    }
    if (failed) {
        std::fprintf(stderr, "imagegen: %d entries failed\n", failed);
        return 1;
    }
    if (argc > 3) std::ofstream(argv[3]) << made << " placeholder images\n";
    return 0;
}
