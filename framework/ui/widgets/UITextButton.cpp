/*
 * Turns drag phases, hotkeys and taps into button clicks and chooses the look that goes with each
 * state. OnUIEvent sends drags to OnPointer, while taps and the push hotkey go to Push; both
 * change the state flags, call UpdateEnabledState and only then send events. UpdateEnabledState
 * derives the look and the accepted gestures from the enabled state, m_pressed and m_movedAway, so
 * code that changes one of these has to call it afterwards. m_latched holds a sticky button down
 * and makes it ignore further presses.
 */
#include "framework/ui/widgets/UITextButton.h"

#include <algorithm>
#include <cmath>

#include "engine/app/render/Texture.h"
#include "framework/ui/widgets/WidgetShell.h"

namespace Duv {

namespace {

constexpr char kPush[] = "push";

bool IsImageKind(int32_t kind)
{
    return kind == kBackgroundImage || kind == kBackgroundThreePatch || kind == kBackgroundNinePatch;
}

}  // namespace

Color4 Brighter(const Color4& c)
{
    // The cap comes before the narrowing to a byte: 150 doubles to 300, which would otherwise wrap
    // to 44.
    auto twice = [](uint8_t v) { return uint8_t(std::min(255, 2 * int(v))); };
    return {twice(c.r), twice(c.g), twice(c.b), twice(c.a)};
}

UITextButton::UITextButton(const char* text, const char* backgroundImage, int32_t fitMode, const char* fontName)
    : UITextArea(text, backgroundImage, fitMode, fontName)
{
    Start();
}

UITextButton::UITextButton(const char* text, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int32_t fitMode,
                           const char* fontName)
    : UITextArea(text, r, g, b, a, fitMode, fontName)
{
    Start();
}

UITextButton::UITextButton(const char* text, int32_t fitMode, const char* fontName)
    : UITextArea(text, fitMode, fontName)
{
    Start();
}

UITextButton::UITextButton() { Start(); }

UITextButton::~UITextButton() = default;

void UITextButton::Start()
{
    // Taken before Enable, because UpdateEnabledState paints a colour background from this member.
    m_normalColor = GetAreaColor();
    // One object of each kind serves every send, so a listener that keeps an event holds the same
    // object that later clicks send.
    m_clickEvent = new UIButtonEvent;
    m_detailedEvent = new UIButtonDetailedEvent;
    m_disabledEvent = new UIDisabledButtonEvent;
    Enable();
    GetFocusHotkeys().push_back(HotkeyBinding(kPush, "focus", kKeyEnter, this, false, false, false, false, false,
                                              false, false));
}

bool UITextButton::IsKindOf(const char* typeName) const
{
    return typeName == kUITextButtonTypeName || UITextArea::IsKindOf(typeName);
}

void UITextButton::SetTextColorRGBA(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    UITextArea::SetTextColorRGBA(r, g, b, a);
    m_normalTextColor = Color4{r, g, b, a}.Pack();
}

void UITextButton::SetTextColor(uint32_t packed)
{
    UITextArea::SetTextColor(packed);
    m_normalTextColor = packed;
}

void UITextButton::ShowTextColor(uint32_t packed) { UITextArea::SetTextColor(packed); }

void UITextButton::SetNormalImage(const char* imageName)
{
    m_normalImage = LoadImage(imageName);
    UpdateEnabledState();
}

void UITextButton::SetNormalImage(const char* imageName, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    // Stored first, since the call below refreshes the look with it.
    m_normalTextColor = Color4{r, g, b, a}.Pack();
    SetNormalImage(imageName);
}

void UITextButton::SetPressedImage(const char* imageName)
{
    m_pressedImage = LoadImage(imageName);
    // While pressed or disabled, the texture on show may belong to that state, so it must not be
    // captured as the normal one.
    if (m_pressed || !IsEnabled()) {
        UpdateEnabledState();
        return;
    }
    // The normal look is showing now: keep it as the normal state's.
    m_normalImage = GetTexture();
    m_normalTextColor = GetTextColor().Pack();
}

void UITextButton::SetDisabledImage(const char* imageName)
{
    m_disabledImage = LoadImage(imageName);
    if (m_pressed || !IsEnabled()) {
        UpdateEnabledState();
        return;
    }
    m_normalImage = GetTexture();
    m_normalTextColor = GetTextColor().Pack();
}

void UITextButton::SetDisabledImage(const char* imageName, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    m_disabledTextColor = Color4{r, g, b, a}.Pack();
    SetDisabledImage(imageName);
}

void UITextButton::SetPressedTextColor(uint32_t packed)
{
    m_pressedTextColor = packed;
    if (m_pressed) ShowTextColor(packed);
}

void UITextButton::SetNormalColor(const Color4& color)
{
    m_normalColor = color;
    SetKind(kBackgroundColor);
    SetAreaColor(color);
    UpdateEnabledState();
}

void UITextButton::SetReportsDisabledClicks()
{
    m_reportsDisabled = true;
    // A button that is already disabled has dropped its gestures, so they are restored here rather
    // than at the next state update.
    if (!IsEnabled()) {
        AcceptGesture(Vesk::kDragGestureEvent);
        BlockGesture(Vesk::kTapGestureEvent);
    }
}

void UITextButton::ResetPressed()
{
    // Clears the latch as well, which makes a sticky button clickable again. m_movedAway is left
    // to the start of the next press.
    m_pressed = false;
    m_latched = false;
    UpdateEnabledState();
}

void UITextButton::FlashPressed(float ms)
{
    m_pressed = true;
    m_flashMs = ms;
    UpdateEnabledState();
}

bool UITextButton::Update(float elapsedMs)
{
    if (m_flashMs > 0) {
        // A 300 ms flash at 16 ms per update has 12 ms left after 18 updates and ends on the 19th.
        // The reset also releases a latched button.
        m_flashMs -= elapsedMs;
        if (m_flashMs <= 0) {
            m_flashMs = 0;
            ResetPressed();
        }
    }
    return UITextArea::Update(elapsedMs);
}

void UITextButton::Push()
{
    if (m_latched) return;
    // A plain button goes straight to released, without a pressed look; a sticky one latches. The
    // flags are settled before the events go out, so a listener may call ResetPressed from the
    // click and have it last.
    m_pressed = sticky;
    m_latched = sticky;
    UpdateEnabledState();
    OnPressed();
    SendEvent(kUIButtonDetailedEvent, m_detailedEvent);
    SendEvent(kUIButtonEvent, m_clickEvent);
}

void UITextButton::BindHotkey(const char* hotkeyName)
{
    // Without a shell nothing is bound, and the binding is not tried again later.
    if (WidgetShell* shell = GetWidgetShell()) shell->BindHotkeyAction(this, hotkeyName, kPush);
}

void UITextButton::OnHotkey(const HotkeyBinding& hotkey)
{
    if (hotkey.action == kPush) Push();
}

bool UITextButton::OnUIEvent(Component* sender, Vesk::GestureEvent* event)
{
    // A pointer's taps stop at the button (it answers their drags); a tap
    // that reaches it is a hotkey's, and pushes it like a click.
    if (sender == this && event->GetTypeName() == Vesk::kTapGestureEvent) {
        if (!IsEnabled()) return false;
        Push();
        return true;
    }
    if (sender != this || event->GetFamily() != Vesk::kDragGestureEvent) return false;
    if (IsEnabled()) return OnPointer(event, true);
    // A disabled button that reports clicks follows the same press phases, but movement never
    // cancels its press.
    if (m_reportsDisabled) return OnPointer(event, false);
    return false;
}

bool UITextButton::OnPointer(Vesk::GestureEvent* event, bool enabled)
{
    auto* drag = static_cast<Vesk::DragGestureEvent*>(event);
    switch (TrackPress(*this, event)) {
    case PressPhase::kStart:
        m_pressPoint = {drag->x, drag->y};
        if (enabled) m_movedAway = false;
        // A latched button still consumes the press but changes nothing and sends nothing.
        if (!m_latched) {
            m_pressed = true;
            UpdateEnabledState();
            SendEvent(kUIButtonDetailedEvent, m_detailedEvent);
        }
        return true;
    case PressPhase::kMove:
        // Straight-line distance from the press point, with the threshold itself still allowed: at
        // 20, a move of (12, 16) is exactly 20 and stays, while (15, 15) is about 21.2 and
        // cancels. Moving back does not revive the click, as the flag holds until the next press.
        if (enabled && cancelOnMove &&
            std::hypot(drag->x - m_pressPoint.x, drag->y - m_pressPoint.y) > m_moveThreshold) {
            m_movedAway = true;
            UpdateEnabledState();
        }
        return true;
    case PressPhase::kEnd: break;
    case PressPhase::kNone: return false;
    }
    // The end of a cancelled press, or of one on a latched button, is consumed without a click.
    if (m_latched || (enabled && m_movedAway)) return true;
    // Settled before the hit test, so the detailed event also reports a release outside the
    // button.
    m_pressed = sticky;
    m_latched = sticky;
    UpdateEnabledState();
    SendEvent(kUIButtonDetailedEvent, m_detailedEvent);
    if (!releaseAnywhere && !HitTest(drag->x, drag->y)) {
        // Only a real click may leave a sticky button latched, so a release outside takes the
        // latch back. A plain button is already released here.
        if (sticky) {
            m_pressed = false;
            m_latched = false;
            UpdateEnabledState();
        }
        return true;
    }
    OnPressed();
    SendEvent(enabled ? kUIButtonEvent : kUIDisabledButtonEvent, enabled ? static_cast<UIEvent*>(m_clickEvent)
                                                                         : static_cast<UIEvent*>(m_disabledEvent));
    return true;
}

void UITextButton::UpdateEnabledState()
{
    UpdateTextLayout();
    const bool enabled = IsEnabled();
    if (enabled || m_reportsDisabled) {
        AcceptGesture(Vesk::kDragGestureEvent);
        // Blocking taps keeps one pointer press from clicking twice, once through its drag phases
        // and once as a tap.
        BlockGesture(Vesk::kTapGestureEvent);
    } else {
        ClearAcceptedGestures();
        ClearBlockedGestures();
    }
    const bool pressedLook = enabled && m_pressed && !m_movedAway;
    if (GetKind() == kBackgroundColor) {
        if (!enabled) {
            // A fully transparent background stays so; the opaque grey would make a box appear
            // behind a button that had none.
            if (m_normalColor.a != 0) SetAreaColor(kDisabledGrey);
        } else {
            SetAreaColor(pressedLook ? Brighter(m_normalColor) : m_normalColor);
        }
    } else if (IsImageKind(GetKind())) {
        Vesk::Texture* image = !enabled ? m_disabledImage.Get() : pressedLook ? m_pressedImage.Get() : m_normalImage.Get();
        const uint32_t text = !enabled ? m_disabledTextColor : pressedLook ? m_pressedTextColor : m_normalTextColor;
        // A state without an image keeps the texture already showing.
        if (image) SetTexture(image);
        // Zero means that no colour was set for the state, and the label keeps its current one.
        // Fully transparent black therefore cannot be chosen as a state colour.
        if (text) ShowTextColor(text);
    }
}

}  // namespace Duv
