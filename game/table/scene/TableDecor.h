#pragma once
// Small pieces of the game's look: the decorated heading banner and its
// titled form, the game's own accordion, and the computer player's icon
// that pulses beside his row of the players overview while he thinks.
#include "framework/ui/core/Area.h"
#include "framework/ui/display/Accordion.h"

namespace Duv {
class BMLabel;
class ProgressBar;
}  // namespace Duv

namespace Zov {

class Player;

extern const char kGameAccordionTypeName[];

// A left end, a stretching middle and a right end with an ornament beyond
// each end; it scales with its height (the images are 128 high, the ends 94 wide).
class FancyArea : public Duv::Area {
public:
    static constexpr float kImageHeight = 128.0f, kEndWidth = 94.0f;

    FancyArea();
    virtual void BuildParts(float width, float height);
    void SetSize(float width, float height) override;

    Duv::Area* GetLeftEnd() const { return m_left.Get(); }
    Duv::Area* GetMiddle() const { return m_middle.Get(); }
    Duv::Area* GetRightEnd() const { return m_right.Get(); }
    Duv::Area* GetLeftOrnament() const { return m_leftOrnament.Get(); }
    Duv::Area* GetRightOrnament() const { return m_rightOrnament.Get(); }

protected:
    Vesk::RefPtr<Duv::Area> m_left, m_middle, m_right, m_leftOrnament, m_rightOrnament;
};

class FancyLabel : public FancyArea {
public:
    FancyLabel(float width, float height);
    void BuildParts(float width, float height) override;
    void SetSize(float width, float height) override;
    // Shown literally.
    void SetText(const char* text);
    Duv::BMLabel* GetLabel() const { return m_label.Get(); }

private:
    Vesk::RefPtr<Duv::BMLabel> m_label;
};

// The framework accordion under a type name of the game's own.
class Accordion : public Duv::Accordion {
public:
    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kGameAccordionTypeName || Duv::Accordion::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kGameAccordionTypeName; }
};

// A computer player's portrait with the progress bar of his search.
class AIIcon : public Duv::Component {
public:
    static constexpr float kWidth = 136.0f, kHeight = 150.0f;

    // level: the opponent's level; below 0 the icon stays empty. female: the
    // portrait of a female player.
    AIIcon(int level, bool female, bool tutorial);
    ~AIIcon() override;
    void SetThinking(bool thinking);
    // Below 0 hides the bar; otherwise the bar shows while the portrait does.
    void SetProgress(float fraction);
    Duv::Area* GetPortrait() const { return m_portrait.Get(); }
    Duv::ProgressBar* GetProgressBar() const { return m_progress.Get(); }
    static Vesk::String PortraitFor(int level, bool female);

private:
    Vesk::RefPtr<Duv::Area> m_portrait;
    Vesk::RefPtr<Duv::ProgressBar> m_progress;
    bool m_tutorial;
};

}  // namespace Zov
