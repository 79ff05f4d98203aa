/*
 * Runs a NetClient from sign-in to message exchange inside one process, against an HTTPS account
 * service and a game server on loopback. A sign-in posts the account's form, the service's reply
 * names the game server and its keys, and the client then connects there and trades echo messages.
 * The fixture owns both servers, the client and the recorders, and its Pump loop moves HTTP,
 * client and game server forward until a condition holds. StartServer has to run before a test
 * touches the client, and teardown releases objects in the order their pointers require. The tests
 * judge the outcome by client state, host callbacks, data events, and what the servers saw.
 */
#include "engine/net/NetClient.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "tests/support/FileDrives.h"
#include "tests/support/LoopbackNet.h"
#include "tests/support/LoopbackServer.h"

namespace Vesk {
namespace {

// The game object's side, recording what the client tells it.
struct RecordingHost : NetClientHost {
    // Only OnConnected writes here, so a log of exactly one "connected" shows that the connection
    // was reported once.
    std::vector<std::string> log;
    std::vector<int32_t> delivered;
    std::vector<int32_t> loginResults;
    std::vector<int32_t> createdResults;
    int disconnects = 0;
    void OnConnected() override { log.push_back("connected"); }
    void OnLoggedIn(const LoginResponse&, int32_t result, int32_t*) override { loginResults.push_back(result); }
    bool OnDisconnected() override
    {
        ++disconnects;
        return false;
    }
    void OnAccountCreated(const LoginResponse&, int32_t result) override { createdResults.push_back(result); }
    void OnMessageDelivered(int32_t number) override { delivered.push_back(number); }
    // This number and the version below must come back as "gameid" and "clientversion" in the
    // posted form. 360 is also deliberately above the 350 of the reply, which lets a test tell
    // which of the two versions is used for packing.
    int32_t SignInGameId() override { return 7; }
    int32_t SignInClientVersion() override { return 360; }
};

// Counts data events by their type name. The counts are never reset, so a test that signs in
// several times compares them with values saved before each sign-in.
struct EventCounter : DataListener {
    int logins = 0, logouts = 0, created = 0;
    void OnDataEvent(RefPtr<DataEvent> event, DataProvider*) override
    {
        if (event->IsKindOf(kLoginEventTypeName)) ++logins;
        if (event->IsKindOf(kLogoutEventTypeName)) ++logouts;
        if (event->IsKindOf(kCreateAccountEventTypeName)) ++created;
    }
};

// Keeps the text of each message it is offered, in order of arrival. It reports every message as
// handled, so listeners with a higher priority number on the same message would not be offered it.
struct EchoListener : NetMessageListener {
    std::vector<std::string> texts;
    bool OnNetMessage(NetMessage* message) override
    {
        // The cast is unchecked: register this listener only for messages that arrive as a
        // NetMessageConfig.
        auto* config = static_cast<NetMessageConfig*>(message);
        const Config* data = config->GetBody()->Get("data");
        // A message without "data" is recorded as an empty text, so waits on the number of texts
        // still see it.
        texts.push_back(data ? data->GetString("text", "").CStr() : "");
        return true;
    }
};

class NetClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion inside a helper only leaves that helper; the wrapper makes SetUp stop
        // as well.
        ASSERT_NO_FATAL_FAILURE(m_drives.Start(m_rom, m_ram));
        m_certificate = civtest::TestCertificate::Make("127.0.0.1");
        ASSERT_FALSE(m_certificate.certificatePem.empty());
        // The server will present this same certificate, so the client's trust rests on this one
        // file. It has to exist before StartServer loads it.
        std::ofstream(m_rom / "cacert.pem") << m_certificate.certificatePem;
        // The keys come from the game server itself and are then put into the sign-in replies.
        // That is how the client and m_game end up sealing with matching keys.
        m_keys = m_game.IssueToken();
    }
    void TearDown() override
    {
        // The listener holds the client: it goes first, then the client.
        m_eventsHolder.reset();
        // The client was built with a plain pointer to the request manager, so it is released
        // before m_http.
        m_client = nullptr;
        m_http.reset();
        m_https.reset();
        m_drives.Stop();
    }

    // Builds the account service, the request manager and the client, in that order because each
    // needs the one before. If the assertion fails, only this method is left and m_client is still
    // null, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop the test too.
    void StartServer(civtest::LoopbackHttpsServer::Handler handler)
    {
        m_https = std::make_unique<civtest::LoopbackHttpsServer>(m_certificate, std::move(handler));
        ASSERT_TRUE(m_https->Ok());
        m_http = std::make_unique<HttpRequestManager>();
        // The bare name is looked up through the drives that SetUp started, which find it in
        // m_rom.
        m_http->LoadCertificates("cacert.pem");
        NetClientSettings settings;
        settings.accountServiceUrl = m_https->BaseUrl().c_str();
        // Short enough for a test to wait out: a default Pump sleeps 2500 times 2 ms, at least 5
        // seconds, so a 1.5 second timeout ends well within it.
        settings.signInTimeoutMs = 1500;
        m_client = new NetClient(&m_host, m_http.get(), settings);
        m_client->SetCodec(&m_envelope);
        m_client->AddListener(&m_events);
    }
    // An accepted sign-in for the loopback game server.
    civtest::LoopbackHttpsServer::Reply Accept(bool encryption = true, const std::string& extra = "")
    {
        // The port in the document is the only thing that leads the client to m_game. Tests that
        // want a detour or a faulty reply build their own document instead of calling Accept.
        return {200, civtest::MakeSignInReply(m_keys, civtest::MakeSignInDocument(m_keys, m_game.Port(), encryption, extra))};
    }
    // Runs the manager, the client and the game server in turn until done() holds, and returns
    // false when the rounds run out. The condition is checked after the work of a round, so even
    // one that already holds costs one round. The account service is not driven here.
    template <class Done>
    bool Pump(Done done, int rounds = 2500)
    {
        for (int i = 0; i < rounds; ++i) {
            m_http->Update();
            m_client->Update();
            m_game.Service();
            if (done()) return true;
            usleep(2000);
        }
        return false;
    }
    // Makes a new account on each call. In Login(Account().Get(), 0) the returned RefPtr ends with
    // that statement, so the fixture itself keeps no reference to the account.
    RefPtr<OnlineAccount> Account()
    {
        RefPtr<OnlineAccount> account(new OnlineAccount);
        account->SetLogin("bob");
        MakeSignInDigests("secret", &account->password, &account->password2);
        return account;
    }
    // Sends a text that the game server returns as a "TEST_Echo" message. The result says only
    // that the client took the message; number receives the number it was given, and carried set
    // to 0 marks a message that is not sent again after a reconnect.
    bool SendEcho(const char* text, int32_t* number = nullptr, uint8_t carried = 1)
    {
        RefPtr<NetMessageConfig> message(new NetMessageConfig(-1, carried));
        RefPtr<Config> data(new ConfigMapping);
        data->SetString("text", text);
        message->GetBody()->Set("data", data);
        return m_client->SendConfig(message.Get(), "echo", number, false);
    }

