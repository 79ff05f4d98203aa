#pragma once
// Card identifiers as small integers, for code that compares a card against
// named identifiers again and again (the computer players' evaluation): one
// key per identifier of CardIds.h, found once when a card is read and then
// compared as an integer. A card whose identifier names none of them has
// CardKey::None.
#include <cstdint>

#include "game/rules/cards/CardIds.h"

namespace Zov {

class CardDefinition;
class MilitaryCardDefinition;

enum class CardKey : int16_t {
    None = -1,
#define ZOV_CARD_KEY(name) name,
    ZOV_CIVIL_CARD_IDS(ZOV_CARD_KEY) ZOV_MILITARY_CARD_IDS(ZOV_CARD_KEY)
#undef ZOV_CARD_KEY
};

// The key of the card's identifier (None for no card), read once with the card.
CardKey KeyOf(const CardDefinition* card);
CardKey KeyOf(const MilitaryCardDefinition* card);
// The key of an identifier's text.
CardKey KeyOfId(const char* id);

// Whether the card is the one of that key (never for no card).
inline bool KeyIs(const CardDefinition* card, CardKey key) { return KeyOf(card) == key; }
inline bool KeyIs(const MilitaryCardDefinition* card, CardKey key) { return KeyOf(card) == key; }

}  // namespace Zov
