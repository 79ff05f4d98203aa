#pragma once
// A face-down deck of the table (a civil or military deck of an age): the
// framework's deck, whose cards lie grey under the lit top card.
#include "framework/ui/cards/CardDeck.h"

namespace Zov {

class Deck : public Duv::CardDeck {
public:
    using Duv::CardDeck::CardDeck;
    void Layout() override;
};

}  // namespace Zov
