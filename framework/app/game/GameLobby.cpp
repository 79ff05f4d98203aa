// The game object's lobby: the model of the lobby server over the game's
// link, registered as the "LobbyData" provider, and the view of it that an
// online game's session reads.
#include "engine/app/app/NetworkServices.h"
#include "framework/app/game/Game.h"
#include "framework/lobby/LobbyMessageFactory.h"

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
    m_lobbyHost = std::make_unique<GameLobbyHost>(*this, link);
    m_lobbyData = new LobbyData(m_lobbyHost.get(), true, true);
    m_lobbyData->SetUsersDirectory(m_users.Get());
    m_lobbyLink = std::make_unique<LobbySessionLink>(m_lobbyData.Get());
    AddDataProvider(m_lobbyData.Get());
    // The game hears of live sessions starting and users joining them.
    m_lobbyData->AddListener(this);
}

SessionLobby* Game::GetLobby() { return m_lobbyLink.get(); }

}  // namespace Duv