    civtest::TempDir m_rom, m_ram;
    civtest::QuietFileDrives m_drives;
    civtest::TestCertificate m_certificate;
    civtest::LoopbackGameServer m_game;
    // The client gets plain pointers to this codec and to m_host, so both must outlive it. They
    // do, because TearDown releases the client while the fixture's members still exist.
    civtest::TestEnvelope m_envelope;
    ConnectionKeys m_keys;
    RecordingHost m_host;
    // Held on the heap so that a test or TearDown can destroy it before the client; a plain member
    // would last until the fixture itself goes.
    std::unique_ptr<EventCounter> m_eventsHolder = std::make_unique<EventCounter>();
    // Refers to the object in m_eventsHolder, so it must be declared after the holder and must not
    // be used once the holder is reset.
    EventCounter& m_events = *m_eventsHolder;
    std::unique_ptr<civtest::LoopbackHttpsServer> m_https;
    std::unique_ptr<HttpRequestManager> m_http;
    // Null until StartServer has run.
    RefPtr<NetClient> m_client;
};

TEST_F(NetClientTest, SignInPostsTheFormAndConnectsSealed)
{
    // Any path other than the sign-in path gets a 404, so reaching the connected state also proves
    // that the form went to the right place.
    ASSERT_NO_FATAL_FAILURE(StartServer([&](const auto& request) {
        return request.path == kSignInPath ? Accept() : civtest::LoopbackHttpsServer::Reply{404, ""};
    }));
    RefPtr<OnlineAccount> account(new OnlineAccount);
    // The blanks are trimmed by the caller, before SetLogin; the form must then carry "bob".
    String login = "  bob ";
    login.TrimLeft();
    login.TrimRight();
    account->SetLogin(login);
    MakeSignInDigests("secret", &account->password, &account->password2);
    // With this 0 the form is still expected to say "ppagreed" = "1".
    account->termsAgreement = 0;
    m_client->Login(account.Get(), 0);
    // Login only starts the request. Nothing has been pumped yet, so the reply cannot have been
    // handled.
    EXPECT_EQ(m_client->GetState(), kNetLoggingIn);
    ASSERT_TRUE(Pump([&] { return m_client->IsConnected(); }));

    const auto requests = m_https->GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& form = requests[0].form;
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(form.at("login"), "bob");
    // "password2" carries the digest for the lower-case first letter and "password" the one for
    // the upper-case letter, the pair that MakeSignInDigests fills in.
    EXPECT_EQ(form.at("password2"), "5eb65d433a752f20d1da4eb86c784c8a");
    EXPECT_EQ(form.at("password"), "1e877091092d5fb529c30b7c95c1a264");
    EXPECT_EQ(form.at("gameid"), "7");
    EXPECT_EQ(form.at("clientversion"), "360");
    EXPECT_EQ(form.at("server"), "production");
    EXPECT_EQ(form.at("ppagreed"), "1");
    // Mode 0 is a plain sign-in and sends no "action" field. The check uses count because at()
    // would throw on a missing key.
    EXPECT_EQ(form.count("action"), 0u);
    EXPECT_NE(form.at("customdata").find("{"), std::string::npos);

    // The reply's account fields reached the account; both tokens make the
    // digests unnecessary.
    EXPECT_EQ(account->userId, 42);
    EXPECT_STREQ(account->tokenClient.CStr(), "tc-1");
    EXPECT_TRUE(account->password.IsEmpty());
    EXPECT_EQ(m_client->GetServerVersion(), 350);
    EXPECT_TRUE(m_client->IsEncrypted());
    EXPECT_EQ(m_host.log, (std::vector<std::string>{"connected"}));
    EXPECT_EQ(m_host.loginResults, (std::vector<int32_t>{0}));
    EXPECT_EQ(m_events.logins, 1);
    // Shows that the sealed connect was accepted at the first try, not after a refused one.
    EXPECT_EQ(m_game.Sealing().GetRefusedConnects(), 0u);
}

