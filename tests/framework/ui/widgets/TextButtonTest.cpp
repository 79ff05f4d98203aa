// The UI text button: its press state machine (cancel on move, release
// outside, release anywhere, sticky and latched), disabled clicks, its
// looks per state, Enter and hotkeys, and its description keys.
#include "engine/app/render/Texture.h"
#include "engine/app/resources/ResTexture.h"
#include "engine/core/Config.h"
#include "framework/ui/loader/ComponentsLoader.h"
#include "framework/ui/widgets/UITextButton.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/framework/ui/widgets/WidgetTestSupport.h"

namespace {

using Duv::Color4;
using Duv::UITextButton;
using Vesk::RefPtr;

// Log lines as EventLog writes them: the sender's name, then the event type. The "b" is the name
// Make gives its button, so an event from a widget with another name would not match.
const char* const kDetailed = "b: UIButtonDetailedEvent";
const char* const kClick = "b: UIButtonEvent";
const char* const kDisabledClick = "b: UIDisabledButtonEvent";

class TextButtonTest : public uitest::WidgetTest {
protected:
    // The three textures are registered before a test builds a button, so paths such as
    // btn/normal.png can be looked up by name. The map keeps the same pointers for comparing with
    // what a button shows.
    void SetUp() override
    {
        uitest::WidgetTest::SetUp();
        for (const char* name : {"btn/normal.png", "btn/pressed.png", "btn/disabled.png"}) images[name] = Image(name);
    }
    // The returned pointer owns nothing: the local reference ends with the method, so the map
    // relies on the registered resource to keep the texture alive.
    Vesk::Texture* Image(const char* name)
    {
        civtest::SolidImage pixels(8, 8, 0xFFFFFFFF);
        RefPtr<Vesk::Texture> texture(new Vesk::Texture(pixels.desc));
        resources.Add(Vesk::CreateResTexture(texture, name));
        return texture;
    }
    // A colour button "b" at (100, 100), 200 x 80, listened to.
    UITextButton* Make(Color4 colour = {50, 60, 70, 255})
    {
        auto* b = Add(new UITextButton("Go", colour.r, colour.g, colour.b, colour.a, UITextButton::kFitNone, nullptr));
        b->SetName("b");
        b->SetPosition(100, 100);
        b->SetSize(200, 80);
        events.Listen(*b, {Duv::kUIButtonEvent, Duv::kUIButtonDetailedEvent, Duv::kUIDisabledButtonEvent});
        Frame();
        return b;
    }
    // These three hand the gesture straight to the button without a hit test, so a release at x
    // 900 still reaches a button that ends at x 300.
    void Press(UITextButton& b, float x, float y) { b.HandleGesture(uitest::DragAt(Vesk::kDragStartGestureEvent, x, y)); }
    void Move(UITextButton& b, float x, float y) { b.HandleGesture(uitest::DragAt(Vesk::kDragMoveGestureEvent, x, y)); }
    void Release(UITextButton& b, float x, float y) { b.HandleGesture(uitest::DragAt(Vesk::kDragEndGestureEvent, x, y)); }

