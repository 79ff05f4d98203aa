/*
 * Builds a message window at zero scale, then grows it into view and shrinks it away with property
 * animations. Show and Hide change m_shown at once, ahead of the animation, and OnGesture goes by
 * that flag, so input follows the call and not the picture on screen. A tap on the OK button
 * flashes it, plays the button sound and calls Hide; Show also binds the "ok" hotkey to that same
 * button.
 */
#include "game/table/scene/SimplePopupMessage.h"

#include <algorithm>

#include "engine/app/input/Gesture.h"
#include "framework/app/game/Game.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/app/scenes/Scene.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/widgets/Label.h"
#include "game/table/widgets/Sounds.h"

namespace Zov {

namespace {

// Taps around the popup land on it, not on what lies beneath.
constexpr float kHitMargin = 1000.0f;
constexpr float kPopupShowSeconds = 0.3f;
constexpr float kPressedMs = 400.0f;
// At the UI scale alone a 1024 x 768 window drew its text at 10 px.
constexpr float kSmallestPopupScale = 0.8f;

}  // namespace

SimplePopupMessage::SimplePopupMessage(Duv::Scene* scene, const char* text, float width, float height)
    : Window(false), m_scene(scene)
{
    SetName("simplePopup");
    SetSize(width, height);
    Vesk::RefPtr<ButtonRound> ok(new ButtonRound(CommonText("ok").CStr(), 300, 123, 0));
    ok->SetName("ok");
    ok->SetByCenter(true);
    // With SetByCenter the button straddles the bottom edge: in a 600 by 400 popup its centre lies
    // at (300, 400).
    AddChildAt(ok, width / 2, height);
    m_ok = ok.Get();
    m_text = new Label(text ? text : "", 50, 50, kStyleBasic, 800, 50);
    m_text->SetName("text");
    m_text->SetSize(width - 100, height - 150);
    AddChild(m_text);
    SetText(text);
    SetVisible(false);
    SetScale(0, 0);
    SetByCenter(true);
    SetExtensionMargins(kHitMargin, kHitMargin, kHitMargin, kHitMargin);
    SetLayersRecursive(7);
}

SimplePopupMessage::~SimplePopupMessage() = default;

void SimplePopupMessage::SetText(const char* text) { m_text->SetText(text ? text : ""); }

void SimplePopupMessage::Show()
{
    m_shown = true;
    ApplyChanges();
    // Without a game the scale is 1. A UI scale of 0.5 is raised to 0.8, and 1.2 stays as it is.
    const float scale = std::max(Duv::Game::Get() ? Duv::Game::Get()->GetUIScale() : 1.0f, kSmallestPopupScale);
    SetScale(scale, scale);
    SetVisible(true);
    AnimateAllProperties(kPopupShowSeconds, 0, 2);
    m_ok->SetTapIgnored(false);
    if (Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager()) {
        hotkeys->AddHotkeyComponent(m_ok, m_scene);
        hotkeys->BindHotkeyTap("ok", m_ok, m_scene);
    }
    SetTapIgnored(false);
    SetMouseoverIgnored(false);
}

void SimplePopupMessage::Hide()
{
    m_shown = false;
    ApplyChanges();
    SetScale(0, 0);
    SetVisible(false);
    AnimateAllProperties(kPopupShowSeconds, 0, 2);
}

bool SimplePopupMessage::OnGesture(Duv::Component* sender, Vesk::GestureEvent* event)
{
    if (!m_shown || !event) return false;
    if (sender == m_ok && event->GetTypeName() == Vesk::kTapGestureEvent) {
        // The visual state is read before the flash begins, so the button goes back to the look it
        // had when tapped.
        m_ok->FlashPressed(m_ok->GetVisualState(), kPressedMs);
        if (Sounds* sounds = Sounds::Get()) sounds->PlayButtonSound();
        Hide();
        return true;
    }
    // Modal while shown: only the pointer's hover passes.
    return event->GetTypeName() != Vesk::kMouseoverGestureEvent;
}

}  // namespace Zov
