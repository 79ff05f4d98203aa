// Costs with their modifiers, happiness needs, strengths and tactic armies.
#include "game/rules/cards/CardDatabase.h"
#include "tests/game/rules/image/PlayerImageTestSupport.h"

namespace imagetest {
namespace {

namespace Area = Zov::Area;

// Pins down what a PlayerImage charges for population, buildings, science and cards, and what it
// yields for happiness, strength and tactic armies. Tests set fields on a bare image, place cards
// with Develop, Complete or SetLeader, pick a rules version in env and compare the getters with
// worked numbers. Many checks come in pairs on both sides of a version threshold, so the order of
// the assignments matters: later checks build on the board and version left by earlier ones.
// PlayerImageArmiesTest extends the fixture with a tactic builder for the army tests.
class PlayerImageCostsTest : public ImageTest {
protected:
    void SetUp() override
    {
        ImageTest::SetUp();
        MakeGrid();
    }
    void TearDown() override
    {
        // The percentages are set through the class, not an object, so they would leak into the
        // next test. The population test leaves 50 behind and relies on this reset.
        Zov::CardDatabase::SetCostPercentages(0, 0, 0);
        ImageTest::TearDown();
    }

    // Builds a pact whose card has an id, age and type but no effect data, so the pact rules under
    // test go by its id. The pact is put into the given image alone; the partner's image does not
    // learn of it.
    Zov::PactRef AddPact(PlayerImage& image, const char* id, Player* a, Player* b)
    {
        const MilitaryCardDefinition* card = cards.Military(std::string("{id: ") + id + ", age: 1, type: P}");
        // The order of a and b decides who gains and who pays, and a is also passed as the last
        // argument. Swapping the two players in a call therefore tests the other side of the pact.
        Zov::PactRef pact(new Zov::Pact(card, a, b, a));
        image.pacts.push_back(pact);
        return pact;
    }
};

TEST_F(PlayerImageCostsTest, PopulationCostByYellowBankPercentageAndZumeldo)
{
    PlayerImage image;
    struct Case {
        int yellow;
        int cost;
    };
    // The cases sit on the edges of the price bands: 4 and 5 straddle the step from 7 to 5, and 16
    // and 17 the step from 3 to 2. An empty bank yields 100, which stands for "cannot grow".
    for (Case c : {Case{0, 100}, Case{1, 7}, Case{4, 7}, Case{5, 5}, Case{9, 4}, Case{13, 3}, Case{16, 3},
                   Case{17, 2}}) {
        image.yellowBank = c.yellow;
        EXPECT_EQ(image.GetPopulationCost(), c.cost) << c.yellow;
    }
    Zov::CardDatabase::SetCostPercentages(0, 0, 50);
    image.yellowBank = 3;
    EXPECT_EQ(image.GetPopulationCost(), 11);  // (7 * 150 + 50) / 100
    SetLeader(image, "ZUMELDO");
    // The leader's 1 comes off after the percentage: 11 - 1 = 10. Taking it off first would give
    // (6 * 150 + 50) / 100 = 9.
    EXPECT_EQ(image.GetPopulationCost(), 10);
    image.yellowBank = 0;
    // The 50 percent and the leader are both still in force here, yet neither touches the 100.
    EXPECT_EQ(image.GetPopulationCost(), 100);  // impossible stays impossible
}

TEST_F(PlayerImageCostsTest, RequiredHappinessTableAndForbiddenCityFrom260)
{
    const int expected[] = {8, 7, 7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1, 1, 1, 0};
    for (int y = 0; y < 18; ++y) EXPECT_EQ(PlayerImage::RequiredHappinessFor(y), expected[y]) << y;
    // A negative bank is read as an empty one instead of indexing before the table.
    EXPECT_EQ(PlayerImage::RequiredHappinessFor(-3), 8);

    PlayerImage image;
    image.yellowBank = 14;
    Complete(image, "FORBIDDEN_CITY");
    env.rulesVersion = 259;
    EXPECT_EQ(image.GetRequiredHappiness(), 1);
    env.rulesVersion = 260;
    // The table asks for 1 at a bank of 14, and the wonder takes off 2 from version 260, so the
    // raw result would be -1.
    EXPECT_EQ(image.GetRequiredHappiness(), 0);  // not below 0
    image.yellowBank = 3;
    EXPECT_EQ(image.GetRequiredHappiness(), 4);
    image.happiness = 1;
    // Four faces are required and one is there, which leaves 3 unhappy workers.
    EXPECT_EQ(image.GetUnhappyWorkers(), 3);
    // Fractional banks are interpolated between neighbouring entries: 2 needs 7 and 3 needs 6, so
    // 2.5 needs 6.5, less 2 for the wonder. The argument replaces the image's own bank of 3.
    EXPECT_DOUBLE_EQ(image.GetRequiredHappinessAt(2.5), 4.5);  // 6 + (7 - 6) * 0.5 - 2
    EXPECT_EQ(PlayerImage::FoodConsumptionFor(0), 6);
    EXPECT_EQ(PlayerImage::FoodConsumptionFor(9), 2);
    EXPECT_EQ(PlayerImage::CorruptionFor(5), 4);
    EXPECT_EQ(PlayerImage::CorruptionFor(11), 0);
}

TEST_F(PlayerImageCostsTest, BuildCostModifiers)
{
    PlayerImage image;
    EXPECT_EQ(image.GetBuildCost(lab[2]), 8);
    // The discount is the lesser of the technology's age and the building's age, so an age-A lab
    // gains nothing. The technology stays in place for the rest of the test, but the later checks
    // use mines and farms, which it does not affect.
    image.specialTechs[Zov::SpecialConstruction] = cards.Civil("{id: MASONRY, age: 1, type: build}");
    EXPECT_EQ(image.GetBuildCost(lab[2]), 7);   // min(1, 2)
    EXPECT_EQ(image.GetBuildCost(lab[0]), 3);   // min(1, 0)
    EXPECT_EQ(image.GetBuildCost(mine[2]), 8);  // urban only
    image.buildDiscount = true;
    EXPECT_EQ(image.GetBuildCost(mine[2]), 7);
    // Must be cleared, or the leader checks below would each come out 1 lower.
    image.buildDiscount = false;

    SetLeader(image, "BRESKO");
    env.rulesVersion = 278;
    EXPECT_EQ(image.GetBuildCost(mine[1]), 4);  // age I: minus 1
    env.rulesVersion = 279;
    EXPECT_EQ(image.GetBuildCost(mine[1]), 5);
    EXPECT_EQ(image.GetBuildCost(farm[3]), 4);  // age III: minus 4

    const CardDefinition* richLand = cards.Action("RICH_LAND_3", 3, 9);
    EXPECT_EQ(image.GetBuildCostWith(mine[1], richLand), PlayerImage::kNoCost);
    // The leader's 2 comes off the new mine before the 5 for the old one is subtracted. The
    // reverse direction is refused with kNoCost, not priced at 0 or below.
    EXPECT_EQ(image.GetUpgradeCost(mine[1], mine[2], nullptr), 1);  // (8 - 2) - 5
    EXPECT_EQ(image.GetUpgradeCost(mine[2], mine[1], nullptr), PlayerImage::kNoCost);
}

TEST_F(PlayerImageCostsTest, ScienceCostModifiersByVersion)
{
    PlayerImage image;
    image.player = FakePlayer(0);
    EXPECT_EQ(image.GetScienceCost(cards.Wonder("PYRAMIDS", 0, "1"), false), 0);
    AddPact(image, "SCIENTIFIC_COOPERATION", FakePlayer(0), FakePlayer(1));
    EXPECT_EQ(image.GetScienceCost(cav[2], false), 3);
    // The third argument switches the pact's discount of 2 off and shows the full cost of 5.
    EXPECT_EQ(image.GetScienceCost(cav[2], false, true), 5);
    image.pacts.clear();

    // Until 285 the wonder takes 1 off artillery and cavalry alike. From 286 artillery pays the
    // full 5 and cavalry gets 2 off.
    Complete(image, "COLOSSEUM");
    env.rulesVersion = 285;
    EXPECT_EQ(image.GetScienceCost(art[2], false), 4);
    EXPECT_EQ(image.GetScienceCost(cav[2], false), 4);
    env.rulesVersion = 286;
    EXPECT_EQ(image.GetScienceCost(art[2], false), 5);
    EXPECT_EQ(image.GetScienceCost(cav[2], false), 3);
    image.completedWonders.clear();

    // The first technology cost is the peaceful price, the second the price of a revolution, which
    // the second argument of GetScienceCost selects.
    const CardDefinition* monarchy = cards.Civil(
        "{id: MONARCHY, age: 1, type: G, build_limit: 3, technology_cost: [9, 3]}");
    Complete(image, "ACROPOLIS");
    Develop(image, temple[0], 2);
    Develop(image, lab[0], 1);
    env.rulesVersion = 279;
    EXPECT_EQ(image.GetScienceCost(monarchy, false), 6);  // minus the 3 urban buildings
    EXPECT_EQ(image.GetScienceCost(monarchy, true), 3);   // no discount on a revolution
    env.rulesVersion = 278;
    EXPECT_EQ(image.GetScienceCost(monarchy, false), 9);  // no area reaches 2 + 1
    // Three temples now satisfy the older rule by themselves, and 9 drops by 3. The lab makes four
    // urban buildings in all, so the older rule does not count the whole board.
    image.Slot(Area::Temple, 0).count = 3;
    EXPECT_EQ(image.GetScienceCost(monarchy, false), 6);
}

TEST_F(PlayerImageCostsTest, SerravinDiscountByVersion)
{
    PlayerImage image;
    SetLeader(image, "SERRAVIN");
    Develop(image, temple[0], 1);
    Develop(image, library[1], 2);
    struct Case {
        int rules;
        const CardDefinition* card;
        int discount;
    };
    // The board has three buildings in two urban areas, and a lab gets 2 off, so the two libraries
    // count once. From 286 a temple gets 1, which fits a count that leaves out the card's own
    // area. A mine is not urban and gets nothing.
    const Case cases[] = {
        {271, lab[1], 0}, {272, lab[1], 2}, {285, lab[1], 2}, {285, temple[1], 0},
        {286, lab[1], 2}, {286, temple[1], 1}, {286, mine[1], 0},
    };
    for (const Case& c : cases) {
        env.rulesVersion = c.rules;
        EXPECT_EQ(image.GetSerravinDiscount(c.card), c.discount) << c.rules;
    }
}

TEST_F(PlayerImageCostsTest, CardTakingCost)
{
    PlayerImage image;
    image.player = FakePlayer(0);
    const CardDefinition* taj = cards.Wonder("TAJ_MAHAL", 1, "3");
    const CardDefinition* expansionWonder = cards.Wonder("SILK_ROAD", 1, "3", ", set: E1");
    Complete(image, "PYRAMIDS");
    Complete(image, "COLOSSUS");
    image.unfinishedWonder = expansionWonder;
    // Two completed wonders and the unfinished one add 1 each to a base of 1. At index 12 the base
    // is 3, hence 6.
    EXPECT_EQ(image.GetCardTakingCost(taj, 0), 4);
    EXPECT_EQ(image.GetCardTakingCost(taj, 12), 6);
    env.options["wondersMixRule"] = 1;
    EXPECT_EQ(image.GetCardTakingCost(taj, 0), 3);  // only base-set wonders count
    // Under the mixing option a wonder is charged for those of its own set: here just the
    // unfinished expansion wonder, 1 + 1.
    EXPECT_EQ(image.GetCardTakingCost(expansionWonder, 0), 2);
    env.options.clear();
    image.leaderReplaced = true;
    EXPECT_EQ(image.GetCardTakingCost(taj, 0), 2);
    env.startSettings[{FakePlayer(0), "wonderCA"}] = 2;
    // The start setting is kept per player and raises the cost by its 2, on top of the reduction
    // from 4 to 2 that leaderReplaced brings.
    EXPECT_EQ(image.GetCardTakingCost(taj, 0), 4);
    env.startSettings.clear();
    image.leaderReplaced = false;
    SetLeader(image, "ORMESTIL_2");
    // With this leader the three wonders add nothing, which leaves the base of 1.
    EXPECT_EQ(image.GetCardTakingCost(taj, 0), 1);

    SetLeader(image, "FORNAVEL");
    EXPECT_EQ(image.GetCardTakingCost(lab[1], 0), 1);  // a cost of 1 stays 1
    EXPECT_EQ(image.GetCardTakingCost(lab[1], 5), 1);
    SetLeader(image, "TOLVAREK");
    const CardDefinition* ombriel = cards.Leader("OMBRIEL_VOLKARN", 2, "2, 1, 1");
    image.yellowBank = 17;  // nobody unhappy
    EXPECT_EQ(image.GetCardTakingCost(ombriel, 0), 2);  // 1 - 1 + 2
    // An empty bank asks for 8 happy faces, so there are unhappy workers and the extra 2 falls
    // away. Unlike the leader before, this one can bring a cost of 1 down to 0.
    image.yellowBank = 0;
    EXPECT_EQ(image.GetCardTakingCost(ombriel, 0), 0);
}

TEST_F(PlayerImageCostsTest, AggressionAndDefenceStrengthWithPactsAndVersions)
{
    PlayerImage attacker, defender, third;
    attacker.player = FakePlayer(0);
    defender.player = FakePlayer(1);
    third.player = FakePlayer(2);
    attacker.strength = 10;
    defender.strength = 10;
    AddPact(attacker, "OPEN_BORDERS_AGREEMENT", FakePlayer(0), FakePlayer(1));
    // The agreement adds 2 against the partner, and the third player still faces the plain 10.
    EXPECT_EQ(attacker.GetAggressionStrength(&defender, nullptr), 12);
    EXPECT_EQ(attacker.GetAggressionStrength(&third, nullptr), 10);
    EXPECT_EQ(attacker.GetStrengthAgainst(FakePlayer(1)), 12);
    attacker.pacts.clear();
    // Player 1 is named first here, so the attacker is on the other side of the promise and loses
    // 4 when attacking its partner.
    AddPact(attacker, "PROMISE_OF_MILITARY_PROTECTION", FakePlayer(1), FakePlayer(0));
    EXPECT_EQ(attacker.GetAggressionStrength(&defender, nullptr), 6);

    const MilitaryCardDefinition* raid = cards.Military("{id: RAID_1, age: 1, type: A, effect: {x: 1, PC: 2}}");
    env.rulesVersion = 260;
    // The third player shares no pact with the attacker, so the difference is the card's alone: 3
    // up to 260, 1 from 261. The 2 that disappears equals the card's PC value.
    EXPECT_EQ(attacker.GetAggressionStrength(&third, raid), 13);
    env.rulesVersion = 261;
    EXPECT_EQ(attacker.GetAggressionStrength(&third, raid), 11);

    AddPact(defender, "MILITARY_ALLIANCE", FakePlayer(1), FakePlayer(0));
    SetLeader(defender, "BELVAMOR");
    env.rulesVersion = 285;
    // Up to 285 the defence is 3 lower whatever the flag says here; from 286 the same 3 is lost
    // when the flag is true and kept when it is false.
    EXPECT_EQ(defender.GetDefenceStrength(&attacker, false), 7);
    env.rulesVersion = 286;
    EXPECT_EQ(defender.GetDefenceStrength(&attacker, false), 10);
    EXPECT_EQ(defender.GetDefenceStrength(&attacker, true), 7);

    SetLeader(third, "TIRAKUN_OSTREFO");
    // The price depends on the leader of the target, which is why the image of the third player is
    // passed in.
    EXPECT_EQ(attacker.GetAggressionCost(raid, &third), 4);
    SetLeader(third, "TIRAKUN_OSTREFO_2");
    EXPECT_EQ(attacker.GetAggressionCost(raid, &third), 5);
}

TEST_F(PlayerImageCostsTest, WarStrengthCountsDantrevoOfAThirdPlayer)
{
    PlayerImage me, opponent, other;
    me.player = FakePlayer(0);
    opponent.player = FakePlayer(1);
    other.player = FakePlayer(2);
    env.players = {FakePlayer(0), FakePlayer(1), FakePlayer(2)};
    // War strength looks beyond the two fighters, so each player has to be listed and mapped to an
    // image. The map holds plain pointers to the locals above.
    env.images = {{FakePlayer(0), &me}, {FakePlayer(1), &opponent}, {FakePlayer(2), &other}};
    me.strength = 4;
    SetLeader(opponent, "DANTREVO");
    EXPECT_EQ(me.GetWarStrength(FakePlayer(1)), 4);
    SetLeader(other, "DANTREVO");
    // The opponent still has DANTREVO too, but just the third player's one adds 5: 4 + 5 = 9.
    EXPECT_EQ(me.GetWarStrength(FakePlayer(1)), 9);
}

TEST_F(PlayerImageCostsTest, HimejiBonusByVersion)
{
    const CardDefinition* himeji = cards.Wonder("HIMEJI_CASTLE", 1, "3", ", effect: {generic_effects: [4]}");
    // GetHimejiBonus receives no image, so the card has to be known to the environment.
    env.civil.push_back(himeji);
    struct Case {
        int rules;
        bool flag;
        int bonus;
    };
    // With the flag set the bonus ends after 260. Without it the bonus is 2 up to 279 and then the
    // 4 from the card's effect.
    for (Case c : {Case{260, true, 2}, Case{261, true, 0}, Case{261, false, 2}, Case{279, false, 2},
                   Case{280, false, 4}, Case{280, true, 0}}) {
        env.rulesVersion = c.rules;
        EXPECT_EQ(Zov::GetHimejiBonus(c.flag), c.bonus) << c.rules << " " << c.flag;
    }
    PlayerImage image;
    image.completedWonders.push_back(himeji);
    // The loop leaves the version at 280, so the 4 applies below. Completing the wonder is not
    // enough while no unit stands.
    EXPECT_EQ(image.GetHimejiDefenceBonus(false), 0);  // no units
    Develop(image, inf[1], 1);
    Develop(image, cav[2], 0);  // no units on it: does not count
    EXPECT_EQ(image.GetHimejiDefenceBonus(false), 2 + 4);
    EXPECT_EQ(Zov::TriangularBonus(3), 6);
    // Beyond 3 the result drops to 0 instead of going on to 10.
    EXPECT_EQ(Zov::TriangularBonus(4), 0);
}

TEST_F(PlayerImageCostsTest, DefenceCardBonus)
{
    PlayerImage image;
    const MilitaryCardDefinition* b3 = cards.Military("{id: DEFENCE_COLONISATION_3, age: 3, type: B}");
    const MilitaryCardDefinition* b1 = cards.Military("{id: DEFENCE_COLONISATION_1, age: 1, type: B}");
    const MilitaryCardDefinition* event = cards.Military("{id: RATS, age: 2, type: E}");
    // The weakest defence card comes first on purpose: taking the first two would give 8, while
    // the best two give 12. The number of military actions limits how many cards count.
    image.militaryHand = {{b1, false}, {b3, false}, {event, false}, {b3, false}};
    image.militaryActions = 2;
    EXPECT_EQ(image.GetDefenceCardBonus(false), 12);
    image.militaryActions = 4;
    EXPECT_EQ(image.GetDefenceCardBonus(false), 6 + 6 + 2 + 1);  // the event still adds 1
    EXPECT_EQ(image.GetDefenceCardBonus(true), 6 + 6 + 4 + 2);
    image.militaryActions = 0;
    EXPECT_EQ(image.GetDefenceCardBonus(true), 0);
}

TEST_F(PlayerImageCostsTest, ColonizationCardBonus)
{
    PlayerImage image;
    const MilitaryCardDefinition* b2 = cards.Military("{id: DEFENCE_COLONISATION_2, age: 2, type: B}");
    const MilitaryCardDefinition* e1 = cards.Military("{id: RATS, age: 1, type: E}");
    image.militaryHand = {{b2, true}, {e1, true}, {e1, true}, {e1, false}};
    EXPECT_EQ(image.GetColonizationCardBonus(false, false), 2);
    EXPECT_EQ(image.GetColonizationCardBonus(false, true), 5);
    SetLeader(image, "TORBIS_FELNOR");
    // The leader makes the two marked event cards add 1 each to the 2 of the defence card.
    // Counting the unmarked one as well would give 5, but the limit of two keeps it at 4.
    EXPECT_EQ(image.GetColonizationCardBonus(false, false), 4);
    EXPECT_EQ(image.GetColonizationCardBonus(true, false), 4);  // at most two others
}

// --- tactic armies ---

class PlayerImageArmiesTest : public PlayerImageCostsTest {
protected:
    // Value a is the strength of a modern army and b that of an old one. The requirement lists
    // infantry, cavalry and artillery, and trailing zeros may be left out. Since each tactic has
    // the id LEGION, tests tell them apart by pointer.
    const MilitaryCardDefinition* Tactic(int age, int a, int b, const char* req)
    {
        return cards.Military("{id: LEGION, age: " + std::to_string(age) + ", type: T, tacticReq: [" + req +
                              "], effect: {generic_effects: [" + std::to_string(a) + ", " + std::to_string(b) + "]}}");
    }
};

TEST_F(PlayerImageArmiesTest, OrdinaryTacticFormsAllAndModernArmies)
{
    PlayerImage image;
    Develop(image, inf[1], 5);
    Develop(image, inf[0], 1);
    Develop(image, art[2], 2);
    image.tactic = Tactic(2, 3, 2, "2, 0, 1");
    Zov::UnitTable table;
    // The unit table has to be filled before FormArmies can count. count[0] covers all armies and
    // count[1] the modern ones among them, so the old armies are the difference.
    image.BuildUnitTable(image.tactic, Zov::UnitSelection::All, table);
    Zov::Armies armies;
    image.FormArmies(image.tactic, 0, table, armies);
    EXPECT_EQ(armies.count[0], 2);  // min(6 / 2, 2 / 1)
    EXPECT_EQ(armies.count[1], 2);  // min(5 / 2, 2 / 1)
    EXPECT_EQ(image.GetTacticStrength(Zov::UnitSelection::All, false), 6);
    EXPECT_EQ(image.GetTacticArmies(Zov::UnitSelection::All), (std::vector<int>{3, 3}));
    image.tacticImproved = true;
    // An improved tactic is worth 1 more per army: 2 * (3 + 1).
    EXPECT_EQ(image.GetTacticStrength(Zov::UnitSelection::All, false), 8);
    // One more army needs 2 infantry... of which the old one counts only for "all"
    image.tacticImproved = false;
    // A third army needs 6 infantry and 3 artillery. Counting all units, 6 and 2 are there, so 1
    // is missing; counting modern ones, 5 and 2 are there, so 2 are missing.
    EXPECT_EQ(image.GetUnitsMissingForArmy(image.tactic, table, armies), (std::vector<int>{1, 2}));
}

TEST_F(PlayerImageArmiesTest, AirForcesDoubleModernArmiesFirst)
{
    PlayerImage image;
    Develop(image, inf[0], 4);
    Develop(image, inf[3], 2);
    Develop(image, air[3], 2);
    image.tactic = Tactic(3, 3, 1, "2");
    // Six infantry form one modern and two old armies. The first air force doubles the modern army
    // to 6, the second one old army to 2, and the last old army stays at 1.
    EXPECT_EQ(image.GetTacticArmies(Zov::UnitSelection::All), (std::vector<int>{6, 2, 1}));
    EXPECT_EQ(image.GetTacticStrength(Zov::UnitSelection::All, false), 9);
    Develop(image, air[2], 5);  // only age-III air forces count
    EXPECT_EQ(image.GetTacticStrength(Zov::UnitSelection::All, false), 9);
}

TEST_F(PlayerImageArmiesTest, AgeDependentTacticCarriesLeftoverUnitsDown)
{
    PlayerImage image;
    Develop(image, cav[3], 3);
    Develop(image, cav[2], 1);
    image.tactic = Tactic(2, 1, -1, "0, 2");
    // Two of the three age III cavalry form an army. The odd one moves down to age II, joins the
    // single unit there and completes a second army.
    EXPECT_EQ(image.GetTacticArmies(Zov::UnitSelection::All), (std::vector<int>{3, 4}));
    EXPECT_EQ(image.GetTacticStrength(Zov::UnitSelection::All, false), 7);
    SetLeader(image, "TARVUSH_UDRIM");
    Develop(image, inf[2], 1);
    EXPECT_EQ(image.GetTacticStrength(Zov::UnitSelection::All, false), 4 + 3);  // 3 + 1 + 1 carry: II has 3 -> 1
    // The plain value is computed with the leader taken off for the moment. If it were not
    // restored, later calls on the same image would lose the leader's rules.
    EXPECT_EQ(image.GetPlainTacticStrength(Zov::UnitSelection::All), 7);
    EXPECT_TRUE(image.HasLeader("TARVUSH_UDRIM"));  // put back
}

TEST_F(PlayerImageArmiesTest, SelectionModes)
{
    PlayerImage image;
    Develop(image, inf[1], 4);
    image.Slot(Area::Infantry, 1).selected = 2;
    image.tactic = Tactic(1, 2, 1, "2");
    // Two of the four infantry are selected, so each half forms one army worth 2, and all four
    // form two.
    EXPECT_EQ(image.GetTacticStrength(Zov::UnitSelection::Selected, false), 2);
    EXPECT_EQ(image.GetTacticStrength(Zov::UnitSelection::Unselected, false), 2);
    EXPECT_EQ(image.GetTacticStrength(Zov::UnitSelection::All, false), 4);
    EXPECT_EQ(image.ComputeUnitStrength(Zov::UnitSelection::Selected), 4);
}

TEST_F(PlayerImageArmiesTest, SpornalAddsTheMostUsefulUnit)
{
    PlayerImage image;
    SetLeader(image, "OBRIMA_SPORNAL");
    image.tactic = Tactic(1, 3, 1, "2, 1");
    // One extra unit cannot fill a requirement of two infantry and one cavalry, and -1 records
    // that no unit was chosen.
    EXPECT_EQ(image.GetTacticStrength(Zov::UnitSelection::All, false), 0);
    EXPECT_EQ(image.spornalScratch, -1);

    Develop(image, inf[1], 1);
    Develop(image, cav[1], 1);
    EXPECT_EQ(image.GetTacticStrength(Zov::UnitSelection::All, false), 3);
    EXPECT_EQ(image.spornalScratch, 0);  // an infantry completes the army
    // Without the leader the board is one infantry short, so there is no army at all.
    EXPECT_EQ(image.GetPlainTacticStrength(Zov::UnitSelection::All), 0);

    // The air-force candidate is tried only below version 286.
    Develop(image, inf[1], 4);
    Develop(image, cav[1], 2);
    Develop(image, air[3], 1);
    env.rulesVersion = 285;
    // Called for its side effect on spornalScratch. Two armies are complete and one more unit
    // cannot finish a third, but a second air force would double the second army, so index 3 wins.
    image.GetTacticStrength(Zov::UnitSelection::All, false);
    EXPECT_EQ(image.spornalScratch, 3);
    env.rulesVersion = 286;
    image.GetTacticStrength(Zov::UnitSelection::All, false);
    EXPECT_NE(image.spornalScratch, 3);
}

TEST_F(PlayerImageArmiesTest, HormakFarmWorkersCountAsModernByVersion)
{
    PlayerImage image;
    SetLeader(image, "HORMAK");
    Develop(image, farm[1], 2);
    image.tactic = Tactic(2, 3, 1, "2");
    Zov::UnitTable table;
    Zov::Armies armies;
    env.rulesVersion = 278;
    image.BuildUnitTable(image.tactic, Zov::UnitSelection::All, table);
    image.FormArmies(image.tactic, 0, table, armies);
    EXPECT_EQ(armies.count[1], 1);
    env.rulesVersion = 279;
    // The table must be rebuilt after the version change, as it holds the ages the workers count
    // for. It is filled afresh: adding to the old rows would make two armies instead of one.
    image.BuildUnitTable(image.tactic, Zov::UnitSelection::All, table);
    image.FormArmies(image.tactic, 0, table, armies);
    EXPECT_EQ(armies.count[0], 1);
    EXPECT_EQ(armies.count[1], 0);  // farm workers are age-A units now
}

TEST_F(PlayerImageArmiesTest, ColonizationStrength)
{
    PlayerImage image;
    EXPECT_EQ(image.GetColonizationStrength(true, false), 0);  // no units
    Develop(image, inf[1], 2);
    image.tactic = Tactic(1, 2, 1, "2");
    image.colonizationBonus = 1;
    image.resources = 4;
    // Two infantry at 2 each, one army worth 2 and the bonus of 1.
    EXPECT_EQ(image.GetColonizationStrength(true, false), 4 + 2 + 1);
    SetLeader(image, "KOSTRELA");
    EXPECT_EQ(image.GetColonizationStrength(true, false), 4 + 2 + 1 + 2);
    // The bonus and the leader are still there, but without a selected unit they count for
    // nothing.
    EXPECT_EQ(image.GetColonizationStrength(false, false), 0);  // nothing selected
}

TEST_F(PlayerImageArmiesTest, BestTacticGainFromHandAndTable)
{
    PlayerImage image;
    Develop(image, inf[1], 4);
    const MilitaryCardDefinition* weak = Tactic(1, 1, 1, "2");
    const MilitaryCardDefinition* strong = Tactic(1, 3, 1, "2");
    image.tactic = weak;
    image.militaryHand = {{strong, false}};
    const MilitaryCardDefinition* best = nullptr;
    bool fromHand = false;
    // Two armies rise from 1 to 3 each, so the gain is 6 - 2, measured against the tactic in play.
    EXPECT_EQ(image.FindBestTacticGain(&best, &fromHand), 4);
    EXPECT_EQ(best, strong);
    EXPECT_TRUE(fromHand);
    image.militaryActions = 2;
    env.commonTactics = {{strong, true}};
    // The same tactic from the common area beats the one in hand. A gain of 6 fits two improved
    // armies at 4 each, less the present 2.
    EXPECT_EQ(image.FindBestTacticGain(&best, &fromHand), 6);
    EXPECT_FALSE(fromHand);
    image.tacticPlayed = true;
    EXPECT_EQ(image.FindBestTacticGain(&best, &fromHand), 0);
    // The outputs still hold the earlier find, so the search has to reset best when no tactic may
    // be played.
    EXPECT_EQ(best, nullptr);
}

}  // namespace
}  // namespace imagetest
