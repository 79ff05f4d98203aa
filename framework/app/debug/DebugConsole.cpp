/*
 * Draws the developer windows with Dear ImGui and keeps track of which are open. Draw first lets
 * DrawDebugToggle bring m_visible in line with the game's debug flag, then takes each window
 * through BeginDebugWindow, its drawing method and EndDebugWindow. The registry ties the parts
 * together: the constructor fills it from the file, BeginDebugWindow adds names and notes closed
 * windows, the Windows menu flips entries, and the destructor saves it. Edits made in the
 * component inspector go through ApplyComponentEdit.
 */
#include "framework/app/debug/DebugConsole.h"

#include <imgui.h>

#include <cstdio>
#include <cstring>

#include "engine/app/resources/ResourceManager.h"
#include "engine/core/Config.h"
#include "engine/net/NetMessage.h"
#include "engine/net/OnlineAccount.h"
#include "framework/app/debug/ConsoleWidget.h"
#include "framework/app/game/Game.h"
#include "framework/app/scenes/Scene.h"
#include "framework/ui/core/Component.h"

namespace Duv {

namespace {

constexpr char kDebugPopup[] = "##DebugPopup";
constexpr char kComponentsWindow[] = "Components";
constexpr char kResourcesWindow[] = "Res";
constexpr char kConsoleWindow[] = "Console";
const char* const kServers[] = {"production", "test", "dev", "local"};

// An inspector field edited as a float; true when the value changed.
bool EditFloat(const char* label, float value, float& out)
{
    // The output is set even without an edit. The comparison below keeps a number that was entered
    // again unchanged from counting as one.
    out = value;
    ImGui::SetNextItemWidth(120);
    return ImGui::InputFloat(label, &out, 0, 0, "%.3f") && out != value;
}

}  // namespace

void ApplyComponentEdit(Component& component, ComponentField field, float value)
{
    Color4 color = component.GetColor();
    // Limits the value to a colour byte before the cast, which drops the fraction: -5 gives 0,
    // 127.9 gives 127 and 300 gives 255. Only the four colour fields use it.
    const uint8_t byte = uint8_t(value < 0 ? 0 : value > 255 ? 255 : value);
    switch (field) {
        case ComponentField::Width: component.SetSize(value, component.GetHeight()); break;
        case ComponentField::Height: component.SetSize(component.GetWidth(), value); break;
        case ComponentField::X: component.SetPosition(value, component.GetY()); break;
        case ComponentField::Y: component.SetPosition(component.GetX(), value); break;
        // Entering 2 here gives a scale of 2 by 2, so a different vertical scale has to be entered
        // after the horizontal one.
        case ComponentField::ScaleX: component.SetScale(value, value); break;
        case ComponentField::ScaleY: component.SetScale(component.GetScaleX(), value); break;
        case ComponentField::Rotation: component.SetRotation(value); break;
        case ComponentField::Red: color.r = byte; component.SetColor(color); break;
        case ComponentField::Green: color.g = byte; component.SetColor(color); break;
        case ComponentField::Blue: color.b = byte; component.SetColor(color); break;
        case ComponentField::Alpha: color.a = byte; component.SetColor(color); break;
    }
}

int32_t CountComponents(const Component* component)
{
    // Null counts as 0, so a scene without a root can be passed straight in. A parent with two
    // childless children gives 3.
    if (!component) return 0;
    int32_t count = 1;
    for (const Vesk::RefPtr<Component>& child : component->GetChildren()) count += CountComponents(child);
    return count;
}

const char* ServerStateWord(int32_t state)
{
    switch (state) {
        case Vesk::kNetOffline: return "disconnected";
        case Vesk::kNetLoggingIn: return "logging in";
        case Vesk::kNetConnecting: return "connecting";
        case Vesk::kNetConnected: return "connected";
        case Vesk::kNetCreatingAccount: return "creating account";
        default: return "n/a";
    }
}

DebugConsole::DebugConsole(Game* game, const char* fileName)
    : m_game(game), m_fileName(fileName ? fileName : ""), m_console(std::make_unique<ImGuiConsoleWidget>())
{
    // Without a file name nothing is loaded or saved, and the registry starts empty.
    if (m_fileName.IsEmpty()) return;
    Vesk::RefPtr<Vesk::Config> file = Vesk::Config::Load(m_fileName.CStr());
    if (!file || !file->IsMapping()) return;
    // Entries that are not scalars are skipped; such a window takes the default passed by its
    // first BeginDebugWindow.
    for (const auto& [name, value] : file->GetMap())
        if (value && value->IsScalar()) m_registry[name.CStr()] = value->AsBool();
}

DebugConsole::~DebugConsole()
{
    // This has to come before the clear, or an empty list would replace the saved windows.
    SaveWindows();
    m_registry.clear();
}

void DebugConsole::SaveWindows()
{
    // DrawDebugToggle sets the changed flag in any frame that shows the console, so a run that
    // never showed it leaves the file alone.
    if (!m_registryChanged || m_fileName.IsEmpty()) return;
    Vesk::RefPtr<Vesk::Config> file(new Vesk::ConfigMapping);
    for (const auto& [name, open] : m_registry) file->Set(name.c_str(), new Vesk::ConfigScalar(open));
    file->SaveYaml(m_fileName.CStr());
}

Component* DebugConsole::GetSelection() const { return m_selection.Get(); }

bool DebugConsole::IsWindowOpen(const char* name) const
{
    // A name the registry does not know counts as closed and is not added by asking.
    auto it = m_registry.find(name ? name : "");
    return it != m_registry.end() && it->second;
}

bool DebugConsole::BeginDebugWindow(const char* name, bool defaultOpen)
{
    if (!m_visible || !name || !ImGui::GetCurrentContext()) return false;
    // The main window has no registry entry. Its open state is m_visible, which also gates all the
    // other windows.
    if (std::strcmp(name, kDebugConsoleWindow) == 0) {
        char title[128];
        // ImGui takes a window's identity from the part starting at ###, so the changing frame
        // rate in the title does not make a new window each time.
        std::snprintf(title, sizeof title, "Debug Console (FPS: %.2f/%d)###DebugConsole", ImGui::GetIO().Framerate,
                      int(m_game ? m_game->GetRequestedRate() : 30));
        if (m_focusMain) {
            ImGui::SetNextWindowFocus();
            m_focusMain = false;
        }
        bool open = true;
        const bool shown = ImGui::Begin(title, &open, ImGuiWindowFlags_MenuBar);
        // ImGui wants an End for every Begin, even when Begin returns false for a collapsed
        // window, so this does not depend on the result.
        m_endNeeded = true;
        // The remaining windows stop drawing in this same frame. The next DrawDebugToggle finds
        // debug mode on but the console hidden, and switches the game's flag off.
        if (!open) m_visible = false;
        return shown;
    }
    // emplace leaves an existing entry alone, so a state loaded from the file or chosen in the
    // menu wins over defaultOpen.
    auto it = m_registry.emplace(name, defaultOpen).first;
    if (!it->second) return false;
    bool open = true;
    const bool shown = ImGui::Begin(name, &open);
    m_endNeeded = true;
    if (!open) it->second = false;
    return shown;
}

void DebugConsole::EndDebugWindow()
{
    // The flag is false when no window was begun, which lets callers call this after every
    // BeginDebugWindow. One flag serves all windows, so the pairs must not nest: the inner call
    // would clear it and the outer window would never get its End.
    if (!m_endNeeded) return;
    ImGui::End();
    m_endNeeded = false;
}

void DebugConsole::Draw()
{
    if (!ImGui::GetCurrentContext()) return;
    // This comes first because BeginDebugWindow tests the m_visible that it settles.
    DrawDebugToggle();
    if (BeginDebugWindow(kDebugConsoleWindow, true)) DrawMainWindow();
    EndDebugWindow();
    if (BeginDebugWindow(kComponentsWindow, false)) DrawComponentsWindow();
    EndDebugWindow();
    if (BeginDebugWindow(kResourcesWindow, false)) DrawResourcesWindow();
    EndDebugWindow();
    if (BeginDebugWindow(kConsoleWindow, false)) DrawConsoleWindow();
    EndDebugWindow();
}

void DebugConsole::DrawDebugToggle()
{
    if (m_demoShown) ImGui::ShowDemoWindow(&m_demoShown);
    const bool debug = m_game && m_game->IsDebug();
    // A mismatch means that either the game's flag or the window changed since the last frame;
    // m_wasVisible tells the cases apart.
    if (debug != m_visible) {
        ImGui::OpenPopup(kDebugPopup);
        m_popupText = std::string("Debug Mode turned ") + (debug ? "ON" : "OFF");
        // While m_wasVisible is false m_visible is false too, so a mismatch here can only mean
        // that debug mode was just switched on.
        if (!m_wasVisible) {
            m_visible = true;
            m_focusMain = true;
        } else if (!debug) {
            m_visible = false;
            m_wasVisible = false;
        } else {
            // Closed with its close box while debug mode is on.
            if (m_game) m_game->SetDebugFlag(false);
            m_wasVisible = false;
            m_popupText = "Debug Mode turned OFF";
        }
    }
    if (m_visible) {
        m_registryChanged = true;
        m_wasVisible = true;
    }
    ImGui::SetNextWindowPos(ImVec2(50, 50));
    if (ImGui::BeginPopup(kDebugPopup)) {
        ImGui::TextUnformatted(m_popupText.c_str());
        ImGui::EndPopup();
    }
}

void DebugConsole::DrawMainWindow()
{
    if (ImGui::BeginMenuBar()) {
        if (ImGui::BeginMenu("Windows")) {
            // Lists the names known so far: those loaded from the file and those already passed to
            // BeginDebugWindow. A flipped entry takes effect when that window is next begun.
            for (auto& [name, open] : m_registry)
                if (ImGui::MenuItem(name.c_str(), nullptr, open)) open = !open;
            ImGui::EndMenu();
        }
        ImGui::EndMenuBar();
    }
    Vesk::ServerLink* link = m_game ? m_game->GetLink() : nullptr;
    const Vesk::String server = link ? link->GetServerName() : Vesk::String("n/a");
    ImGui::Text("Server: %s %s", server.CStr(), link ? ServerStateWord(link->GetState()) : "n/a");

    if (Vesk::OnlineAccount* account = m_game ? m_game->GetActiveOnlineAccount() : nullptr) {
        ImGui::TextUnformatted("Switch to: ");
        for (const char* name : kServers) {
            ImGui::SameLine();
            if (ImGui::Button(name)) {
                // Login is handed this same account, so the chosen server has to be stored in it
                // first.
                account->server = name;
                if (link) link->Login(account);
            }
        }
    }
    ImGui::Separator();
    if (ImGui::Button("ImGui Demo")) m_demoShown = !m_demoShown;
}

void DebugConsole::DrawComponentsWindow()
{
    ImGui::TextUnformatted("Components");
    if (!m_game) return;
    for (uint32_t i = 0; i < m_game->GetSceneCount(); ++i) {
        Vesk::BaseScene* scene = m_game->GetScene(i);
        // The static_cast is valid only after IsKindOf has confirmed the type. Another kind of
        // scene is treated as having no root and is listed with a count of 0.
        Area* root = scene && scene->IsKindOf(kSceneTypeName) ? static_cast<Scene*>(scene)->GetRoot() : nullptr;
        ImGui::Text("Scene%u (%d)", i, int(CountComponents(root)));
        if (!root) continue;
        // The scene's index keeps the ids of one tree apart from those of the next.
        ImGui::PushID(int(i));
        DrawTree(root);
        ImGui::PopID();
    }
}

void DebugConsole::DrawTree(Component* component)
{
    // Every node uses the same labels "node" and "props", so the pointer is what makes their ids
    // distinct.
    ImGui::PushID(component);
    const bool leaf = component->GetChildCount() == 0;
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow;
    // With this flag a leaf pushes nothing on ImGui's tree stack, which is why TreePop below is
    // called only for nodes with children.
    if (leaf) flags |= ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
    if (component == m_selection.Get()) flags |= ImGuiTreeNodeFlags_Selected;
    const Vesk::String name = component->GetName();
    bool expanded = false;
    if (leaf)
        expanded = ImGui::TreeNodeEx("node", flags, "%s %s", component->GetTypeName(), name.CStr());
    else
        expanded = ImGui::TreeNodeEx("node", flags, "%s %s (%d)", component->GetTypeName(), name.CStr(),
                                     int(CountComponents(component)));
    // IsItemClicked asks about the item submitted last, so both tests have to follow the tree node
    // directly.
    if (ImGui::IsItemClicked()) m_selection = component;
    if (ImGui::IsItemClicked(ImGuiMouseButton_Right)) ImGui::OpenPopup("props");
    if (ImGui::BeginPopup("props")) {
        DrawProperties(component);
        ImGui::EndPopup();
    }
    if (!leaf && expanded) {
        // A copy: an edit may change the children.
        const std::vector<Vesk::RefPtr<Component>> children = component->GetChildren();
        // The references in the copy also keep each child alive while its subtree is drawn.
        for (const Vesk::RefPtr<Component>& child : children) DrawTree(child);
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void DebugConsole::DrawProperties(Component* component)
{
    float value = 0;
    const Color4 color = component->GetColor();
    struct Row {
        const char* caption;
        const char* label;
        float current;
        ComponentField field;
    };
    // The current values are all read before the first edit is applied. A row without a caption
    // continues the line of the row above it.
    const Row rows[] = {
        {"Size:", "##Width", component->GetWidth(), ComponentField::Width},
        {nullptr, "##Height", component->GetHeight(), ComponentField::Height},
        {"Position:", "##X", component->GetX(), ComponentField::X},
        {nullptr, "##Y", component->GetY(), ComponentField::Y},
        {"Scale:", "##scaleX", component->GetScaleX(), ComponentField::ScaleX},
        {nullptr, "##scaleY", component->GetScaleY(), ComponentField::ScaleY},
        {"Rotation:", "##rotation", component->GetRotation(), ComponentField::Rotation},
        {"Color:", "##R", float(color.r), ComponentField::Red},
        {nullptr, "##G", float(color.g), ComponentField::Green},
        {nullptr, "##B", float(color.b), ComponentField::Blue},
        {nullptr, "##A", float(color.a), ComponentField::Alpha},
    };
    for (const Row& row : rows) {
        if (row.caption) ImGui::TextUnformatted(row.caption);
        else ImGui::SameLine();
        // ApplyComponentEdit reads the colour afresh and changes one byte of it, so the copy taken
        // above is never written back.
        if (EditFloat(row.label, row.current, value)) ApplyComponentEdit(*component, row.field, value);
    }
    ImGui::Text("Visible: %s", component->IsVisible() ? "true" : "false");
    ImGui::Text("Draw Layer: %s", std::to_string(component->GetOwnDrawLayer()).c_str());
    ImGui::Text("Anim Layer: %s", std::to_string(component->GetOwnAnimLayer()).c_str());
    if (ImGui::Button("Close")) ImGui::CloseCurrentPopup();
}

void DebugConsole::DrawResourcesWindow()
{
    Vesk::ResourceManager* resources = Vesk::GetResourceManager();
    if (!resources) return;
    // The numbers run on across the groups and restart at 1 on each draw, so they are places in
    // the list and do not identify a resource.
    int number = 1;
    for (const auto& [group, entries] : resources->GetGroups())
        for (const auto& [key, resource] : entries) ImGui::Text("%d. %u", number++, key);
}

void DebugConsole::DrawConsoleWindow() { m_console->Draw(); }

}  // namespace Duv
