#pragma once
// The game's framed panel: the fancy frame as a nine-patch, optionally a
// close button in its top right corner and a dark dimmer over the whole
// scene that fades in behind it. A plain component: whoever shows it adds it
// to a tree, sizes it and compares taps with its close button.
#include "framework/ui/display/MultiArea.h"

namespace Zov {

inline constexpr char kWindowFrameImage[] = "common/frames/fancy_window.png";
inline constexpr char kWindowCloseImage[] = "common/close_frame.png";
inline constexpr char kWindowClosePressedImage[] = "common/close_frame_pushed.png";
inline constexpr float kWindowBorderLimit = 128;
inline constexpr float kWindowCloseSize = 122;

// The component at that scale, lowered so its height keeps within 95% of
// the screen's height.
void FitToScreen(Duv::Component& component, float scale);

class Window : public Duv::MultiArea {
public:
    Window(float width, float height, bool hasCloseButton);
    // The owner sizes it later.
    explicit Window(bool hasCloseButton);
    ~Window() override;

    void SetFrame(const char* imageName, float borderLimit);
    // The window alone is resized: its children keep their sizes.
    void SetSize(float width, float height) override;
    // Null without a close button.
    Vesk::RefPtr<Duv::Area> GetCloseButton() const { return m_closeButton; }
    bool HasCloseButton() const { return m_hasCloseButton; }
    void SetCloseButtonScale(float scale);
    // The game's UI scale, lowered so the window keeps within 95% of the
    // screen's height.
    void FitToScreen();
    void SetFrameVisible(bool visible);
    // A black area over the root of the scene now shown, fading to alpha
    // (0..1) on that draw layer; reused by every later call.
    void ShowDimmer(int32_t layer, float alpha, float duration);
    void HideDimmer(float duration);
    Duv::Area* GetDimmer() const { return m_dimmer; }

private:
    void PlaceCloseButton();

    Vesk::RefPtr<Duv::Area> m_closeButton;
    bool m_hasCloseButton;
    Vesk::RefPtr<Duv::Area> m_dimmer;
};

}  // namespace Zov
