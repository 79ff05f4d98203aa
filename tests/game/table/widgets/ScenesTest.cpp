// The table's own scenes: the loading picture and its text, the web page
// over the scene that opened it (with its loading sign), and the hot-seat
// hand-over cover, each driven by clicks through the engine's gesture router.
#include "engine/app/input/Gesture.h"
#include "framework/ui/display/Avatar.h"
#include "game/analytics/AnalyticsReporter.h"
#include "game/rules/player/Player.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/widgets/Label.h"
#include "game/table/widgets/LoadingScene.h"
#include "game/table/widgets/NextPlayerScene.h"
#include "game/table/widgets/Web.h"
#include "game/table/widgets/Window.h"
#include "platform/s3eCallbacks.h"
#include "platform/s3eWebView.h"
#include "tests/game/table/widgets/WidgetsFixture.h"
#include "tests/support/StandInWebRuntime.h"

namespace {

using Vesk::RefPtr;

class TableScenesTest : public widgettest::WidgetsTest {
protected:
    void SetUp() override
    {
        widgettest::WidgetsTest::SetUp();
        CommonStrings("loading_scene_text: \"Loading\"\nok: \"OK\"\nnext_player_turn: \"Turn of [p]\"\n"
                      "web_page_opened: \"Opened\"\nweb_page_not_opened: \"Not here\"\n");
        // The answer 0 counts as success: after it WasOpenedInBrowser() is true and the page shows
        // its opened message.
        Zov::Web::SetBrowserOpener([](const char* url, bool) {
            s_opened.push_back(url);
            return 0;
        });
        // The address goes through the game's own WebPageClosedCodes, so the tests compare the
        // final codes and their order. One closing can give several codes, or none.
        Zov::Web::SetCloseLogger([](const Vesk::String& url, const Vesk::String& newsHost) {
            for (const char* code : Zov::AnalyticsReporter::WebPageClosedCodes(url, newsHost)) s_logged.push_back(code);
        });
        // The lists are static and outlive the fixture object, so entries from the previous test
        // have to be dropped here.
        s_opened.clear();
        s_logged.clear();
    }
    void TearDown() override
    {
        // The hooks are set on the Web class and not on one page, so they would stay in place for
        // later tests if they weren't taken out.
        Zov::Web::SetBrowserOpener(nullptr);
        Zov::Web::SetCloseLogger(nullptr);
        widgettest::WidgetsTest::TearDown();
    }
    RefPtr<Zov::Player> Person(const char* name)
    {
        RefPtr<Zov::Player> player(new Zov::Player(nullptr));
        player->SetName(name);
        player->avatar = "avatars/common/01.png";
        return player;
    }
    // Static because the hooks above capture nothing and so can't reach a member of the fixture
    // object.
    static inline std::vector<std::string> s_opened, s_logged;
    widgettest::RecordingSounds sounds;
};

TEST_F(TableScenesTest, TheLoadingPictureCoversTheScreen)
{
    // The picture takes the larger of the two ratios to a screen 2048 wide. At 1536 high, 2048 /
    // 1024 = 2 and 1536 / 512 = 3, so the scale is 3 and the width of 3072 runs over the sides. At
    // 1152 high, 2 beats 1152 / 1024 = 1.125, and the height of 2048 runs over the bottom.
    struct Case {
        int32_t screenHeight;
        int imageW, imageH;
        float scale;
    } cases[] = {
        {1536, 1024, 512, 3.0f},   // taller screen: fitted to the height, cropped at the sides
        {1152, 1024, 1024, 2.0f},  // wider screen: fitted to the width, the bottom falls off
    };
    for (const Case& c : cases) {
        UseDesignHeight(c.screenHeight);
        // Both rows use the same picture path with different sizes, so what the previous row
        // loaded has to go before the new image is made.
        resources.ReleaseAll();
        Image(Zov::kLoadingPicture, c.imageW, c.imageH);
        RefPtr<Zov::LoadingScene> scene(new Zov::LoadingScene);
        scene->Build();
        Duv::Area* picture = scene->GetPicture();
        ASSERT_TRUE(picture);
        EXPECT_FLOAT_EQ(c.scale, picture->GetScaleX()) << c.screenHeight;
        EXPECT_FLOAT_EQ(1024, picture->GetX()) << "centred";
        // The position is that of the picture's middle, so a top edge at 0 means half the scaled
        // height: 0.5 * 512 * 3 = 768 in the first row.
        EXPECT_FLOAT_EQ(0.5f * float(c.imageH) * c.scale, picture->GetY()) << "top edge at the screen's top";
        EXPECT_EQ(7, picture->GetOwnDrawLayer());
        EXPECT_FALSE(scene->GetTextLabel()) << "the first build shows no text";
        // The game lets go of the virtual screen before the fixture drops its own reference, and
        // the next row sets up another height.
        game->SetVirtualScreen(nullptr);
        screen.Reset();
    }
}

TEST_F(TableScenesTest, TheLoadingTextShowsFromTheSecondBuildOn)
{
    Image(Zov::kLoadingPicture, 1024, 768);
    RefPtr<Zov::LoadingScene> scene(new Zov::LoadingScene);
    scene->Build();
    // Removal drops the built tree but keeps the scene object, which remembers that it has been
    // built before. A new scene starts over, as both rows of the test above show.
    scene->OnRemoved();
    EXPECT_FALSE(scene->GetRoot());
    scene->Build();
    Zov::Label* text = scene->GetTextLabel();
    ASSERT_TRUE(text);
    EXPECT_EQ(Vesk::String("Loading"), text->GetText());
    // As a child of the picture, the text is placed in the picture's own coordinates, so 466 is no
    // screen position.
    EXPECT_EQ(scene->GetPicture(), text->GetParent());
    EXPECT_EQ(466, text->GetY());
    EXPECT_EQ(100, text->GetRequestedFontSize());
}

TEST_F(TableScenesTest, AWindowedPageOpensInTheBrowserAndClosesBackToItsCaller)
{
    RefPtr<shelltest::TestScene> caller = ShowScene();
    RefPtr<Zov::Web> web(new Zov::Web(caller, 100, 100, 1848, 1336));
    web->SetNewsHost("news.example.org");
    game->PushScene(web);
    Frame(16);
    ASSERT_TRUE(web->GetWindow());
    float x, y, w, h;
    web->GetPageRect(x, y, w, h);
    // The page keeps 50 units from the window's left, top and bottom edges but 150 from the right,
    // where the close button sits: 1848 - 50 - 150 = 1648 and 1336 - 50 - 50 = 1236.
    EXPECT_EQ((std::vector<float>{150, 150, 1648, 1236}), (std::vector<float>{x, y, w, h}));

    web->Open("https://example.org/rulebook/score.php");
    EXPECT_EQ((std::vector<std::string>{"https://example.org/rulebook/score.php"}), s_opened);
    EXPECT_TRUE(web->WasOpenedInBrowser());
    EXPECT_EQ(Vesk::String("Opened"), web->GetMessage()->GetText());
    // The calling scene rests while the page is open, and closing the page has to wake it again.
    EXPECT_TRUE(caller->IsSuspended());
    Frame(16);

    // The close button, 91.5 units in from the window's top right corner.
    Click(100 + 1848 - 91, 100 + 91);
    EXPECT_FALSE(web->GetWindow()->IsVisible());
    EXPECT_FALSE(caller->IsSuspended());
    EXPECT_EQ((std::vector<std::string>{"LEX", "RBX"}), s_logged) << "both, in that order";
    EXPECT_EQ((std::vector<std::string>{"sounds/BUTTON_GENERIC"}), sounds.Paths());
    EXPECT_FALSE(web->OnBackPressed()) << "the back key does nothing once hidden";
}

TEST_F(TableScenesTest, TheBackdropClosesWithoutSoundAndOnlyHttpsReachesTheBrowser)
{
    RefPtr<shelltest::TestScene> caller = ShowScene();
    RefPtr<Zov::Web> web(new Zov::Web(caller, 100, 100, 1000, 800));
    web->SetNewsHost("news.example.org");
    game->PushScene(web);
    Frame(16);
    // A file address must not reach the opener. The page still comes up, but with the message that
    // it wasn't opened.
    web->Open("file:///etc/passwd");
    EXPECT_TRUE(s_opened.empty());
    EXPECT_FALSE(web->WasOpenedInBrowser());
    EXPECT_EQ(Vesk::String("Not here"), web->GetMessage()->GetText());
    Frame(16);

    auto* swipe = new Vesk::SwipeGestureEvent;
    EXPECT_TRUE(Gesture(swipe, 500, 500)) << "swipes over the page are swallowed";
    // The window spans 100 to 1100 across and 100 to 900 down, so this click lands on the
    // backdrop, while the swipe at 500, 500 was over the page.
    Click(1500, 1200);
    EXPECT_FALSE(web->GetWindow()->IsVisible());
    EXPECT_TRUE(sounds.played.empty());
    // No page was opened, so closing logs no code.
    EXPECT_TRUE(s_logged.empty());

    // The hidden page object can be opened again. This host is the one given to SetNewsHost, and
    // the closing code differs from those of the rulebook address.
    web->Open("https://news.example.org/today");
    Frame(16);
    EXPECT_TRUE(web->OnBackPressed());
    EXPECT_EQ((std::vector<std::string>{"NEX"}), s_logged);
}

// With a browser runtime (a stand-in here) that reports its loads.
class TablePageTest : public TableScenesTest {
protected:
    void SetUp() override
    {
        TableScenesTest::SetUp();
        // The runtime is put in place before the web view starts up, so that s3eWebViewInit finds
        // it.
        s3eWebViewSetRuntimeForTest(&civtest::StandInWebRuntime::Make);
        ASSERT_EQ(S3E_RESULT_SUCCESS, s3eWebViewInit());
    }
    void TearDown() override
    {
        // Takes down in the opposite order to SetUp: the scenes go while the web view is still
        // running, and the runtime is removed after the web view has ended.
        TableScenesTest::TearDown();
        s3eWebViewTerminate();
        s3eWebViewSetRuntimeForTest(nullptr);
    }
    // The runtime's work, then the queued platform callbacks.
    static std::vector<std::string> Pumped()
    {
        // The order matters: the pump does the runtime's work, and the callbacks that this queues
        // are then delivered in the same call. Taking the calls also empties the record, so each
        // check sees just what happened since the last one.
        s3eWebViewPump();
        s3eCallbacksProcess();
        return civtest::StandInWebRuntime::TakeCalls();
    }
};

// A page of the game's own (the rulebook) loads behind a turning sign and the
// loading text: the web view stays a pixel at its corner, so that its blank
// browser hides nothing, and takes the page's place once the page has loaded.
TEST_F(TablePageTest, AGamePageShowsALoadingSignUntilItHasLoaded)
{
    civtest::WriteFile(rom / "manual.html", "<html></html>");
    RefPtr<shelltest::TestScene> caller = ShowScene();
    RefPtr<Zov::Web> web(new Zov::Web(caller, 100, 100, 1848, 1336));
    game->PushScene(web);
    Frame(16);
    web->Open("rom://manual.html");
    ASSERT_TRUE(web->IsShownInView());
    EXPECT_EQ((std::vector<std::string>{"show 150,150 1x1 " + (rom / "manual.html")}), Pumped());
    Duv::Area* sign = web->GetLoadingSign();
    ASSERT_TRUE(sign);
    EXPECT_TRUE(web->IsLoading());
    EXPECT_TRUE(sign->IsVisible());
    // Taken in screen coordinates to compare with the page's place, whose middle is at 974, 768.
    // The sign's middle must lie less than 200 units above that.
    const Duv::Vec2f middle = sign->LocalToWorld(sign->GetWidth() / 2, sign->GetHeight() / 2);
    EXPECT_NEAR(150 + 1648 / 2, middle.x, 1) << "in the middle of the page's place";
    EXPECT_LT(middle.y, 150 + 1236 / 2) << "over the loading text";
    EXPECT_GT(middle.y, 150 + 1236 / 2 - 200);
    EXPECT_EQ(Vesk::String("Loading"), web->GetMessage()->GetText());
    const float angle = sign->GetRotation();
    Frame(500);
    EXPECT_NE(angle, sign->GetRotation()) << "it turns";

    // The test raises the event in place of a browser. The scene reacts once Pumped() has
    // delivered it, so the state is checked after that call.
    s3eWebViewRuntimeEvents::LoadEnded(web->GetPageView(), "file://" + (rom / "manual.html"));
    EXPECT_EQ((std::vector<std::string>{"place 150,150 1648x1236"}), Pumped());
    EXPECT_FALSE(web->IsLoading());
    EXPECT_FALSE(sign->IsVisible());
    EXPECT_EQ(Vesk::String(""), web->GetMessage()->GetText());

    // Closed while loading, the page stays hidden when it has loaded.
    web->Open("rom://manual.html");
    // Drops the calls made by this second opening, so they can't be mistaken for a reaction to the
    // later load event.
    Pumped();
    Click(100 + 1848 - 91, 100 + 91);
    EXPECT_FALSE(sign->IsVisible());
    Pumped();
    s3eWebViewRuntimeEvents::LoadEnded(web->GetPageView(), "file://" + (rom / "manual.html"));
    // Other calls are allowed here, or none. What must not appear is the placement at the full
    // page size.
    for (const std::string& call : Pumped()) EXPECT_EQ(std::string::npos, call.find("1648x1236")) << call;
}

TEST_F(TableScenesTest, TheHandOverCoverWaitsThenHandsOverOnAClick)
{
    game->SetDisplayScale(2.0f);  // UI scale 1
    RefPtr<shelltest::TestScene> table = ShowScene();
    auto session = StartSession(3);
    // Paused beforehand, so that the hand-over shows as the session going on again.
    session->SetPaused(true);
    RefPtr<Zov::NextPlayerScene> cover(new Zov::NextPlayerScene);
    // The mark-up in the name checks that it is escaped before it takes the place of [p] in the
    // label's text.
    RefPtr<Zov::Player> ann = Person("Ann <font color='f00'>");

    cover->ShowFor(ann);
    EXPECT_FALSE(cover->IsShown()) << "kept until built";
    // The second argument starts the cover waiting: the button reads "Loading" and is disabled
    // until SetWaiting(false).
    cover->Present(ann, true, Vesk::String(""));
    Frame(16);
    ASSERT_TRUE(cover->IsShown());
    EXPECT_EQ(game->GetSceneCount() - 1, game->GetSceneIndex(cover)) << "pushed over the table";
    Zov::Window* panel = cover->GetWindow();
    EXPECT_EQ(1200, panel->GetWidth());
    EXPECT_EQ(320, panel->GetHeight());
    // The panel is centred on a screen of 2048 x 1536: (2048 - 1200) / 2 = 424 and (1536 - 320) /
    // 2 = 608.
    EXPECT_EQ(424, panel->GetX());
    EXPECT_EQ(608, panel->GetY());
    // Avatar and button are placed relative to the panel: the avatar starts above its top edge,
    // and the button at 300 lies across the bottom edge at 320.
    EXPECT_EQ(-75, cover->GetAvatar()->GetY());
    EXPECT_EQ(300, cover->GetButton()->GetY());
    EXPECT_STREQ("Turn of <div color=''>Ann &lt;font color=&apos;f00&apos;&gt;</div>",
                 cover->GetLabel()->GetText().CStr())
        << "the name is text, not mark-up";
    EXPECT_EQ(Vesk::String("Loading"), cover->GetButton()->GetCaptionLabel()->GetText());
    EXPECT_EQ(Zov::Button::Disabled, cover->GetButton()->GetVisualState());
    // The person's own avatar: large, in his colour, without the colonisation badge.
    EXPECT_TRUE(cover->GetAvatar()->IsLarge());
    EXPECT_FALSE(cover->GetAvatar()->GetColonisationBadge() && cover->GetAvatar()->GetColonisationBadge()->IsVisible());
    EXPECT_EQ(255, cover->GetRoot()->GetDisplayedColor().a);

    // The middle of the panel's width and the button's own offset give the screen point for both
    // clicks, so they differ just in the waiting state.
    const float bx = 424 + 600, by = 608 + 300;
    Click(bx, by);
    EXPECT_TRUE(cover->IsShown()) << "no hand-over while loading";
    EXPECT_TRUE(session->IsPaused());

    cover->SetWaiting(false);
    EXPECT_EQ(Vesk::String("OK"), cover->GetButton()->GetCaptionLabel()->GetText());
    EXPECT_EQ(Zov::Button::Normal, cover->GetButton()->GetVisualState());
    Click(bx, by);
    // The cover counts as gone from the click on, although its picture is still fading.
    EXPECT_FALSE(cover->IsShown());
    EXPECT_EQ(Zov::Button::Pressed, cover->GetButton()->GetVisualState()) << "the tap shows on the button";
    // The pressed look is passing: the button already holds the state that it returns to.
    EXPECT_EQ(Zov::Button::Normal, cover->GetButton()->GetLaterState());
    EXPECT_FALSE(session->IsPaused()) << "the session goes on";
    EXPECT_EQ((std::vector<std::string>{"sounds/BUTTON_GENERIC"}), sounds.Paths());
    // Twenty frames of 33 ms, 660 ms in all, give the fade time to finish.
    Frames(20, 33);
    EXPECT_EQ(0, cover->GetRoot()->GetDisplayedColor().a) << "faded away";
}

TEST_F(TableScenesTest, AComputerPlayerGetsNoCover)
{
    RefPtr<shelltest::TestScene> table = ShowScene();
    RefPtr<Zov::NextPlayerScene> cover(new Zov::NextPlayerScene);
    game->PushScene(cover);
    // Here the cover is built before ShowFor is called, so the call takes effect at once and isn't
    // kept for later as in the test above.
    Frame(16);
    RefPtr<Zov::Player> bot = Person("Bot");
    bot->SetAI(1);
    // Suspends the table by hand, so that the last check proves ShowFor woke it. Without this line
    // the table might never have been suspended.
    table->Deactivate();
    cover->ShowFor(bot);
    EXPECT_FALSE(cover->IsShown());
    EXPECT_FALSE(table->IsSuspended()) << "the scene shown goes on";
}

}  // namespace
