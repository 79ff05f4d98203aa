#pragma once
// A player's name as the table's mark-up shows it: in his colour, the name
// itself escaped, since it is the player's own text.
#include "engine/core/String.h"
#include "engine/core/StringManager.h"

namespace Zov {

class Player;

Vesk::String EscapedPlayerName(const Player& player);
// The player as a text names him: his escaped name and gender (none: no player).
Vesk::TextPlayer AsTextPlayer(const Player* player);

}  // namespace Zov
