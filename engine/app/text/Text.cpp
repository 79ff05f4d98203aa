/*
 * Keeps a string with its style and turns them into a node tree only when something asks for the
 * result. Setters that affect the layout just set the dirty flag; Layout is the one place that
 * clears it, rebuilding the tree, the bounds and the line count together. Size, glyph and draw
 * requests all go through Layout first, so none of them sees stale values once a font is set.
 * Colour stays outside this cycle and is applied while drawing.
 */
#include "engine/app/text/Text.h"


#include <cstring>

#include "engine/app/render/Renderer.h"
#include "engine/app/text/TextMarkup.h"

namespace Vesk {

using text::Node;
using text::TextBuilder;

Text::Text() = default;

Text::~Text() = default;

void Text::SetString(const char* value, bool markup)
{
    const char* v = value ? value : "";
    // The same string read the other way is another layout.
    if (m_markup == markup && m_text == v) return;
    m_markup = markup;
    m_text = v;
    m_dirty = true;
}

void Text::SetText(const char* value) { SetString(value, true); }

void Text::SetRawText(const char* value) { SetString(value, false); }

void Text::SetFont(Font* font)
{
    m_style.font = font;
    m_dirty = true;
}

// These setters mark the text dirty even when the value is the same, so calling them every frame
// costs a layout each time.
void Text::SetSize(int32_t size) { Store(m_style.size, size); }
void Text::SetHAlign(int32_t align) { Store(m_style.hAlign, align); }
void Text::SetVAlign(int32_t align) { Store(m_style.vAlign, align); }
void Text::SetLineSpacing(int32_t spacing) { Store(m_style.lineSpacing, spacing); }
void Text::SetWrapMode(int32_t mode) { Store(m_style.wrapMode, mode); }

void Text::SetPosition(float x, float y)
{
    m_position[0] = x;
    m_position[1] = y;
    m_dirty = true;
}

void Text::SetArea(float width, float height)
{
    m_area[0] = width;
    m_area[1] = height;
    m_dirty = true;
}

void Text::SetRect(float x, float y, float width, float height)
{
    if (m_position[0] == x && m_position[1] == y && m_area[0] == width && m_area[1] == height) return;
    m_position[0] = x;
    m_position[1] = y;
    m_area[0] = width;
    m_area[1] = height;
    m_dirty = true;
}

// Leaves the layout alone, because Draw multiplies the colour in.
void Text::SetColour(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { m_colour = MakeColor(r, g, b, a); }

namespace {
Text::ColourProbe g_probe = nullptr;
void* g_probeData = nullptr;
}  // namespace

void Text::SetColourProbe(ColourProbe probe, void* data)
{
    g_probe = probe;
    g_probeData = data;
    // Spans would otherwise paint over the probe's colour; passing a null probe turns them on
    // again.
    text::SetSpanColoursIgnored(probe != nullptr);
}

float Text::GetUnitScale() const { return text::UnitScale(m_style.font, m_style.size); }

Node* Text::Layout()
{
    // Without a font the text stays dirty and the present tree, possibly null, is returned. The
    // tree belongs to this object, so callers must not keep the pointer past the next layout.
    if (!m_dirty || !m_style.font) return m_root;
    m_dirty = false;
    m_root = nullptr;
    if (m_markup) m_root = text::ParseMarkup(m_text.CStr(), size_t(m_text.Length()));
    // Raw text and mark-up that does not parse both end up here, shown exactly as written.
    if (!m_root) m_root = new text::TextNode(m_text.CStr(), size_t(m_text.Length()));

    // The area is cut to whole units: 99.9 becomes 99.
    TextBuilder builder(m_style, int32_t(m_area[0]), int32_t(m_area[1]));
    builder.Begin();

    struct Walk {
        TextBuilder& b;
        void Layout(Node* node)
        {
            // The push and pop enclose a node together with its children, so a span's style
            // reaches what is inside it and not its siblings.
            b.PushStyle();
            node->Layout(b);
            for (Node* c = node->GetFirstChild(); c; c = c->GetNextSibling()) Layout(c);
            b.PopStyle();
        }
        void Finish(Node* node)
        {
            node->FinishLayout(b);
            for (Node* c = node->GetFirstChild(); c; c = c->GetNextSibling()) Finish(c);
        }
    } walk{builder};
    walk.Layout(m_root);
    builder.Finish();
    m_lineCount = builder.lineCount;
    // A second walk, made only after the builder has finished, since no node can be completed
    // before the whole text is laid out.
    walk.Finish(m_root);

    for (int i = 0; i < 4; ++i) m_bounds[i] = builder.bounds[i] / builder.unitScale;
    return m_root;
}

void Text::ReleaseLayout()
{
    if (!m_root) return;
    m_root = nullptr;
    // Needed because Layout would otherwise take the missing tree for a current one and return
    // null.
    m_dirty = true;
}

float Text::GetWidth()
{
    Layout();
    return m_bounds[2];
}

float Text::GetHeight()
{
    Layout();
    return m_bounds[3];
}

const float* Text::GetBounds()
{
    Layout();
    return m_bounds;
}

std::vector<text::PlacedGlyph*> Text::GetGlyphs()
{
    // The images are prepared on the tree that the next call collects from; that call finds the
    // text clean and does not lay it out again.
    if (Node* root = Layout()) root->PrepareImages();
    return GetPlacedGlyphs();
}

std::vector<text::PlacedGlyph*> Text::GetPlacedGlyphs()
{
    std::vector<text::PlacedGlyph*> out;
    if (Node* root = Layout()) root->CollectGlyphs(out);
    return out;
}

void Text::Draw(Renderer& renderer)
{
    // Read before this text changes the colour, as the nodes are given the colour from outside as
    // well.
    uint32_t outer = renderer.GetColor(true);
    renderer.PushState();
    Node* root = Layout();
    if (root && m_style.font) {
        renderer.SetOffset(m_position[0], m_position[1]);
        if (g_probe) {
            const uint32_t probed = g_probe(*this, g_probeData);
            // Only the probe's red, green and blue are used; the alpha is the outer one, and the
            // text's own colour plays no part.
            renderer.SetColor(MakeColor(ColorR(probed), ColorG(probed), ColorB(probed), ColorA(outer)), true);
        } else {
            renderer.MultiplyColor(m_colour, true);
        }
        if (m_style.font->IsDistanceField()) {
            const text::TextStyle& s = m_style;
            float c = text::DistanceFieldContrast(GetUnitScale());
            renderer.SetDistanceFieldParams(c - s.contrast1, c - s.contrast2, s.offset, s.outlineColor,
                                            s.offset - s.outlineOffset);
        }
        root->Draw(renderer, outer);
    }
    renderer.PopState();
}

}  // namespace Vesk
