#include "framework/lobby/SocialMessages.h"

namespace Duv {

void RegisterSocialMessages(Vesk::MessageFactory&) {}

}  // namespace Duv
