// Search nodes: construction from the live boards or from a parent, the
// value a node reports, and the bookkeeping of samples and children.
#include "game/ai/search/TreeNode.h"

#include <algorithm>

#include "game/ai/controller/Controller.h"
#include "game/ai/controller/OpponentHost.h"
#include "game/ai/controller/Profiler.h"
#include "game/ai/search/SearchRun.h"
#include "game/rules/image/PlayerImagePool.h"
#include "game/rules/player/Player.h"

namespace Zov {
namespace AI {

namespace {

// Spare images kept for reuse beyond this many are freed
constexpr int kPoolLimit = 512;

}  // namespace

// A root starts out performed: its state is complete once this constructor ends, whereas a child's
// images stay empty until its move is played. The acting player is taken from the controller and
// stays the same for the node's lifetime.
TreeNode::TreeNode(Controller& controller, CardRowImage* cardRow, EventKnowledge* knowledge)
    : m_controller(&controller),
      m_performed(true),
      m_golstav(GetOpponentHost().IsGolstavFlagSet()),
      m_acting(controller.GetPlayer()),
      m_cardRow(cardRow),
      m_knowledge(knowledge)
{
    controller.OnNodeCreated();
    OpponentHost& host = GetOpponentHost();
    // The image array has kMaxSeats entries, so the number of players looked at is capped to the
    // same size.
    const int players = std::min(host.GetPlayerCount(), kMaxSeats);
    for (int i = 0; i < players; ++i) {
        Player* p = host.GetPlayerAt(i);
        if (!p || !p->GetImage()) continue;
        // Images are filed by the player's own seat index, not by the loop counter, because all
        // later lookups go through GetImage(seat). A player without a board or with a seat out of
        // range leaves no image, and lookups then answer null.
        const int seat = p->GetSeatIndex();
        if (seat < 0 || seat >= kMaxSeats) continue;
        // The root gets its own copies, so moves played during the search never write to the live
        // boards.
        m_images[seat] = PlayerImage::CopyFromPool(host.GetImagePool(), PlayerImageRef(p->GetImage()));
    }
}

// Only the move, the depth and the acting player are set here. Until PerformMove has run, the
// images, card row and knowledge are empty and GetActingImage answers null.
TreeNode::TreeNode(Controller& controller, Move* previous, int depth, int kind, int first, int second, bool flag)
    : m_controller(&controller),
      m_move(new Move(previous, kind, first, second, flag)),
      m_depth(depth),
      m_golstav(GetOpponentHost().IsGolstavFlagSet()),
      m_acting(controller.GetPlayer())
{
    controller.OnNodeCreated();
}

TreeNode::~TreeNode()
{
    // A child's own copy of the acting image goes back to the pool when no
    // other node shares it
    if (m_move && m_acting) {
        // Members are destroyed after this body, so the node's own handle still counts here and a
        // reference count of 1 means that no other holder exists. Roots have no move and skip this
        // step.
        const int seat = m_acting->GetSeatIndex();
        PlayerImage* image = GetImage(seat);
        PlayerImagePool& pool = GetOpponentHost().GetImagePool();
        if (image && image->GetRefCount() == 1 && pool.GetSize() < kPoolLimit) pool.Put(image);
    }
    // A node marked by MarkReleased has already left the live count, so reporting it here as well
    // would count it twice.
    if (!m_released) m_controller->OnNodeDestroyed();
}

float TreeNode::GetValue(float baseline) const
{
    // Samples are recorded at look-ahead level 0 only; the weights of deeper
    // levels (1 - level) would be 0 or negative
    if (m_deepest < 0) return 0.0f;
    float sum = 0.0f;
    float weights = 0.0f;
    // With the level capped below 1, the loop runs once with weight 1, so the result is the best
    // sample less the baseline: a best of 7 against a baseline of 5 gives 2. A node without
    // samples still holds kNoValue and reports a huge negative number, so callers check GetVisits
    // first.
    for (int level = 0; level <= m_deepest && level < 1; ++level) {
        const float w = (float)(1 - level);
        sum += w * (m_best - baseline);
        weights += w;
    }
    return weights == 0.0f ? 0.0f : sum / weights;
}

bool TreeNode::IsMoveRelevant() const { return !m_move || m_move->IsRelevant(); }

void TreeNode::AddSample(float value, int level)
{
    m_visits += 1;
    // The node keeps the maximum of its samples, not their average. A poorer sample raises the
    // visit count but leaves the value as it was.
    if (value > m_best) m_best = value;
    if (level > m_deepest) m_deepest = level;
}

PlayerImage* TreeNode::GetImageOf(const Player* player) const
{
    return player ? GetImage(player->GetSeatIndex()) : nullptr;
}

PlayerImage* TreeNode::CopyImage(int seat)
{
    if (seat < 0 || seat >= kMaxSeats || !m_images[seat]) return nullptr;
    ProfilerScope scope(ProfilerCategory::CopyImage);
    // The new copy replaces only this node's handle; nodes that shared the old image keep it
    // unchanged. Call this before changing an image that came from ShareState, or the change shows
    // up in the parent too.
    m_images[seat] = PlayerImage::CopyFromPool(GetOpponentHost().GetImagePool(), m_images[seat]);
    return m_images[seat].Get();
}

void TreeNode::RemoveChild(const TreeNode* child)
{
    // The match is by identity, and an unknown child is ignored. Erasing drops this node's
    // reference, so the child is destroyed at once if nobody else holds it, and the caller's
    // pointer must not be used afterwards.
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [child](const TreeNodeRef& c) { return c.Get() == child; });
    if (it != m_children.end()) m_children.erase(it);
}

int TreeNode::MarkReleased()
{
    int marked = 0;
    // An explicit stack replaces recursion, so a deep tree cannot exhaust the call stack. The
    // starting node is marked whatever its own reference count.
    std::vector<TreeNode*> open{this};
    while (!open.empty()) {
        TreeNode* node = open.back();
        open.pop_back();
        node->m_released = true;
        ++marked;
        // A child held elsewhere too (a new root, a chosen node) lives on
        for (const TreeNodeRef& child : node->m_children)
            if (child->GetRefCount() == 1 && !child->m_released) open.push_back(child.Get());
    }
    return marked;
}

void TreeNode::TakeChildren(std::vector<TreeNodeRef>& into)
{
    // Moving the handles leaves the reference counts unchanged. Once the list is cleared,
    // destroying this node no longer sets off a chain of nested destructors down the tree.
    for (TreeNodeRef& child : m_children) into.push_back(std::move(child));
    m_children.clear();
}

void TreeNode::RecalculateImages()
{
    for (PlayerImageRef& image : m_images) {
        if (image) image->Recalculate();
    }
}

TreeNode& TreeNode::AddChild(TreeNode* child)
{
    // The list takes ownership of the freshly allocated node. The returned reference survives
    // later additions, since a growing vector moves only the handles.
    m_children.emplace_back(child);
    return *child;
}

TreeNode& TreeNode::AddPlainChild(int kind, int first, int second, bool flag)
{
    return AddChild(new TreeNode(*m_controller, m_move.Get(), m_depth, kind, first, second, flag));
}

TreeNode& TreeNode::AddEndTurnChild(int first)
{
    // Ending the turn is what raises the depth; plain children keep their parent's.
    return AddChild(new TreeNode(*m_controller, m_move.Get(), m_depth + 1, END_TURN, first, -1, false));
}

void TreeNode::ShareState(const TreeNode& parent)
{
    m_cardRow = parent.m_cardRow;
    m_knowledge = parent.m_knowledge;
    // Only handles are copied, which keeps a child cheap until CopyImage separates the seats its
    // move changes.
    for (int i = 0; i < kMaxSeats; ++i) m_images[i] = parent.m_images[i];
    m_performed = true;
}

// --- weighted and chance nodes --------------------------------------------------------

WeightedTreeNode::WeightedTreeNode(Controller& controller, Move* previous, int depth, int kind, int first,
                                   int second, bool flag, float weight)
    : TreeNode(controller, previous, depth, kind, first, second, flag), m_weight(weight)
{
}

float WeightedTreeNode::GetValue(float baseline) const { return TreeNode::GetValue(baseline) * m_weight; }

AggressionTreeNode::AggressionTreeNode(Controller& controller, Move* previous, int first, int second,
                                       float probability, const CardDefinition* sacrificedUnit)
    : TreeNode(controller, previous, 0, TRY_AGGRESION, first, second, false),
      m_probability(probability),
      m_sacrificedUnit(sacrificedUnit)
{
}

float AggressionTreeNode::GetValue(float baseline) const
{
    if (m_children.empty()) return 0.0f;
    float value = 0.0f;
    // The order of the children carries meaning: the first is success, the second failure. With
    // probability 0.75, success worth 8 and failure worth -4, the value is 6 - 1 = 5.
    const TreeNode& success = *m_children[0];
    // An unvisited outcome adds nothing, as if it equalled the baseline; its kNoValue would
    // otherwise swamp the sum.
    if (success.GetVisits() > 0) value += success.GetValue(baseline) * m_probability;
    if (m_children.size() > 1) {
        const TreeNode& failure = *m_children[1];
        if (failure.GetVisits() > 0) value += failure.GetValue(baseline) * (1.0f - m_probability);
    }
    return value;
}

// --- roots and children of the special decisions ----------------------------------------

ColonizationTreeNode::ColonizationTreeNode(Controller& controller, CardRowImage* cardRow, EventKnowledge* knowledge,
                                           int requiredForce)
    : TreeNode(controller, cardRow, knowledge), m_requiredForce(requiredForce), m_bonusCardsCounted(0)
{
}

ColonizationTreeNode::ColonizationTreeNode(Controller& controller, Move* previous, int kind, int first,
                                           int requiredForce, int bonusCardsCounted)
    : TreeNode(controller, previous, 0, kind, first, -1, false),
      m_requiredForce(requiredForce),
      m_bonusCardsCounted(bonusCardsCounted)
{
}

bool ColonizationTreeNode::IsOutsideOwnTurn(const TreeNode& leaf) const { return IsOutsideTurnOf(m_acting); }

MilDiscardTreeNode::MilDiscardTreeNode(Controller& controller, CardRowImage* cardRow, EventKnowledge* knowledge,
                                       int discards)
    : TreeNode(controller, cardRow, knowledge), m_discardsLeft(discards)
{
}

MilDiscardTreeNode::MilDiscardTreeNode(Controller& controller, Move* previous, int kind, int first,
                                       int discardsLeft)
    : TreeNode(controller, previous, 0, kind, first, -1, false), m_discardsLeft(discardsLeft)
{
}

StealBlueTechTreeNode::StealBlueTechTreeNode(Controller& controller, CardRowImage* cardRow,
                                             EventKnowledge* knowledge)
    : TreeNode(controller, cardRow, knowledge), m_spoilsLeft(0)
{
    // The base constructor has already copied the boards, so the war is read from the root's own
    // image. Without an image or a war the spoils stay 0.
    const PlayerImage* image = GetActingImage();
    const UnresolvedAction* war = image ? image->GetFirstWar() : nullptr;
    if (war) {
        m_spoilsLeft = war->GetWarSpoils();
        // As the war's second side only the closing move stays affordable
        if (war->target == controller.GetPlayer()) m_spoilsLeft = -m_spoilsLeft;
    }
}

StealBlueTechTreeNode::StealBlueTechTreeNode(Controller& controller, Move* previous, int kind, int first,
                                             int spoilsLeft, const bool taken[kSpecialTechCount])
    : TreeNode(controller, previous, kind == END_TURN ? 1 : 0, kind, first, -1, false), m_spoilsLeft(spoilsLeft)
{
    // The marks are copied, so each node has its own set and the caller's array need not outlive
    // the call. It must hold kSpecialTechCount entries.
    std::copy(taken, taken + kSpecialTechCount, m_taken);
}

bool StealBlueTechTreeNode::IsOutsideOwnTurn(const TreeNode& leaf) const
{
    // The answer depends only on whose turn the host reports, so it is the same for every leaf.
    return GetOpponentHost().GetActivePlayer() != m_controller->GetPlayer();
}

}  // namespace AI
}  // namespace Zov
