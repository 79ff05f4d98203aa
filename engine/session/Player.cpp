/*
 * Stores and restores a player's id, control flag and name through one routine for both
 * directions, and answers IsLocal through the weak link to the session.
 */
#include "engine/session/Player.h"

#include "engine/session/GameSession.h"
#include "engine/core/Serialization.h"

namespace Vesk {

Player::Player(GameSession* session) : m_name("")
{
    m_session.Assign(session);
}

Player::~Player()
{
    m_session.Reset();
}

int Player::Serialize(SerializationContext& context)
{
    int error = Vesk::Serialize(context, m_playerId);
    if (error == 0) {
        // The byte travels as a bool and comes back as 0 or 1 on reading only, so writing leaves
        // the field alone.
        bool local = m_localControl != 0;
        error = Vesk::Serialize(context, local);
        if (error == 0 && !context.writing) m_localControl = local ? 1 : 0;
    }
    if (error == 0) error = SerializeString(context, m_name);
    return error;
}

bool Player::IsLocal() const
{
    GameSession* session = m_session.Get();
    if (!session) return false;
    return session->GetLocalPlayer().Get() == this;
}

}  // namespace Vesk
