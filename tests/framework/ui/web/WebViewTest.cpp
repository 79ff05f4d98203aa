// Web view area and scene over the platform's web views with a stand-in
// browser runtime: stored and shown addresses, the area's screen rectangle,
// the first page hiding the second view; the scene's page rectangle (1 x 1
// first, full size on the next update), the offline page after a failed
// load and without any runtime, links handed to the system browser as
// https addresses only, the close button and the back key, the resource
// group.
#include <string>
#include <vector>

#include "engine/app/app/BaseGame.h"
#include "engine/app/render/Texture.h"
#include "engine/app/resources/ResourceManager.h"
#include "engine/app/screen/VirtualScreen.h"
#include "framework/ui/web/WebViewArea.h"
#include "framework/app/scenes/WebViewScene.h"
#include "platform/linux/s3eWebViewRuntime.h"
#include "platform/s3eCallbacks.h"
#include "platform/s3eFile.h"
#include "platform/s3eWebView.h"
#include "tests/platform/s3eMediaTestEnv.h"
#include "tests/support/TestSupport.h"
#include "tests/support/FileDrives.h"
#include "tests/support/StandInWebRuntime.h"

namespace {

namespace ev = s3eWebViewRuntimeEvents;
using Duv::WebViewArea;
using Duv::WebViewScene;
using Vesk::RefPtr;

using Runtime = civtest::StandInWebRuntime;

// Addresses handed to the link opener, in order. The opener is a plain function pointer and can't
// carry state, so the list is global and SetUp empties it for each test.
std::vector<std::string> g_opened;
// Records the address and returns 0 without starting a browser; the flag is ignored.
int32_t Open(const char* url, bool)
{
    g_opened.emplace_back(url);
    return 0;
}

// A 1024 x 768 window showing the 2048 x 1536 design screen at half size.
Vesk::ScreenSize HalfSizeWindow() { return {1024, 768, 1024, 768}; }

// Sets up a game with a half-size screen, a temporary folder as the rom drive and a recording link
// opener. The web runtime is left out here: a test that wants one calls WithRuntime first. From
// then on a test acts on the area or scene, calls Pump to let events through, and compares the
// recorded calls.
class WebViewTest : public MediaTest {
protected:
    civtest::KeptDrives drives;
    void SetUp() override
    {
        MediaTest::SetUp();
        drives.Keep();
        // The rom drive points at the temporary folder, so the offline page written next has a
        // known native path to compare with.
        ASSERT_EQ(0, s3eFileSetDrivePath("rom://", rom.Path().c_str()));
        civtest::WriteFile(rom / "no_connection.html", "<html></html>");
        Vesk::SetResourceManager(&resources);
        game = new Vesk::NullGame;
        // The size source must be in place before the screen is created and laid out, or the
        // layout would not be based on the 1024 x 768 window.
        Vesk::VirtualScreen::SetSizeSource(&HalfSizeWindow);
        RefPtr<Vesk::VirtualScreen> screen(new Vesk::VirtualScreen);
        screen->Layout(2048, 1536, Vesk::kFitInside, Vesk::kAlignTopLeft, Vesk::kAdaptNone);
        game->SetVirtualScreen(screen);
        WebViewScene::SetLinkOpener(&Open);
        g_opened.clear();
    }
    void TearDown() override
    {
        // Undoes SetUp while the fixture's members still exist. The global resource manager
        // pointer is cleared here because it refers to a member that dies with the fixture.
        WebViewScene::SetLinkOpener(nullptr);
        game.Reset();
        Vesk::VirtualScreen::SetSizeSource(nullptr);
        Vesk::SetResourceManager(nullptr);
        s3eWebViewTerminate();
        s3eWebViewSetRuntimeForTest(nullptr);
        drives.PutBack();
        MediaTest::TearDown();
    }
    void WithRuntime()
    {
        s3eWebViewSetRuntimeForTest(&Runtime::Make);
        ASSERT_EQ(S3E_RESULT_SUCCESS, s3eWebViewInit());
    }
    // The runtime's work, then the queued platform callbacks.
    static void Pump()
    {
        // In this order, callbacks queued by the first call are delivered within the same Pump.
        s3eWebViewPump();
        s3eCallbacksProcess();
    }
    // Returns the calls recorded since the last take and empties the record. Tests also call it
    // just to drop what came before the step they check.
    static std::vector<std::string> TakeCalls() { return Runtime::TakeCalls(); }
    // The plain file path without a scheme, which is the form the runtime gets for the offline
    // page.
    std::string Native(const char* name) const { return rom / name; }
    std::string Page() const { return "file://" + (rom / "page.html"); }

