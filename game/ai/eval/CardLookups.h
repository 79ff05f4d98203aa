#pragma once
// The board's look-ups of named cards that the evaluation and the search
// repeat on every node: the leader, the completed wonders and the hand,
// with the card compared by its key (the same answers as the board's own
// look-ups by identifier).
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardKeys.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"

namespace Zov::AI {

inline bool HasLeaderKey(const PlayerImage& image, CardKey key) { return KeyIs(image.leader, key); }

inline bool HasWonderKey(const PlayerImage& image, CardKey key)
{
    for (const CardDefinition* wonder : image.completedWonders) {
        if (KeyIs(wonder, key)) return true;
    }
    return false;
}

inline bool HasInHandKey(const PlayerImage& image, CardKey key)
{
    for (const CivilHandEntryRef& entry : image.civilHand) {
        if (KeyIs(entry->card, key)) return true;
    }
    return false;
}

// A card's identifier for an event; empty for no card.
inline Vesk::String IdOf(const CardDefinition* card) { return card ? card->GetId() : Vesk::String(""); }
inline Vesk::String IdOf(const MilitaryCardDefinition* card) { return card ? card->GetId() : Vesk::String(""); }

}  // namespace Zov::AI
