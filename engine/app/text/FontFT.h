#pragma once
// Fonts made with FreeType from an ordered list of faces: the first face
// that has a character provides its glyph, so later faces are fallbacks. A
// glyph is measured on first use from the loaded outline alone; its image is
// rendered and packed into the pages of a glyph page packer only when it is
// first drawn. A face delivers plain coverage, signed distance fields made from
// the coverage, or (for colour bitmap faces) resampled colour images. Coverage
// and fields go to the one-channel pages, colour images to the colour pages.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/app/text/Font.h"
#include "engine/app/text/GlyphPagePacker.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"

struct FT_FaceRec_;

namespace Vesk {

class FontLibrary;

struct FontFace {
    String file;
    FT_FaceRec_* face = nullptr;  // null when the file cannot be opened
    int32_t size = 0;             // requested pixel size
    int32_t loadFlags = 0;        // FreeType load flags (colour for colour bitmap faces)
    int32_t renderMode = 0;       // FreeType render mode (normal: 8-bit coverage)
    float scale = 1.0f;           // colour bitmap faces: requested size / strike height
    int32_t yOffset = 0;          // added to every glyph's yOffset
    bool distanceField = false;
    bool hasKerning = false;
};

class FontFT : public Font {
public:
    // The pages of one-channel glyphs and of colour glyphs (null: the first
    // packer takes both, and its pages must then be RGBA).
    explicit FontFT(GlyphPagePacker* atlas, GlyphPagePacker* colourAtlas = nullptr);
    ~FontFT() override;

    // Opens the face and adds it behind (or before) the others. The first
    // face ever added that opens sets the font's metrics; later faces never
    // change them.
    void AddFace(const char* file, int32_t size, int32_t yOffset, bool distanceField);
    void AddFaceFront(const char* file, int32_t size, int32_t yOffset, bool distanceField);

    const std::vector<FontFace>& GetFaces() const { return m_faces; }
    // Glyphs refused because their image could not fit an empty page.
    int32_t GetRefusedGlyphCount() const { return m_refusedGlyphs; }
    // The pages' owner is going: cached glyphs stay drawable (they hold
    // their pages), new ones can no longer be made.
    void DetachAtlas() { m_atlas = m_colourAtlas = nullptr; }

protected:
    bool LoadGlyph(int32_t key, Glyph& glyph) override;
    bool RenderImage(Glyph& glyph) override;
    int32_t GetKerning(int32_t first, int32_t second) override;

private:
    // A loaded glyph's bitmap and the image made of it, font pixels.
    struct GlyphBox {
        int32_t xAdvance = 0, yAdvance = 0, xOffset = 0, yOffset = 0;
        int32_t width = 0, rows = 0;              // FreeType's bitmap
        int32_t imageWidth = 0, imageHeight = 0;  // what goes into a page
        int32_t padX = 0, padY = 0;               // distance-field padding
        int32_t pixelMode = 0;
    };
    void Add(const char* file, int32_t size, int32_t yOffset, bool distanceField, bool front);
    // Loads the glyph of the key from the face (rendering it when asked or
    // when only a rendered bitmap tells its size); false when the face has
    // no usable glyph for it.
    bool LoadSlot(const FontFace& face, int32_t key, bool render, GlyphBox& box) const;
    bool MeasureGlyph(const FontFace& face, int32_t key, Glyph& glyph);
    const FontFace* FindFace(const FT_FaceRec_* face) const;

    GlyphPagePacker* AtlasFor(int32_t pixelMode) const;

    GlyphPagePacker* m_atlas;        // the owner's, not owned
    GlyphPagePacker* m_colourAtlas;  // the owner's, not owned
    std::vector<FontFace> m_faces;
    // The face each measured glyph still waiting for its image came from.
    std::unordered_map<int32_t, FT_FaceRec_*> m_pendingFaces;
    FontLibrary* m_library = nullptr;
    int32_t m_refusedGlyphs = 0;
    bool m_metricsSet = false;
};

// A FreeType font with the glyph pages it owns (1024 x 1024, minimum free
// size 3; one channel for coverage and fields, RGBA pages opened only for
// colour glyphs): what the FreeType font resource holds. Faces are added after
// construction and before first use; AddFace and AddFaceFront chain.
class FreeTypeFontSet {
public:
    static constexpr int32_t kPageSize = 1024;

    FreeTypeFontSet(const char* name, bool distanceField);
    ~FreeTypeFontSet();
    FreeTypeFontSet(const FreeTypeFontSet&) = delete;
    FreeTypeFontSet& operator=(const FreeTypeFontSet&) = delete;

    FreeTypeFontSet& AddFace(const char* file, int32_t size, int32_t yOffset);
    FreeTypeFontSet& AddFaceFront(const char* file, int32_t size, int32_t yOffset);

    const char* GetName() const { return m_name.CStr(); }
    FontFT* GetFont() const { return m_font; }
    GlyphPagePacker& GetAtlas() { return m_atlas; }
    GlyphPagePacker& GetColourAtlas() { return m_colourAtlas; }
    bool IsDistanceField() const { return m_distanceField; }

private:
    GlyphPagePacker m_atlas, m_colourAtlas;
    RefPtr<FontFT> m_font;
    String m_name;
    bool m_distanceField;
};

}  // namespace Vesk
