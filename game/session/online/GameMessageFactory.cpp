/*
 * Adds one message class under two names to the framework's catalogue, so either spelling creates
 * the same type.
 */
#include "game/session/online/GameMessageFactory.h"

#include "game/session/online/FinalizeMessage.h"

namespace Zov {

MessageFactory::MessageFactory()
{
    Register(kZovFinalizeGameSessionMessageTypeName, &Make<ZovFinalizeGameSessionMessage>);
    Register(kZovFinalizeGameSessionMessageOtherName, &Make<ZovFinalizeGameSessionMessage>);
}

}  // namespace Zov
