/*
 * Fills the flat vector from a board image and does the arithmetic that lets such vectors act as
 * deltas. Build overwrites the whole vector, after which expected changes are put on top with Add
 * or AddScaled. The field layout matters here: areas map to fields by arithmetic and the token
 * total walks runs of neighbouring fields, so the enum and this code must change together.
 */
#include "game/ai/eval/PlayerSummary.h"

#include <algorithm>

#include "game/ai/eval/CardLookups.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"

namespace Zov::AI {

using namespace SummaryField;

// The area fields lie in the order of the areas, four ages each, so area 2 gives 27 + 2 * 4 = 35,
// the first lab field.
int SummaryFieldOfArea(int area)
{
    if (area < Area::Farm || area > Area::Arena) return -1;
    return Farms + area * kAgeCount;
}

void PlayerSummary::Build(const PlayerImage& image)
{
    Clear();
    // The army formation only touches the image's scratch fields.
    PlayerImage& im = const_cast<PlayerImage&>(image);
    v[ResourceProduction] = (float)image.resourceRate;
    v[FoodProduction] = (float)image.foodRate;
    v[ScienceRate] = (float)image.scienceRate;
    float culture = (float)image.cultureRate;
    // Each missing food costs 4 culture: a rate of 5 with a shortage of 2 is stored as -3.
    if (image.foodShortage > 0) culture -= 4.0f * (float)image.foodShortage;
    v[CultureRate] = culture;
    const int units = image.ComputeUnitStrength(UnitSelection::All);
    const int tactic = im.GetTacticStrength(UnitSelection::All, false);
    v[UnitStrength] = (float)units;
    v[TacticStrength] = (float)tactic;
    // The remainder, so that TotalStrength gives back image.strength however it splits into units
    // and tactic.
    v[OtherStrength] = (float)(image.strength - units - tactic);
    v[ColonisationModifier] = (float)image.colonizationBonus;
    v[Happiness] = (float)image.happiness;
    v[YellowBank] = (float)image.yellowBank;
    v[BlueBank] = (float)image.blueBank;
    v[CivilActions] = (float)image.GetCivilActionsTotal();
    // The boost is left out here; EvaluatePosition enters it as military action demand instead.
    v[MilitaryActions] = (float)(image.GetMilitaryActionsTotal() - image.militaryBoost);
    v[FreeWorkers] = (float)image.freeWorkers;
    v[CulturePoints] = (float)image.culture;
    v[StoredResources] = (float)image.resources;
    v[StoredFood] = (float)image.food;
    v[SciencePoints] = (float)image.science;
    for (int age = 0; age < kAgeCount; ++age) {
        int land = 0;
        for (int area = Area::Infantry; area <= Area::Artillery; ++area) land += image.Slot(area, age).GetCount(2);
        v[LandUnits + age] = (float)land;
        for (int area = Area::Farm; area <= Area::Arena; ++area) {
            v[SummaryFieldOfArea(area) + age] = (float)image.Slot(area, age).GetCount(2);
        }
    }
    v[AirForces] = (float)image.Slot(Area::AirForce, 3).GetCount(2);
    v[Colonies] = (float)image.colonies.size();
    v[RomanRoads] = HasWonderKey(image, CardKey::ROMAN_ROADS) ? 1.0f : 0.0f;
}

void PlayerSummary::Add(const PlayerSummary& other)
{
    for (int i = 0; i < Count; ++i) v[i] += other.v[i];
    v[LeaderLost] = std::min(v[LeaderLost], 1.0f);
}

void PlayerSummary::Scale(float k)
{
    for (int i = 0; i < Count; ++i) {
        if (i != LeaderLost) v[i] *= k;
    }
}

void PlayerSummary::AddScaled(const PlayerSummary& other, float k)
{
    for (int i = 0; i < Count; ++i) v[i] += i == LeaderLost ? other.v[i] : other.v[i] * k;
    v[LeaderLost] = std::min(v[LeaderLost], 1.0f);
}

bool PlayerSummary::Equals(const PlayerSummary& other) const
{
    for (int i = 0; i < Count; ++i) {
        // An exact comparison, because the opponent cache may only be reused for an identical
        // Build result.
        if (v[i] != other.v[i]) return false;
    }
    return true;
}

float PlayerSummary::GetYellowTokenTotal() const
{
    float total = v[YellowBank] + v[FreeWorkers] + v[AirForces];
    for (int i = 0; i < kAgeCount; ++i) total += v[LandUnits + i] + v[Farms + i] + v[Mines + i];
    // One run over five building kinds of four ages each, fields 35 to 54; air forces at 55 were
    // added above.
    for (int i = Labs; i < Arenas + kAgeCount; ++i) total += v[i];
    return total;
}

void ShiftRomanRoadsYield(PlayerSummary* summaries, int count, int age)
{
    // The shift works in place, so each age may be applied only once. After 2 and then 3, a flag
    // of 1 has cost 1 production, left science unchanged and added 2 culture.
    if (age != 2 && age != 3) return;
    for (int i = 0; i < count; ++i) {
        PlayerSummary& s = summaries[i];
        const float r = s[RomanRoads];
        if (r <= 0.0f) continue;
        if (age == 2) {
            s[ResourceProduction] -= r;
            s[ScienceRate] += r;
        } else {
            s[ScienceRate] -= r;
            s[CultureRate] += 2.0f * r;
        }
    }
}

}  // namespace Zov::AI
