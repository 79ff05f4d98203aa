/*
 * Keeps discard marks as highlights on the card faces themselves, so there is no separate list to
 * keep in step with the hand. The table first installs a lookup from player to hands; the menus
 * use it to find the hand, and the marks are then set, counted and cleared by place.
 */
#include "game/table/menus/DiscardMarks.h"

#include "game/rules/player/Player.h"
#include "game/session/session/GameSession.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/table/menus/ActionMenu.h"
#include "game/table/views/faces/MyCard.h"
#include "game/table/views/hands/HandManager.h"

namespace Zov {

namespace {

// A local static is built on first use, so it does not depend on the initialisation order of other
// files.
HandsLookup& Lookup()
{
    static HandsLookup lookup;
    return lookup;
}

// The kind is checked before the cast, so a place without a MyCard yields null. The hands must not
// be null; callers test that first.
MyCard* FaceAt(const HandManager* hands, int index)
{
    Duv::Card* card = hands->GetMilitaryCard(index);
    return card && card->IsKindOf(kMyCardTypeName) ? static_cast<MyCard*>(card) : nullptr;
}

}  // namespace

void SetDiscardHands(HandsLookup lookup) { Lookup() = std::move(lookup); }

// Calling an empty std::function throws, hence the test before the call.
HandManager* FindHandsOf(Player* player) { return Lookup() && player ? Lookup()(player) : nullptr; }

std::vector<int> MarkedDiscards(const HandManager* hands)
{
    std::vector<int> marked;
    if (!hands) return marked;
    for (int i = 0; i < hands->GetMilitaryCardCount(); ++i)
        if (MyCard* face = FaceAt(hands, i); face && face->IsHighlighted()) marked.push_back(i);
    return marked;
}

// The discard phase alone is not enough: the politics-and-actions state must be the current one
// and be waiting for this very player.
bool IsDiscarding(GameSession& session, const Player* player)
{
    GameSession::PoliticsAndActions* turn = session.FindPoliticsAndActions();
    return player && turn && session.GetCurrentState() == turn && session.IsDiscardPhase(true) &&
           turn->GetDecidingPlayer() == player;
}

// With a discard count of 3 and two cards marked the result is 1.
int DiscardMarksMissing(GameSession& session, const HandManager* hands)
{
    GameSession::PoliticsAndActions* turn = session.FindPoliticsAndActions();
    if (!turn || !session.IsDiscardPhase(true)) return -1;
    return turn->GetDiscardCount() - int(MarkedDiscards(hands).size());
}

bool IsMarkedForDiscard(const HandManager* hands, int index)
{
    if (!hands || index < 0 || index >= hands->GetMilitaryCardCount()) return false;
    MyCard* face = FaceAt(hands, index);
    return face && face->IsHighlighted();
}

bool ApplyDiscardMark(const ActionButton& button, HandManager* hands)
{
    const bool mark = button.command == "mark";
    if (!mark && button.command != "unmark") return false;
    // A known word returns true even if no face is found to mark.
    if (MyCard* face = button.GetMilitaryHandCard(hands)) face->SetHighlighted(mark);
    return true;
}

void ClearDiscardMarks(HandManager* hands)
{
    if (!hands) return;
    for (int i = 0; i < hands->GetMilitaryCardCount(); ++i)
        if (MyCard* face = FaceAt(hands, i)) face->SetHighlighted(false);
}

}  // namespace Zov
