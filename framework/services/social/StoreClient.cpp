/*
 * Drives a store library loaded at run time to sign the user in and unlock achievements; one
 * process-wide Glue object holds the library, the queue and the progress. Jex adapts this to the
 * game's social-service interface. Completed achievements enter the queue; each JexStorePump call
 * starts at most one step, first requesting statistics and later storing the queued names, then
 * runs processData, whose callbacks move the state on. A library must be loaded before
 * JexStoreInit, and JexStorePump does nothing until that has succeeded.
 */
#include "framework/services/social/StoreClient.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

#include "framework/app/debug/DebugConsole.h"
#include "platform/s3eConfig.h"

namespace Duv {

// Type checks compare this array's address, not its letters, so callers must pass kJexTypeName
// itself.
const char kJexTypeName[] = "Jex";

// --- the library -----------------------------------------------------------------------------------

bool StoreLibrary::Load(const char* path)
{
    Unload();
    if (!path || !*path) return false;
    void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return false;
    bool complete = true;
    // The entry's own type picks the function type for the cast. One missing symbol leaves
    // complete false for good, though the rest are still looked up.
    const auto take = [&](auto& entry, const char* symbol) {
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(dlsym(handle, symbol));
        complete = complete && entry != nullptr;
    };
    take(init, "nimbra_Init");
    take(getError, "nimbra_GetError");
    take(processData, "nimbra_ProcessData");
    take(shutdown, "nimbra_Shutdown");
    take(hasUser, "nimbra_User");
    take(userIsSignedIn, "nimbra_UserIsSignedIn");
    take(userSignIn, "nimbra_UserSignIn");
    take(userGetId, "nimbra_UserGetId");
    take(userSignOut, "nimbra_UserSignOut");
    take(hasStats, "nimbra_Stats");
    take(statsRequest, "nimbra_StatsRequestUserStatsAndAchievements");
    take(statsSetAchievement, "nimbra_StatsSetAchievement");
    take(statsStore, "nimbra_StatsStoreStatsAndAchievements");
    // A partly resolved library is dropped whole, and m_handle is set only below, so IsLoaded
    // means each entry point can be called without a null check.
    if (!complete) {
        std::fprintf(stderr, "Store: %s lacks an entry point of the store library\n", path);
        ClearEntries();
        dlclose(handle);
        return false;
    }
    m_handle = handle;
    return true;
}

void StoreLibrary::ClearEntries()
{
    init = nullptr;
    getError = nullptr;
    processData = shutdown = userSignOut = nullptr;
    hasUser = hasStats = nullptr;
    userIsSignedIn = nullptr;
    userSignIn = nullptr;
    userGetId = nullptr;
    statsRequest = nullptr;
    statsSetAchievement = nullptr;
    statsStore = nullptr;
}

void StoreLibrary::Unload()
{
    ClearEntries();
    if (m_handle) dlclose(m_handle);
    m_handle = nullptr;
}

// --- the glue --------------------------------------------------------------------------------------

namespace {

struct Glue {
    StoreLibrary library;
    bool initialized = false;
    JexStatsState statsState = kJexStatsNone;
    std::vector<std::pair<JexSignInCallback, void*>> signInCallbacks;
    std::deque<std::string> queue;
};

Glue& StoreGlue()
{
    static Glue glue;
    return glue;
}

bool HasError() { return StoreGlue().library.getError && StoreGlue().library.getError() != nullptr; }

bool HasUser() { return StoreGlue().library.IsLoaded() && StoreGlue().library.hasUser(); }

bool SignedIn() { return HasUser() && StoreGlue().library.userIsSignedIn(); }

void OnAuth(void*, int success)
{
    if (!success) return;
    // A callback may remove itself.
    const auto callbacks = StoreGlue().signInCallbacks;
    for (const auto& [function, user] : callbacks)
        if (function) function(0, user);
}

void OnRetrieved(void*, int success) { StoreGlue().statsState = success ? kJexStatsReady : kJexStatsRetrieveFailed; }

void OnStored(void*, int success) { StoreGlue().statsState = success ? kJexStatsReady : kJexStatsStoreFailed; }

// Runs only from kJexStatsNone; after a failed retrieval the state returns there only through
// JexStoreSignOut or JexStoreShutdown. The state is set before the call so that a result delivered
// during it would not be overwritten.
void RequestStats()
{
    Glue& g = StoreGlue();
    if (!g.initialized || g.statsState != kJexStatsNone || !SignedIn() || !g.library.hasStats()) return;
    g.statsState = kJexStatsRequested;
    g.library.statsRequest(0, &OnRetrieved, nullptr);
}

// Needs kJexStatsReady, so names queued while a store is in progress wait for OnStored. Names
// leave the queue as they are set; one result then covers the whole batch.
void FlushQueue()
{
    Glue& g = StoreGlue();
    if (!g.initialized || g.statsState != kJexStatsReady || !SignedIn() || !g.library.hasStats()) return;
    g.statsState = kJexStatsStoring;
    while (!g.queue.empty()) {
        g.library.statsSetAchievement(g.queue.front().c_str());
        g.queue.pop_front();
    }
    g.library.statsStore(&OnStored, nullptr);
}

}  // namespace

bool JexStoreUseLibrary(const char* path)
{
    // Must come first: the old library's shutdown has to be called while its code is still loaded.
    // It also drops the queue and the sign-in callbacks, so callers add theirs afterwards.
    JexStoreShutdown();
    if (!path || !*path) {
        StoreGlue().library.Unload();
        return false;
    }
    return StoreGlue().library.Load(path);
}

bool JexStoreInit(const char* clientId, const char* clientSecret)
{
    Glue& g = StoreGlue();
    // A second call keeps the first client id and secret; JexStoreShutdown must come before new
    // ones take effect.
    if (g.initialized) return true;
    if (!g.library.IsLoaded() || !clientId || !clientSecret) return false;
    NimbraInitOptions options{clientId, clientSecret, "."};
    g.library.init(&options);
    if (HasError()) return false;
    // Sign-in only starts here and its result reaches OnAuth later; failing to start it does not
    // fail the initialisation.
    if (HasUser()) {
        g.library.userSignIn(0, &OnAuth, nullptr);
        (void)HasError();
    }
    g.initialized = true;
    return true;
}

// With one name waiting and the user signed in, state 0 becomes 1 in one pump; a good reply makes
// it 2, the next pump stores the name (4), and a good result brings back 2. processData runs even
// with an empty queue, because sign-in results also arrive through it.
void JexStorePump()
{
    Glue& g = StoreGlue();
    if (!g.initialized) return;
    if (!g.queue.empty() && SignedIn()) {
        if (g.statsState == kJexStatsNone)
            RequestStats();
        else
            FlushQueue();
    }
    g.library.processData();
}

bool JexStoreQueueAchievement(const char* name)
{
    if (!name || std::strlen(name) >= 64) return false;
    std::deque<std::string>& queue = StoreGlue().queue;
    // Waiting already: a later synchronisation queues every complete
    // achievement again, which must not pile up while nothing is flushed.
    if (std::find(queue.begin(), queue.end(), name) != queue.end()) return true;
    if (queue.size() >= kJexMaxQueuedAchievements) return false;
    queue.emplace_back(name);
    return true;
}

bool JexStoreIsSignedIn() { return StoreGlue().initialized && SignedIn(); }

uint64_t JexStoreGetUserId() { return SignedIn() ? StoreGlue().library.userGetId() : 0; }

bool JexStoreSignOut()
{
    if (!SignedIn()) return false;
    StoreGlue().library.userSignOut();
    if (HasError()) return false;
    // The statistics were those of the user who left; the next one needs a new request.
    StoreGlue().statsState = kJexStatsNone;
    return true;
}

// The library stays loaded, so JexStoreInit can run again without JexStoreUseLibrary.
void JexStoreShutdown()
{
    Glue& g = StoreGlue();
    if (g.initialized && g.library.IsLoaded()) g.library.shutdown();
    g.signInCallbacks.clear();
    g.queue.clear();
    g.statsState = kJexStatsNone;
    g.initialized = false;
}

bool JexStoreAddSignInCallback(int32_t flags, JexSignInCallback function, void* user)
{
    if (flags != 0 || !function) return false;
    StoreGlue().signInCallbacks.push_back({function, user});
    return true;
}

// Matches by function alone, so entries sharing it go together whatever their user pointers.
bool JexStoreRemoveSignInCallback(int32_t flags, JexSignInCallback function)
{
    if (flags != 0) return false;
    auto& list = StoreGlue().signInCallbacks;
    const size_t before = list.size();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& e) { return e.first == function; }),
               list.end());
    return list.size() != before;
}

