#pragma once
// The node of every user-interface tree. A component has a name, a parent,
// ordered children (drawn first to last, so the last is on top), a geometry,
// a colour, a visibility flag, a draw layer and an anim layer.
//
// Every geometric property and the colour exist twice: the logical value,
// which code sets, and the displayed value, which is drawn and hit. The
// displayed value follows the logical one at the next frame (Tick), or
// through an animation when the change is animated (AnimateChanges and the
// Animate* operations); nothing animates while a saved game is replayed.
//
// Children are placed in the parent's drawing space: origin at its top-left
// corner, x to the right, y downward, in its unscaled units. A component
// positioned by its centre is centred on its position and scales and turns
// about its centre.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/app/anim/AnimTimeline.h"
#include "engine/app/input/Gesture.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "framework/ui/core/LayoutParams.h"
#include "framework/ui/core/Matrix43.h"
#include "framework/ui/core/UINames.h"

namespace Vesk {
class Camera;
class Config;
class EmitterSet;
class Player;
class Renderer;
class Texture;
}  // namespace Vesk

namespace Duv {

struct Vec2f {
    float x = 0, y = 0;
};

// The values a component keeps three times: logical, last applied
// (snapshot) and displayed.
struct ComponentGeometry {
    float x = 0, y = 0;
    float angle = 0, angleX = 0, angleY = 0;  // radians, about z, x, y
    float width = 0, height = 0;
    float scaleX = 1, scaleY = 1;
};

// Parameters of the visual effects.
struct EffectSettings {
    EffectSettings();
    ~EffectSettings();
    EffectSettings(const EffectSettings&) = delete;
    EffectSettings& operator=(const EffectSettings&) = delete;

    float fadeFactor = 0.8f;
    Vesk::RefPtr<Vesk::Texture> glowTexture;  // "parts/glow.png", loaded once while "glow" is on
    Color4 glowColor;
    uint8_t highlightAmount = 64;
    float pulsingPeriod = 1.0f;
    int32_t pulsingEasing = 2;
    float pulsingPeak = 1.1f;
    float pulsingBase = 1.0f;
    float flashingPeriod = 1.0f;
    int32_t flashingEasing = 2;
    float flashingPeak = 128.0f;
    float flashingLow = 0.0f;
};

class Component : public Vesk::GestureAccepter, public Vesk::IAnimTarget, public Vesk::RefCount {
public:
    using Callback = std::function<void()>;

    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // --- identity ---
    // Own type name and those of the bases, compared by identity.
    virtual bool IsKindOf(const char* typeName) const;
    virtual const char* GetTypeName() const { return kComponentTypeName; }
    // The default is every component's own name.
    virtual Vesk::String GetName() const { return m_name; }
    void SetName(const Vesk::String& name) { m_name = name; }

    // --- tree ---
    // RemoveFromParent when the component is the parent.
    virtual void DetachFrom(Component* component);
    virtual void RemoveFromParent();
    // The parent's next Tick removes the component, after every child ticked
    // (the default, which no class changes).
    virtual void RemoveFromParentLater() { m_removeLater = true; }
    // A current child keeps its place.
    virtual Component* AddChild(Component* child);
    virtual void SetParent(Component* parent);
    Component* AddChildAt(Component* child, float x, float y);
    Component* AddChildAtRotated(Component* child, float x, float y, float angle);
    // Always moves the child: first in the list, or right before or after the
    // sibling (at the end when the sibling is not a child).
    Component* AddChildAtBack(Component* child);
    Component* InsertChildBefore(Component* child, Component* sibling);
    Component* InsertChildAfter(Component* child, Component* sibling);
    void SetParentAt(Component* parent, float x, float y);
    void RemoveChild(Component* child);
    void RemoveAllChildren();
    // With keepOnScreen the component keeps its place and size on screen.
    void Reparent(Component* parent, bool keepOnScreen);
    bool HasChild(const Component* component) const;
    // recursive false: only the parent is compared.
    bool IsDescendantOf(const Component* ancestor, bool recursive) const;
    Component* FindChild(const char* name) const;
    Component* GetParent() const { return m_parent; }
    const std::vector<Vesk::RefPtr<Component>>& GetChildren() const { return m_children; }
    size_t GetChildCount() const { return m_children.size(); }
    bool IsRemoveLater() const { return m_removeLater; }

