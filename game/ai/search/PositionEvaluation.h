#pragma once
// The calls through which the search scores positions and weighs
// aggressions. A small fixed evaluation stands behind them until the full
// one is in place.
namespace Zov {

class PlayerImage;

namespace AI {

class Controller;
class TreeNode;

// How good the node's position is for the searching player (only differences
// between nodes matter); in the resignation test the resignation score
float EvaluatePosition(TreeNode& node, bool outsideOwnTurn, bool beforeActions, bool refreshCache,
                       bool resignationTest);
// The chance 0 to 1 that an aggression of that strength against that defence succeeds
float AggressionSuccessChance(Controller& controller, int attack, int defence, const PlayerImage& attacker,
                              const PlayerImage& defender, int extraCards);
// The defence the image's military hand can add
int DefencePotential(const PlayerImage& image, int extraCards);

}  // namespace AI
}  // namespace Zov
