// Three clients signed in to the loopback server use the lobby: two of them
// make a live session, seat themselves, start it and play its first turns,
// while the third watches the session change. Kick and cancel reach
// everyone, and every client's lists stay in order with their positions.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetMessages.h"
#include "engine/session/EventFactory.h"
#include "engine/core/Serialization.h"
#include "framework/lobby/LinkLobbyHost.h"
#include "framework/lobby/LobbyData.h"
#include "framework/lobby/LobbyMessageFactory.h"
#include "tests/framework/lobby/LobbyFixture.h"
#include "tests/support/FileDrives.h"
#include "tests/support/LoopbackServer.h"

namespace Duv {
namespace {

using Vesk::RefPtr;

// The constructor below and the factory registration in SetUp must use the same id, or a received
// event could not be made as a PlaceEvent.
constexpr int32_t kPlaceEvent = 400003;

// The smallest game event that can show a difference between two clients: an amount to add to a
// board cell. The factory makes it empty and Serialize carries its fields, so a new field has to
// be added there too.
class PlaceEvent : public Vesk::BaseEvent {
public:
    PlaceEvent() : Vesk::BaseEvent(kPlaceEvent) {}
    int Serialize(Vesk::SerializationContext& context) override
    {
        // The base part comes first and the order of the fields is the layout. The first non-zero
        // error skips the rest and is returned.
        int error = Vesk::BaseEvent::Serialize(context);
        if (error == 0) error = Vesk::Serialize(context, cell);
        if (error == 0) error = Vesk::Serialize(context, value);
        return error;
    }
    int32_t cell = 0;
    int32_t value = 0;
};

// One player's program: its client, its lobby model and a board the
// session's events fill.
struct Client : Vesk::NetClientHost {
    // Empty until SetUp creates the client. The link host is built on it and the lobby registers
    // its messages with it, so it has to outlive the lobby.
    RefPtr<Vesk::NetClient> net;
    std::unique_ptr<Vesk::MessageEnvelope> envelope;
    std::unique_ptr<lobbytest::LinkTestHost> host;
    RefPtr<LobbyData> lobby;
    lobbytest::EventLog events;
    int32_t board[9] = {};
    int32_t applied = 0;
    int32_t userId = 0;

    // With no client yet there is no current session, hence the check of net before it is used.
    bool IsCurrentSession(int32_t sessionId) override { return net && sessionId == net->GetCurrentSessionId(); }
    void DispatchEvent(Vesk::BaseEvent* event) override
    {
        // The cast is unchecked: it relies on PlaceEvent being the kind of event this test
        // registers and sends. A second kind would need a test of the event's id here.
        auto* place = static_cast<PlaceEvent*>(event);
        // The value is added, not stored, so an event applied twice or lost changes the total. The
        // remainder keeps a non-negative cell within the nine entries.
        board[place->cell % 9] += place->value;
        ++applied;
    }
    int32_t SignInClientVersion() override { return 360; }
};

class LobbyOnlineTest : public ::testing::Test {
protected:
    static constexpr int kClients = 3;
    // The index is the client's number and the user id is index + 1: ann is client 0 and user 1,
    // bob client 1 and user 2, cid client 2 and user 3.
    const char* const m_logins[kClients] = {"ann", "bob", "cid"};

