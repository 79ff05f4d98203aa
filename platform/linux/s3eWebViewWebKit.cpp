// The web views' runtime over WebKitGTK. Each view's browser is a GTK popup
// window placed over the program's window at the view's rectangle (a
// top-level window for a view with a window of its own); the GTK main
// context is pumped from the program's loop (DoWork), so every signal
// arrives on the main thread. Every page gets an "s3e" object whose calls
// reach the program (which answers only its own pages); links of the
// program's own schemes are seen as navigations.
// Built as a module of its own (see s3eWebViewRuntimeHost): it reports to
// the program only through the host it is given.
#include <cstdlib>
#include <deque>
#include <memory>
#include <set>
#include <string>

#include "platform/linux/s3eWebViewRuntime.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace {

const s3eWebViewRuntimeHost* g_host = nullptr;

struct Browser {
    s3eWebViewCEFView* view = nullptr;
    GtkWidget* window = nullptr;
    WebKitWebView* web = nullptr;
    bool ownWindow = false;
    std::string page;
    WebKitUserContentManager* content = nullptr;
    // The key of the inspector's or the reload's combination that went down.
    guint pressedKey = 0;
};

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// A plain host path (what the drives give) becomes a file address.
std::string ToUri(const std::string& url)
{
    if (url.empty() || url[0] != '/') return url;
    gchar* uri = g_filename_to_uri(url.c_str(), nullptr, nullptr);
    std::string out = uri ? uri : url;
    g_free(uri);
    return out;
}

// Put into every page of the main frame before its own scripts run, so it
// is there again after each load.
// A call's first argument goes as its text; a call without one posts the
// name alone.
constexpr const char kScriptObject[] =
    "(function () {"
    "  var post = function (name, args) {"
    "    var message = [name];"
    "    if (args && args.length) message.push(String(args[0]));"
    "    window.webkit.messageHandlers.s3e.postMessage(message);"
    "  };"
    "  window.s3e = {"
    "    exec: function () { post('exec', arguments); },"
    "    dev_tools_show: function () { post('dev_tools_show'); },"
    "    dev_tools_close: function () { post('dev_tools_close'); }"
    "  };"
    "})();";

// The size a window of a view's own opens at.
constexpr int kOwnWindowWidth = 960;
constexpr int kOwnWindowHeight = 720;

// GDK key values of the keys the view handles itself.
constexpr guint kKeyF5 = 0xffc2;
constexpr guint kKeyEscape = 0xff1b;

#ifdef GDK_WINDOWING_X11
// The X window that has the keyboard focus, 0 when none or off X11.
Window FocusedWindow()
{
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display)) return 0;
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(GDK_DISPLAY_XDISPLAY(display), &focused, &revert);
    return focused;
}

// Gives the X window the keyboard. A window that is gone or not shown yet
// makes the server refuse, which is caught rather than ending the program.
void FocusWindow(Window window)
{
    GdkDisplay* display = gdk_display_get_default();
    if (!window || !display || !GDK_IS_X11_DISPLAY(display)) return;
    gdk_x11_display_error_trap_push(display);
    XSetInputFocus(GDK_DISPLAY_XDISPLAY(display), window, RevertToParent, CurrentTime);
    gdk_x11_display_error_trap_pop_ignored(display);
}

Window WindowOf(GtkWidget* widget)
{
    GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
    return window && GDK_IS_X11_WINDOW(window) ? GDK_WINDOW_XID(window) : 0;
}
#endif

bool KnownScheme(const std::string& url)
{
    for (const char* scheme : {"http:", "https:", "file:", "about:", "data:", "blob:"})
        if (StartsWith(url, scheme)) return true;
    return false;
}

class WebKitRuntime : public s3eWebViewRuntime {
public:
    ~WebKitRuntime() override { Shutdown(); }

    bool Initialise(const s3eWebViewRuntimeSettings& settings) override
    {
        // The inspector's server listens on the machine itself only, and
        // only when a port is set; it must be named before the first page.
        m_inspecting = settings.remoteDebuggingPort > 0;
        if (m_inspecting) {
            const std::string server = "127.0.0.1:" + std::to_string(settings.remoteDebuggingPort);
            setenv("WEBKIT_INSPECTOR_HTTP_SERVER", server.c_str(), 0);
        }
        // GTK must leave the program's locale (number formats) alone, and
        // the virtual displays of CI have no GPU buffers to share.
        // GTK starts once per process; a runtime made again finds it ready.
        static const bool ready = [] {
            gtk_disable_setlocale();
            setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
            setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
            return gtk_init_check(nullptr, nullptr);
        }();
        return ready;
    }

