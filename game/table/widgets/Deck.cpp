/*
 * Each layout greys the deck's cards, then turns the top one white; an empty deck is left alone.
 */
#include "game/table/widgets/Deck.h"

namespace Zov {

void Deck::Layout()
{
    Duv::CardDeck::Layout();
    const auto& cards = GetCards();
    if (cards.empty()) return;
    for (const auto& card : cards) card->SetColor(0xC0, 0xC0, 0xC0, 0xFF);
    GetTopCard()->SetColor(0xFF, 0xFF, 0xFF, 0xFF);
}

}  // namespace Zov
