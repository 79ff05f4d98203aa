// The design screen's layouts for window shapes from 4:3 to 16:9 and beyond,
// the fit, alignment and adaptation modes, the resize notice and the guard
// against windows of size 0.
#include "engine/app/screen/VirtualScreen.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/s3eScreenDensity.h"
#include "tests/engine/app/AppTestSupport.h"

namespace {

using Vesk::RefPtr;
using Vesk::ScreenSize;
using Vesk::VirtualScreen;

// Window size that CurrentSize reports to VirtualScreen: the window's width and height, then the
// back buffer's. A test changes it first and then calls Layout or Update, which read the new value
// through the size source.
ScreenSize g_size;
ScreenSize CurrentSize() { return g_size; }

class VirtualScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_size = ScreenSize{1024, 768, 1024, 768};
        // The source is installed before the screen is created, so g_size is already in force when
        // the constructor runs. TearDown runs before the fixture's members are destroyed, so the
        // screen is released after the source has been reset.
        VirtualScreen::SetSizeSource(&CurrentSize);
        screen = new VirtualScreen;
    }
    void TearDown() override { VirtualScreen::SetSizeSource(nullptr); }

    RefPtr<VirtualScreen> screen;
};

struct LayoutCase {
    const char* name;
    ScreenSize size;
    // Positive design sizes are design units, negative ones percentages of the window: -50 by -50
    // in an 800 by 600 window gives 400 by 300.
    int32_t designW, designH, fit, align, adapt;
    // Expected: design size, device scales and translation, scissor.
    int32_t outW, outH;
    // Scales and translation count in window units, the scissor (x, y, width, height) in back
    // buffer pixels. With a window 1280 wide and a buffer 2560 wide the scale is 1280 / 2048 =
    // 0.625, yet the scissor is 2560 wide.
    float sx, sy, tx, ty;
    int16_t scissor[4];
};

