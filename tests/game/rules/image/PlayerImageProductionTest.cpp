// The end-of-turn production of food and resources as blue tokens, the food
// consumption, the corruption and the LOUVRE and wonder-completion changes.
#include "game/rules/transactions/Transaction.h"
#include "tests/game/rules/image/PlayerImageRatesTestSupport.h"

namespace imagetest {
namespace {

namespace Area = Zov::Area;
using Zov::PlayerImage;

// Builds boards by hand, runs the end-of-turn steps and checks both the returned amount and where
// the blue tokens end up. Production moves tokens from blueBank to the farm, mine or lab slots, so
// a short bank limits the gain, while consumption and corruption are paid from what the slots
// hold. Tokens stay on the slots between calls, so some tests put the bank and slots back by hand.
class PlayerImageProductionTest : public RatesTest {
protected:
    int Tokens(int area, int age) { return image.Slot(area, age).tokens; }
};

TEST_F(PlayerImageProductionTest, FoodProductionPlacesTokensAsTheBankAllows)
{
    Develop(image, farm[0], 2);
    Develop(image, farm[1], 1);
    image.blueBank = 10;
    EXPECT_EQ(image.ProduceFood(), 2 + 2);
    EXPECT_EQ(Tokens(Area::Farm, 0), 2);
    EXPECT_EQ(Tokens(Area::Farm, 1), 1);
    EXPECT_EQ(image.blueBank, 7);

    image.blueBank = 0;
    EXPECT_EQ(image.ProduceFood(), 0);
    image.blueBank = 2;  // the age-I farm is served first
    // Only newly placed food is counted, as the farms still hold the tokens of the first call. The
    // two bank tokens go one to farm[1] for 2 and one to farm[0] for 1.
    EXPECT_EQ(image.ProduceFood(), 2 + 1);
    EXPECT_EQ(image.blueBank, 0);
}

TEST_F(PlayerImageProductionTest, MachuPicchuAddsOneTokenToTheHighestAgeAOrIFarmAndMine)
{
    Develop(image, farm[0], 1);
    Develop(image, farm[1], 1);
    Develop(image, farm[2], 1);
    Develop(image, mine[0], 1);
    Develop(image, mine[2], 1);
    image.completedWonders = {WonderWith("MACHU_PICCHU", "")};
    image.blueBank = 20;
    EXPECT_EQ(image.ProduceFood(), 3 + 2 * 2 + 1);
    EXPECT_EQ(Tokens(Area::Farm, 1), 2);
    EXPECT_EQ(Tokens(Area::Farm, 0), 1);
    // There is no age-I mine here, so the extra token falls to mine[0], while mine[2] keeps to one
    // token worth 3.
    EXPECT_EQ(image.ProduceResources(), 3 + 2 * 1);
    EXPECT_EQ(Tokens(Area::Mine, 0), 2);
    EXPECT_EQ(Tokens(Area::Mine, 2), 1);
}

TEST_F(PlayerImageProductionTest, FoodBonusOfTwoWithOneToken)
{
    SetLeader(image, "UMBREVA");
    image.civilHand.emplace_back(new Zov::CivilHandEntry(farm[1], false));
    image.civilHand.emplace_back(new Zov::CivilHandEntry(lab[1], false));
    renv.rulesVersion = 278;  // two categories give food
    AddPact("INTERNATIONAL_TRADE_AGREEMENT", false);
    // No farm has a worker in this test, so the food comes from the bonus alone. A bonus of 2
    // needs two age-A tokens, and the bank holds one.
    Develop(image, farm[0], 0);
    image.blueBank = 1;
    EXPECT_EQ(image.ProduceFood(), 1);
    EXPECT_EQ(image.blueBank, 0);
    for (auto& s : image.techSlots) s.tokens = 0;
    Develop(image, farm[1], 0);
    image.blueBank = 1;
    EXPECT_EQ(image.ProduceFood(), 2);  // the age-I farm's token is worth 2
    EXPECT_EQ(Tokens(Area::Farm, 1), 1);
}

TEST_F(PlayerImageProductionTest, ResourceBonusesAndRailroad)
{
    Develop(image, mine[1], 1);
    Develop(image, mine[3], 1);
    image.completedWonders = {WonderWith("TRANSCONTINENTAL_RAILROAD", ""), WonderWith("ROMAN_ROADS", "")};
    image.government = Government("R: 1");
    image.blueBank = 20;
    renv.sessionAge = 1;
    // The railroad's token on the highest mine; ROMAN_ROADS and the government add 2 as tokens.
    EXPECT_EQ(image.ProduceResources(), 2 * 5 + 2 + 2);
    // The bonus of 2 becomes one more token on mine[1]; a token on mine[3] is worth 5, more than
    // the bonus.
    EXPECT_EQ(Tokens(Area::Mine, 3), 2);
    EXPECT_EQ(Tokens(Area::Mine, 1), 1 + 1);
}

TEST_F(PlayerImageProductionTest, SuezAddsOneOfItsOwnBelow274)
{
    Develop(image, mine[0], 0);
    image.completedWonders = {WonderWith("SUEZ", "")};
    image.colonies = {cards.Military("{id: COLONY, age: 1, type: N}")};
    struct {
        int rules, expected;
    } cases[] = {{272, 2}, {273, 2}, {274, 1}};
    for (auto c : cases) {
        image.blueBank = 10;
        image.Slot(Area::Mine, 0).tokens = 0;
        renv.rulesVersion = c.rules;
        // The rate is 1 under all three versions, so the second resource at 272 and 273 is added
        // by ProduceResources itself.
        EXPECT_EQ(image.ProduceResources(), c.expected) << c.rules;
        // The rate no longer counts SUEZ's own resource from 272.
        EXPECT_EQ(image.ComputeResources(false), 1) << c.rules;
    }
}

TEST_F(PlayerImageProductionTest, ResourceBonusBelow258IsPlacedBonusTimes)
{
    Develop(image, mine[0], 0);
    image.government = Government("R: 2");
    for (auto [rules, expected] : {std::pair{257, 4}, {258, 2}}) {
        image.blueBank = 10;
        image.Slot(Area::Mine, 0).tokens = 0;
        renv.rulesVersion = rules;
        // The mine has no worker, so the bonus of 2 is the whole production: 2 * 2 under 257 and 2
        // under 258.
        EXPECT_EQ(image.ProduceResources(), expected) << rules;
        EXPECT_EQ(Tokens(Area::Mine, 0), expected) << rules;
    }
}

TEST_F(PlayerImageProductionTest, NegativeBonusIsPaidFirstByTheProductionThatFoundNoToken)
{
    Develop(image, mine[0], 3, 2);
    AddPact("ACCEPTANCE_OF_SUPREMACY", false);  // -1
    image.blueBank = 1;  // two of three tokens cannot be placed
    // One of three tokens is placed, taking the slot from 2 to 3. The -1 is set against the
    // unplaced production, so no token is taken off the card.
    EXPECT_EQ(image.ProduceResources(), 1);
    EXPECT_EQ(Tokens(Area::Mine, 0), 3);

    image.blueBank = 5;  // everything placed, the bonus is paid from the tokens
    image.Slot(Area::Mine, 0).tokens = 0;
    // Three tokens leave the bank of 5 and one returns as payment, which leaves 2 on the mine and
    // 3 in the bank.
    EXPECT_EQ(image.ProduceResources(), 3 - 1);
    EXPECT_EQ(Tokens(Area::Mine, 0), 2);
    EXPECT_EQ(image.blueBank, 3);
}

TEST_F(PlayerImageProductionTest, DombrelLabsProduce)
{
    SetLeader(image, "TEVRO_DOMBREL");
    Develop(image, lab[2], 2);
    Develop(image, mine[0], 1);
    image.blueBank = 10;
    // Under this leader a lab worker places a token worth the lab's age, here 2.
    EXPECT_EQ(image.ProduceResources(), 2 * 2 + 1);
    EXPECT_EQ(Tokens(Area::Lab, 2), 2);
    EXPECT_EQ(image.ComputeResourceStock(), 5);
}

TEST_F(PlayerImageProductionTest, ConsumptionAndCorruption)
{
    Develop(image, farm[1], 0, 1);   // 2 food
    Develop(image, mine[1], 0, 1);   // 2 resources
    image.yellowBank = 3;            // consumption 4
    EXPECT_EQ(image.PayConsumption(), 2);
    EXPECT_EQ(image.foodShortage, 2);

    Develop(image, farm[0], 0, 3);   // 3 food
    image.blueBank = 2;              // corruption 4
    EXPECT_EQ(image.PayCorruption(), 2 + 2);
    EXPECT_EQ(image.corruptionPaidResources, 2);
    EXPECT_EQ(image.corruptionPaidFood, 2);
    image.blueBank = 11;  // no corruption above 10
    // One food is still on farm[0], so the 0 comes from the bank level, not from an empty board.
    // The recorded food payment is overwritten even when nothing is due.
    EXPECT_EQ(image.PayCorruption(), 0);
    EXPECT_EQ(image.corruptionPaidFood, 0);
}

TEST_F(PlayerImageProductionTest, LouvreTokenAndWonderCompletion)
{
    image.unfinishedWonder = cards.Wonder("LOUVRE", 2, "2, 2, 2");
    image.wonderStagesBuilt = 3;
    image.blueBank = 1;
    image.CompleteUnfinishedWonder();
    EXPECT_EQ(image.louvreTokens, 3);  // kept on the wonder, not returned
    EXPECT_EQ(image.blueBank, 1);
    EXPECT_EQ(image.unfinishedWonder, nullptr);
    EXPECT_EQ(image.wonderStagesBuilt, 0);
    ASSERT_EQ(image.completedWonders.size(), 1u);
    image.TakeLouvreToken();
    EXPECT_EQ(image.louvreTokens, 2);
    EXPECT_EQ(image.blueBank, 2);
    EXPECT_TRUE(image.louvreUsed);

    image.unfinishedWonder = cards.Wonder("COLOSSUS", 1, "2, 2");
    image.wonderStagesBuilt = 2;
    // Unlike LOUVRE, this wonder gives its two stage tokens back, so the bank goes from 2 to 4.
    image.CompleteUnfinishedWonder();
    EXPECT_EQ(image.blueBank, 4);
    EXPECT_EQ(image.completedWonders.size(), 2u);
}

TEST_F(PlayerImageProductionTest, LoggedGainsOfEventAnswers)
{
    Develop(image, farm[1], 0);
    Develop(image, mine[0], 0);
    image.blueBank = 1;
    Vesk::RefPtr<Zov::Transaction> t(new Zov::Transaction());
    // The single bank token is worth 2 on farm[1], so 2 of the 4 can be gained. The first log line
    // names the amount asked for, the indented one the shortfall.
    EXPECT_EQ(image.AddFoodGainWithLog(*t, Vesk::String(">"), 4, true), 2);
    // only the items change the board, once applied
    EXPECT_EQ(image.blueBank, 1);
    EXPECT_EQ(Tokens(Area::Farm, 1), 0);
    EXPECT_FALSE(t->GetItems().empty());
    std::vector<std::string> lines;
    for (const Vesk::String& l : t->GetLines()) lines.emplace_back(l.CStr());
    EXPECT_EQ(lines, (std::vector<std::string>{">log-event-gain-food|-|4", "#indent", ">log-shortage-food-gain|2",
                                               "#unindent"}));

    Vesk::RefPtr<Zov::Transaction> r(new Zov::Transaction());
    // The bank still holds its token because the first transaction was not applied, so the 1 fits
    // in full without a shortage line.
    EXPECT_EQ(image.AddResourceGainWithLog(*r, Vesk::String(""), 1, true), 1);
    ASSERT_EQ(r->GetLines().size(), 1u);
    EXPECT_STREQ(r->GetLines()[0].CStr(), "log-event-gain-resources|-|1");
    Vesk::RefPtr<Zov::Transaction> quiet(new Zov::Transaction());
    EXPECT_EQ(image.AddResourceGainWithLog(*quiet, Vesk::String(""), 1, false), 1);
    EXPECT_TRUE(quiet->GetLines().empty());
}

}  // namespace
}  // namespace imagetest
