/*
 * Scales weights by the search level and finds which seat a player holds on the node's boards.
 */
#include "game/ai/eval/EvaluationNode.h"

#include <cstring>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"

namespace Zov::AI {

float EvaluationNode::InterpolateByLevel(float low, float high) const
{
    if (level <= 0) return low;
    // With low 10 and high 20, level 1 gives 12.
    if (level == 1) return low + (high - low) * 0.2f;
    return high;
}

int EvaluationNode::SeatOfPlayer(const Player* player) const
{
    if (!player) return -1;
    for (int seat = 0; seat < kMaxSeats; ++seat) {
        // Players are matched by address, and unused seats are passed over.
        if (images[seat] && images[seat]->player == player) return seat;
    }
    return -1;
}

}  // namespace Zov::AI
