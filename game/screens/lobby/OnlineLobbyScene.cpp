#include "game/screens/lobby/OnlineLobbyScene.h"

#include "game/app/Game.h"

namespace Zov {

MultiplayerLobbyV2::MultiplayerLobbyV2()
    : Duv::MultiplayerLobbyV2(nullptr, Game::Get() ? Game::Get()->GetLobbyScreenServices() : nullptr)
{
}

void MultiplayerLobbyV2::GoBack()
{
    if (Game* game = Game::Get()) game->RequestMainMenu();
}

}  // namespace Zov
