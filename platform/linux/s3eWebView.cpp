// Web views over a browser runtime bound at run time. Without a runtime the
// views can be made, but showing one fails and no page appears.
#include "platform/s3eWebView.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/linux/s3eMediaBridge.h"
#include "platform/linux/s3eWebViewRuntime.h"
#include "platform/s3eFile.h"
#include "platform/s3eSurface.h"
#include "platform/s3eTimer.h"

// Gives the game web views whose browser arrives later than the view itself. Show asks the runtime
// for a browser, and BrowserCreated delivers it during a pump. Addresses and places given in
// between wait as flags on the view and are applied then. A timer drives s3eWebViewPump, which
// lets the runtime report its events and then works through the lists that page scripts fill under
// the manager's lock. Events reach the game through the s3eMedia queue. Closing is also in two
// steps: the browser is asked to close, and a released view is freed when BeforeClose reports it
// gone.
class s3eWebViewCEFView {
public:
    s3eWebViewRect rect;
    bool transparent = false;
    bool ownWindow = false;
    bool inspector = false;
    // The last address asked for. It stays after loading, so a Show that failed to make a browser
    // can be repeated with the same page.
    std::string pendingUrl;
    // Null until BrowserCreated and again after BeforeClose, so callers test it before handing it
    // to the runtime.
    void* browser = nullptr;
    bool navigationPending = false;
    bool placementPending = false;
    bool hidden = false;
    // Set once the runtime accepts the request, which is before `browser` is filled. Created with
    // a null browser and not closing means one is on its way.
    bool created = false;
    // Stays set after the browser has gone, so a closed view cannot be shown again.
    bool closing = false;
    // Its owner destroyed it: freed as soon as no browser is left behind it.
    bool released = false;
    bool loaded = false;
    std::string page;  // address of the main frame's page
    // The two links are set together in ShowInspector and cut together in CloseInspector.
    s3eWebViewCEFView* inspectorView = nullptr;
    s3eWebViewCEFView* inspected = nullptr;
};

