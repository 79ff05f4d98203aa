#pragma once
// The one keyboard and pointer-hover service of the program: the named
// hotkey bindings (from "hotkeys.yaml" and from widgets), the keyboard focus
// with its Tab chains per scene, typed text for the focused text widget,
// hover highlights and delayed tooltips that can name a component's hotkey.
// The framework game object creates the single instance, hands it every key
// event, every piece of typed text and the frame time, and destroys it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/app/scene/BaseScene.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "framework/ui/core/Focus.h"
#include "framework/ui/core/UIEvent.h"

namespace Duv {

class BMLabel;
class Component;

class HotkeyManager : public FocusService {
public:
    // Reads the bindings of the file (the current drive, by that name).
    explicit HotkeyManager(const char* fileName = "hotkeys.yaml");
    ~HotkeyManager() override;
    HotkeyManager(const HotkeyManager&) = delete;
    HotkeyManager& operator=(const HotkeyManager&) = delete;

    // --- from the game object ---
    // 0 not handled, 1 handled, 2 handled and captured (repeated while held).
    int32_t OnKeyEvent(const Vesk::KeyEvent& event);
    void OnTextInput(int32_t code, const char* text, int32_t length);
    void OnVirtualKeyboardHeight(float height);
    float GetKeyboardOffset() const { return m_keyboardOffset; }
    // Tooltip timing.
    void Update(float dtMs);

    // The font of widgets and framework scenes made without one.
    void SetDefaultFontName(const char* name) { m_defaultFont = name ? name : ""; }
    const char* GetDefaultFontName() const { return m_defaultFont.IsEmpty() ? nullptr : m_defaultFont.CStr(); }

    // --- hotkeys ---
    void LoadHotkeys();
    // Unknown names change nothing.
    void BindHotkeyTap(const Vesk::String& name, Component* component, Vesk::BaseScene* scene);
    // A second component waits its turn until the first is gone.
    void AddHotkeyTap(const Vesk::String& name, Component* component, Vesk::BaseScene* scene);
    void BindHotkeyAction(UIComponent* component, const Vesk::String& name, const Vesk::String& action);
    void RemoveHotkeyTarget(Component* component);
    const HotkeyBinding* FindBindingForComponent(Component* component) const;
    HotkeyBinding* FindBinding(const Vesk::String& name);
    const std::map<Vesk::String, HotkeyBinding>& GetBindings() const { return m_bindings; }
    bool TriggerHotkey(HotkeyBinding& binding);
    bool IsKeyConsumed() const { return m_keyConsumed; }
    // The keyboard reader of Matches; the platform's when null (tests).
    void SetKeyReader(bool (*isDown)(int32_t key)) { m_isDown = isDown; }

    // --- focus (FocusService) ---
    UIComponent* GetFocused() const override { return m_focused; }
    bool SetFocus(UIComponent* widget, int32_t keyboardKind) override;
    bool ClearFocus(UIComponent* widget, bool quiet) override;
    void AddToFocusChain(UIComponent* widget, const void* group) override;
    void RemoveFromFocusChain(UIComponent* widget, const void* group) override;
    void RegisterHotkeys(UIComponent* widget, const std::vector<HotkeyBinding>& bindings) override;
    void UnregisterHotkeys(UIComponent* widget, bool focusOnly) override;
    void ForgetWidget(UIComponent* widget) override;
    bool RemoveKeyListener(UIListener* listener);
    const std::vector<UIComponent*>* GetFocusChain(const void* group) const;
    size_t GetKeyListenerCount() const { return m_keyListeners.size(); }
    // The scene whose chain Tab walks instead of the current scene's. Every
    // screen of this game that takes the keyboard is the current scene while
    // it is shown, so none sets it: it stays null and Tab walks that scene.
    void SetTabScene(Vesk::BaseScene* scene) { m_tabScene = scene; }
    Vesk::BaseScene* GetTabScene() const { return m_tabScene.Get(); }

