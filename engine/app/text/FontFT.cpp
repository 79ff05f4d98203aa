#include "engine/app/text/FontFT.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include "engine/app/text/DistanceField.h"
#include "engine/app/text/FontLibraryInternal.h"
#include "engine/app/text/GlyphKey.h"
#include "platform/s3eFont.h"

namespace Vesk {

namespace {

// Colour bitmap faces carry their glyphs in a "CBDT" table.
bool HasColourBitmaps(FT_Face face)
{
    FT_ULong length = 0;
    return FT_Load_Sfnt_Table(face, FT_MAKE_TAG('C', 'B', 'D', 'T'), 0, nullptr, &length) == 0 && length > 0;
}

int16_t Scaled(int32_t value, float scale) { return int16_t(int32_t(float(value) * scale + 0.5f)); }

}  // namespace

FontFT::FontFT(GlyphPagePacker* atlas) : m_atlas(atlas) {}

FontFT::~FontFT()
{
    for (FontFace& f : m_faces)
        if (f.face) FT_Done_Face(f.face);
    ReleaseFontLibrary(m_library);
}

void FontFT::AddFace(const char* file, int32_t size, int32_t yOffset, bool distanceField)
{
    Add(file, size, yOffset, distanceField, false);
}

void FontFT::AddFaceFront(const char* file, int32_t size, int32_t yOffset, bool distanceField)
{
    Add(file, size, yOffset, distanceField, true);
}

void FontFT::Add(const char* file, int32_t size, int32_t yOffset, bool distanceField, bool front)
{
    FontFace f;
    f.file = file ? file : "";
    f.size = size;
    f.yOffset = yOffset;
    f.distanceField = distanceField;
    f.renderMode = FT_RENDER_MODE_NORMAL;
    if (!m_library) m_library = AcquireFontLibrary();
    FT_Face face = nullptr;
    if (m_library && file && s3eFontOpenFace(m_library->handle, file, 0, &face) == 0) {
        f.face = face;
        f.hasKerning = FT_HAS_KERNING(face);
        if (HasColourBitmaps(face) && face->num_fixed_sizes > 0) {
            f.loadFlags |= FT_LOAD_COLOR;
            int best = 0;
            for (int i = 1; i < face->num_fixed_sizes; ++i)
                if (std::abs(face->available_sizes[i].height - size) <
                    std::abs(face->available_sizes[best].height - size))
                    best = i;
            FT_Select_Size(face, best);
            int strike = face->available_sizes[best].height;
            f.scale = strike > 0 ? float(size) / float(strike) : 1.0f;
        } else {
            FT_Set_Pixel_Sizes(face, 0, FT_UInt(size > 0 ? size : 0));
        }
    }
    if (front) m_faces.insert(m_faces.begin(), f);
    else m_faces.push_back(f);

    if (m_faces.size() == 1 && f.face && !m_metricsSet) {
        m_metricsSet = true;
        int32_t lineHeight = int32_t(float(int32_t(f.face->size->metrics.height / 64)) * f.scale);
        SetMetrics(f.file.CStr(), size, lineHeight, int32_t(float(lineHeight) * f.scale));
        SetDistanceField(distanceField);
    }
}

bool FontFT::LoadGlyph(int32_t key, Glyph& glyph)
{
    for (const FontFace& face : m_faces)
        if (face.face && RenderGlyph(face, key, glyph)) return true;
    return false;
}

bool FontFT::RenderGlyph(const FontFace& f, int32_t key, Glyph& g)
{
    int32_t codePoint = CodePointFromGlyphKey(key);
    if (codePoint == 0) return false;
    FT_UInt index = FT_Get_Char_Index(f.face, FT_ULong(codePoint));
    if (index == 0) return false;
    if (FT_Load_Glyph(f.face, index, f.loadFlags) != 0) return false;
    FT_GlyphSlot slot = f.face->glyph;
    if (FT_Render_Glyph(slot, FT_Render_Mode(f.renderMode)) != 0) return false;

    Glyph made;
    made.key = key;
    int32_t xAdvance = int32_t(slot->advance.x >> 6);
    int32_t yAdvance = int32_t(slot->advance.y >> 6);
    int32_t xOffset = slot->bitmap_left;
    int32_t yOffset = -slot->bitmap_top;
    const FT_Bitmap& bitmap = slot->bitmap;
    int32_t width = int32_t(bitmap.width);
    int32_t rows = int32_t(bitmap.rows);
    if (width == 0 || rows == 0) {
        made.width = int16_t(width);
        made.height = int16_t(rows);
        made.xOffset = int16_t(xOffset);
        made.yOffset = int16_t(yOffset + f.yOffset);
        made.xAdvance = int16_t(xAdvance);
        made.yAdvance = int16_t(yAdvance);
        g = std::move(made);
        return true;
    }

    const int pitch = std::abs(bitmap.pitch);
    int32_t imageWidth = width, imageHeight = rows;
    std::vector<uint8_t> pixels;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_BGRA) {
        xAdvance = Scaled(xAdvance, f.scale);
        yAdvance = Scaled(yAdvance, f.scale);
        xOffset = Scaled(xOffset, f.scale);
        yOffset = Scaled(yOffset, f.scale);
        imageWidth = int32_t(float(width) * f.scale + 0.5f);
        imageHeight = f.size;
        std::vector<uint8_t> source(size_t(width) * size_t(rows) * 4);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < width * 4; ++x)
                source[size_t(y) * size_t(width) * 4 + size_t(x)] = bitmap.buffer[size_t(y) * size_t(pitch) + size_t(x)];
        pixels = ResampleRgba(source.data(), width, rows, imageWidth, imageHeight);
        // FreeType's colour pixels are premultiplied already; only the
        // channel order changes.
        for (size_t i = 0; i + 3 < pixels.size(); i += 4) std::swap(pixels[i], pixels[i + 2]);
    } else if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return false;
    } else if (f.distanceField) {
        int32_t padX = int32_t(float(width) * 0.2f + 0.5f);
        int32_t padY = int32_t(float(rows) * 0.2f + 0.5f);
        xOffset -= padX;
        yOffset -= padY;
        imageWidth = width + 2 * padX;
        imageHeight = rows + 2 * padY;
        std::vector<float> field(size_t(imageWidth) * size_t(imageHeight), 0.0f);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < width; ++x)
                field[size_t(y + padY) * size_t(imageWidth) + size_t(x + padX)] =
                    float(bitmap.buffer[size_t(y) * size_t(pitch) + size_t(x)]) / 255.0f;
        MakeDistanceField(field, imageWidth, imageHeight);
        pixels.resize(field.size() * 4);
        for (size_t i = 0; i < field.size(); ++i) {
            uint8_t value = uint8_t(int32_t((1.0f - field[i]) * 255.0f));
            for (int ch = 0; ch < 4; ++ch) pixels[i * 4 + size_t(ch)] = value;
        }
    } else {
        pixels.resize(size_t(width) * size_t(rows) * 4);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < width; ++x) {
                uint8_t c = bitmap.buffer[size_t(y) * size_t(pitch) + size_t(x)];
                for (int ch = 0; ch < 4; ++ch) pixels[(size_t(y) * size_t(width) + size_t(x)) * 4 + size_t(ch)] = c;
            }
    }

    made.xAdvance = int16_t(xAdvance);
    made.yAdvance = int16_t(yAdvance);
    made.xOffset = int16_t(xOffset);
    made.yOffset = int16_t(yOffset + f.yOffset);
    if (!m_atlas) return false;
    ImageDesc image;
    image.Fill(imageWidth, imageHeight, imageWidth * 4, kPixelRGBA8, pixels.data());
    GlyphPagePacker::Rect rect;
    Texture* page = nullptr;
    switch (m_atlas->Place(image, rect, page)) {
    case GlyphPagePacker::Result::kNoPage: return false;
    case GlyphPagePacker::Result::kTooLarge:
        // Kept as a blank glyph with its advance, so it is drawn as nothing
        // and reported only this once.
        ++m_refusedGlyphs;
        std::fprintf(stderr, "Font %s: glyph U+%04X of %dx%d pixels does not fit a glyph page; drawn blank\n",
                     GetName().CStr(), unsigned(codePoint), imageWidth, imageHeight);
        g = std::move(made);
        return true;
    case GlyphPagePacker::Result::kPlaced: break;
    }
    float pageWidth = float(page->GetWidth()), pageHeight = float(page->GetHeight());
    made.u = float(rect.x) / pageWidth;
    made.v = float(rect.y) / pageHeight;
    made.uWidth = float(rect.width) / pageWidth;
    made.vHeight = float(rect.height) / pageHeight;
    made.texture = page;
    made.width = int16_t(imageWidth);
    made.height = int16_t(imageHeight);
    g = std::move(made);
    return true;
}

