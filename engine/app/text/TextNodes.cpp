/*
 * Turns a tree of text nodes into positioned quads and draws them. Nodes hand their glyphs to a
 * TextBuilder, which keeps the pen, the current line and the current style, and shifts placed
 * glyphs for wrapping and alignment. The builder's Begin comes first, then the nodes' Layout, then
 * its Finish, and only then FinishLayout, because the vertical offset depends on the total height.
 * FinishLayout divides font pixels by the unit scale to get the quads that Draw sends to the
 * renderer. Layout does not descend into children, while drawing, glyph collection and image
 * preparation do.
 */
#include "engine/app/text/TextNodes.h"

#include <algorithm>

#include "engine/app/render/Renderer.h"
#include "engine/app/text/GlyphKey.h"

namespace Vesk {
namespace text {

namespace {

constexpr int32_t kSpace = 0x20;
constexpr int32_t kLineFeed = 0x0A;
constexpr int32_t kQuestionMark = 0x3F;
constexpr int32_t kUnderscore = 0x5F;
constexpr int32_t kHyphen = 0x2D;

// Ideographic full stop, fullwidth comma, colon and semicolon: a line may
// break after them.
bool IsBreakMark(int32_t key)
{
    // Keys hold a character's UTF-8 bytes with the first byte lowest: the full stop is E3 80 82
    // and so becomes 0x8280E3.
    return key == 0x8280E3 || key == 0x8CBCEF || key == 0x9ABCEF || key == 0x9BBCEF;
}

uint8_t MultiplyChannel(uint8_t a, uint8_t b) { return uint8_t(uint32_t(a) * uint32_t(b) / 255); }

uint32_t MultiplyColors(uint32_t a, uint32_t b)
{
    return MakeColor(MultiplyChannel(ColorR(a), ColorR(b)), MultiplyChannel(ColorG(a), ColorG(b)),
                     MultiplyChannel(ColorB(a), ColorB(b)), MultiplyChannel(ColorA(a), ColorA(b)));
}

void DrawGlyphQuad(Renderer& renderer, const PlacedGlyph& p, const Glyph& g)
{
    Vec3 corners[4] = {{p.quadX, p.quadY, 0},
                       {p.quadX + p.quadWidth, p.quadY, 0},
                       {p.quadX + p.quadWidth, p.quadY + p.quadHeight, 0},
                       {p.quadX, p.quadY + p.quadHeight, 0}};
    Vec2 uvs[4] = {{g.u, g.v}, {g.u + g.uWidth, g.v}, {g.u + g.uWidth, g.v + g.vHeight}, {g.u, g.v + g.vHeight}};
    renderer.DrawQuad(corners, uvs, nullptr, false);
}

void SetQuad(PlacedGlyph& p, const Glyph& g, float scale)
{
    p.quadX = float(p.x) / scale;
    p.quadY = float(p.y) / scale;
    p.quadWidth = float(g.width) / scale;
    p.quadHeight = float(g.height) / scale;
}

}  // namespace

float UnitScale(const Font* font, int32_t size)
{
    if (!font) return 1.0f;
    float scale = font->GetScale();
    // A font of size 40 and scale 1, asked for at size 20, gives 40 / 20 = 2, and SetQuad then
    // turns 30 font pixels into 15 units. Size 0 keeps the font's own scale and avoids a division
    // by zero.
    if (size != 0) scale *= float(font->GetSize()) / float(size);
    // A font without a size would make every length infinite.
    return scale > 0.0f ? scale : 1.0f;
}

// --- the base node ------------------------------------------------------------------

Node::~Node()
{
    // Siblings are released one by one rather than through a chain of
    // destructors, so long texts cannot exhaust the stack.
    RefPtr<Node> next = std::move(m_nextSibling);
    // Each node's link is moved out before the node goes, so its own destructor finds no sibling
    // to release. A node that someone else still holds ends the loop and keeps the rest of its
    // chain.
    while (next && next->GetRefCount() == 1) {
        RefPtr<Node> after = std::move(next->m_nextSibling);
        next = std::move(after);
    }
}

// The first child and the sibling links own the list; m_lastChild is a plain pointer that saves
// walking it. As the link sits in the child, a node may be in one list only, and only once.
void Node::AppendChild(Node* child)
{
    if (!child) return;
    if (!m_firstChild) m_firstChild = child;
    else m_lastChild->m_nextSibling = child;
    m_lastChild = child;
}

void Node::DrawChildren(Renderer& renderer, uint32_t outerColor)
{
    for (Node* c = m_firstChild; c; c = c->m_nextSibling) c->Draw(renderer, outerColor);
}

void Node::Draw(Renderer& renderer, uint32_t outerColor) { DrawChildren(renderer, outerColor); }

void Node::CollectGlyphs(std::vector<PlacedGlyph*>& out)
{
    for (Node* c = m_firstChild; c; c = c->m_nextSibling) c->CollectGlyphs(out);
}

void Node::PrepareImages()
{
    for (Node* c = m_firstChild; c; c = c->m_nextSibling) c->PrepareImages();
}

// --- text ----------------------------------------------------------------------------

TextNode::TextNode(const char* text, size_t length)
{
    // The list is filled here once. The builder and CollectGlyphs work with pointers to its
    // elements, which growing it later would invalidate.
    size_t pos = 0;
    while (pos < length) {
        PlacedGlyph p;
        p.key = NextGlyphKey(text, length, &pos);
        m_glyphs.push_back(p);
    }
}

void TextNode::Layout(TextBuilder& b)
{
    Font* font = b.style.font;
    if (!font) return;
    // Metrics only: images are rendered when the text is drawn.
    for (PlacedGlyph& p : m_glyphs) {
        p.font = font;
        if (Glyph* g = font->GetGlyphMetrics(p.key)) {
            p.glyph = g;
            b.Place(&p);
        } else if (p.key == kLineFeed) {
            b.NewLine();
        } else if (Glyph* fallback = font->GetGlyphMetrics(kQuestionMark)) {
            // Kerning and line breaking therefore still go by the character in the text, not by
            // the question mark.
            p.glyph = fallback;  // keeps its own key
            b.Place(&p);
        }
    }
}

void TextNode::FinishLayout(TextBuilder& b)
{
    // bounds[1] is final only after TextBuilder::Finish. It is added to y in place, so this runs
    // once for each layout.
    int32_t vOff = int32_t(b.bounds[1]);
    float s = b.unitScale;
    for (PlacedGlyph& p : m_glyphs) {
        p.y = int16_t(p.y + vOff);
        if (p.glyph) {
            SetQuad(p, *p.glyph, s);
            p.advanceX = float(p.glyph->xAdvance) / s;
            p.advanceY = float(p.glyph->yAdvance) / s;
        } else {
            p.quadX = p.quadY = p.quadWidth = p.quadHeight = p.advanceX = p.advanceY = 0;
        }
    }
}

void TextNode::Draw(Renderer& renderer, uint32_t outerColor)
{
    for (const PlacedGlyph& p : m_glyphs) {
        // Blank glyphs (spaces) cover nothing; binding no texture for them
        // would only split the batch.
        if (!p.glyph || p.quadWidth <= 0 || p.quadHeight <= 0) continue;
        if (p.glyph->imagePending && p.font) p.font->PrepareImage(*p.glyph);
        renderer.SetTextures(p.glyph->texture, nullptr);
        DrawGlyphQuad(renderer, p, *p.glyph);
    }
    DrawChildren(renderer, outerColor);
}

void TextNode::CollectGlyphs(std::vector<PlacedGlyph*>& out)
{
    for (PlacedGlyph& p : m_glyphs)
        if (p.glyph) out.push_back(&p);
    Node::CollectGlyphs(out);
}

void TextNode::PrepareImages()
{
    for (PlacedGlyph& p : m_glyphs)
        if (p.glyph && p.glyph->imagePending && p.font) p.font->PrepareImage(*p.glyph);
    Node::PrepareImages();
}

// --- span ----------------------------------------------------------------------------

void DivNode::Layout(TextBuilder& b)
{
    // Sets the font for whatever is laid out next and does not restore it, so the caller has to
    // bracket the span with PushStyle and PopStyle. The other values stay in this node.
    if (font) b.style.font = font;
    const TextStyle& s = b.style;
    if (!(given & kOutlineColor)) std::copy(s.outlineColor, s.outlineColor + 4, outlineColor);
    if (!(given & kOutlineOffset)) outlineOffset = s.outlineOffset;
    if (!(given & kOffset)) offset = s.offset;
    if (!(given & kContrast1)) contrast1 = s.contrast1;
    if (!(given & kContrast2)) contrast2 = s.contrast2;
    // Values the mark-up gave go to the renderer as they stand; the others
    // as the text itself would send them for this font at this size.
    float contrast = DistanceFieldContrast(UnitScale(font, s.size));
    // At scale 2 the contrast is 3 / 2 + 14 = 15.5, and an inherited contrast1 of 0.5 is sent as
    // 15. The inherited values have to be copied above first, since these lines subtract them.
    m_drawContrast1 = (given & kContrast1) ? contrast1 : contrast - contrast1;
    m_drawContrast2 = (given & kContrast2) ? contrast2 : contrast - contrast2;
    m_drawOutline = (given & kOutlineOffset) ? outlineOffset : offset - outlineOffset;
}

namespace {
bool g_spanColoursIgnored = false;
}  // namespace

void SetSpanColoursIgnored(bool ignored) { g_spanColoursIgnored = ignored; }

void DivNode::Draw(Renderer& renderer, uint32_t outerColor)
{
    renderer.PushState();
    // An invisible span (a spacer) stays invisible while colours are probed.
    if (hasColor && (!g_spanColoursIgnored || ColorA(color) == 0)) {
        renderer.SetColor(outerColor, true);
        renderer.MultiplyColor(color, true);
    }
    if (font && font->IsDistanceField())
        renderer.SetDistanceFieldParams(m_drawContrast1, m_drawContrast2, offset, outlineColor, m_drawOutline);
    DrawChildren(renderer, outerColor);
    renderer.PopState();
}

// --- line break and non-breaking space ----------------------------------------------

void BrNode::Layout(TextBuilder& b) { b.NewLine(); }

void NbspNode::Layout(TextBuilder& b)
{
    Glyph* space = b.style.font ? b.style.font->GetGlyphMetrics(kSpace) : nullptr;
    if (!space) return;
    m_placed = PlacedGlyph{};
    // Place drops a leading kSpace and Wrap breaks at one. The underscore key escapes both, while
    // the glyph still advances the pen like a space.
    m_placed.key = kUnderscore;
    m_placed.glyph = space;
    b.Place(&m_placed);
}

// --- image ---------------------------------------------------------------------------

ImgNode::ImgNode()
{
    m_image.uWidth = 1;
    m_image.vHeight = 1;
}

void ImgNode::SetSource(Texture* texture, bool lowResolution)
{
    int32_t factor = lowResolution ? 2 : 1;
    m_image.texture = texture;
    m_image.width = int16_t(texture ? texture->GetWidth() * factor : 0);
    m_image.height = int16_t(texture ? texture->GetHeight() * factor : 0);
    m_image.yOffset = int16_t(-m_image.height);
    m_image.xAdvance = m_image.width;
    m_placed.glyph = &m_image;
    m_hasSource = true;
}

void ImgNode::Layout(TextBuilder& b)
{
    if (!m_hasSource || !b.style.font) return;
    const Font& font = *b.style.font;
    m_inDistanceFieldSpan = font.IsDistanceField();
    int32_t lineHeight = font.GetLineHeight();
    if (fit) {
        // Scales to the line height and keeps the proportions: 200 by 100 in a line of 40 becomes
        // 200 * 40 / 100 = 80 wide. The old height has to be read before it is overwritten.
        int32_t previous = m_image.height;
        m_image.height = int16_t(lineHeight);
        m_image.yOffset = int16_t(-lineHeight);
        m_image.width = int16_t(previous != 0 ? int64_t(m_image.width) * lineHeight / previous : 0);
        m_image.xAdvance = m_image.width;
    }
    // A percentage other than 0 wins over the fixed padding and counts from the width after
    // fitting: 25 percent of 80 is 20. Both paddings are added to the stored values, so one node
    // takes one Layout.
    int32_t left = paddingLeftPercent ? int32_t(float(paddingLeftPercent) / 100.0f * float(m_image.width))
                                      : paddingLeft;
    m_image.xOffset = int16_t(m_image.xOffset + left);
    m_image.xAdvance = int16_t(m_image.xAdvance + left);
    int32_t right = paddingRightPercent ? int32_t(float(paddingRightPercent) / 100.0f * float(m_image.width))
                                        : paddingRight;
    m_image.xAdvance = int16_t(m_image.xAdvance + right);
    m_placed.glyph = &m_image;
    b.Place(&m_placed);
}

void ImgNode::FinishLayout(TextBuilder& b)
{
    if (!m_hasSource || !b.style.font) return;
    const Font& font = *b.style.font;
    int32_t y = m_placed.y + int32_t(b.bounds[1]);
    int32_t lineHeight = font.GetLineHeight();
    // By default the bottom edge stands on the pen's line. With a line height of 40 and an image
    // of height 20 at y 20, mode 2 gives 20 + 20 - 40 = 0, the top of the line, and mode 3 gives
    // 20 - 10 = 10, the middle. Mode 4 puts the bottom edge GetBottomLine below the top of the
    // line.
    switch (vAlign) {
    case 2: y += m_image.height - lineHeight; break;
    case 3: y -= int32_t(float(lineHeight - m_image.height) * 0.5f); break;
    case 4: y += font.GetBottomLine() - lineHeight; break;
    default: break;
    }
    m_placed.y = int16_t(y);
    // Inside distance-field shading an image is drawn plain.
    if (font.IsDistanceField() || m_inDistanceFieldSpan) m_image.plainImage = true;
    SetQuad(m_placed, m_image, b.unitScale);
}

void ImgNode::Draw(Renderer& renderer, uint32_t outerColor)
{
    if (m_hasSource) {
        uint32_t c = colorMode == kInheritColor ? renderer.GetColor(true)
                     : colorMode == kExplicitColor ? color
                                                   : 0xFFFFFFFFu;
        c = MultiplyColors(c, outerColor);
        renderer.PushState();
        if (m_image.plainImage) renderer.DisableDistanceField();
        renderer.SetTextures(m_image.texture, nullptr);
        renderer.SetColor(c, true);
        DrawGlyphQuad(renderer, m_placed, m_image);
        renderer.PopState();
    }
    DrawChildren(renderer, outerColor);
}

// --- builder -------------------------------------------------------------------------

TextBuilder::TextBuilder(const TextStyle& s, int32_t areaWidth, int32_t areaHeight)
    : style(s), maxWidth(areaWidth), maxHeight(areaHeight), unitScale(UnitScale(s.font, s.size))
{
    line.reserve(50);
}

void TextBuilder::PopStyle()
{
    if (styleStack.empty()) return;
    style = std::move(styleStack.back());
    styleStack.pop_back();
}

int32_t TextBuilder::LineAdvance() const
{
    return (style.font ? style.font->GetLineHeight() : 0) + style.lineSpacing;
}

int32_t TextBuilder::VerticalOffset(int32_t height) const
{
    switch (style.vAlign) {
    case 1: return -LineAdvance();
    case 3: return maxHeight / 2 - height / 2;
    case 4: return maxHeight - height;
    default: return 0;
    }
}

void TextBuilder::Begin()
{
    penX = penY = 0;
    // The area arrives in design units and is turned into font pixels in place, so a second Begin
    // would scale it twice.
    maxWidth = int32_t(float(maxWidth) * unitScale);
    maxHeight = int32_t(float(maxHeight) * unitScale);
    int32_t hStart = style.hAlign == 2 ? maxWidth / 2 : style.hAlign == 3 ? maxWidth : 0;
    bounds[0] = float(hStart);
    bounds[1] = float(VerticalOffset(0));
    bounds[2] = bounds[3] = 0;
    lineCount = 0;
    NewLine();
}

void TextBuilder::Finish()
{
    // The last line has no NewLine after it, so it is aligned here. Call Finish once: the line is
    // not cleared, and its glyphs could shift again.
    FinishLine();
    int32_t h = penY;
    bounds[1] = float(VerticalOffset(h));
    bounds[3] = float(h);
}

void TextBuilder::NewLine()
{
    // The advance comes from the style in force when the line starts; a font change later in the
    // line does not alter it.
    penY += LineAdvance();
    FinishLine();
    ++lineCount;
    lineWidth = 0;
    penX = 0;
    line.clear();
}

void TextBuilder::FinishLine()
{
    if (line.empty()) return;
    // The width runs to the farthest right edge, so letter spacing behind the last glyph does not
    // count. In an area of 200, a line of 60 moves by 100 - 30 = 70 when centred and by 140 when
    // right-aligned.
    int32_t w = 0;
    for (const PlacedGlyph* p : line) w = std::max(w, int32_t(p->x) + p->glyph->width);
    int32_t d = style.hAlign == 2 ? maxWidth / 2 - w / 2 : style.hAlign == 3 ? maxWidth - w : 0;
    for (PlacedGlyph* p : line) p->x = int16_t(p->x + d);
    lineWidth = w;
    bounds[0] = std::min(bounds[0], float(d));
    bounds[2] = std::max(bounds[2], float(w));
}

void TextBuilder::Place(PlacedGlyph* p)
{
    const Glyph& g = *p->glyph;
    // Spaces never start a line.
    if (line.empty() && p->key == kSpace) return;
    line.push_back(p);
    // An offset of -3 moves the pen to 3, so the first glyph starts at x 0.
    if (line.size() == 1 && g.xOffset < 0) penX -= g.xOffset;
    if (line.size() > 1) {
        // The kerning table belongs to the right-hand glyph and is looked up by the key of the one
        // before it.
        auto kern = g.kerning.find(line[line.size() - 2]->key);
        if (kern != g.kerning.end()) penX += kern->second;
    }
    p->x = int16_t(g.xOffset + penX);
    p->y = int16_t(g.yOffset + penY);
    penX += g.xAdvance + style.letterSpacing;
    lineWidth = std::max(lineWidth, int32_t(p->x) + g.width);
    // A lone glyph wider than the area stays where it is. Wrap has to leave at least one glyph
    // behind, or it would move the same one forever.
    if (lineWidth > maxWidth && style.wrapMode != 0 && maxWidth > 0 && line.size() > 1) Wrap();
}

bool TextBuilder::Wrap()
{
    size_t count = line.size();
    size_t start = count;
    bool found = false;
    // Looks back from the end for the last break. Index 0 is left out, since a break there would
    // leave an empty line. In 'ab cd' the space at 2 gives start 2: 'ab' stays, then Place drops
    // the space and starts the new line with 'cd'.
    for (size_t k = count - 1; k >= 1 && !found; --k) {
        int32_t key = line[k]->key;
        if (key == kSpace && line[k - 1]->key != kSpace) {
            start = k;  // before the space
            found = true;
        } else if (key == kHyphen || IsBreakMark(key)) {
            // If the mark itself is the glyph that overflowed, nothing is carried over and the
            // next line starts empty.
            start = k + 1;  // the mark stays on the line
            found = true;
        }
    }
    if (!found) {
        // Mode 1 splits a word before its last glyph; the other wrapping modes let it run past the
        // edge.
        if (style.wrapMode != 1) return false;
        start = count - 1;
    }
    // A copy, because NewLine clears the line and Place fills it again, possibly wrapping once
    // more.
    std::vector<PlacedGlyph*> taken(line.begin() + std::ptrdiff_t(start), line.end());
    line.resize(start);
    NewLine();
    for (PlacedGlyph* p : taken) Place(p);
    return true;
}

}  // namespace text
}  // namespace Vesk
