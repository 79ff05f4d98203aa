/*
 * Drives Dear ImGui from the engine, with all state in the one global g. InitDebugInterface
 * creates the context, the font texture and, when asked, the platform callbacks. Between frames
 * those callbacks store keys and characters in the library and collect presses and wheel steps in
 * g. DebugNewFrame hands over the screen, time and pointer and opens a frame; the debug windows
 * are then built, and RenderDebugInterface closes the frame and draws it through g.renderer.
 * DebugInterfaceService forwards the application's calls to these functions, most of which do
 * nothing until Init has run.
 */
#include "engine/app/debug/DebugInterface.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/app/image/ImageDesc.h"
#include "engine/app/render/RenderState.h"
#include "engine/app/render/Renderer.h"
#include "engine/app/render/Texture.h"
#include "engine/app/screen/VirtualScreen.h"
#include "platform/s3eKeyboard.h"
#include "platform/s3ePointer.h"
#include "platform/s3eTextConversion.h"
#include "platform/s3eTimer.h"

namespace Vesk {

namespace {

// --- the platform's side ------------------------------------------------------------

uint64_t PlatformTime() { return uint64_t(s3eTimerGetMs()); }
void PlatformCharacterInput(bool on) { s3eKeyboardSetInt(S3E_KEYBOARD_GET_CHAR, on ? 1 : 0); }

// The window in its own pixels; drawing covers the back buffer.
DebugScreen PlatformScreen()
{
    const ScreenSize size = VirtualScreen::ReadSize();
    DebugScreen screen;
    screen.width = float(size.deviceWidth);
    screen.height = float(size.deviceHeight);
    // A device size of zero leaves the scale at 1 instead of dividing by zero. A window 800 wide
    // over a surface 1600 wide gives 2.
    if (size.deviceWidth > 0) screen.drawScaleX = float(size.surfaceWidth) / float(size.deviceWidth);
    if (size.deviceHeight > 0) screen.drawScaleY = float(size.surfaceHeight) / float(size.deviceHeight);
    return screen;
}

// The entries follow the field order of DebugPlatform, so reordering the struct means reordering
// these too.
const DebugPlatform kPlatform = {PlatformTime, s3ePointerGetX, s3ePointerGetY, s3ePointerGetState,
                                 PlatformCharacterInput, PlatformScreen};

// --- binding state -------------------------------------------------------------------

struct Binding {
    // Never null, since SetDebugPlatform turns null into kPlatform; it is therefore called without
    // a check.
    const DebugPlatform* platform = &kPlatform;
    Renderer* renderer = nullptr;
    float scaleX = 1, scaleY = 1;
    std::vector<Vec3> positions;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> colors;
    RefPtr<Texture> fontTexture;
    char* clipboard = nullptr;
    // Presses seen since the last frame. DebugNewFrame clears them, so a click that starts and
    // ends between two frames still shows as down for one frame.
    bool pressed[3] = {false, false, false};
    float wheel = 0;
    bool characterInput = false;
    // Seconds; 0 means that no frame has run yet.
    double previousTime = 0;
    bool callbacksInstalled = false;
    // Doubles as the ready flag: non-null from InitDebugInterface to ShutdownDebugInterface.
    ImGuiContext* context = nullptr;
    // Read once in DebugNewFrame and used again when drawing, so a frame's input and its scissors
    // agree on one window size.
    DebugScreen screen;
};
Binding g;

struct KeyMapping {
    ImGuiKey key;
    int code;
};
// Pairs the library's keys with the platform codes that DebugOnKey uses as indices into KeysDown;
// each code must stay below 512.
const KeyMapping kKeyMap[] = {
    {ImGuiKey_Tab, 2},         {ImGuiKey_LeftArrow, 9}, {ImGuiKey_RightArrow, 11}, {ImGuiKey_UpArrow, 10},
    {ImGuiKey_DownArrow, 12},  {ImGuiKey_PageUp, 120},  {ImGuiKey_PageDown, 121},  {ImGuiKey_Home, 119},
    {ImGuiKey_End, 87},        {ImGuiKey_Delete, 123},  {ImGuiKey_Backspace, 3},   {ImGuiKey_Enter, 4},
    {ImGuiKey_Escape, 1},      {ImGuiKey_A, 23},        {ImGuiKey_C, 25},          {ImGuiKey_V, 44},
    {ImGuiKey_X, 46},          {ImGuiKey_Y, 47},        {ImGuiKey_Z, 48},
};

// Asks for the length first, then copies into a fresh buffer. The buffer belongs to g and the
// returned pointer holds until the next successful call or the shutdown.
const char* GetClipboard(void*)
{
    const int32_t room = s3eClipboardGetText(nullptr, 0);
    if (room <= 0) return g.clipboard;  // no text: the previous buffer
    char* text = static_cast<char*>(std::malloc(size_t(room) + 1));
    if (!text) return g.clipboard;
    const int32_t length = s3eClipboardGetText(text, room + 1);
    // A failed read (negative length) becomes an empty string.
    text[length < 0 ? 0 : length] = 0;
    // The old text is freed after the new buffer exists, so a failed allocation above can still
    // return it.
    std::free(g.clipboard);
    g.clipboard = text;
    return g.clipboard;
}

void SetClipboard(void*, const char* text) { s3eClipboardSetText(text ? text : ""); }

int32_t OnKeyEvent(void* data, void*)
{
    const auto* e = static_cast<const s3eKeyboardEvent*>(data);
    if (e) DebugOnKey(e->m_Key, e->m_Pressed != 0);
    return 0;
}

int32_t OnCharEvent(void* data, void*)
{
    const auto* e = static_cast<const s3eKeyboardCharEvent*>(data);
    if (e) DebugOnChar(e->m_Char);
    return 0;
}

int32_t OnPointerButton(void* data, void*)
{
    const auto* e = static_cast<const s3ePointerEvent*>(data);
    if (e) DebugOnPointerButton(e->m_Button, e->m_Pressed != 0, e->m_x, e->m_y);
    return 0;
}

// The orthographic projection of x 0..width, y height (bottom)..0 (top),
// depth 0..100, for a device whose depth runs -1..1 when homogeneous.
Matrix44 Orthographic(float width, float height, bool homogeneous)
{
    const float left = 0, right = width, bottom = height, top = 0, nearZ = 0, farZ = 100;
    Matrix44 m;
    // Row 3 holds the translation. With width 800 and height 600, x scales by 0.0025 and shifts by
    // -1, so 0 maps to -1 and 800 to 1; y scales by -1/300 and shifts by 1, so 0 maps to 1 (top)
    // and 600 to -1. The vertices' depth of 1 becomes -0.98 when homogeneous and 0.01 otherwise.
    m.At(0, 0) = 2.0f / (right - left);
    m.At(1, 1) = 2.0f / (top - bottom);
    m.At(2, 2) = (homogeneous ? 2.0f : 1.0f) / (farZ - nearZ);
    m.At(3, 0) = (left + right) / (left - right);
    m.At(3, 1) = (top + bottom) / (bottom - top);
    m.At(3, 2) = homogeneous ? (nearZ + farZ) / (nearZ - farZ) : nearZ / (nearZ - farZ);
    return m;
}

}  // namespace

// The pointer is kept and the struct is not copied, so it must outlive its use here.
void SetDebugPlatform(const DebugPlatform* platform) { g.platform = platform ? platform : &kPlatform; }

bool IsDebugInterfaceReady() { return g.context != nullptr; }

Texture* GetDebugFontTexture() { return g.fontTexture.Get(); }

bool InitDebugInterface(bool installCallbacks, float framebufferScale)
{
    // A second call changes nothing; its arguments are ignored.
    if (g.context) return true;
    // Sized once to the limit, so RenderDebugDrawData can write by index without growing them.
    g.positions.assign(kDebugMaxVertices, Vec3{});
    g.uvs.assign(kDebugMaxVertices, Vec2{});
    g.colors.assign(kDebugMaxVertices, 0);
    g.scaleX = g.scaleY = framebufferScale;
    // g outlives a shutdown, so what an earlier session left is reset here.
    g.previousTime = 0;
    g.wheel = 0;
    for (bool& p : g.pressed) p = false;
    g.characterInput = false;
    g.context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no window layout file is written
    // Fetching the pixels also builds the font atlas, which the library needs before its first
    // NewFrame.
    BuildDebugFontTexture();
    for (const KeyMapping& m : kKeyMap) io.KeyMap[m.key] = m.code;
    io.GetClipboardTextFn = GetClipboard;
    io.SetClipboardTextFn = SetClipboard;
    if (installCallbacks) {
        s3ePointerRegister(S3E_POINTER_BUTTON_EVENT, OnPointerButton, nullptr);
        s3eKeyboardRegister(S3E_KEYBOARD_KEY_EVENT, OnKeyEvent, nullptr);
        s3eKeyboardRegister(S3E_KEYBOARD_CHAR_EVENT, OnCharEvent, nullptr);
        g.callbacksInstalled = true;
    }
    return true;
}

// Needs a live context. The pixels belong to the library's atlas, four bytes each, hence the row
// size of width * 4.
bool BuildDebugFontTexture()
{
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    ImageDesc image;
    image.Fill(width, height, width * 4, kPixelRGBA8, pixels);
    g.fontTexture = new Texture(image);
    // The library holds a bare pointer while g.fontTexture keeps the texture alive. Draw commands
    // bring the pointer back as TextureId, which is cast to Texture*, so any other id given to the
    // library must be a Texture* too.
    io.Fonts->SetTexID(static_cast<ImTextureID>(g.fontTexture.Get()));
    return true;
}

void SetDebugRenderer(Renderer* renderer) { g.renderer = renderer; }

void ShutdownDebugInterface()
{
    if (!g.context) return;
    if (g.callbacksInstalled) {
        // Nothing may reach a context that is gone.
        s3ePointerUnRegister(S3E_POINTER_BUTTON_EVENT, OnPointerButton);
        s3eKeyboardUnRegister(S3E_KEYBOARD_KEY_EVENT, OnKeyEvent);
        s3eKeyboardUnRegister(S3E_KEYBOARD_CHAR_EVENT, OnCharEvent);
        g.callbacksInstalled = false;
    }
    std::free(g.clipboard);
    g.clipboard = nullptr;
    // Runs before the texture is released, so that the atlas keeps no dangling pointer, and before
    // DestroyContext, because GetIO needs the context.
    ImGui::GetIO().Fonts->SetTexID(nullptr);
    g.fontTexture.Reset();
    g.positions = {};
    g.uvs = {};
    g.colors = {};
    ImGui::DestroyContext(g.context);
    g.context = nullptr;
}

// Codes outside 0..511 are dropped because they index KeysDown. Each modifier is worked out again
// from its two keys on every event: with 6 and 100 both down, releasing 6 leaves KeyCtrl true.
void DebugOnKey(int32_t key, bool pressed)
{
    if (!g.context || key < 0 || key >= 512) return;
    ImGuiIO& io = ImGui::GetIO();
    io.KeysDown[key] = pressed;
    auto down = [&](int a, int b) { return io.KeysDown[a] || io.KeysDown[b]; };
    io.KeyCtrl = down(6, 100);
    io.KeyShift = down(5, 102);
    io.KeyAlt = down(99, 101);
    io.KeySuper = down(211, 212);
}

void DebugOnChar(uint32_t character)
{
    if (g.context && character != 0) ImGui::GetIO().AddInputCharacterUTF16(ImWchar16(character));
}

void DebugOnPointerButton(int32_t button, bool pressed, int32_t x, int32_t y)
{
    // Releases need no record, because DebugNewFrame polls whether a button is still held.
    if (!pressed) return;
    if (button >= 0 && button <= 2) g.pressed[button] = true;
    // One wheel step per press, whatever the pointer's position.
    if (button == S3E_POINTER_BUTTON_MOUSEWHEELUP) g.wheel += 1.0f;
    if (button == S3E_POINTER_BUTTON_MOUSEWHEELDOWN) g.wheel -= 1.0f;
    (void)x;
    (void)y;
}

void DebugNewFrame()
{
    if (!g.context) return;
    ImGuiIO& io = ImGui::GetIO();
    // A frame the debug windows did not draw is ended here.
    if (ImGui::GetCurrentContext()->WithinFrameScope) ImGui::EndFrame();

    // Everything the library is told must be set before NewFrame below, which works out hovering,
    // clicks and timing from it.
    g.screen = g.platform->screen();
    io.DisplaySize = ImVec2(g.screen.width, g.screen.height);
    io.DisplayFramebufferScale = ImVec2(g.scaleX, g.scaleY);

    const double now = double(g.platform->timeMs()) / 1000.0;
    // The first frame has no predecessor and counts as a sixtieth of a second.
    double delta = g.previousTime > 0 ? now - g.previousTime : 1.0 / 60.0;
    // The library needs time to move on; two frames in one millisecond count as one.
    if (delta <= 0) delta = 0.001;
    io.DeltaTime = float(delta);
    g.previousTime = now;

    // The offset comes off in window pixels, before the scales divide: pointer 210, offset 10,
    // pointer scale 2 and framebuffer scale 1 give 100.
    ImVec2 p(float(g.platform->pointerX()) - g.screen.offsetX, float(g.platform->pointerY()) - g.screen.offsetY);
    if (!ImGui::IsMousePosValid(&p)) p = ImVec2(-1, -1);
    io.MousePos = ImVec2(p.x / g.screen.pointerScaleX / g.scaleX, p.y / g.screen.pointerScaleY / g.scaleY);
    for (int i = 0; i < 3; ++i) {
        // Down when pressed since the last frame or still held now.
        io.MouseDown[i] = g.pressed[i] || g.platform->pointerState(i) != 0;
        g.pressed[i] = false;
    }
    io.MouseWheel = g.wheel;
    g.wheel = 0;

    ImGui::NewFrame();

    // WantTextInput is updated by NewFrame, so it is read after it. The platform is called when
    // the wish changes, not on every frame.
    if (io.WantTextInput && !g.characterInput) {
        g.platform->setCharacterInput(true);
        g.characterInput = true;
    } else if (!io.WantTextInput && g.characterInput) {
        g.platform->setCharacterInput(false);
        g.characterInput = false;
    }
}

void RenderDebugInterface()
{
    // Render closes the frame, so a second call without a DebugNewFrame between them draws
    // nothing.
    if (!g.context || !ImGui::GetCurrentContext()->WithinFrameScope) return;
    ImGui::Render();
    RenderDebugDrawData(ImGui::GetDrawData());
}

void RenderDebugDrawData(ImDrawData* data)
{
    if (!g.renderer || !data || !g.context) return;
    const ImGuiIO& io = ImGui::GetIO();
    const float fbWidth = io.DisplaySize.x * io.DisplayFramebufferScale.x;
    const float fbHeight = io.DisplaySize.y * io.DisplayFramebufferScale.y;
    if (fbWidth == 0 || fbHeight == 0) return;
    // Scales the clip rectangles in place, so drawing the same data twice would scale them twice.
    data->ScaleClipRects(ImVec2(io.DisplayFramebufferScale.x * g.screen.drawScaleX,
                                io.DisplayFramebufferScale.y * g.screen.drawScaleY));

    Renderer& r = *g.renderer;
    // Paired with PopState at the end; the break in the loop below still reaches it, and a new
    // early return would have to as well.
    r.PushState();
    r.BeginView(nullptr, nullptr);
    r.SetBlendMode(kBlendAlpha);
    r.SetModelMatrix(Matrix44::Identity());
    r.SetProjectionMatrix(Matrix44::Identity());
    // The whole mapping from window to clip space sits in the view matrix; model and projection
    // stay identity.
    r.SetViewMatrix(Orthographic(io.DisplaySize.x, io.DisplaySize.y, r.GetDevice().IsHomogeneousDepth()));

    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        const int vertexCount = list->VtxBuffer.Size;
        if (vertexCount > kDebugMaxVertices) break;  // this list and every later one
        for (int i = 0; i < vertexCount; ++i) {
            const ImDrawVert& v = list->VtxBuffer[i];
            g.positions[size_t(i)] = Vec3{v.pos.x * io.DisplayFramebufferScale.x, v.pos.y * io.DisplayFramebufferScale.y, 1};
            g.uvs[size_t(i)] = Vec2{v.uv.x, v.uv.y};
            g.colors[size_t(i)] = v.col;  // the same byte order: R, G, B, A
        }
        const ImDrawIdx* indices = list->IdxBuffer.Data;
        // Commands share the list's index buffer back to back, so this moves on by each command's
        // ElemCount, callbacks included.
        int offset = 0;
        for (int c = 0; c < list->CmdBuffer.Size; ++c) {
            const ImDrawCmd& cmd = list->CmdBuffer[c];
            if (cmd.UserCallback) {
                // ImDrawCallback_ResetRenderState is a marker value, not a function, and must not
                // be called.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
            } else {
                // ClipRect holds two corners while the scissor takes a size: 10, 20, 110, 70
                // becomes position 10, 20 and size 100, 50.
                r.SetScissor(int32_t(cmd.ClipRect.x + g.screen.offsetX), int32_t(cmd.ClipRect.y + g.screen.offsetY),
                             int32_t(cmd.ClipRect.z - cmd.ClipRect.x), int32_t(cmd.ClipRect.w - cmd.ClipRect.y));
                r.SetTextures(static_cast<Texture*>(cmd.TextureId), nullptr);
                // Indices count from the list's first vertex, so the full arrays go with every
                // command.
                r.DrawTriangles(vertexCount, g.positions.data(), g.uvs.data(), g.colors.data(), true,
                                int(cmd.ElemCount), indices + offset);
                // Flushed per command, because the next one may set another scissor and texture.
                r.Flush();
            }
            offset += int(cmd.ElemCount);
        }
    }
    r.PopState();
}

// --- service ------------------------------------------------------------------------

void DebugInterfaceService::Init()
{
    InitDebugInterface(true, 1.0f);
    SetDebugRenderer(GetRenderer());
}

void DebugInterfaceService::Shutdown() { ShutdownDebugInterface(); }

void DebugInterfaceService::OnFrame() { DebugNewFrame(); }

void DebugInterfaceService::Render(AppRenderer* renderer)
{
    // The game's renderer, which may have been replaced since the last frame.
    Renderer* engineRenderer = dynamic_cast<Renderer*>(renderer);
    // A null renderer, or one of another type, falls back to the engine's current one.
    SetDebugRenderer(engineRenderer ? engineRenderer : GetRenderer());
    RenderDebugInterface();
}

// False before Init. The flag comes from the last NewFrame, so it describes the interface as of
// that frame.
bool DebugInterfaceService::WantsMouse() const { return g.context && ImGui::GetIO().WantCaptureMouse; }

bool DebugInterfaceService::WantsKeyboard() const
{
    return g.context && (ImGui::GetIO().WantCaptureKeyboard || ImGui::GetIO().WantTextInput);
}

}  // namespace Vesk
