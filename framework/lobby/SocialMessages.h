#pragma once
// The framework's smaller message families: achievements and the puppet
// master, profile cloud, relations, rewards and session restrictions.
#include "engine/net/NetMessages.h"

namespace Duv {

void RegisterSocialMessages(Vesk::MessageFactory& factory);

}  // namespace Duv
