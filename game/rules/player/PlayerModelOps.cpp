/*
 * Gives the card moves one set of functions for changing and querying a player's image. Most pass
 * straight on to a method of the image; the others work out an answer from its fields, such as
 * whether a card is in play or how much culture the labs are worth. Nothing is stored here, and
 * the table's cards are not touched, so callers move those themselves.
 */
#include "game/rules/player/PlayerModelOps.h"

#include <algorithm>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"

namespace Zov {
namespace PlayerModel {

void UseCivilAction(PlayerImage& image) { image.UseCivilAction(); }
void UseMilitaryAction(PlayerImage& image) { image.UseMilitaryAction(); }
void RefundCivilAction(PlayerImage& image) { image.RefundCivilAction(); }
void RefundMilitaryAction(PlayerImage& image) { image.RefundMilitaryAction(); }
void AddCivilActions(PlayerImage& image, int n) { image.AddCivilActions(n); }
void AddMilitaryActions(PlayerImage& image, int n) { image.AddMilitaryActions(n); }

int GetUsedCivilActions(const PlayerImage& image)
{
    // While the substitute is active, the used actions follow from what it has left: 3 remaining
    // gives 5 - 3 = 2.
    return image.substituteActive ? 5 - image.substituteCivilActions : image.usedCivilActions;
}

void SetLeader(PlayerImage& image, const CardDefinition* card) { image.SetLeader(card); }

void ClearLeader(PlayerImage& image) { image.ClearLeader(); }

int DombrelLeavingCulture(const PlayerImage& image)
{
    int n = 0;
    for (int age = 0; age < kAgeCount; ++age) {
        const TechSlot& slot = image.Slot(Area::Lab, age);
        // Each lab in play counts its age. A count of 2 at age 1 and of 1 at age 3 gives 2 + 3 =
        // 5.
        if (slot.card && slot.inPlay) n += slot.GetCount(2) * slot.card->GetAge();
    }
    return n;
}

bool IsInPlay(const PlayerImage& image, const CardDefinition* card)
{
    if (!card) return false;
    if (card->IsGovernment()) return image.government == card;
    if (card->IsSpecialTech()) {
        const int type = card->GetSpecialTechType();
        return type >= 0 && type < kSpecialTechCount && image.specialTechs[type] == card;
    }
    const TechSlot* slot = image.FindTechSlot(card);
    // The slot found may hold another card or one not in play, so both are tested.
    return slot && slot->card == card && slot->inPlay;
}

void RemoveFromPlay(PlayerImage& image, const CardDefinition* card) { image.RemoveFromPlay(card); }

bool RemoveCivilHandEntry(PlayerImage& image, int index, const CardDefinition* card)
{
    const size_t before = image.civilHand.size();
    image.RemoveCivilHandEntry(index, card);
    // Success is read from the hand's size, so false means that no entry was removed.
    return image.civilHand.size() != before;
}

void InsertCivilHandEntry(PlayerImage& image, int index, const CardDefinition* card, bool takenThisTurn)
{
    image.AddCardToHand(card, takenThisTurn, index);
}

void InsertMilitaryHandEntry(PlayerImage& image, int index, const MilitaryCardDefinition* card)
{
    image.AddMilitaryCardToHand(card, index);
}

void MarkLeaderAge(PlayerImage& image, const CardDefinition* card, bool set) { image.MarkLeaderAge(card, set); }

void CompleteUnfinishedWonder(PlayerImage& image) { image.CompleteUnfinishedWonder(); }

void UncompleteLastWonder(PlayerImage& image) { image.UncompleteLastWonder(); }

void TakeLouvreToken(PlayerImage& image) { image.TakeLouvreToken(); }

void PutTokenOnLouvre(PlayerImage& image) { image.PutTokenOnLouvre(); }

void ReplaceCompletedWonder(PlayerImage& image, const CardDefinition* oldCard, const CardDefinition* newCard)
{
    image.ReplaceCompletedWonder(oldCard, newCard);
}

void ReturnTokensFromCards(PlayerImage& image, int n) { image.ReturnTokensFromCards(n); }

// The pact stays owned by the image's list; the result is null when no pact has this card.
Pact* FindPactOfCard(const PlayerImage& image, const MilitaryCardDefinition* card)
{
    for (const PactRef& p : image.pacts) {
        if (p->card == card) return p.Get();
    }
    return nullptr;
}

bool RemovePact(PlayerImage& image, const MilitaryCardDefinition* card) { return image.RemovePact(card); }

void RemoveQuestion(PlayerImage& image, UnresolvedAction* action) { image.RemoveQuestion(action); }

}  // namespace PlayerModel
}  // namespace Zov
