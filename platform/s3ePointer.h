#pragma once
// Pointer: mouse position and six button states per frame, button and motion
// callbacks.
#include "platform/s3eTypes.h"

enum s3ePointerButton {
    S3E_POINTER_BUTTON_SELECT = 0,
    S3E_POINTER_BUTTON_RIGHTMOUSE = 1,
    S3E_POINTER_BUTTON_MIDDLEMOUSE = 2,
    S3E_POINTER_BUTTON_MOUSEWHEELUP = 3,
    S3E_POINTER_BUTTON_MOUSEWHEELDOWN = 4,
    S3E_POINTER_BUTTON_MAX = 6,
};
enum s3ePointerCallback { S3E_POINTER_BUTTON_EVENT = 0, S3E_POINTER_MOTION_EVENT = 1, S3E_POINTER_CALLBACK_MAX = 5 };
enum s3ePointerProperty {
    S3E_POINTER_AVAILABLE = 0,
    S3E_POINTER_HIDE_CURSOR = 1,
    S3E_POINTER_TYPE = 2,
    S3E_POINTER_STYLUS_TYPE = 3,
    S3E_POINTER_MULTI_TOUCH_AVAILABLE = 4,
};

struct s3ePointerEvent {
    int32_t m_Button;
    int32_t m_Pressed;
    int32_t m_x;
    int32_t m_y;
    int32_t m_Reserved;
    // When the system saw it (s3eTimerGetMs's clock), 0 when unknown: a
    // press and release a slow frame apart are still as quick as they were.
    uint64_t m_TimeMs;
};
struct s3ePointerMotionEvent {
    int32_t m_x;
    int32_t m_y;
    int32_t m_Reserved;  // -1
};

using s3ePointerCallbackFn = int32_t (*)(void* systemData, void* userData);

int s3ePointerGetState(int button);
int32_t s3ePointerGetX();
int32_t s3ePointerGetY();
int32_t s3ePointerGetInt(int property);
int s3ePointerUpdate();
int s3ePointerRegister(int callbackId, s3ePointerCallbackFn fn, void* userData);
int s3ePointerUnRegister(int callbackId, s3ePointerCallbackFn fn);

// The event pump's entries (s3ePointerOnMotion, s3ePointerOnButton) are
// declared in platform/s3eModules.h.
