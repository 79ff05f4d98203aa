#pragma once
// One number for a position of a computer player's search: how good it is
// for the searching player, already discounted by the opponents' prospects.
// Every seat's summary is built, the expected effects of what may happen
// before the searching player acts again are added, a projection towards the
// rest of the game is blended in, each seat is valued and a list of
// hand-tuned corrections is applied. In its resignation form it answers the
// resignation score instead (at least 1: the player should resign).
#include "game/ai/eval/EvaluationNode.h"

namespace Zov::AI {

// outsideOwnTurn: the decision is taken outside the searching player's own
// turn; beforeActions: the search does not cover the actions phase (politics,
// answers, special choices); refreshCache: root and baseline evaluations,
// which rewrite the controller's opponent cache; resignationTest: answer the
// resignation score. The caller recalculates the node's boards first.
float EvaluatePosition(const EvaluationNode& node, bool outsideOwnTurn, bool beforeActions, bool refreshCache,
                       bool resignationTest);

}  // namespace Zov::AI
