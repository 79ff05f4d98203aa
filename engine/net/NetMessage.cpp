/*
 * Defines the type-name constants compared by address, and keeps each listener's list of links so
 * that a dying listener can withdraw from them.
 */
#include "engine/net/NetMessage.h"

#include <algorithm>

namespace Vesk {

const char kNetMessageTypeName[] = "VESK_NetMessage";
const char kNetMessageConfigTypeName[] = "VESK_NetMessageConfig";
const char kNetMessagesDataProviderTypeName[] = "NetMessagesDataProvider";
const char kLoginEventTypeName[] = "LoginEvent";
const char kLogoutEventTypeName[] = "LogoutEvent";

NetMessage::~NetMessage() = default;

NetMessageConfig::NetMessageConfig(int32_t session, uint8_t flag) : m_body(new ConfigMapping), m_flag(flag)
{
    sessionId = session;
    m_body->Set("message_number", new ConfigScalar(0));
}

ServerLink::~ServerLink() = default;

NetMessageListener::~NetMessageListener()
{
    // Each link takes itself off the list as it lets go.
    const std::vector<ServerLink*> links = m_registries;
    // Walks the copy, since a link that calls OnUnregistered erases from m_registries, which would
    // invalidate iterators into it.
    for (ServerLink* link : links) link->UnregisterListener(this);
    m_registries.clear();
}

void NetMessageListener::OnRegistered(ServerLink* link)
{
    // A link is listed once however many names it registers; registering again does not move it to
    // the newest place.
    if (link && std::find(m_registries.begin(), m_registries.end(), link) == m_registries.end())
        m_registries.push_back(link);
}

void NetMessageListener::OnUnregistered(ServerLink* link) { std::erase(m_registries, link); }

}  // namespace Vesk
