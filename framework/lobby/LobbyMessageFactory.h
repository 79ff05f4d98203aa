#pragma once
// The framework's catalogue of net message types: every "DUV_" message
// name with the creator of its class. The game's factory derives from it;
// the network client adds the engine's "VESK_" names to the same registry.
#include "engine/net/NetMessages.h"

namespace Duv {

class MessageFactory : public Vesk::MessageFactory {
public:
    MessageFactory();
    // How many names the framework registers.
    static constexpr int kFrameworkNameCount = 61;
};

}  // namespace Duv
