#pragma once
// Reliable, sequenced, multi-channel transport over UDP: a host owns one
// non-blocking socket and a fixed array of peers; each peer is one
// connection with channels, acknowledgements, fragments, round-trip times,
// throttling and time-outs. Everything runs on the caller's thread and a
// host serviced with a zero time-out never blocks.
//
// Datagram: a 2- or 4-byte header (peer id with flags, the sender's time),
// then up to 32 commands, all big-endian. CONNECT and DISCONNECT carry a
// 256-byte data block. A whole datagram may be sealed by the crypto hooks.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <vector>

namespace Vesk {

constexpr uint16_t kRudpPeerIdNone = 4095;
constexpr uint32_t kRudpMaxPeers = 4095;
constexpr uint32_t kRudpDefaultMtu = 1400;
constexpr uint32_t kRudpMinMtu = 576;
constexpr uint32_t kRudpMaxMtu = 4096;
constexpr uint32_t kRudpDatagramBuffer = 4196;
constexpr uint32_t kRudpDataBlock = 256;
constexpr uint32_t kRudpMaxCommands = 32;
constexpr uint32_t kRudpMaxBuffers = 65;
constexpr uint32_t kRudpMaxFragments = 1024 * 1024;
constexpr uint32_t kRudpMaxPacketSize = 32 * 1024 * 1024;
// Protocol header with sent time (4) plus a fragment command (24).
constexpr uint32_t kRudpFragmentOverhead = 28;

enum RudpCommand : uint8_t {
    kRudpAcknowledge = 1,
    kRudpConnect = 2,
    kRudpVerifyConnect = 3,
    kRudpDisconnect = 4,
    kRudpPing = 5,
    kRudpSendReliable = 6,
    kRudpSendUnreliable = 7,
    kRudpSendFragment = 8,
    kRudpSendUnsequenced = 9,
    kRudpBandwidthLimit = 10,
    kRudpThrottleConfigure = 11,
    kRudpSendUnreliableFragment = 12,
    kRudpCommandCount = 13,
    kRudpCommandMask = 0x0F,
    kRudpFlagAcknowledge = 0x80,
    kRudpFlagUnsequenced = 0x40,
};
// Wire size of each command, by number.
extern const uint32_t kRudpCommandSizes[kRudpCommandCount];

struct RudpAddress {
    int32_t type = 1;  // 1 IPv4 (held in the IPv4-mapped form), 2 IPv6
    uint8_t host[16] = {};
    uint16_t port = 0;
    uint16_t scopeId = 0;
};

enum RudpPacketFlags : uint32_t {
    kRudpPacketReliable = 1,
    kRudpPacketUnsequenced = 2,
    kRudpPacketNoAllocate = 4,
    kRudpPacketUnreliableFragment = 8,
    kRudpPacketNotifyAcknowledged = 0x10,
    kRudpPacketSent = 0x100,
};

struct RudpPacket {
    uint32_t refCount = 0;
    uint32_t flags = 0;
    uint8_t* data = nullptr;
    size_t dataLength = 0;
    void (*freeCallback)(RudpPacket*) = nullptr;
    void* userData = nullptr;
};

enum RudpEventType : int32_t {
    kRudpEventNone = 0,
    kRudpEventConnect = 1,
    kRudpEventDisconnect = 2,
    kRudpEventReceive = 3,
    kRudpEventDisconnectTimeout = 4,
    kRudpEventAcknowledged = 5,
};

struct RudpPeer;
struct RudpHost;

struct RudpEvent {
    int32_t type = kRudpEventNone;
    RudpPeer* peer = nullptr;
    uint8_t channelId = 0;
    // The peer's 256-byte event data (connect or disconnect data).
    const uint8_t* data = nullptr;
    // Received or acknowledged packet; the receiver destroys it.
    RudpPacket* packet = nullptr;
};

struct RudpBuffer {
    const void* data;
    size_t length;
};

// Sealing of whole datagrams. open and seal answer 1 (done, output used),
// 0 (use the datagram as it is) or -1: a datagram that fails to open is
// dropped, a failed seal ends the send with an error and nothing goes out.
struct RudpCryptoHooks {
    void* context = nullptr;
    int32_t overhead = 0;
    int (*acceptConnect)(void* context, const RudpAddress& from, RudpPeer* peer, const uint8_t* data) = nullptr;
    void (*peerReset)(void* context, const RudpAddress& address) = nullptr;
    int (*seal)(void* context, const RudpAddress& to, const RudpBuffer* buffers, size_t count, uint8_t* out,
                size_t* outLength) = nullptr;
    int (*open)(void* context, const RudpAddress& from, const uint8_t* in, size_t length, uint8_t* out,
                size_t* outLength) = nullptr;
};

enum RudpPeerState : int32_t {
    kRudpDisconnected = 0,
    kRudpConnecting = 1,
    kRudpAcknowledgingConnect = 2,
    kRudpConnectionPending = 3,
    kRudpConnectionSucceeded = 4,
    kRudpConnected = 5,
    kRudpDisconnectLater = 6,
    kRudpDisconnecting = 7,
    kRudpAcknowledgingDisconnect = 8,
    kRudpZombie = 9,
};

struct RudpOutgoingCommand {
    uint16_t reliableSequenceNumber = 0;
    uint16_t unreliableSequenceNumber = 0;
    uint32_t sentTime = 0;
    uint32_t roundTripTimeout = 0;
    uint32_t roundTripTimeoutLimit = 0;
    uint32_t fragmentOffset = 0;
    uint16_t fragmentLength = 0;
    uint16_t sendAttempts = 0;
    // The command as it goes on the wire (header included).
    uint8_t bytes[300] = {};
    uint32_t size = 0;
    RudpPacket* packet = nullptr;

