/*
 * Fills the factory slots with functions that build each service when called, so no service exists
 * yet when the installer returns. Sound, resources and emitters also publish the new instance in a
 * global before handing it back.
 */
#include "engine/app/resources/MediaServices.h"

#include "engine/app/anim/TimelineCameraAnimator.h"
#include "engine/app/app/EngineServices.h"
#include "engine/app/debug/DebugInterface.h"
#include "engine/app/particles/EmitterSet.h"
#include "engine/app/resources/FontResources.h"
#include "engine/app/resources/ResourceManager.h"
#include "engine/app/sound/MusicPlayer.h"
#include "engine/app/sound/SoundManager.h"

namespace Vesk {

void InstallMediaServices(EngineServiceFactories& factories)
{
    // Each instance is also reachable through its own global while it lives.
    factories.sound = []() -> SoundService* {
        auto* sound = new SoundManager;
        SetSoundManager(sound);
        return sound;
    };
    factories.resources = []() -> ResourceService* {
        // One manager answers under three globals; its destructor sets each back to null if it
        // still points there.
        auto* resources = new ResourceManager;
        SetResourceManager(resources);
        SetTextureRegistry(resources);
        SetTextResources(resources);
        InstallFontCreators(*resources);
        return resources;
    };
    factories.emitters = []() -> EmitterService* {
        auto* emitters = new EmitterRegistry;
        SetEmitterRegistry(emitters);
        return emitters;
    };
    factories.debug = []() -> DebugService* { return new DebugInterfaceService; };
    factories.music = []() -> MusicService* { return new MusicPlayer; };
    // Takes effect at once, unlike the slots above, whose functions run later.
    SetCameraAnimatorFactory(CreateTimelineCameraAnimator);
}

}  // namespace Vesk
