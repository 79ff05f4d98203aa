// Text-input module: keeps the typed text and its cursor.
#include "platform/s3eIME.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/linux/s3eMediaBridge.h"
#include "platform/s3eCallbacks.h"
#include "platform/s3eDebug.h"
#include "platform/s3eModules.h"

namespace {

constexpr int kBuffer = 1024;

struct IMEState {
    char text[kBuffer];
    int length;  // bytes including the terminator
    int cursor;  // characters
    bool attached;
    // Between s3eIMEStart and s3eIMEStop a field takes the text.
    bool started;
    // Text read after a click's release before the click has been handled
    // (the queue's drain count at the release): it goes to the field that
    // takes text once the click has been handled, maybe one it focuses.
    std::string early;
    uint32_t releaseDrain;
    bool released;
};
IMEState ime{{0}, 1, 0, false, false, {}, 0, false};

void Clear() {
    ime.text[0] = 0;
    ime.length = 1;
    ime.cursor = 0;
}

int CharBytes(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    if (lead < 0xF8) return 4;
    return 1;
}

// Byte offset of character number n (stops at the terminator).
int OffsetOfChar(int n) {
    int off = 0;
    for (int i = 0; i < n && ime.text[off]; ++i) {
        int step = CharBytes((unsigned char)ime.text[off]);
        for (int j = 0; j < step && ime.text[off]; ++j) ++off;
    }
    return off;
}

int CountChars(const char* p, int n) {
    int c = 0;
    for (int i = 0; i < n; ++i)
        if (((unsigned char)p[i] & 0xC0) != 0x80) ++c;
    return c;
}

}  // namespace

static bool Hook(const SDL_Event& e);

void s3eIMEAttachHook() {
    if (ime.attached) return;
    S3E_ASSERT_X("IME", s3eGetHandleEventHook() == nullptr, "s3eGetHandleEventHook() == 0", 0,
                 "Setting multiple hooks not supported yet");
    Clear();
    s3eSetHandleEventHook(Hook);
    ime.attached = true;
    // The media library composes text all the time: keys typed right after
    // the click on a field are often read in the same pump as the click,
    // before the field starts taking text.
    SDL_StartTextInput();
}

void s3eIMEOnPointerRelease() {
    ime.released = true;
    ime.releaseDrain = s3eCallbacksDrains();
}

void s3eIMEDetachHook() {
    if (!ime.attached) return;
    Clear();
    s3eSetHandleEventHook(nullptr);
    ime.attached = false;
}

// The pump hands every event to the hook instead.
void s3eIMEOnSDLEvent(const SDL_Event&) {}

static void Insert(const char* typed, int n) {
    int off = OffsetOfChar(ime.cursor);
    n = std::max(0, std::min(n, kBuffer - ime.length));
    std::memmove(ime.text + off + n, ime.text + off, size_t(ime.length - off));
    std::memcpy(ime.text + off, typed, size_t(n));
    ime.length += n;
    ime.cursor += CountChars(typed, n);
    s3eMedia::Enqueue(S3E_DEVICE_IME, S3E_IME_TEXT_CHANGED, nullptr, 0);
}

// Once the click has been handled (a field it focused has set its own text
// and cursor by then), the text typed right after it joins the field's.
static void InsertEarly(int, int, void*, void*, int, void*) {
    const std::string early = std::move(ime.early);
    ime.early.clear();
    if (ime.started && !early.empty()) Insert(early.data(), int(early.size()));
}

// Sees every event before the pump; the pump always goes on with it, so the
// text also reaches the keyboard as characters.
static bool Hook(const SDL_Event& e) {
    if (e.type != SDL_TEXTINPUT) return true;
    const int n = int(strnlen(e.text.text, sizeof e.text.text));
    if (ime.released && ime.releaseDrain == s3eCallbacksDrains()) {
        // Queued after the click: it joins the text once the click has been handled.
        if (ime.early.empty())
            s3eMedia::Enqueue(S3E_DEVICE_IME, S3E_IME_TEXT_CHANGED, nullptr, 0, nullptr, InsertEarly, nullptr);
        ime.early.append(e.text.text, size_t(n));
    } else if (ime.started) {
        Insert(e.text.text, n);
    }
    return true;
}

void s3eIMEStart() {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);  // relative to the window with the focus
    SDL_Rect r{std::max(0, x), std::max(0, y + 10), 1, 1};
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
    ime.started = true;
}

void s3eIMEStop() {
    // The media library goes on composing (see s3eIMEAttachHook); the text
    // goes nowhere, unless a click moved the focus to another field.
    ime.started = false;
    Clear();
}

void s3eIMEGetText(char* out, int size) {
    if (!out || size <= 0) return;
    std::memcpy(out, ime.text, size_t(std::min(size, ime.length)));
}

int s3eIMEGetInt(int property) {
    if (property == S3E_IME_CURSOR) return ime.cursor;
    if (property == S3E_IME_LENGTH) return ime.length;
    return 1;
}

void s3eIMESetText(const char* text) {
    int n = text ? int(strnlen(text, kBuffer - 1)) : 0;
    if (n) std::memcpy(ime.text, text, size_t(n));
    ime.text[n] = 0;
    ime.length = n + 1;
    int chars = CountChars(ime.text, n);
    // One less than the count, as text fields expect; never before the start.
    if (chars < ime.cursor) ime.cursor = chars > 0 ? chars - 1 : 0;
}

int s3eIMESetInt(int property, int value) {
    if (property != S3E_IME_CURSOR) return 1;
    ime.cursor = value;
    return 0;
}

int s3eIMERegister(int callbackId, s3eIMECallbackFn fn, void* userData) {
    return s3eMedia::Register(S3E_DEVICE_IME, S3E_IME_CALLBACK_MAX, callbackId, (void*)fn, userData);
}
