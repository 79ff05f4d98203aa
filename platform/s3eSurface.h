#pragma once
// The output surface and the program's single window. All drawing goes
// through the render device; there is no pixel buffer, so the pixel-level
// calls answer with nothing.
#include "platform/s3eTypes.h"

struct SDL_Window;

enum s3eSurfaceProperty {
    S3E_SURFACE_WIDTH = 0,
    S3E_SURFACE_HEIGHT = 1,
    S3E_SURFACE_PITCH = 2,
    S3E_SURFACE_PIXEL_TYPE = 3,
    S3E_SURFACE_DEVICE_WIDTH = 4,
    S3E_SURFACE_DEVICE_HEIGHT = 5,
    S3E_SURFACE_DEVICE_PIXEL_TYPE = 6,
    S3E_SURFACE_DEVICE_PITCH = 7,
    S3E_SURFACE_BLIT_DIRECTION = 8,
    S3E_SURFACE_DEVICE_BLIT_DIRECTION = 9,
    S3E_SURFACE_NUM_BUFFERS = 10,
    S3E_SURFACE_DEVICE_ORIENTATION = 11,
    S3E_SURFACE_DEVICE_WIDTH_QUANTISED = 12,
    S3E_SURFACE_DEVICE_HEIGHT_QUANTISED = 13,
    S3E_SURFACE_DEVICE_ORIENTATION_LOCK = 14,
    S3E_SURFACE_NATIVE_ORIENTATION = 15,
    S3E_SURFACE_DISPLAY_WIDTH = 16,
    S3E_SURFACE_DISPLAY_HEIGHT = 17,
};

// Callback id of the change notice on S3E_DEVICE_SURFACE; its data is
// s3eSurfaceOrientation.
constexpr int S3E_SURFACE_CALLBACK_SCREENSIZE = 1;

struct s3eSurfaceOrientation {
    int32_t m_OrientationChanged;  // 0 when only the device size changed
    int32_t m_Width;
    int32_t m_Height;
    int32_t m_DeviceBlitDirection;  // device orientation
    int32_t m_Pitch;
};

struct s3eSurfaceDisplayMode {
    int32_t m_Width;
    int32_t m_Height;
    int32_t m_BitsPerPixel;
    int32_t m_RefreshRate;
    int32_t m_Reserved;
};

int32_t s3eSurfaceGetInt(int property);
int s3eSurfaceSetInt(int property, int32_t value);
void* s3eSurfacePtr();
uint32_t s3eSurfaceConvertRGB(int r, int g, int b);
void s3eSurfaceInvalidate(int x, int y, int w, int h);
void s3eSurfaceShow();
uint32_t s3eSurfaceFrame();
SDL_Window* s3eSurfaceGetWindow();
bool s3eSurfaceIsFullScreen();
int s3eSurfaceGetDisplayModes(s3eSurfaceDisplayMode* modes, int* count);
int s3eSurfaceSetDisplayMode(const s3eSurfaceDisplayMode* mode);
// Sizes the window to width x height pixels at the next yield (its windowed
// size while in full screen). 1 when the surface is not started or a size is
// not positive.
int s3eSurfaceSetWindowSize(int32_t width, int32_t height);
// The device module's entries (resize, pending changes, dirty marking,
// settings) are declared in platform/s3eModules.h.
// Quarter turns between device and surface (pointer mapping).
int s3eSurfaceRotationInEffect();
// The render back end in use (numbering of s3eRender::RendererType).
int s3eSurfaceGetRendererType();
