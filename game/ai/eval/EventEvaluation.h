#pragma once
// Coming event (and territory) cards as expected deltas for every seat. Many
// events compare the players (the strongest, the weakest, the most cultured,
// the best coloniser), so the comparisons are prepared once per call as soft
// shares and each card's effect is read off them.
#include "game/ai/eval/EvaluationNode.h"
#include "game/ai/eval/PlayerSummary.h"

namespace Zov::AI {

struct PositionState;

// Per-seat comparison shares, 0 to 1
struct EventShares {
    float strongest[kMaxSeats] = {};
    float weakest[kMaxSeats] = {};
    float topTwo[kMaxSeats] = {};
    float bottomTwo[kMaxSeats] = {};
    float mostCulture[kMaxSeats] = {};
    float leastCulture[kMaxSeats] = {};
    float bestColoniser[kMaxSeats] = {};
};

// Parameters of one pass over an event map
struct EventPass {
    int age = 0;               // age b for the odds of unknown bonus cards
    float weight = 1.0f;       // c: the share of the deck evaluated
    float softness = 1.0f;     // d: how soft the comparisons are
    float cultureHorizon = 0;  // e: rounds of culture production counted
    bool convert = false;      // f: turn stocks into rates
    float oldCardFactor = 1;   // g: weight of cards older than the session's age
};

// Evaluates every card of the map into one delta per seat (results, indexed
// by seat, cleared first) and adds them to the state's totals
void EvaluateEvents(PositionState& state, const EventProbabilityMap& events, const EventPass& pass,
                    PlayerSummary* results);

// The comparison shares of step 3 to 5, for the state's totals
void ComputeEventShares(const PositionState& state, const EventPass& pass, EventShares& shares);

// One card's effect per seat, written into deltas (indexed by seat, cleared
// by the caller)
void EvaluateEvent(const PositionState& state, const MilitaryCardDefinition* card, const EventShares& shares,
                   PlayerSummary* deltas);

}  // namespace Zov::AI
