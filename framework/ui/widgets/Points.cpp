/*
 * Works in two steps: the camera, if there is one, gives a world point at z 0, and the component's
 * inverse draw matrix makes that local.
 */
#include "framework/ui/widgets/Points.h"

#include "engine/app/camera/Camera.h"

namespace Duv {

Vec2f ScreenToLocal(Component& component, float x, float y, bool displayed)
{
    Vec2f world{x, y};
    if (Vesk::Camera* camera = component.GetCamera()) {
        const Vesk::Vec2 p = camera->ScreenToPlane(x, y, displayed);
        world = {p.x, p.y};
    }
    const Vec3f local = component.GetInverseDrawMatrix(displayed).TransformPoint({world.x, world.y, 0});
    return {local.x, local.y};
}

}  // namespace Duv
