#pragma once
// One position of a computer opponent's search: its own copies of the
// players' board models (shared with its parent until a move changes them),
// the card row and the event knowledge, the move that led to it, its children
// and the statistics the search records on it. Five subclasses change the
// behaviour for special decisions: a weighted child, the chance node of an
// aggression, and the roots of the colonisation sacrifice, the military
// discard and the theft of special technologies.
#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/RefCount.h"
#include "game/ai/eval/EvaluationNode.h"
#include "game/ai/search/EventKnowledge.h"
#include "game/ai/search/Move.h"
#include "game/rules/image/PlayerImage.h"
#include "game/tablemodel/CardRowModel.h"

namespace Zov {

class ChangeItem;
class Player;
class Transaction;

namespace AI {

class Controller;
class TreeNode;
using TreeNodeRef = Vesk::RefPtr<TreeNode>;

// From this many live nodes on the search drops its weakest root child on
// every iteration
constexpr int kLiveNodeCap = 40000;

class TreeNode : public Vesk::RefCount {
public:
    static constexpr float kNoValue = -2147483648.0f;

    // A root: copies of every player's live board model
    TreeNode(Controller& controller, CardRowImage* cardRow, EventKnowledge* knowledge);
    // A child; its state is made by PerformMove when the search first reaches it
    TreeNode(Controller& controller, Move* previous, int depth, int kind, int first, int second, bool flag);
    TreeNode(const TreeNode&) = delete;
    TreeNode& operator=(const TreeNode&) = delete;
    virtual ~TreeNode();

    // --- the node's own operations ---------------------------------------------
    // The value of the samples recorded here, less the baseline
    virtual float GetValue(float baseline) const;
    virtual bool IsMoveRelevant() const;
    // The default is right for every node: the search's statistics print nothing per child.
    virtual void PrintStatistics(float baseline) const {}
    // Gives the node its children; true when it has some afterwards
    virtual bool Expand();
    // Asked of a root for the node about to be evaluated
    virtual bool IsOutsideOwnTurn(const TreeNode& leaf) const { return false; }
    virtual bool IsColonizationChoice() const { return m_colonizationChoice; }
    virtual bool IsStealBlueTechChoice() const { return false; }
    virtual bool IsMilitaryDiscardChoice() const { return false; }
    // Makes the node's state from its parent's and plays the move on it
    virtual void PerformMove(const TreeNode& parent, Transaction& scratch);

    // --- the search (Search.cpp) -----------------------------------------------
    // Grows the tree below this root; the chosen root child when the search
    // is finished (mode: the evaluation's "before actions" flag; complete:
    // to the budget in one call, else one slice of iterations)
    TreeNodeRef Search(int mode, bool complete);
    // The same run of iterations spread over several calls, so that no frame
    // carries more than about stepMs of it (and at least one iteration):
    // false while the run goes on, true when it ended, with result what
    // Search would have answered. However the run is cut, it makes the same
    // tree, draws the same random numbers and answers the same child.
    bool SearchStep(int mode, bool complete, double stepMs, TreeNodeRef& result);
    // The same with the step's end given: the run's beginning (the root's
    // baseline) counts within it
    bool SearchUntil(int mode, bool complete, std::chrono::steady_clock::time_point end, TreeNodeRef& result);
    // Whether a run begun by SearchStep waits for its next step
    bool IsSearchRunning() const { return m_run != nullptr; }
    TreeNodeRef SelectChild(float baseline);
    float GetSelectionScore(float baseline, int parentVisits) const;
    // One child per admissible legal answer of the searching player's first question
    void ExpandAnswers();
    // The visited child of the highest value, or none
    TreeNodeRef GetBestVisitedChild() const;
    // The bias a move taken from this node adds along its path (the cards
    // are read from the search root's card row)
    float GetMoveBias(const Move& move, const CardRowImage* rootRow) const;

    // --- the political options (Expansion.cpp) -----------------------------------
    void AddPoliticalMoves();

    // --- applying change records to the node (ChangeApplier.cpp) ----------------
    // Every item of the record on the node's images, in order (revert: take
    // the payment back); the acting player's image is the first target
    void ApplyTransaction(Transaction& transaction, bool revert);
    void OfferPact(const MilitaryCardDefinition* card, Player* offering, Player* partner, bool sideA);
    void CancelOwnPact(Player* player);

