#pragma once
// The lobby model's host over the network client's link: lobby requests
// leave as configuration messages named by their type, server queries under
// their query name, and session loads through the link.
#include <functional>

#include "engine/net/NetMessage.h"
#include "framework/lobby/LobbyData.h"

namespace Duv {

class LinkLobbyHost : public LobbyHost {
public:
    explicit LinkLobbyHost(Vesk::ServerLink* link) : m_link(link) {}
    bool SendLobbyMessage(Vesk::NetMessage* message) override;
    bool SendLobbyQuery(Vesk::NetMessageConfig* message, const char* query) override;
    // The active account when one was given, else the link's own.
    Vesk::OnlineAccount* GetActiveAccount() override;
    bool IsDebugMode() override { return debugMode; }
    bool LoadSession(int32_t sessionId) override;
    void OnUserJoinedCurrentSession(int32_t sessionId, LobbyOnlineAccount* user) override;
    void OnUserStatusEvent(LobbyUserEvent* event) override;
    void RequestChatGroupsInfo() override;
    Vesk::DataProvider* GetChatData() override { return chatData ? chatData() : nullptr; }

    void SetLink(Vesk::ServerLink* link) { m_link = link; }
    std::function<Vesk::OnlineAccount*()> activeAccount;
    std::function<void(int32_t, LobbyOnlineAccount*)> userJoined;
    std::function<void(LobbyUserEvent*)> userStatus;
    std::function<Vesk::DataProvider*()> chatData;
    bool debugMode = false;

private:
    Vesk::ServerLink* m_link;
};

}  // namespace Duv
