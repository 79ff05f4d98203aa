/*
 * Puts a window over a darkened layer and passes activity back and forth between this scene and
 * the one beneath it. Build creates the layer, the window and an empty content area inside the
 * window. ShowOverlayWindow then switches them together and suspends or resumes the parent.
 * OnEvent closes the window when IsOverlayCloseTap accepts a tap. The size, position and scale
 * setters skip pieces that do not exist, so they take effect only after Build.
 */
#include "game/table/scene/BaseScene.h"

#include "game/table/widgets/Sounds.h"
#include "game/table/widgets/Window.h"

#include "engine/app/app/BaseGame.h"
#include "engine/app/input/Gesture.h"
#include "engine/app/screen/VirtualScreen.h"
#include "framework/ui/core/UINames.h"

namespace Zov {

// IsKindOf compares the address of this array and not its text, so callers have to pass this very
// constant; an equal string stored elsewhere does not match it.
const char kGameBaseSceneTypeName[] = "BaseScene";

namespace {

constexpr float kOverlaySeconds = 0.4f;
constexpr float kWindowWidth = 1200.0f, kWindowHeight = 900.0f;

}  // namespace

// Without a parent, showing and hiding switch only this scene's own activity.
BaseScene::BaseScene() : BaseScene(nullptr) {}

BaseScene::BaseScene(Vesk::BaseScene* parent) : m_parent(parent)
{
    if (Duv::Game* game = Duv::Game::Get()) m_commonStrings = game->GetStringTable(Vesk::String("common"));
}

BaseScene::~BaseScene()
{
    m_darkLayer.Reset();
    m_commonStrings.Reset();
    m_window.Reset();
    m_content.Reset();
}

Vesk::RefPtr<Duv::Area> BaseScene::MakeOverlayWindow(Vesk::RefPtr<Duv::Component>& closeButton)
{
    Vesk::RefPtr<Window> window(new Window(kWindowWidth, kWindowHeight, true));
    window->SetName("overlayWindow");
    Vesk::RefPtr<Duv::Area> close = window->GetCloseButton();
    close->SetName("closeButton");
    SetLayers(close, 7);
    // Handed back separately because IsOverlayCloseTap recognises the button by comparing
    // pointers.
    closeButton = close.Get();
    return window;
}

void BaseScene::Build()
{
    Duv::Scene::Build();
    // Without a root nothing is created and the members stay null, which is why the other methods
    // test them before use.
    if (!m_root) return;
    const auto [w, h] = Vesk::GetGameDesignSize();
    m_root->SetPosition(0, 0);
    m_root->SetSize(w, h);

    m_darkLayer = new Duv::Area("common/dark_layer.png", Duv::kBackgroundImage);
    m_darkLayer->SetName("darkLayer");
    m_darkLayer->SetPosition(0, 0);
    m_darkLayer->SetSize(w, h);
    // The layer has to take taps itself: IsOverlayCloseTap looks for it as the tapped component.
    m_darkLayer->AcceptGesture(Vesk::kTapGestureEvent);
    m_darkLayer->SetEffect(Duv::kEffectFade, false);
    SetLayers(m_darkLayer, 6);
    m_root->AddChild(m_darkLayer);

    m_window = MakeOverlayWindow(m_closeButton);
    SetLayers(m_window, 7);
    m_root->AddChild(m_window);

    // Nothing beneath the dark layer hears these, locked or not.
    for (const char* gesture : {Vesk::kTapGestureEvent, Vesk::kSwipeGestureEvent, Vesk::kDragGestureEvent,
                                Vesk::kTouchGestureEvent})
        m_darkLayer->BlockGesture(gesture);

    m_content = new Duv::Area(Duv::kBackgroundNone);
    m_content->SetName("overlayContent");
    // Copied only once here; SetOverlayWindowSize keeps the two sizes equal afterwards.
    m_content->SetSize(m_window->GetWidth(), m_window->GetHeight());
    SetLayers(m_content, 7);
    m_window->AddChild(m_content);
}

// In both directions the scene being left is deactivated before the other one is activated. The
// order is therefore reversed between the two branches.
void BaseScene::ShowOverlayWindow(bool show)
{
    m_overlayShown = show;
    if (show) {
        if (m_parent) m_parent->Deactivate();
        if (m_darkLayer) m_darkLayer->SetVisible(true);
        if (m_window) {
            m_window->SetVisible(true);
            m_window->ApplyChanges();
            m_window->AnimateAllProperties(kOverlaySeconds, 0, 0);
        }
        if (m_content) m_content->SetVisible(true);
        Activate();
    } else {
        if (m_darkLayer) m_darkLayer->SetVisible(false);
        if (m_window) m_window->SetVisible(false);
        if (m_content) m_content->SetVisible(false);
        Deactivate();
        if (m_parent) m_parent->Activate();
    }
}

bool BaseScene::OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event)
{
    // A sender that is no component becomes null here, and IsOverlayCloseTap turns it down.
    auto* component = dynamic_cast<Duv::Component*>(sender);
    if (event && IsOverlayCloseTap(component, *event)) {
        if (Sounds* sounds = Sounds::Get()) sounds->PlayButtonSound();
        // A virtual call, so a derived scene's override also runs when the player closes the
        // window. The tap is then consumed and does not reach the framework's handler.
        ShowOverlayWindow(false);
        return true;
    }
    return Duv::Scene::OnEvent(sender, event);
}

