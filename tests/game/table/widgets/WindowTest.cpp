// The framed window: its frame, the close button's place at every size and
// scale, the fit to the screen's height, the dimmer over the scene shown,
// and a click on the close button reaching the window's owner.
#include "game/table/scene/TableButtons.h"
#include "game/table/widgets/Window.h"
#include "tests/game/table/widgets/WidgetsFixture.h"

namespace {

using Vesk::RefPtr;
using Zov::Window;

// A scene that shows a window and logs what reaches it.
class OwnerScene : public shelltest::TestScene {
public:
    // Tells the senders apart by identity and logs the close button with the type of its gesture,
    // so a test sees that a tap arrived and not some other event. An event from any other sender
    // is not logged but still counts as handled.
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override
    {
        if (window && sender == static_cast<Duv::Component*>(window->GetCloseButton().Get()))
            taps.push_back(std::string("close ") + event->GetTypeName());
        else if (sender == static_cast<Duv::Component*>(window.Get()))
            taps.push_back("window");
        return true;
    }
    // Null until a test sets it, hence the check above; the dimmer test shows this scene without a
    // window.
    RefPtr<Window> window;
    std::vector<std::string> taps;
};

class WindowTest : public widgettest::WidgetsTest {};

// The button's position is three quarters of its size in from the right and top edges: 0.75 * 122
// = 91.5, so x is 1200 - 91.5 = 1108.5 and y is 91.5. At width 800 x becomes 708.5, and at scale
// 0.5 the inset halves to 45.75.
TEST_F(WindowTest, FrameAndCloseButtonGeometry)
{
    RefPtr<Window> window(new Window(1200, 320, true));
    EXPECT_EQ(Duv::kBackgroundNinePatch, window->GetKind());
    EXPECT_STREQ(Duv::kMultiAreaTypeName, window->GetTypeName());
    RefPtr<Duv::Area> close = window->GetCloseButton();
    ASSERT_TRUE(close);
    EXPECT_TRUE(window->HasChild(close));
    // A game button: its pressed look is the pushed frame.
    auto* button = dynamic_cast<Zov::Button*>(close.Get());
    ASSERT_TRUE(button);
    button->FlashPressed(Zov::Button::Normal, 400);
    EXPECT_EQ(Zov::Button::Pressed, button->GetVisualState());
    button->ShowNormal();
    EXPECT_EQ(122, close->GetWidth());
    EXPECT_EQ(122, close->GetHeight());
    EXPECT_FLOAT_EQ(1108.5f, close->GetX());
    EXPECT_FLOAT_EQ(91.5f, close->GetY());

    window->SetSize(800, 400);
    EXPECT_FLOAT_EQ(708.5f, close->GetX()) << "follows the right edge";
    window->SetCloseButtonScale(0.5f);
    EXPECT_FLOAT_EQ(800 - 0.75f * 0.5f * 122, close->GetX());
    EXPECT_FLOAT_EQ(0.25f * 0.5f * 122 + 0.5f * 0.5f * 122, close->GetY());

    // An ordinary child, to show that resizing the window moves its own button but does not
    // stretch what others put inside.
    RefPtr<Duv::Area> child(new Duv::Area);
    child->SetSize(100, 50);
    window->AddChild(child);
    window->SetSize(400, 200);
    EXPECT_EQ(100, child->GetWidth()) << "children keep their sizes";

    window->SetFrameVisible(false);
    EXPECT_EQ(Duv::kBackgroundNone, window->GetKind());
    // Read while the frame is hidden: hiding changes the background kind but keeps the texture, so
    // showing the frame again needs no new one.
    const Vesk::Texture* frame = window->GetTexture();
    window->SetFrameVisible(true);
    EXPECT_EQ(Duv::kBackgroundNinePatch, window->GetKind());
    EXPECT_EQ(frame, window->GetTexture());
}

// Both resizing and scaling touch the button's geometry, so each is run on a window that has none.
// The child count also rules out a button that was added but not reported.
TEST_F(WindowTest, AWindowWithoutCloseButtonNeverGetsOne)
{
    RefPtr<Window> window(new Window(false));
    for (float w : {100.0f, 1200.0f}) window->SetSize(w, 300);
    window->SetCloseButtonScale(2);
    EXPECT_FALSE(window->GetCloseButton());
    EXPECT_EQ(0u, window->GetChildCount());
}

TEST_F(WindowTest, FitToScreenKeepsWithinTheScreensHeight)
{
    UseDesignHeight(1152);
    game->SetDisplayScale(2.0f);  // UI scale 1
    // The limit is 0.95 * 1152 = 1094.4. A height of 1400 is scaled by 1094.4 / 1400, about 0.78,
    // and 1152 by 0.95, while 600 already fits and is not enlarged.
    struct Case {
        float height, scale;
    } cases[] = {{1400, 1094.4f / 1400}, {600, 1}, {1152, 0.95f}};
    for (const Case& c : cases) {
        RefPtr<Window> window(new Window(1000, c.height, false));
        window->FitToScreen();
        EXPECT_NEAR(c.scale, window->GetScaleX(), 1e-5) << c.height;
        EXPECT_NEAR(c.scale, window->GetScaleY(), 1e-5) << c.height;
    }
}

// The alpha is cut to a whole number: 0.5 * 255 = 127.5 gives 127, and 0.8 * 255 gives 204. Thirty
// frames of 33 ms are 990 ms, well past either fade.
TEST_F(WindowTest, TheDimmerFadesOverTheSceneShownAndIsReused)
{
    RefPtr<Window> window(new Window(600, 300, false));
    window->HideDimmer(0.4f);
    EXPECT_FALSE(window->GetDimmer()) << "nothing to hide";

    RefPtr<OwnerScene> scene = ShowScene(new OwnerScene);
    window->ShowDimmer(9, 0.5f, 0.4f);
    // A plain pointer that stays valid after the dimmer leaves the scene, because the window keeps
    // the dimmer for its next use.
    Duv::Area* dimmer = window->GetDimmer();
    ASSERT_TRUE(dimmer);
    EXPECT_EQ(scene->GetRoot(), dimmer->GetParent());
    EXPECT_EQ(scene->GetRoot()->GetChildren().back().Get(), dimmer);
    EXPECT_EQ(scene->GetRoot()->GetWidth(), dimmer->GetWidth());
    EXPECT_EQ(7, dimmer->GetOwnDrawLayer()) << "clamped";
    EXPECT_EQ(127, dimmer->GetColor().a);
    EXPECT_EQ(0, dimmer->GetDisplayedColor().a) << "fades in from nothing";
    Frames(30, 33);
    EXPECT_EQ(127, dimmer->GetDisplayedColor().a);

    window->HideDimmer(0.2f);
    Frames(30, 33);
    EXPECT_FALSE(dimmer->GetParent()) << "gone from the scene once faded";
    window->ShowDimmer(5, 0.8f, 0.4f);
    EXPECT_EQ(dimmer, window->GetDimmer());
    EXPECT_EQ(scene->GetRoot(), dimmer->GetParent());
    EXPECT_EQ(204, dimmer->GetColor().a);
}

TEST_F(WindowTest, AClickOnTheCloseButtonReachesTheOwner)
{
    RefPtr<OwnerScene> scene = ShowScene(new OwnerScene);
    scene->window = new Window(1200, 320, true);
    scene->window->SetPosition(400, 300);
    // The window's body must ask for taps itself; without this the second click would not be
    // logged as the window's.
    scene->window->AcceptGesture(Vesk::kTapGestureEvent);
    scene->GetRoot()->AddChild(scene->window);
    Frame(16);
    // The button's position inside the window, 1108.5 and 91.5, cut to whole numbers and moved by
    // the window's own 400 and 300. The second click lands well away from the button, and each
    // click must leave exactly one entry.
    Click(400 + 1108, 300 + 91);
    Click(400 + 300, 300 + 200);
    EXPECT_EQ((std::vector<std::string>{"close TapGestureEvent", "window"}), scene->taps);
}

}  // namespace
