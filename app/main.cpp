// Process entry: hands the arguments to the platform main.
#include "app/StartGame.h"
#include "engine/app/app/ApplicationMain.h"
#include "engine/app/app/EngineServices.h"
#include "engine/app/render/Renderer.h"
#include "engine/app/resources/MediaServices.h"
#include "platform/s3eDevice.h"

// The platform main calls the application main by name; taking its address
// here pulls it in from the engine library.
[[gnu::used]] static int (*const g_applicationMain)() = &ApplicationMain;

namespace {
Vesk::BaseGame* MakeGame() { return new civapp::StartGame; }
}  // namespace

int main(int argc, char** argv)
{
    Vesk::UseEngineRenderer();
    Vesk::EngineServiceFactories& factories = Vesk::GetEngineServiceFactories();
    Vesk::InstallMediaServices(factories);
    factories.game = &MakeGame;
    return s3eMain(argc, argv);
}