namespace {

struct ScriptText {
    s3eWebViewCEFView* view;
    std::string text;
};

struct Manager {
    // Recursive because ProcessLists holds it while opening and closing inspectors, and that work
    // may lead back into code that takes it again.
    std::recursive_mutex lock;
    std::vector<s3eWebViewCEFView*> inspectorShow, inspectorClose;
    std::vector<ScriptText> scripts;
    std::set<s3eWebViewCEFView*> views;
};

Manager g_manager;
std::unique_ptr<s3eWebViewRuntime> g_runtime;
std::unique_ptr<s3eWebViewRuntime> (*g_testFactory)() = nullptr;
bool g_webViewsStarted = false;
bool g_shuttingDown = false;
int g_debugPort = 0;

// A string shorter than the prefix compares unequal, so no length check is needed.
bool StartsWith(const std::string& s, const char* prefix) { return s.compare(0, std::strlen(prefix), prefix) == 0; }

// Inspector views are internal and raise nothing to the game. The size counts the terminating
// zero, so "abc" is queued as 4 bytes.
void Raise(s3eWebViewCEFView* v, int id, const std::string& text) {
    if (v->inspector) return;
    s3eMedia::Enqueue(S3E_DEVICE_WEBVIEW, id, text.c_str(), text.size() + 1, v);
}

// The page bridge (special links and script calls) answers only the game's
// own pages: files of "rom://" and the configured HTTPS host.
bool TrustedPage(const std::string& page) {
    std::string host;
    if (s3eMedia::ConfigGetString("WebView", "TrustedHost", host) && !host.empty()) {
        std::string origin = "https://" + host;
        // The character after the host must be '/' or the end. With host "h.test", a page on
        // "h.test.x" has '.' there and is refused.
        if (StartsWith(page, origin.c_str()) && (page.size() == origin.size() || page[origin.size()] == '/'))
            return true;
    }
    int slot = s3eFileGetDriveIndex("rom://");
    const char* root = slot >= 0 ? s3eFileGetDriveRoot(slot) : nullptr;
    if (!root || !*root) return false;
    std::string r = root;
    // Without the closing slash, a root of "/data/rom" would also match "/data/rom2/a.html".
    if (r.back() != '/') r += '/';
    std::string path = page;
    if (StartsWith(path, "file://")) path = path.substr(7);
    if (!StartsWith(path, r.c_str())) return false;
    // A path may begin with the root and still climb out of it through "/../", so such a path is
    // refused.
    return path.find("/../") == std::string::npos;
}

void ShowInspector(s3eWebViewCEFView* v);
void CloseInspector(s3eWebViewCEFView* v);

// Makes the browser on the first call and moves or reshows it on later ones. When the runtime
// refuses, `created` stays false and the next Show tries again.
bool Create(s3eWebViewCEFView* v) {
    if (v->created) {
        // show again: move and show when hidden
        if (v->browser) {
            // The old `hidden` value is the show argument: a hidden view is brought back, while
            // one already showing is just moved. It must be read before it is cleared.
            g_runtime->Place(v->browser, v->rect, v->hidden);
            if (v->hidden) v->hidden = false;
        } else {
            v->placementPending = true;
        }
        return true;
    }
    s3eWebViewBrowserSettings bs;
    int fileAccess = 0, universal = 0, noSecurity = 0;
    s3eMedia::ConfigGetInt("WebView", "FileAccessFromFiles", fileAccess);
    s3eMedia::ConfigGetInt("WebView", "UniversalAccessFromFiles", universal);
    s3eMedia::ConfigGetInt("WebView", "WebSecurityDisabled", noSecurity);
    bs.fileAccessFromFiles = fileAccess != 0;
    bs.universalAccessFromFiles = universal != 0;
    // The setting is the reverse of the field: 0 keeps web security on.
    bs.webSecurity = noSecurity == 0;
    v->created = g_runtime->CreateBrowser(v, bs, v->pendingUrl, v->ownWindow, v->transparent, v->rect);
    // CreateBrowser has just been given pendingUrl. Left set, the flag would make BrowserCreated
    // load the same page a second time.
    v->navigationPending = false;
    if (v->inspectorView) Create(v->inspectorView);
    return v->created;
}

// Forgets a released view and frees it (main thread, nothing of it left in the runtime).
void Free(s3eWebViewCEFView* v) {
    std::lock_guard<std::recursive_mutex> hold(g_manager.lock);
    s3eMedia::UnRegisterDevice(S3E_DEVICE_WEBVIEW, v);
    auto drop = [v](std::vector<s3eWebViewCEFView*>& list) { std::erase(list, v); };
    drop(g_manager.inspectorShow);
    drop(g_manager.inspectorClose);
    std::erase_if(g_manager.scripts, [v](const ScriptText& s) { return s.view == v; });
    g_manager.views.erase(v);
    delete v;
}

// Starts the closing but does not free. The view is still used after CloseBrowser, so this relies
// on BeforeClose coming later, during DoWork. Without a browser it just marks the view, and
// BrowserCreated finishes the job.
void Destroy(s3eWebViewCEFView* v) {
    if (v->browser && !v->closing) g_runtime->CloseBrowser(v->browser);
    CloseInspector(v);
    v->closing = true;
}

void ShowInspector(s3eWebViewCEFView* v) {
    // An inspector whose window was closed is still linked here; it is let go first so that a new
    // one can open.
    if (v->inspectorView && v->inspectorView->closing) CloseInspector(v);
    if (v->inspector || v->inspectorView || g_debugPort == 0) return;
    auto* i = new s3eWebViewCEFView;
    i->inspector = true;
    i->ownWindow = true;
    i->inspected = v;
    v->inspectorView = i;
    g_manager.views.insert(i);
    i->pendingUrl = "http://127.0.0.1:" + std::to_string(g_debugPort);
    Create(i);
}

// Unlinks before destroying. Destroy calls back here with the inspector itself, and the first test
// ends that recursion.
void CloseInspector(s3eWebViewCEFView* v) {
    if (v->inspector || !v->inspectorView) return;
    s3eWebViewCEFView* i = v->inspectorView;
    v->inspectorView = nullptr;
    i->inspected = nullptr;
    Destroy(i);
}

// Shows run before closes, so a view asked for both in one pump ends with its inspector closed.
// Script texts are raised last, and just for views still in the set.
void ProcessLists() {
    std::lock_guard<std::recursive_mutex> hold(g_manager.lock);
    for (auto* v : g_manager.inspectorShow) ShowInspector(v);
    g_manager.inspectorShow.clear();
    for (auto* v : g_manager.inspectorClose) CloseInspector(v);
    g_manager.inspectorClose.clear();
    for (auto& s : g_manager.scripts)
        if (g_manager.views.count(s.view)) Raise(s.view, S3E_WEBVIEW_FROM_JAVASCRIPT_EXEC, s.text);
    g_manager.scripts.clear();
}

int32_t PumpTimer(void*, void*) {
    if (!g_webViewsStarted) return 0;
    s3eWebViewPump();
    // Each run books the next. Once Terminate clears g_webViewsStarted, the next run returns
    // without booking and the chain ends.
    s3eTimerSetTimer(16, PumpTimer, nullptr);
    return 0;
}

}  // namespace

