#pragma once
// The position evaluation as the search asks it: a search node (or the live
// boards) described to the evaluation with the searching controller's level,
// seat, personality, opponent caches and profiler.
#include "game/ai/eval/EvaluationNode.h"

namespace Zov {
namespace AI {

class Controller;
class TreeNode;

// The node's boards, card row and event knowledge with its controller
EvaluationNode MakeEvaluationNode(const TreeNode& node);
// The live boards of the running game with the controller
EvaluationNode MakeLiveEvaluationNode(Controller& controller);
// The evaluation of the node (its boards are current: the search
// recalculates them when it plays a move)
float EvaluateNode(const TreeNode& node, bool outsideOwnTurn, bool beforeActions, bool refreshCache,
                   bool resignationTest);

}  // namespace AI
}  // namespace Zov
