#pragma once
// The resignation form of the position evaluation: a hopeless opponent is
// far behind in the long run, behind now, and weaker militarily by more than
// a margin both now and in the projection.
namespace Zov::AI {

struct EvaluationParameters;
struct PositionState;

// Every seat's value from the state's final summaries, walking the seats in
// turn order from the round's start player (values indexed by seat)
void ValueSeats(const PositionState& state, const EvaluationParameters& params, float* values);

// The resignation score (the player resigns at 1 or more) once the
// evaluation's projection has run
float ResignationScore(PositionState& state, const EvaluationParameters& params);

}  // namespace Zov::AI
