/*
 * Keeps one borrowed services pointer for the whole program and falls back to a static null
 * object.
 */
#include "game/session/session/GameServices.h"

namespace Zov {

namespace {

GameServices* g_services = nullptr;

}  // namespace

NetMessageListener::~NetMessageListener() = default;

GameServices::~GameServices()
{
    // A destroyed object must not stay installed; a successor is left alone.
    if (g_services == this) g_services = nullptr;
}

GameServices& GetGameServices()
{
    static NullGameServices none;
    return g_services ? *g_services : none;
}

GameServices* SetGameServices(GameServices* services)
{
    GameServices* previous = g_services;
    g_services = services;
    return previous;
}

}  // namespace Zov
