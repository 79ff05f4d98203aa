// A scriptable stand-in for the store client library, built as a shared
// library for the tests: the program loads it at run time like the real one,
// and the tests load it too and script it through the "fake_nimbra_" calls
// (a user present or not, the results of sign-in, statistics retrieval and
// store, the user id) and read what it was given (options, unlocked
// achievement names, calls). Results are delivered during ProcessData, as the
// real library does.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "framework/services/social/StoreLibrary.h"

namespace {

struct Pending {
    NimbraResultCallback callback;
    void* user;
    int success;
};

struct Fake {
    bool userPresent = true;
    bool signedIn = false;
    bool signInSucceeds = true;
    bool retrieveSucceeds = true;
    bool storeSucceeds = true;
    bool initFails = false;
    uint64_t userId = 76561190000000001ull;
    const char* error = nullptr;
    std::string clientId, clientSecret, folder;
    std::vector<std::string> set;       // names set since the last store
    std::vector<std::string> unlocked;  // names stored
    std::vector<Pending> pending;
    int signIns = 0, retrieves = 0, stores = 0, shutdowns = 0;
} g;

void Deliver(NimbraResultCallback callback, void* user, int success)
{
    if (callback) g.pending.push_back({callback, user, success});
}

}  // namespace

extern "C" {

// --- the library's calls ---

__attribute__((visibility("default"))) int nimbra_Init(const NimbraInitOptions* options)
{
    g.error = g.initFails ? "init failed" : nullptr;
    if (options) {
        g.clientId = options->clientId ? options->clientId : "";
        g.clientSecret = options->clientSecret ? options->clientSecret : "";
        g.folder = options->configFolder ? options->configFolder : "";
    }
    return g.initFails ? 0 : 1;
}
__attribute__((visibility("default"))) const char* nimbra_GetError(void) { return g.error; }
__attribute__((visibility("default"))) void nimbra_ProcessData(void)
{
    const std::vector<Pending> now = g.pending;
    g.pending.clear();
    for (const Pending& p : now) p.callback(p.user, p.success);
}
__attribute__((visibility("default"))) void nimbra_Shutdown(void) { ++g.shutdowns; }
__attribute__((visibility("default"))) int nimbra_User(void) { return g.userPresent ? 1 : 0; }
__attribute__((visibility("default"))) int nimbra_UserIsSignedIn(void) { return g.signedIn ? 1 : 0; }
__attribute__((visibility("default"))) void nimbra_UserSignIn(int, NimbraResultCallback callback, void* user)
{
    ++g.signIns;
    g.error = nullptr;
    if (g.signInSucceeds) g.signedIn = true;
    Deliver(callback, user, g.signInSucceeds ? 1 : 0);
}
__attribute__((visibility("default"))) uint64_t nimbra_UserGetId(void) { return g.signedIn ? g.userId : 0; }
__attribute__((visibility("default"))) void nimbra_UserSignOut(void)
{
    g.error = nullptr;
    g.signedIn = false;
}
__attribute__((visibility("default"))) int nimbra_Stats(void) { return 1; }
__attribute__((visibility("default"))) void nimbra_StatsRequestUserStatsAndAchievements(uint64_t,
                                                                                        NimbraResultCallback callback,
                                                                                        void* user)
{
    ++g.retrieves;
    Deliver(callback, user, g.retrieveSucceeds ? 1 : 0);
}
__attribute__((visibility("default"))) void nimbra_StatsSetAchievement(const char* name)
{
    g.set.push_back(name ? name : "");
}
__attribute__((visibility("default"))) void nimbra_StatsStoreStatsAndAchievements(NimbraResultCallback callback,
                                                                                  void* user)
{
    ++g.stores;
    if (g.storeSucceeds) g.unlocked.insert(g.unlocked.end(), g.set.begin(), g.set.end());
    g.set.clear();
    Deliver(callback, user, g.storeSucceeds ? 1 : 0);
}

// --- the script ---

__attribute__((visibility("default"))) void fake_nimbra_Reset(void) { g = Fake(); }
__attribute__((visibility("default"))) void fake_nimbra_Script(int userPresent, int signIn, int retrieve, int store,
                                                               int initFails)
{
    g.userPresent = userPresent != 0;
    g.signInSucceeds = signIn != 0;
    g.retrieveSucceeds = retrieve != 0;
    g.storeSucceeds = store != 0;
    g.initFails = initFails != 0;
}
__attribute__((visibility("default"))) const char* fake_nimbra_Given(const char* what)
{
    static std::string out;
    const std::string w = what ? what : "";
    if (w == "clientId") out = g.clientId;
    else if (w == "clientSecret") out = g.clientSecret;
    else if (w == "folder") out = g.folder;
    else if (w == "unlocked") {
        out.clear();
        for (const std::string& name : g.unlocked) out += name + "\n";
    } else if (w == "counts") {
        out = std::to_string(g.signIns) + " " + std::to_string(g.retrieves) + " " + std::to_string(g.stores) + " " +
              std::to_string(g.shutdowns);
    } else {
        out.clear();
    }
    return out.c_str();
}

}  // extern "C"
