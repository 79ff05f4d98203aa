// Whether a war over technology lets its winner take a technology.
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/image/PlayerImage.h"

namespace Zov {

bool PlayerImage::CanTakeTechnology(int amount, const PlayerImage& winner, const PlayerImage& loser)
{
    for (const CardDefinition* card : loser.specialTechs) {
        if (!card || winner.HasTechnology(card)) continue;
        if (card->GetScienceCost() <= amount) return true;
    }
    return false;
}

}  // namespace Zov
