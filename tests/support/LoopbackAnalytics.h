#pragma once
// The account service's analytics endpoint on the loopback HTTPS server:
// "/aevent.php" records every post (its form, and its "events" read as a
// JSON array) and answers as the test says: 200, an error status, or
// nothing at all. Added to a LoopbackHttpsRoutes by path prefix.
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Config.h"
#include "tests/support/LoopbackServer.h"

namespace civtest {

class LoopbackAnalytics {
public:
    struct Post {
        std::map<std::string, std::string> form;
        // The "events" field: each event's name, timestamp and parameters.
        Vesk::RefPtr<Vesk::Config> events;
        int EventCount() const { return events && events->IsSequence() ? events->GetSize() : -1; }
    };
    enum class Answer { kOk, kError, kNothing };

    void AddTo(LoopbackHttpsRoutes& routes)
    {
        routes.Add("/aevent.php", [this](const LoopbackHttpsServer::Request& request) {
            std::lock_guard<std::mutex> lock(m_mutex);
            Post post;
            post.form = request.form;
            const std::string& events = post.form["events"];
            post.events = Vesk::ParseJson(events.data(), int(events.size()));
            m_posts.push_back(post);
            LoopbackHttpsServer::Reply reply;
            if (m_answer == Answer::kError) reply.status = 500;
            if (m_answer == Answer::kNothing) reply.silent = true;
            reply.body = "{}";
            return reply;
        });
    }

    void SetAnswer(Answer answer)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answer = answer;
    }
    std::vector<Post> Posts()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_posts;
    }
    size_t PostCount()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_posts.size();
    }

private:
    std::mutex m_mutex;
    std::vector<Post> m_posts;
    Answer m_answer = Answer::kOk;
};

}  // namespace civtest