TEST_F(VirtualScreenTest, LayoutsMapTheDesignAreaOntoTheWindow)
{
    // The letterboxed case takes the smaller of 1280 / 2048 = 0.625 and 768 / 1536 = 0.5; the area
    // is then 1024 wide, and half of the 256 left over is the offset 128. Fit width yields 768
    // rows in a window of 600, hence (600 - 768) / 2 = -84. The automatic wide case widens the
    // design to 1536 * 1920 / 1080, cut to 2730; at 0.703125 that leaves 0.46875 pixels, half of
    // which is the translation.
    const LayoutCase cases[] = {
        {"16:9 stretched", {1920, 1080, 1920, 1080}, 2048, 1152, 3, 3, 0, 2048, 1152, 0.9375f, 0.9375f, 0, 0,
         {0, 0, 1920, 1080}},
        {"4:3 fit inside", {1024, 768, 1024, 768}, 2048, 1536, 4, 3, 0, 2048, 1536, 0.5f, 0.5f, 0, 0,
         {0, 0, 1024, 768}},
        {"wider window letterboxed", {1280, 768, 1280, 768}, 2048, 1536, 4, 3, 0, 2048, 1536, 0.5f, 0.5f, 128, 0,
         {128, 0, 1024, 768}},
        {"percentages", {800, 600, 800, 600}, -50, -50, 0, 3, 0, 400, 300, 1, 1, 200, 150, {200, 150, 400, 300}},
        {"centred origin", {1024, 768, 1024, 768}, 2048, 1536, 4, 0, 0, 2048, 1536, 0.5f, 0.5f, 512, 384,
         {512, 384, 1024, 768}},
        {"centred horizontally", {1024, 768, 1024, 768}, 2048, 1536, 4, 1, 0, 2048, 1536, 0.5f, 0.5f, 512, 0,
         {512, 0, 1024, 768}},
        {"fit width", {1024, 600, 1024, 600}, 2048, 1536, 1, 3, 0, 2048, 1536, 0.5f, 0.5f, 0, -84,
         {0, -83, 1024, 768}},
        {"fit height", {1600, 768, 1600, 768}, 2048, 1536, 2, 3, 0, 2048, 1536, 0.5f, 0.5f, 288, 0,
         {288, 0, 1024, 768}},
        {"height follows the window", {1920, 1080, 1920, 1080}, 2048, 1536, 3, 3, 1, 2048, 1152, 0.9375f, 0.9375f,
         0, 0, {0, 0, 1920, 1080}},
        {"auto keeps the height on a wide window", {1920, 1080, 1920, 1080}, 2048, 1536, 4, 3, 3, 2730, 1536,
         0.703125f, 0.703125f, 0.234375f, 0, {0, 0, 1920, 1080}},
        {"auto keeps the width on a tall window", {1024, 1024, 1024, 1024}, 2048, 1536, 4, 3, 3, 2048, 2048, 0.5f,
         0.5f, 0, 0, {0, 0, 1024, 1024}},
        {"back buffer larger than the window", {1280, 720, 2560, 1440}, 2048, 1152, 3, 3, 0, 2048, 1152, 0.625f,
         0.625f, 0, 0, {0, 0, 2560, 1440}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_size = c.size;
        ASSERT_TRUE(screen->Layout(c.designW, c.designH, c.fit, c.align, c.adapt));
        EXPECT_EQ(c.outW, screen->GetDesignWidth());
        EXPECT_EQ(c.outH, screen->GetDesignHeight());
        // Elements 0 and 4 hold the scales and 9 to 11 the translation, whose third component is
        // -1 whatever the layout.
        const float* m = screen->GetDeviceMapping().m;
        EXPECT_FLOAT_EQ(c.sx, m[0]);
        EXPECT_FLOAT_EQ(c.sy, m[4]);
        EXPECT_NEAR(c.tx, m[9], 1e-3);
        EXPECT_NEAR(c.ty, m[10], 1e-3);
        EXPECT_FLOAT_EQ(-1.0f, m[11]);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(c.scissor[i], screen->GetScissor()[i]) << "scissor " << i;
        // The inverse brings device pixels back to design units.
        const Vesk::ScreenPoint device = screen->DesignToDevice(100, 200);
        const Vesk::ScreenPoint back = screen->DeviceToDesign(device.x, device.y);
        EXPECT_NEAR(100, back.x, 1e-2);
        EXPECT_NEAR(200, back.y, 1e-2);
    }
}

// The height is 2048 * h / w held between 1152 and 1536: 1280x800 gives 1280 unclamped, 1366x768
// gives about 1151.4 and is raised to 1152, 1280x1024 gives about 1638 and is lowered to 1536. A
// window of size 0 gets 1536.
TEST_F(VirtualScreenTest, TheGameLayoutKeepsTheWidthAndClampsTheShapeBetween4To3And16To9)
{
    struct Case {
        int32_t w, h;
        int32_t designHeight;
    };
    const Case cases[] = {
        {1024, 768, 1536},  {800, 600, 1536},   {1280, 1024, 1536}, {1280, 800, 1280},
        {1366, 768, 1152},  {1920, 1080, 1152}, {2560, 1080, 1152}, {3840, 1080, 1152},
        {768, 1024, 1536},  {0, 0, 1536},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const int32_t height = Vesk::DesignHeightForWindow(2048, c.w, c.h);
        EXPECT_EQ(c.designHeight, height);
        // Layout refuses a window of size 0, so the assertion below would end the test here.
        if (c.w == 0) continue;
        g_size = ScreenSize{c.w, c.h, c.w, c.h};
        ASSERT_TRUE(screen->Layout(2048, height, Vesk::kFitStretch, Vesk::kAlignTopLeft, Vesk::kAdaptNone));
        EXPECT_EQ(c.w, screen->GetScissor()[2]);
        EXPECT_FLOAT_EQ(float(c.w) / 2048.0f, screen->GetViewportScaleX());
        if (c.w < c.h) continue;  // a landscape design turns a portrait window
        // The bottom-right design corner reaches the window's corner.
        const Vesk::ScreenPoint corner = screen->DesignToDevice(2048, float(height));
        EXPECT_NEAR(c.w, corner.x, 0.01);
    }
}

TEST_F(VirtualScreenTest, AWindowOfSizeZeroKeepsTheLastValidLayout)
{
    g_size = ScreenSize{1920, 1080, 1920, 1080};
    ASSERT_TRUE(screen->Layout(2048, 1152, 3, 3, 0));
    // A copy by value, so the comparison below still has the mapping from before the refused
    // calls.
    const Vesk::AffineTransform before = screen->GetInverseDeviceMapping();
    // Each way a size can be zero: both sides, the height, the width, and a valid window whose
    // back buffer is empty.
    const ScreenSize zero[] = {{0, 0, 0, 0}, {1920, 0, 1920, 0}, {0, 1080, 0, 1080}, {1920, 1080, 0, 0}};
    for (const ScreenSize& size : zero) {
        g_size = size;
        EXPECT_FALSE(screen->Layout(2048, 1152, 3, 3, 0));
        EXPECT_FALSE(screen->Layout(2048, 2048 * 9 / 16, 3, 3, 1));
        for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(before.m[i], screen->GetInverseDeviceMapping().m[i]);
        // A division by a zero window size would show here as infinity or NaN.
        EXPECT_TRUE(std::isfinite(screen->GetViewportScaleY()));
        EXPECT_EQ(1920, screen->GetScissor()[2]);
    }
    // A design area of size 0 is refused the same way.
    g_size = ScreenSize{1920, 1080, 1920, 1080};
    EXPECT_FALSE(screen->Layout(0, 1152, 3, 3, 0));
    // 1920 / 2048, still the scale of the first layout.
    EXPECT_FLOAT_EQ(0.9375f, screen->GetDeviceMapping().m[0]);
}

TEST_F(VirtualScreenTest, UpdateCallsTheResizeCallbackOnlyWhenTheWindowChanged)
{
    int calls = 0;
    screen->SetResizeCallback([](void* user) { ++*static_cast<int*>(user); }, &calls);
    g_size = ScreenSize{1024, 768, 1024, 768};
    screen->Layout(2048, 1536, 3, 3, 1);
    // Layout has taken note of the current size, so this Update finds no change.
    screen->Update(16);
    EXPECT_EQ(0, calls);
    g_size = ScreenSize{0, 0, 0, 0};  // minimised
    // Size 0 counts as a change and is reported, although Layout would refuse it.
    screen->Update(16);
    EXPECT_EQ(1, calls);
    g_size = ScreenSize{1024, 768, 1024, 768};  // restored
    screen->Update(16);
    screen->Update(16);
    EXPECT_EQ(2, calls);
    screen->SetEnabled(false);
    g_size = ScreenSize{800, 600, 800, 600};
    screen->Update(16);
    EXPECT_EQ(2, calls);
}

TEST_F(VirtualScreenTest, AViewportNarrowsTheScissorAndEndDrawResetsIt)
{
    apptest::Log log;
    RefPtr<apptest::LogRenderer> renderer(new apptest::LogRenderer(log));
    g_size = ScreenSize{1024, 768, 1024, 768};
    screen->Layout(2048, 1536, 3, 3, 0);
    screen->BeginDraw(renderer);
    screen->EndDraw(renderer);
    // The viewport is given in design units. At scale 0.5 it becomes x 50, y 100, 200 wide and 150
    // high. The first EndDraw, with no viewport set, logs no reset.
    screen->SetViewport(100, 200, 400, 300);
    screen->BeginDraw(renderer);
    screen->EndDraw(renderer);
    EXPECT_EQ(apptest::Log({"scissor(0,0,1024,768)", "scissor(50,100,200,150)", "scissor.reset"}), log);
}

TEST_F(VirtualScreenTest, VectorsLeaveTheTranslationOutAndInchesFollowTheDensity)
{
    g_size = ScreenSize{1280, 768, 1280, 768};
    screen->Layout(2048, 1536, 4, 3, 0);
    // Scale 0.5 and a letterbox offset of 128 make the point 10 * 0.5 + 128 = 133; the vector
    // leaves out the 128 and is 5.
    const Vesk::ScreenPoint point = screen->DesignToDevice(10, 10);
    const Vesk::ScreenPoint vector = screen->DesignToDevice(10, 10, true);
    EXPECT_FLOAT_EQ(133, point.x);
    EXPECT_FLOAT_EQ(5, vector.x);
    EXPECT_EQ(133, screen->DesignToDevicePixel(10.9f, 0).x);
    EXPECT_FLOAT_EQ(10, screen->DeviceToDesign(133, 0).x);
    EXPECT_FLOAT_EQ(20, screen->DeviceToDesign(10, 10, true).x);
    const float dpi = float(s3eGetScreenDPI());
    EXPECT_FLOAT_EQ(0.5f * 100 / dpi, screen->DesignToInches(100));
    // Two inches are 2 * dpi pixels, divided by the scale to get design units. The first argument
    // is a lower bound, so the 1e6 below wins over the converted length.
    EXPECT_FLOAT_EQ(dpi * 2 / 0.5f, screen->InchesToDesign(0, 2));
    EXPECT_FLOAT_EQ(1e6f, screen->InchesToDesign(1e6f, 2));
}

TEST(AffineTransformTest, ASingularTransformHasTheIdentityAsItsInverse)
{
    Vesk::AffineTransform singular;
    singular.m[0] = 0;
    Vesk::AffineTransform inverse;
    // A value unlike the identity's, to prove that a failed Inverse writes its output instead of
    // leaving it alone.
    inverse.m[0] = 7;
    EXPECT_FALSE(singular.Inverse(inverse));
    EXPECT_TRUE(inverse.IsIdentity());

    Vesk::AffineTransform scale;
    scale.m[0] = 2;
    scale.m[4] = 4;
    scale.m[9] = 10;
    scale.m[10] = -8;
    ASSERT_TRUE(scale.Inverse(inverse));
    float x = 0, y = 0;
    // With the translation included, x is (12 - 10) / 2 = 1 and y is (0 + 8) / 4 = 2.
    inverse.Apply(12, 0, false, x, y);
    EXPECT_FLOAT_EQ(1, x);
    EXPECT_FLOAT_EQ(2, y);
}

}  // namespace
