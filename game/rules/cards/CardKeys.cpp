/*
 * Finds keys from text through a map built on the first lookup, while KeyOf reads the key stored
 * in the definition.
 */
#include "game/rules/cards/CardKeys.h"

#include <string_view>
#include <unordered_map>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"

namespace Zov {

namespace {

const std::unordered_map<std::string_view, CardKey>& KeysByText()
{
    static const std::unordered_map<std::string_view, CardKey> keys = [] {
        std::unordered_map<std::string_view, CardKey> map;
        int16_t next = 0;
// The views point at string literals, which outlive the map.
#define ZOV_CARD_KEY_TEXT(name) map.emplace(#name, CardKey(next++));
        // Must expand in the enum's order, because the counter reproduces the enumerators' values
        // from 0.
        ZOV_CIVIL_CARD_IDS(ZOV_CARD_KEY_TEXT) ZOV_MILITARY_CARD_IDS(ZOV_CARD_KEY_TEXT)
#undef ZOV_CARD_KEY_TEXT
        return map;
    }();
    return keys;
}

}  // namespace

CardKey KeyOfId(const char* id)
{
    if (!id) return CardKey::None;
    const auto& keys = KeysByText();
    // Matches the whole text, case included: "LOUVRE" is found, "Louvre" gives None.
    const auto it = keys.find(std::string_view(id));
    return it == keys.end() ? CardKey::None : it->second;
}

CardKey KeyOf(const CardDefinition* card) { return card ? card->GetKey() : CardKey::None; }

CardKey KeyOf(const MilitaryCardDefinition* card) { return card ? card->GetKey() : CardKey::None; }

}  // namespace Zov
