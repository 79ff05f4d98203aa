// Look-ups, counts, hand limits, wonder stages and the token gains and
// payments on the cards.
#include "tests/game/rules/image/PlayerImageTestSupport.h"

namespace imagetest {
namespace {

namespace Area = Zov::Area;

// Checks the read-only questions a board answers and the gain and spend calls that move tokens
// between blueBank and the card slots. The tests build their own local boards from the grid's
// cards, so no board state passes between them. The rules version is the exception to look out
// for: it lives in the shared environment and not on the board, so changing it alters the answers
// of a board that is otherwise untouched.
class PlayerImageQueriesTest : public ImageTest {
protected:
    void SetUp() override
    {
        ImageTest::SetUp();
        MakeGrid();
    }
};

TEST_F(PlayerImageQueriesTest, GainFoodPlacesWholeTokensFromTheHighestFarm)
{
    PlayerImage image;
    Develop(image, farm[0]);
    Develop(image, farm[1]);
    image.blueBank = 2;
    // A gain of 5 would split into 2 + 2 on farm[1] and 1 on farm[0], but the bank is empty after
    // two tokens, so only 4 is gained.
    EXPECT_EQ(image.GainFoodTokens(5), 4);
    EXPECT_EQ(image.Slot(Area::Farm, 1).tokens, 2);
    EXPECT_EQ(image.Slot(Area::Farm, 0).tokens, 0);
    EXPECT_EQ(image.blueBank, 0);

    PlayerImage one;
    Develop(one, farm[0]);
    Develop(one, farm[1]);
    one.blueBank = 1;
    EXPECT_EQ(one.GainFoodTokens(5), 2);
    EXPECT_EQ(one.Slot(Area::Farm, 1).tokens, 1);
    EXPECT_EQ(one.GainFoodTokens(0), 0);
}

TEST_F(PlayerImageQueriesTest, GainResourcesUsesLabsInPlaceOfMissingMinesUnderDombrel)
{
    PlayerImage image;
    Develop(image, mine[0]);
    Develop(image, lab[2]);  // stands in for the missing age-I mine
    image.blueBank = 10;
    EXPECT_EQ(image.GainResourceTokens(5), 5);
    EXPECT_EQ(image.Slot(Area::Mine, 0).tokens, 5);

    SetLeader(image, "TEVRO_DOMBREL");
    image.Slot(Area::Mine, 0).tokens = 0;
    image.blueBank = 10;
    // The same gain is now 2 + 2 on the lab and 1 on the mine, so it takes three tokens instead of
    // five.
    EXPECT_EQ(image.GainResourceTokens(5), 5);
    EXPECT_EQ(image.Slot(Area::Lab, 2).tokens, 2);  // worth 2 each
    EXPECT_EQ(image.Slot(Area::Mine, 0).tokens, 1);
}

TEST_F(PlayerImageQueriesTest, SpendingTakesCheapCardsFirstAndGivesChange)
{
    PlayerImage image;
    Develop(image, farm[0], 0, 1);
    Develop(image, farm[2], 0, 2);  // 3 food each
    image.blueBank = 5;
    // 1 from the age-A farm, then one 3-token overpays by 1 and 1 comes back.
    EXPECT_EQ(image.SpendFood(3), 3);
    EXPECT_EQ(image.Slot(Area::Farm, 0).tokens, 1);  // the change
    EXPECT_EQ(image.Slot(Area::Farm, 2).tokens, 1);
    // Two tokens came back and one went out as change: 5 + 2 - 1 = 6.
    EXPECT_EQ(image.blueBank, 6);

    PlayerImage res;
    Develop(res, mine[2], 0, 1);  // one token worth 3
    res.blueBank = 0;
    // No card can carry the change of 1, so the whole token counts as paid.
    EXPECT_EQ(res.SpendResources(2), 3);
    EXPECT_EQ(res.Slot(Area::Mine, 2).tokens, 0);
    EXPECT_EQ(res.blueBank, 1);
    EXPECT_EQ(res.SpendResources(0), 0);
}

TEST_F(PlayerImageQueriesTest, SpendResourcesWalksLabIBeforeMineA)
{
    PlayerImage image;
    Develop(image, mine[0], 0, 2);
    Develop(image, lab[1], 0, 1);  // a lab token is worth the lab's age
    // Either card could pay exactly, since a lab[1] token and a mine[0] token are each worth 1, so
    // the order alone decides. Stored lab tokens can be spent without TEVRO_DOMBREL as leader.
    EXPECT_EQ(image.SpendResources(1), 1);
    EXPECT_EQ(image.Slot(Area::Lab, 1).tokens, 0);
    EXPECT_EQ(image.Slot(Area::Mine, 0).tokens, 2);
}

TEST_F(PlayerImageQueriesTest, HandAndActionLimits)
{
    PlayerImage image;
    image.civilActions = 2;
    image.usedCivilActions = 3;
    image.militaryActions = 1;
    image.usedMilitaryActions = 2;
    image.militaryBoost = 1;
    const MilitaryCardDefinition* bonus = cards.Military("{id: DEFENCE_COLONISATION_1, age: 1, type: B}");
    image.militaryHand = {{bonus, false}, {bonus, false}};
    // Spent actions count towards the limit as well: 2 left + 3 used.
    EXPECT_EQ(image.GetCivilHandLimit(), 5);
    // 1 left + 2 used, less the boost of 1, gives 2, whereas the usable actions add the boost to
    // those left, 1 + 1.
    EXPECT_EQ(image.GetMilitaryHandLimit(), 2);
    EXPECT_EQ(image.GetUsableMilitaryActions(), 2);
    Complete(image, "LIBRARY_OF_ALEXANDRIA");
    EXPECT_EQ(image.GetCivilHandLimit(), 6);
    EXPECT_EQ(image.GetMilitaryHandLimit(), 3);

    env.rulesVersion = 261;
    EXPECT_EQ(image.GetMilitaryActionsForCards(), 3);
    env.rulesVersion = 262;
    EXPECT_EQ(image.GetMilitaryActionsForCards(), 2);

    image.substituteActive = true;
    image.substituteCivilActions = 7;
    EXPECT_EQ(image.GetCivilActions(), 7);
}

TEST_F(PlayerImageQueriesTest, ArmyActionLimitUnderHeskuVorluByVersion)
{
    PlayerImage image;
    image.militaryActions = 5;
    EXPECT_EQ(image.GetArmyActionLimit(), 3);
    SetLeader(image, "HESKU_VORLU", "2");
    env.rulesVersion = 278;
    // 6 is more than the 5 military actions set above, so under this version the limit is not
    // capped by them.
    EXPECT_EQ(image.GetArmyActionLimit(), 6);
    env.rulesVersion = 279;
    EXPECT_EQ(image.GetArmyActionLimit(), 5);
}

TEST_F(PlayerImageQueriesTest, SlotCounts)
{
    PlayerImage image;
    Develop(image, lab[1], 2);
    Develop(image, temple[0], 1);
    Develop(image, theater[2], 3);
    Develop(image, inf[0], 2);
    Develop(image, inf[2], 1);
    image.Slot(Area::Lab, 3).count = 9;  // not developed: never counts
    EXPECT_EQ(image.CountUrbanBuildings(), 6);
    EXPECT_EQ(image.CountUnits(), 3);
    EXPECT_EQ(image.SumAgeWeightedUrban(), 2 + 0 + 6);
    EXPECT_EQ(image.SumAgeWeightedUnits(), 2);
    EXPECT_EQ(image.GetHighestAge(Area::Lab), 1);
    // GetHighestAge gives 0 for an area with nothing developed, the same as for an age-A card;
    // GetHighestDevelopedAge tells the two cases apart with -1.
    EXPECT_EQ(image.GetHighestAge(Area::Library), 0);
    EXPECT_EQ(image.GetHighestDevelopedAge(Area::Library), -1);
    EXPECT_EQ(image.GetHighestUnitAge(), 2);
    EXPECT_EQ(image.GetHighestLabOrLibraryAge(), 1);
    EXPECT_EQ(image.CountUrbanKinds(), 3);
    EXPECT_EQ(image.CountUnitKinds(), 1);
    // With 1 as the argument the age-II theater is passed over.
    EXPECT_EQ(image.FindCostliestUrbanSlot(1), image.GetTechSlot(lab[1]));
    EXPECT_EQ(image.FindCostliestUrbanSlot(2), image.GetTechSlot(theater[2]));
    EXPECT_EQ(image.CountTechnologiesOfAge(2), 2);

    Zov::TechSlot& slot = image.Slot(Area::Infantry, 0);
    slot.selected = 1;
    // Of two workers one is selected, so 0 and 1 each give one of the two parts and 2 gives both
    // together.
    EXPECT_EQ(slot.GetCount(0), 1);
    EXPECT_EQ(slot.GetCount(1), 1);
    EXPECT_EQ(slot.GetCount(2), 2);
    EXPECT_EQ(image.Slot(Area::Infantry, 1).GetCount(2), 0);
}

TEST_F(PlayerImageQueriesTest, WonderStagesAndStagesPerAction)
{
    PlayerImage image;
    EXPECT_EQ(image.GetStagesPerAction(), 1);
    EXPECT_EQ(image.GetWonderStagesLeft(), 0);
    image.unfinishedWonder = cards.Wonder("PYRAMIDS", 0, "3, 2, 1");
    image.wonderStagesBuilt = 1;
    EXPECT_EQ(image.GetWonderStagesLeft(), 2);
    EXPECT_EQ(image.GetWonderStagesCost(2), 3);
    const CardDefinition* genius = cards.Action("ENGINEERING_GENIUS_1", 1, 2);
    // The two stages left cost 2 + 1 = 3. The card takes its 2 off the sum, not off each stage,
    // which would have given 0.
    EXPECT_EQ(image.GetWonderStagesCostWith(2, genius), 1);
    EXPECT_EQ(image.GetWonderStagesCostWith(1, genius), 0);  // not below 0
    image.specialTechs[Zov::SpecialConstruction] = cards.Civil("{id: MASONRY, age: 2, type: build}");
    // An age-2 card in this place gives 3 stages per action, against 1 without any.
    EXPECT_EQ(image.GetStagesPerAction(), 3);
    // The wonder counted here is still unfinished.
    EXPECT_EQ(image.CountWonders(), 1);
}

TEST_F(PlayerImageQueriesTest, HandLookUpsAndCategories)
{
    PlayerImage image;
    const CardDefinition* frugality = cards.Action("FRUGALITY_1", 1, 2);
    const CardDefinition* wonder = cards.Wonder("PYRAMIDS", 0, "3");
    image.civilHand.emplace_back(new Zov::CivilHandEntry(frugality, true));
    image.civilHand.emplace_back(new Zov::CivilHandEntry(wonder, false));
    image.civilHand.emplace_back(new Zov::CivilHandEntry(lab[1], false));
    // Positions outside the hand give null instead of reading past its ends.
    EXPECT_EQ(image.GetCivilHandCard(5), nullptr);
    EXPECT_EQ(image.GetCivilHandCard(-1), nullptr);
    EXPECT_EQ(image.FindCivilHandIndex(lab[1]), 2);
    // The entry was added with its flag set to true, which hides the card from the usable look-ups
    // until HARVARD is completed.
    EXPECT_EQ(image.FindUsableHandIndex(frugality), -1);
    EXPECT_EQ(image.FindUsableActionCard(Zov::ActionFrugality, 1), nullptr);
    Complete(image, "HARVARD");
    EXPECT_EQ(image.FindUsableHandIndex(frugality), 0);
    EXPECT_EQ(image.FindUsableActionCard(Zov::ActionFrugality, 1), frugality);
    EXPECT_EQ(image.FindWonderInHand(), wonder);
    EXPECT_EQ(image.CountHandCategories(), 3);
}

}  // namespace
}  // namespace imagetest
