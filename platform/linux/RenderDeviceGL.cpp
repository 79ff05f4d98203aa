// OpenGL 3.3 core back end of the render device, on an SDL GL context.
#include "platform/linux/RenderDevice.h"

#include <SDL2/SDL.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <array>
#include <cstdio>

namespace s3eRender {
namespace {

struct View {
    uint16_t clearFlags = 0;
    uint32_t rgba = 0;
    float depth = 1.0f;
    uint8_t stencil = 0;
    bool hasRect = false;
    int x = 0, y = 0, w = 0, h = 0;
};

struct State {
    bool running = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    RendererType type = RendererType::Noop;
    int width = 0, height = 0;
    uint32_t frame = 0;
    bool captureWanted = false;
    bool captureReady = false;
    std::vector<uint8_t> capture;
    int captureW = 0, captureH = 0;
    std::array<View, kMaxViews> views{};
};
State g;

SDL_GLContext CreateContext(SDL_Window* w) {
    // Core 3.3 first; a driver that refuses core profiles still gets a context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GLContext c = SDL_GL_CreateContext(w);
    if (c) return c;
    SDL_GL_ResetAttributes();
    return SDL_GL_CreateContext(w);
}

void ClearView(const View& v, int fbW, int fbH) {
    int x = v.hasRect ? v.x : 0, y = v.hasRect ? v.y : 0;
    int w = v.hasRect ? v.w : fbW, h = v.hasRect ? v.h : fbH;
    glViewport(x, fbH - y - h, w, h);
    if (!v.clearFlags) return;
    GLbitfield bits = 0;
    if (v.clearFlags & ClearColor) {
        glClearColor(((v.rgba >> 24) & 0xff) / 255.0f, ((v.rgba >> 16) & 0xff) / 255.0f,
                     ((v.rgba >> 8) & 0xff) / 255.0f, (v.rgba & 0xff) / 255.0f);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (v.clearFlags & ClearDepth) {
        glClearDepth(v.depth);
        glDepthMask(GL_TRUE);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (v.clearFlags & ClearStencil) {
        glClearStencil(v.stencil);
        glStencilMask(0xff);
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    bool scissor = v.hasRect;
    if (scissor) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, fbH - y - h, w, h);
    }
    glClear(bits);
    if (scissor) glDisable(GL_SCISSOR_TEST);
}

}  // namespace

bool Init(const InitDesc& desc) {
    if (g.running || !desc.window) return false;
    SDL_GLContext c = CreateContext(desc.window);
    if (!c) {
        std::fprintf(stderr, "render device: no GL context: %s\n", SDL_GetError());
        return false;
    }
    g = State{};
    g.window = desc.window;
    g.context = c;
    g.type = RendererType::OpenGL;
    g.width = desc.width;
    g.height = desc.height;
    g.running = true;
    SDL_GL_SetSwapInterval(0);
    return true;
}

void Shutdown() {
    if (!g.running) return;
    SDL_GL_DeleteContext(g.context);
    g = State{};
}

bool IsRunning() { return g.running; }
RendererType GetRendererType() { return g.type; }

void SetViewClear(uint16_t view, uint16_t flags, uint32_t rgba, float depth, uint8_t stencil) {
    if (view >= kMaxViews) return;
    View& v = g.views[view];
    v.clearFlags = flags;
    v.rgba = rgba;
    v.depth = depth;
    v.stencil = stencil;
}

void SetViewRect(uint16_t view, int x, int y, int width, int height) {
    if (view >= kMaxViews) return;
    View& v = g.views[view];
    v.hasRect = true;
    v.x = x;
    v.y = y;
    v.w = width;
    v.h = height;
}

void Reset(int width, int height, uint32_t) {
    g.width = width;
    g.height = height;
}

uint32_t Frame() {
    if (!g.running) return g.frame;
    SDL_GL_MakeCurrent(g.window, g.context);
    int fbW = g.width, fbH = g.height;
    SDL_GL_GetDrawableSize(g.window, &fbW, &fbH);
    for (const View& v : g.views)
        if (v.clearFlags) ClearView(v, fbW, fbH);
    if (g.captureWanted) {
        g.capture.assign(size_t(fbW) * fbH * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, fbW, fbH, GL_RGBA, GL_UNSIGNED_BYTE, g.capture.data());
        g.captureW = fbW;
        g.captureH = fbH;
        g.captureWanted = false;
        g.captureReady = true;
    }
    SDL_GL_SwapWindow(g.window);
    return g.frame++;
}

void RequestCapture() { g.captureWanted = true; }

bool TakeCapture(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!g.captureReady) return false;
    rgba.swap(g.capture);
    width = g.captureW;
    height = g.captureH;
    g.captureReady = false;
    return true;
}

}  // namespace s3eRender
