#pragma once
// What a civil card (a wonder above all), one colony, or the chance to
// colonise is worth to a player, as a delta summary.
#include <vector>

#include "game/ai/eval/PlayerSummary.h"

namespace Zov {
class CardDefinition;
class MilitaryCardDefinition;
class PlayerImage;
}  // namespace Zov

namespace Zov::AI {

struct EvaluationNode;

using MilitaryCardList = std::vector<const MilitaryCardDefinition*>;

// The card's printed effects and its own effect for age a. completing: the
// card is gained now, so one-time effects count (and extraResources is
// stored). unseen and draws are the colonisation inputs of SUEZ.
void CardGains(const EvaluationNode& node, PlayerSummary& out, const PlayerImage& image, const CardDefinition* card,
               int a, const MilitaryCardList& unseen, int draws, bool completing, float extraResources);

// A territory's lasting and immediate effects, and one colony
void ColonyGains(PlayerSummary& out, const MilitaryCardDefinition* territory);

// The expected gain of one colony: the territories the searching player holds
// and the chance of drawing one of the unseen ones, averaged per colony
void ColonisationGains(const EvaluationNode& node, PlayerSummary& out, const PlayerImage& image,
                       const MilitaryCardList& unseen, int draws);

// Printed effects of a civil card (R, F, S, C, x, M, E, I, H - U and, with
// the tokens, D and Y), times k; the strength goes to strengthField
void AddPrintedEffects(PlayerSummary& out, const CardDefinition* card, float k,
                       int strengthField = SummaryField::OtherStrength, bool withTokens = true);

}  // namespace Zov::AI
