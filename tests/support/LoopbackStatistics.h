#pragma once
// The account service's statistics upload on the loopback HTTPS server:
// "/game_statistics2.php" takes a finished game (or a record) from a user
// whose token it issued, answers 403 to any other, and can be told to fail
// the next requests (500) or to hold them unanswered. Every request's form
// is kept, the accepted ones apart.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/LoopbackServer.h"

namespace civtest {

class LoopbackStatistics {
public:
    using Form = std::map<std::string, std::string>;

    void AddTo(LoopbackHttpsRoutes& routes)
    {
        routes.Add("/game_statistics2.php", [this](const LoopbackHttpsServer::Request& request) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_received.push_back(request.form);
            if (m_hold) return LoopbackHttpsServer::Reply{200, "", true};
            if (m_failures > 0) {
                --m_failures;
                return LoopbackHttpsServer::Reply{500, "busy"};
            }
            const auto user = request.form.find("userID"), token = request.form.find("token");
            const auto issued = user == request.form.end() ? m_tokens.end() : m_tokens.find(user->second);
            if (request.method != "POST" || issued == m_tokens.end() || token == request.form.end() ||
                token->second != issued->second)
                return LoopbackHttpsServer::Reply{403, "who are you"};
            m_accepted.push_back(request.form);
            return LoopbackHttpsServer::Reply{200, "ok"};
        });
    }

    // The user's token as the sign-in issued it.
    void Issue(int userId, const std::string& token)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tokens[std::to_string(userId)] = token;
    }
    void FailNext(int count)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_failures = count;
    }
    void Hold(bool hold)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_hold = hold;
    }
    std::vector<Form> Received()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_received;
    }
    std::vector<Form> Accepted()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_accepted;
    }

private:
    std::mutex m_mutex;
    std::map<std::string, std::string> m_tokens;
    std::vector<Form> m_received, m_accepted;
    int m_failures = 0;
    bool m_hold = false;
};

}  // namespace civtest
