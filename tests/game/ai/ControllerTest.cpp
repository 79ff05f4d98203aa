// The controller: budgets and personality by level, the decisions of an
// ordinary turn spread over calls, the posting delay, the reuse of the tree
// between actions, the turn's report and the answers to questions.
#include <chrono>
#include <functional>
#include <thread>

#include "game/ai/session/SessionOpponents.h"
#include "game/rules/cards/CardIds.h"
#include "tests/game/ai/AiTestSupport.h"
#include "tests/engine/app/AppTestSupport.h"
#include "tests/support/ScopedSetting.h"

namespace aitest {
namespace {

using namespace Zov::AI;

// Gives the first player stock and technologies to take, so that a turn has real choices, and
// offers ways to run a decision as the session would, one call a frame.
class ControllerTest : public AiFixture {
protected:
    void SetUp() override
    {
        AiFixture::SetUp();
        ReadyForActions();
    }
    // Calls the decision until it answers true; the number of calls
    template <class Decide>
    int Drive(Decide&& decide, int limit = 100)
    {
        // The limit turns a decision that never finishes into a failed test instead of a hang.
        int calls = 0;
        while (calls < limit) {
            ++calls;
            if (decide()) return calls;
        }
        // Callers ask for a count above 0, so running into the limit fails their assertion.
        return -1;
    }
    // An action decided frame by frame, the last of which posted it: the
    // controller, or none when the search ended the turn at once
    Controller* DecideAnActionOverFrames(Controller& c)
    {
        // With a step of 0 the time of each call is used up at once, so a decision takes as many
        // calls as it can. Hence the far higher limit below.
        c.SetStepMs(0.0);
        if (Drive([&] { return c.PlayActions(); }, 100000) < 0) {
            ADD_FAILURE() << "no action was posted";
            return nullptr;
        }
        // Ending the turn drops the whole tree, which leaves nothing for the callers to look at;
        // they skip on the null.
        return host.posted.back().second.kind == EventKind::EndTurn ? nullptr : &c;
    }
};

TEST_F(ControllerTest, TableOfSearchBudgets)
{
    struct Case {
        int level, age, budget;
    };
    // The budget grows with the level and the age: level 0 goes from 60 to 120 at age 2, level 1
    // from 225 to 450 at age 2, and level 2 from 1000 at age 0 to 1500 at age 3.
    const Case cases[] = {{0, 0, 60}, {0, 1, 60}, {0, 2, 120}, {1, 1, 225}, {1, 2, 450},
                          {1, 3, 450}, {2, 0, 1000}, {2, 3, 1500}, {3, 1, 1000}};
    for (const Case& c : cases) {
        session.age = c.age;
        EXPECT_EQ(Controller(&A(), c.level).GetSearchBudget(), c.budget) << c.level << "/" << c.age;
    }
}

TEST_F(ControllerTest, PersonalityIsFixedAtTheStrongestLevelOnly)
{
    Controller strong(&A(), 2);
    strong.RollPersonality();
    EXPECT_FLOAT_EQ(strong.GetBidFactor(), 1.0f);
    // The last three weights are zero at the strongest level; the first nine are not checked for
    // it.
    for (int i = 9; i < 12; ++i) EXPECT_FLOAT_EQ(strong.GetWeight(i), 0.0f);

    for (int level : {0, 1}) {
        Controller c(&A(), level);
        std::vector<float> first;
        c.RollPersonality();
        for (int i = 0; i < 12; ++i) first.push_back(c.GetWeight(i));
        for (int i = 0; i < 9; ++i) {
            EXPECT_GE(first[i], -0.5f);
            EXPECT_LE(first[i], 1.5f);
        }
        // The weaker the level, the wider the bids may stray: 0 to 1.25 at level 0, 0.2 to 1.2 at
        // level 1.
        const float low = level == 0 ? 0.0f : 0.2f;
        const float high = level == 0 ? 1.25f : 1.2f;
        EXPECT_GE(c.GetBidFactor(), low);
        EXPECT_LE(c.GetBidFactor(), high);
        c.RollPersonality();
        bool differs = false;
        // One differing weight of the twelve is enough, since a single weight may come out the
        // same by chance.
        for (int i = 0; i < 12; ++i) differs = differs || c.GetWeight(i) != first[i];
        EXPECT_TRUE(differs) << level;
    }
}

TEST_F(ControllerTest, ActionsAreDecidedOverSeveralCallsAndPostedOnce)
{
    Controller& c = MakeController(A(), 0);
    // Taken before the search to show at the end that deciding and posting leave the live boards
    // and the row alone; carrying out the event is the session's part.
    const std::string live = LiveDump();
    const int calls = Drive([&] { return c.PlayActions(); });
    // A decision finished in one call would hold up the frame, even with no clock cutting the
    // search.
    ASSERT_GE(calls, 2);
    ASSERT_EQ(host.posted.size(), 1u);
    EXPECT_EQ(host.posted[0].first, 0);
    EXPECT_NE(host.posted[0].second.kind, EventKind::None);
    // The progress grew between calls and was hidden at the end
    ASSERT_GE(host.progress.size(), 2u);
    EXPECT_GT(host.progress[0], 0.0f);
    // A fraction of -1 is the sign to hide the progress.
    EXPECT_FLOAT_EQ(host.progress.back(), -1.0f);
    EXPECT_EQ(LiveDump(), live);
    EXPECT_EQ(SearchScope::GetFailedCount(), 0) << SearchScope::GetLastFailure();
}

TEST_F(ControllerTest, SameGeneratorStateGivesTheSameDecisions)
{
    std::vector<std::string> runs;
    std::vector<uint32_t> states;
    for (int run = 0; run < 2; ++run) {
        host.random.SetSeed(777);
        host.posted.clear();
        // Each run has a controller of its own, so no tree or personality from the first run can
        // reach the second.
        Controller c(&A(), 1);
        std::string events;
        for (int decision = 0; decision < 3; ++decision) {
            // The middle decision is a political one, so both kinds of search draw from the same
            // generator in turn.
            ASSERT_GT(Drive([&] { return decision == 1 ? c.PlayPolitics() : c.PlayActions(); }), 0);
            events += host.posted.back().second.Describe() + "\n";
        }
        runs.push_back(events);
        states.push_back(host.random.GetState());
    }
    EXPECT_EQ(runs[0], runs[1]);
    // Equal states show that both runs drew the same random numbers, even where a differing draw
    // would not have changed a decision.
    EXPECT_EQ(states[0], states[1]);
}

// What the session does with a posted action of the civil turn: the rules'
// transaction for the event, carried out on the live board; false for the end
// of the turn (or an event this helper does not know)
bool ApplyAction(AiFixture& f, PlayerImage& image, Player& player, const MoveEvent& e, RowEnvironment& row,
                 FakeHost& host)
{
    const Zov::PlayerImageEnvironment& env = Zov::GetImageEnvironment();
    Zov::TransactionRef t(new Zov::Transaction());
    switch (e.kind) {
    case EventKind::TakeCard:
        image.CardTakingTransaction(*t, env.FindCivilCard(e.card.CStr()), e.value, false, false);
        // Both rows are cleared together: the rules read the environment's and the search the
        // host's. If they differed, the next search would run on a row the rules do not have.
        row.row[e.value] = nullptr;
        host.row->SetCard(e.value, nullptr);
        break;
    case EventKind::PlayTechnology:
        image.TechPlayingTransaction(*t, env.FindCivilCard(e.card.CStr()), e.flag, nullptr, -1, false, false);
        break;
    case EventKind::BuildStuff:
        image.BuildingTransaction(*t, env.FindCivilCard(e.card.CStr()), nullptr, -1, false, false, e.flag);
        break;
    case EventKind::IncreasePopulation:
        image.PopulationIncreasingTransaction(*t, nullptr, -1, false, e.flag);
        break;
    case EventKind::UpgradeStuff:
        image.UpgradingTransaction(*t, env.FindCivilCard(e.card.CStr()), env.FindCivilCard(e.secondCard.CStr()),
                                   nullptr, -1, false, false, e.flag);
        break;
    // Nothing is applied here, so the caller can stop its loop on the false.
    default:
        return false;
    }
    // The record is built in full from the board as it was, and only then changes it.
    player.ApplyTransaction(t.Get());
    return true;
}

TEST_F(ControllerTest, TreeIsKeptAcrossTheActionsOfATurn)
{
    Controller& c = MakeController(A(), 0);
    int kept = 0;
    for (int action = 0; action < 6; ++action) {
        ASSERT_GT(Drive([&] { return c.PlayActions(); }), 0);
        const MoveEvent& e = host.posted.back().second;
        // Posting has already moved the root to the chosen child, so this is the tree as it
        // foresees the board after the action.
        TreeNode* advanced = c.GetSearchRoot();
        // Must come before the root is checked: after the end of the turn there is no root, and
        // that is no failure.
        if (!ApplyAction(*this, IA(), A(), e, rowEnv, host)) break;
        ASSERT_TRUE(advanced) << e.Describe();
        // Here the controller decides between keeping the tree and starting a new one; the same
        // pointer afterwards means it was kept.
        c.PrepareSearchRoot();
        // The live board after the real record is the board the search foresaw
        EXPECT_EQ(c.GetSearchRoot(), advanced) << e.Describe() << "\n"
                                               << SearchDump(*advanced->GetActingImage()) << "\n"
                                               << SearchDump(IA());
        kept += c.GetSearchRoot() == advanced;
    }
    // Guards against a first decision that ends the turn, after which the loop would have compared
    // nothing.
    EXPECT_GT(kept, 0);
    EXPECT_EQ(rowEnv.failed, std::vector<std::string>());
    EXPECT_EQ(SearchScope::GetFailedCount(), 0) << SearchScope::GetLastFailure();
}

TEST_F(ControllerTest, ChosenMoveWaitsForThePostingDelay)
{
    Controller& c = MakeController(A(), 0);
    host.delayed = true;
    // Twenty calls are enough for the search at level 0 to settle on a move, which the host then
    // keeps from being posted.
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(c.PlayActions());
    ASSERT_TRUE(c.GetChosenChild());
    EXPECT_TRUE(host.posted.empty());
    TreeNode* chosen = c.GetChosenChild();
    host.delayed = false;
    EXPECT_TRUE(c.PlayActions());
    ASSERT_EQ(host.posted.size(), 1u);
    const TreeNodeRef node(chosen);
    // The event matches the child chosen during the delay, so waiting did not lead to a new
    // choice.
    EXPECT_EQ(host.posted[0].second.Describe(), c.MakeEvent(*node).Describe());
}

TEST_F(ControllerTest, EndOfTurnReportsTheBranchingFactorAndResetsTheTurnCounts)
{
    // Nothing to do but to end the turn
    IA().civilActions = 0;
    IA().militaryActions = 0;
    Controller& c = MakeController(A(), 0);
    // Eight children over two expansions give the 4.00 expected below, for the turn and in total
    // alike. The search adds no expansion of its own, as the count of 2 for the game shows.
    c.CountExpansion(6);
    c.CountExpansion(2);
    ASSERT_GT(Drive([&] { return c.PlayActions(); }), 0);
    ASSERT_EQ(host.posted.size(), 1u);
    EXPECT_EQ(host.posted[0].second.kind, EventKind::EndTurn);
    EXPECT_NE(host.debug.find("BRANCHING FACTOR This turn: 4.00, Total: 4.00\n"), std::string::npos) << host.debug;
    EXPECT_EQ(host.debug.find("AVERAGE ROUND TIME"), std::string::npos);
    EXPECT_EQ(c.GetChildrenThisTurn(), 0);
    EXPECT_EQ(c.GetExpansionsThisTurn(), 0);
    // The count for the game outlives the turn, while those of the turn start again at 0.
    EXPECT_EQ(c.GetExpansionsInGame(), 2);
    EXPECT_FALSE(c.GetSearchRoot());

    // The round time is only reported once a later round is reached, so the first report lacks it
    // and this one has it.
    session.round = 3;
    host.debug.clear();
    ASSERT_GT(Drive([&] { return c.PlayActions(); }), 0);
    EXPECT_NE(host.debug.find("AVERAGE ROUND TIME"), std::string::npos);
}

// Needs the platform's settings but no boards, so it does not build on the players' fixture.
class OpponentDebugOutputTest : public apptest::PlatformTest {};

TEST_F(OpponentDebugOutputTest, ReachesStandardOutputOnlyWhenTheCommandLineAsksForIt)
{
    struct Case {
        const char* setting;
        bool printed;
    };
    for (const Case& c : {Case{nullptr, false}, Case{"0", false}, Case{"1", true}}) {
        SCOPED_TRACE(c.setting ? c.setting : "unset");
        // Stays null for the unset case, so that the setting is truly absent and not merely empty.
        // Otherwise it lasts for one pass of the loop.
        std::unique_ptr<civtest::ScopedSetting> setting;
        if (c.setting) setting = std::make_unique<civtest::ScopedSetting>("commandline", kOpponentDebugOutputSetting, c.setting);
        // The plain host, since the fake one collects the text instead of printing it.
        OpponentHost host;
        ::testing::internal::CaptureStdout();
        host.WriteDebugText("BRANCHING FACTOR This turn: 1.00, Total: 1.00\n");
        // The capture ends before the check, so a failure message still reaches the real output.
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(c.printed, out.find("BRANCHING FACTOR") != std::string::npos) << out;
    }
}

TEST_F(ControllerTest, PostedActionReRootsTheTreeForTheNextAction)
{
    Controller& c = MakeController(A(), 0);
    ASSERT_GT(Drive([&] { return c.PlayActions(); }), 0);
    ASSERT_EQ(host.posted.size(), 1u);
    // The end of the turn leaves no root, so there is nothing to check.
    if (host.posted[0].second.kind == EventKind::EndTurn) GTEST_SKIP() << "the search ended the turn at once";
    TreeNode* root = c.GetSearchRoot();
    ASSERT_TRUE(root);
    // A root that carries a move was a child before: the tree moved on and was not built anew.
    EXPECT_TRUE(root->GetMove());
    // Branches that the posted action made pointless must not be searched again.
    for (const TreeNodeRef& child : root->GetChildren()) EXPECT_TRUE(child->IsMoveRelevant());
}

// The nodes of a tree that the controller still holds
int CountNodes(const TreeNode* node)
{
    // A null node counts 0, so a controller without a root can be passed as it is. A root with two
    // leaves counts 3.
    if (!node) return 0;
    int count = 1;
    for (const TreeNodeRef& child : node->GetChildren()) count += CountNodes(child.Get());
    return count;
}

TEST_F(ControllerTest, ATreeLetGoOfIsTornDownOverLaterCallsOfAnyComputerPlayer)
{
    Controller* decided = DecideAnActionOverFrames(MakeController(A(), 1));
    if (!decided) GTEST_SKIP() << "the search ended the turn at once";
    Controller& c = *decided;
    // The frame that posted did not tear down the old root's other branches,
    // and they count as live no more
    ASSERT_GT(c.GetReleasedCount(), 0u);
    // The nodes let go of still exist, yet only those reachable from the root are counted as live.
    EXPECT_EQ(c.GetLiveNodes(), CountNodes(c.GetSearchRoot()));

    // Another computer player's frames tear them down, a part each
    Controller& other = MakeController(B(), 0);
    // Leaves each call room for the smallest part of the work, so the teardown must spread over
    // calls.
    other.SetStepMs(0.0);
    // Nodes give their images back to this pool as they go, so its growth proves they were really
    // destroyed and not just forgotten.
    const int pooled = host.GetImagePool().GetSize();
    int calls = 0;
    while (c.GetReleasedCount() > 0 && calls < 100000) {
        ++calls;
        // The answer is ignored: the calls serve only as frames of a player who never owned the
        // tree.
        other.PlayPolitics();
    }
    EXPECT_EQ(c.GetReleasedCount(), 0u);
    // More than one call shows that no single frame paid for the whole teardown.
    EXPECT_GT(calls, 1);
    EXPECT_GT(host.GetImagePool().GetSize(), pooled) << "the torn-down nodes gave their images back";
    // The kept tree of the first controller is untouched by the teardown of its former branches.
    EXPECT_EQ(c.GetLiveNodes(), CountNodes(c.GetSearchRoot()));
}

TEST_F(ControllerTest, EveryFrameOfASessionTearsDownWhatTheSearchesLetGoOfWhoeverDecides)
{
    Controller* decided = DecideAnActionOverFrames(MakeController(A(), 1));
    if (!decided) GTEST_SKIP() << "the search ended the turn at once";
    Controller& c = *decided;
    ASSERT_GT(c.GetReleasedCount(), 0u);

    // The session's opponents may be in use already; the test installs them only if needed and
    // then removes them again, leaving the state as it found it.
    const bool installed = Zov::AI::AreSessionOpponentsInUse();
    if (!installed) Zov::AI::UseSessionOpponents();
    int frames = 0;
    while (c.GetReleasedCount() > 0 && frames < 1000) {
        // No controller is asked to decide here: the hook alone must do the teardown.
        Zov::RunOpponentFrameHook();
        ++frames;
    }
    if (!installed) Zov::AI::StopUsingSessionOpponents();
    EXPECT_EQ(c.GetReleasedCount(), 0u);
    EXPECT_EQ(c.GetLiveNodes(), CountNodes(c.GetSearchRoot()));
}

TEST_F(ControllerTest, ATurnDecidedOverManyFramesMatchesOneDecidedInOneCallEachAction)
{
    struct Run {
        std::string events;
        std::vector<int> visits, peaks;
    };
    Run runs[2];
    // The first run keeps the unlimited step of MakeController, the second cuts each call at once.
    // Seed, level and boards are the same.
    for (int cut = 0; cut < 2; ++cut) {
        host.random.SetSeed(31);
        host.posted.clear();
        Controller& c = MakeController(A(), 1);
        if (cut) c.SetStepMs(0.0);
        for (int action = 0; action < 3; ++action) {
            // Makes the peak that of one action, so a difference shows at the action where it
            // arises.
            c.ResetPeakLiveNodes();
            ASSERT_GT(Drive([&] { return c.PlayActions(); }, 100000), 0);
            const MoveEvent& e = host.posted.back().second;
            runs[cut].events += e.Describe() + "\n";
            runs[cut].visits.push_back(c.GetLastSearchVisits());
            runs[cut].peaks.push_back(c.GetPeakLiveNodes());
            // Both runs have to stop at the same action, or the lists compared below differ in
            // length.
            if (e.kind == EventKind::EndTurn) break;
        }
        // Destroys the controller and its tree, so the second run starts with nothing kept.
        controllers.clear();
    }
    EXPECT_EQ(runs[0].events, runs[1].events);
    EXPECT_EQ(runs[0].visits, runs[1].visits);
    // Nodes let go of and not yet torn down count nowhere
    EXPECT_EQ(runs[0].peaks, runs[1].peaks);
}

// The program's step shares frames: a frame runs slices while its time
// lasts, and one whose other work took long (a slow drawing, here a sleep
// after the session frame's end) lends the search as much. The turn then
// takes fewer frames, and its moves and visits stay exactly those of the
// turn searched one slice a frame.
TEST_F(ControllerTest, SlowFramesLendTheSearchTimeAndTheTurnStaysTheSame)
{
    // The end of a session frame's work, as the session's frame hook notes it
    const auto endOfSessionFrame = [] {
        // The opponents are only borrowed for the call, so the hook works whether or not something
        // installed them before.
        const bool installed = Zov::AI::AreSessionOpponentsInUse();
        if (!installed) Zov::AI::UseSessionOpponents();
        Zov::RunOpponentFrameHook();
        if (!installed) Zov::AI::StopUsingSessionOpponents();
    };
    struct Run {
        double stepMs;
        int otherWorkMs;
        std::string events;
        std::vector<int> visits;
        int frames = 0;
        double longestStep = 0;
    };
    // The first run has no clock and does one slice a frame, the second has the program's step and
    // quick frames, and the third the same step with 40 ms of other work in each frame.
    Run runs[] = {{1e9, 0}, {Controller::kStepMs, 0}, {Controller::kStepMs, 40}};
    for (Run& run : runs) {
        host.random.SetSeed(47);
        host.posted.clear();
        Controller& c = MakeController(A(), 2);
        c.SetStepMs(run.stepMs);
        for (int action = 0; action < 3; ++action) {
            bool posted = false;
            for (int frame = 0; !posted && frame < 100000; ++frame) {
                // The sleep lies between the end of the last session frame and the next decision,
                // which is the stretch counted as other work.
                std::this_thread::sleep_for(std::chrono::milliseconds(run.otherWorkMs));
                // Asked just before the decision, with the present time, to see what step the
                // coming call would get.
                run.longestStep = std::max(run.longestStep, c.GetFrameStepMs(std::chrono::steady_clock::now()));
                posted = c.PlayActions();
                // Must follow each decision: the next frame's other work is measured from this
                // point.
                endOfSessionFrame();
                ++run.frames;
            }
            ASSERT_TRUE(posted);
            const MoveEvent& e = host.posted.back().second;
            run.events += e.Describe() + "\n";
            run.visits.push_back(c.GetLastSearchVisits());
            if (e.kind == EventKind::EndTurn) break;
        }
        controllers.clear();
    }
    const Run &oneSlice = runs[0], &slow = runs[2];
    for (const Run& run : runs) {
        // Names the run by its other work; a difference in events or visits would mean that the
        // clock influences the moves.
        SCOPED_TRACE(run.otherWorkMs);
        EXPECT_EQ(oneSlice.events, run.events);
        EXPECT_EQ(oneSlice.visits, run.visits);
    }
    // 40 ms of other work lend about as much, within the longest step, but
    // not while a posted step is presented
    EXPECT_GE(slow.longestStep, 35.0);
    EXPECT_LE(slow.longestStep, Controller::kLongestStepMs);
    Controller& presenting = MakeController(A(), 2);
    presenting.SetStepMs(Controller::kStepMs);
    // A frame's end followed by a sleep gives the new controller a gap to borrow from, as in the
    // third run.
    endOfSessionFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    host.delayed = true;
    // While posting is delayed the step is exactly the normal one, however long the gap, so that
    // the presentation stays smooth.
    EXPECT_EQ(presenting.GetFrameStepMs(std::chrono::steady_clock::now()), Controller::kStepMs);
    host.delayed = false;
    // The same gap counts again as soon as the delay ends.
    EXPECT_GE(presenting.GetFrameStepMs(std::chrono::steady_clock::now()), 35.0);
    ASSERT_GT(oneSlice.frames, 8) << "the turn is too short to show the frames it takes";
    // Less than half the frames: against 9 frames of one slice each, at most 4 would pass. The
    // second run's count is only printed, since it depends on the speed of the machine.
    EXPECT_LT(slow.frames * 2, oneSlice.frames) << runs[1].frames;
}

TEST_F(ControllerTest, QuestionWithoutAdmissibleAnswersIsAnsweredMinusOne)
{
    Controller& c = MakeController(A(), 1);
    // No question was put to the player, so there is nothing to search and the first call already
    // answers.
    EXPECT_TRUE(c.AnswerQuestion());
    ASSERT_EQ(host.posted.size(), 1u);
    EXPECT_EQ(host.posted[0].second.kind, EventKind::SendAnswer);
    EXPECT_EQ(host.posted[0].second.value, -1);
}

TEST_F(ControllerTest, QuestionIsAnsweredWithAnAdmissibleAnswer)
{
    const MilitaryCardDefinition* plague = cards.Military("{id: EPIDEMIC, age: 1, type: E}");
    Zov::UnresolvedActionRef question(new Zov::UnresolvedAction(Zov::UnresolvedAction::LosePopulation, plague));
    IA().questions.push_back(question);
    // Comes after the question is added, because the answers are worked out for the first question
    // waiting.
    IA().BuildAnswers(nullptr, false);
    ASSERT_FALSE(IA().answers.empty());
    Controller& c = MakeController(A(), 0);
    const int calls = Drive([&] { return c.AnswerQuestion(); });
    ASSERT_GT(calls, 0);
    ASSERT_EQ(host.posted.size(), 1u);
    const int answer = host.posted[0].second.value;
    // The posted value is an index into the board's answers, so it is checked against their bounds
    // before it is used.
    ASSERT_GE(answer, 0);
    ASSERT_LT(answer, (int)IA().answers.size());
    EXPECT_TRUE(IA().answers[answer].available);
    // A question's tree is not kept for later, unlike that of an action.
    EXPECT_FALSE(c.GetSearchRoot());
    EXPECT_EQ(SearchScope::GetFailedCount(), 0) << SearchScope::GetLastFailure();
}

TEST_F(ControllerTest, PoliticsWithNothingToDoPasses)
{
    Controller& c = MakeController(A(), 0);
    ASSERT_GT(Drive([&] { return c.PlayPolitics(); }), 0);
    ASSERT_EQ(host.posted.size(), 1u);
    EXPECT_EQ(host.posted[0].second.kind, EventKind::PassPolitic);
    // The political search leaves no root behind for the actions that follow.
    EXPECT_FALSE(c.GetSearchRoot());
}

TEST_F(ControllerTest, SearchThatFindsNoMoveFallsBackToTheDefaultDecision)
{
    // The third player is not seated in the session: its searches find nothing
    env.players.pop_back();
    // Still held by the fixture, so the player stays valid though the session no longer lists it.
    Player& unseated = *players[2];
    struct Case {
        const char* name;
        std::function<bool(Controller&)> decide;
        EventKind kind;
        int value;
    };
    // The value is part of the default: -1 stands for no answer, while the other two events leave
    // it at 0.
    const Case cases[] = {
        {"actions end the turn", [](Controller& c) { return c.PlayActions(); }, EventKind::EndTurn, 0},
        {"politics pass", [](Controller& c) { return c.PlayPolitics(); }, EventKind::PassPolitic, 0},
        {"answers are -1", [](Controller& c) { return c.AnswerQuestion(); }, EventKind::SendAnswer, -1},
    };
    for (const Case& k : cases) {
        host.posted.clear();
        Controller c(&unseated, 1);
        // With no move to search for, one call must be enough; a false would leave the game
        // waiting for this player.
        EXPECT_TRUE(k.decide(c)) << k.name;
        ASSERT_EQ(host.posted.size(), 1u) << k.name;
        EXPECT_EQ(host.posted[0].second.kind, k.kind) << k.name;
        EXPECT_EQ(host.posted[0].second.value, k.value) << k.name;
    }
}

TEST_F(ControllerTest, OutsideTheTurnOfEveryoneButTheActiveAndNextPlayer)
{
    // With the second player active the third is next, so only the first is outside.
    env.firstPlayer = &B();
    EXPECT_FALSE(IsOutsideTurnOf(&B()));
    EXPECT_FALSE(IsOutsideTurnOf(players[2].Get()));
    EXPECT_TRUE(IsOutsideTurnOf(&A()));
    // The last seat is active, so the next player is found by wrapping round to the first seat,
    // and only the second is outside.
    env.firstPlayer = players[2].Get();
    EXPECT_FALSE(IsOutsideTurnOf(&A()));  // seated after the last seat
    EXPECT_TRUE(IsOutsideTurnOf(&B()));
}

}  // namespace
}  // namespace aitest
