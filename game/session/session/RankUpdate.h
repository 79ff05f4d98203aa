#pragma once
// The user's rank update after a finished online game, as the server reports
// it: experience before and gained, the rank before and after, the limits of
// the ranks in between and the opponents the gain names.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Vesk {
class Config;
class Player;
}  // namespace Vesk

namespace Zov {

class Player;

class RankUpdate : public Vesk::RefCount {
public:
    struct OpponentResult {
        Vesk::RefPtr<Player> player;
        int32_t score = 0;
        bool tie = false;
        int32_t rank = 0;
    };

    // From the data tree of the server's message; opponents are looked up
    // among players (the seated players followed by the removed ones).
    RankUpdate(const Vesk::Config* message, const std::vector<Vesk::RefPtr<Vesk::Player>>& players);
    // The same with the running session's players.
    explicit RankUpdate(const Vesk::Config* message);

    int32_t xpBefore = 0;
    int32_t xpGained = 0;
    int32_t rankBefore = 0;
    int32_t rankAfter = 0;
    int32_t finishScore = 0;
    std::vector<OpponentResult> opponents;
    // Experience points by rank, for the ranks from rankBefore to rankAfter + 1.
    std::map<int32_t, int32_t> xpLimits;

private:
    void Build(const Vesk::Config* message, const std::vector<Vesk::RefPtr<Vesk::Player>>& players);
};

// The leaderboard of the experience total: "ZOVOnlineRank", or the server
// configuration's "leaderboard" when it names one.
Vesk::String RankLeaderboardName(const Vesk::Config* serverConfig);

}  // namespace Zov
