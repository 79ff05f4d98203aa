#pragma once
// Keyboard: per-frame key states, key and character callbacks, abstract keys
// mapped by configuration, and key names.
#include "platform/s3eTypes.h"

// Key codes 0..218 of the platform's own set (the common ones).
enum s3eKey {
    s3eKeyEsc = 1, s3eKeyTab = 2, s3eKeyBackspace = 3, s3eKeyEnter = 4, s3eKeyShift = 5, s3eKeyControl = 6,
    s3eKeySpace = 8, s3eKeyLeft = 9, s3eKeyUp = 10, s3eKeyRight = 11, s3eKeyDown = 12,
    s3eKey0 = 13, s3eKeyA = 23, s3eKeyF1 = 49, s3eKeyF10 = 58, s3eKeyNumPad0 = 59,
    s3eKeyNumPadPlus = 69, s3eKeyNumPadMinus = 70, s3eKeyNumPadEnter = 71,
    s3eKeyRSK = 72, s3eKeyLSK = 73, s3eKeyLS = 74, s3eKeyRS = 75, s3eKeyHash = 76, s3eKeyStar = 77,
    s3eKeyOk = 78, s3eKeyCLR = 79, s3eKeyVolUp = 80, s3eKeyVolDown = 81, s3eKeyEnd = 87,
    s3eKeyF11 = 97, s3eKeyF12 = 98, s3eKeyAlt = 99, s3eKeyRightControl = 100, s3eKeyRightAlt = 101,
    s3eKeyRightShift = 102, s3eKeyDelete = 123, s3eKeyHome = 119,
    s3eKeyAbsGameA = 200, s3eKeyAbsGameB = 201, s3eKeyAbsGameC = 202, s3eKeyAbsGameD = 203,
    s3eKeyAbsUp = 204, s3eKeyAbsDown = 205, s3eKeyAbsLeft = 206, s3eKeyAbsRight = 207,
    s3eKeyAbsOk = 208, s3eKeyAbsASK = 209, s3eKeyAbsBSK = 210,
    s3eKeyCount = 219,
};

// State bits of a key (and of a pointer button).
enum { S3E_KEY_STATE_DOWN = 1, S3E_KEY_STATE_PRESSED = 2, S3E_KEY_STATE_RELEASED = 4 };

enum s3eKeyboardCallback { S3E_KEYBOARD_KEY_EVENT = 0, S3E_KEYBOARD_CHAR_EVENT = 1, S3E_KEYBOARD_CALLBACK_MAX = 2 };
enum s3eKeyboardProperty { S3E_KEYBOARD_GET_CHAR = 4, S3E_KEYBOARD_NUMPAD_ORIENTATION = 6 };

struct s3eKeyboardEvent {
    int32_t m_Key;
    int32_t m_Pressed;
};
struct s3eKeyboardCharEvent {
    uint16_t m_Char;
};

using s3eKeyboardCallbackFn = int32_t (*)(void* systemData, void* userData);

int s3eKeyboardGetState(int key);
int s3eKeyboardAnyKey();
int s3eKeyboardUpdate();
int s3eKeyboardClearState(bool releaseHeld);
int s3eKeyboardSetInt(int property, int value);
int s3eKeyboardGetDisplayName(char* buffer, int key, bool terminate);
int s3eKeyboardRegister(int callbackId, s3eKeyboardCallbackFn fn, void* userData);
int s3eKeyboardUnRegister(int callbackId, s3eKeyboardCallbackFn fn);
int s3eKeyboardKeyFromName(const char* name);

// The event pump's entries (s3eKeyboardOnKey, s3eKeyboardOnChar,
// s3eKeyboardReleaseAll) are declared in platform/s3eModules.h.
