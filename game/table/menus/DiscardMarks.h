#pragma once
// The military hand cards a person marks for discarding: a mark is the
// highlight of the card's face in the hand. The menus offer the marks, the
// table counts them for its confirm button and sends the marked places.
#include <functional>
#include <vector>

namespace Zov {

class ActionButton;
class GameSession;
class HandManager;
class Player;

// Where the menus find a player's hands on the table; the table installs it.
using HandsLookup = std::function<HandManager*(Player*)>;
void SetDiscardHands(HandsLookup lookup);
HandManager* FindHandsOf(Player* player);

// Marked places of the military hand, lowest first.
std::vector<int> MarkedDiscards(const HandManager* hands);
// How many cards the deciding player must still mark (0: the confirm may be
// given; -1 outside a discard).
int DiscardMarksMissing(GameSession& session, const HandManager* hands);
// A discard is under way for that player: the end of his turn or
// POLITICS_OF_STRENGTH's answer.
bool IsDiscarding(GameSession& session, const Player* player);
// The card at that place of the military hand is marked.
bool IsMarkedForDiscard(const HandManager* hands, int index);
// "mark" and "unmark": the card's mark set or cleared. False for any other word.
bool ApplyDiscardMark(const ActionButton& button, HandManager* hands);
// Every mark of the hand removed (the cards were discarded or the step ended).
void ClearDiscardMarks(HandManager* hands);

}  // namespace Zov
