// The game object's lobby: the model of the lobby server over the game's
// link, registered as the "LobbyData" provider, and the view of it that an
// online game's session reads.
#include "engine/app/app/NetworkServices.h"
#include "framework/app/game/Game.h"
#include "framework/lobby/LobbyMessageFactory.h"
#include "framework/services/chat/ChatData.h"
#include "framework/session/EventSession.h"

namespace Duv {

Vesk::RefPtr<MessageFactory> Game::CreateMessageFactory() { return new MessageFactory; }

void Game::StartLobby()
{
    Vesk::ServerLink* link = GetLink();
    if (m_lobbyData || !link) return;
    // Lobby updates reach the model as typed messages.
    if (auto* service = dynamic_cast<Vesk::NetClientService*>(GetNetwork())) {
        Vesk::RefPtr<MessageFactory> factory = CreateMessageFactory();
        service->SetMessageFactory(factory.Get());
    }
    m_lobbyHost = std::make_unique<LinkLobbyHost>(link);
    // The lists are sorted for the active profile's account, else the link's.
    m_lobbyHost->activeAccount = [this]() -> Vesk::OnlineAccount* {
        if (Vesk::OnlineAccount* account = GetActiveOnlineAccount()) return account;
        return GetLink() ? GetLink()->GetCurrentAccount() : nullptr;
    };
    m_lobbyHost->userJoined = [this](int32_t sessionId, LobbyOnlineAccount* user) {
        EventSession* session = CurrentEventSession();
        if (!session || session->GetSessionId() != sessionId || !user || !user->account) return;
        LobbyAccount account;
        account.userId = user->account->userId;
        account.onlineState = uint8_t(user->account->onlineStatus);
        account.currentSessionId = user->account->onlineSessionId;
        account.login = user->account->login;
        account.avatar = user->account->avatar;
        session->AssignAccountToFreePlayer(account);
    };
    m_lobbyHost->userStatus = [this](LobbyUserEvent* event) {
        EventSession* session = CurrentEventSession();
        if (!session || !session->IsOnline() || !m_lobbyLink) return;
        session->OnLobbyUserStatus(m_lobbyLink->Decode(event));
    };
    m_lobbyHost->chatData = [this]() -> Vesk::DataProvider* {
        return FindDataProvider(kChatCommunicationDataTypeName).Get();
    };
    m_lobbyHost->debugMode = IsDebug();
    m_lobbyData = new LobbyData(m_lobbyHost.get(), true, true);
    m_lobbyData->SetUsersDirectory(m_users.Get());
    m_lobbyLink = std::make_unique<LobbySessionLink>(m_lobbyData.Get());
    AddDataProvider(m_lobbyData.Get());
    // The game hears of live sessions starting and users joining them.
    m_lobbyData->AddListener(this);
}

SessionLobby* Game::GetLobby() { return m_lobbyLink.get(); }

}  // namespace Duv
