/*
 * Ties two platform web views to the place of an area on the screen. Each view has a stored
 * address and a hidden flag, and these flags decide what a call does: navigation reaches the
 * platform only while the view is showing, and showing a hidden view loads its stored address. The
 * platform calls back with the area as user data, so the handlers live exactly as long as the
 * area.
 */
#include "framework/ui/web/WebViewArea.h"

#include <cmath>

#include "engine/app/app/BaseGame.h"
#include "engine/app/screen/VirtualScreen.h"
#include "platform/s3eWebView.h"

namespace Duv {

ScreenRect ComponentScreenRect(Component& component)
{
    const Vec2f corner = component.LocalToWorld(0, 0);
    float x = corner.x, y = corner.y;
    float w = component.GetWidth() * component.GetWorldScaleX();
    float h = component.GetHeight() * component.GetWorldScaleY();
    Vesk::BaseGame* game = Vesk::GetGame();
    if (Vesk::VirtualScreen* screen = game ? game->GetVirtualScreen() : nullptr) {
        const Vesk::ScreenPoint point = screen->DesignToDevice(x, y);
        const Vesk::ScreenPoint size = screen->DesignToDevice(w, h, true);
        x = point.x, y = point.y, w = size.x, h = size.y;
    }
    // Position and size are rounded separately, so the far edge can be a pixel off: x 10.4 and
    // width 20.4 give 10 and 20, ending at 30 rather than 31.
    return {int(std::lround(x)), int(std::lround(y)), int(std::lround(w)), int(std::lround(h))};
}

WebViewArea::WebViewArea() : Area(kBackgroundNone)
{
    m_viewA = s3eWebViewCreate(true);
    m_viewB = s3eWebViewCreate(true);
    if (m_viewA && s3eWebViewRegister(S3E_WEBVIEW_FAILED_LOADING, &Ignore, this, m_viewA) == S3E_RESULT_SUCCESS)
        m_firstPageHandler =
            s3eWebViewRegister(S3E_WEBVIEW_FINISHED_LOADING, &OnFirstPage, this, m_viewA) == S3E_RESULT_SUCCESS;
    if (m_viewB) s3eWebViewRegister(S3E_WEBVIEW_FAILED_LOADING, &Ignore, this, m_viewB);
}

WebViewArea::~WebViewArea()
{
    // The handlers carry this pointer and must be gone before the area is.
    if (m_viewA) {
        s3eWebViewUnRegister(S3E_WEBVIEW_FAILED_LOADING, &Ignore, m_viewA);
        if (m_firstPageHandler) s3eWebViewUnRegister(S3E_WEBVIEW_FINISHED_LOADING, &OnFirstPage, m_viewA);
        s3eWebViewDestroy(m_viewA);
    }
    if (m_viewB) {
        s3eWebViewUnRegister(S3E_WEBVIEW_FAILED_LOADING, &Ignore, m_viewB);
        s3eWebViewDestroy(m_viewB);
    }
}

int32_t WebViewArea::Ignore(s3eWebViewCEFView*, void*, void*) { return 0; }

int32_t WebViewArea::OnFirstPage(s3eWebViewCEFView*, void*, void* self)
{
    auto* area = static_cast<WebViewArea*>(self);
    // Stays registered until the destructor, so a later page of the first view also hides the
    // second if it is showing again.
    if (!area->m_hiddenB) {
        area->m_hiddenB = true;
        s3eWebViewHide(area->m_viewB);
    }
    return 0;
}

void WebViewArea::Navigate(s3eWebViewCEFView* view, std::string& stored, bool hidden, const char* url)
{
    stored = url ? url : "";
    // An empty or null address clears the stored one but leaves a showing view on its page.
    if (!hidden && !stored.empty()) s3eWebViewNavigate(view, stored.c_str());
}

void WebViewArea::NavigateA(const char* url) { Navigate(m_viewA, m_urlA, m_hiddenA, url); }

void WebViewArea::NavigateB(const char* url) { Navigate(m_viewB, m_urlB, m_hiddenB, url); }

void WebViewArea::Show(s3eWebViewCEFView* view, const std::string& url, bool& hidden)
{
    // A view already showing is neither reloaded nor moved. The rectangle is read only here, so
    // after the area moves the view must be hidden and shown again to follow.
    if (!hidden) return;
    hidden = false;
    if (!url.empty()) s3eWebViewNavigate(view, url.c_str());
    const ScreenRect r = GetScreenRect();
    s3eWebViewShow(view, r.x, r.y, r.width, r.height, 0);
}

void WebViewArea::ShowA() { Show(m_viewA, m_urlA, m_hiddenA); }

void WebViewArea::ShowB() { Show(m_viewB, m_urlB, m_hiddenB); }

void WebViewArea::ShowBoth()
{
    ShowA();
    ShowB();
}

void WebViewArea::HideBoth()
{
    // The pairs hold pointers to the flags, so the loop changes the members themselves.
    for (auto [view, hidden] : {std::pair{m_viewA, &m_hiddenA}, std::pair{m_viewB, &m_hiddenB}}) {
        if (*hidden) continue;
        *hidden = true;
        s3eWebViewHide(view);
    }
}

}  // namespace Duv
