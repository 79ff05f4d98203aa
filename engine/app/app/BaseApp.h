#pragma once
// The engine application: creates the engine's process-wide services, routes
// the platform's pause, resume and exit notices to the game, and runs the
// fixed-rate frame loop: rest in the platform's yield until a frame is due,
// update input, sound and HTTP traffic, update the game and render it.
#include <cstdint>
#include <memory>

#include "engine/app/app/EngineServices.h"
#include "engine/core/RefCount.h"

namespace Vesk {

class BaseGame;
class GestureRouter;
class TextInput;

// What the frame loop needs of the platform; tests replace it with a clock
// of their own.
class FramePlatform {
public:
    virtual ~FramePlatform();
    // Milliseconds of the platform clock.
    virtual uint64_t NowMs();
    // Rests about ms while the platform delivers its queued events.
    virtual void Yield(int32_t ms);
    virtual bool QuitRequested();
    // The per-frame step of pointer, then keyboard state.
    virtual void UpdateInput();
    // Screen density in dots per inch.
    virtual int32_t ScreenDpi();
};

class BaseApp : public RefCount {
public:
    static constexpr uint32_t kDefaultFrameRate = 30;
    // Results of Run.
    static constexpr int kRunOk = 0;
    static constexpr int kRunInitFailed = 1;

    // Prepares the data cipher, creates the renderer and the engine services,
    // and registers the pause, unpause and exit device handlers.
    BaseApp();
    virtual ~BaseApp();
    BaseApp(const BaseApp&) = delete;
    BaseApp& operator=(const BaseApp&) = delete;

    // The frame loop; kRunInitFailed when the game's Init failed.
    virtual int Run(BaseGame* game);
    int Run(BaseGame& game) { return Run(&game); }
    virtual void OnPause();
    virtual void OnResume();
    virtual void OnExit();

    // Null restores the platform.
    void SetPlatform(FramePlatform* platform);
    void SetFrameRate(uint32_t framesPerSecond);
    uint32_t GetFrameRate() const { return m_frameRate; }
    bool IsPaused() const { return m_paused; }
    bool IsResumed() const { return m_resumed; }
    AppRenderer* GetRenderer() const { return m_renderer; }
    BaseGame* GetGame() const { return m_game; }
    // Frames run by the last Run.
    uint32_t GetFrameCount() const { return m_frames; }

private:
    static int32_t OnPauseCallback(void* systemData, void* userData);
    static int32_t OnUnpauseCallback(void* systemData, void* userData);
    static int32_t OnExitCallback(void* systemData, void* userData);
    void ApplyRateRequests(BaseGame& game);

    uint32_t m_frameRate = kDefaultFrameRate;
    RefPtr<AppRenderer> m_renderer;
    BaseGame* m_game = nullptr;
    bool m_resumed = false;
    bool m_paused = false;
    uint32_t m_frames = 0;
    FramePlatform m_defaultPlatform;
    FramePlatform* m_platform = &m_defaultPlatform;
    std::unique_ptr<HttpService> m_http;
    std::unique_ptr<SoundService> m_sound;
    std::unique_ptr<ResourceService> m_resources;
    std::unique_ptr<EmitterService> m_emitters;
    std::unique_ptr<DebugService> m_debug;
    std::unique_ptr<TextInput> m_textInput;
    std::unique_ptr<GestureRouter> m_router;
};

}  // namespace Vesk