    // --- player and camera ---
    void SetPlayer(Vesk::Player* player);
    // The own live player link, else the nearest ancestor's, else null.
    Vesk::Player* GetPlayer() const;
    Vesk::Player* FindPlayer() const;
    void SetCamera(Vesk::Camera* camera);
    // The own camera, else the nearest ancestor's, else null.
    Vesk::Camera* GetCamera() const;

    // --- geometry (logical values) ---
    // The default is every component's: the flag, drawn from the next frame.
    virtual void SetVisible(bool visible) { m_visible = visible; }
    bool IsVisible() const { return m_visible; }
    // keepChildren: every child is moved back so it keeps its place on screen.
    virtual void SetPosition(float x, float y, bool keepChildren = false);
    // The loader's entry for "size"; the default forwards to SetSize.
    virtual void ApplySize(float width, float height) { SetSize(width, height); }
    virtual void SetSize(float width, float height);
    void SetRotation(float radians);
    void SetAngleX(float radians);
    void SetScale(float sx, float sy);
    void SetByCenter(bool byCenter);
    bool IsByCenter() const { return m_byCenter; }
    void ScaleToFit(float width, float height);
    void ScaleToSize(float width, float height);
    void CenterHorizontally();
    void CenterVertically();
    void MoveChildrenBy(float dx, float dy);
    Vec2f GetPosition() const { return {m_logical.x, m_logical.y}; }
    float GetX() const { return m_logical.x; }
    float GetY() const { return m_logical.y; }
    float GetWidth() const { return m_logical.width; }
    float GetHeight() const { return m_logical.height; }
    float GetScaleX() const { return m_logical.scaleX; }
    float GetScaleY() const { return m_logical.scaleY; }
    float GetRotation() const { return m_logical.angle; }
    float GetAngleX() const { return m_logical.angleX; }
    float GetAngleY() const { return m_logical.angleY; }
    const ComponentGeometry& GetLogical() const { return m_logical; }
    const ComponentGeometry& GetDisplayed() const { return m_shown; }
    const ComponentGeometry& GetSnapshot() const { return m_snapshot; }
    // In parent units: the position for a component positioned by its
    // centre, else the position plus half the size.
    Vec2f GetCenter() const;
    void SetExtensionMargins(float left, float top, float right, float bottom);
    float GetExtensionLeft() const { return m_extLeft; }
    float GetExtensionTop() const { return m_extTop; }
    float GetExtensionRight() const { return m_extRight; }
    float GetExtensionBottom() const { return m_extBottom; }

    // --- transforms ---
    virtual void UpdateTransform(bool displayed);
    // Points between this component's drawing space and the world.
    Vec2f LocalToWorld(float x, float y);
    Vec3f WorldToLocal(float x, float y, float z);
    Vec2f DisplayedLocalToWorld(float x, float y);
    // The other component's origin in this component's drawing space.
    Vec2f GetLocalPositionOf(Component* other);
    // Where the component's middle is in the world, from its logical values:
    // what flying cards and tokens aim at.
    Vec2f GetWorldCenter();
    float GetWorldScaleX() const;
    float GetWorldScaleY() const;
    // Brought up to date first.
    const Matrix43& GetNodeMatrix(bool displayed);
    const Matrix43& GetDrawMatrix(bool displayed);
    const Matrix43& GetInverseDrawMatrix(bool displayed);
    bool IsTransformDirty(bool displayed) const { return displayed ? m_shownDirty : m_logicalDirty; }
    // (width x scale x / 2, height x scale y / 2) from the logical values; the
    // x half is negated for a left-handed player (option "hand").
    virtual Vec2f GetHalfExtents();

    // --- colour ---
    void SetColor(const Color4& color);
    void SetColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { SetColor(Color4{r, g, b, a}); }
    void SetAlpha(uint8_t a);
    const Color4& GetColor() const { return m_color; }
    const Color4& GetDisplayedColor() const { return m_shownColor; }
    virtual void UpdateColor(bool displayed);
    // The own colour times the parent's effective one (and the fade);
    // brought up to date first.
    const Color4& GetEffectiveColor(bool displayed);
    void MarkColorDirty(bool displayed);

