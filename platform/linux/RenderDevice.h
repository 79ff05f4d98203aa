#pragma once
// The render device: a small, back-end neutral front for the window's
// renderer. The surface module starts it on the window and clears view 0;
// the engine's renderer submits frames through it.
//
// Work is recorded, not drawn at once: resources (buffers, textures,
// programs) are made and filled immediately, while draw calls are kept per
// view and carried out by Frame, view by view in ascending number and, inside
// a view, in the order they were submitted. A draw call is described by the
// Set* calls before its Submit; Submit takes them and starts the next call
// from nothing. Views keep their settings (clear, rectangle, frame buffer,
// transform) from frame to frame.
//
// Device is the interface the engine draws through; GetDevice answers the
// OpenGL implementation, and tests put a recording one in its place.
#include <cstddef>
#include <cstdint>
#include <string>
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
constexpr uint16_t kInvalidHandle = 0xFFFF;

// Typed 16-bit handles; kInvalidHandle is none.
#define S3E_RENDER_HANDLE(Name)                                           \
    struct Name {                                                         \
        uint16_t idx = kInvalidHandle;                                    \
        bool operator==(const Name& o) const { return idx == o.idx; }     \
        bool operator!=(const Name& o) const { return idx != o.idx; }     \
    };                                                                    \
    inline bool IsValid(Name h) { return h.idx != kInvalidHandle; }
S3E_RENDER_HANDLE(VertexBufferHandle)
S3E_RENDER_HANDLE(IndexBufferHandle)
S3E_RENDER_HANDLE(ShaderHandle)
S3E_RENDER_HANDLE(ProgramHandle)
S3E_RENDER_HANDLE(UniformHandle)
S3E_RENDER_HANDLE(TextureHandle)
S3E_RENDER_HANDLE(FrameBufferHandle)
#undef S3E_RENDER_HANDLE

// --- Draw state bits --------------------------------------------------------
// Colour and alpha writes, depth test and write, blend factors, culling,
// primitive type and multisampling in one 64-bit word.
constexpr uint64_t kStateWriteR = 0x1;
constexpr uint64_t kStateWriteG = 0x2;
constexpr uint64_t kStateWriteB = 0x4;
constexpr uint64_t kStateWriteA = 0x8;
constexpr uint64_t kStateWriteRGB = kStateWriteR | kStateWriteG | kStateWriteB;
constexpr uint64_t kStateDepthTestShift = 4;
constexpr uint64_t kStateDepthTestMask = 0xF0;
constexpr uint64_t kStateDepthTestLess = 0x10;
constexpr uint64_t kStateDepthTestLequal = 0x20;
constexpr uint64_t kStateDepthTestEqual = 0x30;
constexpr uint64_t kStateDepthTestGequal = 0x40;
constexpr uint64_t kStateDepthTestGreater = 0x50;
constexpr uint64_t kStateDepthTestNotEqual = 0x60;
constexpr uint64_t kStateDepthTestNever = 0x70;
constexpr uint64_t kStateDepthTestAlways = 0x80;
constexpr uint64_t kStateBlendShift = 12;
constexpr uint64_t kStateBlendMask = 0x0000000FFFFFF000ull;
constexpr uint64_t kStateCullCw = 0x0000001000000000ull;
constexpr uint64_t kStateCullCcw = 0x0000002000000000ull;
constexpr uint64_t kStateCullMask = 0x0000003000000000ull;
constexpr uint64_t kStateWriteZ = 0x0000004000000000ull;
constexpr uint64_t kStatePtShift = 48;
constexpr uint64_t kStatePtMask = 0x0007000000000000ull;
constexpr uint64_t kStatePtTriStrip = 0x0001000000000000ull;
constexpr uint64_t kStatePtLines = 0x0002000000000000ull;
constexpr uint64_t kStatePtLineStrip = 0x0003000000000000ull;
constexpr uint64_t kStatePtPoints = 0x0004000000000000ull;
constexpr uint64_t kStateMsaa = 0x0100000000000000ull;

// Blend factors (4 bits each) and how they combine into the state word.
enum BlendFactor : uint64_t {
    BlendZero = 1,
    BlendOne = 2,
    BlendSrcColor = 3,
    BlendInvSrcColor = 4,
    BlendSrcAlpha = 5,
    BlendInvSrcAlpha = 6,
    BlendDstAlpha = 7,
    BlendInvDstAlpha = 8,
    BlendDstColor = 9,
    BlendInvDstColor = 10,
};
constexpr uint64_t BlendFuncSeparate(uint64_t srcRgb, uint64_t dstRgb, uint64_t srcA, uint64_t dstA)
{
    return ((srcRgb | (dstRgb << 4)) | ((srcA | (dstA << 4)) << 8)) << kStateBlendShift;
}
constexpr uint64_t BlendFunc(uint64_t src, uint64_t dst) { return BlendFuncSeparate(src, dst, src, dst); }

