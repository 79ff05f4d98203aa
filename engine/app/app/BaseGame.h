#pragma once
// The engine's game object: one per process (GetGame). It owns the scene
// stack and decides once per frame which scenes are updated, drawn, added
// and removed; it switches the root scene and the current session at a safe
// point of the frame; it keeps the configuration, the options, the timers,
// the virtual screen and the session event factory; and it is the first
// receiver of keyboard and text input. The application object drives it:
// Init once, Update and Render every frame, Shutdown at the end.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/app/app/EngineServices.h"
#include "engine/app/scene/BaseScene.h"
#include "engine/core/RefCount.h"
#include "engine/core/Random.h"
#include "engine/core/String.h"
#include "engine/core/Timer.h"
#include "engine/session/GameHost.h"

namespace Vesk {

class BaseApp;
class BaseEvent;
class BaseEventFactory;
class Config;
class GameSession;
class Options;
class VirtualScreen;

// Codes of OnTextInput: typed UTF-8 text, editing keys, and the whole
// platform text-input buffer.
enum TextInputCode : int32_t {
    kTextTyped = 0,
    kTextBackspace = 8,
    kTextEnter = 13,
    kTextLeft = 37,
    kTextRight = 39,
    kTextBuffer = 225,
};

// Position in the stack of a scene that is not on it.
constexpr uint32_t kNoSceneIndex = 0xFFFFFFFFu;

// The engine's frame counter, advanced once per game Update (animation
// timelines read it).
uint32_t GetFrameNumber();

class BaseGame : public RefCount, public GameHost {
public:
    static constexpr uint32_t kLowFrameRate = 30;
    static constexpr float kRepeatDelayMs = 700.0f;
    static constexpr float kRepeatIntervalMs = 70.0f;

    BaseGame();
    virtual ~BaseGame();
    BaseGame(const BaseGame&) = delete;
    BaseGame& operator=(const BaseGame&) = delete;

    // --- frame ---
    // Before the first frame: the event factory, the network client, the
    // input callbacks, the debug interface. False ends the run at once.
    virtual bool Init();
    // Once per frame with the elapsed time in ms; false ends the loop.
    virtual bool Update(float elapsedMs);
    virtual void Render(bool withDebugUI);
    // The last call of the frame loop: saves and releases the options.
    virtual void Shutdown();
    // The first frame after a resume, with the time by which it was late.
    // The default is right: no game needs the lateness (the frame gets one frame time).
    virtual void OnResumedFrame(float lateMs) {}
    // The current session's tick.
    virtual void UpdateSession(float dtMs) = 0;
    virtual void OnPause();
    virtual void OnResume();
    // The platform asks the program to end.
    virtual void OnExit() = 0;
    // Releases the sessions, the music player, every scene (the slots stay,
    // emptied) and the wanted root.
    virtual void ReleaseAll();
    // Builds the developer windows when Render is asked for them.
    virtual void RenderDebugUI() = 0;

    // --- sessions and events ---
    virtual void CreateEventFactory();
    void SetEventFactory(BaseEventFactory* factory);
    // Hands a session event to the current session.
    virtual void DispatchEvent(BaseEvent* event) = 0;
    // A session event produced here.
    virtual void RecordEvent(BaseEvent* event) = 0;
    virtual bool IsCurrentSession(int32_t sessionId) const;
    // With now the session becomes current at once; otherwise at the next
    // root switch.
    void SetEventSession(GameSession* session, bool now);
    GameSession* GetCurrentSession() const { return m_currentSession; }
    GameSession* GetPendingSession() const { return m_pendingSession; }
    bool IsSessionSwitchPending() const { return m_sessionSwitchPending; }

