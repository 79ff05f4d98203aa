/*
 * Checks the web view extension against a fake runtime that records what it is asked to do and
 * starts no browser, and, where CIV_WEBKIT is defined, against the WebKitGTK runtime. The tests
 * call the s3eWebView functions, read the fake's records through FakeRuntime::last and raise page
 * events by hand; handlers registered on the view gather what arrives in m_got. The order of steps
 * matters: the runtime factory is set before s3eWebViewInit, s3eWebViewPump lets waiting browsers
 * and script calls in, and s3eCallbacksProcess then runs the handlers.
 */
#include "platform/s3eWebView.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/s3eWebViewRuntime.h"
#include "platform/s3eConfig.h"
#include "platform/s3eFile.h"
#include "tests/platform/s3eMediaTestEnv.h"
#include "tests/support/TestSupport.h"

namespace {

namespace ev = s3eWebViewRuntimeEvents;

// A stand-in runtime: browsers arrive at the next pump, and the test plays
// the pages' part by raising the runtime's notifications.
struct FakeRuntime : s3eWebViewRuntime {
    // The factory hands the runtime over in a unique_ptr, so this pointer is how the tests reach
    // it. The destructor sets it to null, which lets a test see that the runtime is gone; a copy
    // of the pointer taken earlier is dead from then on.
    static FakeRuntime* last;
    s3eWebViewRuntimeSettings settings;
    s3eWebViewBrowserSettings browserSettings;
    // Views whose browser was asked for and has not arrived yet; DoWork empties the list.
    std::vector<s3eWebViewCEFView*> waiting;
    // Addresses given to Load. The address a browser starts with goes to CreateBrowser instead and
    // is found in calls.
    std::vector<std::string> loads;
    std::vector<std::string> calls;
    int browsers = 0;
    // A test sets this to false to make Initialise fail.
    bool initialiseOk = true;

    FakeRuntime() { last = this; }
    ~FakeRuntime() override { last = nullptr; }
    bool Initialise(const s3eWebViewRuntimeSettings& s) override {
        settings = s;
        return initialiseOk;
    }
    // Accepts the request at once, though the browser comes only with the next DoWork. In between,
    // a test can act on a view that has no browser yet.
    bool CreateBrowser(s3eWebViewCEFView* view, const s3eWebViewBrowserSettings& bs, const std::string& url, bool,
                       bool, const s3eWebViewRect&) override {
        browserSettings = bs;
        calls.push_back("create " + url);
        waiting.push_back(view);
        return true;
    }
    void Load(void*, const std::string& url) override { loads.push_back(url); }
    // The size is left out of the text: a 50 by 50 rectangle at 7,8 is recorded as "place 7,8",
    // with " show" added when the browser is to be shown as well.
    void Place(void*, const s3eWebViewRect& r, bool show) override {
        calls.push_back("place " + std::to_string(r.x) + "," + std::to_string(r.y) + (show ? " show" : ""));
    }
    void Hide(void*) override { calls.push_back("hide"); }
    void CloseBrowser(void*) override { calls.push_back("close"); }
    void DoWork() override {
        // The list is moved out before anyone is told, so a browser asked for during a
        // notification would wait for the next pump and could not disturb the loop.
        auto views = std::move(waiting);
        waiting.clear();
        // Counting up first makes the first handle 1, so no browser gets a null handle.
        for (auto* v : views) ev::BrowserCreated(v, reinterpret_cast<void*>(uintptr_t(++browsers)));
    }
    void Shutdown() override { calls.push_back("shutdown"); }
};
FakeRuntime* FakeRuntime::last = nullptr;

std::unique_ptr<s3eWebViewRuntime> MakeFake() { return std::make_unique<FakeRuntime>(); }

// One handler call as it was received. The text is a copy, so it can be read after the handler has
// returned.
struct Received {
    int id;
    s3eWebView* view;
    std::string text;
    std::thread::id thread;
    // Tells a null data pointer from an empty string, since both leave text empty.
    bool hasData;
};

// A handler is given no event number, so the number is a template argument and each event gets a
// function of its own. The user pointer must be the vector to append to, and data that is not null
// is read as a C string.
template <int Id>
int32_t OnEvent(s3eWebView* view, void* data, void* user) {
    static_cast<std::vector<Received>*>(user)->push_back(
        {Id, view, data ? static_cast<const char*>(data) : "", std::this_thread::get_id(), data != nullptr});
    return 0;
}

class WebViewTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        ASSERT_EQ(0, s3eFileSetDrivePath("rom://", m_rom.Path().c_str()));
        civtest::WriteFile(m_rom / "no_connection.html", "<html></html>");
    }
    void TearDown() override {
        // The extension is ended before the factory is taken away and before the base fixture
        // goes. Some tests have ended it themselves by now, so this call has to work a second time
        // too.
        s3eWebViewTerminate();
        s3eWebViewSetRuntimeForTest(nullptr);
        MediaTest::TearDown();
    }
    // A shown view of the fake runtime with handlers for every event.
    s3eWebView* ShownView() {
        // The checks here are EXPECT and not ASSERT because an ASSERT returns without a value,
        // which a function returning a view cannot do.
        s3eWebViewSetRuntimeForTest(MakeFake);
        EXPECT_EQ(S3E_RESULT_SUCCESS, s3eWebViewInit());
        s3eWebView* v = s3eWebViewCreate(false);
        EXPECT_EQ(0, s3eWebViewRegister(0, OnEvent<0>, &m_got, v));
        EXPECT_EQ(0, s3eWebViewRegister(1, OnEvent<1>, &m_got, v));
        EXPECT_EQ(0, s3eWebViewRegister(2, OnEvent<2>, &m_got, v));
        EXPECT_EQ(0, s3eWebViewRegister(3, OnEvent<3>, &m_got, v));
        EXPECT_EQ(0, s3eWebViewRegister(4, OnEvent<4>, &m_got, v));
        EXPECT_EQ(0, s3eWebViewRegister(5, OnEvent<5>, &m_got, v));
        EXPECT_EQ(S3E_RESULT_SUCCESS, s3eWebViewShow(v, 0, 0, 100, 100, 0));
        // Lets the fake's browser arrive, so the view has one when it is returned.
        s3eWebViewPump();
        return v;
    }
    // Stands for one of the game's own pages. With the fake runtime no file need exist there,
    // since nothing is loaded and only the address counts.
    std::string RomPage() const { return "file://" + (m_rom / "page.html"); }
    civtest::TempDir m_rom;
    std::vector<Received> m_got;
};

