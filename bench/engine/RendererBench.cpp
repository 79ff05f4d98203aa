// The 2D renderer: quads batched per millisecond, on the CPU alone (a
// device that draws nothing) and drawn through OpenGL at the design size
// (2048 x 1536, software rendering under the virtual display), and one
// frame of a few thousand quads with the state changes of a busy screen.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/app/image/ImageDesc.h"
#include "engine/app/render/RenderDevice.h"
#include "engine/app/render/Renderer.h"
#include "engine/app/render/Texture.h"
#include "platform/s3eConfig.h"
#include "platform/s3eDevice.h"
#include "platform/s3eModules.h"
#include "platform/s3eSurface.h"

using namespace Vesk;
using namespace s3eRender;

namespace {

// Takes every call and keeps nothing, so that only the renderer's own work is timed.
class NullDevice final : public Device {
public:
    RendererType GetRendererType() const override { return RendererType::Noop; }
    bool IsHomogeneousDepth() const override { return true; }
    // Properties 1 and 5 answer with the design height, all others with the design width.
    int32_t GetSurfaceProperty(int property) const override { return property == 1 || property == 5 ? 1536 : 2048; }
    void SetDebug(uint32_t) override {}
    VertexBufferHandle CreateDynamicVertexBuffer(uint32_t, const VertexLayout&) override { return {0}; }
    IndexBufferHandle CreateDynamicIndexBuffer(uint32_t) override { return {0}; }
    void UpdateDynamicVertexBuffer(VertexBufferHandle, uint32_t, const void*, uint32_t) override {}
    void UpdateDynamicIndexBuffer(IndexBufferHandle, uint32_t, const void*, uint32_t) override {}
    void Destroy(VertexBufferHandle) override {}
    void Destroy(IndexBufferHandle) override {}
    ShaderHandle CreateShader(ShaderStage, const char*, const char*) override { return {0}; }
    uint16_t GetShaderUniforms(ShaderHandle, UniformHandle*, uint16_t) override { return 0; }
    ProgramHandle CreateProgram(ShaderHandle, ShaderHandle, bool) override { return {0}; }
    void Destroy(ShaderHandle) override {}
    void Destroy(ProgramHandle) override {}
    UniformHandle CreateUniform(const char*, UniformType, uint16_t) override { return {}; }
    bool GetUniformInfo(UniformHandle, UniformInfo&) const override { return false; }
    TextureHandle CreateTexture2D(uint16_t, uint16_t, TextureFormat, uint32_t, const void*, uint32_t) override
    {
        // Handles count up from 0, so two textures never look the same to the renderer until the
        // 16-bit counter wraps.
        return {m_textures++};
    }
    void UpdateTexture2D(TextureHandle, uint16_t, uint16_t, uint16_t, uint16_t, const void*, uint32_t, uint16_t) override {}
    FrameBufferHandle CreateFrameBuffer(TextureHandle) override { return {}; }
    void Destroy(TextureHandle) override {}
    void Destroy(FrameBufferHandle) override {}
    bool ReadTexture(TextureHandle, std::vector<uint8_t>&, int&, int&) override { return false; }
    void SetViewSequential(uint16_t, bool) override {}
    void SetViewFrameBuffer(uint16_t, FrameBufferHandle) override {}
    void SetViewRect(uint16_t, int, int, int, int) override {}
    void SetViewClear(uint16_t, uint16_t, uint32_t, float, uint8_t) override {}
    void SetViewTransform(uint16_t, const float*, const float*) override {}
    void SetTransform(const float*) override {}
    void SetVertexBuffer(uint8_t, VertexBufferHandle, uint32_t, uint32_t) override {}
    void SetIndexBuffer(IndexBufferHandle, uint32_t, uint32_t) override {}
    void SetState(uint64_t, uint32_t) override {}
    void SetScissor(uint16_t, uint16_t, uint16_t, uint16_t) override {}
    void SetUniform(UniformHandle, const void*, uint16_t) override {}
    void SetTexture(uint8_t, UniformHandle, TextureHandle, uint32_t) override {}
    // The count of submits is the one result a benchmark reads back from this device, as
    // draw_calls.
    void Submit(uint16_t, ProgramHandle, uint32_t) override { ++submits; }
    uint32_t Frame() override { return frames++; }

