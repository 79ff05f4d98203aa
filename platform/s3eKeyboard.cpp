// Keyboard module: live and per-frame key states, key and character events,
// abstract keys mapped onto real keys by configuration.
#include "platform/s3eKeyboard.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/linux/s3eMediaBridge.h"
#include "platform/s3eDebug.h"
#include "platform/s3eModules.h"

namespace {

constexpr int kKeys = s3eKeyCount;
// The eleven abstract keys take one slot each at start, which leaves five for additional numbered
// settings.
constexpr int kSlots = 16;

// Key events change live, while the query functions read frame, the copy taken by
// s3eKeyboardUpdate, so answers stay the same between two updates. absKey and realKey are parallel
// arrays: slot i maps one abstract key to one real key, and an abstract key may own several slots.
struct KeyboardState {
    uint8_t live[kKeys];
    uint8_t frame[kKeys];
    int absKey[kSlots];
    int realKey[kSlots];
    bool charEnabled;
    bool started;
};
KeyboardState k;

struct AbsDefault {
    const char* key;
    int def;
};
// The position sets the abstract key: entry i belongs to key 200 + i, so KeyAbsUp at index 4 is
// key 204. Reordering would renumber the keys, and s3eKeyboardInit also treats entries 9 and 10
// specially. def is the real key used when the setting is absent.
const AbsDefault kAbs[11] = {{"KeyAbsGameA", 18}, {"KeyAbsGameB", 19}, {"KeyAbsGameC", 21}, {"KeyAbsGameD", 22},
                             {"KeyAbsUp", 10},    {"KeyAbsDown", 12},  {"KeyAbsLeft", 9},   {"KeyAbsRight", 11},
                             {"KeyAbsOk", 78},    {"KeyAbsASK", 73},   {"KeyAbsBSK", 72}};

// Configuration names; digits, letters, F-keys, keypad digits and buttons are
// formed in KeyFromName.
const struct {
    const char* name;
    int key;
} kConfigNames[] = {
    {"Esc", 1},         {"Tab", 2},          {"Backspace", 3},    {"Enter", 4},      {"Shift", 5},
    {"Control", 6},     {"Space", 8},        {"Left", 9},         {"Up", 10},        {"Right", 11},
    {"Down", 12},       {"NumPadPlus", 69},  {"NumPadMinus", 70}, {"NumPadEnter", 71}, {"RSK", 72},
    {"LSK", 73},        {"LS", 74},          {"RS", 75},          {"Hash", 76},      {"Star", 77},
    {"Ok", 78},         {"CLR", 79},         {"VolUp", 80},       {"VolDown", 81},   {"Camera", 82},
    {"Mic", 83},        {"Fn", 84},          {"Sym", 85},         {"Accept", 86},    {"End", 87},
    {"HomePage", 88},   {"F11", 97},         {"F12", 98},         {"Alt", 99},       {"Comma", 104},
    {"Period", 105},    {"Minus", 113},      {"Home", 119},       {"At", 125},       {"Back", 126},
    {"Menu", 127},      {"Search", 128},
};

// Keys without a name here, including 0, give "###". Digits, letters, F-keys, keypad digits and
// buttons are formed in s3eKeyboardGetDisplayName instead.
const char* ShortName(int key) {
    switch (key) {
        case 1: return "Esc"; case 2: return "Tab"; case 3: return "Bspc"; case 4: return "CR";
        case 5: return "Shift"; case 6: return "Ctrl"; case 8: return "Spc"; case 9: return "Left";
        case 10: return "Up"; case 11: return "Right"; case 12: return "Down";
        case 69: return "NPPlus"; case 70: return "NPMin"; case 71: return "NUMPCR";
        case 72: return "RSK"; case 73: return "LSK"; case 74: return "LS"; case 75: return "RS";
        case 76: return "#"; case 77: return "*"; case 78: return "Ok"; case 79: return "Clr";
        case 80: return "VolUp"; case 81: return "VolDwn"; case 82: return "Cam"; case 83: return "Mic";
        case 84: return "Fn"; case 85: return "Sym"; case 86: return "Accept"; case 87: return "End";
        case 88: return "HomePage"; case 99: return "Alt";
        case 100: return "RCtrl"; case 101: return "RAlt"; case 102: return "RShift";
        case 103: return "`"; case 104: return ","; case 105: return "."; case 106: return "/";
        case 107: return "\\"; case 108: return ";"; case 109: return "'"; case 110: return "[";
        case 111: return "]"; case 112: return "="; case 113: return "-";
        case 114: return "CapsLock"; case 115: return "NumPad ."; case 116: return "NumPad /";
        case 117: return "NumLock"; case 118: return "Insert"; case 119: return "Home";
        case 120: return "PageUp"; case 121: return "PageDown"; case 122: return "End";
        case 123: return "Del"; case 124: return "Pause";
        case 125: return "@"; case 126: return "Back"; case 127: return "Menu"; case 128: return "Search";
        case 131: return "PrintScreen"; case 132: return "ScrollLock";
        case 211: return "L Windows"; case 212: return "R Windows"; case 213: return "L \\";
        default: return "###";
    }
}

// A slot is free when both numbers are 0. A setting with an unknown key name is stored with real
// key 0, yet still occupies its slot because the abstract key is nonzero. When the table is full
// the mapping is dropped.
void StoreMapping(int abs, int real) {
    for (int i = 0; i < kSlots; ++i)
        if (k.absKey[i] == 0 && k.realKey[i] == 0) {
            k.absKey[i] = abs;
            k.realKey[i] = real;
            return;
        }
    S3E_ASSERT_X("S3E", false, "false", 0, "Out of abstract key mapping space, key mappings ignored");
}

void QueueKey(int key, bool pressed) {
    s3eKeyboardEvent ev{key, pressed ? 1 : 0};
    s3eMedia::Enqueue(S3E_DEVICE_KEYBOARD, S3E_KEYBOARD_KEY_EVENT, &ev, sizeof ev);
}

}  // namespace

