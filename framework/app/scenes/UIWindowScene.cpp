/*
 * Puts a window under the scene's root, shows it and listens for its close event. That event and
 * the back key both end in Leave, which takes the scene off the game's stack.
 */
#include "framework/app/scenes/UIWindowScene.h"

#include "engine/app/app/BaseGame.h"
#include "framework/ui/widgets/UIWindow.h"

namespace Duv {

UIWindowScene::UIWindowScene(UIComponent* window) : m_window(window) {}

UIWindowScene::~UIWindowScene()
{
    if (m_window) m_window->RemoveListener(kUIWindowCloseEvent, this);
}

void UIWindowScene::Build()
{
    Scene::Build();
    if (!m_window) return;
    m_window->Enable();
    m_root->AddChild(m_window);
    if (m_window->IsKindOf(kUIWindowTypeName)) static_cast<UIWindow*>(m_window.Get())->Show(false);
    else m_window->SetVisible(true);
    m_window->AddListener(kUIWindowCloseEvent, this);
}

bool UIWindowScene::OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event)
{
    if (event->GetTypeName() == kUIWindowCloseEvent && sender == static_cast<Vesk::GestureAccepter*>(m_window.Get())) {
        Leave();
        return true;
    }
    return Scene::OnEvent(sender, event);
}

void UIWindowScene::Leave()
{
    // The listener goes first, so a close event sent while the scene is being removed cannot start
    // a second Leave.
    if (m_window) m_window->RemoveListener(kUIWindowCloseEvent, this);
    if (Vesk::BaseGame* game = m_game ? m_game : Vesk::GetGame()) game->RemoveScene(this);
}

bool UIWindowScene::OnBackPressed()
{
    Leave();
    return true;
}

}  // namespace Duv
