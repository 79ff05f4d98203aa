#pragma once
// The design screen: everything is laid out and drawn in design units, and
// this maps them onto the window. Two mappings are kept because the window's
// client area, where the pointer is measured (the device size), and the back
// buffer that is drawn into (the surface size) need not be equal.
#include <cstdint>

#include "engine/core/RefCount.h"

namespace Vesk {

class AppRenderer;

// An affine 3D transform as twelve floats: the three axis columns of the
// linear part, then the translation column (m[9], m[10], m[11]).
struct AffineTransform {
    float m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

    static const AffineTransform& Identity();
    bool IsIdentity() const;
    // Applies the transform to (x, y, 0); without the translation when vectorOnly.
    void Apply(float x, float y, bool vectorOnly, float& outX, float& outY) const;
    // False (and the identity in out) when the linear part cannot be inverted.
    bool Inverse(AffineTransform& out) const;
};

struct ScreenPoint {
    float x = 0;
    float y = 0;
};
struct ScreenPixel {
    int32_t x = 0;
    int32_t y = 0;
};

// Window client area (device) and back buffer (surface), in pixels.
struct ScreenSize {
    int32_t deviceWidth = 0;
    int32_t deviceHeight = 0;
    int32_t surfaceWidth = 0;
    int32_t surfaceHeight = 0;
};

// How the design area is fitted into the window.
enum ScreenFit : int32_t { kFitNone = 0, kFitWidth = 1, kFitHeight = 2, kFitStretch = 3, kFitInside = 4 };
// Where the design origin lies.
enum ScreenAlign : int32_t { kAlignCentre = 0, kAlignCentreX = 1, kAlignCentreY = 2, kAlignTopLeft = 3 };
// Whether the design size follows the window's shape.
enum ScreenAdapt : int32_t { kAdaptNone = 0, kAdaptHeight = 1, kAdaptWidth = 2, kAdaptAuto = 3 };

class VirtualScreen : public RefCount {
public:
    using ResizeCallback = void (*)(void* userData);
    using SizeSource = ScreenSize (*)();

    VirtualScreen();
    virtual ~VirtualScreen();

    // Where layouts and Update read the window sizes; null restores the
    // platform surface (device properties 4 and 5, surface properties 0 and 1).
    static void SetSizeSource(SizeSource source);
    static ScreenSize ReadSize();

    // Lays the design area out on the current window. A negative design size
    // is a percentage of the device size. A window or design area of size 0
    // keeps the last valid layout and answers false.
    bool Layout(int32_t designWidth, int32_t designHeight, int32_t fit, int32_t align, int32_t adapt);

    // Calls the resize callback when enabled and the device size changed.
    virtual bool Update(float elapsedMs);
    virtual void BeginDraw(AppRenderer* renderer);
    virtual void EndDraw(AppRenderer* renderer);
    // Sets the scissor to the viewport on the surface (and on the renderer).
    void ApplyViewport(AppRenderer* renderer);

    ScreenPoint DeviceToDesign(float x, float y, bool vectorOnly = false) const;
    ScreenPoint DesignToDevice(float x, float y, bool vectorOnly = false) const;
    ScreenPixel DesignToDevicePixel(float x, float y, bool vectorOnly = false) const;
    ScreenPoint DesignToSurface(float x, float y, bool vectorOnly = false) const;
    ScreenPixel DesignToSurfacePixel(float x, float y, bool vectorOnly = false) const;
    float DesignToInches(float length) const;
    float InchesToDesign(float minimum, float inches) const;

    void SetResizeCallback(ResizeCallback callback, void* userData)
    {
        m_resizeCallback = callback;
        m_resizeUserData = userData;
    }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }
    // A width of 0 makes the whole design area the viewport.
    void SetViewport(float x, float y, float width, float height);

    int32_t GetOrientation() const { return m_orientation; }
    int32_t GetDeviceWidth() const { return m_deviceWidth; }
    int32_t GetDeviceHeight() const { return m_deviceHeight; }
    int32_t GetDesignWidth() const { return m_designWidth; }
    int32_t GetDesignHeight() const { return m_designHeight; }
    int32_t GetFitMode() const { return m_fit; }
    int32_t GetAlignment() const { return m_align; }
    int32_t GetAdaptation() const { return m_adapt; }
    const AffineTransform& GetDeviceMapping() const { return m_device; }
    const AffineTransform& GetSurfaceMapping() const { return m_surface; }
    // Window pixels to design units: what the gesture router is given.
    const AffineTransform& GetInverseDeviceMapping() const { return m_inverseDevice; }
    // Scissor x, y, width, height in surface pixels.
    const int16_t* GetScissor() const { return m_scissor; }
    float GetViewportScaleX() const { return m_viewportScaleX; }
    float GetViewportScaleY() const { return m_viewportScaleY; }
    // Counts the layouts made: what was built from the mappings is stale when it changed.
    uint32_t GetLayoutCount() const { return m_layouts; }

private:
    int32_t m_orientation = 0;
    int32_t m_deviceWidth = 0;
    int32_t m_deviceHeight = 0;
    int32_t m_designWidth = 0;
    int32_t m_designHeight = 0;
    AffineTransform m_device;
    AffineTransform m_surface;
    AffineTransform m_inverseDevice;
    float m_viewport[4] = {0, 0, 0, 0};
    int16_t m_scissor[4] = {0, 0, 0, 0};
    int32_t m_rawDesignWidth = 0;
    int32_t m_rawDesignHeight = 0;
    int32_t m_fit = kFitInside;
    int32_t m_align = kAlignCentre;
    int32_t m_adapt = kAdaptHeight;
    float m_corners[4] = {0, 0, 0, 0};
    float m_viewportScaleX = 0;
    float m_viewportScaleY = 0;
    bool m_enabled = true;
    uint32_t m_layouts = 0;
    ResizeCallback m_resizeCallback = nullptr;
    void* m_resizeUserData = nullptr;
};

// The design height for a window: designWidth / aspect, the aspect being the
// window's width over height held between 4:3 and 16:9.
int32_t DesignHeightForWindow(int32_t designWidth, int32_t windowWidth, int32_t windowHeight);

// The running game's design size; 2048 x 1536 without a game or a screen.
struct DesignSize {
    float width = 2048, height = 1536;
};
DesignSize GetGameDesignSize();

}  // namespace Vesk
