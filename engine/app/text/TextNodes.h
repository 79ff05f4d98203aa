#pragma once
// The node tree that rich text is parsed into, and the builder that lays it
// out into lines. Both live only between two layouts of a text.
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/app/text/Font.h"
#include "engine/core/RefCount.h"

namespace Vesk {

class Renderer;

namespace text {

class TextBuilder;

// While set, the mark-up's colour spans draw in the text's own colour (the
// probe of Text::SetColourProbe).
void SetSpanColoursIgnored(bool ignored);

// One laid-out character or image.
struct PlacedGlyph {
    int16_t x = 0, y = 0;   // bitmap's top-left, font pixels
    int32_t key = 0;
    Glyph* glyph = nullptr;  // null while unplaced
    Font* font = nullptr;    // the glyph's font, which renders its image when first drawn
    // Design units relative to the text's position.
    float quadX = 0, quadY = 0, quadWidth = 0, quadHeight = 0;
    float advanceX = 0, advanceY = 0;
};

// A container without style; the base of every kind.
class Node : public RefCount {
public:
    Node() = default;
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // colour: the text's outer colour, R, G, B, A bytes (not premultiplied).
    virtual void Draw(Renderer& renderer, uint32_t outerColor);
    virtual void CollectGlyphs(std::vector<PlacedGlyph*>& out);
    // Renders the images of placed glyphs that were only measured.
    virtual void PrepareImages();
    virtual void Layout(TextBuilder& builder) {}
    virtual void FinishLayout(TextBuilder& builder) {}

    void AppendChild(Node* child);
    Node* GetFirstChild() const { return m_firstChild; }
    Node* GetNextSibling() const { return m_nextSibling; }

protected:
    void DrawChildren(Renderer& renderer, uint32_t outerColor);

private:
    RefPtr<Node> m_firstChild;
    Node* m_lastChild = nullptr;
    RefPtr<Node> m_nextSibling;
};

// A run of characters, one placed glyph each.
class TextNode : public Node {
public:
    TextNode(const char* text, size_t length);
    void Draw(Renderer& renderer, uint32_t outerColor) override;
    void CollectGlyphs(std::vector<PlacedGlyph*>& out) override;
    void PrepareImages() override;
    void Layout(TextBuilder& builder) override;
    void FinishLayout(TextBuilder& builder) override;
    std::vector<PlacedGlyph>& GetGlyphs() { return m_glyphs; }

private:
    std::vector<PlacedGlyph> m_glyphs;
};

// A span with its own colour, font or distance-field values.
class DivNode : public Node {
public:
    enum Given : uint8_t {
        kOutlineColor = 1,
        kOutlineOffset = 2,
        kOffset = 4,
        kContrast1 = 8,
        kContrast2 = 16,
    };
    void Draw(Renderer& renderer, uint32_t outerColor) override;
    void Layout(TextBuilder& builder) override;

    uint32_t color = 0xFFFFFFFF;
    bool hasColor = false;
    RefPtr<Font> font;
    float outlineColor[4] = {0, 0, 0, 0};
    float outlineOffset = 0;
    float offset = 0;
    float contrast1 = 0;
    float contrast2 = 0;
    uint8_t given = 0;  // Given bits: values the mark-up set

private:
    // What the span sends to the renderer for the values the mark-up left
    // out: the same as the text would send for the span's font.
    float m_drawContrast1 = 0, m_drawContrast2 = 0, m_drawOutline = 0;
};

// A line break.
class BrNode : public Node {
public:
    void Layout(TextBuilder& builder) override;
};

// A space that neither breaks a line nor is dropped at a line start.
class NbspNode : public Node {
public:
    void Layout(TextBuilder& builder) override;

private:
    PlacedGlyph m_placed;
};

// An inline image.
class ImgNode : public Node {
public:
    enum ColorMode { kDefaultColor = 0, kInheritColor = 1, kExplicitColor = 2 };
    ImgNode();
    void Draw(Renderer& renderer, uint32_t outerColor) override;
    void Layout(TextBuilder& builder) override;
    void FinishLayout(TextBuilder& builder) override;

    // Takes the image: its size and texture, counted at twice the loaded
    // size in low-resolution mode.
    void SetSource(Texture* texture, bool lowResolution);
    bool HasSource() const { return m_hasSource; }
    Glyph& GetImage() { return m_image; }
    const PlacedGlyph& GetPlaced() const { return m_placed; }

    int32_t vAlign = 0;
    int32_t colorMode = kDefaultColor;
    uint32_t color = 0xFFFFFFFF;
    bool fit = false;
    int32_t paddingLeft = 0, paddingRight = 0;
    int32_t paddingLeftPercent = 0, paddingRightPercent = 0;

private:
    Glyph m_image;
    PlacedGlyph m_placed;
    bool m_hasSource = false;
    bool m_inDistanceFieldSpan = false;
};

// The style that every node may change for its own subtree.
struct TextStyle {
    RefPtr<Font> font;
    int32_t hAlign = 0;
    int32_t vAlign = 0;
    int32_t lineSpacing = 0;
    int32_t letterSpacing = 0;
    int32_t wrapMode = 0;
    int32_t size = 0;
    float outlineColor[4] = {0, 0, 0, 0};
    float outlineOffset = 0;
    float offset = 0.44f;
    float contrast1 = 0;
    float contrast2 = 0;
};

// Design units per font pixel of a font drawn at a requested size (0: the
// font's own size).
float UnitScale(const Font* font, int32_t size);
// The contrast the distance-field shading needs at that scale.
inline float DistanceFieldContrast(float unitScale) { return 3.0f / unitScale + 14.0f; }

class TextBuilder {
public:
    explicit TextBuilder(const TextStyle& style, int32_t areaWidth, int32_t areaHeight);

    TextStyle style;
    // Left edge, vertical offset, width and height, font pixels.
    float bounds[4] = {0, 0, 0, 0};
    int32_t maxWidth = 0, maxHeight = 0;
    int32_t penX = 0, penY = 0;
    std::vector<PlacedGlyph*> line;
    int32_t lineWidth = 0;
    int32_t lineCount = 0;
    std::deque<TextStyle> styleStack;
    float unitScale = 1.0f;

    void PushStyle() { styleStack.push_back(style); }
    void PopStyle();

    void Begin();
    void Finish();
    void NewLine();
    void Place(PlacedGlyph* placed);
    int32_t VerticalOffset(int32_t height) const;
    int32_t LineAdvance() const;

private:
    void FinishLine();
    bool Wrap();
};

}  // namespace text
}  // namespace Vesk
