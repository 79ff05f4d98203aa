// OpenGL 3.3 core back end of the render device, on an SDL GL context.
// Resources are made at once; draw calls wait in a list until Frame.
#include <SDL2/SDL.h>
// Must stand before the GL headers: glext.h declares the prototypes of functions such as
// glGenBuffers only when this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "platform/linux/RenderDevice.h"
#include "platform/linux/SceneWaits.h"
#include "platform/s3eSurface.h"

namespace s3eRender {
namespace {

// Settings of one view. They last from frame to frame until set again; RunFrame does not reset
// them, Start does.
struct View {
    // Nonzero makes the view run even in a frame that has no draws for it.
    uint16_t clearFlags = 0;
    // Red is in the top byte, alpha in the lowest.
    uint32_t rgba = 0;
    float depth = 1.0f;
    uint8_t stencil = 0;
    bool hasRect = false;
    // In pixels with y counted down from the top, unlike GL; RunView converts.
    int x = 0, y = 0, w = 0, h = 0;
    // While this names no live frame buffer, the view draws to the window.
    FrameBufferHandle frameBuffer;
    float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float proj[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// Serves vertex and index buffers alike; the layout is filled in only for vertex buffers.
struct Buffer {
    bool used = false;
    GLuint id = 0;
    uint32_t bytes = 0;
    VertexLayout layout;
};

struct Shader {
    bool used = false;
    GLuint id = 0;
    std::vector<UniformHandle> uniforms;
};

struct Program {
    bool used = false;
    GLuint id = 0;
    // Location of u_modelViewProj, or -1 when the program does not use it.
    GLint mvp = -1;
    std::vector<GLint> locations;  // by uniform handle; -1 when absent
};

struct Texture {
    bool used = false;
    GLuint id = 0;
    uint16_t width = 0, height = 0;
    TextureFormat format = TextureFormat::Unknown;
    uint32_t flags = 0;         // made with
    // Compared in RunDraw, so sampler parameters are sent to GL only when a draw wants different
    // ones.
    uint32_t appliedFlags = 0;  // as the GL object stands
};

struct FrameBuffer {
    bool used = false;
    GLuint id = 0;
    // A reference to the colour target; destroying the frame buffer leaves the texture alive.
    TextureHandle texture;
};

struct Binding {
    uint8_t stage;
    UniformHandle sampler;
    TextureHandle texture;
    uint32_t flags;
};

struct UniformValue {
    UniformHandle handle;
    // An offset and not a pointer, because the store may move in memory as more values are added.
    uint32_t offset;  // into the frame's float store
    uint16_t num;
};

// A full record of one draw call. Resources are held as handles and looked up when the frame runs,
// so a draw whose program or vertex buffer has been destroyed by then is skipped.
struct Draw {
    uint16_t view = 0;
    ProgramHandle program;
    uint64_t state = 0;
    uint32_t blendFactor = 0;
    float transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bool hasScissor = false;
    uint16_t scissor[4] = {0, 0, 0, 0};
    VertexBufferHandle vb;
    uint32_t startVertex = 0, vertexCount = 0;
    IndexBufferHandle ib;
    uint32_t firstIndex = 0, indexCount = 0;
    std::array<Binding, 4> textures{};
    uint8_t textureCount = 0;
    // A run of consecutive entries in m_uniformValues.
    uint32_t uniformFirst = 0, uniformCount = 0;
};

// Takes the first free slot, or adds one, and returns its index as the handle. Slots are reused,
// so a handle must not be used after its Destroy. Growing the pool can move its elements: pointers
// from Lookup into the same pool do not outlast this call.
template <class T>
uint16_t Allocate(std::vector<T>& pool)
{
    for (size_t i = 0; i < pool.size(); ++i)
        if (!pool[i].used) {
            pool[i] = T{};
            pool[i].used = true;
            return uint16_t(i);
        }
    // Keeps the invalid value from ever being given out as an index.
    if (pool.size() >= kInvalidHandle) return kInvalidHandle;
    pool.emplace_back();
    pool.back().used = true;
    return uint16_t(pool.size() - 1);
}

// Null for a freed slot and for an index out of range. An invalid handle falls under the second
// case, since Allocate keeps the pool too short to reach it.
template <class T>
T* Lookup(std::vector<T>& pool, uint16_t idx)
{
    return idx < pool.size() && pool[idx].used ? &pool[idx] : nullptr;
}

// On false the outputs are not set, so callers must test the result before using them.
bool GlFormat(TextureFormat f, GLenum& internal, GLenum& format, GLenum& type, int& bytesPerPixel)
{
    switch (f) {
        case TextureFormat::RGBA8: internal = GL_RGBA8, format = GL_RGBA, type = GL_UNSIGNED_BYTE, bytesPerPixel = 4; return true;
        case TextureFormat::RGB8: internal = GL_RGB8, format = GL_RGB, type = GL_UNSIGNED_BYTE, bytesPerPixel = 3; return true;
        case TextureFormat::RGB5A1: internal = GL_RGB5_A1, format = GL_RGBA, type = GL_UNSIGNED_SHORT_5_5_5_1, bytesPerPixel = 2; return true;
        case TextureFormat::RGBA4: internal = GL_RGBA4, format = GL_RGBA, type = GL_UNSIGNED_SHORT_4_4_4_4, bytesPerPixel = 2; return true;
        case TextureFormat::R5G6B5: internal = GL_RGB565, format = GL_RGB, type = GL_UNSIGNED_SHORT_5_6_5, bytesPerPixel = 2; return true;
        case TextureFormat::I8: internal = GL_R8, format = GL_RED, type = GL_UNSIGNED_BYTE, bytesPerPixel = 1; return true;
        default: return false;  // compressed mobile formats: nothing here samples them
    }
}

// Takes a single 4-bit factor, already cut out of the state by RunDraw; a value not listed counts
// as one.
GLenum GlBlend(uint64_t factor)
{
    switch (factor) {
        case BlendZero: return GL_ZERO;
        case BlendOne: return GL_ONE;
        case BlendSrcColor: return GL_SRC_COLOR;
        case BlendInvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
        case BlendSrcAlpha: return GL_SRC_ALPHA;
        case BlendInvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
        case BlendDstAlpha: return GL_DST_ALPHA;
        case BlendInvDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
        case BlendDstColor: return GL_DST_COLOR;
        case BlendInvDstColor: return GL_ONE_MINUS_DST_COLOR;
    }
    return GL_ONE;
}

// Field value 0, like any not listed, means separate triangles.
GLenum GlPrimitive(uint64_t state)
{
    switch ((state & kStatePtMask) >> kStatePtShift) {
        case 1: return GL_TRIANGLE_STRIP;
        case 2: return GL_LINES;
        case 3: return GL_LINE_STRIP;
        case 4: return GL_POINTS;
    }
    return GL_TRIANGLES;
}

// Indexed by the depth test field of the draw state, so the order must match that encoding. Entry
// 0 serves draws that write depth without asking for a test.
const GLenum kDepthFuncs[] = {GL_ALWAYS, GL_LESS, GL_LEQUAL, GL_EQUAL, GL_GEQUAL, GL_GREATER, GL_NOTEQUAL, GL_NEVER, GL_ALWAYS};

// The setters below fill m_next, Submit moves it to m_draws and RunFrame plays the list. The
// public data members are there for the free functions at the end, which work on the one instance
// g.
class GLDevice final : public Device {
public:
    bool Start(const InitDesc& desc);
    void Stop();
    bool running = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    RendererType type = RendererType::Noop;
    int width = 0, height = 0;
    uint32_t frame = 0;
    // RequestCapture sets this; the next RunFrame clears it, fills capture and sets captureReady,
    // which TakeCapture clears in turn.
    bool captureWanted = false;
    bool captureReady = false;
    std::vector<uint8_t> capture;
    int captureW = 0, captureH = 0;
    std::array<View, kMaxViews> views{};

    RendererType GetRendererType() const override { return type; }
    // Clip space depth runs from -1 to 1 in OpenGL by default.
    bool IsHomogeneousDepth() const override { return true; }
    int32_t GetSurfaceProperty(int property) const override { return s3eSurfaceGetInt(property); }
    void SetDebug(uint32_t) override {}

    VertexBufferHandle CreateDynamicVertexBuffer(uint32_t vertexCount, const VertexLayout& layout) override;
    IndexBufferHandle CreateDynamicIndexBuffer(uint32_t indexCount) override;
    void UpdateDynamicVertexBuffer(VertexBufferHandle h, uint32_t start, const void* data, uint32_t bytes) override;
    void UpdateDynamicIndexBuffer(IndexBufferHandle h, uint32_t start, const void* data, uint32_t bytes) override;
    void Destroy(VertexBufferHandle h) override { DestroyBuffer(m_vertexBuffers, h.idx); }
    void Destroy(IndexBufferHandle h) override { DestroyBuffer(m_indexBuffers, h.idx); }

    ShaderHandle CreateShader(ShaderStage stage, const char* source, const char* name) override;
    uint16_t GetShaderUniforms(ShaderHandle shader, UniformHandle* out, uint16_t max) override;
    ProgramHandle CreateProgram(ShaderHandle vs, ShaderHandle fs, bool destroyShaders) override;
    void Destroy(ShaderHandle h) override;
    void Destroy(ProgramHandle h) override;
    UniformHandle CreateUniform(const char* name, UniformType t, uint16_t num) override
    {
        return m_uniformTable.Create(name, t, num);
    }
    bool GetUniformInfo(UniformHandle h, UniformInfo& out) const override
    {
        const UniformInfo* info = m_uniformTable.Get(h);
        // An unknown handle leaves out untouched.
        if (info) out = *info;
        return info != nullptr;
    }

    TextureHandle CreateTexture2D(uint16_t w, uint16_t h, TextureFormat format, uint32_t flags, const void* data,
                                  uint32_t bytes) override;
    void UpdateTexture2D(TextureHandle h, uint16_t x, uint16_t y, uint16_t w, uint16_t hgt, const void* data,
                         uint32_t bytes, uint16_t pitch) override;
    FrameBufferHandle CreateFrameBuffer(TextureHandle texture) override;
    void Destroy(TextureHandle h) override;
    void Destroy(FrameBufferHandle h) override;
    bool ReadTexture(TextureHandle h, std::vector<uint8_t>& rgba, int& w, int& hgt) override;

    void SetViewSequential(uint16_t, bool) override {}  // every view runs in submission order here
    void SetViewFrameBuffer(uint16_t view, FrameBufferHandle fb) override
    {
        if (view < kMaxViews) views[view].frameBuffer = fb;
    }
    void SetViewRect(uint16_t view, int x, int y, int w, int h) override;
    void SetViewClear(uint16_t view, uint16_t flags, uint32_t rgba, float depth, uint8_t stencil) override;
    void SetViewTransform(uint16_t view, const float* viewMatrix, const float* projection) override;

    void SetTransform(const float* m) override { std::memcpy(m_next.transform, m, sizeof m_next.transform); }
    // The stream number is ignored: a draw has one vertex buffer. Start and count are in vertices.
    void SetVertexBuffer(uint8_t, VertexBufferHandle h, uint32_t start, uint32_t count) override
    {
        m_next.vb = h;
        m_next.startVertex = start;
        m_next.vertexCount = count;
    }
    // First and count are in indices, not bytes.
    void SetIndexBuffer(IndexBufferHandle h, uint32_t first, uint32_t count) override
    {
        m_next.ib = h;
        m_next.firstIndex = first;
        m_next.indexCount = count;
    }
    void SetState(uint64_t state, uint32_t rgba) override
    {
        m_next.state = state;
        m_next.blendFactor = rgba;
    }
    void SetScissor(uint16_t x, uint16_t y, uint16_t w, uint16_t h) override
    {
        // Holds for the next submitted draw only. A width or height of 0 does not turn the scissor
        // off; it makes RunDraw drop the draw.
        m_next.hasScissor = true;
        m_next.scissor[0] = x, m_next.scissor[1] = y, m_next.scissor[2] = w, m_next.scissor[3] = h;
    }
    void SetUniform(UniformHandle h, const void* value, uint16_t num) override;
    void SetTexture(uint8_t stage, UniformHandle sampler, TextureHandle texture, uint32_t flags) override;
    void Submit(uint16_t view, ProgramHandle program, uint32_t depth) override;
    // The renderer's end of frame: the frame, then the surface's pending
    // changes (the platform's "show").
    uint32_t Frame() override
    {
        uint32_t n = RunFrame();
        s3eSurfaceShow();
        return n;
    }
    // The frame without the surface's pending changes; the free function Frame calls it directly.
    uint32_t RunFrame();

private:
    void DestroyBuffer(std::vector<Buffer>& pool, uint16_t idx)
    {
        Buffer* b = Lookup(pool, idx);
        if (!b) return;
        if (running) glDeleteBuffers(1, &b->id);
        *b = Buffer{};
    }
    void ApplySampler(Texture& t, uint32_t flags);
    void RunView(uint16_t index, const Draw* first, const Draw* last, int fbW, int fbH);
    void RunDraw(const Draw& d, const View& v, bool offscreen, const int rect[4], int targetH);

    std::vector<Buffer> m_vertexBuffers, m_indexBuffers;
    std::vector<Shader> m_shaders;
    std::vector<Program> m_programs;
    std::vector<Texture> m_textures;
    std::vector<FrameBuffer> m_frameBuffers;
    UniformTable m_uniformTable;
    // A core profile draws only with a vertex array object bound. This one is shared by all draws,
    // so attributes enabled for one draw are still enabled at the next.
    GLuint m_vao = 0;
    // A software renderer keeps scenes it made while others were busy: the
    // device waits where it would make one (SceneWaits.h).
    bool m_software = false;
    SceneWaits m_waits;
    // GL texture names by stage at the last draw; kept up only for a software renderer.
    std::array<GLuint, 4> m_lastTextures{};

    // The draw being put together. Submit resets it, so no setting carries over to the following
    // draw.
    Draw m_next;
    std::vector<Draw> m_draws;
    // Shared by the draws of one frame together with m_uniformStore. Both are emptied only once
    // the list has run, since the draws refer to them by position.
    std::vector<UniformValue> m_uniformValues;
    std::vector<float> m_uniformStore;
};

GLDevice g;

SDL_GLContext CreateContext(SDL_Window* w)
{
    // Core 3.3 first; a driver that refuses core profiles still gets a context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GLContext c = SDL_GL_CreateContext(w);
    if (c) return c;
    // Drops the 3.3 core request, so that the second try takes what the driver offers by default.
    SDL_GL_ResetAttributes();
    return SDL_GL_CreateContext(w);
}

// Fails when already running or without a window. The window stays the caller's: Stop deletes the
// context but not the window.
bool GLDevice::Start(const InitDesc& desc)
{
    if (running || !desc.window) return false;
    // SDL also makes the new context current, which the GL calls below rely on.
    SDL_GLContext c = CreateContext(desc.window);
    if (!c) {
        std::fprintf(stderr, "render device: no GL context: %s\n", SDL_GetError());
        return false;
    }
    window = desc.window;
    context = c;
    type = RendererType::OpenGL;
    width = desc.width;
    height = desc.height;
    frame = 0;
    captureWanted = captureReady = false;
    views = {};
    running = true;
    // Swapping does not wait for the display's refresh, so RunFrame does not pace the program.
    SDL_GL_SetSwapInterval(0);
    glGenVertexArrays(1, &m_vao);
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString may return null, hence the first test. The two names are Mesa's software
    // rasterizers.
    m_software = renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe"));
    m_waits = SceneWaits{};
    return true;
}

// GL objects must go before the context that owns them. Clearing the pools and the uniform table
// makes the handles given out so far fail their lookups.
void GLDevice::Stop()
{
    if (!running) return;
    for (auto& b : m_vertexBuffers) if (b.used) glDeleteBuffers(1, &b.id);
    for (auto& b : m_indexBuffers) if (b.used) glDeleteBuffers(1, &b.id);
    for (auto& s : m_shaders) if (s.used) glDeleteShader(s.id);
    for (auto& p : m_programs) if (p.used) glDeleteProgram(p.id);
    for (auto& f : m_frameBuffers) if (f.used) glDeleteFramebuffers(1, &f.id);
    for (auto& t : m_textures) if (t.used) glDeleteTextures(1, &t.id);
    glDeleteVertexArrays(1, &m_vao);
    m_vao = 0;
    m_vertexBuffers.clear();
    m_indexBuffers.clear();
    m_shaders.clear();
    m_programs.clear();
    m_textures.clear();
    m_frameBuffers.clear();
    m_uniformTable.Clear();
    m_draws.clear();
    m_uniformValues.clear();
    m_uniformStore.clear();
    m_next = Draw{};
    SDL_GL_DeleteContext(context);
    context = nullptr;
    window = nullptr;
    running = false;
    type = RendererType::Noop;
    capture.clear();
}

// --- buffers -------------------------------------------------------------------

VertexBufferHandle GLDevice::CreateDynamicVertexBuffer(uint32_t vertexCount, const VertexLayout& layout)
{
    VertexBufferHandle h;
    if (!running) return h;
    h.idx = Allocate(m_vertexBuffers);
    if (!IsValid(h)) return h;
    Buffer& b = m_vertexBuffers[h.idx];
    b.layout = layout;
    // For example 100 vertices with a stride of 20 take 2000 bytes. The updates clip against this
    // figure.
    b.bytes = vertexCount * layout.stride;
    glGenBuffers(1, &b.id);
    glBindBuffer(GL_ARRAY_BUFFER, b.id);
    // Reserves the storage with undefined contents until an update fills it.
    glBufferData(GL_ARRAY_BUFFER, b.bytes, nullptr, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return h;
}

IndexBufferHandle GLDevice::CreateDynamicIndexBuffer(uint32_t indexCount)
{
    IndexBufferHandle h;
    if (!running) return h;
    h.idx = Allocate(m_indexBuffers);
    if (!IsValid(h)) return h;
    Buffer& b = m_indexBuffers[h.idx];
    // Indices are 16 bits wide, matching GL_UNSIGNED_SHORT in RunDraw.
    b.bytes = indexCount * 2;
    glGenBuffers(1, &b.id);
    // Element buffers are bound through the vertex array object.
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.id);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, b.bytes, nullptr, GL_DYNAMIC_DRAW);
    glBindVertexArray(0);
    return h;
}

void GLDevice::UpdateDynamicVertexBuffer(VertexBufferHandle h, uint32_t start, const void* data, uint32_t bytes)
{
    Buffer* b = Lookup(m_vertexBuffers, h.idx);
    if (!b || !data) return;
    // Start counts vertices while bytes counts bytes. With a stride of 20 and a buffer of 2000
    // bytes, start 90 gives offset 1800, and an update of 400 bytes is cut to 200.
    uint32_t offset = start * b->layout.stride;
    // Must come before the subtraction below, which is unsigned and would wrap.
    if (offset >= b->bytes) return;
    bytes = std::min(bytes, b->bytes - offset);
    glBindBuffer(GL_ARRAY_BUFFER, b->id);
    glBufferSubData(GL_ARRAY_BUFFER, offset, bytes, data);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GLDevice::UpdateDynamicIndexBuffer(IndexBufferHandle h, uint32_t start, const void* data, uint32_t bytes)
{
    Buffer* b = Lookup(m_indexBuffers, h.idx);
    if (!b || !data) return;
    // Start counts 16-bit indices, so index 30 is at byte 60.
    uint32_t offset = start * 2;
    if (offset >= b->bytes) return;
    bytes = std::min(bytes, b->bytes - offset);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b->id);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, offset, bytes, data);
    glBindVertexArray(0);
}

// --- shaders and programs -----------------------------------------------------

ShaderHandle GLDevice::CreateShader(ShaderStage stage, const char* source, const char* name)
{
    ShaderHandle h;
    if (!running || !source) return h;
    GLuint id = glCreateShader(stage == ShaderStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    // With no length given, GL reads the source up to its terminating zero.
    glShaderSource(id, 1, &source, nullptr);
    glCompileShader(id);
    GLint ok = 0;
    glGetShaderiv(id, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetShaderInfoLog(id, sizeof log, nullptr, log);
        std::fprintf(stderr, "render device: shader %s does not compile:\n%s\n", name ? name : "?", log);
        glDeleteShader(id);
        return h;
    }
    // A slot is taken only after compiling has worked, so a failed shader uses none up.
    h.idx = Allocate(m_shaders);
    if (!IsValid(h)) {
        glDeleteShader(id);
        return h;
    }
    Shader& s = m_shaders[h.idx];
    s.id = id;
    // The names go into the table shared by the whole device, so a uniform declared in two shaders
    // has the same handle in both.
    s.uniforms = m_uniformTable.CreateDeclared(source);
    return h;
}

uint16_t GLDevice::GetShaderUniforms(ShaderHandle shader, UniformHandle* out, uint16_t max)
{
    Shader* s = Lookup(m_shaders, shader.idx);
    return s ? UniformTable::CopyHandles(s->uniforms, out, max) : 0;
}

// With destroyShaders set, both shaders are destroyed whether or not the program could be made, so
// their handles are dead after the call either way.
ProgramHandle GLDevice::CreateProgram(ShaderHandle vsh, ShaderHandle fsh, bool destroyShaders)
{
    ProgramHandle h;
    Shader* vs = Lookup(m_shaders, vsh.idx);
    Shader* fs = Lookup(m_shaders, fsh.idx);
    if (running && vs && fs) {
        GLuint id = glCreateProgram();
        glAttachShader(id, vs->id);
        glAttachShader(id, fs->id);
        // Takes effect only at the link, so it must come first. The Attrib value is the location
        // in each program, which lets RunDraw set up a vertex layout without asking the program.
        glBindAttribLocation(id, GLuint(Attrib::Position), "a_position");
        glBindAttribLocation(id, GLuint(Attrib::Color0), "a_color0");
        glBindAttribLocation(id, GLuint(Attrib::TexCoord0), "a_texcoord0");
        glLinkProgram(id);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        // GL keeps a deleted shader alive while it is attached; detaching lets Destroy free it.
        glDetachShader(id, vs->id);
        glDetachShader(id, fs->id);
        if (!ok) {
            char log[2048] = {0};
            glGetProgramInfoLog(id, sizeof log, nullptr, log);
            std::fprintf(stderr, "render device: program does not link:\n%s\n", log);
            glDeleteProgram(id);
        } else if ((h.idx = Allocate(m_programs)) != kInvalidHandle) {
            Program& p = m_programs[h.idx];
            p.id = id;
            // Looked up by name, because FindUniformDeclarations leaves "u_" names out of the
            // table.
            p.mvp = glGetUniformLocation(id, "u_modelViewProj");
            for (const Shader* s : {vs, fs})
                for (UniformHandle u : s->uniforms) {
                    // Handles are numbered across the device, so the array may have gaps: a
                    // program that uses only handles 3 and 7 gets 8 entries, the other six at -1.
                    if (p.locations.size() <= u.idx) p.locations.resize(u.idx + 1, -1);
                    // Also -1 for a uniform that is declared but unused, as the linker drops
                    // those; RunDraw passes over them.
                    p.locations[u.idx] = glGetUniformLocation(id, m_uniformTable.Get(u)->name.c_str());
                }
        } else {
            glDeleteProgram(id);
        }
    }
    // Last, because the loop above still reads the uniform lists of both shaders.
    if (destroyShaders) {
        Destroy(vsh);
        Destroy(fsh);
    }
    return h;
}

void GLDevice::Destroy(ShaderHandle h)
{
    Shader* s = Lookup(m_shaders, h.idx);
    if (!s) return;
    if (running) glDeleteShader(s->id);
    *s = Shader{};
}

void GLDevice::Destroy(ProgramHandle h)
{
    Program* p = Lookup(m_programs, h.idx);
    if (!p) return;
    if (running) glDeleteProgram(p->id);
    *p = Program{};
}

// --- textures --------------------------------------------------------------------

void GLDevice::ApplySampler(Texture& t, uint32_t flags)
{
    // Acts on the texture bound to the active unit, so the caller must have bound t. Without flags
    // a texture repeats and is filtered linearly.
    GLint wrapU = (flags & kSamplerUClamp) ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    GLint wrapV = (flags & kSamplerVClamp) ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    GLint filter = (flags & kSamplerPoint) ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapU);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapV);
    // One filter does for both directions: textures here have a single level, so no mipmap filter
    // is needed.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    t.appliedFlags = flags;
}

TextureHandle GLDevice::CreateTexture2D(uint16_t w, uint16_t hgt, TextureFormat format, uint32_t flags,
                                        const void* data, uint32_t bytes)
{
    TextureHandle h;
    GLenum internal, glFormat, glType;
    int bpp = 0;
    // Compressed formats are refused here, as GlFormat has no entry for them.
    if (!running || w == 0 || hgt == 0 || !GlFormat(format, internal, glFormat, glType, bpp)) return h;
    h.idx = Allocate(m_textures);
    if (!IsValid(h)) return h;
    Texture& t = m_textures[h.idx];
    t.width = w;
    t.height = hgt;
    t.format = format;
    t.flags = flags;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // GL expects rows padded to 4 bytes by default. A row of three RGB8 pixels is 9 bytes here,
    // not 12.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Data that is too short is ignored altogether: 64 x 64 RGBA8 needs 16384 bytes, and with
    // fewer the texture is made with undefined contents.
    bool whole = data && bytes >= uint32_t(w) * hgt * bpp;
    glTexImage2D(GL_TEXTURE_2D, 0, internal, w, hgt, 0, glFormat, glType, whole ? data : nullptr);
    // Level 0 is the only one uploaded.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    if (format == TextureFormat::I8) {
        // A quarter of the memory of four equal channels, sampled the same.
        const GLint same[4] = {GL_RED, GL_RED, GL_RED, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, same);
    }
    ApplySampler(t, flags);
    glBindTexture(GL_TEXTURE_2D, 0);
    return h;
}