TEST_F(NetClientTest, ExchangesMessagesAndReconnectsAfterALoss)
{
    ASSERT_NO_FATAL_FAILURE(StartServer([&](const auto&) { return Accept(); }));
    EchoListener echo;
    // The request is sent as "echo", but the answer comes back under the message ID "TEST_Echo",
    // which is what listeners register for.
    m_client->RegisterListener("TEST_Echo", &echo, 0);
    m_client->Login(Account().Get(), 0);
    // Sent while connecting: kept until the connection stands.
    int32_t first = -1, second = -1;
    // Waiting for this state means the sign-in reply has been read, so the numbering it sets is
    // already in force when the messages are queued.
    ASSERT_TRUE(Pump([&] { return m_client->GetState() == kNetConnecting; }));
    ASSERT_TRUE(SendEcho("one", &first));
    ASSERT_TRUE(SendEcho("two", &second));
    // Message numbers are 16 bits wide and continue after the last acknowledged one: 65535 + 1
    // wraps to 0, and the next message gets 1.
    EXPECT_EQ(first, 0);  // the reply's last_ack_msg was 65535
    EXPECT_EQ(second, 1);
    // The echoed text and the confirmation of delivery are separate reports, so both are awaited
    // before either is compared.
    ASSERT_TRUE(Pump([&] { return echo.texts.size() == 2 && m_host.delivered.size() == 2; }));
    EXPECT_EQ(echo.texts, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(m_host.delivered, (std::vector<int32_t>{0, 1}));

    // The server drops the connection: the client reports the loss once.
    m_game.DropAll();
    ASSERT_TRUE(Pump([&] { return m_client->GetState() == kNetOffline; }));
    // The host may be told more than once on the way to offline, but the logout event must come
    // exactly once.
    EXPECT_GE(m_host.disconnects, 1);
    EXPECT_EQ(m_events.logouts, 1);

    // Signing in again (as the reconnector does) connects anew.
    m_client->Login(Account().Get(), 0);
    ASSERT_TRUE(Pump([&] { return m_client->IsConnected(); }));
    ASSERT_TRUE(SendEcho("three"));
    ASSERT_TRUE(Pump([&] { return echo.texts.size() == 3; }));
    EXPECT_EQ(echo.texts.back(), "three");
    EXPECT_EQ(m_game.GetConnections(), 2u);
}

// The service hands out the same keys and token at every sign-in here: the
// client's counters, and so its nonces, still never repeat.
TEST_F(NetClientTest, SigningInAgainWithTheSameKeysRepeatsNoNonce)
{
    // A relay per sign-in: it serves the first client address it hears from.
    std::unique_ptr<civtest::UdpRelay> relay;
    // The handler reads relay when a request arrives, not when it is created. Each pass therefore
    // has to install its relay before calling Login.
    ASSERT_NO_FATAL_FAILURE(StartServer([&](const auto&) {
        return civtest::LoopbackHttpsServer::Reply{
            200, civtest::MakeSignInReply(m_keys, civtest::MakeSignInDocument(m_keys, relay->GetAddress().port, true, ""))};
    }));
    EchoListener echo;
    m_client->RegisterListener("TEST_Echo", &echo, 0);
    // Wraps the fixture's Pump so that the relay moves its datagrams in every round; without that
    // nothing would pass between client and game server.
    auto pump = [&](auto done) {
        return Pump([&] {
            relay->Pump();
            return done();
        });
    };
    std::set<uint64_t> counters;
    size_t sealed = 0;
    for (const char* text : {"one", "two"}) {
        // Replaces the relay of the previous pass, so the datagrams read below belong to this
        // sign-in alone.
        relay = std::make_unique<civtest::UdpRelay>(civtest::LoopbackAddress(1, m_game.Port()));
        ASSERT_TRUE(relay->Ok());
        m_client->Login(Account().Get(), 0);
        ASSERT_TRUE(pump([&] { return m_client->IsConnected(); }));
        ASSERT_TRUE(SendEcho(text));
        ASSERT_TRUE(pump([&] { return echo.texts.size() == 1 && echo.texts.back() == text; }));
        echo.texts.clear();
        m_client->Disconnect(true);
        for (const std::vector<uint8_t>& datagram : relay->GetClientDatagrams()) {
            // A plain connect datagram is not sealed and has no counter at its start.
            if (IsPlainConnectDatagram(datagram.data(), datagram.size())) continue;
            uint64_t counter = 0;
            // The counter is stored with its high byte first: bytes 01 02 at the end of the field
            // read as 1 * 256 + 2 = 258.
            for (size_t i = 0; i < DatagramCipher::kCounterBytes; ++i) counter = (counter << 8) | datagram[i];
            counters.insert(counter);
            ++sealed;
        }
    }
    // Guards against an empty proof: with nothing sealed, the comparison below would hold as 0 ==
    // 0.
    EXPECT_GT(sealed, 4u);
    // The set drops duplicates while sealed counts each datagram. Ten datagrams with one repeated
    // counter would give 9 against 10.
    EXPECT_EQ(counters.size(), sealed);
    EXPECT_EQ(m_game.GetConnections(), 2u);
}

// Packets waiting on the connection inflate to a bounded amount per frame:
// this envelope says each packet used a whole packet's share, so a frame
// takes two and the others wait for the next frames.
TEST_F(NetClientTest, WaitingPacketsInflateNoMoreThanAFramesShare)
{
    struct GreedyEnvelope : civtest::TestEnvelope {
        bool Read(const uint8_t* data, size_t length, BaseEventFactory* events, NetPacketContent& out) override
        {
            // Only the reported budget is changed. The base class still decodes the packet, so its
            // message reaches the listener as usual.
            out.budget.bytes = 0;
            return civtest::TestEnvelope::Read(data, length, events, out);
        }
    } greedy;
    ASSERT_NO_FATAL_FAILURE(StartServer([&](const auto&) { return Accept(); }));
    m_client->SetCodec(&greedy);
    EchoListener notice;
    m_client->RegisterListener("TEST_Notice", &notice, 0);
    m_client->Login(Account().Get(), 0);
    ASSERT_TRUE(Pump([&] { return m_client->IsConnected(); }));

    for (int i = 0; i < 5; ++i) m_game.Broadcast("TEST_Notice", "{text: n" + std::to_string(i) + "}");
    // Everything has arrived before the client looks.
    for (int i = 0; i < 50; ++i) {
        m_game.Service();
        usleep(1000);
    }
    // The number of whole packet shares that fit in one frame. With two per frame, five messages
    // need at least three frames, for example 2, 2 and 1.
    const size_t perFrame = kFrameInflatedBytes / kPacketInflatedBytes;
    std::vector<size_t> read;
    // Pump is not used because the test must count what a single Update delivers. The limit of 50
    // frames ends the loop if messages go missing.
    for (int frame = 0; frame < 50 && notice.texts.size() < 5; ++frame) {
        const size_t before = notice.texts.size();
        m_client->Update();
        m_game.Service();
        // Frames that delivered nothing are left out, so read[0] is the first frame that had
        // packets to take.
        if (notice.texts.size() > before) read.push_back(notice.texts.size() - before);
        usleep(1000);
    }
    ASSERT_EQ(notice.texts.size(), 5u);
    EXPECT_EQ(notice.texts, (std::vector<std::string>{"n0", "n1", "n2", "n3", "n4"}));
    ASSERT_FALSE(read.empty());
    // All five were waiting by then, so the first reading frame must use its full share; the later
    // ones may fall short but never exceed it.
    EXPECT_EQ(read[0], perFrame);
    for (size_t n : read) EXPECT_LE(n, perFrame);
}

TEST_F(NetClientTest, PlainConnectionWhenTheReplyTurnsEncryptionOff)
{
    ASSERT_NO_FATAL_FAILURE(StartServer([&](const auto&) { return Accept(false); }));
    // The reply tells the client to go without encryption and this call tells the server; the two
    // settings have to agree for the connection to stand.
    m_game.SetEncryption(false);
    EchoListener echo;
    m_client->RegisterListener("TEST_Echo", &echo, 0);
    m_client->Login(Account().Get(), 0);
    ASSERT_TRUE(Pump([&] { return m_client->IsConnected(); }));
    EXPECT_FALSE(m_client->IsEncrypted());
    ASSERT_TRUE(SendEcho("plain"));
    ASSERT_TRUE(Pump([&] { return echo.texts.size() == 1; }));
}

// Listeners are offered a message by ascending priority until one handles
// it; one that is destroyed leaves the client, and one that outlives the
// client forgets it.
TEST_F(NetClientTest, ListenersByPriorityLeaveWhenDestroyed)
{
    StartServer([&](const civtest::LoopbackHttpsServer::Request&) { return Accept(); });
    // Writes its id to a shared list when it is offered a message, so the list shows the order of
    // the offers. The handles flag decides whether the offer ends with it.
    struct Ordered : NetMessageListener {
        std::vector<int>* order;
        int id;
        bool handles;
        Ordered(std::vector<int>* o, int i, bool h) : order(o), id(i), handles(h) {}
        bool OnNetMessage(NetMessage*) override
        {
            order->push_back(id);
            return handles;
        }
    };
    std::vector<int> order;
    Ordered late(&order, 5, false), first(&order, 1, false), handler(&order, 3, true);
    auto gone = std::make_unique<Ordered>(&order, 2, false);
    // Registered from high to low priority, so the expected order can only come from the
    // priorities and not from the order of registration.
    m_client->RegisterListener("TEST_Echo", &late, 5);
    m_client->RegisterListener("TEST_Echo", &first, 1);
    m_client->RegisterListener("TEST_Echo", gone.get(), 2);
    m_client->Login(Account().Get(), 0);
    ASSERT_TRUE(Pump([&] { return m_client->IsConnected(); }));
    // Destroyed while still registered and before any message is sent. Had it stayed in the
    // client, id 2 would show between 1 and 5.
    gone.reset();
    ASSERT_TRUE(SendEcho("a"));
    ASSERT_TRUE(Pump([&] { return order.size() == 2; }));
    // Neither listener handles the message, so both are offered it.
    EXPECT_EQ(order, (std::vector<int>{1, 5}));
    m_client->RegisterListener("TEST_Echo", &handler, 3);
    ASSERT_TRUE(SendEcho("b"));
    ASSERT_TRUE(Pump([&] { return order.size() == 4; }));
    // The second message adds 1 and then 3. Listener 3 handles it, so 5 is not asked again.
    EXPECT_EQ(order, (std::vector<int>{1, 5, 1, 3}));

    auto survivor = std::make_unique<Ordered>(&order, 9, false);
    m_client->RegisterListener("TEST_Other", survivor.get(), 0);
    EXPECT_EQ(survivor->GetRegistry(), m_client.Get());
    // The events listener holds a reference to the client, so clearing m_client alone would not
    // destroy it.
    m_eventsHolder.reset();
    m_client = nullptr;
    EXPECT_EQ(survivor->GetRegistry(), nullptr);
}

// A listener may be held by several clients (a game object that changes its
// link): whichever of them goes first, once it is destroyed no client offers
// it a message or reaches it when destroyed.
TEST_F(NetClientTest, AListenerHeldByTwoClientsLeavesBothInAnyOrder)
{
    StartServer([&](const civtest::LoopbackHttpsServer::Request&) { return Accept(); });
    // Returns false so that the message goes on to the witness, whatever this listener has
    // counted.
    struct Counting : NetMessageListener {
        int* seen;
        explicit Counting(int* s) : seen(s) {}
        bool OnNetMessage(NetMessage*) override
        {
            ++*seen;
            return false;
        }
    };
    int witnessed = 0;
    Counting witness(&witnessed);
    // Priority 9 comes after the 0 of the listeners under test. Once the witness has counted a
    // message, a listener still registered would already have been offered it, so seen == 0 is
    // conclusive.
    m_client->RegisterListener("TEST_Echo", &witness, 9);
    m_client->Login(Account().Get(), 0);
    ASSERT_TRUE(Pump([&] { return m_client->IsConnected(); }));

    enum Order { kOtherClientGoesFirst, kOtherClientLetsGo, kListenerGoesFirst };
    for (Order order : {kOtherClientGoesFirst, kOtherClientLetsGo, kListenerGoesFirst}) {
        SCOPED_TRACE(order);
        int seen = 0;
        auto listener = std::make_unique<Counting>(&seen);
        // This client never signs in; it serves only as a second holder of the listener.
        RefPtr<NetClient> other(new NetClient(&m_host, m_http.get(), NetClientSettings()));
        m_client->RegisterListener("TEST_Echo", listener.get(), 0);
        other->RegisterListener("TEST_Echo", listener.get(), 0);
        // The registries are listed in the order of registration.
        EXPECT_EQ((std::vector<ServerLink*>{m_client.Get(), other.Get()}), listener->GetRegistries());
        switch (order) {
        case kOtherClientGoesFirst:
            other = nullptr;
            listener.reset();
            break;
        case kOtherClientLetsGo:
            other->UnregisterListener(listener.get());
            listener.reset();
            break;
        case kListenerGoesFirst:
            listener.reset();
            other = nullptr;
            break;
        }
        // The witness counts across all three passes, so each pass waits for one more than the
        // count at its start.
        const int before = witnessed;
        ASSERT_TRUE(SendEcho("after"));
        ASSERT_TRUE(Pump([&] { return witnessed == before + 1; }));
        EXPECT_EQ(0, seen);
    }
    m_eventsHolder.reset();
    m_client = nullptr;
    EXPECT_EQ(nullptr, witness.GetRegistry());
}

TEST_F(NetClientTest, RefusesAServerWithAnotherCertificate)
{
    const civtest::TestCertificate other = civtest::TestCertificate::Make("127.0.0.1");
    m_certificate = other;  // the server presents a certificate the client does not trust
    ASSERT_NO_FATAL_FAILURE(StartServer([&](const auto&) { return Accept(); }));
    std::ofstream(m_rom / "cacert.pem") << civtest::TestCertificate::Make("127.0.0.1").certificatePem;
    // StartServer has already loaded the older file, so the new one takes effect only through this
    // call.
    m_http->LoadCertificates("cacert.pem");
    m_client->Login(Account().Get(), 0);
    ASSERT_TRUE(Pump([&] { return m_client->GetState() == kNetOffline; }));
    EXPECT_EQ(m_client->GetResult(), kResultFailed);
    EXPECT_EQ(m_client->GetResponse().detail, kDetailFailed);
    // A failed sign-in raises the login event too, so listeners learn the outcome either way.
    EXPECT_EQ(m_events.logins, 1);

    // Without "cacert.pem" the system's roots decide, and they do not know
    // a certificate made by a test.
    std::remove((m_rom / "cacert.pem").c_str());
    m_http->LoadCertificates("cacert.pem");
    EXPECT_TRUE(m_http->GetCertificates().IsEmpty());
    m_client->Login(Account().Get(), 0);
    ASSERT_TRUE(Pump([&] { return m_client->GetState() == kNetOffline; }));
    EXPECT_EQ(m_client->GetResult(), kResultFailed);
    // Neither attempt got a reply it could use, so the client never went on to the game server.
    EXPECT_EQ(m_game.GetConnections(), 0u);
}

TEST_F(NetClientTest, SilentServersTimeOutWithAClearResult)
{
    // An account service that never answers.
    ASSERT_NO_FATAL_FAILURE(StartServer([&](const auto&) {
        civtest::LoopbackHttpsServer::Reply reply;
        // The request is received but not answered, so the client's own sign-in timeout has to end
        // the attempt.
        reply.silent = true;
        return reply;
    }));
    m_client->Login(Account().Get(), 0);
    ASSERT_TRUE(Pump([&] { return m_client->GetState() == kNetOffline; }));
    EXPECT_EQ(m_client->GetResult(), kResultFailed);
    EXPECT_EQ(m_host.loginResults, (std::vector<int32_t>{kResultFailed}));
}

TEST_F(NetClientTest, SilentGameServerEndsWithNoServer)
{
    ASSERT_NO_FATAL_FAILURE(StartServer([&](const auto&) { return Accept(); }));
    // The account service still accepts the sign-in and only the game server keeps quiet. The
    // result must therefore differ from the kResultFailed of a silent account service.
    m_game.Pause(true);
    m_client->Login(Account().Get(), 0);
    ASSERT_TRUE(Pump([&] { return m_client->GetState() == kNetOffline; }));
    EXPECT_EQ(m_client->GetResult(), kResultNoServer);
    EXPECT_EQ(m_host.loginResults, (std::vector<int32_t>{kResultNoServer}));
    EXPECT_EQ(m_host.disconnects, 1);
    EXPECT_EQ(m_events.logins, 1);
}

TEST_F(NetClientTest, RepliesMapToResults)
{
    // One reply of the account service and what the client must make of it. The field
    // creationEvent tells which event reports the outcome: the account-created event if true, the
    // login event if false.
    struct Case {
        int status;
        std::string body;
        int mode;
        int32_t result;
        uint8_t detail;
        bool creationEvent;
    };
    // The document holds a key but no server address, so there is nowhere to connect to.
    const std::string noAddress = civtest::MakeSignInReply(m_keys, "client_to_server_key: AAAA\n");
    std::string shortKey = civtest::MakeSignInDocument(m_keys, m_game.Port(), true);
    // The searched text is 23 characters long, so the cut starts at the first character of the
    // key. Four base64 characters stand for 3 bytes, which leaves 32 - 3 = 29.
    shortKey.replace(shortKey.find("client_to_server_key: \"") + 23, 4, "");  // 29 bytes
    // Accepted replies that are longer, or make more nodes, than a sign-in's.
    const std::string tooLong = civtest::MakeSignInReply(
        m_keys, civtest::MakeSignInDocument(m_keys, m_game.Port(), true, "padding: " + std::string(70000, 'p') + "\n"));
    // Makes a list of 5001 entries in about 10,000 characters. That is far shorter than the 70,000
    // of tooLong, so the number of nodes is what gets this reply refused.
    std::string manyNodes = "padding: [0";
    for (int i = 0; i < 5000; ++i) manyNodes += ",0";
    manyNodes += "]\n";
    const std::string tooMany =
        civtest::MakeSignInReply(m_keys, civtest::MakeSignInDocument(m_keys, m_game.Port(), true, manyNodes));
    // The order matters: the 402 reply names a login and the cases after it have empty bodies,
    // which the check after the loop relies on. Under mode 1, statuses 400 and 406 are reported as
    // account creation, while 401 is still reported as a login.
    const std::vector<Case> cases = {
        {200, noAddress, 0, kResultFailed, kDetailFailed, false},
        {200, tooLong, 0, kResultFailed, kDetailFailed, false},
        {200, tooMany, 0, kResultFailed, kDetailFailed, false},
        {200, civtest::MakeSignInReply(m_keys, shortKey), 0, kResultFailed, kDetailFailed, false},
        {200, "short", 0, kResultFailed, kDetailFailed, false},  // less than a token
        {300, std::string(256, 'x') + "custom_message: update\n", 0, kResultOutdated, 3, false},
        {401, "", 0, kResultRefused, 2, false},
        {400, "", 1, kResultRefused, 1, true},
        {401, "", 1, kResultRefused, 2, false},
        {406, "", 1, kResultRefused, 10, true},
        {402, "userid: 5\nlogin: eve\n", 0, kResultAccountOnly, 4, false},
        {407, "", 0, kResultStatus407, 8, false},
        {408, "", 0, kResultStatus408, 7, false},
        {500, "", 0, kResultFailed, kDetailFailed, false},
    };
    // Shared with the handler by reference: the loop below moves it on, and the service answers
    // with the case that is being tested.
    size_t index = 0;
    ASSERT_NO_FATAL_FAILURE(StartServer([&](const auto&) {
        return civtest::LoopbackHttpsServer::Reply{cases[index].status, cases[index].body};
    }));
    for (index = 0; index < cases.size(); ++index) {
        const Case& c = cases[index];
        SCOPED_TRACE(index);
        const int created = m_events.created;
        const int logins = m_events.logins;
        m_client->Login(Account().Get(), c.mode);
        ASSERT_TRUE(Pump([&] { return m_client->GetState() == kNetOffline; }));
        EXPECT_EQ(m_client->GetResult(), c.result);
        EXPECT_EQ(m_client->GetResponse().detail, c.detail);
        // Each reply raises exactly one of the two events, never both and never neither.
        EXPECT_EQ(m_events.created - created, c.creationEvent ? 1 : 0);
        EXPECT_EQ(m_events.logins - logins, c.creationEvent ? 0 : 1);
    }
    // The 402 case had filled in "eve". An empty login here shows that a later sign-in does not
    // keep fields from an earlier reply.
    EXPECT_STREQ(m_client->GetResponse().login.CStr(), "");
    EXPECT_EQ(m_game.GetConnections(), 0u);
}

// The form carries the password digests and tokens: an account service that
// is not an https address is never asked.
TEST_F(NetClientTest, SignsInOnlyOverHttps)
{
    ASSERT_NO_FATAL_FAILURE(StartServer([&](const auto&) { return Accept(); }));
    std::string plain = m_https->BaseUrl();
    // Replaces the five characters of "https" only, so host and port still point at the running
    // server. A request sent there by mistake would reach it.
    plain.replace(0, 5, "http");
    for (const std::string& address : {plain, std::string("HTTP://127.0.0.1:1"), std::string("ftp://127.0.0.1"),
                                       std::string("https://"), std::string()}) {
        NetClientSettings settings;
        settings.accountServiceUrl = address.c_str();
        // A fresh host and client for each address, so loginResults holds the result of this
        // attempt alone.
        RecordingHost host;
        RefPtr<NetClient> client(new NetClient(&host, m_http.get(), settings));
        client->Login(Account().Get(), 0);
        // No address at all is told apart: nobody set one.
        const int32_t result = address.empty() ? kResultNotConfigured : kResultFailed;
        // There is no Pump before these checks: the address is refused inside Login itself, before
        // a request is queued.
        EXPECT_EQ(client->GetState(), kNetOffline) << address;
        EXPECT_EQ(client->GetResult(), result) << address;
        EXPECT_EQ(host.loginResults, (std::vector<int32_t>{result})) << address;
        EXPECT_EQ(m_http->GetPendingCount(), 0u) << address;
    }
    EXPECT_TRUE(m_https->GetRequests().empty());
}

TEST_F(NetClientTest, LoginWithoutAnAccountFailsAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(StartServer([&](const auto&) { return Accept(); }));
    m_client->Login(nullptr, 0);
    // Checked without pumping, since the failure has to be settled before Login returns. The login
    // event is still raised.
    EXPECT_EQ(m_client->GetState(), kNetOffline);
    EXPECT_EQ(m_client->GetResult(), kResultFailed);
    EXPECT_EQ(m_events.logins, 1);
    EXPECT_TRUE(m_https->GetRequests().empty());
}

}  // namespace
}  // namespace Vesk

