// Widgets in a scene, driven through the engine's gesture router: a text
// button pressed and released, a tap that focuses an input box, taps that
// stop at a button over another component, the widgets' factory names, and
// the colours a pressed button draws.
#include "engine/app/input/GestureRouter.h"
#include "engine/app/input/SceneGestureDispatcher.h"
#include "engine/core/Config.h"
#include "framework/ui/loader/ComponentFactory.h"
#include "framework/ui/loader/ComponentsLoader.h"
#include "framework/ui/widgets/UIInputBox.h"
#include "platform/s3eDevice.h"
#include "tests/framework/ui/TreeScene.h"
#include "tests/framework/ui/widgets/WidgetTestSupport.h"

namespace {

using Vesk::RefPtr;

// A test either puts widgets under scene->root and drives them through the router with Press, Tick
// and Release, or uses the base fixture's tree with Add and Frame, as the colour test does.
class WidgetSceneTest : public uitest::WidgetTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(S3E_RESULT_SUCCESS,
                  s3eDeviceInit(S3E_DEVICE_INIT_CALLBACKS | S3E_DEVICE_INIT_DEBUG | S3E_DEVICE_INIT_CONFIG |
                                S3E_DEVICE_INIT_ERROR | S3E_DEVICE_INIT_TIMER | S3E_DEVICE_INIT_KEYBOARD |
                                S3E_DEVICE_INIT_POINTER));
        s3eDeviceSetApplicationRunning(true);
        uitest::WidgetTest::SetUp();
        // The clock is static so that the router's lambda can read it without capturing the
        // fixture, and it is set anew here because a static outlives a test. It is separate from
        // s_now, the widgets' clock.
        s_clock = 1000;
        router.Init();
        router.SetClock([] { return s_clock; });
        Vesk::SetGestureRouter(&router);
        scene = new uitest::TreeScene;
        game->SetRootScene(scene);
        game->Update(0);
        dispatcher = std::make_unique<Vesk::SceneGestureDispatcher>(game);
        // The router is given a plain pointer, so the dispatcher stays with the fixture until
        // after the router's shutdown.
        router.AddDispatcher(dispatcher.get());
    }
    void TearDown() override
    {
        // Input is taken down before what it feeds: the global router pointer and the router go
        // first, then the game's scenes and the fixture's own reference, and then the base clears
        // its tree.
        Vesk::SetGestureRouter(nullptr);
        router.Shutdown();
        game->ReleaseAll();
        scene.Reset();
        uitest::WidgetTest::TearDown();
        s3eDeviceSetApplicationRunning(false);
        s3eDeviceTerminate(S3E_DEVICE_INIT_KEYBOARD | S3E_DEVICE_INIT_POINTER);
    }
    void Press(int32_t x, int32_t y) { router.HandleButton(0, true, x, y); }
    void Release(int32_t x, int32_t y)
    {
        // The clock moves before the button goes up, so the router sees a press of 50 ms.
        s_clock += 50;
        router.HandleButton(0, false, x, y);
    }
    void Tick() { game->Update(16); }

    static inline uint64_t s_clock = 0;
    Vesk::GestureRouter router;
    std::unique_ptr<Vesk::SceneGestureDispatcher> dispatcher;
    RefPtr<uitest::TreeScene> scene;
};

TEST_F(WidgetSceneTest, AButtonClickedThroughTheRouter)
{
    auto* button = new Duv::UITextButton("OK", 40, 50, 60, 255, Duv::UITextArea::kFitNone, nullptr);
    button->SetName("ok");
    button->SetPosition(200, 200);
    button->SetSize(300, 100);
    Duv::Area* below = uitest::Box(0, 0, 2048, 1536, {0, 0, 0, 255}, "below");
    below->AcceptGesture(Vesk::kTapGestureEvent);
    // Added first, so that the box lies under the button and would get a tap that the button let
    // through.
    scene->root->AddChild(below);
    scene->root->AddChild(button);
    events.Listen(*button, {Duv::kUIButtonEvent, Duv::kUIButtonDetailedEvent});
    Tick();

    Press(300, 250);
    EXPECT_TRUE(button->IsPressed());
    Tick();
    // 10 right and 5 down from the press, still inside the button's 200 to 500 by 200 to 300, so
    // it ends in a click.
    Release(310, 255);
    EXPECT_EQ((std::vector<std::string>{"ok: UIButtonDetailedEvent", "ok: UIButtonDetailedEvent", "ok: UIButtonEvent"}),
              events.Take());
    EXPECT_EQ((std::vector<std::string>{"ok: DragStartGestureEvent", "ok: DragEndGestureEvent"}), scene->events)
        << "the tap stopped at the button and reached nothing beneath";
}

