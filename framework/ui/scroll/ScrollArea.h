#pragma once
// A list of components along one axis that the finger scrolls. The owner
// hands it the phases of a drag; it keeps the dragged item under the
// finger, lets the list coast after the release with a decaying velocity
// and eases it back when it was pulled past either end. It does not clip:
// items crossing the visible edge are squashed along the axis and faded.
// Each component is wrapped in a ScrollItem, shifted by the indent level at
// which it was added and highlighted when selected.
#include <vector>

#include "engine/core/Config.h"
#include "framework/ui/core/Area.h"
#include "framework/ui/scroll/DraggingSpeedCalculator.h"
#include "framework/ui/widgets/WidgetNames.h"

namespace Duv {

class ScrollItem : public Area {
public:
    ScrollItem();
    ~ScrollItem() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kScrollItemTypeName; }

    Component* GetContent() const { return m_content; }
    Area* GetBackground() const { return m_background; }
    // Per-item data of the owner.
    Vesk::Config* GetUserData() const { return m_userData; }
    void SetContent(Component* content, float x, float y);
    // A content larger than the item is scaled down uniformly to fit.
    void FitContent();

private:
    Vesk::RefPtr<Component> m_content;
    Vesk::RefPtr<Area> m_background;
    Vesk::RefPtr<Vesk::Config> m_userData;
};

class ScrollArea : public Area {
public:
    enum Orientation : int32_t { kVertical = 0, kHorizontal = 1 };

    ScrollArea();
    ~ScrollArea() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kScrollAreaTypeName; }
    // The per-frame step: speed samples, bounces and the fling.
    bool Update(float elapsedMs) override;

    // Wraps the component; the item waits at (0, 0) until PlaceItems.
    virtual ScrollItem* AddItem(Component* component);
    // False for an index outside 0 ... count.
    virtual bool InsertItem(Component* component, int32_t index);
    virtual void IncreaseIndent();
    virtual void DecreaseIndent();
    // For items added later; never below 0.
    virtual void SetIndent(int32_t level);
    virtual int32_t GetIndent() const { return m_indent; }

    // Lays out every item from the anchor's offset along the axis (the other
    // coordinate is not used); with no anchor the end of the list is shown.
    void PlaceItems(ScrollItem* anchor, float x, float y);
    void RemoveAllItems();
    // Every item from the index to the end; nothing for an index outside the list.
    void RemoveItemsFrom(int32_t index);
    Vesk::RefPtr<ScrollItem> PopLastItem();
    ScrollItem* GetItem(int32_t index) const;
    int32_t IndexOfItem(const ScrollItem* item) const;
    int32_t GetItemCount() const { return int32_t(m_items.size()); }
    float GetItemsHeight() const;
    float GetItemsWidth() const;

    // Screen points.
    bool BeginDrag(float x, float y);
    bool DragTo(ScrollItem* item, float x, float y);
    bool EndDrag();

    ScrollItem* SelectItem(ScrollItem* item);
    ScrollItem* SelectItemAt(float x, float y);
    void SetSelectionColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { m_selectionColor = {r, g, b, a}; }
    ScrollItem* GetSelectedItem() const { return m_selected; }

    void SetOrientation(int32_t orientation) { m_orientation = orientation; }
    int32_t GetOrientation() const { return m_orientation; }
    void SetEndMargin(float margin) { m_endMargin = margin; }
    void SetIndentWidth(float width) { m_indentWidth = width; }
    ScrollItem* GetGrabbedItem() const { return m_grabbed; }
    ScrollItem* GetAnchor() const { return m_anchor; }
    Vec2f GetVelocity() const { return m_velocity; }
    void SetVelocity(float x, float y) { m_velocity = {x, y}; }
    float GetVisibleLength() const;

protected:
    // After every placing of the items: which are shown is known.
    virtual void ItemsPlaced() {}

private:
    void ShowItemsFrom(ScrollItem* anchor, float x, float y);
    bool Vertical() const { return m_orientation == kVertical; }
    float LengthOf(const ScrollItem& item) const;
    float OffsetOf(const ScrollItem& item) const;
    void PlaceAt(ScrollItem& item, float offset);
    void Squash(ScrollItem& item, float fraction);
    Vesk::RefPtr<ScrollItem> Wrap(Component* component);
    // Drops the references the area keeps to an item that leaves.
    void Forget(ScrollItem* item);
    // Bounces and the fling of one frame.
    void Step(float elapsedMs);

    std::vector<Vesk::RefPtr<ScrollItem>> m_items;
    int32_t m_orientation = kVertical;
    Vesk::RefPtr<ScrollItem> m_grabbed;
    Vec2f m_grabOffset;
    int32_t m_indent = 0;
    float m_indentWidth = 20;
    Vesk::RefPtr<ScrollItem> m_selected;
    Color4 m_selectionColor{240, 168, 4, 255};
    Vesk::RefPtr<ScrollItem> m_anchor;
    Vec2f m_velocity;
    DraggingSpeedCalculator m_speed{0.1f};
    float m_endMargin = 0;
};

}  // namespace Duv
