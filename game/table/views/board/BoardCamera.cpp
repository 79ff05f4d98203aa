/*
 * Sets a camera's logical view from a board camera, or straightens it. Clone and CopyTo only write
 * the logical values and start no animation, while Flatten and Restore first settle what is
 * running, then write the new values and animate to them over a fixed time.
 */
#include "game/table/views/board/BoardCamera.h"

#include "engine/app/camera/Camera.h"
#include "engine/app/camera/CameraAnimator.h"

namespace Zov {
namespace boardcamera {

namespace {

// Animation curves of the engine's table.
constexpr int kFlattenCurve = 9;
constexpr int kRestoreCurve = 18;

void Copy(const Vesk::Camera3D& from, Vesk::Camera3D& to)
{
    const Vesk::Camera3D::Params& p = from.GetLogical();
    Vesk::Camera3D::Params& q = to.Logical();
    q.theta = p.theta;
    q.phi = p.phi;
    q.center = p.center;
}

// Opens a change batch after the running animations were cut to their end.
void BeginJumped(Vesk::Camera3D& camera)
{
    // The settling comes before the caller writes new logical values, so the next animation starts
    // from a finished view. A camera without an animator skips the first step.
    if (Vesk::CameraAnimator* animator = camera.GetAnimator()) animator->Clear();
    camera.StopAnimation(false);
}

}  // namespace

Vesk::RefPtr<Vesk::Camera3D> Clone(const Vesk::Camera3D* board)
{
    if (!board) return nullptr;
    Vesk::RefPtr<Vesk::Camera3D> camera(new Vesk::Camera3D);
    Copy(*board, *camera);
    return camera;
}

void CopyTo(const Vesk::Camera3D& board, Vesk::Camera3D& camera) { Copy(board, camera); }

void Flatten(Vesk::Camera3D& camera)
{
    BeginJumped(camera);
    camera.Logical().theta = 0;
    camera.Logical().phi = 0;
    camera.OnAnimationStepDone(0.6f, kFlattenCurve, kFlattenCurve);
}

void Restore(const Vesk::Camera3D& board, Vesk::Camera3D& camera)
{
    BeginJumped(camera);
    Copy(board, camera);
    camera.OnAnimationStepDone(0.7f, kRestoreCurve, kRestoreCurve);
}

}  // namespace boardcamera
}  // namespace Zov
