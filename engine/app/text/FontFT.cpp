/*
 * Builds font glyphs from an ordered list of FreeType faces in two stages: measuring when a glyph
 * is first asked for, rendering when it is first drawn. LoadGlyph tries the faces in order;
 * MeasureGlyph fills the metrics through LoadSlot and notes the supplying face in m_pendingFaces.
 * RenderImage later takes that note, loads the same glyph again through LoadSlot, turns the bitmap
 * into coverage, a distance field or a colour image, and places it in a page. Both stages take
 * their sizes from LoadSlot, so the layout made from the first fits the image made by the second.
 * FreeTypeFontSet owns the page packers that the font only points to, and detaches them when it is
 * destroyed.
 */
#include "engine/app/text/FontFT.h"

#include <algorithm>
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
    // With no buffer and a length of 0, FreeType only reports the table's size, so nothing is read
    // into memory.
    FT_ULong length = 0;
    return FT_Load_Sfnt_Table(face, FT_MAKE_TAG('C', 'B', 'D', 'T'), 0, nullptr, &length) == 0 && length > 0;
}

int16_t Scaled(int32_t value, float scale) { return int16_t(int32_t(float(value) * scale + 0.5f)); }

}  // namespace

// Without a colour packer both pointers name the same one, so AtlasFor needs no special case.
FontFT::FontFT(GlyphPagePacker* atlas, GlyphPagePacker* colourAtlas)
    : m_atlas(atlas), m_colourAtlas(colourAtlas ? colourAtlas : atlas)
{
}

GlyphPagePacker* FontFT::AtlasFor(int32_t pixelMode) const
{
    return pixelMode == FT_PIXEL_MODE_BGRA ? m_colourAtlas : m_atlas;
}

FontFT::~FontFT()
{
    // Faces belong to the library that opened them, so they are closed before it is released.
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
    // The library is acquired with the first face added and then shared by the later ones.
    if (!m_library) m_library = AcquireFontLibrary();
    FT_Face face = nullptr;
    if (m_library && file && s3eFontOpenFace(m_library->handle, file, 0, &face) == 0) {
        f.face = face;
        f.hasKerning = FT_HAS_KERNING(face);
        if (HasColourBitmaps(face) && face->num_fixed_sizes > 0) {
            f.loadFlags |= FT_LOAD_COLOR;
            // Bitmap strikes come in fixed sizes: the one nearest the requested height is
            // selected, the earlier one on a tie, and scale makes up the difference. A request of
            // 32 on a strike 128 high gives 0.25.
            int best = 0;
            for (int i = 1; i < face->num_fixed_sizes; ++i)
                if (std::abs(face->available_sizes[i].height - size) <
                    std::abs(face->available_sizes[best].height - size))
                    best = i;
            FT_Select_Size(face, best);
            int strike = face->available_sizes[best].height;
            f.scale = strike > 0 ? float(size) / float(strike) : 1.0f;
        } else {
            // A width of 0 means the same as the height. A negative size becomes 0 here, as the
            // unsigned cast would turn it into a huge one.
            FT_Set_Pixel_Sizes(face, 0, FT_UInt(size > 0 ? size : 0));
        }
    }
    // A face that did not open is still listed, with a null pointer, so loops over m_faces must
    // check it before use.
    if (front) m_faces.insert(m_faces.begin(), f);
    else m_faces.push_back(f);

    if (m_faces.size() == 1 && f.face && !m_metricsSet) {
        m_metricsSet = true;
        // FreeType gives the height in 1/64 pixel, and for a colour face in pixels of the strike,
        // hence the division and the scale.
        int32_t lineHeight = int32_t(float(int32_t(f.face->size->metrics.height / 64)) * f.scale);
        SetMetrics(f.file.CStr(), size, lineHeight, int32_t(float(lineHeight) * f.scale));
        SetDistanceField(distanceField);
    }
}

bool FontFT::LoadGlyph(int32_t key, Glyph& glyph)
{
    // A face that lacks the character or cannot deliver a usable glyph passes the request on to
    // the next one.
    for (const FontFace& face : m_faces)
        if (face.face && MeasureGlyph(face, key, glyph)) return true;
    return false;
}

// Pending glyphs are noted by FreeType handle and looked up here, because the records in m_faces
// move when a face is added, above all at the front.
const FontFace* FontFT::FindFace(const FT_FaceRec_* face) const
{
    for (const FontFace& f : m_faces)
        if (f.face == face) return &f;
    return nullptr;
}

