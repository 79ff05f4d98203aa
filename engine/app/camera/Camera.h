#pragma once
// Cameras turn world coordinates into design-screen coordinates and back,
// for drawing and hit tests. Camera2D pans and zooms orthographically (each
// framework scene has one for its component tree); Camera3D orbits a centre
// point in perspective (the players' board display). Both keep a logical
// state, which callers set, and a displayed state, which their animation
// moves toward the logical one; drawing uses the displayed state.
#include <cstdint>

#include "engine/app/camera/CameraAnimator.h"
#include "engine/app/render/RenderTypes.h"
#include "engine/core/RefCount.h"

namespace Vesk {

class Renderer;
class VirtualScreen;

extern const char kCameraTypeName[];    // "Camera"
extern const char kCamera2DTypeName[];  // "Camera2D"
extern const char kCamera3DTypeName[];  // "Camera3D"

// Animated property tags (compared by address).
extern const char kCameraTagPos[];     // "pos", a pair
extern const char kCameraTagScale[];   // "scale"
extern const char kCameraTagTheta[];   // "theta"
extern const char kCameraTagPhi[];     // "phi"
extern const char kCameraTagFov[];     // "fov"
extern const char kCameraTagDist[];    // "dist"
extern const char kCameraTagCenter[];  // "center", a triple

class Camera : public RefCount {
public:
    // Reads the given virtual screen, or the game object's when null; with
    // neither, the design screen 2048 x 1536 shown at scale 1.
    explicit Camera(VirtualScreen* screen = nullptr);
    virtual ~Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    virtual bool IsKindOf(const char* typeName) const;
    virtual const char* GetTypeName() const { return kCameraTypeName; }
    virtual void Update(float elapsedMs) {}
    // World point under the screen point, on the plane z = 0 for the 3D camera.
    virtual Vec2 ScreenToPlane(float x, float y, bool displayed);
    virtual Vec2 WorldToScreen(float x, float y, float z, bool displayed);
    // Screen units per world unit at the point.
    virtual float GetScaleAt(const Vec3& point, bool displayed);
    virtual void UpdateMatrices(bool displayed) {}
    virtual Vec3 ScreenToWorld(float x, float y, bool displayed);

    // Rebuilds both pairs and their inverses when a parameter changed.
    void UpdateIfDirty();
    // Hands the displayed view and projection to the renderer; the only
    // operation that clears the dirty flag.
    void Apply(Renderer& renderer);

    bool IsDirty() const { return m_dirty; }
    void SetDirty() { MarkDirty(); }
    Vec2 GetVisibleSize() const;
    Vec2 GetVisibleOffset() const;
    int32_t GetDesignWidth() const;
    int32_t GetDesignHeight() const;
    VirtualScreen* GetVirtualScreen() const { return m_screen; }

    const Matrix44& GetProjection(bool displayed) const { return displayed ? m_displayedProjection : m_logicalProjection; }
    const Matrix44& GetView(bool displayed) const { return displayed ? m_displayedView : m_logicalView; }
    const Matrix44& GetInverseProjection(bool displayed) const
    {
        return displayed ? m_inverseDisplayedProjection : m_inverseLogicalProjection;
    }
    const Matrix44& GetInverseView(bool displayed) const { return displayed ? m_inverseDisplayedView : m_inverseLogicalView; }

protected:
    // Brings the matrices up to date but leaves the dirty flag as it was.
    void RefreshKeepingFlag();
    void MarkDirty() { m_dirty = m_stale = true; }

