#pragma once
// One player's identity on the online service: the credentials and tokens
// the sign-in uses, the server selector, and the profile data the server
// reports. The player's own account is kept by the profile store in its
// storage form; other players' accounts come in the public form.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/NameTables.h"
#include "engine/core/Config.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Vesk {

extern const char kOnlineAccountTypeName[];  // "OnlineAccount"

// Kinds of linked services.
enum LinkedServiceKind : int32_t {
    kServiceGameCenter = 0,
    kServiceGooglePlay = 1,
    kServicePw = 2,
    kServiceSteam = 3,
    kServiceJex = 4,
    kServiceOther = 6,
};

enum OnlineState : int32_t {
    kOnlineInLobby = 0,
    kOnlineInSession = 1,
    kOnlineInGame = 2,
    kOnlineOffline = 3,
};

class OnlineAccount : public RefCount {
public:
    struct LinkedService {
        int32_t kind = 0;
        String id;
        String display;
    };

    // Told of every change of a visible field of an account that notifies.
    class ChangeListener {
    public:
        virtual ~ChangeListener() = default;
        virtual void OnOnlineAccountChanged(OnlineAccount* account) = 0;
    };

    OnlineAccount();
    // The defaults, then the public form.
    explicit OnlineAccount(const Config* publicForm);
    virtual ~OnlineAccount();
    virtual bool IsKindOf(const char* typeName) const { return typeName == kOnlineAccountTypeName; }
    virtual const char* GetTypeName() const { return kOnlineAccountTypeName; }

    // "game_center", "google_play", "pw", "steam", "jex"; empty for others.
    static const char* GetServiceName(int32_t kind);
    // The kind of a service name; "pw" and unknown names give kServiceOther.
    static int32_t GetServiceKind(const char* name);

    // Replaces the entry of that kind, or adds one.
    void SetLinkedService(int32_t kind, const String& id, const String& display);
    const LinkedService* FindLinkedService(int32_t kind) const;
    void SetExternalAccount(const char* service, const String& account, const String& display);

    // "name.production." (or ".test.", ".dev.") gives the login and the server.
    void SetLogin(const String& text);
    void SetColor(int32_t value);
    void SetGender(int32_t value);
    void SetGender(const char* text);
    void SetRankScore(int32_t value);
    void SetScoreToNextRank(int32_t value) { scoreToNextRank = value; }
    void SetAvatar(const String& value);
    void SetRank(int32_t value);
    int32_t GetColor() const { return color; }
    int32_t GetGender() const { return gender; }
    String GetGenderText() const { return Vesk::GetGenderName(gender); }

    // The game hears of changes once the account is its own.
    void SetChangeListener(ChangeListener* listener) { m_listener = listener; }
    // Told of the changes of every account without a listener of its own:
    // the game object installs itself while it lives.
    static void SetGameListener(ChangeListener* listener);
    static ChangeListener* GetGameListener();
    void NotifyChanged();

    // The player's own account in the profile store. The password digest
    // is never written: it is held in memory for the sign-in only.
    RefPtr<Config> WriteStorageConfig() const;
    void ReadStorageConfig(const Config* config);
    // The form exchanged for other players.
    RefPtr<Config> WritePublicConfig() const;
    void ReadPublicConfig(const Config* config);

    // "production", "test", "dev" or empty (the client's last server then).
    String server;
    String login;
    String tokenClient;
    String tokenOnetime;
    // Sign-in digests; cleared once both tokens are known.
    String password;
    String password2;
    String avatar;
    int32_t gender = 2;  // 0 male, 1 female, 2 unknown
    String email;
    String gamecenterId;
    int32_t rank = 1;
    int32_t rankScore = 0;
    int32_t scoreToNextRank = 0;
    int32_t userId = -1;
    int32_t gameId = -1;
    int32_t onlineSessionId = -1;
    float topPercents = 100.0f;
    int32_t color = 3;
    // 0 until the terms were agreed: the sign-in then says so.
    int32_t termsAgreement = 2;
    std::vector<String> products;
    int64_t lastLoginTime = 0;
    // Profile texts by name ("avatar", "country", ...).
    std::map<String, String> profile;
    std::vector<LinkedService> linkedServices;
    // The presence the lobby reports (OnlineState), and the value that goes
    // with "in session".
    int32_t onlineStatus = kOnlineOffline;
    int32_t statusValue = 0;
    bool notifyChanges = false;

private:
    ChangeListener* m_listener = nullptr;
};

}  // namespace Vesk