TEST_F(WidgetSceneTest, APressedButtonDrawsItsBrighterColour)
{
    auto* button = Add(new Duv::UITextButton("", 40, 50, 60, 255, Duv::UITextArea::kFitNone, nullptr));
    button->SetPosition(200, 200);
    button->SetSize(300, 100);
    Frame();
    // Picks out the background among the drawn quads by its exact corners. Without a match it
    // returns zeros, which fail the checks below, since 0 is not within 3 of 40.
    auto background = [&] {
        for (const uitest::DrawnQuad& q : DrawQuads())
            if (q.X0() == 200 && q.Y0() == 200 && q.X1() == 500 && q.Y1() == 300) return Duv::Color4::Unpack(q.color);
        return Duv::Color4{0, 0, 0, 0};
    };
    // Drawn tinted by the effective colour: within a few steps of the area colour.
    const Duv::Color4 normal = background();
    EXPECT_NEAR(40, normal.r, 3);
    EXPECT_NEAR(50, normal.g, 3);
    EXPECT_NEAR(60, normal.b, 3);
    button->HandleGesture(uitest::DragAt(Vesk::kDragStartGestureEvent, 300, 250));
    // The colour is read from what is drawn, so a frame has to run between the gesture and the
    // check.
    Frame();
    const Duv::Color4 pressed = background();
    EXPECT_NEAR(80, pressed.r, 3);
    EXPECT_NEAR(100, pressed.g, 3);
    EXPECT_NEAR(120, pressed.b, 3);
}

TEST_F(WidgetSceneTest, ATapThroughTheRouterFocusesAnInputBox)
{
    auto* box = new Duv::UIInputBox("Name", 255, 255, 255, 255, Duv::UITextArea::kFitNone, nullptr);
    box->SetName("box");
    box->SetPosition(100, 600);
    box->SetSize(600, 80);
    scene->root->AddChild(box);
    Tick();
    // Listening starts after the first update, so the log holds what the tap causes.
    events.Listen(*box, {Duv::kUIInputCursorEvent});
    Press(150, 640);
    Release(150, 640);
    EXPECT_TRUE(box->IsInFocus());
    EXPECT_EQ((std::vector<std::string>{"box: UIInputCursorEvent"}), events.Take());
}

TEST_F(WidgetSceneTest, TheFactoryKnowsTheWidgets)
{
    Duv::ComponentFactory factory;
    const struct {
        const char* className;
        const char* typeName;
    } classes[] = {{"DUVUITextArea", Duv::kUITextAreaTypeName},     {"DUVUICheckBox", Duv::kUICheckBoxTypeName},
                   {"DUVUIInputBox", Duv::kUIInputBoxTypeName},     {"DUVUITextButton", Duv::kUITextButtonTypeName},
                   {"DUVUIScrollArea", Duv::kUIScrollAreaTypeName}, {"DUVUIDropdown", Duv::kUIDropdownTypeName}};
    Duv::ComponentUpdaterFactory updaters;
    for (const auto& c : classes) {
        RefPtr<Duv::Component> made = factory.Create(c.className);
        // A null result ends the test here because made is used next, while a missing updater is
        // noted and the loop goes on.
        ASSERT_NE(nullptr, made) << c.className;
        EXPECT_EQ(c.typeName, made->GetTypeName()) << c.className;
        // The description holds nothing but class_name, so the updater has to be found from that
        // key alone.
        RefPtr<Vesk::Config> node = Vesk::ParseYaml(Vesk::String((std::string("{class_name: ") + c.className + "}").c_str()));
        EXPECT_NE(nullptr, updaters.Create(node)) << c.className;
    }
}

}  // namespace