int32_t FontFT::GetKerning(int32_t first, int32_t second)
{
    FT_ULong firstCode = FT_ULong(CodePointFromGlyphKey(first));
    FT_ULong secondCode = FT_ULong(CodePointFromGlyphKey(second));
    for (const FontFace& f : m_faces) {
        if (!f.face || !f.hasKerning) continue;
        FT_UInt left = FT_Get_Char_Index(f.face, firstCode);
        if (left == 0) continue;
        FT_UInt right = FT_Get_Char_Index(f.face, secondCode);
        FT_Vector delta{0, 0};
        if (right == 0 || FT_Get_Kerning(f.face, left, right, FT_KERNING_DEFAULT, &delta) != 0 || delta.x == 0)
            return 0;
        return int32_t(float(delta.x) / 64.0f * f.scale);
    }
    return 0;
}

// --- the font with its pages ------------------------------------------------------

FreeTypeFontSet::FreeTypeFontSet(const char* name, bool distanceField)
    : m_name(name ? name : ""), m_distanceField(distanceField)
{
    m_atlas.SetPageSize(kPageSize, kPageSize, 3);
    m_font = new FontFT(&m_atlas);
}

FreeTypeFontSet::~FreeTypeFontSet() { m_font->DetachAtlas(); }

FreeTypeFontSet& FreeTypeFontSet::AddFace(const char* file, int32_t size, int32_t yOffset)
{
    m_font->AddFace(file, size, yOffset, m_distanceField);
    return *this;
}

FreeTypeFontSet& FreeTypeFontSet::AddFaceFront(const char* file, int32_t size, int32_t yOffset)
{
    m_font->AddFaceFront(file, size, yOffset, m_distanceField);
    return *this;
}

}  // namespace Vesk
