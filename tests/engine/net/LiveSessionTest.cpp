// Two clients signed in to the loopback server play a short seeded game of
// one session: each sends its moves as game events through the real
// envelope, the server numbers them, and both apply what the server sends
// back in its order. Their boards must stay equal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetMessages.h"
#include "engine/session/EventFactory.h"
#include "engine/core/Serialization.h"
#include "tests/support/FileDrives.h"
#include "tests/support/LoopbackServer.h"

namespace Vesk {
namespace {

// Registered with the event factory in SetUp, which builds a MoveEvent for this type when a packet
// is read.
constexpr int32_t kMoveEvent = 400002;

class MoveEvent : public BaseEvent {
public:
    MoveEvent() : BaseEvent(kMoveEvent) {}
    int Serialize(SerializationContext& context) override
    {
        // The base fields come first, then the cell, then the value. The first error stops the
        // rest, so the caller gets the code of the step that failed.
        int error = BaseEvent::Serialize(context);
        // The qualified name is needed: inside the class, the member Serialize would hide the free
        // function.
        if (error == 0) error = Vesk::Serialize(context, cell);
        if (error == 0) error = Vesk::Serialize(context, value);
        return error;
    }
    int32_t cell = 0;
    int32_t value = 0;
};

// The game object of one player: a 16-cell board the session's events fill.
struct Player : NetClientHost {
    NetClient* client = nullptr;
    int32_t board[16] = {};
    std::vector<int32_t> applied;
    // The client pointer is null until SetUp has built the NetClient, which is given this host in
    // its constructor; hence the check.
    bool IsCurrentSession(int32_t sessionId) override { return client && sessionId == client->GetCurrentSessionId(); }
    void DispatchEvent(BaseEvent* event) override
    {
        // The cast has no check of its own. It holds because kMoveEvent is the one event type
        // registered with the factory these clients use.
        auto* move = static_cast<MoveEvent*>(event);
        // The mask keeps the index within the 16 cells: 16 lands on 0 and -1 on 15. Sums come out
        // the same in whatever order they are added, so the boards alone would not show a change
        // of order.
        board[move->cell & 15] += move->value;
        // Keeps the order of arrival by sender, which the sums on the board cannot show.
        applied.push_back(move->senderPlayerId);
    }
    int32_t SignInClientVersion() override { return 360; }
    // The session the sign-in loads (-1: none).
    int32_t reload = -1;
    void OnLoggedIn(const LoginResponse&, int32_t, int32_t* session) override
    {
        // The caller may pass no place for the session. Otherwise -1 means none, and a real id
        // makes the sign-in load that session itself.
        if (session) *session = reload;
    }
};

class LiveSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(m_drives.Start(m_rom, m_ram));
        m_certificate = civtest::TestCertificate::Make("127.0.0.1");
        std::ofstream(m_rom / "cacert.pem") << m_certificate.certificatePem;
        // One event factory serves the server's envelope and both clients' envelopes, so both ends
        // read the same event types.
        m_events = new BaseEventFactory;
        m_events->RegisterCreator(kMoveEvent, &BaseEventFactory::Create<MoveEvent>);
        m_serverEnvelope = std::make_unique<MessageEnvelope>(nullptr, m_events.Get());
        m_game.UseEnvelope(m_serverEnvelope.get(), m_events.Get());
        m_keys[0] = m_game.IssueToken();
        m_keys[1] = m_game.IssueToken();
        m_https = std::make_unique<civtest::LoopbackHttpsServer>(
            m_certificate, [this](const civtest::LoopbackHttpsServer::Request&) {
                // Sign-ins take the two key sets in turn, whoever asks: the first gets set 0, the
                // second set 1, the third set 0 again. The counter is atomic because it changes in
                // the server's handler.
                const ConnectionKeys& keys = m_keys[m_signIns++ % 2];
                return civtest::LoopbackHttpsServer::Reply{
                    200, civtest::MakeSignInReply(keys, civtest::MakeSignInDocument(keys, m_game.Port(), true))};
            });
        ASSERT_TRUE(m_https->Ok());
        m_http = std::make_unique<HttpRequestManager>();
        m_http->LoadCertificates("cacert.pem");
        RefPtr<MessageFactory> factory(new MessageFactory);
        factory->RegisterEngineMessages();
        NetClientSettings settings;
        settings.accountServiceUrl = m_https->BaseUrl().c_str();
        for (int i = 0; i < 2; ++i) {
            m_envelopes[i] = std::make_unique<MessageEnvelope>(factory.Get(), m_events.Get());
            m_clients[i] = new NetClient(&m_players[i], m_http.get(), settings);
            m_clients[i]->SetCodec(m_envelopes[i].get());
            m_clients[i]->SetEventFactory(m_events.Get());
            // Completes the loop between host and client; until this line the player answers false
            // to each session question.
            m_players[i].client = m_clients[i].Get();
        }
    }
    void TearDown() override
    {
        // The clients hold a plain pointer to the HTTP manager, so they are released before it.
        for (auto& client : m_clients) client = nullptr;
        m_http.reset();
        m_https.reset();
        m_drives.Stop();
    }
    // Drives the HTTP manager, both clients and the game server from the test's own thread, one
    // round per millisecond or a little more. The condition is looked at after a round, so even
    // one that already holds costs a round. A condition that is never true turns this into a wait
    // of fixed length, whose false result is then ignored.
    template <class Done>
    bool Pump(Done done, int rounds = 2500)
    {
        for (int i = 0; i < rounds; ++i) {
            m_http->Update();
            for (auto& client : m_clients) client->Update();
            m_game.Service();
            if (done()) return true;
            usleep(1000);
        }
        return false;
    }

