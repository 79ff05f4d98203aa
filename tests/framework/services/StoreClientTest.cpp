// The store adapter against a scriptable stand-in of the store client
// library, loaded at run time as the real one would be: sign-in, the user id,
// the unlock of completed achievements (a 63-character name accepted, a
// 64-character one refused), the queue after the store's failed states
// (bounded, no duplicates), the client secret from the settings only, and
// the registry of social services with its sign-in markers.
#include <gtest/gtest.h>
#include <dlfcn.h>

#include <memory>
#include <string>

#include "engine/core/File.h"
#include "framework/services/social/GameSocialServices.h"
#include "framework/services/social/StoreClient.h"
#include "platform/s3eConfig.h"
#include "tests/engine/app/AppTestSupport.h"
#include "tests/support/FileDrives.h"

namespace {

using Vesk::RefPtr;

// The stand-in's script, reached the way the program reaches the library.
struct FakeStore {
    // Opening a library that is already loaded gives the same instance, so what is scripted here
    // also governs the adapter that opens the same path. RTLD_LOCAL keeps its symbols out of the
    // global scope; they are fetched by name with dlsym.
    FakeStore() : handle(dlopen(CIV_FAKE_STORE_LIBRARY, RTLD_NOW | RTLD_LOCAL))
    {
        // The function pointers stay null in this case; SetUp asserts the handle before a test can
        // call them.
        if (!handle) return;
        reset = reinterpret_cast<void (*)()>(dlsym(handle, "fake_nimbra_Reset"));
        script = reinterpret_cast<void (*)(int, int, int, int, int)>(dlsym(handle, "fake_nimbra_Script"));
        given = reinterpret_cast<const char* (*)(const char*)>(dlsym(handle, "fake_nimbra_Given"));
        // The library may still be loaded from an earlier test, so its recorded state is reset for
        // each one.
        reset();
    }
    ~FakeStore()
    {
        if (handle) dlclose(handle);
    }
    void* handle;
    void (*reset)() = nullptr;
    // The arguments are switches, in this order: a user is present, sign-in works, retrieving
    // works, storing works, and initialisation fails. The last one is reversed: 1 means failure.
    void (*script)(int userPresent, int signIn, int retrieve, int store, int initFails) = nullptr;
    const char* (*given)(const char*) = nullptr;
};

class Completed : public Duv::Achievement {
public:
    // With a single objective, progress 1 of 1 is complete and 0 of 1 is not. The null first
    // argument means that no achievements service stands behind it.
    Completed(const std::string& name, bool complete) : Duv::Achievement(nullptr, name.c_str())
    {
        objectivesCount = 1;
        progress = complete ? 1 : 0;
    }
};

// The adapter under test and the script of its library live side by side: a test sets the script,
// acts through the adapter, pumps frames, and then asks the library what it was given.
class StoreClientTest : public apptest::PlatformTest {
protected:
    void SetUp() override
    {
        apptest::PlatformTest::SetUp();
        ASSERT_TRUE(store.handle) << dlerror();
        ASSERT_NO_FATAL_FAILURE(drives.Start(rom, ram));
    }
    void TearDown() override
    {
        // The adapter goes first, while its library and the drives are still there.
        adapter.reset();
        Duv::JexStoreUseLibrary("");
        drives.Stop();
        apptest::PlatformTest::TearDown();
    }
    // Sign-in and the sending of queued names make progress only in JexStorePump, so a test has to
    // run some frames before it looks at a result.
    void Pump(int frames = 3)
    {
        for (int i = 0; i < frames; ++i) Duv::JexStorePump();
    }
    // The names the library was told to unlock, in order, each followed by a line break.
    std::string Unlocked() { return store.given("unlocked"); }
    void Unlock(const std::string& name, bool complete = true)
    {
        // The achievement is released when this returns, while its name may still wait in the
        // queue for later frames.
        RefPtr<Completed> achievement(new Completed(name, complete));
        adapter->UnlockAchievement(*achievement, 1);
    }

