#include "engine/net/NetMessage.h"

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
}

ServerLink::~ServerLink() = default;

NetMessageListener::~NetMessageListener()
{
    if (registry) registry->UnregisterListener(this);
}

}  // namespace Vesk