    uint32_t submits = 0, frames = 0;

private:
    uint16_t m_textures = 0;
};

// Maps design pixels, with y pointing down, to clip space: x becomes x * 2 / 2048 - 1 and y
// becomes 1 - y * 2 / 1536. So (0, 0) lands on (-1, 1), (1024, 768) on (0, 0) and (2048, 1536) on
// (1, -1). Row 3 holds the translation; elements not set here keep the defaults of Matrix44.
Matrix44 DesignProjection()
{
    Matrix44 m;
    m.At(0, 0) = 2.0f / 2048;
    m.At(1, 1) = -2.0f / 1536;
    m.At(3, 0) = -1;
    m.At(3, 1) = 1;
    return m;
}

// The textures both drawing functions use: an atlas, sixteen regions of it and three separate
// textures. It is handed no device, so the callers settle the render device with SetRenderDevice
// before they build one.
struct Scene {
    // Declared first and so destroyed last: the pointer given to ImageDesc stays valid for as long
    // as the textures exist.
    std::vector<uint8_t> pixels;
    RefPtr<Texture> atlas;
    std::vector<RefPtr<Texture>> regions;
    std::vector<RefPtr<Texture>> others;

    Scene()
    {
        pixels.assign(size_t(256) * 256 * 4, 200);
        ImageDesc image;
        image.Fill(256, 256, 256 * 4, kPixelRGBA8, pixels.data());
        atlas = new Texture(image);
        // Sixteen 64-pixel squares tile the 256-pixel atlas in four rows of four: region 5 starts
        // at (64, 64), region 15 at (192, 192).
        for (int i = 0; i < 16; ++i) regions.push_back(new Texture(atlas, (i % 4) * 64, (i / 4) * 64, 64, 64, false));
        for (int i = 0; i < 3; ++i) others.push_back(new Texture(image));
    }
};

// n quads from the regions of one atlas, each with its own colour and place.
void DrawAtlasQuads(Renderer& r, Scene& s, int n)
{
    Vec3 p[4];
    for (int i = 0; i < n; ++i) {
        // The moduli are the design size less the quad's 64 pixels, 2048 - 64 and 1536 - 64, so no
        // quad leaves the screen. For i = 54, x is 1998 % 1984 = 14 and y is 2862 % 1472 = 1390.
        float x = float((i * 37) % 1984), y = float((i * 53) % 1472);
        p[0] = {x, y, 0}, p[1] = {x + 64, y, 0}, p[2] = {x + 64, y + 64, 0}, p[3] = {x, y + 64, 0};
        r.SetTextures(s.regions[size_t(i) % s.regions.size()], nullptr);
        // The casts wrap at 256, so i = 100 gives a second component of 300 - 256 = 44.
        r.SetColor(MakeColor(uint8_t(i), uint8_t(i * 3), 255, 255), false);
        r.DrawQuad(p, nullptr, nullptr, false);
    }
}

// A busy screen: runs of quads broken by texture, blend-mode, scissor and
// state-stack changes every 50 quads.
void DrawBusyFrame(Renderer& r, Scene& s, int n)
{
    Vec3 p[4];
    for (int i = 0; i < n; ++i) {
        if (i % 50 == 0) {
            // Runs of 50 quads cycle through four phases: i = 0, 50, 100, 150 give 0, 1, 2, 3, and
            // 200 gives 0 again. Phase 0 draws from the atlas, and phases 1, 2 and 3 use
            // others[1], others[2] and others[0], so the texture changes at every run. Phase 2
            // also blends additively, and phase 3 halves the scissor width.
            int phase = (i / 50) % 4;
            r.SetTextures(phase == 0 ? s.regions[0].Get() : s.others[size_t(phase) % 3].Get(), nullptr);
            r.SetBlendMode(phase == 2 ? kBlendAdditive : kBlendPremultiplied);
            r.SetScissor(0, 0, phase == 3 ? 1024 : 2048, 1536);
        }
        // The pair encloses just the offset and the quad. Texture, blend mode and scissor are set
        // outside it, so PopState does not undo them and they last for the whole run.
        r.PushState();
        // The quad's corners are local, and the offset places it. The largest offset, 1899 by
        // 1399, plus the 100 by 60 quad still fits the design size.
        r.SetOffset(float((i * 29) % 1900), float((i * 31) % 1400));
        p[0] = {0, 0, 0}, p[1] = {100, 0, 0}, p[2] = {100, 60, 0}, p[3] = {0, 60, 0};
        r.DrawQuad(p, nullptr, nullptr, false);
        r.PopState();
    }
}

// Starts a frame from the same state whatever the last one left behind. DrawBusyFrame with 3000
// quads ends in phase 3 (2950 / 50 = 59, 59 % 4 = 3), with the scissor at half width.
void Begin(Renderer& r)
{
    r.ResetStates();
    r.BeginFrame(nullptr);
    r.SetProjectionMatrix(DesignProjection());
    r.ResetScissor();
}

void BM_QuadsBatchedCpu(benchmark::State& state)
{
    NullDevice device;
    SetRenderDevice(&device);
    {
        // The inner block destroys the renderer and the textures while the device is still set; it
        // is unset only afterwards.
        Scene scene;
        Renderer renderer(device);
        renderer.CreateBuffers();
        for (auto _ : state) {
            Begin(renderer);
            DrawAtlasQuads(renderer, scene, int(state.range(0)));
            renderer.EndFrame();
        }
        state.SetItemsProcessed(state.iterations() * state.range(0));
        // The device is local to this run, so its submits divided by the run's iterations give the
        // draw calls of one frame.
        state.counters["draw_calls"] = double(device.submits) / double(state.iterations());
    }
    SetRenderDevice(nullptr);
}
// Every renderer figure is taken after a warm-up (shader variants, buffer
// growth, the driver's first uploads) and over long enough for a stable figure.
BENCHMARK(BM_QuadsBatchedCpu)->Arg(10000)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->MinTime(2.0);

// The OpenGL device on a design-size window; false when no display is there.
bool StartWindow()
{
    // -1 means not tried, 0 failed and 1 running. It becomes 0 before the first attempt, so each
    // early return is remembered as a failure and later calls do not start the device again.
    static int started = -1;
    if (started >= 0) return started == 1;
    started = 0;
    if (s3eDeviceInit(S3E_DEVICE_INIT_PRESTART | S3E_DEVICE_INIT_CALLBACKS | S3E_DEVICE_INIT_ERROR) != S3E_RESULT_SUCCESS)
        return false;
    s3eDeviceSetApplicationRunning(true);
    // The window size has to be in the configuration before s3eSurfaceInit creates the surface.
    s3eConfigSet("s3e", "WinWidth", "2048", true);
    s3eConfigSet("s3e", "WinHeight", "1536", true);
    if (s3eSurfaceInit() != 0) return false;
    started = 1;
    return true;
}

void RunGl(benchmark::State& state, bool busy)
{
    if (!StartWindow()) {
        state.SkipWithError("no display");
        return;
    }
    // Makes sure no device set by another benchmark is used; it must come before the scene and the
    // renderer are built.
    SetRenderDevice(nullptr);
    Scene scene;
    Renderer renderer;
    renderer.CreateBuffers();
    for (auto _ : state) {
        Begin(renderer);
        if (busy) DrawBusyFrame(renderer, scene, int(state.range(0)));
        else DrawAtlasQuads(renderer, scene, int(state.range(0)));
        renderer.EndFrame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_QuadsDrawnGl(benchmark::State& state) { RunGl(state, false); }
// Wall time also covers waits and work on other threads, which the CPU time of the calling thread
// would miss.
BENCHMARK(BM_QuadsDrawnGl)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(1.0)->MinTime(3.0);

void BM_BusyFrameGl(benchmark::State& state) { RunGl(state, true); }
BENCHMARK(BM_BusyFrameGl)->Arg(3000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(1.0)->MinTime(3.0);

}  // namespace
