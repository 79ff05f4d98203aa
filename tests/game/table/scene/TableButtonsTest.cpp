// The game's buttons: their visual states and timers, the round button's
// least width, the action button's two parts, and the caption's language
// fallback and flight over the table.
#include "framework/ui/core/Label.h"
#include "game/table/scene/TableButtons.h"
#include "tests/framework/ui/FontSupport.h"

namespace {

using Vesk::RefPtr;
using Zov::Button;

class TableButtonsTest : public uitest::UITest {};

TEST_F(TableButtonsTest, StatesFollowTheShowOperationsAndTheTimer)
{
    RefPtr<Button> button(new Button("b.png", "b_pressed.png", "b_disabled.png", "Go"));
    EXPECT_EQ(Button::Normal, button->GetVisualState());
    EXPECT_EQ(std::string("Go"), button->GetCaptionLabel()->GetText().CStr());
    button->ShowHighlighted();
    EXPECT_EQ(Button::Highlighted, button->GetVisualState()) << "no highlighted image, the state still changes";

    // A flash that ends pressed, flashed again, still ends pressed.
    button->ShowNormal();
    button->FlashPressed(Button::Pressed, 400);
    button->FlashPressed(Button::Normal, 400);
    button->Update(399);
    EXPECT_TRUE(button->IsTimerRunning());
    button->Update(2);
    EXPECT_FALSE(button->IsTimerRunning());
    EXPECT_EQ(Button::Pressed, button->GetVisualState());

    // Pushed down: it sinks and greys, then comes back up and white.
    button->SetPosition(100, 100);
    button->PressDown(400);
    EXPECT_EQ(Button::PushedDown, button->GetVisualState());
    EXPECT_FLOAT_EQ(102, button->GetY());
    button->Update(500);
    EXPECT_EQ(Button::Normal, button->GetVisualState());
    EXPECT_FLOAT_EQ(100, button->GetY());
    EXPECT_EQ(255, button->GetColor().g);
    button->ShowPressed();
    button->SetVisualState(Button::Normal);
    EXPECT_FLOAT_EQ(100, button->GetY()) << "only a pushed-down button moves back";
    button->SetVisualState(9);
    EXPECT_EQ(Button::Normal, button->GetVisualState()) << "an unknown state changes nothing";

    button->SetActive(false);
    EXPECT_TRUE(button->IsVisible());
    EXPECT_EQ(96, button->GetColor().g);
    button->SetActive(true);
    EXPECT_TRUE(button->AcceptsGesture(Vesk::kTapGestureEvent, 0, 0));
}

// A plain button's caption stays on one line however long it is (the end-turn
// button's "Finish the game" on a narrow button): a second line would fall
// off the image.
class TableButtonCaptionTest : public uitest::FontUITest {};

TEST_F(TableButtonCaptionTest, APlainButtonsCaptionStaysOnOneLine)
{
    RefPtr<Button> button(new Button("b.png", "b_pressed.png", "b_disabled.png", "End this turn of the game now"));
    button->SetSize(120, 60);
    EXPECT_EQ(1, button->GetCaptionLabel()->GetLineCount());
}

TEST_F(TableButtonsTest, RoundButtonsAreAtLeastTwiceAsWideAsHighAndActionButtonsSplitTheirWidth)
{
    const struct {
        float w, h;
        float expectedW;
    } sizes[] = {{150, 100, 210}, {300, 123, 300}, {200, 100, 200}};
    for (const auto& s : sizes) {
        RefPtr<Zov::ButtonRound> round(new Zov::ButtonRound("ok", s.w, s.h, 0));
        EXPECT_FLOAT_EQ(s.expectedW, round->GetWidth()) << s.w << " x " << s.h;
        EXPECT_FLOAT_EQ(s.h, round->GetHeight());
        EXPECT_EQ(round->GetFrame(), round->GetCaptionLabel()->GetParent()) << "the caption sits on the frame";
        EXPECT_FLOAT_EQ(0.07f * round->GetWidth(), round->GetCaptionLabel()->GetX());
    }

    RefPtr<Zov::ButtonWithCost> action(new Zov::ButtonWithCost());
    action->SetSize(400, 100);
    action->SetCaptionText("Build");
    action->SetCostWidth(0);
    EXPECT_FALSE(action->GetCostLabel()->IsVisible());
    EXPECT_FLOAT_EQ(400 - 40, action->GetCaptionTextLabel()->GetWidth());
    action->SetCostText("3");
    action->SetCostWidth(60);
    EXPECT_TRUE(action->GetCostLabel()->IsVisible());
    EXPECT_FLOAT_EQ(20 + 60 + 20, action->GetCaptionTextLabel()->GetX());
    EXPECT_FLOAT_EQ(400 - 20 - 100, action->GetCaptionTextLabel()->GetWidth());
    action->ShowDisabled();
    EXPECT_EQ(191, action->GetColor().a) << "a disabled action button is faded";
    action->ShowNormal();
    EXPECT_EQ(255, action->GetColor().a);
}

TEST_F(TableButtonsTest, ACaptionWithoutItsLanguagesImageTakesTheEnglishOne)
{
    EXPECT_EQ(std::string("Captions_EN/Actions.png"), Zov::Caption::PathFor("Actions", "XX").CStr());
}

}  // namespace

namespace {

// The action button's texts are mark-up (a cost's icon, names in colour), and
// its caption fits the part it ends up with from its own size, whatever part
// it had when its text came: the answers' texts come before their sizes.
TEST_F(TableButtonCaptionTest, AnActionButtonsTextsAreMarkupAndItsCaptionFitsItsFinalPart)
{
    RefPtr<Zov::ButtonWithCost> plain(new Zov::ButtonWithCost());
    plain->SetCostText("12");
    RefPtr<Zov::ButtonWithCost> coloured(new Zov::ButtonWithCost());
    coloured->SetCostText("<div color='b8372b'>12</div>");
    ASSERT_GT(plain->GetCostTextWidth(), 0);
    EXPECT_FLOAT_EQ(plain->GetCostTextWidth(), coloured->GetCostTextWidth()) << "the tags are not shown";

    const char* caption = "Build the <div color='b8372b'>Pyramids</div> of the first age and more of them";
    struct Case {
        bool textFirst;
        float costWidth;
    } cases[] = {{true, 60}, {false, 60}, {true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "text first " << c.textFirst << " cost " << c.costWidth);
        RefPtr<Zov::ButtonWithCost> action(new Zov::ButtonWithCost());
        if (c.textFirst) action->SetCaptionText(caption);
        action->SetSize(700, 135);
        if (!c.textFirst) action->SetCaptionText(caption);
        action->SetCostText("3");
        action->SetCostWidth(c.costWidth);
        Duv::BMLabel* label = action->GetCaptionTextLabel();
        // A label made at the final part with the text shows what the caption must.
        RefPtr<Duv::BMLabel> fresh(new Duv::BMLabel());
        fresh->SetFont("#roboto");
        fresh->SetLineMode(1);
        fresh->SetSize(label->GetWidth(), label->GetHeight());
        fresh->SetFontSize(36);
        fresh->SetText(caption);
        fresh->SetShrinkToFit(true);
        EXPECT_EQ(fresh->GetFontSize(), label->GetFontSize());
        EXPECT_GT(label->GetFontSize(), 20) << "not shrunk for the 160-unit part it was born with";
        EXPECT_LE(label->GetTextSize().x, label->GetWidth());
        EXPECT_LE(label->GetTextSize().y, label->GetHeight());
    }
}

}  // namespace
