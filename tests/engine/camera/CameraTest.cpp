// Cameras: conversions between world and design-screen coordinates, their
// matrices, and how changes are batched into animations.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/camera/Camera.h"
#include "engine/app/render/RecordingRenderDevice.h"
#include "engine/app/render/RenderDevice.h"
#include "engine/app/render/Renderer.h"
#include "engine/app/screen/VirtualScreen.h"

using namespace Vesk;

namespace {

// Records every animation request; Advance hands the scripted values of the
// running paths to the camera.
class FakeAnimator : public CameraAnimator {
public:
    // One Animate request, copied in full because the from and to arrays belong to the caller. The
    // flag extended tells whether a path with the same tag was already running when the request
    // came.
    struct Call {
        std::string tag;
        std::vector<float> from, to;
        float duration;
        int easeFirst, easeSecond;
        bool extended;
    };
    explicit FakeAnimator(CameraAnimationTarget& target) : m_target(target) {}
    void Animate(const char* tag, int count, const float* from, const float* to, float duration, int easeFirst,
                 int easeSecond) override
    {
        // This must be recorded before running is written below, or each request would count as
        // extending itself.
        calls.push_back({tag, {from, from + count}, {to, to + count}, duration, easeFirst, easeSecond,
                         running.count(tag) != 0});
        // A new path shows its starting value until a test writes another one into running.
        running[tag] = std::vector<float>(from, from + count);
    }
    void Advance(float) override
    {
        // Time is ignored: the camera gets whatever the test has put into running. A tag missing
        // from tags makes at() throw, so an unknown path fails the test.
        for (auto& [tag, values] : running) m_target.ApplyCameraValue(tags.at(tag), values.data(), int(values.size()));
    }
    void Clear() override { running.clear(); }
    bool IsRunning() const override { return !running.empty(); }

    std::vector<Call> calls;
    std::map<std::string, std::vector<float>> running;  // the value each path shows now
    // Turns a stored tag back into the engine's own constant, so ApplyCameraValue is given that
    // pointer and not the characters of a map key.
    const std::map<std::string, const char*> tags = {
        {"pos", kCameraTagPos},     {"scale", kCameraTagScale}, {"theta", kCameraTagTheta}, {"phi", kCameraTagPhi},
        {"fov", kCameraTagFov},     {"dist", kCameraTagDist},   {"center", kCameraTagCenter}};

private:
    CameraAnimationTarget& m_target;
};

// The animator made last. Each camera built with the factory set replaces it, so a test takes its
// reference right after making the camera it wants to watch.
FakeAnimator* g_lastAnimator = nullptr;
CameraAnimator* MakeFake(CameraAnimationTarget& target)
{
    g_lastAnimator = new FakeAnimator(target);
    return g_lastAnimator;
}

// The window size the screen reads through ReadFakeSize. Changing it alone acts as a window resize
// that no Layout call has followed yet.
ScreenSize g_size;
ScreenSize ReadFakeSize() { return g_size; }

// Installs a recording device, the fake animator factory and a fake window size, all of them
// global, and starts with a window as large as the design screen, so that one design unit is one
// pixel.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetRenderDevice(&device);
        SetCameraAnimatorFactory(MakeFake);
        LayOut(2048, 1536, 2048, 1536, kFitStretch);
    }
    void TearDown() override
    {
        // The globals are reset because the device is a member of this fixture and must not be
        // reachable once the fixture is gone.
        SetCameraAnimatorFactory(nullptr);
        VirtualScreen::SetSizeSource(nullptr);
        SetRenderDevice(nullptr);
    }
    // Makes a new VirtualScreen instead of laying out the old one again, so cameras meant to use
    // it have to be made afterwards. To change the layout under an existing camera, call
    // screen->Layout directly.
    void LayOut(int32_t deviceW, int32_t deviceH, int32_t designW, int32_t designH, int32_t fit)
    {
        g_size = {deviceW, deviceH, deviceW, deviceH};
        VirtualScreen::SetSizeSource(ReadFakeSize);
        screen = new VirtualScreen;
        screen->Layout(designW, designH, fit, kAlignTopLeft, kAdaptNone);
    }

    RecordingRenderDevice device;
    RefPtr<VirtualScreen> screen;
};