    Matrix44 m_logicalProjection, m_logicalView, m_displayedProjection, m_displayedView;
    Matrix44 m_inverseLogicalProjection, m_inverseLogicalView, m_inverseDisplayedProjection, m_inverseDisplayedView;
    bool m_dirty = true;
    // The matrices' inputs changed since they were last built. The dirty flag
    // stays up until the camera is applied, and hit tests convert points many
    // times a frame: they rebuild only when this is set or the screen changed.
    bool m_stale = true;
    Vec2 m_builtSize, m_builtOffset;
    int32_t m_builtDesignWidth = 0, m_builtDesignHeight = 0;
    uint32_t m_builtLayout = 0;
    RefPtr<VirtualScreen> m_screen;
};

class Camera2D : public Camera, public CameraAnimationTarget {
public:
    explicit Camera2D(VirtualScreen* screen = nullptr);
    ~Camera2D() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kCamera2DTypeName; }
    void Update(float elapsedMs) override;
    float GetScaleAt(const Vec3& point, bool displayed) override { return m_scale; }
    void UpdateMatrices(bool displayed) override;
    void ApplyCameraValue(const char* tag, const float* values, int count) override;

    // Opens a batch of changes; the values shown now are where it animates from.
    virtual void BeginChanges();
    // Closes a batch; the outermost one animates the changes.
    virtual void EndChanges(float duration, int easeFirst, int easeSecond);
    virtual bool IsAnimating() const;
    void AnimateChanges(float duration, int easeFirst, int easeSecond);

    // The logical state (a plain write that marks the camera dirty).
    void SetPosition(float x, float y);
    void SetScale(float scale);
    Vec2 GetPosition() const { return {m_x, m_y}; }
    float GetScale() const { return m_scale; }
    Vec2 GetDisplayedPosition() const { return {m_shownX, m_shownY}; }
    float GetDisplayedScale() const { return m_shownScale; }
    int32_t GetChangeDepth() const { return m_depth; }
    CameraAnimator* GetAnimator() const { return m_animator; }
    // The 2D camera's own logical view (the base's stays identity).
    const Matrix44& GetOwnLogicalView() const { return m_ownLogicalView; }

private:
    void AnimatePosition(float duration, int easeFirst, int easeSecond);

    float m_x = 0, m_y = 0, m_scale = 1;
    Matrix44 m_ownLogicalView;
    RefPtr<CameraAnimator> m_animator;
    int32_t m_depth = -1;
    float m_shownX = 0, m_shownY = 0, m_shownScale = 1;
    float m_fromX = 0, m_fromY = 0, m_fromScale = 1;
};

class Camera3D : public Camera, public CameraAnimationTarget {
public:
    struct Params {
        float theta = 0;  // polar angle of the eye, degrees
        float phi = 0;    // azimuth, degrees
        float fov = 60;   // vertical field of view at the design height, degrees
        Vec3 center;      // the point looked at
        float dist = 0;   // eye distance from the centre
    };

    explicit Camera3D(VirtualScreen* screen = nullptr);
    ~Camera3D() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kCamera3DTypeName; }
    void Update(float elapsedMs) override;
    Vec2 ScreenToPlane(float x, float y, bool displayed) override;
    float GetScaleAt(const Vec3& point, bool displayed) override;
    void UpdateMatrices(bool displayed) override;
    void ApplyCameraValue(const char* tag, const float* values, int count) override;

    // Opens a batch; with discardRunning, running animations end where they
    // are shown and that becomes the logical state.
    virtual void StopAnimation(bool discardRunning);
    // Closes a batch; the outermost one animates the changes.
    virtual void OnAnimationStepDone(float duration, int easeFirst, int easeSecond);
    virtual bool IsAnimating() const;
    int AnimateChanges(float duration, int easeFirst, int easeSecond);

    Vec3 GetEyePosition(bool displayed) const;
    // The logical parameters; change them through Logical() and the camera
    // is marked dirty.
    Params& Logical()
    {
        MarkDirty();
        return m_logical;
    }
    const Params& GetLogical() const { return m_logical; }
    const Params& GetDisplayed() const { return m_shown; }
    const Params& GetFrom() const { return m_from; }
    int32_t GetChangeDepth() const { return m_depth; }
    CameraAnimator* GetAnimator() const { return m_animator; }

private:
    void AnimateFloat(const char* tag, float& from, float to, float duration, int easeFirst, int easeSecond);
    float FocalLength(const Params& p) const;

    Params m_logical, m_from, m_shown;
    RefPtr<CameraAnimator> m_animator;
    int32_t m_depth = -1;
};

}  // namespace Vesk
