#pragma once
// The game's image buttons and the big captions of the table. A button is
// an image area with up to four state images, a caption and a state timer;
// the scene that owns it tests taps on it itself and uses its states for
// feedback. The action button has a cost part beside its caption; the round
// button is the framed button of the menus and dialogs. A caption is an
// image named by phase and language that the presenter flies in over the table.
#include "engine/core/String.h"
#include "framework/ui/core/Area.h"

namespace Duv {
class BMLabel;
class Scene;
}  // namespace Duv

namespace Zov {

extern const char kButtonTypeName[];
extern const char kButtonWithCostTypeName[];

class Button : public Duv::Area {
public:
    enum VisualState : int { Normal = 0, Pressed = 1, Disabled = 2, Highlighted = 3, PushedDown = 4 };

    Button();
    explicit Button(const char* normal);
    Button(const char* normal, const char* pressed);
    Button(const char* normal, const char* pressed, const char* disabled);
    Button(const char* normal, const char* pressed, const char* disabled, const char* caption);
    ~Button() override;

    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kButtonTypeName || Duv::Area::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kButtonTypeName; }

    virtual void ShowNormal();
    virtual void ShowPressed();
    virtual void ShowDisabled();
    virtual void ShowHighlighted();
    // The caption is shown literally.
    virtual void SetCaption(const char* text);
    void SetSize(float width, float height) override;
    bool Update(float elapsedMs) override;

    void SetCaptionColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    void SetVisualState(int state);
    int GetVisualState() const { return m_state; }
    void TogglePressed();
    // Pressed now, then the later state after the time (ms).
    void FlashPressed(int laterState, float ms);
    void SetVisualStateFor(int state, int laterState, float ms);
    void PressDown(float ms);
    // Visible; active takes taps and is white, inactive is dimmed.
    void SetActive(bool active);
    Duv::BMLabel* GetCaptionLabel() const { return m_caption.Get(); }
    bool IsTimerRunning() const { return m_timerRunning; }
    int GetLaterState() const { return m_laterState; }

protected:
    void CreateCaption(const char* text);
    // The state's image, when it has one.
    void ShowImage(const Vesk::String& path);

    Vesk::String m_normal, m_pressed, m_disabled, m_highlighted;
    int m_state = Normal;
    Vesk::RefPtr<Duv::BMLabel> m_caption;
    float m_timerMs = 0.0f;
    bool m_timerRunning = false;
    int m_laterState = Normal;
};

class ButtonWithCost : public Button {
public:
    static constexpr float kPaddingX = 20.0f, kPaddingY = 5.0f, kGap = 20.0f;
    static constexpr int32_t kFontSize = 36;

    ButtonWithCost();
    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kButtonWithCostTypeName || Button::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kButtonWithCostTypeName; }

    void ShowNormal() override;
    void ShowDisabled() override;
    // Mark-up: a cost is an amount and its icon, a caption may name cards
    // and players in their colours (the names escaped where it is made),
    // shown lightened where they would not read on the dark face.
    void SetCostText(const char* text);
    void SetCaptionText(const char* text);
    const Vesk::String& GetCostText() const { return m_costText; }
    const Vesk::String& GetCaptionText() const { return m_captionText; }
    float GetCostTextWidth();
    void SetCostWidth(float width);
    // The cost part (hidden when its width is 0) and the caption part beside
    // it, inside the button's padding.
    void LayoutLabels();
    Duv::BMLabel* GetCostLabel() const { return m_costLabel.Get(); }
    Duv::BMLabel* GetCaptionTextLabel() const { return m_captionLabel.Get(); }

private:
    Vesk::String m_costText, m_captionText;
    float m_costWidth = 0.0f;
    Vesk::RefPtr<Duv::BMLabel> m_costLabel, m_captionLabel;
};

class ButtonRound : public Button {
public:
    static constexpr float kDefaultWidth = 300.0f, kDefaultHeight = 123.0f;

    ButtonRound(const char* caption, float width, float height, int style);
    ButtonRound(const char* caption, float width, int style) : ButtonRound(caption, width, kDefaultHeight, style) {}
    ButtonRound(const char* caption, int style) : ButtonRound(caption, kDefaultWidth, kDefaultHeight, style) {}
    explicit ButtonRound(int style) : ButtonRound("", kDefaultWidth, kDefaultHeight, style) {}

    virtual void Layout(const char* text, float width, float height);
    void SetSize(float width, float height) override;
    void ShowNormal() override;
    void ShowPressed() override;
    void ShowDisabled() override;
    Duv::Area* GetFrame() const { return m_frame.Get(); }
    int GetStyle() const { return m_style; }

private:
    Vesk::RefPtr<Duv::Area> m_frame;
    int m_style;
};

// A phase caption image: the current language's, else the English one.
class Caption : public Duv::Area {
public:
    Caption(const char* name, const char* languageCode);
    static Vesk::String PathFor(const char* name, const char* languageCode);
};

// Flies a caption in over the table: it grows and fades in, stays, grows
// further and fades out, then leaves the tree.
class CaptionPresenter : public Vesk::RefCount {
public:
    explicit CaptionPresenter(Duv::Scene& scene) : m_scene(scene) {}
    Vesk::RefPtr<Caption> Show(const char* name, float uiScale, const char* languageCode = "EN");

private:
    Duv::Scene& m_scene;
};

}  // namespace Zov
