/*
 * Answers requests for user details from what the test stored with Set, and counts them per user
 * for Asked; a mutex guards both maps, and the handler from Route needs this object to stay alive.
 */
#include "tests/support/LoopbackProfiles.h"

#include <cstdlib>
#include <string>

#include "engine/core/Config.h"

namespace civtest {

void LoopbackProfiles::Set(int32_t userId, const Vesk::UserProfileDetail& detail)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_details[userId] = detail;
}

int LoopbackProfiles::Asked(int32_t userId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_asked.find(userId);
    return found == m_asked.end() ? 0 : found->second;
}

LoopbackHttpsServer::Handler LoopbackProfiles::Route()
{
    return [this](const LoopbackHttpsServer::Request& request) { return Answer(request); };
}

LoopbackHttpsServer::Reply LoopbackProfiles::Answer(const LoopbackHttpsServer::Request& request)
{
    const std::string rest = request.path.substr(std::string(Vesk::kUserInfoPath).size());
    // The number ends at the first other character, so a rest of "42/7" gives user 42.
    const int32_t userId = int32_t(std::strtol(rest.c_str(), nullptr, 10));
    std::lock_guard<std::mutex> lock(m_mutex);
    // Counted before the checks, so requests that end in 404 are included.
    ++m_asked[userId];
    auto found = m_details.find(userId);
    if (request.method != "POST" || found == m_details.end()) return LoopbackHttpsServer::Reply{404, "unknown user"};
    Vesk::RefPtr<Vesk::Config> tree = found->second.ToConfig();
    // The id comes from the path, whatever the stored details hold.
    tree->Set("userID", new Vesk::ConfigScalar(int(userId)));
    Vesk::String json;
    tree->ToJson(json, false);
    return LoopbackHttpsServer::Reply{200, json.CStr()};
}

}  // namespace civtest