void ExpectNear(Vec2 expected, Vec2 actual, float tolerance = 1e-2f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
}

TEST_F(CameraTest, TypeNames)
{
    RefPtr<Camera2D> flat = new Camera2D(screen);
    RefPtr<Camera3D> deep = new Camera3D(screen);
    RefPtr<Camera> plain = new Camera(screen);
    struct Case {
        Camera* camera;
        // Each subclass must answer to its own name and to the base name, but not to its
        // sibling's.
        const char* name;
        bool camera2D, camera3D;
    } const cases[] = {{flat, "Camera2D", true, false}, {deep, "Camera3D", false, true}, {plain, "Camera", false, false}};
    for (const Case& c : cases) {
        EXPECT_STREQ(c.name, c.camera->GetTypeName());
        EXPECT_TRUE(c.camera->IsKindOf("Camera"));
        EXPECT_EQ(c.camera2D, c.camera->IsKindOf(kCamera2DTypeName));
        EXPECT_EQ(c.camera3D, c.camera->IsKindOf("Camera3D"));
    }
}

TEST_F(CameraTest, AnUnmovedFlatCameraMapsDesignCoordinatesToThemselves)
{
    RefPtr<Camera2D> camera = new Camera2D(screen);
    // The last point lies outside the design screen: conversions must not clamp.
    for (Vec2 p : {Vec2{0, 0}, Vec2{2048, 1536}, Vec2{100, 1200}, Vec2{-50, 3000}})
        for (bool displayed : {true, false}) {
            Vec3 w = camera->ScreenToWorld(p.x, p.y, displayed);
            EXPECT_NEAR(p.x, w.x, 1e-2);
            EXPECT_NEAR(p.y, w.y, 1e-2);
            ExpectNear(p, camera->WorldToScreen(p.x, p.y, 0, displayed));
        }
}

TEST_F(CameraTest, ALetterboxedScreenShiftsTheProjectionNotTheDesignCoordinates)
{
    // 1280 x 768 fitted inside: scale 0.5, 128 pixels of margin on each side.
    LayOut(1280, 768, 2048, 1536, kFitInside);
    RefPtr<Camera2D> camera = new Camera2D(screen);
    // Sizes and offsets are in design units, so pixels are divided by the scale of 0.5: 1280 / 0.5
    // = 2560 wide, and the margin of 128 pixels becomes 256.
    Vec2 size = camera->GetVisibleSize(), offset = camera->GetVisibleOffset();
    EXPECT_FLOAT_EQ(2560, size.x);
    EXPECT_FLOAT_EQ(1536, size.y);
    EXPECT_FLOAT_EQ(256, offset.x);
    EXPECT_FLOAT_EQ(0, offset.y);
    ExpectNear({300, 400}, camera->WorldToScreen(300, 400, 0, true));
    camera->UpdateIfDirty();
    const Matrix44& p = camera->GetProjection(true);
    // The translation sits in row 3, so a point is transformed as x * At(0, 0) + At(3, 0). Pixel
    // 128 of 1280 is 0.1 of the width, and 0.1 * 2 - 1 = -0.8.
    float ndcX = p.At(0, 0) * 0 + p.At(3, 0);
    EXPECT_NEAR(-0.8f, ndcX, 1e-6);  // design x 0 lands on surface pixel 128
    float ndcY = p.At(1, 1) * 1536 + p.At(3, 1);
    EXPECT_NEAR(-1.0f, ndcY, 1e-6);  // design y grows downward
}

