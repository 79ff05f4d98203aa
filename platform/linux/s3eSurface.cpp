// Surface and window over SDL2, rendering through the render device.
#include "platform/s3eSurface.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <string>

#include "platform/linux/RenderDevice.h"
#include "platform/linux/WindowFit.h"
#include "platform/linux/s3eMediaBridge.h"
#include "platform/s3eDebug.h"
#include "platform/s3eModules.h"

namespace {

// What the program is told about the surface, together with changes still waiting. Setters and
// window events write the pending fields; s3eSurfaceApplyPending carries them over and rebuilds
// the window to match.
struct SurfaceState {
    int rendererType;
    bool changePending;
    int pendingOrientation;
    // A pendingWidth of 0 means that no size is waiting.
    int pendingWidth, pendingHeight, pendingPitch;
    bool fullScreenChangePending, pendingFullScreen;
    // The rotation is fixed at start-up, while deviceOrientation can be replaced by a pending one;
    // the code that queues a size or mode change keeps the two in step.
    int rotation;
    int deviceOrientation;
    int blitDirection;
    int surfaceWidth, surfaceHeight;
    int deviceWidth, deviceHeight, devicePitch, devicePixelType;
    // The area changed since the last show, with exclusive right and bottom edges; dirtyX0 of -1
    // marks it as empty.
    int dirtyX0, dirtyY0, dirtyX1, dirtyY1;
    int fixedOrientation;
    bool fullScreen;
};

// What is known about the window itself, apart from the sizes reported to the program. It is reset
// as a whole at start and at termination.
struct WindowRecord {
    SDL_Window* window = nullptr;
    // The size wanted outside full screen; resize events in full screen do not overwrite it.
    int windowedWidth = 800, windowedHeight = 600;
    // The mode last asked for, which answers s3eSurfaceIsFullScreen until the switch has been
    // made.
    bool videoFullScreen = false;
    int desktopWidth = 0, desktopHeight = 0;
    // Counts the calls of WindowSetup, which treats the first two specially.
    int setups = 0;
};

SurfaceState s;
WindowRecord w;
bool g_started = false;
// Set when this code started SDL's video subsystem itself; one started elsewhere is left running.
bool g_videoStarted = false;

// Must stay in ascending order, since Quantise takes the first entry that is large enough.
const int kQuantise[] = {128,  176,  208,  220,  240,  288,  320,  352,  416,  480,  512,  540,  600,  640,
                         768,  800,  960,  1024, 1152, 1280, 1366, 1400, 1440, 1536, 1600, 1680, 1920, 2048,
                         2160, 2400, 2560, 2732, 3072, 3200, 3840, 4096, 4320, 4800, 5120, 6400, 7680};

// Rounds up to the next listed size: 800 stays 800 and 801 becomes 960. Above 7680 it asserts and
// answers the value unchanged.
int Quantise(int v) {
    for (int q : kQuantise)
        if (q >= v) return q;
    S3E_ASSERT_X("S3E", false, "false", 108, "Surface size %d is too large to quantise", v);
    return v;
}

// The position in the name list is the result, so "Landscape" gives 2. Names match in any case,
// and the digits 0 to 2 may stand in for the first three. A missing setting gives 0 quietly, an
// unknown text asserts first.
int ParseFixRot() {
    std::string v;
    if (!s3eMedia::ConfigGetString("DispFixRot", v)) return 0;
    const char* names[] = {"Free", "Portrait", "Landscape", "FixedPortrait", "FixedLandscape"};
    for (int i = 0; i < 5; ++i)
        if (strcasecmp(v.c_str(), names[i]) == 0) return i;
    if (v == "0" || v == "1" || v == "2") return v[0] - '0';
    S3E_ASSERT_X("S3E", false, "false", 0, "unknown screen orientation: %s", v.c_str());
    return 0;
}

// Names must match exactly, including case; a missing or unknown one gives 2. The result holds
// until the window is created, when WindowSetup replaces it with the OpenGL type.
int ChooseRendererType() {
    std::string v;
    int type = 0;
    if (s3eMedia::ConfigGetString("RendererType", v)) {
        struct {
            const char* name;
            int type;
        } const table[] = {{"OpenGL", 8}, {"OpenGLES", 7}, {"Direct3D9", 1}, {"Direct3D11", 2},
                           {"Direct3D12", 3}, {"GNM", 4},    {"Metal", 5},     {"Vulkan", 9}};
        for (auto& e : table)
            if (v == e.name) type = e.type;
        if (type == 1 || type == 3)
            S3E_ASSERT_X("SURFACE", false, "false", 0, "%s renderer is not supported (s3eSurface_sdl)", v.c_str());
    }
    return type ? type : 2;
}

// The window size serves as the default and the full-screen keys override it, width and height
// separately. Both must end up nonzero: with WinFullScreenWidth alone the height stays 0 and the
// desktop size is used.
void FullScreenSize(int& width, int& height) {
    int fw = 0, fh = 0, ww = 0, wh = 0;
    bool hasW = s3eMedia::ConfigGetInt("WinWidth", ww), hasH = s3eMedia::ConfigGetInt("WinHeight", wh);
    if (hasW) fw = ww;
    if (hasH) fh = wh;
    s3eMedia::ConfigGetInt("WinFullScreenWidth", fw);
    s3eMedia::ConfigGetInt("WinFullScreenHeight", fh);
    if (fw && fh) {
        width = fw;
        height = fh;
    } else {
        width = w.desktopWidth;
        height = w.desktopHeight;
    }
}

// The display the window is on (the first before it exists).
int DisplayOf() {
    const int index = w.window ? SDL_GetWindowDisplayIndex(w.window) : 0;
    // SDL answers a negative index on failure; the first display then stands in.
    return index < 0 ? 0 : index;
}

// Where a window may lie on its display: the usable bounds (without panels
// and docks), the whole display when those are unknown.
SDL_Rect UsableArea() {
    SDL_Rect area{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(DisplayOf(), &area) != 0 || area.w <= 0 || area.h <= 0)
        SDL_GetDisplayBounds(DisplayOf(), &area);
    return area;
}

// Where a window of that size stands centred in the area.
SDL_Point CentredIn(const SDL_Rect& area, int width, int height) {
    // With an unknown area the position is left to SDL.
    if (area.w <= 0 || area.h <= 0) return {int(SDL_WINDOWPOS_UNDEFINED), int(SDL_WINDOWPOS_UNDEFINED)};
    // An area at (0, 30) of 1920 by 1050 puts an 800 by 600 window at (560, 255). The floor of 0
    // keeps a window larger than the area at its top left corner instead of above or left of it.
    return {area.x + std::max(0, (area.w - width) / 2), area.y + std::max(0, (area.h - height) / 2)};
}

// A windowed size that the screen shows whole: larger than the usable area
// (less the window manager's frame, once it is known), it shrinks keeping
// its shape, and the program lays out for the smaller window as after a
// resize.
void FitWindowed(int& width, int& height) {
    const SDL_Rect area = UsableArea();
    int top = 0, left = 0, bottom = 0, right = 0;
    // Before the window exists, or when the desktop does not tell, the frame counts as having no
    // thickness.
    if (!w.window || SDL_GetWindowBordersSize(w.window, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    const s3eWindowFit::Size fit =
        s3eWindowFit::FitInside({width, height}, {area.w - left - right, area.h - top - bottom});
    width = fit.width;
    height = fit.height;
}

// A window that grows where it stands may reach past the screen's edge (it
// was placed for its first size, e.g. when a saved size follows the
// configured one at start): it moves back inside, centred.
void KeepOnScreen(int width, int height) {
    const SDL_Rect area = UsableArea();
    if (!w.window || area.w <= 0 || area.h <= 0) return;
    int x = 0, y = 0;
    SDL_GetWindowPosition(w.window, &x, &y);
    // A window that already lies wholly inside stays where the user put it.
    if (x >= area.x && y >= area.y && x + width <= area.x + area.w && y + height <= area.y + area.h) return;
    const SDL_Point at = CentredIn(area, width, height);
    SDL_SetWindowPosition(w.window, at.x, at.y);
}

// Creates the window and the render device on the first call and adapts the window on later ones.
// s3eSurfaceInit calls it without an explicit size, s3eSurfaceApplyPending with the size now due.
// The size finally used is left in the surface state, which callers must read back because fitting
// may have shrunk it.
bool WindowSetup(bool explicitSize, int width, int height, bool fullScreen) {
    ++w.setups;
    // The desktop's size is taken before this window can go full screen, and kept for
    // FullScreenSize.
    if (w.setups == 1) {
        SDL_DisplayMode dm;
        if (SDL_GetCurrentDisplayMode(0, &dm) == 0) {
            w.desktopWidth = dm.w;
            w.desktopHeight = dm.h;
        }
    }
    int sw = explicitSize ? width : w.windowedWidth;
    int sh = explicitSize ? height : w.windowedHeight;
    if (w.setups > 1 && fullScreen && (!explicitSize || w.setups == 2)) FullScreenSize(sw, sh);
    // Full screen covers panels and has no frame, so only a windowed size is fitted.
    if (!fullScreen) FitWindowed(sw, sh);
    s.devicePixelType = 0x422;
    s.deviceWidth = sw;
    s.deviceHeight = sh;

    if (w.window) {
        SDL_SetWindowFullscreen(w.window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        // The size is set after full screen has been left; it concerns the windowed state. Only
        // then can the position be checked against the new size.
        if (!fullScreen) {
            SDL_SetWindowSize(w.window, sw, sh);
            KeepOnScreen(sw, sh);
        }
        s.surfaceWidth = s.deviceWidth = sw;
        s.surfaceHeight = s.deviceHeight = sh;
    } else {
        int resizable = 1;
        s3eMedia::ConfigGetInt("WinResizable", resizable);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
        if (resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetHint("SDL_VIDEO_HIGHDPI_DISABLED", "0");
        // Centred in the usable area: centred on the whole display, a window
        // as tall as that area would reach under a panel.
        const SDL_Point at = CentredIn(UsableArea(), sw, sh);
        // The title the desktop shows in its task list and on the frame.
        std::string title = "civcards";
        s3eMedia::ConfigGetString("WinTitle", title);
        w.window = SDL_CreateWindow(title.c_str(), at.x, at.y, sw, sh, flags);
        if (!w.window) {
            s3eMedia::FatalError("Window creation failed.");
            return false;
        }
        int cw = sw, ch = sh;
        // On a high-density display the drawable has more pixels than the window has units: an 800
        // by 600 window at scale 2 gives 1600 by 1200. The device size takes the pixels, the
        // surface size keeps the window's units.
        SDL_GL_GetDrawableSize(w.window, &cw, &ch);
        s.deviceWidth = cw;
        s.deviceHeight = ch;
        // The size is stored as pending although changePending is cleared below. It waits until
        // s3eSurfaceApplyPending runs for another reason, such as a switch to full screen, and is
        // taken up then.
        s.surfaceWidth = s.pendingWidth = sw;
        s.surfaceHeight = s.pendingHeight = sh;
        s.changePending = false;

        // No DirectX here: every back end request is served by OpenGL.
        s.rendererType = int(s3eRender::RendererType::OpenGL);
        s3eRender::InitDesc desc;
        desc.type = s3eRender::RendererType(s.rendererType);
        desc.window = w.window;
        desc.width = sw;
        desc.height = sh;
        if (!s3eRender::Init(desc)) {
            s3eMedia::FatalError("Could not initialize bgfx.");
            // The window is given up with the failed device, and the null pointer makes a later
            // setup create a new one.
            SDL_DestroyWindow(w.window);
            w.window = nullptr;
            return false;
        }
        s3eRender::SetViewClear(0, s3eRender::ClearColor | s3eRender::ClearDepth, 0x0E44C9D2, 1.0f, 0);
    }
    // Both paths end here, so the render device's output follows the window's new size.
    s3eRender::Reset(sw, sh, 0);
    return true;
}

}  // namespace

// Loads the configured size so that s3eSurfaceGetConfigSize can answer before the surface is
// started. Once it runs, the remembered size follows the window and must not be put back.
void s3eSurfaceReadSettings() {
    if (g_started) return;
    int ww = 800, wh = 600;
    s3eMedia::ConfigGetInt("WinWidth", ww);
    s3eMedia::ConfigGetInt("WinHeight", wh);
    w.windowedWidth = ww;
    w.windowedHeight = wh;
}

// Answers 0 on success and also when already started, 1 on failure. Settings and orientation are
// worked out before the window is made, and g_started is set last, so a failed start can be tried
// again.
int s3eSurfaceInit() {
    if (g_started) return 0;
    w = WindowRecord{};
    int ww = 800, wh = 600;
    bool hasW = s3eMedia::ConfigGetInt("WinWidth", ww), hasH = s3eMedia::ConfigGetInt("WinHeight", wh);
    w.windowedWidth = ww;
    w.windowedHeight = wh;

    s = SurfaceState{};
    s.dirtyX0 = s.dirtyY0 = s.dirtyX1 = s.dirtyY1 = -1;
    s.fixedOrientation = ParseFixRot();
    // Without both settings the device size stays 0 by 0 here, neither comparison below holds, and
    // the orientation remains 0.
    if (hasW && hasH) {
        s.deviceWidth = ww;
        s.deviceHeight = wh;
    }
    s.changePending = true;
    s.pendingWidth = ww;
    s.pendingHeight = wh;
    s.pendingPitch = 4 * ww;
    s.rendererType = ChooseRendererType();
    s3eDebugSetInt(4, std::max(1, s.surfaceWidth / 320));

    // A configured 1024 by 768 gives orientation 3 unless the fixed orientation is 2, in which
    // case it stays 0. A configured 600 by 800 gives 1 with fixed orientation 2, otherwise 0.
    if (s.deviceHeight > s.deviceWidth && s.fixedOrientation == 2)
        s.deviceOrientation = 1;
    else if (s.deviceWidth > s.deviceHeight && s.fixedOrientation != 2)
        s.deviceOrientation = 3;

    // The configured size has served its purpose for the orientation. WindowSetup overwrites this
    // width and height; the pitch stays until a pending size is applied.
    s.deviceWidth = 800;
    s.deviceHeight = 600;
    s.devicePitch = 2400;
    SDL_SetHint("SDL_IOS_ORIENTATIONS", (s.fixedOrientation == 2 || s.fixedOrientation == 4)
                                            ? "LandscapeLeft LandscapeRight"
                                            : "Portrait PortraitUpsideDown");
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
        g_videoStarted = true;
    }
    // Sets the character type category alone, so number formatting is not affected.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    if (!WindowSetup(false, 0, 0, false) || !w.window) {
        s3eMedia::FatalError("failed to set video mode");
        // Undoes the start of the video subsystem if it was made above.
        if (g_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        g_videoStarted = false;
        return 1;
    }
    s.blitDirection = 0;
    s.rotation = s.deviceOrientation % 4;
    s.pendingOrientation = s.deviceOrientation;
    s.dirtyX0 = s.dirtyY0 = s.dirtyX1 = s.dirtyY1 = -1;
    // Repeated because the surface width was still 0 at the first call, which gave 1. Now a width
    // of 1280 gives 4, and anything below 640 gives 1.
    s3eDebugSetInt(4, std::max(1, s.surfaceWidth / 320));
    g_started = true;
    return 0;
}

void s3eSurfaceTerminate() {
    if (!g_started) return;
    // The render device goes first, since it draws into the window destroyed next.
    s3eRender::Shutdown();
    if (w.window) SDL_DestroyWindow(w.window);
    w = WindowRecord{};
    s = SurfaceState{};
    if (g_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    g_videoStarted = false;
    g_started = false;
}

// Surface sizes are in window units and device sizes may be in pixels, so the two can differ after
// start on a high-density display. 12 and 13 round the device size up, for example 1000 to 1024.
// An unknown property records an error and answers -1.
int32_t s3eSurfaceGetInt(int property) {
    switch (property) {
        case 0: case 16: return s.surfaceWidth;
        case 1: case 17: return s.surfaceHeight;
        case 2: case 3: return 0;
        case 4: return s.deviceWidth;
        case 5: return s.deviceHeight;
        case 6: return s.devicePixelType;
        case 7: return s.devicePitch;
        case 8: return s.blitDirection;
        case 9: case 15: return 0;
        case 10: return 1;
        case 11: return s.deviceOrientation;
        case 12: return Quantise(s.deviceWidth);
        case 13: return Quantise(s.deviceHeight);
        case 14: return s.fixedOrientation;
        default:
            s3eMedia::SetError(S3E_DEVICE_SURFACE, 1, 1);
            return -1;
    }
}

// No property can be set, so the answer is 1 throughout. A lock value from 0 to 4 leaves no error
// record; other values and properties do.
int s3eSurfaceSetInt(int property, int32_t value) {
    if (property == S3E_SURFACE_DEVICE_ORIENTATION_LOCK) {
        if (value >= 0 && value <= 4) return 1;  // orientation lock is not supported here
        S3E_ASSERT_X("S3E", false,
                     "(lock >= S3E_SURFACE_ORIENTATION_LOCK_MIN) && (lock <= S3E_SURFACE_ORIENTATION_LOCK_MAX)", 0,
                     "Invalid s3eSurfaceOrientationLock parameter = %d", value);
    }
    s3eMedia::SetError(S3E_DEVICE_SURFACE, 1, 1);
    return 1;
}

void* s3eSurfacePtr() { return nullptr; }

uint32_t s3eSurfaceConvertRGB(int r, int g, int b) {
    int type = 0;  // no pixel buffer: the surface pixel type stays 0
    if (!type) return 0;
    if (type & 0x800) std::swap(r, b);
    switch (type & 0xf) {
        case 1: return ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4);
        case 2: return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
        case 3: return 0x8000 | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
        case 4: return ((r >> 2) << 12) | ((g >> 2) << 6) | (b >> 2);
        case 5: return 0xff000000u | (r << 16) | (g << 8) | b;
        case 6: return ((r >> 3) << 11) | ((g >> 3) << 6) | ((b >> 3) << 1);
        case 7: return (uint32_t(r) << 24) | (g << 16) | (b << 8) | 0xff;
    }
    return 0;
}

// Grows the dirty rectangle to enclose the new one. On an 800 by 600 surface, (700, 500) sized 200
// by 200 is cut to 700..800 and 500..600; adding (10, 10) sized 50 by 50 gives 10..800 and
// 10..600.
void s3eSurfaceInvalidate(int x, int y, int width, int height) {
    if (s.dirtyX0 == -1) {
        s.dirtyX0 = x;
        s.dirtyY0 = y;
        s.dirtyX1 = x + width;
        s.dirtyY1 = y + height;
    } else {
        s.dirtyX0 = std::min(s.dirtyX0, x);
        s.dirtyY0 = std::min(s.dirtyY0, y);
        s.dirtyX1 = std::max(s.dirtyX1, x + width);
        s.dirtyY1 = std::max(s.dirtyY1, y + height);
    }
    // Keeps the rectangle on the surface. It also turns a left edge of -1 into 0, which would
    // otherwise read as the mark for empty.
    s.dirtyX0 = std::clamp(s.dirtyX0, 0, s.surfaceWidth);
    s.dirtyX1 = std::clamp(s.dirtyX1, 0, s.surfaceWidth);
    s.dirtyY0 = std::clamp(s.dirtyY0, 0, s.surfaceHeight);
    s.dirtyY1 = std::clamp(s.dirtyY1, 0, s.surfaceHeight);
    // A negative width or height puts the edges in reverse order; the swap restores it.
    if (s.dirtyX0 > s.dirtyX1) std::swap(s.dirtyX0, s.dirtyX1);
    if (s.dirtyY0 > s.dirtyY1) std::swap(s.dirtyY0, s.dirtyY1);
}

// Carries out what setters and window events have queued, in one rebuild of the window, then tells
// the program. Several requests between two calls therefore merge, the last size winning.
void s3eSurfaceApplyPending() {
    if (!g_started) return;
    if (!s.changePending && !s.fullScreenChangePending) return;
    // Cleared before the work, so that a size asked for by the screen-size handler called below
    // stays pending for the next call.
    s.changePending = false;
    bool resize = false;
    if (s.pendingWidth) {
        s.deviceWidth = s.pendingWidth;
        s.deviceHeight = s.pendingHeight;
        s.devicePitch = s.pendingPitch;
        s.pendingWidth = s.pendingHeight = 0;
        resize = true;
    }
    if (s.pendingOrientation != s.deviceOrientation) {
        s.deviceOrientation = s.pendingOrientation;
        // When size and orientation change together, the program is told of the orientation.
        resize = false;
    }
    if (s.fullScreenChangePending) {
        s.fullScreen = s.pendingFullScreen;
        s.fullScreenChangePending = false;
    }
    WindowSetup(true, s.deviceWidth, s.deviceHeight, s.fullScreen);
    // Built after WindowSetup so that it carries the size really used. The first field is 0 for a
    // change of size alone, and 1 for a new orientation or a switch of mode without a pending
    // size.
    s3eSurfaceOrientation data{resize ? 0 : 1, s.surfaceWidth, s.surfaceHeight, s.deviceOrientation, 0};
    s3eMedia::Send(S3E_DEVICE_SURFACE, S3E_SURFACE_CALLBACK_SCREENSIZE, &data, sizeof data);
}

// Changes take effect here, between pictures, and the dirty rectangle starts empty again.
void s3eSurfaceShow() {
    s3eSurfaceApplyPending();
    s.dirtyX0 = s.dirtyY0 = s.dirtyX1 = s.dirtyY1 = -1;
}

uint32_t s3eSurfaceFrame() { return s3eRender::Frame(); }

SDL_Window* s3eSurfaceGetWindow() { return w.window; }

bool s3eSurfaceIsFullScreen() {
    // The window's own mode once a switch asked for has been made: the
    // desktop may have refused it or changed it since.
    if (!w.window || s.fullScreenChangePending) return w.videoFullScreen;
    // The desktop variant of full screen contains this bit too, so both kinds are recognised.
    return (SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN) != 0;
}

int s3eSurfaceGetRendererType() { return s.rendererType; }

int s3eSurfaceRotationInEffect() { return s.rotation; }

// Meant to be called twice: with null modes it stores the number needed in count and answers 1,
// then with an array that large it fills it and answers 0. If 20 modes exist and count says 10,
// nothing is written but the 20.
int s3eSurfaceGetDisplayModes(s3eSurfaceDisplayMode* modes, int* count) {
    int n = SDL_GetNumDisplayModes(0);
    if (n < 1) return 1;
    if (!modes || !count || *count < n) {
        if (count) *count = n;
        return 1;
    }
    for (int i = 0; i < n; ++i) {
        SDL_DisplayMode dm;
        if (SDL_GetDisplayMode(0, i, &dm) != 0) return 1;
        // SDL keeps the bits per pixel in the second byte of its format number, so a format ending
        // in 0x1804 gives 24.
        modes[i] = {dm.w, dm.h, int((dm.format >> 8) & 0xff), dm.refresh_rate, 0};
    }
    *count = n;
    return 0;
}

// A mode asks for full screen, null for the window. The switch is only recorded here;
// s3eSurfaceApplyPending makes it.
int s3eSurfaceSetDisplayMode(const s3eSurfaceDisplayMode* mode) {
    if (mode) {
        bool found = false;
        int n = SDL_GetNumDisplayModes(0);
        for (int i = 0; i < n && !found; ++i) {
            SDL_DisplayMode dm;
            if (SDL_GetDisplayMode(0, i, &dm) != 0) continue;
            // The full screen takes the desktop's own mode: its refresh rate
            // (0 on a virtual display, 144 on some monitors) is no reason to refuse.
            found = dm.w == mode->m_Width && dm.h == mode->m_Height;
        }
        if (!found) return 1;
    }
    if (!w.window) return 1;
    // Queued even when the mode stays as it is, so each accepted request is answered by an event.
    s3eMedia::Enqueue(S3E_DEVICE_VIDEO, mode ? 0 : 1, nullptr, 0);
    bool want = mode != nullptr;
    if (want != s.fullScreen) {
        s.fullScreen = want;
        s.pendingFullScreen = want;
        s.fullScreenChangePending = true;
        // A switch alone keeps the orientation: a stale pending one would
        // turn the pointer's mapping against the picture.
        s.pendingOrientation = s.deviceOrientation;
    }
    w.videoFullScreen = want;
    return 0;
}

// Remembers the size and queues it where it can apply. A request made in full screen also answers
// 0, with the size just remembered. Sizes of zero or less are refused with 1.
int s3eSurfaceSetWindowSize(int32_t width, int32_t height) {
    if (!g_started || !w.window || width <= 0 || height <= 0) return 1;
    w.windowedWidth = width;
    w.windowedHeight = height;
    // Leaving full screen is pending too: the size applies with it.
    bool fullScreenAfter = s.fullScreenChangePending ? s.pendingFullScreen : s.fullScreen;
    // The same size is skipped unless a switch is waiting: the window may then still have its
    // full-screen size.
    if (fullScreenAfter || (width == s.deviceWidth && height == s.deviceHeight && !s.fullScreenChangePending))
        return 0;
    s.changePending = true;
    s.pendingWidth = width;
    s.pendingHeight = height;
    // Four bytes for each pixel of a row, so a width of 1024 gives 4096.
    s.pendingPitch = 4 * width;
    s.pendingOrientation = s.deviceOrientation;
    return 0;
}

void s3eSurfaceOnWindowResized(int32_t width, int32_t height) {
    if (!g_started) return;
    if (s.fullScreen) {
        // the full-screen size is recomputed from the settings on each switch
    } else {
        w.windowedWidth = width;
        w.windowedHeight = height;
    }
    // The event that follows a size set by WindowSetup brings the numbers already recorded and
    // ends here, instead of starting another rebuild.
    if (width == s.deviceWidth && height == s.deviceHeight) return;
    s.changePending = true;
    s.pendingWidth = width;
    s.pendingHeight = height;
    s.pendingPitch = s.devicePitch;
    // A resize keeps the orientation the start-up fit chose: dropping back to
    // 0 would leave the rotation in effect behind and turn pointer input.
    s.pendingOrientation = s.deviceOrientation;
}

void s3eSurfaceOnSDLEvent(const SDL_Event& e) {
    if (e.type != SDL_WINDOWEVENT) return;
    // SDL can send both events for one change; the second just stores the same pending size again.
    if (e.window.event == SDL_WINDOWEVENT_RESIZED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        s3eSurfaceOnWindowResized(e.window.data1, e.window.data2);
}

void s3eSurfaceMarkDirty() {
    if (!g_started) return;
    s.dirtyX0 = 0;
    s.dirtyY0 = 0;
    s.dirtyX1 = s.surfaceWidth;
    s.dirtyY1 = s.surfaceHeight;
}

// Before the start the answer comes from the remembered windowed size, afterwards from the
// surface. Null pointers are skipped. A surface of 1000 by 700 gives 1024 and 768 as the rounded
// pair.
void s3eSurfaceGetConfigSize(int32_t* width, int32_t* height, int32_t* widthQ, int32_t* heightQ) {
    int sw = g_started ? s.surfaceWidth : w.windowedWidth;
    int sh = g_started ? s.surfaceHeight : w.windowedHeight;
    if (width) *width = sw;
    if (height) *height = sh;
    if (widthQ) *widthQ = Quantise(sw);
    if (heightQ) *heightQ = Quantise(sh);
}

void s3eSurfaceSetWindowed() {
    // The desktop flag consists of two bits, one shared with ordinary full screen, so the
    // comparison needs the whole mask.
    if (w.window && (SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP)
        SDL_SetWindowFullscreen(w.window, 0);
}

int32_t s3eSurfaceGetBlitDirection() { return s.blitDirection; }
