/*
 * Steps, clamps and displays one integer through three child widgets. The field's text is the only
 * store of the current value: no member holds it, so button handlers and GetValue read it back
 * from the text. SetValue, both buttons and Enter in the field end in Show, which sets the
 * buttons' enabled state, writes a number or an end's word into the field and then sends the event
 * if asked.
 */
#include "framework/ui/widgets/UINumberSelect.h"

namespace Duv {

namespace {

UITextButton* StepButton(const char* text)
{
    auto* button = new UITextButton(text, 150, 150, 150, 255, UITextArea::kFitNone, nullptr);
    button->GetLabel()->SetHAlign(BMLabel::kAlignCentre);
    return button;
}

}  // namespace

UINumberSelect::UINumberSelect(int32_t minimum, int32_t maximum, int32_t value, const char* minimumText,
                               const char* maximumText, int32_t specialValue)
    : m_minimum(minimum),
      m_maximum(maximum),
      m_minimumText(minimumText ? minimumText : ""),
      m_maximumText(maximumText ? maximumText : ""),
      m_special(specialValue)
{
    m_minus = StepButton("-");
    m_plus = StepButton("+");
    m_field = new UIInputBox("", 255, 255, 255, 255, UITextArea::kFitNone, nullptr);
    m_field->SetInputType(UIInputBox::kInputNumber);
    m_field->GetLabel()->SetHAlign(BMLabel::kAlignCentre);
    Component::AddChild(m_field);
    Component::AddChild(m_minus);
    Component::AddChild(m_plus);
    m_field->AddListener(kUIInputSubmitEvent, this);
    m_minus->AddListener(kUIButtonEvent, this);
    m_plus->AddListener(kUIButtonEvent, this);
    // Show touches all three children, so the first value is set only after they exist.
    SetValue(value, false);
}

UINumberSelect::~UINumberSelect()
{
    // The children are reference counted and may outlive this object, so it takes itself off their
    // listener lists.
    m_field->RemoveListener(kUIInputSubmitEvent, this);
    m_minus->RemoveListener(kUIButtonEvent, this);
    m_plus->RemoveListener(kUIButtonEvent, this);
}

bool UINumberSelect::IsKindOf(const char* typeName) const
{
    return typeName == kUINumberSelectTypeName || UIComponent::IsKindOf(typeName);
}

bool UINumberSelect::FieldShows(const Vesk::String& word) const
{
    // An empty word means that this end has no word. Without the first test an empty field would
    // match it, and "-" would jump to m_maximum - 1.
    return !word.IsEmpty() && m_field->GetText() == word;
}

int32_t UINumberSelect::FieldNumber() const { return m_field->GetText().ToInt(); }

int32_t UINumberSelect::GetValue() const
{
    if (m_field->GetText().IsEmpty() || FieldShows(m_minimumText) || FieldShows(m_maximumText)) return m_special;
    return FieldNumber();
}

void UINumberSelect::Show(int32_t v, bool clampLow, bool clampHigh, bool notify)
{
    // Both buttons come back first, so only an end reached by this value leaves one disabled.
    m_minus->Enable();
    m_plus->Enable();
    const Vesk::String* word = nullptr;
    if (clampLow && v <= m_minimum) {
        m_minus->Disable();
        if (!m_minimumText.IsEmpty()) word = &m_minimumText;
        else v = m_minimum;
    }
    // With a range of 0 to 10 and no words, 12 fails the low test, disables "+" and is shown as
    // "10". A minimum word already chosen skips this test.
    if (!word && clampHigh && v >= m_maximum) {
        m_plus->Disable();
        if (!m_maximumText.IsEmpty()) word = &m_maximumText;
        else v = m_maximum;
    }
    m_field->SetText(word ? word->CStr() : Vesk::String::Format("%d", v).CStr());
    // Each change is its own event.
    if (notify) SendEvent(kUINumberChangedEvent, Vesk::RefPtr<UINumberChangedEvent>(new UINumberChangedEvent));
}

void UINumberSelect::SetValue(int32_t value, bool notify) { Show(value, true, true, notify); }

bool UINumberSelect::OnUIEvent(Component* sender, Vesk::GestureEvent* event)
{
    const char* type = event->GetTypeName();
    const bool empty = m_field->GetText().IsEmpty();
    if (type == kUIButtonEvent && sender == m_minus.Get()) {
        int32_t v = empty ? 0 : FieldNumber() - 1;
        // A word holds no number to step from, so the step starts at the end it stands for: with a
        // maximum of 100 shown as a word, "-" gives 99.
        if (FieldShows(m_maximumText)) v = m_maximum - 1;
        Show(v, true, false, true);
        return true;
    }
    if (type == kUIButtonEvent && sender == m_plus.Get()) {
        int32_t v = empty ? 0 : FieldNumber() + 1;
        if (FieldShows(m_minimumText)) v = m_minimum + 1;
        Show(v, false, true, true);
        return true;
    }
    if (type == kUIInputSubmitEvent && sender == m_field.Get()) {
        Show(empty ? 0 : FieldNumber(), true, true, true);
        return true;
    }
    return false;
}

void UINumberSelect::SetSize(float width, float height)
{
    // A width of 300 gives each child 100.
    const float part = width / 3;
    for (Component* c : {static_cast<Component*>(m_minus.Get()), static_cast<Component*>(m_field.Get()),
                         static_cast<Component*>(m_plus.Get())})
        c->SetSize(part, height);
    m_minus->SetPosition(0, 0);
    // The right edge in the parent's space, where a child placed by its centre extends only half
    // its scaled width beyond its X. The field must be placed before "+", whose position is read
    // from the field's.
    auto rightOf = [](Component& c) {
        const float scaled = c.GetWidth() * c.GetScaleX();
        return c.GetX() + (c.IsByCenter() ? scaled / 2 : scaled);
    };
    m_field->SetPosition(rightOf(*m_minus), m_field->GetY());
    m_plus->SetPosition(rightOf(*m_field), m_plus->GetY());
    Component::SetSize(width, height);
}

}  // namespace Duv