    // Builds the server side first and then the clients, since each step uses what the earlier
    // ones made: the drives hold the certificate file, the tokens go into the sign-in handler, and
    // the clients need the service's address.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(m_drives.Start(m_rom, m_ram));
        m_certificate = civtest::TestCertificate::Make("127.0.0.1");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // LoadCertificates reads it.
        std::ofstream(m_rom / "cacert.pem") << m_certificate.certificatePem;
        m_events = new Vesk::BaseEventFactory;
        m_events->RegisterCreator(kPlaceEvent, &Vesk::BaseEventFactory::Create<PlaceEvent>);
        m_serverEnvelope = std::make_unique<Vesk::MessageEnvelope>(nullptr, m_events.Get());
        m_server.UseEnvelope(m_serverEnvelope.get(), m_events.Get());
        // Tokens are issued before the HTTPS server is built because its handler is given the
        // finished keys.
        for (int i = 0; i < kClients; ++i) m_keys[i] = m_server.IssueToken(i + 1, m_logins[i]);
        m_https = std::make_unique<civtest::LoopbackHttpsServer>(
            m_certificate, civtest::SignInHandler({std::begin(m_logins), std::end(m_logins)},
                                                  {std::begin(m_keys), std::end(m_keys)}, m_server.Port()));
        ASSERT_TRUE(m_https->Ok());
        m_http = std::make_unique<Vesk::HttpRequestManager>();
        m_http->LoadCertificates("cacert.pem");
        RefPtr<MessageFactory> factory(new MessageFactory);
        // The lobby classes alone are not enough: the clients also exchange engine messages, such
        // as the one that loads a session.
        factory->RegisterEngineMessages();
        Vesk::NetClientSettings settings;
        settings.accountServiceUrl = m_https->BaseUrl().c_str();
        for (int i = 0; i < kClients; ++i) {
            Client& c = m_clients[i];
            c.userId = i + 1;
            // Each client has its own envelope, while the message and event factories are shared
            // by all three.
            c.envelope = std::make_unique<Vesk::MessageEnvelope>(factory.Get(), m_events.Get());
            c.net = new Vesk::NetClient(&c, m_http.get(), settings);
            c.net->SetCodec(c.envelope.get());
            c.net->SetEventFactory(m_events.Get());
            c.host = std::make_unique<lobbytest::LinkTestHost>(c.net.Get());
            // The lobby gets a plain pointer to the host, so the host must stay alive until
            // TearDown has released the lobby.
            c.lobby = new LobbyData(c.host.get(), true, true);
            c.lobby->RegisterNetMessages(c.net.Get());
            c.lobby->AddListener(&c.events);
        }
    }
    // Releases things in the reverse order of use: the lobby before the client it is registered
    // with, the clients before the HTTP manager they were given, and the manager before the server
    // it talks to.
    void TearDown() override
    {
        for (Client& c : m_clients) {
            c.lobby = nullptr;
            c.net = nullptr;
        }
        m_http.reset();
        m_https.reset();
        m_drives.Stop();
    }
    // Drives the whole test from one thread: a round runs the HTTP work, each client with its
    // lobby, then the server, and then asks done. With 3000 rounds and a sleep of 1 ms in each, it
    // gives up after three seconds or a little more and returns false. Because done may run
    // thousands of times, it should only look and not send anything.
    template <class Done>
    bool Pump(Done done, int rounds = 3000)
    {
        for (int i = 0; i < rounds; ++i) {
            m_http->Update();
            for (Client& c : m_clients) {
                c.net->Update();
                c.lobby->Update();
            }
            m_server.Service();
            if (done()) return true;
            usleep(1000);
        }
        return false;
    }
    // Signing in takes two waits: first for the connection, since the account is read from the
    // client after it, and then for the lists, which the lobby has once it has been told of the
    // login. Without the second wait a test could look at lists that have not arrived.
    void SignIn(int i)
    {
        Client& c = m_clients[i];
        RefPtr<Vesk::OnlineAccount> account(new Vesk::OnlineAccount);
        account->SetLogin(m_logins[i]);
        Vesk::MakeSignInDigests("secret", &account->password, &account->password2);
        c.net->Login(account.Get(), 0);
        ASSERT_TRUE(Pump([&] { return c.net->IsConnected(); })) << m_logins[i];
        ASSERT_EQ(c.net->GetCurrentAccount()->userId, i + 1);
        c.lobby->OnLogin(c.net->GetCurrentAccount());
        ASSERT_TRUE(Pump([&] { return c.lobby->AreListsReceived(); })) << m_logins[i];
    }
    // Every client's open and running lists: numbered 0..n-1, in order.
    void ExpectListsInOrder(const char* step)
    {
        for (Client& c : m_clients) {
            // Both lists are checked for numbering, but the sort order is checked for the open
            // list alone.
            for (const auto* list : {&c.lobby->GetOpenSessions(), &c.lobby->GetRunningSessions()}) {
                for (size_t i = 0; i < list->size(); ++i)
                    EXPECT_EQ((*list)[i]->listPosition, int32_t(i)) << step << " client " << c.userId;
            }
            LobbyOpenedSessionsComparator order(nullptr, -10);
            // The order of open sessions depends on who is looking, so the comparator is given
            // this client's own user id.
            struct Me : LobbyViewer {
                int32_t id;
                bool GetViewerId(int32_t& u) const override
                {
                    u = id;
                    return true;
                }
            } me;
            me.id = c.userId;
            LobbyOpenedSessionsComparator mine(&me, -10);
            const auto& open = c.lobby->GetOpenSessions();
            // The test is that a later entry does not sort before its predecessor. Equal
            // neighbours therefore pass.
            for (size_t i = 1; i < open.size(); ++i)
                EXPECT_FALSE(mine.Compare(open[i].Get(), open[i - 1].Get())) << step << " client " << c.userId;
        }
    }
    // The result is empty when this client does not list the session. The reference keeps a found
    // one alive while the caller examines it, even if the lobby drops it.
    RefPtr<MultiplayerSession> SessionOf(int i, int32_t id) { return m_clients[i].lobby->FindSession(id); }
    // The session as every listed client sees it.
    template <class Check>
    bool AllSee(std::initializer_list<int> who, int32_t id, Check check)
    {
        // All the clients named must satisfy the check in the same round. The check is handed a
        // null pointer for a client that does not list the session, so it has to test for that,
        // and a cancelled session is recognised by just that.
        return Pump([&] {
            for (int i : who) {
                RefPtr<MultiplayerSession> s = SessionOf(i, id);
                if (!check(s.Get())) return false;
            }
            return true;
        });
    }
    // Seats count from 0. The -2 stands for no session or no seat, and so differs from any seat
    // and from the -1 that a join request passes when it names none.
    int32_t SeatOf(int i, int32_t sessionId, int32_t userId)
    {
        RefPtr<MultiplayerSession> s = SessionOf(i, sessionId);
        LobbySlot* slot = s ? s->FindSlotOf(userId) : nullptr;
        return slot ? slot->number : -2;
    }

