#pragma once
// The cameras of card faces that belong to a player's board. A face on the
// board is seen through a copy of the board's tilted camera; a face lifted
// off the board (into the card detail or a hand) is flattened to a straight
// view and, going back, turned to the board's view again. Only the angles
// and the point looked at are copied; field of view and distance stay.
#include "engine/core/RefCount.h"

namespace Vesk {
class Camera3D;
}

namespace Zov {
namespace boardcamera {

// A new camera with the board camera's angles and centre; null for none.
Vesk::RefPtr<Vesk::Camera3D> Clone(const Vesk::Camera3D* board);
void CopyTo(const Vesk::Camera3D& board, Vesk::Camera3D& camera);
// Running animations jump to their end; then both angles go to 0 over 0.6 s.
void Flatten(Vesk::Camera3D& camera);
// Running animations jump to their end; then the board's angles and centre
// come back over 0.7 s.
void Restore(const Vesk::Camera3D& board, Vesk::Camera3D& camera);

}  // namespace boardcamera
}  // namespace Zov
