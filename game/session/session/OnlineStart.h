#pragma once
// An online game set up from the server's description of it (the data of
// the session message): the set-up record made from the description, and
// the session started from that record. The game object and the self-play
// harness start online games this one way.
#include <functional>

#include "game/session/config/SessionConfig.h"

namespace Duv {
struct SessionDescriptor;
}

namespace Zov {

class GameSession;

// The seed, rules version, name, events seen, session id, users with their
// seats and the two rule settings of the description, as the record of an
// online game for several players.
SessionConfigRef MakeOnlineSessionConfig(const Duv::SessionDescriptor& descriptor);

// Starts the session from the record of the description. attach runs once
// the record is set and before any seat exists (a table's views join there).
void StartOnlineSession(GameSession& session, const Duv::SessionDescriptor& descriptor,
                        const std::function<void(GameSession&)>& attach = {});

}  // namespace Zov
