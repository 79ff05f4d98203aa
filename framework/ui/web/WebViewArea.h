#pragma once
// An area that shows two of the platform's web views at its own place on
// the screen. A view is shown only when asked and then loads the address it
// was last given; the first view's first page hides the second view.
#include <string>

#include "framework/ui/core/Area.h"

class s3eWebViewCEFView;

namespace Duv {

// A rectangle in window pixels.
struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The component's world rectangle in window pixels (its design units through
// the game's virtual screen; unchanged without one).
ScreenRect ComponentScreenRect(Component& component);

class WebViewArea : public Area {
public:
    WebViewArea();
    ~WebViewArea() override;

    // Stored; a view that is showing goes there at once.
    void NavigateA(const char* url);
    void NavigateB(const char* url);
    // A hidden view shows its stored address at the area's place.
    void ShowA();
    void ShowB();
    void ShowBoth();
    void HideBoth();
    ScreenRect GetScreenRect() { return ComponentScreenRect(*this); }

    bool IsAHidden() const { return m_hiddenA; }
    bool IsBHidden() const { return m_hiddenB; }
    const std::string& GetUrlA() const { return m_urlA; }
    const std::string& GetUrlB() const { return m_urlB; }
    s3eWebViewCEFView* GetViewA() const { return m_viewA; }
    s3eWebViewCEFView* GetViewB() const { return m_viewB; }

private:
    static int32_t OnFirstPage(s3eWebViewCEFView* view, void* data, void* self);
    static int32_t Ignore(s3eWebViewCEFView* view, void* data, void* self);
    void Navigate(s3eWebViewCEFView* view, std::string& stored, bool hidden, const char* url);
    void Show(s3eWebViewCEFView* view, const std::string& url, bool& hidden);

    s3eWebViewCEFView* m_viewA = nullptr;
    s3eWebViewCEFView* m_viewB = nullptr;
    std::string m_urlA, m_urlB;
    bool m_hiddenA = true, m_hiddenB = true;
    bool m_firstPageHandler = false;
};

}  // namespace Duv
