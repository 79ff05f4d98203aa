/*
 * Reads an XML font descriptor and builds a complete font from it at construction. The order of
 * the steps matters: glyphs find their page by its position in the page list, and kerning pairs
 * attach to glyphs already entered. A missing section is passed over, and missing numbers count as
 * 0, so a partial descriptor gives a partial font.
 */
#include "engine/app/text/BitmapFont.h"

#include "engine/app/render/Texture.h"
#include "engine/app/text/GlyphKey.h"
#include "engine/app/text/TextResources.h"
#include "engine/core/Config.h"

namespace Vesk {

namespace {

// A single child element arrives as a mapping, several of one name as a
// sequence; both are visited in order.
template <class Fn>
void ForEachElement(const Config& parent, const char* name, Fn fn)
{
    if (!parent.IsMapping() || !parent.Has(name)) return;
    const Config* child = parent.Get(name);
    if (child->IsSequence()) {
        for (const RefPtr<Config>& item : child->GetItems())
            if (item) fn(*item);
    } else {
        fn(*child);
    }
}

const Config* Element(const Config& parent, const char* name)
{
    return parent.IsMapping() && parent.Has(name) ? parent.Get(name) : nullptr;
}

// Accepts the null that Element gives for a missing child, so a font without "info" or "common"
// gets zero sizes.
int Attribute(const Config* element, const char* name) { return element ? element->GetInt(name, 0) : 0; }

}  // namespace

BitmapFontFile::BitmapFontFile(const char* path) : m_name(path ? path : "")
{
    RefPtr<Config> doc = LoadXml(m_name.CStr());
    if (!doc) return;
    const Config* font = Element(*doc, "font");
    if (font && font->IsMapping()) Load(*font);
}

BitmapFontFile::~BitmapFontFile() = default;

void BitmapFontFile::Load(const Config& fontElement)
{
    const Config* info = Element(fontElement, "info");
    const Config* common = Element(fontElement, "common");
    int size = Attribute(info, "size");
    int lineHeight = Attribute(common, "lineHeight");
    int base = Attribute(common, "base");

    TextResources* resources = GetTextResources();
    bool lowResolution = resources && resources->IsLowResolution();
    int slash = m_name.LastIndexOf('/');
    // For "fonts/a.fnt" the folder is "fonts"; a name without a slash gives ".". At low resolution
    // a page "a.png" of the first is then looked up as "sd/fonts/a.png".
    String folder = slash >= 0 ? String(m_name.CStr(), 0, slash) : String(".");
    if (const Config* pages = Element(fontElement, "pages")) {
        ForEachElement(*pages, "page", [&](const Config& page) {
            String name(lowResolution ? "sd/" : "");
            name += folder;
            name += "/";
            name += page.GetString("file", "");
            RefPtr<Texture> texture = resources ? resources->FindTexture(name.CStr()) : nullptr;
            if (!texture) {
                // Held by this font alone.
                texture = new Texture(name.CStr());
                texture->EnsureLoaded(true, true);
            }
            // The page is entered even if its image did not load, so that later pages keep their
            // positions. Glyphs refer to pages by this order; no page number is read from the page
            // element.
            m_pages.push_back(texture);
        });
    }

    m_font = new Font;
    // The last metric is derived: line height 40, size 32 and base 30 give 42.
    m_font->SetMetrics(m_name.CStr(), size, lineHeight, lineHeight + size - base);
    if (info && info->Has("sdf") && info->GetInt("sdf", 0) == 1) m_font->SetDistanceField(true);

    if (const Config* chars = Element(fontElement, "chars")) {
        ForEachElement(*chars, "char", [&](const Config& c) {
            int pageIndex = c.GetInt("page", 0);
            // A glyph naming a page that does not exist is left out of the font.
            if (pageIndex < 0 || size_t(pageIndex) >= m_pages.size()) return;
            Texture* page = m_pages[size_t(pageIndex)];
            // Descriptor coordinates refer to the full-resolution page.
            float w = float(page->GetWidth()) * (lowResolution ? 2.0f : 1.0f);
            float h = float(page->GetHeight()) * (lowResolution ? 2.0f : 1.0f);
            Glyph g;
            int x = c.GetInt("x", 0), y = c.GetInt("y", 0);
            g.width = int16_t(c.GetInt("width", 0));
            g.height = int16_t(c.GetInt("height", 0));
            // A page that did not load has no size: its glyphs address nothing.
            if (w > 0 && h > 0) {
                // On a low-resolution page 256 pixels wide, w is 512, so x 128 gives u 0.25, the
                // same as on the full page.
                g.u = float(x) / w;
                g.v = float(y) / h;
                g.uWidth = float(g.width) / w;
                g.vHeight = float(g.height) / h;
            }
            g.key = GlyphKeyFromCodePoint(c.GetInt64("id", 0));
            g.xOffset = int16_t(c.GetInt("xoffset", 0));
            // Descriptor offsets count from the top of the line, and subtracting the base makes
            // them relative to the baseline: offset 8 with base 30 becomes -22.
            g.yOffset = int16_t(c.GetInt("yoffset", 0) - base);
            g.xAdvance = int16_t(c.GetInt("xadvance", 0));
            g.texture = page;
            m_font->AddGlyph(g);
        });
    }

    if (const Config* kernings = Element(fontElement, "kernings")) {
        ForEachElement(*kernings, "kerning", [&](const Config& k) {
            Glyph* second = m_font->GetGlyph(GlyphKeyFromCodePoint(k.GetInt64("second", 0)));
            // The amount is stored in the second glyph under the first one's key: for the pair
            // "AV" it sits in V's glyph under A. A pair whose second glyph was not found is
            // dropped, and a repeated pair overwrites the earlier amount.
            if (second) second->kerning[GlyphKeyFromCodePoint(k.GetInt64("first", 0))] = k.GetInt("amount", 0);
        });
    }
}

}  // namespace Vesk
