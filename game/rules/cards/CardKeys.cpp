#include "game/rules/cards/CardKeys.h"

#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"

namespace Zov {

namespace {

const std::unordered_map<std::string_view, CardKey>& KeysByText()
{
    static const std::unordered_map<std::string_view, CardKey> keys = [] {
        std::unordered_map<std::string_view, CardKey> map;
        int16_t next = 0;
#define ZOV_CARD_KEY_TEXT(name) map.emplace(#name, CardKey(next++));
        ZOV_CIVIL_CARD_IDS(ZOV_CARD_KEY_TEXT) ZOV_MILITARY_CARD_IDS(ZOV_CARD_KEY_TEXT)
#undef ZOV_CARD_KEY_TEXT
        return map;
    }();
    return keys;
}

// The keys of one ordering's places, filled as its cards are met. Orderings
// are never reused in a run, so a place keeps its identifier; the latest
// ordering is kept at hand, as one card list is looked up at a time.
struct RankedKeys {
    uint32_t ordering = 0;
    std::vector<CardKey>* latest = nullptr;
    std::unordered_map<uint32_t, std::vector<CardKey>> byOrdering;
};

template <class Card>
CardKey RankedKeyOf(const Card* card)
{
    if (!card) return CardKey::None;
    const uint32_t ordering = card->GetIdOrdering();
    if (ordering == 0) return KeyOfId(card->IdRef().CStr());
    thread_local RankedKeys ranked;
    if (ranked.ordering != ordering || !ranked.latest) {
        ranked.latest = &ranked.byOrdering[ordering];
        ranked.ordering = ordering;
    }
    std::vector<CardKey>& keys = *ranked.latest;
    const uint32_t rank = card->GetIdRank();
    // Places not met yet hold a mark that no key uses.
    constexpr CardKey kUnknown = CardKey(-2);
    if (rank >= keys.size()) keys.resize(size_t(rank) + 1, kUnknown);
    if (keys[rank] == kUnknown) keys[rank] = KeyOfId(card->IdRef().CStr());
    return keys[rank];
}

}  // namespace

CardKey KeyOfId(const char* id)
{
    if (!id) return CardKey::None;
    const auto& keys = KeysByText();
    const auto it = keys.find(std::string_view(id));
    return it == keys.end() ? CardKey::None : it->second;
}

CardKey KeyOf(const CardDefinition* card) { return RankedKeyOf(card); }

CardKey KeyOf(const MilitaryCardDefinition* card) { return RankedKeyOf(card); }

}  // namespace Zov
