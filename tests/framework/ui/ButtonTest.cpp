// The framework button: touch states and caption colours, the marked
// state, disabled buttons, sizes from images and captions, commands to the
// target or current scene, and the state images it draws.
#include "engine/app/render/Texture.h"
#include "engine/app/resources/ResTexture.h"
#include "framework/ui/core/Button.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/framework/ui/FontSupport.h"
#include "tests/framework/ui/TreeScene.h"

namespace {

using Duv::Button;
using Duv::Color4;
using Vesk::RefPtr;

class ButtonTest : public uitest::FontUITest {
protected:
    Vesk::Texture* Image(const char* name, int w, int h)
    {
        civtest::SolidImage pixels(w, h, 0xFFFFFFFF);
        RefPtr<Vesk::Texture> texture(new Vesk::Texture(pixels.desc));
        resources.Add(Vesk::CreateResTexture(texture, name));
        return texture;
    }
    // Makes a button with command 7 at (100, 100), placed by its corner, whose target is the
    // fixture's scene. The caption is coloured 10, 20, 30 so that it can't be confused with the
    // pressed grey.
    RefPtr<Button> TextButton(const char* text = "Go")
    {
        RefPtr<Button> button;
        Button::CreateTextButton(root, button, 7, kFontName, text, 24, {10, 20, 30, 255}, 100, 100, false, scene);
        return button;
    }
    // Reads the colour held by the caption's text object, not the button's own setting, so the
    // tests see what the caption would be drawn with.
    Color4 CaptionColor(Button& b) { return Color4::Unpack(b.GetCaption()->GetTextObject().GetColour()); }

