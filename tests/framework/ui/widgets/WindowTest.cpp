// Windows and dialogs: showing and closing with the fade, closing by a tap
// outside the content, removal at the end of the fade, the answers of
// confirm dialogs, geometry of dimmed and centred windows, and the window
// scene leaving the stack.
#include "engine/app/app/BaseGame.h"
#include "engine/app/input/GestureRouter.h"
#include "framework/ui/widgets/UIWindow.h"
#include "framework/app/scenes/UIWindowScene.h"
#include "tests/framework/ui/widgets/WidgetTestSupport.h"

namespace {

using Duv::UIConfirmDialog;
using Duv::UIWindow;
using Vesk::RefPtr;

// Reads the closing-by-tap flag while the close event is sent.
struct CloseWatch : Duv::UIListener {
    // Holds one entry per close event in the order sent, so a test can tell how each of several
    // closings came about.
    std::vector<bool> byTap;
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent*) override
    {
        // The cast holds only because the tests add this listener to windows alone; any other
        // sender would be read as the wrong type.
        byTap.push_back(static_cast<UIWindow*>(sender)->IsClosingByTap());
        return true;
    }
};

class WindowTest : public uitest::WidgetTest {
protected:
    // "w" centred in the root, 600 x 400 content.
    UIWindow* Make()
    {
        // The fixture's later checks rely on these numbers: in a 2048 x 1536 root the content
        // spans x 724 to 1324 and y 568 to 968.
        auto* w = Add(new UIWindow(20, 30, 40, 255));
        w->SetName("w");
        w->SetSize(600, 400);
        w->KeepCentered();
        events.Listen(*w, {Duv::kUIWindowCloseEvent});
        Frame();
        return w;
    }
};

TEST_F(WindowTest, ATapOutsideTheContentClosesAWindowThatAsksForIt)
{
    UIWindow* w = Make();
    w->SetDimBackground(0, 0, 0, 128, true);
    w->SetClosesOnTap(true);
    CloseWatch watch;
    w->AddListener(Duv::kUIWindowCloseEvent, &watch);
    Frame();
    // The point (1024, 768) is the middle of the centred content, while (50, 50) lies outside it
    // and still hits the window, because dimming stretches the window over the root.
    EXPECT_EQ(w->GetContentArea(), root->FindComponentAt(1024, 768, Vesk::kTapGestureEvent, 0))
        << "the content takes its own taps";
    EXPECT_EQ(w, root->FindComponentAt(50, 50, Vesk::kTapGestureEvent, 0));
    w->HandleGesture(uitest::TapAt(50, 50));
    EXPECT_EQ(std::vector<bool>{true}, watch.byTap);
    EXPECT_FALSE(w->IsClosingByTap()) << "only while the event is sent";
    EXPECT_FALSE(w->IsVisible());

    // The tap has hidden the window, so it must be shown again before a second closing can be
    // watched.
    w->Show(false);
    // With this flag the same middle point resolves to the window itself instead of its content
    // area.
    w->SetClosableByOutsideTap(true);
    Frame();
    EXPECT_EQ(w, root->FindComponentAt(1024, 768, Vesk::kTapGestureEvent, 0)) << "content taps reach the window";
    w->GetCloseButton()->Push();
    // The list still holds the tap from before; the button adds false, since pushing it closes the
    // window without counting as a tap.
    EXPECT_EQ((std::vector<bool>{true, false}), watch.byTap);
}

TEST_F(WindowTest, ShowAndCloseFadeAndARemovedWindowWaitsForTheFade)
{
    UIWindow* w = Make();
    w->SetRemoveOnClose(true);
    w->Close(true);
    // The close event is expected before any frame has run, so listeners hear of it at the start
    // of the fade, not at its end.
    EXPECT_EQ((std::vector<std::string>{"w: UIWindowCloseEvent"}), events.Take());
    std::vector<bool> inTree;
    // Steps of 100 ms pass the 250 ms fade in the third frame; the window is still in the tree
    // then and is gone after the fourth.
    for (int i = 0; i < 4; ++i) {
        Frame(100);
        inTree.push_back(w->GetParent() != nullptr);
    }
    EXPECT_EQ((std::vector<bool>{true, true, true, false}), inTree) << "in the tree until the 0.25 s fade ended";
    RefPtr<UIWindow> kept(w);

    UIWindow* other = Make();
    other->Close(false);
    other->Show(true);
    EXPECT_TRUE(other->IsShown());
    // 125 ms is half of the 250 ms fade, so alpha should be near 127; the wide bounds of 64 and
    // 192 leave room for rounding and easing.
    Frame(125);
    const uint8_t half = other->GetDisplayedColor().a;
    EXPECT_GT(half, 64);
    EXPECT_LT(half, 192) << "fading in";
    Frames(2, 125);
    EXPECT_EQ(255, other->GetDisplayedColor().a);
    other->SetRemoveOnClose(true);
    other->Close(false);
    // Even without a fade the removal is put off, so the caller of Close still finds the window
    // attached until a frame runs.
    EXPECT_NE(nullptr, other->GetParent());
    Frame();
    // Looks the window up by name instead of through the pointer, which may no longer be valid
    // once the tree has let go of it. The first "w" left earlier, so null proves that this one
    // went too.
    EXPECT_EQ(nullptr, root->FindChild("w")) << "without the fade it goes at the next frame";
}

