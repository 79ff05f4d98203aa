#pragma once
// A bitmap font read from a BMFont descriptor in its XML form: its page
// textures and the font with every glyph and kerning pair entered. The font
// never makes glyphs later, so characters missing from the descriptor stay
// missing. This is what the bitmap-font resource holds.
#include <vector>

#include "engine/app/text/Font.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Vesk {

class Config;
class Texture;

class BitmapFontFile {
public:
    // Reads the descriptor at once; a descriptor that cannot be read (or
    // has no "font" element) leaves the file without a font.
    explicit BitmapFontFile(const char* path);
    ~BitmapFontFile();
    BitmapFontFile(const BitmapFontFile&) = delete;
    BitmapFontFile& operator=(const BitmapFontFile&) = delete;

    const char* GetName() const { return m_name.CStr(); }
    Font* GetFont() const { return m_font; }
    const std::vector<RefPtr<Texture>>& GetPages() const { return m_pages; }

private:
    void Load(const Config& font);

    std::vector<RefPtr<Texture>> m_pages;
    RefPtr<Font> m_font;
    String m_name;
};

}  // namespace Vesk