    // --- scenes ---
    // The scene becomes the wanted root; the switch happens in the next Update.
    virtual void SetRootScene(BaseScene* scene);
    // The root is about to change: called before the loading scene and the
    // new root are built. The default is right for a game that lays nothing
    // out per root.
    virtual void OnRootSwitch() {}
    // Makes the wanted root the root at once (the switch of the next Update).
    void SwitchRootNow()
    {
        if (m_wantedRoot.Get() != m_currentRoot.Get()) SwitchRoot();
    }
    virtual BaseScene* GetScene(uint32_t index) const;
    // The first scene from the bottom whose IsKindOf accepts the type name.
    virtual BaseScene* FindScene(const char* typeName) const;
    // Whether the loading scene may go once the new root is pushed.
    virtual bool CanHideLoadingScene() = 0;
    // The default is right: every root switch shows the loading scene when there is one.
    virtual bool CanShowLoadingScene() { return true; }
    void PushScene(BaseScene* scene);
    // The scene goes above the others on the stack (persistent top scenes
    // stay above it); one not on the stack is left alone.
    void MoveSceneToTop(BaseScene* scene);
    // Takes the scene off the stack; the game keeps it alive until the next
    // Update. A scene that is not on the stack is left alone.
    void RemoveScene(BaseScene* scene) { RemoveScene(scene, true); }
    void RemoveScene(BaseScene* scene, bool deferredRelease);
    uint32_t GetSceneIndex(const BaseScene* scene) const;
    uint32_t GetSceneCount() const { return uint32_t(m_scenes.size()); }
    BaseScene* GetRootScene() const { return m_currentRoot; }
    BaseScene* GetWantedRootScene() const { return m_wantedRoot; }
    void SetLoadingScene(BaseScene* scene);
    BaseScene* GetLoadingScene() const { return m_loadingScene; }
    bool IsLoadingShown() const { return m_loadingShown; }
    // The loading scene on top now, as a root switch puts it, until it is hidden.
    void RaiseLoadingScene();
    void HideLoadingScene();
    uint64_t GetLastSwitchTime() const { return m_lastSwitchTime; }

    // --- keyboard and text ---
    virtual int32_t OnKeyEvent(const KeyEvent& event);
    // Text and editing codes for the game itself, after the bottom scene.
    virtual void OnTextInput(int32_t code, const char* text, int32_t length) = 0;
    // The on-screen keyboard's top edge in design units.
    virtual void OnVirtualKeyboardHeight(float designY) = 0;
    // Tells the platform the kind of text expected and switches its text
    // input on the first time.
    void SetTextInputMode(int32_t inputType);
    void StopTextInput();
    // The platform's input callbacks land here (also used by tests).
    void HandleKey(const KeyEvent& event);
    void HandleChar(uint32_t character);
    void HandleTextChanged();
    void HandleKeyboardHeight(int32_t heightPixels);
    // Drops the key repeats aimed at the scene.
    void DropKeyRepeats(const BaseScene* scene);
    size_t GetKeyRepeatCount() const { return m_keyRepeats.size(); }
    bool IsDebug() const { return m_debug; }
    // The debug key chord works only where debugging is enabled: the ".icf"
    // setting [DUV] EnableDebugKeys=1, read by Init, or this call.
    void EnableDebugKeys(bool enabled) { m_debugKeysEnabled = enabled; }
    bool AreDebugKeysEnabled() const { return m_debugKeysEnabled; }
    // Debug mode switched by the program (a debug window closed by the player).
    void SetDebugFlag(bool on) { m_debug = on; }

    // --- configuration and settings ---
    // Reads name + ".yaml" (its ".v2" form first); a missing file gives an
    // empty mapping.
    void LoadConfig(const char* name);
    void LoadOptions(const char* name);
    Config* GetConfig() const { return m_config; }
    Options* GetOptions() const { return m_options; }
    int32_t GetVersion() const { return m_version; }
    int32_t GetGameId() const { return m_gameId; }
    void SetRenderer(AppRenderer* renderer);
    AppRenderer* GetRenderer() const { return m_renderer; }
    void SkipNextDelta() { m_skipNextDelta = 1.0f; }
    // Multiplies every delta Update passes on; no screen of the game slows
    // or speeds its frames (the framework scales the session's own delta).
    void SetTimeScale(float scale) { m_timeScale = scale; }
    float GetTimeScale() const { return m_timeScale; }
    void ApplyFullscreenMode();
    // Leaves full screen when it is on, then sizes the window (at the next yield).
    void SetWindowed(int32_t width, int32_t height);

    // --- frame loop requests ---
    void RequestQuit() { m_quit = true; }
    bool IsQuitRequested() const { return m_quit; }
    // Back to the low rate of 30 frames per second.
    void RequestLowFrameRate() { m_lowRateRequest = true; }
    // A rate of its own for the frames from the next one on; the game keeps
    // the low rate and asks for none.
    void RequestFrameRate(uint32_t framesPerSecond)
    {
        m_requestedRate = framesPerSecond;
        m_customRateRequest = true;
    }
    bool HasLowRateRequest() const { return m_lowRateRequest; }
    bool HasCustomRateRequest() const { return m_customRateRequest; }
    uint32_t GetRequestedRate() const { return m_requestedRate; }

