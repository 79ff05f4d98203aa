#pragma once
// A window with the OpenGL device (under the virtual display), a renderer
// on it whose projection maps window pixels, and read-back of the frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/app/render/RenderDevice.h"
#include "engine/app/render/Renderer.h"
#include "platform/s3eSurface.h"
#include "tests/platform/s3eMediaTestEnv.h"

namespace civtest {

struct Rgba {
    int r, g, b, a;
};

inline ::testing::AssertionResult Near(Rgba expected, Rgba actual, int tolerance = 3)
{
    if (std::abs(expected.r - actual.r) <= tolerance && std::abs(expected.g - actual.g) <= tolerance &&
        std::abs(expected.b - actual.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected (" << expected.r << ", " << expected.g << ", " << expected.b
                                         << ") got (" << actual.r << ", " << actual.g << ", " << actual.b << ")";
}

class GlRendererTest : public MediaTest {
protected:
    static constexpr int kWidth = 256, kHeight = 192;

    void SetUp() override
    {
        MediaTest::SetUp();
        if (!DisplayAvailable()) GTEST_SKIP() << "no display";
        Set("WinWidth", "256");
        Set("WinHeight", "192");
        ASSERT_EQ(0, s3eSurfaceInit());
        m_started = true;
        Vesk::SetRenderDevice(nullptr);
        renderer = new Vesk::Renderer();
        renderer->CreateBuffers();
    }
    void TearDown() override
    {
        // Variants are built when first drawn with: each one this test needed built.
        if (renderer) {
            EXPECT_TRUE(renderer->ShadersReady());
        }
        delete renderer;
        renderer = nullptr;
        if (m_started) s3eSurfaceTerminate();
        MediaTest::TearDown();
    }
    // A frame whose projection maps window pixels (y down) and whose scissor
    // is the whole window.
    void Begin()
    {
        renderer->ResetStates();
        renderer->BeginFrame(nullptr);
        renderer->SetProjectionMatrix(PixelProjection(kWidth, kHeight));
        renderer->ResetScissor();
    }
    static Vesk::Matrix44 PixelProjection(float w, float h)
    {
        Vesk::Matrix44 m;
        m.At(0, 0) = 2 / w;
        m.At(1, 1) = -2 / h;
        m.At(3, 0) = -1;
        m.At(3, 1) = 1;
        return m;
    }
    // Ends the frame and keeps what it drew.
    void End()
    {
        s3eRender::RequestCapture();
        renderer->EndFrame();
        int w = 0, h = 0;
        ASSERT_TRUE(s3eRender::TakeCapture(m_pixels, w, h));
        ASSERT_EQ(kWidth, w);
        ASSERT_EQ(kHeight, h);
    }
    // Window pixel (x, y), y down.
    Rgba Pixel(int x, int y) const
    {
        size_t i = (size_t(kHeight - 1 - y) * kWidth + x) * 4;
        return {m_pixels[i], m_pixels[i + 1], m_pixels[i + 2], m_pixels[i + 3]};
    }

    Vesk::Renderer* renderer = nullptr;
    bool m_started = false;
    std::vector<uint8_t> m_pixels;
};

}  // namespace civtest
