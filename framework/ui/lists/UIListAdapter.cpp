/*
 * Supplies lists with items and tells their observers about changes. The base class keeps the
 * observers and the valid flag; the string adapter adds a vector of ids that runs parallel to its
 * texts. An addition resets the ids, appends and perhaps sorts texts and ids together, then
 * notifies, and observers use GetIndexOfId at that moment to find where a former row went.
 * OnItemsChanged closes the round by making ids equal to indexes again.
 */
#include "framework/ui/lists/UIListAdapter.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "framework/ui/widgets/UITextArea.h"
#include "framework/ui/widgets/WidgetShell.h"

namespace Duv {

UIDataSetObserver::~UIDataSetObserver() = default;

// --- base ------------------------------------------------------------------------------------------

UIListAdapter::UIListAdapter() = default;
UIListAdapter::~UIListAdapter() = default;

// Builds a complete view just to measure it and lets it go, which costs one view per call; an
// adapter that knows its sizes can override this. An item without a view measures 0 by 0.
void UIListAdapter::GetItemSize(int32_t index, float& width, float& height, Component* parent, bool selected)
{
    Vesk::RefPtr<Component> view = GetItemView(index, nullptr, parent, selected);
    width = view ? view->GetWidth() : 0;
    height = view ? view->GetHeight() : 0;
}

void UIListAdapter::NotifyDataSetChanged()
{
    // Observers may leave the list while they hear it.
    const std::vector<UIDataSetObserver*> observers = m_observers;
    // The walk goes over the copy, so an observer removed during the round is still called and has
    // to stay alive until the round ends.
    for (UIDataSetObserver* o : observers) o->OnDataSetChanged();
    // Last, because it may reset the ids that observers look up while they are being told.
    OnItemsChanged();
}

void UIListAdapter::NotifyDataSetInvalidated()
{
    // Cleared first, so that observers asking IsValid from their handler already get false.
    m_valid = false;
    const std::vector<UIDataSetObserver*> observers = m_observers;
    for (UIDataSetObserver* o : observers) o->OnDataSetInvalidated();
}

void UIListAdapter::AddObserver(UIDataSetObserver* observer)
{
    // Null is ignored. Duplicates are not filtered: an observer added twice is told twice, and a
    // single RemoveObserver takes out both entries.
    if (observer) m_observers.push_back(observer);
}

void UIListAdapter::RemoveObserver(UIDataSetObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

// --- texts -----------------------------------------------------------------------------------------

bool ShorterOrSmaller(const Vesk::String& a, const Vesk::String& b)
{
    // Length decides first, so "9" comes before "10" and "b" before "aa".
    if (a.Length() != b.Length()) return a.Length() < b.Length();
    // Two empty texts yield false both ways, the strict order that sorting requires.
    return a.Length() > 0 && std::memcmp(a.CStr(), b.CStr(), size_t(a.Length())) < 0;
}

UIStringAdapter::UIStringAdapter(const std::vector<Vesk::String>& texts, const char* fontName) : m_texts(texts)
{
    if (fontName) m_fontName = fontName;
    m_order.resize(m_texts.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    RefreshValid();
}

UIStringAdapter::UIStringAdapter(const char* fontName) : UIStringAdapter(std::vector<Vesk::String>(), fontName) {}

UIStringAdapter::~UIStringAdapter() = default;

void UIStringAdapter::RefreshValid()
{
    // Looked up only while the name is empty, and again after each addition, so a default font
    // that appears later still makes the adapter valid.
    if (m_fontName.IsEmpty())
        if (const char* name = DefaultFontName()) m_fontName = name;
    SetValid(!m_fontName.IsEmpty());
}

const Vesk::String& UIStringAdapter::GetText(int32_t index) const
{
    // A lasting empty text, so that a reference can be returned for an index out of range too.
    static const Vesk::String kNone;
    return index >= 0 && index < GetCount() ? m_texts[size_t(index)] : kNone;
}

int32_t UIStringAdapter::GetItemId(int32_t index) const
{
    return index >= 0 && index < int32_t(m_order.size()) ? m_order[size_t(index)] : index;
}

int32_t UIStringAdapter::GetIndexOfId(int32_t id) const
{
    // Bounded by the shorter vector, so a hit is an index valid in both.
    const size_t n = std::min(m_order.size(), m_texts.size());
    for (size_t i = 0; i < n; ++i)
        if (m_order[i] == id) return int32_t(i);
    return -1;
}

void UIStringAdapter::OnItemsChanged()
{
    m_order.resize(m_texts.size());
    std::iota(m_order.begin(), m_order.end(), 0);
}

void UIStringAdapter::AddString(const Vesk::String& text, bool sort) { Add({text}, sort); }

void UIStringAdapter::AddStrings(const std::vector<Vesk::String>& texts, bool sort) { Add(texts, sort); }

void UIStringAdapter::Add(const std::vector<Vesk::String>& texts, bool sort)
{
    // Gives the texts already present their current index as id before anything moves.
    OnItemsChanged();
    for (const Vesk::String& t : texts) {
        m_texts.push_back(t);
        // With "aa" and "cc" present, adding "b" sorted gives "b", "aa", "cc" with ids -1, 0, 1:
        // the row formerly at 0 is found at 1.
        m_order.push_back(-1);
    }
    if (sort || keepSorted) {
        // Indexes are sorted instead of the texts, so one permutation can move texts and ids
        // alike. The sort is stable: among equal texts the older stays first.
        std::vector<size_t> permutation(m_texts.size());
        std::iota(permutation.begin(), permutation.end(), 0);
        std::stable_sort(permutation.begin(), permutation.end(),
                         [this](size_t a, size_t b) { return ShorterOrSmaller(m_texts[a], m_texts[b]); });
        std::vector<Vesk::String> texts2;
        std::vector<int32_t> order2;
        for (size_t from : permutation) {
            texts2.push_back(m_texts[from]);
            order2.push_back(m_order[from]);
        }
        m_texts.swap(texts2);
        m_order.swap(order2);
    }
    RefreshValid();
    // Must follow the sort and the font check, since observers read count, order and validity at
    // once.
    NotifyDataSetChanged();
}

Vesk::RefPtr<Component> UIStringAdapter::GetItemView(int32_t index, Component* reuse, Component* parent, bool selected)
{
    Vesk::RefPtr<UITextArea> view;
    // A reused view may come from a different row, so the settings below are applied to both new
    // and reused ones.
    if (reuse && reuse->IsKindOf(kUITextAreaTypeName)) view = static_cast<UITextArea*>(reuse);
    else view = new UITextArea("", 0, 0, 0, 255, UITextArea::kFitNone, nullptr);
    view->SetTextColorRGBA(255, 255, 255, 255);
    view->GetLabel()->SetLineMode(0);
    view->GetLabel()->SetHAlign(BMLabel::kAlignLeft);
    // At the default height of 100 this is 15 on each side, leaving 70 for the text.
    const float pad = 0.15f * m_itemHeight;
    view->SetPadding(pad, pad, pad, pad);
    view->SetFitMode(UITextArea::kFitShrinkText);
    view->UpdateTextLayout();
    view->SetSize(parent ? parent->GetWidth() : 0, m_itemHeight);
    view->SetKind(kBackgroundColor);
    // Selection wins over the striping; otherwise odd rows are darker than even ones.
    view->SetAreaColor(selected ? Color4{120, 120, 120, 255}
                                : (index & 1) ? Color4{10, 10, 10, 255} : Color4{40, 40, 40, 255});
    view->SetText(GetText(index).CStr());
    return Vesk::RefPtr<Component>(view.Get());
}

}  // namespace Duv
