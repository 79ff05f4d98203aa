/*
 * Checks the surface module against a real SDL window: its opening size, resizing, full screen,
 * orientation, properties and the colour it draws. Settings go into the configuration first,
 * because opening the surface reads them; the fixture supplies a 320x240 landscape window and a
 * test overrides what it needs before calling Start. Changes of size or mode are requested by one
 * call and take effect in s3eSurfaceApplyPending, so tests look at the state on both sides of that
 * call. Results are read back from the surface properties, from SDL itself, from captured frames
 * and from an EventLog. The window fitting arithmetic is also tested alone, without a display.
 */
#include "platform/s3eSurface.h"

#include <algorithm>
#include <string>

#include "platform/linux/RenderDevice.h"
#include "platform/linux/WindowFit.h"
#include "tests/platform/s3eMediaTestEnv.h"

namespace {

// Opening the window is left to Start rather than SetUp, so that a test can still change the
// configuration. m_started tells TearDown whether a surface is open; a test that closes it by hand
// must clear the flag, or it would be terminated twice.
class SurfaceTest : public MediaTest {
protected:
    void SetUp() override {
        // Must come first: the base empties the configuration and would wipe the settings made
        // below.
        MediaTest::SetUp();
        // A skip here leaves the test body out, but TearDown still runs, with m_started false.
        if (!DisplayAvailable()) GTEST_SKIP() << "no display";
        Set("WinWidth", "320");
        Set("WinHeight", "240");
        Set("DispFixRot", "Landscape");
    }
    void Start() {
        // A failed ASSERT returns from Start alone; the calling test goes on.
        ASSERT_EQ(0, s3eSurfaceInit());
        ASSERT_NE(nullptr, s3eSurfaceGetWindow());
        m_started = true;
    }
    void TearDown() override {
        if (m_started) s3eSurfaceTerminate();
        // The logs that listen are locals of the test body. If an ASSERT leaves the body before
        // Stop, their handlers would point at a dead object, so they are removed before the base
        // TearDown processes the queue.
        s3eCallbacksUnRegisterDevice(S3E_DEVICE_SURFACE, nullptr);
        s3eCallbacksUnRegisterDevice(S3E_DEVICE_VIDEO, nullptr);
        MediaTest::TearDown();
    }
    // Draws one frame and returns the centre pixel's RGB and the frame's size.
    static uint32_t CentrePixel(int& w, int& h) {
        // The capture has to be asked for before the frame that is to be read back.
        s3eRender::RequestCapture();
        s3eSurfaceFrame();
        std::vector<uint8_t> px;
        // This value has its top byte set, so it can never equal an expected 24-bit colour.
        if (!s3eRender::TakeCapture(px, w, h)) return 0xFFFFFFFF;
        // Pixels are four bytes each in rows of w. For 320x240 the centre is (120 * 320 + 160) * 4
        // = 154240. The cast makes the multiplication run in size_t.
        size_t i = (size_t(h / 2) * w + w / 2) * 4;
        // Packs the bytes as 0xRRGGBB and ignores the fourth one.
        return (uint32_t(px[i]) << 16) | (uint32_t(px[i + 1]) << 8) | px[i + 2];
    }
    bool m_started = false;
};

TEST_F(SurfaceTest, OpensAtTheConfiguredSizeAndClearsToTheBackgroundColour) {
    Start();
    int w = 0, h = 0;
    SDL_GetWindowSize(s3eSurfaceGetWindow(), &w, &h);
    EXPECT_EQ(320, w);
    EXPECT_EQ(240, h);
    EXPECT_EQ(320, s3eSurfaceGetInt(S3E_SURFACE_WIDTH));
    EXPECT_EQ(240, s3eSurfaceGetInt(S3E_SURFACE_HEIGHT));
    EXPECT_EQ(320, s3eSurfaceGetInt(S3E_SURFACE_DEVICE_WIDTH));
    EXPECT_EQ(240, s3eSurfaceGetInt(S3E_SURFACE_DEVICE_HEIGHT));
    EXPECT_EQ(0x422, s3eSurfaceGetInt(S3E_SURFACE_DEVICE_PIXEL_TYPE));
    EXPECT_EQ(0, s3eSurfaceGetInt(S3E_SURFACE_DEVICE_ORIENTATION));
    // The lock value 2 goes with the fixture's "Landscape"; the unknown-word test further down
    // gets 0.
    EXPECT_EQ(2, s3eSurfaceGetInt(S3E_SURFACE_DEVICE_ORIENTATION_LOCK));
    EXPECT_EQ(int(s3eRender::RendererType::OpenGL), s3eSurfaceGetRendererType());
    EXPECT_EQ(0x0E44C9u, CentrePixel(w, h));
    EXPECT_EQ(320, w);
    // The frame call returns a counter that goes up by one with each frame.
    uint32_t first = s3eSurfaceFrame();
    EXPECT_EQ(first + 1, s3eSurfaceFrame());
}

TEST_F(SurfaceTest, FollowsAResizeAtTheNextYieldAndTellsListeners) {
    Start();
    EventLog log;
    log.Listen<S3E_DEVICE_SURFACE, S3E_SURFACE_CALLBACK_SCREENSIZE, 5>(2);
    s3eSurfaceOnWindowResized(320, 240);  // same size: nothing pending
    s3eSurfaceApplyPending();
    EXPECT_TRUE(log.entries.empty());
    s3eSurfaceOnWindowResized(400, 300);
    EXPECT_EQ(320, s3eSurfaceGetInt(S3E_SURFACE_DEVICE_WIDTH));  // not mid-frame
    s3eSurfaceApplyPending();
    // No s3eCallbacksProcess runs in between, so the event has to be delivered by the time
    // s3eSurfaceApplyPending returns. Words 1 and 2 of the record hold the new size.
    ASSERT_EQ(1u, log.entries.size());
    EXPECT_EQ((std::vector<int32_t>{0, 400, 300, 0, 0}), log.entries[0].data);
    EXPECT_EQ(400, s3eSurfaceGetInt(S3E_SURFACE_DEVICE_WIDTH));
    EXPECT_EQ(300, s3eSurfaceGetInt(S3E_SURFACE_HEIGHT));
    // The resize was reported by the test, not by SDL, so this shows that applying it sizes the
    // window as well.
    int w = 0, h = 0;
    SDL_GetWindowSize(s3eSurfaceGetWindow(), &w, &h);
    EXPECT_EQ(400, w);
    EXPECT_EQ(300, h);
    EXPECT_EQ(0x0E44C9u, CentrePixel(w, h));
    // CentrePixel has overwritten w and h with the captured frame's size, so these two checks
    // cover what was drawn, not the window.
    EXPECT_EQ(400, w);
    EXPECT_EQ(300, h);
    log.Stop<S3E_DEVICE_SURFACE, S3E_SURFACE_CALLBACK_SCREENSIZE, 5>(2);
}

TEST_F(SurfaceTest, TheWindowTakesAGivenSizeAtTheNextYieldAlsoWhenLeavingFullScreen) {
    EXPECT_EQ(1, s3eSurfaceSetWindowSize(400, 300)) << "not started";
    Set("WinFullScreenWidth", "0");
    Start();
    // A zero or negative side is refused with 1, and the window keeps its size.
    EXPECT_EQ(1, s3eSurfaceSetWindowSize(0, 300));
    EXPECT_EQ(1, s3eSurfaceSetWindowSize(400, -1));
    int w = 0, h = 0;
    ASSERT_EQ(0, s3eSurfaceSetWindowSize(400, 300));
    s3eSurfaceApplyPending();
    SDL_GetWindowSize(s3eSurfaceGetWindow(), &w, &h);
    EXPECT_EQ(400, w);
    EXPECT_EQ(300, h);
    EXPECT_EQ(400, s3eSurfaceGetInt(S3E_SURFACE_DEVICE_WIDTH));
    EXPECT_EQ(300, s3eSurfaceGetInt(S3E_SURFACE_HEIGHT));

    int count = 0;
    // With a null array the call just gives the count; the second call fills the array.
    s3eSurfaceGetDisplayModes(nullptr, &count);
    ASSERT_GT(count, 0);
    std::vector<s3eSurfaceDisplayMode> modes(static_cast<size_t>(count));
    ASSERT_EQ(0, s3eSurfaceGetDisplayModes(modes.data(), &count));
    ASSERT_EQ(0, s3eSurfaceSetDisplayMode(&modes[0]));
    s3eSurfaceApplyPending();
    // Leaving full screen and the new size are both pending when the next apply runs. The window
    // must end at 500x360, not at the 400x300 it had before full screen.
    ASSERT_EQ(0, s3eSurfaceSetDisplayMode(nullptr));
    ASSERT_EQ(0, s3eSurfaceSetWindowSize(500, 360));
    s3eSurfaceApplyPending();
    EXPECT_EQ(0u, SDL_GetWindowFlags(s3eSurfaceGetWindow()) & SDL_WINDOW_FULLSCREEN);
    SDL_GetWindowSize(s3eSurfaceGetWindow(), &w, &h);
    EXPECT_EQ(500, w);
    EXPECT_EQ(360, h);
    EXPECT_EQ(500, s3eSurfaceGetInt(S3E_SURFACE_DEVICE_WIDTH));
    s3eCallbacksProcess();
}

TEST_F(SurfaceTest, SwitchesToFullScreenAndBack) {
    Set("WinFullScreenWidth", "0");
    Start();
    EventLog video;
    // With zero words kept, the log holds just the ids, which is enough to check the order.
    video.Listen<S3E_DEVICE_VIDEO, 0, 0>(2);
    video.Listen<S3E_DEVICE_VIDEO, 1, 0>(2);
    int count = 0;
    EXPECT_EQ(1, s3eSurfaceGetDisplayModes(nullptr, &count));
    ASSERT_GT(count, 0);
    std::vector<s3eSurfaceDisplayMode> modes(static_cast<size_t>(count));
    ASSERT_EQ(0, s3eSurfaceGetDisplayModes(modes.data(), &count));
    // A mode that is not in the list is refused, and no switch becomes pending.
    s3eSurfaceDisplayMode bogus{12345, 3, 32, 0, 0};
    EXPECT_EQ(1, s3eSurfaceSetDisplayMode(&bogus));

    ASSERT_EQ(0, s3eSurfaceSetDisplayMode(&modes[0]));
    // The answer follows the request at once; the window itself changes in the apply below.
    EXPECT_TRUE(s3eSurfaceIsFullScreen());
    s3eSurfaceApplyPending();
    Uint32 flags = SDL_GetWindowFlags(s3eSurfaceGetWindow());
    // SDL's desktop full-screen flag contains the plain full-screen bit plus one more, so the
    // whole mask is compared. The later test for zero needs just the shared bit.
    EXPECT_EQ(Uint32(SDL_WINDOW_FULLSCREEN_DESKTOP), flags & SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_DisplayMode desktop;
    ASSERT_EQ(0, SDL_GetDesktopDisplayMode(0, &desktop));
    // The surface takes the desktop's size, whichever mode stands first in the list.
    EXPECT_EQ(desktop.w, s3eSurfaceGetInt(S3E_SURFACE_DEVICE_WIDTH));
    EXPECT_EQ(desktop.h, s3eSurfaceGetInt(S3E_SURFACE_DEVICE_HEIGHT));

    ASSERT_EQ(0, s3eSurfaceSetDisplayMode(nullptr));
    EXPECT_FALSE(s3eSurfaceIsFullScreen());
    // Stands in for the window system's report of the restored size, since no events are pumped
    // here.
    s3eSurfaceOnWindowResized(320, 240);
    s3eSurfaceApplyPending();
    flags = SDL_GetWindowFlags(s3eSurfaceGetWindow());
    EXPECT_EQ(0u, flags & SDL_WINDOW_FULLSCREEN);
    EXPECT_EQ(320, s3eSurfaceGetInt(S3E_SURFACE_DEVICE_WIDTH));
    s3eCallbacksProcess();
    ASSERT_EQ(2u, video.entries.size());
    EXPECT_EQ(0, video.entries[0].id);
    EXPECT_EQ(1, video.entries[1].id);
    video.Stop<S3E_DEVICE_VIDEO, 0, 0>(2);
    video.Stop<S3E_DEVICE_VIDEO, 1, 0>(2);
}

// The smaller of the two side ratios scales both sides, and a window is never enlarged. For
// 1024x768 in 1280x720 the ratios are 1.25 and 0.9375, which gives 960x720.
TEST(WindowFitTest, AWindowLargerThanItsAreaShrinksKeepingItsShape) {
    struct Case {
        s3eWindowFit::Size wanted, area, fitted;
    } const cases[] = {
        {{1024, 768}, {1280, 720}, {960, 720}},    // a 4:3 window on a 16:9 screen
        {{1024, 768}, {1280, 696}, {928, 696}},    // below a panel
        {{1920, 1080}, {1280, 1024}, {1280, 720}},  // too wide
        {{800, 600}, {1920, 1080}, {800, 600}},    // fits: kept
        {{1280, 720}, {1280, 720}, {1280, 720}},   // exactly
        {{1024, 768}, {0, 0}, {1024, 768}},        // no area known: kept
    };
    for (const Case& c : cases) {
        const s3eWindowFit::Size fitted = s3eWindowFit::FitInside(c.wanted, c.area);
        EXPECT_EQ(c.fitted.width, fitted.width) << c.wanted.width << "x" << c.wanted.height << " in " << c.area.width;
        EXPECT_EQ(c.fitted.height, fitted.height) << c.wanted.width << "x" << c.wanted.height << " in " << c.area.width;
    }
}

TEST_F(SurfaceTest, AWindowLargerThanTheScreenOpensWholeInItsUsableAreaAndStaysThereWhenResized) {
    SDL_Rect area{0, 0, 0, 0};
    {
        // The usable area is needed before the surface opens, to choose the configured size. SDL
        // counts starts of a subsystem, so the matching quit leaves video as it was.
        ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO));
        ASSERT_EQ(0, SDL_GetDisplayUsableBounds(0, &area));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Twice the screen's size, at 4:3.
    const int wanted = 2 * std::max(area.w, area.h);
    Set("WinWidth", std::to_string(wanted).c_str());
    Set("WinHeight", std::to_string(wanted * 3 / 4).c_str());
    Start();
    // Run after opening and again after a resize request, because both paths have to fit the
    // window.
    const auto inside = [&](const char* when) {
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(s3eSurfaceGetWindow(), &x, &y);
        SDL_GetWindowSize(s3eSurfaceGetWindow(), &w, &h);
        SCOPED_TRACE(when);
        EXPECT_GE(x, area.x);
        EXPECT_GE(y, area.y);
        EXPECT_LE(x + w, area.x + area.w);
        EXPECT_LE(y + h, area.y + area.h);
        // The tolerance allows for rounding to whole pixels.
        EXPECT_NEAR(4.0 / 3.0, double(w) / h, 0.01) << "the shape asked for";
        // The side that limits the scale must touch the area's edge, otherwise a window that is
        // merely too small would pass.
        EXPECT_TRUE(w == area.w || h == area.h) << "as large as fits";
        EXPECT_EQ(w, s3eSurfaceGetInt(S3E_SURFACE_WIDTH)) << "laid out for the window it has";
        EXPECT_EQ(h, s3eSurfaceGetInt(S3E_SURFACE_DEVICE_HEIGHT));
    };
    inside("opened");
    ASSERT_EQ(0, s3eSurfaceSetWindowSize(wanted, wanted * 3 / 4));
    s3eSurfaceApplyPending();
    inside("sized");
}

TEST_F(SurfaceTest, ClosesCleanlyAndOpensAgain) {
    Start();
    s3eSurfaceTerminate();
    // Start sets it again below; if that fails, TearDown must not close a surface that is already
    // closed.
    m_started = false;
    EXPECT_EQ(nullptr, s3eSurfaceGetWindow());
    EXPECT_FALSE(s3eRender::IsRunning());
    Set("WinWidth", "200");
    Set("WinHeight", "100");
    Start();
    int w = 0, h = 0;
    EXPECT_EQ(0x0E44C9u, CentrePixel(w, h));
    EXPECT_EQ(200, w);
    EXPECT_EQ(100, h);
}

TEST_F(SurfaceTest, PropertiesAndTheirErrors) {
    Start();
    EXPECT_EQ(-1, s3eSurfaceGetInt(18));
    EXPECT_EQ(S3E_ERR_PARAM, s3eErrorGet(S3E_DEVICE_SURFACE));
    EXPECT_EQ(1, s3eSurfaceGetInt(S3E_SURFACE_NUM_BUFFERS));
    EXPECT_EQ(nullptr, s3eSurfacePtr());
    // Even white converts to 0, in line with the null surface pointer above.
    EXPECT_EQ(0u, s3eSurfaceConvertRGB(255, 255, 255));
    EXPECT_EQ(320, s3eSurfaceGetInt(S3E_SURFACE_DEVICE_WIDTH_QUANTISED));
    EXPECT_EQ(240, s3eSurfaceGetInt(S3E_SURFACE_DEVICE_HEIGHT_QUANTISED));
    // Quantising rounds up to the next step: 801 becomes 960 and 241 becomes 288, while 320 and
    // 240 above are steps themselves and stay.
    s3eSurfaceOnWindowResized(801, 241);
    s3eSurfaceApplyPending();
    EXPECT_EQ(960, s3eSurfaceGetInt(S3E_SURFACE_DEVICE_WIDTH_QUANTISED));
    EXPECT_EQ(288, s3eSurfaceGetInt(S3E_SURFACE_DEVICE_HEIGHT_QUANTISED));

    // Orientation lock is not supported: valid values answer 1 with no error.
    EXPECT_EQ(1, s3eSurfaceSetInt(S3E_SURFACE_DEVICE_ORIENTATION_LOCK, 2));
    // The parameter error from the unknown property above must not linger here either.
    EXPECT_EQ(0, s3eErrorGet(S3E_DEVICE_SURFACE));
    uint32_t before = Asserts();
    EXPECT_EQ(1, s3eSurfaceSetInt(S3E_SURFACE_DEVICE_ORIENTATION_LOCK, 7));
    EXPECT_GT(Asserts(), before);
    EXPECT_EQ(S3E_ERR_PARAM, s3eErrorGet(S3E_DEVICE_SURFACE));
}

// Beyond the quantising table a size stands for itself, with a report by
// its number (the configuration reads the window's size so for its screen
// conditions).
TEST_F(SurfaceTest, ASizeBeyondTheQuantisingTableIsReportedByItsNumber) {
    Set("WinWidth", "7681");
    Set("WinHeight", "241");
    // Reading the settings is enough for the configured size, so no window is opened.
    s3eSurfaceReadSettings();
    int32_t width = 0, height = 0, widthQ = 0, heightQ = 0;
    s3eSurfaceGetConfigSize(&width, &height, &widthQ, &heightQ);
    EXPECT_EQ(7681, widthQ);
    EXPECT_EQ(288, heightQ);
    // The height of 241 still fits the table and raises no report, so the last one is about the
    // width.
    EXPECT_EQ(std::string("IwAssert failure (S3E, 108).\nMessage: Surface size 7681 is too large to quantise\n"),
              s3eDebugGetLastReport());
}

TEST_F(SurfaceTest, InvalidatedAreaIsClampedToTheSurface) {
    Start();
    // This area starts left of the surface; the next one starts inside 320x240 and is larger than
    // what remains there.
    s3eSurfaceInvalidate(-10, 5, 20, 20);
    s3eSurfaceInvalidate(300, 200, 100, 100);
    s3eSurfaceMarkDirty();
    s3eSurfaceShow();  // empties it; nothing observable beyond no crash
    int32_t w, h, wq, hq;
    s3eSurfaceGetConfigSize(&w, &h, &wq, &hq);
    EXPECT_EQ(320, w);
    EXPECT_EQ(320, wq);
    EXPECT_EQ(240, hq);
}

TEST_F(SurfaceTest, EveryRendererChoiceRunsOnOpenGL) {
    for (const char* type : {"Direct3D12", "opengl", "Vulkan"}) {
        Set("RendererType", type);
        // Taken before Start, because the report about the renderer is raised while the surface
        // opens.
        uint32_t before = Asserts();
        Start();
        EXPECT_EQ(int(s3eRender::RendererType::OpenGL), s3eSurfaceGetRendererType()) << type;
        // "Direct3D12" alone is reported; "opengl" in lower case and "Vulkan" pass silently.
        EXPECT_EQ(std::string(type) == "Direct3D12", Asserts() > before) << type;
        s3eSurfaceTerminate();
        m_started = false;
    }
}

// The start-up fit turns the device orientation by the window's shape and the
// fixed orientation; a later switch to full screen and back, and a resize,
// keep it, so the pointer mapping (rotation in effect against device
// orientation) stays unturned.
TEST_F(SurfaceTest, StartUpOrientationFit) {
    Set("WinFullScreenWidth", "0");
    struct Case {
        const char *width, *height, *fixRot;
        int orientation;
    };
    // A landscape setting leaves a wide window at 0 and turns a tall one to 1; portrait in a tall
    // window stays at 0. "Free" in a wide window gives 3.
    const Case cases[] = {
        {"320", "240", "Free", 3},
        {"320", "240", "Landscape", 0},
        {"240", "320", "Landscape", 1},
        {"240", "320", "Portrait", 0},
    };
    for (const Case& c : cases) {
        Set("WinWidth", c.width);
        Set("WinHeight", c.height);
        Set("DispFixRot", c.fixRot);
        Start();
        EXPECT_EQ(c.orientation, s3eSurfaceGetInt(S3E_SURFACE_DEVICE_ORIENTATION)) << c.fixRot << c.width;
        EXPECT_EQ(c.orientation, s3eSurfaceRotationInEffect()) << c.fixRot << c.width;
        int count = 0;
        s3eSurfaceGetDisplayModes(nullptr, &count);
        ASSERT_GT(count, 0);
        std::vector<s3eSurfaceDisplayMode> modes(static_cast<size_t>(count));
        ASSERT_EQ(0, s3eSurfaceGetDisplayModes(modes.data(), &count));
        // The null entry stands for going back to the window.
        const s3eSurfaceDisplayMode* const switches[] = {&modes[0], nullptr};
        for (const s3eSurfaceDisplayMode* mode : switches) {
            ASSERT_EQ(0, s3eSurfaceSetDisplayMode(mode));
            s3eSurfaceApplyPending();
            EXPECT_EQ(c.orientation, s3eSurfaceGetInt(S3E_SURFACE_DEVICE_ORIENTATION))
                << c.fixRot << c.width << (mode ? " full screen" : " windowed");
        }
        // A square favours neither shape, and the orientation from the start must survive it.
        s3eSurfaceOnWindowResized(300, 300);
        s3eSurfaceApplyPending();
        EXPECT_EQ(c.orientation, s3eSurfaceGetInt(S3E_SURFACE_DEVICE_ORIENTATION)) << c.fixRot << c.width;
        s3eSurfaceTerminate();
        m_started = false;
    }
}

TEST_F(SurfaceTest, UnknownOrientationWordIsReportedAndMeansFree) {
    // Replaces the fixture's "Landscape", so the lock reads 0 instead of 2.
    Set("DispFixRot", "Sideways");
    uint32_t before = Asserts();
    Start();
    EXPECT_GT(Asserts(), before);
    EXPECT_EQ(0, s3eSurfaceGetInt(S3E_SURFACE_DEVICE_ORIENTATION_LOCK));
}

}  // namespace
