#pragma once
// The online users of a session as the lobby reports them: each user with
// his seat, and the users whose seat passed to a replacement. The session's
// set-up record stores the list under "netPlayers".
#include <cstdint>
#include <set>

#include "engine/core/Config.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Vesk {

struct NetPlayerInfo {
    int32_t userId = 0;
    int32_t type = 0;
    String login;
    String avatar;
    int32_t colour = 3;
    RefPtr<Config> result;
    String email;
    bool isMale = true;
    bool isAI = false;
    bool leftGame = false;
    // The user whose seat this user took over; 0 for none.
    int32_t replacementFor = 0;
    int64_t timeoutIn = 0;
    // The seat (a mapping whose "id" orders the seats), or null.
    RefPtr<Config> slot;

    // replacementFor when above 0, else the user id.
    int32_t RepresentedUser() const { return replacementFor > 0 ? replacementFor : userId; }
};

// By represented user; of one user, the entry that is no replacement first.
// Two entries with the same represented user and replacementFor are one.
struct NetPlayerOrder {
    bool operator()(const NetPlayerInfo& a, const NetPlayerInfo& b) const;
};

class NetPlayerList : public RefCount {
public:
    using Entries = std::set<NetPlayerInfo, NetPlayerOrder>;

    // Users whose seat passed to a replacement.
    Entries replaced;
    // The users holding the seats now.
    Entries current;
};

// Reads a sequence of user mappings (other items are skipped) and hands each
// seat down its chain of replacements.
RefPtr<NetPlayerList> ReadNetPlayerList(const Config* sequence);
// The current users as a new sequence.
RefPtr<Config> WriteNetPlayerList(const NetPlayerList& list);

}  // namespace Vesk
