/*
 * Forwards generator requests to the game context and outgoing events to a replaceable callback.
 */
#include "game/session/session/SessionGameHost.h"

#include "game/context/GameContext.h"

namespace Zov {

SessionGameHost::SessionGameHost(GameContext& context) : m_context(context) { m_factory.RegisterCreators(); }

Vesk::Random& SessionGameHost::GetRandom(int which)
{
    // Any nonzero value, even -1, selects the opponents' generator.
    return which == 0 ? m_context.GetRandom() : m_context.GetOpponentRandom();
}

// A null event also gives false, without reaching the sender.
bool SessionGameHost::SendGameEvent(Vesk::BaseEvent* event) { return m_sender && event && m_sender(event); }

}  // namespace Zov
