#pragma once
// The render device: a small, back-end neutral front for the window's
// renderer. The surface module starts it on the window and clears view 0;
// the engine's renderer submits frames through it. Views are numbered like
// render passes; each has its own clear and viewport. Buffers, programs,
// uniforms and textures get their handle types here as they are needed.
#include <cstdint>
#include <vector>

struct SDL_Window;

namespace s3eRender {

// Back-end numbering kept stable for configuration and logs.
enum class RendererType : int {
    Noop = 0,
    Direct3D9 = 1,
    Direct3D11 = 2,
    Direct3D12 = 3,
    Gnm = 4,
    Metal = 5,
    OpenGLES = 7,
    OpenGL = 8,
    Vulkan = 9,
};

enum ClearFlags : uint16_t { ClearNone = 0, ClearColor = 1, ClearDepth = 2, ClearStencil = 4 };

constexpr int kMaxViews = 256;

struct InitDesc {
    RendererType type = RendererType::OpenGL;
    SDL_Window* window = nullptr;
    int width = 0;
    int height = 0;
};

// Starts the device on the window; false when no back end could start.
// Every requested type is served by the OpenGL back end on this system.
bool Init(const InitDesc& desc);
void Shutdown();
bool IsRunning();
RendererType GetRendererType();

void SetViewClear(uint16_t view, uint16_t flags, uint32_t rgba, float depth, uint8_t stencil);
void SetViewRect(uint16_t view, int x, int y, int width, int height);
// New back-buffer size; views without their own rectangle follow it.
void Reset(int width, int height, uint32_t flags);
// Ends the frame: runs the views' clears and presents. Returns the number of
// the frame just submitted.
uint32_t Frame();

// Asks for the back buffer of the next frame, read before it is presented
// (RGBA rows bottom-up, width x height of the back buffer).
void RequestCapture();
bool TakeCapture(std::vector<uint8_t>& rgba, int& width, int& height);

}  // namespace s3eRender
