#pragma once
// The setter of both layout boxes: the basic keys, then "margin" (one
// number, or [top, right, bottom, left]) or the four "margin_*" keys,
// "minimal_offset" (the spacing) and "stretch_factors". Components that are
// not layout boxes are left alone.
#include "framework/ui/layout/LayoutBox.h"
#include "framework/ui/loader/BasicComponentSetter.h"

namespace Duv {

class LayoutBoxSetter : public BasicComponentSetter {
public:
    explicit LayoutBoxSetter(Vesk::Config* node) : BasicComponentSetter(node) {}

    void Apply(Component* component) override;
};

}  // namespace Duv