    civtest::TempDir m_rom, m_ram;
    civtest::QuietFileDrives m_drives;
    civtest::TestCertificate m_certificate;
    civtest::LoopbackGameServer m_game;
    ConnectionKeys m_keys[2];
    std::atomic<int> m_signIns{0};
    RefPtr<BaseEventFactory> m_events;
    std::unique_ptr<MessageEnvelope> m_serverEnvelope;
    std::unique_ptr<civtest::LoopbackHttpsServer> m_https;
    std::unique_ptr<HttpRequestManager> m_http;
    Player m_players[2];
    std::unique_ptr<MessageEnvelope> m_envelopes[2];
    RefPtr<NetClient> m_clients[2];
};

TEST_F(LiveSessionTest, TwoClientsPlayOneSessionAndKeepEqualBoards)
{
    for (int i = 0; i < 2; ++i) {
        RefPtr<OnlineAccount> account(new OnlineAccount);
        account->SetLogin(i == 0 ? "ann" : "bob");
        MakeSignInDigests("secret", &account->password, &account->password2);
        m_clients[i]->Login(account.Get(), 0);
        // Waiting inside the loop keeps the sign-ins apart, so client 0 gets key set 0 and client
        // 1 gets set 1.
        ASSERT_TRUE(Pump([&] { return m_clients[i]->IsConnected(); })) << "client " << i;
    }
    for (auto& client : m_clients) client->LoadSession(7);
    ASSERT_TRUE(Pump([&] { return m_clients[0]->GetCurrentSessionId() == 7 && m_clients[1]->GetCurrentSessionId() == 7; }));

    // Turns alternate; each turn is two or three moves from a seeded stream.
    std::mt19937 seeded(20261214);
    int sent = 0;
    for (int turn = 0; turn < 8; ++turn) {
        const int player = turn % 2;
        const int moves = 2 + int(seeded() % 2);
        for (int m = 0; m < moves; ++m) {
            RefPtr<MoveEvent> move(new MoveEvent);
            move->senderPlayerId = player;
            move->cell = int32_t(seeded() % 16);
            // From 1 to 9 and never 0, so a lost or doubled move changes the sum in its cell.
            move->value = int32_t(seeded() % 9) + 1;
            ASSERT_TRUE(m_clients[player]->SendGameEvent(move.Get(), nullptr, true));
            ++sent;
        }
        // The turn ends when both players have applied all moves sent so far. The sender is
        // included: its own moves reach its board through what the server sends back, not at the
        // time of sending.
        ASSERT_TRUE(Pump([&] {
            return m_players[0].applied.size() == size_t(sent) && m_players[1].applied.size() == size_t(sent);
        })) << "turn " << turn;
    }
    EXPECT_EQ(m_game.GetSessionEventCount(7), size_t(sent));
    // Eight turns of two or three moves give 16 to 24 entries, and both lists must name the same
    // senders in the same order.
    EXPECT_EQ(m_players[0].applied, m_players[1].applied);
    for (int cell = 0; cell < 16; ++cell) EXPECT_EQ(m_players[0].board[cell], m_players[1].board[cell]) << cell;
    // Everything sent was confirmed.
    EXPECT_TRUE(Pump([&] { return !m_clients[0]->HasUndeliveredMessages() && !m_clients[1]->HasUndeliveredMessages(); }));
}

