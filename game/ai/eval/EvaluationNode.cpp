#include "game/ai/eval/EvaluationNode.h"

#include <cstring>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"

namespace Zov::AI {

namespace {

template <class Card>
bool LessById(const Card* a, const Card* b)
{
    if (a == b) return false;
    if (!a || !b) return a == nullptr;
    const int c = std::strcmp(a->IdRef().CStr(), b->IdRef().CStr());
    if (c != 0) return c < 0;
    return std::less<const Card*>()(a, b);
}

}  // namespace

bool CardIdLess::operator()(const CardDefinition* a, const CardDefinition* b) const { return LessById(a, b); }

bool CardIdLess::operator()(const MilitaryCardDefinition* a, const MilitaryCardDefinition* b) const
{
    return LessById(a, b);
}

float EvaluationNode::InterpolateByLevel(float low, float high) const
{
    if (level <= 0) return low;
    if (level == 1) return low + (high - low) * 0.2f;
    return high;
}

int EvaluationNode::SeatOfPlayer(const Player* player) const
{
    if (!player) return -1;
    for (int seat = 0; seat < kMaxSeats; ++seat) {
        if (images[seat] && images[seat]->player == player) return seat;
    }
    return -1;
}

}  // namespace Zov::AI