// --- Vertex layouts ----------------------------------------------------------
enum class Attrib : uint8_t { Position = 0, Color0 = 1, TexCoord0 = 2 };
enum class AttribType : uint8_t { Uint8 = 0, Float = 1 };

struct VertexLayout {
    struct Element {
        Attrib attrib;
        uint8_t count;
        AttribType type;
        bool normalized;
        uint16_t offset;
    };
    Element elements[4];
    uint8_t elementCount = 0;
    uint16_t stride = 0;

    VertexLayout& Add(Attrib attrib, uint8_t count, AttribType type, bool normalized = false)
    {
        uint16_t size = uint16_t(count * (type == AttribType::Float ? 4 : 1));
        if (elementCount < 4) elements[elementCount++] = {attrib, count, type, normalized, stride};
        stride = uint16_t(stride + size);
        return *this;
    }
};

// --- Textures -------------------------------------------------------------------
enum class TextureFormat : uint8_t {
    Unknown = 0,
    RGBA8,
    RGB8,
    RGB5A1,  // 16-bit, R in the highest bits
    RGBA4,
    R5G6B5,
    PTC12,
    PTC12A,
    PTC14,
    PTC14A,
    ETC1,
    I8,  // one byte, sampled as that value in all four channels
};

// Size facts of a texture as the device computes them.
struct TextureInfo {
    TextureFormat format = TextureFormat::Unknown;
    uint32_t storageSize = 0;
    uint16_t width = 0, height = 0, depth = 0;
    uint16_t numLayers = 0;
    uint8_t numMips = 0;
    uint8_t bitsPerPixel = 0;
    bool cubeMap = false;
};
uint8_t BitsPerPixel(TextureFormat format);
void CalcTextureSize(TextureInfo& info, uint16_t width, uint16_t height, TextureFormat format);

// Sampler flags of a texture; kSamplerUseTextureFlags at binding time means
// the flags the texture was made with.
constexpr uint32_t kSamplerUClamp = 0x1;
constexpr uint32_t kSamplerVClamp = 0x2;
constexpr uint32_t kSamplerPoint = 0x4;
constexpr uint32_t kSamplerUseTextureFlags = 0xFFFFFFFF;

// --- Shaders and uniforms -----------------------------------------------------
enum class ShaderStage : uint8_t { Vertex, Fragment };
enum class UniformType : uint8_t { Sampler, Vec4, Mat3, Mat4 };

struct UniformInfo {
    std::string name;
    UniformType type = UniformType::Vec4;
    uint16_t num = 1;
};

// The uniforms a shader source declares ("uniform <type> <name>;" at the
// start of a line, arrays as "<name>[n]"), in source order. Built-in names
// starting with "u_" are left out: the device sets them itself.
std::vector<UniformInfo> FindUniformDeclarations(const char* source);

// Uniforms are named once for the whole device: asking again for a name
// gives the same handle.
class UniformTable {
public:
    UniformHandle Create(const char* name, UniformType type, uint16_t num);
    UniformHandle Find(const char* name) const;
    const UniformInfo* Get(UniformHandle handle) const;
    void Clear() { m_uniforms.clear(); }
    // Names every uniform a shader source declares; answers their handles.
    std::vector<UniformHandle> CreateDeclared(const char* source);
    // Copies at most max handles to out; answers how many.
    static uint16_t CopyHandles(const std::vector<UniformHandle>& handles, UniformHandle* out, uint16_t max);

private:
    std::vector<UniformInfo> m_uniforms;
};

// The matrix the device hands to every vertex shader as u_modelViewProj:
// projection x view x model, all column-major.
void ModelViewProjection(const float* projection, const float* view, const float* model, float* out);

// --- The device -------------------------------------------------------------------
class Device {
public:
    virtual ~Device() = default;

    virtual RendererType GetRendererType() const = 0;
    // Clip-space depth runs from -1 to 1 (true) or from 0 to 1.
    virtual bool IsHomogeneousDepth() const = 0;
    // Output surface facts by platform surface property (0, 1 surface size;
    // 4, 5 device size).
    virtual int32_t GetSurfaceProperty(int property) const = 0;
    virtual void SetDebug(uint32_t flags) = 0;

