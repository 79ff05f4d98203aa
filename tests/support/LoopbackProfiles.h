#pragma once
// The account service's profile details of the loopback users: POST
// "/api/userinfo/<user id>/<game id>" answers the user's details as JSON
// (with "userID"), 404 for a user it does not know. Add Route() to the
// account service's routes under kUserInfoPath.
#include <cstdint>
#include <map>
#include <mutex>

#include "engine/net/ProfileDetails.h"
#include "tests/support/LoopbackServer.h"

namespace civtest {

class LoopbackProfiles {
public:
    void Set(int32_t userId, const Vesk::UserProfileDetail& detail);
    LoopbackHttpsServer::Handler Route();
    // How many times a user's details were asked for.
    int Asked(int32_t userId) const;

private:
    LoopbackHttpsServer::Reply Answer(const LoopbackHttpsServer::Request& request);

    mutable std::mutex m_mutex;
    std::map<int32_t, Vesk::UserProfileDetail> m_details;
    std::map<int32_t, int> m_asked;
};

}  // namespace civtest