    // --- layers ---
    // n >= 8 gives 7, n < -1 other than -999 gives -1.
    void SetDrawLayer(int32_t layer);
    void SetAnimLayer(int32_t layer);
    void SetDrawLayerRecursive(int32_t layer);
    void SetAnimLayerRecursive(int32_t layer);
    void SetLayersRecursive(int32_t layer);
    int32_t GetOwnDrawLayer() const { return m_drawLayer; }
    int32_t GetOwnAnimLayer() const { return m_animLayer; }
    int32_t GetDrawLayer(int32_t inherited) const;
    int32_t GetAnimLayer(int32_t inherited) const;
    int32_t GetCurrentLayer(int32_t inherited) const;

    // --- clipping ---
    void SetClipRect(Vec2f corner0, Vec2f corner1);
    void ResetClipRect();
    void SetClipping(bool enabled, bool toOwnSize)
    {
        m_clipEnabled = enabled;
        m_clipToOwnSize = toOwnSize;
    }
    bool IsClipping() const { return m_clipEnabled; }
    Vec2f GetClipCorner(int which) const { return m_clip[which ? 1 : 0]; }

    // --- drawing ---
    // One pass of the scene: drawn itself when the pass is its current layer;
    // its children are visited on every pass.
    virtual void Draw(Vesk::Renderer& context, int32_t passLayer, int32_t inheritedCurrent, int32_t inheritedAnim);
    virtual void DrawSelf(Vesk::Renderer& context) {}
    virtual void DrawChildren(Vesk::Renderer& context, int32_t passLayer, int32_t current, int32_t anim);
    // The texture over the component's displayed rectangle with the colour
    // (premultiplied), then the highlight and flashing passes. Without
    // texture coordinates the whole texture; with part (left, top, right,
    // bottom in fractions of the rectangle) over that part of it only.
    void DrawQuad(Vesk::Renderer& context, Vesk::Texture* texture, const Color4& color,
                  const Vesk::Vec2* texcoords = nullptr, const float* part = nullptr);
    void DrawTexture(Vesk::Renderer& context, Vesk::Texture* texture);
    void DrawGlow(Vesk::Renderer& context);
    // The highlight and flashing passes of one quad already drawn with
    // positions p (drawing space), the texture set on the context and the
    // colour given.
    void DrawEffectPasses(Vesk::Renderer& context, const Vesk::Vec3 p[4], const Vesk::Vec2* texcoords,
                          const Color4& color);
    // Particle emitters drawn on their own layer, moved with the component.
    void SetEmitters(Vesk::EmitterSet* emitters, int32_t layer);
    Vesk::EmitterSet* GetEmitters() const { return m_emitters; }

    // --- hits and gestures ---
    // The component under the screen point (extension margins included).
    virtual Component* HitTest(float x, float y);
    Component* FindComponentAt(float x, float y, const char* gestureName, int32_t layer);
    // The defaults (accept or drop that gesture) are every component's.
    virtual void SetTapIgnored(bool ignored) { AcceptGesture(Vesk::kTapGestureEvent, ignored); }
    // default: the same for a double tap
    virtual void SetDoubleTapIgnored(bool ignored) { AcceptGesture(Vesk::kDoubleTapGestureEvent, ignored); }
    // default: the same for a drag
    virtual void SetDragIgnored(bool ignored) { AcceptGesture(Vesk::kDragGestureEvent, ignored); }
    // default: the same for a swipe
    virtual void SetSwipeIgnored(bool ignored) { AcceptGesture(Vesk::kSwipeGestureEvent, ignored); }
    // default: the same for a touch
    virtual void SetTouchIgnored(bool ignored) { AcceptGesture(Vesk::kTouchGestureEvent, ignored); }
    // default: the same for mouse-over
    virtual void SetMouseoverIgnored(bool ignored) { AcceptGesture(Vesk::kMouseoverGestureEvent, ignored); }
    // Accepts nothing more, drops every effect, and the same for every child.
    virtual void Deactivate();

    // --- hooks ---
    // The defaults do nothing: a plain component keeps no list of its own.
    virtual void OnChildAdded(Component* child) {}
    // default: as OnChildAdded
    virtual void OnChildRemoved(Component* child) {}
    virtual void OnParentChanged() {}
    // Per-frame work of derived classes; its answer is Tick's.
    virtual bool Update(float elapsedMs) { return true; }
    // The scene's per-frame call on its root: Update, camera, apply the
    // changes, advance the animations, tick the children, drop those marked
    // for removal, advance the emitters.
    bool Tick(float elapsedMs);

