#include "engine/app/text/Font.h"

namespace Vesk {

Font::~Font() = default;

bool Font::LoadGlyph(int32_t, Glyph&) { return false; }

int32_t Font::GetKerning(int32_t, int32_t) { return 0; }

bool Font::RenderImage(Glyph&) { return false; }

Glyph* Font::GetGlyph(int32_t key)
{
    Glyph* glyph = GetGlyphMetrics(key);
    if (glyph) PrepareImage(*glyph);
    return glyph;
}

void Font::PrepareImage(Glyph& glyph)
{
    if (!glyph.imagePending) return;
    // Tried once: a glyph whose image cannot be made (no render device) is
    // drawn blank rather than rendered again at every frame.
    glyph.imagePending = false;
    RenderImage(glyph);
}

Glyph* Font::GetGlyphMetrics(int32_t key)
{
    auto found = m_glyphs.find(key);
    if (found != m_glyphs.end()) return &found->second;

    Glyph made;
    if (!LoadGlyph(key, made)) return nullptr;
    // Kerning lives on the second glyph of a pair, keyed by the first, so
    // the pairs between the new glyph and every cached one are gathered now,
    // once for the font's lifetime.
    for (auto& [otherKey, other] : m_glyphs) {
        int32_t amount = GetKerning(otherKey, key);
        if (amount != 0) made.kerning[otherKey] = amount;
    }
    for (auto& [otherKey, other] : m_glyphs) {
        int32_t amount = GetKerning(key, otherKey);
        if (amount != 0) other.kerning[key] = amount;
    }
    return &m_glyphs.emplace(key, std::move(made)).first->second;
}

void Font::AddGlyph(const Glyph& glyph) { m_glyphs.emplace(glyph.key, glyph); }

void Font::SetMetrics(const char* name, int32_t size, int32_t lineHeight, int32_t bottomLine)
{
    m_name = name ? name : "";
    m_size = size;
    m_lineHeight = lineHeight;
    m_bottomLine = bottomLine;
}

}  // namespace Vesk
