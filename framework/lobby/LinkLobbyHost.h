#pragma once
// The lobby model's host over the network client's link: lobby requests
// leave as configuration messages named by their type, server queries under
// their query name, and session loads through the link. What only the game
// above can answer (its active account, its debug mode, its running online
// session, its chat data) is the derived host's: GameLobbyHost in the
// program.
#include "engine/net/NetMessage.h"
#include "framework/lobby/LobbyData.h"

namespace Duv {

class Game;

class LinkLobbyHost : public LobbyHost {
public:
    explicit LinkLobbyHost(Vesk::ServerLink* link) : m_link(link) {}
    bool SendLobbyMessage(Vesk::NetMessage* message) override;
    bool SendLobbyQuery(Vesk::NetMessageConfig* message, const char* query) override;
    bool LoadSession(int32_t sessionId) override;
    // Asks the host's chat data, when there is one.
    void RequestChatGroupsInfo() override;

    void SetLink(Vesk::ServerLink* link) { m_link = link; }
    Vesk::ServerLink* GetLink() const { return m_link; }

private:
    Vesk::ServerLink* m_link;
};

// The game object's host: its link, and its own answers.
class GameLobbyHost final : public LinkLobbyHost {
public:
    GameLobbyHost(Game& game, Vesk::ServerLink* link) : LinkLobbyHost(link), m_game(game) {}
    // The active profile's account, else the link's (the lists are sorted for it).
    Vesk::OnlineAccount* GetActiveAccount() override;
    bool IsDebugMode() override;
    // The running online game's session seats the joining user.
    void OnUserJoinedCurrentSession(int32_t sessionId, LobbyOnlineAccount* user) override;
    // The running online game's session hears of its users' presence.
    void OnUserStatusEvent(LobbyUserEvent* event) override;
    Vesk::DataProvider* GetChatData() override;

private:
    Game& m_game;
};

}  // namespace Duv
