#pragma once
// Labels. Label is an area that holds a text and draws only its background;
// BMLabel draws its text through the engine's rich text, with a font from
// the resource manager, and adds two sizing rules: shrink-to-fit, and a
// minimum on-screen line height backed by one program-wide table of font
// sizes per font and minimum.
#include "framework/ui/core/Area.h"

namespace Vesk {
class Font;
class Text;
}  // namespace Vesk

namespace Duv {

class Label : public Area {
public:
    explicit Label(const char* text = "");
    ~Label() override;

    void DrawSelf(Vesk::Renderer& context) override { Area::DrawSelf(context); }
    virtual void SetText(const char* text) { m_text = text ? text : ""; }
    // The default is every label's: the text as set.
    virtual Vesk::String GetText() const { return m_text; }

protected:
    Vesk::String m_text;
};

class BMLabel : public Label {
public:
    // Alignment codes of the engine's text.
    enum HAlign : int32_t { kAlignLeft = 1, kAlignCentre = 2, kAlignRight = 3 };
    enum VAlign : int32_t { kAlignBaseline = 1, kAlignTop = 2, kAlignMiddle = 3, kAlignBottom = 4 };

    BMLabel();
    // Position, size, the text (raw: shown literally), line mode 1.
    BMLabel(float x, float y, float width, float height, const char* text, bool raw);
    BMLabel(const char* fontName, const char* text, bool raw);
    BMLabel(const char* fontName, float x, float y, float width, float height, const char* text, bool raw);
    ~BMLabel() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kBMLabelTypeName; }
    void SetSize(float width, float height) override;
    void UpdateTransform(bool displayed) override;
    void DrawSelf(Vesk::Renderer& context) override;

    // Mark-up.
    void SetText(const char* text) override;
    // Shown literally: for text from outside the program.
    virtual void SetRawText(const char* text);

    // The font, without laying out.
    void SetFont(const char* fontName);
    void SetFontObject(Vesk::Font* font);
    Vesk::Font* GetFont() const;
    void SetFontSize(int32_t size);
    // The size at which the digit "0" is that many pixels high.
    void SetFontSizeByDigitHeight(int32_t height);
    // The size the text is laid out with (the font's own when none was asked).
    int32_t GetFontSize() const;
    int32_t GetRequestedFontSize() const { return m_requestedSize; }
    int32_t GetLayoutFontSize() const { return m_layoutSize; }
    void SetTextColor(const Color4& color);
    void SetTextColorRGBA(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { SetTextColor(Color4{r, g, b, a}); }
    void SetHAlign(int32_t code);
    void SetVAlign(int32_t code);
    int32_t GetHAlign() const { return m_hAlign; }
    int32_t GetVAlign() const { return m_vAlign; }
    void SetLineMode(int32_t mode);
    void SetLinesOffset(int32_t offset);
    void SetShrinkToFit(bool shrink);
    bool IsShrinkToFit() const { return m_shrinkToFit; }
    // The laid-out text's width and height.
    Vec2f GetTextSize();
    int32_t GetLineCount() const;
    Vesk::Text& GetTextObject() { return *m_textObject; }
    // Laid out again when next drawn or measured.
    void ReleaseTextLayout();

    void UpdateTextLayout();
    void ShrinkToFit();
    bool IsBelowMinimumSize();

    // The program-wide font-size table (the framework game object makes and
    // ends it); labels use it only while it exists.
    static void CreateFontSizeTable();
    static void DestroyFontSizeTable();
    static bool HasFontSizeTable();

    // The smallest height of a line on screen, in physical pixels (0: none);
    // owners set it before the text is laid out.
    float minLineHeight = 0;

private:
    void SetTextObjectSize(int32_t size);
    void SetString(const char* text, bool raw);
    float LinePixels();

    Vesk::RefPtr<Vesk::Text> m_textObject;
    bool m_shrinkToFit = false;
    // What the last shrink to fit ended with: a layout pass in which none of
    // it changed (every move of the label) keeps its size without a look-up.
    struct FitState {
        Vesk::String font, text;
        int32_t size = 0;
        float width = 0, height = 0, scale = 0, minLineHeight = 0;
        bool raw = false;
    };
    bool IsLastFit() const;  // compared in place: the check runs at every layout pass
    void RememberFit();
    void FitText();
    FitState m_lastFit;
    bool m_hasLastFit = false;
    int32_t m_requestedSize = -1;
    int32_t m_layoutSize = -1;
    int32_t m_size = 0;  // what the text object was given (0: the font's own)
    bool m_raw = false;
    int32_t m_hAlign = 0, m_vAlign = 0;
};

}  // namespace Duv
