#pragma once
// Fills the application's service slots with the engine's sound manager,
// resource manager (with its font resources, and as the text module's view
// of the cache), emitter registry, debug interface and music player.
// The program calls it once before it creates the application object.
namespace Vesk {

struct EngineServiceFactories;

void InstallMediaServices(EngineServiceFactories& factories);

}  // namespace Vesk
