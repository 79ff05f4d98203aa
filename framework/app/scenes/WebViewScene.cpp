/*
 * Lays a platform web view over the scene, below a strip that holds the scene's own close button.
 * Build must run before OpenURL, which returns at once without a root. OpenURL shows the page tiny
 * and leaves its full size to the next Update. The close button and the back key merely set a
 * flag, and Update then does the hiding. Failed loads and messages from the page arrive through
 * static callbacks registered for both views.
 */
#include "framework/app/scenes/WebViewScene.h"

#include <cmath>

#include "engine/app/app/BaseGame.h"
#include "engine/app/resources/ResourceManager.h"
#include "engine/app/screen/VirtualScreen.h"
#include "platform/s3eOSExec.h"
#include "platform/s3eSurface.h"
#include "platform/s3eWebView.h"

namespace Duv {

namespace {

constexpr char kWebViewGroup[] = "webview";
constexpr char kCloseImage[] = "common/close_default.png";

// Shared by all scenes of this class; while it is null, OnLink uses s3eOSExecExecute.
WebViewScene::LinkOpener g_linkOpener = nullptr;

// A design point in window pixels (unchanged without a virtual screen).
void ToScreen(float x, float y, int& outX, int& outY)
{
    Vesk::BaseGame* game = Vesk::GetGame();
    if (Vesk::VirtualScreen* screen = game ? game->GetVirtualScreen() : nullptr) {
        const Vesk::ScreenPoint p = screen->DesignToDevice(x, y);
        x = p.x;
        y = p.y;
    }
    outX = int(std::lround(x));
    outY = int(std::lround(y));
}

void DesignSize(float& width, float& height)
{
    // Without a game or a virtual screen the layout assumes 2048 x 1536, and ToScreen then passes
    // those units through as pixels.
    width = 2048;
    height = 1536;
    Vesk::BaseGame* game = Vesk::GetGame();
    if (Vesk::VirtualScreen* screen = game ? game->GetVirtualScreen() : nullptr) {
        width = float(screen->GetDesignWidth());
        height = float(screen->GetDesignHeight());
    }
}

}  // namespace

WebViewScene::WebViewScene()
{
    m_viewA = s3eWebViewCreate(true);
    m_viewB = s3eWebViewCreate(true);
    m_width = s3eSurfaceGetInt(S3E_SURFACE_DEVICE_WIDTH);
    m_height = s3eSurfaceGetInt(S3E_SURFACE_DEVICE_HEIGHT);
    for (s3eWebViewCEFView* view : {m_viewA, m_viewB})
        if (view) s3eWebViewRegister(S3E_WEBVIEW_FAILED_LOADING, &OnLoadError, this, view);
    if (!m_linkHandlers) {
        for (s3eWebViewCEFView* view : {m_viewA, m_viewB})
            if (view) s3eWebViewRegister(S3E_WEBVIEW_FROM_JAVASCRIPT, &OnLink, this, view);
        m_linkHandlers = true;
    }
}

WebViewScene::~WebViewScene()
{
    // The callbacks were registered with this scene as their user data, so they are taken off
    // before the views and the scene go away.
    for (s3eWebViewCEFView* view : {m_viewA, m_viewB}) {
        if (!view) continue;
        s3eWebViewUnRegister(S3E_WEBVIEW_FAILED_LOADING, &OnLoadError, view);
        if (m_linkHandlers) s3eWebViewUnRegister(S3E_WEBVIEW_FROM_JAVASCRIPT, &OnLink, view);
        s3eWebViewHide(view);
        s3eWebViewDestroy(view);
    }
}

void WebViewScene::Build()
{
    // The group is set before the base class builds, so resources requested during the build can
    // fall under it; OnRemoved releases the group again.
    if (Vesk::ResourceManager* resources = Vesk::GetResourceManager()) resources->SetCurrentGroup(kWebViewGroup);
    Scene::Build();
}

void WebViewScene::OpenURL(const char* url)
{
    if (!m_root) return;
    m_root->SetKind(kBackgroundColor);
    m_root->SetAreaColor({0, 0, 0, 255});
    m_root->SetVisible(true);
    m_closeRequested = false;

    float designWidth = 0, designHeight = 0;
    DesignSize(designWidth, designHeight);
    // Made once and reused, so a second OpenURL moves and shows the same button.
    if (!m_closeButton) {
        m_closeButton = new Area(kCloseImage, kBackgroundImage);
        m_closeButton->SetExtensionMargins(20, 20, 20, 20);
    }
    m_root->AddChild(m_closeButton);
    m_closeButton->SetPosition(designWidth - 1.05f * m_buttonWidth, 0);
    m_closeButton->SetSize(m_buttonWidth, m_buttonHeight);
    m_closeButton->SetExtensionMargins(30, 30, 30, 30);
    m_closeButton->SetVisible(true);

    int right = 0, bottom = 0;
    // The page starts 5 units below the button. With the 100 unit button and no virtual screen its
    // corner is (0, 105) and its size becomes 2048 x 1431.
    ToScreen(0, m_buttonHeight + 5, m_x, m_y);
    ToScreen(designWidth, designHeight, right, bottom);
    m_pendingWidth = right - m_x;
    m_pendingHeight = bottom - m_y;
    if (url) s3eWebViewNavigate(m_viewA, url);
    // A platform that cannot show pages at all gets the offline page too.
    if (s3eWebViewShow(m_viewA, m_x, m_y, 1, 1, 0) != S3E_RESULT_SUCCESS) OnLoadError(m_viewA, nullptr, this);
    m_resizePending = true;
    SetGestures(true);
}

void WebViewScene::SetGestures(bool accept)
{
    for (Component* c : {static_cast<Component*>(m_root.Get()), static_cast<Component*>(m_closeButton.Get())}) {
        if (!c) continue;
        c->SetTapIgnored(!accept);
        c->SetDragIgnored(!accept);
        c->SetSwipeIgnored(!accept);
    }
}

bool WebViewScene::Update(float dtMs)
{
    Scene::Update(dtMs);
    // A close goes before a pending resize, which then waits for the following update.
    if (m_closeRequested) {
        CloseWebView();
        s3eWebViewHide(m_viewB);
        s3eWebViewResize(m_viewB, 0, 0, 1, 1);
        m_closeRequested = false;
    } else if (m_resizePending) {
        s3eWebViewResize(m_viewA, m_x, m_y, m_pendingWidth, m_pendingHeight);
        m_width = m_pendingWidth;
        m_height = m_pendingHeight;
        m_resizePending = false;
    }
    return true;
}

void WebViewScene::CloseWebView()
{
    // Hides the page but keeps the view, so a later OpenURL can show it again. The root stops
    // taking gestures too, otherwise it would go on swallowing input in OnEvent.
    s3eWebViewHide(m_viewA);
    if (m_root) {
        m_root->SetKind(kBackgroundNone);
        m_root->SetVisible(false);
    }
    if (m_closeButton) m_closeButton->SetVisible(false);
    SetGestures(false);
}

bool WebViewScene::OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event)
{
    if (m_closeButton && sender == static_cast<Component*>(m_closeButton.Get())) {
        m_closeRequested = true;
        return true;
    }
    // Nothing reaches the scenes beneath the page.
    if (m_root && sender == static_cast<Component*>(m_root.Get())) return true;
    return Scene::OnEvent(sender, event);
}

