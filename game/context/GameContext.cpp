/*
 * Tracks the one installed context through a plain pointer it does not own; SetCurrent hands back
 * the old one so that ScopedGameContext can nest.
 */
#include "game/context/GameContext.h"

namespace Zov {

namespace {
GameContext* s_current = nullptr;
}

GameContext::GameContext() : m_random(), m_opponentRandom() {}

GameContext::GameContext(uint32_t seed) : m_random(seed), m_opponentRandom(seed) {}

GameContext::~GameContext()
{
    // Destroying a context that is not installed leaves the slot alone.
    if (s_current == this) s_current = nullptr;
}

GameContext* GameContext::GetCurrent()
{
    return s_current;
}

GameContext* GameContext::SetCurrent(GameContext* context)
{
    GameContext* previous = s_current;
    s_current = context;
    return previous;
}

}  // namespace Zov