// No factory is set, so Init fails. Navigate and Resize are still expected to succeed, while Show,
// Hide and Stop report an error.
TEST_F(WebViewTest, WithoutARuntimeViewsExistButShowNothing) {
    EXPECT_EQ(S3E_RESULT_ERROR, s3eWebViewInit());
    s3eWebView* v = s3eWebViewCreate(true);
    ASSERT_NE(nullptr, v);
    EXPECT_EQ(S3E_RESULT_SUCCESS, s3eWebViewNavigate(v, "https://example.com/"));
    EXPECT_EQ(S3E_RESULT_SUCCESS, s3eWebViewResize(v, 1, 2, 3, 4));
    EXPECT_EQ(S3E_RESULT_ERROR, s3eWebViewShow(v, 0, 0, 10, 10, 0));
    EXPECT_EQ(S3E_RESULT_ERROR, s3eWebViewHide(v));
    EXPECT_EQ(S3E_RESULT_ERROR, s3eWebViewStop(v));
    // Compared as a difference, so the test does not depend on how many views there were before.
    const size_t views = s3eWebViewCountForTest();
    EXPECT_EQ(S3E_RESULT_SUCCESS, s3eWebViewDestroy(v));
    EXPECT_EQ(views - 1, s3eWebViewCountForTest()) << "freed at once: it has no browser";
}

TEST_F(WebViewTest, ArgumentChecks) {
    s3eWebView* v = s3eWebViewCreate(false);
    EXPECT_EQ(S3E_RESULT_ERROR, s3eWebViewResize(v, -1, 0, 10, 10));
    EXPECT_EQ(S3E_RESULT_ERROR, s3eWebViewShow(v, 0, -1, 10, 10, 0));
    EXPECT_EQ(S3E_RESULT_ERROR, s3eWebViewNavigate(v, nullptr));
    EXPECT_EQ(S3E_RESULT_ERROR, s3eWebViewNavigate(nullptr, "https://example.com/"));
    EXPECT_EQ(S3E_RESULT_ERROR, s3eWebViewNavigate(v, "rom://missing.html"));
    EXPECT_EQ(S3E_RESULT_ERROR, s3eWebViewDestroy(nullptr));
    EXPECT_EQ(S3E_RESULT_ERROR, s3eWebViewHide(nullptr));
}

