#pragma once
// The engine's drawable text: a string, plain or in the rich-text mark-up,
// laid out with one font into lines inside an area, aligned, wrapped at
// break points and drawn as textured quads. Layout is lazy: every change
// that affects it marks the text dirty, and the next request for the size,
// the glyphs or a draw parses the string again and lays it out.
//
// Text from outside the program (player names, chat, server texts) goes in
// through SetRawText, or through text::EscapeMarkup when it is put inside
// mark-up, so that it is always shown as text.
#include <cstdint>
#include <vector>

#include "engine/app/text/Font.h"
#include "engine/app/text/TextNodes.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Vesk {

class Renderer;

class Text : public RefCount {
public:
    enum HAlign { kLeft = 1, kCentre = 2, kRight = 3 };
    enum VAlign { kBaseline = 1, kTop = 2, kMiddle = 3, kBottom = 4 };
    enum WrapMode { kSingleLine = 0, kWrapAnywhere = 1, kWrapAtBreaks = 2 };

    Text();
    virtual ~Text();
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;

    // Mark-up.
    void SetText(const char* text);
    // Shown as it stands, tags included.
    void SetRawText(const char* text);
    const String& GetString() const { return m_text; }
    bool IsMarkup() const { return m_markup; }

    void SetFont(Font* font);
    Font* GetFont() const { return m_style.font; }
    // Requested size in design units (0: the font's own size).
    void SetSize(int32_t size);
    void SetHAlign(int32_t align);
    void SetVAlign(int32_t align);
    void SetLineSpacing(int32_t spacing);
    void SetWrapMode(int32_t mode);
    void SetPosition(float x, float y);
    void SetArea(float width, float height);
    // Marks the text dirty only when a value changes.
    void SetRect(float x, float y, float width, float height);
    void SetColour(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    uint32_t GetColour() const { return m_colour; }
    // Tests tell the texts of a recorded frame apart: while a probe is set,
    // every text is drawn in the colour it answers for it (its alpha kept,
    // the mark-up's colours ignored).
    using ColourProbe = uint32_t (*)(const Text& text, void* data);
    static void SetColourProbe(ColourProbe probe, void* data);

    // Lays out when dirty and a font is set; answers the node tree.
    text::Node* Layout();
    // Size of the laid-out text in design units.
    float GetWidth();
    float GetHeight();
    // Left edge, vertical offset, width and height in design units.
    const float* GetBounds();
    // Lines of the layout (made if needed); -1 while there is none.
    int32_t GetLineCount()
    {
        Layout();
        return m_lineCount;
    }
    bool IsDirty() const { return m_dirty; }
    // Drops the laid-out tree of a text no one sees for now (a line scrolled
    // out of sight holds several times its string in it); the next request
    // lays it out again.
    void ReleaseLayout();
    // The placed glyphs of every text run that received a glyph, in tree
    // order, with their images ready to draw; valid until the next layout.
    std::vector<text::PlacedGlyph*> GetGlyphs();
    // The same, as measured: no glyph image is rendered for them (carets,
    // hit tests).
    std::vector<text::PlacedGlyph*> GetPlacedGlyphs();
    // Design units per font pixel for the current font and size.
    float GetUnitScale() const;

    void Draw(Renderer& renderer);

private:
    void SetString(const char* text, bool markup);
    template <class T>
    void Store(T& field, T value)
    {
        field = value;
        m_dirty = true;
    }

    String m_text;
    bool m_markup = false;
    // Font, alignments, spacings, wrap mode, size and distance-field values:
    // what every layout starts from.
    text::TextStyle m_style;
    uint32_t m_colour = 0xFFFFFFFFu;
    RefPtr<text::Node> m_root;
    bool m_dirty = true;
    float m_bounds[4] = {0, 0, 0, 0};
    float m_position[2] = {0, 0};
    float m_area[2] = {0, 0};
    int32_t m_lineCount = -1;
};

}  // namespace Vesk
