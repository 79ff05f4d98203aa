/*
 * Declares the records that tests read and the device that fills them. The Recorded types are
 * plain values that own their data, so a copied frame stays readable after the device is gone,
 * though the handles in it then lead nowhere. The device hands out pointers and references into
 * its own vectors, which later calls may move. It takes no locks, so drawing and reading belong on
 * one thread. Submitted draws can be read from Frames only after Frame has been called.
 */
#pragma once
// A render device that draws nothing and records everything: each frame's
// draw calls with their vertices (resolved through the index buffer), draw
// state, scissor, textures and uniform values, and every texture's pixels.
// Tests of anything that draws put it in place of the OpenGL device with
// SetRenderDevice (or hand it to a Renderer) and read the frames back.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/app/render/RenderTypes.h"
#include "platform/linux/RenderDevice.h"

namespace Vesk {

// Zeroes stand for what was not supplied: an attribute absent from the layout or an index beyond
// the vertex buffer. x, y, z and u, v must stay adjacent and in this order, since Resolve copies
// several floats at once to &x and &u.
struct RecordedVertex {
    float x = 0, y = 0, z = 0;
    uint8_t r = 0, g = 0, b = 0, a = 0;
    float u = 0, v = 0;
    uint32_t Color() const { return MakeColor(r, g, b, a); }
};

// Holds only what was set since the previous Submit. Textures are kept as handles and not as
// copies, so looking one up shows its pixels at the time of reading, not of the draw.
struct RecordedDraw {
    uint16_t view = 0;
    s3eRender::ProgramHandle program;
    std::string programName;  // "vs_uber_<key>_fs_uber_<key>" for the renderer's programs; empty when invalid
    uint64_t state = 0;
    uint32_t blendFactor = 0;
    Matrix44 transform;
    bool hasScissor = false;
    int scissor[4] = {0, 0, 0, 0};
    std::map<uint8_t, s3eRender::TextureHandle> textures;  // by stage
    std::map<std::string, std::vector<float>> uniforms;     // by name
    // Counts indices, not bytes. The start vertex is not recorded, so two draws with equal indices
    // may use different vertices; compare the vertices instead.
    uint32_t firstIndex = 0;
    std::vector<uint16_t> indices;          // as submitted (frame vertex numbers)
    std::vector<RecordedVertex> vertices;   // one per index, in index order

    // The variant key in the program's name, or -1.
    int64_t ShaderKey() const;
    // Shifted down to a small number, whereas Blend leaves its bits in place to be compared with
    // the state flags directly.
    uint32_t Primitive() const { return uint32_t((state & s3eRender::kStatePtMask) >> s3eRender::kStatePtShift); }
    uint64_t Blend() const { return state & s3eRender::kStateBlendMask; }
    bool HasUniform(const char* name) const { return uniforms.count(name) != 0; }
};

struct RecordedView {
    uint16_t clearFlags = 0;
    uint32_t clearColor = 0;
    // Tells a rectangle of zeroes from one that was never set.
    bool hasRect = false;
    int rect[4] = {0, 0, 0, 0};
    s3eRender::FrameBufferHandle frameBuffer;
};

struct RecordedFrame {
    uint32_t number = 0;
    // Sorted by view, so the order across views is not that of submission.
    std::vector<RecordedDraw> draws;
    std::map<uint16_t, RecordedView> views;  // views set so far
};

struct RecordedTexture {
    uint16_t width = 0, height = 0;
    s3eRender::TextureFormat format = s3eRender::TextureFormat::Unknown;
    uint32_t flags = 0;
    // Row y starts at y * width * bytes per pixel. With width 16 and 4 bytes per pixel, pixel (3,
    // 2) is at (2 * 16 + 3) * 4 = 140.
    std::vector<uint8_t> pixels;  // in the texture's format, tightly packed
    uint32_t updates = 0;         // uploads of pixels (creation with data counts)
    bool hasFrameBuffer = false;
};

class RecordingRenderDevice final : public s3eRender::Device {
public:
    RecordingRenderDevice();
    ~RecordingRenderDevice() override;

