// The shipped rulebook: the game finds it (a downloaded copy first, English
// for a language without its own), its page holds together (every contents
// link leads to a heading, every picture is there, nothing runs), and the
// main menu's rules button opens it, by pointer, in a real web view under the
// virtual display: a loading sign until the page has loaded, then its
// headings read back from the page, which lies in the window's inner part on
// its light paper, and is gone once closed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/app/options/Options.h"
#include "framework/ui/widgets/UITextButton.h"
#include "game/screens/menu/MenuScene.h"
#include "game/table/widgets/Label.h"
#include "game/table/widgets/Web.h"
#include "game/table/widgets/Window.h"
#include "platform/linux/s3eWebViewRuntime.h"
#include "platform/s3eCallbacks.h"
#include "platform/s3eWebView.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/support/MenuEntries.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/TestSupport.h"

#ifdef CIV_WEBKIT
#include "tests/game/screens/WebViewWindows.h"
#endif

namespace {

// Begins with a slash because it is appended directly to DataDir(); the same folder appears after
// "rom:/" in the paths expected below.
const std::string kPageFolder = "/rulebook/manual_en/";

std::string ShippedPage() { return civtest::ReadFile(civtest::DataDir() + kPageFolder + "index.html"); }

// Returns the first capture group of each match, not the whole match, so a pattern needs one
// group; without it the entries would be empty strings. Case is ignored.
std::vector<std::string> Matches(const std::string& text, const std::string& pattern)
{
    std::vector<std::string> found;
    // Must be a named object that outlives the loop, since the iterator keeps a pointer to it.
    const std::regex re(pattern, std::regex::icase);
    for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) found.push_back((*it)[1].str());
    return found;
}

TEST(RulebookPage, EveryLinkLeadsToAHeadingEveryPictureIsThereAndNothingRuns)
{
    const std::string page = ShippedPage();
    ASSERT_FALSE(page.empty()) << "no rulebook shipped";
    // The id has to come directly after the tag name: <h2 id="a"> counts, while <h2 class="b"
    // id="a"> does not, and a link to it would be reported as leading nowhere.
    const std::vector<std::string> ids = Matches(page, "<h[123] id=\"([^\"]+)\"");
    // The set drops repeats, so the ids a, b, b give 3 against 2 and the size check below fails.
    const std::set<std::string> headings(ids.begin(), ids.end());
    EXPECT_EQ(ids.size(), headings.size()) << "a heading's anchor given twice";

    // The star lets a bare href="#" through as an empty link, which no heading can match, so it
    // fails in the loop.
    const std::vector<std::string> links = Matches(page, "href=\"#([^\"]*)\"");
    EXPECT_GE(links.size(), 20u) << "the contents list";
    for (const std::string& link : links) EXPECT_TRUE(headings.count(link)) << "#" << link << " leads nowhere";

    // Pictures and the style sheet are files of the shipped data, next to
    // the page or up in the data folder.
    std::vector<std::string> files = Matches(page, "src=\"([^\"]+)\"");
    const std::vector<std::string> sheets = Matches(page, "<link rel=\"stylesheet\" href=\"([^\"]+)\"");
    ASSERT_EQ(1u, sheets.size());
    files.insert(files.end(), sheets.begin(), sheets.end());
    for (const std::string& file : files) {
        EXPECT_EQ(std::string::npos, file.find("://")) << file << ": only files of the game";
        // Names are taken relative to the page's folder, two levels below the data folder, so
        // "../../x" reaches a file at the top of the data.
        EXPECT_FALSE(civtest::ReadFile(civtest::DataDir() + kPageFolder + file).empty()) << file << " is missing";
    }

    for (const char* active : {"<script", "javascript:", "<iframe", "<form"})
        EXPECT_EQ(std::string::npos, page.find(active)) << active;
    // White space must stand before the name: " onclick=" is caught, while "button=" is not,
    // though it ends in "on=".
    EXPECT_TRUE(Matches(page, "\\s(on[a-z]+)=").empty()) << "no event handlers";
}

