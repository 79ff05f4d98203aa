/*
 * Supplies a dropdown with views for its rows and its preview, in two ways. One adapter builds
 * title and description labels in code and refills a view handed back for reuse. The other builds
 * each view from a config description through its own copy of a components loader, and on the way
 * gives the dropdown a list container if it lacks one. Both use SetValid to tell whether they have
 * the data they need, and both check the index before reading an item.
 */
#include "framework/ui/lists/DropdownAdapters.h"

#include "framework/ui/core/Label.h"
#include "framework/ui/lists/UIDropdown.h"
#include "framework/ui/loader/ComponentsLoader.h"
#include "framework/ui/widgets/WidgetShell.h"

namespace Duv {

namespace {

// The preview and the rows of the big-preview adapter.
constexpr int32_t kTitleSize = 50;
constexpr int32_t kDescriptionSize = 35;
// The label positions in GetItemView, 50, 100 and 150, are fractions of this height and must
// change with it.
constexpr float kRowHeight = 200;

// Ends in an empty string when there is no default font either, which the big-preview constructor
// takes as invalid.
Vesk::String FontOrDefault(const char* fontName)
{
    if (fontName) return fontName;
    const char* name = DefaultFontName();
    return name ? name : "";
}

void Centre(BMLabel& label)
{
    label.SetHAlign(BMLabel::kAlignCentre);
    label.SetVAlign(BMLabel::kAlignMiddle);
    label.SetShrinkToFit(true);
}

}  // namespace

UIDropdownAdapter::UIDropdownAdapter() = default;
UIDropdownAdapter::~UIDropdownAdapter() = default;

// --- big preview -------------------------------------------------------------------------------------

UIBigPreviewDropdown::UIBigPreviewDropdown(const std::vector<DropdownItem>& items, const char* fontName)
    : m_fontName(FontOrDefault(fontName))
{
    m_items = items;
    SetValid(!m_fontName.IsEmpty() && !m_items.empty());
}

UIBigPreviewDropdown::~UIBigPreviewDropdown() = default;

Vesk::RefPtr<Component> UIBigPreviewDropdown::GetItemView(int32_t index, Component* reuse, Component* parent, bool odd)
{
    Vesk::RefPtr<Area> row;
    // The casts below expect exactly two labels, title first. The test checks only the area type
    // and the child count, so a reused area has to be a row made here.
    if (reuse && reuse->IsKindOf(kAreaTypeName) && reuse->GetChildCount() == 2) {
        row = static_cast<Area*>(reuse);
    } else {
        row = new Area(kBackgroundNone);
        // The centres of the upper and lower half of the row. The x of 750 is provisional and is
        // replaced once the row's width is known.
        for (float y : {50.0f, 150.0f}) {
            Vesk::RefPtr<BMLabel> label(new BMLabel(m_fontName.CStr(), 750, y, 1000, 100, "", false));
            label->SetByCenter(true);
            row->AddChild(label);
        }
    }
    auto* title = static_cast<BMLabel*>(row->GetChildren().front().Get());
    auto* description = static_cast<BMLabel*>(row->GetChildren().back().Get());
    row->SetPosition(0, 0);
    row->SetSize(parent ? parent->GetWidth() : 0, kRowHeight);
    // Reapplied on each call because the parent's width may differ from when the row was made.
    for (BMLabel* label : {title, description}) label->SetPosition(row->GetWidth() / 2, label->GetY());
    // An index out of range shows a row with empty texts instead of failing. The object must stay
    // in this scope, as item may refer to it.
    const DropdownItem empty;
    const DropdownItem& item = index >= 0 && index < GetCount() ? m_items[size_t(index)] : empty;
    title->SetText(item.title.CStr());
    title->SetFontSize(kTitleSize);
    description->SetText(item.description.CStr());
    description->SetFontSize(kDescriptionSize);
    Centre(*title);
    Centre(*description);
    // A lone title moves to the middle of the 200 high row. This must follow the general
    // positioning above, which keeps the label's y.
    if (item.description.IsEmpty()) title->SetPosition(title->GetX(), 100);
    row->SetKind(kBackgroundColor);
    row->SetAreaColor(odd ? Color4{10, 10, 10, 255} : Color4{40, 40, 40, 255});
    return Vesk::RefPtr<Component>(row.Get());
}

Vesk::RefPtr<Component> UIBigPreviewDropdown::GetPreviewView(int32_t index, Component* reuse, UIDropdown* dropdown,
                                                             bool pressed)
{
    Vesk::RefPtr<BMLabel> label;
    if (reuse && reuse->IsKindOf(kBMLabelTypeName)) label = static_cast<BMLabel*>(reuse);
    else label = new BMLabel(m_fontName.CStr(), "", false);
    // Without a dropdown the label keeps the size it has.
    if (dropdown) label->SetSize(dropdown->GetWidth(), dropdown->GetHeight());
    label->SetFontSize(kTitleSize);
    Centre(*label);
    label->SetText(index >= 0 && index < GetCount() ? m_items[size_t(index)].title.CStr() : "");
    return Vesk::RefPtr<Component>(label.Get());
}

// --- descriptions ------------------------------------------------------------------------------------

UIDropdownCLAdapter::UIDropdownCLAdapter() : m_fontName(FontOrDefault(nullptr)) {}

UIDropdownCLAdapter::~UIDropdownCLAdapter() = default;

int32_t UIDropdownCLAdapter::GetCount() const { return m_itemDescs ? int32_t(m_itemDescs->GetItems().size()) : 0; }

// Both descriptions are required, so the adapter becomes valid at whichever of SetItems and
// SetPreviews comes second, and passing null to either makes it invalid again. The loader is not
// part of the test.
void UIDropdownCLAdapter::RefreshValid() { SetValid(m_itemDescs && m_previewDescs); }

void UIDropdownCLAdapter::SetItems(Vesk::Config* items)
{
    m_itemDescs = items;
    RefreshValid();
}

void UIDropdownCLAdapter::SetPreviews(Vesk::Config* previews)
{
    m_previewDescs = previews;
    RefreshValid();
}

// Works on a clone because building views keeps replacing the loader's root, which would disturb
// the loader passed in.
void UIDropdownCLAdapter::SetLoaderFrom(const ComponentsLoader& loader) { m_loader.reset(loader.Clone()); }

// Builds the list container on demand. Once the dropdown has one, later calls return at once;
// until a named area is found, each call tries again.
void UIDropdownCLAdapter::MakeSureOfContainer()
{
    if (!m_dropdown || m_dropdown->GetListContainer() || !m_container || !m_loader) return;
    m_loader->LoadFromConfig(m_container);
    m_loader->ApplyGeometry(true);
    Component* built = m_loader->GetComponent(m_container->GetString("name", "").CStr());
    if (built && built->IsKindOf(kAreaTypeName)) {
        built->SetDrawLayer(8);
        built->SetAnimLayer(8);
        // Starts hidden, so building a view does not make the list appear.
        built->SetVisible(false);
        m_dropdown->SetListContainer(static_cast<Area*>(built));
    }
    // Clears the root so that the next description is not loaded into the container's tree.
    m_loader->SetRoot(nullptr);
}

Vesk::RefPtr<Component> UIDropdownCLAdapter::Build(Vesk::Config* description, Component* reuse)
{
    // Views are never reused: each is built anew from its description.
    if (reuse) reuse->RemoveFromParent();
    // Must run before the description is loaded, since it uses the same loader and leaves its root
    // empty.
    MakeSureOfContainer();
    if (!m_loader || !description) return nullptr;
    m_loader->SetRoot(nullptr);
    m_loader->LoadFromConfig(description);
    m_loader->ApplyGeometry(false);
    // The reference is taken before the root is cleared, so the view survives the loader letting
    // go of it and passes to the caller.
    Vesk::RefPtr<Component> view = m_loader->GetRoot();
    m_loader->SetRoot(nullptr);
    return view;
}

Vesk::RefPtr<Component> UIDropdownCLAdapter::GetItemView(int32_t index, Component* reuse, Component*, bool)
{
    if (!m_itemDescs || index < 0 || index >= GetCount()) return nullptr;
    return Build(m_itemDescs->GetItems()[size_t(index)], reuse);
}

Vesk::RefPtr<Component> UIDropdownCLAdapter::GetPreviewView(int32_t index, Component* reuse, UIDropdown*, bool)
{
    // Checked against the previews' own size, because GetCount covers the items and the two lists
    // may differ in length.
    if (!m_previewDescs || index < 0 || index >= int32_t(m_previewDescs->GetItems().size())) return nullptr;
    return Build(m_previewDescs->GetItems()[size_t(index)], reuse);
}

}  // namespace Duv
