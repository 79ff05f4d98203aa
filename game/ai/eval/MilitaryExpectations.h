#pragma once
// Aggressions and wars priced in before they happen: the defence a military
// hand can add, the chance that an aggression succeeds, the effect of one
// aggression or war card on both sides, and the expectation loops of the
// position evaluation.
#include <vector>

#include "game/ai/eval/EvaluationNode.h"
#include "game/ai/eval/PlayerSummary.h"

namespace Zov::AI {

struct PositionState;

// The defence that the board's military hand (plus extra unknown cards) can
// add: bonus cards by their age, any other usable card 1
int DefencePotential(const PlayerImage& image, int extraCards);

// Military cards of an age that the searching player cannot see
int UnknownMilitaryCards(const EvaluationNode& node, int age);

// For age i: the unknown cards and the bonus cards among the searching
// player's unseen cards; for i above 1 the same for age i - 1
struct DefenceOdds {
    int unknown = 0;
    int bonus = 0;
    int unknownBelow = 0;
    int bonusBelow = 0;
};
DefenceOdds DefenceCardOdds(const EvaluationNode& node, int age);

// The chance (0 to 1) that an aggression of that strength beats that defence
// once the defender has played what its military hand may hold
float AggressionSuccessChance(const EvaluationNode& node, int attack, int defence, const PlayerImage& attacker,
                              const PlayerImage& defender, int extraCards);

// Adds the card's effect on both sides, scaled by the weight (nothing for a
// weight of 0 or less)
void EvaluateAggression(const PlayerImage& attacker, const PlayerImage& victim, const MilitaryCardDefinition* card,
                        PlayerSummary& attackerDeltas, PlayerSummary& victimDeltas, float weight);

// Adds a war's effect on both sides, scaled by the weight; side A's and side
// B's strengths decide the result
void EvaluateWar(const MilitaryCardDefinition* card, int strengthA, int strengthB, PlayerSummary& deltasA,
                 PlayerSummary& deltasB, const PlayerImage& modelA, const PlayerImage& modelB, bool aIsAttacker,
                 float weight);

// The searching player's own options found by the loops
struct PoliticalOptions {
    PlayerSummary deltas[kMaxSeats];  // of its own aggressions and war declarations, per seat
    float count = 0.0f;               // weighted number of such options
    bool losingWarDeclared = false;   // a war it declared that the defender is expected to hold
};

// Runs the five expectation loops into the state's totals and the options
void AddMilitaryExpectations(PositionState& state, PoliticalOptions& options);

}  // namespace Zov::AI