JexStatsState JexStoreGetStatsState() { return StoreGlue().statsState; }
size_t JexStoreGetQueuedCount() { return StoreGlue().queue.size(); }
bool JexStoreIsInitialized() { return StoreGlue().initialized; }

// --- the adapter -----------------------------------------------------------------------------------

namespace {
Jex* g_instance = nullptr;
}

Jex::Jex(const char* libraryPath, const char* clientId, const char* clientSecret)
{
    if (!g_instance) g_instance = this;
    // An already initialised store is left alone, since JexStoreUseLibrary would shut it down. The
    // callback is added last because that call clears the list. A failed load or initialisation
    // still leaves an adapter, one that reports not signed in.
    if (!JexStoreIsInitialized()) JexStoreUseLibrary(libraryPath);
    JexStoreInit(clientId, clientSecret);
    JexStoreAddSignInCallback(0, &Jex::OnStoreSignedIn, this);
}

void Jex::DrawDebugWindow(DebugConsole& console)
{
    console.BeginDebugWindow("JEX", false);
    console.EndDebugWindow();
}

Jex::~Jex()
{
    // The callback entry holds this object's address, so it must be gone before the object is.
    JexStoreRemoveSignInCallback(0, &Jex::OnStoreSignedIn);
    JexStoreShutdown();
    m_observers.clear();
    if (g_instance == this) g_instance = nullptr;
}

