/*
 * Keeps a label's text, works out the font size it is laid out with, and draws it through the
 * engine's text object. SetText, SetRawText and the setters for box, font object, font size and
 * line mode change one input and then run UpdateTextLayout, which applies the sizing rules: grow
 * to the minimum line height first, shrink to the box last. SetFont and the alignment setters do
 * not lay out, so a layout pass has to follow them before the size rules take the change into
 * account. Sizes already found are shared between labels through two program-wide tables.
 */
#include "framework/ui/core/Label.h"

#include <cstdio>
#include <map>
#include <string>

#include "engine/app/app/BaseGame.h"
#include "engine/app/render/Renderer.h"
#include "engine/app/resources/ResourceManager.h"
#include "engine/app/screen/VirtualScreen.h"
#include "engine/app/text/Font.h"
#include "engine/app/text/Text.h"

namespace Duv {

namespace {

// Font name -> (minimum line height -> font size).
std::map<Vesk::String, std::map<float, int32_t>>* g_fontSizes = nullptr;

// Sizes never grow past this while looking for a minimum line height.
constexpr int32_t kLargestFontSize = 1000;

}  // namespace

Label::Label(const char* text) : Area(kBackgroundNone), m_text(text ? text : "") {}

Label::~Label() = default;

// --- BMLabel -----------------------------------------------------------------------------------

BMLabel::BMLabel() : m_textObject(new Vesk::Text) {}

// The delegated constructor runs first, so the text object exists before SetSize hands it a
// rectangle. At this point minLineHeight is still 0 and shrinking is off, so the layout pass only
// records the font size; both rules take effect in passes after the owner has set them.
BMLabel::BMLabel(float x, float y, float width, float height, const char* text, bool raw) : BMLabel()
{
    SetPosition(x, y);
    SetSize(width, height);
    m_textObject->SetWrapMode(1);
    SetString(text, raw);
    UpdateTextLayout();
}

BMLabel::BMLabel(const char* fontName, const char* text, bool raw) : BMLabel()
{
    SetFont(fontName);
    SetString(text, raw);
    UpdateTextLayout();
}

BMLabel::BMLabel(const char* fontName, float x, float y, float width, float height, const char* text, bool raw)
    : BMLabel()
{
    SetFont(fontName);
    SetPosition(x, y);
    SetSize(width, height);
    m_textObject->SetWrapMode(1);
    SetString(text, raw);
    UpdateTextLayout();
}

BMLabel::~BMLabel() = default;

// Type names are compared by address, not by characters, so a caller has to pass the shared
// constant itself.
bool BMLabel::IsKindOf(const char* typeName) const { return typeName == kBMLabelTypeName || Area::IsKindOf(typeName); }

// Stores the text and its mode and passes it to the text object, without a layout pass; the
// callers run UpdateTextLayout themselves. A null text becomes the empty string.
void BMLabel::SetString(const char* text, bool raw)
{
    m_text = text ? text : "";
    m_raw = raw;
    if (!raw) {
        m_textObject->SetText(m_text.CStr());
        return;
    }
    // A literal text is not looked up for translation.
    Vesk::ResourceManager* resources = Vesk::GetResourceManager();
    // The switch belongs to the shared resource manager, so its old value is put back after the
    // call; otherwise later texts of other labels would be affected too.
    const bool saved = resources ? resources->textSwitch : false;
    if (resources) resources->textSwitch = false;
    m_textObject->SetRawText(m_text.CStr());
    if (resources) resources->textSwitch = saved;
}

void BMLabel::SetText(const char* text)
{
    const char* t = text ? text : "";
    // Skips the work only if the mode, the stored text and the text object's own string all agree.
    // The last test matters because GetTextObject hands the text object out, and its string can
    // then change without m_text knowing.
    if (!m_raw && m_text == t && m_textObject->GetString() == t) return;
    SetString(t, false);
    UpdateTextLayout();
}

void BMLabel::SetRawText(const char* text)
{
    const char* t = text ? text : "";
    if (m_raw && m_text == t && m_textObject->GetString() == t) return;
    SetString(t, true);
    UpdateTextLayout();
}

// A null name, or no resource manager, sets a null font. With a null font GetFontSize falls to 0
// unless a size was set, and neither sizing rule runs.
void BMLabel::SetFont(const char* fontName)
{
    Vesk::ResourceManager* resources = Vesk::GetResourceManager();
    m_textObject->SetFont(resources && fontName ? resources->GetFont(fontName) : nullptr);
}

void BMLabel::SetFontObject(Vesk::Font* font)
{
    m_textObject->SetFont(font);
    UpdateTextLayout();
}

Vesk::Font* BMLabel::GetFont() const { return m_textObject->GetFont(); }

// Changes the size in use without a layout pass and without touching m_requestedSize. The sizing
// loops rely on this: going through SetFontSize would call UpdateTextLayout again from inside
// itself and overwrite the size the owner asked for.
void BMLabel::SetTextObjectSize(int32_t size)
{
    m_size = size;
    m_textObject->SetSize(size);
}

int32_t BMLabel::GetFontSize() const
{
    if (m_size > 0) return m_size;
    Vesk::Font* font = GetFont();
    return font ? font->GetSize() : 0;
}

// The requested size is recorded before the layout pass, which may then move the size in use up or
// down, so GetRequestedFontSize and GetFontSize can differ afterwards. A size of 0 or less makes
// GetFontSize fall back to the font's own.
void BMLabel::SetFontSize(int32_t size)
{
    SetTextObjectSize(size);
    m_requestedSize = size;
    UpdateTextLayout();
}

void BMLabel::SetFontSizeByDigitHeight(int32_t height)
{
    int32_t size = height;
    if (Vesk::Font* font = GetFont()) {
        const Vesk::Glyph* zero = font->GetGlyphMetrics('0');
        // Scales the font's size by wanted over actual digit height. With a font of size 32 whose
        // "0" is 24 high, a wanted height of 18 gives 32 * 18 / 24 = 24. Multiplying first keeps
        // the precision that integer division would drop. Without a usable glyph the height itself
        // serves as the size.
        if (zero && zero->height > 0) size = font->GetSize() * height / zero->height;
    }
    SetFontSize(size);
}

void BMLabel::SetTextColor(const Color4& color) { m_textObject->SetColour(color.r, color.g, color.b, color.a); }

void BMLabel::SetHAlign(int32_t code)
{
    m_hAlign = code;
    m_textObject->SetHAlign(code);
}

void BMLabel::SetVAlign(int32_t code)
{
    m_vAlign = code;
    m_textObject->SetVAlign(code);
}

void BMLabel::SetLineMode(int32_t mode)
{
    m_textObject->SetWrapMode(mode);
    UpdateTextLayout();
}

void BMLabel::SetLinesOffset(int32_t offset)
{
    m_textObject->SetLineSpacing(offset);
    UpdateTextLayout();
}

// Switching the rule off does not bring back the earlier size; the label keeps the one it shrank
// to until a size is set again.
void BMLabel::SetShrinkToFit(bool shrink)
{
    m_shrinkToFit = shrink;
    if (shrink) ShrinkToFit();
}

void BMLabel::ReleaseTextLayout() { m_textObject->ReleaseLayout(); }

// Runs a layout pass first, so the result reflects the size after growing and shrinking.
Vec2f BMLabel::GetTextSize()
{
    UpdateTextLayout();
    return {m_textObject->GetWidth(), m_textObject->GetHeight()};
}

int32_t BMLabel::GetLineCount() const { return m_textObject->GetLineCount(); }

void BMLabel::SetSize(float width, float height)
{
    Component::SetSize(width, height);
    m_textObject->SetRect(0, 0, width, height);
    UpdateTextLayout();
}

void BMLabel::UpdateTransform(bool displayed)
{
    Component::UpdateTransform(displayed);
    UpdateTextLayout();
}

// The average height of a line, converted from design units to surface pixels: a text 60 high with
// 3 lines has 20 design units per line, which the virtual screen then scales. Without a game or
// screen the design value is returned unconverted.
float BMLabel::LinePixels()
{
    const float height = m_textObject->GetHeight();
    const int32_t lines = m_textObject->GetLineCount();
    if (lines <= 0) return 0;
    const float design = height / float(lines);
    Vesk::BaseGame* game = Vesk::GetGame();
    Vesk::VirtualScreen* screen = game ? game->GetVirtualScreen() : nullptr;
    return screen ? screen->DesignToSurface(0, design, true).y : design;
}

// LinePixels gives 0 for a text without lines, which would be below every positive minimum; the
// line count test keeps an empty label from growing to the largest size.
bool BMLabel::IsBelowMinimumSize()
{
    if (minLineHeight <= 0) return false;
    const float line = LinePixels();
    // A text without lines has no height to measure.
    if (m_textObject->GetLineCount() <= 0) return false;
    return minLineHeight > line;
}

void BMLabel::UpdateTextLayout()
{
    m_layoutSize = GetFontSize();
    Vesk::Font* font = GetFont();
    if (font && g_fontSizes && minLineHeight > 0) {
        // The reference stays valid while entries are added, since std::map does not move its
        // elements. The first use of a font name creates an empty inner table.
        std::map<float, int32_t>& sizes = (*g_fontSizes)[font->GetName()];
        if (IsBelowMinimumSize()) {
            auto known = sizes.find(minLineHeight);
            // Starts from the size an earlier label with this font and minimum ended at. The loop
            // below still checks it, because the result may be too small for this text.
            if (known != sizes.end()) SetTextObjectSize(known->second);
        }
        // Grows one step at a time and records each step, so the table ends up holding the last
        // size tried. The upper limit ends the loop even if the minimum cannot be reached.
        while (IsBelowMinimumSize() && GetFontSize() < kLargestFontSize) {
            SetTextObjectSize(GetFontSize() + 1);
            sizes[minLineHeight] = GetFontSize();
        }
        m_layoutSize = GetFontSize();
    }
    // Shrinking comes last, so when the two rules conflict the box wins and lines may end up below
    // the minimum height.
    if (m_shrinkToFit) ShrinkToFit();
}

namespace {

// The size a text shrank to, by font, start size, text and box: labels made
// again with the same text (a card's face for each of its copies) take it
// without laying the text out at every size tried.
std::map<std::string, int32_t>& ShrunkSizes()
{
    static std::map<std::string, int32_t> sizes;
    return sizes;
}

}  // namespace

// Compares each input of the fit, including the size it ended with, so a size changed from
// elsewhere forces a new fit. The font is compared by name and scale; a label without a font
// matches the empty name and scale 0 that RememberFit stores.
bool BMLabel::IsLastFit() const
{
    if (!m_hasLastFit) return false;
    const FitState& last = m_lastFit;
    const Vesk::Font* font = GetFont();
    const bool sameFont = font ? last.font == font->GetName() && last.scale == font->GetScale()
                               : last.font.IsEmpty() && last.scale == 0;
    return sameFont && last.size == GetFontSize() && last.width == GetWidth() && last.height == GetHeight() &&
           last.minLineHeight == minLineHeight && last.raw == m_raw && last.text == m_text;
}

void BMLabel::RememberFit()
{
    FitState& last = m_lastFit;
    const Vesk::Font* font = GetFont();
    last.font = font ? font->GetName() : Vesk::String();
    last.scale = font ? font->GetScale() : 0;
    last.text = m_text;
    last.size = GetFontSize();
    last.width = GetWidth();
    last.height = GetHeight();
    last.minLineHeight = minLineHeight;
    last.raw = m_raw;
    m_hasLastFit = true;
}

void BMLabel::ShrinkToFit()
{
    if (IsLastFit()) {
        m_layoutSize = GetFontSize();
        return;
    }
    FitText();
    // Has to follow FitText, because the size remembered is the one the fit ended with, not the
    // one it started from.
    RememberFit();
}

// Looks the result up in the shared table first and searches only if it is not there. A text that
// already fits keeps its size, so nothing here enlarges a label that was shrunk for a longer text.
void BMLabel::FitText()
{
    Vesk::Font* font = GetFont();
    auto fits = [this] { return m_textObject->GetHeight() <= GetHeight() && m_textObject->GetWidth() <= GetWidth(); };
    std::string key;
    if (font) {
        char box[96];
        std::snprintf(box, sizeof box, "|%d|%g|%g|%d|%g|%g|", int(GetFontSize()), double(GetWidth()), double(GetHeight()),
                      int(m_raw), double(font->GetScale()), double(minLineHeight));
        // The start size, box, mode, scale and minimum are part of the key because each may change
        // the outcome. Size 20 in a 100 by 30 box, mark-up, scale 1 and no minimum gives
        // "|20|100|30|0|1|0|" between font name and text.
        key = std::string(font->GetName().CStr()) + box + GetText().CStr();
        auto known = ShrunkSizes().find(key);
        if (known != ShrunkSizes().end()) {
            if (known->second != GetFontSize()) SetTextObjectSize(known->second);
            m_layoutSize = GetFontSize();
            return;
        }
    }
    if (font && font->GetScale() * float(GetFontSize()) > 1 && !fits()) {
        // The largest size that fits, found by halving: every size tried
        // lays the text out once, from the glyphs' metrics alone.
        int32_t low = 1, high = int32_t(font->GetScale() * float(GetFontSize())) - 1;
        // With scale 1 and size 20 the range starts as 1 to 19 and the first size tried is 10; if
        // it fits, 15 is next. The added 1 rounds the middle up: with low 4 and high 5 it tries 5,
        // whereas rounding down would try 4 for ever.
        while (low < high) {
            const int32_t middle = (low + high + 1) / 2;
            SetTextObjectSize(middle);
            if (fits())
                low = middle;
            else
                high = middle - 1;
        }
        // The last size tried may have been one that did not fit, so the result is set again. Size
        // 1 is the floor and is used even if the text is still too big.
        SetTextObjectSize(low);
    }
    // At 20000 entries the table stops taking new ones; those already in it are still found.
    if (!key.empty() && ShrunkSizes().size() < 20000) ShrunkSizes()[key] = GetFontSize();
    m_layoutSize = GetFontSize();
}

void BMLabel::DrawSelf(Vesk::Renderer& context)
{
    Area::DrawSelf(context);
    // The text is drawn in the displayed size, which need not be the size it was laid out with in
    // SetSize.
    m_textObject->SetRect(0, 0, GetDisplayed().width, GetDisplayed().height);
    context.PushState();
    context.SetModelTransform(GetDrawMatrix(true).ToTransform());
    context.SetTextures(nullptr, nullptr);
    context.SetColor(GetEffectiveColor(true).Pack(), true);
    m_textObject->Draw(context);
    context.PopState();
}

// A second call keeps the existing table and the sizes found so far.
void BMLabel::CreateFontSizeTable()
{
    if (!g_fontSizes) g_fontSizes = new std::map<Vesk::String, std::map<float, int32_t>>;
}

// Clearing the pointer turns the minimum line height rule off for later layout passes and makes a
// repeated call harmless.
void BMLabel::DestroyFontSizeTable()
{
    delete g_fontSizes;
    g_fontSizes = nullptr;
}

bool BMLabel::HasFontSizeTable() { return g_fontSizes != nullptr; }

}  // namespace Duv