void GLDevice::UpdateTexture2D(TextureHandle h, uint16_t x, uint16_t y, uint16_t w, uint16_t hgt, const void* data,
                               uint32_t bytes, uint16_t pitch)
{
    Texture* t = Lookup(m_textures, h.idx);
    GLenum internal, glFormat, glType;
    int bpp = 0;
    if (!t || !data || !GlFormat(t->format, internal, glFormat, glType, bpp)) return;
    // Past this test the differences taken below are at least 1.
    if (x >= t->width || y >= t->height) return;
    // Clip to the texture; rows beyond the data given are not read.
    w = uint16_t(std::min<int>(w, t->width - x));
    uint32_t rowBytes = pitch ? pitch : uint32_t(w) * bpp;
    // A pitch shorter than a row is refused; this also keeps the unsigned sum below from wrapping.
    if (rowBytes < uint32_t(w) * bpp) return;
    // The last row needs only its pixels, not the full pitch. With a pitch of 100, rows of 80
    // bytes and 280 bytes given, (280 + 100 - 80) / 100 is 3 rows, although three full pitches
    // would be 300.
    uint32_t rows = rowBytes ? uint32_t((bytes + rowBytes - uint32_t(w) * bpp) / rowBytes) : 0;
    hgt = uint16_t(std::min<uint32_t>({hgt, rows, uint32_t(t->height - y)}));
    if (w == 0 || hgt == 0) return;
    glBindTexture(GL_TEXTURE_2D, t->id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL counts the row length in pixels, so the pitch has to be a multiple of the pixel size: 400
    // bytes at 4 each is 100. A value of 0 means rows as long as w.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch ? pitch / bpp : 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, hgt, glFormat, glType, data);
    // This setting belongs to the context and would otherwise bend later uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// The target has a colour attachment only. GL lets the depth test pass when there is no depth
// buffer, so draws into it appear in submission order.
FrameBufferHandle GLDevice::CreateFrameBuffer(TextureHandle texture)
{
    FrameBufferHandle h;
    Texture* t = Lookup(m_textures, texture.idx);
    if (!t) return h;
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    glBindFramebuffer(GL_FRAMEBUFFER, id);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->id, 0);
    // Which formats can be rendered to is up to the driver, so this can fail for a valid texture.
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteFramebuffers(1, &id);
        return h;
    }
    h.idx = Allocate(m_frameBuffers);
    if (!IsValid(h)) {
        glDeleteFramebuffers(1, &id);
        return h;
    }
    m_frameBuffers[h.idx].id = id;
    m_frameBuffers[h.idx].texture = texture;
    return h;
}