    // Members are destroyed in reverse order, so the directories outlive the drives that are
    // started on them.
    civtest::TempDir m_rom, m_ram;
    civtest::QuietFileDrives m_drives;
    civtest::TestCertificate m_certificate;
    civtest::LoopbackGameServer m_server;
    Vesk::ConnectionKeys m_keys[kClients];
    RefPtr<Vesk::BaseEventFactory> m_events;
    std::unique_ptr<Vesk::MessageEnvelope> m_serverEnvelope;
    std::unique_ptr<civtest::LoopbackHttpsServer> m_https;
    std::unique_ptr<Vesk::HttpRequestManager> m_http;
    // Declared last and so destroyed first, before the factories and the HTTP manager the clients
    // point to.
    Client m_clients[kClients];
};

// One long story whose steps build on each other: the two session ids found at the start are used
// to the end. Conditions that later steps rely on are asserted, so a failure stops the test there.
TEST_F(LobbyOnlineTest, TwoPlayersMeetStartAndPlayWhileAThirdWatches)
{
    // Everyone is signed in before the first session is made, so all three learn of it through
    // updates and not from their first lists.
    for (int i = 0; i < kClients; ++i) ASSERT_NO_FATAL_FAILURE(SignIn(i));
    Client& ann = m_clients[0];
    Client& bob = m_clients[1];
    Client& cid = m_clients[2];

    // Cid's session first, then ann's live one.
    RefPtr<MultiplayerSession> draft(new MultiplayerSession);
    draft->SetName("slow");
    draft->maxPlayers = 3;
    cid.lobby->RequestCreate(draft.Get());
    // Waiting until there is exactly one session makes the first entry certain to be cid's, so its
    // id can be read by position.
    ASSERT_TRUE(Pump([&] { return ann.lobby->GetOpenSessions().size() == 1 && bob.lobby->GetOpenSessions().size() == 1; }));
    const int32_t slow = ann.lobby->GetOpenSessions()[0]->sessionId;
    RefPtr<MultiplayerSession> live(new MultiplayerSession);
    live->SetName("quick");
    live->maxPlayers = 3;
    live->live = true;
    ann.lobby->RequestCreate(live.Get());
    ASSERT_TRUE(Pump([&] { return cid.lobby->GetOpenSessions().size() == 2; }));
    // Here the first of two entries is taken, which relies on ann's list putting her live session
    // in front. The check that follows stops the test if it is cid's session after all.
    const int32_t quick = ann.lobby->GetOpenSessions()[0]->sessionId;
    ASSERT_NE(quick, slow);
    EXPECT_EQ(SessionOf(2, quick)->ownerId, 1);
    EXPECT_TRUE(SessionOf(2, quick)->live);
    // For cid, ann's live session to join comes before his own.
    EXPECT_EQ(cid.lobby->GetOpenSessions()[0]->sessionId, quick);
    ExpectListsInOrder("created");

    // Bob and cid join; everybody sees both users arrive.
    bob.lobby->RequestJoin(quick, -1);
    ASSERT_TRUE(AllSee({0, 1, 2}, quick, [](MultiplayerSession* s) { return s && s->HasUser(2); }));
    EXPECT_EQ(SeatOf(2, quick, 2), 1);
    cid.lobby->RequestJoin(quick, 2);
    ASSERT_TRUE(AllSee({0, 1, 2}, quick, [](MultiplayerSession* s) { return s && s->HasUser(3); }));
    EXPECT_EQ(SeatOf(0, quick, 3), 2);
    ExpectListsInOrder("joined");

    // A join the server refuses (ann is in it already) changes nothing.
    const size_t refused = m_server.GetRefusedLobbyRequests();
    ann.lobby->RequestJoin(quick, 1);
    ASSERT_TRUE(Pump([&] { return m_server.GetRefusedLobbyRequests() == refused + 1; }));

    // Only the owner kicks: the server refuses cid's request to kick bob
    // (the lobby offers kicking to owners only, so it is sent by hand).
    RefPtr<LobbyKickUserRequest> foreign(new LobbyKickUserRequest);
    foreign->sessionId = quick;
    foreign->kickedUser = 2;
    ASSERT_TRUE(cid.host->SendLobbyMessage(foreign.Get()));
    ASSERT_TRUE(Pump([&] { return m_server.GetRefusedLobbyRequests() == refused + 2; }));
    ann.lobby->RequestKick(quick, 3);
    EXPECT_FALSE(SessionOf(0, quick)->HasUser(3));  // at once for the owner
    // Cid still lists the session after being kicked, now as an outsider: the check wants the
    // session present and the user gone.
    ASSERT_TRUE(AllSee({1, 2}, quick, [](MultiplayerSession* s) { return s && !s->HasUser(3); }));
    ExpectListsInOrder("kicked");

    // Bob moves to the third seat (the game object's request, sent by hand:
    // no game object stands above these clients), then cid's session is cancelled.
    RefPtr<Vesk::NetMessageConfig> move(new Vesk::NetMessageConfig(-1, 0));
    // The parameters belong under "data" in the message's body. Seat 2 is free again because cid
    // was kicked from it.
    move->GetBody()->Set("data", lobbytest::Yaml("{sessionID: " + std::to_string(quick) + ", userID: 2, slotID: 2}").Get());
    ASSERT_TRUE(bob.host->SendLobbyQuery(move.Get(), "move_to_slot"));
    ASSERT_TRUE(Pump([&] { return SeatOf(0, quick, 2) == 2 && SeatOf(2, quick, 2) == 2 && SeatOf(1, quick, 2) == 2; }))
        << SeatOf(0, quick, 2) << SeatOf(1, quick, 2) << SeatOf(2, quick, 2);
    // Bob joins first so that the cancel has to reach an owner, another member and an outsider.
    bob.lobby->RequestJoin(slow, -1);
    ASSERT_TRUE(AllSee({0, 1, 2}, slow, [](MultiplayerSession* s) { return s && s->HasUser(2); }));
    cid.lobby->RequestCancel(slow);
    ASSERT_TRUE(AllSee({0, 1, 2}, slow, [](MultiplayerSession* s) { return !s; }));
    for (Client& c : m_clients) {
        bool told = false;
        // The whole log is searched, since other events may have come before or after the removal.
        for (const auto& seen : c.events.log) told |= seen.type == kLobbySessionRemoved && seen.sessionId == slow;
        EXPECT_TRUE(told) << c.userId;
    }
    ExpectListsInOrder("cancelled");

    // Ann starts: the two players have it running; cid sees it leave.
    ann.lobby->RequestStart(quick);
    // Cid's seat is empty, so this also starts a session with two of three places taken. Ann is
    // expected on turn in both players' models, and the session must be gone from cid's.
    ASSERT_TRUE(Pump([&] {
        RefPtr<MultiplayerSession> a = SessionOf(0, quick), b = SessionOf(1, quick);
        return a && b && a->listKind == kListRunning && b->listKind == kListRunning && !SessionOf(2, quick) &&
               a->IsOnTurn(1) && b->IsOnTurn(1);
    })) << m_server.GetRefusedLobbyRequests() << " refused; server state "
        << (m_server.FindLobbySession(quick) ? m_server.FindLobbySession(quick)->state : -1) << "; ann sees kind "
        << (SessionOf(0, quick) ? SessionOf(0, quick)->listKind : -1) << " cid "
        << (SessionOf(2, quick) ? SessionOf(2, quick)->listKind : -1);
    EXPECT_TRUE(ann.lobby->IsInLiveSession());
    EXPECT_FALSE(cid.lobby->IsInLiveSession());
    EXPECT_EQ(ann.lobby->CountSessionsOnTurn(-1), 1);
    EXPECT_EQ(bob.lobby->CountSessionsOnTurn(-1), 0);
    ExpectListsInOrder("started");

    // Both load the session and play two turns each.
    ASSERT_TRUE(ann.lobby->RequestSessionLoad(quick));
    ASSERT_TRUE(bob.lobby->RequestSessionLoad(quick));
    // Cid's request fails at once, with nothing to wait for, because the running session is not in
    // his lists.
    EXPECT_FALSE(cid.lobby->RequestSessionLoad(quick));
    // Both clients must have the session as their current one before any event is sent, since
    // IsCurrentSession compares against that id.
    ASSERT_TRUE(Pump([&] { return ann.net->GetCurrentSessionId() == quick && bob.net->GetCurrentSessionId() == quick; }));
    int32_t sent = 0;
    // Even turns are ann's and odd ones bob's, and the mover sends two events before ending the
    // turn.
    for (int turn = 0; turn < 4; ++turn) {
        Client& mover = m_clients[turn % 2];
        Client& other = m_clients[1 - turn % 2];
        for (int m = 0; m < 2; ++m) {
            RefPtr<PlaceEvent> place(new PlaceEvent);
            // This is the player's index in the game, not a user id or a seat: bob sends as 1
            // although he is user 2 in seat 2.
            place->senderPlayerId = turn % 2;
            // Turn 2 with m = 1 gives (6 + 5) % 9 = cell 2 and value 4. Over the four turns cells
            // 0 and 5 are hit twice, by both players, and end at 1 + 4 = 5 and 2 + 5 = 7.
            place->cell = (turn * 3 + m * 5) % 9;
            place->value = turn + m + 1;
            ASSERT_TRUE(mover.net->SendGameEvent(place.Get(), nullptr, true));
            ++sent;
        }
        RefPtr<Vesk::EndTurnMessage> end(new Vesk::EndTurnMessage(quick, 1, {mover.userId}));
        ASSERT_TRUE(mover.net->Send(end.Get(), nullptr, false));
        // The mover's client applies its own events too, so both counts must reach the total sent.
        // The turn has to have passed in both models before the other player moves.
        ASSERT_TRUE(Pump([&] {
            RefPtr<MultiplayerSession> a = SessionOf(0, quick), b = SessionOf(1, quick);
            return ann.applied == sent && bob.applied == sent && a->IsOnTurn(other.userId) &&
                   b->IsOnTurn(other.userId) && !a->IsOnTurn(mover.userId);
        })) << "turn " << turn;
        EXPECT_EQ(other.lobby->CountSessionsOnTurn(-1), 1) << turn;
        EXPECT_EQ(mover.lobby->CountSessionsOnTurn(-1), 0) << turn;
    }
    // Equal totals in all nine cells show that both clients applied the same amounts; the order of
    // the events would not show in a sum.
    for (int cell = 0; cell < 9; ++cell) EXPECT_EQ(ann.board[cell], bob.board[cell]) << cell;
    // Four turns of two events make eight on the server, so it kept each one once.
    EXPECT_EQ(m_server.GetSessionEventCount(quick), size_t(sent));
    ExpectListsInOrder("played");
}

}  // namespace
}  // namespace Duv
