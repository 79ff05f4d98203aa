#pragma once
// The embedded browser runtime behind the web views, seen through a small
// interface of our own. The loader makes the WebKitGTK runtime when the
// setting [WebView] Runtime is "webkit" and a display is there; without one
// the web views report "not available".
#include <cstdint>
#include <memory>
#include <string>

class s3eWebViewCEFView;

struct s3eWebViewRuntimeSettings {
    int remoteDebuggingPort = 0;  // 0: no remote debugging (and no inspector)
};

struct s3eWebViewBrowserSettings {
    bool fileAccessFromFiles = false;
    bool universalAccessFromFiles = false;
    bool webSecurity = true;
};

struct s3eWebViewRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// A browser runtime. Calls are made on the main thread; the runtime reports
// through s3eWebViewRuntimeEvents below, on the main thread during DoWork,
// except ScriptExec, which may come from its renderer thread.
class s3eWebViewRuntime {
public:
    virtual ~s3eWebViewRuntime() = default;
    // True when the runtime's context is initialised.
    virtual bool Initialise(const s3eWebViewRuntimeSettings& settings) = 0;
    // Asks for a browser for the view; it is delivered later through
    // s3eWebViewRuntimeEvents::BrowserCreated. False when it cannot be made.
    virtual bool CreateBrowser(s3eWebViewCEFView* view, const s3eWebViewBrowserSettings& settings,
                               const std::string& url, bool ownWindow, bool transparent,
                               const s3eWebViewRect& rect) = 0;
    virtual void Load(void* browser, const std::string& url) = 0;
    virtual void Place(void* browser, const s3eWebViewRect& rect, bool show) = 0;
    virtual void Hide(void* browser) = 0;
    virtual void CloseBrowser(void* browser) = 0;
    virtual void DoWork() = 0;
    virtual void Shutdown() = 0;
    // The text the page shows, waiting at most that long; false when it
    // could not be read.
    virtual bool ReadText(void* browser, std::string& text, int timeoutMs) { return false; }
};

// What a runtime reports about a view's browser and its pages. `page` is the
// address of the page in the view's main frame that caused the event.
namespace s3eWebViewRuntimeEvents {
void BrowserCreated(s3eWebViewCEFView* view, void* browser);
// Before a navigation: true cancels it.
bool BeforeNavigate(s3eWebViewCEFView* view, const std::string& url, const std::string& page);
// A link whose scheme the browser does not handle.
void UnknownScheme(s3eWebViewCEFView* view, const std::string& url, const std::string& page);
void LoadStarted(s3eWebViewCEFView* view, const std::string& frameUrl);
void LoadEnded(s3eWebViewCEFView* view, const std::string& frameUrl);
void LoadFailed(s3eWebViewCEFView* view, const std::string& url);
void BeforeClose(s3eWebViewCEFView* view, bool ownWindowClosed);
// A page script called a function of its "s3e" object; any thread.
void ScriptCall(s3eWebViewCEFView* view, const std::string& function, const std::string& text,
                const std::string& page);
}  // namespace s3eWebViewRuntimeEvents

// What the program lends the WebKitGTK runtime, which is a module of its own
// loaded when the first web view is made: most runs never show a page, and
// the browser's hundreds of libraries would slow every start.
struct s3eWebViewRuntimeHost {
    void (*browserCreated)(s3eWebViewCEFView* view, void* browser);
    bool (*beforeNavigate)(s3eWebViewCEFView* view, const std::string& url, const std::string& page);
    void (*unknownScheme)(s3eWebViewCEFView* view, const std::string& url, const std::string& page);
    void (*loadStarted)(s3eWebViewCEFView* view, const std::string& frameUrl);
    void (*loadEnded)(s3eWebViewCEFView* view, const std::string& frameUrl);
    void (*loadFailed)(s3eWebViewCEFView* view, const std::string& url);
    void (*beforeClose)(s3eWebViewCEFView* view, bool ownWindowClosed);
    // The program window's place on the screen; false without a window.
    bool (*windowPosition)(int* x, int* y);
    bool (*programHasFocus)();
    // The program window's X window, 0 without one (or on another system).
    unsigned long (*programWindow)();
    // A function of the page's "s3e" object was called.
    void (*scriptCall)(s3eWebViewCEFView* view, const std::string& function, const std::string& text,
                       const std::string& page);
    // The view's inspector asked for from the keyboard.
    void (*showInspector)(s3eWebViewCEFView* view);
    // A key went down or up in a page: the program's window hears that a
    // key did, not which (the page has the keyboard), but for Escape, which
    // is the program's own key to close the page.
    void (*forwardKey)(bool down, bool escape);
};
// The module's one entry: a new runtime reporting to `host`, which must
// outlive it. The module stays loaded until the program ends.
#define S3E_WEBVIEW_MODULE_FILE "libciv_webkit.so"
#define S3E_WEBVIEW_MODULE_ENTRY "civ_webkit_make_runtime"
using s3eWebViewModuleEntry = s3eWebViewRuntime* (*)(const s3eWebViewRuntimeHost* host);

// The configured runtime; null when there is none.
std::unique_ptr<s3eWebViewRuntime> s3eWebViewLoadRuntime();
// The WebKitGTK runtime; null when its module is not there or does not load.
std::unique_ptr<s3eWebViewRuntime> s3eWebViewMakeWebKitRuntime();
// Whether a runtime is running behind the web views.
bool s3eWebViewHasRuntime();
// The text of the page a view shows (tests and diagnostics).
bool s3eWebViewReadText(s3eWebViewCEFView* view, std::string& text, int timeoutMs);
// Tests put a runtime of their own in place of the loader's (null restores).
void s3eWebViewSetRuntimeForTest(std::unique_ptr<s3eWebViewRuntime> (*factory)());
// One pump step: runtime work, then the lists filled by the renderer thread.
void s3eWebViewPump();
// The views that exist (made and not yet freed), inspectors included.
size_t s3eWebViewCountForTest();
