// Pointer module: position and button states per frame, mapped through the
// surface rotation.
#include "platform/s3ePointer.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "platform/linux/PointerEventTime.h"
#include "platform/linux/s3eMediaBridge.h"
#include "platform/s3eDebug.h"
#include "platform/s3eKeyboard.h"
#include "platform/s3eModules.h"
#include "platform/s3eSurface.h"

namespace {

// Gathers motion and button events in a live state and publishes it once per s3ePointerUpdate as
// the snapshot that the getters read. The event entries map incoming coordinates through the
// surface rotation, change the live state and queue an event at once, so an event can carry a
// position the getters show only after the next update. Everything shares one static block, zeroed
// at start and stop; while it is not started, the event entries do nothing.
struct PointerState {
    uint8_t live[S3E_POINTER_BUTTON_MAX];
    uint8_t frame[S3E_POINTER_BUTTON_MAX];
    int16_t x, y;
    int32_t lastX, lastY;
    bool updatedOnce;
    bool capTouchArea;
    bool started;
};
PointerState p;

}  // namespace

int s3ePointerInit() {
    std::memset(&p, 0, sizeof p);
    int cap = 0;
    s3eMedia::ConfigGetInt("PointCapTouchArea", cap);
    p.capTouchArea = cap != 0;
    p.started = true;
    s3ePointerTime::Start();
    return 0;
}

void s3ePointerTerminate() {
    if (s3eMedia::QuitRequested()) s3eMedia::UnRegisterDevice(S3E_DEVICE_POINTER);
    s3ePointerTime::Stop();
    std::memset(&p, 0, sizeof p);
}

int s3ePointerGetState(int button) {
    if (!p.started) return 0;
    // Valid buttons are 0 to 5. Another value returns 5, so check the range before testing the
    // result as state bits.
    if (button < 0 || button >= S3E_POINTER_BUTTON_MAX) return 5;
    return p.frame[button];
}

int32_t s3ePointerGetX() {
    if (!p.started) {
        s3eMedia::SetError(S3E_DEVICE_POINTER, 5, 1);
        return 0;
    }
    return p.lastX;
}

int32_t s3ePointerGetY() {
    if (!p.started) {
        s3eMedia::SetError(S3E_DEVICE_POINTER, 5, 1);
        return 0;
    }
    return p.lastY;
}

int32_t s3ePointerGetInt(int property) {
    switch (property) {
        case 0: return p.started ? 1 : 0;
        case 1: return SDL_ShowCursor(-1) == SDL_DISABLE ? 1 : 0;
        case 2: case 3: case 4: return 0;
    }
    s3eMedia::SetError(S3E_DEVICE_POINTER, 1, 1);
    if (property == 15 || property == 16) return -1;
    if (property == 13) return 0;
    return -1;
}

int s3ePointerUpdate() {
    if (!p.started) return 1;
    p.lastX = p.x;
    p.lastY = p.y;
    p.updatedOnce = true;
    std::memcpy(p.frame, p.live, sizeof p.live);
    // Edges last one frame: a new press makes live 3, the frame copies 3, and live drops to 1 for
    // the next frame. Masking before the copy would lose the edge.
    for (auto& b : p.live) b &= S3E_KEY_STATE_DOWN;
    return 0;
}

int s3ePointerRegister(int callbackId, s3ePointerCallbackFn fn, void* userData) {
    return s3eMedia::Register(S3E_DEVICE_POINTER, S3E_POINTER_CALLBACK_MAX, callbackId, (void*)fn, userData);
}

int s3ePointerUnRegister(int callbackId, s3ePointerCallbackFn fn) {
    return s3eMedia::UnRegister(S3E_DEVICE_POINTER, S3E_POINTER_CALLBACK_MAX, callbackId, (void*)fn);
}

void s3ePointerOnMotion(int32_t x, int32_t y) {
    if (!p.started) return;
    int W = s3eSurfaceGetInt(S3E_SURFACE_DEVICE_WIDTH), H = s3eSurfaceGetInt(S3E_SURFACE_DEVICE_HEIGHT);
    if (p.capTouchArea) {
        if (x > W - 1) x = W - 1;
        if (y > H - 1) y = H - 1;
    }
    int orientation = s3eSurfaceGetInt(S3E_SURFACE_DEVICE_ORIENTATION);
    int blit = s3eSurfaceGetInt(S3E_SURFACE_BLIT_DIRECTION);
    // Blit direction 4 uses the orientation itself, so r becomes 0 and the point is not turned.
    int effective = blit == 4 ? orientation : s3eSurfaceRotationInEffect();
    // The second modulo keeps negative differences in 0..3: 0 - 3 gives -3, then 1.
    int r = ((effective - orientation) % 4 + 4) % 4;
    int nx = x, ny = y;
    // With W 800, a quarter turn takes (10, 20) to (20, 789).
    if (r == 1) { nx = y; ny = W - 1 - x; }
    else if (r == 2) { nx = W - 1 - x; ny = H - 1 - y; }
    else if (r == 3) { nx = H - 1 - y; ny = x; }
    if (nx < 0) nx = 0;
    if (ny < 0) ny = 0;
    if (nx == p.x && ny == p.y) return;
    p.x = int16_t(nx);
    p.y = int16_t(ny);
    // Before the first update the getters follow motion directly instead of reporting 0, 0.
    if (!p.updatedOnce) {
        p.lastX = p.x;
        p.lastY = p.y;
    }
    s3ePointerMotionEvent ev{p.x, p.y, -1};
    s3eMedia::Enqueue(S3E_DEVICE_POINTER, S3E_POINTER_MOTION_EVENT, &ev, sizeof ev);
}

void s3ePointerOnButton(int32_t button, bool pressed, int32_t x, int32_t y, uint64_t timeMs) {
    if (!p.started) return;
    if (button >= S3E_POINTER_BUTTON_MAX || button < 0) {
        S3E_ASSERT_X("S3E", false, "button < S3E_POINTER_BUTTON_MAX", 0, "invalid button: %d", button);
        return;  // no state entry for it
    }
    // A coordinate of -1 means no position, so the last one is kept. Otherwise motion goes first,
    // so the button event carries the mapped point.
    if (x != -1 && y != -1) s3ePointerOnMotion(x, y);
    uint8_t& st = p.live[button];
    bool wheel = button == S3E_POINTER_BUTTON_MOUSEWHEELUP || button == S3E_POINTER_BUTTON_MOUSEWHEELDOWN;
    if (pressed) {
        // A repeated press of a held button is dropped, but wheel steps count even without a
        // release between them.
        if ((st & S3E_KEY_STATE_DOWN) && !wheel) return;
        st |= S3E_KEY_STATE_DOWN | S3E_KEY_STATE_PRESSED;
    } else {
        // PRESSED is kept, so a click that starts and ends between two updates still shows as 6 in
        // the frame.
        st = uint8_t((st & ~S3E_KEY_STATE_DOWN) | S3E_KEY_STATE_RELEASED);
    }
    s3ePointerEvent ev{button, pressed ? 1 : 0, p.x, p.y, 0, timeMs};
    s3eMedia::Enqueue(S3E_DEVICE_POINTER, S3E_POINTER_BUTTON_EVENT, &ev, sizeof ev);
}

// The pump translates mouse events itself and calls the entries above.
void s3ePointerOnSDLEvent(const SDL_Event&) {}
