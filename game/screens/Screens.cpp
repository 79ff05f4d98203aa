/*
 * Connects the concrete screens to ScreenHost by storing a function that makes each scene, and
 * gives GameSession the tutorial's maker. The functions run later, when a scene is wanted, so
 * registering builds no screen. Registering again replaces the functions ScreenHost holds.
 */
#include "game/screens/Screens.h"

#include "game/achievements/AchievementsScreen.h"
#include "game/screens/challenges/ChallengesScene.h"
#include "game/screens/lobby/OnlineLobbyScene.h"
#include "game/screens/menu/MenuScene.h"
#include "game/screens/profile/ProfileScene.h"
#include "game/screens/settings/SettingsScene.h"
#include "game/screens/setup/MenuGameSetting.h"
#include "framework/app/game/Game.h"
#include "game/screens/ScreenHost.h"
#include "game/screens/tutorial/Tutorial.h"

namespace Zov {

void RegisterGameScreens()
{
    ScreenHost::SetSceneMaker(ScreenHost::kMainMenuScene, [] { return new MenuScene1(); });
    ScreenHost::SetSceneMaker(ScreenHost::kProfileScene, [] { return new ProfileScene(); });
    ScreenHost::SetSceneMaker(ScreenHost::kSettingsScene, [] { return new SettingsScene(); });
    ScreenHost::SetSceneMaker(ScreenHost::kSetupScene, [] { return new MenuGameSetting(); });
    ScreenHost::SetSceneMaker(ScreenHost::kOnlineLobbyScene, [] { return new MultiplayerLobbyV2(); });
    ScreenHost::SetSceneMaker(ScreenHost::kAchievementsScene, [] { return new AchievementsScene(); });
    // The default constructor opens the set last given to ChallengesScene::SetOpeningSet.
    ScreenHost::SetSceneMaker(ScreenHost::kChallengesScene, [] { return new ChallengesScene(); });
    // The menu's tutorial entry starts a chapter through the game object.
    ScreenHost::SetTutorialStarter([](int chapter) {
        // The host is looked up at the call and not at registration, so the game object may be
        // created after RegisterGameScreens has run.
        if (ScreenHost* host = ScreenHost::Get()) host->StartTutorialChapter(chapter);
    });
    // A tutorial game's table gets its controller.
    GameSession::SetTutorialMaker(&Tutorial::Make);
}

}  // namespace Zov