namespace Vesk {
namespace {

TEST_F(NetClientTest, QueueFaultsKeepWhatCanStillBeDelivered)
{
    ASSERT_NO_FATAL_FAILURE(StartServer([&](const auto&) { return Accept(); }));
    EchoListener echo, notice;
    m_client->RegisterListener("TEST_Echo", &echo, 0);
    m_client->RegisterListener("TEST_Notice", &notice, 0);
    m_client->Login(Account().Get(), 0);
    ASSERT_TRUE(Pump([&] { return m_client->IsConnected(); }));

    // A message that cannot be packed is dropped alone.
    ASSERT_TRUE(SendEcho("before"));
    RefPtr<NetMessageConfig> broken(new NetMessageConfig(-1, 1));
    broken->GetBody()->SetString("messageID", "TEST_Unpackable");
    // The send is accepted because packing happens later, so the caller gets no sign of the fault
    // here.
    ASSERT_TRUE(m_client->SendConfig(broken.Get(), "echo", nullptr, false));
    ASSERT_TRUE(SendEcho("after"));
    ASSERT_TRUE(Pump([&] { return echo.texts.size() == 2; }));
    EXPECT_EQ(echo.texts, (std::vector<std::string>{"before", "after"}));
    // The broken message must not stay behind in the queue, where it would keep this count above
    // zero.
    ASSERT_TRUE(Pump([&] { return m_client->GetUnacknowledgedCount() == 0; }));

    // A packet that confirms an older number still delivers its messages.
    const uint16_t confirmed = m_client->GetLastAcknowledged();
    m_game.Broadcast("TEST_Notice", "{text: late}", 3);
    ASSERT_TRUE(Pump([&] { return notice.texts.size() == 1; }));
    EXPECT_EQ(notice.texts[0], "late");
    // An older confirmation must not move the acknowledged number backwards.
    EXPECT_EQ(m_client->GetLastAcknowledged(), confirmed);

    // Unconfirmed messages go again after a reconnect; what they report on
    // delivery is the number they were given, not their new place.
    m_game.SetConfirming(false);
    m_host.delivered.clear();
    int32_t a = -1, b = -1, c = -1;
    ASSERT_TRUE(SendEcho("a", &a, 1));
    ASSERT_TRUE(SendEcho("b", &b, 0));  // not carried over a reconnect
    ASSERT_TRUE(SendEcho("c", &c, 1));
    // Two texts from before plus three new ones.
    ASSERT_TRUE(Pump([&] { return echo.texts.size() == 5; }));
    EXPECT_EQ(m_client->GetUnacknowledgedCount(), 3u);
    m_game.DropAll();
    ASSERT_TRUE(Pump([&] { return m_client->GetState() == kNetOffline; }));
    // Confirming has to be on again before the new sign-in, or the messages sent again would never
    // be reported as delivered.
    m_game.SetConfirming(true);
    m_client->Login(Account().Get(), 0);
    ASSERT_TRUE(Pump([&] { return m_host.delivered.size() == 2; }));
    // Three messages were waiting, but "b" was sent with carried set to 0 and is left behind, so
    // only a and c are reported.
    EXPECT_EQ(m_host.delivered, (std::vector<int32_t>{a, c}));
    EXPECT_EQ(echo.texts.back(), "c");
}

// A pause no longer than the shortest timeout changes nothing; a longer one
// signs in again with the same account.
TEST_F(NetClientTest, OnlyALongPauseSignsInAgain)
{
    ASSERT_NO_FATAL_FAILURE(StartServer([&](const auto&) { return Accept(); }));
    m_client->Login(Account().Get(), 0);
    ASSERT_TRUE(Pump([&] { return m_client->IsConnected(); }));
    // Kept to compare identity later: the client must reuse this same object, not a copy with
    // equal fields.
    OnlineAccount* account = m_client->GetCurrentAccount();
    m_client->OnPause();
    m_client->OnResume();  // at once: well inside the reply's 300 ms
    EXPECT_TRUE(m_client->IsConnected());
    EXPECT_EQ(m_events.logouts, 0);

    m_client->OnPause();
    // 400 ms is longer than the 300 ms timeout in the reply, so this pause counts as a loss.
    usleep(400 * 1000);
    m_client->OnResume();
    // The logout and the new sign-in both begin inside OnResume, before anything is pumped.
    EXPECT_EQ(m_events.logouts, 1);
    EXPECT_TRUE(m_client->IsLoggingIn());
    EXPECT_EQ(m_client->GetCurrentAccount(), account);
    ASSERT_TRUE(Pump([&] { return m_client->IsConnected(); }));
    // One connection from the start and one after the long pause; the short pause added none.
    EXPECT_EQ(m_game.GetConnections(), 2u);
}

// A copied send shares the sender's mapping: the stamps show in it.
TEST_F(NetClientTest, ACopiedSendSharesTheMapping)
{
    ASSERT_NO_FATAL_FAILURE(StartServer([&](const auto&) { return Accept(); }));
    m_client->Login(Account().Get(), 0);
    ASSERT_TRUE(Pump([&] { return m_client->IsConnected(); }));
    RefPtr<NetMessageConfig> message(new NetMessageConfig(-1, 1));
    ASSERT_TRUE(m_client->SendConfig(message.Get(), "echo", nullptr, true));
    // The values are read from the caller's own message after the send. They would be missing if
    // the client had stamped a separate body.
    EXPECT_EQ(message->GetBody()->GetString("query", ""), String("echo"));
    EXPECT_TRUE(message->GetBody()->Has("timestamp"));
    // This test sets no messageID, and the body then carries the type name.
    // QueueFaultsKeepWhatCanStillBeDelivered sets its own.
    EXPECT_EQ(message->GetBody()->GetString("messageID", ""), String(kNetMessageConfigTypeName));
}

}  // namespace
}  // namespace Vesk

