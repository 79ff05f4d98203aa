#pragma once
// Adapters of dropdowns: besides the rows of the open list they build the
// view shown inside the closed dropdown for the selected item.
// UIBigPreviewDropdown shows items of a title and a description;
// UIDropdownCLAdapter builds rows and previews from component descriptions.
#include <memory>
#include <vector>

#include "engine/core/Config.h"
#include "framework/ui/lists/UIListAdapter.h"

namespace Duv {

class ComponentsLoader;
class UIDropdown;

struct DropdownItem {
    Vesk::String title;
    Vesk::String description;
};

// One entry of a big-preview dropdown with its picture: the value (what
// the choice is), the caption and description shown in the open list, a
// picture path (empty for none) and one more text for the adapter's use.
struct PreviewItem {
    Vesk::String value;
    Vesk::String caption;
    Vesk::String description;
    Vesk::String picture;
    Vesk::String extra;
};

class UIDropdownAdapter : public UIListAdapter {
public:
    UIDropdownAdapter();
    ~UIDropdownAdapter() override;

    // The view inside the closed dropdown for the item.
    virtual Vesk::RefPtr<Component> GetPreviewView(int32_t index, Component* reuse, UIDropdown* dropdown,
                                                   bool pressed) = 0;

    const std::vector<DropdownItem>& GetItems() const { return m_items; }

protected:
    std::vector<DropdownItem> m_items;
};

class UIBigPreviewDropdown : public UIDropdownAdapter {
public:
    // A null font name: the default font. Valid with a font and an item.
    UIBigPreviewDropdown(const std::vector<DropdownItem>& items, const char* fontName);
    ~UIBigPreviewDropdown() override;

    int32_t GetCount() const override { return int32_t(m_items.size()); }
    // selected: the odd-row flag (its lowest bit picks the darker row).
    Vesk::RefPtr<Component> GetItemView(int32_t index, Component* reuse, Component* parent, bool odd) override;
    Vesk::RefPtr<Component> GetPreviewView(int32_t index, Component* reuse, UIDropdown* dropdown,
                                           bool pressed) override;

private:
    Vesk::String m_fontName;
};

class UIDropdownCLAdapter : public UIDropdownAdapter {
public:
    UIDropdownCLAdapter();
    ~UIDropdownCLAdapter() override;

    int32_t GetCount() const override;
    bool IsEmpty() const override { return GetCount() == 0; }
    Vesk::RefPtr<Component> GetItemView(int32_t index, Component* reuse, Component* parent, bool selected) override;
    Vesk::RefPtr<Component> GetPreviewView(int32_t index, Component* reuse, UIDropdown* dropdown,
                                           bool pressed) override;

    void SetItems(Vesk::Config* items);
    void SetPreviews(Vesk::Config* previews);
    void SetContainerDescription(Vesk::Config* description) { m_container = description; }
    // Keeps a clone of the loader.
    void SetLoaderFrom(const ComponentsLoader& loader);
    void SetDropdown(UIDropdown* dropdown) { m_dropdown = dropdown; }

private:
    void RefreshValid();
    // The dropdown's list container, built from its description when missing.
    void MakeSureOfContainer();
    Vesk::RefPtr<Component> Build(Vesk::Config* description, Component* reuse);

    Vesk::RefPtr<Vesk::Config> m_itemDescs, m_previewDescs, m_container;
    Vesk::String m_fontName;
    std::unique_ptr<ComponentsLoader> m_loader;
    // Where the container goes. Weak: the tree holds the dropdown, which
    // holds this adapter.
    Vesk::SoftRef<Component> m_containerRoot;
    UIDropdown* m_dropdown = nullptr;
};

}  // namespace Duv