bool FontFT::LoadSlot(const FontFace& f, int32_t key, bool render, GlyphBox& box) const
{
    int32_t codePoint = CodePointFromGlyphKey(key);
    if (codePoint == 0) return false;
    FT_UInt index = FT_Get_Char_Index(f.face, FT_ULong(codePoint));
    // Index 0 is FreeType's missing-glyph box; refusing it lets a fallback face supply the
    // character.
    if (index == 0) return false;
    if (FT_Load_Glyph(f.face, index, f.loadFlags) != 0) return false;
    FT_GlyphSlot slot = f.face->glyph;
    // Loading an outline presets the bitmap's size and place for the render
    // mode of the load flags (normal, 8-bit coverage), exactly what
    // rendering then makes: measuring needs no rendering. Other formats
    // (colour bitmaps) are rendered to be measured.
    if ((render || slot->format != FT_GLYPH_FORMAT_OUTLINE) &&
        FT_Render_Glyph(slot, FT_Render_Mode(f.renderMode)) != 0)
        return false;

    const FT_Bitmap& bitmap = slot->bitmap;
    // Advances are in 1/64 pixel and the shift keeps whole pixels: 1248 becomes 19. bitmap_top
    // counts upward from the baseline while y grows downward here, so a top of 20 gives a yOffset
    // of -20.
    box.xAdvance = int32_t(slot->advance.x >> 6);
    box.yAdvance = int32_t(slot->advance.y >> 6);
    box.xOffset = slot->bitmap_left;
    box.yOffset = -slot->bitmap_top;
    box.width = int32_t(bitmap.width);
    box.rows = int32_t(bitmap.rows);
    box.imageWidth = box.width;
    box.imageHeight = box.rows;
    // A slot that is still an outline has not been rendered and counts as 8-bit coverage;
    // rendering turns the slot into a bitmap, whose own mode is then used.
    box.pixelMode = slot->format == FT_GLYPH_FORMAT_OUTLINE ? int32_t(FT_PIXEL_MODE_GRAY) : int32_t(bitmap.pixel_mode);
    if (box.width == 0 || box.rows == 0) return true;

    // The strike is brought to the requested size. With size 32 and scale 0.25, a bitmap 136 wide
    // gives an image 34 wide; the height is the requested size, whatever the bitmap's rows.
    if (box.pixelMode == FT_PIXEL_MODE_BGRA) {
        box.xAdvance = Scaled(box.xAdvance, f.scale);
        box.yAdvance = Scaled(box.yAdvance, f.scale);
        box.xOffset = Scaled(box.xOffset, f.scale);
        box.yOffset = Scaled(box.yOffset, f.scale);
        box.imageWidth = int32_t(float(box.width) * f.scale + 0.5f);
        box.imageHeight = f.size;
    } else if (box.pixelMode != FT_PIXEL_MODE_GRAY) {
        return false;
    } else if (f.distanceField) {
        // A field needs room to fall off outside the outline, so a fifth of the size is added on
        // each side. A 24 x 30 bitmap gets padding of 5 and 6 and becomes 34 x 42; the offsets
        // move back by the same amounts, so the outline stays in place.
        box.padX = int32_t(float(box.width) * 0.2f + 0.5f);
        box.padY = int32_t(float(box.rows) * 0.2f + 0.5f);
        box.xOffset -= box.padX;
        box.yOffset -= box.padY;
        box.imageWidth = box.width + 2 * box.padX;
        box.imageHeight = box.rows + 2 * box.padY;
    }
    return true;
}

bool FontFT::MeasureGlyph(const FontFace& f, int32_t key, Glyph& g)
{
    GlyphBox box;
    if (!LoadSlot(f, key, false, box)) return false;

    // Filled apart and moved out only on success, so a face that fails leaves the caller's record
    // untouched for the next face.
    Glyph made;
    made.key = key;
    made.xAdvance = int16_t(box.xAdvance);
    made.yAdvance = int16_t(box.yAdvance);
    made.xOffset = int16_t(box.xOffset);
    made.yOffset = int16_t(box.yOffset + f.yOffset);
    // A blank glyph needs no page, so it succeeds even after DetachAtlas.
    if (box.width == 0 || box.rows == 0) {
        made.width = int16_t(box.width);
        made.height = int16_t(box.rows);
        g = std::move(made);
        return true;
    }
    GlyphPagePacker* atlas = AtlasFor(box.pixelMode);
    // Null once the packers are detached: glyphs with an image can no longer be made.
    if (!atlas) return false;
    if (!atlas->FitsEmptyPage(box.imageWidth, box.imageHeight)) {
        // Kept as a blank glyph with its advance, so it is drawn as nothing
        // and reported only this once.
        ++m_refusedGlyphs;
        std::fprintf(stderr, "Font %s: glyph U+%04X of %dx%d pixels does not fit a glyph page; drawn blank\n",
                     GetName().CStr(), unsigned(CodePointFromGlyphKey(key)), box.imageWidth, box.imageHeight);
        g = std::move(made);
        return true;
    }
    made.width = int16_t(box.imageWidth);
    made.height = int16_t(box.imageHeight);
    made.imagePending = true;
    m_pendingFaces[key] = f.face;
    g = std::move(made);
    return true;
}

