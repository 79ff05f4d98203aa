#pragma once
// The framework's scene: one tree of components on the engine's scene
// stack. The root area has the size of the design screen and its own 2D
// camera; it is drawn once per layer from -1 up to 7 and searched for
// gesture targets from layer 8 down to -1. Framework buttons and UI widgets
// get their gestures first; everything else goes to the current state of
// the running event session. Keyboard focus goes through the hotkey and
// focus manager, which forgets the scene when it leaves the stack.
#include <cstdint>

#include "engine/app/scene/BaseScene.h"
#include "framework/app/scenes/SceneNames.h"
#include "framework/ui/core/Area.h"
#include "framework/ui/core/UIEvent.h"

namespace Duv {

class Scene : public Vesk::BaseScene, public UIListener {
public:
    Scene();
    ~Scene() override;

    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kSceneTypeName || Vesk::BaseScene::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kSceneTypeName; }

    // The root and its camera; installs the game's pending session when
    // this scene is the one now shown.
    void Build() override;
    bool Update(float dtMs) override;
    void Draw(Vesk::AppRenderer* renderer) override;
    void OnRemoved() override;
    // Also true while the running session replays its events.
    bool IsInputBlocked() const override;
    void ReleaseInput() override;
    Vesk::GestureAccepter* FindComponentAt(float x, float y, const char* typeName) override;
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override;
    // A tap or drag that hit nothing takes the keyboard focus away.
    void OnGestureMissed(float x, float y, const char* typeName) override;

    // --- UIListener: widget events go the same way as gestures ---
    bool OnUIEvent(Component* sender, Vesk::GestureEvent* event) override;
    void OnKeyInput(int32_t key, const char* text, int32_t length) override {}
    bool KeepsKey(int32_t key) override { return true; }

    // With a reference added; null before Build.
    Vesk::RefPtr<Area> GetRootComponent() const { return m_root; }
    Area* GetRoot() const { return m_root.Get(); }

    // --- moving components between parents ---
    virtual void BeginDrag(Component* component, float x, float y);
    // Starts a drag when none runs; marks a drag as active either way.
    virtual void RequestDrag(Component* component, float x, float y);
    // Moves the dragged component so the grab point follows (x, y).
    virtual void DragTo(float x, float y);
    // With a target, the target adopts the component where it is on screen.
    virtual void EndDrag(Component* dropTarget);
    bool IsDragActive() const { return m_dragActive; }
    Component* GetDraggedComponent() const { return m_dragged.Get(); }

protected:
    // The event handling of the framework scene, for scenes that take some
    // events themselves first.
    bool HandleEvent(Component* component, Vesk::GestureEvent* event);
    // Hands the input to the running session's current state.
    bool PassToSession(Component* component, Vesk::GestureEvent* event);
    // A reference on the component a gesture or widget event is delivered
    // to, held while it is handled: a handler may take it (or the dialog it
    // lies in) off the tree while the component still works on the event.
    // Null for a component no reference owns.
    static Vesk::RefPtr<Component> HoldWhileHandled(Vesk::GestureAccepter* sender);

    Vesk::RefPtr<Area> m_root;

private:
    Vesk::RefPtr<Component> m_dragged;
    Vesk::RefPtr<Component> m_dragParent;
    float m_grabOffsetX = 0, m_grabOffsetY = 0;
    bool m_dragActive = false;
};

// The world position of a component's own position.
Vec2f WorldPositionOf(Component* component);

// Where a point of the component (in its own units) is drawn on the design
// screen, through its camera.
Vec2f DesignPointOf(Component& component, float x, float y);
// The part is the whole or lies inside it.
bool IsPartOf(const Component* part, const Component* whole);
// What the pointer reaches at a design point for a gesture, as the game
// object routes it (the scenes from the top, those that take gestures), or
// null.
Component* RoutedTargetAt(float x, float y, const char* gesture);
// A point where a click of that gesture reaches the component (or a part of
// it, or what it lies in): its middle, else a spot that a cover leaves free;
// false when every spot is covered, the component is not shown or has no size.
bool FindClickPoint(Component& component, const char* gesture, Vec2f& point);
// The first of tap, touch and drag the component takes; null for none.
const char* PointerGestureOf(const Component& component);

}  // namespace Duv
