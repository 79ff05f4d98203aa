/*
 * Logs in again after the server link is lost, waiting longer after each attempt. Update first has
 * CheckState bring m_state in line with the link, and only kWaiting leads on to Attempt. Reaching
 * kConnected clears the count and tells the delegates once per connection.
 */
#include "framework/app/game/Reconnector.h"

#include <algorithm>

#include "engine/net/NetMessage.h"
#include "framework/app/game/Game.h"
#include "platform/s3eTimer.h"

namespace Duv {

Reconnector::Reconnector(Game* game, Clock clock) : m_game(game), m_clock(clock) { CheckState(); }

Reconnector::~Reconnector() = default;

int64_t Reconnector::Now() const { return m_clock ? m_clock() : s3eTimerGetUTC(); }

Vesk::ServerLink* Reconnector::Link() const { return m_game ? m_game->GetLink() : nullptr; }

void Reconnector::CheckState()
{
    Vesk::ServerLink* link = Link();
    const int32_t clientState = link ? link->GetState() : Vesk::kNetOffline;
    if (link && link->IsConnected()) {
        if (m_state == kConnected) return;
        m_attempts = 0;
        m_state = kConnected;
        // A delegate may change the list while it is told.
        const std::vector<Entry> called = delegates;
        for (const Entry& entry : called)
            if (entry.function) entry.function(entry.object);
        return;
    }
    if (clientState == Vesk::kNetLoggingIn || clientState == Vesk::kNetCreatingAccount ||
        clientState == Vesk::kNetConnecting) {
        m_state = kConnecting;
        // A login started elsewhere counts as the first attempt, so the next wait runs from it.
        if (m_attempts == 0) {
            m_attempts = 1;
            m_lastAttempt = Now();
        }
        return;
    }
    if (clientState == Vesk::kNetOffline) m_state = kWaiting;
}

void Reconnector::Update()
{
    CheckState();
    if (m_state != kWaiting || m_held || m_attempts >= kMaxAttempts) return;
    // After three attempts the wait is 3 * kStepMs from the last one.
    if (Now() >= m_lastAttempt + int64_t(m_attempts) * kStepMs) Attempt();
}

void Reconnector::AttemptNow()
{
    // Passes over the wait, m_held and kMaxAttempts, which bind only Update.
    if (m_state == kWaiting) Attempt();
}

void Reconnector::Attempt()
{
    // Counted before the profile checks, so an attempt that stops there still lengthens the next
    // wait.
    ++m_attempts;
    m_lastAttempt = Now();
    ShellServices* services = m_game ? m_game->GetShellServices() : nullptr;
    if (!services || !services->HasActiveProfile() || !services->IsActiveProfileLinked() ||
        services->IsActiveProfileOffline() || !services->GetActiveOnlineAccount())
        return;
    m_game->Login(nullptr);
    m_state = kConnecting;
}

}  // namespace Duv
