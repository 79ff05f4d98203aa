#include "game/screens/lobby/OnlineLobbyScene.h"

#include "framework/app/game/Game.h"
#include "framework/lobby/LinkScreenServices.h"
#include "game/screens/ScreenHost.h"

namespace Zov {

MultiplayerLobbyV2::MultiplayerLobbyV2()
    : Duv::MultiplayerLobbyV2(nullptr, ScreenHost::Get() ? ScreenHost::Get()->GetLobbyScreenServices() : nullptr)
{
}

void MultiplayerLobbyV2::GoBack()
{
    if (ScreenHost* host = ScreenHost::Get()) host->RequestMainMenu();
}

}  // namespace Zov
