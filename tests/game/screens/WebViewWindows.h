#pragma once
// The windows of real web views on the virtual display: a page's popup window
// found at its place (and raised over what other programs on the shared
// display may have put there), and the colour the display shows at a point.
#ifdef CIV_WEBKIT
#include <chrono>
#include <unistd.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace screentest {

// A wait measured in time, not in tries: on a busy machine the browser's
// own processes paint a page seconds late.
class Deadline {
public:
    explicit Deadline(int seconds) : m_end(std::chrono::steady_clock::now() + std::chrono::seconds(seconds)) {}
    bool Open() const { return std::chrono::steady_clock::now() < m_end; }

private:
    std::chrono::steady_clock::time_point m_end;
};

// How long a shown page may take to appear on the display: half a second
// alone, far longer on two cores busy with other tests.
constexpr int kPaintSeconds = 180;

// The display, opened for one test.
struct XDisplay {
    XDisplay() : display(XOpenDisplay(nullptr)) {}
    ~XDisplay()
    {
        if (display) XCloseDisplay(display);
    }
    Display* display;
};

// Whether this test's process made the window (tests running side by side
// show their pages on one display, often at the same place).
inline bool MadeByThisProcess(Display* display, Window window)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    bool ours = false;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success &&
        data && format == 32 && items == 1)
        ours = *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(getpid());
    if (data) XFree(data);
    return ours;
}

// The shown top-level window of this process lying exactly at that rectangle
// of the display, raised; 0 when there is none.
inline Window RaiseWindowAt(Display* display, int x, int y, int width, int height)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable && a.x == x && a.y == y &&
            a.width == width && a.height == height && MadeByThisProcess(display, children[i]))
            found = children[i];
    }
    if (children) XFree(children);
    if (found) {
        XRaiseWindow(display, found);
        // Once a second the window is asked to draw itself again, as when
        // another window passes over it: a page whose drawing the toolkit
        // missed otherwise stays blank on a display nothing else touches.
        static std::chrono::steady_clock::time_point lastExpose;
        const auto now = std::chrono::steady_clock::now();
        if (now - lastExpose > std::chrono::seconds(1)) {
            XClearArea(display, found, 0, 0, 0, 0, True);
            lastExpose = now;
        }
    }
    XSync(display, False);
    return found;
}

// The colour the display shows at a point.
inline bool ScreenPixel(Display* display, int x, int y, unsigned& rgb)
{
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return false;
    rgb = unsigned(XGetPixel(image, 0, 0)) & 0xffffffu;
    XDestroyImage(image);
    return true;
}

}  // namespace screentest
#endif
