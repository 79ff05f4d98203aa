/*
 * Looks up a seat's colour by its index and creates its timer on demand, so that GetTimer has one
 * to refer to.
 */
#include "framework/session/SessionPlayers.h"

#include "engine/core/NameTables.h"

namespace Duv {

uint32_t Player::GetColor() const { return Vesk::GetColorValue(colourIndex); }

Vesk::String Player::GetColorName() const { return Vesk::GetColorName(colourIndex); }

void Player::EnsureTimer()
{
    if (!m_timer) m_timer = MakeSeatTimer();
}

SeatTimer& Player::GetTimer()
{
    EnsureTimer();
    return *m_timer;
}

}  // namespace Duv
