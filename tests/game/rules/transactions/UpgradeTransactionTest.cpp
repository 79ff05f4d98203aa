// Upgrading: the cost difference, the action paid, the cross-kind upgrade of
// LODVAN_KORMAVEL_GROMPEL and the failed checks.
#include "tests/game/rules/transactions/DevelopmentTestSupport.h"

namespace {

using namespace devtest;

// The costs noted beside the cards give the amounts the tests expect: 4 - 2 = 2 for the farms, 3 -
// 2 = 1 for the units and 4 - 3 = 1 from the temple to the theater. farm[2] and farm[3] are not
// developed here, and the failing cases rely on that.
class UpgradeTransactionTest : public DevelopmentTest {
protected:
    void SetUp() override
    {
        DevelopmentTest::SetUp();
        Develop(image, farm[0], 1, 4);  // cost 2
        Develop(image, farm[1]);        // cost 4
        Develop(image, mine[0], 1, 10);
        Develop(image, inf[0], 1);  // cost 2
        Develop(image, inf[1]);     // cost 3
        Develop(image, temple[0], 1);  // cost 3
        Develop(image, theater[1]);    // cost 4
    }
    std::string Acc(const CardDefinition* card) { return card->GetAccusativeName().CStr(); }
};

// Builds each upgrade twice from the same image, with the explain flag on and off. The game items
// must be equal in both; the flag adds just the trace item at the end and the log line.
TEST_F(UpgradeTransactionTest, FarmAndUnitWithAndWithoutExplain)
{
    struct Case {
        const CardDefinition* from;
        const CardDefinition* to;
        Strings on;
        Strings lines;
        Strings off;
    } cases[] = {
        {farm[0], farm[1],
         {"28 1 0", "23 0 -2", "25 AGRICULTURE -1 -1", "25 IRRIGATION 1 -1", "77 'A_UPG 0 0 0 2'"},
         {Markup(1, 0) + "log-a-upgrade|Anna|" + Acc(farm[0]) + "|I|gen-res|2"},
         {"28 1 0", "23 0 -2", "25 AGRICULTURE -1 -1", "25 IRRIGATION 1 -1"}},
        // A unit always costs a military action
        {inf[0], inf[1],
         {"29 1 0", "23 0 -1", "25 WARRIORS -1 -1", "25 SWORDSMEN 1 -1", "77 'A_UPG 0 0 0 1'"},
         {Markup(0, 1) + "log-a-upgrade|Anna|" + Acc(inf[0]) + "|I|gen-res|1"},
         {"29 1 0", "23 0 -1", "25 WARRIORS -1 -1", "25 SWORDSMEN 1 -1"}},
    };
    for (const Case& c : cases) {
        Transaction on;
        image.UpgradingTransaction(on, c.from, c.to, nullptr, -1, false, true, false);
        EXPECT_EQ(Items(on), c.on);
        EXPECT_EQ(Lines(on), c.lines);
        Transaction off;
        image.UpgradingTransaction(off, c.from, c.to, nullptr, -1, false, false, false);
        EXPECT_EQ(Items(off), c.off);
        // With the flag off the record holds no text at all, not even an empty line.
        EXPECT_TRUE(off.lines.empty());
    }
    EXPECT_TRUE(Failed().empty());
}

// A discount can bring the payment down to nothing, but never turns it into a gain.
TEST_F(UpgradeTransactionTest, DiscountsAboveTheDifferenceCostNothing)
{
    const CardDefinition* efficient =
        Card("{id: EFFICIENT_UPGRADE_1, statId: 66, age: 1, type: A, effect: {generic_effects: [3]}}");
    const int index = Hand(efficient);
    Transaction tx;
    image.UpgradingTransaction(tx, farm[0], farm[1], efficient, index, false, false, false);
    // No item of kind 23 appears: a payment of zero is left out and not written as "23 0 0". The
    // civil action is still paid, and the action card leaves the hand from the index it was given.
    EXPECT_EQ(Items(tx), (Strings{"28 1 0", "25 AGRICULTURE -1 -1", "25 IRRIGATION 1 -1",
                                  "1 EFFICIENT_UPGRADE_1 " + std::to_string(index) + " 0"}));

    // PRETOLIN: no civil action, one resource less
    SetLeader(image, "PRETOLIN", "0, 0, 0");
    Transaction leader;
    // The flag after the index is set only here and selects the leader's way of upgrading. Item 49
    // stands in the place of the civil action, and the farms' difference of 2 less 1 leaves "23 0
    // -1".
    image.UpgradingTransaction(leader, farm[0], farm[1], nullptr, -1, true, false, false);
    EXPECT_EQ(Items(leader), (Strings{"49 0 0", "23 0 -1", "25 AGRICULTURE -1 -1", "25 IRRIGATION 1 -1", "27 0 0"}));
    EXPECT_TRUE(Failed().empty());
}

// The two cards are of different kinds, so the log line names both of them, where an upgrade
// within one kind names the old card and a level. The price is still the plain difference, 4 - 3 =
// 1. The leader's part shows up as item 45, a second trace line and a detail line under the main
// one.
TEST_F(UpgradeTransactionTest, GrompelTurnsATempleIntoATheater)
{
    SetLeader(image, "LODVAN_KORMAVEL_GROMPEL");
    Transaction tx;
    image.UpgradingTransaction(tx, temple[0], theater[1], nullptr, -1, false, true, false);
    EXPECT_EQ(Items(tx), (Strings{"28 1 0", "23 0 -1", "25 RELIGION -1 -1", "25 DRAMA 1 -1", "45 0 0",
                                  "77 'A_UPG 0 0 0 1'", "77 'GROMPEL_USED 0 0'"}));
    EXPECT_EQ(Lines(tx), Concat({{Markup(1, 0) + "log-a-upgrade-different|Anna|" + Acc(temple[0]) + "|" +
                                  Acc(theater[1]) + "|gen-res|1"},
                                 DetailLines("log-ad-upgrade-grompel|Anna|" + Name(image.leader))}));
    EXPECT_TRUE(Failed().empty());
}

TEST_F(UpgradeTransactionTest, EachFailedCheckIsReported)
{
    const CardDefinition* richLand = Card("{id: RICH_LAND_1, age: 1, type: A, effect: {generic_effects: [1]}}");
    const int rich = Hand(richLand);
    // A second card in the hand makes rich + 1 a real index, so that case tests the comparison of
    // the cards and not the bounds of the hand.
    Hand(farm[3]);
    struct Case {
        const char* name;
        const CardDefinition* from;
        const CardDefinition* to;
        const CardDefinition* action;
        int index;
        const char* failure;
        // A failed check doesn't stop the building in general: four of the five cases still
        // produce items. Only the wrong index leaves the record empty.
        bool empty = false;  // nothing is built from an index that holds another card
    } cases[] = {
        {"land for a unit", inf[0], inf[1], richLand, rich, "UpgradingTransaction - incorrect action type"},
        {"source not developed", farm[2], farm[3], nullptr, -1, "UpgradingTransaction - source tech not buildable or developed"},
        {"target not developed", farm[0], farm[3], nullptr, -1, "UpgradingTransaction - target tech not buildable or developed"},
        {"index of another card", farm[0], farm[1], richLand, rich + 1, "UpgradingTransaction - action card index inconsistency", true},
        {"downwards", farm[1], farm[0], nullptr, -1, "UpgradingTransaction - performing action that should not be possible"},
    };
    for (const Case& c : cases) {
        // The first message is what gets compared, so messages of the previous case must be gone.
        session.failed.clear();
        Transaction tx;
        image.UpgradingTransaction(tx, c.from, c.to, c.action, c.index, false, false, false);
        ASSERT_FALSE(Failed().empty()) << c.name;
        // Only the first message counts here, since a transaction that goes on after a failed
        // check may report more.
        EXPECT_EQ(Failed().front(), c.failure) << c.name;
        EXPECT_EQ(tx.items.empty(), c.empty) << c.name;
    }
    session.failed.clear();
    // An index outside the hand gives exactly one message, and even with the explain flag on
    // neither items nor lines are left in the record.
    Transaction outside;
    image.UpgradingTransaction(outside, farm[0], farm[1], richLand, -3, false, true, false);
    EXPECT_EQ(Failed(), (Strings{"UpgradingTransaction - action card index inconsistency"}));
    EXPECT_TRUE(outside.IsEmpty());
}

}  // namespace
