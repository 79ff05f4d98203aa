#pragma once
// The game's level of the event factory: the engine's and the framework's
// ids first, then every game event id. Reading a saved game or a server list
// turns each stored type id back into an empty event of its class here.
#include "framework/session/EventFactory.h"

namespace Zov {

class EventFactory : public Duv::EventFactory {
public:
    void RegisterCreators() override;
};

}  // namespace Zov
