// The search driver on hand-built positions: slices and budgets, the choice
// among equal children, the selection score, the closing of political lines,
// the move biases and the pruning of the root at the live-node cap.
#include <cmath>
#include <string>

#include "game/rules/cards/CardIds.h"
#include "tests/game/ai/AiTestSupport.h"

namespace aitest {
namespace {

using namespace Zov::AI;

class SearchTest : public AiFixture {
protected:
    void SetUp() override
    {
        AiFixture::SetUp();
        ReadyForActions();
        PutInRow(6, temple[1]);
    }
};

TEST_F(SearchTest, IncrementalSearchNeedsSeveralSlicesForItsBudget)
{
    Controller& c = MakeController(A(), 0);
    // The bounds below rest on this budget. One call can bring at most 1 + 50 = 51 visits, which
    // is less than 60, so a second call is always needed.
    ASSERT_EQ(c.GetSearchBudget(), 60);
    TreeNodeRef root = MakeRoot(c);
    // One call adds one root visit and at most one per iteration
    EXPECT_FALSE(root->Search(0, false));
    EXPECT_LE(root->GetVisits(), 51);
    TreeNodeRef chosen;
    int calls = 1;
    // Search returns null until the budget is used up. The limit of 10 calls keeps a search that
    // never finishes from hanging the test.
    while (!chosen && calls < 10) {
        chosen = root->Search(0, false);
        ++calls;
    }
    ASSERT_TRUE(chosen);
    EXPECT_GE(calls, 2);
    EXPECT_GE(root->GetVisits(), 60);
    EXPECT_EQ(SearchScope::GetFailedCount(), 0) << SearchScope::GetLastFailure();
}

// However a run is cut into steps, it grows the same tree, draws the same
// random numbers and chooses the same child as the run in one call.
TEST_F(SearchTest, ASearchCutIntoStepsGrowsTheSameTreeAsOneCall)
{
    // Each root child's move, visits and value, the root's visits and the next random number.
    auto describe = [this](const TreeNode& root, const TreeNodeRef& chosen) {
        // A single slice may end without a choice, so a null result is written as "none" and
        // compared like any other outcome.
        std::string text = "visits " + std::to_string(root.GetVisits()) + " chosen " +
                           (chosen && chosen->GetMove() ? std::to_string(chosen->GetMove()->GetKind()) + "/" +
                                                              std::to_string(chosen->GetMove()->GetFirst())
                                                        : std::string("none"));
        for (const TreeNodeRef& child : root.GetChildren()) {
            text += "\n" + std::to_string(child->GetMoveKind()) + "/" + std::to_string(child->GetMove()->GetFirst()) +
                    "/" + std::to_string(child->GetMove()->GetSecond()) + " " + std::to_string(child->GetVisits()) +
                    " " + std::to_string(child->GetValue(0.0f));
        }
        // Drawing a number here advances the shared generator, so describe may run only once per
        // search. Equal numbers show that both runs drew equally often.
        return text + "\nrandom " + std::to_string(host.random.NextFloat());
    };
    for (const bool complete : {true, false}) {
        SCOPED_TRACE(complete ? "complete" : "one slice");
        host.random.SetSeed(5);
        Controller& whole = MakeController(A(), 1);
        TreeNodeRef root = MakeRoot(whole);
        const TreeNodeRef chosen = root->Search(0, complete);
        const std::string once = describe(*root, chosen);

        // Seeded again before the controller is made, so that anything drawn from there on starts
        // from the same point as in the first run.
        host.random.SetSeed(5);
        Controller& stepped = MakeController(A(), 1);
        TreeNodeRef cutRoot = MakeRoot(stepped);
        TreeNodeRef cutChosen;
        // Counts the final call too, the one that returns true and ends the loop. More than 1
        // therefore proves that the run really was cut and the comparison is not between two whole
        // runs.
        int steps = 1;
        while (!cutRoot->SearchStep(0, complete, 0.0, cutChosen)) {
            EXPECT_TRUE(cutRoot->IsSearchRunning());
            ++steps;
        }
        EXPECT_FALSE(cutRoot->IsSearchRunning());
        EXPECT_GT(steps, 1);
        EXPECT_EQ(describe(*cutRoot, cutChosen), once);
    }
    EXPECT_EQ(SearchScope::GetFailedCount(), 0) << SearchScope::GetLastFailure();
}

TEST_F(SearchTest, CompleteSearchReturnsTheBestRootChildAndLeavesTheBoardsAlone)
{
    const std::string live = LiveDump();
    Controller& c = MakeController(A(), 1);
    TreeNodeRef root = MakeRoot(c);
    TreeNodeRef chosen = root->Search(0, true);
    ASSERT_TRUE(chosen);
    // The comparison below reads visited children: there are some.
    ASSERT_GT(chosen->GetVisits(), 0);
    for (const TreeNodeRef& child : root->GetChildren()) {
        // An unvisited child reports the lowest value and would pass any comparison, so only
        // visited ones say something about the choice.
        if (child->GetVisits() > 0) {
            EXPECT_LE(child->GetValue(0.0f), chosen->GetValue(0.0f));
        }
    }
    EXPECT_EQ(LiveDump(), live);
    EXPECT_EQ(SearchScope::GetFailedCount(), 0) << SearchScope::GetLastFailure();
}

TEST_F(SearchTest, EqualValuesGoToTheEarlierChild)
{
    Controller& c = MakeController(A(), 1);
    TreeNodeRef root = MakeRoot(c);
    root->Expand();
    ASSERT_GE(root->GetChildren().size(), 3u);
    for (const TreeNodeRef& child : root->GetChildren()) child->AddSample(1.0f, 0);
    // Children 1 and 2 now have the same best sample and the same number of visits, and the others
    // stay at 1. Only their order is left to decide, and the earlier one must win.
    root->GetChildren()[1]->AddSample(2.0f, 0);
    root->GetChildren()[2]->AddSample(2.0f, 0);
    TreeNodeRef best = root->GetBestVisitedChild();
    EXPECT_EQ(best.Get(), root->GetChildren()[1].Get());
}

TEST_F(SearchTest, UnvisitedChildrenCompeteByExplorationAndKind)
{
    Controller& c = MakeController(A(), 1);
    TreeNodeRef child(new TreeNode(c, nullptr, 0, BUILD, 0, -1, false));
    const float score = child->GetSelectionScore(5.0f, 9);
    // The 9 passed in enters as ln(9 + 1), and a child without visits counts as 0.01 so that
    // nothing is divided by zero: 25 * sqrt(2.3026 / 0.01) is about 379.4. The baseline of 5 plays
    // no part before the first visit. Subtracting the kind puts lower kinds first, and the range
    // leaves room for an extra of at most 0.01.
    const float exploration = 25.0f * (float)std::sqrt(std::log(10.0) / 0.01);
    EXPECT_GE(score, exploration - float(BUILD));
    EXPECT_LE(score, exploration - float(BUILD) + 0.01f);
}

TEST_F(SearchTest, PoliticalLineClosesWithAClosingEndOfTurn)
{
    Controller& c = MakeController(A(), 1);
    env.firstPlayer = &B();  // politics are searched outside the actions of the turn
    TreeNodeRef root = MakeRoot(c);
    // The root gets its political children before the search starts, so Search works on these and
    // not on the moves of an ordinary turn.
    root->AddPoliticalMoves();
    EXPECT_EQ(Children(*root), "1(0)");
    ASSERT_TRUE(root->Search(1, true));
    const TreeNode& pass = *root->GetChildren()[0];
    // Kind 49 is END_TURN. It is the only child of the pass and is already exhausted, so the line
    // ends there and the actions of the turn are not searched below it.
    EXPECT_EQ(Children(pass), "49(-999)");
    EXPECT_EQ(pass.GetChildren()[0]->GetDepth(), 1);
    EXPECT_TRUE(pass.GetChildren()[0]->IsExhausted());
}

TEST_F(SearchTest, TakingBiasFollowsPersonalityFarPositionsAndTheSecondRound)
{
    Controller& c = MakeController(A(), 1);
    // Must come before the table, whose expected values read the rolled weights.
    c.RollPersonality();
    TreeNodeRef root = MakeRoot(c);
    struct Case {
        int position;
        int round;
        const char* leader;
        float expected;
    };
    // Round 2 adds 0.5 to the weight at position 6. Position 10 gives a fixed 1.74 under an
    // ordinary leader, while FORNAVEL brings back the rolled weight.
    const Case cases[] = {
        {2, 3, "TUTOR_A", c.GetWeight(2)},
        {6, 3, "TUTOR_A", c.GetWeight(6)},
        {6, 2, "TUTOR_A", c.GetWeight(6) + 0.5f},
        {10, 3, "TUTOR_A", 1.74f},
        {10, 3, Zov::CardIds::FORNAVEL, c.GetWeight(10)},
        // Twelve weights for thirteen positions: the last one serves twice
        {12, 3, Zov::CardIds::FORNAVEL, c.GetWeight(11)},
    };
    for (const Case& k : cases) {
        session.round = k.round;
        root->GetImage(0)->leader = cards.Leader(k.leader, 1);
        const Move take(nullptr, TAKE_WONDER, k.position, -1, false);
        EXPECT_FLOAT_EQ(root->GetMoveBias(take, nullptr), k.expected) << k.position << " " << k.leader;
    }
}

TEST_F(SearchTest, DevelopmentBiasesFavourTheNextAge)
{
    Controller& c = MakeController(A(), 2);
    TreeNodeRef root = MakeRoot(c);
    // With farm[1] in play, taking farm[2] earns 0.75 on top of the weight of its position. For
    // mine[2] the earlier mine is missing, so its weight stands alone.
    Develop(*root->GetImage(0), farm[1], 1);
    Zov::CardRowImageRef row(new Zov::CardRowImage());
    row->SetCard(0, farm[2]);    // the next farm: its previous age is in play
    row->SetCard(1, mine[2]);    // no age I mine in play
    const Zov::CardDefinition* iron = mine[1];
    row->SetCard(2, iron);
    session.age = 1;
    for (int p = 0; p < 3; ++p) root->GetImage(0)->leader = nullptr;
    const float w0 = c.GetWeight(0), w1 = c.GetWeight(1), w2 = c.GetWeight(2);
    EXPECT_FLOAT_EQ(root->GetMoveBias(Move(nullptr, TAKE_CARD, 0, -1, false), row.Get()), w0 + 0.75f);
    EXPECT_FLOAT_EQ(root->GetMoveBias(Move(nullptr, TAKE_CARD, 1, -1, false), row.Get()), w1);
    EXPECT_FLOAT_EQ(root->GetMoveBias(Move(nullptr, TAKE_CARD, 2, -1, false), row.Get()), w2 - 0.1f);
    // Destroying and cancelling a pact have fixed biases that do not depend on the rolled weights.
    EXPECT_FLOAT_EQ(root->GetMoveBias(Move(nullptr, DESTROY, 0, -1, false), row.Get()), 2.0f);
    EXPECT_FLOAT_EQ(root->GetMoveBias(Move(nullptr, CANCEL_PACT, 0, -1, false), row.Get()), 0.5f);
}

TEST_F(SearchTest, AtTheLiveNodeCapTheWeakestVisitedRootChildIsDropped)
{
    Controller& c = MakeController(A(), 1);
    TreeNodeRef root = MakeRoot(c);
    root->Expand();
    ASSERT_GE(root->GetChildren().size(), 3u);
    // Every real child gets 100, far above the 1 of the node added next, so there is no doubt
    // which visited child is the weakest.
    for (const TreeNodeRef& child : root->GetChildren()) child->AddSample(100.0f, 0);
    TreeNodeRef weakest(new TreeNode(c, nullptr, 0, TAKE_CARD, 12, -1, false));
    weakest->AddSample(1.0f, 0);
    root->GetChildren();
    // Placed at index 1 so the check after the first search can find it by position. The list is
    // changed from outside only to plant this child.
    const_cast<std::vector<TreeNodeRef>&>(root->GetChildren()).insert(root->GetChildren().begin() + 1, weakest);
    // Without the cap nothing is dropped
    root->Search(0, false);
    ASSERT_EQ(root->GetChildren()[1].Get(), weakest.Get());
    // Raises only the counter, so the cap is reached without creating that many nodes.
    for (int i = 0; i < kLiveNodeCap; ++i) c.OnNodeCreated();
    root->Search(0, false);
    // Takes back exactly what was added. The real nodes still count themselves out later, and the
    // counter would otherwise stay too high by kLiveNodeCap.
    for (int i = 0; i < kLiveNodeCap; ++i) c.OnNodeDestroyed();
    for (const TreeNodeRef& child : root->GetChildren()) EXPECT_NE(child.Get(), weakest.Get());
    EXPECT_GE(root->GetChildren().size(), 1u);
}

}  // namespace
}  // namespace aitest
