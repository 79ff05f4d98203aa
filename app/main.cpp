// Process entry: hands the arguments to the platform main.
#include <cstdio>
#include <cstring>

#include "engine/app/app/ApplicationMain.h"
#include "engine/app/app/EngineServices.h"
#include "engine/app/app/NetworkServices.h"
#include "engine/app/render/Renderer.h"
#include "engine/app/render/Texture.h"
#include "engine/app/resources/MediaServices.h"
#include "framework/ui/cards/FaceCache.h"
#include "game/ai/session/SessionOpponents.h"
#include "game/app/Game.h"
#include "platform/s3eDevice.h"

// The platform main calls the application main by name; taking its address
// here pulls it in from the engine library.
[[gnu::used]] static int (*const g_applicationMain)() = &ApplicationMain;

namespace {
Vesk::BaseGame* MakeGame() { return new Zov::Game; }
constexpr char kUsage[] =
    "Usage: civcards [options]\n"
    "Settings are read from app.icf (else game.icf) in the working folder; options given here\n"
    "override every file.\n"
    "  --Name=value            a setting of group [commandline]\n"
    "  --Group:Name=value      a setting of that group, e.g. --s3e:WinWidth=1280 --s3e:WinHeight=720\n"
    "  --QuitAfterFrames=N     ends the program after N frames (automatic runs)\n"
    "  --s3e:DisableSurface=1  runs without a window\n"
    "  --s3e:DisableSound=1    runs without sound\n"
    "  --help                  shows this text and exits\n";
}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    Vesk::UseEngineRenderer();
    // Pictures of a new scene are decoded on worker threads behind the loading overlay.
    Vesk::Texture::AllowBackgroundDecoding(true);
    // Card fronts are drawn once into a page and shown from there while they do not change.
    Duv::FaceCache::Use(true);
    Vesk::EngineServiceFactories& factories = Vesk::GetEngineServiceFactories();
    Vesk::InstallMediaServices(factories);
    Vesk::InstallNetworkServices(factories);
    factories.game = &MakeGame;
    // Every game started from here plays its computer seats with the real opponents.
    Zov::AI::UseSessionOpponents();
    return s3eMain(argc, argv);
}
