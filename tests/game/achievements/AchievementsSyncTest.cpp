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
#include "tests/game/screens/ScreenFixture.h"
#include "tests/support/LoopbackAchievements.h"
#include "tests/support/LoopbackServer.h"

namespace {

using Vesk::RefPtr;

class AchievementsSyncTest : public screentest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        m_certificate = civtest::TestCertificate::Make("127.0.0.1");
        std::ofstream(ram / "cacert.pem") << m_certificate.certificatePem;
        m_events = new Vesk::BaseEventFactory;
        m_serverEnvelope = std::make_unique<Vesk::MessageEnvelope>(nullptr, m_events.Get());
        m_server.UseEnvelope(m_serverEnvelope.get(), m_events.Get());
        m_server.AddService(m_achievements);
        m_keys = m_server.IssueToken(1, "ann");
        m_https = std::make_unique<civtest::LoopbackHttpsServer>(
            m_certificate, civtest::SignInHandler({"ann"}, {m_keys}, m_server.Port()));
        ASSERT_TRUE(m_https->Ok());
        m_http = std::make_unique<Vesk::HttpRequestManager>();
        m_http->LoadCertificates("ram://cacert.pem");
        RefPtr<Duv::MessageFactory> factory(new Duv::MessageFactory);
        factory->RegisterEngineMessages();
        Vesk::NetClientSettings settings;
        settings.accountServiceUrl = m_https->BaseUrl().c_str();
        m_envelope = std::make_unique<Vesk::MessageEnvelope>(factory.Get(), game->GetEventFactory());
        m_net = new Vesk::NetClient(game.Get(), m_http.get(), settings);
        m_net->SetCodec(m_envelope.get());
        m_net->SetEventFactory(game->GetEventFactory());
        m_previousLink = game->GetLink();
        game->AttachServerLink(m_net.Get());
        // The profile keeps its achievements with its account.
        Duv::Profile* profile = game->GetCurrentProfile();
        ASSERT_TRUE(profile);
        profile->SetLinked(true);
        profile->SetLinkAttempted(true);
        service = game->GetAchievements();
        ASSERT_TRUE(service);
    }
    void TearDown() override
    {
        if (game) {
            game->SetRootScene(nullptr);
            Frame();
            game->AttachServerLink(m_previousLink);
        }
        m_net = nullptr;
        m_http.reset();
        m_https.reset();
        ScreenTest::TearDown();
    }
    template <class Done>
    bool Pump(Done done, int rounds = 3000)
    {
        for (int i = 0; i < rounds; ++i) {
            m_http->Update();
            m_net->Update();
            m_server.Service();
            s_clock += 16;
            Frame(16);
            if (done()) return true;
            usleep(1000);
        }
        return false;
    }
    void SignIn()
    {
        RefPtr<Vesk::OnlineAccount> account(new Vesk::OnlineAccount);
        account->SetLogin("ann");
        Vesk::MakeSignInDigests("secret", &account->password, &account->password2);
        m_net->Login(account.Get(), 0);
        ASSERT_TRUE(Pump([&] { return m_net->IsConnected(); }));
    }
    civtest::LoopbackAchievements::Record& OnServer(const char* name) { return m_achievements->records[1][name]; }
    int Local(const char* name) { return service->GetAchievement(name)->GetProgress(); }

    civtest::TestCertificate m_certificate;
    RefPtr<Vesk::BaseEventFactory> m_events;
    std::unique_ptr<Vesk::MessageEnvelope> m_serverEnvelope;
    civtest::LoopbackGameServer m_server;
    std::shared_ptr<civtest::LoopbackAchievements> m_achievements = std::make_shared<civtest::LoopbackAchievements>();
    Vesk::ConnectionKeys m_keys;
    std::unique_ptr<civtest::LoopbackHttpsServer> m_https;
    std::unique_ptr<Vesk::HttpRequestManager> m_http;
    std::unique_ptr<Vesk::MessageEnvelope> m_envelope;
    RefPtr<Vesk::NetClient> m_net;
    Vesk::ServerLink* m_previousLink = nullptr;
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
