#pragma once
// Exact chances of drawing cards without replacement, shared by the
// opponents' special decisions and their evaluation.
namespace Zov::AI {

// The chance that drawing good + bad cards from goodAvailable good and
// badAvailable bad cards gives exactly that many of each: 1 for no draw, 0
// when either kind is short.
float DrawProbability(int good, int bad, int goodAvailable, int badAvailable);

// The chance of at least needed good cards among drawn cards taken from
// totalAvailable cards of which goodAvailable are good: 0 when fewer are drawn
// or available than needed, 1 when none are needed.
float AtLeastProbability(int drawn, int needed, int goodAvailable, int totalAvailable);

}  // namespace Zov::AI
