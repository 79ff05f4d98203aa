/*
 * Runs Rudp hosts against each other and against bare sockets on the loopback interface, checking
 * the bytes they emit, the events they report and the state of their peers. Endpoint drains one
 * host's events into counters and payload lists, and PumpUntil services endpoints and an optional
 * relay in turn until a condition holds. RawSocket captures or forges single datagrams for the
 * wire-level tests, while Pair sets up a live client and server for the rest. Peer pointers refer
 * into their host's peer array, so they are good only while that host exists.
 */
#include "engine/net/Rudp.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/net/ConnectionCrypto.h"
#include "tests/support/LoopbackNet.h"

namespace Vesk {
namespace {

using civtest::LoopbackAddress;

// One host and what its service reported.
struct Endpoint {
    RudpHost* host = nullptr;
    std::vector<RudpPeer*> connected;
    int disconnects = 0;
    int timeouts = 0;
    int failures = 0;
    // Received payloads by channel.
    std::map<int, std::vector<std::string>> received;
    std::vector<std::vector<uint8_t>> connectData;

    // The endpoint owns its host. A test that destroys the host early must also set the pointer to
    // null, or it would be destroyed a second time here.
    ~Endpoint() { rudp_host_destroy(host); }
    // Drains the host without waiting: a zero timeout returns at once, so the loop ends when no
    // event is left. The first error is counted and ends the pass; later datagrams wait for the
    // next call.
    void Service()
    {
        RudpEvent event;
        // The bound keeps a host that reports events without end from hanging the test.
        for (int guard = 0; guard < 10000; ++guard) {
            const int result = rudp_host_service(host, &event, 0);
            if (result < 0) {
                ++failures;
                return;
            }
            if (result == 0) return;
            switch (event.type) {
            case kRudpEventConnect:
                connected.push_back(event.peer);
                // Copied into a vector because the next turn of the loop reuses the event.
                connectData.emplace_back(event.data, event.data + kRudpDataBlock);
                break;
            case kRudpEventDisconnect: ++disconnects; break;
            case kRudpEventDisconnectTimeout: ++timeouts; break;
            case kRudpEventReceive:
                // Built from pointer and length, so zero bytes in a payload survive, and the text
                // outlives the packet destroyed below.
                received[event.channelId].emplace_back(reinterpret_cast<const char*>(event.packet->data),
                                                       event.packet->dataLength);
                rudp_packet_destroy(event.packet);
                break;
            // The event hands over a packet that has to be destroyed here, so a test must not
            // touch a reliable packet after sending it.
            case kRudpEventAcknowledged: rudp_packet_destroy(event.packet); break;
            default: break;
            }
        }
    }
};

// Services every endpoint (and the relay) until done() or about 5 s.
template <class Done>
bool PumpUntil(std::initializer_list<Endpoint*> ends, civtest::UdpRelay* relay, Done done, int rounds = 2500)
{
    // 2500 rounds with a 2 ms sleep make the 5 s, not counting the work itself. Tests that want a
    // fixed run instead pass a condition that is always false: 20 rounds then last about 40 ms.
    for (int i = 0; i < rounds; ++i) {
        for (Endpoint* end : ends) end->Service();
        if (relay) relay->Pump();
        // Checked after the endpoints and the relay have run, so it sees this round's events. What
        // the relay forwards in this round is read by the endpoints in the next one.
        if (done()) return true;
        usleep(2000);
    }
    return false;
}

RudpHost* MakeServer(size_t peers = 4)
{
    // No port is named here; clients read the one in use from host->address.
    const RudpAddress any = LoopbackAddress();
    return rudp_host_create(&any, 1, peers, 4, 0, 0);
}

RudpPacket* Packet(const std::string& text, uint32_t flags)
{
    // The length is passed without a terminating zero. Once rudp_peer_send accepts the packet the
    // sender no longer destroys it; if the send fails, the caller still must.
    return rudp_packet_create(text.data(), text.size(), flags);
}

// A bound plain UDP socket that stands for a server and records datagrams.
struct RawSocket {
    int fd = -1;
    RudpAddress address;
    RawSocket()
    {
        // Non-blocking, so that Receive can keep its own deadline instead of hanging when nothing
        // comes.
        fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in in{};
        in.sin_family = AF_INET;
        in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&in), sizeof(in));
        // The port was left at zero, which lets the system pick a free one; it has to be read back
        // before a host can be pointed at this socket.
        socklen_t length = sizeof(in);
        getsockname(fd, reinterpret_cast<sockaddr*>(&in), &length);
        address = LoopbackAddress(1, ntohs(in.sin_port));
    }
    ~RawSocket() { ::close(fd); }
    // Polls about once a millisecond and returns the first datagram waiting. An empty vector means
    // that none came in time, which is how tests check for silence.
    std::vector<uint8_t> Receive(int waitMs = 1000)
    {
        uint8_t buffer[8192];
        for (int i = 0; i < waitMs; ++i) {
            const ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
            if (n >= 0) return std::vector<uint8_t>(buffer, buffer + n);
            usleep(1000);
        }
        return {};
    }
    void SendTo(const RudpAddress& to, const std::vector<uint8_t>& bytes)
    {
        sockaddr_in in{};
        in.sin_family = AF_INET;
        in.sin_port = htons(to.port);
        // The 16 address bytes hold an IPv4 address in their last four, already in network order,
        // so they are copied without swapping.
        std::memcpy(&in.sin_addr, to.host + 12, 4);
        sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&in), sizeof(in));
    }
};

