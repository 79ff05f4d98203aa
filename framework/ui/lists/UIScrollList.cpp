/*
 * Shows an adapter's items as rows along one axis while keeping views just for those in or near
 * the window. ComputeItemOffsets measures the items and stores where each starts and ends;
 * placing, scrolling and hit handling rest on these offsets, so they must be renewed before views
 * are built. Scrolling runs UpdateVisibleItems, which moves rows that left the window to m_pool
 * and refills them for rows coming in. A data change matches old rows to new indexes by id, while
 * a new adapter starts from nothing. Taps change m_selected, refill the affected rows and then
 * send the event.
 */
#include "framework/ui/lists/UIScrollList.h"

#include <algorithm>
#include <cmath>

#include "framework/ui/widgets/Points.h"
#include "framework/ui/widgets/WidgetShell.h"
#include "platform/s3eKeyboard.h"

namespace Duv {

namespace {

// Keys the list scrolls by that the platform has no named code for.
constexpr int32_t kKeyPageUp = 120;
constexpr int32_t kKeyPageDown = 121;
// A second tap on the selected row within this time confirms it.
constexpr int64_t kConfirmMs = 1000;

// A row squashed to scale 0 at the list's edge has no area, and ViewAt passes over it before any
// hit test.
bool HasArea(const Component& c)
{
    return c.GetWidth() * c.GetScaleX() != 0 && c.GetHeight() * c.GetScaleY() != 0;
}

}  // namespace

UIScrollList::UIScrollList(float x, float y, float width, float height, int32_t edgeEffect, bool vertical,
                           bool reversed)
    : UIScrollArea(x, y, width, height)
{
    Init(edgeEffect, vertical, reversed);
}

UIScrollList::UIScrollList(int32_t edgeEffect, bool vertical, bool reversed) { Init(edgeEffect, vertical, reversed); }

UIScrollList::~UIScrollList()
{
    // The adapter keeps a plain pointer to this list and may outlive it, as it is shared by
    // reference count.
    if (m_adapter) m_adapter->RemoveObserver(this);
}

void UIScrollList::Init(int32_t edgeEffect, bool vertical, bool reversed)
{
    EnableHorizontalScroll(!vertical);
    EnableVerticalScroll(vertical);
    m_edgeEffect = edgeEffect;
    m_vertical = vertical;
    m_reversed = reversed;
    m_selectEvent = new UIOnSelectEvent;
    m_confirmEvent = new UIOnSelectConfirmEvent;
    m_nothingEvent = new UIOnNothingSelectedEvent;
    // The list listens to itself: each scroll move comes back through OnUIEvent and renews the
    // visible rows.
    AddListener(kUIOnScrollMoveEvent, this);
    if (reversed) {
        // The flipped canvas is drawn outside the clipping view.
        m_reversal = new Area(kBackgroundNone);
        if (vertical) m_reversal->SetScale(1, -1);
        else m_reversal->SetScale(-1, 1);
        Component::AddChild(m_reversal);
        m_reversal->AddChild(GetCanvas());
        PlaceReversal(GetWidth(), GetHeight());
    }
    const struct {
        const char* name;
        int32_t key;
    } keys[] = {{"right", s3eKeyRight}, {"left", s3eKeyLeft}, {"up", s3eKeyUp},          {"down", s3eKeyDown},
                {"home", s3eKeyHome},   {"end", s3eKeyEnd},   {"pageUp", kKeyPageUp}, {"pageDown", kKeyPageDown}};
    // OnHotkey tells the keys apart by these names, so a name changed here must change there too.
    for (const auto& k : keys)
        GetFocusHotkeys().push_back(HotkeyBinding(k.name, "focus", k.key, this, true, false, false, false, false,
                                                  false, false));
}

bool UIScrollList::IsKindOf(const char* typeName) const
{
    return typeName == kUIScrollListTypeName || UIScrollArea::IsKindOf(typeName);
}

bool UIScrollList::HasItems() const { return m_adapter && m_adapter->IsValid() && m_adapter->GetCount() > 0; }

Component* UIScrollList::GetActiveView(int32_t index) const
{
    auto it = m_active.find(index);
    return it == m_active.end() ? nullptr : it->second.Get();
}

// An index without a stored offset gives 0, as GetItemEnd does.
float UIScrollList::GetItemStart(int32_t index) const
{
    return index >= 0 && index < int32_t(m_starts.size()) ? m_starts[size_t(index)] : 0;
}

float UIScrollList::GetItemEnd(int32_t index) const
{
    return index >= 0 && index < int32_t(m_ends.size()) ? m_ends[size_t(index)] : 0;
}

UIScrollList::Window UIScrollList::VisibleWindow() const
{
    // The canvas offset is negative once scrolled forward. With a list of 300, an overscan of 50
    // and a canvas of 1000, offset -200 gives the window 150 to 550. Pulled 40 past the start,
    // offset 40 gives 0 to 310.
    Window w;
    w.offset = AxisOf(GetCanvasPosition());
    w.length = LengthOf(*this);
    const float g = std::fabs(w.offset);
    w.start = g - m_overscan;
    if (w.start < 0 || w.offset > 0) w.start = 0;
    const float canvas = LengthOf(*GetCanvas());
    w.end = std::min(canvas, w.offset < 0 ? g + w.length + m_overscan : w.length - g + m_overscan);
    return w;
}

// --- adapter and data ------------------------------------------------------------------------------

void UIScrollList::SetAdapter(UIListAdapter* adapter)
{
    // Holds the new adapter through the swap, in case letting go of the old one drops the last
    // other reference to it.
    Vesk::RefPtr<UIListAdapter> keep(adapter);
    if (m_adapter) m_adapter->RemoveObserver(this);
    m_adapter = adapter;
    if (m_adapter) m_adapter->AddObserver(this);
    // A selection made without remembering lasts until here or the next data change; then the
    // remembered index returns.
    m_selected = m_remembered;
    for (auto& entry : m_active) entry.second->RemoveFromParent();
    m_active.clear();
    m_selectedView = nullptr;
    ComputeItemOffsets();
    RebuildViews();
}

void UIScrollList::OnDataSetChanged()
{
    // Runs inside the adapter's notice, while its ids still name the former indexes;
    // RefreshAfterDataChange depends on that.
    m_selected = m_remembered;
    m_selectedView = nullptr;
    ComputeItemOffsets();
    RefreshAfterDataChange();
}

void UIScrollList::OnDataSetInvalidated()
{
    // With the adapter no longer valid this just empties the offsets, and RebuildViews then clears
    // the rows and stops.
    ComputeItemOffsets();
    RebuildViews();
}

void UIScrollList::ComputeItemOffsets()
{
    m_starts.clear();
    m_ends.clear();
    m_average = 0;
    if (!m_adapter || !m_adapter->IsValid()) return;
    const int32_t n = m_adapter->GetCount();
    float total = 0;
    // Rows lie end to end: heights 100, 50 and 100 give starts 0, 100, 150, ends 100, 150, 250 and
    // an average of about 83.3. Each is measured unselected, so a view that grows when selected
    // does not shift the others.
    for (int32_t i = 0; i < n; ++i) {
        float w = 0, h = 0;
        m_adapter->GetItemSize(i, w, h, this, false);
        m_starts.push_back(total);
        total += m_vertical ? h : w;
        m_ends.push_back(total);
    }
    m_average = n > 0 ? total / float(n) : 0;
    if (m_vertical) ResizeCanvas(GetWidth(), total);
    else ResizeCanvas(total, GetHeight());
    if (n == 0) return;
    const Vec2f at = GetCanvasPosition();
    float target = 0;
    // An anchored list goes back to its first or last item after each measuring, the start winning
    // if both are set; without an anchor the scroll position is left alone.
    if (m_anchorStart) target = -m_starts.front();
    else if (m_anchorEnd) target = -m_starts.back();
    else return;
    if (m_vertical) ScrollTo(at.x, target, 0, 0);
    else ScrollTo(target, at.y, 0, 0);
}

void UIScrollList::PlaceItemView(int32_t index, Component* view)
{
    if (!view) return;
    const float c = AxisOf(GetCanvasPosition());
    const float list = LengthOf(*this);
    // In canvas coordinates g is the near edge of the window when scrolled forward, and h is the
    // far edge.
    const float g = std::fabs(c);
    const float h = c < 0 ? g + list : list - c;
    const float start = GetItemStart(index), end = GetItemEnd(index);
    float pos = start, t = 1;
    // Rows cut by an edge shrink to the part still inside. With a list of 300 at offset -130, row
    // 100 to 200 gets scale 0.7 at 130, and row 400 to 500 gets 0.3, as the window ends at 430.
    // The length checks avoid dividing by zero.
    if (m_edgeEffect == kEdgeSquash) {
        if (g > start && c < 0) {
            t = end > start ? (end - g) / (end - start) : 0;
            pos = g;
        }
        if (h < end) t = end > pos ? (h - pos) / (end - pos) : 0;
    }
    // A row wholly past the edge comes out negative and is held at 0; otherwise it would appear
    // mirrored.
    float u = std::max(0.0f, t);
    // The reversed canvas is flipped, so each row is flipped once more to read the right way
    // round.
    if (m_reversed) u = -u;
    if (m_vertical) view->SetScale(1, u);
    else view->SetScale(u, 1);
    const float scaled = std::fabs(LengthOf(*view) * u);
    // A centred view is positioned by its middle. A negative scale makes a view extend backwards
    // from its position, so a reversed row is put at its far end.
    float along = pos;
    if (view->IsByCenter()) along = pos + scaled * 0.5f;
    else if (m_reversed) along = pos + scaled;
    const bool crossScrolls = m_vertical ? IsHorizontalScroll() : IsVerticalScroll();
    const float crossList = m_vertical ? GetWidth() : GetHeight();
    const float crossView = m_vertical ? view->GetWidth() : view->GetHeight();
    // Centred across the list: a view 200 wide in a list of 300 sits at 50, or at 150 when
    // positioned by its centre. If the list scrolls that way as well, it starts at 0.
    const float across = crossScrolls ? 0 : crossList / 2 - (view->IsByCenter() ? 0 : crossView / 2);
    if (m_vertical) view->SetPosition(across, along);
    else view->SetPosition(along, across);
}

void UIScrollList::Enter(int32_t index, Component* view)
{
    auto it = m_active.find(index);
    // Another view still standing for this index leaves the tree first, so a row is not shown
    // twice.
    if (it != m_active.end() && it->second.Get() != view) it->second->RemoveFromParent();
    m_active[index] = view;
    if (index == m_selected) m_selectedView = view;
}

void UIScrollList::Recycle(Component* view)
{
    if (!view) return;
    // The pool takes its reference before the parent lets go of the view. Removing the entry from
    // m_active is left to the caller.
    m_pool.push_back(view);
    view->RemoveFromParent();
    if (m_selectedView.Get() == view) m_selectedView = nullptr;
}

Component* UIScrollList::ObtainView(int32_t index, bool reuse)
{
    Vesk::RefPtr<Component> old;
    if (reuse && !m_pool.empty()) {
        old = m_pool.back();
        m_pool.pop_back();
    }
    // The adapter may refill the pooled view or return a different one; in the latter case the
    // pooled one is dropped. Needs an adapter. On null the row simply stays without a view.
    Vesk::RefPtr<Component> view = m_adapter->GetItemView(index, old, this, IsSelected(index));
    if (!view) return nullptr;
    PlaceItemView(index, view);
    Enter(index, view);
    AddChild(view);
    return view;
}

int32_t UIScrollList::FirstIndexAt(float offset) const
{
    const int32_t n = int32_t(m_starts.size());
    // Guesses by the average length and then corrects downwards only. With starts 0, 100, 150 and
    // average 83.3, offset 90 guesses row 1 and steps back to 0. Offset 160 gives row 1 though row
    // 2 is there: the result may be early but does not start after the offset, and callers fill
    // forward from it.
    int32_t first = m_average > 0 ? int32_t(offset / m_average) : 0;
    first = std::clamp(first, 0, std::max(0, n - 1));
    while (first > 0 && offset < m_starts[size_t(first)]) --first;
    return first;
}

void UIScrollList::RebuildViews()
{
    // Pooled views go too, since they may have been made by a previous adapter.
    m_pool.clear();
    ClearCanvas();
    m_active.clear();
    m_selectedView = nullptr;
    // A list without a size builds nothing; SetSize fills it later through RefreshAfterDataChange.
    if (!HasItems() || GetWidth() == 0 || GetHeight() == 0 || m_starts.empty()) return;
    const bool scrolls = m_vertical ? IsVerticalScroll() : IsHorizontalScroll();
    const float d = scrolls && LengthOf(*GetCanvas()) > LengthOf(*this) ? std::fabs(AxisOf(GetCanvasPosition())) : 0;
    const float visibleEnd = m_overscan + d + LengthOf(*this);
    const int32_t n = int32_t(m_starts.size());
    m_first = FirstIndexAt(d);
    for (int32_t i = m_first; i < n; ++i) {
        ObtainView(i, false);
        m_last = i;
        // Stops at the first row reaching the window's end: with an end of 550 and rows of 100,
        // row 5, which ends at 600, is the last one built.
        if (m_ends[size_t(i)] >= visibleEnd) break;
    }
}

void UIScrollList::RefreshAfterDataChange()
{
    if (!m_adapter || GetWidth() == 0 || GetHeight() == 0) return;
    if (!HasItems() || m_starts.empty()) {
        for (auto& entry : m_active) entry.second->RemoveFromParent();
        m_active.clear();
        m_selectedView = nullptr;
        return;
    }
    const bool scrolls = m_vertical ? IsVerticalScroll() : IsHorizontalScroll();
    const float d = scrolls && LengthOf(*GetCanvas()) > LengthOf(*this) ? std::fabs(AxisOf(GetCanvasPosition())) : 0;
    const float visibleEnd = m_overscan + d + LengthOf(*this);
    const int32_t n = int32_t(m_starts.size());
    m_first = FirstIndexAt(d);

    std::map<int32_t, Vesk::RefPtr<Component>> old;
    // The old map is keyed by former index, which serves as the id to look up. It also keeps the
    // views alive while they are sorted out.
    old.swap(m_active);
    for (auto& entry : old) {
        // An adapter that does not override GetIndexOfId answers -1, so its rows are all recycled
        // and obtained anew below.
        const int32_t now = m_adapter->GetIndexOfId(entry.first);
        Component* view = entry.second;
        if (now >= m_first && now < n) {
            Vesk::RefPtr<Component> refilled = m_adapter->GetItemView(now, view, this, IsSelected(now));
            // A view refilled in place keeps its parent; just a different one has to be swapped
            // in.
            if (refilled.Get() != view) {
                view->RemoveFromParent();
                if (refilled) AddChild(refilled);
            }
            PlaceItemView(now, refilled);
            if (refilled) Enter(now, refilled);
        } else {
            Recycle(view);
        }
    }
    m_last = m_first;
    for (int32_t i = m_first; i < n; ++i) {
        if (!GetActiveView(i)) ObtainView(i, false);
        m_last = i;
        if (m_ends[size_t(i)] >= visibleEnd) break;
    }
    // A surviving row may have moved beyond the window's end, so the range is stretched to cover
    // it until the next scroll update drops it.
    if (!m_active.empty()) m_last = std::max(m_last, m_active.rbegin()->first);
}

void UIScrollList::UpdateVisibleItems()
{
    if (!HasItems() || m_starts.empty()) return;
    const Window w = VisibleWindow();
    const int32_t n = int32_t(m_starts.size());
    for (auto it = m_active.begin(); it != m_active.end();) {
        const int32_t i = it->first;
        // Rows that stay are placed again as well, because their squashing depends on the scroll
        // position.
        PlaceItemView(i, it->second);
        // The index check comes first and guards the array reads. A row that merely touches the
        // window's edge is kept here but would not be added below, so it does not come and go at
        // the border.
        if (i >= n || m_starts[size_t(i)] > w.end || m_ends[size_t(i)] < w.start) {
            // Must precede the erase, which gives up the map's reference to the view.
            Recycle(it->second);
            it = m_active.erase(it);
        } else {
            ++it;
        }
    }
    if (m_active.empty()) {
        // Everything left the window: start again where it is now.
        m_first = FirstIndexAt(w.start);
        if (!ObtainView(m_first, true)) return;
        m_last = m_first;
    } else {
        m_first = m_active.begin()->first;
        m_last = m_active.rbegin()->first;
    }
    // Closes gaps inside the range, such as rows for which the adapter returned no view earlier.
    for (int32_t i = m_first + 1; i < m_last; ++i)
        if (!GetActiveView(i)) ObtainView(i, true);
    auto squashed = [this](Component* view) {
        return view && (m_vertical ? view->GetScaleY() : view->GetScaleX()) != 1;
    };
    // Grows the range one neighbour at a time, first towards the start and then towards the end,
    // so m_first to m_last stays contiguous.
    while (m_first - 1 >= 0 && m_ends[size_t(m_first - 1)] > w.start) {
        Component* former = GetActiveView(m_first);
        ObtainView(--m_first, true);
        if (squashed(former)) PlaceItemView(m_first + 1, former);
    }
    while (m_last + 1 < n && m_starts[size_t(m_last + 1)] < w.end) {
        Component* former = GetActiveView(m_last);
        ObtainView(++m_last, true);
        if (squashed(former)) PlaceItemView(m_last - 1, former);
    }
}

void UIScrollList::RefreshItemViews(Component* view, int32_t newIndex, int32_t previousIndex)
{
    // The view leaves its parent and may lose its place in m_active below, so it is held here for
    // the whole call.
    Vesk::RefPtr<Component> keep(view);
    // Callers must have set m_selected to the new index already. The previous row is redrawn
    // unselected if it has a view; one out of the window has no m_selectedView and needs nothing.
    if (previousIndex != m_selected && m_selectedView) {
        Vesk::RefPtr<Component> old = m_selectedView;
        old->RemoveFromParent();
        Vesk::RefPtr<Component> refilled = m_adapter->GetItemView(previousIndex, old, this, false);
        PlaceItemView(previousIndex, refilled);
        if (refilled) {
            m_selectedView = nullptr;
            m_active[previousIndex] = refilled;
            AddChild(refilled);
        }
    }
    // The newly selected row may be out of the window; Enter records its view when it scrolls in.
    if (!view) return;
    view->RemoveFromParent();
    Vesk::RefPtr<Component> refilled = m_adapter->GetItemView(newIndex, view, this, IsSelected(newIndex));
    if (!refilled) return;
    PlaceItemView(newIndex, refilled);
    m_active[newIndex] = refilled;
    m_selectedView = refilled;
    AddChild(refilled);
}

void UIScrollList::SetSelectedIndex(int32_t index, bool remember)
{
    if (remember) m_remembered = index;
    // Without an adapter there is nothing to ask or redraw, so the index is stored unchecked.
    // UIDropdown's constructor relies on this to preselect item 0.
    if (!m_adapter) {
        m_selected = index;
        return;
    }
    if (!m_adapter->IsSelectable(index)) return;
    const int32_t previous = m_selected;
    m_selected = index;
    // Unlike a tap, a selection made by code sends no event.
    RefreshItemViews(GetActiveView(index), index, previous);
}

void UIScrollList::ScrollToItem(int32_t index)
{
    if (!m_adapter || !m_adapter->IsValid() || index < 0 || index >= m_adapter->GetCount() ||
        index >= int32_t(m_starts.size()))
        return;
    const Vec2f at = GetCanvasPosition();
    // Brings the item's start to the near edge of the window: a start of 300 needs canvas offset
    // -300.
    const float target = -m_starts[size_t(index)];
    if (m_vertical) ScrollTo(at.x, target, 0, 0);
    else ScrollTo(target, at.y, 0, 0);
    UpdateVisibleItems();
    RefreshAfterDataChange();
}

void UIScrollList::ScrollToLastItem()
{
    if (m_adapter && m_adapter->GetCount() > 0) ScrollToItem(m_adapter->GetCount() - 1);
}

void UIScrollList::PlaceReversal(float width, float height)
{
    // Content at y is drawn at height minus y: in a list 300 high, 0 appears at 300 and 100 at
    // 200, so the first item sits at the bottom.
    if (!m_reversal) return;
    // The flip turns about the far edge of the list.
    if (m_vertical) m_reversal->SetPosition(0, height);
    else m_reversal->SetPosition(width, 0);
    m_reversal->SetSize(width, height * 0.5f);
}

void UIScrollList::SetSize(float width, float height)
{
    UIScrollArea::SetSize(width, height);
    PlaceReversal(width, height);
    Area* canvas = GetCanvas();
    if (m_vertical) ResizeCanvas(width, canvas->GetHeight());
    else ResizeCanvas(canvas->GetWidth(), height);
    // Measured after the size is set, because item views may take their size from the list, as
    // text rows take its width.
    ComputeItemOffsets();
    RefreshAfterDataChange();
}

// --- input -------------------------------------------------------------------------------------------

Component* UIScrollList::ViewAt(float x, float y, bool last) const
{
    Component* found = nullptr;
    // The map runs by rising index, so where rows overlap the lowest index wins, or the highest
    // when last is set.
    for (const auto& entry : m_active) {
        Component* view = entry.second;
        if (!view->IsVisible() || !HasArea(*view) || !view->HitTest(x, y)) continue;
        found = view;
        if (!last) break;
    }
    return found;
}

bool UIScrollList::OnTap(Vesk::TapGestureEvent* tap)
{
    SetFocused(true);
    if (!m_adapter) return true;
    const Vec2f local = ScreenToLocal(*this, tap->x, tap->y);
    Component* view = nullptr;
    // Taps from the extension margins arrive here too, as with an open dropdown; outside the
    // list's own bounds they count as hitting no row.
    if (local.x >= 0 && local.x < GetWidth() && local.y >= 0 && local.y < GetHeight()) view = ViewAt(tap->x, tap->y, false);
    if (view) {
        int32_t i = -1;
        for (const auto& entry : m_active)
            if (entry.second.Get() == view) i = entry.first;
        if (!m_adapter->IsSelectable(i)) return false;
        const int64_t now = int64_t(WidgetClockMs());
        if (i == m_selected) {
            // Time runs from the tap that selected the row and later taps do not renew it.
            // Selected at 5000, a tap at 5600 confirms; one at 6000 is too late and at most
            // announces the selection again.
            if (m_selectTapMs >= 0 && now - m_selectTapMs < kConfirmMs) {
                m_confirmed = i;
                SendEvent(kUIOnSelectConfirmEvent, m_confirmEvent);
            } else if (m_reselectAnnounces) {
                m_highlighted = i;
                OnItemHighlighted(i);
                SendEvent(kUIOnSelectEvent, m_selectEvent);
            }
            return true;
        }
        m_selectTapMs = now;
        const int32_t previous = m_selected;
        m_selected = i;
        m_highlighted = i;
        OnItemHighlighted(i);
        // The rows are redrawn before the event, since a listener may close or rebuild the list in
        // response.
        RefreshItemViews(view, i, previous);
        SendEvent(kUIOnSelectEvent, m_selectEvent);
        return true;
    }
    // Beside the rows, the current selection is announced again if that is enabled. Without a
    // selection the nothing event goes out, and with one but the option off the tap passes
    // silently.
    if (m_emptyTapSelect && m_selected >= 0) {
        m_highlighted = m_selected;
        SendEvent(kUIOnSelectEvent, m_selectEvent);
    } else if (m_selected < 0) {
        SendEvent(kUIOnNothingSelectedEvent, m_nothingEvent);
    }
    return true;
}

bool UIScrollList::OnUIEvent(Component* sender, Vesk::GestureEvent* event)
{
    const char* type = event->GetTypeName();
    if (type == kUIOnScrollMoveEvent) {
        if (sender != this) return false;
        UpdateVisibleItems();
        return true;
    }
    if (sender != this) return false;
    if (type == Vesk::kTapGestureEvent) return OnTap(static_cast<Vesk::TapGestureEvent*>(event));
    if (type == Vesk::kTouchStartGestureEvent) {
        auto* touch = static_cast<Vesk::TouchGestureEvent*>(event);
        const Vec2f local = ScreenToLocal(*this, touch->x, touch->y);
        const bool inside = local.x >= 0 && local.x < GetWidth() && local.y >= 0 && local.y < GetHeight();
        m_pressedView = inside ? ViewAt(touch->x, touch->y, true) : nullptr;
        return UIScrollArea::OnUIEvent(sender, event);
    }
    if (m_reversed && type == Vesk::kTouchMoveGestureEvent) {
        // The flipped canvas follows the finger.
        auto* touch = static_cast<Vesk::TouchGestureEvent*>(event);
        Vesk::RefPtr<Vesk::TouchGestureEvent> mirrored(new Vesk::TouchGestureEvent);
        mirrored->SetType(Vesk::kTouchMoveGestureEvent);
        const Vec2f last = GetLastTouchPoint();
        mirrored->touchId = touch->touchId;
        // Mirrored about the last touch point: from 100, a finger moving to 110 is reported as 90,
        // so +10 becomes -10.
        mirrored->x = 2 * last.x - touch->x;
        mirrored->y = 2 * last.y - touch->y;
        return UIScrollArea::OnUIEvent(sender, mirrored);
    }
    if (m_reversed && event->GetFamily() == Vesk::kScrollGestureEvent) {
        Vesk::RefPtr<Vesk::ScrollGestureEvent> other(new Vesk::ScrollGestureEvent);
        // Wheel directions are swapped for the same reason.
        other->SetType(type == Vesk::kScrollUpGestureEvent ? Vesk::kScrollDownGestureEvent : Vesk::kScrollUpGestureEvent);
        return UIScrollArea::OnUIEvent(sender, other);
    }
    return UIScrollArea::OnUIEvent(sender, event);
}

void UIScrollList::OnHotkey(const HotkeyBinding& hotkey)
{
    const Vesk::String& name = hotkey.name;
    const float step = GetWheelStep();
    const Vec2f at = GetCanvasPosition();
    if (name == "right" || name == "left") {
        if (IsHorizontalScroll()) {
            // Moving on through the list lowers the canvas offset, so "right" and "down" step
            // negatively.
            const Vec2f t = StepTarget(name == "right" ? -step : step, 0);
            ScrollTo(t.x, at.y, 0.1f, 0);
        }
    } else if (name == "up" || name == "down") {
        if (IsVerticalScroll()) {
            const Vec2f t = StepTarget(0, name == "up" ? step : -step);
            ScrollTo(at.x, t.y, 0.1f, 0);
        }
    } else if (name == "home") {
        ScrollTo(0, 0, 0.4f, 0);
    } else if (name == "end") {
        const Area& canvas = *GetCanvas();
        // The far end is the canvas length less the list's: 1000 in a list of 300 gives -700. An
        // axis that does not scroll stays at 0.
        ScrollTo(IsHorizontalScroll() ? -(canvas.GetWidth() - GetWidth()) : 0,
                 IsVerticalScroll() ? -(canvas.GetHeight() - GetHeight()) : 0, 0.4f, 0);
    } else if (name == "pageUp" || name == "pageDown") {
        if (IsVerticalScroll()) {
            const Vec2f t = StepTarget(0, name == "pageUp" ? GetHeight() : -GetHeight());
            ScrollTo(at.x, t.y, 0.4f, 0);
        }
    }
    UpdateEnabledState();
}

}  // namespace Duv
