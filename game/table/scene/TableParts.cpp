/*
 * Softens the UI scale for parts of the table and keeps cards hidden while they lie in an
 * off-screen deck.
 */
#include "game/table/scene/TableParts.h"

#include "framework/app/game/Game.h"
#include "framework/ui/cards/Card.h"

namespace Zov {

// A UI scale of 0.7 gives 0.8 here and 0.9 for the slots; 1 stays 1 in both.
float GetDampedUiScale(float uiScale) { return 1.0f - (1.0f - uiScale) / 1.5f; }

float GetSlotsUiScale(float uiScale) { return 1.0f - (1.0f - uiScale) / 3.0f; }

float GetTableUiScale()
{
    Duv::Game* game = Duv::Game::Get();
    const float scale = game ? game->GetUIScale() : 1.0f;
    // A game object whose display scale was never set reads as unscaled.
    return scale > 0.0f ? scale : 1.0f;
}

InvisibleDeck::InvisibleDeck(int32_t facing) { SetCardsFacing(facing); }

void InvisibleDeck::AddCardHidden(Duv::Card* card)
{
    if (!card) return;
    card->SetVisible(false);
    AddCardOnTop(card, true);
}

void InvisibleDeck::AddCardAtBottomHidden(Duv::Card* card)
{
    if (!card) return;
    card->SetVisible(false);
    AddCardAtBottom(card, true);
}

Vesk::RefPtr<Duv::Card> InvisibleDeck::RemoveCardShown(Duv::Card* card)
{
    // The card is made visible before it leaves the deck, so the caller gets it ready to show.
    if (!card) return nullptr;
    card->SetVisible(true);
    return RemoveCard(card, true);
}

}  // namespace Zov