    civtest::TempDir rom;
    Vesk::ResourceManager resources;
    RefPtr<Vesk::BaseGame> game;
};

// --- area ------------------------------------------------------------------------------------

TEST_F(WebViewTest, AnAreaShowsItsStoredAddressesAtItsPlaceOnTheScreen)
{
    WithRuntime();
    RefPtr<WebViewArea> area(new WebViewArea);
    area->SetPosition(200, 100);
    area->SetSize(800, 400);
    area->NavigateA("https://example.com/a");
    Pump();
    EXPECT_TRUE(TakeCalls().empty()) << "a hidden view only stores the address";
    EXPECT_EQ("https://example.com/a", area->GetUrlA());

    // The area is placed in design units and the view in window pixels, at half scale: 200, 100
    // becomes 100, 50 and 800 x 400 becomes 400 x 200.
    const Duv::ScreenRect r = area->GetScreenRect();
    EXPECT_EQ(100, r.x);
    EXPECT_EQ(50, r.y);
    EXPECT_EQ(400, r.width);
    EXPECT_EQ(200, r.height);

    area->ShowA();
    Pump();
    EXPECT_EQ((std::vector<std::string>{"show 100,50 400x200 https://example.com/a"}), TakeCalls());
    EXPECT_FALSE(area->IsAHidden());
    // Showing a view that is already showing makes no call, so the next check finds only the load.
    area->ShowA();
    area->NavigateA("https://example.com/b");
    EXPECT_EQ((std::vector<std::string>{"load https://example.com/b"}), TakeCalls()) << "showing: loads at once";

    area->ShowB();
    Pump();
    // Drops the calls made by showing the second view, so that only its hiding remains to be
    // checked.
    TakeCalls();
    ev::LoadEnded(area->GetViewA(), "https://example.com/b");
    // The second end of loading must not hide the view again; one hide is expected for both
    // events.
    ev::LoadEnded(area->GetViewA(), "https://example.com/b");
    Pump();
    EXPECT_EQ((std::vector<std::string>{"hide"}), TakeCalls()) << "the first page hides the second view, once";
    EXPECT_TRUE(area->IsBHidden());

    // Only the first view is still showing, hence a single hide.
    area->HideBoth();
    EXPECT_EQ((std::vector<std::string>{"hide"}), TakeCalls());
    EXPECT_TRUE(area->IsAHidden());
}

// --- scene -----------------------------------------------------------------------------------

class WebViewSceneTest : public WebViewTest {
protected:
    // Build has to come before OpenURL, as it creates what the page is shown in. The address is
    // only opened here; the full size comes with the first Update.
    RefPtr<WebViewScene> Opened(const char* url)
    {
        RefPtr<WebViewScene> scene(new WebViewScene);
        scene->Build();
        scene->OpenURL(url);
        return scene;
    }
};

TEST_F(WebViewSceneTest, ThePageFillsTheScreenUnderTheCloseButtonFromTheNextUpdate)
{
    WithRuntime();
    RefPtr<WebViewScene> scene = Opened("https://example.com/rules");
    Pump();
    // Below the 100-unit button and a gap of 5, at half size.
    EXPECT_EQ((std::vector<std::string>{"show 0,53 1x1 https://example.com/rules"}), TakeCalls());
    EXPECT_TRUE(scene->IsResizePending());
    // The button and gap take 105 units, 52.5 pixels at half size, rounded to 53. That leaves 768
    // - 53 = 715 pixels of height for the page.
    scene->Update(16);
    EXPECT_EQ((std::vector<std::string>{"place 0,53 1024x715"}), TakeCalls());
    EXPECT_EQ(1024, scene->GetPageWidth());

    Duv::Area* button = scene->GetCloseButton();
    ASSERT_NE(nullptr, button);
    // A button 100 wide that starts 105 units before the right edge leaves a gap of 5 there.
    EXPECT_FLOAT_EQ(2048 - 105, button->GetX());
    EXPECT_EQ(100, button->GetWidth());
    EXPECT_EQ(30, button->GetExtensionLeft());
    EXPECT_TRUE(scene->GetRoot()->IsVisible());
    EXPECT_EQ(Duv::kBackgroundColor, scene->GetRoot()->GetKind());
    EXPECT_TRUE(scene->GetRoot()->AcceptsGesture(Vesk::kSwipeGestureEvent, 0, 0));
}

TEST_F(WebViewSceneTest, AFailedLoadShowsTheOfflinePageInTheSameView)
{
    WithRuntime();
    RefPtr<WebViewScene> scene = Opened("https://nowhere.example/");
    Pump();
    TakeCalls();
    ev::LoadFailed(scene->GetPageView(), "https://nowhere.example/");
    Pump();
    // A lone load, with no show or hide, proves that the view is reused.
    EXPECT_EQ((std::vector<std::string>{"load " + Native("no_connection.html")}), TakeCalls());
}

TEST_F(WebViewSceneTest, WithoutARuntimeTheSceneStillOpensAndCloses)
{
    // WithRuntime is not called, so there is no view behind the scene, yet opening, updating and
    // closing must run through.
    RefPtr<WebViewScene> scene = Opened("https://example.com/");
    scene->Update(16);
    EXPECT_TRUE(scene->GetRoot()->IsVisible());
    // The back key only asks for the close; the Update after it hides the page.
    EXPECT_TRUE(scene->OnBackPressed());
    scene->Update(16);
    EXPECT_FALSE(scene->GetRoot()->IsVisible());
}

TEST_F(WebViewSceneTest, LinksOpenInTheSystemBrowserAsHttpsOnly)
{
    const std::pair<const char*, const char*> cases[] = {
        {"s3e://example.com/buy", "https://example.com/buy"},
        {"s3e://example.com/a?next=s3e://b", "https://example.com/a?next=s3e://b"},
        {"http://x/?s3e://y", ""},
        {"s3e://", ""},
        {"s3e://example.com/a b", ""},
        {"s3e://example.com/\n", ""},
        {"xdg-open s3e://example.com", ""},
        {"", ""},
    };
    for (const auto& [link, target] : cases) EXPECT_EQ(target, WebViewScene::LinkTarget(link)) << link;
    EXPECT_EQ("", WebViewScene::LinkTarget(nullptr));

    WithRuntime();
    RefPtr<WebViewScene> scene = Opened("https://example.com/");
    Pump();
    TakeCalls();
    ev::LoadStarted(scene->GetPageView(), Page());
    ev::UnknownScheme(scene->GetPageView(), "s3e://example.com/rules?x=s3e://y", Page());
    // This link holds a space and is refused, so the opener is called once for the two events.
    ev::UnknownScheme(scene->GetPageView(), "s3e://example.com/a b", Page());
    Pump();
    EXPECT_EQ((std::vector<std::string>{"https://example.com/rules?x=s3e://y"}), g_opened);
    EXPECT_EQ((std::vector<std::string>{}), TakeCalls()) << "the page stays as it is";
}

TEST_F(WebViewSceneTest, TheCloseButtonAndTheBackKeyCloseThePageOnce)
{
    WithRuntime();
    RefPtr<WebViewScene> scene = Opened("https://example.com/");
    Pump();
    scene->Update(16);
    TakeCalls();
    EXPECT_TRUE(scene->OnBackPressed());
    // While a close is pending a second press is not taken. The Update below carries out the
    // close, after which a press is accepted again.
    EXPECT_FALSE(scene->OnBackPressed()) << "already asked for";
    scene->Update(16);
    EXPECT_TRUE(scene->OnBackPressed()) << "the close has run";
    scene->Update(16);

    RefPtr<Vesk::TapGestureEvent> tap(new Vesk::TapGestureEvent);
    scene->OpenURL("https://example.com/2");
    Pump();
    // Drops the calls of the first close and of the reopening, leaving only those of the second
    // close.
    TakeCalls();
    EXPECT_TRUE(scene->OnEvent(scene->GetCloseButton(), tap));
    EXPECT_TRUE(scene->IsCloseRequested());
    EXPECT_TRUE(scene->OnEvent(scene->GetRoot(), tap)) << "the black page swallows gestures";
    // The tap has only set the request. This Update hides the page and the button, stops the root
    // from taking gestures and clears the request.
    scene->Update(16);
    EXPECT_EQ((std::vector<std::string>{"hide"}), TakeCalls()) << "the page; the second view was never shown";
    EXPECT_FALSE(scene->GetRoot()->IsVisible());
    EXPECT_FALSE(scene->GetCloseButton()->IsVisible());
    EXPECT_EQ(Duv::kBackgroundNone, scene->GetRoot()->GetKind());
    EXPECT_FALSE(scene->GetRoot()->AcceptsGesture(Vesk::kTapGestureEvent, 0, 0));
    EXPECT_FALSE(scene->IsCloseRequested());
}

TEST_F(WebViewSceneTest, TheSceneKeepsItsResourcesInAGroupOfItsOwn)
{
    RefPtr<WebViewScene> scene(new WebViewScene);
    scene->Build();
    EXPECT_EQ(Vesk::ResourceManager::HashName("webview"), resources.GetCurrentGroupId());
    // Build made "webview" the current group, so the texture is stored there without naming a
    // group.
    resources.AddTexture(new Vesk::Texture(1, 1, false), "page_art.png");
    EXPECT_TRUE(resources.HasResource("page_art.png"));
    // Removing the scene releases the group with everything in it and makes the default group
    // current again.
    scene->OnRemoved();
    EXPECT_FALSE(resources.HasResource("page_art.png"));
    EXPECT_EQ(Vesk::ResourceManager::HashName(Vesk::kDefaultResourceGroup), resources.GetCurrentGroupId());
    EXPECT_TRUE(scene->IsKindOf(Duv::kWebViewSceneTypeName));
}

}  // namespace