    // Declared first and so destroyed last: the library stays loaded until the adapter is gone.
    FakeStore store;
    civtest::TempDir rom, ram;
    civtest::QuietFileDrives drives;
    std::unique_ptr<Duv::Jex> adapter;
};

TEST_F(StoreClientTest, SignsInAndUnlocksTheCompletedAchievementsUnderTheirNames)
{
    int signedIn = 0;
    adapter = std::make_unique<Duv::Jex>(CIV_FAKE_STORE_LIBRARY, "12345678901234567", "cafe");
    // The observer is a plain function with a context pointer, so the counter travels as void*. It
    // is added before the first Pump, in which the sign-in is reported.
    adapter->AddSignInObserver([](void* count) { ++*static_cast<int*>(count); }, &signedIn);
    // No frame has run yet: the constructor itself has already passed the client id and the folder
    // to the library.
    EXPECT_EQ("12345678901234567", std::string(store.given("clientId")));
    EXPECT_EQ(".", std::string(store.given("folder")));
    Pump(1);
    EXPECT_EQ(1, signedIn);
    EXPECT_TRUE(Duv::JexStoreIsSignedIn());
    EXPECT_TRUE(adapter->IsSignedIn()) << "the services page asks the adapter";
    EXPECT_EQ(76561190000000001ull, Duv::JexStoreGetUserId());

    // The two sides of the length limit: 63 characters are accepted, 64 are refused.
    const std::string longest(63, 'a'), tooLong(64, 'b');
    Unlock("win_game");
    Unlock("finish_game", false);
    Unlock(longest);
    Unlock(tooLong);
    // Four calls, two queued names: "finish_game" has progress 0 of 1, and the 64-character name
    // is too long.
    EXPECT_EQ(2u, Duv::JexStoreGetQueuedCount()) << "only complete ones, and no name of 64 characters";
    Pump(4);
    EXPECT_EQ("win_game\n" + longest + "\n", Unlocked());
    EXPECT_EQ(Duv::kJexStatsReady, Duv::JexStoreGetStatsState());

    // Signing out also clears the user id and the state of the statistics, not just the signed-in
    // flag.
    EXPECT_TRUE(adapter->SignOut());
    EXPECT_FALSE(adapter->IsSignedIn());
    EXPECT_EQ(0u, Duv::JexStoreGetUserId());
    EXPECT_EQ(Duv::kJexStatsNone, Duv::JexStoreGetStatsState());
}

// Registered as the game registers it, the store's sign-in and the person's
// sign-out keep the registry's signed-in marker.
TEST_F(StoreClientTest, TheRegisteredStoreSignsTheRegistryInAndOut)
{
    Duv::GameSocialServices registry;
    auto owned = std::make_unique<Duv::Jex>(CIV_FAKE_STORE_LIBRARY, "12345678901234567", "cafe");
    // Taken before the move, which leaves owned empty; the pointer stays valid while the registry
    // keeps the adapter. The name hides the fixture's store, the library's script, within this
    // test.
    Duv::Jex* store = owned.get();
    ASSERT_TRUE(registry.Register(std::move(owned)));
    // Registering alone signs nobody in; the marker appears with the store's answer in the next
    // frame.
    EXPECT_FALSE(Vesk::File::Exists(Duv::kSocialSignedInMarker));
    Pump(1);
    ASSERT_TRUE(Duv::JexStoreIsSignedIn());
    EXPECT_TRUE(Vesk::File::Exists(Duv::kSocialSignedInMarker)) << "the store's sign-in reached the registry";
    EXPECT_TRUE(store->SignOut());
    EXPECT_FALSE(Vesk::File::Exists(Duv::kSocialSignedInMarker));
    EXPECT_FALSE(store->SignOut()) << "nobody left to sign out";
}

TEST_F(StoreClientTest, NamesWaitForASignedInUser)
{
    // A user is present, but sign-in fails.
    store.script(1, 0, 1, 1, 0);
    adapter = std::make_unique<Duv::Jex>(CIV_FAKE_STORE_LIBRARY, "1", "s");
    Pump();
    EXPECT_FALSE(Duv::JexStoreIsSignedIn());
    Unlock("win_game");
    Pump();
    // The name is kept although nobody is signed in, and the frames in between do not drop it.
    EXPECT_EQ(1u, Duv::JexStoreGetQueuedCount());
    // Sign-in works from here on, but it has to be asked for again; after it the waiting name is
    // sent.
    store.script(1, 1, 1, 1, 0);
    EXPECT_TRUE(adapter->SignIn());
    Pump(4);
    EXPECT_EQ("win_game\n", Unlocked());
}

TEST_F(StoreClientTest, AfterAFailedStoreTheQueueStaysBoundedWithoutDuplicates)
{
    // Everything works except storing.
    store.script(1, 1, 1, 0, 0);
    adapter = std::make_unique<Duv::Jex>(CIV_FAKE_STORE_LIBRARY, "1", "s");
    Pump();
    // One name is needed to bring the failure about, as the state changes only when a store is
    // tried.
    Unlock("win_game");
    Pump(4);
    ASSERT_EQ(Duv::kJexStatsStoreFailed, Duv::JexStoreGetStatsState());
    // Every synchronisation queues every complete achievement again.
    std::map<Vesk::String, Duv::AchievementRef> all;
    // 300 different names, offered in five rounds, make 1500 attempts to queue; the count must
    // stop exactly at the limit.
    for (int i = 0; i < 300; ++i) {
        const std::string name = "a" + std::to_string(i);
        all[name.c_str()] = Duv::AchievementRef(new Completed(name, true));
    }
    for (int sync = 0; sync < 5; ++sync) {
        adapter->SyncAchievements(all);
        Pump();
    }
    EXPECT_EQ(Duv::kJexMaxQueuedAchievements, Duv::JexStoreGetQueuedCount());
    EXPECT_EQ("", Unlocked()) << "nothing flushes after a failed store";
}

TEST_F(StoreClientTest, WithoutTheLibraryNothingIsSent)
{
    adapter = std::make_unique<Duv::Jex>("/no/such/libnimbra.so", "1", "s");
    // A library that cannot be loaded leaves the adapter usable but idle: unlocking and pumping do
    // nothing, and SignIn answers false.
    EXPECT_FALSE(Duv::JexStoreIsInitialized());
    Unlock("win_game");
    Pump();
    EXPECT_FALSE(Duv::JexStoreIsSignedIn());
    EXPECT_FALSE(adapter->SignIn());
}

TEST_F(StoreClientTest, TheClientSecretIsASettingWithoutDefault)
{
    // Library and client id are given first, so that the missing secret is the only reason for
    // getting no adapter.
    s3eConfigSet("Store", "Library", CIV_FAKE_STORE_LIBRARY, true);
    s3eConfigSet("Store", "ClientId", "12345678901234567", true);
    s3eConfigSet("Store", "ClientSecret", "", true);
    EXPECT_FALSE(Duv::Jex::FromSettings()) << "no secret, no adapter";
    s3eConfigSet("Store", "ClientSecret", "0123456789abcdef", true);
    adapter = Duv::Jex::FromSettings();
    ASSERT_TRUE(adapter);
    EXPECT_EQ("0123456789abcdef", std::string(store.given("clientSecret")));
    // The settings would outlive this test, so they are emptied again.
    for (const char* name : {"Library", "ClientId", "ClientSecret"}) s3eConfigSet("Store", name, "", true);
}

// The achievements service tells the registry, whose store adapter unlocks
// the completed achievement in the store.
TEST_F(StoreClientTest, ACompletedAchievementReachesTheStoreThroughTheRegistry)
{
    // Takes the game's place between the two sides: the service reports progress to its host, and
    // the host hands it to the registry, which passes it to the adapter. The host is declared
    // before the service and so outlives it.
    struct Host : Duv::AchievementsHost {
        Vesk::String GetActiveProfileDirectory() override { return "profiles/ann/"; }
        bool IsActiveProfileLinked() override { return false; }
        bool SendNetMessage(Vesk::NetMessageObject&, int32_t*) override { return false; }
        void OnAchievementProgress(Duv::Achievement& a, int32_t delta) override { registry.UnlockAchievement(a, delta); }
        Duv::GameSocialServices registry;
    } host;
    ASSERT_TRUE(host.registry.Register(std::make_unique<Duv::Jex>(CIV_FAKE_STORE_LIBRARY, "1", "s")));
    RefPtr<Duv::Achievements> service(new Duv::Achievements(&host));
    Duv::AchievementRef wars = service->CreateAchievement("n_wars");
    // Two objectives: the first increment gives 1 of 2 and nothing may be sent, the second gives 2
    // of 2 and the name goes out.
    wars->objectivesCount = 2;
    wars->Increment();
    Pump(4);
    EXPECT_EQ("", Unlocked()) << "not complete yet";
    wars->Increment();
    Pump(4);
    EXPECT_EQ("n_wars\n", Unlocked());
}

// A service the registry may keep or refuse.
class Recording : public Duv::IGameSocialService {
public:
    Recording(const char* type, bool available, int* destroyed) : m_type(type), m_available(available), m_destroyed(destroyed) {}
    // Counted outside the object, because a refused service no longer exists when the test looks.
    ~Recording() override { ++*m_destroyed; }
    const char* GetTypeName() const override { return m_type; }
    bool IsAvailable() const override { return m_available; }
    bool IsSignedIn() const override { return false; }
    bool SignIn() override
    {
        ++signIns;
        // The registry learns of a sign-in through this notification and sets its marker then; the
        // sign-out below works the same way.
        NotifySignedIn();
        return true;
    }
    bool SignOut() override
    {
        NotifySignedOut();
        return true;
    }
    void SyncAchievements(const std::map<Vesk::String, Duv::AchievementRef>& all) override { synced += int(all.size()); }
    void ShowAchievements() override {}
    void ShowLeaderboard(const Vesk::String&) override {}
    void ShowLeaderboards() override {}
    void UnlockAchievement(Duv::Achievement&, int32_t) override { ++unlocked; }
    void SubmitScore(const Vesk::String&, int64_t) override {}
    int signIns = 0, synced = 0, unlocked = 0;

private:
    const char* m_type;
    bool m_available;
    int* m_destroyed;
};

TEST_F(StoreClientTest, TheRegistryKeepsOneAvailableServicePerNameAndSignsInAsTheMarkersSay)
{
    // Declared before the registry, because the service that is kept adds to it when the registry
    // is destroyed at the end.
    int destroyed = 0;
    Duv::GameSocialServices registry;
    RefPtr<Completed> achievement(new Completed("win_game", true));
    registry.UnlockAchievement(*achievement, 1);  // none registered: nothing
    EXPECT_TRUE(registry.Register(std::make_unique<Recording>("One", true, &destroyed)));
    // The name is taken, and the next one is not available. Each was moved into the call, so a
    // refused service is destroyed there, which makes two.
    EXPECT_FALSE(registry.Register(std::make_unique<Recording>("One", true, &destroyed)));
    EXPECT_FALSE(registry.Register(std::make_unique<Recording>("Off", false, &destroyed)));
    EXPECT_EQ(2, destroyed);
    // The cast holds because this test registers nothing but Recording objects.
    auto* one = static_cast<Recording*>(registry.Find("One"));
    ASSERT_TRUE(one);
    EXPECT_FALSE(registry.Find("Off"));
    registry.UnlockAchievement(*achievement, 1);
    EXPECT_EQ(1, one->unlocked);

    // The first run signs in and marks it; a signed-in user is marked too.
    registry.AutoSignIn();
    EXPECT_EQ(1, one->signIns);
    EXPECT_TRUE(Vesk::File::Exists(Duv::kSocialFirstRunMarker));
    EXPECT_TRUE(Vesk::File::Exists(Duv::kSocialSignedInMarker));
    // It is no longer the first run, but the signed-in marker is there, so it signs in again.
    registry.AutoSignIn();
    EXPECT_EQ(2, one->signIns);
    // Signed out: no automatic sign-in from then on.
    one->SignOut();
    EXPECT_FALSE(Vesk::File::Exists(Duv::kSocialSignedInMarker));
    // The first-run marker exists and the signed-in marker is gone, which together mean that the
    // user left on purpose; the count stays at 2.
    registry.AutoSignIn();
    EXPECT_EQ(2, one->signIns);
}

}  // namespace
