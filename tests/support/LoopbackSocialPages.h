#pragma once
// The account service's small social pages on the loopback HTTPS server:
// "/api/tournamentsinfo/<user>" answers the tournaments the test set for
// that user (count, and when set a page and an interval), "/games.php"
// answers the maker's other games list, or "uptodate" when the client's
// "timestamp" is the list's. Added to a LoopbackHttpsRoutes by path prefix.
#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "tests/support/LoopbackServer.h"

namespace civtest {

class LoopbackSocialPages {
public:
    void AddTo(LoopbackHttpsRoutes& routes)
    {
        routes.Add("/api/tournamentsinfo/", [this](const LoopbackHttpsServer::Request& request) {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++tournamentRequests;
            const std::string user = request.path.substr(std::string("/api/tournamentsinfo/").size());
            auto it = tournaments.find(user);
            if (it == tournaments.end()) return LoopbackHttpsServer::Reply{404, "{}"};
            return LoopbackHttpsServer::Reply{200, it->second};
        });
        routes.Add("/games.php", [this](const LoopbackHttpsServer::Request& request) {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++gamesRequests;
            lastGamesForm = request.form;
            if (request.form.count("timestamp") && request.form.at("timestamp") == gamesStamp)
                return LoopbackHttpsServer::Reply{200, "{\"uptodate\": true}"};
            return LoopbackHttpsServer::Reply{200, gamesList};
        });
    }

    // A user's reply body (JSON).
    void SetTournaments(int32_t userId, const std::string& json)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        tournaments[std::to_string(userId)] = json;
    }
    // The list (JSON) and its "ts" as the client sends it back.
    void SetGames(const std::string& stamp, const std::string& json)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        gamesStamp = stamp;
        gamesList = json;
    }
    std::map<std::string, std::string> LastGamesForm()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return lastGamesForm;
    }

    std::atomic<int> tournamentRequests{0}, gamesRequests{0};

private:
    std::mutex m_mutex;
    std::map<std::string, std::string> tournaments;
    std::string gamesStamp = "none", gamesList = "{}";
    std::map<std::string, std::string> lastGamesForm;
};

}  // namespace civtest