    // --- state ---------------------------------------------------------------
    Controller& GetController() const { return *m_controller; }
    Player* GetActingPlayer() const { return m_acting; }
    PlayerImage* GetImage(int seat) const { return seat >= 0 && seat < kMaxSeats ? m_images[seat].Get() : nullptr; }
    PlayerImage* GetImageOf(const Player* player) const;
    // The acting (searching) player's image
    PlayerImage* GetActingImage() const { return GetImageOf(m_acting); }
    // Gives a seat its own copy of its image (from the pool); answers it
    PlayerImage* CopyImage(int seat);
    void SetImage(int seat, PlayerImage* image) { m_images[seat] = image; }
    CardRowImage* GetCardRowImage() const { return m_cardRow.Get(); }
    EventKnowledge* GetEventKnowledge() const { return m_knowledge.Get(); }
    Move* GetMove() const { return m_move.Get(); }
    int GetMoveKind() const { return m_move ? m_move->GetKind() : -1; }
    int GetDepth() const { return m_depth; }
    int GetVisits() const { return m_visits; }
    float GetBestValue() const { return m_best; }
    bool IsExhausted() const { return m_exhausted; }
    void SetExhausted() { m_exhausted = true; }
    bool IsPerformed() const { return m_performed; }
    void SetColonizationChoice(bool value) { m_colonizationChoice = value; }
    bool IsGolstavFlagSet() const { return m_golstav; }
    void SetGolstavFlag() { m_golstav = true; }
    const std::vector<TreeNodeRef>& GetChildren() const { return m_children; }
    const std::map<int, std::vector<int>>& GetHeldActionCards() const { return m_heldActionCards; }
    // Records one sample of the evaluation on the node
    void AddSample(float value, int level);
    void RemoveChild(const TreeNode* child);
    // --- a tree let go of, torn down a node at a time ----------------------------
    // Marks the node and every node below it that only the tree holds as
    // let go of: they count as live no longer. Answers how many it marked.
    int MarkReleased();
    // Moves the node's children out (onto the list), so that the node goes alone
    void TakeChildren(std::vector<TreeNodeRef>& into);
    // Recalculates every image of the node
    void RecalculateImages();

protected:
    // Children of every kind of node; the child joins the children
    TreeNode& AddChild(TreeNode* child);
    TreeNode& AddPlainChild(int kind, int first, int second = -1, bool flag = false);
    TreeNode& AddEndTurnChild(int first);
    // Shares the parent's state: the card row and the knowledge, and every image
    void ShareState(const TreeNode& parent);

    // The general expansion and its generators (Expansion.cpp)
    bool ExpandTurn();
    void AddDevelopMoves(const CardDefinition* card, int handIndex, int heldCard);
    void AddLeaderMoves(int handIndex);
    void AddBuildMoves(bool flag, int excludedSlot, bool discount);
    void AddVelmoraBuildMoves(bool flag);
    void AddUpgradeMoves(bool flag, bool discount);
    void AddWonderMoves(bool flag);
    void AddPopulationMoves(bool flag);
    void AddBuildingTypeMoves();
    void AddPactOffer(Controller& partner, int partnerSeat, const MilitaryCardDefinition* pact, int handIndex, bool sideA);
    bool IsObsoleteTechnology(const CardDefinition* card) const;
    bool HasExchangeableLeader() const;
    bool CanDevelopNow(const CardDefinition* card, bool revolution, bool allowDiscount);
    bool IsDuplicateRowCard(int position) const;
    bool IsPartnerOutOfScience() const;
    void CountBranching();

