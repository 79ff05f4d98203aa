// fontgen <font file> <pixel size> <characters> <descriptor.fnt> [outline pixels]
//
// Renders the characters (UTF-8) of the font at the pixel size, packs them
// in rows onto one page, and writes the page as "<descriptor name>_0.png"
// beside the descriptor: white pixels whose alpha is the coverage. With an
// outline, each glyph is ringed by that many pixels of near-black: the text
// colour tints the white, the ring stays dark, so light numbers stay legible
// on light panels and dark ones on dark panels. The
// descriptor is the XML form of the BMFont format. The output depends only
// on the inputs, so the build can make it again at any time.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "tools/imagegen/ImageFiles.h"

namespace {

constexpr int kSpacing = 2;  // empty pixels between glyphs and around the page
constexpr int kPageWidth = 512;

struct GlyphImage {
    uint32_t codePoint = 0;
    int width = 0, height = 0;
    int left = 0, top = 0, advance = 0;
    int x = 0, y = 0;
    std::vector<uint8_t> coverage;
    std::vector<uint8_t> ring;  // the outline's coverage, when there is one
};

constexpr int kRingShade = 28;  // of 255: the outline's grey before the text colour tints it

// Grows the glyph by r pixels on each side; the ring is the letter widened by
// a disc of radius r, its edge smoothed over one pixel.
void AddOutline(GlyphImage& g, int r)
{
    const int w = g.width + 2 * r, h = g.height + 2 * r;
    std::vector<uint8_t> fill(size_t(w) * size_t(h), 0), ring(size_t(w) * size_t(h), 0);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            fill[size_t(y + r) * size_t(w) + size_t(x + r)] = g.coverage[size_t(y) * size_t(g.width) + size_t(x)];
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float best = 0;
            for (int dy = -r - 1; dy <= r + 1; ++dy)
                for (int dx = -r - 1; dx <= r + 1; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                    const uint8_t c = fill[size_t(sy) * size_t(w) + size_t(sx)];
                    if (c == 0) continue;
                    const float d = std::sqrt(float(dx * dx + dy * dy));
                    const float reach = std::clamp(float(r) + 0.5f - d, 0.0f, 1.0f);
                    best = std::max(best, reach * float(c));
                }
            ring[size_t(y) * size_t(w) + size_t(x)] = uint8_t(std::lround(best));
        }
    g.coverage = std::move(fill);
    g.ring = std::move(ring);
    g.width = w;
    g.height = h;
    g.left -= r;
    g.top += r;
    g.advance += r;  // so that one letter's ring does not cut into the next
}

std::vector<uint32_t> DecodeUtf8(const std::string& text)
{
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        uint8_t lead = uint8_t(text[i]);
        int count = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
        uint32_t cp = count == 1 ? lead : count == 2 ? lead & 0x1F : count == 3 ? lead & 0x0F : lead & 0x07;
        for (int k = 1; k < count && i + size_t(k) < text.size(); ++k) cp = (cp << 6) | (uint8_t(text[i + size_t(k)]) & 0x3F);
        out.push_back(cp);
        i += size_t(count);
    }
    return out;
}

