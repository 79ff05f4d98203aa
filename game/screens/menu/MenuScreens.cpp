// The screens and windows the main menu opens beside the games: the
// closing of the statistics, the rulebook, the privacy policy and the bug report, and the menu's warnings
// in its popup. A screen another part of the program provides is made
// through the game object's registry; without it nothing opens.
#include <algorithm>
#include <memory>
#include <string>

#include "framework/app/report/BugReportWindow.h"
#include "framework/app/scenes/LoadScene.h"
#include "framework/app/scenes/UIWindowScene.h"
#include "framework/ui/widgets/UITextArea.h"
#include "game/screens/statistics/StatisticsScene.h"
#include "framework/ui/widgets/UITextButton.h"
#include "game/screens/menu/MenuScene.h"
#include "framework/app/game/Game.h"
#include "game/screens/GameComponentsLoader.h"
#include "game/screens/ScreenHost.h"
#include "game/table/scene/SimplePopupMessage.h"
#include "game/table/widgets/Label.h"
#include "game/table/widgets/Web.h"

namespace Zov {

namespace {

// The popup's texts by warning kind.
constexpr const char* kWarnings[] = {"warn_message_internet", "warn_message_soon", "warn_message_not_in_version",
                                     "warn_message_no_acc", "err_connection_old_version"};

}  // namespace

void MenuScene1::CloseStatisticsScene()
{
    Duv::Game* game = Duv::Game::Get();
    if (!m_statisticsScene) return;
    if (game) game->RemoveScene(m_statisticsScene.Get());
    m_statisticsScene.Reset();
    // The menu paused itself under the screen.
    Resume();
}

void MenuScene1::OpenRules()
{
    Duv::Game* game = Duv::Game::Get();
    ScreenHost* host = ScreenHost::Get();
    if (!game || !host) return;
    const Vesk::String rulebook = host->GetRulebookPath();
    if (rulebook.IsEmpty()) return;
    host->ReportUsage("RB");
    // A new page each time, in place of the one held before.
    if (m_webPage) game->RemoveScene(m_webPage.Get());
    Vesk::RefPtr<Web> page(new Web(this));
    m_webPage = page.Get();
    game->PushScene(page.Get());
    page->Open(rulebook.CStr());
}

void MenuScene1::OpenPrivacyPolicy()
{
    ScreenHost* host = ScreenHost::Get();
    // Without an address the entry stays and says why nothing opens.
    OpenPageOrSayWhy(host ? host->GetPrivacyPolicyUrl() : Vesk::String());
}

void MenuScene1::OpenBugReportWindow()
{
    Duv::Game* game = Duv::Game::Get();
    if (!game) return;
    // Its loader goes with it (a loader kept for good outlived the renderer of the window it made).
    Vesk::RefPtr<Duv::BugReportWindow> window(new Duv::BugReportWindow(
        std::make_unique<ComponentsLoader>(), game->GetStringTable(Vesk::String("common")), Vesk::String("")));
    // The window may outlive the menu: its end is told to the game object.
    window->SetClosingCallback(
        [](void*, bool sent, bool localFilesIncluded) {
            if (ScreenHost* host = ScreenHost::Get()) {
                if (sent) host->ReportUsage("BRXS", {{Vesk::String("SA"), Vesk::String(localFilesIncluded ? "Y" : "N")}});
                else host->ReportUsage("BRXC");
            }
        },
        nullptr);
    window->SetDimBackground(255, 255, 255, 0, true);
    window->SetRemoveOnClose(true);
    window->SetDrawLayer(7);
    window->SetAnimLayer(7);
    window->SetSize(1600, 1100);
    window->Center();
    window->Show(true);
    game->PushScene(new Duv::UIWindowScene(window));
    if (ScreenHost* host = ScreenHost::Get()) host->ReportUsage("BR");
}

void MenuScene1::OpenLoadScene()
{
    Duv::Game* game = Duv::Game::Get();
    if (!game) return;
    Vesk::RefPtr<Duv::LoadScene> scene(
        new Duv::LoadScene("common/frames/fancy_window.png", "common/add.png", "common/close_default.png", "#roboto"));
    m_loadScene = scene.Get();
    game->PushScene(scene.Get());
    scene->Show();
}

void MenuScene1::ShowWarning(int kind)
{
    if (!m_messagePopup) return;
    if (kind >= 0 && kind < int(std::size(kWarnings))) m_messagePopup->SetText(CommonText(kWarnings[kind]).CStr());
    m_messagePopup->Show();
}

void MenuScene1::PlaceBadge(Vesk::RefPtr<Duv::UITextArea>& badge, const char* name, Duv::Component* parent,
                            float x, float y, int count)
{
    if (!badge) {
        badge = new Duv::UITextArea("", "Friendlist/redcircle.png", Duv::UITextArea::kFitShrinkText, "#merri");
        badge->SetName(name);
        badge->SetSize(60, 60);
        badge->SetByCenter(true);
        badge->SetRawText(true);
    }
    if (badge->GetParent() != parent) {
        if (badge->GetParent()) badge->RemoveFromParent();
        parent->AddChild(badge);
    }
    badge->SetPosition(x, y);
    badge->SetText(std::to_string(count).c_str());
    badge->SetVisible(count > 0);
}

void MenuScene1::SetSettingsBadge(int count)
{
    m_settingsBadgeCount = std::max(count, 0);
    if (Duv::Component* panel = Find("settingsPanel"))
        PlaceBadge(m_settingsBadge, "settingsBadge", panel, panel->GetWidth() / 3, panel->GetHeight(),
                   m_settingsBadgeCount);
}

bool MenuScene1::OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event)
{
    auto* component = dynamic_cast<Duv::Component*>(sender);
    if (m_messagePopup && m_messagePopup->OnGesture(component, event)) return true;
    if (OnQuestionTap(component, event)) return true;
    return Duv::Scene::OnEvent(sender, event);
}

}  // namespace Zov
