#pragma once
// The platform's social services (a store's or a system's sign-in,
// achievements and leaderboards) behind one interface, and the registry of
// those usable on the running platform. The achievements service hands every
// progress change and every full synchronisation to all of them; the main
// menu asks the registry to sign in automatically. The framework's game
// object owns the registry; the program registers the adapters that fit it
// (on this desktop none).
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/services/achievements/Achievements.h"

namespace Duv {

class DebugConsole;

extern const char kGameSocialServiceTypeName[];  // "IGameSocialService"
// Plain empty files on the user-data drive: a first run happened, and the
// user was signed in to a service when the program last ran.
extern const char kSocialFirstRunMarker[];  // "gssfrst.check"
extern const char kSocialSignedInMarker[];  // "gss.check"

class IGameSocialService {
public:
    using Callback = void (*)(void* user);
    virtual ~IGameSocialService();
    virtual bool IsKindOf(const char* typeName) const { return typeName == kGameSocialServiceTypeName; }
    virtual const char* GetTypeName() const = 0;
    virtual bool IsAvailable() const = 0;
    virtual bool IsSignedIn() const = 0;
    // True when the request was accepted.
    virtual bool SignIn() = 0;
    virtual bool SignOut() = 0;
    virtual void SyncAchievements(const std::map<Vesk::String, AchievementRef>& all) = 0;
    virtual void ShowAchievements() = 0;
    virtual void ShowLeaderboard(const Vesk::String& name) = 0;
    virtual void ShowLeaderboards() = 0;
    virtual void UnlockAchievement(Achievement& achievement, int32_t delta) = 0;
    virtual void SubmitScore(const Vesk::String& leaderboard, int64_t value) = 0;
    // The service's own window among the developer windows (none by default).
    virtual void DrawDebugWindow(DebugConsole& console) {}

    // Set by the registry; a service calls them when its user signed in or out.
    void* signInUser = nullptr;
    Callback signIn = nullptr;
    void* signOutUser = nullptr;
    Callback signOut = nullptr;

protected:
    void NotifySignedIn()
    {
        if (signIn) signIn(signInUser);
    }
    void NotifySignedOut()
    {
        if (signOut) signOut(signOutUser);
    }
};

class GameSocialServices {
public:
    GameSocialServices() = default;
    ~GameSocialServices();
    GameSocialServices(const GameSocialServices&) = delete;
    GameSocialServices& operator=(const GameSocialServices&) = delete;

    // Takes the service; an unavailable one, or a second of the same type
    // name, is destroyed. False when it was not kept.
    bool Register(std::unique_ptr<IGameSocialService> service);
    IGameSocialService* Find(const char* typeName) const;
    size_t GetCount() const { return m_services.size(); }

    void UnlockAchievement(Achievement& achievement, int32_t delta);
    void SyncAchievements(const std::map<Vesk::String, AchievementRef>& all);
    void SubmitScore(const Vesk::String& leaderboard, int64_t value);
    void ShowAchievements();
    void ShowLeaderboard(const Vesk::String& name);
    // Signs every service in on the first run, and later only while the
    // user was signed in when the program last ran.
    void AutoSignIn();

private:
    static void OnSignedIn(void* registry);
    static void OnSignedOut(void* registry);
    // By type name, compared as text.
    std::map<std::string, std::unique_ptr<IGameSocialService>> m_services;
};

}  // namespace Duv