// ---- runtime loader --------------------------------------------------------

std::unique_ptr<s3eWebViewRuntime> s3eWebViewLoadRuntime() {
    std::string runtime;
    // The comparison is exact: "WebKit" or a missing setting yields no runtime, and s3eWebViewInit
    // then reports an error.
    if (!s3eMedia::ConfigGetString("WebView", "Runtime", runtime) || runtime != "webkit") return nullptr;
    return s3eWebViewMakeWebKitRuntime();
}

namespace {

bool HostWindowPosition(int* x, int* y) {
    SDL_Window* window = s3eSurfaceGetWindow();
    if (!window) return false;
    SDL_GetWindowPosition(window, x, y);
    return true;
}

bool HostProgramHasFocus() {
    SDL_Window* window = s3eSurfaceGetWindow();
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS);
}

// Queues the request instead of opening the inspector inside the runtime's callback; ProcessLists
// opens it after DoWork returns.
void HostShowInspector(s3eWebViewCEFView* v) {
    std::lock_guard<std::recursive_mutex> hold(g_manager.lock);
    g_manager.inspectorShow.push_back(v);
}

// The program window's X window, for the pages to give the keyboard back to.
unsigned long HostProgramWindow() {
    SDL_Window* window = s3eSurfaceGetWindow();
    SDL_SysWMinfo info;
    // SDL needs the version filled in before SDL_GetWindowWMInfo. Under Wayland the subsystem
    // differs and the result is 0.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    return static_cast<unsigned long>(info.info.x11.window);
}

// A page's key as a bare key message of the program's window: it learns that
// a key went down or up in the page, and no more; Escape alone is named, so
// that it closes the page as it does everywhere in the program.
void HostForwardKey(bool down, bool escape) {
    SDL_Window* window = s3eSurfaceGetWindow();
    if (!window) return;
    // Zeroed, so a key other than Escape goes out with an unknown scancode and key code.
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SDL_GetWindowID(window);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    if (escape) {
        event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        event.key.keysym.sym = SDLK_ESCAPE;
    }
    SDL_PushEvent(&event);
}

// Filled by position, so the order must follow s3eWebViewRuntimeHost. LoadStarted, LoadEnded and
// LoadFailed share one signature, and swapping them would still compile.
const s3eWebViewRuntimeHost kHost = {
    &s3eWebViewRuntimeEvents::BrowserCreated, &s3eWebViewRuntimeEvents::BeforeNavigate,
    &s3eWebViewRuntimeEvents::UnknownScheme,  &s3eWebViewRuntimeEvents::LoadStarted,
    &s3eWebViewRuntimeEvents::LoadEnded,      &s3eWebViewRuntimeEvents::LoadFailed,
    &s3eWebViewRuntimeEvents::BeforeClose,    &HostWindowPosition,
    &HostProgramHasFocus,                     &HostProgramWindow,
    &s3eWebViewRuntimeEvents::ScriptCall,     &HostShowInspector,
    &HostForwardKey,
};