TEST_F(CameraTest, PanAndZoomApplyToTheDisplayedStateOnly)
{
    RefPtr<Camera2D> camera = new Camera2D(screen);
    camera->SetPosition(100, 50);
    camera->SetScale(2);
    // Setters change the logical state; Update carries it over to the displayed one that the
    // conversions below read.
    camera->Update(16);
    // The view scales first and then subtracts the position: 100 * 2 - 100 = 100 and 50 * 2 - 50 =
    // 50, while the world origin lands on -100, -50.
    ExpectNear({100, 50}, camera->WorldToScreen(100, 50, 0, true));
    ExpectNear({-100, -50}, camera->WorldToScreen(0, 0, 0, true));
    Vec3 w = camera->ScreenToWorld(100, 50, true);
    EXPECT_NEAR(100, w.x, 1e-2);
    EXPECT_NEAR(50, w.y, 1e-2);
    ExpectNear({0, 0}, camera->WorldToScreen(0, 0, 0, false));  // the logical pair ignores pan and zoom
    EXPECT_FLOAT_EQ(2, camera->GetScaleAt(Vec3{}, true));
    // The camera's own logical view does hold the pan, unlike the logical pair used for
    // conversions.
    EXPECT_FLOAT_EQ(-100, camera->GetOwnLogicalView().At(3, 0));
}

TEST_F(CameraTest, ConversionsKeepTheDirtyFlagAndApplyClearsIt)
{
    RefPtr<Camera2D> camera = new Camera2D(screen);
    camera->SetPosition(10, 20);
    camera->Update(0);
    EXPECT_TRUE(camera->IsDirty());
    // A conversion may build the matrices but must leave the flag set, since the renderer has not
    // been given them yet.
    camera->ScreenToWorld(5, 5, true);
    EXPECT_TRUE(camera->IsDirty());
    Renderer renderer(device);
    renderer.CreateBuffers();
    camera->Apply(renderer);
    EXPECT_FALSE(camera->IsDirty());
    EXPECT_EQ(camera->GetView(true), renderer.GetViewMatrix());
    EXPECT_EQ(camera->GetProjection(true), renderer.GetProjectionMatrix());
    // With a scale of 1 the view is the negated position, here -10 for x.
    EXPECT_FLOAT_EQ(-10, renderer.GetViewMatrix().At(3, 0));
}

// Hit tests convert many points a frame while the camera stays dirty until it
// is applied: the matrices are built once per change, and again when the
// window's size changes.
template <class Base>
struct CountingCamera : Base {
    using Base::Base;
    // Counts each build and passes it on, so the camera still converts correctly while it is being
    // measured.
    void UpdateMatrices(bool displayed) override
    {
        ++builds;
        Base::UpdateMatrices(displayed);
    }
    int builds = 0;
};

TEST_F(CameraTest, ConversionsBuildTheMatricesOncePerChangeOrResize)
{
    RefPtr<CountingCamera<Camera2D>> flat = new CountingCamera<Camera2D>(screen);
    flat->SetPosition(10, 20);
    flat->Update(0);
    // Five conversions after a single change share one build of each pair.
    for (int i = 0; i < 5; ++i) flat->ScreenToWorld(float(i), 5, true);
    EXPECT_EQ(2, flat->builds);  // the displayed pair and the logical one
    EXPECT_TRUE(flat->IsDirty());
    Renderer renderer(device);
    renderer.CreateBuffers();
    flat->Apply(renderer);
    // Apply reuses what the conversions built, so the count stays at 2 while the flag is cleared.
    EXPECT_EQ(2, flat->builds);
    EXPECT_FALSE(flat->IsDirty());
    flat->SetPosition(30, 20);
    flat->Update(0);
    EXPECT_NEAR(35, flat->ScreenToWorld(5, 5, true).x, 1e-2);
    // The new position costs one more build of each pair, 2 + 2 = 4. The value checked above
    // proves that the rebuilt matrices are in use: 5 + 30 = 35.
    EXPECT_EQ(4, flat->builds);

    RefPtr<CountingCamera<Camera3D>> deep = new CountingCamera<Camera3D>(screen);
    Vec2 before = deep->ScreenToPlane(100, 100, true);
    EXPECT_EQ(2, deep->builds);
    // Neither Layout nor a setter is called, so the conversion itself has to notice the new size.
    g_size = {1024, 768, 1024, 768};  // the window shrinks while the camera is still dirty
    Vec2 after = deep->ScreenToPlane(100, 100, true);
    EXPECT_EQ(4, deep->builds);
    RefPtr<Camera3D> fresh = new Camera3D(screen);
    ExpectNear(fresh->ScreenToPlane(100, 100, true), after);
    // Makes sure the resize really moves the answer; if it did not, matching the fresh camera
    // would prove nothing about a rebuild.
    EXPECT_GT(std::abs(after.x - before.x), 1.0f);
}

