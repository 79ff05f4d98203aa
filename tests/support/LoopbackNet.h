#pragma once
// Test-only pieces for the game connection on the loopback interface: a
// UDP relay that drops, duplicates, reorders, tampers with and replays
// datagrams, and the server end of the connection's sealing, which admits
// only connection requests that carry a known token.
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "engine/net/ConnectionCrypto.h"
#include "engine/net/Rudp.h"

namespace civtest {

// Relays between one client (whoever sends first) and a fixed server.
class UdpRelay {
public:
    explicit UdpRelay(const Vesk::RudpAddress& server, uint32_t seed = 1);
    ~UdpRelay();
    bool Ok() const { return m_socket >= 0; }
    // Where the client connects to.
    Vesk::RudpAddress GetAddress() const { return m_address; }

    // Chances (0..1) per datagram; reordering holds one back until the next.
    void SetFaults(double drop, double duplicate, double reorder);
    // The next datagram from the client has one bit flipped.
    void TamperNextFromClient() { m_tamperNext = true; }
    // Sends a datagram the client sent before to the server again.
    bool ReplayFromClient(size_t index);
    const std::vector<std::vector<uint8_t>>& GetClientDatagrams() const { return m_fromClient; }
    const std::vector<std::vector<uint8_t>>& GetServerDatagrams() const { return m_fromServer; }
    // Forwards what is waiting; never blocks.
    void Pump();
    // Sends anything held back for reordering.
    void Release();

private:
    void Forward(const std::vector<uint8_t>& datagram, bool toServer);
    void Send(const std::vector<uint8_t>& datagram, bool toServer);

    int m_socket = -1;
    Vesk::RudpAddress m_address;
    Vesk::RudpAddress m_server;
    Vesk::RudpAddress m_client;
    bool m_haveClient = false;
    std::mt19937 m_random;
    double m_drop = 0, m_duplicate = 0, m_reorder = 0;
    bool m_tamperNext = false;
    struct Held {
        std::vector<uint8_t> bytes;
        bool toServer;
    };
    std::vector<Held> m_held;
    std::vector<std::vector<uint8_t>> m_fromClient;
    std::vector<std::vector<uint8_t>> m_fromServer;
};

// The server end of sealed connections: a connection request is accepted
// only with a token it knows, and each accepted address gets its cipher.
class ServerSealing {
public:
    void AddToken(const Vesk::ConnectionKeys& keys);
    Vesk::RudpCryptoHooks Hooks();
    // Without encryption: only the token check.
    Vesk::RudpCryptoHooks AcceptOnlyHooks();
    size_t GetRefusedConnects() const { return m_refused; }
    // The order in which the token of the connection from that address was
    // added; -1 for an unknown address.
    int32_t FindTokenIndex(const Vesk::RudpAddress& address) const;
    size_t GetDroppedDatagrams() const { return m_dropped; }

private:
    static int Accept(void* context, const Vesk::RudpAddress& from, Vesk::RudpPeer* peer, const uint8_t* data);
    static void PeerReset(void* context, const Vesk::RudpAddress& address);
    static int Seal(void* context, const Vesk::RudpAddress& to, const Vesk::RudpBuffer* buffers, size_t count,
                    uint8_t* out, size_t* outLength);
    static int Open(void* context, const Vesk::RudpAddress& from, const uint8_t* in, size_t length, uint8_t* out,
                    size_t* outLength);
    Vesk::DatagramCipher* Find(const Vesk::RudpAddress& address);

    struct Token {
        Vesk::ConnectionKeys keys;
        std::shared_ptr<Vesk::DatagramCipher> cipher;
    };
    std::vector<Token> m_tokens;
    std::vector<std::pair<Vesk::RudpAddress, std::shared_ptr<Vesk::DatagramCipher>>> m_peers;
    std::vector<std::pair<Vesk::RudpAddress, int32_t>> m_peerTokens;
    size_t m_refused = 0;
    size_t m_dropped = 0;
};

// The loopback address of the family with port 0 (any free port).
Vesk::RudpAddress LoopbackAddress(int32_t type = 1, uint16_t port = 0);

}  // namespace civtest
