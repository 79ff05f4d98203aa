#pragma once
// What one player can still gain over a number of rounds: the cards it can
// expect to hold or take, its leaders, population growth, technologies,
// buildings, units and wonders within what its workers, resources and
// actions allow, the best tactic it can hold, and the pacts that lapse.
#include <map>

#include "game/ai/eval/EvaluationNode.h"
#include "game/ai/eval/PlayerSummary.h"

namespace Zov::AI {

// Card to the chance that the player gets it within the horizon
using AvailabilityMap = std::map<const CardDefinition*, float, CardIdLess>;

// summary: the player's summary as the caller sees it (working fields 18 to
// 22 carry a projection of the current age into a later one); rounds: the
// horizon; age: the age whose cards are in play (4 after age III's deck);
// laterAge: the projection covers an age after the current one;
// skipFirstCorruption: the first round's corruption is already paid;
// militaryOnly: only cards that matter militarily.
PlayerSummary EstimatePotentialGains(const EvaluationNode& node, PlayerSummary summary, PlayerImage& image,
                                     const CardRowImage* cardRow, float rounds, int age, bool laterAge,
                                     bool skipFirstCorruption, bool militaryOnly);

// A weight of 0 or less adds nothing; a card already present adds to its
// weight, capped at 1 except for action cards (several copies can be taken)
void AddAvailability(AvailabilityMap& map, const CardDefinition* card, float weight);

// The worth of a leader or a wonder that the player could take
float LeaderRowValue(const EvaluationNode& node, const CardDefinition* card, const PlayerImage& image);
float WonderRowValue(const EvaluationNode& node, const CardDefinition* card, const PlayerImage& image, float rounds,
                     bool laterAge);

// A technology that the projection leaves out
bool IsUnwantedTechnology(bool laterAge, const PlayerImage& image, const CardDefinition* card);
// The filter of militaryOnly, and the filter of the final round
bool IsMilitaryRelevant(const CardDefinition* card);
bool CountsInFinalRound(const CardDefinition* card);

// high when value > high, 0 when value < 0, else value
float ClampToRange(float value, float high);

// Expected population increases within the rounds
float ProjectFoodGrowth(const PlayerSummary& summary, const PlayerImage& image, float food, float rounds,
                        float costDiscount, float growthCards, int age);

// Actions that building that many wonder stages takes
int ActionsForStages(const PlayerImage& image, int stages);

// The printed effects of card minus those of other (none: nothing subtracted)
PlayerSummary EffectDifference(const CardDefinition* card, const CardDefinition* other, float labLibraryDiscount);

// 1 when a technology of the kind at that age or later is developed, else the
// chance of getting one from the availability map (at most 1)
float ChanceOfKind(const PlayerImage& image, const AvailabilityMap& availability, int kind, int age);

// The strength the tactic would give the player with its projected units
float TacticValue(const PlayerImage& image, const MilitaryCardDefinition* tactic, bool improved,
                  const PlayerSummary& summary, const AvailabilityMap& availability, bool militaryOnly);

}  // namespace Zov::AI