    bool CreateBrowser(s3eWebViewCEFView* view, const s3eWebViewBrowserSettings& settings, const std::string& url,
                       bool ownWindow, bool transparent, const s3eWebViewRect& rect) override
    {
        auto* b = new Browser;
        b->view = view;
        b->ownWindow = ownWindow;
        b->window = gtk_window_new(ownWindow ? GTK_WINDOW_TOPLEVEL : GTK_WINDOW_POPUP);
        gtk_window_set_decorated(GTK_WINDOW(b->window), ownWindow);
        if (ownWindow) gtk_window_set_default_size(GTK_WINDOW(b->window), kOwnWindowWidth, kOwnWindowHeight);
        WebKitSettings* s = webkit_settings_new();
        webkit_settings_set_allow_file_access_from_file_urls(s, settings.fileAccessFromFiles);
        webkit_settings_set_allow_universal_access_from_file_urls(s, settings.universalAccessFromFiles);
        webkit_settings_set_hardware_acceleration_policy(s, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
        webkit_settings_set_javascript_can_open_windows_automatically(s, FALSE);
        webkit_settings_set_disable_web_security(s, !settings.webSecurity);
        webkit_settings_set_enable_developer_extras(s, m_inspecting);
        WebKitUserContentManager* content = webkit_user_content_manager_new();
        WebKitUserScript* script = webkit_user_script_new(kScriptObject, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content, script);
        webkit_user_script_unref(script);
        g_signal_connect(content, "script-message-received::s3e", G_CALLBACK(&WebKitRuntime::OnScriptMessage), b);
        webkit_user_content_manager_register_script_message_handler(content, "s3e");
        b->web = WEBKIT_WEB_VIEW(
            g_object_new(WEBKIT_TYPE_WEB_VIEW, "settings", s, "user-content-manager", content, nullptr));
        b->content = content;
        g_object_unref(s);
        if (transparent) {
            const GdkRGBA clear = {0, 0, 0, 0};
            webkit_web_view_set_background_color(b->web, &clear);
        }
        g_signal_connect(b->web, "load-changed", G_CALLBACK(&WebKitRuntime::OnLoadChanged), b);
        g_signal_connect(b->web, "load-failed", G_CALLBACK(&WebKitRuntime::OnLoadFailed), b);
        g_signal_connect(b->web, "decide-policy", G_CALLBACK(&WebKitRuntime::OnDecidePolicy), b);
        g_signal_connect(b->web, "context-menu", G_CALLBACK(&WebKitRuntime::OnContextMenu), b);
        g_signal_connect(b->web, "key-press-event", G_CALLBACK(&WebKitRuntime::OnKey), b);
        g_signal_connect(b->web, "key-release-event", G_CALLBACK(&WebKitRuntime::OnKey), b);
        g_signal_connect(b->web, "button-press-event", G_CALLBACK(&WebKitRuntime::OnPressed), b);
        g_signal_connect(b->window, "delete-event", G_CALLBACK(&WebKitRuntime::OnWindowClosed), this);
        gtk_container_add(GTK_CONTAINER(b->window), GTK_WIDGET(b->web));
        m_browsers.insert(b);
        Place(b, rect, true);
        if (!url.empty()) Load(b, url);
        // Reported at the next pump, as a runtime that makes browsers apart does.
        m_created.push_back(b);
        return true;
    }

    void Load(void* browser, const std::string& url) override
    {
        auto* b = Find(browser);
        if (b) webkit_web_view_load_uri(b->web, ToUri(url).c_str());
    }

    void Place(void* browser, const s3eWebViewRect& rect, bool show) override
    {
        auto* b = Find(browser);
        if (!b) return;
        if (b->ownWindow) {
            // A window of its own is placed by the system, at its default
            // size unless the view was given one.
            if (rect.width > 0 && rect.height > 0) gtk_window_resize(GTK_WINDOW(b->window), rect.width, rect.height);
        } else {
            int x = rect.x, y = rect.y;
            int wx = 0, wy = 0;
            if (g_host->windowPosition(&wx, &wy)) {
                x += wx;
                y += wy;
            }
            gtk_window_move(GTK_WINDOW(b->window), x, y);
            gtk_widget_set_size_request(GTK_WIDGET(b->web), rect.width > 0 ? rect.width : 1,
                                        rect.height > 0 ? rect.height : 1);
            gtk_window_resize(GTK_WINDOW(b->window), rect.width > 0 ? rect.width : 1,
                              rect.height > 0 ? rect.height : 1);
        }
        if (!show) return;
        gtk_widget_show_all(b->window);
        // The shown page takes the keyboard.
        Focus(b);
    }

    void Hide(void* browser) override
    {
        auto* b = Find(browser);
        if (!b) return;
        const bool hadFocus = HasKeyboard(b);
        gtk_widget_hide(b->window);
        if (hadFocus) GiveKeyboardBack();
    }

    void CloseBrowser(void* browser) override
    {
        auto* b = Find(browser);
        if (!b) return;
        m_browsers.erase(b);
        for (auto it = m_created.begin(); it != m_created.end();)
            it = *it == b ? m_created.erase(it) : it + 1;
        // Off the screen at once; the view hears of it at the next pump, as
        // the caller may still be using it.
        m_closed.push_back({b->view, false});
        const bool hadFocus = HasKeyboard(b);
        gtk_widget_destroy(b->window);
        Forget(b);
        if (hadFocus) GiveKeyboardBack();
    }

    void DoWork() override
    {
        ReportClosed();
        while (!m_created.empty()) {
            Browser* b = m_created.front();
            m_created.pop_front();
            g_host->browserCreated(b->view, b);
        }
        // A bounded number of steps: a busy page never holds a frame up.
        for (int i = 0; i < 200 && g_main_context_iteration(nullptr, FALSE); ++i) {
        }
        // A window manager raises the program's window over the pages when
        // it is clicked: while the program is the one in front, its pages go
        // back on top now and then.
        if (++m_pumps % 10 == 0 && g_host->programHasFocus())
            for (Browser* b : m_browsers)
                if (!b->ownWindow && gtk_widget_get_visible(b->window))
                    if (GdkWindow* window = gtk_widget_get_window(b->window)) gdk_window_raise(window);
    }

    void Shutdown() override
    {
        while (!m_browsers.empty()) CloseBrowser(*m_browsers.begin());
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        ReportClosed();
    }

    bool ReadText(void* browser, std::string& text, int timeoutMs) override
    {
        auto* b = Find(browser);
        if (!b) return false;
        // The answer may come after the wait gave up: the result is shared
        // with the callback, which frees its share when it runs.
        struct Result {
            bool done = false;
            bool ok = false;
            std::string text;
        };
        auto result = std::make_shared<Result>();
        webkit_web_view_evaluate_javascript(
            b->web, "document.body ? document.body.innerText : ''", -1, nullptr, nullptr, nullptr,
            [](GObject* source, GAsyncResult* async, gpointer data) {
                std::unique_ptr<std::shared_ptr<Result>> share(static_cast<std::shared_ptr<Result>*>(data));
                Result& r = **share;
                r.done = true;
                JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), async, nullptr);
                if (!value) return;
                gchar* s = jsc_value_to_string(value);
                r.ok = s != nullptr;
                r.text = s ? s : "";
                g_free(s);
                g_object_unref(value);
            },
            new std::shared_ptr<Result>(result));
        const gint64 end = g_get_monotonic_time() + gint64(timeoutMs) * 1000;
        while (!result->done && g_get_monotonic_time() < end)
            if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
        if (!result->done) return false;
        text = result->text;
        return result->ok;
    }

