/*
 * Keeps a plain pointer to the installed host without owning it; a host being destroyed clears the
 * pointer only if it is still the installed one.
 */
#include "engine/session/GameHost.h"

#include "engine/session/Event.h"
#include "engine/session/EventRecord.h"

namespace Vesk {

namespace {
GameHost* g_host = nullptr;
}

GameHost::~GameHost()
{
    if (g_host == this) g_host = nullptr;
}

RefPtr<BaseEvent> GameHost::ReadEvent(SerializationContext& context)
{
    return ReadEventRecord(context, GetEventFactory());
}

GameHost* GetGameHost()
{
    if (g_host && g_host->IsShuttingDown()) return nullptr;
    return g_host;
}

void SetGameHost(GameHost* host)
{
    g_host = host;
}

}  // namespace Vesk