namespace Vesk {
namespace {

TEST(SignInDigestTest, FirstLetterCaseGivesTheTwoDigests)
{
    String upper, lower, upper2, lower2;
    MakeSignInDigests("secret", &upper, &lower);
    MakeSignInDigests("Secret", &upper2, &lower2);
    EXPECT_STREQ(upper.CStr(), "1e877091092d5fb529c30b7c95c1a264");
    EXPECT_STREQ(lower.CStr(), "5eb65d433a752f20d1da4eb86c784c8a");
    // Both spellings must give the same pair in the same order, so it does not matter which case
    // the first letter was typed in.
    EXPECT_EQ(upper, upper2);
    EXPECT_EQ(lower, lower2);
}

TEST_F(NetClientTest, AddressesThatCannotBeUsedAreSkipped)
{
    // The heading at the start of the document is replaced by the same heading plus three more
    // entries, which makes the working loopback entry the fourth.
    std::string document = civtest::MakeSignInDocument(m_keys, m_game.Port(), true);
    // An entry without a type, and one that is not a numeric address, come first.
    document.replace(0, std::string("server_addresses:\n").size(),
                     "server_addresses:\n  - {host: 127.0.0.1, port: 1}\n  - {host: game.invalid, port: 7000, type: ipv4}\n"
                     "  - {host: \"::1\", port: 7001, type: ipv6}\n");
    ASSERT_NO_FATAL_FAILURE(StartServer([&](const auto&) {
        return civtest::LoopbackHttpsServer::Reply{200, civtest::MakeSignInReply(m_keys, document)};
    }));
    m_client->Login(Account().Get(), 0);
    // Offline is accepted as well, so a failed sign-in ends the wait at once and does not use up
    // all the rounds.
    ASSERT_TRUE(Pump([&] { return m_client->GetState() == kNetConnecting || m_client->GetState() == kNetOffline; }));
    const std::vector<String>& addresses = m_client->GetServerAddresses();
    // Four entries were listed and only the one without a type is dropped here. The host name
    // stays in the list and is passed over later, when the client tries to use it.
    ASSERT_EQ(addresses.size(), 3u);
    EXPECT_STREQ(addresses[0].CStr(), "game.invalid:7000");
    // The IPv6 host is put in brackets so that its colons cannot be confused with the one before
    // the port.
    EXPECT_STREQ(addresses[1].CStr(), "[::1]:7001");
    // The name does not parse and nobody answers on ::1: the client moves
    // on to the loopback server and connects there.
    ASSERT_TRUE(Pump([&] { return m_client->IsConnected(); }));
    EXPECT_EQ(m_game.GetConnections(), 1u);
}

}  // namespace
}  // namespace Vesk