void GLDevice::Destroy(TextureHandle h)
{
    Texture* t = Lookup(m_textures, h.idx);
    if (!t) return;
    if (running) glDeleteTextures(1, &t->id);
    *t = Texture{};
}

void GLDevice::Destroy(FrameBufferHandle h)
{
    FrameBuffer* f = Lookup(m_frameBuffers, h.idx);
    if (!f) return;
    if (running) glDeleteFramebuffers(1, &f->id);
    *f = FrameBuffer{};
    // Sends the views that used it back to the window; otherwise they would pick up whatever frame
    // buffer takes the slot next.
    for (View& v : views)
        if (v.frameBuffer == h) v.frameBuffer = FrameBufferHandle{};
}

bool GLDevice::ReadTexture(TextureHandle h, std::vector<uint8_t>& rgba, int& w, int& hgt)
{
    Texture* t = Lookup(m_textures, h.idx);
    if (!t) return false;
    w = t->width;
    hgt = t->height;
    // Four bytes per pixel whatever the texture's own format; GL converts on reading.
    rgba.assign(size_t(w) * hgt * 4, 0);
    glBindTexture(GL_TEXTURE_2D, t->id);
    // Rows must be packed without padding, since the loop below expects the value of pixel i at
    // byte i.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reading back ignores the swizzle: the one channel is spread here.
    const bool one = t->format == TextureFormat::I8;
    glGetTexImage(GL_TEXTURE_2D, 0, one ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // Works in place from the last pixel down. Pixel 5 is read from byte 5 and written to bytes 20
    // to 23; going upward, pixel 0 would overwrite bytes 1 to 3 before they were read.
    if (one)
        for (size_t i = size_t(w) * hgt; i-- > 0;) std::memset(&rgba[i * 4], rgba[i], 4);
    return true;
}

// --- views ------------------------------------------------------------------------

void GLDevice::SetViewRect(uint16_t view, int x, int y, int w, int h)
{
    if (view >= kMaxViews) return;
    View& v = views[view];
    // Once set, the rectangle stays; until then the view covers its whole target, following
    // changes of size.
    v.hasRect = true;
    v.x = x, v.y = y, v.w = w, v.h = h;
}

void GLDevice::SetViewClear(uint16_t view, uint16_t flags, uint32_t rgba, float depth, uint8_t stencil)
{
    if (view >= kMaxViews) return;
    View& v = views[view];
    v.clearFlags = flags;
    v.rgba = rgba;
    v.depth = depth;
    v.stencil = stencil;
}

void GLDevice::SetViewTransform(uint16_t view, const float* viewMatrix, const float* projection)
{
    if (view >= kMaxViews) return;
    // A null matrix leaves the one set before in place.
    if (viewMatrix) std::memcpy(views[view].view, viewMatrix, sizeof views[view].view);
    if (projection) std::memcpy(views[view].proj, projection, sizeof views[view].proj);
}

// --- draw calls ---------------------------------------------------------------------

void GLDevice::SetUniform(UniformHandle h, const void* value, uint16_t num)
{
    const UniformInfo* info = m_uniformTable.Get(h);
    if (!info || !value || num == 0) return;
    // Floats per array element, so three Vec4 elements copy 12.
    uint32_t floats = info->type == UniformType::Mat4 ? 16 : info->type == UniformType::Mat3 ? 9 : 4;
    // Samplers get their value from SetTexture, which records the stage.
    if (info->type == UniformType::Sampler) return;
    UniformValue u{h, uint32_t(m_uniformStore.size()), num};
    const float* f = static_cast<const float*>(value);
    // Copied at once, so the caller may reuse its memory before the frame runs.
    m_uniformStore.insert(m_uniformStore.end(), f, f + floats * num);
    // Only the first value fixes the start. The run stays unbroken because just one draw is being
    // built at a time.
    if (m_next.uniformCount == 0) m_next.uniformFirst = uint32_t(m_uniformValues.size());
    m_uniformValues.push_back(u);
    ++m_next.uniformCount;
}

void GLDevice::SetTexture(uint8_t stage, UniformHandle sampler, TextureHandle texture, uint32_t flags)
{
    // Setting a stage again replaces its texture instead of using up another entry.
    for (uint8_t i = 0; i < m_next.textureCount; ++i)
        if (m_next.textures[i].stage == stage) {
            m_next.textures[i] = {stage, sampler, texture, flags};
            return;
        }
    // Room for four stages; a fifth is dropped.
    if (m_next.textureCount < m_next.textures.size()) m_next.textures[m_next.textureCount++] = {stage, sampler, texture, flags};
}

// The depth is ignored: within a view, draws run in the order submitted.
void GLDevice::Submit(uint16_t view, ProgramHandle program, uint32_t)
{
    if (view < kMaxViews && running) {
        m_next.view = view;
        m_next.program = program;
        m_draws.push_back(m_next);
    }
    // Also reset when the draw was refused, so its settings do not leak into the next one.
    m_next = Draw{};
}

void GLDevice::RunDraw(const Draw& d, const View& v, bool offscreen, const int rect[4], int targetH)
{
    Program* p = Lookup(m_programs, d.program.idx);
    Buffer* vb = Lookup(m_vertexBuffers, d.vb.idx);
    if (!p || !vb) return;
    // The view's rectangle, cut down by the draw's scissor, both with y from the top. A view of
    // 800 x 600 at 0,0 and a scissor of 200 x 200 at 700,500 leave 100 x 100.
    int sx = rect[0], sy = rect[1], sw = rect[2], sh = rect[3];
    if (d.hasScissor) {
        int x0 = std::max<int>(sx, d.scissor[0]), y0 = std::max<int>(sy, d.scissor[1]);
        int x1 = std::min<int>(sx + sw, d.scissor[0] + d.scissor[2]);
        int y1 = std::min<int>(sy + sh, d.scissor[1] + d.scissor[3]);
        if (x1 <= x0 || y1 <= y0) return;  // an empty scissor draws nothing
        sx = x0, sy = y0, sw = x1 - x0, sh = y1 - y0;
    }
    // GL counts from the bottom of the window: in a height of 600, a box at y 500 and 100 high
    // becomes y 0. Offscreen images are drawn upside down, so there y stays as it is.
    glScissor(sx, offscreen ? sy : targetH - sy - sh, sw, sh);

    glUseProgram(p->id);
    float mvp[16];
    ModelViewProjection(v.proj, v.view, d.transform, mvp);
    // Negates the y row of the matrix, elements 1, 5, 9 and 13, which turns the picture over in
    // clip space.
    if (offscreen)
        for (int c = 0; c < 4; ++c) mvp[c * 4 + 1] = -mvp[c * 4 + 1];  // rows stored top first in textures
    if (p->mvp >= 0) glUniformMatrix4fv(p->mvp, 1, GL_FALSE, mvp);
    // GL keeps uniform values in the program, so a draw that leaves one out gets what an earlier
    // draw with that program set.
    for (uint32_t i = 0; i < d.uniformCount; ++i) {
        const UniformValue& u = m_uniformValues[d.uniformFirst + i];
        // The handle may be newer than the program and lie beyond the end of its array.
        GLint loc = u.handle.idx < p->locations.size() ? p->locations[u.handle.idx] : -1;
        if (loc < 0) continue;
        const float* f = &m_uniformStore[u.offset];
        switch (m_uniformTable.Get(u.handle)->type) {
            case UniformType::Vec4: glUniform4fv(loc, u.num, f); break;
            case UniformType::Mat3: glUniformMatrix3fv(loc, u.num, GL_FALSE, f); break;
            case UniformType::Mat4: glUniformMatrix4fv(loc, u.num, GL_FALSE, f); break;
            case UniformType::Sampler: break;
        }
    }
    if (m_software) {
        // The set is worked out before anything is bound, because a wait has to come before this
        // draw's commands. Missing textures count as 0.
        std::array<GLuint, 4> bound{};
        for (uint8_t i = 0; i < d.textureCount; ++i) {
            const Texture* t = Lookup(m_textures, d.textures[i].texture.idx);
            if (d.textures[i].stage < bound.size()) bound[d.textures[i].stage] = t ? t->id : 0;
        }
        // glFinish blocks until GL has carried out the commands given so far.
        if (m_waits.BeforeDraw(bound != m_lastTextures)) glFinish();
        m_lastTextures = bound;
    }
    for (uint8_t i = 0; i < d.textureCount; ++i) {
        const Binding& b = d.textures[i];
        Texture* t = Lookup(m_textures, b.texture.idx);
        glActiveTexture(GL_TEXTURE0 + b.stage);
        glBindTexture(GL_TEXTURE_2D, t ? t->id : 0);
        if (t) {
            // Sampler parameters are part of the texture object, not of the stage. A texture used
            // with two sets of flags is therefore switched back and forth between draws.
            uint32_t flags = b.flags == kSamplerUseTextureFlags ? t->flags : b.flags;
            if (flags != t->appliedFlags) ApplySampler(*t, flags);
        }
        GLint loc = b.sampler.idx < p->locations.size() ? p->locations[b.sampler.idx] : -1;
        // A sampler uniform holds the number of the texture unit, not the texture's name.
        if (loc >= 0) glUniform1i(loc, b.stage);
    }
    // The texture methods bind without choosing a unit, so unit 0 is put back for them.
    glActiveTexture(GL_TEXTURE0);

    uint64_t s = d.state;
    // Set for each draw, since the previous draw or the view's clear may have left another mask.
    glColorMask((s & kStateWriteR) != 0, (s & kStateWriteG) != 0, (s & kStateWriteB) != 0, (s & kStateWriteA) != 0);
    uint64_t depthTest = (s & kStateDepthTestMask) >> kStateDepthTestShift;
    // GL writes depth only while the depth test is enabled. A draw that writes but does not test
    // therefore enables it with GL_ALWAYS, entry 0.
    if (depthTest || (s & kStateWriteZ)) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(kDepthFuncs[depthTest < 9 ? depthTest : 0]);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask((s & kStateWriteZ) ? GL_TRUE : GL_FALSE);
    // Four factors of 4 bits each, from the lowest: source colour, destination colour, source
    // alpha, destination alpha. A field of 0 turns blending off.
    uint64_t blend = (s & kStateBlendMask) >> kStateBlendShift;
    if (blend) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GlBlend(blend & 0xF), GlBlend((blend >> 4) & 0xF), GlBlend((blend >> 8) & 0xF),
                            GlBlend((blend >> 12) & 0xF));
        glBlendColor(((d.blendFactor >> 24) & 0xFF) / 255.0f, ((d.blendFactor >> 16) & 0xFF) / 255.0f,
                     ((d.blendFactor >> 8) & 0xFF) / 255.0f, (d.blendFactor & 0xFF) / 255.0f);
    } else {
        glDisable(GL_BLEND);
    }
    if (s & kStateCullMask) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Offscreen targets are drawn upside down, which turns the winding.
        bool cw = (s & kStateCullCw) != 0;
        // The culled side is the back, so removing clockwise triangles means making
        // counter-clockwise the front. In an offscreen target the same request gives GL_CW.
        glFrontFace((cw != offscreen) ? GL_CCW : GL_CW);
    } else {
        glDisable(GL_CULL_FACE);
    }

    // glVertexAttribPointer records the buffer bound at the time of the call, so this must come
    // before the loop.
    glBindBuffer(GL_ARRAY_BUFFER, vb->id);
    bool enabled[3] = {false, false, false};
    for (uint8_t i = 0; i < vb->layout.elementCount; ++i) {
        const VertexLayout::Element& e = vb->layout.elements[i];
        GLuint loc = GLuint(e.attrib);
        // The start vertex is folded into the offset: start 10, stride 20 and element offset 12
        // give 212. The draw calls below thus begin at 0, and indices count from the start vertex.
        uintptr_t offset = uintptr_t(d.startVertex) * vb->layout.stride + e.offset;
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, e.count, e.type == AttribType::Float ? GL_FLOAT : GL_UNSIGNED_BYTE,
                              e.normalized ? GL_TRUE : GL_FALSE, vb->layout.stride,
                              reinterpret_cast<const void*>(offset));
        if (loc < 3) enabled[loc] = true;
    }
    // Turns off what an earlier draw enabled and this layout lacks; otherwise the shader would
    // read from that draw's buffer.
    for (GLuint loc = 0; loc < 3; ++loc)
        if (!enabled[loc]) glDisableVertexAttribArray(loc);

    GLenum mode = GlPrimitive(s);
    Buffer* ib = Lookup(m_indexBuffers, d.ib.idx);
    if (ib) {
        // A range that runs past the index buffer drops the whole draw. 600 bytes hold 300
        // indices, so first 294 with count 6 just fits.
        if (d.indexCount == 0 || uint64_t(d.firstIndex + d.indexCount) * 2 > ib->bytes) return;
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ib->id);
        glDrawElements(mode, GLsizei(d.indexCount), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(uintptr_t(d.firstIndex) * 2));
    } else if (d.vertexCount) {
        // The vertex count matters only here; with an index buffer it is not looked at.
        glDrawArrays(mode, 0, GLsizei(d.vertexCount));
    }
}

