/*
 * Turns presses on the box into a flipped checked flag and keeps the two icons and the caption
 * laid out to match. OnUIEvent follows the press, flips the flag on release and goes through
 * UpdateEnabledState to UpdateTextLayout, which shows the icon for the flag. Setting the flag from
 * outside only stores it, so the icons follow at the next layout.
 */
#include "framework/ui/widgets/UICheckBox.h"

#include "framework/ui/widgets/UITextButton.h"
#include "framework/ui/widgets/WidgetShell.h"

namespace Duv {

UICheckBox::UICheckBox(const char* text, int32_t fitMode, const char* fontName) : UITextArea(text, fitMode, fontName)
{
    Start();
}

UICheckBox::UICheckBox() { Start(); }

UICheckBox::~UICheckBox() = default;

void UICheckBox::Start()
{
    m_event = new UICheckBoxEvent;
    Enable();
}

bool UICheckBox::IsKindOf(const char* typeName) const
{
    return typeName == kUICheckBoxTypeName || UITextArea::IsKindOf(typeName);
}

void UICheckBox::SetIcons(const char* uncheckedImage, const char* checkedImage)
{
    if (m_unchecked && m_checkedIcon) {
        m_unchecked->SetTexture(LoadImage(uncheckedImage));
        m_checkedIcon->SetTexture(LoadImage(checkedImage));
    } else {
        m_unchecked = new Area(uncheckedImage, kBackgroundImage);
        m_checkedIcon = new Area(checkedImage, kBackgroundImage);
        Component::AddChild(m_unchecked);
        Component::AddChild(m_checkedIcon);
    }
    UpdateTextLayout();
}

void UICheckBox::UpdateTextLayout()
{
    UITextArea::UpdateTextLayout();
    BMLabel* label = GetLabel();
    // Until SetIcons has made both icons, the caption keeps the whole box.
    if (!m_unchecked || !m_checkedIcon || !label) return;
    // The icons are squares of the label's height. With a label at x 10, 200 wide and 30 high, and
    // an offset of 5, the icons fill x 10 to 40 and the caption gets x 45 and width 165.
    const float s = label->GetHeight();
    for (Area* icon : {m_unchecked.Get(), m_checkedIcon.Get()}) {
        icon->SetPosition(label->GetX(), label->GetY());
        icon->SetSize(s, s);
    }
    m_checkedIcon->SetVisible(m_checked);
    m_unchecked->SetVisible(!m_checked);
    label->SetPosition(label->GetX() + s + m_iconOffset, label->GetY());
    label->SetSize(label->GetWidth() - s - m_iconOffset, label->GetHeight());
    // Fitted again to the room beside the icons: fitted to the whole box, a
    // centred caption reached under them.
    FitLabel(label);
}

void UICheckBox::UpdateEnabledState()
{
    UpdateTextLayout();
    if (IsEnabled()) {
        BlockGesture(Vesk::kTapGestureEvent);
        AcceptGesture(Vesk::kDragGestureEvent);
    } else {
        ClearAcceptedGestures();
        if (GetKind() == kBackgroundColor) SetAreaColor(kDisabledGrey);
    }
}

bool UICheckBox::OnUIEvent(Component* sender, Vesk::GestureEvent* event)
{
    if (sender != this) return false;
    // The tap is used up here without toggling; the press and release seen by TrackPress do that.
    if (event->GetTypeName() == Vesk::kTapGestureEvent) return true;
    switch (TrackPress(*this, event)) {
    case PressPhase::kStart:
        m_pressed = true;
        UpdateEnabledState();
        return true;
    case PressPhase::kMove: return true;
    case PressPhase::kEnd: break;
    case PressPhase::kNone: return false;
    }
    m_pressed = false;
    auto* drag = static_cast<Vesk::DragGestureEvent*>(event);
    // Released outside: the press ends with the flag unchanged and no event sent.
    if (!HitTest(drag->x, drag->y)) {
        UpdateEnabledState();
        return true;
    }
    m_checked = !m_checked;
    UpdateEnabledState();
    return SendEvent(kUICheckBoxEvent, m_event);
}

}  // namespace Duv