int NextPowerOfTwo(int v)
{
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: fontgen <font file> <pixel size> <characters> <descriptor.fnt> [outline pixels]\n");
        return 2;
    }
    const int outline = argc == 6 ? std::atoi(argv[5]) : 0;
    if (outline < 0 || outline > 32) {
        std::fprintf(stderr, "fontgen: the outline is 0 to 32 pixels\n");
        return 2;
    }
    const std::string fontPath = argv[1];
    const int size = std::atoi(argv[2]);
    const std::vector<uint32_t> characters = DecodeUtf8(argv[3]);
    const std::string descriptor = argv[4];
    if (size <= 0 || characters.empty()) {
        std::fprintf(stderr, "fontgen: a positive size and at least one character are needed\n");
        return 2;
    }

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, fontPath.c_str(), 0, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(size)) != 0) {
        std::fprintf(stderr, "fontgen: cannot open %s\n", fontPath.c_str());
        return 1;
    }
    const int base = int(face->size->metrics.ascender >> 6);
    const int lineHeight = int(face->size->metrics.height >> 6);

    std::vector<GlyphImage> glyphs;
    for (uint32_t cp : characters) {
        FT_UInt index = FT_Get_Char_Index(face, cp);
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 ||
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
            std::fprintf(stderr, "fontgen: %s has no glyph for U+%04X\n", fontPath.c_str(), cp);
            return 1;
        }
        const FT_GlyphSlot slot = face->glyph;
        GlyphImage g;
        g.codePoint = cp;
        g.width = int(slot->bitmap.width);
        g.height = int(slot->bitmap.rows);
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.advance = int(slot->advance.x >> 6);
        const int pitch = std::abs(slot->bitmap.pitch);
        g.coverage.resize(size_t(g.width) * size_t(g.height));
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                g.coverage[size_t(y) * size_t(g.width) + size_t(x)] = slot->bitmap.buffer[y * pitch + x];
        if (outline > 0 && g.width > 0 && g.height > 0) AddOutline(g, outline);
        glyphs.push_back(std::move(g));
    }

    // Rows from the top, left to right.
    int x = kSpacing, y = kSpacing, rowHeight = 0;
    for (GlyphImage& g : glyphs) {
        if (x + g.width + kSpacing > kPageWidth) {
            x = kSpacing;
            y += rowHeight + kSpacing;
            rowHeight = 0;
        }
        g.x = x;
        g.y = y;
        x += g.width + kSpacing;
        rowHeight = std::max(rowHeight, g.height);
    }
    const int pageHeight = NextPowerOfTwo(y + rowHeight + kSpacing);
    std::vector<uint8_t> page(size_t(kPageWidth) * size_t(pageHeight) * 4, 0);
    for (const GlyphImage& g : glyphs)
        for (int gy = 0; gy < g.height; ++gy)
            for (int gx = 0; gx < g.width; ++gx) {
                uint8_t* p = &page[(size_t(g.y + gy) * kPageWidth + size_t(g.x + gx)) * 4];
                const size_t at = size_t(gy) * size_t(g.width) + size_t(gx);
                const int fill = g.coverage[at];
                const int alpha = g.ring.empty() ? fill : std::max(fill, int(g.ring[at]));
                // Straight alpha: white where the letter is, the ring's dark around it.
                const int shade = alpha > 0 ? (fill * 255 + (alpha - fill) * kRingShade) / alpha : 255;
                p[0] = p[1] = p[2] = uint8_t(shade);
                p[3] = uint8_t(alpha);
            }

    std::string stem = descriptor.substr(0, descriptor.rfind('.'));
    size_t slash = stem.rfind('/');
    std::string pageName = (slash == std::string::npos ? stem : stem.substr(slash + 1)) + "_0.png";
    std::string pagePath = (slash == std::string::npos ? std::string() : stem.substr(0, slash + 1)) + pageName;
    imagegen::PngLayout layout;
    layout.width = kPageWidth;
    layout.height = pageHeight;
    layout.rows = std::move(page);
    if (!imagegen::WritePngFile(pagePath, layout)) {
        std::fprintf(stderr, "fontgen: cannot write %s\n", pagePath.c_str());
        return 1;
    }

    FILE* out = std::fopen(descriptor.c_str(), "w");
    if (!out) {
        std::fprintf(stderr, "fontgen: cannot write %s\n", descriptor.c_str());
        return 1;
    }
    std::fprintf(out, "<?xml version=\"1.0\"?>\n<font>\n");
    std::fprintf(out, "  <info face=\"%s\" size=\"%d\" bold=\"1\" italic=\"0\" unicode=\"1\" smooth=\"1\" aa=\"1\" "
                      "padding=\"0,0,0,0\" spacing=\"%d,%d\"/>\n",
                 face->family_name ? face->family_name : "", size, kSpacing, kSpacing);
    std::fprintf(out, "  <common lineHeight=\"%d\" base=\"%d\" scaleW=\"%d\" scaleH=\"%d\" pages=\"1\" packed=\"0\"/>\n",
                 lineHeight, base, kPageWidth, pageHeight);
    std::fprintf(out, "  <pages>\n    <page id=\"0\" file=\"%s\"/>\n  </pages>\n", pageName.c_str());
    std::fprintf(out, "  <chars count=\"%zu\">\n", glyphs.size());
    for (const GlyphImage& g : glyphs)
        std::fprintf(out,
                     "    <char id=\"%u\" x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" xoffset=\"%d\" yoffset=\"%d\" "
                     "xadvance=\"%d\" page=\"0\" chnl=\"15\"/>\n",
                     g.codePoint, g.x, g.y, g.width, g.height, g.left, base - g.top, g.advance);
    std::fprintf(out, "  </chars>\n");
    std::vector<std::string> kernings;
    if (FT_HAS_KERNING(face)) {
        for (const GlyphImage& a : glyphs)
            for (const GlyphImage& b : glyphs) {
                FT_Vector delta{0, 0};
                FT_Get_Kerning(face, FT_Get_Char_Index(face, a.codePoint), FT_Get_Char_Index(face, b.codePoint),
                               FT_KERNING_DEFAULT, &delta);
                int amount = int(delta.x >> 6);
                if (amount != 0) {
                    char line[128];
                    std::snprintf(line, sizeof line, "    <kerning first=\"%u\" second=\"%u\" amount=\"%d\"/>\n",
                                  a.codePoint, b.codePoint, amount);
                    kernings.push_back(line);
                }
            }
    }
    if (!kernings.empty()) {
        std::fprintf(out, "  <kernings count=\"%zu\">\n", kernings.size());
        for (const std::string& k : kernings) std::fputs(k.c_str(), out);
        std::fprintf(out, "  </kernings>\n");
    }
    std::fprintf(out, "</font>\n");
    bool written = std::fclose(out) == 0;
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return written ? 0 : 1;
}