    // --- animation ---
    // The named property's animation (or, with none, every property that
    // changed, or all of them with force).
    virtual Vesk::AnimInstance* AnimateProperty(const char* property, float duration, int32_t easeIn,
                                                int32_t easeOut, bool force);
    // The default, which every class keeps: every property that changed.
    virtual void AnimateAllProperties(float duration, int32_t easeIn, int32_t easeOut)
    {
        AnimateProperty(nullptr, duration, easeIn, easeOut, false);
    }
    // The displayed values become the logical ones at once.
    virtual void ApplyChanges();
    // Every property changed since the last apply is animated, or with
    // instant applied at once.
    virtual void AnimateChanges(float duration, int32_t easing, bool instant);
    // Every animation of the main timeline jumps to its end and goes.
    virtual void StopAnimations();
    virtual bool IsAnimating() const { return m_animating; }
    Vesk::AnimInstance* AnimateColor(float duration, int32_t easeIn, int32_t easeOut);
    Vesk::AnimInstance* AnimatePosition(float duration, int32_t easeIn, int32_t easeOut);
    Vesk::AnimInstance* AnimateAngle(float duration, int32_t easeIn, int32_t easeOut);
    Vesk::AnimInstance* AnimateAngleX(float duration, int32_t easeIn, int32_t easeOut);
    Vesk::AnimInstance* AnimateAngleY(float duration, int32_t easeIn, int32_t easeOut);
    Vesk::AnimInstance* AnimateWidth(float duration, int32_t easeIn, int32_t easeOut);
    Vesk::AnimInstance* AnimateHeight(float duration, int32_t easeIn, int32_t easeOut);
    Vesk::AnimInstance* AnimateVisible(float duration, int32_t easeIn, int32_t easeOut);
    Vesk::AnimInstance* AnimateScaleX(float duration, int32_t easeIn, int32_t easeOut);
    Vesk::AnimInstance* AnimateScaleY(float duration, int32_t easeIn, int32_t easeOut);
    Vesk::AnimInstance* AnimateAllForced(float duration) { return AnimateProperty(nullptr, duration, 0, 0, true); }
    Vesk::AnimInstance* AnimatePropertyForced(const char* property, float duration)
    {
        return AnimateProperty(property, duration, 0, 0, true);
    }
    // Removes that property's animation (all with none), leaving the
    // displayed values where they are.
    void StopAnimation(const char* property);
    void SetAnimationRepeat(const char* property, int32_t count);
    // The longest running animation removes the component at its end; with
    // none running it goes at the parent's next Tick.
    void RemoveWhenAnimationsEnd();
    // The next AnimateChanges gives its animations this start delay (seconds)
    // and its first animation these callbacks.
    void SetNextAnimationDelay(float seconds) { m_nextDelay = seconds; }
    float GetNextAnimationDelay() const { return m_nextDelay; }
    void SetPendingCallbacks(Callback started, Callback finished, Callback looped);
    void TakePendingCallbacks(Vesk::AnimInstance* animation);
    Vesk::AnimTimeline* GetTimeline() const { return m_timeline; }
    Vesk::AnimTimeline* GetPulsingTimeline() const { return m_pulsing; }
    Vesk::AnimTimeline* GetFlashingTimeline() const { return m_flashing; }
    // The timeline's value writer.
    bool ApplyAnimValue(Vesk::AnimInstance* instance) override;

    // --- effects ---
    // stop false adds the effect, true removes it; then it is refreshed.
    void SetEffect(const char* effect, bool stop);
    bool HasEffect(const char* effect) const;
    void ClearEffects();
    // Every effect when none is named.
    void RefreshEffect(const char* effect);
    // The highlight amount of the nearest of this component and its
    // ancestors with "highlight" on; 0 when none has it.
    uint8_t GetHighlightAmount() const;
    EffectSettings& GetEffectSettings() { return m_effects; }
    // The current "vsflashing" value as a byte (0 without one).
    uint8_t GetFlashingValue() const;

