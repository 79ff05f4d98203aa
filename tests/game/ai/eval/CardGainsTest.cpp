// What a wonder (or other civil card), a colony and colonising are worth.
#include <cmath>
#include <functional>

#include "game/ai/eval/CardGains.h"
#include "game/ai/eval/Probability.h"
#include "tests/game/ai/eval/EvalTestSupport.h"

namespace evaltest {
namespace {

using Zov::AI::CardGains;
using Zov::AI::ColonisationGains;
using Zov::AI::ColonyGains;
using Zov::AI::MilitaryCardList;

// Each test goes through Gains for civil cards or calls ColonyGains and ColonisationGains
// directly. Most compare the complete summary, so a gain written to a wrong field fails as surely
// as one with a wrong amount.
class CardGainsTest : public EvalTest {
protected:
    // The card is valued for seat 0. With the defaults no military card is unseen and no draw is
    // expected, so a test that passes neither gets only what the card and the seat's own state
    // give.
    PlayerSummary Gains(const CardDefinition* card, int a, bool completing, float extra = 0.0f,
                        const MilitaryCardList& unseen = {}, int draws = 0)
    {
        PlayerSummary out = Filled(9.0f, 1.0f);  // must be cleared
        CardGains(node, out, seats[0], card, a, unseen, draws, completing, extra);
        return out;
    }
    // Only the listed fields are non-zero
    static void ExpectOnly(const PlayerSummary& s, const std::map<int, float>& fields, const char* what)
    {
        // Walks every field of the summary, not just the listed ones: a field missing from the map
        // must be 0, which catches leftovers of the filled summary and stray gains alike.
        for (int i = 0; i < F::Count; ++i) {
            const auto it = fields.find(i);
            EXPECT_NEAR(s[i], it == fields.end() ? 0.0f : it->second, 1e-5) << what << " field " << i;
        }
    }
};

TEST_F(CardGainsTest, PrintedEffectsAndStoredResourcesWhenCompleting)
{
    // Each printed key gets its own amount where possible, so that swapped fields show up.
    // Happiness is the one that combines two keys: H: 3 less U: 1 gives the 2 expected below.
    const CardDefinition* w =
        cards.Wonder("PLAIN_WONDER", 1, "2, 2", ", effect: {R: 1, F: 2, S: 3, C: 4, x: 5, M: 1, E: 2, I: 1, H: 3, U: 1, D: 2, Y: 1}");
    const std::map<int, float> printed = {
        {F::ResourceProduction, 1}, {F::FoodProduction, 2}, {F::ScienceRate, 3}, {F::CultureRate, 4},
        {F::OtherStrength, 5},      {F::MilitaryActions, 1}, {F::ColonisationModifier, 2}, {F::CivilActions, 1},
        {F::Happiness, 2},          {F::BlueBank, 2},       {F::YellowBank, 1}};
    ExpectOnly(Gains(w, 1, false, 3.0f), printed, "not completing");
    // The same extra of 3 is passed in both calls, but it may reach the stored resources only when
    // the wonder is being completed; the printed effects stay the same.
    std::map<int, float> completing = printed;
    completing[F::StoredResources] = 3.0f;
    ExpectOnly(Gains(w, 1, true, 3.0f), completing, "completing");
}

TEST_F(CardGainsTest, OwnEffectsOfWonders)
{
    MakeGrid();
    PlayerImage& im = seats[0];
    // Two workers on mine[1] make it the newest mine in use, so the railroad's 2 has to come from
    // it and not from the newer mine[2].
    Develop(im, mine[1], 2);
    Develop(im, mine[2], 0);  // newest mine without workers: not the one
    // The temple and theater workers are counted twice in the table: as 2 + 1 towards
    // ST_PETERS_BASILICA's happiness, and with the single lab worker as 2 + 1 + 1 towards
    // ACROPOLIS.
    Develop(im, temple[0], 2);
    Develop(im, theater[1], 1);
    Develop(im, inf[0], 2);
    Develop(im, art[2], 1);
    Develop(im, lab[0], 1);
    im.government = cards.Civil("{id: MONARCHY, age: 1, type: G, effect: {H: 1}}");
    im.completedWonders.push_back(cards.Wonder("HAPPY", 0, "1", ", effect: {H: 1}"));
    // A wonder without happiness must not count as a happy one: if it did, ST_PETERS_BASILICA
    // would give 6 instead of 5.
    im.completedWonders.push_back(cards.Wonder("PLAIN", 0, "1"));

    // The field a is handed to the evaluation unchanged; the three ROMAN_ROADS rows show that it
    // can select which production is gained. The fields map holds the complete expected result, so
    // an empty map means no gain at all.
    struct Case {
        const char* id;
        int age;
        int a;
        bool completing;
        std::map<int, float> fields;
    };
    // STONEHENGE's 6 applies while the seat has no wonder under construction; it does not follow
    // the cost of 3 given to the cards here.
    const std::vector<Case> cases = {
        {"TRANSCONTINENTAL_RAILROAD", 3, 2, false, {{F::ResourceProduction, 2}}},
        {"OCEAN_LINER_SERVICE", 3, 2, false, {{F::FoodProduction, 4}}},
        // happy wonders 1 + government 1 + temples 2 + theaters 1
        {"ST_PETERS_BASILICA", 1, 1, false, {{F::Happiness, 5}}},
        {"LIBRARY_OF_ALEXANDRIA", 0, 1, false, {{F::CultureRate, 0.5f}}},
        // infantry 2 + artillery 1 + 1
        {"GREAT_WALL", 1, 1, false, {{F::OtherStrength, 4}}},
        {"HANGING_GARDENS_2", 0, 1, false, {}},
        {"HANGING_GARDENS_2", 0, 1, true, {{F::StoredFood, 2}}},
        {"COLOSSEUM", 1, 1, false, {{F::SciencePoints, 3}, {F::CulturePoints, 3}}},
        {"STONEHENGE", 0, 1, false, {}},
        {"STONEHENGE", 0, 1, true, {{F::SciencePoints, 6}}},
        // urban workers 2 + 1 + 1, plus 1
        {"ACROPOLIS", 0, 1, false, {{F::SciencePoints, 5}}},
        {"ROMAN_ROADS", 0, 1, false, {{F::RomanRoads, 1}, {F::ResourceProduction, 1}}},
        {"ROMAN_ROADS", 0, 2, false, {{F::RomanRoads, 1}, {F::ScienceRate, 1}}},
        {"ROMAN_ROADS", 0, 3, false, {{F::RomanRoads, 1}, {F::CultureRate, 2}}},
        {"HIMEJI_CASTLE", 1, 1, false, {{F::OtherStrength, 2}}},
        {"FORBIDDEN_CITY", 1, 1, false, {{F::Happiness, 2}}},
        {"STATUE_OF_LIBERTY", 2, 1, false, {{F::CultureRate, 1}}},
        {"LOUVRE", 2, 1, false, {{F::CultureRate, 3}, {F::BlueBank, -3}}},
        {"UNKNOWN_WONDER", 1, 1, true, {}},
    };
    for (const Case& c : cases) {
        // The wonders are made without a printed effect, so whatever appears in the summary comes
        // from the identifier's own effect.
        const CardDefinition* w = cards.Wonder(c.id, c.age, "3");
        ExpectOnly(Gains(w, c.a, c.completing), c.fields, c.id);
    }
    // The rebalanced edition of a wonder has the same own effect
    ExpectOnly(Gains(cards.Wonder("TRANSCONTINENTAL_RAILROAD_2", 3, "3", ", set: R1"), 2, false),
               {{F::ResourceProduction, 2}}, "second edition");
}

TEST_F(CardGainsTest, MachuPicchuReadsAgeOneProductionAndHand)
{
    MakeGrid();
    const CardDefinition* w = cards.Wonder("MACHU_PICCHU", 0, "3");
    PlayerImage& im = seats[0];
    ExpectOnly(Gains(w, 1, false), {{F::ResourceProduction, 1}, {F::FoodProduction, 1}}, "nothing");
    im.AddCardToHand(mine[1], false, -1);
    im.AddCardToHand(farm[1], false, -1);
    ExpectOnly(Gains(w, 1, false), {{F::ResourceProduction, 1.75f}, {F::FoodProduction, 1.75f}}, "in hand");
    Develop(im, mine[1], 0);
    Develop(im, farm[1], 0);
    ExpectOnly(Gains(w, 1, false), {{F::ResourceProduction, 2}, {F::FoodProduction, 2}}, "developed");
}

TEST_F(CardGainsTest, StonehengeUnderConstructionPaysItsRemainingStages)
{
    // One of three stages is built, so the stages costing 3 and 4 are left and pay 3 + 4 = 7
    // science.
    const CardDefinition* w = cards.Wonder("STONEHENGE", 0, "2, 3, 4");
    seats[0].unfinishedWonder = w;
    seats[0].wonderStagesBuilt = 1;
    ExpectOnly(Gains(w, 1, true), {{F::SciencePoints, 7}}, "remaining stages");
}

TEST_F(CardGainsTest, AgeThreeWonderCompletedScoresInsteadOfItsOwnEffect)
{
    // STATUE_OF_LIBERTY of age III: its culture rate only when not being completed
    seats[0].government = cards.Civil("{id: DEMOCRACY, age: 3, type: G}");
    const CardDefinition* statue = cards.Wonder("STATUE_OF_LIBERTY", 3, "4", ", effect: {C: 1}");
    ExpectOnly(Gains(statue, 3, false), {{F::CultureRate, 4}}, "not completing");
    ExpectOnly(Gains(statue, 3, true), {{F::CultureRate, 1}}, "completing");
    // A scoring wonder: its completion culture; UNITED_NATIONS 4 more
    seats[0].scienceRate = 6;
    // The 6 culture equals the science rate set just above.
    ExpectOnly(Gains(cards.Wonder("MANHATTAN_PROJECT", 3, "4"), 3, true), {{F::CulturePoints, 6}}, "manhattan");
    // UNITED_NATIONS scores 4 per wonder counting itself (1 here), then 4 more
    ExpectOnly(Gains(cards.Wonder("UNITED_NATIONS", 3, "4"), 3, true), {{F::CulturePoints, 8}}, "united nations");
}

TEST_F(CardGainsTest, ColonyGainsReadTheTerritoryEffects)
{
    const MilitaryCardDefinition* t = Mil("RICH_COLONY", 2, "N", "D: 1, Y: 2, IS: 3, IC: 4, IR: 5, IF: 6, IW: 1, H: 2, x: 3, I: 1, M: 1");
    // Starts from a filled summary because ColonyGains has to clear it before writing. The one
    // colony expected below is printed nowhere on the card: it stands for the territory itself.
    PlayerSummary out = Filled(3.0f, 1.0f);
    ColonyGains(out, t);
    const std::map<int, float> expected = {
        {F::BlueBank, 1},       {F::YellowBank, 2},     {F::SciencePoints, 3}, {F::CulturePoints, 4},
        {F::StoredResources, 5}, {F::StoredFood, 6},     {F::FreeWorkers, 1},   {F::Happiness, 2},
        {F::OtherStrength, 3},   {F::CivilActions, 1},  {F::MilitaryActions, 1}, {F::Colonies, 1}};
    ExpectOnly(out, expected, "colony");
}

TEST_F(CardGainsTest, ColonisationAveragesHeldTerritoriesAndDrawChances)
{
    const MilitaryCardDefinition* a = Mil("COLONY_A", 1, "N", "IC: 2");
    const MilitaryCardDefinition* b = Mil("COLONY_B", 1, "N", "IC: 4");
    const MilitaryCardDefinition* other = Mil("SOME_EVENT", 1, "E");
    seats[0].AddMilitaryCardToHand(a, -1);
    seats[0].AddMilitaryCardToHand(b, -1);
    // Seat 1 really holds a territory, so reading this hidden hand by mistake would change the
    // results expected further down.
    seats[1].AddMilitaryCardToHand(a, -1);
    // One summary serves all three calls, so each has to overwrite what the previous one left.
    PlayerSummary out;

    // Two territories in the searching player's hand, none in the list: their average
    ColonisationGains(node, out, seats[0], {}, 4);
    // The average is (2 + 4) / 2 = 3, with no chance applied: a territory already in hand counts
    // as one whole colony.
    EXPECT_NEAR(out.culturePoints(), 3.0f, 1e-5);
    EXPECT_NEAR(out.colonies(), 1.0f, 1e-5);

    // Another player's hand is not known: only the unseen list counts, with
    // the chance that draws/2 cards include one of its territories
    const MilitaryCardList unseen = {a, other, other, b};
    ColonisationGains(node, out, seats[1], unseen, 4);
    // Four draws give 4 / 2 = 2 cards, and 2 of the 4 unseen cards are territories. The event
    // cards lower the chance but stay out of the average, which remains 3.
    const float p = Zov::AI::AtLeastProbability(2, 1, 2, 4);
    EXPECT_NEAR(out.colonies(), p, 1e-5);
    EXPECT_NEAR(out.culturePoints(), 3.0f * p, 1e-5);

    // A draw count of 1 gives k = 0: the unseen territories add nothing
    ColonisationGains(node, out, seats[1], unseen, 1);
    // The previous call left non-zero values here, so this also shows that the summary is cleared
    // when nothing is gained.
    EXPECT_EQ(out.colonies(), 0.0f);
    EXPECT_EQ(out.culturePoints(), 0.0f);
}

TEST_F(CardGainsTest, SuezAddsTheColonisationGainAndProductionPerColony)
{
    seats[0].colonies.push_back(Mil("HELD", 1, "N"));
    seats[0].AddMilitaryCardToHand(Mil("IN_HAND", 1, "N", "IR: 2"), -1);
    // No unseen cards and no draws are passed, so the colonisation gain rests on the territory in
    // hand alone. The extra is 0 and the wonder is not being completed, hence the 2 stored
    // resources are that territory's IR.
    const PlayerSummary g = Gains(cards.Wonder("SUEZ", 2, "3"), 2, false);
    EXPECT_NEAR(g.storedResources(), 2.0f, 1e-5);
    EXPECT_NEAR(g.colonies(), 1.0f, 1e-5);
    EXPECT_NEAR(g.resourceProduction(), 2.0f, 1e-5);  // 1 in play + 1 expected
}

}  // namespace
}  // namespace evaltest