TEST_F(WindowTest, ConfirmDialogsAnswerYesOrNo)
{
    auto* dialog = Add(new UIConfirmDialog(9, 9, 9, 255));
    dialog->SetName("d");
    events.Listen(*dialog, {Duv::kUIDialogSubmitEvent, Duv::kUIWindowCloseEvent});
    EXPECT_FALSE(dialog->GetCloseButton()->IsVisible());
    EXPECT_EQ(Vesk::String("Yes"), dialog->GetSubmitButton()->GetText());
    EXPECT_EQ(Vesk::String("No"), dialog->GetCancelButton()->GetText());
    EXPECT_EQ(Duv::kUIConfirmDialogTypeName, dialog->GetTypeName());
    EXPECT_TRUE(dialog->IsKindOf(Duv::kUIDialogTypeName));

    dialog->Show(false);
    dialog->GetCancelButton()->Push();
    EXPECT_FALSE(dialog->IsConfirmed());
    // "No" counts as an answer as well: submitted tells that a choice was made, confirmed which
    // one it was.
    EXPECT_TRUE(dialog->IsSubmitted());
    // The order matters to listeners: the dialog closes first and only then reports its answer.
    EXPECT_EQ((std::vector<std::string>{"d: UIWindowCloseEvent", "d: UIDialogSubmitEvent"}), events.Take());

    dialog->Show(false);
    dialog->GetSubmitButton()->Push();
    EXPECT_TRUE(dialog->IsConfirmed());
    EXPECT_EQ((std::vector<std::string>{"d: UIWindowCloseEvent", "d: UIDialogSubmitEvent"}), events.Take());
    dialog->Show(false);
    EXPECT_FALSE(dialog->IsConfirmed()) << "showing clears the answer";
}

TEST_F(WindowTest, GeometryOfDimmedCentredAndTextDialogs)
{
    UIWindow* w = Make();
    // (2048 - 600) / 2 = 724 across and (1536 - 400) / 2 = 568 down.
    EXPECT_EQ(724, w->GetX());
    EXPECT_EQ(568, w->GetY());
    EXPECT_EQ(300, w->GetContentArea()->GetX()) << "content placed by its centre";
    w->SetDimBackground(0, 0, 0, 100, false);
    EXPECT_EQ(0, w->GetX());
    EXPECT_EQ(2048, w->GetWidth());
    EXPECT_EQ(Duv::kBackgroundImage, w->GetKind());
    w->SetSize(400, 300);
    EXPECT_EQ(2048, w->GetWidth()) << "only the content changes size";
    EXPECT_EQ(400, w->GetContentArea()->GetWidth());
    // Once dimmed, the window stays at the root's origin and hands position as well as size on to
    // its content.
    w->SetPosition(10, 20);
    EXPECT_EQ(0, w->GetX());
    EXPECT_EQ(10, w->GetContentArea()->GetX());
    Duv::Area* child = uitest::Box(0, 0, 10, 10, {1, 1, 1, 255});
    w->AddChild(child);
    // Children added to the window land in the content area, so they move with it and not with the
    // dimmed background.
    EXPECT_EQ(w->GetContentArea(), child->GetParent());

    auto* text = Add(new Duv::UIConfirmDialogText("Leave the game?"));
    text->SetSize(800, 500);
    text->StyleButtons();
    EXPECT_EQ(20, text->GetTextArea()->GetX());
    // A margin of 20 on both sides leaves 800 - 2 * 20 = 760.
    EXPECT_EQ(760, text->GetTextArea()->GetWidth());
    EXPECT_EQ(360, text->GetTextArea()->GetHeight());
    EXPECT_EQ(580, text->GetSubmitButton()->GetX());
    EXPECT_EQ(380, text->GetCancelButton()->GetY());
    EXPECT_EQ((Duv::Color4{180, 180, 180, 255}), text->GetSubmitButton()->GetAreaColor());
    EXPECT_EQ((Duv::Color4{150, 150, 150, 255}), text->GetContentArea()->GetAreaColor());
    EXPECT_EQ(Duv::kUIConfirmDialogTypeName, text->GetTypeName());
}

TEST_F(WindowTest, TheWindowSceneLeavesTheStackWithItsWindow)
{
    RefPtr<UIWindow> w(new UIWindow(1, 2, 3, 255));
    w->SetName("w");
    RefPtr<Duv::UIWindowScene> scene(new Duv::UIWindowScene(w));
    // Pushing the scene is enough to show the window; the test never calls Show.
    game->PushScene(scene);
    ASSERT_EQ(1u, game->GetSceneCount());
    EXPECT_TRUE(w->IsShown());
    EXPECT_TRUE(scene->IsKindOf(Duv::kSceneTypeName));
    events.Listen(*w, {Duv::kUIWindowCloseEvent});
    w->Close(true);
    // The scene leaves the stack as soon as the window is closed, with no frame run, although a
    // fade was asked for.
    EXPECT_EQ(0u, game->GetSceneCount());

    RefPtr<UIWindow> other(new UIWindow);
    RefPtr<Duv::UIWindowScene> second(new Duv::UIWindowScene(other));
    game->PushScene(second);
    // Drops the first window's close event, so that the empty list at the end speaks for the
    // second window alone.
    events.Take();
    events.Listen(*other, {Duv::kUIWindowCloseEvent});
    EXPECT_TRUE(second->OnBackPressed());
    EXPECT_EQ(0u, game->GetSceneCount());
    EXPECT_TRUE(events.Take().empty()) << "the back key tells the window nothing";
}

}  // namespace