    // --- layout record ---
    LayoutParams& GetLayoutParams();
    bool HasLayoutParams() const { return m_layout != nullptr; }
    void SetLayoutParams(const Vesk::Config& node) { GetLayoutParams().Read(node); }

protected:
    // Marks the own transforms (and with them the subtree's) for recomputation.
    void MarkTransformDirty(bool logical, bool displayed);
    void MarkHalfExtentsDirty() { m_halfExtentsDirty = true; }
    // Logical and displayed transforms and colours, as a new parent gives.
    void MarkAllDirty();
    // For classes that animate properties of their own on the main timeline
    // (made on first use) and write them into the displayed values.
    Vesk::AnimTimeline& GetMainTimeline() { return MainTimeline(); }
    ComponentGeometry& DisplayedGeometry() { return m_shown; }

private:
    struct Matrices {
        Matrix43 node, nodeInverse, draw, drawInverse;
    };

    void ComputeTransform(bool displayed);
    // The topmost dirty ancestor (or this) of the kind, or null.
    Component* TopmostDirty(bool displayed, bool colour);
    void AttachChild(Component* child, std::vector<Vesk::RefPtr<Component>>::iterator where);
    void ComputeColor(bool displayed);

    Vesk::AnimTimeline& MainTimeline();
    Vesk::AnimInstance* AnimateSingle(const char* property, float duration, int32_t easeIn, int32_t easeOut);
    Vesk::AnimInstance* StartAnimation(const char* property, int valueType, const float* from, const float* to,
                                       float duration, int32_t easeIn, int32_t easeOut);
    // The snapshot position taken into the current parent's space (when the
    // parent changed since the last apply); it also becomes the displayed one.
    void FollowParentChange();
    bool SnapshotPositionMovedOnScreen();
    Vec2f SnapshotWorldPoint();
    void ReadProperty(const char* property, const ComponentGeometry& g, bool visible, const Color4& color,
                      float out[4]) const;
    void WriteSnapshot(const char* property);
    void RefreshPulsing();
    void RefreshFlashing();
    void RefreshGlow();
    void SetEffectBit(int bit, bool on);

    EffectSettings m_effects;
    bool m_clipEnabled = false;
    bool m_clipToOwnSize = false;
    Vec2f m_clip[2];
    Vesk::RefPtr<Vesk::AnimTimeline> m_flashing;
    Vesk::RefPtr<Vesk::AnimTimeline> m_pulsing;
    Callback m_pendingStarted, m_pendingFinished, m_pendingLooped;
    std::vector<Vesk::RefPtr<Component>> m_children;
    Component* m_parent = nullptr;
    Vesk::SoftRef<Vesk::Player> m_player;
    Vesk::String m_name;
    bool m_removeLater = false;
    bool m_visible = true;
    ComponentGeometry m_logical;
    bool m_byCenter = false;
    int32_t m_drawLayer = kLayerInherit;
    int32_t m_animLayer = kLayerInherit;
    float m_extLeft = 0, m_extTop = 0, m_extRight = 0, m_extBottom = 0;
    bool m_halfExtentsDirty = true;
    Vesk::RefPtr<Vesk::EmitterSet> m_emitters;
    int32_t m_emitterLayer = 0;
    Vesk::RefPtr<Vesk::Camera> m_camera;
    bool m_colorDirty = true;
    Color4 m_color;
    Color4 m_effectiveColor;
    bool m_logicalDirty = true;
    Matrices m_logicalMatrices;
    Vec3f m_corners[4];
    bool m_shownDirty = true;
    Matrices m_shownMatrices;
    uint8_t m_effectBits = 0;
    std::unique_ptr<LayoutParams> m_layout;
    float m_nextDelay = 0;
    Vesk::RefPtr<Vesk::AnimTimeline> m_timeline;
    Vesk::SoftRef<Component> m_snapshotParent;
    ComponentGeometry m_snapshot;
    bool m_snapshotVisible = true;
    Color4 m_snapshotColor;
    ComponentGeometry m_shown;
    Color4 m_shownColor;
    Color4 m_shownEffectiveColor;
    bool m_animating = false;
    bool m_shownColorDirty = true;
};

// Draws and takes gestures on one layer: gesture search matches a
// component's own layer, not an inherited one.
inline void SetLayers(Component* component, int32_t layer)
{
    component->SetDrawLayer(layer);
    component->SetAnimLayer(layer);
}

// True while the current session replays the saved events of a loaded game.
bool IsReplayingSavedGame();
// The speed factor of the running session's current state (1 without one).
float GetCurrentStateSpeedFactor();

}  // namespace Duv
