#pragma once
// The setter of areas: the basic keys, then the background ("9patch",
// "3patch", "image" or "bg_color", the first one present wins; none of them
// removes the background). Components that are not areas are left alone.
#include "framework/ui/core/Area.h"
#include "framework/ui/loader/BasicComponentSetter.h"

namespace Duv {

class AreaSetter : public BasicComponentSetter {
public:
    explicit AreaSetter(Vesk::Config* node) : BasicComponentSetter(node) {}

    void Apply(Component* component) override;
    BackgroundDesc ReadBackground() const;
};

}  // namespace Duv