// A camera drawn once and left alone (a scene's root camera) still follows a
// new layout of its screen: drawn with its old projection, a table built for
// 4:3 came out squashed in a window turned 16:9.
TEST_F(CameraTest, AnAppliedCameraFollowsANewLayoutOfItsScreen)
{
    Renderer renderer(device);
    renderer.CreateBuffers();
    struct Case {
        const char* name;
        int32_t windowW, windowH, designH, fit;
    };
    // From a 4:3 window, fitting 2048 x 1536 into 1024 x 576 gives a scale of 0.375 and side
    // margins of 128 pixels. A design height of 1152 is 16:9 like the window and needs no margins.
    // In 1024 x 1024 the scale stays at 0.5 and the margins of 128 move to the top and bottom.
    for (const Case& c : {Case{"wider, fitted inside", 1024, 576, 1536, kFitInside},
                          Case{"wider, its own design height", 1024, 576, 1152, kFitStretch},
                          Case{"taller, fitted inside", 1024, 1024, 1536, kFitInside}}) {
        SCOPED_TRACE(c.name);
        LayOut(1024, 768, 2048, 1536, kFitStretch);
        RefPtr<Camera2D> flat = new Camera2D(screen);
        RefPtr<Camera3D> deep = new Camera3D(screen);
        for (Camera* camera : {static_cast<Camera*>(flat.Get()), static_cast<Camera*>(deep.Get())}) {
            camera->Apply(renderer);
            // The flag has to be clear here, or the camera would rebuild because of it and not
            // because it noticed the new layout.
            ASSERT_FALSE(camera->IsDirty());
        }
        g_size = {c.windowW, c.windowH, c.windowW, c.windowH};
        ASSERT_TRUE(screen->Layout(2048, c.designH, c.fit, kAlignTopLeft, kAdaptNone));
        // Cameras made after the new layout have nothing old to hold on to, so they serve as the
        // reference.
        RefPtr<Camera2D> freshFlat = new Camera2D(screen);
        RefPtr<Camera3D> freshDeep = new Camera3D(screen);
        const std::pair<Camera*, Camera*> pairs[] = {{flat.Get(), freshFlat.Get()}, {deep.Get(), freshDeep.Get()}};
        for (const auto& [camera, fresh] : pairs) {
            SCOPED_TRACE(camera->GetTypeName());
            // An orbiting camera's centre and distance are its own, set for the design height it was made at.
            if (camera == deep.Get() && c.designH != 1536) continue;
            // The hit tests of the frame before it is drawn, then the drawing.
            ExpectNear(fresh->ScreenToPlane(300, 200, true), camera->ScreenToPlane(300, 200, true));
            camera->Apply(renderer);
            fresh->UpdateIfDirty();
            EXPECT_EQ(fresh->GetProjection(true), renderer.GetProjectionMatrix());
        }
    }
}

TEST_F(CameraTest, AChangeBatchAnimatesFromWhatWasShown)
{
    RefPtr<Camera2D> camera = new Camera2D(screen);
    FakeAnimator& anim = *g_lastAnimator;
    camera->SetPosition(100, 50);
    camera->BeginChanges();
    // The position was set before the batch opened, yet the path starts at 0, 0: no Update has
    // run, so that is still what is shown.
    camera->EndChanges(0.5f, 1, 1);
    ASSERT_EQ(1u, anim.calls.size());
    EXPECT_EQ("pos", anim.calls[0].tag);
    EXPECT_EQ((std::vector<float>{0, 0}), anim.calls[0].from);
    EXPECT_EQ((std::vector<float>{100, 50}), anim.calls[0].to);
    EXPECT_FLOAT_EQ(0.5f, anim.calls[0].duration);
    EXPECT_EQ(1, anim.calls[0].easeFirst);
    camera->EndChanges(0.5f, 1, 1);  // no batch open: nothing more
    EXPECT_EQ(1u, anim.calls.size());
    EXPECT_TRUE(camera->IsAnimating());

    // The animation's value is what is shown, over the logical state.
    anim.running["pos"] = {40, 20};
    // Update advances the animator, which hands 40, 20 to the displayed position. The logical
    // position keeps the target of 100.
    camera->Update(16);
    EXPECT_FLOAT_EQ(40, camera->GetDisplayedPosition().x);
    EXPECT_FLOAT_EQ(100, camera->GetPosition().x);
}

