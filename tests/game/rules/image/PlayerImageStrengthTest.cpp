// Military strength: units, the tactic's armies and their lines, and every
// leader, wonder, colony, pact and scenario term.
#include <functional>

#include "tests/game/rules/image/PlayerImageRatesTestSupport.h"

namespace imagetest {
namespace {

using Zov::PlayerImage;
using Zov::UnitSelection::All;

// The fixture builds tactic cards from a unit requirement and two army values, and sets up one
// fixed army whose strength of 18 is the base for the table of extra terms. Several expected
// values there derive from its unit counts, so a change to Army means reworking them too.
class PlayerImageStrengthTest : public RatesTest {
protected:
    // req lists the infantry, cavalry and artillery that one army needs, in that order: "2, 0, 1"
    // asks for two infantry and one artillery. a is the value of an army of up-to-date units, b
    // that of an army with outdated ones.
    const MilitaryCardDefinition* Tactic(const char* id, int age, const std::string& req, int a, int b)
    {
        return cards.Military("{id: " + std::string(id) + ", age: " + std::to_string(age) +
                              ", type: T, tacticReq: [" + req + "], effect: {generic_effects: [" + std::to_string(a) +
                              ", " + std::to_string(b) + "]}}");
    }
    // inf A x2, inf I x1, cav II x1, art II x2, air III x1: 18 strength in 7 units
    void Army()
    {
        // By the x values of the grid cards the sum is 2 * 1 + 2 + 3 + 2 * 3 + 5 = 18.
        Develop(image, inf[0], 2);
        Develop(image, inf[1], 1);
        Develop(image, cav[2], 1);
        Develop(image, art[2], 2);
        Develop(image, air[3], 1);
    }
};

TEST_F(PlayerImageStrengthTest, UnitsAndSelectionModes)
{
    EXPECT_EQ(image.ComputeStrength(false, All), 0);
    // An image without a single term still gets a text of its own instead of an empty one.
    EXPECT_STREQ(image.ExplainStrength().CStr(), "det-str-none");
    Army();
    EXPECT_EQ(image.ComputeStrength(false, All), 18);
    // selected counts units within the slot, so one of the two cannons is picked: 3 strength for
    // the selected units and 18 - 3 = 15 for the others.
    image.Slot(Zov::Area::Artillery, 2).selected = 1;
    EXPECT_EQ(image.ComputeStrength(false, Zov::UnitSelection::Selected), 3);
    EXPECT_EQ(image.ComputeStrength(false, Zov::UnitSelection::Unselected), 15);
    std::vector<std::string> lines = Lines([&] { image.ComputeStrength(true, All); });
    // Units of different kinds and ages share one line that gives their number and their summed
    // strength.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("det-str-units|7|+18"), std::string::npos) << lines[0];
}

TEST_F(PlayerImageStrengthTest, OrdinaryTacticLines)
{
    // 5 modern infantry, 1 old, 2 artillery; the tactic needs 2 infantry and 1 artillery
    Develop(image, inf[0], 1);
    Develop(image, inf[2], 5);
    Develop(image, art[2], 2);
    image.tactic = Tactic("LINE", 2, "2, 0, 1", 5, 3);
    // One old infantry gives 1, five riflemen 5 * 3 = 15 and two cannons 2 * 3 = 6.
    const int units = 1 + 15 + 6;
    // The two artillery limit the number of armies to two. The five modern infantry are enough for
    // both, so the old unit is not needed and each army has the full value of 5.
    EXPECT_EQ(image.ComputeStrength(false, All), units + 2 * 5);
    EXPECT_EQ(Keys([&] { image.ComputeStrength(true, All); }),
              (std::vector<std::string>{"det-str-units", "det-str-tactic"}));

    Develop(image, air[3], 1);
    // The air force adds its own 5 and doubles one of the two armies, so the tactic gives 10 + 5,
    // written here as 3 * 5.
    EXPECT_EQ(image.ComputeStrength(false, All), units + 5 + 3 * 5);
    std::vector<std::string> lines = Lines([&] { image.GetTacticStrength(All, true); });
    // A doubled army and a plain one have different values, so each sort gets its own line, the
    // one with air first.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("det-str-tactic-air|1|+10"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("det-str-tactic|1|+5"), std::string::npos) << lines[1];

    image.tacticImproved = true;
    Known("{id: HESKU_VORLU, age: 2, type: P}");
    // An army of the improved tactic is worth 6 instead of 5. With one of the two doubled, that
    // makes three times 6.
    EXPECT_EQ(image.GetTacticStrength(All, false), 3 * 6);
    EXPECT_EQ(Keys([&] { image.GetTacticStrength(All, true); }),
              (std::vector<std::string>{"det-str-tactic-hesku-air", "det-str-tactic-hesku"}));
}

TEST_F(PlayerImageStrengthTest, ObsoleteArmiesAndAirForces)
{
    Develop(image, inf[0], 1);
    Develop(image, inf[3], 1);
    // One infantry is enough for an army, so the age 3 unit forms a modern army worth 4 and the
    // age 0 unit an outdated one worth 2.
    image.tactic = Tactic("MODERN", 3, "1, 0, 0", 4, 2);
    Develop(image, air[3], 1);
    // Air forces go to the modern army first
    EXPECT_EQ(image.GetTacticStrength(All, false), 2 + 2 * 4);
    EXPECT_EQ(Keys([&] { image.GetTacticStrength(All, true); }),
              (std::vector<std::string>{"det-str-tactic-air", "det-str-tactic-old"}));
    image.Slot(Zov::Area::AirForce, 3).count = 2;
    // With a second air force the old army is doubled as well: 2 * 4 + 2 * 2 = 12, where one air
    // force gave 8 + 2 = 10.
    EXPECT_EQ(image.GetTacticStrength(All, false), 2 * 2 + 2 * 4);
    EXPECT_EQ(Keys([&] { image.GetTacticStrength(All, true); }),
              (std::vector<std::string>{"det-str-tactic-air", "det-str-tactic-old-air"}));
}

TEST_F(PlayerImageStrengthTest, AgeDependentTacticLines)
{
    Develop(image, cav[3], 3);
    Develop(image, cav[2], 1);
    // The second value is -1 here, and an army is worth 2 plus the age of its oldest unit type.
    // Two age 3 cavalry give 2 + 3; the third has to pair with the age 2 unit and gives 2 + 2.
    image.tactic = Tactic("BY_AGE", 3, "0, 2, 0", 2, -1);
    EXPECT_EQ(image.GetTacticStrength(All, false), (2 + 3) + (2 + 2));
    std::vector<std::string> lines = Lines([&] { image.GetTacticStrength(All, true); });
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("det-str-tactic-age-dependent|1|+5"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("det-str-tactic-age-dependent|1|+4"), std::string::npos) << lines[1];
    Develop(image, air[3], 1);
    // The air force doubles the better army, so the result is 2 * 5 + 4 = 14 and not 5 + 2 * 4 =
    // 13.
    EXPECT_EQ(image.GetTacticStrength(All, false), 2 * 5 + 4);
    EXPECT_EQ(Keys([&] { image.GetTacticStrength(All, true); }),
              (std::vector<std::string>{"det-str-tactic-age-dependent-air", "det-str-tactic-age-dependent"}));
}

// One row of the table below: setup adds a single term to a board that already holds the units,
// and expected is what the term adds to their 18.
struct LeaderCase {
    const char* name;
    std::function<void(PlayerImage&)> setup;
    int expected;
    const char* key;  // the term's line, or none
};

TEST_F(PlayerImageStrengthTest, LeaderWonderColonyPactAndScenarioTerms)
{
    Army();  // 18; infantry 3, artillery 2, 4 kinds, 7 units
    Known("{id: ST_PETERS_BASILICA, age: 1, type: W, wonder_cost: [1]}");
    // Values that depend on the units follow from the counts above: the wall gives 3 infantry + 2
    // artillery = 5, VORDANIK 7 for 7 units, KEMBRALT 2 * 4 kinds = 8. Rows with an expected 0
    // differ in their key: BELVAMOR has a line without adding strength, the others have neither.
    const LeaderCase cases[] = {
        {"GREAT_WALL", [&](PlayerImage& i) { i.completedWonders = {WonderWith("GREAT_WALL", "")}; }, 5, "det-str-wall"},
        {"VORDANIK", [&](PlayerImage& i) { i.leader = cards.Leader("VORDANIK_THE_GREAT"); }, 7, "det-str-vordanik"},
        {"KEMBRALT", [&](PlayerImage& i) { i.leader = cards.Leader("KEMBRALT_HORVANTE"); }, 8, "det-str-kembralt"},
        {"KEMBRALT_2", [&](PlayerImage& i) { i.leader = cards.Leader("KEMBRALT_HORVANTE_2"); }, 8,
         "det-str-kembralt"},
        {"TOVARIK decided", [&](PlayerImage& i) { i.leader = cards.Leader("TOVARIK"), i.tovarikState = 1; }, 2,
         "det-str-tovarik"},
        {"TOVARIK undecided", [&](PlayerImage& i) { i.leader = cards.Leader("TOVARIK"); }, 0, nullptr},
        {"leader strength", [&](PlayerImage& i) { i.leader = LeaderWith("GENERAL", "x: 2"); }, 2, "det-str-leader"},
        {"DICTATOR", [&](PlayerImage& i) { i.leader = LeaderWith("DICTATOR", "x: 1"), renv.dictatorStrength = 6; },
         6, "det-str-leader"},
        {"BELVAMOR shows its counter", [&](PlayerImage& i) { i.SetLeader(cards.Leader("BELVAMOR", 2, "1, 4")); }, 0,
         "det-str-leader"},
        {"special technology", [&](PlayerImage& i) {
             i.specialTechs[Zov::SpecialMilitary] = cards.Civil("{id: WARFARE, age: 1, type: milit, effect: {x: 2}}");
         }, 2, "det-str-card"},
        {"government", [&](PlayerImage& i) { i.government = Government("x: 1"); }, 1, "det-str-card"},
        {"colony", [&](PlayerImage& i) { i.colonies = {cards.Military("{id: COL, age: 1, type: N, effect: {x: 3}}")}; },
         3, "det-str-colony"},
        {"wonder", [&](PlayerImage& i) { i.completedWonders = {WonderWith("STRONG", "x: 4")}; }, 4, "det-str-wonder"},
        {"arenas", [&](PlayerImage& i) { Develop(i, arena[1], 2); }, 2, "det-str-arenas"},
        {"ESTRIVA labs", [&](PlayerImage& i) { i.leader = cards.Leader("ESTRIVA_LOSKENDE"), Develop(i, lab[2], 1); },
         2, "det-str-labs-with"},
        {"alliance", [&](PlayerImage&) { AddPact("MILITARY_ALLIANCE", false); }, 3, "det-str-pact"},
        {"protection side B", [&](PlayerImage&) { AddPact("PROMISE_OF_MILITARY_PROTECTION", false); }, 4,
         "det-str-pactB"},
        {"protection side A", [&](PlayerImage&) { AddPact("PROMISE_OF_MILITARY_PROTECTION", true); }, 0, nullptr},
        {"scenario", [&](PlayerImage& i) {
             // The bonus equals the start setting here, so the line is the plain scenario one. The
             // next row has a bonus without a setting and gets the dynamic line.
             renv.strengthBonus = 3;
             renv.startSettings[{i.player, "bonusStrength"}] = 3;
         }, 3, "det-str-scenario"},
        {"scenario dynamic", [&](PlayerImage&) { renv.strengthBonus = -2; }, -2, "det-str-scenario-dynamic"},
        {"per urban building", [&](PlayerImage& i) {
             // Two temples and one lab are three urban buildings at 1 strength each.
             Develop(i, temple[0], 2), Develop(i, lab[0], 1);
             renv.startSettings[{i.player, "strengthPerUrban"}] = 1;
         }, 3, "det-str-scenario-urban"},
        {"per unit", [&](PlayerImage& i) { renv.startSettings[{i.player, "strengthPerUnit"}] = 1; }, 7,
         "det-str-scenario-units"},
    };
    for (const LeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from a new image, so a leader or wonder of one row cannot reach the
        // next.
        PlayerImage board;
        // Start settings are looked up by player, so the board must have the same player as the
        // image the rows were written for.
        board.player = image.player;
        for (int area : {Zov::Area::Infantry, Zov::Area::Artillery, Zov::Area::Cavalry, Zov::Area::AirForce}) {
            for (int age = 0; age < 4; ++age) board.Slot(area, age) = image.Slot(area, age);
        }
        // The environment and the pacts of image outlive a row and have to be reset before setup
        // runs, since setup may fill them again.
        renv.strengthBonus = 0;
        renv.dictatorStrength = 0;
        renv.startSettings.clear();
        image.pacts.clear();
        c.setup(board);
        // The pact rows ignore the board they are given, so the pacts of image are copied over
        // once setup is done.
        board.pacts = image.pacts;
        EXPECT_EQ(board.ComputeStrength(false, All), 18 + c.expected);
        // The total is checked again while the lines are collected: explaining must not change the
        // result.
        std::vector<std::string> keys = Keys([&] { EXPECT_EQ(board.ComputeStrength(true, All), 18 + c.expected); });
        ASSERT_FALSE(keys.empty());
        EXPECT_EQ(keys[0], "det-str-units");
        if (c.key) {
            // Exactly two lines means that the term did not bring in a second line of its own.
            EXPECT_EQ(keys.size(), 2u);
            EXPECT_EQ(keys.back(), c.key);
        } else {
            EXPECT_EQ(keys.size(), 1u);
        }
    }
}

TEST_F(PlayerImageStrengthTest, BelvamorLineShowsTheCounterAndNegativeTotalIsZero)
{
    // This goes through the image's own SetLeader, which starts leaderCounter at the second
    // generic effect, 4. The ImageTest helper of the same name only assigns the leader.
    image.SetLeader(cards.Leader("BELVAMOR", 2, "1, 4"));
    EXPECT_EQ(image.leaderCounter, 4);
    std::vector<std::string> lines = Lines([&] { EXPECT_EQ(image.ComputeStrength(true, All), 0); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("det-str-leader|+4"), std::string::npos) << lines[0];
    image.government = Government("x: -3");
    Develop(image, inf[0], 1);
    // The government's -3 and one warrior's 1 make -2, which is raised to 0.
    EXPECT_EQ(image.ComputeStrength(false, All), 0);
}

TEST_F(PlayerImageStrengthTest, IrmestaTemplesAndGovernment)
{
    SetLeader(image, "IRMESTA_OF_TULM");
    EXPECT_EQ(image.ComputeIrmestaStrength(false), 0);
    Develop(image, temple[1], 2);  // H2
    // The strength equals the happy faces of the temples: two buildings with 2 each.
    EXPECT_EQ(image.ComputeStrength(false, All), 4);
    EXPECT_EQ(Keys([&] { image.ComputeIrmestaStrength(true); }), (std::vector<std::string>{"det-str-irmesta-temples"}));
    image.government = Government("H: 1");
    EXPECT_EQ(image.ComputeIrmestaStrength(false), 5);
    image.completedWonders = {WonderWith("ST_PETERS_BASILICA", "")};
    // The basilica adds one face to each source that has any: two temples with 2 + 1 and the
    // government with 1 + 1, 8 in all.
    EXPECT_EQ(image.ComputeIrmestaStrength(false), 2 * 3 + 2);
    EXPECT_EQ(Keys([&] { image.ComputeIrmestaStrength(true); }),
              (std::vector<std::string>{"det-str-irmesta-both-basilica"}));
    image.Slot(Zov::Area::Temple, 1).count = 0;
    EXPECT_EQ(Keys([&] { image.ComputeIrmestaStrength(true); }), (std::vector<std::string>{"det-str-irmesta-gov"}));
    image.completedWonders.clear();
    image.government = nullptr;
    image.Slot(Zov::Area::Temple, 1).count = 1;
    EXPECT_EQ(Keys([&] { image.ComputeIrmestaStrength(true); }), (std::vector<std::string>{"det-str-irmesta-temples"}));
}

TEST_F(PlayerImageStrengthTest, SpornalTacticLines)
{
    image.tactic = Tactic("PAIRS", 1, "2, 0, 0", 3, 1);
    // Three infantry fill one army of two and leave one over, so a single extra unit is enough for
    // a second army.
    Develop(image, inf[1], 3);
    SetLeader(image, "OBRIMA_SPORNAL");
    // One more infantry makes a second army.
    EXPECT_EQ(image.GetTacticStrength(All, false), 2 * 3);
    std::vector<std::string> lines = Lines([&] { image.ComputeStrength(true, All); });
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(KeyOf(lines[2]), "det-str-tactic-spornal-doubles");
    EXPECT_NE(lines[2].find("|0|3|"), std::string::npos) << lines[2];
    image.Slot(Zov::Area::Infantry, 1).count = 0;
    EXPECT_EQ(Keys([&] { image.ComputeStrength(true, All); }),
              (std::vector<std::string>{"det-str-tactic-spornal-none"}));
    // The calculation must leave the image as it was: the scratch value ends at -1 and the leader
    // is still in place.
    EXPECT_EQ(image.spornalScratch, -1);
    EXPECT_EQ(image.leader->IdRef(), "OBRIMA_SPORNAL");
}

TEST_F(PlayerImageStrengthTest, LeaderRulesOfArmyFormation)
{
    struct Case {
        const char* what;
        const char* leader;
        const char* req;
        std::function<void()> board;
        // The expected number of armies, first counting units of every age, then modern units
        // only.
        int all, modern;
        // The units still lacking for one more army, in the same order. For HORMAK a second army
        // needs 4 units and one is there, so 3; a first modern army needs 2, so 1.
        std::vector<int> missing;
    };
    const Case cases[] = {
        // No requirement at all: nothing limits the armies
        {"unbound", nullptr, "0, 0, 0", [] {}, 999, 999, {0, 0}},
        // Infantry stands in for the missing cavalry, pair by pair
        {"tarvush", "TARVUSH_UDRIM", "1, 1", [&] { Develop(image, inf[2], 3); }, 1, 1, {1, 1}},
        {"no tarvush", nullptr, "1, 1", [&] { Develop(image, inf[2], 3); }, 0, 0, {1, 1}},
        // Farm workers fill infantry and artillery, but together only once per pair
        {"hormak", "HORMAK", "1, 0, 1",
         [&] {
             Develop(image, inf[2], 1);
             Develop(image, farm[0], 2);
         },
         1, 0, {3, 1}},  // the shortfall counts units only
    };
    for (const Case& c : cases) {
        // Assigning a new image also drops the player, which is why it is set again right after.
        image = PlayerImage();
        image.player = FakePlayer(0);
        c.board();
        if (c.leader) SetLeader(image, c.leader);
        const MilitaryCardDefinition* t = Tactic("FORMATION", 2, c.req, 3, 1);
        Zov::UnitTable table;
        Zov::Armies armies;
        // FormArmies works on the table that BuildUnitTable fills, so the order of the two calls
        // matters.
        image.BuildUnitTable(t, All, table);
        image.FormArmies(t, 0, table, armies);
        EXPECT_EQ(armies.count[0], c.all) << c.what;
        EXPECT_EQ(armies.count[1], c.modern) << c.what;
        // Where nothing limits the armies there is no next army to fall short of, so the row's
        // missing values are not compared.
        if (c.all != 999) {
            EXPECT_EQ(image.GetUnitsMissingForArmy(t, table, armies), c.missing) << c.what;
        }
    }
}

}  // namespace
}  // namespace imagetest
