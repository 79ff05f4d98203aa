#pragma once
// The developer windows drawn over the game while debug mode is on: the
// main "Debug Console" window (server status, server switch, a menu of all
// debug windows), a component inspector over every scene's tree, the list of
// loaded resources and a console. Which windows are open is remembered in
// "imgui_dock.yaml". The game object makes the console only in a run that
// enables debugging; other parts open windows of their own through
// BeginDebugWindow and EndDebugWindow.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Duv {

class Component;
class Game;
class ImGuiConsoleWidget;

inline constexpr char kDebugConsoleWindow[] = "###DebugConsole";

// A value of the inspector's property pop-up.
enum class ComponentField { Width, Height, X, Y, ScaleX, ScaleY, Rotation, Red, Green, Blue, Alpha };
// Writes an edited value: a size or a position keeps the other coordinate;
// a horizontal scale sets both scales, a vertical one only its own; a
// colour byte replaces that byte.
void ApplyComponentEdit(Component& component, ComponentField field, float value);
// The component and all its descendants.
int32_t CountComponents(const Component* component);
// The network client's state as a word ("n/a" for an unknown state).
const char* ServerStateWord(int32_t state);

class DebugConsole {
public:
    explicit DebugConsole(Game* game, const char* fileName = "imgui_dock.yaml");
    ~DebugConsole();
    DebugConsole(const DebugConsole&) = delete;
    DebugConsole& operator=(const DebugConsole&) = delete;

    // Only while the console is visible; true when the caller should draw
    // the window's content. Always followed by EndDebugWindow.
    bool BeginDebugWindow(const char* name, bool defaultOpen);
    void EndDebugWindow();

    // Every frame, inside the frame of the debug interface library.
    void Draw();
    void DrawDebugToggle();
    void DrawMainWindow();
    void DrawComponentsWindow();
    void DrawConsoleWindow();
    void DrawResourcesWindow();

    // Writes the open windows when the registry changed.
    void SaveWindows();

    bool IsVisible() const { return m_visible; }
    bool IsWindowOpen(const char* name) const;
    const std::map<std::string, bool>& GetRegistry() const { return m_registry; }
    bool IsRegistryChanged() const { return m_registryChanged; }
    // The text of the last debug-mode pop-up.
    const std::string& GetPopupText() const { return m_popupText; }
    bool IsDemoShown() const { return m_demoShown; }
    void SetDemoShown(bool shown) { m_demoShown = shown; }
    Component* GetSelection() const;
    ImGuiConsoleWidget& GetConsole() { return *m_console; }

private:
    void DrawTree(Component* component);
    void DrawProperties(Component* component);

    Game* m_game;
    Vesk::String m_fileName;
    std::map<std::string, bool> m_registry;
    bool m_visible = false;
    bool m_wasVisible = false;
    bool m_registryChanged = false;
    bool m_endNeeded = false;
    bool m_demoShown = false;
    bool m_focusMain = false;
    std::string m_popupText;
    Vesk::SoftRef<Component> m_selection;
    std::unique_ptr<ImGuiConsoleWidget> m_console;
};

}  // namespace Duv