bool BaseScene::IsOverlayCloseTap(Duv::Component* component, const Vesk::GestureEvent& event) const
{
    if (!event.IsKindOf(Vesk::kTapGestureEvent) || !component) return false;
    if (m_closeButton && component == m_closeButton.Get()) return true;
    return ClosesOnOutsideTap() && component == m_darkLayer.Get() && IsOutsideOverlayWindow(event);
}

bool BaseScene::IsOutsideOverlayWindow(const Vesk::GestureEvent& event) const
{
    if (!m_window) return true;
    // The tap is compared with the scaled size. A 1200 by 900 window at scale 0.5, centred on 800,
    // 450, covers 500 to 1100 across and 225 to 675 down, so a tap at x = 500 is still outside.
    const float w = m_window->GetWidth() * m_window->GetScaleX(), h = m_window->GetHeight() * m_window->GetScaleY();
    float left = m_window->GetX(), top = m_window->GetY();
    if (m_window->IsByCenter()) {
        left -= w / 2;
        top -= h / 2;
    }
    // Only a tap has a point; any other gesture counts as outside.
    const auto* tap = dynamic_cast<const Vesk::TapGestureEvent*>(&event);
    if (!tap) return true;
    const float px = tap->x, py = tap->y;
    const bool inside = left < px && px < left + w && top < py && py < top + h;
    return !inside;
}

void BaseScene::SetOverlayWindowLocked(bool locked)
{
    m_overlayLocked = locked;
    if (m_darkLayer) m_darkLayer->AcceptGesture(Vesk::kTapGestureEvent, locked);
    if (m_closeButton) m_closeButton->SetVisible(!locked);
}

void BaseScene::FitOverlayWindowToScreen()
{
    // Position 0, 0 means the top left corner only while the window is not placed by its centre.
    if (!m_root) return;
    SetOverlayWindowSize(m_root->GetWidth(), m_root->GetHeight());
    if (m_window) m_window->SetPosition(0, 0);
    if (m_content) m_content->SetPosition(0, 0);
}

void BaseScene::PlaceCloseButtonTopRight()
{
    auto* window = dynamic_cast<Window*>(m_window.Get());
    if (!m_closeButton || !window || !m_content) return;
    Duv::Game* game = Duv::Game::Get();
    // The scale falls back to 1 when no game is running.
    window->SetCloseButtonScale(game ? game->GetUIScale() : 1.0f);
    // Above the content the scene put into the window.
    m_closeButton->RemoveFromParent();
    m_window->AddChild(m_closeButton);
}

void BaseScene::SetOverlayWindowSize(float w, float h)
{
    if (m_window) m_window->SetSize(w, h);
    if (m_content) m_content->SetSize(w, h);
}

void BaseScene::SetOverlayWindowPosition(float x, float y)
{
    if (m_window) m_window->SetPosition(x, y);
    // The content is the window's child and moves with it, so its own offset stays zero.
    if (m_content) m_content->SetPosition(0, 0);
}

void BaseScene::SetOverlayWindowCentered(bool byCenter)
{
    if (m_window && m_window->IsByCenter() != byCenter) m_window->SetByCenter(byCenter);
}

void BaseScene::SetOverlayWindowScale(float s)
{
    if (m_window) m_window->SetScale(s, s);
}

}  // namespace Zov
