// Process entry: hands the arguments to the platform main.
#include "engine/app/app/ApplicationMain.h"
#include "engine/app/app/EngineServices.h"
#include "engine/app/render/Renderer.h"
#include "engine/app/resources/MediaServices.h"
#include "engine/net/NetworkServices.h"
#include "game/ai/session/SessionOpponents.h"
#include "game/table/app/Game.h"
#include "platform/s3eDevice.h"

// The platform main calls the application main by name; taking its address
// here pulls it in from the engine library.
[[gnu::used]] static int (*const g_applicationMain)() = &ApplicationMain;

namespace {
Vesk::BaseGame* MakeGame() { return new Zov::Game; }
}  // namespace

int main(int argc, char** argv)
{
    Vesk::UseEngineRenderer();
    Vesk::EngineServiceFactories& factories = Vesk::GetEngineServiceFactories();
    Vesk::InstallMediaServices(factories);
    Vesk::InstallNetworkServices(factories);
    factories.game = &MakeGame;
    // Every game started from here plays its computer seats with the real opponents.
    Zov::AI::UseSessionOpponents();
    return s3eMain(argc, argv);
}
