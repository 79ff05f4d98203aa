// Building farms, mines, urban buildings and units: the action paid, the
// resource cost with its discounts, pools and exchange, the log lines and the
// failed checks.
#include "tests/game/rules/transactions/DevelopmentTestSupport.h"

namespace {

using namespace devtest;

// The shared board: the mine holds 10 resources, enough for the prices used here, and the cards to
// build are developed beforehand. The temple already has two workers, which the limit test depends
// on.
class BuildingTransactionTest : public DevelopmentTest {
protected:
    void SetUp() override
    {
        DevelopmentTest::SetUp();
        Develop(image, farm[0], 1, 4);
        Develop(image, farm[1]);  // IRRIGATION, cost 4
        Develop(image, mine[0], 1, 10);
        Develop(image, inf[1]);  // SWORDSMEN, cost 3
        Develop(image, temple[1], 2);  // THEOLOGY, cost 5
        richLand = Card("{id: RICH_LAND_1, statId: 60, age: 1, type: A, effect: {generic_effects: [2]}}");
    }
    // Expected line for a build paid in resources alone; civil and military are the balls shown in
    // front.
    std::string BuildLine(int civil, int military, const CardDefinition* card, int cost)
    {
        return Markup(civil, military) + "log-a-build|Anna|" + card->GetAccusativeName().CStr() + "|gen-res|" +
               std::to_string(cost);
    }
    const CardDefinition* richLand = nullptr;
};

// The last number of the explain entry is the price, 4 for IRRIGATION and 3 for SWORDSMEN. With
// explain off that entry and the log line go, and the game entries stay as they were.
TEST_F(BuildingTransactionTest, FarmAndUnitWithAndWithoutExplain)
{
    struct Case {
        const CardDefinition* card;
        Strings on;
        Strings lines;
        Strings off;
    } cases[] = {
        {farm[1],
         {"28 1 0", "23 0 -4", "25 IRRIGATION 1 -1", "77 'A_BLD 0 0 4'"},
         {BuildLine(1, 0, farm[1], 4)},
         {"28 1 0", "23 0 -4", "25 IRRIGATION 1 -1"}},
        // A unit costs a military action and no civil one
        {inf[1],
         {"29 1 0", "23 0 -3", "25 SWORDSMEN 1 -1", "77 'A_BLD 0 0 3'"},
         {BuildLine(0, 1, inf[1], 3)},
         {"29 1 0", "23 0 -3", "25 SWORDSMEN 1 -1"}},
    };
    for (const Case& c : cases) {
        Transaction on;
        // A null pointer and the index -1 stand for no action card. Of the three flags, the first
        // is for PRETOLIN, the second switches the explain entries and log lines on, and the third
        // asks for the trade route exchange.
        image.BuildingTransaction(on, c.card, nullptr, -1, false, true, false);
        EXPECT_EQ(Items(on), c.on) << c.card->GetId().CStr();
        EXPECT_EQ(Lines(on), c.lines) << c.card->GetId().CStr();
        Transaction off;
        image.BuildingTransaction(off, c.card, nullptr, -1, false, false, false);
        EXPECT_EQ(Items(off), c.off) << c.card->GetId().CStr();
        EXPECT_TRUE(off.lines.empty());
    }
    EXPECT_TRUE(Failed().empty());
}

// A failed check is reported and the build is recorded all the same, except when the index does
// not lead to the given action card: then nothing is recorded.
TEST_F(BuildingTransactionTest, EachFailedCheckIsReportedAndTheRecordStillFilled)
{
    const int rich = Hand(richLand);
    const CardDefinition* ungrown = Card("{id: OIL_WELL, age: 3, type: mine, building_cost: 9}");
    struct Case {
        const char* name;
        const CardDefinition* card;
        const CardDefinition* action;
        int index;
        int freeWorkers;
        const char* failure;
        bool empty = false;  // nothing is built from an index that holds another card
    } cases[] = {
        {"land for a unit", inf[1], richLand, rich, 2, "BuildingTransaction - incorrect action type"},
        {"not developed", ungrown, nullptr, -1, 2, "BuildingTransaction - tech not buildable or developed"},
        {"index of another card", farm[1], richLand, rich + 1, 2, nullptr, true},
        {"no free worker", farm[1], nullptr, -1, 0, "BuildingTransaction - performing action that should not be possible"},
    };
    // Puts a card at index rich + 1, so that its case meets a wrong card rather than the end of
    // the hand. It must come before the loop.
    Hand(farm[3]);  // some other card after the action card
    for (const Case& c : cases) {
        // Clears the reports of the case before, since the lists are compared whole.
        session.failed.clear();
        image.freeWorkers = c.freeWorkers;
        Transaction tx;
        image.BuildingTransaction(tx, c.card, c.action, c.index, false, false, false);
        const Strings expected =
            c.failure ? Strings{c.failure} : Strings{"BuildingTransaction - action card index inconsistency"};
        if (std::string(c.name) == "not developed") {
            // An undeveloped card fails the possibility check as well
            EXPECT_EQ(Failed().front(), expected.front()) << c.name;
        } else {
            EXPECT_EQ(Failed(), expected) << c.name;
        }
        EXPECT_EQ(tx.items.empty(), c.empty) << c.name;
    }

    session.failed.clear();
    image.freeWorkers = 2;
    Transaction outside;
    // Index 9 lies past the end of the hand. Although explain is on, not even a log line is left
    // in the record.
    image.BuildingTransaction(outside, farm[1], richLand, 9, false, true, false);
    EXPECT_EQ(Failed(), (Strings{"BuildingTransaction - action card index inconsistency"}));
    EXPECT_TRUE(outside.IsEmpty());
}

TEST_F(BuildingTransactionTest, PretolinActionCardsAndTheExchange)
{
    // PRETOLIN: no civil action (kind 49 and a payment of 0) and one resource less
    SetLeader(image, "PRETOLIN", "0, 0, 1");
    Transaction leader;
    image.BuildingTransaction(leader, farm[1], nullptr, -1, true, false, false);
    EXPECT_EQ(Items(leader), (Strings{"49 0 0", "28 0 0", "23 0 -3", "25 IRRIGATION 1 -1", "27 1 0"}));
    // Without the leader the next parts start from full prices again.
    image.leader = nullptr;

    // A discount above the cost leaves nothing to pay
    const CardDefinition* bigLand = Card("{id: RICH_LAND_3, statId: 61, age: 3, type: A, effect: {generic_effects: [5]}}");
    const int index = Hand(bigLand);
    Transaction card;
    // The discount of 5 against a price of 4 stops at 0 rather than giving 1 back, and the
    // resource entry is dropped. The civil action is still paid, and the 61 in the explain entry
    // is the statId of the action card.
    image.BuildingTransaction(card, farm[1], bigLand, index, false, true, false);
    EXPECT_EQ(Items(card), (Strings{"28 1 0", "25 IRRIGATION 1 -1", "77 'A_BLD 0 61 0'",
                                    "1 RICH_LAND_3 " + std::to_string(index) + " 0"}));
    EXPECT_EQ(Lines(card), Concat({{Markup(1, 0) + "log-a-action|Anna|" + Name(bigLand)},
                                   DetailLines(std::string("log-ada-build-discount|Anna|") +
                                               farm[1]->GetAccusativeName().CStr() + "|gen-res|0")}));

    // The exchange: a remaining cost of 3 pays 2 resources and 1 food
    const Zov::MilitaryCardDefinition* pact = cards.Military("{id: TRADE_ROUTES_AGREEMENT, age: 1, type: P}");
    image.pacts.emplace_back(new Zov::Pact(pact, txtest::FakePlayer(0), txtest::FakePlayer(1), txtest::FakePlayer(0)));
    image.tradeRouteAvailable = true;
    Transaction exchange;
    image.BuildingTransaction(exchange, inf[1], nullptr, -1, false, true, true);
    // The explain entry still has the full price of 3, while the payment is split into entry 23
    // for resources and 22 for food.
    EXPECT_EQ(Items(exchange), (Strings{"29 1 0", "23 0 -2", "22 0 -1", "40 0 0", "25 SWORDSMEN 1 -1", "77 'PC_TR_R'",
                                        "77 'A_BLD 0 0 3'"}));
    EXPECT_EQ(Lines(exchange), (Strings{Markup(0, 1) + "log-a-build|Anna|" + inf[1]->GetAccusativeName().CStr() +
                                        "|gen-res-and-food|2|1log-using-trade-routes|" + Name(pact)}));
    EXPECT_TRUE(Failed().empty());
}

TEST_F(BuildingTransactionTest, UnitPoolAndAcropolisLimit)
{
    // The pool of 5 covers the price of 3 in full, so no resource entry is made and the log
    // reports the 2 left over.
    image.extraUnitResources = 5;
    Transaction pool;
    image.BuildingTransaction(pool, inf[1], nullptr, -1, false, true, false);
    EXPECT_EQ(GameItems(pool), (Strings{"29 1 0", "18 -3 0", "25 SWORDSMEN 1 -1"}));
    EXPECT_EQ(Lines(pool), Concat({{BuildLine(0, 1, inf[1], 3)}, DetailLines("log-ad-extra-military-res-more|Anna|2")}));

    // Two temples under a limit of 2 + 1: the third one goes over the government's limit
    CompleteKnown("ACROPOLIS");
    Transaction third;
    image.BuildingTransaction(third, temple[1], nullptr, -1, false, true, false);
    EXPECT_EQ(Items(third).back(), "77 'ACR_LIM 0 3 3'");
    // With one temple in place the new one is the second, within the limit of 2 that holds without
    // the wonder, so the usual explain entry returns with the price of 5.
    image.GetTechSlot(temple[1])->count = 1;
    Transaction second;
    image.BuildingTransaction(second, temple[1], nullptr, -1, false, true, false);
    EXPECT_EQ(Items(second).back(), "77 'A_BLD 0 0 5'");
}

}  // namespace

