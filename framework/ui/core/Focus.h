#pragma once
// Keyboard focus and hotkey bindings as the widgets see them. The one
// hotkey and focus manager of the program implements FocusService and
// installs it with SetFocusService; without one nothing takes the focus.
#include <cstdint>
#include <vector>

#include "engine/app/input/Gesture.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Vesk {
class BaseScene;
class Config;
}

namespace Duv {

class Component;
class UIComponent;

// Key codes of the platform layer that bindings compare.
enum BindingKey : int32_t {
    kKeyEnter = 4,
    kKeyLeftShift = 5,
    kKeyLeftControl = 6,
    kKeyDigit0 = 13,
    kKeyDigit9 = 22,
    kKeyPad0 = 59,
    kKeyPadEnter = 71,
    kKeyLeftAlt = 99,
    kKeyRightControl = 100,
    kKeyRightAlt = 101,
    kKeyRightShift = 102,
};

struct HotkeyBinding {
    // Each modifier must be down (true) or up (false) for a match.
    bool leftControl = false, rightControl = false;
    bool leftShift = false, rightShift = false;
    bool leftAlt = false, rightAlt = false;
    int32_t key = 0;  // 0: none
    // The widget whose OnHotkey receives the binding. Weak: widgets keep
    // bindings that name themselves.
    Vesk::SoftRef<UIComponent> target;
    Vesk::String action;
    // A synthetic tap on a component, delivered by its scene. Weak: a
    // binding never keeps a component or a scene alive, and reads null once
    // they are gone.
    Vesk::RefPtr<Vesk::TapGestureEvent> tapEvent;
    Vesk::SoftRef<Component> tapComponent;
    Vesk::SoftRef<Vesk::BaseScene> tapScene;
    std::vector<Vesk::SoftRef<Component>> waitingTapComponents;
    Vesk::String name;
    Vesk::String category = "generic";
    bool repeat = false;
    Vesk::String shortcut;

    HotkeyBinding();
    ~HotkeyBinding();
    HotkeyBinding(const HotkeyBinding&);
    HotkeyBinding& operator=(const HotkeyBinding&);
    // A widget's own binding: the name is also the action.
    HotkeyBinding(const char* name, const char* category, int32_t key, UIComponent* target, bool repeat,
                  bool leftControl, bool rightControl, bool leftShift, bool rightShift, bool leftAlt, bool rightAlt);

    // The pressed key is the binding's (the keypad Enter counts as Enter,
    // keypad digits as digits) and every modifier is down exactly when its
    // flag is set; a modifier that is the binding's key itself plays no
    // part. isDown reads the keyboard (the platform's when null).
    bool Matches(int32_t pressedKey, bool (*isDown)(int32_t key) = nullptr) const;

    // A binding of the hotkeys file: "name", "category", "shortcut" (key
    // names joined by "+", any case) and "repeat".
    static HotkeyBinding FromConfig(const Vesk::Config& node);
    // The key code of a shortcut's key name (lower case); 0 when unknown.
    static int32_t ParseKeyName(const Vesk::String& name);
    // A shortcut text as a person reads it on the keyboard: "lctrl+f" is
    // "Ctrl+F", "rarrow" "Right arrow".
    static Vesk::String ReadableShortcut(const Vesk::String& shortcut);
};

class FocusService {
public:
    virtual ~FocusService();
    virtual UIComponent* GetFocused() const = 0;
    // Refused (false) for a widget that is not enabled.
    virtual bool SetFocus(UIComponent* widget, int32_t keyboardKind) = 0;
    // False unless the widget (any, when null) is the focused one.
    virtual bool ClearFocus(UIComponent* widget, bool quiet) = 0;
    // Focus chains per owner (a scene), sorted by the widgets' focus order.
    virtual void AddToFocusChain(UIComponent* widget, const void* group) = 0;
    virtual void RemoveFromFocusChain(UIComponent* widget, const void* group) = 0;
    virtual void RegisterHotkeys(UIComponent* widget, const std::vector<HotkeyBinding>& bindings) = 0;
    // focusOnly: the widget's "focus" bindings go; otherwise its "generic"
    // and "focus" bindings go and the others lose their target.
    virtual void UnregisterHotkeys(UIComponent* widget, bool focusOnly) = 0;
    // The widget is being destroyed: the focus is cleared silently when it
    // holds it, and every binding forgets it.
    virtual void ForgetWidget(UIComponent* widget) = 0;
};

FocusService* GetFocusService();
void SetFocusService(FocusService* service);

}  // namespace Duv