    // --- owned parts ---
    void SetVirtualScreen(VirtualScreen* screen);
    VirtualScreen* GetVirtualScreen() const { return m_virtualScreen; }
    // Gives the gesture router the virtual screen's window-to-design mapping
    // (the identity without a screen); call after every layout.
    void ApplyScreenTransform();
    MusicService* GetMusic() const { return m_music; }
    NetworkService* GetNetwork() const { return m_network; }
    void SetNetworkUpdates(bool on) { m_networkUpdates = on; }
    bool AreNetworkUpdatesOn() const { return m_networkUpdates; }
    TimerRegistry& GetTimers() { return m_timers; }

    // --- GameHost ---
    BaseEventFactory* GetEventFactory() override { return m_eventFactory; }
    int32_t GetEventFormatVersion() override { return m_version; }
    String GetSavePathSetting() override;
    Random& GetRandom(int which) override { return m_random[which == 1 ? 1 : 0]; }
    bool IsShuttingDown() override { return m_shuttingDown || m_beingDestroyed; }
    // True from the end of the frame loop; callers treat such a game as gone.
    void SetShuttingDown() { m_shuttingDown = true; }

private:
    friend class BaseApp;
    // A captured key: delivered again to the game or to one scene while held.
    // The scene is reached through a soft link, and its entries are dropped
    // when it leaves the stack.
    struct KeyRepeat {
        KeyEvent event;
        bool toGame = false;
        SoftRef<BaseScene> scene;
        float countdownMs = 0;
    };

    void ClearRateRequests(bool low);
    void SwitchRoot();
    void ClearNonPersistentScenes();
    void SettlePersistentScenes();
    void TakeOffStack(size_t index);
    void RemoveClosedScenes();
    void RunKeyRepeats(float dtMs);
    void DeliverText(int32_t code, const char* text, int32_t length);
    void DeliverPendingText();
    bool BottomSceneTakesText() const;
    void RegisterInputCallbacks();
    void UnregisterInputCallbacks();
    bool DebugChordHeld() const;

    bool m_textReady = false;
    bool m_loadingShown = false;
    // The overlay could go but the new scenes' pictures are still decoded.
    bool m_loadingWaitsForPictures = false;
    // Frames until the pictures the left root drew are given back.
    uint32_t m_framesToSweepAfterSwitch = 0;
    std::vector<RefPtr<BaseScene>> m_scenes;
    RefPtr<BaseScene> m_currentRoot;
    RefPtr<BaseScene> m_wantedRoot;
    RefPtr<BaseScene> m_loadingScene;
    std::vector<RefPtr<BaseScene>> m_deferredReleases;
    RefPtr<GameSession> m_currentSession;
    RefPtr<GameSession> m_pendingSession;
    bool m_sessionSwitchPending = false;
    uint64_t m_lastSwitchTime = 0;
    RefPtr<VirtualScreen> m_virtualScreen;
    RefPtr<MusicService> m_music;
    bool m_quit = false;
    RefPtr<NetworkService> m_network;
    Random m_random[2];
    RefPtr<Config> m_config;
    RefPtr<Options> m_options;
    int32_t m_version = 0;
    int32_t m_gameId = -1;
    float m_timeScale = 1.0f;
    float m_skipNextDelta = 0.0f;
    TimerRegistry m_timers;
    RefPtr<AppRenderer> m_renderer;
    bool m_networkUpdates = true;
    RefPtr<BaseEventFactory> m_eventFactory;
    bool m_beingDestroyed = false;
    bool m_shuttingDown = false;
    bool m_debug = false;
    bool m_debugKeysEnabled = false;
    bool m_inputRegistered = false;
    bool m_lowRateRequest = false;
    bool m_customRateRequest = false;
    uint32_t m_requestedRate = kLowFrameRate;
    std::map<int32_t, KeyRepeat> m_keyRepeats;
    uint32_t m_highSurrogate = 0;
};

// The game object with no game above it (headless runs, tests): no session
// to tick, no debug windows, events and text go nowhere, the loading scene
// leaves as soon as the new root is there.
class NullGame : public BaseGame {
public:
    void UpdateSession(float dtMs) override {}
    void OnExit() override {}
    void RenderDebugUI() override {}
    void DispatchEvent(BaseEvent* event) override {}
    void RecordEvent(BaseEvent* event) override {}
    bool CanHideLoadingScene() override { return true; }
    void OnTextInput(int32_t code, const char* text, int32_t length) override {}
    void OnVirtualKeyboardHeight(float designY) override {}
};

// The one game object, or null (none, or being destroyed).
BaseGame* GetGame();

}  // namespace Vesk
