#pragma once
// The narrow faces through which the application object, the game object and
// the scenes reach engine services that live elsewhere (renderer, sound,
// HTTP traffic, resources, particle emitters, debug interface, music, network
// client). Each service is created through a factory slot that is empty by
// default: with no factory the service is simply absent and every call site
// skips it. The program fills the slots before it creates the application.
#include <cstdint>

#include "engine/core/RefCount.h"

namespace Vesk {

class BaseEventFactory;
class BaseGame;
class ServerLink;

// What the frame loop, the game's Render and the virtual screen need of the
// 2D renderer.
class AppRenderer : public RefCount {
public:
    virtual ~AppRenderer();
    // Frame buffers, made by the application's constructor and released by
    // its destructor.
    virtual void CreateBuffers() {}
    virtual void ReleaseBuffers() {}
    // Becomes the renderer the other engine parts draw with.
    virtual void MakeCurrent() {}
    // Resets the state stack and begins a frame on the back buffer.
    virtual void BeginFrame() {}
    virtual void EndFrame() {}
    virtual void SetScissor(int32_t x, int32_t y, int32_t width, int32_t height) {}
    virtual void ResetScissor() {}
};

// The sound manager: a pool of sources advanced once per frame.
class SoundService {
public:
    virtual ~SoundService();
    virtual void Init(int32_t sources) {}
    virtual void Update(float elapsedMs) {}
    virtual void StopAll() {}
    virtual void Shutdown() {}
};

// The HTTP request manager: finished requests deliver their callbacks from
// Update, on the main thread.
class HttpService {
public:
    virtual ~HttpService();
    // The request manager moves its transfers on in Update:
    // the default is right, there is no worker to start.
    virtual void Start() {}
    virtual void Update() {}
    // Drops pending requests.
    virtual void Clear() {}
    virtual void Stop() {}
};

// The resource manager, as far as scenes and shutdown use it.
class ResourceService {
public:
    virtual ~ResourceService();
    virtual void ReleaseGroup(const char* group) {}
    virtual void SetCurrentGroup(const char* group) {}
    virtual void ReleaseAll() {}
};

// The registry of simple particle emitters.
class EmitterService {
public:
    virtual ~EmitterService();
    virtual void Clear() {}
};

// The debug interface binding.
class DebugService {
public:
    virtual ~DebugService();
    virtual void Init() {}
    virtual void Shutdown() {}
    // The frame loop's per-frame hook.
    virtual void OnFrame() {}
    // Draws the debug windows' data after the scenes.
    virtual void Render(AppRenderer* renderer) {}
    // While true, pointer (respectively keyboard and text) input belongs to
    // the debug windows and the game ignores it.
    virtual bool WantsMouse() const { return false; }
    virtual bool WantsKeyboard() const { return false; }
};

// The background music player, held by the game object.
class MusicService : public RefCount {
public:
    virtual ~MusicService();
};

// The network client with the data providers, held by the game object.
class NetworkService : public RefCount {
public:
    virtual ~NetworkService();
    virtual void Init(BaseEventFactory* eventFactory) {}
    // The client's and the data providers' per-frame work.
    virtual void Update(float dtMs) {}
    // The session the client is attached to; 0 when none.
    virtual int32_t GetCurrentSessionId() const { return 0; }
    virtual void ForgetSessionIds() {}
    virtual void OnPause() {}
    virtual void OnResume() {}
    // The client's face for the game object's server traffic; null offline.
    virtual ServerLink* GetServerLink() { return nullptr; }
};

// Factory slots, empty by default.
struct EngineServiceFactories {
    // The game object of the program (the game's own class); the engine's
    // null game when empty.
    BaseGame* (*game)() = nullptr;
    AppRenderer* (*renderer)() = nullptr;
    SoundService* (*sound)() = nullptr;
    HttpService* (*http)() = nullptr;
    ResourceService* (*resources)() = nullptr;
    EmitterService* (*emitters)() = nullptr;
    DebugService* (*debug)() = nullptr;
    MusicService* (*music)() = nullptr;
    NetworkService* (*network)() = nullptr;
};
EngineServiceFactories& GetEngineServiceFactories();

// The live process-wide instances made by the application object; null when
// absent or after the application object is gone.
SoundService* GetSoundService();
HttpService* GetHttpService();
ResourceService* GetResourceService();
EmitterService* GetEmitterService();
DebugService* GetDebugService();

// Used by the application object, which owns the instances.
void SetSoundService(SoundService* service);
void SetHttpService(HttpService* service);
void SetResourceService(ResourceService* service);
void SetEmitterService(EmitterService* service);
void SetDebugService(DebugService* service);

// True while the debug interface takes keyboard (respectively pointer) input.
bool DebugWantsKeyboard();
bool DebugWantsMouse();

}  // namespace Vesk