    // Playing the move (PerformMove.cpp)
    void BuildMove(int kind, int a, int b, Transaction& t);
    void EndTurn(int a, Transaction& t);
    void AskQuestions();
    void SimulateDefence(int targetSeat, Transaction& t);

private:
    // The search's steps (Search.cpp)
    struct SearchRun;
    // Begins a run of iterations; false (result set) when there is nothing to search
    bool BeginSearch(int mode, bool complete, TreeNodeRef& result);
    // Runs the begun run's iterations until it ends or keepGoing says stop
    // after an iteration; true (result set, the run over) when it ended
    template <class KeepGoing>
    bool ContinueSearch(TreeNodeRef& result, const KeepGoing& keepGoing);
    void SearchIteration(SearchRun& run);
    void GiveChildren(TreeNode& node, std::vector<TreeNode*>& path, std::vector<float>& biases, float& bias,
                      bool political, bool agreement);
    void ApplyChangeItem(ChangeItem& item, PlayerImage& target, std::vector<uint8_t>& handMarks, bool revert);
    void QueueQuestion(PlayerImage& target, int type, const MilitaryCardDefinition* card, int otherSeat, bool front);
    void LoseCheapestBuilding(PlayerImage& target);

protected:
    Controller* m_controller;
    float m_best = kNoValue;
    int m_visits = 0;
    int m_deepest = 0;
    MoveRef m_move;
    int m_depth = 0;
    bool m_exhausted = false;
    bool m_colonizationChoice = false;
    bool m_performed = false;
    bool m_golstav = false;
    // Let go of: the controller no longer counts the node as live
    bool m_released = false;
    PlayerImageRef m_images[kMaxSeats];
    Player* m_acting = nullptr;
    CardRowImageRef m_cardRow;
    EventKnowledgeRef m_knowledge;
    std::vector<TreeNodeRef> m_children;
    std::map<int, std::vector<int>> m_heldActionCards;
    // The run of a search root between its steps
    std::unique_ptr<SearchRun> m_run;
};

// A child whose value counts with a weight: an offered pact, valued as if
// accepted, weighted by how likely the partner is to accept it.
class WeightedTreeNode : public TreeNode {
public:
    WeightedTreeNode(Controller& controller, Move* previous, int depth, int kind, int first, int second, bool flag,
                     float weight);
    float GetValue(float baseline) const override;
    float GetWeight() const { return m_weight; }

private:
    float m_weight;
};

// An attempted aggression: a chance node over its success and failure.
class AggressionTreeNode : public TreeNode {
public:
    AggressionTreeNode(Controller& controller, Move* previous, int first, int second, float probability,
                       const CardDefinition* sacrificedUnit);
    float GetValue(float baseline) const override;
    bool Expand() override;
    void PerformMove(const TreeNode& parent, Transaction& scratch) override;
    float GetProbability() const { return m_probability; }
    const CardDefinition* GetSacrificedUnit() const { return m_sacrificedUnit; }

private:
    float m_probability;
    const CardDefinition* m_sacrificedUnit;
};

// Which units and military cards to give up for a won colony.
class ColonizationTreeNode : public TreeNode {
public:
    ColonizationTreeNode(Controller& controller, CardRowImage* cardRow, EventKnowledge* knowledge,
                         int requiredForce);
    ColonizationTreeNode(Controller& controller, Move* previous, int kind, int first, int requiredForce,
                         int bonusCardsCounted);
    bool Expand() override;
    bool IsOutsideOwnTurn(const TreeNode& leaf) const override;
    bool IsColonizationChoice() const override { return true; }
    int GetRequiredForce() const { return m_requiredForce; }
    int GetBonusCardsCounted() const { return m_bonusCardsCounted; }

private:
    int m_requiredForce;
    int m_bonusCardsCounted;
};

// Which military cards to discard down to the hand limit.
class MilDiscardTreeNode : public TreeNode {
public:
    MilDiscardTreeNode(Controller& controller, CardRowImage* cardRow, EventKnowledge* knowledge, int discards);
    MilDiscardTreeNode(Controller& controller, Move* previous, int kind, int first, int discardsLeft);
    bool IsMoveRelevant() const override { return true; }
    bool Expand() override;
    bool IsOutsideOwnTurn(const TreeNode& leaf) const override { return true; }
    bool IsMilitaryDiscardChoice() const override { return true; }
    int GetDiscardsLeft() const { return m_discardsLeft; }

private:
    int m_discardsLeft;
};

// Which special technologies to take as the spoils of a war over technology.
class StealBlueTechTreeNode : public TreeNode {
public:
    StealBlueTechTreeNode(Controller& controller, CardRowImage* cardRow, EventKnowledge* knowledge);
    StealBlueTechTreeNode(Controller& controller, Move* previous, int kind, int first, int spoilsLeft,
                          const bool taken[kSpecialTechCount]);
    bool IsMoveRelevant() const override { return true; }
    bool Expand() override;
    bool IsOutsideOwnTurn(const TreeNode& leaf) const override;
    bool IsStealBlueTechChoice() const override { return true; }
    void PerformMove(const TreeNode& parent, Transaction& scratch) override;
    int GetSpoilsLeft() const { return m_spoilsLeft; }
    bool IsTaken(int position) const { return m_taken[position]; }

private:
    int m_spoilsLeft;
    bool m_taken[kSpecialTechCount] = {false, false, false, false};
};

}  // namespace AI
}  // namespace Zov
