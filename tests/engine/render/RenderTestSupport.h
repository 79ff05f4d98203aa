#pragma once
// Fixtures for drawing tests: a renderer over the recording device (no
// window), and helpers that build quads and small images.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/app/image/ImageDesc.h"
#include "engine/app/render/RecordingRenderDevice.h"
#include "engine/app/render/RenderDevice.h"
#include "engine/app/render/Renderer.h"
#include "engine/app/render/ShaderManager.h"
#include "engine/app/render/Texture.h"
#include "platform/s3eDebug.h"
#include "tests/support/FileDrives.h"

namespace civtest {

inline void QuadAt(Vesk::Vec3 out[4], float x, float y, float w, float h)
{
    out[0] = {x, y, 0};
    out[1] = {x + w, y, 0};
    out[2] = {x + w, y + h, 0};
    out[3] = {x, y + h, 0};
}

// Pixels of one colour, R, G, B, A per pixel.
struct SolidImage {
    std::vector<uint8_t> pixels;
    Vesk::ImageDesc desc;
    SolidImage(int w, int h, uint32_t rgba)
    {
        pixels.resize(size_t(w) * h * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) std::memcpy(&pixels[i], &rgba, 4);
        desc.Fill(w, h, w * 4, Vesk::kPixelRGBA8, pixels.data());
    }
};

// A renderer on the recording device, with a 2048 x 1536 surface, its
// buffers made and a frame begun with the whole surface as scissor.
class RecordingRendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_assert = s3eDebugGetInt(2);
        s3eDebugSetInt(2, 0);
        device.SetSurfaceSize(2048, 1536);
        device.SetDeviceSize(1024, 768);
        Vesk::SetRenderDevice(&device);
        renderer = new Vesk::Renderer(device);
        renderer->CreateBuffers();
        renderer->ResetStates();
        renderer->BeginFrame(nullptr);
        renderer->ResetScissor();
    }
    void TearDown() override
    {
        delete renderer;
        Vesk::SetRenderDevice(nullptr);
        s3eDebugSetInt(2, m_assert);
    }
    // Ends the frame and answers its draw calls.
    const std::vector<Vesk::RecordedDraw>& EndFrame()
    {
        renderer->EndFrame();
        static const std::vector<Vesk::RecordedDraw> none;
        return device.LastFrame() ? device.LastFrame()->draws : none;
    }
    int Quad(float x, float y, float w = 10, float h = 10, const uint32_t* colors = nullptr, bool colorMode = false)
    {
        Vesk::Vec3 p[4];
        QuadAt(p, x, y, w, h);
        return renderer->DrawQuad(p, nullptr, colors, colorMode);
    }

    Vesk::RecordingRenderDevice device;
    Vesk::Renderer* renderer = nullptr;
    int32_t m_assert = 1;
};

// Private "rom://" and "ram://" drives, with the recording device in place
// of the OpenGL one.
class RecordedFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(m_drives.Start(m_rom, m_ram));
        Vesk::SetRenderDevice(&device);
    }
    void TearDown() override
    {
        Vesk::SetRenderDevice(nullptr);
        m_drives.Stop();
    }

    Vesk::RecordingRenderDevice device;
    TempDir m_rom, m_ram;
    QuietFileDrives m_drives;
};

// Every variant key the renderer can ask for (ComputeShaderKey's bits in
// every combination a render state can give), ascending.
inline std::vector<uint32_t> AllShaderKeys()
{
    using namespace Vesk;
    std::vector<uint32_t> keys;
    for (uint32_t base : {0u, uint32_t(kShaderMemoryTexture), uint32_t(kShaderNoTexture)})
        for (uint32_t add : {0u, uint32_t(kShaderAddBlend)})
            for (uint32_t alpha : {0u, uint32_t(kShaderAlphaTexture)})
                for (uint32_t threshold : {0u, uint32_t(kShaderAlphaThreshold)})
                    for (uint32_t mask : {0u, uint32_t(kShaderMask), uint32_t(kShaderMask | kShaderMaskFlag)})
                        for (uint32_t sdf : {0u, uint32_t(kShaderDistanceField)})
                            keys.push_back(base | add | alpha | threshold | mask | sdf);
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

// Asks the manager for every variant; the keys that do not build.
inline std::vector<uint32_t> BuildEveryVariant(Vesk::ShaderManager& manager)
{
    std::vector<uint32_t> failed;
    for (uint32_t key : AllShaderKeys())
        if (!manager.Find(key) && !manager.GetUberShader(key)) failed.push_back(key);
    return failed;
}

}  // namespace civtest