Jex* Jex::GetInstance() { return g_instance; }

std::unique_ptr<Jex> Jex::FromSettings()
{
    char library[S3E_CONFIG_STRING_MAX] = "", id[S3E_CONFIG_STRING_MAX] = "", secret[S3E_CONFIG_STRING_MAX] = "";
    if (s3eConfigGetString("Store", "Library", library) != S3E_RESULT_SUCCESS ||
        s3eConfigGetString("Store", "ClientId", id) != S3E_RESULT_SUCCESS ||
        s3eConfigGetString("Store", "ClientSecret", secret) != S3E_RESULT_SUCCESS || !*library || !*id || !*secret)
        return nullptr;
    return std::make_unique<Jex>(library, id, secret);
}

void Jex::OnStoreSignedIn(int32_t, void* adapter)
{
    auto* self = static_cast<Jex*>(adapter);
    // The registry keeps its signed-in marker by these.
    self->NotifySignedIn();
    // A copy, so an observer may add another without disturbing the loop.
    const auto observers = self->m_observers;
    for (const auto& [function, user] : observers)
        if (function) function(user);
}

// True means the request was started, not that the user is signed in; OnAuth hears the outcome.
bool Jex::SignIn()
{
    Glue& g = StoreGlue();
    if (!HasUser()) return false;
    g.library.userSignIn(0, &OnAuth, nullptr);
    return !HasError();
}

bool Jex::SignOut()
{
    if (!JexStoreSignOut()) return false;
    NotifySignedOut();
    return true;
}

// Progress short of completion is not sent, and the delta is ignored.
void Jex::UnlockAchievement(Achievement& achievement, int32_t)
{
    if (achievement.IsComplete()) JexStoreQueueAchievement(achievement.name.CStr());
}

void Jex::SyncAchievements(const std::map<Vesk::String, AchievementRef>& all)
{
    for (const auto& [name, achievement] : all) UnlockAchievement(*achievement, 0);
}

}  // namespace Duv
