#pragma once
// The binding between the immediate-mode debug interface library and the
// engine: its context and font texture, the keyboard, character, pointer,
// wheel, time and screen data it is fed each frame, the clipboard, and the
// drawing of its draw lists through the engine's 2D renderer. The library's
// own headers stay inside the binding's sources.
#include <cstdint>

#include "engine/app/app/EngineServices.h"

struct ImDrawData;

namespace Vesk {

class Renderer;
class Texture;

// The window as the debug interface sees it: its size in window pixels, the
// offset and scale from window pixels to the interface's coordinates, and
// the scale from those to output pixels (for the scissor).
struct DebugScreen {
    float width = 0, height = 0;
    float offsetX = 0, offsetY = 0;
    float pointerScaleX = 1, pointerScaleY = 1;
    float drawScaleX = 1, drawScaleY = 1;
};

// What the binding reads of the platform; tests put their own in place.
struct DebugPlatform {
    uint64_t (*timeMs)();
    int32_t (*pointerX)();
    int32_t (*pointerY)();
    int (*pointerState)(int button);
    // Switches the keyboard's character events on or off.
    void (*setCharacterInput)(bool on);
    DebugScreen (*screen)();
};
// Null puts the platform's own back.
void SetDebugPlatform(const DebugPlatform* platform);

// Each vertex array holds this many vertices; bigger draw lists end the
// frame's drawing.
constexpr int kDebugMaxVertices = 10000;

// Creates the context and the font texture (on the current render device)
// and, when asked, registers the pointer-button, key and character
// callbacks. Docking is not offered by the library version in use.
bool InitDebugInterface(bool installCallbacks, float framebufferScale);
bool BuildDebugFontTexture();
void SetDebugRenderer(Renderer* renderer);
// The frame loop's per-frame step: time, screen and input, then a new frame.
void DebugNewFrame();
// Ends the frame and draws what the debug windows made of it.
void RenderDebugInterface();
// Draws draw lists through the renderer in window coordinates.
void RenderDebugDrawData(ImDrawData* data);
void ShutdownDebugInterface();
bool IsDebugInterfaceReady();
Texture* GetDebugFontTexture();

// The platform callbacks' work, callable directly.
void DebugOnKey(int32_t key, bool pressed);
void DebugOnChar(uint32_t character);
void DebugOnPointerButton(int32_t button, bool pressed, int32_t x, int32_t y);

// The debug interface as the application's service.
class DebugInterfaceService : public DebugService {
public:
    void Init() override;
    void Shutdown() override;
    void OnFrame() override;
    void Render(AppRenderer* renderer) override;
    bool WantsMouse() const override;
    bool WantsKeyboard() const override;
};

}  // namespace Vesk
