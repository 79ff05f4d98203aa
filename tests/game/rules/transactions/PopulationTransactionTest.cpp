// Increasing the population: the food payment, the trade-routes split, the
// frugality card's food before and after rules 233, and the failed checks.
#include <cstdio>
#include <string>

#include "tests/game/rules/transactions/DevelopmentTestSupport.h"

namespace {

using namespace devtest;

class PopulationTransactionTest : public DevelopmentTest {
protected:
    void SetUp() override
    {
        DevelopmentTest::SetUp();
        Develop(image, farm[0], 2, 6);  // food 1 per token
        Develop(image, mine[0], 2, 3);  // resource 1 per token
        frugality = Card("{id: FRUGALITY_1, statId: 80, age: 1, type: A, effect: {generic_effects: [2]}}");
    }

    // The trade-routes pact of side B: one food may be paid with a resource
    const Zov::MilitaryCardDefinition* OpenFoodExchange()
    {
        const Zov::MilitaryCardDefinition* pact = cards.Military("{id: TRADE_ROUTES_AGREEMENT, age: 1, type: P}");
        image.pacts.emplace_back(new Zov::Pact(pact, txtest::FakePlayer(1), txtest::FakePlayer(0), txtest::FakePlayer(1)));
        image.tradeRouteAvailable = true;
        return pact;
    }

