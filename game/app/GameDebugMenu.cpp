// The game's own developer window, drawn only while the framework's debug
// console exists, that is in a run started with debugging enabled.
#include <imgui.h>

#include "engine/core/File.h"
#include "framework/app/debug/DebugConsole.h"
#include "framework/services/achievements/Achievements.h"
#include "framework/services/profiles/Profiles.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/screens/menu/MenuScene.h"
#include "game/app/Game.h"
#include "game/context/DebugTools.h"
#include "game/screens/components/CreateComponentsScene.h"
#include "game/table/scene/BuildingImageArea.h"

namespace Zov {

void Game::RenderDebugUI()
{
    Duv::Game::RenderDebugUI();
    Duv::DebugConsole* console = GetDebugConsole();
    if (!console) return;
    if (console->BeginDebugWindow("ZOV", false)) {
        auto* menu = dynamic_cast<MenuScene1*>(GetRootScene());
        if (ImGui::Button("Load") && menu) menu->OpenLoadScene();
        if (ImGui::Button("Continue")) LoadNewestSave();
        ImGui::Text("Scale:");
        ImGui::SameLine();
        if (ImGui::Button("-0.1")) ChangeDisplayScale(-0.1f);
        ImGui::SameLine();
        if (ImGui::Button("+0.1")) ChangeDisplayScale(0.1f);
        if (ImGui::Button("Parse PSDs")) ParseBuildingImages();
        // Only with the configured report service to send to.
        if (ImGui::Button("Report Bug") && menu && GetReportSender()) menu->OpenBugReportWindow();
        if constexpr (kDebugTools)
            if (ImGui::Button("Component loader")) SetRootScene(new CreateComponentsScene());
        if (ImGui::Button("Debug achiev")) AdvanceDebugAchievements();
        if (menu && ImGui::Button("Update News test")) Vesk::File::Delete("seenNews.yaml");
    }
    console->EndDebugWindow();
}

void Game::LoadNewestSave()
{
    // With no ".events" file the name is empty and the load reports its failure.
    LoadSavedSession(StripExtension(FindNewestEventsFile(GetSaveFolder())));
}

int Game::ParseBuildingImages()
{
    // Every layered picture of age III read once fills the caches, so later
    // boards open without that work.
    int parsed = 0;
    for (const CardDefinitionPtr& card : m_cards.GetCivilCards()) {
        if (!card || card->GetAge() != 3 || !UsesLayeredBillboard(*card)) continue;
        Vesk::RefPtr<Duv::MultiArea> picture(new Duv::MultiArea(GetBillboardPath(*card).CStr()));
        ++parsed;
    }
    return parsed;
}

void Game::AdvanceDebugAchievements()
{
    Duv::Achievements* service = GetAchievements();
    if (!service) return;
    auto open = [service](const char* name) {
        Duv::AchievementRef achievement = service->GetAchievement(Vesk::String(name));
        return achievement && !achievement->IsComplete() ? achievement : Duv::AchievementRef();
    };
    if (Duv::AchievementRef modes = open("win_game_modes")) {
        modes->AdvanceOnce(Vesk::String(modes->GetParams().empty() ? "digital" : "tabletop"));
    } else if (Duv::AchievementRef pacts = open("n_pacts")) {
        pacts->AdvanceTimes(20);
    } else if (Duv::AchievementRef colonies = open("triplet_britain")) {
        colonies->ReportValue(int32_t(colonies->GetShownProgress()) + 1);
    } else if (Duv::AchievementRef wonders = open("feat_game_wonders")) {
        wonders->AdvanceTimes(7);
    }
}

void Game::ChangeDisplayScale(float delta)
{
    SetDisplayScale(Duv::Game::GetUIScale() * 2.0f + delta);
    RescaleScenes();
}

}  // namespace Zov