    // Buffers live on the GPU and are filled by Update calls; the data is
    // copied before the call returns.
    virtual VertexBufferHandle CreateDynamicVertexBuffer(uint32_t vertexCount, const VertexLayout& layout) = 0;
    virtual IndexBufferHandle CreateDynamicIndexBuffer(uint32_t indexCount) = 0;
    virtual void UpdateDynamicVertexBuffer(VertexBufferHandle handle, uint32_t startVertex, const void* data,
                                           uint32_t bytes) = 0;
    virtual void UpdateDynamicIndexBuffer(IndexBufferHandle handle, uint32_t startIndex, const void* data,
                                          uint32_t bytes) = 0;
    virtual void Destroy(VertexBufferHandle handle) = 0;
    virtual void Destroy(IndexBufferHandle handle) = 0;

    // A shader from source text; invalid (with the reason written to the
    // error output) when it does not compile.
    virtual ShaderHandle CreateShader(ShaderStage stage, const char* source, const char* name) = 0;
    // The uniform handles the shader declares; at most max are stored, the
    // number stored is answered.
    virtual uint16_t GetShaderUniforms(ShaderHandle shader, UniformHandle* out, uint16_t max) = 0;
    // A program of two shaders, which it then owns when destroyShaders is set
    // (a failed link destroys them too). Invalid when it does not link.
    virtual ProgramHandle CreateProgram(ShaderHandle vs, ShaderHandle fs, bool destroyShaders) = 0;
    virtual void Destroy(ShaderHandle handle) = 0;
    virtual void Destroy(ProgramHandle handle) = 0;
    virtual UniformHandle CreateUniform(const char* name, UniformType type, uint16_t num) = 0;
    virtual bool GetUniformInfo(UniformHandle handle, UniformInfo& out) const = 0;

    // A 2D texture without mips; data (tightly packed rows) may be null.
    // Invalid for a format the device cannot sample.
    virtual TextureHandle CreateTexture2D(uint16_t width, uint16_t height, TextureFormat format, uint32_t flags,
                                          const void* data, uint32_t bytes) = 0;
    // Replaces a rectangle of layer 0, mip 0; pitch 0 means tightly packed.
    virtual void UpdateTexture2D(TextureHandle handle, uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                                 const void* data, uint32_t bytes, uint16_t pitch) = 0;
    // A frame buffer with one colour attachment; it never destroys the texture.
    virtual FrameBufferHandle CreateFrameBuffer(TextureHandle texture) = 0;
    virtual void Destroy(TextureHandle handle) = 0;
    virtual void Destroy(FrameBufferHandle handle) = 0;
    // The texture's pixels as RGBA8, top row first, as of the last Frame.
    virtual bool ReadTexture(TextureHandle handle, std::vector<uint8_t>& rgba, int& width, int& height) = 0;

    virtual void SetViewSequential(uint16_t view, bool sequential) = 0;
    virtual void SetViewFrameBuffer(uint16_t view, FrameBufferHandle frameBuffer) = 0;
    virtual void SetViewRect(uint16_t view, int x, int y, int width, int height) = 0;
    // rgba is 0xRRGGBBAA.
    virtual void SetViewClear(uint16_t view, uint16_t flags, uint32_t rgba, float depth, uint8_t stencil) = 0;
    virtual void SetViewTransform(uint16_t view, const float* viewMatrix, const float* projection) = 0;

    // The next draw call.
    virtual void SetTransform(const float* matrix) = 0;
    virtual void SetVertexBuffer(uint8_t stream, VertexBufferHandle handle, uint32_t startVertex,
                                 uint32_t vertexCount) = 0;
    virtual void SetIndexBuffer(IndexBufferHandle handle, uint32_t firstIndex, uint32_t indexCount) = 0;
    virtual void SetState(uint64_t state, uint32_t blendFactorRgba) = 0;
    // Output pixels from the top-left corner; a call with an empty rectangle
    // (no width or no height) draws nothing.
    virtual void SetScissor(uint16_t x, uint16_t y, uint16_t width, uint16_t height) = 0;
    virtual void SetUniform(UniformHandle handle, const void* value, uint16_t num) = 0;
    virtual void SetTexture(uint8_t stage, UniformHandle sampler, TextureHandle texture, uint32_t flags) = 0;
    virtual void Submit(uint16_t view, ProgramHandle program, uint32_t depth) = 0;

    // Carries out the frame's views and draw calls, presents, and answers
    // the number of the frame just submitted.
    virtual uint32_t Frame() = 0;
};

// The OpenGL device (usable once Init has started it).
Device& GetDevice();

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
// Ends the frame: runs the views' clears and draw calls and presents.
// Returns the number of the frame just submitted.
uint32_t Frame();

// Asks for the back buffer of the next frame, read before it is presented
// (RGBA rows bottom-up, width x height of the back buffer).
void RequestCapture();
bool TakeCapture(std::vector<uint8_t>& rgba, int& width, int& height);

}  // namespace s3eRender