    const CardDefinition* frugality = nullptr;
};

TEST_F(PopulationTransactionTest, PlainIncreaseWithAndWithoutExplain)
{
    ASSERT_EQ(image.GetPopulationCost(), 4);  // ten yellow tokens in the bank
    session.tracked.insert(image.player);
    Transaction on;
    image.PopulationIncreasingTransaction(on, nullptr, -1, true, false);
    EXPECT_EQ(Items(on), (Strings{"28 1 0", "22 0 -4", "10 1 0", "77 'A_POP 0 4 0 10'", "73 'n_people' '' 1"}));
    EXPECT_EQ(Lines(on), (Strings{Markup(1, 0) + "log-a-population|Anna|gen-food|4"}));

    Transaction off;
    image.PopulationIncreasingTransaction(off, nullptr, -1, false, false);
    EXPECT_EQ(Items(off), (Strings{"28 1 0", "22 0 -4", "10 1 0"}));
    EXPECT_TRUE(off.lines.empty());
    EXPECT_TRUE(Failed().empty());
}

TEST_F(PopulationTransactionTest, TradeRoutesPayOneFoodWithAResource)
{
    const Zov::MilitaryCardDefinition* pact = OpenFoodExchange();
    // ZUMELDO's rebate brings the cost of a full bank down to 1: no food at all
    SetLeader(image, "ZUMELDO");
    image.yellowBank = 18;
    ASSERT_EQ(image.GetPopulationCost(), 1);
    Transaction tx;
    image.PopulationIncreasingTransaction(tx, nullptr, -1, true, true);
    EXPECT_EQ(Items(tx), (Strings{"28 1 0", "23 0 -1", "40 0 0", "10 1 0", "77 'PC_TR_F'", "77 'A_POP 0 1 0 18'",
                                  "77 'ZUMELDO_FOOD'"}));
    EXPECT_EQ(Lines(tx),
              Concat({{Markup(1, 0) + "log-a-population|Anna|gen-food-and-res|0|1log-using-trade-routes|" + Name(pact)},
                      DetailLines("log-ad-zumeldo|Anna|" + Name(image.leader))}));

}

TEST_F(PopulationTransactionTest, FrugalityFoodIsPlacedAfterThePaymentFromRules233)
{
    const int index = Hand(frugality);
    image.blueBank = 0;  // only the tokens the payment frees can hold the food
    struct Case {
        int rules;
        Strings items;
        Strings details;
    } cases[] = {
        {233,
         {"28 1 0", "22 0 -4", "10 1 0", "22 0 2", "77 'A_POP 80 4 2 10'", "1 FRUGALITY_1 0 0"},
         DetailLines("log-ada-frugality|Anna|2|gen-food|4")},
        {232,
         {"28 1 0", "22 0 -4", "10 1 0", "77 'A_POP 80 4 0 10'", "1 FRUGALITY_1 0 0"},
         Concat({DetailLines("log-ada-frugality|Anna|2|gen-food|4"), DetailLines("log-shortage-food-gain|0")})},
    };
    ASSERT_EQ(index, 0);
    for (const Case& c : cases) {
        env.rulesVersion = c.rules;
        Transaction tx;
        image.PopulationIncreasingTransaction(tx, frugality, index, true, false);
        EXPECT_EQ(Items(tx), c.items) << c.rules;
        EXPECT_EQ(Lines(tx), Concat({{Markup(1, 0) + "log-a-action|Anna|" + Name(frugality)}, c.details})) << c.rules;
    }
    EXPECT_EQ(image.blueBank, 0);
    EXPECT_EQ(image.GetTechSlot(farm[0])->tokens, 6);
}

// A payment that needs change (a token of 5 for the last food) takes tokens
// from a nearly empty bank: the food given back is placed only on what the
// bank still holds, under either rule, and the bank never goes below zero.
TEST_F(PopulationTransactionTest, FrugalityFoodNeverTakesMoreTokensThanThePaymentLeaves)
{
    const CardDefinition* rich = Card("{id: FRUGALITY_3, statId: 82, age: 3, type: A, effect: {generic_effects: [4]}}");
    const int index = Hand(rich);
    image.GetTechSlot(farm[0])->tokens = 1;
    Develop(image, farm[3], 1, 3);
    image.blueBank = 3;
    image.yellowBank = 1;
    ASSERT_EQ(image.GetPopulationCost(), 7);
    for (int rules : {232, 233}) {
        env.rulesVersion = rules;
        Transaction tx;
        image.PopulationIncreasingTransaction(tx, rich, index, true, false);
        // Farm A's one token and two of farm III's pay 11; four tokens on farm A are the change.
        int bank = image.blueBank;
        for (const std::string& item : Items(tx)) {
            int age = 0, tokens = 0;
            if (std::sscanf(item.c_str(), "22 %d %d", &age, &tokens) == 2) {
                bank -= tokens;
                EXPECT_GE(bank, 0) << rules << " after " << item;
            }
        }
        EXPECT_EQ(0, bank) << rules;
        EXPECT_EQ(Lines(tx).back(), DetailLines("log-shortage-food-gain|2").back()) << rules;
        EXPECT_TRUE(Failed().empty());
    }
    EXPECT_EQ(image.blueBank, 3);
}

TEST_F(PopulationTransactionTest, FailedChecks)
{
    const CardDefinition* richLand = Card("{id: RICH_LAND_1, age: 1, type: A, effect: {generic_effects: [1]}}");
    const int wrong = Hand(richLand);
    Transaction wrongCard;
    image.PopulationIncreasingTransaction(wrongCard, richLand, wrong, false, false);
    EXPECT_EQ(Failed(), (Strings{"PopulationIncreasingTransaction - only frugality can be used as action card"}));
    EXPECT_FALSE(wrongCard.items.empty());

    session.failed.clear();
    image.yellowBank = 0;
    Transaction impossible;
    image.PopulationIncreasingTransaction(impossible, nullptr, -1, false, false);
    EXPECT_EQ(Failed(), (Strings{"PopulationIncreasingTransaction - performing action that should not be possible"}));
    EXPECT_FALSE(impossible.items.empty());

    session.failed.clear();
    image.yellowBank = 10;
    Transaction outside;
    image.PopulationIncreasingTransaction(outside, frugality, 5, true, false);
    EXPECT_EQ(Failed(), (Strings{"PopulationIncreasingTransaction - action card index inconsistency"}));
    EXPECT_TRUE(outside.IsEmpty());
}

TEST_F(PopulationTransactionTest, ToseldaGivesScienceAndCulture)
{
    SetLeader(image, "TOSELDA_GUNDRELL");
    Transaction tx;
    image.PopulationIncreasingTransaction(tx, nullptr, -1, true, false);
    EXPECT_EQ(GameItems(tx), (Strings{"28 1 0", "22 0 -4", "10 1 0", "26 1 0", "27 1 0"}));
    EXPECT_EQ(Lines(tx).back(), "#bigunindent");
    EXPECT_EQ(Lines(tx)[Lines(tx).size() - 2], "log-toselda-gundrell-bonus|Anna|" + Name(image.leader));
}

}  // namespace
