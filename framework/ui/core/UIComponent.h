#pragma once
// The base of the widget set: an area that sends named UI events to the
// listeners registered per event name, can be enabled and disabled, takes
// the keyboard focus through the focus service, and keeps two lists of
// hotkey bindings that decide which keys it lets through to the hotkeys.
// A widget is born disabled and out of focus.
#include <map>
#include <vector>

#include "framework/ui/core/Area.h"
#include "framework/ui/core/Focus.h"
#include "framework/ui/core/UIEvent.h"

namespace Duv {

class UIComponent : public Area, public UIListener {
public:
    // A colour background.
    UIComponent(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    // An image background.
    explicit UIComponent(const char* backgroundImage);
    UIComponent();
    ~UIComponent() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kUIComponentTypeName; }
    // The component's, then disabled.
    void Deactivate() override;

    // The scene's gesture dispatch: the event goes to the widget's own OnUIEvent.
    virtual bool HandleGesture(Vesk::GestureEvent* event);
    virtual bool SetFocused(bool focused);
    virtual bool IsFocusable() const { return false; }
    // A hotkey bound to this widget fired.
    virtual void OnHotkey(const HotkeyBinding& hotkey) {}
    // Applies the enabled flag to the look and the gestures.
    virtual void UpdateEnabledState() = 0;
    bool KeepsKey(int32_t key) override;

    // --- events ---
    // Once per listener and name.
    void AddListener(const char* eventName, UIListener* listener);
    // False when the listener was not registered for the name.
    bool RemoveListener(const char* eventName, UIListener* listener);
    // Every listener registered now hears the event, in order (also after
    // one answered true); the answer is whether any handled it.
    bool SendEvent(const char* eventName, UIEvent* event);
    size_t GetListenerCount(const char* eventName) const;
    bool HasListenerList(const char* eventName) const { return m_listeners.count(eventName) != 0; }

    // --- enabled and focus ---
    void Enable();
    void Disable();
    bool IsEnabled() const { return m_enabled; }
    // Focusable widgets only: the owner's focus chain and the place in it.
    void SetFocusGroup(const void* group, int32_t order);
    void ClearFocusGroup(const void* group);
    const void* GetFocusGroup() const { return m_focusGroup; }
    int32_t GetFocusOrder() const { return m_focusOrder; }
    // The focused component is this widget or contains it.
    bool IsInFocus() const;
    bool HasFocusFlag() const { return m_inFocus; }
    // Called by the focus service on the widget that gained or lost the focus.
    void OnFocusChanged();
    int32_t GetKeyboardKind() const { return m_keyboardKind; }
    bool UsesTextInput() const { return m_usesTextInput; }

    std::vector<HotkeyBinding>& GetOwnHotkeys() { return m_ownHotkeys; }
    std::vector<HotkeyBinding>& GetFocusHotkeys() { return m_focusHotkeys; }

protected:
    void SetUsesTextInput(bool uses) { m_usesTextInput = uses; }

private:
    void Init();

    int32_t m_keyboardKind = 0;
    bool m_enabled = false;
    bool m_usesTextInput = false;
    std::map<const char*, std::vector<UIListener*>> m_listeners;
    Vesk::RefPtr<UIOnFocusEvent> m_focusEvent;
    bool m_inFocus = false;
    int32_t m_focusOrder = -1;
    const void* m_focusGroup = nullptr;
    std::vector<HotkeyBinding> m_ownHotkeys;
    std::vector<HotkeyBinding> m_focusHotkeys;
};

}  // namespace Duv