// The module lies beside the program or one folder up (the build keeps it
// at its top, the programs in folders below). Never unloaded: its runtime
// and GTK's state live until the program ends.
s3eWebViewModuleEntry LoadModuleEntry() {
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return nullptr;
    // readlink writes no terminating zero, so the length comes from n.
    std::string dir(exe, size_t(n));
    // Keeps the final slash: "/opt/civ/bin/game" becomes "/opt/civ/bin/", and the second place
    // tried is "/opt/civ/bin/../".
    dir.resize(dir.rfind('/') + 1);
    for (const std::string& path : {dir + S3E_WEBVIEW_MODULE_FILE, dir + "../" + S3E_WEBVIEW_MODULE_FILE}) {
        if (access(path.c_str(), R_OK) != 0) continue;
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        // A module that is there but fails to load ends the search; the folder above is not tried.
        if (!module) {
            fprintf(stderr, "web views: %s\n", dlerror());
            return nullptr;
        }
        return reinterpret_cast<s3eWebViewModuleEntry>(dlsym(module, S3E_WEBVIEW_MODULE_ENTRY));
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<s3eWebViewRuntime> s3eWebViewMakeWebKitRuntime() {
    // Looked up once per run. A failure is remembered too, so a module added later is not found
    // until the program restarts.
    static const s3eWebViewModuleEntry entry = LoadModuleEntry();
    return std::unique_ptr<s3eWebViewRuntime>(entry ? entry(&kHost) : nullptr);
}

bool s3eWebViewHasRuntime() { return g_webViewsStarted && g_runtime != nullptr; }

bool s3eWebViewReadText(s3eWebViewCEFView* v, std::string& text, int timeoutMs) {
    if (!v || !v->browser || !g_runtime) return false;
    return g_runtime->ReadText(v->browser, text, timeoutMs);
}

// Takes effect at the next successful start; s3eWebViewInit returns early while the views are
// running.
void s3eWebViewSetRuntimeForTest(std::unique_ptr<s3eWebViewRuntime> (*factory)()) { g_testFactory = factory; }

void s3eWebViewPump() {
    if (!g_webViewsStarted || !g_runtime) return;
    // Runtime work goes first, so inspector requests and script calls it reports are handled in
    // the same pump.
    g_runtime->DoWork();
    ProcessLists();
}

// ---- runtime notifications (main thread unless stated) ----------------------

namespace s3eWebViewRuntimeEvents {

void BrowserCreated(s3eWebViewCEFView* v, void* browser) {
    v->browser = browser;
    // The view was destroyed while its browser was on the way. Clearing `closing` lets Destroy get
    // past its own test and really close the browser.
    if (v->closing) {
        v->closing = false;
        Destroy(v);
        return;
    }
    // Navigate was called after CreateBrowser took its address, so the newer one is loaded now.
    if (v->navigationPending) {
        g_runtime->Load(browser, v->pendingUrl);
        v->navigationPending = false;
    }
    if (v->placementPending) {
        g_runtime->Place(browser, v->rect, false);
        v->placementPending = false;
    }
}

bool BeforeNavigate(s3eWebViewCEFView* v, const std::string& url, const std::string& page) {
    if (!StartsWith(url, "app://")) return false;
    if (TrustedPage(page)) Raise(v, S3E_WEBVIEW_STARTED_LOADING, url);
    return true;
}

void UnknownScheme(s3eWebViewCEFView* v, const std::string& url, const std::string& page) {
    if (StartsWith(url, "s3e://") && TrustedPage(page)) Raise(v, S3E_WEBVIEW_FROM_JAVASCRIPT, url);
}

void LoadStarted(s3eWebViewCEFView* v, const std::string& frameUrl) {
    v->page = frameUrl;
    Raise(v, S3E_WEBVIEW_STARTED_LOADING, frameUrl);
}

void LoadEnded(s3eWebViewCEFView* v, const std::string& frameUrl) {
    v->loaded = true;
    Raise(v, S3E_WEBVIEW_FINISHED_LOADING, frameUrl);
}

void LoadFailed(s3eWebViewCEFView* v, const std::string& url) { Raise(v, S3E_WEBVIEW_FAILED_LOADING, url); }

void BeforeClose(s3eWebViewCEFView* v, bool ownWindowClosed) {
    v->closing = true;
    v->browser = nullptr;
    // The view is gone after this, so nothing below may touch it. An unreleased view stays,
    // without a browser, until its owner destroys it.
    if (v->released) return Free(v);
    // The close notice carries no data.
    if (ownWindowClosed && v->ownWindow && !v->inspector)
        s3eMedia::Enqueue(S3E_DEVICE_WEBVIEW, S3E_WEBVIEW_CLOSED, nullptr, 0, v);
}

// May run off the main thread, so it just queues under the lock; ProcessLists does the work on the
// main thread. Other function names are ignored.
void ScriptCall(s3eWebViewCEFView* v, const std::string& function, const std::string& text,
                const std::string& page) {
    if (v->inspector || !TrustedPage(page)) return;
    std::lock_guard<std::recursive_mutex> hold(g_manager.lock);
    if (function == "exec")
        g_manager.scripts.push_back({v, text});
    else if (function == "dev_tools_show")
        g_manager.inspectorShow.push_back(v);
    else if (function == "dev_tools_close")
        g_manager.inspectorClose.push_back(v);
}

}  // namespace s3eWebViewRuntimeEvents

// ---- interface ---------------------------------------------------------------

s3eResult s3eWebViewInit() {
    if (g_webViewsStarted) return S3E_RESULT_SUCCESS;
    g_runtime = g_testFactory ? g_testFactory() : s3eWebViewLoadRuntime();
    if (!g_runtime) return S3E_RESULT_ERROR;
    // Remote debugging only when a debug setting names a port.
    g_debugPort = 0;
    s3eMedia::ConfigGetInt("WebView", "InspectElementPort", g_debugPort);
    s3eWebViewRuntimeSettings rs;
    rs.remoteDebuggingPort = g_debugPort;
    if (!g_runtime->Initialise(rs)) {
        g_runtime.reset();
        return S3E_RESULT_ERROR;
    }
    // Must be set before the timer is booked, because PumpTimer stops when it finds this false.
    g_webViewsStarted = true;
    g_shuttingDown = false;
    s3eTimerSetTimer(16, PumpTimer, nullptr);
    return S3E_RESULT_SUCCESS;
}

void s3eWebViewTerminate() {
    g_shuttingDown = true;
    if (g_runtime) {
        for (auto* v : g_manager.views)
            if (!v->closing) Destroy(v);
        // Gives the browsers a chance to report their closing, which frees the released views,
        // before the runtime shuts down.
        g_runtime->DoWork();
        g_runtime->Shutdown();
        g_runtime.reset();
    }
    {
        std::lock_guard<std::recursive_mutex> hold(g_manager.lock);
        g_manager.inspectorShow.clear();
        g_manager.inspectorClose.clear();
        g_manager.scripts.clear();
        // Frees the views still left. The runtime is already gone here, so it cannot report on a
        // deleted view.
        for (auto* v : g_manager.views) {
            s3eMedia::UnRegisterDevice(S3E_DEVICE_WEBVIEW, v);
            delete v;
        }
        g_manager.views.clear();
    }
    g_webViewsStarted = false;
}

s3eWebView* s3eWebViewCreate(bool transparent) {
    // A failed start still yields a view, and the next Create tries to start again. The exit
    // handler is registered once, even if the views are stopped and restarted.
    if (!g_webViewsStarted && s3eWebViewInit() == S3E_RESULT_SUCCESS) {
        static bool registered = false;
        if (!registered) std::atexit(s3eWebViewTerminate);
        registered = true;
    }
    auto* v = new s3eWebViewCEFView;
    v->transparent = transparent;
    std::lock_guard<std::recursive_mutex> hold(g_manager.lock);
    g_manager.views.insert(v);
    return v;
}

s3eResult s3eWebViewShow(s3eWebView* v, int x, int y, int width, int height, uint32_t flags) {
    if (!v || x < 0 || y < 0 || width < 0 || height < 0) return S3E_RESULT_ERROR;
    v->rect = {x, y, width, height};
    // The window kind is fixed when the browser is made; the flag is ignored on later calls.
    if (!v->created) v->ownWindow = (flags & S3E_WEBVIEW_FLAG_OWN_WINDOW) != 0;
    if (!g_webViewsStarted || !g_runtime || v->closing) return S3E_RESULT_ERROR;
    return Create(v) ? S3E_RESULT_SUCCESS : S3E_RESULT_ERROR;
}

s3eResult s3eWebViewHide(s3eWebView* v) {
    if (!v || !v->browser || v->closing || !g_runtime) return S3E_RESULT_ERROR;
    g_runtime->Hide(v->browser);
    v->hidden = true;
    if (v->inspectorView && v->inspectorView->browser) g_runtime->Hide(v->inspectorView->browser);
    return S3E_RESULT_SUCCESS;
}

// Never brings back a hidden view: it passes false for show. Before the browser exists, the latest
// rectangle waits for BrowserCreated.
s3eResult s3eWebViewResize(s3eWebView* v, int x, int y, int width, int height) {
    if (!v || x < 0 || y < 0 || width < 0 || height < 0) return S3E_RESULT_ERROR;
    v->rect = {x, y, width, height};
    if (v->browser && g_runtime)
        g_runtime->Place(v->browser, v->rect, false);
    else
        v->placementPending = true;
    return S3E_RESULT_SUCCESS;
}

s3eResult s3eWebViewNavigate(s3eWebView* v, const char* url) {
    if (!v || !url) return S3E_RESULT_ERROR;
    std::string address = url;
    // The browser does not know the game's drives, so these become real paths, and a missing file
    // fails here instead of in the page.
    if (StartsWith(address, "rom://") || StartsWith(address, "ram://")) {
        char native[1024];
        if (!s3eFileCheckExists(url)) return S3E_RESULT_ERROR;
        if (!s3eFileGetFileString(url, S3E_FILE_REAL_PATH, native, sizeof native)) return S3E_RESULT_ERROR;
        address = native;
    }
    // The longest address accepted is 1023 characters, for drive files and web addresses alike.
    if (address.size() >= 1024) return S3E_RESULT_ERROR;
    v->pendingUrl = address;
    if (v->browser && g_runtime)
        g_runtime->Load(v->browser, address);
    else
        v->navigationPending = true;
    return S3E_RESULT_SUCCESS;
}

s3eResult s3eWebViewRegister(int32_t callbackId, s3eWebViewCallbackFn fn, void* userData, s3eWebView* view) {
    return s3eMedia::Register(S3E_DEVICE_WEBVIEW, S3E_WEBVIEW_CALLBACK_MAX, callbackId, (void*)fn, userData, view);
}

s3eResult s3eWebViewUnRegister(int32_t callbackId, s3eWebViewCallbackFn fn, s3eWebView* view) {
    return s3eMedia::UnRegister(S3E_DEVICE_WEBVIEW, S3E_WEBVIEW_CALLBACK_MAX, callbackId, (void*)fn, view);
}

s3eResult s3eWebViewDestroy(s3eWebView* v) {
    {
        std::lock_guard<std::recursive_mutex> hold(g_manager.lock);
        // The set is checked before the view is read, so a second Destroy on a freed view returns
        // an error without touching its memory.
        if (!v || !g_manager.views.count(v) || v->released) return S3E_RESULT_ERROR;
        v->released = true;
    }
    // A browser made or on its way is closed first; the view goes with it.
    if (g_runtime && (v->browser || (v->created && !v->closing))) {
        if (v->browser) Destroy(v);
        else v->closing = true;
        return S3E_RESULT_SUCCESS;
    }
    CloseInspector(v);
    Free(v);
    return S3E_RESULT_SUCCESS;
}

// Includes released views that still wait for BeforeClose, so the count may drop only after a
// pump.
size_t s3eWebViewCountForTest() {
    std::lock_guard<std::recursive_mutex> hold(g_manager.lock);
    return g_manager.views.size();
}

// Stopping a load is not supported; the call returns an error for any view.
s3eResult s3eWebViewStop(s3eWebView*) { return S3E_RESULT_ERROR; }