    // --- hover and tooltips ---
    void AddHotkeyComponent(Component* component, Vesk::BaseScene* scene);
    void RemoveHotkeyComponent(Component* component, Vesk::BaseScene* scene);
    void OnHoverGesture(Vesk::BaseScene* scene, Vesk::GestureEvent* gesture, Component* component);
    void AddFocusTarget(const Vesk::String& text, Component* component, Vesk::BaseScene* scene, int32_t delayMs);
    void AddFocusTargetWithText(const Vesk::String& text, const Vesk::String& hint, Component* component,
                                Vesk::BaseScene* scene, int32_t delayMs);
    // The label of every tooltip and its paddings (left, top, right, bottom).
    void SetTooltipLabel(BMLabel* label, float padLeft = 0, float padTop = 0, float padRight = 0,
                         float padBottom = 0);
    void OnTooltipGesture(Vesk::GestureEvent* gesture, Component* component);
    void HideTooltip();
    BMLabel* GetShownTooltip() const { return m_shownTooltip.Get(); }
    BMLabel* GetTooltipLabel() const { return m_tooltipLabel.Get(); }
    // The tooltip box's width, its height kept; a tooltip shown now takes it
    // when it hides. Nothing without a box.
    void SetTooltipWidth(float width);
    size_t GetTooltipEntryCount() const { return m_tooltips.size(); }
    // The pointer in window pixels; the platform's when null (tests).
    void SetPointerReader(void (*read)(int32_t& x, int32_t& y)) { m_pointer = read; }

    // A scene leaves the stack: its taps, hovers, chain and tooltips go.
    void RemoveScene(Vesk::BaseScene* scene);

private:
    struct TooltipEntry {
        Vesk::String text;
        Vesk::String hint;
        Vesk::SoftRef<Component> component;
        Vesk::SoftRef<Vesk::BaseScene> scene;
        int32_t delayMs = 0;
    };
    struct HoverList {
        Vesk::SoftRef<Vesk::BaseScene> scene;
        std::vector<Vesk::SoftRef<Component>> components;
    };
    static void ClearTap(HotkeyBinding& binding);
    void ShowTooltip(size_t index);
    HoverList* FindHoverList(const Vesk::BaseScene* scene);
    bool IsDragRunningIn(Vesk::BaseScene* scene) const;

    float m_keyboardOffset = 0;
    Vesk::String m_defaultFont;
    std::vector<UIListener*> m_keyListeners;
    UIComponent* m_focused = nullptr;
    // Keyed by the scene's address; entries only compared, never followed.
    std::map<const void*, std::vector<UIComponent*>> m_focusChains;
    std::map<Vesk::String, HotkeyBinding> m_bindings;
    Vesk::String m_fileName;
    bool m_keyConsumed = false;
    int32_t m_registrations = 0;
    Vesk::RefPtr<BMLabel> m_tooltipLabel;
    float m_padLeft = 0, m_padTop = 0, m_padRight = 0, m_padBottom = 0;
    std::vector<TooltipEntry> m_tooltips;
    Vesk::RefPtr<BMLabel> m_shownTooltip;
    // What the shown tooltip tells of, and where.
    Vesk::SoftRef<Component> m_tooltipOwner;
    Vesk::SoftRef<Vesk::BaseScene> m_tooltipScene;
    float m_templateWidth = 0;
    float m_tooltipTimer = -1.0f;
    int32_t m_hovered = -1;
    std::vector<HoverList> m_hoverLists;
    Vesk::SoftRef<Vesk::BaseScene> m_tabScene;
    bool (*m_isDown)(int32_t key) = nullptr;
    void (*m_pointer)(int32_t& x, int32_t& y) = nullptr;
};

// The program's manager (made by the first framework game object), or null.
HotkeyManager* GetHotkeyManager();
// Installs the manager as the widgets' focus service too (null: none).
void SetHotkeyManager(HotkeyManager* manager);

}  // namespace Duv
