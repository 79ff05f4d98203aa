#pragma once
// The pick-one widget. Closed, it shows a preview of the selected item
// built by its adapter; clicked, it opens a scroll list of all items over
// the whole screen at the place of a list container area; picking an item
// (or tapping beside them) closes the list and passes the list's event on.
// A disabled dropdown never opens; its taps send "UIDisabledTapEvent".
#include "framework/ui/lists/DropdownAdapters.h"
#include "framework/ui/lists/UIScrollList.h"
#include "framework/ui/loader/AreaSetter.h"

namespace Duv {

using UIPreOpenEvent = NamedUIEvent<kUIPreOpenEvent>;
using UIOpenEvent = NamedUIEvent<kUIOpenEvent>;
using UIDisabledTapEvent = NamedUIEvent<kUIDisabledTapEvent>;

class UIDropdown : public UIComponent {
public:
    // centreFlag 1: the open list is not centred vertically.
    explicit UIDropdown(int32_t centreFlag);
    ~UIDropdown() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kUIDropdownTypeName; }
    void SetSize(float width, float height) override;
    void UpdateEnabledState() override;
    bool OnUIEvent(Component* sender, Vesk::GestureEvent* event) override;

    void SetAdapter(UIDropdownAdapter* adapter);
    UIDropdownAdapter* GetAdapter() const { return m_adapter; }
    void SetListContainer(Area* container) { m_container = container; }
    Area* GetListContainer() const { return m_container; }
    // Only with a list container and an item.
    void Open();
    void CloseList();

    bool IsOpen() const { return m_open; }
    bool IsPressed() const { return m_pressed; }
    UIScrollList* GetList() const { return m_list; }
    Component* GetPreview() const { return m_preview; }
    void SetNormalColor(const Color4& color) { m_normalColor = color; }
    void SetCentreFlag(int32_t flag) { m_centreFlag = flag; }
    int32_t GetCentreFlag() const { return m_centreFlag; }

    // Owners may set them: the open list keeps this far inside its container.
    float listMarginLeft = 0, listMarginTop = 0, listMarginRight = 0, listMarginBottom = 0;

private:
    Vesk::RefPtr<UIDropdownAdapter> m_adapter;
    Vesk::RefPtr<UIScrollList> m_list;
    Vesk::RefPtr<Component> m_preview;
    Vesk::RefPtr<Area> m_container;
    bool m_open = false;
    bool m_pressed = false;
    Color4 m_normalColor;
    Vesk::RefPtr<UIPreOpenEvent> m_preOpenEvent;
    Vesk::RefPtr<UIOpenEvent> m_openEvent;
    Vesk::RefPtr<UIDisabledTapEvent> m_disabledTapEvent;
    int32_t m_centreFlag;
};

// First phase: the area keys, "bg_color", "valign_center",
// "list_container_area", "items", "items_previews" (the last three make a
// description adapter when the dropdown has none). Second phase: the basic
// geometry and "size".
class UIDropdownSetter : public AreaSetter {
public:
    explicit UIDropdownSetter(Vesk::Config* node) : AreaSetter(node) {}
    void Apply(Component* component) override;
    void ApplyGeometry() override;

private:
    UIDropdownCLAdapter* DescriptionAdapter(UIDropdown& dropdown);
};

// The draw layer a component is drawn on: its own, or its nearest
// ancestor's that is set (0 when none is).
int32_t EffectiveDrawLayer(const Component& component);

}  // namespace Duv
