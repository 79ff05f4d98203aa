#include "game/screens/Screens.h"

#include "game/screens/lobby/OnlineLobbyScene.h"
#include "game/screens/menu/MenuScene.h"
#include "game/screens/profile/ProfileScene.h"
#include "game/screens/settings/SettingsScene.h"
#include "game/screens/setup/MenuGameSetting.h"
#include "game/app/Game.h"

namespace Zov {

void RegisterGameScreens()
{
    Game::SetSceneMaker(Game::kMainMenuScene, [] { return new MenuScene1(); });
    Game::SetSceneMaker(Game::kProfileScene, [] { return new ProfileScene(); });
    Game::SetSceneMaker(Game::kSettingsScene, [] { return new SettingsScene(); });
    Game::SetSceneMaker(Game::kSetupScene, [] { return new MenuGameSetting(); });
    Game::SetSceneMaker(Game::kOnlineLobbyScene, [] { return new MultiplayerLobbyV2(); });
}

}  // namespace Zov
