#pragma once
// The store client glue: owns the store library's state (initialisation,
// the sign-in callbacks, the queue of achievement names waiting to be
// unlocked and the statistics exchange advanced once a frame), and the
// store's social-service adapter over it, Duv::Jex. The store's achievement
// names are the game's. The library is loaded at run time from the path
// given; without one nothing is sent anywhere.
#include <cstdint>
#include <vector>

#include "framework/services/social/GameSocialServices.h"
#include "framework/services/social/StoreLibrary.h"

namespace Duv {

// 0 nothing requested, 1 statistics requested, 2 ready, 3 retrieval
// failed, 4 store in progress, 5 store failed.
enum JexStatsState : int32_t {
    kJexStatsNone = 0,
    kJexStatsRequested = 1,
    kJexStatsReady = 2,
    kJexStatsRetrieveFailed = 3,
    kJexStatsStoring = 4,
    kJexStatsStoreFailed = 5,
};

// Names waiting at most; a name already waiting is not queued twice.
inline constexpr size_t kJexMaxQueuedAchievements = 256;

using JexSignInCallback = void (*)(int32_t ignored, void* user);

// The library to use from now on (loaded at once); false when it could not
// be loaded. An empty path unloads it.
bool JexStoreUseLibrary(const char* path);
bool JexStoreInit(const char* clientId, const char* clientSecret);
void JexStorePump();
// False for a name of 64 bytes or more, or when the queue is full.
bool JexStoreQueueAchievement(const char* name);
bool JexStoreIsSignedIn();
uint64_t JexStoreGetUserId();
bool JexStoreSignOut();
void JexStoreShutdown();
bool JexStoreAddSignInCallback(int32_t flags, JexSignInCallback function, void* user);
bool JexStoreRemoveSignInCallback(int32_t flags, JexSignInCallback function);
JexStatsState JexStoreGetStatsState();
size_t JexStoreGetQueuedCount();
bool JexStoreIsInitialized();

extern const char kJexTypeName[];  // "Jex"

class Jex : public IGameSocialService {
public:
    using Observer = void (*)(void* user);
    // The library at libraryPath, initialised with the store's client id and
    // secret.
    Jex(const char* libraryPath, const char* clientId, const char* clientSecret);
    ~Jex() override;
    // The library, client id and client secret from the settings ("Store"
    // group: "Library", "ClientId", "ClientSecret", none of them with a
    // default); null when one is missing.
    static std::unique_ptr<Jex> FromSettings();
    static Jex* GetInstance();

    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kJexTypeName || IGameSocialService::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kJexTypeName; }
    bool IsAvailable() const override { return true; }
    bool IsSignedIn() const override { return JexStoreIsSignedIn(); }
    bool SignIn() override;
    bool SignOut() override;
    void SyncAchievements(const std::map<Vesk::String, AchievementRef>& all) override;
    void ShowAchievements() override {}
    void ShowLeaderboard(const Vesk::String&) override {}
    void ShowLeaderboards() override {}
    void UnlockAchievement(Achievement& achievement, int32_t delta) override;
    void SubmitScore(const Vesk::String&, int64_t) override {}
    // An empty window titled "JEX".
    void DrawDebugWindow(DebugConsole& console) override;

    // Told when the store reports a sign-in.
    void AddSignInObserver(Observer function, void* user) { m_observers.push_back({function, user}); }

private:
    static void OnStoreSignedIn(int32_t, void* adapter);
    std::vector<std::pair<Observer, void*>> m_observers;
};

}  // namespace Duv
