#include "game/table/widgets/PlayerNames.h"

#include "game/rules/player/Player.h"

namespace Zov {

Vesk::String EscapedPlayerName(const Player& player)
{
    // The rules' name is the user's text escaped inside its colour's element.
    return player.GetName();
}

Vesk::TextPlayer AsTextPlayer(const Player* player)
{
    return player ? Vesk::TextPlayer(EscapedPlayerName(*player), player->GetGender()) : Vesk::TextPlayer();
}

}  // namespace Zov