TEST_F(WebViewTest, AddressAndRectangleGivenBeforeTheBrowserAreAppliedWhenItArrives) {
    s3eWebViewSetRuntimeForTest(MakeFake);
    ASSERT_EQ(S3E_RESULT_SUCCESS, s3eWebViewInit());
    s3eWebView* v = s3eWebViewCreate(false);
    ASSERT_EQ(S3E_RESULT_SUCCESS, s3eWebViewNavigate(v, "rom://no_connection.html"));
    EXPECT_EQ(S3E_RESULT_ERROR, s3eWebViewHide(v));  // no browser yet
    ASSERT_EQ(S3E_RESULT_SUCCESS, s3eWebViewShow(v, 5, 6, 100, 100, 0));
    FakeRuntime* rt = FakeRuntime::last;
    // One record only: the Hide before it reached no browser, and the address went along with the
    // request for one instead of a separate Load.
    ASSERT_EQ(1u, rt->calls.size());
    EXPECT_EQ("create " + (m_rom / "no_connection.html"), rt->calls[0]);
    // Replaces the 5,6 of the Show while the browser is still on its way, so the placing at the
    // pump must use 7,8.
    EXPECT_EQ(S3E_RESULT_SUCCESS, s3eWebViewResize(v, 7, 8, 50, 50));
    s3eWebViewPump();
    EXPECT_EQ("place 7,8", rt->calls.back());
    EXPECT_EQ(S3E_RESULT_SUCCESS, s3eWebViewNavigate(v, "https://example.com/x"));
    EXPECT_EQ("https://example.com/x", rt->loads.back());
    EXPECT_EQ(S3E_RESULT_SUCCESS, s3eWebViewHide(v));
    // The view has its browser by now, so a second Show places that one again and asks for no
    // other.
    EXPECT_EQ(S3E_RESULT_SUCCESS, s3eWebViewShow(v, 1, 2, 30, 30, 0));
    EXPECT_EQ("place 1,2 show", rt->calls.back());
    // Destroyed: its browser is closed, and the view is freed with the close.
    const size_t views = s3eWebViewCountForTest();
    EXPECT_EQ(S3E_RESULT_SUCCESS, s3eWebViewDestroy(v));
    EXPECT_EQ("close", rt->calls.back());
    // The count has not dropped yet: the view must outlive its browser, which may still report to
    // it until it has closed.
    EXPECT_EQ(views, s3eWebViewCountForTest());
    EXPECT_EQ(S3E_RESULT_ERROR, s3eWebViewHide(v)) << "its browser is closing";
    // Says that the browser has closed, here because the program asked for it;
    // OwnWindowClosedByTheUser passes true instead. The view is freed in this call, so v must not
    // be used afterwards.
    ev::BeforeClose(v, false);
    EXPECT_EQ(views - 1, s3eWebViewCountForTest());

    // One destroyed before its browser arrived goes when the browser has closed.
    s3eWebView* early = s3eWebViewCreate(false);
    ASSERT_EQ(S3E_RESULT_SUCCESS, s3eWebViewShow(early, 5, 6, 100, 100, 0));
    EXPECT_EQ(S3E_RESULT_SUCCESS, s3eWebViewDestroy(early));
    EXPECT_EQ(S3E_RESULT_ERROR, s3eWebViewDestroy(early)) << "once";
    // The fake still delivers the browser of the destroyed view, and the extension must close it
    // as soon as it arrives.
    s3eWebViewPump();
    EXPECT_EQ("close", rt->calls.back());
    ev::BeforeClose(early, false);
    // The same number as after the first view went: with 3 views counted at the start, freeing the
    // first leaves 2, creating this one makes 3 and freeing it leaves 2 again.
    EXPECT_EQ(views - 1, s3eWebViewCountForTest());
    // Destroys the runtime, so rt is dead from here on.
    s3eWebViewTerminate();
    EXPECT_EQ(nullptr, FakeRuntime::last);  // unloaded
}

TEST_F(WebViewTest, PageEventsReachTheHandlersAtTheNextDrain) {
    s3eWebView* v = ShownView();
    ev::LoadStarted(v, RomPage());
    ev::LoadEnded(v, RomPage());
    ev::LoadFailed(v, "https://nowhere.example/");
    // Raising an event only queues it. These events need no pump, unlike script calls, but they do
    // wait for s3eCallbacksProcess, which hands them over in the order they were raised.
    EXPECT_TRUE(m_got.empty());
    s3eCallbacksProcess();
    ASSERT_EQ(3u, m_got.size());
    EXPECT_EQ(0, m_got[0].id);
    EXPECT_EQ(RomPage(), m_got[0].text);
    EXPECT_EQ(v, m_got[0].view);
    EXPECT_EQ(1, m_got[1].id);
    EXPECT_EQ(2, m_got[2].id);
    EXPECT_EQ("https://nowhere.example/", m_got[2].text);
}

