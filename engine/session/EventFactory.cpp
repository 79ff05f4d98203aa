/*
 * Maps type ids to creator functions, so that a reader can make an event of the right class before
 * reading its fields. RegisterCreators has to run before CreateEvent, because the map starts out
 * empty.
 */
#include "engine/session/EventFactory.h"

namespace Vesk {

BaseEventFactory::~BaseEventFactory() = default;

void BaseEventFactory::RegisterCreators()
{
    RegisterCreator(kEventTypeTest, &Create<EventTest>);
    // The old test id reads into the same class.
    RegisterCreator(kEventTypeTestOld, &Create<EventTest>);
    RegisterCreator(kEventTypeUserInSessionDidSomething, &Create<EventUserInSessionDidSomething>);
    RegisterCreator(kEventTypePlayerQuit, &Create<EventPlayerQuit>);
    RegisterCreator(kEventTypePlayerDisconected, &Create<EventPlayerDisconected>);
    RegisterCreator(kEventTypePlayerTimedOut, &Create<EventPlayerTimedOut>);
    RegisterCreator(kEventTypePlayerReplacedByAI, &Create<EventPlayerReplacedByAI>);
    RegisterCreator(kEventTypePlayerVote, &Create<EventPlayerVote>);
    RegisterCreator(kEventTypeChatMessage, &Create<EventChatMessage>);
    RegisterCreator(kEventTypePlayerLeftSession, &Create<EventPlayerLeftSession>);
    RegisterCreator(kEventTypePlayerReplaced, &Create<PlayerReplacedEvent>);
}

BaseEvent* BaseEventFactory::CreateEvent(int32_t typeId)
{
    auto it = m_creators.find(typeId);
    if (it == m_creators.end() || !it->second) return nullptr;
    // The constructor sets the class's own id until Serialize reads the stored one: an event made
    // for 100001 starts as 100002.
    return it->second();
}

void BaseEventFactory::RegisterCreator(int32_t typeId, EventCreator creator)
{
    // emplace leaves an existing entry alone, so a second creator for 100009 is ignored.
    m_creators.emplace(typeId, creator);
}

}  // namespace Vesk
