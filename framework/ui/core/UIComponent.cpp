/*
 * Gives widgets their listeners, enabled state, keyboard focus and hotkey matching. Events go by
 * name to the registered listeners, while focus is held by one program-wide service that widgets
 * ask instead of deciding for themselves. When focus changes, OnFocusChanged reads the new state
 * from that service, swaps the focus hotkeys and then tells the listeners.
 */
#include "framework/ui/core/UIComponent.h"

#include <algorithm>

#include "platform/s3eKeyboard.h"

namespace Duv {

namespace {

// Not owned here, and null until SetFocusService is called, so each use in a widget tests it
// first.
FocusService* g_focusService = nullptr;

// Bit 0 of the s3e key state means the key is down; the other bits are masked off.
bool PlatformKeyDown(int32_t key) { return (s3eKeyboardGetState(key) & 1) != 0; }

bool HasKey(const std::vector<HotkeyBinding>& bindings, int32_t key)
{
    for (const HotkeyBinding& b : bindings)
        if (b.key == key) return true;
    return false;
}

}  // namespace

FocusService* GetFocusService() { return g_focusService; }
void SetFocusService(FocusService* service) { g_focusService = service; }
FocusService::~FocusService() = default;

UIEvent::~UIEvent() = default;
UIListener::~UIListener() = default;

// --- bindings --------------------------------------------------------------------------------

HotkeyBinding::HotkeyBinding() = default;
HotkeyBinding::~HotkeyBinding() = default;
HotkeyBinding::HotkeyBinding(const HotkeyBinding&) = default;
HotkeyBinding& HotkeyBinding::operator=(const HotkeyBinding&) = default;

HotkeyBinding::HotkeyBinding(const char* name, const char* category, int32_t key, UIComponent* target, bool repeat,
                             bool leftControl, bool rightControl, bool leftShift, bool rightShift, bool leftAlt,
                             bool rightAlt)
    : leftControl(leftControl),
      rightControl(rightControl),
      leftShift(leftShift),
      rightShift(rightShift),
      leftAlt(leftAlt),
      rightAlt(rightAlt),
      key(key),
      target(target),
      action(name),
      name(name),
      category(category),
      repeat(repeat)
{
}

// The modifiers have to match exactly: a binding without Control does not fire while Control is
// held, and left and right keys count separately. A null isDown reads the real keyboard.
bool HotkeyBinding::Matches(int32_t pressed, bool (*isDown)(int32_t)) const
{
    if (!isDown) isDown = &PlatformKeyDown;
    // Main keys also accept their keypad twins, so a binding for digit 7 matches keypad 7. It does
    // not work the other way: a binding for a keypad key matches that key alone.
    const bool keyMatches = pressed == key || (key == kKeyEnter && pressed == kKeyPadEnter) ||
                            (key >= kKeyDigit0 && key <= kKeyDigit9 && pressed == kKeyPad0 + (key - kKeyDigit0));
    if (!keyMatches) return false;
    const struct {
        int32_t code;
        bool wanted;
    } modifiers[] = {{kKeyLeftControl, leftControl}, {kKeyLeftShift, leftShift},   {kKeyLeftAlt, leftAlt},
                     {kKeyRightControl, rightControl}, {kKeyRightShift, rightShift}, {kKeyRightAlt, rightAlt}};
    for (const auto& m : modifiers) {
        // A hotkey that is itself a modifier is necessarily down when pressed, so its own flag is
        // not compared.
        if (m.code == key) continue;
        if (isDown(m.code) != m.wanted) return false;
    }
    return true;
}

// --- widget ------------------------------------------------------------------------------------

UIComponent::UIComponent(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : Area(r, g, b, a) { Init(); }
UIComponent::UIComponent(const char* backgroundImage) : Area(backgroundImage, kBackgroundImage) { Init(); }
UIComponent::UIComponent() : Area(kBackgroundNone) { Init(); }

// The event object is made once and sent again at each focus change.
void UIComponent::Init() { m_focusEvent = new UIOnFocusEvent; }

UIComponent::~UIComponent()
{
    // The service may still refer to this widget in its focus chain or hotkeys, so it is told
    // before the widget goes away.
    if (g_focusService) g_focusService->ForgetWidget(this);
}

bool UIComponent::IsKindOf(const char* typeName) const
{
    return typeName == kUIComponentTypeName || Area::IsKindOf(typeName);
}

void UIComponent::Deactivate()
{
    Area::Deactivate();
    m_enabled = false;
    UpdateEnabledState();
}

bool UIComponent::HandleGesture(Vesk::GestureEvent* event)
{
    // The widget is passed as its own sender, so gestures arrive at the same handler as events
    // from other widgets.
    return OnUIEvent(this, event);
}

// A listener is held once per event name, however often it is added, and a null one is ignored.
// The list does not own its listeners.
void UIComponent::AddListener(const char* eventName, UIListener* listener)
{
    std::vector<UIListener*>& list = m_listeners[eventName];
    if (listener && std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(listener);
}

bool UIComponent::RemoveListener(const char* eventName, UIListener* listener)
{
    auto it = m_listeners.find(eventName);
    if (it == m_listeners.end()) return false;
    auto at = std::find(it->second.begin(), it->second.end(), listener);
    if (at == it->second.end()) return false;
    it->second.erase(at);
    return true;
}

bool UIComponent::SendEvent(const char* eventName, UIEvent* event)
{
    std::vector<UIListener*>& list = m_listeners[eventName];
    if (list.empty()) return false;
    // Listeners may add, remove or destroy listeners while they hear it.
    const std::vector<UIListener*> copy = list;
    bool handled = false;
    // The call stands before the "or" so that each listener in the copy hears the event even after
    // an earlier one has handled it; the other order would stop at the first true. A listener
    // added meanwhile hears only later events.
    for (UIListener* listener : copy) handled = listener->OnUIEvent(this, event) || handled;
    return handled;
}

size_t UIComponent::GetListenerCount(const char* eventName) const
{
    auto it = m_listeners.find(eventName);
    return it == m_listeners.end() ? 0 : it->second.size();
}

void UIComponent::Enable()
{
    m_enabled = true;
    if (IsFocusable() && m_focusGroup && g_focusService) g_focusService->AddToFocusChain(this, m_focusGroup);
    UpdateEnabledState();
}

void UIComponent::Disable()
{
    m_enabled = false;
    if (IsFocusable() && m_focusGroup && g_focusService) g_focusService->RemoveFromFocusChain(this, m_focusGroup);
    UpdateEnabledState();
}

// The group is stored even while the widget is disabled, so that a later Enable can add it to the
// chain.
void UIComponent::SetFocusGroup(const void* group, int32_t order)
{
    if (!IsFocusable()) return;
    m_focusGroup = group;
    m_focusOrder = order;
    if (m_enabled && group && g_focusService) g_focusService->AddToFocusChain(this, group);
}

void UIComponent::ClearFocusGroup(const void* group)
{
    m_focusGroup = nullptr;
    m_focusOrder = -1;
    // Uses the group passed in, since the widget's own has just been cleared.
    if (g_focusService) g_focusService->RemoveFromFocusChain(this, group);
}

// A widget inside the focused one counts as in focus as well.
bool UIComponent::IsInFocus() const
{
    UIComponent* focused = g_focusService ? g_focusService->GetFocused() : nullptr;
    if (!focused) return false;
    return focused == this || IsDescendantOf(focused, true);
}

// Returns true if the state is already as wanted, so asking for focus on a widget inside the
// focused one succeeds without moving the focus to it.
bool UIComponent::SetFocused(bool focused)
{
    if (IsInFocus() == focused) return true;
    if (!g_focusService) return false;
    if (focused) return g_focusService->SetFocus(this, m_keyboardKind);
    return g_focusService->ClearFocus(this, false);
}

// The service has to hold the new focus before this is called. The event goes out last, so
// listeners find the hotkeys and m_inFocus up to date.
void UIComponent::OnFocusChanged()
{
    if (IsInFocus()) {
        if (g_focusService) g_focusService->RegisterHotkeys(this, m_focusHotkeys);
        m_inFocus = true;
    } else {
        if (g_focusService) g_focusService->UnregisterHotkeys(this, true);
        m_inFocus = false;
    }
    SendEvent(kUIOnFocusEvent, m_focusEvent);
}

// False means the key belongs to one of the widget's hotkeys. Focus hotkeys count only while the
// widget is in focus, its own ones at any time. Only key codes are compared, without modifiers or
// keypad twins.
bool UIComponent::KeepsKey(int32_t key)
{
    if (HasKey(m_ownHotkeys, key)) return false;
    if (!IsInFocus()) return true;
    if (HasKey(m_focusHotkeys, key)) return false;
    return true;
}

}  // namespace Duv
