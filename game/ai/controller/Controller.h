#pragma once
// The computer player of one seat. The session's states ask it for a
// decision again and again until it answers that it has posted one game
// event; an ordinary decision searches in slices so that a frame never
// carries a whole search. The controller owns the search tree of its current
// decision (re-rooted after every posted action of a turn), its personality
// weights, the state of a running colonisation auction and the caches of the
// position evaluation.
#include <chrono>
#include <vector>

#include "game/ai/controller/MoveEvent.h"
#include "game/ai/eval/EvaluationNode.h"
#include "game/ai/search/TreeNode.h"
#include "game/rules/player/PlayerSession.h"

namespace Zov {

class CardDefinition;
class MilitaryCardDefinition;
class Player;

namespace AI {

// A running colonisation auction as this player weighs it.
class ColonyBidState : public Vesk::RefCount {
public:
    float baseValue = 0.0f;
    float lastNetValue = -1.0f;
    int bid = 0;
};

class Controller : public PlayerController {
public:
    static constexpr int kWeights = 12;
    static constexpr int kCaches = 3;
    // Iterations of one slice of an ordinary decision
    static constexpr int kSliceIterations = 50;
    // The least a decision searches in one frame; a search cut there goes
    // on in the next frame exactly as if it had not been cut
    static constexpr double kStepMs = 10.0;
    // With the program's step, a frame whose other work (the drawing above
    // all) took long lends the search as much, up to this, unless a posted
    // step is being presented: slow frames then stretch a decision twice at
    // most, not by their whole cost
    static constexpr double kLongestStepMs = 100.0;

    Controller(Player* player, int level);
    ~Controller() override;
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    // --- decisions: true once the event is posted, false to be called again ---
    bool PlayActions();
    bool PlayPolitics();
    bool AnswerQuestion();
    bool DiscardMilitaryCards(int count);
    bool BidForColony(const MilitaryCardDefinition* territory, int highestBid, bool singleRound,
                      const std::vector<Player*>& bidders);
    bool SacrificeUnitsForColony(int bid, const MilitaryCardDefinition* territory);
    bool RespondToPact(const MilitaryCardDefinition* pact, Player* proposer, bool side);
    bool StealBlueTechs();
    bool SacrificeUnitInWar();
    // Reached from AnswerQuestion for an aggression against the player and
    // for the choice of an opponent
    bool DefendAgainstAggression();
    bool ChooseOpponent();

    // --- the search root and the personality ------------------------------------
    // Keeps the root while it still describes the table, else makes a new one
    void PrepareSearchRoot();
    void RollPersonality();
    // Root visits a search must reach
    int GetSearchBudget() const;
    // The child becomes the root; its children are searchable again
    void AdvanceRoot(TreeNode* child);
    void ReleaseSearchRoot();
    // A search tree let go of is torn down over the following frames, a part
    // at the start of each decision's frame of any computer player, so that
    // no frame carries a whole tree's teardown; its nodes count as live no
    // longer from the moment it is let go of. The reference is emptied.
    void LetGo(TreeNodeRef& node);
    // Nodes let go of and not torn down yet
    size_t GetReleasedCount() const { return m_released.size(); }
    // Tears down what every controller let go of until the time has come
    // (and at least a few nodes); true when nothing is left
    static bool TearDownReleased(std::chrono::steady_clock::time_point end);
    // The decision as the player's game event, through the session
    void PostEvent(const MoveEvent& event);
    // The game event of a chosen node's move (its kind None when the move
    // posts nothing)
    MoveEvent MakeEvent(const TreeNode& node) const;
    // The search of the current root has reached its budget or learnt all it can
    bool IsSearchFinished() const;

    // --- supporting evaluations of the special decisions --------------------------
    TreeNodeRef MakeColonyNode(int bid, const MilitaryCardDefinition* territory, Player* player);
    float EvaluateWarSacrifice(const CardDefinition* unit);
    float EvaluatePact(const MilitaryCardDefinition* pact, Player* proposer, bool side);

