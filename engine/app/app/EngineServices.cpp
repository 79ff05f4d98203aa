/*
 * Holds the process-wide table of factory slots and five plain pointers to live services, with
 * functions that read and replace them. A setter only overwrites its pointer: it deletes nothing
 * and takes no ownership, so the owner must set null before it destroys an instance, or the
 * getters hand out a dangling pointer. The renderer, music and network services have factory slots
 * but no global pointer here.
 */
#include "engine/app/app/EngineServices.h"

namespace Vesk {

AppRenderer::~AppRenderer() = default;
SoundService::~SoundService() = default;
HttpService::~HttpService() = default;
ResourceService::~ResourceService() = default;
EmitterService::~EmitterService() = default;
DebugService::~DebugService() = default;
MusicService::~MusicService() = default;
NetworkService::~NetworkService() = default;

namespace {
EngineServiceFactories g_factories;
SoundService* g_sound = nullptr;
HttpService* g_http = nullptr;
ResourceService* g_resources = nullptr;
EmitterService* g_emitters = nullptr;
DebugService* g_debug = nullptr;
}  // namespace

EngineServiceFactories& GetEngineServiceFactories() { return g_factories; }

SoundService* GetSoundService() { return g_sound; }
HttpService* GetHttpService() { return g_http; }
ResourceService* GetResourceService() { return g_resources; }
EmitterService* GetEmitterService() { return g_emitters; }
DebugService* GetDebugService() { return g_debug; }

void SetSoundService(SoundService* service) { g_sound = service; }
void SetHttpService(HttpService* service) { g_http = service; }
void SetResourceService(ResourceService* service) { g_resources = service; }
void SetEmitterService(EmitterService* service) { g_emitters = service; }
void SetDebugService(DebugService* service) { g_debug = service; }

// With no debug service set the test stops at the null pointer and gives false.
bool DebugWantsKeyboard() { return g_debug && g_debug->WantsKeyboard(); }
bool DebugWantsMouse() { return g_debug && g_debug->WantsMouse(); }

}  // namespace Vesk
