// Delayed tooltips of the hotkey manager: shown after the pointer rested on
// a component for the entry's delay, naming the component's hotkey.
#include "engine/app/input/GestureRouter.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/app/scenes/Scene.h"
#include "framework/ui/core/Label.h"
#include "platform/s3ePointer.h"

namespace Duv {

namespace {

void ReadPlatformPointer(int32_t& x, int32_t& y)
{
    x = s3ePointerGetX();
    y = s3ePointerGetY();
}

}  // namespace

void HotkeyManager::AddFocusTarget(const Vesk::String& text, Component* component, Vesk::BaseScene* scene,
                                   int32_t delayMs)
{
    AddFocusTargetWithText(text, Vesk::String(), component, scene, delayMs);
}

void HotkeyManager::AddFocusTargetWithText(const Vesk::String& text, const Vesk::String& hint, Component* component,
                                           Vesk::BaseScene* scene, int32_t delayMs)
{
    // OnTooltipGesture works on mouseover start and end events, so the component has to accept
    // that gesture.
    if (component) component->AcceptGesture(Vesk::kMouseoverGestureEvent);
    // A part registered again keeps one entry, with the newest text.
    for (TooltipEntry& known : m_tooltips) {
        // Component and scene together identify an entry, and a null component matches none.
        // Updating in place keeps the entry's index, which m_hovered may be holding.
        if (!component || known.component.Get() != component || known.scene.Get() != scene) continue;
        known.text = text;
        known.hint = hint;
        known.delayMs = delayMs;
        return;
    }
    TooltipEntry entry;
    entry.text = text;
    entry.hint = hint;
    entry.component = component;
    entry.scene = scene;
    entry.delayMs = delayMs;
    m_tooltips.push_back(entry);
}

void HotkeyManager::SetTooltipLabel(BMLabel* label, float padLeft, float padTop, float padRight, float padBottom)
{
    // The old label is hidden before it is replaced: HideTooltip restores its width and takes it
    // out of the scene.
    HideTooltip();
    m_tooltipLabel = label;
    m_padLeft = padLeft;
    m_padTop = padTop;
    m_padRight = padRight;
    m_padBottom = padBottom;
}

void HotkeyManager::OnTooltipGesture(Vesk::GestureEvent* gesture, Component* component)
{
    if (!gesture) return;
    const char* type = gesture->GetTypeName();
    // Type names are compared by address, so an event has to return these very constants, not an
    // equal text.
    if (type == Vesk::kMouseoverStartGestureEvent) {
        for (size_t i = 0; i < m_tooltips.size(); ++i) {
            if (!component || m_tooltips[i].component.Get() != component) continue;
            m_hovered = int32_t(i);
            m_tooltipTimer = 0;
            return;
        }
    } else if (type == Vesk::kMouseoverEndGestureEvent) {
        HideTooltip();
    }
}

namespace {

// The component is drawn in the scene: it and every part above it are
// visible up to the scene's root.
bool IsShownIn(Component* component, Vesk::BaseScene* scene)
{
    Area* root = scene && scene->IsKindOf(kSceneTypeName) ? static_cast<Scene*>(scene)->GetRoot() : nullptr;
    if (!root || scene->IsClosed()) return false;
    // The root's own visibility is tested too. A part that runs out of parents without meeting
    // this root is detached or in another tree, and counts as not shown.
    for (Component* part = component; part; part = part->GetParent()) {
        if (!part->IsVisible()) return false;
        if (part == root) return true;
    }
    return false;
}

}  // namespace

void HotkeyManager::Update(float dtMs)
{
    // A tooltip goes with the part it tells of (a button hidden, a dialog closed).
    if (m_shownTooltip && !IsShownIn(m_tooltipOwner.Get(), m_tooltipScene.Get())) HideTooltip();
    if (m_hovered < 0 || m_tooltipTimer < 0) return;
    if (size_t(m_hovered) >= m_tooltips.size()) {
        m_hovered = -1;
        m_tooltipTimer = -1;
        return;
    }
    m_tooltipTimer += dtMs;
    if (m_tooltipTimer >= float(m_tooltips[size_t(m_hovered)].delayMs)) {
        // With a delay of 500 and steps of 16, the 31st update reaches 496 and waits, the 32nd
        // reaches 512 and gets here. The timer stops before the call, so a hover gets one try: if
        // a drag blocks it, only a new mouseover start begins another delay.
        m_tooltipTimer = -1;
        ShowTooltip(size_t(m_hovered));
    }
}

void HotkeyManager::ShowTooltip(size_t index)
{
    if (!m_tooltipLabel || index >= m_tooltips.size()) return;
    const TooltipEntry entry = m_tooltips[index];
    if (IsDragRunningIn(entry.scene.Get())) return;

    BMLabel* label = m_tooltipLabel;
    label->SetDrawLayer(7);
    label->SetAnimLayer(7);
    // The label is fitted to its text below; HideTooltip needs this width to undo that.
    m_templateWidth = label->GetWidth();

    int32_t px = 0, py = 0;
    (m_pointer ? m_pointer : &ReadPlatformPointer)(px, py);
    float x = float(px), y = float(py);
    if (Vesk::GestureRouter* router = Vesk::GetGestureRouter()) router->ToDesign(x, y);

    Component* component = entry.component.Get();
    Vesk::BaseScene* scene = entry.scene.Get();
    Area* root = scene && scene->IsKindOf(kSceneTypeName) ? static_cast<Scene*>(scene)->GetRoot() : nullptr;
    if (!component || !root) {
        // Later entries move down by one, so a kept m_hovered would point at a neighbour.
        m_tooltips.erase(m_tooltips.begin() + long(index));
        m_hovered = -1;
        return;
    }

    Vec2f at{x, y + 15.0f};
    // Once the pointer is off the component, the tooltip hangs from the middle of its bottom edge.
    // An 80 by 20 component with its corner at (100, 50) gives (140, 70); placed by its centre at
    // (140, 60) it gives the same point.
    if (!component->HitTest(x, y)) {
        const Vec2f origin = WorldPositionOf(component);
        at = component->IsByCenter() ? Vec2f{origin.x, origin.y + component->GetHeight() * 0.5f}
                                     : Vec2f{origin.x + component->GetWidth() * 0.5f, origin.y + component->GetHeight()};
    }

    Vesk::String text = entry.text;
    if (const HotkeyBinding* binding = FindBindingForComponent(component)) {
        const Vesk::String shortcut = HotkeyBinding::ReadableShortcut(binding->shortcut);
        Vesk::String keys = shortcut;
        if (!entry.hint.IsEmpty()) {
            keys = entry.hint;
            // The hint "Hold @" with the shortcut "F5" becomes "[Hold F5]", on a line below the
            // entry's text. Without a binding the hint is not used.
            keys.ReplaceAll("@", shortcut.CStr());
        }
        const Vesk::String bracketed = Vesk::String("[") + keys + "]";
        text = entry.text.IsEmpty() ? bracketed : entry.text + "<br/>" + bracketed;
    }
    label->SetText(text.CStr());
    label->SetPosition(at.x, at.y);
    root->AddChild(label);

    const Vec2f textSize = label->GetTextSize();
    float width = label->GetWidth();
    // A template width of 400, a text of 120 and side paddings of 8 give 136, so the label shrinks
    // to 146. A text too long for the template leaves the width alone.
    if (m_templateWidth > textSize.x + m_padLeft + m_padRight) width = textSize.x + m_padLeft + m_padRight + 10.0f;
    label->SetSize(width, textSize.y + m_padTop + m_padBottom);

    float left = at.x, top = at.y;
    // The label is a child of the root, so the root's size bounds it: 146 wide at 950 in a root of
    // 1000, it moves to 854.
    if (left < 0) left = 0;
    else if (left + label->GetWidth() > root->GetWidth()) left = root->GetWidth() - label->GetWidth();
    if (top < 0) top = 0;
    else if (top + label->GetHeight() > root->GetHeight()) top = root->GetHeight() - label->GetHeight();
    label->SetPosition(left, top);
    m_shownTooltip = label;
    m_tooltipOwner = component;
    m_tooltipScene = scene;
}

void HotkeyManager::SetTooltipWidth(float width)
{
    if (!m_tooltipLabel) return;
    // HideTooltip would otherwise put back the old width and lose this one.
    if (m_shownTooltip) m_templateWidth = width;
    m_tooltipLabel->SetSize(width, m_tooltipLabel->GetHeight());
}

void HotkeyManager::HideTooltip()
{
    if (m_shownTooltip) {
        m_shownTooltip->SetSize(m_templateWidth, m_shownTooltip->GetHeight());
        m_shownTooltip->RemoveFromParent();
        m_shownTooltip.Reset();
    }
    m_tooltipOwner.Reset();
    m_tooltipScene.Reset();
    // Done even when no tooltip is up, so leaving a component early cancels its pending one.
    m_tooltipTimer = -1;
    m_hovered = -1;
}

}  // namespace Duv