// Info messages after a reload: ids the server reports as seen are not sent
// again; the next one goes out stamped with its id.
TEST_F(LiveSessionTest, InfoMessagesSkipWhatTheServerHasSeen)
{
    // The loaded session reports event 5 as seen up to order 2.
    m_game.SetLoadedInfo(5, 2);
    RefPtr<OnlineAccount> account(new OnlineAccount);
    account->SetLogin("ann");
    MakeSignInDigests("secret", &account->password, &account->password2);
    m_clients[0]->Login(account.Get(), 0);
    ASSERT_TRUE(Pump([&] { return m_clients[0]->IsConnected(); }));
    m_clients[0]->LoadSession(3);
    ASSERT_TRUE(Pump([&] { return m_clients[0]->GetCurrentSessionId() == 3; }));

    std::vector<bool> sent;
    for (int i = 0; i < 4; ++i) {
        RefPtr<EndTurnMessage> end(new EndTurnMessage(3, 1, {42}));
        // Messages for one event id are numbered from 0. Orders 0, 1 and 2 are already covered by
        // what the server reported, so these calls return false; order 3 is the first to go out.
        sent.push_back(m_clients[0]->SendInfoMessage(end.Get(), 5, nullptr, false));
    }
    EXPECT_EQ(sent, (std::vector<bool>{false, false, false, true}));
    ASSERT_TRUE(Pump([&] { return !m_clients[0]->HasUndeliveredMessages(); }));
    // Borrowed from the server's list of received data, which keeps the object alive while it is
    // read here.
    const Config* data = m_game.GetReceivedData().back().Get();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Get("info_msg_id")->GetInt("info_game_event_id", -1), 5);
    EXPECT_EQ(data->Get("info_msg_id")->GetInt("info_order", -1), 3);
    EXPECT_EQ(data->GetInt("sessionID", -1), 3);
}

}  // namespace
}  // namespace Vesk