TEST(RudpAddressTest, ParsesNumericAddresses)
{
    struct Case {
        const char* text;
        int ok;
        // 1 for an IPv4 address, 2 for an IPv6 one.
        int32_t type;
        uint16_t port;
        const char* formatted;
    };
    const Case cases[] = {
        {"[::1]:7000", 1, 2, 7000, "[::1]:7000"},
        {"[2001:db8::1]:7000", 1, 2, 7000, "[2001:db8::1]:7000"},
        {"[::1]:80", 0, 0, 0, nullptr},  // too short for the bracketed form
        {"::1", 1, 2, 0, "[::1]:0"},
        {"10.0.0.1:8080", 1, 1, 8080, "10.0.0.1:8080"},
        {"127.0.0.1:65537", 1, 1, 1, "127.0.0.1:1"},  // ports are kept modulo 65536
        {"127.0.0.1", 1, 1, 0, "127.0.0.1:0"},
        {"1.2.3.256", 0, 0, 0, nullptr},
        {"example.org:80", 0, 0, 0, nullptr},  // numeric only: no name lookup
        {"1.2.3.4:x", 0, 0, 0, nullptr},
        {"", 0, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RudpAddress address;
        ASSERT_EQ(rudp_address_parse(c.text, &address), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(address.type, c.type);
        EXPECT_EQ(address.port, c.port);
        char text[64];
        rudp_address_format(address, text, sizeof(text));
        EXPECT_STREQ(text, c.formatted);
    }
    RudpAddress mapped;
    ASSERT_EQ(rudp_address_parse("10.0.0.1:8080", &mapped), 1);
    // An IPv4 address is stored in its IPv6-mapped form: ten zero bytes, two of 0xFF, then the
    // four address bytes.
    const uint8_t expected[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 10, 0, 0, 1};
    EXPECT_EQ(std::memcmp(mapped.host, expected, 16), 0);
}

TEST(RudpHostTest, LimitsAndDefaults)
{
    // The datagram header keeps the peer index in 12 bits, and 0xFFF there marks a datagram
    // without a peer. That leaves indexes 0 to 4094, so 4095 peers are the most a host can have.
    EXPECT_EQ(rudp_host_create(nullptr, 1, 4096, 2, 0, 0), nullptr);
    RudpHost* big = rudp_host_create(nullptr, 1, 4095, 2, 0, 0);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->peers.size(), 4095u);
    EXPECT_EQ(big->channelLimit, 2u);
    RudpPeer& peer = big->peers[0];
    // A zero argument selects the default for that value, as it does for the ping interval below.
    rudp_peer_timeout(&peer, 0, 0, 0);
    EXPECT_EQ(peer.timeoutLimit, 32u);
    EXPECT_EQ(peer.timeoutMinimum, 5000u);
    EXPECT_EQ(peer.timeoutMaximum, 30000u);
    rudp_peer_ping_interval(&peer, 0);
    EXPECT_EQ(peer.pingInterval, 500u);
    rudp_host_destroy(big);
    RudpHost* clamped = rudp_host_create(nullptr, 1, 1, 0, 0, 0);
    // A channel limit of zero means the largest number of channels, not none.
    EXPECT_EQ(clamped->channelLimit, 255u);
    rudp_host_destroy(clamped);
}

TEST(RudpWireTest, FirstConnectAndEarlyDisconnect)
{
    RawSocket server;
    Endpoint client;
    client.host = rudp_host_create(nullptr, 1, 1, 2, 0, 0);
    uint8_t token[kRudpDataBlock];
    for (uint32_t i = 0; i < kRudpDataBlock; ++i) token[i] = uint8_t(i);
    RudpPeer* peer = rudp_host_connect(client.host, server.address, 2, token);
    ASSERT_NE(peer, nullptr);
    // The raw socket never answers, so the client stays in the middle of connecting; flushing is
    // enough to put the CONNECT on the wire without servicing the host.
    ASSERT_EQ(rudp_host_flush(client.host), 0);
    const std::vector<uint8_t> connect = server.Receive();
    // 4 bytes of datagram header and a 300-byte command. The token begins at offset 48 and fills
    // the remaining 256 bytes.
    ASSERT_EQ(connect.size(), 304u);
    // The header is 0x8FFF: the top bit says that a two-byte sent time follows, so the command
    // starts at offset 4, and the low 12 bits are 0xFFF because no peer index is known yet.
    EXPECT_EQ(connect[0], 0x8F);
    EXPECT_EQ(connect[1], 0xFF);
    // Command 2 with the 0x80 flag that asks for an acknowledgement. The 0xFF after it stands
    // where other commands carry their channel.
    EXPECT_EQ(connect[4], 0x82);
    EXPECT_EQ(connect[5], 0xFF);
    EXPECT_EQ((connect[6] << 8) | connect[7], 1);  // the peer's first reliable number
    const uint32_t settings[] = {1400, 65536, 2, 0, 0, 5000, 2, 2};  // mtu .. throttle deceleration
    for (size_t i = 0; i < 8; ++i) {
        // The settings are big-endian 32-bit words from offset 12 on, so the eighth ends at 43.
        const uint8_t* p = connect.data() + 12 + 4 * i;
        EXPECT_EQ((uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3], settings[i]) << i;
    }
    EXPECT_EQ(std::memcmp(connect.data() + 48, token, kRudpDataBlock), 0);

    // Before the connection stands, a disconnection goes unsequenced and
    // asks for no acknowledgement.
    rudp_peer_disconnect(peer, nullptr);
    // No flush or service call comes in between: the disconnection is sent by rudp_peer_disconnect
    // itself.
    const std::vector<uint8_t> disconnect = server.Receive();
    ASSERT_GE(disconnect.size(), 2u + 260u);
    // The sent time is optional. With the top bit set the command follows a 4-byte header,
    // otherwise a 2-byte one.
    const size_t at = (disconnect[0] & 0x80) ? 4 : 2;
    // Command 4 with the unsequenced flag 0x40 and without the acknowledgement flag 0x80. As no
    // answer is awaited, the peer is free at once.
    EXPECT_EQ(disconnect[at], 0x44);
    EXPECT_EQ(peer->state, kRudpDisconnected);
}

TEST(RudpWireTest, StrangersAndOversizedDatagramsAreRefused)
{
    Endpoint server;
    server.host = MakeServer();
    RawSocket stranger;
    // A CONNECT followed by another command, and commands without a peer.
    std::vector<uint8_t> connect(4 + 300 + 4, 0);
    connect[0] = 0x8F;
    connect[1] = 0xFF;
    connect[4] = 0x82;
    connect[5] = 0xFF;
    connect[4 + 12 + 3] = 0x02;  // channel count 2 (big-endian at 16)
    connect[4 + 300] = 0x85;     // PING
    connect[4 + 301] = 0xFF;
    stranger.SendTo(server.host->address, connect);
    // A lone PING under peer index 0xFFF, so it belongs to no connection.
    std::vector<uint8_t> ping = {0x8F, 0xFF, 0, 0, 0x85, 0xFF, 0, 1};
    stranger.SendTo(server.host->address, ping);
    PumpUntil({&server}, nullptr, [] { return false; }, 20);
    EXPECT_TRUE(stranger.Receive(50).empty());
    for (const RudpPeer& peer : server.host->peers) EXPECT_EQ(peer.state, kRudpDisconnected);

    // One byte more than the MTU of 1400. The sleep lets it reach the server's socket first,
    // because the service call below does not wait.
    stranger.SendTo(server.host->address, std::vector<uint8_t>(1401, 0));
    usleep(20000);
    RudpEvent event;
    // Called directly rather than through Endpoint::Service, since the return value is what
    // matters. The error must also use up the datagram, or the second call would fail again.
    EXPECT_LT(rudp_host_service(server.host, &event, 0), 0);
    // The next pass goes on.
    EXPECT_EQ(rudp_host_service(server.host, &event, 0), 0);
}

// An acceptConnect hook that turns down each CONNECT by returning zero.
int Refuse(void*, const RudpAddress&, RudpPeer*, const uint8_t*) { return 0; }

TEST(RudpWireTest, RefusedConnectLeavesThePeerFreeAndSendsNothing)
{
    Endpoint server;
    // With a single slot, looking at peers[0] covers the whole host.
    server.host = MakeServer(1);
    RudpCryptoHooks hooks;
    hooks.acceptConnect = Refuse;
    rudp_host_set_crypto(server.host, &hooks);
    RawSocket client;
    Endpoint real;
    real.host = rudp_host_create(nullptr, 1, 1, 2, 0, 0);
    // The first CONNECT a real host sends, relayed by hand.
    RudpPeer* peer = rudp_host_connect(real.host, client.address, 2, nullptr);
    ASSERT_NE(peer, nullptr);
    rudp_host_flush(real.host);
    // A captured CONNECT is well formed, which leaves the hook as the reason for its refusal.
    const std::vector<uint8_t> connect = client.Receive();
    ASSERT_EQ(connect.size(), 304u);
    // Sent from the raw socket, so that any answer of the server would come back to it.
    client.SendTo(server.host->address, connect);
    PumpUntil({&server}, nullptr, [] { return false; }, 20);
    EXPECT_EQ(server.host->peers[0].state, kRudpDisconnected);
    EXPECT_TRUE(client.Receive(50).empty());
}

// A connected pair on the loopback interface, optionally through a relay.
struct Pair {
    Endpoint server;
    Endpoint client;
    // The client's side of the connection, pointing into client.host.
    RudpPeer* peer = nullptr;
    std::unique_ptr<civtest::UdpRelay> relay;

    // Creates both hosts and pumps until each has reported the connection; false means that this
    // took too long. Without hooks the datagrams go plain, and without a token none is given to
    // the connect call.
    bool Connect(bool viaRelay, const RudpCryptoHooks* serverHooks = nullptr, const RudpCryptoHooks* clientHooks = nullptr,
                 const uint8_t* token = nullptr)
    {
        server.host = MakeServer();
        if (serverHooks) rudp_host_set_crypto(server.host, serverHooks);
        client.host = rudp_host_create(nullptr, 1, 1, 4, 0, 0);
        RudpAddress to = server.host->address;
        // The client is given the relay's address in place of the server's, which puts the relay
        // between the two hosts.
        if (viaRelay) {
            relay = std::make_unique<civtest::UdpRelay>(server.host->address, 7);
            to = relay->GetAddress();
        }
        peer = rudp_host_connect(client.host, to, 4, token);
        // Must be in place before PumpUntil services the client for the first time.
        if (clientHooks) rudp_host_set_crypto(client.host, clientHooks);
        rudp_peer_timeout(peer, 32, 5000, 10000);
        // Each end learns of the connection at its own moment, so waiting for only one could leave
        // the other without a connected peer.
        return PumpUntil({&server, &client}, relay.get(),
                         [&] { return !client.connected.empty() && !server.connected.empty(); });
    }
};

TEST(RudpPeerTest, FragmentsOnlyWhatDoesNotFitBesideTheSealingOverhead)
{
    // Overhead 16 with MTU 1400: 1356 bytes still go as one command.
    int dummy = 0;
    RudpCryptoHooks hooks;
    // Only the overhead matters here. No sealing function is set, so the server can read the
    // datagrams without hooks of its own.
    hooks.context = &dummy;
    hooks.overhead = 16;
    Pair pair;
    ASSERT_TRUE(pair.Connect(false, nullptr, &hooks));
    struct Case {
        size_t length;
        size_t commands;
        uint8_t command;
    };
    // 1400 less 16 of overhead, 4 of datagram header and 24 of fragment header leaves 1356. One
    // byte more makes two fragment commands (0x88) instead of one reliable command (0x86).
    for (const Case& c : {Case{1356, 1, 0x86}, Case{1357, 2, 0x88}}) {
        RudpPacket* packet = rudp_packet_create(nullptr, c.length, kRudpPacketReliable);
        ASSERT_EQ(rudp_peer_send(pair.peer, 1, packet), 0);
        // Counted right after the send, before servicing takes commands off the queue.
        EXPECT_EQ(pair.peer->outgoingReliableCommands.size(), c.commands) << c.length;
        EXPECT_EQ(pair.peer->outgoingReliableCommands.front()->Command(), c.command);
        // Empties the queue so that the next case counts from zero. An empty queue only means
        // sent, so delivery is awaited separately after the loop.
        PumpUntil({&pair.server, &pair.client}, nullptr, [&] { return pair.peer->outgoingReliableCommands.empty(); });
    }
    ASSERT_TRUE(PumpUntil({&pair.server, &pair.client}, nullptr,
                          [&] { return pair.server.received[1].size() == 2; }));
    EXPECT_EQ(pair.server.received[1][0].size(), 1356u);
    EXPECT_EQ(pair.server.received[1][1].size(), 1357u);
}

TEST(RudpPeerTest, UnreliableSequenceAtItsEndGoesReliable)
{
    Pair pair;
    ASSERT_TRUE(pair.Connect(false));
    // Set by hand to the last 16-bit value. One more unreliable packet would wrap the number, so
    // the packet sent with no flags is queued as a reliable command, 0x86.
    pair.peer->channels[0].outgoingUnreliableSequenceNumber = 0xFFFF;
    ASSERT_EQ(rudp_peer_send(pair.peer, 0, Packet("x", 0)), 0);
    ASSERT_EQ(pair.peer->outgoingReliableCommands.size(), 1u);
    EXPECT_EQ(pair.peer->outgoingReliableCommands.front()->Command(), 0x86);
    // Well short of the end, a packet without flags stays unreliable: 0x07 has neither the
    // acknowledgement nor the unsequenced flag.
    pair.peer->channels[1].outgoingUnreliableSequenceNumber = 3;
    ASSERT_EQ(rudp_peer_send(pair.peer, 1, Packet("y", 0)), 0);
    EXPECT_EQ(pair.peer->outgoingUnreliableCommands.back()->Command(), 0x07);
    ASSERT_EQ(rudp_peer_send(pair.peer, 1, Packet("z", kRudpPacketUnsequenced)), 0);
    // Command 9 with the unsequenced flag 0x40.
    EXPECT_EQ(pair.peer->outgoingUnreliableCommands.back()->Command(), 0x49);
    // Sending on a channel that does not exist fails.
    RudpPacket* stray = Packet("w", kRudpPacketReliable);
    EXPECT_EQ(rudp_peer_send(pair.peer, 9, stray), -1);
    // The refused send did not take the packet, so it still belongs to the test.
    rudp_packet_destroy(stray);
}

TEST(RudpPeerTest, LossyLinkDeliversEveryReliablePacketOnceInOrder)
{
    Pair pair;
    ASSERT_TRUE(pair.Connect(true));
    rudp_peer_ping_interval(pair.peer, 50);
    // Switched on only after the handshake, so that the faults strike the packets under test and
    // not the connecting.
    pair.relay->SetFaults(0.2, 0.2, 0.2);
    std::map<int, std::vector<std::string>> expected;
    size_t unreliableSent = 0;
    for (int i = 0; i < 120; ++i) {
        // Channels 0 to 2 carry 40 reliable packets each; channel 3 is kept for the unreliable
        // ones, whose losses must not disturb the exact comparison.
        const int channel = i % 3;
        std::string text = "c" + std::to_string(channel) + "#" + std::to_string(i);
        // Every tenth packet is large enough to go in fragments.
        if (i % 10 == 0) text += std::string(3000 + i, char('a' + i % 26));
        ASSERT_EQ(rudp_peer_send(pair.peer, uint8_t(channel), Packet(text, kRudpPacketReliable)), 0);
        expected[channel].push_back(text);
        if (i % 4 == 0) {
            ASSERT_EQ(rudp_peer_send(pair.peer, 3, Packet("u" + std::to_string(i), 0)), 0);
            ++unreliableSent;
        }
        // Three rounds after each eighth packet spread the traffic over many datagrams instead of
        // queueing it all at once.
        if (i % 8 == 0) PumpUntil({&pair.server, &pair.client}, pair.relay.get(), [] { return false; }, 3);
    }
    const bool delivered = PumpUntil({&pair.server, &pair.client}, pair.relay.get(), [&] {
        pair.relay->Release();
        // At least, not exactly: a packet delivered twice then ends the wait and shows up in the
        // comparison below rather than as a timeout.
        return pair.server.received[0].size() >= expected[0].size() &&
               pair.server.received[1].size() >= expected[1].size() &&
               pair.server.received[2].size() >= expected[2].size();
    });
    ASSERT_TRUE(delivered);
    for (int channel = 0; channel < 3; ++channel) EXPECT_EQ(pair.server.received[channel], expected[channel]);
    // Unreliable packets may be lost but never arrive twice or out of order.
    const std::vector<std::string>& unreliable = pair.server.received[3];
    EXPECT_LE(unreliable.size(), unreliableSent);
    // Strictly rising numbers rule out both a repeated and a reordered packet, while gaps are
    // allowed.
    for (size_t i = 1; i < unreliable.size(); ++i)
        EXPECT_LT(std::stoi(unreliable[i - 1].substr(1)), std::stoi(unreliable[i].substr(1)));
    EXPECT_EQ(pair.client.failures + pair.server.failures, 0);
    // Shows that the faults did hit, so the delivery above really depended on resending.
    EXPECT_GT(pair.peer->totalPacketsLost, 0u);
}

TEST(RudpPeerTest, DisconnectReachesBothEndsAndSilenceTimesOut)
{
    Pair pair;
    ASSERT_TRUE(pair.Connect(false));
    uint8_t reason[kRudpDataBlock] = {};
    reason[0] = 42;
    rudp_peer_disconnect(pair.peer, reason);
    ASSERT_TRUE(PumpUntil({&pair.server, &pair.client}, nullptr,
                          [&] { return pair.client.disconnects == 1 && pair.server.disconnects == 1; }));
    EXPECT_EQ(pair.peer->state, kRudpDisconnected);

    // A server that goes silent: the client times out within its maximum.
    Pair silent;
    ASSERT_TRUE(silent.Connect(false));
    // At most 300 instead of the 10000 set by Connect, well within the time PumpUntil allows.
    rudp_peer_timeout(silent.peer, 4, 100, 300);
    // Nothing else is being sent, so the pings are what goes unacknowledged and lets the client
    // notice the silence.
    rudp_peer_ping_interval(silent.peer, 20);
    rudp_host_destroy(silent.server.host);
    // Keeps ~Endpoint from destroying the host again.
    silent.server.host = nullptr;
    EXPECT_TRUE(PumpUntil({&silent.client}, nullptr, [&] { return silent.client.timeouts == 1; }));
}

TEST(RudpPeerTest, DisconnectLaterSendsWhatIsQueuedFirst)
{
    Pair pair;
    ASSERT_TRUE(pair.Connect(false));
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(rudp_peer_send(pair.peer, uint8_t(i % 2), Packet("p" + std::to_string(i), kRudpPacketReliable)), 0);
    ASSERT_EQ(rudp_peer_send(pair.peer, 2, Packet("u", 0)), 0);
    uint8_t reason[kRudpDataBlock] = {};
    reason[0] = 7;
    rudp_peer_disconnect_later(pair.peer, reason);
    // The state changes at once, but the disconnection itself is held back until the queued
    // packets are out.
    EXPECT_EQ(pair.peer->state, kRudpDisconnectLater);
    ASSERT_TRUE(PumpUntil({&pair.server, &pair.client}, nullptr,
                          [&] { return pair.server.disconnects == 1 && pair.client.disconnects == 1; }));
    // Odd and even packets went to different channels, and order is kept within each. The
    // unreliable packet on channel 2 is not checked, as it carries no promise to arrive.
    EXPECT_EQ(pair.server.received[0], (std::vector<std::string>{"p0", "p2", "p4"}));
    EXPECT_EQ(pair.server.received[1], (std::vector<std::string>{"p1", "p3"}));
}

TEST(RudpPeerTest, PacketsRightAfterTheConnectionAreDelivered)
{
    Pair pair;
    pair.server.host = MakeServer();
    pair.client.host = rudp_host_create(nullptr, 1, 1, 2, 0, 0);
    pair.peer = rudp_host_connect(pair.client.host, pair.server.host->address, 2, nullptr);
    // The server sends the moment it hears of the connection.
    bool sent = false;
    // The condition also does the sending. It runs after each round, so the packets leave in the
    // very round in which the server reports the connection, and the flag keeps them from being
    // sent again.
    const bool done = PumpUntil({&pair.server, &pair.client}, nullptr, [&] {
        if (!sent && !pair.server.connected.empty()) {
            sent = true;
            rudp_peer_send(pair.server.connected[0], 0, Packet("hello", kRudpPacketReliable));
            rudp_peer_send(pair.server.connected[0], 1, Packet("world", kRudpPacketReliable));
        }
        return pair.client.received[0].size() == 1 && pair.client.received[1].size() == 1;
    });
    EXPECT_TRUE(done);
    EXPECT_EQ(pair.client.connected.size(), 1u);
}

TEST(RudpCryptoTest, SealedConnectionDropsTamperedAndReplayedDatagrams)
{
    ASSERT_TRUE(InitializeConnectionCrypto());
    ConnectionKeys keys;
    // The two directions get keys with no byte in common (1 to 32, and 200 down to 169), so a
    // mix-up of directions cannot pass unnoticed.
    for (int i = 0; i < 32; ++i) {
        keys.clientToServerKey[i] = uint8_t(i + 1);
        keys.serverToClientKey[i] = uint8_t(200 - i);
    }
    // Cut to a byte, the multiples of 7 give 256 different values, for example 37 * 7 = 259
    // becomes 3, so a shifted or shortened token would not match.
    for (int i = 0; i < 256; ++i) keys.connectToken[i] = uint8_t(i * 7);
    civtest::ServerSealing sealing;
    sealing.AddToken(keys);
    RudpCryptoHooks serverHooks = sealing.Hooks();
    DatagramCipher cipher(keys, false);
    RudpCryptoHooks clientHooks = MakeClientCryptoHooks(&cipher);
    // Declared after the cipher and the sealing, hence destroyed before them: the hosts' hooks
    // refer to both.
    Pair pair;
    ASSERT_TRUE(pair.Connect(true, &serverHooks, &clientHooks, keys.connectToken));
    // Only the first datagram (the lone CONNECT) went plain.
    const auto& sentByClient = pair.relay->GetClientDatagrams();
    ASSERT_GE(sentByClient.size(), 2u);
    EXPECT_TRUE(IsPlainConnectDatagram(sentByClient[0].data(), sentByClient[0].size()));
    for (size_t i = 1; i < sentByClient.size(); ++i)
        EXPECT_FALSE(IsPlainConnectDatagram(sentByClient[i].data(), sentByClient[i].size()));

    ASSERT_EQ(rudp_peer_send(pair.peer, 0, Packet("one", kRudpPacketReliable)), 0);
    ASSERT_TRUE(PumpUntil({&pair.server, &pair.client}, pair.relay.get(),
                          [&] { return pair.server.received[0].size() == 1; }));
    // A datagram the client sent already, sent again, is refused; so is a
    // damaged one (the client sends it again and the copy arrives).
    const size_t dropped = sealing.GetDroppedDatagrams();
    // Takes the last datagram recorded so far, one that the client has already sent.
    ASSERT_TRUE(pair.relay->ReplayFromClient(pair.relay->GetClientDatagrams().size() - 1));
    pair.relay->TamperNextFromClient();
    ASSERT_EQ(rudp_peer_send(pair.peer, 0, Packet("two", kRudpPacketReliable)), 0);
    ASSERT_TRUE(PumpUntil({&pair.server, &pair.client}, pair.relay.get(),
                          [&] { return pair.server.received[0].size() == 2; }));
    // One drop for the replay and one for the damaged datagram. It is a lower bound, so further
    // drops do not fail the test.
    EXPECT_GE(sealing.GetDroppedDatagrams(), dropped + 2);
    EXPECT_EQ(pair.server.received[0], (std::vector<std::string>{"one", "two"}));

    // A stranger with an unknown token is not admitted.
    Endpoint stranger;
    stranger.host = rudp_host_create(nullptr, 1, 1, 2, 0, 0);
    uint8_t wrong[kRudpDataBlock] = {1};
    // Goes straight to the server, past the relay. The server still has free peer slots, so it is
    // the token that keeps this client out.
    rudp_host_connect(stranger.host, pair.server.host->address, 2, wrong);
    // Stops at the first refusal, before a repeated CONNECT could raise the count checked below.
    PumpUntil({&pair.server, &stranger}, nullptr, [&] { return sealing.GetRefusedConnects() > 0; });
    EXPECT_EQ(sealing.GetRefusedConnects(), 1u);
    EXPECT_TRUE(stranger.connected.empty());
}

void Put16Be(std::vector<uint8_t>& out, uint16_t value)
{
    // High byte first, as the protocol's fields are big-endian whatever the machine's own order
    // is.
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value));
}

