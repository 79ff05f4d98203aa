/*
 * Ties a component tree to the engine's scene stack: Build makes the root, and Update, Draw and
 * the hit search all work through it. A gesture enters at OnEvent, which holds a reference on its
 * target, and HandleEvent offers it to an enabled button, then to a UI widget, and otherwise to
 * the session's current state. The free functions repeat the routing from the top scene down to
 * find a point where a click would really reach a component. Dragging keeps a grab offset in world
 * units, which DragTo and EndDrag convert into the space of the parent or drop target.
 */
#include "framework/app/scenes/Scene.h"

#include "engine/app/app/BaseGame.h"
#include "engine/app/camera/Camera.h"
#include "engine/app/render/Renderer.h"
#include "engine/app/screen/VirtualScreen.h"
#include "framework/app/game/Game.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/session/EventSession.h"
#include "framework/session/State.h"
#include "framework/ui/core/Button.h"
#include "framework/ui/core/UIComponent.h"

namespace Duv {

namespace {

// Root size used when there is no game or no virtual screen to ask.
constexpr float kDesignWidth = 2048.0f, kDesignHeight = 1536.0f;

bool IsMouseover(const Vesk::GestureEvent* event) { return event->GetFamily() == Vesk::kMouseoverGestureEvent; }

}  // namespace

Vec2f WorldPositionOf(Component* component)
{
    if (!component) return {};
    const Vec3f t = component->GetNodeMatrix(false).GetTranslation();
    return {t.x, t.y};
}

namespace {

// Spots of a component tried for a click, the middle first: cards in a fan
// and buttons under a badge have only parts of themselves free.
constexpr float kClickSpots[][2] = {{0.5f, 0.5f}, {0.3f, 0.5f}, {0.7f, 0.5f}, {0.5f, 0.3f}, {0.5f, 0.7f},
                                    {0.15f, 0.5f}, {0.85f, 0.5f}, {0.2f, 0.2f}, {0.8f, 0.2f}, {0.2f, 0.8f},
                                    {0.8f, 0.8f}};

bool TakesGestures(const Vesk::BaseScene* scene)
{
    return scene && !scene->IsInputBlocked() && !scene->IsPaused() && !scene->IsClosed();
}

}  // namespace

// Goes from component units to world units and then through the camera; without a camera the world
// point is returned as it is.
Vec2f DesignPointOf(Component& component, float x, float y)
{
    const Vec3f world = component.GetDrawMatrix(true).TransformPoint({x, y, 0});
    if (Vesk::Camera* camera = component.GetCamera()) {
        const Vesk::Vec2 p = camera->WorldToScreen(world.x, world.y, world.z, true);
        return {p.x, p.y};
    }
    return {world.x, world.y};
}

// Climbs the parent chain from the part itself, so a component counts as part of itself. A null on
// either side gives false.
bool IsPartOf(const Component* part, const Component* whole)
{
    for (const Component* c = part; c; c = c->GetParent())
        if (c == whole) return true;
    return false;
}

Component* RoutedTargetAt(float x, float y, const char* gesture)
{
    Vesk::BaseGame* game = Vesk::GetGame();
    if (!game) return nullptr;
    // The last scene is the top one. Testing before the decrement lets the unsigned counter stop
    // at 0: three scenes are visited as 2, 1, 0.
    for (uint32_t n = game->GetSceneCount(); n-- > 0;) {
        Vesk::BaseScene* scene = game->GetScene(n);
        if (!TakesGestures(scene)) continue;
        Vesk::GestureAccepter* hit = scene->FindComponentAt(x, y, gesture);
        if (!hit) continue;
        // The topmost scene with a hit decides alone: if its component refuses the gesture, the
        // result is null and the scenes below are not asked.
        return hit->AcceptsGesture(gesture, x, y) ? dynamic_cast<Component*>(hit) : nullptr;
    }
    return nullptr;
}

// Spots are fractions of the displayed size: a component of 200 by 100 is tried at (100, 50), then
// at (60, 50), and so on. The point is written only on success.
bool FindClickPoint(Component& component, const char* gesture, Vec2f& point)
{
    const float w = component.GetDisplayed().width, h = component.GetDisplayed().height;
    if (!gesture || w <= 0 || h <= 0) return false;
    for (const auto& spot : kClickSpots) {
        const Vec2f p = DesignPointOf(component, w * spot[0], h * spot[1]);
        Component* hit = RoutedTargetAt(p.x, p.y, gesture);
        // A hit counts in both directions: a child inside the component, or a parent that takes
        // the gesture for it.
        if (hit && (IsPartOf(hit, &component) || IsPartOf(&component, hit))) {
            point = p;
            return true;
        }
    }
    return false;
}

// Asks at the component's own origin, in the order tap, touch, drag, so one that takes both tap
// and drag yields tap.
const char* PointerGestureOf(const Component& component)
{
    for (const char* kind : {Vesk::kTapGestureEvent, Vesk::kTouchGestureEvent, Vesk::kDragGestureEvent})
        if (component.AcceptsGesture(kind, 0, 0)) return kind;
    return nullptr;
}

Scene::Scene() = default;

Scene::~Scene()
{
    // The drag references are dropped before the root, so the tree is released last.
    m_dragParent.Reset();
    m_dragged.Reset();
    m_root.Reset();
}

void Scene::Build()
{
    Vesk::BaseScene::Build();
    m_root = new Area(kBackgroundNone);
    m_root->SetPosition(0, 0);
    float width = kDesignWidth, height = kDesignHeight;
    if (Vesk::BaseGame* game = m_game ? m_game : Vesk::GetGame())
        if (Vesk::VirtualScreen* screen = game->GetVirtualScreen()) {
            width = float(screen->GetDesignWidth());
            height = float(screen->GetDesignHeight());
        }
    m_root->SetSize(width, height);
    m_root->SetCamera(new Vesk::Camera2D);
    // Comes last because the installed session may need the root, its size and its camera, which
    // are ready by now.
    if (Game* game = Game::Get())
        if (game->GetRootScene() == this) game->InstallPendingSession();
}

bool Scene::Update(float dtMs)
{
    if (m_root) m_root->Tick(dtMs);
    return true;
}

void Scene::Draw(Vesk::AppRenderer* renderer)
{
    auto* context = dynamic_cast<Vesk::Renderer*>(renderer);
    if (!m_root || !context) return;
    // Low layers are drawn first, so higher ones cover them.
    for (int32_t layer = kLayerMin; layer <= kLayerMax; ++layer) m_root->Draw(*context, layer, 0, 1);
}

void Scene::OnRemoved()
{
    Vesk::BaseScene::OnRemoved();
    if (HotkeyManager* hotkeys = GetHotkeyManager()) hotkeys->RemoveScene(this);
}

bool Scene::IsInputBlocked() const
{
    Vesk::RefPtr<EventSession> session = EventSession::GetCurrent();
    if (session && session->IsReplaying()) return true;
    return Vesk::BaseScene::IsInputBlocked();
}

void Scene::ReleaseInput()
{
    if (m_root) m_root->Deactivate();
    if (HotkeyManager* hotkeys = GetHotkeyManager()) hotkeys->RemoveScene(this);
}

Vesk::GestureAccepter* Scene::FindComponentAt(float x, float y, const char* typeName)
{
    if (!m_root) return nullptr;
    // Searches from the highest layer down, the reverse of the drawing order, so the component
    // seen on top wins. The search starts one layer above the last one drawn.
    for (int32_t layer = kLayerMax + 1; layer >= kLayerMin; --layer)
        if (Component* hit = m_root->FindComponentAt(x, y, typeName, layer)) return hit;
    return nullptr;
}

void Scene::OnGestureMissed(float x, float y, const char* typeName)
{
    HotkeyManager* hotkeys = GetHotkeyManager();
    if (!hotkeys || !hotkeys->GetFocused()) return;
    // Other missed gestures, such as mouse movement, leave the focus alone. The names are compared
    // by pointer.
    if (typeName == Vesk::kTapGestureEvent || typeName == Vesk::kDragGestureEvent ||
        typeName == Vesk::kDragStartGestureEvent)
        hotkeys->ClearFocus(nullptr, false);
}

bool Scene::OnUIEvent(Component* sender, Vesk::GestureEvent* event) { return OnEvent(sender, event); }

Vesk::RefPtr<Component> Scene::HoldWhileHandled(Vesk::GestureAccepter* sender)
{
    auto* component = dynamic_cast<Component*>(sender);
    // With a count of zero nobody owns the component by reference, and a temporary reference would
    // destroy it on release.
    return component && component->GetRefCount() > 0 ? Vesk::RefPtr<Component>(component) : nullptr;
}

bool Scene::OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event)
{
    // Must live until HandleEvent has returned, because a handler may remove the component from
    // the tree.
    const Vesk::RefPtr<Component> held = HoldWhileHandled(sender);
    return HandleEvent(dynamic_cast<Component*>(sender), event);
}