TEST_F(CameraTest, NestedBatchesAnimateWhenTheOuterOneCloses)
{
    RefPtr<Camera2D> camera = new Camera2D(screen);
    FakeAnimator& anim = *g_lastAnimator;
    camera->BeginChanges();
    camera->BeginChanges();
    camera->SetScale(3);
    // The inner close requests nothing and its easing of 0, 0 is dropped. The outer close supplies
    // 17 and 9 for the whole change.
    camera->EndChanges(1, 0, 0);
    EXPECT_TRUE(anim.calls.empty());
    EXPECT_EQ(1, camera->GetChangeDepth());
    camera->EndChanges(1, 17, 9);
    ASSERT_EQ(1u, anim.calls.size());
    EXPECT_EQ("scale", anim.calls[0].tag);
    EXPECT_EQ((std::vector<float>{1}), anim.calls[0].from);
    EXPECT_EQ((std::vector<float>{3}), anim.calls[0].to);
    EXPECT_EQ(17, anim.calls[0].easeFirst);
    EXPECT_EQ(9, anim.calls[0].easeSecond);
    // An update closes whatever batch was left open.
    camera->BeginChanges();
    camera->Update(16);
    // The depth is -1, not 0, when no batch is open.
    EXPECT_EQ(-1, camera->GetChangeDepth());
}

TEST_F(CameraTest, WithoutAnimationsACameraShowsItsStateAtOnce)
{
    // This has to come before the camera is made, because the camera gets its animator while it is
    // being constructed.
    SetCameraAnimatorFactory(nullptr);
    RefPtr<Camera2D> camera = new Camera2D(screen);
    camera->SetPosition(30, 40);
    camera->BeginChanges();
    // With no animator the duration of 1 has no effect, and the next Update shows the full change.
    camera->EndChanges(1, 0, 0);
    EXPECT_FALSE(camera->IsAnimating());
    camera->Update(16);
    EXPECT_FLOAT_EQ(30, camera->GetDisplayedPosition().x);
}

TEST_F(CameraTest, TheOrbitingCameraAtItsDefaults)
{
    RefPtr<Camera3D> camera = new Camera3D(screen);
    const Camera3D::Params& p = camera->GetLogical();
    EXPECT_FLOAT_EQ(1024, p.center.x);
    EXPECT_FLOAT_EQ(768, p.center.y);
    // At this distance a 60 degree view spans the design height exactly: half the height over the
    // tangent of half the angle, 768 / tan(30) = 1330.2.
    EXPECT_NEAR(1330.2, p.dist, 0.05);
    EXPECT_FLOAT_EQ(60, p.fov);
    Vec3 eye = camera->GetEyePosition(true);
    // The eye looks from the negative z side at a centre lying on the plane z = 0.
    EXPECT_NEAR(-p.dist, eye.z, 1e-3);
    ExpectNear({1024, 768}, camera->ScreenToPlane(1024, 768, true));
    ExpectNear({1124, 700}, camera->ScreenToPlane(1124, 700, true), 0.05f);  // the plane fills the design screen
    ExpectNear({1024, 768}, camera->WorldToScreen(1024, 768, 0, true));
    ExpectNear({0, 0}, camera->WorldToScreen(0, 0, 0, true), 0.05f);
    EXPECT_NEAR(1.0f, camera->GetScaleAt(p.center, true), 1e-5);
    // The eye itself has no depth to divide by, so the expected scale there is 0 and not infinity.
    EXPECT_FLOAT_EQ(0.0f, camera->GetScaleAt(eye, true));
}

