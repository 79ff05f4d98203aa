// Payments, gains and losses as change items: the items in order, the image
// left unchanged, and the shortage lines.
#include "game/rules/cards/CardIds.h"
#include "tests/game/rules/transactions/TransactionTestSupport.h"

namespace {

using namespace txtest;
using Zov::Transaction;

// The board without the scratch copies that a trial leaves behind.
std::string DumpWithoutTrials(const PlayerImage& image)
{
    // The scratch fields are cleared on a copy, as the argument is const. Without this, comparing
    // dumps from before and after a payment could fail on them although the board itself is
    // unchanged.
    PlayerImage copy(image);
    for (Zov::TechSlot& s : copy.techSlots) s.savedTokens = 0;
    copy.savedBlueBank = 0;
    return imagetest::Dump(copy);
}

class PaymentItemsTest : public TransactionTest {
protected:
    void SetUp() override
    {
        TransactionTest::SetUp();
        MakeGrid();
        image.Reset();
    }

    // The trade-route exchange open for the image: side A pays resources
    // with food, side B food with resources.
    void OpenExchange(bool sideA)
    {
        const Zov::MilitaryCardDefinition* pact = cards.Military("{id: TRADE_ROUTES_AGREEMENT, age: 1, type: P}");
        // The image's own player is FakePlayer(0), so the order of the first two players decides
        // its side. The pact is appended, so a caller in a loop must clear the list first.
        image.pacts.emplace_back(sideA ? new Zov::Pact(pact, FakePlayer(0), FakePlayer(1), FakePlayer(0))
                                       : new Zov::Pact(pact, FakePlayer(1), FakePlayer(0), FakePlayer(1)));
        image.tradeRouteAvailable = true;
        image.food = 3;
        image.resources = 3;
    }
};

// The substitution needs four things at once: one of the two leaders, a cost above the civil
// actions, a military action left and the ability unused. A cost of 3 with 2 civil actions then
// becomes 2 in item 28 and 1 in item 29. If a condition fails, item 28 carries the full cost, even
// 3 when only 2 are left.
TEST_F(PaymentItemsTest, CivilActionsAndTheTolvarekSubstitution)
{
    struct Case {
        const char* leader;
        int civil, military;
        bool used, trace;
        int n;
        Strings items;
    } cases[] = {
        {nullptr, 2, 1, false, true, 0, {"28 0 0"}},
        {nullptr, 2, 1, false, true, 3, {"28 3 0"}},
        {"TOLVAREK", 2, 1, false, true, 3, {"28 2 0", "29 1 0", "43 0 0", "77 'TOLVY_USED'"}},
        {"TOLVAREK_2", 2, 1, false, false, 3, {"28 2 0", "29 1 0", "43 0 0"}},
        {"TOLVAREK", 2, 1, false, true, 2, {"28 2 0"}},
        {"TOLVAREK", 2, 0, false, true, 3, {"28 3 0"}},
        {"TOLVAREK", 2, 1, true, true, 3, {"28 3 0"}},
    };
    for (const Case& k : cases) {
        image.leader = k.leader ? cards.Leader(k.leader) : nullptr;
        image.civilActions = k.civil;
        image.militaryActions = k.military;
        image.militaryForCivilUsed = k.used;
        Transaction t;
        image.SpendCivilActions(t, k.n, k.trace);
        EXPECT_EQ(Items(t), k.items) << (k.leader ? k.leader : "-") << " " << k.n;
    }
}

TEST_F(PaymentItemsTest, ResourcePaymentListsRemovalsBeforeTheChange)
{
    // This mine holds no token but has room for the change: paying 3 removes the token worth 5,
    // and the 2 left over come back as two tokens worth 1 each.
    Develop(image, mine[0], 1, 0);
    Develop(image, mine[3], 1, 1);  // one token worth 5
    image.blueBank = 10;
    const std::string before = DumpWithoutTrials(image);
    Transaction t;
    image.AddResourcePayment(t, 3);
    EXPECT_EQ(Items(t), (Strings{"23 3 -1", "23 0 2"}));
    EXPECT_EQ(DumpWithoutTrials(image), before);
    EXPECT_TRUE(t.lines.empty());
}

TEST_F(PaymentItemsTest, FoodPaymentAndTheTradeRouteExchange)
{
    // The farms hold three tokens worth 1 and one worth 2, the mine two worth 2. Paying 3 food
    // takes the three small tokens, which fits exactly.
    Develop(image, farm[0], 1, 3);
    Develop(image, farm[1], 1, 1);
    Develop(image, mine[1], 1, 2);
    image.blueBank = 5;
    const std::string before = DumpWithoutTrials(image);
    Transaction food;
    image.AddFoodPayment(food, 3);
    EXPECT_EQ(Items(food), (Strings{"22 0 -3"}));
    Transaction exchange;
    // No pact is set up in this test, so the flag alone decides. With it, one token worth 2 and 1
    // food make up the 3. Without it both tokens go, 4 in value, since there is no mine worth 1 to
    // take the change.
    image.PayResourcesWithExchange(exchange, 3, true);
    EXPECT_EQ(Items(exchange), (Strings{"23 1 -1", "22 0 -1", "40 0 0"}));
    Transaction plain;
    image.PayResourcesWithExchange(plain, 3, false);
    EXPECT_EQ(Items(plain), (Strings{"23 1 -2"}));
    Transaction nothing;
    image.PayResourcesWithExchange(nothing, 0, true);
    EXPECT_TRUE(nothing.items.empty());
    EXPECT_EQ(DumpWithoutTrials(image), before);
}

TEST_F(PaymentItemsTest, GainsPlaceWhatTheBankAllowsAndReportIt)
{
    Develop(image, mine[0], 1, 0);
    Develop(image, mine[2], 1, 0);
    Develop(image, farm[1], 1, 0);
    // The bank allows two tokens, and the dearest that fits goes first: 3, then 1, so 4 of the 5
    // arrive. The items are still listed by rising age.
    image.blueBank = 2;
    std::string before = DumpWithoutTrials(image);
    Transaction r;
    EXPECT_EQ(image.AddResourceGain(r, 5), 4);  // a token on coal (3) and one on bronze (1)
    EXPECT_EQ(Items(r), (Strings{"23 0 1", "23 2 1"}));
    EXPECT_EQ(DumpWithoutTrials(image), before);

    image.blueBank = 0;
    Transaction none;
    EXPECT_EQ(image.AddResourceGain(none, 3), 0);
    EXPECT_TRUE(none.items.empty());

    image.blueBank = 3;
    before = DumpWithoutTrials(image);
    Transaction both;
    int f = -1, res = -1;
    // Resources are placed before food and draw on the same bank: one token covers the 3
    // resources, and the two left over give 4 food.
    image.AddFoodAndResourceGain(both, 4, 3, &f, &res);
    EXPECT_EQ(res, 3);
    EXPECT_EQ(f, 4);
    EXPECT_EQ(Items(both), (Strings{"23 2 1", "22 1 2"}));
    Transaction food;
    // Here the bank has a token to spare, but a third one would bring 6, so the gain stops at 4.
    EXPECT_EQ(image.AddFoodGain(food, 5), 4);
    EXPECT_EQ(Items(food), (Strings{"22 1 2"}));
    EXPECT_EQ(DumpWithoutTrials(image), before);
}

TEST_F(PaymentItemsTest, BlueBankLossTakesTheShortfallFromTheCards)
{
    Develop(image, farm[0], 1, 1);
    Develop(image, mine[0], 1, 1);
    image.blueBank = 2;
    Transaction t;
    // The bank covers 2 of the 5 and the cards hold only 2 more. Those are listed first, so that
    // they are back in the bank when item 33 takes 4 out of it.
    image.AddBlueBankChange(t, -5, true);
    // 5 minus the one token missing on the cards
    EXPECT_EQ(Items(t), (Strings{"22 0 -1", "23 0 -1", "33 -4 0"}));
    EXPECT_EQ(Lines(t), (Strings{"#bigindent", "log-blue-loss-shortage|gen-food-and-res|1|1", "#bigunindent"}));
    Transaction quiet;
    image.AddBlueBankChange(quiet, -5, false);
    EXPECT_EQ(Items(quiet), Items(t));
    EXPECT_TRUE(quiet.lines.empty());
    Transaction covered;
    image.AddBlueBankChange(covered, -2, true);
    EXPECT_EQ(Items(covered), (Strings{"33 -2 0"}));
    EXPECT_TRUE(covered.lines.empty());
}

TEST_F(PaymentItemsTest, TokenLossGoesFarmLabMineAgeByAge)
{
    Develop(image, farm[0], 1, 1);
    Develop(image, lab[1], 1, 2);  // tokens on a lab (one leader allows it), worth its age
    Develop(image, mine[0], 1, 2);
    Develop(image, farm[1], 1, 1);
    int food = -1, resources = -1;
    Transaction t;
    // The return value is the number of tokens that could not be taken. Four go as 1 from the
    // farm, 2 from the lab and 1 from the mine; the lab's count as resources, so 2 + 1 = 3.
    EXPECT_EQ(image.AddBlueTokenLoss(t, 4, &food, &resources), 0);
    EXPECT_EQ(Items(t), (Strings{"22 0 -1", "24 1 -2", "23 0 -1"}));
    EXPECT_EQ(food, 1);
    EXPECT_EQ(resources, 3);
    Transaction all;
    // The first transaction was never applied, so the board is the same: it holds 1 + 2 + 2 + 1 =
    // 6 tokens, and 3 of the 9 stay open.
    EXPECT_EQ(image.AddBlueTokenLoss(all, 9, &food, &resources), 3);
    EXPECT_EQ(Items(all), (Strings{"22 0 -1", "24 1 -2", "23 0 -2", "22 1 -1"}));
    EXPECT_EQ(food, 3);
    EXPECT_EQ(resources, 4);
}

// Item and line both give what is really taken: with 1 in the bank a loss of 3 becomes 1. An empty
// bank still yields an item with 0 and has its own text without a number.
TEST_F(PaymentItemsTest, YellowLossIsCutToTheBank)
{
    struct Case {
        int bank, n;
        Strings items, lines;
    } cases[] = {
        {5, -3, {"32 -3 0"}, {}},
        {5, 2, {"32 2 0"}, {}},
        {1, -3, {"32 -1 0"}, {"#bigindent", "log-yellow-loss-shortage|1", "#bigunindent"}},
        {0, -2, {"32 0 0"}, {"#bigindent", "log-yellow-loss-shortage-0", "#bigunindent"}},
    };
    for (const Case& k : cases) {
        image.yellowBank = k.bank;
        Transaction t;
        image.AddYellowBankChange(t, k.n, true);
        EXPECT_EQ(Items(t), k.items) << k.bank << " " << k.n;
        EXPECT_EQ(Lines(t), k.lines) << k.bank << " " << k.n;
        Transaction quiet;
        image.AddYellowBankChange(quiet, k.n, false);
        EXPECT_TRUE(quiet.lines.empty());
    }
}

// A pool covers the smaller of what it holds and the cost, but with the exchange open at most the
// cost minus 1. So 3 against a cost of 3 gives 2, and 1 against a cost of 1 gives nothing, while 2
// against 5 is spent whole because 3 remain anyway. An empty or negative pool adds no item.
TEST_F(PaymentItemsTest, ResourcePoolsCoverWhatTheyHoldAndLeaveOneToTheExchange)
{
    const Zov::CardDefinition* redCross = cards.Wonder("RED_CROSS", 3, "1");
    const Zov::CardDefinition* pyramids = cards.Wonder("PYRAMIDS", 0, "1");
    struct Case {
        bool unitPool;
        const Zov::CardDefinition* card;
        int pool, cost;
        bool exchange;
        int covered, costAfter;
        Strings items;
    } cases[] = {
        {true, inf[1], 3, 3, true, 2, 1, {"18 -2 0"}},
        {true, inf[1], 3, 3, false, 3, 0, {"18 -3 0"}},
        {true, inf[1], 3, 2, false, 2, 0, {"18 -2 0"}},
        {true, inf[1], 2, 5, true, 2, 3, {"18 -2 0"}},
        {true, inf[1], 0, 4, true, 0, 4, {}},
        {true, inf[1], -1, 4, false, 0, 4, {}},
        {true, temple[1], 3, 3, false, 0, 3, {}},
        {false, temple[1], 2, 1, false, 1, 0, {"20 -1 0"}},
        {false, pyramids, 1, 4, false, 1, 3, {"20 -1 0"}},
        {false, redCross, 3, 4, false, 0, 4, {}},
        {false, inf[1], 3, 4, false, 0, 4, {}},
        {false, temple[1], 1, 1, true, 0, 1, {}},
    };
    for (const Case& k : cases) {
        // OpenExchange appends a pact and sets the flag, so both are cleared for every row;
        // zeroing both pools keeps the other one from helping.
        image.pacts.clear();
        image.tradeRouteAvailable = false;
        image.extraUnitResources = image.extraUrbanResources = 0;
        if (k.exchange) OpenExchange(!k.unitPool);
        (k.unitPool ? image.extraUnitResources : image.extraUrbanResources) = k.pool;
        // The method lowers the cost in place, so it gets a local copy and the row keeps the
        // original for the messages.
        int cost = k.cost;
        Transaction t;
        const int covered = k.unitPool ? image.SpendUnitResourcePool(t, k.card, cost, k.exchange)
                                       : image.SpendUrbanResourcePool(t, k.card, cost, k.exchange);
        EXPECT_EQ(covered, k.covered) << k.card->IdRef().CStr() << " " << k.pool << " " << k.cost;
        EXPECT_EQ(cost, k.costAfter) << k.card->IdRef().CStr() << " " << k.pool << " " << k.cost;
        EXPECT_EQ(Items(t), k.items) << k.card->IdRef().CStr() << " " << k.pool << " " << k.cost;
    }
}

TEST_F(PaymentItemsTest, ActionCardPlayWithKidnappingHarvardAndSilkRoadTraces)
{
    const Zov::CardDefinition* reserves = cards.Civil("{id: RESERVES_1, statId: 41, age: 1, type: A}");
    const Zov::MilitaryCardDefinition* kidnapping =
        cards.Military("{id: KIDNAPPING, statId: 90, age: 1, type: A, effect: {generic_effects: [3]}}");
    // The image keeps only the named card; the 90 in the trace is the statId of this definition,
    // found through the environment's list.
    env.military.push_back(kidnapping);
    image.civilHand.emplace_back(new Zov::CivilHandEntry(reserves, true));
    image.kidnappedCard = reserves;
    Complete(image, "HARVARD");
    Complete(image, "SILK_ROAD");

    // The log flag adds the 77 traces and the lines but leaves the first three items as they are.
    // In SILKR_USE the choice decides which flag is 1: the first for choice 0, the second for
    // choice 1.
    struct Case {
        bool withLog;
        int choice;
        Strings items;
        size_t lines;
    } cases[] = {
        {false, 0, {"1 RESERVES_1 0 0", "27 3 0", "86 0 0"}, 0},
        {true, 0,
         {"1 RESERVES_1 0 0", "27 3 0", "86 0 0", "77 'AGGR_KIDN_C 90 41'", "77 'HARV_USE 41'",
          "77 'SILKR_USE 41 1 0 0 0 0'"},
         3},
        {true, 1,
         {"1 RESERVES_1 0 0", "27 3 0", "86 0 0", "77 'AGGR_KIDN_C 90 41'", "77 'HARV_USE 41'",
          "77 'SILKR_USE 41 0 1 0 0 0'"},
         3},
    };
    for (const Case& k : cases) {
        Transaction t;
        image.AddActionCardPlay(t, reserves, 0, k.withLog, k.choice);
        EXPECT_EQ(Items(t), k.items) << k.withLog << k.choice;
        EXPECT_EQ(t.lines.size(), k.lines);
    }

    // Not the named card, not taken this turn, HARVARD already used, SILK_ROAD used
    image.kidnappedCard = nullptr;
    image.civilHand[0]->takenThisTurn = false;
    image.silkRoadUsed = true;
    Transaction t;
    image.AddActionCardPlay(t, reserves, 0, true, 0);
    EXPECT_EQ(Items(t), (Strings{"1 RESERVES_1 0 0"}));
    // A hand index out of range reads nothing from the hand
    Transaction far;
    // The entry counts as taken this turn again, so reading it despite the index 7 could bring
    // back extra items. The index goes into the item as given.
    image.civilHand[0]->takenThisTurn = true;
    image.AddActionCardPlay(far, reserves, 7, true, 0);
    EXPECT_EQ(Items(far), (Strings{"1 RESERVES_1 7 0"}));
}

TEST_F(PaymentItemsTest, ActionsChangeUsedOnesFirstWhenTakenAway)
{
    image.civilActions = 2;
    image.usedCivilActions = 1;
    // These calls change the image directly instead of adding items. Taking 2 away removes the 1
    // used action first and then 1 of the 2 available; adding 3 raises only the available ones.
    image.AddCivilActions(-2);
    EXPECT_EQ(image.usedCivilActions, 0);
    EXPECT_EQ(image.civilActions, 1);
    image.AddCivilActions(3);
    EXPECT_EQ(image.civilActions, 4);
    image.militaryActions = 1;
    image.usedMilitaryActions = 2;
    image.AddMilitaryActions(-3);
    EXPECT_EQ(image.usedMilitaryActions, 0);
    EXPECT_EQ(image.militaryActions, 0);
}

}  // namespace
