#include "game/screens/Screens.h"

#include "game/screens/menu/MenuScene.h"
#include "game/table/app/Game.h"

namespace Zov {

void RegisterGameScreens()
{
    Game::SetSceneMaker(Game::kMainMenuScene, [] { return new MenuScene1(); });
}

}  // namespace Zov
