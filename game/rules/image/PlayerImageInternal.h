#pragma once
// Helpers shared by the player image's source files: identifier tests,
// the environment and the rules-version thresholds of the board model.
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardKeys.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/PlayerImageEnvironment.h"

namespace Zov {
namespace image_detail {

// Rules versions at which board-model rules changed; games recorded under an
// older version keep the older rule.
constexpr int kRulesEventPriorities = 221;        // event and population question order
constexpr int kRulesGainPopulationLate = 224;     // gain-population questions move up
constexpr int kRulesForbiddenCity = 260;          // FORBIDDEN_CITY lowers the required happiness
constexpr int kRulesHimejiPlain = 261;            // HIMEJI_CASTLE bonus no longer a flat 2
constexpr int kRulesAggressionCardPlain = 261;    // aggression cards no longer add 2
constexpr int kRulesMilitaryBoostOwnLimit = 262;  // boosted military actions kept apart
constexpr int kRulesTovarikKeepsState = 266;      // turn reset keeps TOVARIK's decision
constexpr int kRulesSerravinGap = 272;            // SERRAVIN's discount appears
constexpr int kRulesHeskuPlus = 279;              // HESKU_VORLU, BRESKO, ACROPOLIS and HORMAK rework
constexpr int kRulesLouvreAnyTime = 280;          // LOUVRE more than once a turn; HIMEJI bonus from its card
constexpr int kRulesBelvamorDefence = 286;        // BELVAMOR defends; SERRAVIN and COLOSSEUM rework; no air trial

inline PlayerImageEnvironment& Env() { return GetImageEnvironment(); }
inline int Rules() { return GetImageEnvironment().GetRulesVersion(); }

inline bool IdIs(const CardDefinition* card, const char* id) { return card && card->IdRef() == id; }
inline bool IdIs(const MilitaryCardDefinition* card, const char* id) { return card && card->IdRef() == id; }
// Named identifiers compare as integers.
inline bool IdIs(const CardDefinition* card, CardKey key) { return card && card->GetKey() == key; }
inline bool IdIs(const MilitaryCardDefinition* card, CardKey key) { return card && card->GetKey() == key; }
inline bool IdStartsWith(const Vesk::String& id, const char* prefix)
{
    const char* s = id.CStr();
    while (*prefix) {
        if (*s++ != *prefix++) return false;
    }
    return true;
}

inline const CardDefinition* SlotCard(const PlayerImage& image, int area, int age)
{
    return image.techSlots[SlotIndex(area, age)].card;
}

inline bool IsUrbanArea(int area) { return area >= Area::Lab && area <= Area::Arena; }
inline bool IsUnitArea(int area) { return area >= Area::Infantry && area <= Area::AirForce; }

}  // namespace image_detail
}  // namespace Zov