    void SetSurfaceSize(int32_t width, int32_t height);
    void SetDeviceSize(int32_t width, int32_t height);
    // Only the answer of IsHomogeneousDepth changes; recorded vertices and transforms stay as
    // given.
    void SetHomogeneousDepth(bool homogeneous) { m_homogeneousDepth = homogeneous; }
    // Shaders whose names the predicate accepts fail to compile.
    void SetShaderFailure(std::function<bool(const std::string& name)> fails) { m_shaderFails = std::move(fails); }

    const std::vector<RecordedFrame>& Frames() const { return m_frames; }
    // Null before the first Frame and right after ClearFrames. The next Frame may move the vector,
    // so take the pointer again after it.
    const RecordedFrame* LastFrame() const { return m_frames.empty() ? nullptr : &m_frames.back(); }
    // Draw calls submitted since the last Frame (vertices not yet resolved).
    size_t PendingDrawCount() const { return m_pending.size(); }
    // Numbering goes on, and pending draws and views stay. After frames 0 to 2 are cleared, the
    // next one has number 3 at position 0.
    void ClearFrames() { m_frames.clear(); }
    const RecordedTexture* GetTexture(s3eRender::TextureHandle handle) const;
    size_t LiveTextureCount() const;
    size_t LiveProgramCount() const;
    size_t LiveShaderCount() const;
    size_t LiveBufferCount() const;
    // Counts successful CreateShader calls; destroying a shader does not lower it.
    size_t ShadersCompiled() const { return m_shadersCompiled; }
    // Pixel bytes handed to textures since the device was made (creation with data and updates).
    uint64_t UploadedBytes() const { return m_uploadedBytes; }
    const std::string* GetShaderSource(const std::string& name) const;

    // --- s3eRender::Device ---
    s3eRender::RendererType GetRendererType() const override { return s3eRender::RendererType::OpenGL; }
    bool IsHomogeneousDepth() const override { return m_homogeneousDepth; }
    int32_t GetSurfaceProperty(int property) const override;
    void SetDebug(uint32_t flags) override { m_debugFlags = flags; }

    s3eRender::VertexBufferHandle CreateDynamicVertexBuffer(uint32_t vertexCount,
                                                            const s3eRender::VertexLayout& layout) override;
    s3eRender::IndexBufferHandle CreateDynamicIndexBuffer(uint32_t indexCount) override;
    void UpdateDynamicVertexBuffer(s3eRender::VertexBufferHandle h, uint32_t start, const void* data,
                                   uint32_t bytes) override;
    void UpdateDynamicIndexBuffer(s3eRender::IndexBufferHandle h, uint32_t start, const void* data,
                                  uint32_t bytes) override;
    void Destroy(s3eRender::VertexBufferHandle h) override;
    void Destroy(s3eRender::IndexBufferHandle h) override;

    s3eRender::ShaderHandle CreateShader(s3eRender::ShaderStage stage, const char* source, const char* name) override;
    uint16_t GetShaderUniforms(s3eRender::ShaderHandle shader, s3eRender::UniformHandle* out, uint16_t max) override;
    s3eRender::ProgramHandle CreateProgram(s3eRender::ShaderHandle vs, s3eRender::ShaderHandle fs,
                                           bool destroyShaders) override;
    void Destroy(s3eRender::ShaderHandle h) override;
    void Destroy(s3eRender::ProgramHandle h) override;
    s3eRender::UniformHandle CreateUniform(const char* name, s3eRender::UniformType type, uint16_t num) override;
    bool GetUniformInfo(s3eRender::UniformHandle h, s3eRender::UniformInfo& out) const override;

