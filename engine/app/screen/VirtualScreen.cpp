/*
 * Maps a design space onto the device and the drawing surface, so that callers can work in design
 * units at any window size. Layout derives the design size, scales and offsets from the current
 * screen size and builds one transform to device pixels, its inverse, and one to surface pixels.
 * Update only watches for a changed device size and calls the resize callback; it lays nothing out
 * itself. BeginDraw turns the viewport into a scissor through the surface transform, and the
 * conversions read the stored transforms, so both rely on an earlier Layout that returned true.
 */
#include "engine/app/screen/VirtualScreen.h"

#include <algorithm>
#include <utility>

#include "engine/app/app/BaseGame.h"
#include "engine/app/app/EngineServices.h"
#include "platform/s3eScreenDensity.h"
#include "platform/s3eSurface.h"

namespace Vesk {

namespace {

constexpr int32_t kLockPortrait = 1;
constexpr int32_t kLockLandscape = 2;

// Shared by all VirtualScreen objects; while it is null the size comes from the platform surface.
VirtualScreen::SizeSource g_sizeSource = nullptr;

ScreenSize PlatformSize()
{
    ScreenSize size;
    size.deviceWidth = s3eSurfaceGetInt(S3E_SURFACE_DEVICE_WIDTH);
    size.deviceHeight = s3eSurfaceGetInt(S3E_SURFACE_DEVICE_HEIGHT);
    size.surfaceWidth = s3eSurfaceGetInt(S3E_SURFACE_WIDTH);
    size.surfaceHeight = s3eSurfaceGetInt(S3E_SURFACE_HEIGHT);
    return size;
}

// Cuts toward zero, so 2.9 gives 2 and -0.9 gives 0; callers that want rounding add 0.5 first.
int32_t Truncate(float value) { return int32_t(value); }

ScreenPoint MapPoint(const AffineTransform& transform, float x, float y, bool vectorOnly)
{
    ScreenPoint p;
    transform.Apply(x, y, vectorOnly, p.x, p.y);
    return p;
}

ScreenPixel ToPixel(const ScreenPoint& p) { return {Truncate(p.x), Truncate(p.y)}; }

}  // namespace

const AffineTransform& AffineTransform::Identity()
{
    static const AffineTransform identity;
    return identity;
}

// An exact comparison of all twelve floats, with no tolerance.
bool AffineTransform::IsIdentity() const { return std::equal(m, m + 12, Identity().m); }

// The input counts as having z = 0, so the third column drops out. With vectorOnly the translation
// is left out as well, which suits distances and directions.
void AffineTransform::Apply(float x, float y, bool vectorOnly, float& outX, float& outY) const
{
    outX = m[0] * x + m[3] * y + (vectorOnly ? 0.0f : m[9]);
    outY = m[1] * x + m[4] * y + (vectorOnly ? 0.0f : m[10]);
}

bool AffineTransform::Inverse(AffineTransform& out) const
{
    // Columns a, b, c of the linear part; rows of the inverse are the cross
    // products divided by the determinant.
    const float* a = m;
    const float* b = m + 3;
    const float* c = m + 6;
    const float* t = m + 9;
    float bc[3] = {b[1] * c[2] - b[2] * c[1], b[2] * c[0] - b[0] * c[2], b[0] * c[1] - b[1] * c[0]};
    float ca[3] = {c[1] * a[2] - c[2] * a[1], c[2] * a[0] - c[0] * a[2], c[0] * a[1] - c[1] * a[0]};
    float ab[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    float det = a[0] * bc[0] + a[1] * bc[1] + a[2] * bc[2];
    // A singular matrix still leaves a usable value in out; only the return value tells the caller
    // that there is no inverse.
    if (det == 0.0f) {
        out = Identity();
        return false;
    }
    float inv = 1.0f / det;
    // Row i of the inverse's linear part: bc, ca, ab; stored by columns.
    const float* rows[3] = {bc, ca, ab};
    // Built in a local and copied at the end, so out may be the very transform being inverted.
    AffineTransform r;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) r.m[col * 3 + row] = rows[row][col] * inv;
    // The new translation is the old one run through the inverted linear part and negated: scale 2
    // with offset 10 gives scale 0.5 with offset -5.
    for (int row = 0; row < 3; ++row)
        r.m[9 + row] = -(r.m[row] * t[0] + r.m[3 + row] * t[1] + r.m[6 + row] * t[2]);
    out = r;
    return true;
}

VirtualScreen::VirtualScreen() = default;
VirtualScreen::~VirtualScreen() = default;

void VirtualScreen::SetSizeSource(SizeSource source) { g_sizeSource = source; }

ScreenSize VirtualScreen::ReadSize() { return g_sizeSource ? g_sizeSource() : PlatformSize(); }

bool VirtualScreen::Layout(int32_t designWidth, int32_t designHeight, int32_t fit, int32_t align, int32_t adapt)
{
    const bool landscape = designHeight < designWidth;
    s3eSurfaceSetInt(S3E_SURFACE_DEVICE_ORIENTATION_LOCK, landscape ? kLockLandscape : kLockPortrait);

    ScreenSize size = ReadSize();
    int64_t devW = size.deviceWidth, devH = size.deviceHeight;
    // A landscape design takes the longer device side as its width, so a reading of 1080x1920 is
    // used as 1920x1080.
    if (landscape && devW < devH) std::swap(devW, devH);
    const int64_t surfW = size.surfaceWidth, surfH = size.surfaceHeight;
    // A minimised or not yet shown window: keep the last valid layout; the
    // next size change calls the resize callback again.
    if (devW <= 0 || devH <= 0 || surfW <= 0 || surfH <= 0) return false;

    // The sizes are 64-bit because the products below could overflow 32 bits.
    int64_t dW = designWidth, dH = designHeight;
    int32_t resolved = adapt;
    // Auto extends the design along the axis where the device has room to spare. A 2048x1536
    // design on 1920x1080 compares 2211840 < 2949120, picks the width and becomes 2730x1536.
    if (adapt == kAdaptAuto) resolved = devH * dW < devW * dH ? kAdaptWidth : kAdaptHeight;
    if (resolved == kAdaptHeight) dH = devH * dW / devW;
    else if (resolved == kAdaptWidth) dW = devW * dH / devH;
    // Kept after adapting but before percentages are resolved, so a negative size stays negative
    // here.
    const int64_t rawW = dW, rawH = dH;
    // A negative size is a percentage of the device: -50 on a width of 1920 gives 960.
    if (dW < 0) dW = devW * dW / -100;
    if (dH < 0) dH = devH * dH / -100;
    if (dW <= 0 || dH <= 0) return false;

    // No member is changed before this point, so a refused layout leaves the previous one whole.
    m_orientation = landscape ? 0 : 1;
    m_adapt = adapt;
    m_fit = fit;
    m_align = align;
    m_rawDesignWidth = int32_t(rawW);
    m_rawDesignHeight = int32_t(rawH);
    m_deviceWidth = int32_t(devW);
    m_deviceHeight = int32_t(devH);
    m_designWidth = int32_t(dW);
    m_designHeight = int32_t(dH);

    const float fdW = float(dW), fdH = float(dH);
    // Pixels per design unit, for the device (sx, sy) and the surface (tx, ty). An unlisted fit
    // keeps them at 1.
    float sx = 1, sy = 1, tx = 1, ty = 1;
    switch (fit) {
        case kFitWidth:
            sx = sy = float(devW) / fdW;
            tx = ty = float(surfW) / fdW;
            break;
        case kFitHeight:
            sx = sy = float(devH) / fdH;
            tx = ty = float(surfH) / fdH;
            break;
        case kFitStretch:
            sx = float(devW) / fdW;
            sy = float(devH) / fdH;
            tx = float(surfW) / fdW;
            ty = float(surfH) / fdH;
            break;
        case kFitInside:
            sx = sy = std::min(float(devW) / fdW, float(devH) / fdH);
            tx = ty = std::min(float(surfW) / fdW, float(surfH) / fdH);
            break;
        default:
            break;
    }

    // The design coordinate at the screen's left or top edge, with the design centred. For
    // 2048x1536 fitted inside 1920x1080 the scale is 0.703125, the picture is 1440 wide and ox is
    // about -341.3, so design x 0 lands on pixel 240.
    float ox = -(float(devW) - fdW * sx) / 2 / sx;
    float oy = -(float(devH) - fdH * sy) / 2 / sy;
    float px = -(float(surfW) - fdW * tx) / 2 / tx;
    float py = -(float(surfH) - fdH * ty) / 2 / ty;
    // Centre alignment moves the design origin to the middle of the design area; in the example
    // above x 0 then lands on pixel 960.
    if (align == kAlignCentre || align == kAlignCentreX) {
        ox -= fdW / 2;
        px -= fdW / 2;
    }
    if (align == kAlignCentre || align == kAlignCentreY) {
        oy -= fdH / 2;
        py -= fdH / 2;
    }

    m_device = AffineTransform();
    m_device.m[0] = sx;
    m_device.m[4] = sy;
    // A pixel is scale * (x - ox), hence the translation of -scale * ox.
    m_device.m[9] = -sx * ox;
    m_device.m[10] = -sy * oy;
    m_device.m[11] = -1;
    m_surface = AffineTransform();
    m_surface.m[0] = tx;
    m_surface.m[4] = ty;
    m_surface.m[9] = -tx * px;
    m_surface.m[10] = -ty * py;
    m_surface.m[11] = -1;
    m_device.Inverse(m_inverseDevice);

    // Must come before the two scales below, which are taken from the scissor it fills in.
    ApplyViewport(nullptr);
    m_viewportScaleX = float(m_scissor[2]) / fdW;
    m_viewportScaleY = float(m_scissor[3]) / fdH;
    // Counts successful layouts only.
    ++m_layouts;
    return true;
}

bool VirtualScreen::Update(float elapsedMs)
{
    if (!m_enabled) return true;
    ScreenSize size = ReadSize();
    if (size.deviceWidth != m_deviceWidth || size.deviceHeight != m_deviceHeight) {
        if (m_resizeCallback) m_resizeCallback(m_resizeUserData);
        // Stored after the callback, over whatever a Layout inside it wrote, so the next
        // comparison is against this same reading and one change gives one call.
        m_deviceWidth = size.deviceWidth;
        m_deviceHeight = size.deviceHeight;
    }
    return true;
}

void VirtualScreen::BeginDraw(AppRenderer* renderer) { ApplyViewport(renderer); }

void VirtualScreen::EndDraw(AppRenderer* renderer)
{
    if (m_viewport[2] != 0 && renderer) renderer->ResetScissor();
}

// Takes design units and only stores them; the scissor follows at the next BeginDraw or Layout. A
// width of 0 selects the whole design area again.
void VirtualScreen::SetViewport(float x, float y, float width, float height)
{
    m_viewport[0] = x;
    m_viewport[1] = y;
    m_viewport[2] = width;
    m_viewport[3] = height;
}

void VirtualScreen::ApplyViewport(AppRenderer* renderer)
{
    // The whole design area is the converted size: a percentage layout must
    // not give a scissor of negative size.
    float x0 = 0, y0 = 0, x1 = float(m_designWidth), y1 = float(m_designHeight);
    if (m_viewport[2] != 0) {
        x0 = m_viewport[0];
        y0 = m_viewport[1];
        x1 = m_viewport[0] + m_viewport[2];
        y1 = m_viewport[1] + m_viewport[3];
    }
    m_surface.Apply(x0, y0, false, m_corners[0], m_corners[1]);
    m_surface.Apply(x1, y1, false, m_corners[2], m_corners[3]);
    m_scissor[0] = int16_t(Truncate(m_corners[0] + 0.5f));
    m_scissor[1] = int16_t(Truncate(m_corners[1] + 0.5f));
    // The size is rounded from the exact distance between the corners, not from the rounded
    // corners: 10.4 to 20.6 gives a start of 10 and a size of 10.
    m_scissor[2] = int16_t(Truncate(m_corners[2] - m_corners[0] + 0.5f));
    m_scissor[3] = int16_t(Truncate(m_corners[3] - m_corners[1] + 0.5f));
    if (renderer) renderer->SetScissor(m_scissor[0], m_scissor[1], m_scissor[2], m_scissor[3]);
}

ScreenPoint VirtualScreen::DeviceToDesign(float x, float y, bool vectorOnly) const
{
    return MapPoint(m_inverseDevice, x, y, vectorOnly);
}

ScreenPoint VirtualScreen::DesignToDevice(float x, float y, bool vectorOnly) const
{
    return MapPoint(m_device, x, y, vectorOnly);
}

ScreenPixel VirtualScreen::DesignToDevicePixel(float x, float y, bool vectorOnly) const
{
    return ToPixel(DesignToDevice(x, y, vectorOnly));
}

ScreenPoint VirtualScreen::DesignToSurface(float x, float y, bool vectorOnly) const
{
    return MapPoint(m_surface, x, y, vectorOnly);
}

ScreenPixel VirtualScreen::DesignToSurfacePixel(float x, float y, bool vectorOnly) const
{
    return ToPixel(DesignToSurface(x, y, vectorOnly));
}

float VirtualScreen::DesignToInches(float length) const
{
    // Design units to surface pixels, then to inches: at scale 0.5 and 320 DPI, 640 units are 320
    // pixels, or 1 inch.
    return m_viewportScaleY * length / float(s3eGetScreenDPI());
}

float VirtualScreen::InchesToDesign(float minimum, float inches) const
{
    // A zero scale has no inverse, so the minimum stands in for the result.
    if (m_viewportScaleY == 0) return minimum;
    return std::max(float(s3eGetScreenDPI()) * inches / m_viewportScaleY, minimum);
}

int32_t DesignHeightForWindow(int32_t designWidth, int32_t windowWidth, int32_t windowHeight)
{
    // designWidth / aspect in integers, so that 16:9 gives exactly 1152 for 2048.
    const int64_t tallest = int64_t(designWidth) * 3 / 4;
    const int64_t flattest = int64_t(designWidth) * 9 / 16;
    if (windowWidth <= 0 || windowHeight <= 0) return int32_t(tallest);
    // Follows the window's shape between 16:9 and 4:3. For a design width of 2048, a 1920x1200
    // window gives 1280, while a square one would give 2048 and is held to 1536.
    const int64_t height = int64_t(designWidth) * windowHeight / windowWidth;
    return int32_t(std::clamp(height, flattest, tallest));
}

DesignSize GetGameDesignSize()
{
    // Without a game or a virtual screen the caller gets DesignSize's own defaults.
    DesignSize size;
    BaseGame* game = GetGame();
    if (VirtualScreen* screen = game ? game->GetVirtualScreen() : nullptr) {
        size.width = float(screen->GetDesignWidth());
        size.height = float(screen->GetDesignHeight());
    }
    return size;
}

}  // namespace Vesk