    uint8_t Command() const { return bytes[0]; }
    uint8_t Channel() const { return bytes[1]; }
};

struct RudpIncomingCommand {
    uint16_t reliableSequenceNumber = 0;
    uint16_t unreliableSequenceNumber = 0;
    uint8_t command = 0;
    uint8_t channelId = 0;
    uint32_t fragmentCount = 0;
    uint32_t fragmentsRemaining = 0;
    std::vector<uint32_t> fragments;
    RudpPacket* packet = nullptr;
};

struct RudpAcknowledgement {
    uint16_t sentTime = 0;
    uint8_t command = 0;
    uint8_t channel = 0;
    uint16_t reliableSequenceNumber = 0;
};

struct RudpChannel {
    uint16_t outgoingReliableSequenceNumber = 0;
    uint16_t outgoingUnreliableSequenceNumber = 0;
    uint16_t usedReliableWindows = 0;
    uint16_t reliableWindows[16] = {};
    uint16_t incomingReliableSequenceNumber = 0;
    uint16_t incomingUnreliableSequenceNumber = 0;
    std::list<RudpIncomingCommand*> incomingReliableCommands;
    std::list<RudpIncomingCommand*> incomingUnreliableCommands;
};

struct RudpPeer {
    RudpHost* host = nullptr;
    uint16_t outgoingPeerId = kRudpPeerIdNone;
    uint16_t incomingPeerId = 0;
    uint32_t connectId = 0;
    uint8_t outgoingSessionId = 0xFF;
    uint8_t incomingSessionId = 0xFF;
    RudpAddress address;
    void* data = nullptr;
    int32_t state = kRudpDisconnected;
    std::vector<RudpChannel> channels;
    uint32_t incomingBandwidth = 0;
    uint32_t outgoingBandwidth = 0;
    uint32_t incomingBandwidthThrottleEpoch = 0;
    uint32_t outgoingBandwidthThrottleEpoch = 0;
    uint32_t incomingDataTotal = 0;
    uint64_t totalDataReceived = 0;
    uint32_t outgoingDataTotal = 0;
    uint64_t totalDataSent = 0;
    uint32_t lastSendTime = 0;
    uint32_t lastReceiveTime = 0;
    uint32_t nextTimeout = 0;
    uint32_t earliestTimeout = 0;
    uint32_t packetLossEpoch = 0;
    uint32_t packetsSent = 0;
    uint64_t totalPacketsSent = 0;
    uint32_t packetsLost = 0;
    uint64_t totalPacketsLost = 0;
    uint32_t packetLoss = 0;
    uint32_t packetLossVariance = 0;
    uint32_t packetThrottle = 32;
    uint32_t packetThrottleLimit = 32;
    uint32_t packetThrottleCounter = 0;
    uint32_t packetThrottleEpoch = 0;
    uint32_t packetThrottleAcceleration = 2;
    uint32_t packetThrottleDeceleration = 2;
    uint32_t packetThrottleInterval = 5000;
    uint32_t pingInterval = 500;
    uint32_t timeoutLimit = 32;
    uint32_t timeoutMinimum = 5000;
    uint32_t timeoutMaximum = 30000;
    uint32_t lastRoundTripTime = 500;
    uint32_t lowestRoundTripTime = 500;
    uint32_t lastRoundTripTimeVariance = 0;
    uint32_t highestRoundTripTimeVariance = 0;
    uint32_t roundTripTime = 500;
    uint32_t roundTripTimeVariance = 0;
    uint32_t mtu = kRudpDefaultMtu;
    uint32_t windowSize = 65536;
    uint32_t reliableDataInTransit = 0;
    uint16_t outgoingReliableSequenceNumber = 0;
    std::list<RudpAcknowledgement> acknowledgements;
    std::list<RudpOutgoingCommand*> sentReliableCommands;
    std::list<RudpOutgoingCommand*> sentUnreliableCommands;
    std::list<RudpOutgoingCommand*> outgoingReliableCommands;
    std::list<RudpOutgoingCommand*> outgoingUnreliableCommands;
    std::list<RudpIncomingCommand*> dispatchedCommands;
    std::deque<RudpPacket*> acknowledgedPackets;
    bool needsDispatch = false;
    uint16_t incomingUnsequencedGroup = 0;
    uint16_t outgoingUnsequencedGroup = 0;
    uint32_t unsequencedWindow[1024 / 32] = {};
    uint8_t eventData[kRudpDataBlock] = {};
    size_t totalWaitingData = 0;
};

struct RudpHost {
    int32_t addressType = 1;
    int socket = -1;
    RudpAddress address;
    uint32_t incomingBandwidth = 0;
    uint32_t outgoingBandwidth = 0;
    uint32_t bandwidthThrottleEpoch = 0;
    uint32_t mtu = kRudpDefaultMtu;
    uint32_t randomSeed = 0;
    bool recalculateBandwidthLimits = false;
    std::vector<RudpPeer> peers;
    uint32_t channelLimit = 255;
    uint32_t serviceTime = 0;
    std::deque<RudpPeer*> dispatchQueue;
    bool continueSending = false;
    RudpCryptoHooks crypto;
    uint8_t sendBuffer[kRudpDatagramBuffer] = {};
    uint8_t receiveBuffer[kRudpDatagramBuffer] = {};
    uint8_t openBuffer[kRudpDatagramBuffer] = {};
    RudpAddress receivedAddress;
    uint64_t totalSentData = 0;
    uint64_t totalSentPackets = 0;
    uint64_t totalReceivedData = 0;
    uint64_t totalReceivedPackets = 0;
    // Sees every received datagram (after opening); 1 consumes it, -1 fails
    // the service call.
    int (*intercept)(RudpHost* host, const uint8_t* data, size_t length) = nullptr;
    uint32_t connectedPeers = 0;
    uint32_t bandwidthLimitedPeers = 0;
    uint32_t duplicatePeers = kRudpMaxPeers;
    size_t maximumPacketSize = kRudpMaxPacketSize;
    size_t maximumWaitingData = kRudpMaxPacketSize;
};

int rudp_initialize();
void rudp_deinitialize();
// Milliseconds of the transport's clock (first reading 1).
uint32_t rudp_time_get();

RudpHost* rudp_host_create(const RudpAddress* address, int32_t type, size_t peerCount, size_t channelLimit,
                           uint32_t incomingBandwidth, uint32_t outgoingBandwidth);
void rudp_host_destroy(RudpHost* host);
RudpPeer* rudp_host_connect(RudpHost* host, const RudpAddress& address, size_t channelCount, const uint8_t* data);
void rudp_host_set_crypto(RudpHost* host, const RudpCryptoHooks* hooks);
int rudp_host_service(RudpHost* host, RudpEvent* event, uint32_t timeout);
int rudp_host_flush(RudpHost* host);
// Takes one datagram as if it had arrived from that address (opening,
// interception and parsing as for the socket's); 1 with an event. For the
// fuzzer and tests.
int rudp_host_take_datagram(RudpHost* host, const RudpAddress& from, const uint8_t* data, size_t length,
                            RudpEvent* event);

int rudp_peer_send(RudpPeer* peer, uint8_t channelId, RudpPacket* packet);
void rudp_peer_ping(RudpPeer* peer);
void rudp_peer_ping_interval(RudpPeer* peer, uint32_t interval);
void rudp_peer_timeout(RudpPeer* peer, uint32_t limit, uint32_t minimum, uint32_t maximum);
void rudp_peer_disconnect(RudpPeer* peer, const uint8_t* data);
void rudp_peer_disconnect_later(RudpPeer* peer, const uint8_t* data);
void rudp_peer_disconnect_now(RudpPeer* peer, const uint8_t* data);
void rudp_peer_reset(RudpPeer* peer);

RudpPacket* rudp_packet_create(const void* data, size_t length, uint32_t flags);
void rudp_packet_destroy(RudpPacket* packet);

// Numeric only: "[v6]:port", bare IPv6, "a.b.c.d" with an optional ":port".
int rudp_address_parse(const char* text, RudpAddress* address);
// "a.b.c.d:port" or "[v6]:port", for logs and tests.
void rudp_address_format(const RudpAddress& address, char* out, size_t size);
bool rudp_address_equal(const RudpAddress& a, const RudpAddress& b);

}  // namespace Vesk