    // A new scene for each test; it records the commands it receives in order.
    RefPtr<uitest::TreeScene> scene{new uitest::TreeScene};
};

TEST_F(ButtonTest, TouchesMoveBetweenNormalAndPressedAndTheCaptionFollows)
{
    RefPtr<Button> button = TextButton();
    Frame();
    // The pressed colour replaces the caption's colour and is not multiplied with it: a tint would
    // have turned the 10 into about 6.
    const Color4 normal{10, 20, 30, 255}, pressed{150, 150, 150, 255};
    EXPECT_EQ(normal, CaptionColor(*button));
    // The button's corner is at (100, 100), so this point lies 10 inside it, while 900, 900 is far
    // outside.
    const float inX = 110, inY = 110;
    struct Step {
        const char* what;
        std::function<bool()> act;
        bool answer;
        int state;
        Color4 caption;
    };
    // The steps share one button and build on each other, so their order matters. No frame runs
    // between them: the touch calls change state and caption at once.
    const Step steps[] = {
        {"start", [&] { return button->OnTouchStart(inX, inY, 0); }, true, 1, pressed},
        {"move out", [&] { return button->OnTouchMove(900, 900, 0); }, false, 0, normal},
        {"move in", [&] { return button->OnTouchMove(inX, inY, 0); }, true, 1, pressed},
        {"end", [&] { return button->OnTouchEnd(inX, inY, 0); }, true, 0, normal},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(s.answer, s.act()) << s.what;
        EXPECT_EQ(s.state, button->GetState()) << s.what;
        EXPECT_EQ(s.caption, CaptionColor(*button)) << s.what;
    }
}

TEST_F(ButtonTest, TheMarkedStateSurvivesStartAndEndButNotAMove)
{
    RefPtr<Button> button = TextButton();
    Frame();
    // State 3 is the marked state. A touch start or end is still answered with true but leaves it
    // in place.
    button->SetState(3);
    EXPECT_TRUE(button->OnTouchStart(110, 110, 0));
    EXPECT_EQ(3, button->GetState());
    EXPECT_TRUE(button->OnTouchEnd(110, 110, 0));
    EXPECT_EQ(3, button->GetState());
    EXPECT_TRUE(button->OnTouchMove(110, 110, 0));
    EXPECT_EQ(1, button->GetState());
    // Marked again, because the move just before replaced the mark with the pressed state.
    button->SetState(3);
    EXPECT_FALSE(button->OnTouchMove(900, 900, 0));
    EXPECT_EQ(0, button->GetState());
    button->SetState(9);
    EXPECT_EQ(0, button->GetState()) << "no such state";
}

TEST_F(ButtonTest, ADisabledButtonIgnoresTapsAndTouches)
{
    RefPtr<Button> button = TextButton();
    button->SetEnabled(false);
    EXPECT_FALSE(button->OnTap(110, 110));
    EXPECT_FALSE(button->OnTouchStart(110, 110, 0));
    EXPECT_FALSE(button->OnTouchMove(110, 110, 0));
    EXPECT_FALSE(button->OnTouchEnd(110, 110, 0));
    EXPECT_EQ(0, button->GetState());
    // None of the refused calls sent a command, so the single 7 below comes from the tap after
    // enabling.
    EXPECT_TRUE(scene->commands.empty());
    button->SetEnabled(true);
    EXPECT_TRUE(button->OnTap(110, 110));
    EXPECT_EQ((std::vector<int32_t>{7}), scene->commands);
}

TEST_F(ButtonTest, ATapWithoutTargetGoesToTheCurrentScene)
{
    RefPtr<uitest::TreeScene> current(new uitest::TreeScene);
    game->SetRootScene(current);
    // The root scene becomes the current one in an update, so the tap needs this call to have
    // somewhere to go.
    game->Update(0);
    ASSERT_EQ(current.Get(), Duv::GetCurrentScene());
    // Only a command id: no target, no parent and no size are given.
    RefPtr<Button> button(new Button(42));
    EXPECT_TRUE(button->OnTap(0, 0));
    EXPECT_EQ((std::vector<int32_t>{42}), current->commands);
    EXPECT_TRUE(button->AcceptsGesture(Vesk::kTapGestureEvent, 0, 0));
    EXPECT_TRUE(button->AcceptsGesture(Vesk::kTouchGestureEvent, 0, 0));
    EXPECT_TRUE(button->IsKindOf(Duv::kButtonTypeName));
    EXPECT_EQ(Duv::kButtonTypeName, button->GetTypeName());
    game->ReleaseAll();
}

TEST_F(ButtonTest, ATextButtonWithoutSizeTakesItsCaptionsTextSize)
{
    RefPtr<Button> button = TextButton("Continue");
    const Duv::Vec2f text = button->GetCaption()->GetTextSize();
    // With a width of 0 the comparisons below could hold without any text having been measured.
    ASSERT_GT(text.x, 0);
    EXPECT_FLOAT_EQ(text.x, button->GetWidth());
    EXPECT_FLOAT_EQ(text.y, button->GetHeight());
    EXPECT_FLOAT_EQ(text.x / 2, button->GetCaption()->GetX()) << "the caption sits at the centre";
    EXPECT_TRUE(button->GetCaption()->IsByCenter());
    EXPECT_EQ(root.Get(), button->GetParent());
    EXPECT_FLOAT_EQ(100, button->GetX());

    // Without the caption-shrink flag the caption keeps its size and place.
    const float captionWidth = button->GetCaption()->GetWidth();
    // The caption stays at half of the text width and does not move to the new centre at 150.
    button->SetSize(300, 80);
    EXPECT_FLOAT_EQ(captionWidth, button->GetCaption()->GetWidth());
    EXPECT_FLOAT_EQ(text.x / 2, button->GetCaption()->GetX());
    RefPtr<Button> none;
    Button::CreateTextButton(nullptr, none, 1, kFontName, "x", 24, {}, 0, 0, false, nullptr);
    EXPECT_FALSE(none) << "nothing without a parent";
}

TEST_F(ButtonTest, AnImageButtonIsSizedByItsImageAndDrawnWithTheStateTint)
{
    // Must be filed before the button is created, since the button finds its image by name.
    Image("buttons/ok.png", 120, 60);
    RefPtr<Button> button;
    Button::CreateImageButton(root, button, 3, "buttons/ok.png", 500, 400, true, nullptr);
    ASSERT_TRUE(button);
    EXPECT_FLOAT_EQ(120, button->GetWidth());
    EXPECT_FLOAT_EQ(60, button->GetHeight());
    Frame();
    auto quads = DrawQuads();
    ASSERT_EQ(1u, quads.size());
    // The image is 120 x 60 and the button is centred on (500, 400): 500 - 60 = 440 and 400 - 30 =
    // 370.
    EXPECT_FLOAT_EQ(440, quads[0].X0()) << "positioned by its centre";
    EXPECT_FLOAT_EQ(370, quads[0].Y0());
    // The tint a x b / 255: white leaves the image as it is, opaque.
    EXPECT_EQ(Vesk::MakeColor(255, 255, 255, 255), quads[0].color);
    button->OnTouchStart(500, 400, 0);
    // No frame is needed, as the tint follows the state when drawing: 255 x 150 / 255 = 150, with
    // alpha still 255.
    quads = DrawQuads();
    EXPECT_EQ(Vesk::MakeColor(150, 150, 150, 255), quads[0].color) << "150 while pressed";
    // Without any image nothing is drawn.
    RefPtr<Button> bare(new Button(1));
    // Given a size, so that the missing quad is due to the missing image and not to an empty area.
    // The one quad counted is the image button's.
    bare->SetSize(50, 50);
    root->AddChild(bare);
    Frame();
    EXPECT_EQ(1u, DrawQuads().size());
}

}  // namespace
