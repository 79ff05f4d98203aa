#include "framework/session/SessionPlayers.h"

namespace Duv {

CountDownTimer& Player::GetTimer()
{
    if (!m_timer) m_timer = new CountDownTimer;
    return *m_timer;
}

}  // namespace Duv
