// The framework's game object over the real network client, against the
// loopback account service and game server: it signs in, loses the
// connection and lets its reconnector sign in again; an online session's
// turns reach the server.
#include <unistd.h>

#include <fstream>
#include <memory>

#include "engine/net/HttpRequest.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetMessages.h"
#include "engine/session/EventFactory.h"
#include "framework/app/game/Reconnector.h"
#include "framework/lobby/LobbyMessageFactory.h"
#include "tests/framework/app/ShellFixture.h"
#include "tests/support/LoopbackServer.h"

namespace shelltest {
namespace {

// Joins the real client to two local servers: the HTTPS one answers the sign-in, and its answer
// carries the keys and port of the game server the client then connects to.
class LoopbackReconnectTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        const civtest::TestCertificate certificate = civtest::TestCertificate::Make("127.0.0.1");
        // The certificate made for the HTTPS server is also written as the client's authority
        // file, so it must be on disk before LoadCertificates reads it below.
        std::ofstream(rom / "cacert.pem") << certificate.certificatePem;
        // The game server issues the keys that the HTTPS reply hands out, so both servers agree on
        // the same sign-in.
        keys = gameServer.IssueToken();
        // The reply is built from the fixture's keys and port at each request, so a second sign-in
        // is answered just like the first.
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
        // The game lets go of the client before the client is released. The client in turn goes
        // before the HTTP manager it was given, and the HTTPS server goes last.
        game->AttachServerLink(nullptr);
        ShellTest::TearDown();
        client = nullptr;
        http.reset();
        https.reset();
    }
    template <class Done>
    bool Run(Done done)
    {
        // Each round steps HTTP, client, game server and game once, then checks the condition. The
        // limit of 2000 rounds at 16 ms is 32 seconds of game time, and the 2 ms sleeps add at
        // least 4 seconds of real time before it gives up.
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

    // Both ends speak the client's real envelope from now on.
    void UseTheRealEnvelope()
    {
        events = new Vesk::BaseEventFactory;
        serverEnvelope = std::make_unique<Vesk::MessageEnvelope>(nullptr, events.Get());
        gameServer.UseEnvelope(serverEnvelope.get(), events.Get());
        RefPtr<Duv::MessageFactory> factory(new Duv::MessageFactory);
        factory->RegisterEngineMessages();
        realEnvelope = std::make_unique<Vesk::MessageEnvelope>(factory.Get(), game->GetEventFactory());
        client->SetCodec(realEnvelope.get());
    }

    civtest::LoopbackGameServer gameServer;
    civtest::TestEnvelope envelope;
    RefPtr<Vesk::BaseEventFactory> events;
    // Declared after the event factory, so the envelopes are destroyed before it. The server's
    // envelope was given a plain pointer to that factory.
    std::unique_ptr<Vesk::MessageEnvelope> serverEnvelope, realEnvelope;
    Vesk::ConnectionKeys keys;
    std::unique_ptr<civtest::LoopbackHttpsServer> https;
    std::unique_ptr<Vesk::HttpRequestManager> http;
    RefPtr<Vesk::NetClient> client;
};

TEST_F(LoopbackReconnectTest, TheReconnectorSignsInAgainAfterALostConnection)
{
    game->Login(nullptr);
    ASSERT_TRUE(Run([&] { return client->IsConnected(); }));
    // The connection and the reconnector's state are waited for separately, since the reconnector
    // need not reach its state in the same round.
    ASSERT_TRUE(Run([&] { return game->GetReconnector()->GetState() == Duv::Reconnector::kConnected; }));
    // SetUp sets no user id, so 42 shows that the sign-in reply was applied to the account.
    EXPECT_EQ(services.account->userId, 42);
    EXPECT_EQ(Count(services.log, "assign"), 1);

    gameServer.DropAll();
    // The count includes the dropped connection, so it is 2 after one reconnect. Checking
    // IsConnected() alone could pass while the client had not yet noticed the loss.
    ASSERT_TRUE(Run([&] { return gameServer.GetConnections() == 2 && client->IsConnected(); }));
    ASSERT_TRUE(Run([&] { return game->GetReconnector()->GetState() == Duv::Reconnector::kConnected; }));
    // Two requests show that the reconnector went through the account service again instead of
    // only reopening the game connection.
    EXPECT_EQ(https->GetRequests().size(), 2u);
    EXPECT_EQ(Count(services.log, "assign"), 2);
}

// The session says whose turn starts and ends; the game object sends it as
// the server reads it, stamped with the number of events it follows (the
// order counting up within one event).
TEST_F(LoopbackReconnectTest, AnOnlineSessionsTurnsReachTheServerWithTheEventsTheyFollow)
{
    // The envelopes are switched before the login, so both ends already agree when the first
    // message is sent.
    UseTheRealEnvelope();
    game->Login(nullptr);
    ASSERT_TRUE(Run([&] { return client->IsConnected(); }));
    RefPtr<ShellSession> session = StartSession(12);
    session->SetOnline(true);
    // Two applied events bring the counter to 2, the number both turn messages must carry below.
    for (int value : {1, 2}) session->ApplyEvent(civtest::Move(value));
    ASSERT_EQ(2, session->GetEventCounter());
    RefPtr<Vesk::Config> custom(new Vesk::ConfigMapping);
    custom->Set("round", new Vesk::ConfigScalar(3));
    session->SendStartTurn(5, {42, 43}, 1, custom, 1);
    session->SendEndTurn(6, {42}, nullptr);
    std::vector<civtest::LoopbackGameServer::Received> turns;
    ASSERT_TRUE(Run([&] {
        // The whole received list is scanned again in each round, so without clearing, a message
        // seen in an earlier round would be counted twice.
        turns.clear();
        for (const auto& m : gameServer.GetReceivedMessages())
            if (m.messageId.find("TurnMessage") != std::string::npos) turns.push_back(m);
        return turns.size() == 2;
    }));
    // Both messages follow event 2, so only the order tells them apart: 0 for the start and 1 for
    // the end.
    const struct {
        const char* messageId;
        int32_t state;
        std::vector<int32_t> users;
        int32_t order;
    } expected[] = {{Vesk::kStartTurnMessageTypeName, 5, {42, 43}, 0}, {Vesk::kEndTurnMessageTypeName, 6, {42}, 1}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].messageId);
        EXPECT_EQ(expected[i].messageId, turns[i].messageId);
        const Vesk::Config* data = turns[i].data.Get();
        ASSERT_TRUE(data);
        EXPECT_EQ(12, data->GetInt("sessionID", 0));
        EXPECT_EQ(expected[i].state, data->GetInt("in_game_state", 0));
        std::vector<int32_t> users;
        if (data->HasSequence("users"))
            for (const auto& u : data->GetItemsOf("users")) users.push_back(u->AsInt());
        EXPECT_EQ(expected[i].users, users);
        const Vesk::Config* info = data->Get("info_msg_id");
        ASSERT_TRUE(info && info->IsMapping());
        // The default of -1 differs from every expected value here, so a missing field cannot pass
        // as a real one.
        EXPECT_EQ(2, info->GetInt("info_game_event_id", -1)) << "after the two events applied";
        EXPECT_EQ(expected[i].order, info->GetInt("info_order", -1));
    }
    const Vesk::Config* start = turns[0].data.Get();
    EXPECT_EQ(600, start->GetInt("time", 0)) << "the time of kind 1";
    EXPECT_TRUE(start->GetBool("reset_reserve", false));
    ASSERT_TRUE(start->HasMapping("info_custom_data"));
    EXPECT_EQ(3, start->Get("info_custom_data")->GetInt("round", 0));
    // The end of the turn was sent with a null custom configuration, and the key must then be
    // absent, not empty.
    EXPECT_FALSE(turns[1].data->Has("info_custom_data"));
    // The session is taken out of the game while the link is still attached; TearDown detaches it
    // afterwards.
    game->SetEventSession(nullptr, true);
}

}  // namespace
}  // namespace shelltest