namespace Vesk {
namespace {

struct TestEvent : BaseEvent {
    TestEvent() : BaseEvent(400001) {}
};

TEST_F(NetClientTest, GameEventsOfferedTooEarlyBlockUntilTheNextConnection)
{
    ASSERT_NO_FATAL_FAILURE(StartServer([&](const auto&) { return Accept(); }));
    RefPtr<BaseEvent> event(new TestEvent);
    m_client->Login(Account().Get(), 0);
    ASSERT_TRUE(Pump([&] { return m_client->GetState() == kNetConnecting; }));
    // The client is still connecting, so the event is refused; the refusal also blocks later game
    // events on this connection.
    EXPECT_FALSE(m_client->SendGameEvent(event.Get(), nullptr, false));
    ASSERT_TRUE(Pump([&] { return m_client->IsConnected(); }));
    // Sets a session first, so that the refusal below comes from the block and not from a missing
    // session.
    m_client->SetCurrentSessionId(5);
    EXPECT_FALSE(m_client->SendGameEvent(event.Get(), nullptr, false));  // still blocked

    m_game.DropAll();
    ASSERT_TRUE(Pump([&] { return m_client->GetState() == kNetOffline; }));
    m_client->Login(Account().Get(), 0);
    ASSERT_TRUE(Pump([&] { return m_client->IsConnected(); }));
    // Set again for the new connection before the event is offered.
    m_client->SetCurrentSessionId(5);
    int32_t number = -1;
    EXPECT_TRUE(m_client->SendGameEvent(event.Get(), &number, false));
    // An empty outgoing queue shows that the event was sent, and a zero unacknowledged count that
    // it was confirmed. Only then is the last delivered number sure to be there.
    ASSERT_TRUE(Pump([&] { return m_client->GetUnacknowledgedCount() == 0 && m_client->GetOutgoingCount() == 0; }));
    EXPECT_EQ(m_host.delivered.back(), number);
    // The reply's server version (350) is below the client's (360).
    EXPECT_EQ(m_envelope.lastVersion, 350);
}

}  // namespace
}  // namespace Vesk
