#pragma once
// Boxes that place their visible children one after another along one
// axis: LayoutHBox left to right, LayoutVBox top to bottom. Children keep
// their size or share the free space (their layout record says which), may
// stretch across the box, align across it and carry paddings; the box has
// margins, a spacing and optional stretch factors. One routine lays out both
// boxes, written for a generic main and cross axis.
#include <vector>

#include "framework/ui/core/Component.h"

namespace Duv {

class LayoutBox : public Component {
public:
    LayoutBox() = default;
    ~LayoutBox() override = default;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kLayoutBoxTypeName; }
    // Sets the size and lays the children out, every time.
    void SetSize(float width, float height) override;
    virtual void Layout() = 0;

    void SetMargins(float left, float top, float right, float bottom);
    float GetMarginLeft() const { return m_marginLeft; }
    float GetMarginTop() const { return m_marginTop; }
    float GetMarginRight() const { return m_marginRight; }
    float GetMarginBottom() const { return m_marginBottom; }
    void SetSpacing(float spacing) { m_spacing = spacing; }
    float GetSpacing() const { return m_spacing; }
    void SetStretchFactors(std::vector<float> factors) { m_stretch = std::move(factors); }
    const std::vector<float>& GetStretchFactors() const { return m_stretch; }

protected:
    // Lays out along x (horizontal) or y.
    void LayoutAlong(bool horizontal);

private:
    float m_marginLeft = 0, m_marginTop = 0, m_marginRight = 0, m_marginBottom = 0;
    float m_spacing = 0;
    std::vector<float> m_stretch;
};

class LayoutHBox : public LayoutBox {
public:
    void Layout() override { LayoutAlong(true); }
};

class LayoutVBox : public LayoutBox {
public:
    void Layout() override { LayoutAlong(false); }
};

}  // namespace Duv
