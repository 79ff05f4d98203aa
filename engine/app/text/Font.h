#pragma once
// The engine's abstract font: metrics plus a cache of glyph records, each
// naming a rectangle of a texture, the glyph's place relative to the pen and
// the kerning that applies when it follows another glyph. Bitmap fonts enter
// every glyph when they are read; FreeType fonts measure glyphs on first use
// through LoadGlyph and render a glyph's image only when it is to be drawn
// (RenderImage), so laying a text out at any number of sizes renders nothing.
// Records are never removed, so pointers to them stay valid while the font
// lives.
#include <cstdint>
#include <map>
#include <unordered_map>

#include "engine/app/render/Texture.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Vesk {

struct Glyph {
    // Rectangle in texture coordinates (0..1).
    float u = 0, v = 0, uWidth = 0, vHeight = 0;
    int32_t key = 0;
    // Font pixels; yOffset runs from the baseline to the bitmap's top edge
    // (negative above the baseline, y grows downward).
    int16_t width = 0, height = 0;
    int16_t xOffset = 0, yOffset = 0;
    int16_t xAdvance = 0, yAdvance = 0;
    // Null for blank glyphs such as the space.
    RefPtr<Texture> texture;
    // Amount added to the pen when this glyph follows the glyph of the key.
    std::map<int32_t, int32_t> kerning;
    // An inline image inside distance-field text: drawn without the
    // distance-field shading.
    bool plainImage = false;
    // Measured, but the image is not rendered yet (see Font::PrepareImage):
    // the metrics above are final, the texture and rectangle are not.
    bool imagePending = false;
};

class Font : public RefCount {
public:
    Font() = default;
    virtual ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The cached record of the key with its metrics and kerning, made
    // through LoadGlyph on a miss; its image may still be pending. Null when
    // it cannot be made (nothing is cached then, so the next request tries
    // again). What layout and measuring use.
    Glyph* GetGlyphMetrics(int32_t key);
    // The same record ready to draw: its image rendered on first use.
    Glyph* GetGlyph(int32_t key);
    // Renders the pending image of a record of this font, once: a glyph
    // whose image cannot be made keeps its metrics and is drawn blank.
    void PrepareImage(Glyph& glyph);
    // Enters a copy under its key; a key already cached keeps its record.
    void AddGlyph(const Glyph& glyph);
    size_t GetGlyphCount() const { return m_glyphs.size(); }

    void SetMetrics(const char* name, int32_t size, int32_t lineHeight, int32_t bottomLine);
    void SetDistanceField(bool on) { m_distanceField = on; }
    bool IsDistanceField() const { return m_distanceField; }
    const String& GetName() const { return m_name; }
    int32_t GetSize() const { return m_size; }
    int32_t GetLineHeight() const { return m_lineHeight; }
    int32_t GetBottomLine() const { return m_bottomLine; }
    float GetScale() const { return m_scale; }

protected:
    // Fills the record of a key not yet cached; the base has no glyphs. A
    // font may leave the image out and set imagePending.
    virtual bool LoadGlyph(int32_t key, Glyph& glyph);
    // Fills the texture and rectangle of a record left pending; false when
    // the image cannot be made.
    virtual bool RenderImage(Glyph& glyph);
    // The kerning of the pair (first, second); the base has none.
    virtual int32_t GetKerning(int32_t first, int32_t second);

private:
    String m_name;
    // Node-based, so records keep their address when the table grows.
    std::unordered_map<int32_t, Glyph> m_glyphs;
    float m_scale = 1.0f;
    int32_t m_size = 0;
    int32_t m_lineHeight = 0;
    int32_t m_bottomLine = 0;
    bool m_distanceField = false;
};

}  // namespace Vesk
