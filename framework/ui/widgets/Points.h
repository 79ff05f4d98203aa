#pragma once
// Pointer points in a component's own drawing space.
#include "framework/ui/core/Component.h"

namespace Duv {

// The screen point (design units) through the component's camera onto its
// displayed drawing space, as the hit test sees it; without a camera the
// point is taken as a world point.
Vec2f ScreenToLocal(Component& component, float x, float y);

}  // namespace Duv
