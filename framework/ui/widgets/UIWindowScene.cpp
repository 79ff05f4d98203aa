/*
 * Runs a single window as a scene of its own. Build makes the root area, puts the window in it and
 * starts listening for its close event; Update and Draw then do nothing until that root exists.
 * The close event and the back key both end in Leave, which takes the scene out of the game.
 */
#include "framework/ui/widgets/UIWindowScene.h"

#include "engine/app/app/BaseGame.h"
#include "engine/app/camera/Camera.h"
#include "engine/app/render/Renderer.h"
#include "engine/app/screen/VirtualScreen.h"
#include "framework/ui/widgets/UIWindow.h"
#include "framework/ui/widgets/WidgetShell.h"

namespace Duv {

UIWindowScene::UIWindowScene(UIComponent* window) : m_window(window) {}

UIWindowScene::~UIWindowScene()
{
    // The listener is the bare scene pointer, and the window may outlive the scene through other
    // references.
    if (m_window) m_window->RemoveListener(kUIWindowCloseEvent, this);
}

bool UIWindowScene::IsKindOf(const char* typeName) const
{
    return typeName == kUIWindowSceneTypeName || typeName == kSceneTypeName || Vesk::BaseScene::IsKindOf(typeName);
}

void UIWindowScene::Build()
{
    Vesk::BaseScene::Build();
    // The scene's own game is preferred, then the global one. With no game or screen the root
    // falls back to 2048 x 1536.
    Vesk::BaseGame* game = GetGame() ? GetGame() : Vesk::GetGame();
    Vesk::VirtualScreen* screen = game ? game->GetVirtualScreen() : nullptr;
    m_root = new Area(kBackgroundNone);
    m_root->SetSize(screen ? float(screen->GetDesignWidth()) : 2048.0f,
                    screen ? float(screen->GetDesignHeight()) : 1536.0f);
    m_root->SetCamera(new Vesk::Camera2D);
    if (!m_window) return;
    m_window->Enable();
    m_root->AddChild(m_window);
    // A real window goes through Show, which also restores its alpha and accepted gestures;
    // another component is just made visible.
    if (m_window->IsKindOf(kUIWindowTypeName)) static_cast<UIWindow*>(m_window.Get())->Show(false);
    else m_window->SetVisible(true);
    m_window->AddListener(kUIWindowCloseEvent, this);
}

bool UIWindowScene::Update(float dtMs)
{
    if (m_root) m_root->Tick(dtMs);
    return true;
}

void UIWindowScene::Draw(Vesk::AppRenderer* renderer)
{
    if (!m_root || !renderer) return;
    auto* r = static_cast<Vesk::Renderer*>(renderer);
    for (int32_t layer = kLayerMin; layer <= kLayerMax; ++layer) m_root->Draw(*r, layer, 0, 1);
}

Vesk::GestureAccepter* UIWindowScene::FindComponentAt(float x, float y, const char* typeName)
{
    if (!m_root) return nullptr;
    // Searches from the highest layer down, the reverse of the order in Draw, so the component
    // painted on top is found first.
    for (int32_t layer = kLayerMax + 1; layer >= kLayerMin; --layer)
        if (Component* hit = m_root->FindComponentAt(x, y, typeName, layer)) return hit;
    return nullptr;
}

bool UIWindowScene::OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event)
{
    auto* component = static_cast<Component*>(sender);
    if (event->GetTypeName() == kUIWindowCloseEvent && component == m_window.Get()) {
        Leave();
        return true;
    }
    // Raw gestures go back to the UI component that sent them; remaining UI events are reported as
    // unhandled.
    if (!event->IsKindOf(kUIEventTypeName) && component->IsKindOf(kUIComponentTypeName))
        return static_cast<UIComponent*>(component)->HandleGesture(event);
    return false;
}

bool UIWindowScene::OnUIEvent(Component* sender, Vesk::GestureEvent* event) { return OnEvent(sender, event); }

void UIWindowScene::Leave()
{
    // Listening stops first, so a further close event cannot re-enter here. RemoveScene stays
    // last, and the callers return a constant after it, so no member is read once the scene has
    // been removed.
    if (m_window) m_window->RemoveListener(kUIWindowCloseEvent, this);
    Vesk::BaseGame* game = GetGame() ? GetGame() : Vesk::GetGame();
    if (game) game->RemoveScene(this);
}

bool UIWindowScene::OnBackPressed()
{
    Leave();
    return true;
}

void UIWindowScene::OnRemoved()
{
    Vesk::BaseScene::OnRemoved();
    if (WidgetShell* shell = GetWidgetShell()) shell->ForgetScene(this);
}

}  // namespace Duv
