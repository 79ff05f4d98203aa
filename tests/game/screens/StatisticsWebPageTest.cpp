// The statistics page in a real web view: with the WebKitGTK runtime under
// the virtual display, the screen opened by pointer shows the page at the
// web view area's place, and the page's text (read back from the page)
// holds the totals of the profile's records.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "framework/ui/web/WebViewArea.h"
#include "game/screens/menu/MenuScene.h"
#include "game/screens/statistics/StatisticsScene.h"
#include "platform/linux/s3eWebViewRuntime.h"
#include "platform/s3eWebView.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/support/ScopedSetting.h"

#ifdef CIV_WEBKIT
#include <SDL.h>

#include "platform/s3eSurface.h"
#include "tests/game/screens/WebViewWindows.h"
#endif

namespace {

constexpr char kPageRecords[] =
    "- {id: 1, players: [user, '1'], result: [[0, '120'], [1, '95']]}\n"
    "- {id: 2, players: [user, '0', '2'], result: [[0, '50'], [1, '60'], [2, '40']]}\n"
    "- {id: 3, resigned: true, players: [user, '3'], result: [[0, resign], [1, '-1']]}\n";

class StatisticsWebPageTest : public screentest::ScreenTest {
protected:
    void BeforeStart() override { runtime = std::make_unique<civtest::ScopedSetting>("WebView", "Runtime", "webkit"); }
    void TearDown() override
    {
        ScreenTest::TearDown();
        // The next test of this program starts without the runtime.
        runtime.reset();
        s3eWebViewTerminate();
    }
    std::unique_ptr<civtest::ScopedSetting> runtime;
};

TEST_F(StatisticsWebPageTest, ThePageShowsTheTotalsAtTheAreasPlace)
{
#ifndef CIV_WEBKIT
    GTEST_SKIP() << "built without the web views' runtime";
#else
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
    civtest::WriteFile(Ram("profiles/Ann/stats/custom/conf.yaml"), kPageRecords);
    auto* menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
    ASSERT_TRUE(menu);
    ASSERT_TRUE(Click(menu->Find("arrowProfile")));
    ASSERT_TRUE(Click(menu->Find("m_statistics")));
    auto* scene = dynamic_cast<Zov::StatisticsScene*>(game->FindScene(Zov::kStatisticsSceneTypeName));
    ASSERT_TRUE(scene);
    ASSERT_TRUE(s3eWebViewHasRuntime()) << "the runtime starts on the virtual display";
    Duv::WebViewArea* area = scene->GetPageArea();
    std::string text;
    for (int i = 0; i < 600 && text.find("Best domination") == std::string::npos; ++i) {
        Frame();
        s3eWebViewPump();
        s3eWebViewReadText(area->GetViewA(), text, 200);
    }
    EXPECT_NE(std::string::npos, text.find("Games finished\t2")) << text;
    EXPECT_NE(std::string::npos, text.find("Games resigned\t1")) << text;
    EXPECT_NE(std::string::npos, text.find("Victories\t1")) << text;
    EXPECT_NE(std::string::npos, text.find("Victory rate\t33%")) << text;
    EXPECT_NE(std::string::npos, text.find("Best domination\t25")) << text;

    // The page's window lies at the area's place (the program's window is
    // where the display's origin is, or where it was put), and the page's
    // paper shows inside it.
    const Duv::ScreenRect rect = area->GetScreenRect();
    int originX = 0, originY = 0;
    if (SDL_Window* window = s3eSurfaceGetWindow()) SDL_GetWindowPosition(window, &originX, &originY);
    const int x = originX + rect.x, y = originY + rect.y;
    screentest::XDisplay x11;
    ASSERT_TRUE(x11.display);
    unsigned inside = 0;
    Window page = 0;
    // Painting follows the load at the page's own pace.
    for (const screentest::Deadline wait(screentest::kPaintSeconds); wait.Open() && inside != 0x2b2118u;) {
        Frame();
        s3eWebViewPump();
        usleep(10000);
        page = screentest::RaiseWindowAt(x11.display, x, y, rect.width, rect.height);
        if (page) { ASSERT_TRUE(screentest::ScreenPixel(x11.display, x + 6, y + rect.height - 6, inside)); }
    }
    ASSERT_TRUE(page) << "no shown window at " << x << "," << y << " " << rect.width << "x" << rect.height;
    EXPECT_EQ(0x2b2118u, inside) << std::hex << inside;

    // Opening a filter's list hides the page.
    ASSERT_TRUE(Click(scene->GetDropdown(Zov::StatisticsScene::kPlayersFilter)));
    for (const screentest::Deadline wait(60); wait.Open() && page;) {
        Frame();
        s3eWebViewPump();
        usleep(5000);
        page = screentest::RaiseWindowAt(x11.display, x, y, rect.width, rect.height);
    }
    EXPECT_FALSE(page) << "the page stays over the opened list";
#endif
}

}  // namespace
