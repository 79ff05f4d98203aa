#pragma once
// The player's account on the game server, as far as the program keeps it:
// the login and e-mail address, the profile texts and look, the ids the
// server gave it, the server environment it signs in to, and the accounts
// of other services linked to it. The network client signs in with it.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Vesk {

// Kinds of linked services.
enum LinkedServiceKind : int32_t {
    kServiceGameCenter = 0,
    kServiceGooglePlay = 1,
    kServicePw = 2,
    kServiceSteam = 3,
    kServiceJex = 4,
};

class OnlineAccount : public RefCount {
public:
    struct LinkedService {
        int32_t kind = 0;
        String id;
        String display;
    };

    OnlineAccount();
    virtual ~OnlineAccount();

    // "game_center", "google_play", "pw", "steam", "jex"; empty for others.
    static const char* GetServiceName(int32_t kind);
    // Replaces the entry of that kind, or adds one.
    void SetLinkedService(int32_t kind, const String& id, const String& display);
    const LinkedService* FindLinkedService(int32_t kind) const;

    String login;
    String email;
    // Profile texts by name ("avatar", "country", ...).
    std::map<String, String> profile;
    int32_t gender = 0;  // 0 male, 1 female, 2 unknown
    uint32_t color = 0;
    int32_t userId = 0;
    int32_t gameId = 0;
    // "production", "test", "dev" or "local".
    String serverEnvironment = "production";
    std::vector<LinkedService> linkedServices;
    // The presence the lobby reports, and the value that goes with status 1.
    int32_t onlineStatus = 0;
    int32_t statusValue = 0;
};

}  // namespace Vesk
