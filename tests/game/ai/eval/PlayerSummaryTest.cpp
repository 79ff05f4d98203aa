// The player summary: what it reads of a board, and its arithmetic.
#include "tests/game/ai/eval/EvalTestSupport.h"

namespace evaltest {
namespace {

using Zov::AI::ShiftRomanRoadsYield;

// Checks how a PlayerSummary is filled from a seat's PlayerImage and how summaries add, scale and
// compare. The board cases set up seats[0], call Build and read the result through the named
// accessors or by F:: index. The arithmetic cases start from Filled summaries instead of a board.
// The last case covers ShiftRomanRoadsYield, which changes the rates of an array of summaries in
// place.
class PlayerSummaryTest : public EvalTest {};

TEST_F(PlayerSummaryTest, EmptyBoardKeepsOnlyBanksActionsWorkersAndPoints)
{
    PlayerImage& im = seats[0];
    // The rates, strength and happiness are zeroed so that the loop below can demand 0 of each
    // field that is missing from the expected map.
    im.resourceRate = im.foodRate = im.scienceRate = im.cultureRate = 0;
    im.strength = im.happiness = 0;
    im.yellowBank = 18;
    im.blueBank = 16;
    im.civilActions = 3;
    im.usedCivilActions = 1;
    im.militaryActions = 1;
    im.usedMilitaryActions = 2;
    // The boost is taken back out of the military total: 1 left + 2 used - 1 boost = 2. The civil
    // total is plainly left + used, 3 + 1 = 4.
    im.militaryBoost = 1;
    im.freeWorkers = 1;
    im.culture = 7;
    im.resources = 4;
    im.food = 5;
    im.science = 6;
    PlayerSummary s;
    s.Build(im);
    const std::map<int, float> expected = {{F::YellowBank, 18}, {F::BlueBank, 16}, {F::CivilActions, 4},
                                           {F::MilitaryActions, 2}, {F::FreeWorkers, 1}, {F::CulturePoints, 7},
                                           {F::StoredResources, 4}, {F::StoredFood, 5}, {F::SciencePoints, 6}};
    // Walking the indexes instead of the map also catches a value that lands in a field where
    // nothing is expected.
    for (int i = 0; i < F::Count; ++i) {
        const auto it = expected.find(i);
        EXPECT_EQ(s[i], it == expected.end() ? 0.0f : it->second) << "field " << i;
    }
}

TEST_F(PlayerSummaryTest, BoardCountsGoToTheirAgeFields)
{
    MakeGrid();
    PlayerImage& im = seats[0];
    // The developed workers are counted again in the yellow token total at the end, 17 of them on
    // top of the bank.
    Develop(im, farm[1], 2);
    Develop(im, mine[0], 3);
    Develop(im, lab[2], 1);
    Develop(im, temple[0], 2);
    Develop(im, library[1], 1);
    Develop(im, theater[2], 1);
    Develop(im, arena[1], 2);
    Develop(im, inf[0], 2);
    Develop(im, cav[1], 1);
    Develop(im, art[2], 1);
    Develop(im, air[3], 1);
    im.colonies.push_back(Mil("COLONY", 1, "N"));
    Complete(im, "ROMAN_ROADS", 0);
    im.strength = 40;  // units 2*1 + 2 + 3 + 5 = 12, no tactic: 28 other
    PlayerSummary s;
    s.Build(im);
    EXPECT_EQ(s.farms()[1], 2);
    EXPECT_EQ(s.mines()[0], 3);
    EXPECT_EQ(s.labs()[2], 1);
    EXPECT_EQ(s.temples()[0], 2);
    EXPECT_EQ(s.libraries()[1], 1);
    EXPECT_EQ(s.theaters()[2], 1);
    EXPECT_EQ(s.arenas()[1], 2);
    // Infantry, cavalry and artillery share one array indexed by age: two infantry at 0, one
    // cavalry at 1, one artillery at 2. Air forces have a single count without ages.
    EXPECT_EQ(s.landUnits()[0], 2);
    EXPECT_EQ(s.landUnits()[1], 1);
    EXPECT_EQ(s.landUnits()[2], 1);
    EXPECT_EQ(s.airForces(), 1);
    EXPECT_EQ(s.unitStrength(), 12);
    EXPECT_EQ(s.tacticStrength(), 0);
    EXPECT_EQ(s.otherStrength(), 28);
    EXPECT_EQ(s.colonies(), 1);
    EXPECT_EQ(s.romanRoads(), 1);
    // The arena's strength is not a unit's
    EXPECT_EQ(s.GetYellowTokenTotal(), s.yellowBank() + 2 + 3 + 1 + 2 + 1 + 1 + 2 + 4 + 1);
}

TEST_F(PlayerSummaryTest, FamineLowersTheCultureRate)
{
    struct Case {
        int culture, shortfall;
        float expected;
    };
    // Each missing food costs 4 culture, and the rate may go below zero: 5 - 4 * 2 = -3 and 0 - 4
    // * 1 = -4.
    for (const Case& c : {Case{5, 2, -3.0f}, Case{5, 0, 5.0f}, Case{0, 1, -4.0f}}) {
        seats[0].cultureRate = c.culture;
        seats[0].foodShortage = c.shortfall;
        PlayerSummary s;
        s.Build(seats[0]);
        EXPECT_EQ(s.cultureRate(), c.expected) << c.culture << " " << c.shortfall;
    }
}

TEST_F(PlayerSummaryTest, LeaderLostIsAStickyFlag)
{
    PlayerSummary a = Filled(1.0f, 1.0f);
    PlayerSummary b = Filled(2.0f, 0.5f);
    a.leaderLost() = 1.0f;
    b.leaderLost() = 1.0f;
    PlayerSummary sum = a;
    // Plain arithmetic would make the flag 1 + 1 = 2 here, 0.5 after halving and 1 - 2 = -1 after
    // AddScaled. It has to stay 1 through all three while the other fields follow the arithmetic.
    sum.Add(b);
    EXPECT_EQ(sum.leaderLost(), 1.0f);
    EXPECT_EQ(sum[F::ScienceRate], a[F::ScienceRate] + b[F::ScienceRate]);
    sum.Scale(0.5f);
    EXPECT_EQ(sum.leaderLost(), 1.0f);
    EXPECT_EQ(sum[F::Colonies], (a[F::Colonies] + b[F::Colonies]) * 0.5f);
    PlayerSummary scaled = a;
    scaled.AddScaled(b, -2.0f);
    EXPECT_EQ(scaled.leaderLost(), 1.0f);
    EXPECT_EQ(scaled[F::CultureRate], a[F::CultureRate] - 2.0f * b[F::CultureRate]);
}

TEST_F(PlayerSummaryTest, EqualsSeesEverySingleField)
{
    const PlayerSummary a = Filled(0.5f, 1.0f);
    EXPECT_TRUE(a.Equals(a));
    for (int i = 0; i < F::Count; ++i) {
        PlayerSummary b = a;
        b[i] += 0.25f;
        EXPECT_FALSE(a.Equals(b)) << "field " << i;
    }
}

TEST_F(PlayerSummaryTest, RomanRoadsShiftOnlyIntoAgesTwoAndThree)
{
    struct Case {
        int age;
        float resources, science, culture;
    };
    // In age 2 one resource turns into one science, 5 and 3 becoming 4 and 4. In age 3 one science
    // turns into two culture, 3 and 2 becoming 2 and 4. Ages 0, 1 and 4 change nothing.
    for (const Case& c : {Case{1, 5, 3, 2}, Case{4, 5, 3, 2}, Case{0, 5, 3, 2}, Case{2, 4, 4, 2}, Case{3, 5, 2, 4}}) {
        PlayerSummary s[2];
        s[0].Clear();
        s[1].Clear();
        for (PlayerSummary& x : s) {
            x.resourceProduction() = 5;
            x.scienceRate() = 3;
            x.cultureRate() = 2;
        }
        s[0].romanRoads() = 1;
        ShiftRomanRoadsYield(s, 2, c.age);
        EXPECT_EQ(s[0].resourceProduction(), c.resources) << c.age;
        EXPECT_EQ(s[0].scienceRate(), c.science) << c.age;
        EXPECT_EQ(s[0].cultureRate(), c.culture) << c.age;
        // Without the wonder nothing moves
        EXPECT_EQ(s[1].resourceProduction(), 5);
        EXPECT_EQ(s[1].scienceRate(), 3);
        EXPECT_EQ(s[1].cultureRate(), 2);
    }
}

}  // namespace
}  // namespace evaltest