namespace Vesk {
namespace {

// An event that cannot be written.
class BrokenEvent : public BaseEvent {
public:
    // Shares the type number of MoveEvent, so it is the failing Serialize, not an unknown type,
    // that stops the packing.
    BrokenEvent() : BaseEvent(kMoveEvent) {}
    int Serialize(SerializationContext&) override { return 2; }
};

class HeldEventsTest : public LiveSessionTest {
protected:
    void SignIn(int i)
    {
        // A failed ASSERT in here leaves just this helper, which is why the tests wrap the call in
        // ASSERT_NO_FATAL_FAILURE. Signing in again after a lost connection uses the same login
        // and password.
        RefPtr<OnlineAccount> account(new OnlineAccount);
        account->SetLogin(i == 0 ? "ann" : "bob");
        MakeSignInDigests("secret", &account->password, &account->password2);
        m_clients[i]->Login(account.Get(), 0);
        ASSERT_TRUE(Pump([&] { return m_clients[i]->IsConnected(); })) << "client " << i;
    }
    RefPtr<BaseEvent> Move(int32_t cell, int32_t value)
    {
        RefPtr<MoveEvent> move(new MoveEvent);
        move->cell = cell;
        move->value = value;
        // The reference count lives in the object, so a second RefPtr made from the plain pointer
        // shares it and keeps the event alive when the local one goes.
        return RefPtr<BaseEvent>(move.Get());
    }
};

// One run of game events with an event that cannot be written in its middle:
// the events ahead of it and after it all reach the session; it alone is lost.
TEST_F(HeldEventsTest, AnEventThatCannotBePackedCostsOnlyItself)
{
    ASSERT_NO_FATAL_FAILURE(SignIn(0));
    m_clients[0]->LoadSession(7);
    ASSERT_TRUE(Pump([&] { return m_clients[0]->GetCurrentSessionId() == 7; }));
    RefPtr<BaseEvent> broken(new BrokenEvent);
    for (int32_t cell = 0; cell < 3; ++cell) ASSERT_TRUE(m_clients[0]->SendGameEvent(Move(cell, 1).Get(), nullptr, false));
    // Sending a broken event still returns true: it is merely queued here, and the error shows
    // later, when the queue is packed.
    ASSERT_TRUE(m_clients[0]->SendGameEvent(broken.Get(), nullptr, false));
    for (int32_t cell = 3; cell < 5; ++cell) ASSERT_TRUE(m_clients[0]->SendGameEvent(Move(cell, 1).Get(), nullptr, false));
    // Three moves ahead of the broken event and two after it make five. The second condition shows
    // that the lost event does not stay behind as undelivered.
    ASSERT_TRUE(Pump([&] { return m_players[0].applied.size() == 5 && !m_clients[0]->HasUndeliveredMessages(); }));
    for (int32_t cell = 0; cell < 5; ++cell) EXPECT_EQ(m_players[0].board[cell], 1) << cell;
    EXPECT_EQ(m_game.GetSessionEventCount(7), 5u);
}

// The envelope itself: a run broken at its fourth message packs the three
// ahead of it; the broken one, first of the next call, packs nothing.
TEST_F(HeldEventsTest, PackingStopsBeforeTheMessageThatFails)
{
    std::vector<RefPtr<NetMessage>> queue;
    for (int32_t cell = 0; cell < 3; ++cell) queue.push_back(m_envelopes[0]->WrapGameEvent(Move(cell, 1).Get(), 7, false, 350));
    RefPtr<BaseEvent> broken(new BrokenEvent);
    queue.push_back(m_envelopes[0]->WrapGameEvent(broken.Get(), 7, false, 350));
    queue.push_back(m_envelopes[0]->WrapGameEvent(Move(4, 1).Get(), 7, false, 350));
    std::vector<uint8_t> bytes;
    // The result is the number of messages packed from the given index on, so the caller can
    // continue at index 3.
    EXPECT_EQ(m_envelopes[0]->Pack(queue, 0, 10, 350, bytes), 3);
    NetPacketContent content;
    ASSERT_TRUE(m_envelopes[0]->Read(bytes.data(), bytes.size(), m_events.Get(), content));
    EXPECT_EQ(content.announced, 3);
    EXPECT_EQ(content.events.size(), 3u);
    EXPECT_EQ(m_envelopes[0]->Pack(queue, 3, 13, 350, bytes), 0);
    // The buffer still held the packet of the first call; a call that packs nothing must clear it,
    // or the old packet could be sent again.
    EXPECT_TRUE(bytes.empty());
    // Starting one past the broken message works again, so a sender gets by it by skipping a
    // single entry.
    EXPECT_EQ(m_envelopes[0]->Pack(queue, 4, 13, 350, bytes), 1);
}

// A packet that announces no message confirms nothing, whatever number its
// header carries; the next packet that announces one confirms all of it.
TEST_F(HeldEventsTest, AHeaderWithoutMessagesConfirmsNothing)
{
    ASSERT_NO_FATAL_FAILURE(SignIn(0));
    m_clients[0]->LoadSession(7);
    // Waits until the traffic of loading the session is confirmed, so that the count of 1 below
    // can come from the quiet message alone.
    ASSERT_TRUE(Pump([&] { return m_clients[0]->GetCurrentSessionId() == 7 && !m_clients[0]->HasUndeliveredMessages(); }));
    m_game.SetBareConfirmations(true);
    RefPtr<NetMessageConfig> quiet(new NetMessageConfig(-1, 1));
    ASSERT_TRUE(m_clients[0]->SendConfig(quiet.Get(), "nothing", nullptr, false));
    const size_t queries = m_game.GetReceivedQueries().size();
    ASSERT_TRUE(Pump([&] { return m_game.GetReceivedQueries().size() == queries + 1; }));
    // The server has the message by now. These 60 further rounds give its bare header time to
    // arrive, and the message must still be unconfirmed afterwards.
    Pump([] { return false; }, 60);
    EXPECT_EQ(m_clients[0]->GetUnacknowledgedCount(), 1u);

    m_game.SetBareConfirmations(false);
    RefPtr<NetMessageConfig> again(new NetMessageConfig(-1, 1));
    ASSERT_TRUE(m_clients[0]->SendConfig(again.Get(), "nothing", nullptr, false));
    // Two messages were waiting, the quiet one and this one; a single confirming packet covers
    // both and brings the count to 0.
    ASSERT_TRUE(Pump([&] { return m_clients[0]->GetUnacknowledgedCount() == 0; }));
}

// Game events the server did not confirm before the connection was lost wait
// in the held list over the reconnect, count as undelivered, and go out again
// once the session code releases them; cleared, they are gone.
TEST_F(HeldEventsTest, UnconfirmedGameEventsWaitOverAReconnectUntilReleased)
{
    // The sign-in loads session 7 by itself, so this test never calls LoadSession, neither at
    // first nor after a reconnect.
    m_players[0].reload = 7;
    ASSERT_NO_FATAL_FAILURE(SignIn(0));
    ASSERT_TRUE(Pump([&] { return m_clients[0]->GetCurrentSessionId() == 7; }));
    // Switched off before the sends: the server still takes the events and passes them back, so
    // they are applied yet stay unconfirmed.
    m_game.SetConfirming(false);
    for (int32_t cell = 0; cell < 2; ++cell) ASSERT_TRUE(m_clients[0]->SendGameEvent(Move(cell, 1).Get(), nullptr, true));
    ASSERT_TRUE(Pump([&] { return m_players[0].applied.size() == 2; }));
    EXPECT_EQ(m_clients[0]->GetUnacknowledgedCount(), 2u);
    EXPECT_EQ(m_clients[0]->CountUnacknowledgedGameEvents(), 2);

    m_game.DropAll();
    // The client has to notice the loss first; signing in before that would not test a reconnect.
    ASSERT_TRUE(Pump([&] { return m_clients[0]->GetState() == kNetOffline; }));
    m_game.SetConfirming(true);
    ASSERT_NO_FATAL_FAILURE(SignIn(0));
    // An empty outgoing queue shows that the events are held apart, not just waiting there for the
    // next packet.
    ASSERT_TRUE(Pump([&] { return m_clients[0]->GetCurrentSessionId() == 7 && m_clients[0]->GetOutgoingCount() == 0; }));
    EXPECT_EQ(m_clients[0]->GetHeldCount(), 2u);
    EXPECT_TRUE(m_clients[0]->HasUndeliveredMessages());
    Pump([] { return false; }, 50);
    EXPECT_EQ(m_game.GetSessionEventCount(7), 2u) << "held events wait for the session";

    m_clients[0]->ReleaseHeldMessages();
    ASSERT_TRUE(Pump([&] { return !m_clients[0]->HasUndeliveredMessages(); }));
    // The server had already counted both events before the connection dropped and counts them
    // again after the release: 2 + 2 = 4.
    EXPECT_EQ(m_game.GetSessionEventCount(7), 4u);
    EXPECT_EQ(m_clients[0]->GetHeldCount(), 0u);

    // Once more, and this time the session was built anew: nothing goes.
    m_game.SetConfirming(false);
    ASSERT_TRUE(m_clients[0]->SendGameEvent(Move(5, 1).Get(), nullptr, true));
    // Waits for the server's count, 4 + 1, so the event has been taken but not confirmed when the
    // connection is dropped.
    ASSERT_TRUE(Pump([&] { return m_game.GetSessionEventCount(7) == 5; }));
    m_game.DropAll();
    ASSERT_TRUE(Pump([&] { return m_clients[0]->GetState() == kNetOffline; }));
    m_game.SetConfirming(true);
    ASSERT_NO_FATAL_FAILURE(SignIn(0));
    ASSERT_TRUE(Pump([&] { return m_clients[0]->GetHeldCount() == 1u; }));
    m_clients[0]->ClearHeldMessages();
    ASSERT_TRUE(Pump([&] { return !m_clients[0]->HasUndeliveredMessages(); }));
    // Fifty quiet rounds would let a leftover event reach the server; the count staying at 5 shows
    // that the cleared one was not sent again.
    Pump([] { return false; }, 50);
    EXPECT_EQ(m_game.GetSessionEventCount(7), 5u);
}

}  // namespace
}  // namespace Vesk
