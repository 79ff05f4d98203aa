#pragma once
// Pointer points in a component's own drawing space.
#include "framework/ui/core/Component.h"

namespace Duv {

// The screen point (design units) through the component's camera onto its
// displayed drawing space (or, not displayed, the space it has once its
// changes are done), as the hit test sees it; without a camera the point is
// taken as a world point.
Vec2f ScreenToLocal(Component& component, float x, float y, bool displayed = true);

}  // namespace Duv
