/*
 * Builds an overlay from a copied settings record: a window that starts hidden and a spinning
 * indicator. The Mark methods may run before or after Build; they set flags and capture input, and
 * Build repeats the capture once there is a root to register gestures on. ShowIndicator shows the
 * indicator at once or leaves it to Update, which counts the delay down. OnConnectionLost hides
 * the indicator and, if the dialog was asked for, opens the window, whose buttons come back
 * through OnEvent to the owning game.
 */
#include "framework/app/scenes/ReconnectScene.h"

#include <cmath>
#include <numbers>

#include "engine/app/app/BaseGame.h"
#include "engine/app/app/EngineServices.h"
#include "engine/app/screen/VirtualScreen.h"
#include "framework/app/game/Game.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/core/Label.h"

namespace Duv {

namespace {

constexpr float kWindowWidth = 1000, kWindowHeight = 700;
constexpr float kButtonWidth = 400, kButtonHeight = 115;

// The result may point into the given string's own buffer, so that string must outlive its use;
// Build passes members of m_settings. Without a hotkey manager the result is null.
const char* FontOr(const Vesk::String& font)
{
    if (!font.IsEmpty()) return font.CStr();
    HotkeyManager* hotkeys = GetHotkeyManager();
    return hotkeys ? hotkeys->GetDefaultFontName() : nullptr;
}

// The resource group of a scene's build, and back to "default" after it.
struct BuildGroup {
    explicit BuildGroup(const char* group)
    {
        if (Vesk::ResourceService* resources = Vesk::GetResourceService()) resources->SetCurrentGroup(group);
    }
    ~BuildGroup()
    {
        if (Vesk::ResourceService* resources = Vesk::GetResourceService()) resources->SetCurrentGroup("default");
    }
};

}  // namespace

// Takes the bytes from the lowest up: 0xFF3366CC gives red 0xCC, green 0x66, blue 0x33 and alpha
// 0xFF.
Color4 UnpackColor(uint32_t packed)
{
    return Color4{uint8_t(packed & 0xFF), uint8_t((packed >> 8) & 0xFF), uint8_t((packed >> 16) & 0xFF),
                  uint8_t(packed >> 24)};
}

ReconnectScene::ReconnectScene(Game* game, const ReconnectOverlaySettings& settings)
    : m_owner(game), m_settings(settings)
{
}

ReconnectScene::~ReconnectScene() = default;

void ReconnectScene::CaptureInput()
{
    if (!m_modalOverlay) return;
    m_inputCaptured = true;
    // Before Build only the flag can be set; Build calls this again for the gestures.
    if (!m_root) return;
    for (const char* gesture :
         {Vesk::kTouchGestureEvent, Vesk::kTapGestureEvent, Vesk::kDragGestureEvent, Vesk::kSwipeGestureEvent})
        m_root->AcceptGesture(gesture);
}

void ReconnectScene::MarkDialogOnLoss()
{
    CaptureInput();
    m_dialogOnLoss = true;
}

void ReconnectScene::MarkHoldInput()
{
    CaptureInput();
    m_holdInput = true;
}

void ReconnectScene::ShowIndicator()
{
    // The delay is copied from the settings in Build, so it is still 0 before that.
    if (m_indicatorDelayMs > 0) {
        m_indicatorPending = true;
        return;
    }
    if (m_indicator) m_indicator->SetVisible(true);
}

void ReconnectScene::OnConnectionLost()
{
    // A pending show is cancelled too, or Update would bring the indicator back over the window.
    m_indicatorPending = false;
    m_indicatorElapsed = 0;
    if (m_indicator) m_indicator->SetVisible(false);
    if (m_dialogOnLoss) {
        if (m_window) m_window->SetVisible(true);
        CaptureInput();
    } else {
        m_holdInput = false;
    }
}

bool ReconnectScene::Update(float dtMs)
{
    if (m_indicatorPending && m_indicatorDelayMs > 0) {
        m_indicatorElapsed += dtMs;
        // The delay must be exceeded, not just reached: with 500 ms and frames of 16 ms, 31 frames
        // make 496 and the 32nd makes 512, which shows the indicator.
        if (m_indicatorElapsed > m_indicatorDelayMs) {
            m_indicatorElapsed = 0;
            m_indicatorPending = false;
            if (m_indicator) m_indicator->SetVisible(true);
        }
    }
    return Scene::Update(dtMs);
}

// Fills both references and hangs the button in the window, so m_window must exist already. The
// button's top lies at 700 - 190 = 510, and its caption gets 400 - 60 = 340 units of width and
// shrinks to fit.
void ReconnectScene::MakeButton(Vesk::RefPtr<Area>& button, Vesk::RefPtr<BMLabel>& label,
                                const Vesk::String& caption, const char* font, float x)
{
    button = new Area(m_settings.buttonImage.CStr(), kBackgroundImage);
    button->SetPosition(x, kWindowHeight - 190);
    button->SetSize(kButtonWidth, kButtonHeight);
    button->AcceptGesture(Vesk::kTapGestureEvent);
    // Drags are taken as well, and OnEvent then swallows them, so a drag that starts on a button
    // does not reach the base scene's handling.
    button->AcceptGesture(Vesk::kDragGestureEvent);
    m_window->AddChild(button);
    label = new BMLabel(font, kButtonWidth * 0.5f, kButtonHeight * 0.5f - 10, kButtonWidth - 60, kButtonHeight,
                        caption.CStr(), false);
    label->SetByCenter(true);
    label->SetHAlign(BMLabel::kAlignCentre);
    label->SetVAlign(BMLabel::kAlignMiddle);
    label->SetTextColor(UnpackColor(m_settings.captionColor));
    label->SetFontSize(50);
    label->SetLineMode(0);
    label->SetShrinkToFit(true);
    button->AddChild(label);
}

void ReconnectScene::Build()
{
    // The guard lasts until Build returns, so the images named below are requested while this
    // group is current.
    BuildGroup group("reconnectscene");
    Scene::Build();
    // Must follow Scene::Build, which creates the root: a Mark call made earlier could not
    // register its gestures.
    if (m_dialogOnLoss || m_holdInput) CaptureInput();

    const char* titleFont = FontOr(m_settings.titleFont);
    const char* messageFont = FontOr(m_settings.messageFont);
    const float ui = m_owner ? m_owner->GetUIScale() : 1.0f;

    m_window = new Area(m_settings.windowImage.CStr(), m_settings.windowImageKind);
    m_window->SetSize(kWindowWidth, kWindowHeight);
    m_window->SetByCenter(true);
    m_window->SetPosition(m_root->GetWidth() * 0.5f, m_root->GetHeight() * 0.5f);
    m_window->SetDrawLayer(7);
    m_window->SetAnimLayer(7);
    m_window->SetScale(ui, ui);
    m_root->AddChild(m_window);

    m_title = new BMLabel(titleFont, kWindowWidth * 0.5f, 100, 800, 100, m_settings.titleText.CStr(), false);
    m_title->SetByCenter(true);
    m_title->SetFontSize(90);
    m_title->SetHAlign(BMLabel::kAlignCentre);
    m_title->SetVAlign(BMLabel::kAlignMiddle);
    m_title->SetTextColor(UnpackColor(m_settings.titleColor));
    m_title->SetLineMode(0);
    m_title->SetShrinkToFit(true);
    m_window->AddChild(m_title);

    m_message = new BMLabel(messageFont, kWindowWidth * 0.5f, 300, 900, 130, m_settings.messageText.CStr(), false);
    m_message->SetByCenter(true);
    m_message->SetHAlign(BMLabel::kAlignCentre);
    m_message->SetVAlign(BMLabel::kAlignMiddle);
    m_message->SetTextColor(UnpackColor(m_settings.messageColor));
    m_message->SetFontSize(60);
    m_window->AddChild(m_message);

    MakeButton(m_menuButton, m_menuLabel, m_settings.menuCaption, messageFont, 50);
    // Two buttons span 50 to 450 and 550 to 950 in the window of 1000; a single one moves to (1000
    // - 400) / 2 = 300, the middle.
    if (!m_settings.showReconnectButton) m_menuButton->SetPosition((kWindowWidth - kButtonWidth) * 0.5f, kWindowHeight - 190);
    MakeButton(m_reconnectButton, m_reconnectLabel, m_settings.reconnectCaption, messageFont, 550);
    m_reconnectButton->SetVisible(m_settings.showReconnectButton);

    // Stays hidden until OnConnectionLost runs with the dialog flag set.
    m_window->SetVisible(false);

    m_indicator = new Area(m_settings.indicatorImage.CStr(), kBackgroundImage);
    m_indicator->SetSize(m_settings.indicatorWidth, m_settings.indicatorHeight);
    m_indicator->SetByCenter(true);
    m_indicator->SetPosition(m_settings.indicatorX, m_settings.indicatorY);
    m_root->AddChild(m_indicator);
    // Two half turns of 2 seconds each end at minus two pi, the same direction as zero, so the
    // repeated turn joins up without a jump.
    m_indicator->SetRotation(-std::numbers::pi_v<float>);
    m_indicator->AnimateAngle(2.0f, 0, 0);
    m_indicator->SetRotation(-2.0f * std::numbers::pi_v<float>);
    m_indicator->AnimateAngle(2.0f, 0, 0);
    m_indicator->SetAnimationRepeat(kPropAngle, 0);
    m_indicatorDelayMs = m_settings.indicatorDelayMs;
    // Shown at once only without a delay; a pending show is kept.
    m_indicator->SetVisible(m_indicatorDelayMs <= 0);
}

bool ReconnectScene::OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event)
{
    const bool tap = event && event->GetTypeName() == Vesk::kTapGestureEvent;
    // The buttons are checked before the captured-input test below, which would otherwise swallow
    // their taps. Gestures other than taps are consumed here without effect.
    if (sender && sender == static_cast<Vesk::GestureAccepter*>(m_menuButton.Get())) {
        if (tap && m_owner) m_owner->RemoveReconnectScene();
        return true;
    }
    if (sender && sender == static_cast<Vesk::GestureAccepter*>(m_reconnectButton.Get())) {
        if (tap) {
            // Keeps the overlay alive through ResetConnection, since its members are still used
            // afterwards.
            Vesk::RefPtr<ReconnectScene> hold(this);
            // The reset reports a loss, which would show the window again:
            // the overlay turns to waiting after it.
            if (m_owner) m_owner->ResetConnection();
            m_indicatorPending = false;
            if (m_indicator) m_indicator->SetVisible(true);
            if (m_window) m_window->SetVisible(false);
        }
        return true;
    }
    // With input captured, whatever did not belong to a button ends here and reaches neither the
    // base scene nor the session.
    if (m_inputCaptured) return true;
    return Scene::OnEvent(sender, event);
}

}  // namespace Duv
