#pragma once
// The resignation form of the position evaluation: a hopeless opponent is
// far behind in the long run, behind now, and weaker militarily by more than
// a margin both now and in the projection.
#include "engine/core/String.h"

namespace Zov::AI {

struct EvaluationParameters;
struct PositionState;

// Every seat's value from the state's final summaries, walking the seats in
// turn order from the round's start player (values indexed by seat)
void ValueSeats(const PositionState& state, const EvaluationParameters& params, float* values);

// The opponents whose standing counts (indexed by seat): the people when
// there are any, else every opponent
void CountingOpponents(const PositionState& state, bool* counting);

// Where the searching player stands against the weakest counting opponent
struct ResignationStanding {
    float myValue = 0;      // long run: the projected values
    float minOpponent = 0;
    float myNow = 0;        // now: the boards as they stand
    float minNow = 0;
    float strength = 0;     // strongest opponent's board strength less mine
    float strengthFuture = 0;  // the same in the projection
    float roundsLeftInGame = 0;
};

// The score (resign at 1 or more); 0 unless every gate passes. The debug
// line is set when the last gate passes.
float ResignationFromStanding(const ResignationStanding& standing, Vesk::String* debugLine);

// The resignation score once the evaluation's projection has run
float ResignationScore(PositionState& state, const EvaluationParameters& params);

}  // namespace Zov::AI
