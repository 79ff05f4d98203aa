#pragma once
// The board-model mutations that carrying out and taking back change items
// needs, on a player image alone. The player object pairs each with the
// matching move on the table.
#include "game/rules/image/PlayerImage.h"

namespace Zov {
namespace PlayerModel {

// Actions
void UseCivilAction(PlayerImage& image);
void UseMilitaryAction(PlayerImage& image);
void RefundCivilAction(PlayerImage& image);
void RefundMilitaryAction(PlayerImage& image);
// n > 0 adds actions; n < 0 removes them one at a time, the spent ones first
void AddCivilActions(PlayerImage& image, int n);
void AddMilitaryActions(PlayerImage& image, int n);
// Civil actions spent this turn (the substitute counter's while it is active)
int GetUsedCivilActions(const PlayerImage& image);

// Cards
void SetLeader(PlayerImage& image, const CardDefinition* card);
void ClearLeader(PlayerImage& image);
// The culture TEVRO_DOMBREL leaves behind: each lab worker counts its lab's age
int DombrelLeavingCulture(const PlayerImage& image);
// The card is the government, a special technology or a technology in play
bool IsInPlay(const PlayerImage& image, const CardDefinition* card);
// Takes a government, special technology or technology out of play
void RemoveFromPlay(PlayerImage& image, const CardDefinition* card);
// Removes civilHand[index] when it holds the card
bool RemoveCivilHandEntry(PlayerImage& image, int index, const CardDefinition* card);
// Inserts an entry at index (the end when index is out of range)
void InsertCivilHandEntry(PlayerImage& image, int index, const CardDefinition* card, bool takenThisTurn);
void InsertMilitaryHandEntry(PlayerImage& image, int index, const MilitaryCardDefinition* card);
// Sets or clears the leader-age bit of the card
void MarkLeaderAge(PlayerImage& image, const CardDefinition* card, bool set);

// Wonders
void CompleteUnfinishedWonder(PlayerImage& image);
void UncompleteLastWonder(PlayerImage& image);
void TakeLouvreToken(PlayerImage& image);
void PutTokenOnLouvre(PlayerImage& image);
// The first completed wonder old becomes new; the adorned wonder follows
void ReplaceCompletedWonder(PlayerImage& image, const CardDefinition* oldCard, const CardDefinition* newCard);

// Blue tokens taken back from the production cards into the bank (farm of
// each age, lab of the next age, mine of that age, from age A up)
void ReturnTokensFromCards(PlayerImage& image, int n);

// Pacts and questions
Pact* FindPactOfCard(const PlayerImage& image, const MilitaryCardDefinition* card);
// False when no pact has the card; OPEN_BORDERS_AGREEMENT costs a military action
bool RemovePact(PlayerImage& image, const MilitaryCardDefinition* card);
void RemoveQuestion(PlayerImage& image, UnresolvedAction* action);

}  // namespace PlayerModel
}  // namespace Zov
