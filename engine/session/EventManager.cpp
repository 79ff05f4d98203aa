#include "engine/session/EventManager.h"

#include "engine/session/GameHost.h"

namespace Vesk {

BaseEventManager::~BaseEventManager() = default;

RefPtr<BaseEvent> BaseEventManager::PopFront()
{
    RefPtr<BaseEvent> event = std::move(m_queue.front());
    m_queue.pop_front();
    return event;
}

void SinglePlayerEventManager::PostEvent(RefPtr<BaseEvent> event)
{
    if (event) PushBack(std::move(event));
}

void MultiPlayerEventManager::PostEvent(RefPtr<BaseEvent> event)
{
    // The server echoes it back to everyone, this client included; the
    // outcome of the send is the network client's business.
    if (GameHost* host = GetGameHost()) host->SendGameEvent(event.Get());
}

void MultiPlayerEventManager::ReceiveEvent(RefPtr<BaseEvent> event)
{
    if (event) PushBack(std::move(event));
}

}  // namespace Vesk
