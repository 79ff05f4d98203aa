// The toolkit end to end: a scene built from a description under
// "ComponentsConf/" (presets, a layout box, "parent", "center", "uiScale"),
// laid out on the design screen, drawn under the virtual display through
// the OpenGL device, and tapped through the engine's gesture router.
#include "engine/app/input/GestureRouter.h"
#include "engine/app/input/SceneGestureDispatcher.h"
#include "engine/app/render/Texture.h"
#include "engine/app/resources/ResTexture.h"
#include "engine/app/resources/ResourceManager.h"
#include "engine/app/screen/VirtualScreen.h"
#include "framework/ui/core/Button.h"
#include "framework/ui/loader/ComponentsLoader.h"
#include "platform/s3eFile.h"
#include "platform/s3eModules.h"
#include "tests/engine/app/AppTestSupport.h"
#include "tests/engine/render/GlRenderTestSupport.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/framework/ui/TreeScene.h"
#include "tests/framework/ui/UITestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/FileDrives.h"

namespace {

using Vesk::RefPtr;

constexpr int32_t kCommand = 99;
const uint32_t kYellow = Vesk::MakeColor(255, 255, 0);

// The sample scene and its button, on a game with a virtual screen.
struct SampleScene {
    RefPtr<Vesk::BaseGame> game{new Vesk::NullGame};
    RefPtr<Vesk::VirtualScreen> screen{new Vesk::VirtualScreen};
    Vesk::ResourceManager resources;
    RefPtr<uitest::TreeScene> scene;
    Duv::ComponentsLoader loader;
    RefPtr<Duv::Button> button;

    // Maps the design screen onto the window and builds the tree.
    void Build()
    {
        // Both fixtures use a window of the same 4:3 shape as the design screen, so one scale
        // serves both axes: 1024 / 2048 = 768 / 1536 = 0.5 for the taps, and 256 / 2048 = 192 /
        // 1536 = 0.125 for the pixels.
        screen->Layout(2048, 1536, Vesk::kFitInside, Vesk::kAlignTopLeft, Vesk::kAdaptNone);
        game->SetVirtualScreen(screen);
        Vesk::SetResourceManager(&resources);
        civtest::SolidImage pixels(256, 128, kYellow);
        // The path must equal the one given to CreateImageButton below, since that name is what
        // ties the button to this yellow picture.
        resources.Add(Vesk::CreateResTexture(RefPtr<Vesk::Texture>(new Vesk::Texture(pixels.desc)), "buttons/sample.png"));

        scene = new uitest::TreeScene;  // its camera reads the game's virtual screen
        loader.SetRoot(scene->root);
        loader.SetUIScale(1.0f);
        loader.Load("ComponentsConf/toolkit_sample_scene.yaml");
        loader.ApplyGeometry(true);
        // The slot comes from the loaded description, so this has to follow Load. The button ends
        // up centred in it: the slot runs from 768 to 1280, its middle is 1024, and 1024 - 256 / 2
        // = 896 is the button's left edge.
        Duv::Button::CreateImageButton(loader.GetComponent("buttonSlot"), button, kCommand, "buttons/sample.png", 256,
                                       128, true, nullptr);
        game->SetRootScene(scene);
        game->Update(0);
    }
    // The global resource manager is cleared last, after the button, the game's holdings and the
    // scene have been let go. The resources member is still alive throughout, because members are
    // destroyed only after this body has run.
    ~SampleScene()
    {
        button.Reset();
        game->ReleaseAll();
        scene.Reset();
        Vesk::SetResourceManager(nullptr);
    }
};

class SampleSceneTest : public apptest::PlatformTest {
protected:
    void SetUp() override
    {
        apptest::PlatformTest::SetUp();
        // The old value is kept so that TearDown can put it back for the tests that follow.
        m_assert = s3eDebugGetInt(2);
        s3eDebugSetInt(2, 0);
        device.SetSurfaceSize(1024, 768);
        device.SetDeviceSize(1024, 768);
        Vesk::SetRenderDevice(&device);
        Vesk::VirtualScreen::SetSizeSource([] { return Vesk::ScreenSize{1024, 768, 1024, 768}; });
        civtest::BeginOwnFileModule();
        ASSERT_EQ(0, s3eFileSetDrivePath("rom://", civtest::DataDir().c_str()));
        g_now = 1000;
        router.Init();
        // Within a test the clock moves only when Tap advances it, so the time between press and
        // release does not depend on how fast the test runs.
        router.SetClock([] { return g_now; });
        Vesk::SetGestureRouter(&router);
        sample = std::make_unique<SampleScene>();
        sample->Build();
        dispatcher = std::make_unique<Vesk::SceneGestureDispatcher>(sample->game);
        router.AddDispatcher(dispatcher.get());
        sample->game->ApplyScreenTransform();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // button without checking it. TearDown still runs.
        ASSERT_TRUE(sample->button) << "the scene was built";
    }
    void TearDown() override
    {
        // The router is unhooked and shut down while the scene still exists, so no gesture can be
        // routed into a destroyed tree.
        Vesk::SetGestureRouter(nullptr);
        router.Shutdown();
        sample.reset();
        Vesk::VirtualScreen::SetSizeSource(nullptr);
        Vesk::SetRenderDevice(nullptr);
        civtest::EndOwnFileModule();
        s3eDebugSetInt(2, m_assert);
        apptest::PlatformTest::TearDown();
    }
    // A tap at a window pixel (the window shows the design screen at half size).
    void Tap(int32_t x, int32_t y)
    {
        router.HandleButton(0, true, x, y);
        g_now += 50;
        router.HandleButton(0, false, x, y);
    }

