/*
 * Shows the selected item as a preview while closed and, when pressed and released on itself,
 * hangs a scroll list into the root of the component tree, laid over the container area. The list
 * reports back through OnUIEvent, which closes it and then passes its selection event on to the
 * dropdown's own listeners. UpdateEnabledState is the common redraw step: it resets the accepted
 * gestures, asks the adapter for a preview of the list's selected index and recolours the
 * background. An adapter and a container must be set before Open has any effect; the setter
 * supplies both kinds of data from a config node.
 */
#include "framework/ui/lists/UIDropdown.h"

#include "framework/ui/loader/ComponentsLoader.h"
#include "framework/ui/widgets/UITextButton.h"
#include "framework/ui/widgets/WidgetShell.h"

namespace Duv {

int32_t EffectiveDrawLayer(const Component& component)
{
    for (const Component* c = &component; c; c = c->GetParent())
        if (c->GetOwnDrawLayer() != kLayerInherit) return c->GetOwnDrawLayer();
    return 0;
}

UIDropdown::UIDropdown(int32_t centreFlag) : m_centreFlag(centreFlag)
{
    // Kept apart from the area colour, because UpdateEnabledState overwrites that one with the
    // grey or the brighter shade and needs the plain colour to return to.
    m_normalColor = GetAreaColor();
    m_preOpenEvent = new UIPreOpenEvent;
    m_openEvent = new UIOpenEvent;
    m_disabledTapEvent = new UIDisabledTapEvent;
    m_list = new UIScrollList(UIScrollList::kEdgeNone, true, false);
    m_list->SetVAlignCenter(true);
    m_list->AddListener(kUIOnSelectEvent, this);
    m_list->AddListener(kUIOnNothingSelectedEvent, this);
    m_list->AddListener(kUIOnScrollEvent, this);
    // With this on and index 0 selected, a tap beside the rows makes the list send its select
    // event for the current item, which closes the dropdown.
    m_list->SetEmptyTapSelect(true);
    // Remembered as well, since the list returns to its remembered index whenever it gets an
    // adapter.
    m_list->SetSelectedIndex(0, true);
    Enable();
}

UIDropdown::~UIDropdown()
{
    m_list->RemoveListener(kUIOnSelectEvent, this);
    m_list->RemoveListener(kUIOnNothingSelectedEvent, this);
    m_list->RemoveListener(kUIOnScrollEvent, this);
    // While open, the list hangs under the root and not under this component, so it has to be
    // taken out by hand.
    m_list->RemoveFromParent();
}

bool UIDropdown::IsKindOf(const char* typeName) const
{
    // Type names are compared by address, so callers must pass the shared constant; equal letters
    // stored elsewhere do not match.
    return typeName == kUIDropdownTypeName || UIComponent::IsKindOf(typeName);
}

void UIDropdown::SetAdapter(UIDropdownAdapter* adapter)
{
    m_adapter = adapter;
    // The list gets the adapter first because it resets its selection there, and the refresh below
    // reads that selection for the preview.
    m_list->SetAdapter(adapter);
    UpdateEnabledState();
}

void UIDropdown::SetSize(float width, float height)
{
    Component::SetSize(width, height);
    UpdateEnabledState();
}

void UIDropdown::Open()
{
    if (!m_container || !m_adapter || m_adapter->GetCount() < 1) return;
    // Sent once it is certain that the list will open, but before anything is attached or
    // measured, so changes made by listeners to the container's place still count.
    SendEvent(kUIPreOpenEvent, m_preOpenEvent);
    Component* root = m_container;
    while (root->GetParent()) root = root->GetParent();
    root->AddChild(m_list);
    const Vec2f origin = m_container->LocalToWorld(0, 0);
    const float sx = m_container->GetWorldScaleX(), sy = m_container->GetWorldScaleY();
    // The container's size is scaled to world units but the margins are not: a width of 400 at
    // scale 0.5 with margins of 10 on both sides gives 180.
    const float width = sx * m_container->GetWidth() - listMarginLeft - listMarginRight;
    const float height = sy * m_container->GetHeight() - listMarginTop - listMarginBottom;
    m_list->SetSize(width, height);
    const float x = origin.x + listMarginLeft, y = origin.y + listMarginTop;
    m_list->SetPosition(x, y);
    // The list takes every tap on the screen while it is open.
    m_list->SetExtensionMargins(x, y, root->GetWidth() - x - width, root->GetHeight() - y - height);
    // The list is a child of the root, outside the container's branch, so the container's layer is
    // looked up and set on it explicitly.
    const int32_t layer = EffectiveDrawLayer(*m_container);
    m_list->SetDrawLayer(layer);
    m_list->SetAnimLayer(layer);
    m_list->SetVAlignCenter(m_centreFlag == 0);
    m_container->SetVisible(true);
    // Set before the event, so listeners already see IsOpen as true; from here on
    // UpdateEnabledState leaves the preview alone.
    m_open = true;
    SendEvent(kUIOpenEvent, m_openEvent);
}

void UIDropdown::CloseList()
{
    if (!m_container) return;
    // Has to be cleared before UpdateEnabledState, which builds the preview of the newly selected
    // item only while closed.
    m_open = false;
    m_list->RemoveFromParent();
    m_list->SetExtensionMargins(0, 0, 0, 0);
    m_container->SetVisible(false);
    UpdateEnabledState();
}

void UIDropdown::UpdateEnabledState()
{
    ClearAcceptedGestures();
    if (IsEnabled()) {
        BlockGesture(Vesk::kTapGestureEvent);
        AcceptGesture(Vesk::kDragGestureEvent);
    } else {
        AcceptGesture(Vesk::kTapGestureEvent);
    }
    if (m_adapter && !m_open && m_adapter->IsValid()) {
        // The present preview is offered for reuse, so the result may be the same object. The
        // local reference keeps it alive while it is taken out and added again.
        Vesk::RefPtr<Component> preview = m_adapter->GetPreviewView(m_list->GetSelectedIndex(), m_preview, this, m_pressed);
        if (m_preview) m_preview->RemoveFromParent();
        m_preview = preview;
        if (m_preview) AddChild(m_preview);
    }
    // A disabled dropdown is grey even when pressed; other background kinds keep their look.
    if (GetKind() == kBackgroundColor)
        SetAreaColor(!IsEnabled() ? kDisabledGrey : m_pressed ? Brighter(m_normalColor) : m_normalColor);
}

bool UIDropdown::OnUIEvent(Component* sender, Vesk::GestureEvent* event)
{
    const char* type = event->GetTypeName();
    if (sender == m_list.Get()) {
        if (type == kUIOnSelectEvent || type == kUIOnNothingSelectedEvent) {
            // Closing comes before forwarding, so listeners find the dropdown closed and its
            // preview already showing the new choice.
            CloseList();
            return SendEvent(type, static_cast<UIEvent*>(event));
        }
        return type == kUIOnScrollEvent;
    }
    if (sender != this) return false;
    if (type == Vesk::kTapGestureEvent && !IsEnabled()) return SendEvent(kUIDisabledTapEvent, m_disabledTapEvent);
    switch (TrackPress(*this, event)) {
    case PressPhase::kStart:
        m_pressed = true;
        UpdateEnabledState();
        return true;
    case PressPhase::kMove: return true;
    case PressPhase::kEnd: break;
    case PressPhase::kNone: return false;
    }
    auto* drag = static_cast<Vesk::DragGestureEvent*>(event);
    // Released outside, the press is dropped without opening. After a successful Open the refresh
    // below changes gestures and colour but not the preview, which CloseList rebuilds.
    if (HitTest(drag->x, drag->y)) Open();
    m_pressed = false;
    UpdateEnabledState();
    return true;
}

// --- setter ------------------------------------------------------------------------------------------

UIDropdownCLAdapter* UIDropdownSetter::DescriptionAdapter(UIDropdown& dropdown)
{
    // The first key that needs the adapter creates it and later keys find the same one, so
    // container, items and previews meet in one object.
    if (!dropdown.GetAdapter()) {
        Vesk::RefPtr<UIDropdownCLAdapter> adapter(new UIDropdownCLAdapter);
        if (GetLoader()) adapter->SetLoaderFrom(*GetLoader());
        adapter->SetDropdown(&dropdown);
        dropdown.SetAdapter(adapter);
    }
    // Null when the dropdown already has an adapter of another kind; the callers then skip their
    // key.
    return dynamic_cast<UIDropdownCLAdapter*>(dropdown.GetAdapter());
}

void UIDropdownSetter::Apply(Component* component)
{
    if (!component || !component->IsKindOf(kUIDropdownTypeName)) return;
    AreaSetter::Apply(component);
    auto& dropdown = static_cast<UIDropdown&>(*component);
    Vesk::Config* node = m_node;
    if (node->Has("bg_color")) {
        dropdown.SetNormalColor(ReadColor("bg_color"));
        // SetNormalColor just stores the colour; this puts it on the area.
        dropdown.UpdateEnabledState();
    }
    if (node->Has("valign_center")) dropdown.SetCentreFlag(node->Get("valign_center")->AsBool() ? 1 : 0);
    if (node->Has("list_container_area"))
        if (UIDropdownCLAdapter* adapter = DescriptionAdapter(dropdown))
            adapter->SetContainerDescription(node->Get("list_container_area"));
    if (node->Has("items"))
        if (UIDropdownCLAdapter* adapter = DescriptionAdapter(dropdown)) adapter->SetItems(node->Get("items"));
    if (node->Has("items_previews"))
        if (UIDropdownCLAdapter* adapter = DescriptionAdapter(dropdown))
            adapter->SetPreviews(node->Get("items_previews"));
}

void UIDropdownSetter::ApplyGeometry()
{
    BasicComponentSetter::ApplyGeometry();
    Component* component = GetComponent();
    if (!component || !component->IsKindOf(kUIDropdownTypeName) || !m_node->Has("size")) return;
    const Vec2f size = ReadSize(component, "size");
    // Virtual, so it reaches UIDropdown::SetSize, which also renews the preview for the new size.
    component->SetSize(size.x, size.y);
}

}  // namespace Duv
