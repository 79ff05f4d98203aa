/*
 * Reads the server's report of a finished game into plain fields that are filled once, at
 * construction. Both constructors end in the same build step and differ only in where the players
 * come from: the caller's list or the running session. That step takes the old and new rank first,
 * because they bound which experience limits are kept, and then adds up the scored criterions,
 * matching defeats and ties to players by user id. A null message leaves the defaults in place.
 */
#include "game/session/session/RankUpdate.h"

#include <cerrno>
#include <cstdlib>

#include "engine/core/Config.h"
#include "framework/session/EventSession.h"
#include "game/rules/player/Player.h"

namespace Zov {

namespace {

// Removed players are added after the seated ones so that an opponent who left the game can still
// be matched by his user id. Without a running session the list is empty and no opponent is named.
std::vector<Vesk::RefPtr<Vesk::Player>> RunningSessionPlayers()
{
    std::vector<Vesk::RefPtr<Vesk::Player>> players;
    Vesk::RefPtr<Duv::EventSession> session = Duv::EventSession::GetCurrent();
    if (!session) return players;
    for (int i = 0; i < session->GetPlayerCount(); ++i) players.push_back(session->GetPlayer(i));
    for (const auto& removed : session->GetRemovedPlayers()) players.push_back(removed);
    return players;
}

// A key that is a rank written in decimal, exactly as the number prints.
bool ParseRankKey(const Vesk::String& key, int64_t& rank)
{
    const char* text = key.CStr();
    if (key.IsEmpty()) return false;
    char* end = nullptr;
    // strtoll reports overflow through errno but never resets it, so an older error would
    // otherwise reject a good key.
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    // Parsing must stop exactly at the string's full length; "12a" ends early and is refused.
    if (errno != 0 || end != text + key.Length()) return false;
    if (value < INT32_MIN || value > INT32_MAX) return false;
    // Printing the number back refuses spellings strtoll accepts, such as "+5", "07" or " 5", so
    // two different keys can't claim the same rank.
    if (Vesk::String::Format("%lld", value) != key) return false;
    rank = value;
    return true;
}

}  // namespace

RankUpdate::RankUpdate(const Vesk::Config* message, const std::vector<Vesk::RefPtr<Vesk::Player>>& players)
{
    Build(message, players);
}

RankUpdate::RankUpdate(const Vesk::Config* message)
{
    Build(message, RunningSessionPlayers());
}

void RankUpdate::Build(const Vesk::Config* message, const std::vector<Vesk::RefPtr<Vesk::Player>>& players)
{
    if (!message) return;
    const Vesk::Config* before = message->Child("playerInfoOld");
    xpBefore = before->GetInt("xp", 0);
    rankBefore = before->GetInt("rank", 0);
    rankAfter = message->Child("playerInfoNew")->GetInt("rank", 0);

    // The ranks from before to after + 1 that the limits list. Walking the
    // listed keys, not the range, keeps a wild rank from the server cheap.
    const Vesk::Config* limits = message->Child("xp_limits");
    if (message->HasMapping("xp_limits")) {
        // Widened before adding, since a rankAfter at the 32-bit maximum would overflow.
        const int64_t last = int64_t(rankAfter) + 1;
        for (const auto& [key, value] : limits->GetMap()) {
            int64_t rank = 0;
            // Going from rank 3 to rank 5 keeps the keys 3 to 6.
            if (!ParseRankKey(key, rank) || rank < rankBefore || rank > last) continue;
            xpLimits[int32_t(rank)] = value ? value->AsInt() : 0;
        }
    }

    for (const auto& item : message->GetItemsOf("criterions")) {
        // An entry without a score is passed over whole: it names no opponent and adds nothing to
        // the gain.
        if (!item || !item->Has("score")) continue;
        const int32_t score = item->GetInt("score", 0);
        const Vesk::String name = item->GetString("name", "");
        if (name == "finish") {
            finishScore = score;
        } else if (name == "defeat" || name == "tie") {
            const int32_t userId = item->GetInt("userID", 0);
            const int32_t rank = item->GetInt("rank", 0);
            // A user id that matches nobody adds no opponent, yet its score still counts in the
            // total below.
            for (const auto& p : players) {
                auto* player = dynamic_cast<Player*>(p.Get());
                if (player && player->m_userId == userId) opponents.push_back({player, score, name == "tie", rank});
            }
        }
        // Wraps like the server's own 32-bit sum.
        xpGained = int32_t(uint32_t(xpGained) + uint32_t(score));
    }
}

Vesk::String RankLeaderboardName(const Vesk::Config* serverConfig)
{
    if (serverConfig && serverConfig->IsMapping() && serverConfig->Has("leaderboard"))
        return serverConfig->GetString("leaderboard", "ZOVOnlineRank");
    return "ZOVOnlineRank";
}

}  // namespace Zov
