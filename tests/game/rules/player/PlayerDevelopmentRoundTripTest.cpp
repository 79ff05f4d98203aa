// The development moves applied by a real player over the table model, taken
// back and done again: image, table and log return exactly, and the applied
// record moves the numbers it names.
#include <algorithm>
#include <functional>

#include "tests/game/rules/player/PlayerTurnTestSupport.h"

namespace {

using imagetest::Dump;
using turntest::CardInstance;
using turntest::CardInstanceRef;

// Builds one development move on a player's image, then has the shared RoundTrip apply it, take it
// back and apply it again. The move is left applied at the end, so the checks after
// ExpectRoundTrip read the state after the move, not the state before it. Cards a move needs must
// be on the board or in the hand before that call. Expected values count from the common start the
// set-up gives, such as 10 science and 6 tokens on the mine.
class PlayerDevelopmentRoundTripTest : public turntest::RoundTripTest {
protected:
    void SetUp() override
    {
        RoundTripTest::SetUp();
        SetUpBoards(6);
    }

    // The callback receives an image and an empty record and fills the record through one of the
    // image's transaction builders. The three starting values are the same for all tests here,
    // which is why the expectations can be written as sums from 10.
    std::string ExpectRoundTrip(const std::function<void(Zov::PlayerImage&, Zov::Transaction&)>& build)
    {
        return RoundTrip({10, 10, 10}, build);
    }
};

TEST_F(PlayerDevelopmentRoundTripTest, TechnologyFromTheHand)
{
    // keep holds a reference to the card instance while the move takes it out of the hand, brings
    // it back and takes it out again.
    keep.push_back(GiveCivil(0, lab[1]));
    ExpectRoundTrip([&](Zov::PlayerImage& im, Zov::Transaction& tx) {
        im.TechPlayingTransaction(tx, lab[1], false, nullptr, -1, false, true);
    });
    EXPECT_TRUE(I(0).HasTechnology(lab[1]));
    // The technology costs 4 of the 10 science and one of the 4 civil actions.
    EXPECT_EQ(I(0).science, 10 - 4);
    EXPECT_EQ(I(0).civilActions, 3);
}

// The breakthrough leaves the hand first: a lower special technology after
// it in the hand is discarded from its place after that removal.
TEST_F(PlayerDevelopmentRoundTripTest, ABreakthroughBeforeALowerSpecialTechnologyInTheHand)
{
    const Zov::CardDefinition* high = cards.Civil("{id: CIVIL_SERVICE, age: 2, type: civil, effect: {I: 2}}");
    const Zov::CardDefinition* low =
        cards.Civil("{id: CODE_OF_LAWS, age: 1, type: civil, technology_cost: [3], effect: {I: 1}}");
    const Zov::CardDefinition* breakthrough = cards.Action("BREAKTHROUGH_1", 1, 2);
    keep.push_back(Board(0, high));
    keep.push_back(GiveCivil(0, breakthrough));
    keep.push_back(GiveCivil(0, lab[1]));
    // The hand is now the breakthrough at 0, lab[1] at 1 and low at 2. Once the breakthrough is
    // gone, low sits at 1; a record that still said 2 would point past the end of the two cards
    // left.
    keep.push_back(GiveCivil(0, low));
    ExpectRoundTrip([&](Zov::PlayerImage& im, Zov::Transaction& tx) {
        im.TechPlayingTransaction(tx, low, false, breakthrough, 0, false, true);
    });
    ASSERT_EQ(I(0).civilHand.size(), 1u);
    EXPECT_EQ(I(0).civilHand[0]->card, lab[1]);
    // The age 2 card keeps its place: playing the age 1 card of the same sort sends that card away
    // instead of replacing the better one.
    EXPECT_EQ(I(0).specialTechs[Zov::SpecialCivil], high);
}

// The totals grow from 4 to 5 civil and from 2 to 3 military actions, while the civil actions left
// drop to 0. Total and remainder move in opposite directions, so the revert has to restore them
// separately.
TEST_F(PlayerDevelopmentRoundTripTest, RevolutionChangesTheActions)
{
    const Zov::CardDefinition* despotism = cards.Civil("{id: DESPOTISM, age: 0, type: G, build_limit: 2, effect: {I: 4, M: 2}}");
    const Zov::CardDefinition* monarchy =
        cards.Civil("{id: MONARCHY, age: 1, type: G, build_limit: 3, technology_cost: [6, 2], effect: {I: 5, M: 3}}");
    keep.push_back(Board(0, despotism));
    keep.push_back(GiveCivil(0, monarchy));
    ExpectRoundTrip([&](Zov::PlayerImage& im, Zov::Transaction& tx) {
        im.TechPlayingTransaction(tx, monarchy, true, nullptr, -1, false, true);
    });
    EXPECT_EQ(I(0).government, monarchy);
    // All actions spent by the revolution, the new one too
    EXPECT_EQ(I(0).civilActions, 0);
    EXPECT_EQ(I(0).GetCivilActionsTotal(), 5);
    EXPECT_EQ(I(0).GetMilitaryActionsTotal(), 3);
}

TEST_F(PlayerDevelopmentRoundTripTest, PopulationIncrease)
{
    ExpectRoundTrip([&](Zov::PlayerImage& im, Zov::Transaction& tx) {
        im.PopulationIncreasingTransaction(tx, nullptr, -1, true, false);
    });
    // One token moves: it leaves the yellow bank at 13 and raises the free workers from 1 to 2.
    EXPECT_EQ(I(0).yellowBank, 13);
    EXPECT_EQ(I(0).freeWorkers, 2);
}

TEST_F(PlayerDevelopmentRoundTripTest, BuildingAFarm)
{
    ExpectRoundTrip([&](Zov::PlayerImage& im, Zov::Transaction& tx) {
        im.BuildingTransaction(tx, farm[0], nullptr, -1, false, true, false);
    });
    // The single free worker goes to the farm, raising it from 2 to 3, and the price of 2 is paid
    // from the mine's 6 tokens.
    EXPECT_EQ(I(0).GetTechSlot(farm[0])->count, 3);
    EXPECT_EQ(I(0).freeWorkers, 0);
    EXPECT_EQ(I(0).GetTechSlot(mine[0])->tokens, 6 - 2);
}

TEST_F(PlayerDevelopmentRoundTripTest, UpgradingAUnit)
{
    // The better unit must already be on the board, as an upgrade moves a worker onto a developed
    // card. The worker goes straight from one card to the other for one of the two military
    // actions.
    keep.push_back(Board(0, inf[1]));
    ExpectRoundTrip([&](Zov::PlayerImage& im, Zov::Transaction& tx) {
        im.UpgradingTransaction(tx, inf[0], inf[1], nullptr, -1, false, true, false);
    });
    EXPECT_EQ(I(0).GetTechSlot(inf[0])->count, 0);
    EXPECT_EQ(I(0).GetTechSlot(inf[1])->count, 1);
    EXPECT_EQ(I(0).militaryActions, 1);
}

TEST_F(PlayerDevelopmentRoundTripTest, WonderStageAndCompletion)
{
    const Zov::CardDefinition* pyramids =
        cards.Civil("{id: PYRAMIDS, statId: 50, age: 0, type: W, wonder_cost: [1, 2], effect: {I: 1}}");
    keep.push_back(Board(0, pyramids));
    ExpectRoundTrip([&](Zov::PlayerImage& im, Zov::Transaction& tx) {
        // Both stages, costing 1 and 2, are built in one move, so the record covers the payment
        // and the completion together.
        im.WonderBuildingTransaction(tx, 2, nullptr, -1, true, false, nullptr);
    });
    ASSERT_EQ(I(0).completedWonders.size(), 1u);
    EXPECT_EQ(I(0).completedWonders[0], pyramids);
    // One civil action paid, one gained from the wonder
    EXPECT_EQ(I(0).GetCivilActionsTotal(), 5);
    // The paid tokens came back; the stages' tokens return with the completion
    EXPECT_EQ(I(0).blueBank, 10 + 3);
    // The stage count belongs to the wonder under construction, so it starts over once that wonder
    // is completed.
    EXPECT_EQ(I(0).wonderStagesBuilt, 0);
}

TEST_F(PlayerDevelopmentRoundTripTest, LeaderReplacesOsmindra)
{
    Leader(0, "OSMINDRA");
    const Zov::CardDefinition* hormak = cards.Civil("{id: HORMAK, statId: 7, age: 1, type: P, effect: {M: 1}}");
    keep.push_back(GiveCivil(0, hormak));
    ExpectRoundTrip([&](Zov::PlayerImage& im, Zov::Transaction& tx) {
        im.LeaderPlayingTransaction(tx, hormak, nullptr, false, true);
    });
    EXPECT_EQ(I(0).leader, hormak);
    // The election's action comes back (nothing else was spent this turn)
    EXPECT_EQ(I(0).civilActions, 4);
    // The 2 military actions of the government and 1 from the new leader.
    EXPECT_EQ(I(0).GetMilitaryActionsTotal(), 3);
}

TEST_F(PlayerDevelopmentRoundTripTest, LeavingQuelmaroScoresScience)
{
    Leader(0, "QUELMARO");
    // Calls the leaving step directly, with no successor in hand, so the one point of science can
    // come from nothing but the departure.
    ExpectRoundTrip([&](Zov::PlayerImage& im, Zov::Transaction& tx) { im.ApplyLeaderLeaveEffects(tx, true); });
    EXPECT_EQ(I(0).leader, nullptr);
    EXPECT_EQ(I(0).science, 11);
}

TEST_F(PlayerDevelopmentRoundTripTest, CompletingFastFoodChainsScoresItsCulture)
{
    const Zov::CardDefinition* fastFood =
        cards.Civil("{id: FAST_FOOD_CHAINS, statId: 53, age: 3, type: W, wonder_cost: [1]}");
    keep.push_back(Board(0, fastFood));
    // Read before the move, so the score is checked as a gain: 2 x 4 + 1 = 9.
    const int culture = I(0).culture;
    ExpectRoundTrip([&](Zov::PlayerImage& im, Zov::Transaction& tx) {
        im.WonderBuildingTransaction(tx, 1, nullptr, -1, true, false, nullptr);
    });
    // 2 for each of the 4 farm and mine workers, 1 for the unit
    EXPECT_EQ(I(0).culture, culture + 2 * 4 + 1);
}

}  // namespace