// Runs one view: choose the target, set the viewport, clear, then play the draws from first up to
// but not including last.
void GLDevice::RunView(uint16_t index, const Draw* first, const Draw* last, int fbW, int fbH)
{
    const View& v = views[index];
    FrameBuffer* fb = Lookup(m_frameBuffers, v.frameBuffer.idx);
    Texture* target = fb ? Lookup(m_textures, fb->texture.idx) : nullptr;
    // Needs both the frame buffer and its texture to be alive; the texture also supplies the size.
    bool offscreen = target != nullptr;
    int targetW = offscreen ? target->width : fbW, targetH = offscreen ? target->height : fbH;
    // Asked before the target is bound, so that a wait covers the work of earlier views.
    if (m_software && m_waits.BeforeView(offscreen)) glFinish();
    glBindFramebuffer(GL_FRAMEBUFFER, offscreen ? fb->id : 0);
    int rect[4] = {v.hasRect ? v.x : 0, v.hasRect ? v.y : 0, v.hasRect ? v.w : targetW, v.hasRect ? v.h : targetH};
    // From top-based to bottom-based y: in a window 600 high, a rectangle at y 100 and 200 high
    // starts at 300.
    int glY = offscreen ? rect[1] : targetH - rect[1] - rect[3];
    glViewport(rect[0], glY, rect[2], rect[3]);
    glEnable(GL_SCISSOR_TEST);
    // glClear heeds the scissor but not the viewport; this keeps the clear inside the view's
    // rectangle.
    glScissor(rect[0], glY, rect[2], rect[3]);
    if (v.clearFlags) {
        GLbitfield bits = 0;
        if (v.clearFlags & ClearColor) {
            // glClear obeys the write masks too, and the last draw may have switched some off. The
            // depth and stencil masks are opened below for the same reason.
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            // Each byte is scaled to 0..1: a red byte of 0x33 is 51 / 255, or 0.2.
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
        glClear(bits);
    }
    for (const Draw* d = first; d != last; ++d) RunDraw(*d, v, offscreen, rect, targetH);
}

uint32_t GLDevice::RunFrame()
{
    // When stopped, gives the current number without counting on.
    if (!running) return frame;
    SDL_GL_MakeCurrent(window, context);
    int fbW = width, fbH = height;
    // Size in pixels, which can differ from the window's size on a high-density display.
    SDL_GL_GetDrawableSize(window, &fbW, &fbH);
    // Stable, so draws of the same view keep their order of submission, which blending depends on.
    std::stable_sort(m_draws.begin(), m_draws.end(), [](const Draw& a, const Draw& b) { return a.view < b.view; });
    glBindVertexArray(m_vao);
    const Draw* d = m_draws.data();
    const Draw* end = d + m_draws.size();
    // One pass over the sorted list: each view takes the run of draws that starts at d. Submit
    // refuses views from kMaxViews up, so the list is used up at the end.
    for (int view = 0; view < kMaxViews; ++view) {
        const Draw* last = d;
        while (last != end && last->view == view) ++last;
        if (views[view].clearFlags || last != d) RunView(uint16_t(view), d, last, fbW, fbH);
        d = last;
    }
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(0);
    m_draws.clear();
    m_uniformValues.clear();
    m_uniformStore.clear();
    // Uniforms set but not yet submitted are lost as well; their range would point into the
    // emptied lists.
    m_next = Draw{};
    if (captureWanted) {
        // Must come before the swap, after which the back buffer's contents are undefined. Rows
        // arrive bottom first, as GL reads them.
        capture.assign(size_t(fbW) * fbH * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, fbW, fbH, GL_RGBA, GL_UNSIGNED_BYTE, capture.data());
        captureW = fbW;
        captureH = fbH;
        captureWanted = false;
        captureReady = true;
    }
    SDL_GL_SwapWindow(window);
    m_waits.Waited();
    // Returns the number of the frame just run, starting at 0 after Start, and then counts up.
    return frame++;
}

}  // namespace