TEST_F(WebViewTest, SpecialLinksFromTheGamesOwnPages) {
    s3eWebView* v = ShownView();
    // The arguments are the target and then the page that asks. True means that the runtime must
    // not follow the link.
    EXPECT_TRUE(ev::BeforeNavigate(v, "app://close", RomPage()));  // cancelled, reported
    EXPECT_FALSE(ev::BeforeNavigate(v, "https://example.com/", RomPage()));
    ev::UnknownScheme(v, "s3e://buy?item=1", RomPage());
    ev::UnknownScheme(v, "mailto:x@example.com", RomPage());
    s3eCallbacksProcess();
    ASSERT_EQ(2u, m_got.size());
    EXPECT_EQ(0, m_got[0].id);
    EXPECT_EQ("app://close", m_got[0].text);
    EXPECT_EQ(3, m_got[1].id);
    EXPECT_EQ("s3e://buy?item=1", m_got[1].text);
}

TEST_F(WebViewTest, TheBridgeIgnoresOtherPages) {
    Set("WebView", "TrustedHost", "game.example.com");
    s3eWebView* v = ShownView();
    const char* const untrusted[] = {"https://evil.example/", "https://game.example.com.evil.example/",
                                     "http://game.example.com/", "file:///etc/page.html"};
    for (const char* page : untrusted) {
        EXPECT_TRUE(ev::BeforeNavigate(v, "app://close", page));  // still cancelled
        ev::UnknownScheme(v, "s3e://x", page);
        ev::ScriptCall(v, "exec", "x", page);
    }
    // Without this pump the check below would prove nothing, as script calls do not get as far as
    // the queue before one.
    s3eWebViewPump();
    s3eCallbacksProcess();
    EXPECT_TRUE(m_got.empty());
    // The same call from the configured host over https does arrive, which shows that the silence
    // above came from the page's address.
    ev::ScriptCall(v, "exec", "ok", "https://game.example.com/stats");
    s3eWebViewPump();
    s3eCallbacksProcess();
    ASSERT_EQ(1u, m_got.size());
    EXPECT_EQ("ok", m_got[0].text);
}

TEST_F(WebViewTest, ScriptCallsFromTheRendererThreadArriveOnTheMainThread) {
    s3eWebView* v = ShownView();
    std::string page = RomPage();
    std::thread renderer([&] {
        ev::ScriptCall(v, "exec", "x", page);
        // Only "exec" is passed on to the program, so this call leaves no event and one is
        // expected in the end.
        ev::ScriptCall(v, "other", "y", page);
    });
    // Both calls have been made once the thread is joined, so m_got can be read without a lock and
    // the empty result is not a matter of timing.
    renderer.join();
    s3eCallbacksProcess();
    EXPECT_TRUE(m_got.empty());  // only at the next pump
    s3eWebViewPump();
    s3eCallbacksProcess();
    ASSERT_EQ(1u, m_got.size());
    EXPECT_EQ(4, m_got[0].id);
    EXPECT_EQ("x", m_got[0].text);
    EXPECT_EQ(std::this_thread::get_id(), m_got[0].thread);
}

TEST_F(WebViewTest, OwnWindowClosedByTheUser) {
    s3eWebViewSetRuntimeForTest(MakeFake);
    ASSERT_EQ(S3E_RESULT_SUCCESS, s3eWebViewInit());
    s3eWebView* v = s3eWebViewCreate(false);
    ASSERT_EQ(0, s3eWebViewRegister(5, OnEvent<5>, &m_got, v));
    // ShownView is not used because the view needs this flag, and only handler 5 is registered so
    // that the close is the one event that can show up.
    ASSERT_EQ(S3E_RESULT_SUCCESS, s3eWebViewShow(v, 0, 0, 10, 10, S3E_WEBVIEW_FLAG_OWN_WINDOW));
    s3eWebViewPump();
    ev::BeforeClose(v, true);
    s3eCallbacksProcess();
    ASSERT_EQ(1u, m_got.size());
    EXPECT_EQ(5, m_got[0].id);
    EXPECT_FALSE(m_got[0].hasData);  // the close notice has no data
}

