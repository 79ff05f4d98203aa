#pragma once
// A widget that shows one text inside a padded rectangle through an inner
// bitmap-font label that it creates, places and lays out again after every
// change of text, size, padding or font. The fit mode decides whether the
// font shrinks to the box, the box widens to the text or the text scrolls.
// The base of text buttons, check boxes and input boxes.
#include "framework/ui/core/Label.h"
#include "framework/ui/core/UIComponent.h"
#include "framework/ui/widgets/WidgetNames.h"

namespace Duv {

class UIScrollArea;

class UITextArea : public UIComponent {
public:
    enum FitMode : int32_t {
        kFitNone = 0,
        kFitShrinkText = 1,
        kFitAdjustWidth = 2,
        kFitShrinkIfOverflow = 3,
        kFitScrollingText = 4,
    };
    struct Params {
        const char* text = "";
        int32_t fitMode = kFitNone;
        const char* fontName = nullptr;
    };

    // A null font name: the shell's default font, taken at the first layout.
    UITextArea(const char* text, const char* backgroundImage, int32_t fitMode, const char* fontName);
    UITextArea(const char* text, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int32_t fitMode, const char* fontName);
    UITextArea(const char* text, int32_t fitMode, const char* fontName);
    explicit UITextArea(const Params& params);
    UITextArea();
    ~UITextArea() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kUITextAreaTypeName; }
    void SetSize(float width, float height) override;
    // A text area looks the same enabled or disabled.
    void UpdateEnabledState() override { UpdateTextLayout(); }

    virtual void SetTextColorRGBA(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    // 0xAABBGGRR.
    virtual void SetTextColor(uint32_t packed);
    virtual void SetPadding(float top, float right, float bottom, float left);
    virtual void SetText(const char* text);
    virtual void UpdateTextLayout();

    void SetFont(const char* fontName);
    void SetPaddingTop(float value);
    void SetPaddingBottom(float value);
    void SetPaddingLeft(float value);
    float GetPaddingTop() const { return m_padTop; }
    float GetPaddingRight() const { return m_padRight; }
    float GetPaddingBottom() const { return m_padBottom; }
    float GetPaddingLeft() const { return m_padLeft; }

    const Vesk::String& GetText() const { return m_text; }
    BMLabel* GetLabel() const { return m_label; }
    UIScrollArea* GetScrollArea() const { return m_scrollArea; }
    const Color4& GetTextColor() const { return m_textColor; }
    // Raw text is shown literally; otherwise it is read as mark-up.
    void SetRawText(bool raw) { m_raw = raw; }
    bool IsRawText() const { return m_raw; }
    void SetFitMode(int32_t mode) { m_fitMode = mode; }
    int32_t GetFitMode() const { return m_fitMode; }
    // Empty while the default font has not been taken.
    const Vesk::String& GetFontName() const { return m_fontName; }

protected:
    // The text alone, without a layout.
    void StoreText(const Vesk::String& text) { m_text = text; }
    // The right padding alone, without a layout (input boxes widen it).
    void StorePaddingRight(float value) { m_padRight = value; }
    // The label placed and sized, as at the start of every layout.
    void PlaceLabel(BMLabel* label);
    // The fit mode applied to a label (modes 1 to 3).
    void FitLabel(BMLabel* label);
    bool HasFontName() const { return m_hasFont; }

private:
    void Init(const char* text, int32_t fitMode, const char* fontName);

    Vesk::String m_text;
    Vesk::String m_fontName;
    bool m_hasFont = false;
    Vesk::RefPtr<BMLabel> m_label;
    Color4 m_textColor{0, 0, 0, 255};
    bool m_raw = true;
    Vesk::RefPtr<UIScrollArea> m_scrollArea;
    int32_t m_fitMode = kFitNone;
    float m_padTop = 0, m_padRight = 0, m_padBottom = 0, m_padLeft = 0;
};

}  // namespace Duv