    std::map<std::string, Vesk::Texture*> images;
};

TEST_F(TextButtonTest, PressMoveAndReleaseDecideTheClick)
{
    using Events = std::vector<std::string>;
    // The press at (150, 140) lies inside the button, which spans x 100 to 300 and y 100 to 180.
    // It sends one detailed event and the release a second one, followed by the click if the
    // release counts. A cancelled press leaves just the first, even when the finger comes back to
    // 150. The moves of 15 and 25 units lie on either side of the cancel distance.
    struct Case {
        const char* what;
        bool cancelOnMove, releaseAnywhere;
        float moveX, releaseX;
        Events expected;
    } const cases[] = {
        {"release on the button", false, false, 150, 150, {kDetailed, kDetailed, kClick}},
        {"moved 25 away, cancel on move", true, false, 175, 150, {kDetailed}},
        {"moved 15 away, cancel on move", true, false, 165, 150, {kDetailed, kDetailed, kClick}},
        {"moved 25 away, no cancel on move", false, false, 175, 150, {kDetailed, kDetailed, kClick}},
        {"release outside", false, false, 150, 900, {kDetailed, kDetailed}},
        {"release outside, release anywhere", false, true, 150, 900, {kDetailed, kDetailed, kClick}},
    };
    for (const Case& c : cases) {
        UITextButton* b = Make();
        b->cancelOnMove = c.cancelOnMove;
        b->releaseAnywhere = c.releaseAnywhere;
        Press(*b, 150, 140);
        EXPECT_TRUE(b->IsPressed()) << c.what;
        Move(*b, c.moveX, 140);
        Release(*b, c.releaseX, 140);
        EXPECT_EQ(c.expected, events.Take()) << c.what;
        // A cancelled press may still report itself as pressed, so the check looks for the pair
        // that makes the pressed look: pressed and not moved away.
        EXPECT_FALSE(b->IsPressed() && !b->IsMovedAway()) << c.what << ": no pressed look after the release";
        b->RemoveFromParent();
    }
    // The shell's log is not emptied between cases, so the last two entries belong to the last
    // case. The bare "drop" means that EndDrag got a null target.
    EXPECT_EQ((std::vector<std::string>{"drag b", "drop"}), std::vector<std::string>(shell.log.end() - 2, shell.log.end()))
        << "the scene drags the button while it is pressed";
}

TEST_F(TextButtonTest, AStickyButtonLatchesUntilReset)
{
    UITextButton* b = Make();
    b->sticky = true;
    Press(*b, 150, 140);
    Release(*b, 150, 140);
    EXPECT_TRUE(b->IsPressed());
    EXPECT_TRUE(b->IsLatched());
    // This second click and the push add nothing to the log, so the three events expected below
    // stem from the first click.
    Press(*b, 150, 140);
    Release(*b, 150, 140);
    b->Push();
    EXPECT_EQ((std::vector<std::string>{kDetailed, kDetailed, kClick}), events.Take())
        << "a latched button ignores presses and pushes";
    b->ResetPressed();
    EXPECT_FALSE(b->IsLatched());

    Press(*b, 150, 140);
    // After the reset the button takes presses again. The release at x 900 sends its detailed
    // event but no click, and the latch is not set.
    Release(*b, 900, 140);
    EXPECT_FALSE(b->IsPressed()) << "a sticky press released outside lets go";
    EXPECT_FALSE(b->IsLatched());
    EXPECT_EQ((std::vector<std::string>{kDetailed, kDetailed}), events.Take());
}

TEST_F(TextButtonTest, DisabledButtonsPassClicksThroughUnlessTheyReportThem)
{
    // The box covers 2048 x 1536 and is added first, so it lies under the button and catches what
    // the button lets through.
    Duv::Area* below = Add(uitest::Box(0, 0, 2048, 1536, {0, 0, 0, 255}, "below"));
    below->AcceptGesture(Vesk::kTapGestureEvent);
    below->AcceptGesture(Vesk::kDragGestureEvent);
    UITextButton* b = Make();
    b->SetDisabledImage("btn/disabled.png");
    EXPECT_EQ(b, root->FindComponentAt(150, 140, Vesk::kTapGestureEvent, 0)) << "an enabled button stops taps";
    b->Disable();
    EXPECT_EQ(below, root->FindComponentAt(150, 140, Vesk::kDragGestureEvent, 0));
    EXPECT_EQ(below, root->FindComponentAt(150, 140, Vesk::kTapGestureEvent, 0));
    // The gestures bypass the hit test here, which shows that the disabled button itself stays
    // silent too and does not just rely on being skipped.
    Press(*b, 150, 140);
    Release(*b, 150, 140);
    EXPECT_TRUE(events.Take().empty());

    b->SetReportsDisabledClicks();
    EXPECT_EQ(b, root->FindComponentAt(150, 140, Vesk::kDragGestureEvent, 0));
    b->cancelOnMove = true;
    Press(*b, 150, 140);
    // 250 units away, far past the 25 that cancel an enabled button's press. The release then
    // sends the disabled click in place of the normal one.
    Move(*b, 400, 140);
    Release(*b, 150, 140);
    EXPECT_EQ((std::vector<std::string>{kDetailed, kDetailed, kDisabledClick}), events.Take())
        << "moving away does not cancel a disabled click";
}

TEST_F(TextButtonTest, TheBackgroundColourFollowsTheState)
{
    UITextButton* b = Make({50, 60, 70, 200});
    EXPECT_EQ((Color4{50, 60, 70, 200}), b->GetAreaColor());
    Press(*b, 150, 140);
    // 50, 60 and 70 double to 100, 120 and 140; alpha 200 would become 400 and stops at 255.
    EXPECT_EQ((Color4{100, 120, 140, 255}), b->GetAreaColor()) << "doubled, capped";
    // The flag is set after the press and still takes effect, so the button reads it when the move
    // arrives.
    b->cancelOnMove = true;
    Move(*b, 400, 140);
    EXPECT_EQ((Color4{50, 60, 70, 200}), b->GetAreaColor()) << "moved away looks normal";
    Release(*b, 150, 140);
    b->Disable();
    EXPECT_EQ((Color4{100, 100, 100, 255}), b->GetAreaColor());

    UITextButton* clear = Make({50, 60, 70, 0});
    clear->Disable();
    EXPECT_EQ((Color4{50, 60, 70, 0}), clear->GetAreaColor()) << "a transparent button keeps its colour";
}

TEST_F(TextButtonTest, ImagesAndTextColoursPerState)
{
    auto* b = Add(new UITextButton("Go", "btn/normal.png", UITextButton::kFitNone, nullptr));
    b->SetNormalImage("btn/normal.png", 1, 2, 3, 255);
    b->SetPressedImage("btn/pressed.png");
    b->SetPressedTextColor(Color4{4, 5, 6, 255}.Pack());
    b->SetDisabledImage("btn/disabled.png", 7, 8, 9, 255);
    b->SetSize(200, 80);
    Frame();
    EXPECT_EQ(images["btn/normal.png"], b->GetTexture());
    EXPECT_EQ((Color4{1, 2, 3, 255}), Color4::Unpack(b->GetLabel()->GetTextObject().GetColour()));
    // No frame runs between the gestures and the checks, so image and text colour must change
    // while the gesture is handled. The button has no position set, hence points near the origin.
    Press(*b, 50, 40);
    EXPECT_EQ(images["btn/pressed.png"], b->GetTexture());
    EXPECT_EQ((Color4{4, 5, 6, 255}), Color4::Unpack(b->GetLabel()->GetTextObject().GetColour()));
    Release(*b, 50, 40);
    EXPECT_EQ(images["btn/normal.png"], b->GetTexture());
    b->Disable();
    EXPECT_EQ(images["btn/disabled.png"], b->GetTexture());
    EXPECT_EQ((Color4{7, 8, 9, 255}), Color4::Unpack(b->GetLabel()->GetTextObject().GetColour()));
}

TEST_F(TextButtonTest, EnterAndHotkeysPushTheButton)
{
    UITextButton* b = Make();
    ASSERT_EQ(1u, b->GetFocusHotkeys().size());
    const Duv::HotkeyBinding& enter = b->GetFocusHotkeys().front();
    EXPECT_EQ(Vesk::String("push"), enter.name);
    EXPECT_EQ(Vesk::String("focus"), enter.category);
    EXPECT_EQ(Duv::kKeyEnter, enter.key);
    EXPECT_EQ(b, enter.target.Get());
    // A push sends one detailed event and the click, where a press and release by finger send two
    // detailed events.
    b->OnHotkey(enter);
    EXPECT_EQ((std::vector<std::string>{kDetailed, kClick}), events.Take());

    // The copy differs from the button's own binding in its action alone, so the action decides
    // whether a hotkey is answered, even with the name still "push".
    Duv::HotkeyBinding other = enter;
    other.action = "ok";
    b->OnHotkey(other);
    EXPECT_TRUE(events.Take().empty());

    b->Disable();
    b->Push();
    EXPECT_EQ((std::vector<std::string>{kDetailed, kClick}), events.Take()) << "a push is not refused when disabled";
    b->BindHotkey("confirm");
    EXPECT_EQ("bind confirm push b", shell.log.back());
}

TEST_F(TextButtonTest, ImageKeysOfTheDescription)
{
    Duv::ComponentsLoader loader;
    loader.SetRoot(root);
    loader.LoadFromConfig(Vesk::ParseYaml(Vesk::String(
        "{class_name: DUVUITextButton, name: b, image: btn/normal.png, image_pressed: btn/pressed.png, "
        "image_disabled: btn/disabled.png, text_color: [9, 9, 9]}")));
    loader.ApplyGeometry(false);
    auto* b = static_cast<UITextButton*>(loader.GetComponent("b"));
    ASSERT_NE(nullptr, b);
    EXPECT_TRUE(b->IsEnabled());
    EXPECT_EQ(images["btn/normal.png"], b->GetNormalImage()) << "the normal look captured";
    EXPECT_EQ(images["btn/pressed.png"], b->GetPressedImage());
    EXPECT_EQ(images["btn/disabled.png"], b->GetDisabledImage());
    b->Disable();
    EXPECT_EQ(images["btn/disabled.png"], b->GetTexture());
    b->Enable();
    EXPECT_EQ(images["btn/normal.png"], b->GetTexture());
    EXPECT_EQ((Color4{9, 9, 9, 255}), Color4::Unpack(b->GetLabel()->GetTextObject().GetColour()));
}

}  // namespace