void Put32Be(std::vector<uint8_t>& out, uint32_t value)
{
    Put16Be(out, uint16_t(value >> 16));
    Put16Be(out, uint16_t(value));
}

// One unreliable fragment command on the given channel, four bytes of data.
void AddUnreliableFragment(std::vector<uint8_t>& datagram, uint8_t channel, uint16_t reliableSequence,
                           uint16_t startSequence, uint32_t count, uint32_t number, const char* four)
{
    // A 24-byte header in wire order, then the data. The fields must keep this order and these
    // widths, because the host reads them by position.
    datagram.push_back(kRudpSendUnreliableFragment);
    datagram.push_back(channel);
    Put16Be(datagram, reliableSequence);
    Put16Be(datagram, startSequence);
    Put16Be(datagram, 4);
    Put32Be(datagram, count);
    Put32Be(datagram, number);
    // Total length and offset assume four bytes in each fragment: with count 2, number 1 gives a
    // total of 8 and an offset of 4.
    Put32Be(datagram, count * 4);
    Put32Be(datagram, number * 4);
    datagram.insert(datagram.end(), four, four + 4);
}

// A new, older unreliable fragment that arrives while two newer ones are
// still incomplete must be kept until its last fragment comes; the channel's
// stale-release once freed it while its first fragment was still copied in.
TEST(RudpPeerTest, OlderUnreliableFragmentBehindIncompleteNewerOnesIsDelivered)
{
    Pair pair;
    ASSERT_TRUE(pair.Connect(false));
    RudpPeer* onServer = pair.server.connected[0];
    // The low 12 bits hold the peer's index and the session starts at bit 12. The top bit stays
    // clear, so no sent time follows and the commands begin at byte 2.
    const uint16_t header =
        uint16_t((onServer - &pair.server.host->peers[0]) | (onServer->incomingSessionId << 12));
    const RudpAddress from = onServer->address;
    // Hands a datagram to the host as if it had come from the connected client, which fixes the
    // order of arrival. A packet returned here directly is destroyed unrecorded; only what Service
    // then drains lands in received.
    auto take = [&](const std::vector<uint8_t>& datagram) {
        RudpEvent event;
        if (rudp_host_take_datagram(pair.server.host, from, datagram.data(), datagram.size(), &event) == 1 &&
            event.packet)
            rudp_packet_destroy(event.packet);
        pair.server.Service();
    };

    std::vector<uint8_t> first;
    Put16Be(first, header);
    // A reliable packet makes reliable sequence 1 current on channel 1...
    first.push_back(kRudpSendReliable);
    first.push_back(1);
    Put16Be(first, 1);
    Put16Be(first, 3);
    first.insert(first.end(), {'r', 'e', 'l'});
    // ...then two newer fragmented packets start and stay incomplete...
    AddUnreliableFragment(first, 1, 1, 61, 2, 0, "bbbb");
    AddUnreliableFragment(first, 1, 1, 129, 2, 0, "cccc");
    // ...and an older one starts behind them.
    AddUnreliableFragment(first, 1, 1, 1, 2, 0, "aaaa");
    // All four commands travel in one datagram, so both newer packets are already pending when the
    // older one starts.
    take(first);

    std::vector<uint8_t> second;
    Put16Be(second, header);
    // Fragment 1 of 2 with the same start number, which completes the older packet at 8 bytes.
    AddUnreliableFragment(second, 1, 1, 1, 2, 1, "AAAA");
    take(second);

    // The packets of b and c do not appear, because their second fragments were never sent.
    EXPECT_EQ(pair.server.received[1], (std::vector<std::string>{"rel", "aaaaAAAA"}));
}

}  // namespace
}  // namespace Vesk
