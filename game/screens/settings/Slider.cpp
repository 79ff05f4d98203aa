/*
 * Lays out a horizontal slider for whole numbers and turns gestures on it into a new value. A drag
 * of the knob follows the pointer, while a tap on the slider itself moves the value by one step.
 * Both convert the world point with ValueAt and end in SetValue, the one place where value, knob,
 * bubble, fill and text change together. The constructor places the parts for the left end, so
 * SetValue must run before they show a value.
 */
#include "game/screens/settings/Slider.h"

#include <algorithm>
#include <cmath>

namespace Zov {

namespace {

Duv::Area* Picture(const char* name, float x, float y, float w, float h)
{
    auto* area = new Duv::Area(name, Duv::kBackgroundImage);
    area->SetPosition(x, y);
    area->SetSize(w, h);
    return area;
}

}  // namespace

// x and y are the label's centre. A label maker, when one is set, replaces the plain text area.
Duv::Component* Slider::RangeLabel(int value, float x, float y)
{
    const Vesk::String text = Vesk::String::Format("%d", value);
    Duv::Component* label = s_labelMaker ? s_labelMaker(text.CStr())
                                         : new Duv::UITextArea(text.CStr(), Duv::UITextArea::kFitNone, "#merri");
    label->SetSize(200, 50);
    label->SetByCenter(true);
    label->SetPosition(x, y);
    return label;
}

// A maximum below the minimum is raised to it, because std::clamp in SetValue needs ordered
// bounds. A step below 1 becomes 1, so a tap can't stand still or go backwards.
Slider::Slider(float width, int minimum, int maximum, int step, int value, bool bubbleVisible)
    : Duv::Area(Duv::kBackgroundNone),
      m_minimum(minimum),
      m_maximum(std::max(minimum, maximum)),
      m_step(std::max(1, step)),
      m_value(value)
{
    SetSize(width, kHeight);
    m_leftCap = Picture("common/slider_left1.png", 200, 0, 60, kHeight);
    // The 520 is a 200 strip for the range label and a 60 cap at each end; a width of 1520 leaves
    // a track of 1000. The floor of 1 keeps ValueAt from dividing by zero.
    m_track = Picture("common/slider_center1.png", 260, 0, std::max(1.0f, width - 520), kHeight);
    m_rightCap = Picture("common/slider_right1.png", width - 260, 0, 60, kHeight);
    m_fill = Picture("common/slider_fill1.png", 259, 0, 1, kHeight);
    m_knob = Picture("common/slidingPoint.png", 260, kHeight * 0.5f, 148, 148);
    m_knob->SetByCenter(true);
    m_knob->AcceptGesture(Vesk::kTouchGestureEvent);
    m_bubble = Picture("common/progressLabel.png", 260, -107, 200, 214);
    m_bubble->SetByCenter(true);
    m_bubble->SetVisible(bubbleVisible);
    m_bubbleText =
        new Duv::UITextArea(Vesk::String::Format("%d", value).CStr(), Duv::UITextArea::kFitNone, "#merri");
    m_bubbleText->SetSize(200, 170);
    if (Duv::BMLabel* text = m_bubbleText->GetLabel()) {
        text->SetHAlign(Duv::BMLabel::kAlignCentre);
        text->SetVAlign(Duv::BMLabel::kAlignMiddle);
    }
    m_bubble->AddChild(m_bubbleText);
    m_minLabel = RangeLabel(minimum, 100, kHeight * 0.5f);
    m_maxLabel = RangeLabel(maximum, width - 200 + 100, kHeight * 0.5f);
    for (Duv::Component* part : {static_cast<Duv::Component*>(m_leftCap.Get()), static_cast<Duv::Component*>(m_track.Get()),
                                 static_cast<Duv::Component*>(m_rightCap.Get()), static_cast<Duv::Component*>(m_fill.Get()),
                                 static_cast<Duv::Component*>(m_knob.Get()), static_cast<Duv::Component*>(m_bubble.Get()),
                                 static_cast<Duv::Component*>(m_minLabel.Get()),
                                 static_cast<Duv::Component*>(m_maxLabel.Get())})
        AddChild(part);
    AcceptGesture(Vesk::kTapGestureEvent);
    SetExtensionMargins(15, 15, 15, 15);
}

Slider::~Slider() = default;

float Slider::GetTrackWidth() const { return m_track ? m_track->GetWidth() : 1.0f; }

// Values outside the range end at its nearest limit, so callers may step past it. With 90 to 110
// on a track of 1000, a value of 100 puts the knob 500 along and makes the fill 500 wide.
void Slider::SetValue(int value)
{
    m_value = std::clamp(value, m_minimum, m_maximum);
    const float x = float(m_value - m_minimum) * Scale();
    m_knob->SetPosition(GetTrackLeft() + x, kHeight * 0.5f);
    m_bubble->SetPosition(m_knob->GetX(), m_bubble->GetHeight() * -0.5f);
    m_fill->SetSize(x, kHeight);
    m_bubbleText->SetText(Vesk::String::Format("%d", m_value).CStr());
}

// Track length per unit of value; 0 for an empty range, which keeps the knob at the left end.
float Slider::Scale() const
{
    const int range = m_maximum - m_minimum;
    return range > 0 ? GetTrackWidth() / float(range) : 0.0f;
}

// Unrounded, the fraction is cut off: on 0 to 100, 755 along a track of 1000 gives 75. Rounded,
// with the value at 50, a tap at 50.3 gives 51 and one at 49.7 gives 49, so the comparison in
// HandleGesture sees the side tapped.
int Slider::ValueAt(float x, float y, bool round)
{
    const float t = m_track->WorldToLocal(x, y, 0).x;
    // Left of the track is a hair above the minimum, so that a tap there
    // still steps down from any value above it and up from the minimum.
    const float fraction = t <= 0 ? 0.001f : t > GetTrackWidth() ? 1.0f : t / GetTrackWidth();
    const float value = float(m_minimum) + float(m_maximum - m_minimum) * fraction;
    if (!round) return int(value);
    // Rounded away from the current value: a tap anywhere moves it.
    return int(float(m_value) > value ? std::floor(value) : std::ceil(value));
}

bool Slider::HandleGesture(Duv::Component* target, Vesk::GestureEvent* event)
{
    if (!event) return false;
    if (target == m_knob.Get()) {
        const char* type = event->GetTypeName();
        if (type == Vesk::kTouchStartGestureEvent || type == Vesk::kTouchMoveGestureEvent ||
            type == Vesk::kTouchEndGestureEvent) {
            // A drag ignores the step and can stop on any whole value.
            auto* touch = static_cast<Vesk::TouchGestureEvent*>(event);
            SetValue(ValueAt(touch->x, touch->y, false));
        }
        // Other gestures on the knob are taken too, without changing the value.
        return true;
    }
    if (target == this && event->GetTypeName() == Vesk::kTapGestureEvent) {
        auto* tap = static_cast<Vesk::TapGestureEvent*>(event);
        // A step towards the tap; a tap on the knob itself steps down.
        SetValue(ValueAt(tap->x, tap->y, true) > m_value ? m_value + m_step : m_value - m_step);
        return true;
    }
    return false;
}

void Slider::HideRangeLabels()
{
    m_minLabel->SetVisible(false);
    m_maxLabel->SetVisible(false);
}

// The height keeps the picture's proportions, 214 to 200. SetValue derives the same y from the
// height, so later moves keep the bubble at this level.
void Slider::SetBubbleSize(float width)
{
    m_bubble->SetSize(width, 1.07f * width);
    // The bubble sits on the track's top edge whatever its size.
    m_bubble->SetPosition(m_bubble->GetX(), -0.5f * 1.07f * width);
    m_bubbleText->SetSize(width, 0.8f * width);
}

}  // namespace Zov