    s3eRender::TextureHandle CreateTexture2D(uint16_t width, uint16_t height, s3eRender::TextureFormat format,
                                             uint32_t flags, const void* data, uint32_t bytes) override;
    void UpdateTexture2D(s3eRender::TextureHandle h, uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                         const void* data, uint32_t bytes, uint16_t pitch) override;
    s3eRender::FrameBufferHandle CreateFrameBuffer(s3eRender::TextureHandle texture) override;
    void Destroy(s3eRender::TextureHandle h) override;
    void Destroy(s3eRender::FrameBufferHandle h) override;
    bool ReadTexture(s3eRender::TextureHandle h, std::vector<uint8_t>& rgba, int& width, int& height) override;

    // Needs no work, because Frame keeps submission order within every view.
    void SetViewSequential(uint16_t, bool) override {}
    void SetViewFrameBuffer(uint16_t view, s3eRender::FrameBufferHandle fb) override;
    void SetViewRect(uint16_t view, int x, int y, int width, int height) override;
    void SetViewClear(uint16_t view, uint16_t flags, uint32_t rgba, float depth, uint8_t stencil) override;
    // Both matrices are dropped, so recorded positions are the raw ones from the vertex buffer;
    // only the matrix given to SetTransform is kept.
    void SetViewTransform(uint16_t, const float*, const float*) override {}

    void SetTransform(const float* matrix) override;
    void SetVertexBuffer(uint8_t stream, s3eRender::VertexBufferHandle h, uint32_t start, uint32_t count) override;
    void SetIndexBuffer(s3eRender::IndexBufferHandle h, uint32_t first, uint32_t count) override;
    void SetState(uint64_t state, uint32_t rgba) override;
    void SetScissor(uint16_t x, uint16_t y, uint16_t width, uint16_t height) override;
    void SetUniform(s3eRender::UniformHandle h, const void* value, uint16_t num) override;
    void SetTexture(uint8_t stage, s3eRender::UniformHandle sampler, s3eRender::TextureHandle texture,
                    uint32_t flags) override;
    void Submit(uint16_t view, s3eRender::ProgramHandle program, uint32_t depth) override;
    uint32_t Frame() override;

private:
    // Serves both kinds of buffer; for an index buffer the layout stays at its default.
    struct Buffer {
        bool live = false;
        s3eRender::VertexLayout layout;
        std::vector<uint8_t> bytes;
    };
    struct Shader {
        bool live = false;
        std::string name;
        std::string source;
        std::vector<s3eRender::UniformHandle> uniforms;
    };
    struct Program {
        bool live = false;
        std::string name;
    };
    struct Texture {
        bool live = false;
        RecordedTexture data;
    };
    // The fields beside draw are what Resolve needs to find the vertices. Frame moves only draw
    // into the record, so they do not reach the reader.
    struct Pending {
        RecordedDraw draw;
        s3eRender::VertexBufferHandle vb;
        uint32_t startVertex = 0;
        s3eRender::IndexBufferHandle ib;
        uint32_t indexCount = 0;
    };

    // Call it once per draw, because it appends to the draw's indices and vertices.
    void Resolve(Pending& p) const;

    int32_t m_surface[2] = {0, 0};
    int32_t m_device[2] = {0, 0};
    bool m_homogeneousDepth = true;
    uint32_t m_debugFlags = 0;
    std::function<bool(const std::string&)> m_shaderFails;
    // The position in these pools is the idx of the handle, so elements must not be erased or
    // reordered.
    std::vector<Buffer> m_vertexBuffers, m_indexBuffers;
    std::vector<Shader> m_shaders;
    std::vector<Program> m_programs;
    std::vector<Texture> m_textures;
    std::vector<s3eRender::TextureHandle> m_frameBuffers;  // target texture, invalid when destroyed
    s3eRender::UniformTable m_uniforms;
    size_t m_shadersCompiled = 0;
    uint64_t m_uploadedBytes = 0;

    Pending m_next;
    std::vector<Pending> m_pending;
    // An entry appears with the first setting for a view and is not removed afterwards.
    std::map<uint16_t, RecordedView> m_views;
    std::vector<RecordedFrame> m_frames;
    uint32_t m_frameNumber = 0;
};

}  // namespace Vesk
