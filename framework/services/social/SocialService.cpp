/*
 * Attaches the service to one server link at a time and sends its requests over it, each wrapped
 * in a mapping of type name and data.
 */
#include "framework/services/social/SocialService.h"

namespace Duv {

SocialService::~SocialService() = default;

void SocialService::RegisterNetMessages(Vesk::ServerLink* link)
{
    // Earlier links that still hold the listener let it go.
    const std::vector<Vesk::ServerLink*> earlier = GetRegistries();
    for (Vesk::ServerLink* old : earlier)
        if (old != link) old->UnregisterListener(this);
    m_link = link;
    // A null link only detaches: Send then returns false until another link is given.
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
