#pragma once
// The result of a war: the spoils number of a war card for the two final
// strengths. Positive: the attacker won by that much; negative: the defender.
namespace Zov {

class MilitaryCardDefinition;

int GetWarSpoilsFor(const MilitaryCardDefinition* warCard, int attackerStrength, int defenderStrength);

}  // namespace Zov