TEST_F(WebViewTest, SafeDefaultsForPagesAndDebugging) {
    ShownView();
    FakeRuntime* rt = FakeRuntime::last;
    EXPECT_FALSE(rt->browserSettings.fileAccessFromFiles);
    EXPECT_FALSE(rt->browserSettings.universalAccessFromFiles);
    EXPECT_TRUE(rt->browserSettings.webSecurity);
    EXPECT_EQ(0, rt->settings.remoteDebuggingPort);
    // Ends the first runtime, so that the second ShownView starts a new one under the changed
    // settings; rt has to be fetched again after that.
    s3eWebViewTerminate();

    Set("WebView", "InspectElementPort", "7890");
    Set("WebView", "FileAccessFromFiles", "1");
    ShownView();
    rt = FakeRuntime::last;
    EXPECT_EQ(7890, rt->settings.remoteDebuggingPort);
    EXPECT_TRUE(rt->browserSettings.fileAccessFromFiles);
}

TEST_F(WebViewTest, RuntimeThatFailsToStartLeavesTheExtensionOff) {
    s3eWebViewSetRuntimeForTest([]() -> std::unique_ptr<s3eWebViewRuntime> {
        auto rt = std::make_unique<FakeRuntime>();
        // Has to be set before the runtime is handed over, since the extension calls Initialise
        // from within s3eWebViewInit.
        rt->initialiseOk = false;
        return rt;
    });
    EXPECT_EQ(S3E_RESULT_ERROR, s3eWebViewInit());
    s3eWebView* v = s3eWebViewCreate(false);
    EXPECT_EQ(S3E_RESULT_ERROR, s3eWebViewShow(v, 0, 0, 10, 10, 0));
}

#ifdef CIV_WEBKIT
// The WebKitGTK runtime itself: every page, the one a new-window link loads
// in the view included, has the "s3e" object, and its exec reaches the
// program as callback 4 at the next pump.
TEST_F(WebViewTest, TheRealRuntimeGivesEveryPageTheScriptObjectAndKeepsNewWindowsInTheView) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
    // No factory is set here, so the runtime is chosen by this setting.
    Set("WebView", "Runtime", "webkit");
    // The link is a block of 320 by 200, as large as the view, so the click at 100,80 further down
    // lands on it. The page reports once it has loaded, which tells the test when it can click.
    civtest::WriteFile(m_rom / "page.html",
                       "<html><body style='margin:0'><a href='second.html' target='_blank' "
                       "style='display:block;width:320px;height:200px'>more</a><script>"
                       "window.addEventListener('load', function () {"
                       "  s3e.exec('first ' + typeof s3e.dev_tools_show + ' ' + typeof s3e.dev_tools_close);"
                       "});</script></body></html>");
    civtest::WriteFile(m_rom / "second.html", "<html><body><script>s3e.exec('second');</script></body></html>");
    ASSERT_EQ(S3E_RESULT_SUCCESS, s3eWebViewInit()) << "the module beside the tests starts";
    s3eWebView* v = s3eWebViewCreate(false);
    ASSERT_EQ(0, s3eWebViewRegister(4, OnEvent<4>, &m_got, v));
    ASSERT_EQ(S3E_RESULT_SUCCESS, s3eWebViewNavigate(v, "rom://page.html"));
    ASSERT_EQ(S3E_RESULT_SUCCESS, s3eWebViewShow(v, 0, 0, 320, 200, 0));
    const size_t views = s3eWebViewCountForTest();
    // Pumps until the given number of events has come or 3000 rounds of 10 ms, about 30 seconds,
    // have passed. It does not fail by itself; the size check after each call does.
    auto pump = [&](size_t until) {
        for (int i = 0; i < 3000 && m_got.size() < until; ++i) {
            s3eWebViewPump();
            s3eCallbacksProcess();
            usleep(10000);
        }
    };
    pump(1);
    ASSERT_EQ(1u, m_got.size());
    // A person's click on the link that asks for a new window.
    if (std::system("xdotool mousemove 100 80 click 1 > /dev/null 2>&1") != 0) GTEST_SKIP() << "needs xdotool";
    pump(2);
    ASSERT_EQ(2u, m_got.size());
    EXPECT_EQ("first function function", m_got[0].text);
    EXPECT_EQ("second", m_got[1].text) << "loaded in the asking view, whose new page has the object again";
    EXPECT_EQ(std::this_thread::get_id(), m_got[1].thread);
    EXPECT_EQ(views, s3eWebViewCountForTest()) << "no window of the page's own";
    EXPECT_EQ(S3E_RESULT_SUCCESS, s3eWebViewDestroy(v));
}

