// Food, resource and happiness computations, the stocks held as blue tokens
// and their counts, with the leader, wonder, pact and version rules.
#include "tests/game/rules/image/PlayerImageRatesTestSupport.h"

namespace imagetest {
namespace {

namespace Area = Zov::Area;
using Zov::PlayerImage;

// Checks the food, resource and happiness sums that a player image derives from its cards, and the
// token stocks and counts beside them. Each test puts cards, workers and a rules version directly
// on the shared image and compares the computed sum. It then often repeats the call with the
// detail flag set and compares the recorded keys, which show which term gave the sum and in what
// order. State carries over between the steps of a test, so a later expectation often rests on
// cards set several lines earlier.
class PlayerImageFoodTest : public RatesTest {
protected:
    // Fills the civil hand with the first n of five cards, each of another kind, so n is also the
    // number of categories held. The array has five entries, so n must not exceed 5.
    void HandOfCategories(int n)
    {
        const CardDefinition* kinds[] = {farm[1], lab[1], cards.Action("RICH_LAND_1", 1, 1),
                                         cards.Leader("TUTOR_A"), Government("")};
        // Without clearing, a second call would add to the hand of the previous case and a 2 after
        // a 3 would leave five cards.
        image.civilHand.clear();
        for (int i = 0; i < n; ++i) image.civilHand.emplace_back(new Zov::CivilHandEntry(kinds[i], false));
    }
};

TEST_F(PlayerImageFoodTest, FarmsAndMachuPicchu)
{
    // The third argument is the number of workers: two farms at 1 food, one at 2 and one at 3 make
    // 7.
    Develop(image, farm[0], 2);
    Develop(image, farm[1], 1);
    Develop(image, farm[2], 1);
    EXPECT_EQ(image.ComputeFood(false), 2 + 2 + 3);
    image.completedWonders.push_back(WonderWith("MACHU_PICCHU", ""));
    EXPECT_EQ(image.ComputeFood(false), 2 + 4 + 3);  // the age-I farm, not age II
    EXPECT_EQ(Keys([&] { image.ComputeFood(true); }),
              (std::vector<std::string>{"det-food-farms-age", "det-food-farms-age-wonder", "det-food-farms-age"}));
    // The bonus is the yield of one worker, not of the whole card: the two age-A farms go from 2
    // to 3, not to 4.
    image.Slot(Area::Farm, 1).count = 0;
    EXPECT_EQ(image.ComputeFood(false), 3 + 3);  // then the age-A farm
    image.Slot(Area::Farm, 0).count = 0;
    EXPECT_EQ(image.ComputeFood(false), 3);  // never an age-II farm
}

TEST_F(PlayerImageFoodTest, UmbrevaThresholdsSwapAt279)
{
    SetLeader(image, "UMBREVA");
    // With two categories only the first good is given, with three both. Rules 278 give food first
    // and 279 give resources first, so the two-category cases are the ones that tell the versions
    // apart.
    struct {
        int categories, rules, food, resources;
    } cases[] = {{1, 278, 0, 0}, {2, 278, 1, 0}, {3, 278, 1, 1}, {2, 279, 0, 1}, {3, 279, 1, 1}};
    for (auto c : cases) {
        HandOfCategories(c.categories);
        renv.rulesVersion = c.rules;
        EXPECT_EQ(image.ComputeFood(false), c.food) << c.categories << " " << c.rules;
        EXPECT_EQ(image.ComputeResources(false), c.resources) << c.categories << " " << c.rules;
    }
    // The last case is still in force here: three categories under 279, where the food comes from
    // the third category.
    EXPECT_EQ(Keys([&] { image.ComputeFood(true); }), (std::vector<std::string>{"det-food-umbreva"}));
}

TEST_F(PlayerImageFoodTest, PactsOnFoodAndResources)
{
    struct {
        const char* pact;
        bool sideA;
        int food, resources;
    } cases[] = {{"INTERNATIONAL_TRADE_AGREEMENT", true, 0, 1},
                 {"INTERNATIONAL_TRADE_AGREEMENT", false, 1, 0},
                 {"ACCEPTANCE_OF_SUPREMACY", true, 0, 1},
                 {"ACCEPTANCE_OF_SUPREMACY", false, 0, 0}};  // -1 floored at 0
    for (auto c : cases) {
        // Each case must start without pacts, or the terms of the earlier ones would add up.
        image.pacts.clear();
        AddPact(c.pact, c.sideA);
        EXPECT_EQ(image.ComputeFood(false), c.food) << c.pact << c.sideA;
        EXPECT_EQ(image.ComputeResources(false), c.resources) << c.pact << c.sideA;
    }
    // Side B of ACCEPTANCE_OF_SUPREMACY is still in place from the last case. The mine now gives
    // the loss something to take from: 2 - 1 = 1, with a line for each of the two terms.
    Develop(image, mine[1], 1);
    EXPECT_EQ(image.ComputeResources(false), 1);
    EXPECT_EQ(Keys([&] { image.ComputeResources(true); }),
              (std::vector<std::string>{"det-res-mines-age", "det-res-pactB"}));
}

TEST_F(PlayerImageFoodTest, MinesWithRailroadAndMachuPicchu)
{
    // One worker at 1, two at 2 and one at 5 make 10.
    Develop(image, mine[0], 1);
    Develop(image, mine[1], 2);
    Develop(image, mine[3], 1);
    EXPECT_EQ(image.ComputeMineResources(false), 1 + 4 + 5);
    // Assigning the whole list leaves the railroad as the only wonder, so the extra 5 is its
    // doubling of the single worker on mine[3].
    image.completedWonders = {WonderWith("TRANSCONTINENTAL_RAILROAD_2", "")};
    EXPECT_EQ(image.ComputeMineResources(false), 1 + 4 + 10);  // the highest mine, any age
    image.completedWonders.push_back(WonderWith("MACHU_PICCHU", ""));
    // MACHU_PICCHU adds one worker's 2 to the age-I mine, taking 4 to 6, while the railroad stays
    // on mine[3]. The wonders work on different cards, so each gets its own line with the singular
    // key.
    EXPECT_EQ(image.ComputeMineResources(false), 1 + 6 + 10);
    EXPECT_EQ(Keys([&] { image.ComputeMineResources(true); }),
              (std::vector<std::string>{"det-res-mines-age-wonder", "det-res-mines-age-wonder", "det-res-mines-age"}));
    // Emptying the highest mine moves the railroad down to the age-I mine. Its two workers give 4
    // and each wonder adds 2, which makes 8, and one line with the plural key covers both.
    image.Slot(Area::Mine, 3).count = 0;
    EXPECT_EQ(image.ComputeMineResources(false), 1 + 8);  // both on the age-I mine
    EXPECT_EQ(Keys([&] { image.ComputeMineResources(true); }),
              (std::vector<std::string>{"det-res-mines-age-wonders", "det-res-mines-age"}));
}

TEST_F(PlayerImageFoodTest, ResourceTermsAndVersions)
{
    Develop(image, lab[1], 2);
    Develop(image, lab[2], 1);
    // Labs give no resources until the leader is in play, although they already have workers.
    EXPECT_EQ(image.ComputeDombrelLabResources(false), 0);
    SetLeader(image, "TEVRO_DOMBREL");
    // Two workers at 1 and one at 2 give 4, and with no mines on the image this is the whole sum.
    EXPECT_EQ(image.ComputeResources(false), 2 + 2);
    // The cards stay developed and only the workers go. The leader's line is still recorded, so
    // its presence does not depend on a positive yield.
    image.Slot(Area::Lab, 1).count = 0;
    image.Slot(Area::Lab, 2).count = 0;
    EXPECT_EQ(Keys([&] { image.ComputeResources(true); }), (std::vector<std::string>{"det-res-labs-with"}));

    image.leader = LeaderWith("ANY", "R: 1");
    image.government = Government("R: 2");
    // ROMAN_ROADS adds 1 to the leader's 1 and the government's 2 while the session age is 1. At
    // age 2 that term is gone and 3 remains.
    image.completedWonders = {WonderWith("ROMAN_ROADS", "")};
    renv.sessionAge = 1;
    EXPECT_EQ(image.ComputeResources(false), 1 + 1 + 2);
    renv.sessionAge = 2;
    EXPECT_EQ(image.ComputeResources(false), 3);

    // Removing both cards leaves SUEZ as the only source for the version cases.
    image.leader = nullptr;
    image.government = nullptr;
    image.completedWonders = {WonderWith("SUEZ", "")};
    // Up to rules 271 SUEZ gives 1 plus 1 for each colony, so two colonies make 3. From 272 the
    // fixed 1 is dropped and the same two colonies make 2.
    struct {
        int colonies, rules, expected;
    } suez[] = {{0, 271, 1}, {0, 272, 0}, {2, 271, 3}, {2, 273, 2}};
    for (auto c : suez) {
        image.colonies.assign(c.colonies, cards.Military("{id: COLONY, age: 1, type: N}"));
        renv.rulesVersion = c.rules;
        EXPECT_EQ(image.ComputeResources(false), c.expected) << c.colonies << " " << c.rules;
    }
    // The last SUEZ case, two colonies under 273, still yields 2. With a second completed wonder
    // the option adds another 2.
    renv.options["extraRockFor2Wonders"] = 2;
    image.completedWonders.push_back(WonderWith("OTHER", ""));
    EXPECT_EQ(image.ComputeResources(false), 2 + 2);
}

TEST_F(PlayerImageFoodTest, NegativeResourcesAreZeroWithALine)
{
    // The mine's 2 and the card's -3 sum to -1, which is raised to 0. The floor leaves its own
    // line after the terms, so the explanation still adds up for the reader.
    image.government = Government("R: -3");
    Develop(image, mine[1], 1);
    EXPECT_EQ(image.ComputeResources(false), 0);
    EXPECT_EQ(Keys([&] { image.ComputeResources(true); }),
              (std::vector<std::string>{"det-res-mines-age", "det-res-card", "det-res-neg"}));
    // Food has no floor.
    image.pacts.clear();
    EXPECT_EQ(image.ComputeFood(false), 0);
}

// --- happiness ---------------------------------------------------------------------

TEST_F(PlayerImageFoodTest, HappinessTermsWithAndWithoutTheBasilica)
{
    // The faces are 2 from temples, 1 from the theater and 2 from the arena. Two temple workers
    // matter later, because the basilica adds its face per worker and not per card.
    Develop(image, temple[0], 2);   // H1
    Develop(image, theater[1], 1);  // H1
    Develop(image, arena[1], 1);    // H2
    image.leader = LeaderWith("ANY", "H: 1");
    image.government = Government("H: 2, U: 1");
    image.colonies = {cards.Military("{id: COLONY, age: 1, type: N, effect: {H: 1}}")};
    const CardDefinition* pyramids = WonderWith("PYRAMIDS", "H: 1, U: 1");
    image.completedWonders = {pyramids};
    // The terms stand in the order leader, temples, theaters, arenas, wonders, colonies,
    // government, and make 8. PYRAMIDS cancels itself out with one happy and one unhappy face.
    EXPECT_EQ(image.ComputeHappiness(false), 1 + 2 + 1 + 2 + (1 - 1) + 1 + (2 - 1));
    const CardDefinition* basilica = WonderWith("ST_PETERS_BASILICA", "C: 1");
    image.completedWonders.push_back(basilica);
    // +1 for every source with a face, never for the basilica itself
    EXPECT_EQ(image.ComputeHappiness(false), 2 + 4 + 2 + 3 + (2 - 1) + 2 + (3 - 1));
    // The unhappy face of the wonder has a line of its own, while that of the government is netted
    // into its single line.
    EXPECT_EQ(Keys([&] { image.ComputeHappiness(true); }),
              (std::vector<std::string>{"det-happy-leader-wonder", "det-happy-temples-wonder",
                                        "det-happy-theatres-wonder", "det-happy-arenas-wonder",
                                        "det-happy-wonder-basilica", "det-unhappy-wonder",
                                        "det-happy-colonies-wonder", "det-happy-government-wonder"}));
    // The adorned wonder gains one more happy face: 1 of its own, 1 for the adornment and 1 for
    // the basilica make 3, less its unhappy one.
    image.adornedWonder = pyramids;
    EXPECT_EQ(image.ComputeWonderHappiness(true, false), 3 - 1);
    EXPECT_EQ(Keys([&] { image.ComputeWonderHappiness(true, true); }),
              (std::vector<std::string>{"det-happy-wonder-sulkiroized-basilica", "det-unhappy-wonder"}));
    // The basilica is still among the completed wonders, yet its suffix is gone from the key. The
    // flag passed in decides the bonus here, not the wonder list.
    EXPECT_EQ(Keys([&] { image.ComputeWonderHappiness(false, true); }),
              (std::vector<std::string>{"det-happy-wonder-sulkiroized", "det-unhappy-wonder"}));
}

TEST_F(PlayerImageFoodTest, UnhappyGovernmentFornavelAndWar)
{
    // Happiness may go below zero: 1 - 3 = -2 is returned as it is. The government's one line
    // takes the unhappy key when its net value is negative.
    image.government = Government("H: 1, U: 3");
    EXPECT_EQ(image.ComputeHappiness(false), -2);
    EXPECT_EQ(Keys([&] { image.ComputeHappiness(true); }), (std::vector<std::string>{"det-unhappy-government"}));
    image.government = nullptr;

    Develop(image, temple[1], 2);  // H2
    SetLeader(image, "FORNAVEL");
    // Two temples with two faces each give 4, of which the leader takes 2 in a separate line.
    EXPECT_EQ(image.ComputeTempleHappiness(false, false), 4 - 2);
    EXPECT_EQ(Keys([&] { image.ComputeTempleHappiness(false, true); }),
              (std::vector<std::string>{"det-happy-temples", "det-unhappy-temples-leader"}));

    // With the leader gone the temples are back at 4, so the missing 2 can only come from the war.
    image.leader = nullptr;
    Zov::UnresolvedActionRef war(new Zov::UnresolvedAction(Zov::UnresolvedAction::War,
                                                           cards.Military("{id: WAR_HYBRID, age: 3, type: W}"),
                                                           FakePlayer(1), image.player, 0));
    image.wars.push_back(war);
    EXPECT_EQ(image.ComputeHappiness(false), 4 - 2);
    // The war is the last term to be recorded, so only the last key is compared.
    EXPECT_EQ(Keys([&] { image.ComputeHappiness(true); }).back(), "det-unhappy-war");
}

TEST_F(PlayerImageFoodTest, SpornalTheatreHappinessByVersion)
{
    Develop(image, theater[1], 1);
    Develop(image, theater[2], 2);
    SetLeader(image, "OBRIMA_SPORNAL", "2, 1");
    // Three theater workers give 3. The leader's extra 2 count at 273, stop from 274 to 285 and
    // return at 286, so the cases stand on both sides of each change.
    struct {
        int rules, expected;
    } cases[] = {{273, 3 + 2}, {274, 3}, {285, 3}, {286, 3 + 2}};
    for (auto c : cases) {
        renv.rulesVersion = c.rules;
        EXPECT_EQ(image.ComputeTheaterHappiness(false, false), c.expected) << c.rules;
    }
    renv.rulesVersion = 273;
    EXPECT_EQ(Keys([&] { image.ComputeTheaterHappiness(false, true); }),
              (std::vector<std::string>{"det-happy-theatres-leader"}));
    renv.rulesVersion = 286;
    // With the basilica flag set the line takes the wonder's key, even though the leader's bonus
    // is in force under 286.
    EXPECT_EQ(Keys([&] { image.ComputeTheaterHappiness(true, true); }),
              (std::vector<std::string>{"det-happy-theatres-wonder"}));
}

TEST_F(PlayerImageFoodTest, WoltrimLabs)
{
    Develop(image, lab[2], 1);
    EXPECT_EQ(image.ComputeWoltrimLabHappiness(false, false), 0);
    SetLeader(image, "PENDRIK_WOLTRIM");
    // The worker on lab[2] gives 2 faces, and the basilica flag adds 1 for that worker.
    EXPECT_EQ(image.ComputeWoltrimLabHappiness(false, false), 2);
    EXPECT_EQ(image.ComputeWoltrimLabHappiness(true, false), 3);
    EXPECT_EQ(Keys([&] { image.ComputeWoltrimLabHappiness(false, true); }),
              (std::vector<std::string>{"det-happy-labs-with"}));
    // The full sum finds the basilica by itself and passes it on to the labs. The wonder has no
    // faces of its own here, so it brings no line.
    image.completedWonders = {WonderWith("ST_PETERS_BASILICA", "")};
    EXPECT_EQ(Keys([&] { image.ComputeHappiness(true); }),
              (std::vector<std::string>{"det-happy-labs-age-leader-wonder"}));
}

TEST_F(PlayerImageFoodTest, ExplainWrappers)
{
    image.yellowBank = 3;  // consumption 4
    EXPECT_STREQ(image.ExplainFood().CStr(), "det-food-none<br />det-food-consumption|-4");
    // A fuller yellow bank brings consumption down to 0, and its line is then left out instead of
    // shown as 0.
    image.yellowBank = 20;
    EXPECT_STREQ(image.ExplainFood().CStr(), "det-food-none");
    EXPECT_STREQ(image.ExplainResources().CStr(), "det-res-none");
    EXPECT_STREQ(image.ExplainHappiness().CStr(), "det-happy-none");
    image.government = Government("U: 1");
    // coloured as DESPOTISM, which this database lacks
    EXPECT_STREQ(image.ExplainHappiness().CStr(),
                 "<div color='ffffff'>det-unhappy-government|-1</div><br />det-happy-neg");
    // Nine faces exceed the maximum, which adds a closing line. Only that line is searched for,
    // since the text before it does not matter here.
    image.government = Government("H: 9");
    EXPECT_NE(std::string(image.ExplainHappiness().CStr()).find("<br />det-happy-max"), std::string::npos);
}

// --- stocks and counts -------------------------------------------------------------

TEST_F(PlayerImageFoodTest, StocksAndCounts)
{
    // The third argument is the workers and the fourth the blue tokens. Tokens count by the value
    // of their card even without a worker on it, as on farm[1] and lab[2].
    Develop(image, farm[0], 1, 3);  // 3 food
    Develop(image, farm[1], 0, 2);  // 4 food
    Develop(image, mine[2], 1, 2);  // 6 resources
    Develop(image, lab[2], 0, 1);   // 2 resources (labs under TEVRO_DOMBREL)
    image.blueBank = 5;
    EXPECT_EQ(image.ComputeFoodStock(), 7);
    // The lab token counts for 2 although no leader is set in this test.
    EXPECT_EQ(image.ComputeResourceStock(), 8);
    EXPECT_EQ(image.CountBlueTokens(), 5 + 3 + 2 + 2 + 1);
    // Each built stage of the unfinished wonder holds one blue token, so two stages raise the 13
    // to 15.
    image.unfinishedWonder = WonderWith("COLOSSUS", "");
    image.wonderStagesBuilt = 2;
    EXPECT_EQ(image.CountBlueTokens(), 15);

    image.freeWorkers = 2;
    image.yellowBank = 10;  // 3 happy faces required
    image.happiness = 1;
    // Two free workers and two placed ones, on farm[0] and mine[2], make 4. Three faces are
    // required and one is there, so 2 are taken off.
    EXPECT_EQ(image.GetEffectivePopulation(), 2 + 2 - 2);

    // The wonders give 1 + 2, the technology 1 and side A of the pact 1. Side B gives nothing,
    // which leaves 4.
    image.completedWonders = {WonderWith("A", "E: 1"), WonderWith("B", "E: 2")};
    image.specialTechs[Zov::SpecialColonization] = cards.Civil("{id: CARTOGRAPHY, age: 1, type: expl, effect: {E: 1}}");
    AddPact("NAVAL_TRADE_AGREEMENT", true);
    EXPECT_EQ(image.ComputeColonizationBonus(), 5);
    image.pacts.clear();
    AddPact("NAVAL_TRADE_AGREEMENT", false);
    EXPECT_EQ(image.ComputeColonizationBonus(), 4);
}

TEST_F(PlayerImageFoodTest, LouvreGainIsATrialThatRestoresEverything)
{
    Develop(image, mine[0], 1, 1);
    Develop(image, mine[1], 1, 0);
    image.blueBank = 4;
    // The resource total must match the tokens on the cards before the trial, here 1.
    image.resources = image.ComputeResourceStock();
    EXPECT_EQ(image.GetLouvreResourceGain(), 0);
    image.completedWonders = {WonderWith("LOUVRE", "")};
    image.louvreTokens = 2;
    // The trial keeps its copy in the mine and lab save; all else is as it was.
    image.SaveMineAndLabTokenState();
    // The dump is taken after the save, so the copy the trial writes equals the one already there
    // and any difference would be a real change.
    const std::string before = Dump(image);
    EXPECT_EQ(image.GetLouvreResourceGain(), 4);  // each token as 2 resources
    EXPECT_EQ(Dump(image), before);
    // 7 is a marker that matches no token count on the farms, so a trial that saved them too would
    // overwrite it.
    image.Slot(Zov::Area::Farm, 0).savedTokens = 7;
    EXPECT_EQ(image.GetLouvreResourceGain(), 4);
    EXPECT_EQ(image.Slot(Zov::Area::Farm, 0).savedTokens, 7) << "the farms' save is not touched";
}

}  // namespace
}  // namespace imagetest
