/*
 * Lays out headers and the open section's items from one flat list of entries. OpenSection and
 * CloseSection set the delays, change the open header and run an animated Layout, which uses the
 * delays and then clears them. Adding or realigning only marks the layout stale, and the next
 * DrawSelf redoes it without animation.
 */
#include "framework/ui/display/Accordion.h"

#include <algorithm>

namespace Duv {

namespace {

// Cubic in-out for the slides and the fades.
constexpr int32_t kEase = 2;

}  // namespace

Accordion::Accordion() = default;

Accordion::~Accordion() = default;

bool Accordion::IsKindOf(const char* typeName) const
{
    // Compares addresses, so the shared constant matches but a copy of its text does not.
    return typeName == kAccordionTypeName || Component::IsKindOf(typeName);
}

void Accordion::AddItem(Component* header, Component* component)
{
    if (!component) return;
    m_entries.push_back({header, component});
    component->AcceptGesture(Vesk::kTapGestureEvent, false);
    AddChild(component);
    m_needsLayout = true;
}

// From A to B with the default 0.4 s durations, A's items fade for 0.4, the headers wait 0.4 and
// slide for 0.4, and B's items wait 0.8 before fading in. With nothing open before, there is
// nothing to fade out, so the headers slide at once and the items wait 0.4.
void Accordion::OpenSection(Component* header)
{
    if (header == m_open) return;
    if (m_open) m_holdMove = m_fadeDuration;
    m_holdFade = m_moveDuration;
    m_open = header;
    Layout(true);
}

void Accordion::CloseSection(Component* header)
{
    if (header && header != m_open) return;
    if (m_open) m_holdMove = m_fadeDuration;
    // The open header given again has its items in view already, so no slide time is added to
    // their wait.
    if (header != m_open) m_holdFade = m_moveDuration;
    m_open = header;
    Layout(true);
}

void Accordion::SetHAlign(int32_t code)
{
    m_hAlign = code;
    m_needsLayout = true;
}

void Accordion::SetVAlign(int32_t code)
{
    m_vAlign = code;
    m_needsLayout = true;
}

Vec2f Accordion::GetContentSize() const
{
    Vec2f size;
    for (const Entry& e : m_entries) {
        if (e.header && e.header != m_open) continue;
        size.x = std::max(size.x, e.component->GetWidth());
        size.y += e.component->GetHeight();
    }
    return size;
}

float Accordion::AlignedX(const Component& c) const
{
    if (m_hAlign == 1) return (GetWidth() - c.GetWidth()) / 2;
    if (m_hAlign == 2) return GetWidth() - c.GetWidth();
    return 0;
}

void Accordion::Layout(bool animate)
{
    GetNodeMatrix(false);
    const Vec2f content = GetContentSize();
    const float H = GetHeight();
    // With a height of 300 and 200 of content, the stack starts at 50 for middle and at 100 for
    // bottom.
    const float top = m_vAlign == 1 ? (H - content.y) / 2 : m_vAlign == 2 ? H - content.y : 0;
    float y = 0;
    for (const Entry& e : m_entries) {
        if (e.header) continue;
        Component& header = *e.component;
        if (animate) {
            // A forced animation in place holds the header; the slide is
            // appended to it.
            header.ApplyChanges();
            header.StopAnimation(kPropPosition);
            header.AnimatePropertyForced(kPropPosition, m_holdMove);
        }
        header.SetPosition(AlignedX(header), top + y);
        if (animate) header.AnimatePosition(m_moveDuration, kEase, kEase);
        y += header.GetHeight();
        if (&header != m_open) continue;
        // Searches the whole list, so a section's items need not have been added right after its
        // header; they keep the order of adding.
        for (const Entry& item : m_entries) {
            if (item.header != &header) continue;
            PlaceItem(*item.component, top + y, animate);
            y += item.component->GetHeight();
        }
    }
    for (const Entry& e : m_entries) {
        if (!e.header || e.header == m_open) continue;
        Component& item = *e.component;
        if (animate) {
            item.ApplyChanges();
            item.StopAnimation(kPropColor);
            item.StopAnimation(kPropVisible);
        }
        item.SetAlpha(0);
        item.SetVisible(false);
        if (animate) {
            item.AnimateColor(m_fadeDuration, kEase, kEase);
            item.AnimateVisible(m_fadeDuration, kEase, kEase);
        }
    }
    m_needsLayout = false;
    // The delays serve one layout; left set, they would hold up the next animated one too.
    m_holdMove = 0;
    m_holdFade = 0;
}

void Accordion::PlaceItem(Component& item, float y, bool animate)
{
    if (animate) {
        item.ApplyChanges();
        item.StopAnimation(kPropColor);
        item.StopAnimation(kPropVisible);
        // Held as they are until the old items are gone and the headers moved.
        item.AnimatePropertyForced(kPropColor, m_holdMove + m_holdFade);
        item.AnimatePropertyForced(kPropVisible, m_holdMove + m_holdFade);
    }
    item.SetAlpha(255);
    item.SetVisible(true);
    item.SetPosition(AlignedX(item), y);
    if (animate) {
        item.AnimateColor(m_fadeDuration, kEase, kEase);
        item.AnimateVisible(m_fadeDuration, kEase, kEase);
    }
}

void Accordion::DrawSelf(Vesk::Renderer&)
{
    if (m_needsLayout) Layout(false);
}

}  // namespace Duv
