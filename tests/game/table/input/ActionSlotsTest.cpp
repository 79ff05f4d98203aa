// The action slots: frames filled from the right, a ball in each action
// left, a ball without a frame for an action over the total, the TOVARIK
// token at the civil strip's right end, and the tutorial's hidden parts
// staying hidden through a rebuild.
#include "engine/core/NameTables.h"
#include "game/table/input/ControlArea.h"
#include "tests/game/table/widgets/WidgetsFixture.h"

namespace {

using Zov::InGameActionSlots;

class ActionSlotsTest : public widgettest::WidgetsTest {};

TEST_F(ActionSlotsTest, FramesFillFromTheRightWithABallForEachActionLeft)
{
    Vesk::RefPtr<InGameActionSlots> slots(new InGameActionSlots());
    EXPECT_TRUE(slots->GetCells(0).empty() && slots->GetCells(1).empty()) << "nothing until the first numbers";

    // Three civil actions, one left: three frames, a ball in the rightmost only.
    slots->SetCivilActions(3, 1);
    std::vector<Duv::Area*> civil = slots->GetCells(0);
    ASSERT_EQ(3u, civil.size());
    EXPECT_TRUE(InGameActionSlots::HasBall(civil[0]));
    EXPECT_FALSE(InGameActionSlots::HasBall(civil[1]));
    EXPECT_FALSE(InGameActionSlots::HasBall(civil[2]));
    const float wide = Vesk::IsWideScreen() ? 160.0f : 0.0f;
    const float first = wide > 0 ? 83.0f : 94.0f;
    EXPECT_FLOAT_EQ(200 - first - wide, civil[0]->GetX());
    EXPECT_FLOAT_EQ(200 - first - wide - 61, civil[1]->GetX()) << "each further slot one step to the left";
    EXPECT_FLOAT_EQ(200 - first - wide - 122, civil[2]->GetX());
    EXPECT_FLOAT_EQ(72, civil[1]->GetWidth());
    EXPECT_FLOAT_EQ(8, civil[1]->GetY());
    const Duv::Component* ball = civil[0]->GetChildren().front().Get();
    EXPECT_FLOAT_EQ(56, ball->GetWidth());
    EXPECT_FLOAT_EQ(13, ball->GetX());

    // One military action and two left: the second cell has a ball and no frame.
    slots->SetMilitaryActions(1, 2);
    std::vector<Duv::Area*> military = slots->GetCells(1);
    ASSERT_EQ(2u, military.size());
    EXPECT_TRUE(InGameActionSlots::HasBall(military[0]) && InGameActionSlots::HasBall(military[1]));
    EXPECT_NE(nullptr, military[0]->GetTexture()) << "a frame";
    EXPECT_EQ(nullptr, military[1]->GetTexture()) << "no frame over the total";
    EXPECT_FLOAT_EQ(75, military[0]->GetY());
    EXPECT_FLOAT_EQ(military[0]->GetX() - 62, military[1]->GetX());
    EXPECT_EQ(3u, slots->GetCells(0).size()) << "the civil strip is rebuilt from its stored numbers";

    slots->SetCivilActions(0, 0);
    EXPECT_TRUE(slots->GetCells(0).empty());
}

TEST_F(ActionSlotsTest, TheTokenStandsAtTheCivilEndAndAHiddenPartStaysHidden)
{
    Vesk::RefPtr<InGameActionSlots> slots(new InGameActionSlots());
    slots->ShowTovarikToken(true);
    EXPECT_TRUE(slots->GetTovarikToken()->IsVisible());
    const float wide = Vesk::IsWideScreen() ? 160.0f : 0.0f;
    EXPECT_FLOAT_EQ(200 - wide - 10, slots->GetTovarikToken()->GetX());
    EXPECT_FLOAT_EQ(10, slots->GetTovarikToken()->GetY());
    slots->SetPartShown(1, false);
    slots->GetPart(1)->SetVisible(false);
    slots->SetMilitaryActions(2, 2);
    EXPECT_FALSE(slots->GetPart(1)->IsVisible());
    EXPECT_TRUE(slots->GetPart(0)->IsVisible());
}

}  // namespace
