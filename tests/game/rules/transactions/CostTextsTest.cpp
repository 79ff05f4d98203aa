// Cost texts of the log lines and the lines of the special resource pools.
#include "tests/game/rules/transactions/DevelopmentTestSupport.h"

namespace {

using namespace devtest;

// Checks the texts that the player image builds for food and resource costs, and the log lines of
// its two special resource pools. OpenExchange puts a trade-routes pact on the board and hands
// back the suffix that an exchanged cost must end with, so each expectation is a plain text plus
// that note. Text and Both then call the formatters with the trade flag on or off.
class CostTextsTest : public DevelopmentTest {
protected:
    // The trade-routes pact; side A may pay a resource with food, side B food with a resource
    std::string OpenExchange(bool sideA)
    {
        const Zov::MilitaryCardDefinition* pact = cards.Military("{id: TRADE_ROUTES_AGREEMENT, age: 1, type: P}");
        // The player order in the pact decides the direction of the exchange: player 0 first makes
        // the image side A, player 0 second makes it side B.
        image.pacts.emplace_back(sideA ? new Zov::Pact(pact, txtest::FakePlayer(0), txtest::FakePlayer(1), nullptr)
                                       : new Zov::Pact(pact, txtest::FakePlayer(1), txtest::FakePlayer(0), nullptr));
        image.tradeRouteAvailable = true;
        return "log-using-trade-routes|" + Name(pact);
    }
    std::string Text(Vesk::String& (Zov::PlayerImage::*format)(Vesk::String&, int, bool) const, int n, bool trade)
    {
        // The buffer starts filled, so a formatter that appended to it instead of replacing its
        // content would fail the comparison.
        Vesk::String out("stale");
        return (image.*format)(out, n, trade).CStr();
    }
    std::string Both(int food, int resources, bool trade)
    {
        Vesk::String out;
        return image.FormatCostText(out, food, resources, trade).CStr();
    }
};

TEST_F(CostTextsTest, SingleGoods)
{
    const std::string note = OpenExchange(true);
    using P = Zov::PlayerImage;
    // One unit moves to the other good: a population cost of 1 becomes 0 food and 1 resource.
    EXPECT_EQ(Text(&P::FormatPopulationCost, 1, true), "gen-food-and-res|0|1" + note);
    // With a cost of 0 there is nothing to exchange, so the plain text comes without the note
    // although trade is on.
    EXPECT_EQ(Text(&P::FormatPopulationCost, 0, true), "gen-food|0");
    EXPECT_EQ(Text(&P::FormatPopulationCost, 3, false), "gen-food|3");
    // A cost of 4 resources becomes 3 resources and 1 food; the key names resources first here.
    EXPECT_EQ(Text(&P::FormatResourceCost, 4, true), "gen-res-and-food|3|1" + note);
    EXPECT_EQ(Text(&P::FormatResourceCost, 4, false), "gen-res|4");
}

TEST_F(CostTextsTest, FoodAndResourcesByTheSideOfThePact)
{
    // Two zeros take the combined text, while a single zero drops its good from the text.
    EXPECT_EQ(Both(0, 0, false), "gen-food-and-res|0|0");
    EXPECT_EQ(Both(2, 0, false), "gen-food|2");
    EXPECT_EQ(Both(0, 3, false), "gen-res|3");
    EXPECT_EQ(Both(2, 3, true), "gen-food-and-res|2|3");  // no pact: no exchange

    const std::string noteA = OpenExchange(true);
    // Side A replaces a resource with food: 2 and 3 become 3 and 2.
    EXPECT_EQ(Both(2, 3, true), "gen-food-and-res|3|2" + noteA);
    // Leaves only the side B pact in force for the next texts.
    image.pacts.clear();
    const std::string noteB = OpenExchange(false);
    // Side B replaces food with a resource: 2 and 3 become 1 and 4.
    EXPECT_EQ(Both(2, 3, true), "gen-food-and-res|1|4" + noteB);
    // Without food side B has nothing to swap, so the note is absent, and the negative amount is
    // printed as it is.
    EXPECT_EQ(Both(0, -1, true), "gen-food-and-res|0|-1");
}

TEST_F(CostTextsTest, PoolLinesTellWhatIsLeft)
{
    struct Case {
        int pool;
        int cost;
        std::string unit;
        std::string urban;
    } cases[] = {
        {5, 3, "log-ad-extra-military-res-more|Anna|2", "log-ad-extra-urban-res-more|Anna|2"},
        {3, 3, "log-ad-extra-military-res-exactly|Anna", "log-ad-extra-urban-res-exactly|Anna"},
        {2, 3, "log-ad-extra-military-res-partially|Anna|2", "log-ad-extra-urban-res-partially|Anna|2"},
    };
    for (const Case& c : cases) {
        image.extraUnitResources = c.pool;
        image.extraUrbanResources = c.pool;
        Transaction unit;
        // The pool pays at most what it holds. With 5 against a cost of 3 it pays 3 and the line
        // tells the 2 left; with 2 against 3 it pays 2 and the line tells those 2.
        image.AddUnitPoolLines(unit, std::min(c.pool, c.cost), c.cost);
        EXPECT_EQ(Lines(unit), DetailLines(c.unit));
        Transaction urban;
        image.AddUrbanPoolLines(urban, std::min(c.pool, c.cost), c.cost);
        EXPECT_EQ(Lines(urban), DetailLines(c.urban));
        // The pool lines are text only and must not add a change item.
        EXPECT_TRUE(unit.items.empty());
    }
}

}  // namespace
