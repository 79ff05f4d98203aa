// The events of a short seeded game of cards travel between two clients
// signed in to the loopback server, each seat's moves sent by its own
// client through the real envelope. Both receive the whole game in the
// server's order, byte for byte but the time stamp, and the events one
// client received replay to the boards of the live game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetMessages.h"
#include "engine/session/EventRecord.h"
#include "engine/session/EventsFile.h"
#include "engine/core/Serialization.h"
#include "framework/session/EventSaver.h"
#include "game/ai/selfplay/SelfPlayEnvironment.h"
#include "game/ai/selfplay/SelfPlayGame.h"
#include "game/context/GameContext.h"
#include "game/session/session/SessionGameHost.h"
#include "tests/support/FileDrives.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestSupport.h"

namespace Zov {
namespace {

using Events = std::vector<Vesk::RefPtr<Vesk::BaseEvent>>;

// One seat's program: it applies what the server sends in its order.
struct Seat : Vesk::NetClientHost {
    Vesk::RefPtr<Vesk::NetClient> client;
    std::unique_ptr<Vesk::MessageEnvelope> envelope;
    Events received;
    // A seat exists before its client is made and after TearDown drops it, so the pointer is
    // tested before it is used.
    bool IsCurrentSession(int32_t sessionId) override { return client && sessionId == client->GetCurrentSessionId(); }
    // Holds a counted reference, so the event outlives this call. The test measures progress by
    // the length of this list, which makes its order the order of arrival.
    void DispatchEvent(Vesk::BaseEvent* event) override { received.push_back(Vesk::RefPtr<Vesk::BaseEvent>(event)); }
    int32_t SignInClientVersion() override { return 360; }
};

// The event's record past its time stamp (sending stamps it anew).
std::string Bytes(Vesk::BaseEvent* event)
{
    std::stringstream bytes;
    Vesk::BinFormatter<std::stringstream> formatter(bytes);
    Vesk::SerializationContext out(&formatter, true);
    Vesk::WriteEventRecord(out, event);
    // The eight bytes cut off are the stamp at the head of the record. A record shorter than that
    // would make substr throw std::out_of_range.
    return bytes.str().substr(8);
}

class LiveCardGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before the environment is built and is undone in TearDown only after the
        // environment is gone.
        civtest::BeginOwnFileModule();
        environment = std::make_unique<AI::SelfPlayEnvironment>(civtest::DataDir(), saves.Path());
        ASSERT_TRUE(environment->IsReady()) << environment->GetError();
    }
    void TearDown() override
    {
        // The clients go first because each was built with a raw pointer to the HTTP manager and
        // uses its seat's envelope through another. Left to the destructors, a seat would drop its
        // envelope before its client, as members die in reverse order of declaration.
        for (Seat& seat : seats) seat.client = nullptr;
        http.reset();
        https.reset();
        environment.reset();
        civtest::EndOwnFileModule();
    }
    // Decodes saves/<name>.events from memory. The first callback turns each record into an event
    // through the host's factory, the second collects it, and the header is filled for the caller,
    // who needs it again to write a file that can be replayed.
    Events ReadEvents(const std::string& name, Vesk::EventsFileHeader& header)
    {
        std::stringstream bytes(civtest::ReadFile(saves / (name + ".events")));
        Events events;
        Vesk::ReadEventsFile(
            bytes, [&](Vesk::SerializationContext& in) { return Vesk::ReadEventRecord(in, host.GetEventFactory()); },
            header, [&](Vesk::RefPtr<Vesk::BaseEvent> event) { events.push_back(event); });
        return events;
    }
    // The counterpart of ReadEvents: format version and seed are carried over from the given
    // header, while the count comes from the list itself. The sum file is computed from the very
    // bytes written, so the two files have to be produced together.
    void WriteEvents(const std::string& name, const Vesk::EventsFileHeader& header, const Events& events)
    {
        std::stringstream bytes;
        Vesk::BinFormatter<std::stringstream> formatter(bytes);
        Vesk::SerializationContext out(&formatter, true);
        Vesk::WriteEventsHeader(out, header.formatVersion, int32_t(events.size()), header.seed);
        for (const auto& event : events) Vesk::WriteEventRecord(out, event.Get());
        civtest::WriteFile(saves / (name + ".events"), bytes.str());
        civtest::WriteFile(saves / (name + ".events.sum"), Duv::EventSaver::MakeSumText(bytes.str()));
    }
    // Drives the HTTP manager, both clients and the game server by turns on the calling thread,
    // since a reply can need several rounds to get through. The condition is tested after each
    // round, so at least one always runs. With the default limit it sleeps about two seconds in
    // total (4000 times 500 microseconds) before giving up with false. Both seats must have a
    // client by then.
    template <class Done>
    bool Pump(Done done, int rounds = 4000)
    {
        for (int i = 0; i < rounds; ++i) {
            http->Update();
            for (Seat& seat : seats) seat.client->Update();
            server.Service();
            if (done()) return true;
            usleep(500);
        }
        return false;
    }

    civtest::TempDir saves;
    std::unique_ptr<AI::SelfPlayEnvironment> environment;
    GameContext context{1};
    SessionGameHost host{context};
    civtest::LoopbackGameServer server;
    std::unique_ptr<Vesk::MessageEnvelope> serverEnvelope;
    std::unique_ptr<civtest::LoopbackHttpsServer> https;
    std::unique_ptr<Vesk::HttpRequestManager> http;
    Vesk::ConnectionKeys keys[2];
    // Counts the sign-in requests answered so far; its parity picks the keys, so the first request
    // gets keys[0] and the second keys[1].
    std::atomic<int> signIns{0};
    Seat seats[2];
};

