/*
 * Shows one page at a time in a window over the calling scene, either in the embedded web view or
 * by passing an https address to the system browser. Build makes the widgets once, Open then
 * decides where the page goes and swaps activity with the caller, and Close swaps it back.
 * ShowPage, OnPageLoaded and ShowLoading share m_loading, which says whether a load event still
 * matters. The close logger and the browser opener are file-wide, so one setting serves every Web
 * object.
 */
#include "game/table/widgets/Web.h"

#include <string>

#include <cmath>
#include <numbers>

#include "engine/app/app/BaseGame.h"
#include "engine/app/screen/VirtualScreen.h"
#include "engine/core/Config.h"
#include "framework/app/game/Game.h"
#include "game/table/widgets/Label.h"
#include "game/table/widgets/Sounds.h"
#include "game/table/widgets/Window.h"
#include "platform/s3eOSExec.h"
#include "platform/s3eWebView.h"

namespace Zov {

namespace {

Web::CloseLogger g_closeLogger;
Duv::WebViewScene::LinkOpener g_browserOpener = nullptr;

// Each step of the lookup may be missing: without a game, a mapping config or a "web" mapping the
// host is an empty string, so constructing a Web does not depend on the configuration.
Vesk::String ConfiguredNewsHost()
{
    Vesk::BaseGame* game = Vesk::GetGame();
    Vesk::Config* config = game ? game->GetConfig() : nullptr;
    const Vesk::Config* web = config && config->IsMapping() && config->HasMapping("web") ? config->Get("web") : nullptr;
    return web ? web->GetString("NewsHost", "") : Vesk::String("");
}

// The game's own pages (the rulebook) are files of its drives.
bool IsLocalPage(const std::string& url) { return url.rfind("rom://", 0) == 0 || url.rfind("ram://", 0) == 0; }

// Rounds to the nearest whole pixel instead of cutting off, so 99.6 gives 100.
int Pixels(float v) { return int(std::lround(v)); }

constexpr char kLoadingSign[] = "common/connecting.png";
constexpr float kLoadingSignSize = 128;
constexpr float kLoadingTurnMs = 4000;  // one turn

}  // namespace

// The rectangle stays zero here, because the full size is known only once Build has a root to
// measure.
Web::Web(Vesk::BaseScene* caller) : m_caller(caller), m_newsHost(ConfiguredNewsHost()), m_fullScreen(true) {}

Web::Web(Vesk::BaseScene* caller, int x, int y, int width, int height)
    : m_caller(caller),
      m_newsHost(ConfiguredNewsHost()),
      m_fullScreen(false),
      m_rectX(x),
      m_rectY(y),
      m_rectW(width),
      m_rectH(height)
{
}

Web::~Web()
{
    // The registration holds a raw pointer to this object, so it must end before the object does.
    if (m_loadHandler) s3eWebViewUnRegister(S3E_WEBVIEW_FINISHED_LOADING, &OnPageLoaded, GetPageView());
    m_loadingSign.Reset();
    m_message.Reset();
    m_backdrop.Reset();
    m_window.Reset();
}

void Web::SetCloseLogger(CloseLogger logger) { g_closeLogger = std::move(logger); }

void Web::SetBrowserOpener(LinkOpener opener) { g_browserOpener = opener; }

void Web::Build()
{
    // The base class goes first: the code below measures the root and hangs its widgets on it.
    Duv::WebViewScene::Build();
    Duv::Area* root = GetRoot();

    m_backdrop = new Duv::Area(0, 0, 0, 128);
    m_backdrop->SetSize(root->GetWidth(), root->GetHeight());
    m_backdrop->AcceptGesture(Vesk::kTapGestureEvent);
    for (const char* blocked : {Vesk::kTouchEndGestureEvent, Vesk::kSwipeGestureEvent, Vesk::kDragGestureEvent})
        m_backdrop->BlockGesture(blocked);
    root->AddChild(m_backdrop);

    m_window = new Window(true);
    m_window->GetCloseButton()->SetExtensionMargins(50, 50, 50, 50);
    if (m_fullScreen) {
        m_rectX = m_rectY = 0;
        m_rectW = int(root->GetWidth());
        m_rectH = int(root->GetHeight());
    }
    // The window takes its place before GetPageRect is called below, since that method reads the
    // window's own position and size.
    m_window->SetPosition(float(m_rectX), float(m_rectY));
    m_window->SetSize(float(m_rectW), float(m_rectH));
    root->AddChild(m_window);
    m_window->AcceptGesture(Vesk::kSwipeGestureEvent);
    m_window->AcceptGesture(Vesk::kTapGestureEvent);
    const float s = UIScale();
    m_window->GetCloseButton()->SetScale(s, s);

    // What shows in place of the page.
    float x = 0, y = 0, w = 0, h = 0;
    GetPageRect(x, y, w, h);
    // Children are placed relative to the window, while GetPageRect answers in the root's units,
    // so the window's corner is subtracted. The label ends up at (50, 50) inside the window.
    m_message = new Label("", x - float(m_rectX), y - float(m_rectY), kStyleBasic, w, h);
    m_message->SetLineMode(2);
    m_message->SetSize(w, h);
    m_window->AddChild(m_message);

    // In the middle of the page's place while the page loads, over the
    // loading text (which the message shows in the middle).
    m_loadingSign = new Duv::Area(kLoadingSign, Duv::kBackgroundImage);
    m_loadingSign->SetName("pageLoading");
    m_loadingSign->SetSize(kLoadingSignSize, kLoadingSignSize);
    m_loadingSign->SetByCenter(true);
    // The sign is placed by its centre, 0.85 * 128 = 108.8 units above the middle. Its lower edge
    // is then 44.8 units above the middle, which leaves room for the loading text.
    m_loadingSign->SetPosition(x - float(m_rectX) + w / 2, y - float(m_rectY) + h / 2 - kLoadingSignSize * 0.85f);
    m_loadingSign->SetTapIgnored(true);
    m_loadingSign->SetVisible(false);
    m_window->AddChild(m_loadingSign);
}

bool Web::Update(float dtMs)
{
    Duv::WebViewScene::Update(dtMs);
    if (m_loading && m_loadingSign) {
        // The time wraps at one full turn, so it stays small however long a load takes. At 1000 ms
        // of 4000 the angle is minus a quarter turn.
        m_loadingMs = std::fmod(m_loadingMs + dtMs, kLoadingTurnMs);
        m_loadingSign->SetRotation(-2.0f * std::numbers::pi_v<float> * m_loadingMs / kLoadingTurnMs);
    }
    return true;
}

// Each call restarts the sign from angle zero and replaces the message, so Open sets its own
// result text after this. The null checks let it run before Build.
void Web::ShowLoading(bool loading)
{
    m_loading = loading;
    m_loadingMs = 0;
    if (m_loadingSign) {
        m_loadingSign->SetRotation(0);
        m_loadingSign->SetVisible(loading);
    }
    if (m_message) m_message->SetText(loading ? CommonText("loading_scene_text").CStr() : "");
}

void Web::GetPageRect(float& x, float& y, float& width, float& height) const
{
    const float wx = m_window ? m_window->GetX() : float(m_rectX);
    const float wy = m_window ? m_window->GetY() : float(m_rectY);
    const float ww = m_window ? m_window->GetWidth() : float(m_rectW);
    const float wh = m_window ? m_window->GetHeight() : float(m_rectH);
    // The margins are 50 on the left, top and bottom and 150 on the right, the side of the close
    // button. A window of 1000 by 800 at (100, 60) gives a page of 800 by 700 at (150, 110).
    x = wx + 50;
    y = wy + 50;
    width = ww - 200;
    height = wh - 100;
}

void Web::Open(const char* url)
{
    m_url = url ? url : "";
    // Before Build there is nothing to show: the address is kept and the caller stays active.
    if (!GetRoot() || !m_window) return;
    m_openedInBrowser = false;
    ShowLoading(false);
    // A local page that the web view cannot show falls through to the branch below, where it ends
    // with the "not opened" message.
    m_shownInView = IsLocalPage(m_url.CStr()) && ShowPage();
    if (!m_shownInView) {
        // Only an https address reaches the system browser: anything else it
        // would start as a program.
        const std::string target = LinkTarget(m_url.CStr());
        // The opener reports success with 0. An empty target skips the call and counts as not
        // opened.
        m_openedInBrowser =
            !target.empty() && (g_browserOpener ? g_browserOpener : &s3eOSExecExecute)(target.c_str(), false) == 0;
    }
    // A page in the view keeps the text ShowPage has set, either the loading text or none.
    if (m_message && !m_shownInView)
        m_message->SetText(CommonText(m_openedInBrowser ? "web_page_opened" : "web_page_not_opened").CStr());
    m_window->AddChild(m_window->GetCloseButton());
    GetRoot()->SetVisible(true);
    m_window->SetVisible(true);
    m_backdrop->SetVisible(true);
    if (m_caller) m_caller->Deactivate();
    Activate();
}

bool Web::ShowPage()
{
    s3eWebViewCEFView* view = GetPageView();
    if (!view) return false;
    float x = 0, y = 0, w = 0, h = 0;
    GetPageRect(x, y, w, h);
    Vesk::BaseGame* game = Vesk::GetGame();
    if (Vesk::VirtualScreen* screen = game ? game->GetVirtualScreen() : nullptr) {
        // The layout is in design units but the web view is placed in window pixels. The corner
        // and the size are converted by separate calls.
        const Vesk::ScreenPoint corner = screen->DesignToDevice(x, y);
        const Vesk::ScreenPoint size = screen->DesignToDevice(w, h, true);
        x = corner.x, y = corner.y, w = size.x, h = size.y;
    }
    if (s3eWebViewNavigate(view, m_url.CStr()) != S3E_RESULT_SUCCESS) return false;
    // Registered once and kept for later pages. If it fails, m_loadHandler stays false and the
    // next ShowPage tries again.
    if (!m_loadHandler)
        m_loadHandler = s3eWebViewRegister(S3E_WEBVIEW_FINISHED_LOADING, &OnPageLoaded, this, view) == S3E_RESULT_SUCCESS;
    // Kept for OnPageLoaded, which gives the view its full size later without converting again.
    m_pageX = Pixels(x), m_pageY = Pixels(y), m_pageW = Pixels(w), m_pageH = Pixels(h);
    // Without word of the load, the page takes its place at once.
    const bool waits = m_loadHandler;
    if (s3eWebViewShow(view, m_pageX, m_pageY, waits ? 1 : m_pageW, waits ? 1 : m_pageH, 0) != S3E_RESULT_SUCCESS)
        return false;
    ShowLoading(waits);
    return true;
}

int32_t Web::OnPageLoaded(s3eWebViewCEFView* view, void*, void* self)
{
    auto* web = static_cast<Web*>(self);
    // Only the first load event after ShowPage counts. Once Close or an earlier event has cleared
    // m_loading, a late one must not enlarge the view again.
    if (!web || !web->m_loading || view != web->GetPageView()) return 0;
    web->ShowLoading(false);
    s3eWebViewResize(view, web->m_pageX, web->m_pageY, web->m_pageW, web->m_pageH);
    return 0;
}

void Web::Close()
{
    // A page that loads after this stays hidden.
    ShowLoading(false);
    if (m_backdrop) m_backdrop->SetVisible(false);
    if (m_window) m_window->SetVisible(false);
    CloseWebView();
    Deactivate();
    // Mirrors Open: this scene is deactivated before the caller becomes active, so the two are not
    // active together.
    if (m_caller) m_caller->Activate();
    // Hidden and done: the page leaves the stack at the end of the frame,
    // so that the scenes beneath it see nothing over them.
    Vesk::BaseScene::Close();
    if (g_closeLogger) g_closeLogger(m_url, m_newsHost);
}

bool Web::OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event)
{
    const bool tap = event && event->GetTypeName() == Vesk::kTapGestureEvent;
    if (m_window && sender == static_cast<Duv::Component*>(m_window->GetCloseButton().Get()) && tap) {
        if (Sounds* sounds = Sounds::Get()) sounds->PlayButtonSound();
        Close();
        return true;
    }
    if (m_backdrop && sender == static_cast<Duv::Component*>(m_backdrop.Get()) && tap) {
        Close();
        return true;
    }
    // Other swipes are reported as handled. A tap on the window itself is not, and it leaves the
    // page open.
    return event && event->GetTypeName() == Vesk::kSwipeGestureEvent;
}

bool Web::OnBackPressed()
{
    // While the window is hidden the key is left unhandled.
    if (!m_window || !m_window->IsVisible()) return false;
    Close();
    return true;
}

}  // namespace Zov