// Tries the fixed table first, then single characters, then the numbered families. Matching is
// case-sensitive except for single letters: "c" and "C" both give 25, while "esc" is unknown. 0
// means no key.
int s3eKeyboardKeyFromName(const char* name) {
    if (!name) return 0;
    for (auto& e : kConfigNames)
        if (std::strcmp(name, e.name) == 0) return e.key;
    size_t n = std::strlen(name);
    if (n == 1) {
        char c = name[0];
        if (c >= '0' && c <= '9') return 13 + (c - '0');
        if (c >= 'a' && c <= 'z') return 23 + (c - 'a');
        if (c >= 'A' && c <= 'Z') return 23 + (c - 'A');
    }
    char buf[32];
    // Both plain and two-digit spellings are accepted, so "F5" and "F05" give 53. From 10 on the
    // two formats print the same text, hence the i < 10 test. F11 and F12 come from the table, as
    // their numbers 97 and 98 do not follow F10's 58.
    for (int i = 1; i <= 10; ++i) {
        std::snprintf(buf, sizeof buf, "F%d", i);
        if (std::strcmp(name, buf) == 0) return 48 + i;
        std::snprintf(buf, sizeof buf, "F%02d", i);
        if (i < 10 && std::strcmp(name, buf) == 0) return 48 + i;
    }
    for (int i = 0; i <= 9; ++i) {
        std::snprintf(buf, sizeof buf, "NumPad%d", i);
        if (std::strcmp(name, buf) == 0) return 59 + i;
        std::snprintf(buf, sizeof buf, "NumPad%02d", i);
        if (std::strcmp(name, buf) == 0) return 59 + i;
    }
    // Counts from 1 where the keypad counts from 0: "Button3" gives 91, and "NumPad3" gives 62.
    for (int i = 1; i <= 8; ++i) {
        std::snprintf(buf, sizeof buf, "Button%d", i);
        if (std::strcmp(name, buf) == 0) return 88 + i;
        std::snprintf(buf, sizeof buf, "Button%02d", i);
        if (std::strcmp(name, buf) == 0) return 88 + i;
    }
    S3E_ASSERT_X("S3E", false, "false", 0, "Unknown key name %s", name);
    return 0;
}

int s3eKeyboardInit() {
    std::memset(&k, 0, sizeof k);
    // Character events are enabled only if this ends up as 0.
    int disable = 1;
    s3eMedia::ConfigGetInt("KeyCharDisable", disable);
    k.charEnabled = disable == 0;
    for (int i = 0; i < 11; ++i) {
        int abs = 200 + i;
        int def = kAbs[i].def;
        // A nonzero device value swaps the defaults of the last two entries: key 209 goes to 72
        // and key 210 to 73, instead of 73 and 72. Configured names still take precedence.
        if (i >= 9 && s3eMedia::DeviceGetInt(11) != 0) def = (i == 9) ? 72 : 73;
        std::string v;
        StoreMapping(abs, s3eMedia::ConfigGetString(kAbs[i].key, v) ? s3eKeyboardKeyFromName(v.c_str()) : def);
        // Further real keys for the same abstract key come from numbered settings such as
        // KeyAbsUp2 and KeyAbsUp3. The search ends at the first missing number, so KeyAbsUp4 is
        // not read without KeyAbsUp3.
        for (int n = 2;; ++n) {
            char name[64];
            std::snprintf(name, sizeof name, "%s%d", kAbs[i].key, n);
            if (!s3eMedia::ConfigGetString(name, v)) break;
            StoreMapping(abs, s3eKeyboardKeyFromName(v.c_str()));
        }
    }
    int p17, p18;
    s3eMedia::DeviceGetSoftKeyProps(p17, p18);
    // Runs after the mapping loop because it searches the finished table. Properties are derived
    // only when both are still 0, so values already set are kept. One slot mapping 209 to 73 is
    // enough to choose 1 and 0; otherwise they become 0 and 1.
    if (p17 == 0 && p18 == 0) {
        bool askIsLsk = false;
        for (int i = 0; i < kSlots; ++i)
            if (k.absKey[i] == 209 && k.realKey[i] == 73) askIsLsk = true;
        s3eMedia::DeviceSetSoftKeyProps(askIsLsk ? 1 : 0, askIsLsk ? 0 : 1);
    }
    k.started = true;
    return 0;
}

