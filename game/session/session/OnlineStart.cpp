/*
 * Turns a server's description of a game into a session record and starts a session from it. The
 * record is built first and given to the session, then the caller's attach step runs, and the
 * start follows with the same record. The last age is set once the session has started.
 */
#include "game/session/session/OnlineStart.h"

#include "engine/net/NetPlayerList.h"
#include "framework/session/EventSession.h"
#include "game/rules/cards/RulesVersion.h"
#include "game/session/session/GameSession.h"

namespace Zov {

SessionConfigRef MakeOnlineSessionConfig(const Duv::SessionDescriptor& descriptor)
{
    SessionConfigRef config(new SessionConfig());
    config->seed = descriptor.seed;
    config->version = descriptor.version;
    // Every client of a live game runs the same rules code.
    config->rulesRevision = kNewestRulesRevision;
    config->name = descriptor.sessionName;
    config->eventsSeen = descriptor.userEventsSeen;
    config->isOnline = true;
    config->gameType = kGameTypeMultiPlayer;
    config->sessionId = descriptor.sessionId;
    Vesk::RefPtr<Vesk::NetPlayerList> users = Vesk::ReadNetPlayerList(descriptor.users.Get());
    config->netPlayers.current = users->current;
    config->netPlayers.replaced = users->replaced;
    const Vesk::Config* settings = descriptor.settings.Get();
    // A rule setting counts as on just for the exact text "digital"; missing settings, a missing
    // key or another value give false.
    const auto digital = [settings](const char* key) {
        return settings && settings->GetString(key, "") == Vesk::String("digital");
    };
    config->eventsResolvedBeforePlayerTurn = digital("rules_events");
    config->colonisationSingleRounded = digital("rules_colonization");
    return config;
}

void StartOnlineSession(GameSession& session, const Duv::SessionDescriptor& descriptor,
                        const std::function<void(GameSession&)>& attach)
{
    SessionConfigRef config = MakeOnlineSessionConfig(descriptor);
    session.SetGameKind(GameSession::kMultiplayer);
    session.SetConfig(config.Get());
    // An empty function is skipped, so callers with nothing to attach may leave the argument out.
    if (attach) attach(session);
    session.StartFromConfig(config.Get());
    session.SetLastAge(3);
}

}  // namespace Zov
