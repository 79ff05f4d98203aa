#pragma once
// The small parts the table scene is made of that are not views of the
// board: the off-screen decks, the damped scales of the table, and the
// placeholder parts that stand where the board views go until a view
// factory supplies them.
#include "framework/ui/cards/CardDeck.h"
#include "framework/ui/core/Area.h"

namespace Zov {

// The table's scale for most parts: a small screen shrinks them less than
// the UI scale asks.
float GetDampedUiScale(float uiScale);
// The action slots shrink even less.
float GetSlotsUiScale(float uiScale);
// The UI scale of the running game object (1 without one).
float GetTableUiScale();

// A deck off screen from which cards fly onto the table and into which
// they vanish: its cards are hidden while they lie in it.
class InvisibleDeck : public Duv::CardDeck {
public:
    explicit InvisibleDeck(int32_t facing);
    virtual void AddCardHidden(Duv::Card* card);
    virtual void AddCardAtBottomHidden(Duv::Card* card);
    virtual Vesk::RefPtr<Duv::Card> RemoveCardShown(Duv::Card* card);
};

}  // namespace Zov