bool WebViewScene::OnBackPressed()
{
    if (m_closeRequested) return false;
    m_closeRequested = true;
    return true;
}

void WebViewScene::OnRemoved()
{
    Scene::OnRemoved();
    if (Vesk::ResourceManager* resources = Vesk::GetResourceManager()) {
        // The default group becomes current again so that later loads do not land in the released
        // one.
        resources->ReleaseGroup(kWebViewGroup);
        resources->SetCurrentGroup(Vesk::kDefaultResourceGroup);
    }
}

int32_t WebViewScene::OnLoadError(s3eWebViewCEFView* view, void*, void*)
{
    // Navigates the view that failed, which may be either of the two. OpenURL also calls this
    // directly when the view cannot be shown.
    s3eWebViewNavigate(view, kOfflinePage);
    return 0;
}

std::string WebViewScene::LinkTarget(const char* url)
{
    // A null address becomes an empty string, fails the https test below and so gives an empty
    // result.
    std::string target = url ? url : "";
    const size_t at = target.find("s3e://");
    if (at != std::string::npos) target.replace(at, 6, "https://");
    // Only a web address goes to the shell helper: anything else it would
    // start as a program.
    if (target.rfind("https://", 0) != 0 || target.size() == 8) return {};
    // Read as unsigned, bytes from 0x80 up count as large values. As signed characters they would
    // be negative and UTF-8 text would be rejected as blanks.
    for (unsigned char c : target)
        if (c <= ' ' || c == 0x7F) return {};
    return target;
}

void WebViewScene::SetLinkOpener(LinkOpener opener) { g_linkOpener = opener; }

int32_t WebViewScene::OnLink(s3eWebViewCEFView*, void* data, void*)
{
    const std::string target = LinkTarget(static_cast<const char*>(data));
    if (!target.empty()) (g_linkOpener ? g_linkOpener : &s3eOSExecExecute)(target.c_str(), false);
    return 0;
}

}  // namespace Duv
