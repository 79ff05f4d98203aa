/*
 * Draws a nine-patch panel and keeps its close button in the top right corner as the size or the
 * button's scale changes. SetFrame builds the background and a new button, and SetSize and
 * SetCloseButtonScale both end in PlaceCloseButton. The dimmer is separate from the panel: it
 * hangs on the current scene's root and is created by the first ShowDimmer.
 */
#include "game/table/widgets/Window.h"

#include <algorithm>
#include <cmath>

#include "engine/app/app/BaseGame.h"
#include "engine/app/screen/VirtualScreen.h"
#include "framework/app/game/Game.h"
#include "framework/app/scenes/Scene.h"
#include "framework/ui/core/Button.h"
#include "game/table/scene/TableButtons.h"

namespace Zov {

namespace {

// A button made by SetFrame has this size until the next SetSize gives it kWindowCloseSize.
constexpr float kCloseMadeSize = 100;

float DesignHeight()
{
    Vesk::BaseGame* game = Vesk::GetGame();
    Vesk::VirtualScreen* screen = game ? game->GetVirtualScreen() : nullptr;
    return screen ? float(screen->GetDesignHeight()) : 1536.0f;
}

}  // namespace

Window::Window(bool hasCloseButton) : m_hasCloseButton(hasCloseButton) { SetFrame(kWindowFrameImage, kWindowBorderLimit); }

Window::Window(float width, float height, bool hasCloseButton) : Window(hasCloseButton) { SetSize(width, height); }

Window::~Window()
{
    m_dimmer.Reset();
    m_closeButton.Reset();
}

void Window::SetFrame(const char* imageName, float borderLimit)
{
    Duv::BackgroundDesc frame;
    frame.kind = Duv::kBackgroundNinePatch;
    frame.image = imageName;
    SetBackground(frame);
    SetMaxBorderSize(borderLimit);
    if (m_closeButton) m_closeButton->RemoveFromParent();
    // The button is replaced, not restyled. A button fetched earlier from GetCloseButton no longer
    // matches taps after this, and its scale does not carry over.
    m_closeButton.Reset();
    if (!m_hasCloseButton) return;
    m_closeButton = new Button(kWindowCloseImage, kWindowClosePressedImage);
    m_closeButton->SetName("close");
    m_closeButton->SetSize(kCloseMadeSize, kCloseMadeSize);
    m_closeButton->SetByCenter(true);
    PlaceCloseButton();
    m_closeButton->AcceptGesture(Vesk::kTapGestureEvent);
    AddChild(m_closeButton);
}

void Window::PlaceCloseButton()
{
    if (!m_closeButton) return;
    const float s = m_closeButton->GetScaleX();
    const float b = m_closeButton->GetWidth(), h = m_closeButton->GetHeight();
    // The button's centre lies 0.75 of its scaled size from the right and top edges, which leaves
    // a gap of a quarter button. For a window 1000 wide and a button of 122 at scale 1 it is at
    // (908.5, 91.5).
    m_closeButton->SetPosition(GetWidth() - 0.75f * s * b, 0.25f * s * b + 0.5f * s * h);
}

void Window::SetSize(float width, float height)
{
    Component::SetSize(width, height);
    if (!m_closeButton) return;
    m_closeButton->SetSize(kWindowCloseSize, kWindowCloseSize);
    PlaceCloseButton();
}

void Window::SetCloseButtonScale(float scale)
{
    if (!m_closeButton) return;
    m_closeButton->SetScale(scale, scale);
    // The inset depends on the scale, so the button must be placed again.
    PlaceCloseButton();
}

void FitToScreen(Duv::Component& component, float scale)
{
    const float limit = 0.95f * DesignHeight();
    const float height = component.GetHeight();
    // Only ever lowers the scale. With a design height of 1536 the limit is 1459.2, so a component
    // 1600 high asked for at 1.0 gets 0.912.
    if (height * scale > limit && height > 0) scale = limit / height;
    component.SetScale(scale, scale);
}

void Window::FitToScreen()
{
    Duv::Game* game = Duv::Game::Get();
    // The namespace is needed: inside the class the plain name finds this member and not the free
    // function.
    Zov::FitToScreen(*this, game ? game->GetUIScale() : 1.0f);
}

void Window::SetFrameVisible(bool visible) { SetKind(visible ? Duv::kBackgroundNinePatch : Duv::kBackgroundNone); }

void Window::ShowDimmer(int32_t layer, float alpha, float duration)
{
    if (!m_dimmer) m_dimmer = new Duv::Area(0, 0, 0, 255);
    Vesk::BaseScene* shown = Duv::GetCurrentScene();
    Duv::Scene* scene = shown && shown->IsKindOf(Duv::kSceneTypeName) ? static_cast<Duv::Scene*>(shown) : nullptr;
    Duv::Area* root = scene ? scene->GetRoot() : nullptr;
    // Without a scene that has a root, the dimmer keeps the parent and size it had.
    if (root) {
        m_dimmer->SetParent(root);
        m_dimmer->SetPosition(root->GetX(), root->GetY());
        m_dimmer->ApplySize(root->GetWidth(), root->GetHeight());
    }
    m_dimmer->SetDrawLayer(layer);
    m_dimmer->SetAnimLayer(layer);
    m_dimmer->SetAlpha(0);
    // Alpha 0 is applied first so that the animation has a start. Every call therefore fades in
    // from clear, and an alpha of 0.5 ends at 127.
    m_dimmer->ApplyChanges();
    m_dimmer->SetAlpha(uint8_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
    m_dimmer->AnimateChanges(duration, 0, false);
}

void Window::HideDimmer(float duration)
{
    if (!m_dimmer) return;
    m_dimmer->ApplyChanges();
    m_dimmer->SetAlpha(0);
    m_dimmer->AnimateChanges(duration, 0, false);
    // Only the tree lets go of the dimmer after the fade. m_dimmer still holds it, so ShowDimmer
    // can attach it again.
    m_dimmer->RemoveWhenAnimationsEnd();
}

}  // namespace Zov
