#pragma once
// The base of every screen. A scene lives on the game object's stack, which
// updates, draws and removes it; the gesture and keyboard routing reach it
// from the top of the stack. The flags below decide how the stack treats it.
#include <cstdint>

#include "engine/core/RefCount.h"

namespace Vesk {

class AppRenderer;
class BaseGame;
class GestureAccepter;
class GestureEvent;

extern const char kBaseSceneTypeName[];

// A key event: the platform key code and the state (1 pressed, 0 released).
struct KeyEvent {
    int32_t key = 0;
    int32_t pressed = 0;
};

// Results of OnKeyEvent.
enum KeyResult : int32_t { kKeyNotHandled = 0, kKeyConsumed = 1, kKeyCaptured = 2 };

// Placement of a persistent scene after every push.
enum ScenePlacement : int32_t { kPlacementNone = 0, kPlacementTop = 1, kPlacementBottom = 2 };

class BaseScene : public RefCount, public RemoveSoftLinks {
public:
    BaseScene();
    virtual ~BaseScene();
    BaseScene(const BaseScene&) = delete;
    BaseScene& operator=(const BaseScene&) = delete;

    // Type names are interned constants compared by identity.
    virtual bool IsKindOf(const char* typeName) const { return typeName == kBaseSceneTypeName; }
    virtual const char* GetTypeName() const { return kBaseSceneTypeName; }

    // Per frame while on the stack and neither stopped nor closed; false stops
    // the updates of the scenes above for this frame and ends the frame loop.
    // The default is right for a scene that changes only through its input.
    virtual bool Update(float dtMs) { return true; }
    // The default is right for a scene that draws nothing of its own.
    virtual void Draw(AppRenderer* renderer) {}
    // Right after the push, before the first Update(0). Switches the game's
    // network updates on.
    virtual void Build();
    // After the scene left the stack, before the stack's reference goes.
    // Releases the resource group "default" and makes it current again.
    virtual void OnRemoved();

    // The flag setters and tests below are the stack's own bookkeeping; a
    // scene that overrides one adds to it (the default is right for the rest).
    virtual void Resume() { m_paused = m_suspended = false; }
    virtual void Pause() { m_paused = true; }
    virtual void Activate() { m_suspended = false; }
    virtual void Deactivate();
    virtual void BlockInput() { m_inputBlocked = true; }  // default: the flag alone
    virtual void UnblockInput() { m_inputBlocked = false; }  // default: the flag alone
    virtual bool IsInputBlocked() const { return m_suspended || m_inputBlocked; }
    // The default is right for every scene that is always drawn.
    virtual bool IsHidden() const { return false; }
    virtual bool IsUpdateStopped() const { return m_suspended || m_paused; }  // default: the flags
    // The default is right for a scene that keeps no input state.
    virtual void ReleaseInput() {}

    // Gestures reach a scene only through these three: every scene on the
    // stack says what lies under a point and handles what is delivered there.
    // The accepter hit at the design-space point for a gesture of that type.
    virtual GestureAccepter* FindComponentAt(float x, float y, const char* typeName) = 0;
    // A gesture or UI event for one of the scene's accepters; true when handled.
    virtual bool OnEvent(GestureAccepter* sender, GestureEvent* event) = 0;
    // A starting gesture hit no accepter in any scene.
    virtual void OnGestureMissed(float x, float y, const char* typeName) = 0;
    // Typed text or an editing code (see the keyboard routing of BaseGame).
    // The default is right for a scene without text fields.
    virtual void OnTextInput(int32_t code, const char* text, int32_t length) {}
    // Releasing Escape or Back asks OnBackPressed; nothing else is handled.
    virtual int32_t OnKeyEvent(const KeyEvent& event);
    // The default is right for a scene that Back does not close.
    virtual bool OnBackPressed() { return false; }
    // The default is right: only the scenes whose buttons carry commands answer.
    virtual int32_t HandleCommand(int32_t code) { return 0; }
    // The default is right for a scene that needs no server.
    virtual bool OnDisconnected() { return false; }
    // The default is right: no scene uses this hook.
    virtual void Hook26(int32_t a, int32_t b) {}
    // The default is right for a scene with nothing to stop when suspended.
    virtual void OnDeactivated() {}

    BaseGame* GetGame() const { return m_game; }
    void SetGame(BaseGame* game) { m_game = game; }

    bool IsPaused() const { return m_paused; }
    bool IsSuspended() const { return m_suspended; }
    bool IsClosed() const { return m_closed; }
    // A closed scene is no longer updated or drawn, gets no keys or text, and
    // leaves the stack at the end of the game's next Update.
    void Close() { m_closed = true; }
    bool IsPersistent() const { return m_persistent; }
    void SetPersistent(bool persistent, int32_t placement = kPlacementNone)
    {
        m_persistent = persistent;
        m_placement = placement;
    }
    int32_t GetPlacement() const { return m_placement; }

protected:
    BaseGame* m_game = nullptr;
    bool m_paused = false;
    bool m_suspended = false;
    bool m_inputBlocked = false;
    bool m_persistent = false;
    bool m_closed = false;
    int32_t m_placement = kPlacementNone;
};

// A scene with nothing on it (tests, tools): nothing is hit, nothing handled.
class NullScene : public BaseScene {
public:
    GestureAccepter* FindComponentAt(float x, float y, const char* typeName) override { return nullptr; }
    bool OnEvent(GestureAccepter* sender, GestureEvent* event) override { return false; }
    void OnGestureMissed(float x, float y, const char* typeName) override {}
};

}  // namespace Vesk
