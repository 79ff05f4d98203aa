#pragma once
// A horizontal slider of whole numbers: a track of three pictures, a fill
// growing from the left end, a knob that is dragged, and labels with the
// minimum and the maximum. A tap on the slider moves the value one step
// towards the tap. The owner hands it the gestures of the slider and its
// knob and reads the value after each one it consumed.
#include "engine/app/input/Gesture.h"
#include "framework/ui/core/Area.h"
#include "framework/ui/widgets/UITextArea.h"

namespace Zov {

inline constexpr char kSliderTypeName[] = "Slider";

class Slider : public Duv::Area {
public:
    static constexpr float kHeight = 115;

    Slider(float width, int minimum, int maximum, int step, int value, bool bubbleVisible);
    ~Slider() override;
    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kSliderTypeName || Duv::Area::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kSliderTypeName; }

    // Held between the minimum and the maximum; the fill reaches the knob's
    // centre, (value - minimum) x the scale.
    void SetValue(int value);
    int GetValue() const { return m_value; }
    // Track units per value.
    float Scale() const;
    // The value under a point of the design screen: cut towards zero, or
    // rounded away from the current value (down when that is above it).
    int ValueAt(float x, float y, bool round);
    // A drag of the knob, or a tap on the slider, which moves the value one
    // step towards the tap (a step down on the knob; a step up or down at
    // either end, within the range); true when consumed.
    bool HandleGesture(Duv::Component* target, Vesk::GestureEvent* event);
    void HideRangeLabels();
    void SetBubbleSize(float width);

    // Makes the range labels: the game's label of the small caption style
    // once the game's widgets put theirs in, else a plain text area.
    using LabelMaker = Duv::Component* (*)(const char* text);
    static void SetLabelMaker(LabelMaker maker) { s_labelMaker = maker; }

    Duv::Area* GetKnob() const { return m_knob.Get(); }
    Duv::Component* GetMinLabel() const { return m_minLabel.Get(); }
    Duv::Component* GetMaxLabel() const { return m_maxLabel.Get(); }
    Duv::Area* GetFill() const { return m_fill.Get(); }
    Duv::Area* GetBubble() const { return m_bubble.Get(); }
    Duv::UITextArea* GetBubbleText() const { return m_bubbleText.Get(); }
    float GetTrackLeft() const { return 260; }
    float GetTrackWidth() const;

private:
    static Duv::Component* RangeLabel(int value, float x, float y);

    Vesk::RefPtr<Duv::Component> m_minLabel;
    Vesk::RefPtr<Duv::Component> m_maxLabel;
    Vesk::RefPtr<Duv::Area> m_leftCap;
    Vesk::RefPtr<Duv::Area> m_track;
    Vesk::RefPtr<Duv::Area> m_rightCap;
    Vesk::RefPtr<Duv::Area> m_knob;
    Vesk::RefPtr<Duv::Area> m_fill;
    Vesk::RefPtr<Duv::Area> m_bubble;
    Vesk::RefPtr<Duv::UITextArea> m_bubbleText;
    int m_minimum;
    int m_maximum;
    int m_step;
    int m_value;
    static inline LabelMaker s_labelMaker = nullptr;
};

}  // namespace Zov
