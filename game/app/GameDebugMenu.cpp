// The game's own developer window, drawn only while the framework's debug
// console exists, that is in a run started with debugging enabled.
#include <imgui.h>

#include "engine/core/File.h"
#include "framework/app/debug/DebugConsole.h"
#include "framework/services/profiles/Profiles.h"
#include "game/app/Game.h"
#include "game/context/DebugTools.h"
#include "game/screens/components/CreateComponentsScene.h"

namespace Zov {

void Game::RenderDebugUI()
{
    Duv::Game::RenderDebugUI();
    Duv::DebugConsole* console = GetDebugConsole();
    if (!console) return;
    if (console->BeginDebugWindow("ZOV", false)) {
        if (ImGui::Button("Continue")) LoadNewestSave();
        ImGui::Text("Scale:");
        ImGui::SameLine();
        if (ImGui::Button("-0.1")) ChangeDisplayScale(-0.1f);
        ImGui::SameLine();
        if (ImGui::Button("+0.1")) ChangeDisplayScale(0.1f);
        Vesk::BaseScene* current = GetRootScene();
        if (current && current->IsKindOf("MenuScene1") && ImGui::Button("Update News test"))
            Vesk::File::Delete("seenNews.yaml");
        if constexpr (kDebugTools)
            if (ImGui::Button("Component loader")) SetRootScene(new CreateComponentsScene());
    }
    console->EndDebugWindow();
}

void Game::LoadNewestSave()
{
    // With no ".events" file the name is empty and the load reports its failure.
    LoadSavedSession(StripExtension(FindNewestEventsFile(GetSaveFolder())));
}

void Game::ChangeDisplayScale(float delta)
{
    SetDisplayScale(Duv::Game::GetUIScale() * 2.0f + delta);
    RescaleScenes();
}

}  // namespace Zov
