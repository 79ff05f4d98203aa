/*
 * Shows the part of a list of items that fits the area and moves it under the pointer, by bounces
 * and by flings. Positions are worked out by PlaceItems from one anchor item and its offset; the
 * drag, the bounces and the fling just choose that pair. BeginDrag, DragTo and EndDrag go in this
 * order, and EndDrag leaves a velocity behind. Update runs once a frame: while an item is grabbed
 * it notes it as m_anchor, and afterwards Step spends the velocity on that anchor. Adding or
 * removing items moves no other item until the next PlaceItems.
 */
#include "framework/ui/scroll/ScrollArea.h"

#include <algorithm>
#include <cmath>

#include "framework/ui/widgets/Points.h"

namespace Duv {

namespace {

// Each frame a bounce closes this part of the gap.
constexpr float kBounceDivisor = 1.5f;
// Gaps and steps below this snap shut.
constexpr float kBounceSnap = 3.0f;
// A fling stops below this speed.
constexpr float kFlingStop = 2.0f;
// The alpha of the squashed first item of a list shown from its end.
constexpr uint8_t kEdgeAlpha = 51;

// The sign is kept apart because pow of a negative base with a fractional exponent is not a
// number. A speed of 100 becomes about 25, and 10 about 5.
float Decay(float v) { return (v < 0 ? -1.0f : 1.0f) * std::pow(std::fabs(v), 0.7f); }

}  // namespace

// --- item ----------------------------------------------------------------------------------------

ScrollItem::ScrollItem()
{
    m_background = new Area(kBackgroundNone);
    AddChild(m_background);
    m_userData = new Vesk::ConfigMapping;
    SetSize(200, 200);
}

ScrollItem::~ScrollItem() = default;

bool ScrollItem::IsKindOf(const char* typeName) const
{
    return typeName == kScrollItemTypeName || Area::IsKindOf(typeName);
}

void ScrollItem::SetContent(Component* content, float x, float y)
{
    m_content = content;
    FitContent();
    if (content) AddChildAt(content, x, y);
    m_background->SetSize(GetWidth(), GetHeight());
}

// Shrinks, never enlarges, by one factor for both axes: content of 400 x 100 in an item of 200 x
// 80 has ratios 0.5 and 0.8 and ends at 200 x 50.
void ScrollItem::FitContent()
{
    if (!m_content) return;
    Component& c = *m_content;
    const float w = c.GetWidth() * c.GetScaleX(), h = c.GetHeight() * c.GetScaleY();
    if (w <= GetWidth() && h <= GetHeight()) return;
    const float rx = w > GetWidth() && w > 0 ? GetWidth() / w : 1;
    const float ry = h > GetHeight() && h > 0 ? GetHeight() / h : 1;
    const float f = std::min(rx, ry);
    c.SetScale(c.GetScaleX() * f, c.GetScaleY() * f);
}

// --- area ----------------------------------------------------------------------------------------

ScrollArea::ScrollArea() : Area(kBackgroundNone) { SetSize(400, 400); }

ScrollArea::~ScrollArea() = default;

bool ScrollArea::IsKindOf(const char* typeName) const
{
    return typeName == kScrollAreaTypeName || Area::IsKindOf(typeName);
}

float ScrollArea::GetVisibleLength() const
{
    return Vertical() ? GetHeight() * GetScaleY() - m_endMargin : GetWidth() * GetScaleX();
}

float ScrollArea::LengthOf(const ScrollItem& item) const
{
    return Vertical() ? item.GetHeight() * item.GetScaleY() : item.GetWidth() * item.GetScaleX();
}

float ScrollArea::OffsetOf(const ScrollItem& item) const { return Vertical() ? item.GetY() : item.GetX(); }

void ScrollArea::PlaceAt(ScrollItem& item, float offset)
{
    if (Vertical()) item.SetPosition(0, offset);
    else item.SetPosition(offset, 0);
}

void ScrollArea::Squash(ScrollItem& item, float fraction)
{
    if (Vertical()) item.SetScale(1, fraction);
    else item.SetScale(fraction, 1);
}

float ScrollArea::GetItemsHeight() const
{
    float sum = 0;
    for (const auto& item : m_items) sum += item->GetHeight() * item->GetScaleY();
    return sum;
}

float ScrollArea::GetItemsWidth() const
{
    float sum = 0;
    for (const auto& item : m_items) sum += item->GetWidth();
    return sum;
}

ScrollItem* ScrollArea::GetItem(int32_t index) const
{
    return index >= 0 && index < GetItemCount() ? m_items[size_t(index)].Get() : nullptr;
}

int32_t ScrollArea::IndexOfItem(const ScrollItem* item) const
{
    for (int32_t i = GetItemCount() - 1; i >= 0; --i)
        if (m_items[size_t(i)].Get() == item) return i;
    return -1;
}

// Makes an item around non-null content, which the callers check. Content too large across the
// list is scaled down in proportion first, and the item's length is taken from the result: content
// of 600 x 100 in a vertical area 300 wide, without indent, is halved and gives an item of 300 x
// 50.
Vesk::RefPtr<ScrollItem> ScrollArea::Wrap(Component* content)
{
    Vesk::RefPtr<ScrollItem> item(new ScrollItem);
    const float indent = float(m_indent) * m_indentWidth;
    if (Vertical()) {
        item->SetSize(GetWidth(), item->GetHeight());
        const float needed = content->GetWidth() * content->GetScaleX() + indent;
        if (item->GetWidth() < needed && needed > 0) {
            const float f = item->GetWidth() / needed;
            content->SetScale(content->GetScaleX() * f, content->GetScaleY() * f);
        }
        item->SetSize(item->GetWidth(), content->GetHeight() * content->GetScaleY());
        item->SetContent(content, indent, 0);
    } else {
        item->SetSize(item->GetWidth(), GetHeight() * GetScaleY() - m_endMargin);
        const float needed = content->GetHeight() * content->GetScaleY() + indent;
        const float room = item->GetHeight() * item->GetScaleY();
        if (needed > room && needed > 0) {
            const float f = room / needed;
            content->SetScale(content->GetScaleX() * f, content->GetScaleY() * f);
        }
        item->SetSize(content->GetWidth() * content->GetScaleX(), item->GetHeight());
        item->SetContent(content, 0, indent);
    }
    return item;
}

ScrollItem* ScrollArea::AddItem(Component* component)
{
    if (!component) return nullptr;
    Vesk::RefPtr<ScrollItem> item = Wrap(component);
    AddChildAt(item, 0, 0);
    m_items.push_back(item);
    return item;
}

bool ScrollArea::InsertItem(Component* component, int32_t index)
{
    if (!component || index < 0 || index > GetItemCount()) return false;
    Vesk::RefPtr<ScrollItem> item = Wrap(component);
    AddChildAt(item, 0, 0);
    m_items.insert(m_items.begin() + index, item);
    return true;
}

void ScrollArea::IncreaseIndent() { ++m_indent; }
void ScrollArea::DecreaseIndent() { m_indent = std::max(0, m_indent - 1); }
void ScrollArea::SetIndent(int32_t level) { m_indent = std::max(0, level); }

// Needed for each item that leaves the list: Step would look up a stale anchor, get -1 and take
// item 0 as its successor.
void ScrollArea::Forget(ScrollItem* item)
{
    if (m_anchor.Get() == item) m_anchor = nullptr;
    if (m_grabbed.Get() == item) m_grabbed = nullptr;
    if (m_selected.Get() == item) m_selected = nullptr;
}

void ScrollArea::RemoveAllItems()
{
    for (auto& item : m_items) {
        item->RemoveAllChildren();
        item->RemoveFromParent();
    }
    m_items.clear();
    m_anchor = m_grabbed = m_selected = nullptr;
}

void ScrollArea::RemoveItemsFrom(int32_t index)
{
    if (index < 0 || index >= GetItemCount()) return;
    for (size_t i = size_t(index); i < m_items.size(); ++i) {
        m_items[i]->RemoveFromParent();
        Forget(m_items[i]);
    }
    m_items.erase(m_items.begin() + index, m_items.end());
}

Vesk::RefPtr<ScrollItem> ScrollArea::PopLastItem()
{
    if (m_items.empty()) return nullptr;
    Vesk::RefPtr<ScrollItem> item = m_items.back();
    m_items.pop_back();
    item->RemoveFromParent();
    Forget(item);
    return item;
}

// --- layout ----------------------------------------------------------------------------------------

void ScrollArea::PlaceItems(ScrollItem* anchor, float x, float y)
{
    ShowItemsFrom(anchor, x, y);
    ItemsPlaced();
}

void ScrollArea::ShowItemsFrom(ScrollItem* anchor, float x, float y)
{
    const float at = Vertical() ? y : x;
    const float visible = GetVisibleLength();
    // An offset outside the visible length changes nothing: the last layout stays.
    if (at < 0 || at > visible) return;
    for (auto& item : m_items) {
        item->SetByCenter(false);
        item->SetRotation(0);
        // Undoes the squash of the last layout; LengthOf would measure the shortened items
        // otherwise.
        item->SetScale(1, 1);
        item->SetAlpha(0);
        item->SetVisible(false);
    }
    const int32_t n = GetItemCount();
    auto show = [this](ScrollItem& item, float offset, uint8_t alpha) {
        PlaceAt(item, offset);
        item.SetAlpha(alpha);
        item.SetVisible(true);
    };
    std::vector<int32_t> full;  // top to bottom
    int32_t upper = -1;
    float upperPart = 0, c = 0;
    if (!anchor) {
        // The end of the list is shown.
        for (int32_t k = n - 1; k >= 0; --k) {
            const float length = LengthOf(*m_items[size_t(k)]);
            if (visible >= c + length) {
                full.insert(full.begin(), k);
                c += length;
                continue;
            }
            if (visible - c > 0) upper = k;
            break;
        }
        float e = 0;
        if (upper >= 0) {
            ScrollItem& item = *m_items[size_t(upper)];
            const float length = LengthOf(item);
            // The item did not fit, so its length exceeds the room left and f lies between 0 and
            // 1. With 250 visible and items of 100, the last two take 200, this one gets 50 / 100,
            // and they start at 50.
            const float f = (visible - c) / length;
            show(item, 0, kEdgeAlpha);
            Squash(item, f);
            e = length * f;
        }
        for (int32_t k : full) {
            show(*m_items[size_t(k)], e, 255);
            e += LengthOf(*m_items[size_t(k)]);
        }
        return;
    }
    const int32_t i = IndexOfItem(anchor);
    if (i < 0) return;
    // Filled downwards from the anchor first, then upwards. With 250 visible, items of 100 and
    // item 2 at 120, the space is 130: item 2 fits, item 3 gets the last 30. Above, item 1 fits
    // and item 0 gets 20, so they lie at 0, 20, 120 and 220.
    const float space = visible - at;
    float sum = 0, lowerPart = 0;
    int32_t lower = -1;
    for (int32_t j = i; j < n; ++j) {
        const float length = LengthOf(*m_items[size_t(j)]);
        if (space >= sum + length) {
            full.push_back(j);
            sum += length;
            continue;
        }
        if (space - sum > 0) {
            lower = j;
            lowerPart = space - sum;
        }
        break;
    }
    // The room below the anchor counts as used even if the list ends early; otherwise the items
    // above would push the anchor away from its offset.
    c = std::max(space, sum);
    for (int32_t k = i - 1; k >= 0; --k) {
        const float length = LengthOf(*m_items[size_t(k)]);
        if (visible >= c + length) {
            full.insert(full.begin(), k);
            c += length;
            continue;
        }
        if (visible - c > 0) {
            upper = k;
            upperPart = visible - c;
        }
        break;
    }
    // When the items above run out, the gap left before the first one becomes its offset, which
    // Step later bounces back. With a squashed item on top the gap is just its part, and e is 0.
    float e = visible - c > (upper >= 0 ? upperPart : 0) ? visible - c : 0;
    // A length of 0 counts as whole, and no item goes below a tenth, so a sliver still shows with
    // an alpha of 25.
    auto fraction = [](float part, float length) { return std::clamp(length > 0 ? part / length : 1.0f, 0.1f, 1.0f); };
    if (upper >= 0) {
        ScrollItem& item = *m_items[size_t(upper)];
        const float length = LengthOf(item);
        const float f = fraction(upperPart, length);
        show(item, 0, uint8_t(f * 255));
        Squash(item, f);
        e = length * f;
    }
    for (int32_t k : full) {
        show(*m_items[size_t(k)], e, 255);
        e += LengthOf(*m_items[size_t(k)]);
    }
    if (lower >= 0) {
        ScrollItem& item = *m_items[size_t(lower)];
        const float f = fraction(lowerPart, LengthOf(item));
        show(item, e, uint8_t(f * 255));
        Squash(item, f);
    }
}

// --- dragging and selection --------------------------------------------------------------------------

bool ScrollArea::BeginDrag(float x, float y)
{
    m_grabbed = nullptr;
    for (auto& item : m_items) {
        if (!item->IsVisible() || !item->HitTest(x, y)) continue;
        m_grabbed = item;
        break;
    }
    if (!m_grabbed) return false;
    const Vec2f local = ScreenToLocal(*this, x, y);
    // Keeps the item from jumping to the pointer: pressed at 130 on an item at 100 the offset is
    // 30, and a drag to 150 puts it at 120.
    m_grabOffset = {local.x - m_grabbed->GetX(), local.y - m_grabbed->GetY()};
    m_speed.Reset(x, y);
    return true;
}

bool ScrollArea::DragTo(ScrollItem* item, float x, float y)
{
    const Vec2f local = ScreenToLocal(*this, x, y);
    const Vec2f offset = m_grabbed ? m_grabOffset : Vec2f{};
    PlaceItems(item, local.x - offset.x, local.y - offset.y);
    m_speed.MoveTo(x, y);
    return true;
}

bool ScrollArea::EndDrag()
{
    m_grabbed = nullptr;
    m_grabOffset = {};
    m_velocity = m_speed.GetSpeed();
    return true;
}

ScrollItem* ScrollArea::SelectItem(ScrollItem* item)
{
    if (m_selected) {
        m_selected->GetBackground()->SetKind(kBackgroundNone);
        m_selected->GetBackground()->SetAreaColor({255, 255, 255, 255});
    }
    m_selected = item;
    if (item) {
        item->GetBackground()->SetKind(kBackgroundColor);
        item->GetBackground()->SetAreaColor(m_selectionColor);
    }
    return item;
}

ScrollItem* ScrollArea::SelectItemAt(float x, float y)
{
    for (auto& item : m_items)
        if (item->HitTest(x, y)) return SelectItem(item);
    // A point on no item keeps the selection.
    return nullptr;
}

// --- frame -------------------------------------------------------------------------------------------

bool ScrollArea::Update(float elapsedMs)
{
    // Runs between drags as well: frames at rest add zero samples, which push out those of the
    // last drag, as BeginDrag does not clear them.
    m_speed.Update(elapsedMs);
    if (m_items.empty()) return true;
    if (m_grabbed) {
        // The fling after the release starts from the grabbed item.
        m_anchor = m_grabbed;
        return true;
    }
    Step(elapsedMs);
    return true;
}

// One frame without a grabbed item: a bounce at the start, else one at the end, else the fling.
// The list must not be empty, as front and back are taken at once; Update sees to that.
void ScrollArea::Step(float elapsedMs)
{
    // A vertical list measures scaled lengths within its visible length; a
    // horizontal one plain widths within its width, and its bounces keep the
    // anchor, so that a fling resumes after them.
    const bool vertical = Vertical();
    ScrollItem& first = *m_items.front();
    ScrollItem& last = *m_items.back();
    const float visible = vertical ? GetVisibleLength() : GetWidth();
    auto length = [&](const ScrollItem& item) { return vertical ? LengthOf(item) : item.GetWidth(); };
    auto place = [&](ScrollItem* item, float offset) {
        if (vertical) PlaceItems(item, item->GetX(), offset);
        else PlaceItems(item, offset, item->GetY());
    };
    // Hidden items keep where they last were; only shown ones bounce.
    if (first.IsVisible() && OffsetOf(first) > 0) {
        // Two thirds of the offset remain each frame: 30 goes to 20, 13.3, 8.9, 5.9, 4.0 and then,
        // as 2.6 is below the snap, to 0.
        float e = OffsetOf(first) / kBounceDivisor;
        if (e < kBounceSnap) e = 0;
        place(&first, e);
        if (vertical) m_anchor = nullptr;
        return;
    }
    const float total = vertical ? GetItemsHeight() : GetItemsWidth();
    const float whole = vertical ? GetHeight() * GetScaleY() : GetWidth();
    const float lastLength = length(last);
    if (last.IsVisible() && OffsetOf(last) < (total > whole ? visible : total) - lastLength) {
        // The last item ends at the visible end, or at the list's own end
        // when the whole list is shorter.
        const float target = (total > visible ? visible : total) - lastLength;
        // Here two thirds of the gap are closed: with a target of 350 and the item at 320 the
        // steps are 20 and 6.7, and the next, 2.2, is below the snap and goes straight to 350.
        const float step = (target - OffsetOf(last)) / kBounceDivisor;
        place(&last, step < kBounceSnap ? target : OffsetOf(last) + step);
        if (vertical) m_anchor = nullptr;
        return;
    }
    if (!m_anchor) return;
    const float v = vertical ? m_velocity.y : m_velocity.x;
    float f = v * elapsedMs + OffsetOf(*m_anchor);
    // A list shorter than the area also stops here, since its last item rests short of the visible
    // end.
    if (std::fabs(v) < kFlingStop || (first.IsVisible() && OffsetOf(first) > 0) ||
        (last.IsVisible() && OffsetOf(last) < visible - lastLength)) {
        m_anchor = nullptr;
        return;
    }
    // PlaceItems ignores offsets outside the area, so an anchor that leaves it hands over to its
    // neighbour: the one before when it passes the end, the one after when it passes the start.
    // With no neighbour the fling ends.
    while (f > (vertical ? visible : visible - length(*m_anchor))) {
        ScrollItem* previous = GetItem(IndexOfItem(m_anchor) - 1);
        if (!previous) {
            m_anchor = nullptr;
            return;
        }
        m_anchor = previous;
        f = OffsetOf(*previous) + v;
    }
    while (f < 0) {
        ScrollItem* next = GetItem(IndexOfItem(m_anchor) + 1);
        if (!next) {
            m_anchor = nullptr;
            return;
        }
        m_anchor = next;
        f = OffsetOf(*next) + v;
    }
    place(m_anchor, f);
    // The fling slows per frame, not per time. From 10 a vertical speed falls below 2 after 4
    // frames and a horizontal one, at 0.9 a frame, after 16.
    if (vertical) m_velocity = {Decay(m_velocity.x), Decay(m_velocity.y)};
    else m_velocity = {m_velocity.x * 0.9f, m_velocity.y * 0.9f};
}

}  // namespace Duv
