/*
 * Reads layout keys from a config node and stores them in a layout box after the basic setter has
 * run. Keys that are absent leave the box's current values in place. Nothing is laid out after the
 * values are stored, so they take effect at the box's next layout.
 */
#include "framework/ui/layout/LayoutBoxSetter.h"

namespace Duv {

void LayoutBoxSetter::Apply(Component* component)
{
    // This test is what makes the cast to LayoutBox below valid.
    if (!component || !component->IsKindOf(kLayoutBoxTypeName)) return;
    BasicComponentSetter::Apply(component);
    LayoutBox& box = *static_cast<LayoutBox*>(component);
    const Vesk::Config& node = *m_node;
    // The current margins serve as the defaults for sides the node does not give.
    float top = box.GetMarginTop(), right = box.GetMarginRight(), bottom = box.GetMarginBottom(),
          left = box.GetMarginLeft();
    // When "margin" is present the four single keys are not read.
    if (node.Has("margin")) {
        const Vesk::Config& margin = *node.Get("margin");
        if (margin.IsSequence()) {
            float* sides[4] = {&top, &right, &bottom, &left};
            const Vesk::Config::Items& items = margin.GetItems();
            // A short list sets only its leading sides: [5, 10] changes top and right. Items after
            // the fourth are ignored.
            for (size_t i = 0; i < items.size() && i < 4; ++i) *sides[i] = items[i]->AsFloat();
        } else {
            top = right = bottom = left = margin.AsFloat();
        }
    } else {
        top = node.GetFloat("margin_top", top);
        right = node.GetFloat("margin_right", right);
        bottom = node.GetFloat("margin_bottom", bottom);
        left = node.GetFloat("margin_left", left);
    }
    // SetMargins takes left first, unlike the order of the list.
    box.SetMargins(left, top, right, bottom);
    if (node.Has("minimal_offset")) box.SetSpacing(node.Get("minimal_offset")->AsFloat());
    if (node.HasSequence("stretch_factors")) {
        std::vector<float> factors;
        for (const auto& item : node.Get("stretch_factors")->GetItems()) factors.push_back(item->AsFloat());
        box.SetStretchFactors(std::move(factors));
    }
}

}  // namespace Duv
