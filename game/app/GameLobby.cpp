/*
 * Gives the lobby screens their services over the current server link, shows the chat notice to
 * players using the "ZH" language, and finds the signed-in account. The services are rebuilt when
 * the link changes, while the notice is limited to one showing by a saved option. A pending
 * session is installed once its configuration has been applied.
 */
#include <algorithm>

#include "engine/app/options/Options.h"
#include "engine/net/OnlineAccount.h"
#include "framework/app/scenes/Scene.h"
#include "game/app/Game.h"
#include "game/screens/menu/MenuDialogs.h"

namespace Zov {

Duv::LinkScreenServices* Game::GetLobbyScreenServices()
{
    Vesk::ServerLink* link = GetLink();
    if (m_lobbyServices && m_lobbyServicesLink == link) return m_lobbyServices.get();
    // The old services are kept rather than destroyed, since screens may still hold the pointer
    // returned earlier.
    if (m_lobbyServices) m_retiredLobbyServices.push_back(std::move(m_lobbyServices));
    m_lobbyServices = std::make_unique<Duv::LinkScreenServices>(link, GetLobbyData());
    m_lobbyServicesLink = link;
    return m_lobbyServices.get();
}

void Game::ShowChatNotice(Duv::Scene* scene)
{
    Vesk::Options* options = GetOptions();
    if (!scene || !options || !(GetLanguage() == Vesk::String("ZH"))) return;
    if (options->GetBool("chinese_warning_displayed", false) || !scene->GetRoot()) return;
    Vesk::RefPtr<ChineseChatNotif> notice(new ChineseChatNotif());
    notice->SetDimBackground(0, 0, 0, 120, true);
    notice->SetSize(900, 600);
    // As large as the menu's account windows: at the UI scale alone its text was 10 px and its
    // button's caption 9 px on a 1024 x 768 window.
    const Duv::Area& root = *scene->GetRoot();
    // The smallest value wins: never above full size, and within 95% of the root. A root 600 wide
    // allows at most 0.95 * 600 / 900, about 0.63.
    const float scale = std::min({1.0f, 2 * GetUIScale(), 0.95f * root.GetWidth() / 900, 0.95f * root.GetHeight() / 600});
    notice->GetContentArea()->SetScale(scale, scale);
    notice->SetRemoveOnClose(true);
    scene->GetRoot()->AddChild(notice);
    options->SetBool("chinese_warning_displayed", true);
    options->Save();
}

Vesk::OnlineAccount* Game::GetSignedInAccount() const
{
    // The profile's account comes first, connected or not; the link's account counts only while
    // the link is connected.
    if (Vesk::OnlineAccount* account = GetActiveOnlineAccount()) return account;
    Vesk::ServerLink* link = GetLink();
    return link && link->IsConnected() ? link->GetCurrentAccount() : nullptr;
}

void Game::OnSessionConfigApplied()
{
    if (GetPendingSession()) InstallPendingSession();
}

}  // namespace Zov
