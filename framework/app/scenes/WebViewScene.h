#pragma once
// A full-screen scene that shows one web page under a close button on a
// black background. A page that cannot be loaded is replaced by the offline
// page "rom://no_connection.html", and so is a page the platform cannot
// show at all (no browser runtime). Links of the scheme "s3e://" open in
// the system browser as "https://" links.
#include <string>

#include "framework/app/scenes/Scene.h"

class s3eWebViewCEFView;

namespace Duv {

inline constexpr char kWebViewSceneTypeName[] = "WebViewScene";
inline constexpr char kOfflinePage[] = "rom://no_connection.html";

class WebViewScene : public Scene {
public:
    // How a link reaches the system browser (the platform's shell helper).
    using LinkOpener = int32_t (*)(const char* url, bool quit);

    WebViewScene();
    ~WebViewScene() override;

    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kWebViewSceneTypeName || Scene::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kWebViewSceneTypeName; }

    // Makes "webview" the current resource group first.
    void Build() override;
    bool Update(float dtMs) override;
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override;
    // False while a close is already asked for.
    bool OnBackPressed() override;
    void OnRemoved() override;

    // Shows the page; derived scenes call it after Build. The page is 1 x 1
    // pixel at its corner until the next update gives it its full size.
    void OpenURL(const char* url);
    void CloseWebView();

    // The address a link hands to the system browser: its first "s3e://"
    // made "https://"; empty unless the result is an https address without
    // blanks or control characters.
    static std::string LinkTarget(const char* url);
    // Null restores the platform's shell helper.
    static void SetLinkOpener(LinkOpener opener);

    Area* GetCloseButton() const { return m_closeButton; }
    bool IsCloseRequested() const { return m_closeRequested; }
    bool IsResizePending() const { return m_resizePending; }
    s3eWebViewCEFView* GetPageView() const { return m_viewA; }
    s3eWebViewCEFView* GetSecondView() const { return m_viewB; }
    int GetPageX() const { return m_x; }
    int GetPageY() const { return m_y; }
    int GetPageWidth() const { return m_width; }
    int GetPageHeight() const { return m_height; }

private:
    static int32_t OnLoadError(s3eWebViewCEFView* view, void* data, void* self);
    static int32_t OnLink(s3eWebViewCEFView* view, void* data, void* self);
    void SetGestures(bool accept);

    bool m_linkHandlers = false;
    s3eWebViewCEFView* m_viewA = nullptr;
    s3eWebViewCEFView* m_viewB = nullptr;
    int m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    int m_pendingWidth = 0, m_pendingHeight = 0;
    bool m_closeRequested = false;
    bool m_resizePending = false;
    Vesk::RefPtr<Area> m_closeButton;
    float m_buttonWidth = 100, m_buttonHeight = 100;
};

}  // namespace Duv