Device& GetDevice() { return g; }

bool Init(const InitDesc& desc) { return g.Start(desc); }
void Shutdown() { g.Stop(); }
bool IsRunning() { return g.running; }
RendererType GetRendererType() { return g.type; }

void SetViewClear(uint16_t view, uint16_t flags, uint32_t rgba, float depth, uint8_t stencil)
{
    g.SetViewClear(view, flags, rgba, depth, stencil);
}

void SetViewRect(uint16_t view, int x, int y, int width, int height) { g.SetViewRect(view, x, y, width, height); }

// Only notes the size; RunFrame asks SDL for the real one each time.
void Reset(int width, int height, uint32_t)
{
    g.width = width;
    g.height = height;
}

uint32_t Frame() { return g.RunFrame(); }

// Takes effect in the next frame that runs; asking twice before then gives one capture.
void RequestCapture() { g.captureWanted = true; }

// Returns each capture once. On false the outputs are left as they were.
bool TakeCapture(std::vector<uint8_t>& rgba, int& width, int& height)
{
    if (!g.captureReady) return false;
    // Hands the pixels over without copying. The caller's old contents land in capture and are
    // overwritten by the next one.
    rgba.swap(g.capture);
    width = g.captureW;
    height = g.captureH;
    g.captureReady = false;
    return true;
}

}  // namespace s3eRender