    // Static, because the clock lambda captures nothing and could not reach an ordinary member.
    // SetUp resets it for each test.
    static inline uint64_t g_now = 0;
    Vesk::RecordingRenderDevice device;
    Vesk::GestureRouter router;
    std::unique_ptr<Vesk::SceneGestureDispatcher> dispatcher;
    std::unique_ptr<SampleScene> sample;
    int32_t m_assert = 1;
};

TEST_F(SampleSceneTest, TheDescriptionIsLaidOutOnTheDesignScreen)
{
    // The row's two visible tiles are 968 wide with a margin of 56 on either side: 56 + 968 + 968
    // + 56 = 2048. The hidden tile takes no room and stays at the row's corner. Marks sit in the
    // middle of their tiles, as redMark does at x = (56 + 1024) / 2 = 540.
    const std::vector<std::string> expected = {
        "Area root [0,0 2048,1536] L0 rgba(255,255,255,255)",
        "  Area background [0,0 2048,1536] L0 rgba(255,255,255,255)",
        "    Area header [0,0 2048,256] L0 rgba(255,255,255,255)",
        "    LayoutBox row [0,512 2048,1024] L0 rgba(255,255,255,255)",
        "      Area redTile [56,512 1024,1024] L0 rgba(255,255,255,255)",
        "        Area redMark [520,748 560,788] L0 rgba(255,255,255,255)",
        "      Area hiddenTile [0,512 200,712] hidden L0 rgba(255,255,255,255)",
        "        Area tileMark [80,592 120,632] L0 rgba(255,255,255,255)",
        "      Area greenTile [1024,512 1992,1024] L0 rgba(255,255,255,255)",
        "        Area greenMark [1488,748 1528,788] L0 rgba(255,255,255,255)",
        "    Component buttonSlot [768,640 1280,896] L0 rgba(255,255,255,255)",
        "      DUVButton  [896,704 1152,832] L0 rgba(255,255,255,255)",
    };
    EXPECT_EQ(expected, uitest::DumpTree(*sample->scene->root));
    auto* green = static_cast<Duv::Area*>(uitest::FindByName(*sample->scene->root, "greenMark"));
    ASSERT_NE(nullptr, green);
    EXPECT_EQ((Duv::Color4{255, 255, 255, 255}), green->GetAreaColor()) << "the update's colour";
    // The area colour is separate from the colour in the dump, which shows 255,255,255,255 for
    // this mark too, so it needs its own check.
    EXPECT_EQ((Duv::Color4{0, 0, 0, 255}),
              static_cast<Duv::Area*>(sample->loader.GetComponent("redMark"))->GetAreaColor());
}

TEST_F(SampleSceneTest, ATapOnTheButtonReachesItsScene)
{
    // The button's centre, design (1024, 768), is window pixel (512, 384).
    Tap(512, 384);
    // The button has no name, which is why the event lines below begin with the colon.
    EXPECT_EQ((std::vector<int32_t>{kCommand}), sample->scene->commands);
    EXPECT_EQ((std::vector<std::string>{": TouchStartGestureEvent", ": TouchEndGestureEvent", ": TapGestureEvent"}),
              sample->scene->events);

    // Elsewhere nothing accepts taps until a tile does.
    sample->scene->events.clear();
    // Window (100, 300) is design (200, 600), inside redTile and clear of its mark.
    Tap(100, 300);
    EXPECT_TRUE(sample->scene->events.empty());
    sample->loader.GetComponent("redTile")->SetTapIgnored(false);
    Tap(100, 300);
    EXPECT_EQ((std::vector<std::string>{"redTile: TapGestureEvent"}), sample->scene->events);

    // A disabled button lets the tap go nowhere.
    sample->scene->events.clear();
    sample->button->SetEnabled(false);
    Tap(512, 384);
    // The list still holds the command of the first tap, as only the events were cleared; a second
    // entry would mean the disabled button had acted.
    EXPECT_EQ((std::vector<int32_t>{kCommand}), sample->scene->commands);
}

// The same scene drawn into a real window under the virtual display.
class SampleScenePixelTest : public civtest::GlRendererTest {
protected:
    void SetUp() override
    {
        civtest::GlRendererTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it is checked again here
        // before the scene is built.
        if (IsSkipped()) return;
        ASSERT_EQ(0, s3eFileSetDrivePath("rom://", civtest::DataDir().c_str()));
        sample = std::make_unique<SampleScene>();
        sample->Build();
        ASSERT_TRUE(sample->button) << "the scene was built";
    }
    void TearDown() override
    {
        sample.reset();
        civtest::GlRendererTest::TearDown();
    }

