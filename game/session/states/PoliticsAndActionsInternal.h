#pragma once
// Checks shared by the handlers of the politics and actions state: every
// index an event carries comes from a client and is checked against what
// exists before anything is applied. A bad one is counted as a soft
// assertion and the event changes nothing.
#include <vector>

#include "engine/core/String.h"
#include "game/session/session/GameSession.h"

namespace Zov {

class CardDefinition;
class CardInstance;
class MilitaryCardDefinition;
class Player;

namespace politics_detail {

// Counts the refusal; answers true (the event is taken, as nothing).
bool Refuse(GameSession& session, const char* text);

// The military card at the position of the player's hand when it is the
// named one (an empty name takes any), else null.
const MilitaryCardDefinition* MilitaryCardAt(const Player* player, int position, const Vesk::String& id);
// The table's card of that hand position, or null.
CardInstance* MilitaryHandInstance(GameSession& session, const Player* player, int position);

// Positions of the player's military hand: each inside the hand, none twice.
// Answers them in ascending order, or false when one is bad.
bool CheckMilitaryPositions(const Player* player, const std::vector<int32_t>& positions, std::vector<int>& sorted);

// A unit in play on the player's board with at least one unit on it, by
// identifier; null when there is none.
const CardDefinition* UnitInPlay(const Player* player, const Vesk::String& id);
// The unit an event sacrifices: an empty identifier names none (true, null);
// false when a named unit is not in play.
bool FindSacrificedUnit(const Player* player, const Vesk::String& id, const CardDefinition*& unit);

// A seated player other than the given one, by id.
Player* OtherSeatedPlayer(GameSession& session, const Player* self, int32_t id);

}  // namespace politics_detail
}  // namespace Zov
