/*
 * Keeps a map of named hotkey bindings and turns key presses into taps on bound components or
 * OnHotkey calls on target widgets. OnKeyEvent works in a fixed order: Tab moves the focus along
 * the scene's chain, then a listening widget may keep the key, then the bindings are tried by name
 * until one fires. The outcome stays in m_keyConsumed, which OnTextInput reads, so the text of a
 * key has to arrive after its key event. Focus, chains and listeners hold plain widget pointers,
 * so ForgetWidget must run before a widget is destroyed.
 */
#include "framework/app/hotkeys/HotkeyManager.h"
#include "engine/core/MissingNames.h"

#include <algorithm>
#include <cmath>

#include "engine/app/app/BaseGame.h"
#include "engine/core/Config.h"
#include "engine/core/File.h"
#include "framework/app/scenes/Scene.h"
#include "framework/ui/core/Button.h"
#include "framework/ui/core/UIComponent.h"

namespace Duv {

namespace {

HotkeyManager* g_manager = nullptr;

// The code ParseKeyName returns for "tab"; the two must stay equal.
constexpr int32_t kTabKey = 2;

}  // namespace

HotkeyManager* GetHotkeyManager() { return g_manager; }

void SetHotkeyManager(HotkeyManager* manager)
{
    g_manager = manager;
    SetFocusService(manager);
}

// Construction does not install the manager; that takes SetHotkeyManager. A null file name becomes
// an empty one, for which LoadHotkeys loads nothing.
HotkeyManager::HotkeyManager(const char* fileName) : m_fileName(fileName ? fileName : "") { LoadHotkeys(); }

HotkeyManager::~HotkeyManager()
{
    // Widgets outliving the manager must not reach it.
    if (g_manager == this) SetHotkeyManager(nullptr);
    if (m_shownTooltip) m_shownTooltip->RemoveFromParent();
}

// --- hotkeys ------------------------------------------------------------------------------

void HotkeyManager::LoadHotkeys()
{
    if (m_fileName.IsEmpty() || !Vesk::File::Exists(m_fileName.CStr())) return;
    Vesk::RefPtr<Vesk::Config> file = Vesk::Config::Load(m_fileName.CStr());
    if (!file || !file->IsSequence()) return;
    for (const Vesk::RefPtr<Vesk::Config>& node : file->GetItems()) {
        if (!node || !node->IsMapping()) continue;
        HotkeyBinding binding = HotkeyBinding::FromConfig(*node);
        // A later entry of the same name replaces the earlier one whole, together with a tap or
        // target bound to it by then.
        m_bindings[binding.name] = binding;
    }
}

// Empties the waiting list too, so callers promote a waiting component instead of calling this
// when there is one. With tapEvent gone, TriggerHotkey turns to the binding's target.
void HotkeyManager::ClearTap(HotkeyBinding& binding)
{
    binding.tapEvent.Reset();
    binding.tapComponent.Reset();
    binding.tapScene.Reset();
    binding.waitingTapComponents.clear();
}

// The pointer leads into the map, where insertions do not move entries; it holds until that
// binding is erased, as UnregisterHotkeys may do. Bindings from RegisterHotkeys sit under a
// numbered key and are not found by their plain name.
HotkeyBinding* HotkeyManager::FindBinding(const Vesk::String& name)
{
    auto it = m_bindings.find(name);
    return it == m_bindings.end() ? nullptr : &it->second;
}

void HotkeyManager::BindHotkeyTap(const Vesk::String& name, Component* component, Vesk::BaseScene* scene)
{
    HotkeyBinding* binding = FindBinding(name);
    if (!binding) {
        Vesk::MissingNames::Note("hotkey", name.CStr());
        return;
    }
    binding->tapComponent = component;
    binding->tapScene = scene;
    binding->tapEvent = new Vesk::TapGestureEvent;
    // A target left here would answer the key again as soon as the tap's component or scene was
    // gone.
    binding->target.Reset();
}

void HotkeyManager::AddHotkeyTap(const Vesk::String& name, Component* component, Vesk::BaseScene* scene)
{
    HotkeyBinding* binding = FindBinding(name);
    if (!binding) {
        Vesk::MissingNames::Note("hotkey", name.CStr());
        return;
    }
    if (!binding->tapComponent.Get()) {
        BindHotkeyTap(name, component, scene);
        return;
    }
    for (const Vesk::SoftRef<Component>& waiting : binding->waitingTapComponents)
        if (waiting.Get() == component) return;
    // Only the component is queued: when its turn comes it uses the tap event and scene the
    // binding already has.
    binding->waitingTapComponents.push_back(component);
}

void HotkeyManager::BindHotkeyAction(UIComponent* component, const Vesk::String& name, const Vesk::String& action)
{
    HotkeyBinding* binding = FindBinding(name);
    if (!binding) {
        Vesk::MissingNames::Note("hotkey", name.CStr());
        return;
    }
    binding->target = component;
    binding->action = action;
    if (!binding->waitingTapComponents.empty()) {
        binding->tapComponent = binding->waitingTapComponents.back().Get();
        binding->waitingTapComponents.pop_back();
    } else {
        // A complete tap goes before the target in TriggerHotkey, so it is cleared for the new
        // target to be reached.
        ClearTap(*binding);
    }
}

void HotkeyManager::RemoveHotkeyTarget(Component* component)
{
    for (auto& [name, binding] : m_bindings) {
        if (binding.tapComponent.Get() == component) {
            // The component added last takes over first: with A bound and B, C waiting, removing A
            // binds C and leaves B waiting.
            if (!binding.waitingTapComponents.empty()) {
                binding.tapComponent = binding.waitingTapComponents.back().Get();
                binding.waitingTapComponents.pop_back();
            } else {
                ClearTap(binding);
            }
            continue;
        }
        auto& waiting = binding.waitingTapComponents;
        waiting.erase(std::remove_if(waiting.begin(), waiting.end(),
                                     [&](const Vesk::SoftRef<Component>& c) { return c.Get() == component; }),
                      waiting.end());
    }
}

const HotkeyBinding* HotkeyManager::FindBindingForComponent(Component* component) const
{
    // Bindings without a tap or target read as null and would otherwise match a null component.
    if (!component) return nullptr;
    for (const auto& [name, binding] : m_bindings) {
        if (binding.tapComponent.Get() == component) return &binding;
        for (const Vesk::SoftRef<Component>& waiting : binding.waitingTapComponents)
            if (waiting.Get() == component) return &binding;
        if (static_cast<Component*>(binding.target.Get()) == component && component) return &binding;
    }
    return nullptr;
}

bool HotkeyManager::IsDragRunningIn(Vesk::BaseScene* scene) const
{
    // The cast is unchecked, so the kind test has to come first; a scene of another kind counts as
    // having no drag.
    return scene && scene->IsKindOf(kSceneTypeName) && static_cast<Scene*>(scene)->IsDragActive();
}

// Returns whether the key is used up; on false OnKeyEvent goes on to the next binding that
// matches. The tap needs its event, component and scene all present, otherwise the target widget
// is asked. While a drag runs in the current scene nothing fires.
bool HotkeyManager::TriggerHotkey(HotkeyBinding& binding)
{
    if (IsDragRunningIn(GetCurrentScene())) return false;
    // Counted references keep the event, component and scene alive while the handlers below run,
    // even if those drop the binding.
    Vesk::RefPtr<Vesk::TapGestureEvent> tap = binding.tapEvent;
    Vesk::RefPtr<Component> component = binding.tapComponent.Get();
    Vesk::RefPtr<Vesk::BaseScene> scene = binding.tapScene.Get();
    if (!tap || !component || !scene) {
        Vesk::RefPtr<UIComponent> target = binding.target.Get();
        if (!target) return false;
        if (binding.category == "focus" && !target->IsInFocus()) return false;
        // A copy: the handler may change or drop the binding itself.
        const HotkeyBinding fired = binding;
        target->OnHotkey(fired);
        return true;
    }
    // A suspended scene gets no event, yet the key counts as used, so no other binding answers it.
    if (scene->IsSuspended()) return true;
    // A key does what a click does: a part that a window, a viewer or a
    // question covers, or whose scene takes no input now, waits as the
    // pointer does (another binding of the key may answer).
    Vec2f point;
    if (const char* gesture = PointerGestureOf(*component); gesture && !FindClickPoint(*component, gesture, point))
        return false;
    if (tap->GetTypeName() == Vesk::kTapGestureEvent) {
        tap->x = component->GetX();
        tap->y = component->GetY();
        // The tap must land in the middle. A component placed by its corner at x 100 with width 40
        // is tapped at 120; one placed by its centre already has the right point.
        if (!component->IsByCenter()) {
            tap->x += component->GetWidth() * 0.5f;
            tap->y += component->GetHeight() * 0.5f;
        }
    }
    scene->OnEvent(component.Get(), tap.Get());
    return true;
}

int32_t HotkeyManager::OnKeyEvent(const Vesk::KeyEvent& event)
{
    // Reset on releases too, so a mark from an earlier key does not swallow later text.
    m_keyConsumed = false;
    if (!event.pressed) return Vesk::kKeyNotHandled;

    if (event.key == kTabKey) {
        Vesk::BaseScene* scene = m_tabScene.Get() ? m_tabScene.Get() : GetCurrentScene();
        auto chainIt = m_focusChains.find(scene);
        if (chainIt != m_focusChains.end() && !chainIt->second.empty()) {
            const std::vector<UIComponent*>& chain = chainIt->second;
            // The first widget is the choice when nothing in the chain has the focus and also
            // after the last one, so Tab goes round: in A, B, C it leads from B to C and from C to
            // A. A focused widget with a negative focus order starts at A as well.
            UIComponent* candidate = chain.front();
            if (m_focused && m_focused->GetFocusOrder() >= 0) {
                auto at = std::find(chain.begin(), chain.end(), m_focused);
                if (at != chain.end() && at + 1 != chain.end()) candidate = *(at + 1);
            }
            candidate->SetFocused(true);
            m_keyConsumed = true;
            return Vesk::kKeyCaptured;
        }
    }

    // The focused text widget keeps the keys it does not bind.
    const std::vector<UIListener*> listeners = m_keyListeners;
    // m_keyConsumed is still false on this return, so the text of the key reaches the widget
    // through OnTextInput.
    for (UIListener* listener : listeners)
        if (listener->KeepsKey(event.key)) return Vesk::kKeyNotHandled;

    // Handlers may add or drop bindings: walk the names, looking each up again.
    std::vector<Vesk::String> names;
    names.reserve(m_bindings.size());
    for (const auto& entry : m_bindings) names.push_back(entry.first);
    for (const Vesk::String& name : names) {
        HotkeyBinding* binding = FindBinding(name);
        if (!binding || !binding->Matches(event.key, m_isDown)) continue;
        // Read before the trigger, because the handler may erase the binding and leave the pointer
        // dangling.
        const bool repeat = binding->repeat;
        if (!TriggerHotkey(*binding)) continue;
        m_keyConsumed = true;
        return repeat ? Vesk::kKeyCaptured : Vesk::kKeyConsumed;
    }
    return Vesk::kKeyNotHandled;
}

void HotkeyManager::OnTextInput(int32_t code, const char* text, int32_t length)
{
    // The key that fired a hotkey or moved the focus types nothing.
    if (m_keyConsumed) {
        // One consumed key swallows one piece of text; the next piece goes through.
        m_keyConsumed = false;
        return;
    }
    const std::vector<UIListener*> listeners = m_keyListeners;
    for (UIListener* listener : listeners) {
        // The loop walks a copy, so a listener removed by an earlier one in the same round must be
        // skipped: its widget may no longer exist.
        if (std::find(m_keyListeners.begin(), m_keyListeners.end(), listener) == m_keyListeners.end()) continue;
        listener->OnKeyInput(code, text, length);
    }
}

void HotkeyManager::OnVirtualKeyboardHeight(float height)
{
    // Heights up to 100 leave the stored offset as it was. A height of 300 gives 320, so the
    // offset is either its initial 0 or above 120.
    if (height <= 100.0f) return;
    const float offset = height + 20.0f;
    if (std::fabs(offset - m_keyboardOffset) <= 1.1920929e-7f) return;
    m_keyboardOffset = offset;
}

// --- focus -------------------------------------------------------------------------------

bool HotkeyManager::SetFocus(UIComponent* widget, int32_t keyboardKind)
{
    // A refused widget leaves the present focus untouched, since this comes before the old one is
    // cleared.
    if (!widget || !widget->IsEnabled()) return false;
    if (m_focused == widget) return true;
    // Must come before the new widget is set up: ClearFocus also stops text input, which would
    // undo the mode set below.
    if (m_focused) ClearFocus(m_focused, false);
    m_focused = widget;
    // The widget registers its focus bindings itself when it learns of the focus.
    widget->OnFocusChanged();
    widget->UpdateEnabledState();
    // The two calls above run widget code that may move the focus on, so it is checked again
    // before the widget starts to receive text.
    if (m_focused == widget && widget->UsesTextInput()) {
        UIListener* listener = widget;
        if (std::find(m_keyListeners.begin(), m_keyListeners.end(), listener) == m_keyListeners.end())
            m_keyListeners.push_back(listener);
        if (Vesk::BaseGame* game = Vesk::GetGame()) game->SetTextInputMode(keyboardKind);
    }
    return true;
}

bool HotkeyManager::ClearFocus(UIComponent* widget, bool quiet)
{
    // A null widget clears whatever has the focus. A widget that is not the focused one cannot
    // take the focus from another.
    if (!m_focused || (widget && widget != m_focused)) return false;
    UIComponent* old = m_focused;
    if (old->UsesTextInput()) RemoveKeyListener(old);
    // Set before the callbacks, so that the old widget finds itself without focus when it asks in
    // OnFocusChanged.
    m_focused = nullptr;
    if (!quiet) {
        // Drops just the widget's "focus" bindings; its "generic" ones stay registered. A quiet
        // clear skips this step and both callbacks.
        UnregisterHotkeys(old, true);
        old->OnFocusChanged();
        old->UpdateEnabledState();
    }
    if (Vesk::BaseGame* game = Vesk::GetGame()) game->StopTextInput();
    return true;
}

bool HotkeyManager::RemoveKeyListener(UIListener* listener)
{
    auto it = std::find(m_keyListeners.begin(), m_keyListeners.end(), listener);
    if (it == m_keyListeners.end()) return false;
    m_keyListeners.erase(it);
    return true;
}

void HotkeyManager::AddToFocusChain(UIComponent* widget, const void* group)
{
    if (!widget) return;
    // OnKeyEvent looks chains up by the BaseScene pointer, so Tab does not reach a chain stored
    // under a different address.
    std::vector<UIComponent*>& chain = m_focusChains[group];
    if (std::find(chain.begin(), chain.end(), widget) == chain.end()) chain.push_back(widget);
    // Sorted even when the widget was already listed, so adding it again picks up a changed focus
    // order. Widgets of equal order keep the order in which they were added.
    std::stable_sort(chain.begin(), chain.end(),
                     [](UIComponent* a, UIComponent* b) { return a->GetFocusOrder() < b->GetFocusOrder(); });
}

void HotkeyManager::RemoveFromFocusChain(UIComponent* widget, const void* group)
{
    auto it = m_focusChains.find(group);
    if (it == m_focusChains.end()) return;
    // An emptied chain stays in the map, which is why OnKeyEvent tests for empty chains before
    // taking the front.
    it->second.erase(std::remove(it->second.begin(), it->second.end(), widget), it->second.end());
}

const std::vector<UIComponent*>* HotkeyManager::GetFocusChain(const void* group) const
{
    auto it = m_focusChains.find(group);
    return it == m_focusChains.end() ? nullptr : &it->second;
}

void HotkeyManager::RegisterHotkeys(UIComponent* widget, const std::vector<HotkeyBinding>& bindings)
{
    // Each binding under its own key, so a widget's bindings do not replace one another.
    for (const HotkeyBinding& binding : bindings) {
        Vesk::String key = binding.name;
        // One number serves the whole call, so names must differ within it: "ok" and "back" in the
        // first call become "ok0" and "back0". The widget is not written into the binding; the
        // caller must have set it as target for UnregisterHotkeys to find it.
        key += int(m_registrations);
        m_bindings[key] = binding;
    }
    ++m_registrations;
}

void HotkeyManager::UnregisterHotkeys(UIComponent* widget, bool focusOnly)
{
    for (auto it = m_bindings.begin(); it != m_bindings.end();) {
        HotkeyBinding& binding = it->second;
        // Without the null test, a null widget would match each binding that has no target.
        if (!widget || binding.target.Get() != widget) {
            ++it;
            continue;
        }
        const bool focus = binding.category == "focus";
        const bool generic = binding.category == "generic";
        // "focus" bindings are erased in both modes, "generic" ones only when everything goes.
        // Bindings of other categories stay in the map and merely lose their target, so they can
        // be bound again by name.
        if (focus || (!focusOnly && generic)) {
            it = m_bindings.erase(it);
            continue;
        }
        if (!focusOnly) binding.target.Reset();
        ++it;
    }
}

void HotkeyManager::ForgetWidget(UIComponent* widget)
{
    if (!widget) return;
    if (m_focused == widget) {
        RemoveKeyListener(widget);
        // Cleared directly rather than through ClearFocus, so no callback reaches the widget,
        // which may be in the middle of its destruction.
        m_focused = nullptr;
    }
    RemoveKeyListener(widget);
    UnregisterHotkeys(widget, false);
    RemoveHotkeyTarget(widget);
    for (auto& [group, chain] : m_focusChains) chain.erase(std::remove(chain.begin(), chain.end(), widget), chain.end());
}

// --- hover ---------------------------------------------------------------------------------

HotkeyManager::HoverList* HotkeyManager::FindHoverList(const Vesk::BaseScene* scene)
{
    for (HoverList& list : m_hoverLists)
        if (list.scene.Get() == scene) return &list;
    return nullptr;
}

void HotkeyManager::AddHotkeyComponent(Component* component, Vesk::BaseScene* scene)
{
    if (!component) return;
    // Done before the check for duplicates, so registering a known component again also makes it
    // react to the pointer again.
    component->SetMouseoverIgnored(false);
    HoverList* list = FindHoverList(scene);
    if (!list) {
        m_hoverLists.push_back(HoverList());
        list = &m_hoverLists.back();
        list->scene = scene;
    }
    // Refreshed displays register their parts again: each once.
    for (const auto& known : list->components)
        if (known.Get() == component) return;
    list->components.push_back(component);
}

// The scene's list stays even when its last component is gone; RemoveScene takes it away.
void HotkeyManager::RemoveHotkeyComponent(Component* component, Vesk::BaseScene* scene)
{
    HoverList* list = FindHoverList(scene);
    if (!list) return;
    auto& c = list->components;
    c.erase(std::remove_if(c.begin(), c.end(), [&](const Vesk::SoftRef<Component>& e) { return e.Get() == component; }),
            c.end());
}

void HotkeyManager::OnHoverGesture(Vesk::BaseScene* scene, Vesk::GestureEvent* gesture, Component* component)
{
    HoverList* list = FindHoverList(scene);
    if (!list || !gesture || !component) return;
    const bool listed = std::any_of(list->components.begin(), list->components.end(),
                                    [&](const Vesk::SoftRef<Component>& e) { return e.Get() == component; });
    if (!listed) return;
    const char* type = gesture->GetTypeName();
    // The flag is false when the pointer arrives and true when it leaves, the reverse of an "on"
    // switch.
    if (type == Vesk::kMouseoverStartGestureEvent) component->SetEffect(kEffectHighlight, false);
    else if (type == Vesk::kMouseoverEndGestureEvent) component->SetEffect(kEffectHighlight, true);
}

// --- scenes -------------------------------------------------------------------------------

void HotkeyManager::RemoveScene(Vesk::BaseScene* scene)
{
    // The bindings themselves stay for the next scene; only the tap goes, along with the
    // components waiting for it.
    for (auto& [name, binding] : m_bindings)
        if (binding.tapScene.Get() == scene) ClearTap(binding);
    if (m_hovered >= 0) HideTooltip();
    m_hoverLists.erase(std::remove_if(m_hoverLists.begin(), m_hoverLists.end(),
                                      [&](const HoverList& list) { return list.scene.Get() == scene || !list.scene.Get(); }),
                       m_hoverLists.end());
    // Chains are keyed by address alone, so a later scene allocated at the same place would
    // otherwise inherit this one's widgets.
    m_focusChains.erase(scene);
    // Walks backwards because erasing shifts only the entries behind, which have already been
    // looked at. Entries whose scene no longer exists go too.
    for (size_t i = m_tooltips.size(); i-- > 0;)
        if (m_tooltips[i].scene.Get() == scene || !m_tooltips[i].scene.Get()) m_tooltips.erase(m_tooltips.begin() + long(i));
    m_hovered = -1;
}

}  // namespace Duv
