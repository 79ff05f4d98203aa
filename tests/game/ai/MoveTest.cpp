// The canonical order of moves within a turn, the names of the kinds, the
// values search nodes report and the drawing probabilities.
#include <cmath>

#include "game/ai/eval/Probability.h"
#include "tests/game/ai/AiTestSupport.h"

namespace aitest {
namespace {

using namespace Zov::AI;

// One move after another: previous (kind, first, second), then the new move
struct Step {
    // The tables below fill these fields by position, so their order must stay kind, first,
    // second, flag.
    int kind;
    int first;
    int second;
    bool flag;
};

// Links the chain oldest first, hangs the new move on its end and asks that move whether it may
// follow. With an empty chain the previous move stays null, which is how the table expresses a
// move directly below the root.
bool Relevant(std::vector<Step> chain, Step next)
{
    MoveRef previous;
    // Each new move is given the one before it, and the assignment then lets go of that older move
    // here. IsRelevant can only look back over several moves because every link leads to its
    // predecessor.
    for (const Step& s : chain) previous = new Move(previous.Get(), s.kind, s.first, s.second, s.flag);
    MoveRef move(new Move(previous.Get(), next.kind, next.first, next.second, next.flag));
    return move->IsRelevant();
}

TEST(MoveOrderTest, TableOfCanonicalOrderDecisions)
{
    struct Case {
        const char* name;
        // Oldest move first. An END_TURN inside the chain starts a new turn, so one row can show
        // which rules look past that boundary.
        std::vector<Step> chain;
        Step next;
        bool relevant;
    };
    // Between moves of the same kind, second is compared before first, and neither order may rise:
    // (5, 2) then (9, 1) is allowed because 2 falls to 1, while (9, 1) then (5, 2) is not.
    // BUILD_WONDER ignores second, so (2, 3) then (1, 4) passes on the count alone. Rows with the
    // flag set test a separate rule: an earlier move of the same group, even an unflagged one,
    // rules the flagged move out.
    const Case cases[] = {
        {"first move below the root", {}, {BUILD, 5, -1, false}, true},
        {"higher kind follows", {{RAISE_POPULATION, 0, -1, false}}, {BUILD, 5, -1, false}, true},
        {"lower kind never follows", {{BUILD, 5, -1, false}}, {RAISE_POPULATION, 0, -1, false}, false},
        {"same kind, smaller first", {{BUILD, 9, -1, false}}, {BUILD, 5, -1, false}, true},
        {"same kind, equal first", {{BUILD, 5, -1, false}}, {BUILD, 5, -1, false}, true},
        {"same kind, greater first", {{BUILD, 5, -1, false}}, {BUILD, 9, -1, false}, false},
        {"same kind, greater second", {{BUILD, 9, 1, false}}, {BUILD, 5, 2, false}, false},
        {"same kind, smaller second beats first", {{BUILD, 5, 2, false}}, {BUILD, 9, 1, false}, true},
        {"wonder stages compare only the count", {{BUILD_WONDER, 2, 3, false}}, {BUILD_WONDER, 1, 4, false}, true},
        {"more wonder stages later are out", {{BUILD_WONDER, 1, -1, false}}, {BUILD_WONDER, 2, -1, false}, false},
        {"answers always", {{BUILD, 5, -1, false}}, {RESOLVE_EVENT, 0, -1, false}, true},
        {"develop after take-and-develop", {{TAKE_AND_PLAY_TECH, 3, -1, false}}, {PLAY_TECH, 4, -1, false}, true},
        {"develop after another take", {{TAKE_CARD, 3, -1, false}}, {PLAY_TECH, 4, -1, false}, false},
        {"wonder stage after taking the wonder", {{TAKE_WONDER, 1, -1, false}}, {BUILD_WONDER_FIRST, 1, -1, false},
         true},
        {"anything after a leader exchange", {{EXCHANGE_LEADER, 1, -1, false}}, {PLAY_LEADER, 0, -1, false}, true},
        {"first move of a new turn", {{BUILD, 5, -1, false}, {END_TURN, 0, -1, false}}, {TAKE_CARD, 1, -1, false},
         true},
        {"destroy after building there", {{BUILD, 5, -1, false}, {RAISE_POPULATION, 0, -1, false}},
         {DESTROY, 5, -1, false}, false},
        {"destroy after building elsewhere",
         {{BUILD, 6, -1, false}, {END_TURN, 0, -1, false}, {RAISE_POPULATION, 0, -1, false}},
         {DESTROY, 5, -1, false}, true},
        {"build after destroying there, even a turn ago", {{DESTROY, 5, -1, false}, {END_TURN, 0, -1, false},
                                                           {RAISE_POPULATION, 0, -1, false}},
         {BUILD, 5, -1, false}, false},
        {"trade routes once per group", {{UPGRADE, 4, -1, false}}, {BUILD, 3, -1, true}, false},
        {"trade routes on population after a wonder", {{BUILD_WONDER, 1, -1, false}}, {RAISE_POPULATION, 0, -1, true},
         true},
        {"velmora is in both groups", {{RAISE_POPULATION, 0, -1, false}}, {VELMORA_BUILD, 30, -1, true}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Relevant(c.chain, c.next), c.relevant) << c.name;
}

// Several kinds exist only to tell variants of a move apart inside the search. They print under
// the plain kind's name, so a printed name cannot be turned back into one exact kind.
TEST(MoveOrderTest, KindsShareTheirPrintedNames)
{
    EXPECT_STREQ(GetMoveKindName(TAKE_CARD), "TAKE_CARD");
    EXPECT_STREQ(GetMoveKindName(TAKE_TECH_BRENKOTH), "TAKE_CARD");
    EXPECT_STREQ(GetMoveKindName(TAKE_ACTION_CARD_HARVARD), "TAKE_CARD");
    EXPECT_STREQ(GetMoveKindName(BUILD_WONDER_FIRST), "BUILD_WONDER");
    EXPECT_STREQ(GetMoveKindName(SACRIFICE_UNIT), "DESTROY");
    EXPECT_STREQ(GetMoveKindName(END_TURN), "END_TURN");
    // END_TURN is 49 in the trees printed by the search tests, so 50 is the first number after it.
    // Numbers outside the kinds must give an empty string and not null, since EXPECT_STREQ treats
    // the two as different.
    EXPECT_STREQ(GetMoveKindName(50), "");
    EXPECT_STREQ(GetMoveKindName(-1), "");
}

TEST(DrawProbabilityTest, TableOfExactDrawsWithoutReplacement)
{
    struct Case {
        // The first pair is the exact hand wanted, the second pair what is left to draw from. The
        // number of cards drawn is good + bad.
        int good, bad, goodAvailable, badAvailable;
        float expected;
    };
    // The chance is the ways to pick the good cards times the ways to pick the bad ones, over all
    // possible draws. For 1 and 1 out of 2 and 2 that is 2 * 2 / 6 = 2/3. Drawing nothing is
    // certain and gives 1.
    const Case cases[] = {
        {0, 0, 3, 4, 1.0f},
        {1, 0, 1, 1, 0.5f},
        {0, 2, 1, 3, 0.5f},            // (3/4)(2/3)
        {1, 1, 2, 2, 2.0f / 3.0f},     // 2 * (2/4)(2/3)
        {2, 0, 1, 5, 0.0f},            // not enough good cards
        {0, 3, 2, 2, 0.0f},            // not enough bad cards
        {2, 1, 3, 2, 0.6f},            // C(3,2)C(2,1)/C(5,3)
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(DrawProbability(c.good, c.bad, c.goodAvailable, c.badAvailable), c.expected, 1e-5f)
            << c.good << "/" << c.bad << " of " << c.goodAvailable << "/" << c.badAvailable;
    }
}

TEST(DrawProbabilityTest, TableOfAtLeastChances)
{
    struct Case {
        int drawn, needed, good, total;
        float expected;
    };
    // Needing nothing is certain, whatever the pile holds. When every drawn card must be good the
    // chances simply multiply: 2 of 2 from 2 good in 4 is (2/4)(1/3) = 1/6.
    const Case cases[] = {
        {3, 0, 2, 10, 1.0f},
        {1, 2, 5, 10, 0.0f},   // fewer drawn than needed
        {4, 3, 2, 10, 0.0f},   // fewer good than needed
        {1, 1, 1, 4, 0.25f},
        {2, 1, 1, 4, 0.5f},    // 1 - (3/4)(2/3)
        {2, 2, 2, 4, 1.0f / 6.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(AtLeastProbability(c.drawn, c.needed, c.good, c.total), c.expected, 1e-5f)
            << c.drawn << " " << c.needed << " " << c.good << " " << c.total;
    }
}

class NodeValueTest : public AiFixture {};

TEST_F(NodeValueTest, UnvisitedNodeReportsTheLowestValueLessTheBaseline)
{
    Controller& c = MakeController(A(), 1);
    TreeNodeRef node(new TreeNode(c, nullptr, 0, BUILD, 5, -1, false));
    EXPECT_EQ(node->GetVisits(), 0);
    // Neighbouring floats of this size are at least 128 apart, so taking off 2 leaves the expected
    // number at -2147483648.
    EXPECT_FLOAT_EQ(node->GetValue(2.0f), -2147483648.0f - 2.0f);
    // The lower second sample raises the visits to 2 but not the value: the best stays 3, and 3 -
    // 2 = 1.
    node->AddSample(3.0f, 0);
    node->AddSample(1.0f, 0);
    EXPECT_EQ(node->GetVisits(), 2);
    EXPECT_FLOAT_EQ(node->GetValue(2.0f), 1.0f);  // the best sample less the baseline
}

TEST_F(NodeValueTest, WeightedChildScalesItsValue)
{
    Controller& c = MakeController(A(), 1);
    // The baseline comes off before the weight is applied: (5 - 1) * 0.25 = 1. Weighting first
    // would give 5 * 0.25 - 1 = 0.25.
    TreeNodeRef node(new WeightedTreeNode(c, nullptr, 0, OFFER_PACT, 0, 1, true, 0.25f));
    node->AddSample(5.0f, 0);
    EXPECT_FLOAT_EQ(node->GetValue(1.0f), 1.0f);
}

TEST_F(NodeValueTest, AggressionMixesOnlyTheVisitedOutcomes)
{
    Controller& c = MakeController(A(), 1);
    TreeNodeRef chance(new AggressionTreeNode(c, nullptr, 0, 1, 0.75f, nullptr));
    // Unlike a plain node without samples, a chance node without outcomes reports 0 and not the
    // lowest value.
    EXPECT_FLOAT_EQ(chance->GetValue(0.0f), 0.0f);  // no outcomes yet
    ASSERT_TRUE(chance->Expand());
    EXPECT_EQ(Children(*chance), "3(0,1) 4(0,1)");
    // Expand puts success (kind 3) before failure (kind 4), and the weights follow that order:
    // 0.75 for the first child and 0.25 for the second. With only the failure visited the value is
    // 8 * 0.25 = 2; the success then adds 4 * 0.75 = 3 for a total of 5.
    const TreeNodeRef& success = chance->GetChildren()[0];
    const TreeNodeRef& failure = chance->GetChildren()[1];
    failure->AddSample(8.0f, 0);
    EXPECT_FLOAT_EQ(chance->GetValue(0.0f), 8.0f * 0.25f);  // not renormalised
    success->AddSample(4.0f, 0);
    EXPECT_FLOAT_EQ(chance->GetValue(0.0f), 4.0f * 0.75f + 8.0f * 0.25f);
}

TEST_F(NodeValueTest, LiveNodeCounterFollowsEveryNode)
{
    Controller& c = MakeController(A(), 1);
    EXPECT_EQ(c.GetLiveNodes(), 0);
    {
        // The root, the chance node and the two outcomes added by Expand make the 4 counted below.
        // Leaving the block releases all of them, so a counter that does not return to 0 means a
        // node is still held or was not counted out.
        TreeNodeRef root = MakeRoot(c);
        TreeNodeRef chance(new AggressionTreeNode(c, nullptr, 0, 1, 0.5f, nullptr));
        chance->Expand();
        EXPECT_EQ(c.GetLiveNodes(), 4);
    }
    EXPECT_EQ(c.GetLiveNodes(), 0);
}

}  // namespace
}  // namespace aitest
