#pragma once
// The game's online lobby: the framework's lobby on the game object's lobby
// model and screen services; leaving it returns to the main menu.
#include "framework/lobby/MultiplayerLobby.h"

namespace Zov {

class MultiplayerLobbyV2 : public Duv::MultiplayerLobbyV2 {
public:
    MultiplayerLobbyV2();
    void GoBack() override;
};

}  // namespace Zov
