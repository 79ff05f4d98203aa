#include "framework/session/SessionPlayers.h"

#include "engine/core/NameTables.h"

namespace Duv {

void CountDownTimer::Update(float dtMs)
{
    if (!running || dtMs <= 0.0f) return;
    m_fractionMs += dtMs;
    while (m_fractionMs >= 1000.0f) {
        m_fractionMs -= 1000.0f;
        if (m_seconds > 0) --m_seconds;
        if (m_seconds <= 0 && !m_reserveMode && m_reserve > 0) ShowReserve(m_reserve);
        else if (m_reserveMode) m_reserve = m_seconds;
    }
}

uint32_t Player::GetColor() const { return Vesk::GetColorValue(colourIndex); }

Vesk::String Player::GetColorName() const { return Vesk::GetColorName(colourIndex); }

CountDownTimer& Player::GetTimer()
{
    if (!m_timer) m_timer = std::make_unique<CountDownTimer>();
    return *m_timer;
}

}  // namespace Duv