class RulebookPathTest : public gametest::GameObjectTest {
protected:
    void SetUp() override
    {
        GameObjectTest::SetUp();
        // A fatal failure inside StartGameObject leaves just that function; this wrapper makes
        // SetUp fail as well, and gtest then skips the test's body.
        ASSERT_NO_FATAL_FAILURE(StartGameObject());
    }
};

TEST_F(RulebookPathTest, ADownloadedCopyWinsAndALanguageWithoutItsOwnReadsTheEnglishOne)
{
    struct Case {
        const char* language;
        const char* downloaded;  // a copy written to "ram://" first, or none
        const char* path;
    };
    const Case cases[] = {
        {"EN", nullptr, "rom://rulebook/manual_en/index.html"},
        {"CS", nullptr, "rom://rulebook/manual_en/index.html"},
        {"CS", "rulebook/manual_cs/index.html", "ram://rulebook/manual_cs/index.html"},
        {"DE", "rulebook/manual_en/index.html", "ram://rulebook/manual_en/index.html"},
        {"EN", nullptr, "ram://rulebook/manual_en/index.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + (c.downloaded ? c.downloaded : "-"));
        if (c.downloaded) civtest::WriteFile(Ram(c.downloaded), "<html><body>downloaded</body></html>");
        game->GetOptions()->SetLanguage(c.language, false);
        EXPECT_EQ(std::string(c.path), game->GetRulebookPath().CStr());
    }
    game->GetOptions()->SetLanguage("EN", false);
}

class RulebookMenuTest : public screentest::ScreenTest {
protected:
    // The fixture's SetUp calls this just before StartGameObject, so the setting is in place when
    // the game starts.
    void BeforeStart() override { runtime = std::make_unique<civtest::ScopedSetting>("WebView", "Runtime", "webkit"); }
    void TearDown() override
    {
        // The sink holds a reference to the test's local vector, which is gone by now, so it is
        // taken out before the game is shut down.
        game->SetUsageSink(nullptr);
        ScreenTest::TearDown();
        // Dropped once the game has ended, and the web view runtime goes last, after the game that
        // used it.
        runtime.reset();
        s3eWebViewTerminate();
    }
    std::unique_ptr<civtest::ScopedSetting> runtime;
};

TEST_F(RulebookMenuTest, TheRulesButtonShowsTheRulebookInTheWebViewAndItsCloseButtonEndsIt)
{
#ifndef CIV_WEBKIT
    GTEST_SKIP() << "built without the web views' runtime";
#else
    // Checked at run time, since a build with the web views may still run on a machine without a
    // display.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
    auto* menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
    ASSERT_TRUE(menu);
    std::vector<std::string> usage;
    game->SetUsageSink([&usage](const char* code, const Zov::Game::UsageParams&) { usage.push_back(code); });
    // Click and Frame are protected members of the fixture, so the helper gets them wrapped in
    // lambdas.
    Duv::UITextButton* rules = civtest::ShowMenuEntry(
        menu, "rules", [this](Duv::Component* c) { return Click(c); }, [this] { Frame(); });
    ASSERT_TRUE(rules);
    EXPECT_TRUE(rules->IsEnabled()) << "the rulebook ships, so its button works";
    ASSERT_TRUE(Click(rules));

    auto* page = dynamic_cast<Zov::Web*>(menu->GetWebPage());
    ASSERT_TRUE(page) << "the page over the menu";
    EXPECT_NE(Vesk::kNoSceneIndex, game->GetSceneIndex(page));
    EXPECT_EQ(std::string("rom://rulebook/manual_en/index.html"), page->GetUrl().CStr());
    ASSERT_TRUE(s3eWebViewHasRuntime()) << "the runtime starts on the virtual display";
    EXPECT_TRUE(page->IsShownInView());
    EXPECT_FALSE(page->WasOpenedInBrowser());
    EXPECT_EQ(std::vector<std::string>{"RB"}, usage);
    // A sign turns and says so while the page loads, then the page takes its place.
    EXPECT_TRUE(page->IsLoading());
    ASSERT_TRUE(page->GetLoadingSign());
    EXPECT_TRUE(page->GetLoadingSign()->IsVisible());
    EXPECT_EQ(game->CommonText("loading_scene_text"), page->GetMessage()->GetText());
    // Loading goes on across many turns, so each one runs a frame, pumps the web view and hands
    // out callbacks. The loop ends early once loaded; on a timeout the check below fails instead
    // of the test hanging.
    for (const screentest::Deadline wait(screentest::kPaintSeconds); wait.Open() && page->IsLoading();) {
        Frame();
        s3eWebViewPump();
        s3eCallbacksProcess();
        usleep(10000);
    }
    EXPECT_FALSE(page->IsLoading());
    EXPECT_FALSE(page->GetLoadingSign()->IsVisible());
    EXPECT_EQ(Vesk::String(""), page->GetMessage()->GetText()) << "nothing written over the page";

    std::string text;
    // The text is read afresh on each try, as an early read may come before the page has its
    // content. After 600 tries the heading checks report what is missing.
    for (int i = 0; i < 600 && text.find("Short glossary") == std::string::npos; ++i) {
        Frame();
        s3eWebViewPump();
        s3eWebViewReadText(page->GetPageView(), text, 200);
    }
    for (const char* heading : {"Rules of the game", "Contents", "The political phase", "The actions phase",
                                "The end of the game and the scoring", "Short glossary"})
        EXPECT_NE(std::string::npos, text.find(heading)) << heading << " in:\n" << text.substr(0, 400);

    // The page lies at the window's inner part, in window pixels (the
    // program's window is at the display's origin), with its paper showing.
    float x = 0, y = 0, w = 0, h = 0;
    page->GetPageRect(x, y, w, h);
    const Vesk::ScreenPoint corner = game->GetVirtualScreen()->DesignToDevice(x, y);
    const Vesk::ScreenPoint size = game->GetVirtualScreen()->DesignToDevice(w, h, true);
    // Rounded to the nearest pixel: 99.6 becomes 100, where a plain cast would give 99 and look
    // for the window one pixel off.
    const int px = int(std::lround(corner.x)), py = int(std::lround(corner.y));
    const int pw = int(std::lround(size.x)), ph = int(std::lround(size.y));
    screentest::XDisplay x11;
    ASSERT_TRUE(x11.display);
    unsigned paper = 0;
    Window shown = 0;
    // Waits for the colour and not just for the window, which can be there before its page is
    // painted. Both values start at 0, so a timeout without a window fails at the first check
    // below, and a wrong colour at the second.
    for (const screentest::Deadline wait(screentest::kPaintSeconds); wait.Open() && paper != 0xf7efdcu;) {
        Frame();
        s3eWebViewPump();
        usleep(10000);
        shown = screentest::RaiseWindowAt(x11.display, px, py, pw, ph);
        // The braces keep the macro's own if and else apart from this if. The pixel is read 6 in
        // from the corner, inside the page.
        if (shown) { ASSERT_TRUE(screentest::ScreenPixel(x11.display, px + 6, py + 6, paper)); }
    }
    ASSERT_TRUE(shown) << "no page at " << px << "," << py << " " << pw << "x" << ph;
    EXPECT_EQ(0xf7efdcu, paper) << std::hex << paper << ": the light paper";

    ASSERT_TRUE(Click(page->GetWindow()->GetCloseButton()));
    EXPECT_FALSE(page->GetWindow()->IsVisible());
    EXPECT_FALSE(menu->IsSuspended()) << "the menu takes input again";
    // The X window may outlast the click by some turns, so the same rectangle is asked for until
    // nothing is found there. It starts from the window found above, so the loop runs at least
    // once.
    for (const screentest::Deadline wait(60); wait.Open() && shown;) {
        Frame();
        s3eWebViewPump();
        usleep(5000);
        shown = screentest::RaiseWindowAt(x11.display, px, py, pw, ph);
    }
    EXPECT_FALSE(shown) << "the page stays after its close button";
#endif
}

}  // namespace
