// Achievement synchronisation of a linked profile against the loopback game
// server: progress made offline reaches the server at the next sign-in, a
// server record higher than the local one raises it and a lower one changes
// nothing, and a later local change goes at once and is confirmed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>

#include "engine/net/HttpRequest.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetMessages.h"
#include "engine/net/OnlineAccount.h"
#include "engine/session/EventFactory.h"
#include "framework/lobby/LobbyMessageFactory.h"
#include "tests/game/screens/SignedInFixture.h"
#include "tests/support/LoopbackAchievements.h"
#include "tests/support/LoopbackServer.h"

namespace {

using Vesk::RefPtr;

class AchievementsSyncTest : public screentest::SignedInScreenTest {
protected:
    void AddServices(civtest::LoopbackGameServer& server) override { server.AddService(m_achievements); }
    void SetUp() override
    {
        SignedInScreenTest::SetUp();
        if (HasFatalFailure()) return;
        // The profile keeps its achievements with its account.
        Duv::Profile* profile = game->GetCurrentProfile();
        ASSERT_TRUE(profile);
        profile->SetLinked(true);
        profile->SetLinkAttempted(true);
        service = game->GetAchievements();
        ASSERT_TRUE(service);
    }
    civtest::LoopbackAchievements::Record& OnServer(const char* name) { return m_achievements->records[1][name]; }
    int Local(const char* name) { return service->GetAchievement(name)->GetProgress(); }

    std::shared_ptr<civtest::LoopbackAchievements> m_achievements = std::make_shared<civtest::LoopbackAchievements>();
    Duv::Achievements* service = nullptr;
};

TEST_F(AchievementsSyncTest, OfflineProgressReachesTheServerAndOnlyHigherServerRecordsCount)
{
    // Offline: progress is counted locally.
    service->GetAchievement("finish_game")->Increment();
    service->GetAchievement("n_wars")->AdvanceTimes(4);
    // The account's other machine got further with the pacts and less far
    // with the wars.
    OnServer("n_pacts") = {3, 3};
    OnServer("n_wars") = {1, 1};

    ASSERT_NO_FATAL_FAILURE(SignIn());
    ASSERT_TRUE(Pump([&] { return m_achievements->lists > 0; })) << "the sign-in asked and answered";
    EXPECT_EQ(1, m_achievements->requests);
    EXPECT_EQ(0, m_achievements->lastSynchro) << "never synchronised before";
    EXPECT_EQ(3, Local("n_pacts")) << "a higher server record raises the local one";
    EXPECT_EQ(4, Local("n_wars")) << "a lower one changes nothing";
    EXPECT_EQ(1, OnServer("finish_game").progress) << "offline progress reached the server";
    EXPECT_EQ(4, OnServer("n_wars").progress);
    EXPECT_GT(service->GetSynchronization(), 0);

    // A single record from the server: higher raises, lower does nothing.
    m_achievements->Push(m_server, 1, "n_events", {7, 7});
    m_achievements->Push(m_server, 1, "n_wars", {2, 2});
    ASSERT_TRUE(Pump([&] { return Local("n_events") == 7; }));
    Pump([] { return false; }, 20);
    EXPECT_EQ(4, Local("n_wars"));

    // Now online: a local change goes at once and its delivery is confirmed.
    service->GetAchievement("n_wars")->Increment();
    ASSERT_TRUE(Pump([&] { return OnServer("n_wars").progress == 5 && service->GetPendingDeliveryCount() == 0; }));
    EXPECT_EQ(service->GetAchievement("n_wars")->GetLastChange(), service->GetSynchronization());
}

}  // namespace
