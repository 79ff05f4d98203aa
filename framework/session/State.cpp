/*
 * Steps a scripted state and times its computer players. Update drives both: it counts the delay
 * down, lets RunAITimers ask the players that are due, and calls Step when neither holds it back.
 * OnEnter clears the delay and the counters but leaves the player list and the hold timer as they
 * are.
 */
#include "framework/session/State.h"

#include "framework/session/EventSession.h"

namespace Duv {

const char kStateTypeName[] = "State";

// Players start with a timer of 0 and so are due at once; under the default UpdateAIPlayer, which
// answers 0, they drop out after that one call.
State::State(EventSession* session) : m_session(session)
{
    if (!session) return;
    const int count = session->GetPlayerCount();
    for (int i = 0; i < count; ++i)
        if (Vesk::RefPtr<Vesk::Player> player = session->GetPlayer(i)) m_aiTimers.push_back({player.Get(), 0});
}

State::~State() = default;

void State::OnEnter()
{
    m_delay = 0.0f;
    m_step = 0;
    m_counter = 0;
}

void State::AddDelay(float ms)
{
    if (m_session && m_session->GetReplayMode() == EventSession::kFastReplay) return;
    m_delay += ms;
}

void State::SetDelay(float ms)
{
    if (m_session && m_session->GetReplayMode() == EventSession::kFastReplay) return;
    m_delay = ms;
}

void State::AddAIPlayer(Vesk::Player* player)
{
    if (!player) return;
    for (const AITimer& t : m_aiTimers)
        if (t.player.Get() == player) return;
    m_aiTimers.push_back({player, 0});
}

void State::RemoveAIPlayer(Vesk::Player* player)
{
    std::erase_if(m_aiTimers, [player](const AITimer& t) { return t.player.Get() == player; });
}

bool State::RunAITimers(float dt)
{
    EventSession* session = m_session;
    Vesk::BaseEventManager* manager = session ? session->GetEventManager() : nullptr;
    SessionServices* services = GetSessionServices();
    const bool sessionBusy = (session && session->IsReplaying()) || (manager && !manager->IsEmpty()) ||
                             (services && services->GetPendingOutgoingCount() != 0);
    // Returning false lets the state step while the players' timers stand still.
    if (sessionBusy && !UpdatesAIWhileReplaying()) return false;
    if (m_aiTimers.empty()) return false;

    const int elapsed = static_cast<int>(dt);
    // UpdateAIPlayer may add or remove entries; walk by index and write back
    // only to the entry that was asked.
    for (size_t i = 0; i < m_aiTimers.size(); ++i) {
        Vesk::Player* player = m_aiTimers[i].player.Get();
        if (!player) continue;
        // With 20 ms left and frames of 16 ms the timer goes 20, 4, -12, so the player is asked in
        // the second frame; the answer replaces the overshoot.
        if (m_aiTimers[i].ms > 0) m_aiTimers[i].ms -= elapsed;
        if (m_aiTimers[i].ms <= 0) {
            const int next = UpdateAIPlayer(player);
            if (i < m_aiTimers.size() && m_aiTimers[i].player.Get() == player) m_aiTimers[i].ms = next;
        }
    }
    std::erase_if(m_aiTimers, [](const AITimer& t) { return !t.player.Get() || t.ms <= 0; });
    // Busy even if the last entry just went: the state steps in a frame that
    // starts with no computer player left to act.
    return true;
}

void State::Update(float dt)
{
    if (m_session && m_session->IsPaused()) return;
    // The delay runs on while computer players act, so the two waits overlap instead of adding up.
    m_delay -= dt;
    const bool aiBusy = RunAITimers(dt);
    const bool fast = m_session && m_session->GetReplayMode() == EventSession::kFastReplay;
    if (!aiBusy && (fast || m_delay <= 0.0f)) {
        // Cleared before Step, so that AddDelay(500) inside it gives 500 and not 493 after an
        // overshoot of 7.
        m_delay = 0.0f;
        ++m_stepsTaken;
        Step(dt);
    }
    // A negative timer is off, which covers both kHoldOff and a hold that has run out.
    if (m_holdTimer >= 0.0f) {
        m_holdTimer -= dt;
        if (m_holdTimer <= 0.0f) m_holdingEvents = false;
    }
}

}  // namespace Duv
