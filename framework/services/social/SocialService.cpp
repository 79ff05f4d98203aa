#include "framework/services/social/SocialService.h"

namespace Duv {

SocialService::~SocialService() = default;

void SocialService::RegisterNetMessages(Vesk::ServerLink* link)
{
    // An earlier link that still holds the listener lets it go.
    if (registry && registry != link) registry->UnregisterListener(this);
    m_link = link;
    if (!link) return;
    for (const auto& [name, priority] : ListenedMessages()) link->RegisterListener(name, this, priority);
}

bool SocialService::Send(const Vesk::NetMessageObject& message)
{
    if (!m_link) return false;
    Vesk::RefPtr<Vesk::NetMessageConfig> wrapper(new Vesk::NetMessageConfig(-1, 0));
    wrapper->GetBody()->SetString("messageID", message.GetTypeName());
    wrapper->GetBody()->Set("data", message.WriteToConfig().Get());
    return m_link->SendQuery(wrapper.Get(), nullptr, nullptr, 0);
}

}  // namespace Duv
