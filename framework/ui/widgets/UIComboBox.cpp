/*
 * Shows a suggestion list that follows the input box's text and focus. The box listens to its own
 * change and submit events, to the list's selection and to the adapter's data. Text and data
 * changes lead to UpdateEnabledState, which decides whether the list opens and on which side; data
 * changes first give the list its height.
 */
#include "framework/ui/widgets/UIComboBox.h"

#include <algorithm>

namespace Duv {

namespace {
// The open list is at most this many box heights high.
constexpr float kListHeights = 4.75f;
}  // namespace

UIComboBox::UIComboBox(const char* hint, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int32_t fitMode,
                       const char* fontName)
    : UIInputBox(hint, r, g, b, a, fitMode, fontName)
{
    m_list = new UIScrollList(UIScrollList::kEdgeNone, true, false);
    m_list->AddListener(kUIOnSelectEvent, this);
    m_list->SetVisible(false);
    Component::AddChild(m_list);
    AddListener(kUIInputChangeEvent, this);
    AddListener(kUIInputSubmitEvent, this);
}

UIComboBox::~UIComboBox()
{
    // The adapter and the list are counted references that others may hold too, so they can
    // outlive the box and must stop reporting to it.
    if (m_adapter) m_adapter->RemoveObserver(this);
    if (m_list) m_list->RemoveListener(kUIOnSelectEvent, this);
}

bool UIComboBox::IsKindOf(const char* typeName) const
{
    return typeName == kUIComboBoxTypeName || UIInputBox::IsKindOf(typeName);
}

void UIComboBox::SetAdapter(UIStringAdapter* adapter)
{
    // Holds the new adapter through the swap, whatever the calls below release. With a null
    // adapter the next UpdateEnabledState hides the list.
    Vesk::RefPtr<UIStringAdapter> keep(adapter);
    if (m_adapter) m_adapter->RemoveObserver(this);
    m_adapter = adapter;
    m_list->SetAdapter(adapter);
    if (adapter) adapter->AddObserver(this);
}

void UIComboBox::HideList()
{
    if (m_list) m_list->SetVisible(false);
    SetExtensionMargins(GetExtensionLeft(), GetExtensionTop(), GetExtensionRight(), 0);
}

void UIComboBox::UpdateEnabledState()
{
    UIInputBox::UpdateEnabledState();
    if (!m_list) return;
    if (!m_adapter || !IsInFocus() || !m_adapter->IsValid() || GetText().IsEmpty()) {
        HideList();
        return;
    }
    m_list->SetVisible(true);
    const float h = m_list->GetHeight();
    if (m_side == kListBelow) {
        m_list->SetPosition(m_list->GetX(), GetHeight());
        SetExtensionMargins(GetExtensionLeft(), 0, GetExtensionRight(), h);
    } else {
        m_list->SetPosition(m_list->GetX(), -h);
        SetExtensionMargins(GetExtensionLeft(), h, GetExtensionRight(), 0);
    }
}

void UIComboBox::SetSize(float width, float height)
{
    UIInputBox::SetSize(width, height);
    if (!m_list) return;
    m_list->SetPosition(0, height);
    m_list->SetSize(width, m_list->GetHeight());
}

void UIComboBox::OnDataSetChanged()
{
    const float content = m_list->GetCanvas()->GetHeight();
    // As high as its content up to the cap: for a box 40 high the cap is 190, so content of 120
    // gives 120 and content of 400 gives 190.
    m_list->SetSize(GetWidth(), std::min(content, kListHeights * GetHeight()));
    UpdateEnabledState();
}

void UIComboBox::OnDataSetInvalidated() { UpdateEnabledState(); }

bool UIComboBox::OnUIEvent(Component* sender, Vesk::GestureEvent* event)
{
    const char* type = event->GetTypeName();
    if (sender == this && type == kUIInputChangeEvent) {
        if (!GetText().IsEmpty()) {
            if (m_adapter && m_adapter->GetCount() > 0) m_list->ScrollToItem(0);
            // The first character typed opens the suggestions.
            UpdateEnabledState();
        } else {
            HideList();
            if (m_adapter) {
                // The notification comes back through OnDataSetChanged, which finds the text empty
                // and keeps the list hidden.
                m_adapter->RemoveAll();
                m_adapter->NotifyDataSetChanged();
            }
        }
        return true;
    }
    if (sender == this && type == kUIInputSubmitEvent) return true;
    if (sender == m_list.Get() && type == kUIOnSelectEvent) {
        if (m_adapter) SetText(m_adapter->GetText(m_list->GetSelectedIndex()).CStr());
        // The focus goes before the list is hidden: with focus and a text, the next
        // UpdateEnabledState would open it again.
        SetFocused(false);
        HideList();
        SendEvent(kUIOnSelectEvent, static_cast<UIEvent*>(event));
        return true;
    }
    return UIInputBox::OnUIEvent(sender, event);
}

}  // namespace Duv
