#include "engine/app/app/BaseGame.h"

#include <string>

#include "engine/app/input/GestureRouter.h"
#include "engine/app/options/Options.h"
#include "engine/app/render/Texture.h"
#include "engine/app/resources/ResourceManager.h"
#include "engine/app/screen/VirtualScreen.h"
#include "engine/core/Config.h"
#include "engine/session/EventFactory.h"
#include "engine/session/GameSession.h"
#include "platform/s3eConfig.h"
#include "platform/s3eSurface.h"
#include "platform/s3eTimer.h"

namespace Vesk {

namespace {
BaseGame* g_game = nullptr;
uint32_t g_frameNumber = 0;
// The part of a frame spent uploading pictures decoded in the background.
constexpr double kPictureUploadMs = 8;
// Frames a picture goes undrawn before it gives back its pixels: the faces of
// cards gone from sight or held in the face cache's cells, a closed dialog's,
// a left scene's; what a game has shown no longer adds up.
constexpr uint32_t kUndrawnFrames = 300;
// After a root switch: the frames the new scenes draw before what they did
// not draw is given back, and the frames a picture went undrawn by then.
constexpr uint32_t kSweepFramesAfterSwitch = 3;
constexpr uint32_t kUndrawnFramesAfterSwitch = 2;

void ClearTargetsIn(BaseScene* scene)
{
    if (GestureRouter* router = GetGestureRouter()) router->ClearTargetsInScene(scene);
}
}  // namespace

uint32_t GetFrameNumber() { return g_frameNumber; }

BaseGame* GetGame() { return g_game; }

BaseGame::BaseGame()
{
    const EngineServiceFactories& factories = GetEngineServiceFactories();
    if (factories.music) m_music = factories.music();
    if (factories.network) m_network = factories.network();
    SetTimerRegistry(&m_timers);
    g_game = this;
    SetGameHost(this);
}

BaseGame::~BaseGame()
{
    // Others treat a game that is being destroyed as gone.
    m_beingDestroyed = true;
    if (g_game == this) g_game = nullptr;
    if (m_loadingShown) Texture::SetDecodeInBackground(false);
    m_keyRepeats.clear();
    UnregisterInputCallbacks();
    m_eventFactory.Reset();
    m_renderer.Reset();
    // Timers outlive the list; they must not reach it once it is gone.
    if (GetTimerRegistry() == &m_timers) SetTimerRegistry(nullptr);
    m_timers.clear();
    m_options.Reset();
    m_config.Reset();
    m_network.Reset();
    m_music.Reset();
    m_virtualScreen.Reset();
    m_pendingSession.Reset();
    m_currentSession.Reset();
    m_deferredReleases.clear();
    m_loadingScene.Reset();
    m_wantedRoot.Reset();
    m_currentRoot.Reset();
    m_scenes.clear();
}

// --- frame -----------------------------------------------------------------

bool BaseGame::Init()
{
    CreateEventFactory();
    if (m_eventFactory) m_eventFactory->RegisterCreators();
    if (m_network) m_network->Init(m_eventFactory);
    m_lastSwitchTime = s3eTimerGetMs();
    RegisterInputCallbacks();
    int32_t debugKeys = 0;
    if (s3eConfigGetInt("DUV", "EnableDebugKeys", &debugKeys) == S3E_RESULT_SUCCESS && debugKeys != 0)
        m_debugKeysEnabled = true;
    if (DebugService* debug = GetDebugService()) debug->Init();
    return true;
}

void BaseGame::Shutdown()
{
    if (DebugService* debug = GetDebugService()) debug->Shutdown();
    m_config.Reset();
    if (m_options) m_options->Save();
    m_options.Reset();
}

void BaseGame::OnPause()
{
    if (m_network) m_network->OnPause();
}

void BaseGame::OnResume()
{
    if (m_network) m_network->OnResume();
}

void BaseGame::ReleaseAll()
{
    m_currentSession.Reset();
    m_pendingSession.Reset();
    m_music.Reset();
    for (RefPtr<BaseScene>& scene : m_scenes) scene.Reset();
    m_wantedRoot.Reset();
    m_currentRoot.Reset();
    m_loadingScene.Reset();
    // Scenes removed this frame go too, while what they reach still lives.
    std::vector<RefPtr<BaseScene>> released;
    released.swap(m_deferredReleases);
    released.clear();
}

namespace {
// After scenes went: what only they still held goes with them, and the
// heap's pages they freed (a scene of many card faces drawn at once leaves
// tens of MB free in it) go back to the system.
void LetGoOfLeavingScenes()
{
    if (ResourceManager* resources = GetResourceManager()) resources->DropUnheldPictures();
    Texture::ReturnFreedMemory();
}
}  // namespace

bool BaseGame::Update(float elapsedMs)
{
    if (m_textReady) {
        m_textReady = false;
        DeliverPendingText();
    }

    float dt = elapsedMs;
    if (m_skipNextDelta != 0.0f) {
        dt = 0.0f;
        m_skipNextDelta = 0.0f;
    }
    const float sdt = m_timeScale * dt;

    UpdateTimers(m_timers, sdt);
    ++g_frameNumber;
    RunKeyRepeats(sdt);

    // Released outside the list: a destructor may reach back into the game.
    std::vector<RefPtr<BaseScene>> released;
    released.swap(m_deferredReleases);
    if (!released.empty()) {
        released.clear();
        LetGoOfLeavingScenes();
    }

    // Whatever shows: also under an overlay that suspends the scene beneath
    // it, and at the menu after a game. A few frames after a root switch
    // (the table left for the menu) what the new scenes did not draw goes at
    // once: the left root's pictures are not held for ten more seconds.
    if (ResourceManager* resources = GetResourceManager()) {
        if (m_framesToSweepAfterSwitch > 0 && --m_framesToSweepAfterSwitch == 0)
            resources->ReleaseUndrawnPictures(kUndrawnFramesAfterSwitch, true);
        resources->ReleaseUndrawnPictures(kUndrawnFrames);
    }

    // Pictures decoded in the background go up a few per frame; the loading
    // overlay that waits for them leaves once the last is in.
    if (Texture::PendingDecodes()) Texture::UploadDecodedPictures(kPictureUploadMs);
    if (m_loadingWaitsForPictures && !Texture::PendingDecodes()) {
        m_loadingWaitsForPictures = false;
        if (m_loadingShown && CanHideLoadingScene()) HideLoadingScene();
    }

    if (m_wantedRoot.Get() != m_currentRoot.Get()) SwitchRoot();

    if (m_networkUpdates) {
        if (m_network) m_network->Update(sdt);
        UpdateSession(sdt);
    }
    if (m_virtualScreen) m_virtualScreen->Update(sdt);
    if (m_currentSession) m_currentSession->Update(sdt);

    bool go = true;
    // Scenes pushed meanwhile are updated in this frame too.
    for (size_t i = 0; go && i < m_scenes.size(); ++i) {
        RefPtr<BaseScene> scene = m_scenes[i];
        if (!scene || scene->IsUpdateStopped() || scene->IsClosed()) continue;
        go = scene->Update(sdt);
    }

    RemoveClosedScenes();
    return go;
}

void BaseGame::Render(bool withDebugUI)
{
    if (!m_renderer) return;
    RefPtr<AppRenderer> renderer = m_renderer;
    renderer->BeginFrame();
    if (withDebugUI) RenderDebugUI();
    for (size_t i = 0; i < m_scenes.size(); ++i) {
        RefPtr<BaseScene> scene = m_scenes[i];
        if (!scene || scene->IsHidden() || scene->IsClosed()) continue;
        if (m_virtualScreen) m_virtualScreen->BeginDraw(renderer);
        scene->Draw(renderer);
        if (m_virtualScreen) m_virtualScreen->EndDraw(renderer);
    }
    if (withDebugUI)
        if (DebugService* debug = GetDebugService()) debug->Render(renderer);
    renderer->EndFrame();
}

// --- sessions --------------------------------------------------------------

void BaseGame::CreateEventFactory() { m_eventFactory = new BaseEventFactory; }

void BaseGame::SetEventFactory(BaseEventFactory* factory) { m_eventFactory = factory; }

bool BaseGame::IsCurrentSession(int32_t sessionId) const
{
    return m_currentSession && m_currentSession->GetSessionId() == sessionId;
}

void BaseGame::SetEventSession(GameSession* session, bool now)
{
    if (!now) {
        m_pendingSession = session;
        m_sessionSwitchPending = true;
        return;
    }
    if (m_currentSession) m_currentSession->ReservedHook();
    m_currentSession = session;
    if (!session) return;
    if (m_network && session->GetSessionId() != m_network->GetCurrentSessionId()) m_network->ForgetSessionIds();
    session->Prepare();
}

// --- scenes ----------------------------------------------------------------

void BaseGame::SetRootScene(BaseScene* scene) { m_wantedRoot = scene; }

BaseScene* BaseGame::GetScene(uint32_t index) const
{
    return index < m_scenes.size() ? m_scenes[index].Get() : nullptr;
}

BaseScene* BaseGame::FindScene(const char* typeName) const
{
    for (const RefPtr<BaseScene>& scene : m_scenes)
        if (scene && scene->IsKindOf(typeName)) return scene;
    return nullptr;
}

uint32_t BaseGame::GetSceneIndex(const BaseScene* scene) const
{
    for (size_t i = 0; i < m_scenes.size(); ++i)
        if (scene && m_scenes[i].Get() == scene) return uint32_t(i);
    return kNoSceneIndex;
}

void BaseGame::PushScene(BaseScene* scene)
{
    if (!scene) return;
    RefPtr<BaseScene> hold(scene);
    scene->SetGame(this);
    m_scenes.push_back(hold);
    scene->Build();
    scene->Update(0.0f);
    SettlePersistentScenes();
}

void BaseGame::MoveSceneToTop(BaseScene* scene)
{
    const uint32_t index = GetSceneIndex(scene);
    if (index == kNoSceneIndex || index + 1 == m_scenes.size()) return;
    RefPtr<BaseScene> hold = m_scenes[index];
    m_scenes.erase(m_scenes.begin() + long(index));
    m_scenes.push_back(hold);
    SettlePersistentScenes();
}

void BaseGame::SettlePersistentScenes()
{
    std::vector<RefPtr<BaseScene>> bottom, top;
    for (const RefPtr<BaseScene>& scene : m_scenes) {
        if (!scene || !scene->IsPersistent()) continue;
        if (scene->GetPlacement() == kPlacementBottom) bottom.push_back(scene);
        else if (scene->GetPlacement() == kPlacementTop) top.push_back(scene);
    }
    for (const RefPtr<BaseScene>& scene : bottom) {
        m_scenes.erase(m_scenes.begin() + GetSceneIndex(scene));
        m_scenes.insert(m_scenes.begin(), scene);
    }
    for (const RefPtr<BaseScene>& scene : top) {
        m_scenes.erase(m_scenes.begin() + GetSceneIndex(scene));
        m_scenes.push_back(scene);
    }
}

void BaseGame::TakeOffStack(size_t index)
{
    RefPtr<BaseScene> scene = m_scenes[index];
    m_scenes.erase(m_scenes.begin() + long(index));
    DropKeyRepeats(scene);
    scene->OnRemoved();
}

void BaseGame::RemoveScene(BaseScene* scene, bool deferredRelease)
{
    const uint32_t index = GetSceneIndex(scene);
    if (index == kNoSceneIndex) return;
    RefPtr<BaseScene> hold(scene);
    ClearTargetsIn(scene);
    TakeOffStack(index);
    if (deferredRelease) m_deferredReleases.push_back(hold);
}

void BaseGame::RemoveClosedScenes()
{
    for (;;) {
        size_t index = 0;
        while (index < m_scenes.size() && !(m_scenes[index] && m_scenes[index]->IsClosed())) ++index;
        if (index == m_scenes.size()) return;
        TakeOffStack(index);
    }
}

void BaseGame::ClearNonPersistentScenes()
{
    if (GestureRouter* router = GetGestureRouter()) router->ClearAllTargets();
    std::vector<RefPtr<BaseScene>> leaving;
    for (const RefPtr<BaseScene>& scene : m_scenes)
        if (scene && !scene->IsPersistent()) leaving.push_back(scene);
    for (const RefPtr<BaseScene>& scene : leaving) {
        const uint32_t index = GetSceneIndex(scene);
        if (index == kNoSceneIndex) continue;
        ClearTargetsIn(scene);
        TakeOffStack(index);
    }
    leaving.clear();
    LetGoOfLeavingScenes();
}

void BaseGame::SwitchRoot()
{
    OnRootSwitch();
    if (m_loadingScene && !m_loadingShown && CanShowLoadingScene()) {
        m_loadingShown = true;
        PushScene(m_loadingScene);
        m_loadingScene->SetPersistent(true, kPlacementTop);
        // On screen while the old scenes leave and the new root builds.
        Render(false);
        // Behind it, the new scenes' pictures are decoded off the main thread.
        Texture::SetDecodeInBackground(true);
    }

    ClearNonPersistentScenes();

    if (m_sessionSwitchPending) {
        if (m_currentSession) m_currentSession->ReservedHook();
        m_currentSession = m_pendingSession;
        m_pendingSession.Reset();
        if (m_currentSession) m_currentSession->Prepare();
        else if (m_network) m_network->ForgetSessionIds();
        m_sessionSwitchPending = false;
    }

    // A null wanted root also becomes current, so the switch does not repeat.
    m_currentRoot = m_wantedRoot;
    if (m_wantedRoot) {
        PushScene(m_wantedRoot);
        if (m_loadingShown && CanHideLoadingScene()) {
            if (Texture::PendingDecodes()) m_loadingWaitsForPictures = true;
            else HideLoadingScene();
        }
        m_lastSwitchTime = s3eTimerGetMs();
    }
    m_framesToSweepAfterSwitch = kSweepFramesAfterSwitch;
}

void BaseGame::SetLoadingScene(BaseScene* scene)
{
    if (scene && scene != m_loadingScene.Get()) scene->SetGame(this);
    m_loadingScene = scene;
}

void BaseGame::RaiseLoadingScene()
{
    if (!m_loadingScene || m_loadingShown) return;
    m_loadingShown = true;
    PushScene(m_loadingScene);
    m_loadingScene->SetPersistent(true, kPlacementTop);
}

void BaseGame::HideLoadingScene()
{
    m_loadingShown = false;
    m_loadingWaitsForPictures = false;
    // Pictures still on their way arrive while the scene is shown.
    Texture::SetDecodeInBackground(false);
    if (!m_loadingScene) return;
    RefPtr<BaseScene> loading = m_loadingScene;
    RemoveScene(loading, false);
}

// --- configuration and settings --------------------------------------------

void BaseGame::LoadConfig(const char* name)
{
    RefPtr<Config> root;
    if (name && *name) {
        root = Config::LoadBinary(name);
        if (!root) root = Config::Load((std::string(name) + ".yaml").c_str());
    }
    if (!root || !root->IsMapping()) root = new ConfigMapping;
    m_config = root;
    m_version = m_config->GetInt("version", 0);
    m_gameId = m_config->GetInt("gameID", -1);
}

void BaseGame::LoadOptions(const char* name) { m_options = new Options(name); }

String BaseGame::GetSavePathSetting() { return m_config ? m_config->GetString("savePath", "") : String(); }

void BaseGame::SetRenderer(AppRenderer* renderer)
{
    m_renderer = renderer;
    if (renderer) renderer->MakeCurrent();
}

void BaseGame::ApplyFullscreenMode()
{
    int32_t width = 0, height = 0, bpp = 0, rotation = 0;
    s3eConfigGetInt("DUV", "FullscreenWidth", &width);
    s3eConfigGetInt("DUV", "FullscreenHeight", &height);
    s3eConfigGetInt("DUV", "FullscreenBpp", &bpp);
    s3eConfigGetInt("DUV", "FullscreenAutoRotation", &rotation);
    // Asked without a buffer the platform answers the count with 1 (the
    // buffer is too small): the count is the answer, not the result.
    int count = 0;
    s3eSurfaceGetDisplayModes(nullptr, &count);
    if (count <= 0) return;
    std::vector<s3eSurfaceDisplayMode> modes(static_cast<size_t>(count));
    if (s3eSurfaceGetDisplayModes(modes.data(), &count) != 0) return;
    s3eSurfaceDisplayMode mode = modes[0];
    mode.m_RefreshRate = 60;
    if (mode.m_Width == -1) mode.m_Width = width;
    if (mode.m_Height == -1) mode.m_Height = height;
    if (mode.m_BitsPerPixel == -1) mode.m_BitsPerPixel = bpp;
    if ((rotation == 1 && mode.m_Width > mode.m_Height) || (rotation == 2 && mode.m_Width < mode.m_Height))
        std::swap(mode.m_Width, mode.m_Height);
    s3eSurfaceSetDisplayMode(&mode);
}

void BaseGame::SetWindowed(int32_t width, int32_t height)
{
    if (s3eSurfaceIsFullScreen()) s3eSurfaceSetDisplayMode(nullptr);
    s3eSurfaceSetWindowSize(width, height);
}

// --- owned parts -------------------------------------------------------------

void BaseGame::SetVirtualScreen(VirtualScreen* screen) { m_virtualScreen = screen; }

void BaseGame::ApplyScreenTransform()
{
    if (GestureRouter* router = GetGestureRouter())
        router->SetScreenTransform(m_virtualScreen ? m_virtualScreen->GetInverseDeviceMapping()
                                                   : AffineTransform::Identity());
}

}  // namespace Vesk