TEST_F(LiveCardGameTest, TwoClientsExchangeAGameOfCardsAndKeepEqualBoards)
{
    AI::SelfPlaySetup setup;
    setup.seed = 11;
    setup.levels = {0, 0};
    setup.lastAge = 1;
    setup.frameLimit = 200000;
    AI::SelfPlayGame game(*environment, setup);
    ASSERT_TRUE(game.Play());
    ASSERT_TRUE(game.Save("live"));
    Vesk::EventsFileHeader header;
    const Events played = ReadEvents("live", header);
    // A lower bound, so that the exchange below cannot pass on an empty or tiny game.
    ASSERT_GT(played.size(), 50u);

    // The account service and the game server on the loopback interface.
    Vesk::BaseEventFactory* events = host.GetEventFactory();
    // The host's event factory is shared by the server, both clients and ReadEvents, so a type id
    // means the same event class on each side.
    serverEnvelope = std::make_unique<Vesk::MessageEnvelope>(nullptr, events);
    server.UseEnvelope(serverEnvelope.get(), events);
    keys[0] = server.IssueToken();
    keys[1] = server.IssueToken();
    const civtest::TestCertificate certificate = civtest::TestCertificate::Make("127.0.0.1");
    civtest::WriteFile(saves / "cacert.pem", certificate.certificatePem);
    https = std::make_unique<civtest::LoopbackHttpsServer>(certificate, [this](const auto&) {
        const Vesk::ConnectionKeys& k = keys[signIns++ % 2];
        return civtest::LoopbackHttpsServer::Reply{
            200, civtest::MakeSignInReply(k, civtest::MakeSignInDocument(k, server.Port(), true))};
    });
    ASSERT_TRUE(https->Ok());
    http = std::make_unique<Vesk::HttpRequestManager>();
    http->LoadCertificates("ram://cacert.pem");
    Vesk::RefPtr<Vesk::MessageFactory> factory(new Vesk::MessageFactory);
    factory->RegisterEngineMessages();
    Vesk::NetClientSettings settings;
    settings.accountServiceUrl = https->BaseUrl().c_str();
    for (Seat& seat : seats) {
        seat.envelope = std::make_unique<Vesk::MessageEnvelope>(factory.Get(), events);
        seat.client = new Vesk::NetClient(&seat, http.get(), settings);
        seat.client->SetCodec(seat.envelope.get());
        seat.client->SetEventFactory(events);
    }
    // One seat is connected before the next signs in. The keys are dealt by order of request, so
    // overlapping sign-ins could swap them between the seats.
    for (Seat& seat : seats) {
        Vesk::RefPtr<Vesk::OnlineAccount> account(new Vesk::OnlineAccount);
        account->SetLogin(&seat == &seats[0] ? "ann" : "bob");
        Vesk::MakeSignInDigests("secret", &account->password, &account->password2);
        seat.client->Login(account.Get(), 0);
        ASSERT_TRUE(Pump([&] { return seat.client->IsConnected(); }));
    }
    // Both clients ask to load the session before the wait, and no event is sent until both report
    // session 21.
    for (Seat& seat : seats) seat.client->LoadSession(21);
    ASSERT_TRUE(Pump([&] {
        return seats[0].client->GetCurrentSessionId() == 21 && seats[1].client->GetCurrentSessionId() == 21;
    }));

    // Each event leaves from its own seat's client once the one before it
    // came back, as a player answers only what he has seen.
    for (size_t i = 0; i < played.size(); ++i) {
        // Player 1 sends from the second client; any other sender id falls to the first one.
        Seat& sender = seats[played[i]->senderPlayerId == 1 ? 1 : 0];
        ASSERT_TRUE(sender.client->SendGameEvent(played[i].Get(), nullptr, true)) << i;
        // For i = 0 each list must hold one event, for i = 1 two, and so on. Going on sooner would
        // let events from different clients overtake each other, and the order compared below
        // would no longer be fixed.
        ASSERT_TRUE(Pump([&] { return seats[0].received.size() > i && seats[1].received.size() > i; })) << i;
    }
    EXPECT_EQ(server.GetSessionEventCount(21), played.size());
    for (const Seat& seat : seats) {
        // The waits above accept longer lists too, so this exact size is what catches an event
        // delivered twice.
        ASSERT_EQ(seat.received.size(), played.size());
        for (size_t i = 0; i < played.size(); ++i) {
            // Type and sender are compared ahead of the bytes, so a mix-up in order fails with
            // readable numbers instead of two binary strings.
            ASSERT_EQ(seat.received[i]->typeId, played[i]->typeId) << i;
            ASSERT_EQ(seat.received[i]->senderPlayerId, played[i]->senderPlayerId) << i;
            ASSERT_EQ(Bytes(seat.received[i].Get()), Bytes(played[i].Get())) << i;
        }
    }

    // What the second client received replays to the live game's boards.
    WriteEvents("received", header, seats[1].received);
    // Replay finds its files by name, so the live game's .v2 file is copied under the new one.
    // Only the events then come from the network.
    civtest::WriteFile(saves / "received.v2", civtest::ReadFile(saves / "live.v2"));
    EXPECT_TRUE(game.Replay("received")) << game.GetReport().replayDifferences[0];
    EXPECT_EQ(game.GetReport().firstDifferentEvent, -1);
    EXPECT_EQ(game.GetReport().replay.scores, game.GetReport().live.scores);
}

}  // namespace
}  // namespace Zov
