#pragma once
// Two small display components. A progress bar shows a value between a
// minimum and a maximum as a fill that slides into view over a background,
// optionally with a second fill of its own value, raised to the first value
// whenever that grows past it. An animated number label shows an integer
// and, given a new target, counts toward it over a set time, optionally
// pulsing while the shown number changes.
#include "framework/ui/core/Label.h"

namespace Duv {

class ProgressBar : public Component {
public:
    // Three three-patch areas from the named images (the second may be null).
    static ProgressBar* Create(float width, float height, const char* background, const char* fill,
                               const char* secondFill);
    ProgressBar(float width, float height, Area* background, Area* fill, Area* secondFill);
    ~ProgressBar() override;

    // A 1 x 1 texture of the colour, filed with the resource manager (when
    // there is one) as "proc_monocolored_<n>", n counting from 0.
    static Vesk::RefPtr<Vesk::Texture> CreateColorTexture(uint8_t r, uint8_t g, uint8_t b);

    void SetValue(int32_t value);
    // With a second fill only.
    void SetSecondValue(int32_t value);
    void AnimateSecondValue(int32_t value, float duration, int32_t easing);
    int32_t GetValue() const { return m_value; }
    int32_t GetSecondValue() const { return m_secondValue; }
    // The masks slide so that the share (value - minimum) / (maximum -
    // minimum) of each fill shows from the left; nothing when the two bounds
    // are equal.
    void UpdateMasks();

    Area* GetBackground() const { return m_background; }
    Area* GetFill() const { return m_fill; }
    Area* GetSecondFill() const { return m_secondFill; }
    Area* GetFillMask() const { return m_fillMask; }
    Area* GetSecondMask() const { return m_secondMask; }

    int32_t minimum = 0;
    int32_t maximum = 100;

private:
    Area* MakeMask(Vesk::Texture* white);

    Vesk::RefPtr<Area> m_background;
    Vesk::RefPtr<Area> m_fill;
    Vesk::RefPtr<Area> m_secondFill;
    Vesk::RefPtr<Area> m_fillMask;
    Vesk::RefPtr<Area> m_secondMask;
    int32_t m_value = 0;
    int32_t m_secondValue = 0;
};

// Keeps the bitmap label's type name.
class AnimNumLabel : public BMLabel {
public:
    AnimNumLabel(const char* fontName, float x, float y, float width, float height, float msPerUnit, bool plusSign,
                 int32_t start, int32_t pulse);
    ~AnimNumLabel() override;

    // Shown at once.
    void SetValue(int32_t value);
    // Counted toward over the time.
    void SetTarget(int32_t target, float seconds);
    Vesk::String FormatNumber(int32_t number) const;
    bool Update(float elapsedMs) override;

    int32_t GetTarget() const { return m_target; }
    float GetShownValue() const { return m_shown; }
    float GetMsPerUnit() const { return m_msPerUnit; }

    Vesk::String prefix;
    Vesk::String suffix;
    // While above 0 the label only counts it down.
    float startDelay = 0;

private:
    bool m_plusSign;
    int32_t m_pulse;
    float m_msPerUnit;
    float m_shown;
    int32_t m_target;
};

}  // namespace Duv