bool Scene::HandleEvent(Component* component, Vesk::GestureEvent* event)
{
    if (!event) return false;
    const char* type = event->GetTypeName();

    // A disabled button, or a gesture not listed here, falls through to the general handling
    // below.
    if (component && component->IsKindOf(kButtonTypeName)) {
        auto* button = static_cast<Button*>(component);
        if (button->IsEnabled()) {
            if (type == Vesk::kTapGestureEvent) {
                auto* tap = static_cast<Vesk::TapGestureEvent*>(event);
                return button->OnTap(tap->x, tap->y);
            }
            // The family is checked first, as it is what makes the cast to a touch event valid.
            if (event->GetFamily() == Vesk::kTouchGestureEvent) {
                auto* touch = static_cast<Vesk::TouchGestureEvent*>(event);
                if (type == Vesk::kTouchStartGestureEvent) return button->OnTouchStart(touch->x, touch->y, touch->touchId);
                if (type == Vesk::kTouchMoveGestureEvent) return button->OnTouchMove(touch->x, touch->y, touch->touchId);
                if (type == Vesk::kTouchEndGestureEvent) return button->OnTouchEnd(touch->x, touch->y, touch->touchId);
            }
        }
    }

    // UI events skip the hover, focus and widget steps and go straight to the session.
    if (!event->IsKindOf(kUIEventTypeName)) {
        HotkeyManager* hotkeys = GetHotkeyManager();
        const bool mouseover = IsMouseover(event);
        if (mouseover && hotkeys) {
            hotkeys->OnTooltipGesture(event, component);
            hotkeys->OnHoverGesture(this, event, component);
        }
        if (component && component->IsKindOf(kUIComponentTypeName)) {
            auto* widget = static_cast<UIComponent*>(component);
            // Using a widget that neither has nor can take the focus clears it; merely hovering
            // does not.
            if (!mouseover && hotkeys && !widget->IsInFocus() && !widget->IsFocusable())
                hotkeys->ClearFocus(nullptr, false);
            // The widget's answer is final: a gesture it declines is not handed to the session.
            return widget->HandleGesture(event);
        }
        if (!mouseover && hotkeys) hotkeys->ClearFocus(nullptr, false);
    }
    return PassToSession(component, event);
}