private:
    struct Closed {
        s3eWebViewCEFView* view;
        bool ownWindowClosed;
    };

    void ReportClosed()
    {
        while (!m_closed.empty()) {
            const Closed c = m_closed.front();
            m_closed.pop_front();
            g_host->beforeClose(c.view, c.ownWindowClosed);
        }
    }

    static void Forget(Browser* b)
    {
        if (b->content) {
            g_signal_handlers_disconnect_by_data(b->content, b);
            g_object_unref(b->content);
        }
        delete b;
    }

    Browser* Find(void* browser) const
    {
        auto* b = static_cast<Browser*>(browser);
        return m_browsers.count(b) ? b : nullptr;
    }

    static void OnLoadChanged(WebKitWebView* web, WebKitLoadEvent event, gpointer data)
    {
        auto* b = static_cast<Browser*>(data);
        const char* uri = webkit_web_view_get_uri(web);
        const std::string address = uri ? uri : "";
        if (event == WEBKIT_LOAD_STARTED) {
            b->page = address;
            g_host->loadStarted(b->view, address);
        } else if (event == WEBKIT_LOAD_COMMITTED) {
            b->page = address;
        } else if (event == WEBKIT_LOAD_FINISHED) {
            g_host->loadEnded(b->view, address);
        }
    }

    static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data)
    {
        // A navigation the program cancelled is no failure.
        if (error && g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) return FALSE;
        if (error && g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE))
            return FALSE;
        auto* b = static_cast<Browser*>(data);
        g_host->loadFailed(b->view, uri ? uri : "");
        return FALSE;
    }

    static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer data)
    {
        auto* b = static_cast<Browser*>(data);
        if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
            return FALSE;
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        WebKitURIRequest* request = webkit_navigation_action_get_request(action);
        const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
        const std::string url = uri ? uri : "";
        if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
            // Pages open no windows of their own: what they ask for loads
            // in the view itself, through the same checks as a navigation.
            webkit_policy_decision_ignore(decision);
            if (!url.empty()) webkit_web_view_load_uri(b->web, url.c_str());
            return TRUE;
        }
        if (g_host->beforeNavigate(b->view, url, b->page)) {
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        if (!KnownScheme(url)) {
            g_host->unknownScheme(b->view, url, b->page);
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        return FALSE;
    }

    static bool HasKeyboard(Browser* b)
    {
#ifdef GDK_WINDOWING_X11
        return WindowOf(b->window) != 0 && FocusedWindow() == WindowOf(b->window);
#else
        return false;
#endif
    }

    // A page that goes away while it has the keyboard gives it to the program's window.
    static void GiveKeyboardBack()
    {
#ifdef GDK_WINDOWING_X11
        FocusWindow(g_host->programWindow());
#endif
    }

    // The page's window gets the keyboard and its view the focus within it.
    static void Focus(Browser* b)
    {
        gtk_widget_grab_focus(GTK_WIDGET(b->web));
        if (GdkWindow* window = gtk_widget_get_window(b->window)) gdk_window_show(window);
#ifdef GDK_WINDOWING_X11
        gdk_display_sync(gtk_widget_get_display(b->window));
        FocusWindow(WindowOf(b->window));
#endif
    }

    // A click on a page gives it the keyboard again.
    static gboolean OnPressed(GtkWidget*, GdkEventButton*, gpointer data)
    {
        Focus(static_cast<Browser*>(data));
        return FALSE;
    }

    static void OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data)
    {
        auto* b = static_cast<Browser*>(data);
        JSCValue* value = result ? webkit_javascript_result_get_js_value(result) : nullptr;
        if (!value || !jsc_value_is_array(value)) return;
        auto item = [value](guint index) {
            JSCValue* part = jsc_value_object_get_property_at_index(value, index);
            gchar* text = part && jsc_value_is_string(part) ? jsc_value_to_string(part) : nullptr;
            std::string out = text ? text : "";
            g_free(text);
            if (part) g_object_unref(part);
            return out;
        };
        const std::string function = item(0);
        if (function.empty()) return;
        // A call of "exec" without an argument does nothing.
        JSCValue* length = jsc_value_object_get_property(value, "length");
        const bool hasText = length && jsc_value_to_int32(length) > 1;
        if (length) g_object_unref(length);
        if (function == "exec" && !hasText) return;
        g_host->scriptCall(b->view, function, item(1), b->page);
    }

    // Control+Shift+I, J or C opens the view's inspector and F5 reloads the
    // page, both as the key comes up; the program hears of every key. The
    // browser's own inspector never sees the combination go down (it would
    // open a window of its own), and the key may come up after the
    // modifiers: the key that went down with them is remembered.
    static gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer data)
    {
        auto* b = static_cast<Browser*>(data);
        const bool down = event->type == GDK_KEY_PRESS;
        g_host->forwardKey(down, event->keyval == kKeyEscape);
        const guint key = gdk_keyval_to_lower(event->keyval);
        const GdkModifierType both = GdkModifierType(GDK_SHIFT_MASK | GDK_CONTROL_MASK);
        const bool inspectorKey = key == 'i' || key == 'j' || key == 'c';
        if (down) {
            if ((inspectorKey && (event->state & both) == both) || event->keyval == kKeyF5) {
                b->pressedKey = key;
                return TRUE;
            }
            return FALSE;
        }
        if (key != b->pressedKey) return FALSE;
        b->pressedKey = 0;
        if (inspectorKey)
            g_host->showInspector(b->view);
        else
            webkit_web_view_reload(b->web);
        return TRUE;
    }

    static gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer)
    {
        return TRUE;
    }

    static gboolean OnWindowClosed(GtkWidget* window, GdkEvent*, gpointer self)
    {
        auto* runtime = static_cast<WebKitRuntime*>(self);
        for (Browser* b : runtime->m_browsers)
            if (b->window == window) {
                runtime->m_closed.push_back({b->view, true});
                runtime->m_browsers.erase(b);
                Forget(b);
                return FALSE;  // GTK destroys the window
            }
        return FALSE;
    }

    std::set<Browser*> m_browsers;
    std::deque<Browser*> m_created;
    std::deque<Closed> m_closed;
    unsigned m_pumps = 0;
    bool m_inspecting = false;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) s3eWebViewRuntime* civ_webkit_make_runtime(
    const s3eWebViewRuntimeHost* host)
{
    g_host = host;
    return new WebKitRuntime;
}
