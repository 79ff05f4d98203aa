// The game object's switches of the window between full screen and a
// window, on the platform's real window under the virtual display.
#include <gtest/gtest.h>

#include "engine/app/app/BaseGame.h"
#include "platform/s3eSurface.h"
#include "tests/platform/s3eMediaTestEnv.h"

namespace {

class WindowModeTest : public MediaTest {
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        if (!DisplayAvailable()) GTEST_SKIP() << "no display";
        Set("WinWidth", "320");
        Set("WinHeight", "240");
        Set("WinFullScreenWidth", "0");
        ASSERT_EQ(0, s3eSurfaceInit());
        m_started = true;
    }
    void TearDown() override
    {
        if (m_started) s3eSurfaceTerminate();
        MediaTest::TearDown();
    }
    static bool WindowIsFullScreen()
    {
        return (SDL_GetWindowFlags(s3eSurfaceGetWindow()) & SDL_WINDOW_FULLSCREEN) != 0;
    }
    bool m_started = false;
};

// The platform answers the count of the display modes with 1 ("buffer too
// small"): the switch goes on with that count, and back to the window.
TEST_F(WindowModeTest, TheGameEntersFullScreenWithThePlatformsFirstModeAndLeavesItForAWindow)
{
    int count = 0;
    ASSERT_EQ(1, s3eSurfaceGetDisplayModes(nullptr, &count));
    ASSERT_GT(count, 0);
    Vesk::NullGame game;
    game.ApplyFullscreenMode();
    EXPECT_TRUE(s3eSurfaceIsFullScreen());
    s3eSurfaceApplyPending();
    EXPECT_TRUE(WindowIsFullScreen());
    EXPECT_TRUE(s3eSurfaceIsFullScreen());

    game.SetWindowed(300, 200);
    s3eSurfaceApplyPending();
    EXPECT_FALSE(WindowIsFullScreen());
    EXPECT_FALSE(s3eSurfaceIsFullScreen());
    int w = 0, h = 0;
    SDL_GetWindowSize(s3eSurfaceGetWindow(), &w, &h);
    EXPECT_EQ(300, w);
    EXPECT_EQ(200, h);
    s3eCallbacksProcess();
}

}  // namespace
