/*
 * Sets up the engine's shared services, drives the game at a limited frame rate and takes the
 * services down again. The constructor publishes each service it creates through a global setter,
 * and the loop and the game reach them through the matching getters. Run loads the game's
 * configuration and options, initialises it, then loops until the game or the platform asks to
 * quit. Device callbacks reach the game through m_game, which is set only while Run is active, and
 * a resume leaves a flag that the next due frame consumes.
 */
#include "engine/app/app/BaseApp.h"

#include "engine/app/app/BaseGame.h"
#include "engine/app/input/GestureRouter.h"
#include "engine/app/input/TextInput.h"
#include "engine/app/screen/VirtualScreen.h"
#include "engine/core/Config.h"
#include "platform/s3eConfig.h"
#include "platform/s3eDevice.h"
#include "platform/s3eKeyboard.h"
#include "platform/s3ePointer.h"
#include "platform/s3eScreenDensity.h"
#include "platform/s3eTimer.h"

namespace Vesk {

namespace {
// Headless runs stop after this many frames: "QuitAfterFrames" from the
// command line (--QuitAfterFrames=N) or group "s3e"; -1 runs until a quit request.
int32_t FrameLimit()
{
    int32_t limit = -1;
    if (s3eConfigGetInt("commandline", "QuitAfterFrames", &limit) != S3E_RESULT_SUCCESS)
        limit = s3eConfigGetSettingInt("QuitAfterFrames", -1);
    return limit;
}

// A missing factory gives a null pointer, which makes the constructor's conditions fail and leaves
// that service uninstalled.
template <class T>
std::unique_ptr<T> Make(T* (*factory)())
{
    return std::unique_ptr<T>(factory ? factory() : nullptr);
}

const uint32_t kSoundSources = 16;
}  // namespace

FramePlatform::~FramePlatform() = default;
uint64_t FramePlatform::NowMs() { return s3eTimerGetMs(); }
void FramePlatform::Yield(int32_t ms) { s3eDeviceYield(ms); }
bool FramePlatform::QuitRequested() { return s3eDeviceCheckQuitRequest(); }
void FramePlatform::UpdateInput()
{
    s3ePointerUpdate();
    s3eKeyboardUpdate();
}
int32_t FramePlatform::ScreenDpi() { return s3eGetScreenDPI(); }

BaseApp::BaseApp()
{
    // Before any data file is loaded.
    InitConfigCipher(ConfigCipherSettings::FromPlatformConfig());

    const EngineServiceFactories& factories = GetEngineServiceFactories();
    if (factories.renderer) m_renderer = factories.renderer();
    if (m_renderer) m_renderer->CreateBuffers();

    s3eDeviceRegister(S3E_DEVICE_PAUSE, &BaseApp::OnPauseCallback, this);
    s3eDeviceRegister(S3E_DEVICE_UNPAUSE, &BaseApp::OnUnpauseCallback, this);
    s3eDeviceRegister(S3E_DEVICE_EXIT, &BaseApp::OnExitCallback, this);

    // A creator that finds an instance already present keeps it.
    if (!GetHttpService() && (m_http = Make(factories.http))) {
        SetHttpService(m_http.get());
        m_http->Start();
    }
    if (!GetTextInput()) {
        m_textInput = std::make_unique<TextInput>();
        SetTextInput(m_textInput.get());
    }
    if (!GetSoundService() && (m_sound = Make(factories.sound))) {
        SetSoundService(m_sound.get());
        m_sound->Init(kSoundSources);
    }
    if (!GetResourceService() && (m_resources = Make(factories.resources))) SetResourceService(m_resources.get());
    if (!GetEmitterService() && (m_emitters = Make(factories.emitters))) SetEmitterService(m_emitters.get());
    if (!GetDebugService() && (m_debug = Make(factories.debug))) SetDebugService(m_debug.get());
    if (!GetGestureRouter()) {
        m_router = std::make_unique<GestureRouter>();
        SetGestureRouter(m_router.get());
        m_router->Init();
    }
}

BaseApp::~BaseApp()
{
    // Unregister first, so that no device notice arrives at a partly destroyed application.
    s3eDeviceUnRegister(S3E_DEVICE_PAUSE, &BaseApp::OnPauseCallback);
    s3eDeviceUnRegister(S3E_DEVICE_UNPAUSE, &BaseApp::OnUnpauseCallback);
    s3eDeviceUnRegister(S3E_DEVICE_EXIT, &BaseApp::OnExitCallback);

    // A member is set only for a service this object created, so one that was already installed is
    // left alone. The global pointer is cleared before the object is deleted, so the getter does
    // not hand out a dangling pointer.
    if (m_router) {
        m_router->Shutdown();
        SetGestureRouter(nullptr);
        m_router.reset();
    }
    if (m_emitters) {
        m_emitters->Clear();
        SetEmitterService(nullptr);
        m_emitters.reset();
    }
    if (m_resources) {
        m_resources->ReleaseAll();
        SetResourceService(nullptr);
        m_resources.reset();
    }
    if (m_textInput) {
        SetTextInput(nullptr);
        m_textInput.reset();
    }
    if (m_sound) {
        m_sound->StopAll();
        m_sound->Shutdown();
        SetSoundService(nullptr);
        m_sound.reset();
    }
    if (m_http) {
        m_http->Clear();
        m_http->Stop();
        SetHttpService(nullptr);
        m_http.reset();
    }
    if (m_debug) {
        SetDebugService(nullptr);
        m_debug.reset();
    }
    // Comes after the resources are released; the buffers go while the renderer is still held.
    if (m_renderer) m_renderer->ReleaseBuffers();
    m_renderer.Reset();
}

// The replacement is not owned and must live for as long as this object may use it.
void BaseApp::SetPlatform(FramePlatform* platform) { m_platform = platform ? platform : &m_defaultPlatform; }

void BaseApp::SetFrameRate(uint32_t framesPerSecond)
{
    // Zero falls back to the default, which also keeps Run from dividing by zero when it computes
    // the frame time.
    m_frameRate = framesPerSecond > 0 ? framesPerSecond : kDefaultFrameRate;
}

// Handles the low rate first so that a custom one overrides it: with both flags set and 60
// requested, the rate ends at 60. Both flags are cleared, so a request is applied once.
void BaseApp::ApplyRateRequests(BaseGame& game)
{
    if (game.m_lowRateRequest) {
        SetFrameRate(BaseGame::kLowFrameRate);
        // A custom rate asked for in the same frame wins.
        if (!game.m_customRateRequest) game.m_requestedRate = BaseGame::kLowFrameRate;
        game.m_lowRateRequest = false;
    }
    if (game.m_customRateRequest) {
        SetFrameRate(game.m_requestedRate);
        game.m_customRateRequest = false;
        game.m_requestedRate = BaseGame::kLowFrameRate;
    }
}

int BaseApp::Run(BaseGame* gamePtr)
{
    m_frames = 0;
    if (!gamePtr) return kRunInitFailed;
    BaseGame& game = *gamePtr;
    game.SetRenderer(m_renderer);
    // Set before loading and Init, so that pause and exit notices arriving during them already
    // reach the game.
    m_game = gamePtr;
    game.LoadConfig("config");
    game.LoadOptions("options");
    const int32_t limit = FrameLimit();
    // A failed Init still goes through Shutdown, so the game's Shutdown must cope with a partly
    // initialised state.
    if (!game.Init()) {
        game.SetShuttingDown();
        game.Shutdown();
        m_game = nullptr;
        return kRunInitFailed;
    }
    game.ApplyScreenTransform();
    if (GestureRouter* router = GetGestureRouter()) router->SetDpi(m_platform->ScreenDpi());

    float frameMs = 1000.0f / float(m_frameRate);
    uint64_t last = m_platform->NowMs();
    if (!m_platform->QuitRequested()) {
        while (!game.IsQuitRequested()) {
            const uint64_t now = m_platform->NowMs();
            float elapsed = float(now - last);
            // At 30 frames per second frameMs is about 33.3, so 20 ms after the last frame this
            // yields 13 ms. The fraction is cut off, and the loop comes round again until the time
            // is reached.
            if (frameMs > elapsed) {
                // Not due yet: rest until it is.
                m_platform->Yield(int32_t(frameMs - elapsed));
            } else {
                // Even a frame that is already due yields once, so platform events are still
                // delivered when every frame runs late.
                m_platform->Yield(0);
                last = now;
                // After a 5000 ms gap at 30 frames per second, the game is told of about 4966.7 ms
                // here and sound and Update then see an ordinary 33.3 ms frame.
                if (m_resumed) {
                    // A frame after a pause never passes the long gap on.
                    game.OnResumedFrame(elapsed - frameMs);
                    elapsed = frameMs;
                    m_resumed = false;
                }
                m_platform->UpdateInput();
                if (SoundService* sound = GetSoundService()) sound->Update(elapsed);
                if (HttpService* http = GetHttpService()) http->Update();
                if (DebugService* debug = GetDebugService()) debug->OnFrame();
                // When Update answers false the loop ends at once: that frame is neither rendered
                // nor counted.
                if (!game.Update(elapsed)) break;
                game.Render(true);
                ++m_frames;
                // Only requests the quit; the check at the end of the pass leaves the loop. The
                // test follows the increment, so a limit of 0 still runs one frame, as 1 does.
                if (limit >= 0 && m_frames >= uint32_t(limit)) s3eDeviceRequestQuit();
                if (game.m_lowRateRequest || game.m_customRateRequest) {
                    ApplyRateRequests(game);
                    // frameMs is a local copy, so a new rate affects the running loop only when it
                    // is recomputed here.
                    frameMs = 1000.0f / float(m_frameRate);
                }
            }
            if (m_platform->QuitRequested()) break;
        }
    }
    // Every way out of the loop arrives here. m_game is cleared last, so notices are forwarded
    // until Shutdown has returned.
    game.SetShuttingDown();
    game.Shutdown();
    m_game = nullptr;
    return kRunOk;
}

void BaseApp::OnPause()
{
    m_paused = true;
    if (m_game) m_game->OnPause();
}

void BaseApp::OnResume()
{
    m_paused = false;
    // Stays set until a due frame has dealt with the gap. The loop reads this flag, not m_paused.
    m_resumed = true;
    if (m_game) m_game->OnResume();
}

void BaseApp::OnExit()
{
    if (m_game) m_game->OnExit();
}

int32_t BaseApp::OnPauseCallback(void*, void* userData)
{
    // userData is the this pointer given at registration.
    static_cast<BaseApp*>(userData)->OnPause();
    return 1;
}

int32_t BaseApp::OnUnpauseCallback(void*, void* userData)
{
    static_cast<BaseApp*>(userData)->OnResume();
    return 1;
}

int32_t BaseApp::OnExitCallback(void*, void* userData)
{
    static_cast<BaseApp*>(userData)->OnExit();
    return 1;
}

}  // namespace Vesk