bool FontFT::RenderImage(Glyph& g)
{
    auto pending = m_pendingFaces.find(g.key);
    if (pending == m_pendingFaces.end()) return false;
    const FontFace* face = FindFace(pending->second);
    // Removed before the attempt, so a failure below leaves no entry behind.
    m_pendingFaces.erase(pending);
    GlyphBox box;
    // A face's slot holds only the glyph loaded last, so the glyph is loaded again, and the bitmap
    // must be used before anything else is loaded from this face.
    if (!face || !LoadSlot(*face, g.key, true, box)) return false;
    GlyphPagePacker* atlas = AtlasFor(box.pixelMode);
    if (!atlas) return false;
    if (box.width == 0 || box.rows == 0) return false;
    // Layout used the measured size; an image of another size is stretched
    // over it, and FreeType's preset would have to be wrong for that.
    if (box.imageWidth != g.width || box.imageHeight != g.height)
        std::fprintf(stderr, "Font %s: glyph U+%04X rendered %dx%d, measured %dx%d\n", GetName().CStr(),
                     unsigned(CodePointFromGlyphKey(g.key)), box.imageWidth, box.imageHeight, int(g.width),
                     int(g.height));
    const FontFace& f = *face;
    const FT_Bitmap& bitmap = f.face->glyph->bitmap;
    // Rows in FreeType's buffer may be padded, so rows are stepped by pitch, while the copies made
    // below are packed.
    const int pitch = std::abs(bitmap.pitch);
    const int32_t width = box.width, rows = box.rows;
    const int32_t imageWidth = box.imageWidth, imageHeight = box.imageHeight;
    std::vector<uint8_t> pixels;
    if (box.pixelMode == FT_PIXEL_MODE_BGRA) {
        std::vector<uint8_t> source(size_t(width) * size_t(rows) * 4);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < width * 4; ++x)
                source[size_t(y) * size_t(width) * 4 + size_t(x)] = bitmap.buffer[size_t(y) * size_t(pitch) + size_t(x)];
        pixels = ResampleRgba(source.data(), width, rows, imageWidth, imageHeight);
        // FreeType's colour pixels are premultiplied already; only the
        // channel order changes.
        for (size_t i = 0; i + 3 < pixels.size(); i += 4) std::swap(pixels[i], pixels[i + 2]);
    } else if (f.distanceField) {
        // Starting from zero makes the padding count as outside the glyph.
        std::vector<float> field(size_t(imageWidth) * size_t(imageHeight), 0.0f);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < width; ++x)
                field[size_t(y + box.padY) * size_t(imageWidth) + size_t(x + box.padX)] =
                    float(bitmap.buffer[size_t(y) * size_t(pitch) + size_t(x)]) / 255.0f;
        MakeDistanceField(field, imageWidth, imageHeight);
        pixels.resize(field.size());
        // MakeDistanceField gives low values inside; the stored field is inverted so that inside
        // is bright. The deepest interior, 0, becomes 255 and the outline, 0.5, becomes 127.
        for (size_t i = 0; i < field.size(); ++i) pixels[i] = uint8_t(int32_t((1.0f - field[i]) * 255.0f));
    } else {
        pixels.resize(size_t(width) * size_t(rows));
        for (int y = 0; y < rows; ++y)
            std::copy_n(bitmap.buffer + size_t(y) * size_t(pitch), size_t(width), pixels.data() + size_t(y) * size_t(width));
    }

    ImageDesc image;
    // Declared outside the branch that fills it, so that the pixels still exist when Place is
    // called.
    std::vector<uint8_t> widened;
    if (box.pixelMode == FT_PIXEL_MODE_BGRA) {
        image.Fill(imageWidth, imageHeight, imageWidth * 4, kPixelRGBA8, pixels.data());
    } else {
        // Coverage and fields are the same in all four channels: one is kept,
        // unless the pages hold four.
        image.Fill(imageWidth, imageHeight, imageWidth, kPixelI8, pixels.data());
        if (atlas->GetPageFormat() != kPixelI8) {
            widened.resize(pixels.size() * 4);
            ImageDesc wide;
            wide.Fill(imageWidth, imageHeight, imageWidth * 4, kPixelRGBA8, widened.data());
            ConvertImage(image, wide);
            image = wide;
        }
    }
    GlyphPagePacker::Rect rect;
    Texture* page = nullptr;
    if (atlas->Place(image, rect, page) != GlyphPagePacker::Result::kPlaced) return false;
    float pageWidth = float(page->GetWidth()), pageHeight = float(page->GetHeight());
    // Page pixels become texture coordinates: x 256 on a page 1024 wide gives 0.25.
    g.u = float(rect.x) / pageWidth;
    g.v = float(rect.y) / pageHeight;
    g.uWidth = float(rect.width) / pageWidth;
    g.vHeight = float(rect.height) / pageHeight;
    g.texture = page;
    return true;
}

// The first face that has kerning data and the left character decides, even if it lacks the right
// one or has no value for the pair; later faces are not asked. FreeType's value is in 1/64 pixel,
// so -128 gives -2 at scale 1.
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
    // Only the coverage packer has its page format set here; RenderImage reads that format to
    // decide whether one channel must be widened to four.
    m_atlas.SetPageSize(kPageSize, kPageSize, 3);
    m_atlas.SetPageFormat(kPixelI8);
    m_colourAtlas.SetPageSize(kPageSize, kPageSize, 3);
    m_font = new FontFT(&m_atlas, &m_colourAtlas);
}

// The font is reference-counted and may outlive this set, whose packers are destroyed with it, so
// its pointers to them are cleared first.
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
