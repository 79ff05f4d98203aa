// Legality of every civil action, payments, aggressions and wars, and the
// rule that a hypothetical question leaves the image exactly as it was.
#include "tests/game/rules/image/PlayerImageTestSupport.h"

namespace imagetest {
namespace {

namespace Area = Zov::Area;

// Asks a PlayerImage whether a move is legal and checks the answer on both sides of one limit at a
// time. A test fills the image's fields directly, asks, then changes one field so that the next
// answer can be blamed on it. Rules that depend on a version, an option, a start setting or
// another player's image are driven through the shared env. Several tests also compare Dump before
// and after, because some answers are found by changing the image for a moment. The hostile
// fixture further down adds two opposing images on top of the same set-up.
class PlayerImageLegalityTest : public ImageTest {
protected:
    // The base set-up has to run first. MakeGrid then provides the cards the tests index by age,
    // such as lab[1] or inf[2], so images created inside a test come after the grid.
    void SetUp() override
    {
        ImageTest::SetUp();
        MakeGrid();
    }
    // The order of these calls matters: the position in civilHand is the index that tests later
    // pass to CanPlayActionCard and CanPlayCivilCard. With taken set, the card counts as picked up
    // this turn, which by itself can make it unplayable.
    void AddToHand(PlayerImage& image, const CardDefinition* card, bool taken = false)
    {
        image.civilHand.emplace_back(new Zov::CivilHandEntry(card, taken));
    }
    // The text gives no effect, so a pact made from it is recognised by its id alone.
    const MilitaryCardDefinition* MilitaryPact(const char* id)
    {
        return cards.Military(std::string("{id: ") + id + ", age: 1, type: P}");
    }
};

TEST_F(PlayerImageLegalityTest, CivilActionsWithTolvarekAndDiscount)
{
    PlayerImage image;
    image.civilActions = 0;
    image.militaryActions = 1;
    EXPECT_FALSE(image.HasCivilActions(1));
    // With no civil action left, the leader lets the one military action stand in for it. The flag
    // set below marks that swap as used, so the same question fails again although the military
    // action is still there.
    SetLeader(image, "TOLVAREK");
    EXPECT_TRUE(image.HasCivilActions(1));
    EXPECT_TRUE(image.CanUseMilitaryActionAsCivil());
    image.militaryForCivilUsed = true;
    EXPECT_FALSE(image.HasCivilActions(1));

    PlayerImage discount;
    discount.civilActions = 1;
    discount.usedCivilActions = 3;  // spent actions never count
    EXPECT_FALSE(discount.HasCivilActions(2));
    // The discount covers one missing action: 1 held plus 1 from the discount answers a request
    // for 2.
    discount.buildDiscount = true;
    EXPECT_TRUE(discount.HasCivilActions(2));
    // Once the substitute count is active, the same request for 2 fails even though buildDiscount
    // is still on.
    discount.substituteActive = true;
    discount.substituteCivilActions = 1;
    EXPECT_FALSE(discount.HasCivilActions(2));
}

// A revolution costs the whole set of actions, so what counts is that none has been spent, not how
// many remain: 4 unspent pass, 3 left with 1 spent do not.
TEST_F(PlayerImageLegalityTest, RevolutionNeedsAllActions)
{
    PlayerImage image;
    image.civilActions = 4;
    EXPECT_TRUE(image.CanSpendRevolutionActions());
    image.civilActions = 3;
    image.usedCivilActions = 1;
    EXPECT_FALSE(image.CanSpendRevolutionActions());

    // With this leader the military actions are judged instead. The civil action spent above stays
    // spent, yet the answer turns true because no military action is used.
    SetLeader(image, "DEBRANIL_SELMARDO");
    image.militaryActions = 2;
    image.usedMilitaryActions = 0;
    image.militaryBoost = 1;
    EXPECT_TRUE(image.CanSpendRevolutionActions());
    // One military action is now spent and one is left, with a boost of 1. Version 261 refuses
    // this and version 262 accepts it, so the two calls pin the exact version where the rule
    // changes.
    image.militaryActions = 1;
    image.usedMilitaryActions = 1;
    env.rulesVersion = 261;
    EXPECT_FALSE(image.CanSpendRevolutionActions());
    env.rulesVersion = 262;
    EXPECT_TRUE(image.CanSpendRevolutionActions());  // the boosted action may stay unspent
}

// The exchange turns one good into the other once, in a direction that depends on the side of the
// pact. Both players hold 2 food and 2 resources, so a price of 3 can be met only with the
// exchange.
TEST_F(PlayerImageLegalityTest, PaymentsWithTradeRoutesExchange)
{
    PlayerImage a, b;
    a.player = FakePlayer(0);
    b.player = FakePlayer(1);
    Zov::PactRef pact(new Zov::Pact(MilitaryPact("TRADE_ROUTES_AGREEMENT"), FakePlayer(0), FakePlayer(1), FakePlayer(0)));
    // Both images hold the same pact object; which side an image is on follows from its player,
    // which is why both player fields are set first.
    a.pacts.push_back(pact);
    b.pacts.push_back(pact);
    a.food = 2;
    a.resources = 2;
    b.food = 2;
    b.resources = 2;
    // The permission is on from the start: a new board may use the exchange.
    EXPECT_TRUE(PlayerImage().tradeRouteAvailable);
    a.tradeRouteAvailable = b.tradeRouteAvailable = false;
    EXPECT_FALSE(a.CanPayResources(3, nullptr));
    EXPECT_FALSE(b.CanPayFood(3));
    a.tradeRouteAvailable = b.tradeRouteAvailable = true;
    EXPECT_TRUE(a.CanPayResources(3, nullptr));  // side A pays a resource with food
    EXPECT_FALSE(a.CanPayFood(3));
    EXPECT_TRUE(b.CanPayFood(3));  // side B pays a food with a resource
    // One resource replaces the missing food, which leaves 1 of 2 resources for the second price.
    // That pays 3 food and 1 resource, but not 3 and 2.
    EXPECT_TRUE(b.CanPayFoodAndResources(3, 1, nullptr, true));
    EXPECT_FALSE(b.CanPayFoodAndResources(3, 2, nullptr, true));
    // Holding exactly 2 and 2 pays this bill directly. With true as the last argument it fails, as
    // it must when the exchange is part of the payment: that would take 1 food and 3 resources.
    EXPECT_TRUE(b.CanPayFoodAndResources(2, 2, nullptr, false));
    EXPECT_FALSE(b.CanPayFoodAndResources(2, 2, nullptr, true));
    // A used exchange closes the route even while it is still marked available.
    a.tradeRouteUsed = true;
    EXPECT_FALSE(a.CanPayResources(3, nullptr));
    // The pool adds 1 to the 2 resources held, which makes 3 for infantry but leaves 2 for a lab.
    a.extraUnitResources = 1;
    EXPECT_TRUE(a.CanPayResources(3, inf[1]));  // the unit pool counts for units only
    EXPECT_FALSE(a.CanPayResources(3, lab[1]));
}

// Each block leaves one condition unmet: the limit for the area, the price, a free worker, or the
// action needed to destroy a unit.
TEST_F(PlayerImageLegalityTest, BuildingAndTheUrbanLimit)
{
    PlayerImage image;
    // Two temples stand on the age A card and none on the next one. The limit counts the area as a
    // whole, so temple[1] is blocked although it has no building itself.
    Develop(image, temple[0], 2);
    Develop(image, temple[1], 0);
    image.freeWorkers = 1;
    image.resources = 10;
    EXPECT_FALSE(image.CanBuild(temple[1], false));  // no government: limit 2
    // The completed wonder raises the limit above 2, and nothing else changes between the two
    // calls.
    Complete(image, "ACROPOLIS");
    EXPECT_TRUE(image.CanBuild(temple[1], false));
    image.Slot(Area::Temple, 3).count = 5;  // not developed: ignored
    EXPECT_TRUE(image.IsUnderUrbanLimitForArea(Area::Temple));
    EXPECT_FALSE(image.IsUnderUrbanLimitForArea(Area::None));
    // The temple costs 5: 4 resources fall short, and the action card's 1 closes the gap. The last
    // argument of CanBuild waives the price only, so the call without a free worker still fails
    // below.
    image.resources = 4;
    EXPECT_FALSE(image.CanBuild(temple[1], false));
    EXPECT_TRUE(image.CanBuild(temple[1], true));
    EXPECT_TRUE(image.CanBuildWith(temple[1], cards.Action("URBAN_GROWTH_1", 1, 1), false));
    image.freeWorkers = 0;
    EXPECT_FALSE(image.CanBuild(temple[1], true));
    EXPECT_FALSE(image.CanBuild(cards.Wonder("PYRAMIDS", 0, "1"), true));  // no action for it

    Develop(image, inf[1], 1);
    image.militaryActions = 0;
    // Destroying a unit takes a military action. inf[2] stays false afterwards because no unit
    // stands on it.
    EXPECT_FALSE(image.CanDestroy(inf[1]));
    image.militaryActions = 1;
    EXPECT_TRUE(image.CanDestroy(inf[1]));
    EXPECT_FALSE(image.CanDestroy(inf[2]));
}

// With 5 tokens in the yellow bank the price is 5 food, so 4 fails and 5 passes. Passing true
// waives the food, but it cannot supply a token from an empty bank.
TEST_F(PlayerImageLegalityTest, PopulationIncrease)
{
    PlayerImage image;
    image.yellowBank = 5;
    image.food = 4;
    EXPECT_FALSE(image.CanIncreasePopulation(false));
    EXPECT_TRUE(image.CanIncreasePopulation(true));
    image.food = 5;
    EXPECT_TRUE(image.CanIncreasePopulation(false));
    image.yellowBank = 0;
    EXPECT_FALSE(image.CanIncreasePopulation(true));
}

TEST_F(PlayerImageLegalityTest, UpgradingNeedsAHigherAgeExceptThroughTheTheaterException)
{
    PlayerImage image;
    Develop(image, mine[0], 1);
    // Developed with no worker on it: an upgrade needs its target in play, not occupied.
    Develop(image, mine[1], 0);
    Develop(image, lab[1], 1);
    Develop(image, theater[1], 0);
    image.resources = 20;
    // The last argument waives the price, so the refusals below that pass true are about age and
    // area, not about resources.
    EXPECT_TRUE(image.CanUpgrade(mine[0], mine[1], false));
    EXPECT_FALSE(image.CanUpgrade(mine[1], mine[0], true));
    EXPECT_FALSE(image.CanUpgrade(mine[0], farm[1], true));
    EXPECT_FALSE(image.CanUpgrade(lab[1], theater[1], true));
    EXPECT_TRUE(image.CanUpgradeFrom(mine[0], false));
    EXPECT_TRUE(image.CanUpgradeTo(mine[1], false));
    // No higher lab is developed, so the worker on lab[1] has nowhere to go until the leader below
    // opens another area.
    EXPECT_FALSE(image.CanUpgradeFrom(lab[1], false));

    SetLeader(image, "LODVAN_KORMAVEL_GROMPEL_2");
    EXPECT_TRUE(image.CanUpgrade(lab[1], theater[1], false));  // same age, another area
    EXPECT_TRUE(image.CanUpgradeFrom(lab[1], false));
    // The exception holds once. Afterwards lab to theater is refused again, while the ordinary
    // mine upgrade depends only on its price, which the last check takes away.
    image.crossUpgradeDone = true;
    EXPECT_FALSE(image.CanUpgrade(lab[1], theater[1], false));
    image.resources = 0;
    EXPECT_FALSE(image.CanUpgrade(mine[0], mine[1], false));
}

// Stage prices are read in order from the wonder's list. A request for several stages is checked
// against the actions, the sum of the prices and the number of stages left.
TEST_F(PlayerImageLegalityTest, WonderStages)
{
    PlayerImage image;
    // Without an unfinished wonder the answer is false even when the price is waived.
    EXPECT_FALSE(image.CanBuildWonderStage(nullptr, true));
    image.unfinishedWonder = cards.Wonder("PYRAMIDS", 0, "3, 2, 4");
    image.resources = 4;
    image.civilActions = 1;
    EXPECT_TRUE(image.CanBuildWonderStage(nullptr, false));
    EXPECT_FALSE(image.CanBuildWonderStages(2, true));  // one action per stage
    // The building technology lets one civil action cover two stages, so the single action held is
    // now enough.
    image.specialTechs[Zov::SpecialConstruction] = cards.Civil("{id: MASONRY, age: 1, type: build}");
    EXPECT_TRUE(image.CanBuildWonderStages(2, true));
    EXPECT_FALSE(image.CanBuildWonderStages(2, false));  // costs 5
    // The first two stages cost 3 + 2 = 5, and 4 resources plus 1 from the card pay for them.
    EXPECT_TRUE(image.CanPayWonderStages(image.unfinishedWonder, 2, cards.Action("ENGINEERING_GENIUS_1", 1, 1)));
    EXPECT_FALSE(image.CanBuildWonderStages(4, true));   // only 3 stages

    image.unfinishedWonder = cards.Wonder("RED_CROSS", 3, "2, 2");
    // Nine resources are plenty for a stage of 2, so a refusal here can only come from the food.
    image.resources = 9;
    image.food = 1;
    EXPECT_FALSE(image.CanBuildWonderStage(nullptr, false));  // paid in food
    image.food = 2;
    EXPECT_TRUE(image.CanBuildWonderStage(nullptr, false));
    EXPECT_TRUE(image.IsUnusedRedCross(image.unfinishedWonder));
}

TEST_F(PlayerImageLegalityTest, DevelopingTechnologiesAndScientificCooperation)
{
    PlayerImage image, partner;
    image.player = FakePlayer(0);
    partner.player = FakePlayer(1);
    // The pact names players, not images. The partner's science can be found only through env, so
    // both images must be registered before the pact is tested.
    env.players = {FakePlayer(0), FakePlayer(1)};
    env.images = {{FakePlayer(0), &image}, {FakePlayer(1), &partner}};
    image.science = 4;
    EXPECT_TRUE(image.CanDevelopTechnology(lab[1], false, false, false));
    EXPECT_FALSE(image.CanDevelopTechnology(lab[2], false, false, false));  // costs 6, 4 with the pact
    Zov::PactRef coop(new Zov::Pact(MilitaryPact("SCIENTIFIC_COOPERATION"), FakePlayer(0), FakePlayer(1), FakePlayer(0)));
    image.pacts.push_back(coop);
    EXPECT_FALSE(image.CanDevelopTechnology(lab[2], false, false, false));  // partner out of science
    EXPECT_TRUE(image.CanDevelopTechnology(lab[2], false, false, true));
    // The pact lowers the price of 6 to 4, which this image can pay, but the partner has to
    // contribute as well. One science point on the partner's side is enough to turn the answer.
    partner.science = 1;
    EXPECT_TRUE(image.CanDevelopTechnology(lab[2], false, false, false));

    // From here the third argument asks for the card to come from the hand. With the delay option
    // on, being in the hand is not enough: a card taken this turn has to wait.
    env.options["cardsDelay"] = 1;
    EXPECT_FALSE(image.CanDevelopTechnology(lab[2], false, true, false));  // not in the hand
    AddToHand(image, lab[2], true);
    EXPECT_FALSE(image.CanDevelopTechnology(lab[2], false, true, false));
    image.civilHand[0]->takenThisTurn = false;
    EXPECT_TRUE(image.CanDevelopTechnology(lab[2], false, true, false));
}

// Refusals are added one by one, and the cards put in play or in hand stay there, so the order of
// the steps decides how full the hand is later on.
TEST_F(PlayerImageLegalityTest, TakingCards)
{
    PlayerImage image;
    image.player = FakePlayer(0);
    // This also sets the hand limit used below: lab[3] and the frugality card make 2, which fills
    // the hand.
    image.civilActions = 2;
    const CardDefinition* wonder = cards.Wonder("PYRAMIDS", 0, "1");
    const CardDefinition* genius = cards.Action("ENGINEERING_GENIUS_1", 1, 2);
    const CardDefinition* frugality = cards.Action("FRUGALITY_1", 1, 1);
    const CardDefinition* leader = cards.Leader("BRESKO", 1);
    EXPECT_TRUE(image.CanTakeCard(wonder));
    EXPECT_TRUE(image.CanTakeCard(lab[2]));
    image.PutCardInPlay(lab[2]);
    EXPECT_FALSE(image.CanTakeCard(lab[2]));  // already in play
    AddToHand(image, lab[3]);
    EXPECT_FALSE(image.CanTakeCard(lab[3]));  // already in hand
    // Bit n stands for age n, so this marks the age 1 leader as already taken.
    image.leaderAgeUsed = 1 << 1;
    EXPECT_FALSE(image.CanTakeCard(leader));
    // The setting belongs to one player. It blocks wonders and also the genius card, which only
    // serves to build them, but leaves other action cards alone.
    env.startSettings[{FakePlayer(0), "noWonders"}] = 1;
    EXPECT_FALSE(image.CanTakeCard(wonder));
    EXPECT_FALSE(image.CanTakeCard(genius));
    EXPECT_TRUE(image.CanTakeCard(frugality));
    AddToHand(image, frugality);
    EXPECT_FALSE(image.CanTakeCard(frugality));  // the hand is full
    env.startSettings.clear();
    EXPECT_TRUE(image.CanTakeCard(wonder));      // a wonder does not go to the hand ...
    env.options["cardsDelay"] = 1;
    EXPECT_FALSE(image.CanTakeCard(wonder));     // ... unless cards are delayed
}

// An action card is playable only if the move it pays for is possible, so these answers depend on
// building prices as well as on the hand.
TEST_F(PlayerImageLegalityTest, ActionCardsFromTheHand)
{
    PlayerImage image;
    const CardDefinition* richLand = cards.Action("RICH_LAND_1", 1, 2);
    Develop(image, mine[1], 0);
    image.freeWorkers = 1;
    image.resources = 3;  // the mine costs 5: only with the card
    AddToHand(image, richLand, true);
    EXPECT_FALSE(image.CanPlayActionCard(richLand, -1, false));  // taken this turn
    EXPECT_FALSE(image.CanPlayActionCard(richLand, 0, false));
    // The completed wonder lifts the wait for a card taken this turn. The entry's flag is still
    // set.
    Complete(image, "HARVARD");
    const std::string before = Dump(image);
    EXPECT_TRUE(image.CanPlayActionCard(richLand, 0, false));
    EXPECT_EQ(Dump(image), before);
    // The mine can be reached through the card, 3 + 2 = 5, but not with the 3 resources alone.
    EXPECT_TRUE(image.CanBuildIncludingActionCards(mine[1], false));
    EXPECT_FALSE(image.CanBuild(mine[1], false));
    // Now 2 + 2 = 4 falls short of 5. The resources are checked afterwards because the refusing
    // path must also give back what it added.
    image.resources = 2;
    EXPECT_FALSE(image.CanPlayActionCard(richLand, 0, false));
    EXPECT_EQ(image.resources, 2);

    const CardDefinition* frugality = cards.Action("FRUGALITY_1", 1, 1);
    AddToHand(image, frugality);
    image.yellowBank = 5;
    image.food = 5;
    EXPECT_TRUE(image.CanPlayCivilCard(frugality, 1, false));
    image.civilActions = 0;
    EXPECT_FALSE(image.CanPlayCivilCard(frugality, 1, false));
    // An index beyond the hand gives false, even with the price waived.
    EXPECT_FALSE(image.CanPlayCivilCard(frugality, 7, true));
}

// The leader's discount lowers the price and replaces the civil action at the same time. The site
// card has value 0, so it adds nothing and the discount alone makes up the missing resource.
TEST_F(PlayerImageLegalityTest, PretolinDiscountPaysForALabWithoutACivilAction)
{
    PlayerImage image;
    SetLeader(image, "PRETOLIN");
    Develop(image, lab[1], 0);
    image.freeWorkers = 1;
    image.resources = 5;  // the lab costs 6, 5 with the discount
    image.civilActions = 0;
    const CardDefinition* site = cards.Action("IDEAL_BUILDING_SITE_1", 1, 0);
    const CardDefinition* frugality = cards.Action("FRUGALITY_1", 1, 1);
    AddToHand(image, site);
    AddToHand(image, frugality);
    const std::string before = Dump(image);
    EXPECT_TRUE(image.CanPlayActionCard(site, 0, false));
    EXPECT_FALSE(image.CanPlayActionCard(frugality, 1, true));  // only through the discount
    EXPECT_TRUE(image.CanBuildAnything(false));
    // With the discount spent, the same image can build nothing: it has no civil action and 5
    // resources against a price of 6.
    image.pretolinDiscountUsed = true;
    EXPECT_FALSE(image.CanBuildAnything(false));
    // Undo the test's own change first, so that the dump compares only what the questions did.
    image.pretolinDiscountUsed = false;
    EXPECT_EQ(Dump(image), before);
    // A discount left switched on would make later action counts one too generous, as the first
    // test shows.
    EXPECT_FALSE(image.buildDiscount);
}

// The image is set up so that many different questions need a temporary bonus. Most results are
// ignored on purpose, since what matters is that Dump stays the same.
TEST_F(PlayerImageLegalityTest, HypotheticalQuestionsLeaveTheImageUnchanged)
{
    PlayerImage image;
    SetLeader(image, "DERVANT_HALSTREN");
    Develop(image, inf[1], 1);
    Develop(image, inf[2], 0);
    Develop(image, lab[1], 1);
    Develop(image, lab[2], 0);
    Develop(image, mine[0], 1, 3);
    Develop(image, farm[1], 1, 2);
    image.blueBank = 4;
    image.freeWorkers = 1;
    image.resources = 1;
    image.science = 1;
    image.extraUnitResources = 1;
    // The unit must be added first: index 0 is used for it below, and the loops run over the
    // action cards at 1 to 3.
    AddToHand(image, inf[3]);
    AddToHand(image, cards.Action("EFFICIENT_UPGRADE_1", 1, 2));
    AddToHand(image, cards.Action("BREAKTHROUGH_1", 1, 1));
    AddToHand(image, cards.Action("URBAN_GROWTH_1", 1, 1));
    image.tactic = cards.Military("{id: LEGION, age: 1, type: T, tacticReq: [1], effect: {generic_effects: [2, 1]}}");
    const std::string before = Dump(image);

    // Each answers through a temporary bonus; the answer is what it is, the
    // image must come back unchanged on every path.
    EXPECT_FALSE(image.CanBuild(inf[1], false));
    EXPECT_TRUE(image.CanBuildIncludingActionCards(inf[1], false));  // HALSTREN's +3 unit resources
    EXPECT_EQ(image.extraUnitResources, 1);
    image.CanBuildIncludingActionCards(lab[1], false);
    image.CanUpgradeIncludingActionCards(inf[1], inf[2], false);
    image.CanUpgradeFromIncludingActionCards(lab[1], false);
    image.CanUpgradeFromIncludingActionCards(inf[1], true);
    image.CanPlayCivilCard(inf[3], 0, false);            // HALSTREN's +3 military science
    for (int i = 1; i < 4; ++i) image.CanPlayCivilCard(image.GetCivilHandCard(i), i, false);
    image.CanBuildAnything(false);
    int food = 0, res = 0;
    // The blue bank holds 4 tokens. Resources are served first and use all of them, one resource
    // each, so nothing is left for food.
    EXPECT_FALSE(image.CanGainFully(9, 9, &food, &res));
    EXPECT_EQ(res, 4);  // 4 tokens on the age-A mine
    EXPECT_EQ(food, 0);
    image.GetPlainTacticStrength(Zov::UnitSelection::All);
    image.GetColonizationStrength(true, false);
    image.HasUnusedOptions();
    image.GetTacticArmies(Zov::UnitSelection::All);
    EXPECT_EQ(Dump(image), before);

    // The leader and the actions change here, so a new reference dump is needed before the next
    // round of questions.
    SetLeader(image, "PRETOLIN");
    image.civilActions = 0;
    const std::string pretolin = Dump(image);
    for (int i = 1; i < 4; ++i) image.CanPlayActionCard(image.GetCivilHandCard(i), i, false);
    image.CanPlayCivilCard(lab[2], -1, false);
    image.CanUpgradeFromIncludingActionCards(lab[1], false);
    EXPECT_EQ(Dump(image), pretolin);

    SetLeader(image, "OBRIMA_SPORNAL");
    const std::string spornal = Dump(image);
    image.GetPlainTacticStrength(Zov::UnitSelection::All);
    image.GetTacticStrength(Zov::UnitSelection::All, false);
    EXPECT_EQ(Dump(image), spornal);
}

TEST_F(PlayerImageLegalityTest, OneShotAbilitiesByVersion)
{
    PlayerImage image;
    image.louvreTokens = 1;
    Complete(image, "LOUVRE");
    image.louvreUsed = true;
    // Up to version 279 the used flag blocks the wonder. From 280 the flag no longer does, and the
    // tokens decide.
    env.rulesVersion = 279;
    EXPECT_FALSE(image.CanUseLouvre());
    env.rulesVersion = 280;
    EXPECT_TRUE(image.CanUseLouvre());
    image.louvreTokens = 0;
    EXPECT_FALSE(image.CanUseLouvre());

    image.yellowBank = 1;
    Complete(image, "OCEAN_LINER_SERVICE");
    EXPECT_TRUE(image.CanUseOceanLiner());
    image.linerUsed = true;
    EXPECT_FALSE(image.CanUseOceanLiner());

    SetLeader(image, "OSPERIN_TRASKELL", "1, 1");
    EXPECT_FALSE(image.CanUseTraskellPairing(theater[1]));
    // A library with a worker opens the pairing for theater[1], and both prices below are read in
    // that state. It does not open it for library[2].
    Develop(image, library[1], 1);
    EXPECT_TRUE(image.CanUseTraskellPairing(theater[1]));
    EXPECT_EQ(image.GetBuildCost(theater[1]), 3);
    EXPECT_EQ(image.GetScienceCost(theater[1], false), 2);
    EXPECT_FALSE(image.CanUseTraskellPairing(library[2]));

    SetLeader(image, "VAUDREL_QUENDRAS_2");
    EXPECT_TRUE(image.HasExtraPoliticalAction());
    image.secondPoliticalActionUsed = true;
    EXPECT_FALSE(image.HasExtraPoliticalAction());
}

// Gives two registered opponents with me ahead 8 to 5 and holding 2 military actions, so a default
// aggression is legal until a test changes something. Questions that name no target find the
// opponent through env.
class PlayerImageHostileTest : public PlayerImageLegalityTest {
protected:
    void SetUp() override
    {
        PlayerImageLegalityTest::SetUp();
        me.player = FakePlayer(0);
        them.player = FakePlayer(1);
        env.players = {FakePlayer(0), FakePlayer(1)};
        env.images = {{FakePlayer(0), &me}, {FakePlayer(1), &them}};
        me.strength = 8;
        them.strength = 5;
        me.militaryActions = 2;
    }
    // PC is the price in military actions. The default of 2 equals what me holds, so losing a
    // single action is enough to make the card unaffordable.
    const MilitaryCardDefinition* Aggression(const char* id, int age = 1, int pc = 2)
    {
        return cards.Military(std::string("{id: ") + id + ", age: " + std::to_string(age) +
                              ", type: A, effect: {PC: " + std::to_string(pc) + "}}");
    }
    // env.images points at these two objects, so a test must change them in place for the rules to
    // see it.
    PlayerImage me, them;
};

// The last argument waives the action price but never the strength. The version without a target
// asks whether some opponent can be attacked.
TEST_F(PlayerImageHostileTest, AggressionNeedsMoreStrengthAndActions)
{
    const MilitaryCardDefinition* plain = Aggression("ENSLAVE_1");
    EXPECT_TRUE(me.CanPlayAggression(plain, &them, false));
    EXPECT_TRUE(me.CanPlayMilitaryCard(plain, false));
    them.strength = 8;  // equal strength is not enough
    EXPECT_FALSE(me.CanPlayAggression(plain, &them, true));
    EXPECT_FALSE(me.CanPlayMilitaryCard(plain, true));
    them.strength = 5;
    me.militaryActions = 1;
    EXPECT_FALSE(me.CanPlayAggression(plain, &them, false));
    EXPECT_TRUE(me.CanPlayAggression(plain, &them, true));
    // One action is spent and one is left. Counting all of them gives 2, which pays the card.
    me.usedMilitaryActions = 1;
    EXPECT_TRUE(me.CanPlayAggressionWithAllActions(plain, &them));
    me.militaryActions = 2;

    Zov::PactRef peace(new Zov::Pact(MilitaryPact("PEACE_TREATY"), FakePlayer(1), FakePlayer(0), FakePlayer(1)));
    // Only the attacker's list holds the pact here, and that is enough to forbid the attack.
    me.pacts.push_back(peace);
    EXPECT_FALSE(me.CanPlayAggression(plain, &them, true));
    me.pacts.clear();
    // On the attacker's side this leader rules out aggressions altogether, even with the price
    // waived.
    SetLeader(me, "TIRAKUN_OSTREFO_2");
    EXPECT_FALSE(me.CanPlayAggression(plain, &them, true));
    me.leader = nullptr;
    SetLeader(me, "QUELMARO");
    them.strength = 20;
    EXPECT_TRUE(me.CanPlayMilitaryCard(plain, false));  // QUELMARO plays anything
}

TEST_F(PlayerImageHostileTest, AggressionTargetsMustHoldWhatIsTaken)
{
    struct Case {
        const char* id;
        int age;
    };
    const MilitaryCardDefinition* annex = Aggression("ANNEX");
    const MilitaryCardDefinition* spy = Aggression("SPY");
    const MilitaryCardDefinition* intervention = Aggression("ARMED_INTERVENTION");
    const MilitaryCardDefinition* raid = Aggression("RAID_1", 1);
    const MilitaryCardDefinition* plunder = Aggression("PLUNDER_1");
    const MilitaryCardDefinition* infiltrate = Aggression("INFILTRATE");
    // The action price is waived throughout and strength is 8 to 5, so these refusals come only
    // from the target having nothing to lose.
    EXPECT_FALSE(me.CanPlayAggression(annex, &them, true));
    EXPECT_FALSE(me.CanPlayAggression(spy, &them, true));
    EXPECT_FALSE(me.CanPlayAggression(intervention, &them, true));
    EXPECT_FALSE(me.CanPlayAggression(raid, &them, true));
    EXPECT_FALSE(me.CanPlayAggression(plunder, &them, true));
    EXPECT_FALSE(me.CanPlayAggression(infiltrate, &them, true));
    them.colonies.push_back(cards.Military("{id: INHABITED_TERRITORY_1, age: 1, type: N}"));
    them.science = 1;
    them.culture = 1;
    them.food = 1;
    them.unfinishedWonder = cards.Wonder("PYRAMIDS", 0, "1");
    // The other goods are now in place, but a raid looks at the age of the buildings. The temple
    // added next is old enough and makes the raid legal.
    Develop(them, lab[2], 1);  // too new for a raid of age I
    EXPECT_FALSE(me.CanPlayAggression(raid, &them, true));
    Develop(them, temple[1], 1);
    for (const MilitaryCardDefinition* card : {annex, spy, intervention, raid, plunder, infiltrate}) {
        // The id is printed on failure, since the loop would otherwise not show which card was
        // refused.
        EXPECT_TRUE(me.CanPlayAggression(card, &them, true)) << card->IdRef().CStr();
    }
}

TEST_F(PlayerImageHostileTest, KidnappingNeedsACardThatCanBeTaken)
{
    const MilitaryCardDefinition* kidnapping = Aggression("KIDNAPPING");
    EXPECT_FALSE(me.CanPlayAggression(kidnapping, &them, true));
    them.civilHand.emplace_back(new Zov::CivilHandEntry(lab[1], false));
    EXPECT_TRUE(me.CanPlayAggression(kidnapping, &them, true));
    // The victim's hand has not changed. The attacker now has the same technology in play and
    // could not take the card, so no target is left.
    me.PutCardInPlay(lab[1]);
    EXPECT_FALSE(me.CanPlayAggression(kidnapping, &them, true));
}

TEST_F(PlayerImageHostileTest, WarDeclaration)
{
    const MilitaryCardDefinition* war =
        cards.Military("{id: WAR_OVER_CULTURE, age: 2, type: W, effect: {PC: 2}}");
    them.strength = 50;  // a war needs no strength advantage
    EXPECT_TRUE(me.CanDeclareWar(war, &them, false));
    EXPECT_TRUE(me.CanPlayHostileCard(war, &them, false));
    Vesk::RefPtr<Zov::UnresolvedAction> declared(
        new Zov::UnresolvedAction(Zov::UnresolvedAction::War, war, FakePlayer(0), FakePlayer(1), 0));
    me.wars.push_back(declared);
    EXPECT_FALSE(me.CanDeclareWar(war, &them, true));  // one war of one's own at a time
    me.wars.clear();
    Zov::PactRef sovereignty(
        new Zov::Pact(MilitaryPact("LOSS_OF_SOVEREIGNITY"), FakePlayer(0), FakePlayer(1), FakePlayer(0)));
    // The pact is on the target's side this time, so the target's own list must be read as well.
    them.pacts.push_back(sovereignty);
    EXPECT_FALSE(me.CanDeclareWar(war, &them, true));
    them.pacts.clear();
    SetLeader(them, "TIRAKUN_OSTREFO");  // costs double against him
    // The price of 2 becomes 4, and me holds 2. Counting the 2 spent actions as well gives 4,
    // which is what the last check relies on.
    EXPECT_FALSE(me.CanDeclareWar(war, &them, false));
    me.usedMilitaryActions = 2;
    EXPECT_TRUE(me.CanDeclareWarWithAllActions(war, &them));
}

// The defender can add cards from the hand to its strength. The bonus card is worth 4, so the
// reach is exactly 9: enough against 8, and one short of 10.
TEST_F(PlayerImageHostileTest, DefenceWithHandCards)
{
    const MilitaryCardDefinition* raid = Aggression("RAID_1", 1);
    const MilitaryCardDefinition* bonus = cards.Military("{id: DEFENCE_COLONISATION_2, age: 2, type: B}");
    them.strength = 5;
    EXPECT_FALSE(them.CanDefendAgainst(&me, raid, false));  // 5 against 8
    them.militaryHand = {{bonus, false}};
    them.militaryActions = 1;
    EXPECT_TRUE(them.CanDefendAgainst(&me, raid, false));   // 5 + 4
    EXPECT_TRUE(them.CanReachDefence(&me, 9, false));
    EXPECT_FALSE(them.CanReachDefence(&me, 10, false));
}

TEST_F(PlayerImageHostileTest, VelmoraReadsTheTablesYellowBank)
{
    SetLeader(me, "YOSTRAM_VELMORA");
    Develop(me, inf[1], 0);
    me.yellowBank = 5;  // population cost 5
    me.food = 4;
    me.resources = 2;
    EXPECT_FALSE(me.CanUseVelmoraAnywhere(true));
    // The image's own bank still says 5. Only the table's count changes, and that alone turns the
    // answer.
    env.tableYellow[FakePlayer(0)] = 1;
    EXPECT_TRUE(me.CanUseVelmoraAnywhere(true));
    EXPECT_TRUE(me.CanUseVelmoraAnywhere(false));  // 4 food and 2 resources
    // One food less than the 4 that were enough. Waiving the price in the last check does not help
    // either, because the military action is missing.
    me.food = 3;
    EXPECT_FALSE(me.CanUseVelmoraOn(inf[1], false, false));
    me.militaryActions = 0;
    EXPECT_FALSE(me.CanUseVelmoraOn(inf[1], true, false));
}

}  // namespace
}  // namespace imagetest
