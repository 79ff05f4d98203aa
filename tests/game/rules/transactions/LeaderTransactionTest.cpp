// Electing a leader: the payment, the retiring leader's refund, SULKIRO's
// wonder, TOLVAREK's military payment and the failed checks.
#include "tests/game/rules/transactions/DevelopmentTestSupport.h"

namespace {

using namespace devtest;

// Tests share one incoming leader, hormak, and Old puts a retiring leader straight onto the image,
// so that no earlier election has to be built first. The transaction only records items; the image
// stays as it was, which lets a test call it twice on the same state.
class LeaderTransactionTest : public DevelopmentTest {
protected:
    void SetUp() override
    {
        DevelopmentTest::SetUp();
        // The statId comes back as the first number of the A_LDR trace. The second is the retiring
        // leader's statId, or 0 when there was none.
        hormak = Card("{id: HORMAK, statId: 7, age: 1, type: P, effect: {I: 1}}");
    }
    // The cost markup is part of the expected line: (1, 0) for the usual payment, (0, 1) when
    // TOLVAREK's military action pays.
    std::string LeaderLine(int civil, int military)
    {
        return Markup(civil, military) + "log-a-leader|Anna|" + Name(hormak);
    }
    // Replaces image.leader as a side effect and returns the same card, so that a test can use its
    // coloured name in the expected lines.
    const CardDefinition* Old(const char* id, int statId, int age)
    {
        image.leader = Card(std::string("{id: ") + id + ", statId: " + std::to_string(statId) +
                            ", age: " + std::to_string(age) + ", type: P}");
        return image.leader;
    }
    const CardDefinition* hormak = nullptr;
};

// With no leader to retire, the items 4 and 52 that the later tests expect are absent. Switching
// explain off drops the trace and the lines but keeps the game items.
TEST_F(LeaderTransactionTest, FirstLeaderWithAndWithoutExplain)
{
    Hand(hormak);
    Transaction on;
    image.LeaderPlayingTransaction(on, hormak, nullptr, false, true);
    EXPECT_EQ(Items(on), (Strings{"28 1 0", "3 HORMAK 0 0", "30 1 0", "77 'A_LDR 7 0 0'"}));
    EXPECT_EQ(Lines(on), (Strings{LeaderLine(1, 0)}));
    Transaction off;
    image.LeaderPlayingTransaction(off, hormak, nullptr, false, false);
    EXPECT_EQ(Items(off), (Strings{"28 1 0", "3 HORMAK 0 0", "30 1 0"}));
    EXPECT_TRUE(off.lines.empty());
    EXPECT_TRUE(Failed().empty());
}

TEST_F(LeaderTransactionTest, OsmindraRefundsUpToThreeActionsSpentThisTurn)
{
    Hand(hormak);
    const CardDefinition* old = Old("OSMINDRA", 8, 2);
    image.usedCivilActions = 1;  // one spent before, one for the election: 2 of 3 come back
    Transaction tx;
    image.LeaderPlayingTransaction(tx, hormak, nullptr, false, true);
    // The refund comes after the election items, so the action just paid counts towards it. The
    // traces close the list.
    EXPECT_EQ(Items(tx), (Strings{"28 1 0", "4 0 0", "52 0 0", "74 'succession2' 0", "3 HORMAK 0 0", "30 1 0",
                                  "28 -2 0", "77 'A_LDR 7 8 1'", "77 'OSMU_CA 7 3 2'"}));
    EXPECT_EQ(Lines(tx), Concat({{LeaderLine(1, 0)}, DetailLines("log-ad-leader-actions-osmindra|Anna|" + Name(old)),
                                 DetailLines("log-ada-leader-actions-less|2")}));

    // Three used plus this election make four, which the limit cuts to three. Explain is off, so
    // no trace follows and the refund is the last item.
    image.usedCivilActions = 3;
    Transaction full;
    image.LeaderPlayingTransaction(full, hormak, nullptr, false, false);
    EXPECT_EQ(Items(full).back(), "28 -3 0");
}

// The completed wonder passed as target takes the retiring leader, recorded as item 57. Without
// the scenario option there is no negative 28 item, so no action comes back.
TEST_F(LeaderTransactionTest, SulkiroUnderAWonderRefundsOnlyTheScenarioActions)
{
    Hand(hormak);
    const CardDefinition* old = Old("SULKIRO", 9, 1);
    const CardDefinition* wonder = CompleteKnown("PYRAMIDS", 0);
    Transaction tx;
    image.LeaderPlayingTransaction(tx, hormak, wonder, false, true);
    EXPECT_EQ(Items(tx), (Strings{"28 1 0", "4 0 0", "52 0 0", "3 HORMAK 0 0", "30 1 0", "57 PYRAMIDS 0 0",
                                  "77 'A_LDR 7 9 0'", "77 'SULKIROIZE 0 1'"}));
    EXPECT_EQ(Lines(tx), Concat({{LeaderLine(1, 0)},
                                 DetailLines("log-ad-leader-sulkiroize|Anna|" + Name(old) + "|" + Name(wonder))}));

    // The option adds one refunded action on top of the wonder effect, with a log line of its own.
    env.options["extraActionsForRetiring"] = 1;
    Transaction scenario;
    image.LeaderPlayingTransaction(scenario, hormak, wonder, false, true);
    // Explain is on here, but the expected list has no traces, hence GameItems instead of Items.
    EXPECT_EQ(GameItems(scenario), (Strings{"28 1 0", "4 0 0", "52 0 0", "3 HORMAK 0 0", "30 1 0", "57 PYRAMIDS 0 0",
                                            "28 -1 0"}));
    // A detail block ends with its unindent mark, so the text to check is the line before the
    // last.
    EXPECT_EQ(Lines(scenario).back(), "#bigunindent");
    EXPECT_EQ(Lines(scenario)[Lines(scenario).size() - 2], "scenario-log-ad-leader-actions|Anna|1");
    EXPECT_TRUE(Failed().empty());
}

// The payment moves from item 28 to item 29, and no negative 28 item follows. The log then says
// outright that nothing came back.
TEST_F(LeaderTransactionTest, TolvarekPaysWithAMilitaryActionAndGetsNothingBack)
{
    Hand(hormak);
    Old("TOLVAREK", 10, 1);
    Transaction tx;
    image.LeaderPlayingTransaction(tx, hormak, nullptr, true, true);
    EXPECT_EQ(Items(tx), (Strings{"29 1 0", "77 'TOLVY_USED'", "4 0 0", "52 0 0", "3 HORMAK 0 0", "30 1 0",
                                  "77 'A_LDR 7 10 1'"}));
    EXPECT_EQ(Lines(tx).front(), LeaderLine(0, 1));
    EXPECT_EQ(Lines(tx).back(), "#bigunindent");
    EXPECT_EQ(Lines(tx)[Lines(tx).size() - 2], "log-ada-leader-actions-none");
    EXPECT_TRUE(Failed().empty());
}

TEST_F(LeaderTransactionTest, RetiringLeadersWithEffects)
{
    Hand(hormak);
    Develop(image, farm[1], 2);  // food 2
    Develop(image, mine[2], 1);  // resources 3
    // Only the end of the item list is compared. A tail that begins with the election items 3 and
    // 30 also shows what did not follow them: GOLSTAV's has no refund after 30 1 0.
    struct Case {
        const char* old;
        int rules;
        Strings tail;
    } cases[] = {
        {"BRESKO", 286, {"28 -1 0", "27 3 0"}},
        {"BRESKO", 285, {"28 -1 0", "27 5 0"}},
        {"QUELMARO", 286, {"28 -1 0", "26 1 0"}},
        {"QUELMARO", 285, {"3 HORMAK 0 0", "30 1 0", "28 -1 0"}},
        {"GOLSTAV", 286, {"3 HORMAK 0 0", "30 1 0"}},
    };
    // Farm and mine stay the same for all rows, so BRESKO's 3 under rules 286 against 5 under 285
    // comes from the version alone.
    for (const Case& c : cases) {
        env.rulesVersion = c.rules;
        Old(c.old, 11, 1);
        Transaction tx;
        image.LeaderPlayingTransaction(tx, hormak, nullptr, false, false);
        const Strings items = Items(tx);
        // The record must be at least as long as the tail, or the range would start before the
        // first item. The cast makes the offset signed.
        EXPECT_EQ(Strings(items.end() - (long)c.tail.size(), items.end()), c.tail) << c.old << " " << c.rules;
    }
    // GOLSTAV is replaced by his own item
    Old("GOLSTAV", 11, 1);
    // The rules version is still 286 from the last row. Item 81 stands where the other retiring
    // leaders have 4 0 0.
    Transaction golstav;
    image.LeaderPlayingTransaction(golstav, hormak, nullptr, false, false);
    EXPECT_EQ(Items(golstav)[1], "81 0 0");
}

// Failed checks do not stop the building: the message is recorded and the items are still there.
TEST_F(LeaderTransactionTest, FailedChecks)
{
    Hand(hormak);
    const CardDefinition* wonder = CompleteKnown("PYRAMIDS", 0);
    // No leader is in play, which is what fails the first two rows. They keep four civil actions
    // so that the missing-action check does not add a second message.
    struct Case {
        const char* name;
        const CardDefinition* target;
        bool military;
        int civilActions;
        const char* failure;
    } cases[] = {
        {"wonder without Sulkiro", wonder, false, 4, "LeaderPlayingTransaction - target wonder possible only with Sulkiro"},
        {"military without Tolvarek", nullptr, true, 4, "LeaderPlayingTransaction - for military possible only with Tolvarek"},
        {"no action", nullptr, false, 0, "LeaderPlayingTransaction - performing action that should not be possible"},
    };
    for (const Case& c : cases) {
        // Failed() is compared as a whole list, so messages of the row before must go first.
        session.failed.clear();
        image.civilActions = c.civilActions;
        Transaction tx;
        image.LeaderPlayingTransaction(tx, hormak, c.target, c.military, false);
        EXPECT_EQ(Failed(), (Strings{c.failure})) << c.name;
        EXPECT_FALSE(tx.items.empty()) << c.name;
    }
    session.failed.clear();
    // The last row left no civil actions; without this the call would fail for that reason too.
    image.civilActions = 4;
    const int index = Hand(farm[1]);
    Transaction notLeader;
    image.LeaderPlayingTransaction(notLeader, farm[1], nullptr, false, false);
    EXPECT_EQ(Failed(), (Strings{"LeaderPlayingTransaction - a leader is required"}));
    // No leader retires, so the played card directly follows the payment, carrying the hand index
    // that Hand returned.
    EXPECT_EQ(Items(notLeader)[1], "3 IRRIGATION " + std::to_string(index) + " 0");
}

}  // namespace
