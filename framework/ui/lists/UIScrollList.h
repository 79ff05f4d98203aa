#pragma once
// A UI scroll area whose canvas shows the items of a list adapter one after
// another along one axis. Views exist only for the items near the visible
// window (300 units of overscan at each end); views that scroll away go to a
// recycle pool and are refilled for the items that come into view. Taps
// select a row ("UIOnSelectEvent"), a second tap on it within a second
// confirms it ("UIOnSelectConfirmEvent"), a tap beside every row reports
// "UIOnNothingSelectedEvent" while nothing is selected. The navigation keys
// scroll; with the edge effect the rows that cross the visible edges are
// squashed. A reversed list runs from the far end (a chat's newest line at
// the bottom).
#include <map>
#include <vector>

#include "framework/ui/lists/UIListAdapter.h"
#include "framework/ui/scroll/UIScrollArea.h"

namespace Duv {

using UIOnSelectEvent = NamedUIEvent<kUIOnSelectEvent>;
using UIOnSelectConfirmEvent = NamedUIEvent<kUIOnSelectConfirmEvent>;
using UIOnNothingSelectedEvent = NamedUIEvent<kUIOnNothingSelectedEvent>;

class UIScrollList : public UIScrollArea, public UIDataSetObserver {
public:
    enum EdgeEffect : int32_t { kEdgeNone = 0, kEdgeSquash = 1 };

    UIScrollList(float x, float y, float width, float height, int32_t edgeEffect, bool vertical, bool reversed);
    UIScrollList(int32_t edgeEffect, bool vertical, bool reversed);
    ~UIScrollList() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kUIScrollListTypeName; }
    bool IsFocusable() const override { return true; }
    void SetSize(float width, float height) override;
    void OnHotkey(const HotkeyBinding& hotkey) override;
    bool OnUIEvent(Component* sender, Vesk::GestureEvent* event) override;
    void OnDataSetChanged() override;
    void OnDataSetInvalidated() override;

    // No event is sent; with remember the index is restored after every
    // data change.
    virtual void SetSelectedIndex(int32_t index, bool remember);
    // The default is every list's: the one selected index.
    virtual bool IsSelected(int32_t index) const { return index == m_selected; }
    virtual void PlaceItemView(int32_t index, Component* view);
    // The default does nothing: no list of this program follows highlights.
    virtual void OnItemHighlighted(int32_t index) {}

    void SetAdapter(UIListAdapter* adapter);
    void SetEdgeEffect(int32_t effect) { m_edgeEffect = effect; }
    int32_t GetEdgeEffect() const { return m_edgeEffect; }
    UIListAdapter* GetAdapter() const { return m_adapter; }
    void SetAnchorToStart(bool on) { m_anchorStart = on; }
    void SetAnchorToEnd(bool on)
    {
        m_anchorEnd = on;
        m_anchorStart = false;
    }
    void ScrollToItem(int32_t index);
    void ScrollToLastItem();
    void SyncHighlightToSelection() { m_highlighted = m_selected; }
    void SetEmptyTapSelect(bool on) { m_emptyTapSelect = on; }
    void SetReselectAnnounces(bool on) { m_reselectAnnounces = on; }

    int32_t GetSelectedIndex() const { return m_selected; }
    int32_t GetHighlightedIndex() const { return m_highlighted; }
    int32_t GetConfirmedIndex() const { return m_confirmed; }
    int32_t GetRememberedIndex() const { return m_remembered; }
    int32_t GetFirstVisibleIndex() const { return m_first; }
    int32_t GetLastVisibleIndex() const { return m_last; }
    const std::map<int32_t, Vesk::RefPtr<Component>>& GetActiveViews() const { return m_active; }
    Component* GetActiveView(int32_t index) const;
    size_t GetRecycledCount() const { return m_pool.size(); }
    Component* GetSelectedView() const { return m_selectedView; }
    Component* GetPressedView() const { return m_pressedView; }
    float GetItemStart(int32_t index) const;
    float GetItemEnd(int32_t index) const;
    bool IsVertical() const { return m_vertical; }

    void ComputeItemOffsets();
    void UpdateVisibleItems();
    void RebuildViews();
    void RefreshAfterDataChange();
    void RefreshItemViews(Component* view, int32_t newIndex, int32_t previousIndex);

private:
    struct Window {
        float offset = 0;   // the canvas offset along the axis
        float length = 0;   // the list's own length along the axis
        float start = 0, end = 0;
    };

    void Init(int32_t edgeEffect, bool vertical, bool reversed);
    void PlaceReversal(float width, float height);
    bool HasItems() const;
    Window VisibleWindow() const;
    float AxisOf(const Vec2f& v) const { return m_vertical ? v.y : v.x; }
    float LengthOf(const Component& c) const { return m_vertical ? c.GetHeight() : c.GetWidth(); }
    // First index of a rebuild: from the offset, lowered to the item that starts at or before it.
    int32_t FirstIndexAt(float offset) const;
    // A view for the index (from the pool when one is there), placed, entered and added.
    Component* ObtainView(int32_t index, bool reuse);
    void Enter(int32_t index, Component* view);
    void Recycle(Component* view);
    Component* ViewAt(float x, float y, bool last) const;
    bool OnTap(Vesk::TapGestureEvent* tap);

    int32_t m_edgeEffect = kEdgeNone;
    Vesk::RefPtr<UIListAdapter> m_adapter;
    std::vector<float> m_starts, m_ends;
    float m_average = 0;
    int32_t m_first = 0, m_last = -1;
    bool m_emptyTapSelect = false;
    int32_t m_remembered = -1;
    bool m_reselectAnnounces = true;
    std::vector<Vesk::RefPtr<Component>> m_pool;
    std::map<int32_t, Vesk::RefPtr<Component>> m_active;
    float m_overscan = 300;
    Vesk::RefPtr<UIOnSelectEvent> m_selectEvent;
    Vesk::RefPtr<UIOnSelectConfirmEvent> m_confirmEvent;
    Vesk::RefPtr<UIOnNothingSelectedEvent> m_nothingEvent;
    int32_t m_highlighted = -1, m_confirmed = -1;
    Vesk::RefPtr<Area> m_reversal;
    int32_t m_selected = -1;
    Vesk::RefPtr<Component> m_selectedView, m_pressedView;
    bool m_vertical = true, m_reversed = false;
    bool m_anchorStart = true, m_anchorEnd = false;
    int64_t m_selectTapMs = -1;
};

}  // namespace Duv