void s3eKeyboardTerminate() { std::memset(&k, 0, sizeof k); }

// Reads the last frame copy, not the live state. Besides the state, 0 is also the result for a
// module not started or a key out of range; those two cases set error 5 or 1.
int s3eKeyboardGetState(int key) {
    if (!k.started) {
        s3eMedia::SetError(S3E_DEVICE_KEYBOARD, 5, 1);
        return 0;
    }
    if (key < 0 || key >= kKeys) {
        s3eMedia::SetError(S3E_DEVICE_KEYBOARD, 1, 1);
        return 0;
    }
    if (key >= 200 && key <= 210) {
        int st = 0;
        // The states of all mapped real keys are combined bit by bit, so an abstract key counts as
        // down while any of them is down. Slots with real key 0 are skipped.
        for (int i = 0; i < kSlots; ++i)
            if (k.absKey[i] == key && k.realKey[i] > 0 && k.realKey[i] < kKeys) st |= k.frame[k.realKey[i]];
        return st;
    }
    return k.frame[key];
}

// Returns the lowest-numbered key newly pressed in the current frame, not one merely held. Keys
// from 200 up, the abstract ones included, are not reported.
int s3eKeyboardAnyKey() {
    if (!k.started) {
        s3eMedia::SetError(S3E_DEVICE_KEYBOARD, 5, 1);
        return 0;
    }
    for (int i = 0; i < 200; ++i)
        if (k.frame[i] & S3E_KEY_STATE_PRESSED) return i;
    return 0;
}

// Meant to run once per frame. The copy comes before the mask, so a pressed or released mark
// reaches exactly one frame while the down bit carries on. A key pressed and released between two
// updates still shows both marks in the next frame.
int s3eKeyboardUpdate() {
    if (!k.started) return 1;
    std::memcpy(k.frame, k.live, sizeof k.live);
    for (auto& b : k.live) b &= S3E_KEY_STATE_DOWN;
    return 0;
}

// With releaseHeld, keys below 200 that were down in the last frame go through s3eKeyboardOnKey,
// which queues their release events and those of mapped abstract keys. This must precede the
// clearing, since that function ignores a release when the live down bit is gone. The released
// marks are then wiped too, so only the events report them.
int s3eKeyboardClearState(bool releaseHeld) {
    if (!k.started) {
        s3eMedia::SetError(S3E_DEVICE_KEYBOARD, 5, 1);
        return 1;
    }
    if (releaseHeld)
        for (int i = 0; i < 200; ++i)
            if (k.frame[i] & S3E_KEY_STATE_DOWN) s3eKeyboardOnKey(i, false);
    std::memset(k.live, 0, sizeof k.live);
    std::memset(k.frame, 0, sizeof k.frame);
    return 0;
}

// The numpad orientation is accepted without effect. A character setting other than 0 or 1 falls
// through to the error, as an unknown property does.
int s3eKeyboardSetInt(int property, int value) {
    if (property == S3E_KEYBOARD_GET_CHAR && (value == 0 || value == 1)) {
        k.charEnabled = value == 1;
        return 0;
    }
    if (property == S3E_KEYBOARD_NUMPAD_ORIENTATION) return 0;
    s3eMedia::SetError(S3E_DEVICE_KEYBOARD, 1, 1);
    return 1;
}

