// The program's design screen on a real window under the virtual display: a scene
// whose root covers the design area fills the whole window at start and
// after the window changes its size, and the pointer maps onto the new
// layout.
#include <cstdlib>
#include <vector>

#include "engine/app/app/BaseGame.h"
#include "engine/app/camera/Camera.h"
#include "engine/app/input/GestureRouter.h"
#include "engine/app/render/RenderDevice.h"
#include "engine/app/render/Renderer.h"
#include "engine/app/screen/VirtualScreen.h"
#include "platform/linux/RenderDevice.h"
#include "platform/s3eSurface.h"
#include "tests/framework/ui/TreeScene.h"
#include "tests/platform/s3eMediaTestEnv.h"

namespace {

using Vesk::RefPtr;

class DesignScreenPixelTest : public MediaTest {
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        if (!DisplayAvailable()) GTEST_SKIP() << "no display";
        Set("WinWidth", "1280");
        Set("WinHeight", "720");
        ASSERT_EQ(0, s3eSurfaceInit());
        m_started = true;
        Vesk::SetRenderDevice(nullptr);
        Vesk::VirtualScreen::SetSizeSource(nullptr);
        renderer = new Vesk::Renderer();
        renderer->CreateBuffers();
        router.Init();
        Vesk::SetGestureRouter(&router);
    }
    void TearDown() override
    {
        if (game) game->ReleaseAll();
        scene.Reset();
        game.Reset();
        Vesk::SetGestureRouter(nullptr);
        if (renderer) {
            EXPECT_TRUE(renderer->ShadersReady());  // each variant drawn with built
        }
        renderer.Reset();
        if (m_started) s3eSurfaceTerminate();
        MediaTest::TearDown();
    }
    // Updates and draws one frame of the game and keeps its pixels.
    void Frame()
    {
        game->Update(16);
        s3eRender::RequestCapture();
        game->Render(false);
        ASSERT_TRUE(s3eRender::TakeCapture(m_pixels, m_width, m_height));
    }
    // RGB of window pixel (x, y), y down.
    uint32_t Pixel(int x, int y) const
    {
        size_t i = (size_t(m_height - 1 - y) * m_width + x) * 4;
        return (uint32_t(m_pixels[i]) << 16) | (uint32_t(m_pixels[i + 1]) << 8) | m_pixels[i + 2];
    }
    // The root's colour, give or take the rounding of its vertex colour.
    ::testing::AssertionResult IsRootColour(int x, int y) const
    {
        const uint32_t p = Pixel(x, y);
        const int rgb[3] = {int(p >> 16), int((p >> 8) & 0xFF), int(p & 0xFF)};
        const int want[3] = {0x20, 0xC0, 0x40};
        for (int i = 0; i < 3; ++i)
            if (std::abs(rgb[i] - want[i]) > 4)
                return ::testing::AssertionFailure() << std::hex << "pixel " << std::dec << x << ", " << y
                                                     << " is " << std::hex << p;
        return ::testing::AssertionSuccess();
    }
    void Resize(int width, int height)
    {
        SDL_SetWindowSize(s3eSurfaceGetWindow(), width, height);
        s3eSurfaceOnWindowResized(width, height);
        s3eSurfaceApplyPending();
    }

    RefPtr<Vesk::Renderer> renderer;
    Vesk::GestureRouter router;
    RefPtr<Vesk::BaseGame> game;
    RefPtr<uitest::TreeScene> scene;
    bool m_started = false;
    std::vector<uint8_t> m_pixels;
    int m_width = 0, m_height = 0;
};

TEST_F(DesignScreenPixelTest, TheDesignAreaFillsTheWindowAtStartAndAfterEveryResize)
{
    game = new Vesk::NullGame;
    game->SetRenderer(renderer);
    // A design screen 2048 wide stretched over the window, laid out again
    // after every change of the window's size.
    RefPtr<Vesk::VirtualScreen> design(new Vesk::VirtualScreen);
    design->Layout(2048, 1536, Vesk::kFitStretch, Vesk::kAlignTopLeft, Vesk::kAdaptHeight);
    design->SetResizeCallback(
        [](void* user) {
            auto* owner = static_cast<Vesk::BaseGame*>(user);
            const Vesk::ScreenSize size = Vesk::VirtualScreen::ReadSize();
            owner->GetVirtualScreen()->Layout(2048, Vesk::DesignHeightForWindow(2048, size.deviceWidth, size.deviceHeight),
                                              Vesk::kFitStretch, Vesk::kAlignTopLeft, Vesk::kAdaptNone);
            owner->ApplyScreenTransform();
        },
        game.Get());
    game->SetVirtualScreen(design);
    game->ApplyScreenTransform();
    Vesk::VirtualScreen* screen = game->GetVirtualScreen();
    ASSERT_NE(nullptr, screen);
    EXPECT_EQ(1152, screen->GetDesignHeight()) << "the height follows the 16:9 window";

    scene = new uitest::TreeScene;
    scene->root = new Duv::Area(0x20, 0xC0, 0x40, 0xFF);
    scene->root->SetSize(2048, 2048);  // covers every design height
    scene->root->SetCamera(new Vesk::Camera2D);
    game->SetRootScene(scene);
    Frame();
    ASSERT_EQ(1280, m_width);
    const struct {
        int x, y;
    } corners[] = {{2, 2}, {1277, 2}, {1277, 717}, {2, 717}, {1100, 360}};
    for (const auto& p : corners) EXPECT_TRUE(IsRootColour(p.x, p.y));

    const struct {
        int width, height, designHeight;
    } windows[] = {{1024, 768, 1536}, {1200, 675, 1152}, {1000, 1000, 1536}, {1280, 720, 1152}};  // inside the screen
    for (const auto& w : windows) {
        Resize(w.width, w.height);
        Frame();
        ASSERT_EQ(w.width, m_width);
        ASSERT_EQ(w.height, m_height);
        EXPECT_EQ(w.designHeight, screen->GetDesignHeight()) << w.width << "x" << w.height;
        EXPECT_TRUE(IsRootColour(w.width - 3, w.height - 3)) << w.width << "x" << w.height;
        EXPECT_TRUE(IsRootColour(w.width * 7 / 8, w.height / 2)) << w.width << "x" << w.height;
        // The pointer's mapping follows: the window's far corner is the design's.
        float x = 0, y = 0;
        screen->GetInverseDeviceMapping().Apply(float(w.width), float(w.height), false, x, y);
        EXPECT_NEAR(2048.0f, x, 0.5f);
        EXPECT_NEAR(float(w.designHeight), y, 0.5f);
        router.GetScreenTransform().Apply(float(w.width), float(w.height), false, x, y);
        EXPECT_NEAR(2048.0f, x, 0.5f) << "the gesture router has the new mapping";
    }
}

}  // namespace