namespace {

using namespace devtest;

// Derives from DevelopmentTest directly, so the board of BuildingTransactionTest is not set up and
// the test develops its own cards.
class BuildingEnglishTest : public DevelopmentTest {};

TEST_F(BuildingEnglishTest, BuildAndUpgradeLinesInEnglish)
{
    LoadEnglish();
    Develop(image, farm[0], 1, 0);
    Develop(image, farm[1]);
    Develop(image, mine[0], 1, 10);
    image.extraUrbanResources = 0;
    Transaction build;
    image.BuildingTransaction(build, farm[1], nullptr, -1, false, true, false);
    build.WriteLog();
    Transaction upgrade;
    // Moving up costs the difference: 4 for IRRIGATION less 2 for AGRICULTURE is 2.
    image.UpgradingTransaction(upgrade, farm[0], farm[1], nullptr, -1, false, true, false);
    upgrade.WriteLog();
    const Strings shown = LogShown();
    ASSERT_EQ(shown.size(), 2u);
    const std::string irrigation = farm[1]->GetAccusativeName().CStr();
    const std::string agriculture = farm[0]->GetAccusativeName().CStr();
    EXPECT_EQ(shown[0], "0:" + Markup(1, 0) + "Anna builds " + irrigation + " for 4 resources.");
    EXPECT_EQ(shown[1], "0:" + Markup(1, 0) + "Anna upgrades " + agriculture + " to age I for 2 resources.");
}

}  // namespace