// The longest name is "PrintScreen", so the buffer needs 12 bytes with the terminator. Without
// terminate no end mark is written and the length is not reported. Returns 1 and leaves the buffer
// untouched when an abstract key has no real key.
int s3eKeyboardGetDisplayName(char* buffer, int key, bool terminate) {
    char name[16];
    if ((key >= 100 && key <= 124) || key == 131 || key == 132) {
        std::snprintf(name, sizeof name, "%s", ShortName(key));
    } else if (key >= 200 && key <= 210) {
        int real = -1;
        // The first slot of the abstract key decides the name, so the main setting wins over
        // numbered ones. Mapped real keys lie below 200, so the recursion goes one level deep.
        for (int i = 0; i < kSlots; ++i)
            if (k.absKey[i] == key) {
                real = k.realKey[i];
                break;
            }
        if (real <= 0) {
            S3E_ASSERT_X("S3E_INTERNAL", false, "false", 0, "failed to find mapping for abstract key: %d", key);
            return 1;
        }
        return s3eKeyboardGetDisplayName(buffer, real, terminate);
    } else if (key >= 13 && key <= 22) {
        std::snprintf(name, sizeof name, "%c", '0' + key - 13);
    } else if (key >= 23 && key <= 48) {
        std::snprintf(name, sizeof name, "%c", 'A' + key - 23);
    } else if (key >= 49 && key <= 58) {
        std::snprintf(name, sizeof name, "F%d", key - 48);
    } else if (key >= 59 && key <= 68) {
        std::snprintf(name, sizeof name, "NP%d", key - 59);
    } else if (key >= 89 && key <= 96) {
        std::snprintf(name, sizeof name, "BT%d", key - 88);
    } else if (key == 97 || key == 98) {
        std::snprintf(name, sizeof name, "%s", key == 97 ? "F11" : "F12");
    } else {
        std::snprintf(name, sizeof name, "%s", ShortName(key < 0 ? 0 : key));
    }
    size_t n = std::strlen(name);
    std::memcpy(buffer, name, n);
    if (terminate) buffer[n] = 0;
    return 0;
}

int s3eKeyboardRegister(int callbackId, s3eKeyboardCallbackFn fn, void* userData) {
    return s3eMedia::Register(S3E_DEVICE_KEYBOARD, S3E_KEYBOARD_CALLBACK_MAX, callbackId, (void*)fn, userData);
}

int s3eKeyboardUnRegister(int callbackId, s3eKeyboardCallbackFn fn) {
    return s3eMedia::UnRegister(S3E_DEVICE_KEYBOARD, S3E_KEYBOARD_CALLBACK_MAX, callbackId, (void*)fn);
}

// Acts on changes only: a press of a key already down, such as auto-repeat, and a release of a key
// already up queue nothing. Key 0 is refused because it stands for no key.
void s3eKeyboardOnKey(int32_t key, bool pressed) {
    if (!k.started || key < 1 || key >= kKeys) return;
    uint8_t& st = k.live[key];
    if (pressed) {
        if (st & S3E_KEY_STATE_DOWN) return;
        st |= S3E_KEY_STATE_DOWN | S3E_KEY_STATE_PRESSED;
    } else {
        if (!(st & S3E_KEY_STATE_DOWN)) return;
        // Clears just the down bit, so a pressed mark from the same frame survives a quick tap.
        st = uint8_t((st & ~S3E_KEY_STATE_DOWN) | S3E_KEY_STATE_RELEASED);
    }
    QueueKey(key, pressed);
    // The real key's event is queued first, then one for each slot mapped to it, so a key serving
    // two abstract keys yields three events.
    for (int i = 0; i < kSlots; ++i)
        if (k.realKey[i] == key && k.absKey[i]) QueueKey(k.absKey[i], pressed);
}

static void QueueChar(uint16_t ch) {
    s3eKeyboardCharEvent ev{ch};
    s3eMedia::Enqueue(S3E_DEVICE_KEYBOARD, S3E_KEYBOARD_CHAR_EVENT, &ev, sizeof ev);
}

void s3eKeyboardOnChar(uint32_t ch) {
    if (!k.started || !k.charEnabled || ch == 0xFFFF) return;
    if (ch > 0xFFFF) {  // beyond the 16-bit set: sent as its two UTF-16 halves
        // The offset must go first so that 20 bits remain, ten for each half. For 0x1F600 that
        // leaves 0xF600, which gives 0xD83D and 0xDE00.
        ch -= 0x10000;
        QueueChar(uint16_t(0xD800 + (ch >> 10)));
        QueueChar(uint16_t(0xDC00 + (ch & 0x3FF)));
        return;
    }
    QueueChar(uint16_t(ch));
}

// The check keeps s3eKeyboardClearState from setting an error when the module is not running.
void s3eKeyboardReleaseAll() {
    if (k.started) s3eKeyboardClearState(true);
}

// The pump translates key and text events itself and calls the entries above.
void s3eKeyboardOnSDLEvent(const SDL_Event&) {}
