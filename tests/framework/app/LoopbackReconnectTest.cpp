// The framework's game object over the real network client, against the
// loopback account service and game server: it signs in, loses the
// connection and lets its reconnector sign in again.
#include <unistd.h>

#include <fstream>
#include <memory>

#include "engine/net/HttpRequest.h"
#include "engine/net/NetClient.h"
#include "framework/app/game/Reconnector.h"
#include "tests/framework/app/ShellFixture.h"
#include "tests/support/LoopbackServer.h"

namespace shelltest {
namespace {

class LoopbackReconnectTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        const civtest::TestCertificate certificate = civtest::TestCertificate::Make("127.0.0.1");
        std::ofstream(rom / "cacert.pem") << certificate.certificatePem;
        keys = gameServer.IssueToken();
        https = std::make_unique<civtest::LoopbackHttpsServer>(certificate, [this](const auto&) {
            return civtest::LoopbackHttpsServer::Reply{
                200, civtest::MakeSignInReply(keys, civtest::MakeSignInDocument(keys, gameServer.Port(), true))};
        });
        ASSERT_TRUE(https->Ok());
        http = std::make_unique<Vesk::HttpRequestManager>();
        http->LoadCertificates("cacert.pem");
        Vesk::NetClientSettings settings;
        settings.accountServiceUrl = https->BaseUrl().c_str();
        client = new Vesk::NetClient(game.Get(), http.get(), settings);
        client->SetCodec(&envelope);
        game->AttachServerLink(client.Get());
        RefPtr<Vesk::OnlineAccount> account(new Vesk::OnlineAccount);
        account->SetLogin("bob");
        Vesk::MakeSignInDigests("secret", &account->password, &account->password2);
        services.account = account;
    }
    void TearDown() override
    {
        game->AttachServerLink(nullptr);
        ShellTest::TearDown();
        client = nullptr;
        http.reset();
        https.reset();
    }
    template <class Done>
    bool Run(Done done)
    {
        for (int i = 0; i < 2000; ++i) {
            http->Update();
            client->Update();
            gameServer.Service();
            Frame(16);
            if (done()) return true;
            usleep(2000);
        }
        return false;
    }

    civtest::LoopbackGameServer gameServer;
    civtest::TestEnvelope envelope;
    Vesk::ConnectionKeys keys;
    std::unique_ptr<civtest::LoopbackHttpsServer> https;
    std::unique_ptr<Vesk::HttpRequestManager> http;
    RefPtr<Vesk::NetClient> client;
};

TEST_F(LoopbackReconnectTest, TheReconnectorSignsInAgainAfterALostConnection)
{
    game->Login(nullptr);
    ASSERT_TRUE(Run([&] { return client->IsConnected(); }));
    ASSERT_TRUE(Run([&] { return game->GetReconnector()->GetState() == Duv::Reconnector::kConnected; }));
    EXPECT_EQ(services.account->userId, 42);
    EXPECT_EQ(Count(services.log, "assign"), 1);

    gameServer.DropAll();
    ASSERT_TRUE(Run([&] { return gameServer.GetConnections() == 2 && client->IsConnected(); }));
    ASSERT_TRUE(Run([&] { return game->GetReconnector()->GetState() == Duv::Reconnector::kConnected; }));
    EXPECT_EQ(https->GetRequests().size(), 2u);
    EXPECT_EQ(Count(services.log, "assign"), 2);
}

}  // namespace
}  // namespace shelltest