    std::unique_ptr<SampleScene> sample;
};

TEST_F(SampleScenePixelTest, RegionsShowTheirColours)
{
    // The 256 x 192 window shows the design screen at an eighth.
    renderer->ResetStates();
    renderer->BeginFrame(nullptr);
    sample->screen->BeginDraw(renderer);
    sample->scene->Draw(renderer);
    sample->screen->EndDraw(renderer);
    End();
    // Each point times eight gives its design position. The red mark at (67, 96) is (536, 768),
    // inside [520,748 560,788]. The button's point is (1024, 768), where the two tiles meet, so
    // yellow there also shows that the button is drawn over the row.
    const struct {
        const char* what;
        int x, y;
        civtest::Rgba colour;
    } regions[] = {
        {"header", 128, 16, {0, 0, 255, 255}},
        {"background between header and row", 128, 48, {32, 32, 32, 255}},
        {"red tile", 30, 75, {255, 0, 0, 255}},
        {"its mark", 67, 96, {0, 0, 0, 255}},
        {"green tile", 230, 75, {0, 255, 0, 255}},
        {"its mark", 188, 96, {255, 255, 255, 255}},
        {"left margin of the row", 3, 100, {32, 32, 32, 255}},
        {"the button", 128, 96, {255, 255, 0, 255}},
        {"below the row", 128, 160, {32, 32, 32, 255}},
    };
    for (const auto& r : regions) EXPECT_TRUE(civtest::Near(r.colour, Pixel(r.x, r.y), 4)) << r.what;
}

}  // namespace
