#pragma once
// The data source of list widgets: how many items there are, the component
// that shows one item (built new or refilled), and notices to the observers
// (scroll lists, combo boxes, dropdowns) when the items changed. Observers
// show nothing while the adapter is not valid.
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "framework/ui/core/Component.h"

namespace Duv {

class UIDataSetObserver {
public:
    virtual ~UIDataSetObserver();
    // The items changed: rebuild.
    virtual void OnDataSetChanged() = 0;
    // The data is no longer valid.
    virtual void OnDataSetInvalidated() = 0;
};

class UIListAdapter : public Vesk::RefCount {
public:
    UIListAdapter();
    virtual ~UIListAdapter();
    UIListAdapter(const UIListAdapter&) = delete;
    UIListAdapter& operator=(const UIListAdapter&) = delete;

    virtual int32_t GetCount() const = 0;
    // The view of the item: the given one refilled, or a new one.
    virtual Vesk::RefPtr<Component> GetItemView(int32_t index, Component* reuse, Component* parent, bool selected) = 0;
    // The size of a new view of the item.
    virtual void GetItemSize(int32_t index, float& width, float& height, Component* parent, bool selected);
    virtual int32_t GetItemId(int32_t index) const { return -1; }
    virtual int32_t GetIndexOfId(int32_t id) const { return -1; }
    // Run at the end of NotifyDataSetChanged.
    virtual void OnItemsChanged() {}
    // The default: every item of this program's lists may be selected.
    virtual bool IsSelectable(int32_t index) const { return true; }
    virtual bool IsEmpty() const { return GetCount() == 0; }
    // Every observer in registration order, then OnItemsChanged.
    virtual void NotifyDataSetChanged();
    // Not valid any more; every observer is told.
    virtual void NotifyDataSetInvalidated();

    void AddObserver(UIDataSetObserver* observer);
    void RemoveObserver(UIDataSetObserver* observer);
    const std::vector<UIDataSetObserver*>& GetObservers() const { return m_observers; }
    bool IsValid() const { return m_valid; }

protected:
    void SetValid(bool valid) { m_valid = valid; }

private:
    std::vector<UIDataSetObserver*> m_observers;
    bool m_valid = false;
};

// A list of texts with optional sorting. Outside a change every item's id
// is its index; while the observers hear of added texts, an item's id is
// its former index (-1 for a new item), so that a list can keep its
// selection on the same item.
class UIStringAdapter : public UIListAdapter {
public:
    // A null font name: the default font; valid once it has one.
    UIStringAdapter(const std::vector<Vesk::String>& texts, const char* fontName);
    explicit UIStringAdapter(const char* fontName);
    ~UIStringAdapter() override;

    int32_t GetCount() const override { return int32_t(m_texts.size()); }
    Vesk::RefPtr<Component> GetItemView(int32_t index, Component* reuse, Component* parent, bool selected) override;
    int32_t GetItemId(int32_t index) const override;
    int32_t GetIndexOfId(int32_t id) const override;
    void OnItemsChanged() override;

    void AddString(const Vesk::String& text, bool sort);
    // One notice for all of them.
    void AddStrings(const std::vector<Vesk::String>& texts, bool sort);
    // Every text goes; no notice.
    void RemoveAll() { m_texts.clear(), m_order.clear(); }
    const std::vector<Vesk::String>& GetTexts() const { return m_texts; }
    const Vesk::String& GetText(int32_t index) const;
    void SetItemHeight(float height) { m_itemHeight = height; }
    float GetItemHeight() const { return m_itemHeight; }
    // Every addition sorts the texts, as a sorting one does.
    bool keepSorted = false;

private:
    void Add(const std::vector<Vesk::String>& texts, bool sort);
    void RefreshValid();

    std::vector<int32_t> m_order;
    std::vector<Vesk::String> m_texts;
    Vesk::String m_fontName;
    float m_itemHeight = 100.0f;
};

// The engine's text order used for sorting: a shorter text first, texts of
// equal length by their bytes.
bool ShorterOrSmaller(const Vesk::String& a, const Vesk::String& b);

}  // namespace Duv
