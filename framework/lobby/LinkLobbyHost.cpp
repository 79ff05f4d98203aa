#include "framework/lobby/LinkLobbyHost.h"

#include "engine/net/NetMessages.h"
#include "framework/services/chat/ChatData.h"

namespace Duv {

bool LinkLobbyHost::SendLobbyMessage(Vesk::NetMessage* message)
{
    if (!m_link || !message) return false;
    if (message->IsKindOf(Vesk::kNetMessageConfigTypeName))
        return m_link->SendQuery(static_cast<Vesk::NetMessageConfig*>(message), nullptr, nullptr, 0);
    if (!message->IsKindOf(Vesk::kNetMessageObjectTypeName)) return false;
    auto* typed = static_cast<Vesk::NetMessageObject*>(message);
    Vesk::RefPtr<Vesk::NetMessageConfig> wrapper(new Vesk::NetMessageConfig(-1, 0));
    wrapper->GetBody()->SetString("messageID", typed->GetTypeName());
    wrapper->GetBody()->Set("data", typed->WriteToConfig().Get());
    return m_link->SendQuery(wrapper.Get(), nullptr, nullptr, 0);
}

bool LinkLobbyHost::SendLobbyQuery(Vesk::NetMessageConfig* message, const char* query)
{
    return m_link && message && m_link->SendQuery(message, query, nullptr, 0);
}

Vesk::OnlineAccount* LinkLobbyHost::GetActiveAccount()
{
    if (activeAccount) return activeAccount();
    return m_link ? m_link->GetCurrentAccount() : nullptr;
}

bool LinkLobbyHost::LoadSession(int32_t sessionId)
{
    if (!m_link) return false;
    m_link->LoadSession(sessionId);
    return true;
}

void LinkLobbyHost::OnUserJoinedCurrentSession(int32_t sessionId, LobbyOnlineAccount* user)
{
    if (userJoined) userJoined(sessionId, user);
}

void LinkLobbyHost::OnUserStatusEvent(LobbyUserEvent* event)
{
    if (userStatus) userStatus(event);
}

void LinkLobbyHost::RequestChatGroupsInfo()
{
    Vesk::DataProvider* chat = GetChatData();
    if (chat && chat->IsKindOf(kChatCommunicationDataTypeName)) static_cast<ChatCommunicationData*>(chat)->RequestGroupsInfo();
}

}  // namespace Duv