TEST_F(CameraTest, TiltedCameraRoundTripsAndRaysAlongThePlane)
{
    RefPtr<Camera3D> camera = new Camera3D(screen);
    // Logical() gives direct access to the parameters, so an Update is needed before the displayed
    // conversions see the tilt.
    camera->Logical().theta = 40;
    camera->Logical().phi = 30;
    camera->Update(0);
    // The centre and two points far from it go from screen to plane and back, so a perspective
    // error that cancels out in the middle still shows.
    for (Vec2 s : {Vec2{1024, 768}, Vec2{300, 1400}, Vec2{1800, 200}}) {
        Vec2 plane = camera->ScreenToPlane(s.x, s.y, true);
        ExpectNear(s, camera->WorldToScreen(plane.x, plane.y, 0, true), 0.05f);
    }
    // Looking level from above the plane: the view ray never meets it.
    camera->Logical().theta = 90;
    camera->Logical().center = {1024, 768, 100};
    camera->Update(0);
    Vec2 far = camera->ScreenToPlane(1024, 768, true);
    // Rounding of the 90 degree angle can leave the ray slightly tilted, so a very distant hit is
    // accepted as well as infinity.
    EXPECT_TRUE(std::isinf(far.x) || std::fabs(far.x) > 1e5) << far.x;
}

TEST_F(CameraTest, OrbitChangesAnimateInOrderAndExtendRunningPaths)
{
    RefPtr<Camera3D> camera = new Camera3D(screen);
    FakeAnimator& anim = *g_lastAnimator;
    // StopAnimation(false) and OnAnimationStepDone frame a change here as BeginChanges and
    // EndChanges do elsewhere: the parameters held at the first call are the starting values, and
    // the second requests a path for each one that differs.
    camera->StopAnimation(false);
    camera->Logical().theta = 30;
    camera->Logical().dist = 900;
    camera->Logical().center = {100, 200, 0};
    camera->OnAnimationStepDone(0.4f, 2, 2);
    ASSERT_EQ(3u, anim.calls.size());
    // The requests come in the camera's own order of theta, center, dist, although dist was set
    // before center. The untouched phi and fov request nothing.
    EXPECT_EQ("theta", anim.calls[0].tag);
    EXPECT_EQ("center", anim.calls[1].tag);
    EXPECT_EQ((std::vector<float>{1024, 768, 0}), anim.calls[1].from);
    EXPECT_EQ("dist", anim.calls[2].tag);
    // Moving the centre again while its path runs extends that path.
    camera->StopAnimation(false);
    camera->Logical().center = {300, 200, 0};
    camera->OnAnimationStepDone(0.4f, 2, 2);
    ASSERT_EQ(4u, anim.calls.size());
    EXPECT_TRUE(anim.calls[3].extended);
    // The extension starts at the previous target of 100, 200, not at the 1024, 768 the running
    // path still shows, so the two paths join end to end.
    EXPECT_EQ((std::vector<float>{100, 200, 0}), anim.calls[3].from);
    EXPECT_EQ((std::vector<float>{300, 200, 0}), anim.calls[3].to);
}

TEST_F(CameraTest, StoppingAnAnimationFreezesTheCameraWhereItIsShown)
{
    RefPtr<Camera3D> camera = new Camera3D(screen);
    FakeAnimator& anim = *g_lastAnimator;
    camera->StopAnimation(false);
    camera->Logical().center = {0, 0, 0};
    camera->OnAnimationStepDone(1, 0, 0);
    // Half of the way from the default centre of 1024, 768 to the target of 0, 0.
    anim.running["center"] = {512, 384, 0};  // half-way
    camera->Update(500);
    EXPECT_FLOAT_EQ(512, camera->GetDisplayed().center.x);
    EXPECT_FLOAT_EQ(0, camera->GetLogical().center.x);
    // With true the displayed values are copied into both the logical and the starting state. With
    // only the paths cleared, the next Update would jump to the old target of 0.
    camera->StopAnimation(true);
    EXPECT_FALSE(camera->IsAnimating());
    EXPECT_FLOAT_EQ(512, camera->GetLogical().center.x);
    EXPECT_FLOAT_EQ(512, camera->GetFrom().center.x);
    // One more Update proves that the frozen centre stays in place without a running path.
    camera->Update(16);
    EXPECT_FLOAT_EQ(512, camera->GetDisplayed().center.x);
    EXPECT_FLOAT_EQ(384, camera->GetDisplayed().center.y);
}

}  // namespace
