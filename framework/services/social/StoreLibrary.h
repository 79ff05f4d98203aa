#pragma once
// The store client library's calls that the program uses, as a plain C
// interface of our own naming, resolved at run time from a shared library
// (dlopen) when one is present. The library signs the user in to the store,
// tells the store user id, and keeps the user's store achievements. Its
// results come back through callbacks during nimbra_ProcessData, on the main
// thread.
#include <cstdint>

extern "C" {

struct NimbraInitOptions {
    const char* clientId;
    const char* clientSecret;
    const char* configFolder;
};

// success: 1 for a good result, 0 for a failure.
typedef void (*NimbraResultCallback)(void* user, int success);

typedef int (*NimbraInitFn)(const NimbraInitOptions* options);
// Non-null (a description) when the last call failed.
typedef const char* (*NimbraGetErrorFn)(void);
typedef void (*NimbraVoidFn)(void);
// 1 when the interface (user, statistics) exists.
typedef int (*NimbraHasFn)(void);
typedef int (*NimbraUserIsSignedInFn)(void);
typedef void (*NimbraUserSignInFn)(int flag, NimbraResultCallback callback, void* user);
typedef uint64_t (*NimbraUserGetIdFn)(void);
typedef void (*NimbraStatsRequestFn)(uint64_t userId, NimbraResultCallback callback, void* user);
typedef void (*NimbraStatsSetAchievementFn)(const char* name);
typedef void (*NimbraStatsStoreFn)(NimbraResultCallback callback, void* user);

}  // extern "C"

namespace Duv {

// The library's entry points; every one is resolved or the library is not used.
struct StoreLibrary {
    NimbraInitFn init = nullptr;
    NimbraGetErrorFn getError = nullptr;
    NimbraVoidFn processData = nullptr;
    NimbraVoidFn shutdown = nullptr;
    NimbraHasFn hasUser = nullptr;
    NimbraUserIsSignedInFn userIsSignedIn = nullptr;
    NimbraUserSignInFn userSignIn = nullptr;
    NimbraUserGetIdFn userGetId = nullptr;
    NimbraVoidFn userSignOut = nullptr;
    NimbraHasFn hasStats = nullptr;
    NimbraStatsRequestFn statsRequest = nullptr;
    NimbraStatsSetAchievementFn statsSetAchievement = nullptr;
    NimbraStatsStoreFn statsStore = nullptr;

    // Loads the shared library at the path (a plain file path, never
    // searched for on the system's library path when it names a folder);
    // false, with nothing loaded, when it or one of its entry points is missing.
    bool Load(const char* path);
    void Unload();
    bool IsLoaded() const { return m_handle != nullptr; }
    ~StoreLibrary() { Unload(); }

private:
    void ClearEntries();
    void* m_handle = nullptr;
};

}  // namespace Duv
