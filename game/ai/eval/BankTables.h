#pragma once
// The token banks' tables read at a fractional bank count, as projections
// that count expected tokens need them: linear between the whole counts.
namespace Zov::AI {

// Food eaten per turn: 6 with an empty yellow bank down to 0 above 16 tokens
float FoodConsumptionAt(float yellowTokens);
// Food of one population increase: 100 with an empty bank down to 2
float PopulationCostAt(float yellowTokens);

}  // namespace Zov::AI