bool Scene::PassToSession(Component* component, Vesk::GestureEvent* event)
{
    Vesk::RefPtr<EventSession> session = EventSession::GetCurrent();
    if (!session) return false;
    Vesk::RefPtr<State> state = session->GetCurrentState();
    if (!state) return false;
    // While the state is active and the link still has undelivered messages, input is turned away
    // unhandled.
    if (state->active)
        if (Game* game = Game::Get())
            if (Vesk::ServerLink* link = game->GetLink())
                if (link->HasUndeliveredMessages()) return false;
    // The state's component handler comes first; its general handler sees only what that one
    // declined.
    if (state->HandleComponentInput(component, *event)) return true;
    return state->HandleInput(component, *event);
}

// --- drag and drop -----------------------------------------------------------------------

void Scene::BeginDrag(Component* component, float x, float y)
{
    if (!component) return;
    // The world position read below depends on an up-to-date transform.
    component->UpdateTransform(false);
    m_dragged = component;
    const Vec2f at = WorldPositionOf(component);
    // Grabbing at (110, 60) a component placed at (100, 50) stores (10, 10); dragging to (210,
    // 160) then puts it at (200, 150), with no jump to the pointer.
    m_grabOffsetX = x - at.x;
    m_grabOffsetY = y - at.y;
    m_dragParent = component->GetParent();
}

void Scene::RequestDrag(Component* component, float x, float y)
{
    if (!m_root) return;
    // A drag already running keeps its component, and the one passed here is ignored.
    if (!m_dragged) BeginDrag(component, x, y);
    m_dragActive = true;
}

void Scene::DragTo(float x, float y)
{
    if (!m_dragged) return;
    Component* parent = m_dragged->GetParent();
    if (!parent) return;
    // The pointer is in world units but SetPosition works in the parent's, so the point is
    // converted first.
    const Vec3f local = parent->WorldToLocal(x - m_grabOffsetX, y - m_grabOffsetY, 0);
    m_dragged->SetPosition(local.x, local.y);
}

void Scene::EndDrag(Component* dropTarget)
{
    // Without a target the component stays under its present parent, where the last DragTo left
    // it.
    if (m_dragged && dropTarget) {
        const Vec2f at = WorldPositionOf(m_dragged);
        const Vec3f local = dropTarget->WorldToLocal(at.x, at.y, 0);
        dropTarget->AddChildAt(m_dragged, local.x, local.y);
    }
    m_dragged.Reset();
    m_dragParent.Reset();
    m_dragActive = false;
}

}  // namespace Duv
