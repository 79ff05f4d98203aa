#pragma once
// The lobby model's record of a user, as the widgets that show users read
// it. The lobby client fills it from the server's user lists.
#include <cstdint>

#include "engine/core/String.h"

namespace Duv {

enum LobbyPresence : int32_t {
    kPresenceOnline = 0,
    kPresenceAway = 1,  // also what the local user reads as while it waits
    kPresenceBusy = 2,
};

struct LobbyUser {
    Vesk::String login;
    Vesk::String avatarPicture;
    int32_t presence = 3;
    int32_t userId = 0;
};

}  // namespace Duv
