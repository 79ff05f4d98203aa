/*
 * Holds the one installed services object and supplies the default clock and the offline event
 * delivery.
 */
#include "framework/session/SessionServices.h"

#include "engine/session/EventManager.h"
#include "engine/session/GameSession.h"
#include "framework/session/EventSession.h"
#include "platform/s3eTimer.h"

namespace Duv {

namespace {
SessionServices* g_sessionServices = nullptr;
}

int64_t SessionServices::NowUtcMs()
{
    return s3eTimerGetUTC();
}

void NullSessionServices::DispatchEvent(Vesk::RefPtr<Vesk::BaseEvent> event)
{
    // The type check must precede the static_cast below, which checks nothing itself.
    if (!m_session || !event || !m_session->IsKindOf(kEventSessionTypeName)) return;
    if (Vesk::BaseEventManager* manager = static_cast<EventSession*>(m_session)->GetEventManager())
        manager->ReceiveEvent(event);
}

SessionServices* GetSessionServices()
{
    return g_sessionServices;
}

void SetSessionServices(SessionServices* services)
{
    // Stores the bare pointer without owning it; the object must stay alive while installed.
    g_sessionServices = services;
}

}  // namespace Duv
