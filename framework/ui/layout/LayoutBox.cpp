/*
 * Computes sizes and positions for the children of a box along either axis. SetSize leads through
 * the virtual Layout to LayoutAlong, which measures the fixed children, divides the free space and
 * then places the visible children in order. Axes translates main and cross into width and height,
 * so the routine has no separate code for rows and columns. Changing margins, spacing or stretch
 * factors only stores them; they show at the next layout.
 */
#include "framework/ui/layout/LayoutBox.h"

namespace Duv {

bool LayoutBox::IsKindOf(const char* typeName) const
{
    return typeName == kLayoutBoxTypeName || Component::IsKindOf(typeName);
}

void LayoutBox::SetSize(float width, float height)
{
    Component::SetSize(width, height);
    Layout();
}

void LayoutBox::SetMargins(float left, float top, float right, float bottom)
{
    m_marginLeft = left;
    m_marginTop = top;
    m_marginRight = right;
    m_marginBottom = bottom;
}

namespace {

// One child's quantities along the box's main and cross axes.
struct Axes {
    // Picks which of a child's width or height, and which paddings and policies, count as main;
    // the cross functions return the opposite one.
    bool horizontal;

    int32_t MainPolicy(LayoutParams& p) const { return horizontal ? p.hsizePolicy : p.vsizePolicy; }
    int32_t CrossPolicy(LayoutParams& p) const { return horizontal ? p.vsizePolicy : p.hsizePolicy; }
    int32_t CrossAlign(LayoutParams& p) const { return horizontal ? p.valign : p.halign; }
    float PadMainStart(LayoutParams& p) const { return horizontal ? p.paddingLeft : p.paddingTop; }
    float PadMainEnd(LayoutParams& p) const { return horizontal ? p.paddingRight : p.paddingBottom; }
    float PadCrossStart(LayoutParams& p) const { return horizontal ? p.paddingTop : p.paddingLeft; }
    float PadCrossEnd(LayoutParams& p) const { return horizontal ? p.paddingBottom : p.paddingRight; }
    // Sizes are measured with the child's scale, as they appear in the box: a width of 100 at
    // scale 0.5 takes up 50.
    float MainSize(const Component& c) const
    {
        return horizontal ? c.GetWidth() * c.GetScaleX() : c.GetHeight() * c.GetScaleY();
    }
    float CrossSize(const Component& c) const
    {
        return horizontal ? c.GetHeight() * c.GetScaleY() : c.GetWidth() * c.GetScaleX();
    }
    // The other dimension is passed on unchanged. SetSize is virtual, so a child that is itself a
    // layout box lays out its own children here.
    void SetMainSize(Component& c, float v) const
    {
        if (horizontal) c.SetSize(v, c.GetHeight());
        else c.SetSize(c.GetWidth(), v);
    }
    void SetCrossSize(Component& c, float v) const
    {
        if (horizontal) c.SetSize(c.GetWidth(), v);
        else c.SetSize(v, c.GetHeight());
    }
    void SetPosition(Component& c, float main, float cross) const
    {
        if (horizontal) c.SetPosition(main, cross);
        else c.SetPosition(cross, main);
    }
};

}  // namespace

void LayoutBox::LayoutAlong(bool horizontal)
{
    // A copy of the list, holding references, so the loops stay valid if resizing a child changes
    // the box's children.
    const std::vector<Vesk::RefPtr<Component>> children = GetChildren();
    if (children.empty()) return;
    const Axes ax{horizontal};
    const float boxMain = horizontal ? GetWidth() : GetHeight();
    const float boxCross = horizontal ? GetHeight() : GetWidth();
    const float mainStart = horizontal ? m_marginLeft : m_marginTop;
    const float mainEnd = horizontal ? m_marginRight : m_marginBottom;
    const float crossStart = horizontal ? m_marginTop : m_marginLeft;
    const float crossEnd = horizontal ? m_marginBottom : m_marginRight;
    const size_t n = children.size();

    float fixedTotal = 0;
    size_t expanding = 0;
    for (const auto& child : children) {
        if (!child->IsVisible()) continue;
        LayoutParams& p = child->GetLayoutParams();
        // Paddings of expanding children are left out of the total because they are taken from the
        // child's share later.
        if (ax.MainPolicy(p) == kSizeExpanding) ++expanding;
        else fixedTotal += ax.PadMainStart(p) + ax.MainSize(*child) + ax.PadMainEnd(p);
    }
    const float freeSpace = boxMain - mainStart - mainEnd - fixedTotal - float(n - 1) * m_spacing;

    float cursor = mainStart, advance = m_spacing;
    if (expanding == 0) {
        // With nothing to expand, the free space becomes equal gaps before, between and after the
        // children. A 400 wide box with margins of 10, no spacing and two children of 100 has 180
        // free: gaps of 60, children at 70 and 230.
        advance = freeSpace / float(n + 1);
        cursor = mainStart + advance;
    } else {
        // Stretch factors belong to the expanding children in their order.
        float weights = 0;
        for (size_t k = 0; k < expanding && k < m_stretch.size(); ++k) weights += m_stretch[k];
        // Counts visible expanding children only, the same test as in the first loop, so a hidden
        // child does not use up a stretch factor.
        size_t k = 0;
        for (const auto& child : children) {
            LayoutParams& p = child->GetLayoutParams();
            if (!child->IsVisible() || ax.MainPolicy(p) != kSizeExpanding) continue;
            // Factors 1 and 3 split 200 free units into 50 and 150. Without usable factors, or
            // past the end of the list, a child gets an equal share, which also avoids dividing by
            // a zero sum.
            const float share = weights > 0 && k < m_stretch.size() ? m_stretch[k] / weights * freeSpace
                                                                     : freeSpace / float(expanding);
            // The share covers the paddings too: a share of 150 with paddings of 10 on both ends
            // leaves a size of 130.
            ax.SetMainSize(*child, share - ax.PadMainStart(p) - ax.PadMainEnd(p));
            ++k;
        }
    }

    for (const auto& child : children) {
        if (!child->IsVisible()) continue;
        LayoutParams& p = child->GetLayoutParams();
        // Read again here because the expanding children have been resized since the first loop.
        const float size = ax.MainSize(*child);
        float main = cursor + ax.PadMainStart(p);
        // For such a child the position means its centre, so it moves by half its size; the cursor
        // still runs along the edges.
        if (child->IsByCenter()) main += size / 2;
        cursor += ax.PadMainStart(p) + size + advance + ax.PadMainEnd(p);

        // Has to come before the cross size is measured, since the alignment below depends on it.
        if (ax.CrossPolicy(p) == kSizeExpanding)
            ax.SetCrossSize(*child, boxCross - crossStart - crossEnd - ax.PadCrossStart(p) - ax.PadCrossEnd(p));
        const float crossSize = ax.CrossSize(*child);
        float cross = 0;
        // 1 centres between the margins without regard to paddings, 2 aligns to the far edge,
        // anything else to the near edge. With a box of 100, margins 10 and 20, a child of 40 and
        // paddings of 5, the results are 25, 35 and 15.
        switch (ax.CrossAlign(p)) {
        case 1: cross = (boxCross - crossSize - crossEnd - crossStart) * 0.5f + crossStart; break;
        case 2: cross = boxCross - crossSize - crossEnd - ax.PadCrossEnd(p); break;
        default: cross = ax.PadCrossStart(p) + crossStart; break;
        }
        if (child->IsByCenter()) cross += crossSize / 2;
        ax.SetPosition(*child, main, cross);
    }
}

}  // namespace Duv
