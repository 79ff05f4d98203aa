#pragma once
// The game's catalogue of net message types: the framework's, and the
// game's end-of-game result message under both names peers use for it.
#include "framework/lobby/LobbyMessageFactory.h"

namespace Zov {

class MessageFactory : public Duv::MessageFactory {
public:
    MessageFactory();
};

}  // namespace Zov
