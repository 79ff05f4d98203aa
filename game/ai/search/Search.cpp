// The search driver: grows the tree below a root by repeated descents that
// choose the child of the best selection score, play each move the first
// time it is reached, stop where the searching player's turn ends, score the
// position reached and back the score up as a maximum along the path.
#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>

#include "game/ai/controller/Controller.h"
#include "game/ai/controller/OpponentHost.h"
#include "game/ai/controller/Profiler.h"
#include "game/ai/controller/SearchScope.h"
#include "game/ai/eval/CardLookups.h"
#include "game/ai/search/SearchEvaluation.h"
#include "game/ai/search/SearchRun.h"
#include "game/ai/search/TreeNode.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/rules/transactions/Transaction.h"

namespace Zov {
namespace AI {

namespace {

// The search's level-dependent biases
constexpr float kDestroyBias[3] = {1.0f, 1.2f, 2.0f};
// These figures are subtracted from a position's value, so a larger one discourages the move more.
// Each row is indexed by the controller's level slot.
constexpr float kFarRowBias[3] = {2.0f, 1.74f, 0.7f};
constexpr float kNextAgeTechBias[3] = {0.25f, 0.35f, 0.75f};
constexpr float kNextSpecialTechBias[3] = {0.5f, 0.7f, 1.5f};
constexpr float kCancelPactBias[3] = {1.0f, 0.9f, 0.5f};
// The scale of a random amount added to each pact offer, not a fixed cost.
constexpr float kOfferPactNoise[3] = {0.1f, 0.084f, 0.02f};

// Row positions with a personality weight of their own; a take from a later
// position (only possible under FORNAVEL) uses the last weight
constexpr int kLastWeightedPosition = Controller::kWeights - 1;

// PRETOLIN's take has no personality bias of its own
bool IsTakeKind(int kind) { return TakesRowCard(kind) && kind != PRETOLIN_TAKE_CARD; }

// The test works on the raw numbers of the move kinds and leaves out 2, so renumbering the kinds
// changes what counts as political.
bool IsPoliticalKind(int kind) { return kind == 0 || kind == 1 || (kind >= 3 && kind <= 11); }

// A question whose answer ends the player's political options
bool EndsPolitics(const PlayerImage* image)
{
    // A missing image, no open question or a question with a further step all mean that politics
    // goes on.
    const UnresolvedAction* q = image ? image->GetFirstUnresolvedAction() : nullptr;
    if (!q || q->HasNextStep()) return false;
    const Vesk::String id = q->GetCardId();
    return (q->type == UnresolvedAction::AggressionLoot && id.StartsWith(CardIds::kRaidPrefix)) ||
           id == CardIds::TERRORISM;
}

}  // namespace

// Runs in one go. A run left paused by the stepwise calls is dropped first, though the tree and
// visits it has built stay.
TreeNodeRef TreeNode::Search(int mode, bool complete)
{
    TreeNodeRef result;
    m_run.reset();
    if (!BeginSearch(mode, complete, result)) return result;
    ContinueSearch(result, [] { return true; });
    return result;
}

bool TreeNode::SearchStep(int mode, bool complete, double stepMs, TreeNodeRef& result)
{
    using Clock = std::chrono::steady_clock;
    return SearchUntil(mode, complete,
                       Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double, std::milli>(stepMs)),
                       result);
}

// Returns false while the run is paused and true once it has ended. A paused run is resumed with
// the mode and completeness it began with; the arguments count only when a new run starts.
bool TreeNode::SearchUntil(int mode, bool complete, std::chrono::steady_clock::time_point end, TreeNodeRef& result)
{
    if (!m_run && !BeginSearch(mode, complete, result)) return true;
    return ContinueSearch(result, [end] { return std::chrono::steady_clock::now() < end; });
}

bool TreeNode::BeginSearch(int mode, bool complete, TreeNodeRef& result)
{
    SearchScope scope;
    if (!GetActingImage()) {
        // A player without a board in the node has nothing to search
        m_exhausted = true;
        result = nullptr;
        return false;
    }
    m_run = std::make_unique<SearchRun>();
    SearchRun& run = *m_run;
    run.mode = mode;
    run.complete = complete;
    run.budget = m_controller->GetSearchBudget();
    // A complete search does its whole budget in this run. Otherwise the run is one slice, and the
    // visits collected on the root carry over to the next.
    run.iterations = complete ? run.budget : Controller::kSliceIterations;
    // The baseline is measured on these boards, so they must be brought up to date first.
    RecalculateImages();
    run.baseline = EvaluateNode(*this, false, mode != 0, true, false);
    m_visits += 1;
    return true;
}

// Iterates until the run is done, the tree is exhausted or the caller's time is up, then chooses
// the best child. A false return leaves the run in place for the next call.
template <class KeepGoing>
bool TreeNode::ContinueSearch(TreeNodeRef& result, const KeepGoing& keepGoing)
{
    SearchScope scope;
    SearchRun& run = *m_run;
    while (run.done < run.iterations && !m_exhausted) {
        SearchIteration(run);
        ++run.done;
        // Time is checked only after an iteration, so each step makes progress. It is not checked
        // once the run has nothing left to do, so a finished run goes straight on to its result.
        if (run.done < run.iterations && !m_exhausted && !keepGoing()) return false;
    }
    // Taking the run out of the node marks it as ended, so the next call begins a new one.
    const std::unique_ptr<SearchRun> ended = std::move(m_run);
    result = nullptr;
    // A slice that has not yet brought the root's visits up to the budget ends with a null result,
    // meaning no decision so far. With a budget of 1000, a root at 400 visits needs more slices.
    if (m_visits < ended->budget && !m_exhausted && !ended->complete) return true;
    float bestValue = 0.0f;
    for (const TreeNodeRef& child : m_children) {
        const float v = child->GetValue(ended->baseline);
        if (!result || v > bestValue) {
            result = child;
            bestValue = v;
        }
    }
    for (const TreeNodeRef& child : m_children) child->PrintStatistics(ended->baseline);
    return true;
}

// One descent from the root to a position that is scored, or to a dead end that is marked
// exhausted. The biases of the moves played add up on the way and are taken off the final score. A
// dead end adds no sample, yet still counts as an iteration.
void TreeNode::SearchIteration(SearchRun& run)
{
    const float baseline = run.baseline;
    std::vector<TreeNode*>& path = run.path;
    std::vector<float>& biases = run.biases;
    path.clear();
    biases.clear();
    TreeNode* current = this;
    float bias = 0.0f;
    bool political = false;
    bool agreement = false;

    // At the cap on live nodes each iteration gives up the root's worst visited branch before
    // descending, while no pointers into it are on the path. Unvisited children are spared, and at
    // least one child remains.
    if (m_controller->GetLiveNodes() >= kLiveNodeCap && m_children.size() >= 2) {
        const TreeNode* weakest = nullptr;
        float lowest = 0.0f;
        for (const TreeNodeRef& child : m_children) {
            if (child->GetVisits() < 1) continue;
            const float v = child->GetValue(baseline);
            if (!weakest || v < lowest) {
                weakest = child.Get();
                lowest = v;
            }
        }
        if (weakest) RemoveChild(weakest);
    }

    while (true) {
        // The descent ends at a turn end not yet scored, or at depth 1, which the closing moves
        // carry.
        if ((current->GetMoveKind() == END_TURN && current->m_visits == 0) || current->m_depth >= 1) break;
        if (current->m_children.empty()) {
            GiveChildren(*current, path, biases, bias, political, agreement);
            // Giving children may instead have removed the node and some of its parents, so the
            // current node has to be read again from the path.
            current = path.empty() ? this : path.back();
            if (current == this && m_children.empty()) {
                m_exhausted = true;
                break;
            }
            if (current->m_children.empty()) {
                // Only the root can be left without children here
                current->m_exhausted = true;
                break;
            }
            continue;
        }
        // No child means that all are exhausted or irrelevant. The node is then exhausted itself
        // and its parent passes over it next time, so exhaustion climbs one level per iteration.
        TreeNodeRef child = current->SelectChild(baseline);
        if (!child) {
            current->m_exhausted = true;
            break;
        }
        const int kind = child->GetMoveKind();
        // Once set, the flag holds for the rest of this descent. The question is looked up on the
        // board before the child's move.
        if (IsPoliticalKind(kind) || EndsPolitics(current->GetImageOf(m_acting))) political = true;
        if (kind == RESOLVE_INTERNATIONAL_AGREEMENT_DECISION) agreement = true;
        // The sum before this move is stored, one entry per node on the path, so that it can be
        // restored if the node is dropped.
        biases.push_back(bias);
        bias += current->GetMoveBias(*child->GetMove(), m_cardRow.Get());
        // A move is played only on the first visit; later descents reuse the boards it produced.
        if (!child->m_performed) {
            child->PerformMove(*current, run.scratch);
            if (current->m_golstav) child->m_golstav = true;
        }
        path.push_back(child.Get());
        current = child.Get();
    }

    if (current->m_exhausted) return;
    const bool outside = IsOutsideOwnTurn(*current);
    const float value = EvaluateNode(*current, outside, run.mode != 0, false, false) - bias;
    // A closed turn needs scoring only once, so further visits are barred.
    if (current->m_depth == 1) current->m_exhausted = true;
    const int level = std::max(0, current->m_depth - 1);
    for (TreeNode* node : path) node->AddSample(value, level);
    // The root is not on the path and has to count its own visit.
    m_visits += 1;
}

// Decides how a childless node goes on: answer an open question, expand freely, or close the turn.
// If nothing comes of it, the node is removed and the path and bias are wound back to match.
void TreeNode::GiveChildren(TreeNode& node, std::vector<TreeNode*>& path, std::vector<float>& biases, float& bias,
                            bool political, bool agreement)
{
    PlayerImage* image = node.GetImageOf(m_acting);
    OpponentHost& host = GetOpponentHost();
    auto closing = [&]() {
        // These two situations must be worked out by the node's own expansion before the turn can
        // end.
        if ((image && image->substituteActive) || node.GetMoveKind() == TRY_AGGRESION) {
            node.Expand();
        } else {
            node.AddChild(new TreeNode(*m_controller, node.m_move.Get(), 1, END_TURN, kEndTurnClosing, -1, false));
        }
    };
    // An open question comes before everything else, even after a political move, since play can't
    // go on without its answer. After that, a political move closes the turn unless one of the two
    // leaders is in play.
    if (image && !image->GetAnswers().empty()) {
        node.ExpandAnswers();
    } else if (political && !(image && (HasLeaderKey(*image, CardKey::VORDANIK_THE_GREAT) ||
                                        HasLeaderKey(*image, CardKey::ZORVENIK_PELDRAMO)))) {
        closing();
    } else if (host.GetActivePlayer() == m_controller->GetPlayer() || IsColonizationChoice() ||
               IsStealBlueTechChoice() || IsMilitaryDiscardChoice()) {
        if (agreement) {
            closing();
        } else {
            node.Expand();
        }
    } else {
        closing();
    }

    // A node without children is dropped, as far up as necessary
    TreeNode* empty = &node;
    // The node leaves the path before its parent lets go of it, so the path never keeps a pointer
    // to a removed node. If C is empty and is B's only child, both go, and the climb stops at the
    // first ancestor with another child or at the root.
    while (empty != this && empty->m_children.empty() && !path.empty()) {
        path.pop_back();
        TreeNode* parent = path.empty() ? this : path.back();
        if (!biases.empty()) {
            bias = biases.back();
            biases.pop_back();
        }
        parent->RemoveChild(empty);
        empty = parent;
    }
}

// Takes the highest selection score among children that are still open and relevant, or null if
// there are none.
TreeNodeRef TreeNode::SelectChild(float baseline)
{
    ProfilerScope scope(ProfilerCategory::Select);
    TreeNodeRef best;
    float bestScore = -FLT_MAX;
    for (const TreeNodeRef& child : m_children) {
        if (child->m_exhausted || !child->IsMoveRelevant()) continue;
        const float score = child->GetSelectionScore(baseline, m_visits);
        if (score > bestScore) {
            bestScore = score;
            best = child;
        }
    }
    return best;
}

// Weighs what a child has achieved against how rarely it was tried. Under a parent with 99 visits,
// a child with 4 gets about 26.8 for exploration and an unvisited one about 536, so untried moves
// go first. Under an unvisited parent the logarithm is 0, and the subtracted move kind puts low
// kinds first.
float TreeNode::GetSelectionScore(float baseline, int parentVisits) const
{
    const float value = m_visits > 0 ? GetValue(baseline) : 0.0f;
    const float n = (float)m_visits + 0.01f;
    const double exploration = std::sqrt(std::log((double)((float)parentVisits + 1.0f)) / (double)n);
    const float r = GetOpponentHost().GetRandom().NextFloat();
    return value + 25.0f * (float)exploration + 0.01f * r - (float)GetMoveKind();
}

void TreeNode::ExpandAnswers()
{
    ProfilerScope scope(ProfilerCategory::Expand);
    const PlayerImage* image = GetImageOf(m_acting);
    const UnresolvedAction* question = image ? image->GetFirstUnresolvedAction() : nullptr;
    if (!question) return;
    const std::vector<AnswerOption> answers = image->GetAnswers();
    const int kind = question->GetCardId() == CardIds::INTERNATIONAL_AGREEMENT ? RESOLVE_INTERNATIONAL_AGREEMENT_DECISION
                                                                               : RESOLVE_EVENT;
    for (int i = 0; i < (int)answers.size(); ++i) {
        const AnswerOption& answer = answers[i];
        // When population must be lost, an answer is left out if a lower worked slot could give it
        // up instead.
        if (question->type == UnresolvedAction::LosePopulation && answer.card && image->HasLowerWorkedSlot(answer.card)) {
            continue;
        }
        if (answer.available) AddPlainChild(kind, i);
    }
}

// Compares the values against a baseline of 0 and keeps the earliest child on a tie. Null means
// that no child has been visited.
TreeNodeRef TreeNode::GetBestVisitedChild() const
{
    TreeNodeRef best;
    float bestValue = 0.0f;
    for (const TreeNodeRef& child : m_children) {
        if (child->m_visits < 1) continue;
        const float v = child->GetValue(0.0f);
        if (!best || v > bestValue) {
            best = child;
            bestValue = v;
        }
    }
    return best;
}

// The handicap of a move, judged on the board before it is played. Positive amounts count against
// the move and negative ones favour it. The row passed in is the search root's, so positions are
// looked up there and not in this node's row.
float TreeNode::GetMoveBias(const Move& move, const CardRowImage* rootRow) const
{
    const int level = LevelSlot(m_controller->GetLevel());
    const PlayerImage* image = GetImageOf(m_acting);
    if (!image) return 0.0f;
    OpponentHost& host = GetOpponentHost();
    const int kind = move.GetKind();
    const int p = move.GetFirst();
    float bias = 0.0f;

    if (kind == DESTROY || kind == REBUILD) bias += kDestroyBias[level];
    if (IsTakeKind(kind)) {
        // Far positions cost the level's fixed amount, others the personality's weight for that
        // position. Under FORNAVEL far ones use the last weight instead of reading past the end.
        if (p > 8 && !image->IsLeaderFornavel()) {
            bias += kFarRowBias[level];
        } else {
            bias += m_controller->GetWeight(std::clamp(p, 0, kLastWeightedPosition));
        }
        if (host.GetRoundNumber() == 2 && p > 4) bias += 0.5f;
    }
    if (kind == TAKE_TECH_BRENKOTH || kind == TAKE_AND_PLAY_TECH || kind == PRETOLIN_TAKE_CARD || kind == TAKE_CARD) {
        const CardDefinition* c = rootRow && p >= 0 && p < CardRowImage::kPositions ? rootRow->GetCard(p) : nullptr;
        if (c && c->IsTechnology() && c->GetAge() >= 2) {
            const int age = c->GetAge();
            const int area = c->GetBuildingKind();
            // A technology counts as less urgent when the one an age earlier is already on the
            // board: an age 2 building is held back if the age 1 slot of its area is in play.
            if (c->IsBuildableTech() && area >= 0 && area < kAreaCount && image->Slot(area, age - 1).inPlay) {
                bias += kNextAgeTechBias[level];
            } else if (c->IsSpecialTech()) {
                const int type = c->GetSpecialTechType();
                const CardDefinition* own = type >= 0 && type < kSpecialTechCount ? image->specialTechs[type] : nullptr;
                if (own && own->GetAge() == age - 1) bias += kNextSpecialTechBias[level];
            }
        }
        if (c && c->IsGovernment()) {
            // Governments in hand count as well as the one in play. With a highest age of 1,
            // another of age 1 costs 2.0, one of age 2 costs 0.5 and one of age 3 nothing.
            int highest = image->government ? image->government->GetAge() : 0;
            for (const CivilHandEntryRef& e : image->civilHand) {
                if (e->card && e->card->IsGovernment()) highest = std::max(highest, e->card->GetAge());
            }
            if (highest > 0) {
                if (c->GetAge() <= highest + 1) bias += 0.5f;
                if (c->GetAge() <= highest) bias += 1.5f;
            }
        }
        if (KeyIs(c, CardKey::IRON) && host.GetCurrentAge() == 1) bias -= 0.1f;
    }
    if (kind == PLAY_LEADER && HasLeaderKey(*image, CardKey::VORDANIK_THE_GREAT)) bias += 2.0f;
    if (kind == EXCHANGE_LEADER) {
        if (HasLeaderKey(*image, CardKey::SULKIRO) && move.GetSecond() < 0) {
            bias += 2.0f;
        } else if (HasLeaderKey(*image, CardKey::HESKU_VORLU) && !image->tactic) {
            bias += 1.0f;
        }
    }
    if ((kind == BUILD_WONDER || kind == BUILD_WONDER_FIRST) && move.GetSecond() < 0) {
        const int most = image->GetBuildableWonderStages(true);
        // Each stage left unbuilt although it was possible costs 0.4, so building 1 of 3 possible
        // stages costs 0.8.
        if (p < most) bias += 0.4f * (float)(most - p);
    }
    if (kind == CANCEL_PACT) bias += kCancelPactBias[level];
    // Drawn anew on each descent through the offer, so the same offer is not always handicapped
    // alike.
    if (kind == OFFER_PACT) bias += host.GetRandom().NextFloat() * kOfferPactNoise[level];
    return bias;
}

}  // namespace AI
}  // namespace Zov
