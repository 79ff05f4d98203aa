#pragma once
// A web page of the game (the rulebook, the score page, the news) over the
// scene that opened it: a dark backdrop and a framed window with a close
// button. The game's own pages (files of "rom://" or "ram://", such as the
// rulebook) show in the window's web view; an https page opens in the system
// browser and the window says so, and pages get no bridge into the game. The close button, a tap on the backdrop or the back key hand
// control back to the opener and take the page off the scene stack; the
// kind of page seen goes to the analytics. Until a page in the web view has
// loaded, the window shows a turning loading sign in its place (the web view
// stays a pixel at its corner: its blank browser would cover the sign).
#include <functional>

#include "framework/app/scenes/WebViewScene.h"

namespace Zov {

class Label;
class Window;

inline constexpr char kWebTypeName[] = "Web";

class Web : public Duv::WebViewScene {
public:
    // Told of a closed page: its address and the news server's host.
    using CloseLogger = std::function<void(const Vesk::String& url, const Vesk::String& newsHost)>;

    // Full screen.
    explicit Web(Vesk::BaseScene* caller);
    // In a window at that rectangle (design units).
    Web(Vesk::BaseScene* caller, int x, int y, int width, int height);
    ~Web() override;

    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kWebTypeName || Duv::Scene::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kWebTypeName; }
    void Build() override;
    bool Update(float dtMs) override;
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override;
    bool OnBackPressed() override;

    void Open(const char* url);
    void Close();

    // Who hears of a closed page (the game's analytics).
    static void SetCloseLogger(CloseLogger logger);
    // How a page reaches the system browser; null restores the platform's
    // shell helper.
    static void SetBrowserOpener(LinkOpener opener);
    // The host name of the news server ("[web] NewsHost" of the game's
    // configuration by default).
    void SetNewsHost(const char* host) { m_newsHost = host ? host : ""; }

    Window* GetWindow() const { return m_window; }
    Duv::Area* GetBackdrop() const { return m_backdrop; }
    Label* GetMessage() const { return m_message; }
    const Vesk::String& GetUrl() const { return m_url; }
    // The page's rectangle in design units: the window's inner part.
    void GetPageRect(float& x, float& y, float& width, float& height) const;
    // Whether the last Open handed the page to the system browser.
    bool WasOpenedInBrowser() const { return m_openedInBrowser; }
    // Whether the last Open showed the page in the window's web view.
    bool IsShownInView() const { return m_shownInView; }
    // Whether the page in the web view is still loading behind the sign.
    bool IsLoading() const { return m_loading; }
    Duv::Area* GetLoadingSign() const { return m_loadingSign; }

private:
    // Loads the page into the web view at the page's rectangle; false when
    // the platform cannot show it.
    bool ShowPage();
    // The web view's page has loaded: it takes its full place, the sign goes.
    static int32_t OnPageLoaded(s3eWebViewCEFView* view, void* data, void* self);
    void ShowLoading(bool loading);

    Vesk::BaseScene* m_caller;
    Vesk::RefPtr<Window> m_window;
    Vesk::RefPtr<Duv::Area> m_backdrop;
    Vesk::RefPtr<Label> m_message;
    Vesk::RefPtr<Duv::Area> m_loadingSign;
    Vesk::String m_url;
    Vesk::String m_newsHost;
    bool m_fullScreen;
    int m_rectX = 0, m_rectY = 0, m_rectW = 0, m_rectH = 0;
    bool m_openedInBrowser = false;
    bool m_shownInView = false;
    bool m_loading = false;
    bool m_loadHandler = false;
    float m_loadingMs = 0;
    int m_pageX = 0, m_pageY = 0, m_pageW = 0, m_pageH = 0;  // window pixels
};

}  // namespace Zov