// The real runtime's page bridge and settings: "exec" without an argument
// says nothing; the page opens its inspector once however often it asks,
// and a new one after closing it; another origin's frame is closed to the
// page unless web security is switched off.
TEST_F(WebViewTest, TheRealRuntimesPagesAskForTheirInspectorAndFollowTheSecuritySetting) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
    civtest::WriteFile(m_rom / "page.html",
                       "<html><body><iframe id='f' src='data:text/html,<p>inner</p>'></iframe><script>"
                       "var later = function (ms, step) { setTimeout(step, ms); };"
                       "window.addEventListener('load', function () {"
                       "  s3e.exec();"
                       "  var t;"
                       "  try { t = document.getElementById('f').contentDocument.body.textContent; }"
                       "  catch (e) { t = 'closed to the page'; }"
                       "  s3e.exec('frame ' + t);"
                       "  s3e.dev_tools_show(); s3e.dev_tools_show();"
                       "  later(300, function () { s3e.exec('shown');"
                       "    later(300, function () { s3e.dev_tools_close();"
                       "      later(300, function () { s3e.dev_tools_show();"
                       "        later(300, function () { s3e.exec('again'); }); }); }); });"
                       "});</script></body></html>");
    // A port of its own for each test process, between 20000 and 39999, so that runs side by side
    // seldom meet: process 45000 gets 25000.
    const std::string port = std::to_string(20000 + getpid() % 20000);
    for (const char* noSecurity : {"0", "1"}) {
        SCOPED_TRACE(std::string("WebSecurityDisabled=") + noSecurity);
        // Starts the configuration afresh, so that nothing set in the round before carries over
        // into this one.
        s3eConfigTerminate();
        s3eConfigInit();
        Set("WebView", "Runtime", "webkit");
        Set("WebView", "InspectElementPort", port.c_str());
        Set("WebView", "WebSecurityDisabled", noSecurity);
        ASSERT_EQ(0, s3eFileSetDrivePath("rom://", m_rom.Path().c_str()));
        m_got.clear();
        ASSERT_EQ(S3E_RESULT_SUCCESS, s3eWebViewInit());
        s3eWebView* v = s3eWebViewCreate(false);
        ASSERT_EQ(0, s3eWebViewRegister(4, OnEvent<4>, &m_got, v));
        ASSERT_EQ(S3E_RESULT_SUCCESS, s3eWebViewNavigate(v, "rom://page.html"));
        ASSERT_EQ(S3E_RESULT_SUCCESS, s3eWebViewShow(v, 0, 0, 320, 200, 0));
        // Counted with the page's view already there, so whatever comes on top is an inspector.
        const size_t views = s3eWebViewCountForTest();
        std::vector<size_t> counts;  // the views there as each text arrived
        for (int i = 0; i < 3000 && m_got.size() < 3; ++i) {
            s3eWebViewPump();
            const size_t before = m_got.size();
            s3eCallbacksProcess();
            // The count is taken in the same round in which a text arrives. The page leaves 300 ms
            // between its steps, so the number belongs to the step that was just reported.
            for (size_t n = before; n < m_got.size(); ++n) counts.push_back(s3eWebViewCountForTest());
            usleep(10000);
        }
        ASSERT_EQ(3u, m_got.size());
        // The frame holds a data: address, which is another origin than the page. Its text "inner"
        // can be read only when web security is off.
        const std::string frame = std::string("frame ") + (noSecurity[0] == '1' ? "inner" : "closed to the page");
        EXPECT_EQ(frame, m_got[0].text) << "an exec without an argument says nothing";
        EXPECT_EQ("shown", m_got[1].text);
        EXPECT_EQ(views + 1, counts[1]) << "one inspector for two requests";
        EXPECT_EQ("again", m_got[2].text);
        // Had the second request brought back the first inspector, the count would still be one
        // more than at the start; two more shows that a new one was made.
        EXPECT_EQ(views + 2, counts[2]) << "closed, then a new one";
        // Ends the runtime within the round, so that the next round starts one with its own
        // settings.
        s3eWebViewTerminate();
    }
}
#endif

}  // namespace
