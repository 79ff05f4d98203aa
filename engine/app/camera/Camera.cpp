/*
 * Converts between world and design-screen coordinates through two sets of matrices, one for the
 * logical state and one for the displayed state. Setters change the logical values and mark the
 * camera dirty; Update copies them to the displayed values and then lets the animator overwrite
 * those that are still moving. The matrices are rebuilt lazily, by Apply before drawing or by a
 * point conversion. Changes made between the opening and closing calls of a batch are compared
 * with the saved starting values, and each difference becomes one animation.
 */
#include "engine/app/camera/Camera.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/app/app/BaseGame.h"
#include "engine/app/render/RenderDevice.h"
#include "engine/app/render/Renderer.h"
#include "engine/app/screen/VirtualScreen.h"

namespace Vesk {

const char kCameraTypeName[] = "Camera";
const char kCamera2DTypeName[] = "Camera2D";
const char kCamera3DTypeName[] = "Camera3D";
const char kCameraTagPos[] = "pos";
const char kCameraTagScale[] = "scale";
const char kCameraTagTheta[] = "theta";
const char kCameraTagPhi[] = "phi";
const char kCameraTagFov[] = "fov";
const char kCameraTagDist[] = "dist";
const char kCameraTagCenter[] = "center";

namespace {

constexpr int32_t kDefaultDesignWidth = 2048, kDefaultDesignHeight = 1536;

// --- animators ---------------------------------------------------------------------

class StillAnimator final : public CameraAnimator {
public:
    // Requests are dropped, so with this animator a change shows at once on the camera's next
    // Update, which copies the logical values.
    void Animate(const char*, int, const float*, const float*, float, int, int) override {}
    void Advance(float) override {}
    void Clear() override {}
    bool IsRunning() const override { return false; }
};

CameraAnimatorFactory g_animatorFactory = nullptr;

// --- matrices ------------------------------------------------------------------------

Matrix44 FromGlm(const glm::mat4& m)
{
    Matrix44 r;
    // The floats are copied in glm's own order, so ToGlm can read the array back without
    // transposing.
    std::memcpy(r.m, glm::value_ptr(m), sizeof r.m);
    return r;
}

glm::mat4 ToGlm(const Matrix44& m) { return glm::make_mat4(m.m); }

Matrix44 Inverse(const Matrix44& m) { return FromGlm(glm::inverse(ToGlm(m))); }

glm::vec4 Transform(const Matrix44& m, glm::vec4 v) { return ToGlm(m) * v; }

// Type names match by address or by text, while animation tags match by address alone.
bool Known(const char* a, const char* b) { return a == b || (a && b && std::strcmp(a, b) == 0); }

}  // namespace

CameraAnimator::~CameraAnimator() = default;

void SetCameraAnimatorFactory(CameraAnimatorFactory factory) { g_animatorFactory = factory; }

CameraAnimator* CreateCameraAnimator(CameraAnimationTarget& target)
{
    CameraAnimator* animator = g_animatorFactory ? g_animatorFactory(target) : nullptr;
    // A factory that is unset or returns null still yields an animator, which is why the cameras
    // call m_animator without a null check in Update.
    return animator ? animator : new StillAnimator;
}

// --- base -------------------------------------------------------------------------------

Camera::Camera(VirtualScreen* screen)
{
    // With neither a screen nor a game, m_screen stays null and the size functions below use their
    // defaults.
    if (!screen && GetGame()) screen = GetGame()->GetVirtualScreen();
    m_screen = screen;
}

Camera::~Camera() = default;

bool Camera::IsKindOf(const char* typeName) const { return Known(typeName, kCameraTypeName); }

int32_t Camera::GetDesignWidth() const
{
    return m_screen && m_screen->GetDesignWidth() > 0 ? m_screen->GetDesignWidth() : kDefaultDesignWidth;
}

int32_t Camera::GetDesignHeight() const
{
    return m_screen && m_screen->GetDesignHeight() > 0 ? m_screen->GetDesignHeight() : kDefaultDesignHeight;
}

Vec2 Camera::GetVisibleSize() const
{
    if (!m_screen) return {float(GetDesignWidth()), float(GetDesignHeight())};
    ScreenSize size = VirtualScreen::ReadSize();
    const AffineTransform& s = m_screen->GetSurfaceMapping();
    // Surface size divided by the mapping's scale gives design units: 1024 surface units at scale
    // 0.5 show 2048. A zero scale gives size 0 instead of a division by zero.
    return {s.m[0] != 0 ? size.surfaceWidth / s.m[0] : 0.0f, s.m[4] != 0 ? size.surfaceHeight / s.m[4] : 0.0f};
}

Vec2 Camera::GetVisibleOffset() const
{
    if (!m_screen) return {0, 0};
    const AffineTransform& s = m_screen->GetSurfaceMapping();
    // The mapping's shift in design units, that is, how far the design origin lies from the
    // surface's edge: a shift of 100 at scale 0.5 is 200.
    return {s.m[0] != 0 ? s.m[9] / s.m[0] : 0.0f, s.m[4] != 0 ? s.m[10] / s.m[4] : 0.0f};
}

void Camera::UpdateIfDirty()
{
    // A new layout of the screen (the window resized) moves what the camera
    // shows even when nothing of the camera's own changed.
    const uint32_t layout = m_screen ? m_screen->GetLayoutCount() : 0;
    if (!m_dirty && layout == m_builtLayout) return;
    Vec2 size = GetVisibleSize(), offset = GetVisibleOffset();
    int32_t designWidth = GetDesignWidth(), designHeight = GetDesignHeight();
    m_dirty = false;
    // The dirty flag can be up although a hit test has already rebuilt the matrices this frame. If
    // no input has changed since, they still hold and the four inversions are saved.
    if (!m_stale && layout == m_builtLayout && size.x == m_builtSize.x && size.y == m_builtSize.y &&
        offset.x == m_builtOffset.x && offset.y == m_builtOffset.y && designWidth == m_builtDesignWidth &&
        designHeight == m_builtDesignHeight)
        return;
    m_stale = false;
    m_builtLayout = layout;
    m_builtSize = size;
    m_builtOffset = offset;
    m_builtDesignWidth = designWidth;
    m_builtDesignHeight = designHeight;
    UpdateMatrices(true);
    UpdateMatrices(false);
    // The inverses must follow both UpdateMatrices calls, since they are taken from what those
    // calls store.
    m_inverseLogicalProjection = Inverse(m_logicalProjection);
    m_inverseDisplayedProjection = Inverse(m_displayedProjection);
    m_inverseLogicalView = Inverse(m_logicalView);
    m_inverseDisplayedView = Inverse(m_displayedView);
}

void Camera::RefreshKeepingFlag()
{
    bool dirty = m_dirty;
    UpdateIfDirty();
    // UpdateIfDirty lowers the flag, but a conversion is not a draw, so it is put back for Apply.
    // m_stale stays cleared, which keeps further conversions cheap.
    m_dirty = dirty;
}

void Camera::Apply(Renderer& renderer)
{
    UpdateIfDirty();
    renderer.SetViewProjection(m_displayedView, m_displayedProjection);
}

Vec3 Camera::ScreenToWorld(float x, float y, bool displayed)
{
    RefreshKeepingFlag();
    Vec2 size = GetVisibleSize(), offset = GetVisibleOffset();
    // Maps the visible area to -1..1 with y turned upward. For a visible size of 2048 x 1536 and
    // no offset, (0, 0) becomes (-1, 1) and (1024, 768) becomes (0, 0).
    float nx = (offset.x + x) / (size.x * 0.5f) - 1.0f;
    float ny = 1.0f - (offset.y + y) / (size.y * 0.5f);
    glm::vec4 p = Transform(GetInverseProjection(displayed), glm::vec4(nx, ny, 0.0f, 1.0f));
    // Under a perspective projection the inverse leaves w different from 1; dividing by it gives
    // the view-space point. That point lies on the ray through the screen point, at whatever depth
    // clip z = 0 stands for.
    p = glm::vec4(p.x / p.w, p.y / p.w, p.z / p.w, 1.0f);
    glm::vec4 w = Transform(GetInverseView(displayed), p);
    return {w.x, w.y, w.z};
}

Vec2 Camera::WorldToScreen(float x, float y, float z, bool displayed)
{
    RefreshKeepingFlag();
    glm::vec4 c = ToGlm(GetProjection(displayed)) * ToGlm(GetView(displayed)) * glm::vec4(x, y, z, 1.0f);
    Vec2 size = GetVisibleSize(), offset = GetVisibleOffset();
    // The exact reverse of the mapping in ScreenToWorld, after the perspective divide.
    return {(c.x / c.w + 1.0f) * size.x * 0.5f - offset.x, (1.0f - c.y / c.w) * size.y * 0.5f - offset.y};
}

Vec2 Camera::ScreenToPlane(float x, float y, bool displayed)
{
    Vec3 p = ScreenToWorld(x, y, displayed);
    return {p.x, p.y};
}

float Camera::GetScaleAt(const Vec3&, bool) { return 1.0f; }

// --- 2D camera ------------------------------------------------------------------------------

Camera2D::Camera2D(VirtualScreen* screen) : Camera(screen) { m_animator = CreateCameraAnimator(*this); }

Camera2D::~Camera2D()
{
    // The animator may hold this camera as its target: end its paths first.
    if (m_animator) m_animator->Clear();
}

bool Camera2D::IsKindOf(const char* typeName) const
{
    return Known(typeName, kCamera2DTypeName) || Camera::IsKindOf(typeName);
}

void Camera2D::SetPosition(float x, float y)
{
    m_x = x;
    m_y = y;
    MarkDirty();
}

void Camera2D::SetScale(float scale)
{
    m_scale = scale;
    MarkDirty();
}

void Camera2D::Update(float elapsedMs)
{
    // The displayed values first snap to the logical ones, then Advance lets running paths write
    // theirs over them. In the reverse order the snap would wipe out every animated value.
    if (m_shownX != m_x || m_shownY != m_y || m_shownScale != m_scale) MarkDirty();
    m_shownX = m_x;
    m_shownY = m_y;
    m_shownScale = m_scale;
    // Drops any batch left open in the last frame: a late EndChanges counts from -1 to -2 and
    // animates nothing.
    m_depth = -1;
    m_animator->Advance(elapsedMs);
}

void Camera2D::ApplyCameraValue(const char* tag, const float* values, int count)
{
    // An unknown tag or too few values changes nothing and leaves the flags alone.
    if (tag == kCameraTagPos && count >= 2) {
        m_shownX = values[0];
        m_shownY = values[1];
        MarkDirty();
    } else if (tag == kCameraTagScale && count >= 1) {
        m_shownScale = values[0];
        MarkDirty();
    }
}

void Camera2D::BeginChanges()
{
    // The depth is negative when no batch has been opened since Update, so counting restarts at 1.
    // Two nested batches run 1, 2, 1, 0.
    m_depth = m_depth < 0 ? 1 : m_depth + 1;
    m_fromX = m_shownX;
    m_fromY = m_shownY;
    m_fromScale = m_shownScale;
}

void Camera2D::EndChanges(float duration, int easeFirst, int easeSecond)
{
    // Only reaching exactly 0 animates, so inner batches leave their changes to the outermost one.
    if (--m_depth == 0) AnimateChanges(duration, easeFirst, easeSecond);
}

void Camera2D::AnimateChanges(float duration, int easeFirst, int easeSecond)
{
    if (m_x != m_fromX || m_y != m_fromY) AnimatePosition(duration, easeFirst, easeSecond);
    if (m_scale != m_fromScale) {
        m_animator->Animate(kCameraTagScale, 1, &m_fromScale, &m_scale, duration, easeFirst, easeSecond);
        // Moving the start value up to the target keeps a second call from animating the same
        // change again.
        m_fromScale = m_scale;
    }
}

void Camera2D::AnimatePosition(float duration, int easeFirst, int easeSecond)
{
    // x and y travel as one pair even if only one of them changed. The arrays live only for this
    // call, so an animator has to copy the values.
    const float from[2] = {m_fromX, m_fromY}, to[2] = {m_x, m_y};
    m_animator->Animate(kCameraTagPos, 2, from, to, duration, easeFirst, easeSecond);
    m_fromX = m_x;
    m_fromY = m_y;
}

bool Camera2D::IsAnimating() const { return m_animator->IsRunning(); }

void Camera2D::UpdateMatrices(bool displayed)
{
    Vec2 size = GetVisibleSize(), offset = GetVisibleOffset();
    // The box places design (0, 0) at the offset inside the visible area, with y growing downward:
    // size 2400 and offset 200 cover x from -200 to 2200. The two variants differ in clip depth,
    // -1..1 for NO and 0..1 for ZO.
    glm::mat4 projection = GetRenderDevice().IsHomogeneousDepth()
                               ? glm::orthoLH_NO(-offset.x, size.x - offset.x, size.y - offset.y, -offset.y, -5000.0f, 5000.0f)
                               : glm::orthoLH_ZO(-offset.x, size.x - offset.x, size.y - offset.y, -offset.y, -5000.0f, 5000.0f);
    Matrix44 view;
    float scale = displayed ? m_shownScale : m_scale;
    view.At(0, 0) = scale;
    view.At(1, 1) = scale;
    // The position is subtracted after scaling, so it counts in scaled units: world x 100 at scale
    // 2 with position 50 lands at 150.
    view.At(3, 0) = -(displayed ? m_shownX : m_x);
    view.At(3, 1) = -(displayed ? m_shownY : m_y);
    if (displayed) {
        m_displayedProjection = FromGlm(projection);
        m_displayedView = view;
    } else {
        m_logicalProjection = FromGlm(projection);
        // The base's m_logicalView is not written here, so base conversions with displayed false
        // do not apply this camera's pan and zoom.
        m_ownLogicalView = view;
    }
}

// --- 3D camera ------------------------------------------------------------------------------

Camera3D::Camera3D(VirtualScreen* screen) : Camera(screen)
{
    Params p;
    p.center = {GetDesignWidth() / 2.0f, GetDesignHeight() / 2.0f, 0.0f};
    // Half the design height over tan 30 degrees matches the default fov of 60: for a height of
    // 1536 that is 768 / 0.577, about 1330. At this distance one world unit at the centre measures
    // one screen unit.
    p.dist = (GetDesignHeight() / 2.0f) / std::tan(std::numbers::pi_v<float> / 6.0f);
    m_logical = m_from = m_shown = p;
    m_animator = CreateCameraAnimator(*this);
}

Camera3D::~Camera3D()
{
    if (m_animator) m_animator->Clear();
}

bool Camera3D::IsKindOf(const char* typeName) const
{
    return Known(typeName, kCamera3DTypeName) || Camera::IsKindOf(typeName);
}

void Camera3D::Update(float elapsedMs)
{
    // Compares the raw bytes of all parameters at once, so 0 and -0 count as different, which
    // costs only a rebuild. As in the 2D camera, the copy must come before Advance.
    if (std::memcmp(&m_shown, &m_logical, sizeof m_shown) != 0) MarkDirty();
    m_shown = m_logical;
    m_depth = -1;
    m_animator->Advance(elapsedMs);
}

void Camera3D::ApplyCameraValue(const char* tag, const float* v, int count)
{
    if (count < 1) return;
    if (tag == kCameraTagTheta) m_shown.theta = v[0];
    else if (tag == kCameraTagPhi) m_shown.phi = v[0];
    else if (tag == kCameraTagFov) m_shown.fov = v[0];
    else if (tag == kCameraTagDist) m_shown.dist = v[0];
    else if (tag == kCameraTagCenter && count >= 3) m_shown.center = {v[0], v[1], v[2]};
    else return;
    MarkDirty();
}

void Camera3D::StopAnimation(bool discardRunning)
{
    m_depth = m_depth < 0 ? 1 : m_depth + 1;
    if (discardRunning) {
        m_animator->Clear();
        m_logical = m_shown;
        MarkDirty();
    }
    // Taken after the optional reset above, so a discarded animation restarts from where it was
    // shown. Otherwise the start is the logical state, not the displayed one as in Camera2D, and
    // only values changed from now on get a new path.
    m_from = m_logical;
}

void Camera3D::OnAnimationStepDone(float duration, int easeFirst, int easeSecond)
{
    if (--m_depth == 0) AnimateChanges(duration, easeFirst, easeSecond);
}

void Camera3D::AnimateFloat(const char* tag, float& from, float to, float duration, int easeFirst, int easeSecond)
{
    if (to == from) return;
    // Both pointers are good only during the call: to is a local copy, and from is overwritten on
    // the next line.
    m_animator->Animate(tag, 1, &from, &to, duration, easeFirst, easeSecond);
    from = to;
}

int Camera3D::AnimateChanges(float duration, int easeFirst, int easeSecond)
{
    AnimateFloat(kCameraTagTheta, m_from.theta, m_logical.theta, duration, easeFirst, easeSecond);
    AnimateFloat(kCameraTagPhi, m_from.phi, m_logical.phi, duration, easeFirst, easeSecond);
    AnimateFloat(kCameraTagFov, m_from.fov, m_logical.fov, duration, easeFirst, easeSecond);
    const Vec3& c = m_logical.center;
    Vec3& f = m_from.center;
    // A change in one coordinate animates the whole centre, so the three move along one path.
    if (c.x != f.x || c.y != f.y || c.z != f.z) {
        const float from[3] = {f.x, f.y, f.z}, to[3] = {c.x, c.y, c.z};
        m_animator->Animate(kCameraTagCenter, 3, from, to, duration, easeFirst, easeSecond);
        f = c;
    }
    AnimateFloat(kCameraTagDist, m_from.dist, m_logical.dist, duration, easeFirst, easeSecond);
    // The result is 0 whether or not anything was animated.
    return 0;
}

bool Camera3D::IsAnimating() const { return m_animator->IsRunning(); }

Vec3 Camera3D::GetEyePosition(bool displayed) const
{
    const Params& p = displayed ? m_shown : m_logical;
    float theta = p.theta * std::numbers::pi_v<float> / 180.0f, phi = p.phi * std::numbers::pi_v<float> / 180.0f;
    // At theta 0 the eye sits straight in front of the centre on the negative z side, whatever phi
    // is. With the defaults for a 2048 x 1536 design it is at about (1024, 768, -1330).
    return {p.center.x + p.dist * std::sin(theta) * std::sin(phi), p.center.y + p.dist * std::sin(theta) * std::cos(phi),
            p.center.z - p.dist * std::cos(theta)};
}

float Camera3D::FocalLength(const Params& p) const
{
    // The fov is tied to the design height, not the visible one, so the focal length does not
    // change when the window is resized.
    return (GetDesignHeight() * 0.5f) / std::tan(p.fov * 0.5f * std::numbers::pi_v<float> / 180.0f);
}

void Camera3D::UpdateMatrices(bool displayed)
{
    const Params& p = displayed ? m_shown : m_logical;
    Vec2 size = GetVisibleSize();
    // A perspective needs an area and a distance: keep the last matrices.
    if (size.x <= 0 || size.y <= 0 || p.dist <= 0) return;
    float aspect = size.x / size.y;
    // The angle is widened or narrowed to fit the visible height at a fixed focal length. With the
    // default fov and a design height of 1536, a visible height of 1536 gives 60 degrees and 2000
    // gives about 74, so more of the world appears at the same scale.
    float fovY = 2.0f * std::atan((size.y * 0.5f) / FocalLength(p));
    // Both clip planes scale with the distance, which keeps the centre between them at any zoom.
    glm::mat4 projection = glm::perspectiveRH_NO(fovY, aspect, p.dist * 0.25f, p.dist * 10.0f);
    Vec3 e = GetEyePosition(displayed);
    glm::vec3 eye(e.x, e.y, e.z), center(p.center.x, p.center.y, p.center.z);
    float phi = p.phi * std::numbers::pi_v<float> / 180.0f;
    glm::vec3 f = glm::normalize(center - eye);
    // The side vector comes from phi alone and is perpendicular to the view direction at any
    // theta. A fixed z axis as reference would fail at theta 0, where the view runs along z. At
    // theta and phi 0, up becomes (0, -1, 0), so world y grows downward on the screen.
    glm::vec3 side(-std::cos(phi), std::sin(phi), 0.0f);
    glm::vec3 up = glm::cross(f, side);
    glm::mat4 view = glm::lookAtRH(eye, center, up);
    if (displayed) {
        m_displayedProjection = FromGlm(projection);
        m_displayedView = FromGlm(view);
    } else {
        m_logicalProjection = FromGlm(projection);
        m_logicalView = FromGlm(view);
    }
}

Vec2 Camera3D::ScreenToPlane(float x, float y, bool displayed)
{
    Vec3 p = ScreenToWorld(x, y, displayed);
    Vec3 e = GetEyePosition(displayed);
    // The ray runs parallel to the plane z = 0 and has no single crossing point, so infinity marks
    // the miss.
    if (p.z == e.z) return {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    // Solves for z = 0 on the line from the eye through p: with the eye at z -1330 and p at -665,
    // t is 2.
    float t = -e.z / (p.z - e.z);
    return {e.x + t * (p.x - e.x), e.y + t * (p.y - e.y)};
}

float Camera3D::GetScaleAt(const Vec3& point, bool displayed)
{
    const Params& p = displayed ? m_shown : m_logical;
    Vec3 e = GetEyePosition(displayed);
    float dx = point.x - e.x, dy = point.y - e.y, dz = point.z - e.z;
    float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Uses the straight distance to the eye, not the depth along the view axis. With a focal
    // length of 1330, a point 2660 away gives 0.5; a point at the eye itself gives 0 to avoid
    // dividing by zero.
    return d == 0 ? 0.0f : FocalLength(p) / d;
}

}  // namespace Vesk