    // --- state -------------------------------------------------------------------
    Player* GetPlayer() const { return m_player; }
    int GetSeat() const;
    int GetLevel() const { return m_level; }
    void SetLevel(int level) { m_level = level; }
    // The search time of one frame. The program's, kStepMs, shares frames:
    // it runs slices of an ordinary decision while the frame's time lasts,
    // and slow frames stretch it; any other runs one slice a call, cut
    // exactly there (0 after every iteration)
    double GetStepMs() const { return m_stepMs; }
    bool SharesFrames() const;
    void SetStepMs(double ms) { m_stepMs = ms; }
    // The step of controllers made from now on. Tests that play against the
    // computer by frames take a step no load can cut, so that a decision
    // takes the same frames on a busy machine as on an idle one.
    static void SetDefaultStepMs(double ms);
    // The end of a session frame's work of the computer players: from there
    // to the next decision's frame runs the rest of the frame's work
    static void NoteFrameWorkEnd();
    // The search time of a frame that begins now
    double GetFrameStepMs(std::chrono::steady_clock::time_point now) const;
    float GetWeight(int index) const { return index >= 0 && index < kWeights ? m_weights[index] : 0.0f; }
    const float* GetWeights() const { return m_weights; }
    float GetBidFactor() const { return m_bidFactor; }
    TreeNode* GetSearchRoot() const { return m_root.Get(); }
    // The root's visits (one evaluation each) when the last search that
    // decided ended: the same whatever frames it was cut into.
    int GetLastSearchVisits() const { return m_lastSearchVisits; }
    TreeNode* GetChosenChild() const { return m_chosen.Get(); }
    ColonyBidState* GetBidState() const { return m_bidState.Get(); }
    OpponentCache& GetOpponentCache(int index) { return m_caches[index]; }

    // The live-node counter and the branching statistics of the expansion
    int GetLiveNodes() const { return m_liveNodes; }
    void OnNodeCreated()
    {
        if (++m_liveNodes > m_peakLiveNodes) m_peakLiveNodes = m_liveNodes;
    }
    // The most nodes alive at once since the last reset.
    int GetPeakLiveNodes() const { return m_peakLiveNodes; }
    void ResetPeakLiveNodes() { m_peakLiveNodes = m_liveNodes; }
    void OnNodeDestroyed() { --m_liveNodes; }
    void CountExpansion(int children);
    int GetChildrenThisTurn() const { return m_childrenThisTurn; }
    int GetExpansionsThisTurn() const { return m_expansionsThisTurn; }
    int GetChildrenInGame() const { return m_childrenInGame; }
    int GetExpansionsInGame() const { return m_expansionsInGame; }

private:
    // The start of a decision's frame: the frame's search ends a step from
    // now, and part of the step tears down what was let go of
    void BeginFrame();
    // Tears down this controller's let-go nodes; false when the time came first
    bool TearDown(std::chrono::steady_clock::time_point end, int& nodes);
    // One slice of an ordinary decision's search; false (with the progress
    // shown) while the search is not finished
    bool SearchSlice(int mode, TreeNodeRef& chosen);
    // Whether the root's search goes on from an earlier frame (the table
    // unchanged): the decision's preparation is then behind it
    bool ContinuesRootSearch();
    // Whether the root still describes the live table
    bool RootDescribesTable() const;
    // The complete search of a special decision (discard, spoils, colony
    // sacrifice), spread over frames: Continues... says whether one of that
    // kind is under way, Step... runs a frame's part of it and is true once
    // it ended (best set, and root, which the caller holds while it reads
    // the chosen line)
    bool ContinuesSpecialSearch(EventKind kind);
    void StartSpecialSearch(EventKind kind, TreeNode* root);
    bool StepSpecialSearch(int mode, TreeNodeRef& best, TreeNodeRef& root);
    void SetProgress(float fraction);
    void ShowSearchProgress();
    void FinishTurn();
    // Follows the best visited children from the node to the end of the turn
    std::vector<const Move*> ReadChosenLine(TreeNode* node) const;

    Player* m_player;
    int m_level;
    int m_liveNodes = 0;
    int m_peakLiveNodes = 0;
    int m_lastSearchVisits = 0;
    int m_childrenThisTurn = 0;
    int m_expansionsThisTurn = 0;
    int m_childrenInGame = 0;
    int m_expansionsInGame = 0;
    float m_weights[kWeights] = {};
    float m_bidFactor = 0.0f;
    double m_stepMs = kStepMs;
    Vesk::RefPtr<ColonyBidState> m_bidState;
    TreeNodeRef m_root;
    TreeNodeRef m_chosen;
    TreeNodeRef m_specialRoot;
    EventKind m_specialKind = EventKind::None;
    std::vector<TreeNodeRef> m_released;
    std::chrono::steady_clock::time_point m_frameEnd;
    OpponentCache m_caches[kCaches];
};

using ControllerRef = Vesk::RefPtr<Controller>;

// The index of a level in the tables of level-dependent constants (any level
// other than 0 and 1 counts as the strongest)
inline int LevelSlot(int level) { return level == 0 || level == 1 ? level : 2; }

// Whether a colonisation bidder stops weighing higher bids: the net value of
// the bid under consideration, the one of the previous bid (-1: none), the
// auction's form and the players still bidding
bool ShouldStopBidding(float net, float lastNet, bool singleRound, int bidders);
// The outcome of a war for the two sides' strengths, positive when the first
// side wins
int GetWarResult(const MilitaryCardDefinition* war, int strengthA, int strengthB);

// The player or the one seated after it is on turn: false; any other: true
bool IsOutsideTurnOf(const Player* player);

}  // namespace AI
}  // namespace Zov
