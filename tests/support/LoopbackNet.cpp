/*
 * Carries datagrams between one client and a server with faults on demand, and keeps the server's
 * side of sealed connections. In the relay, Pump records each datagram it receives and hands it to
 * Forward, which applies the random faults and passes it to Send. In ServerSealing, Accept ties a
 * sender's address to the cipher of its token, Seal and Open look that cipher up by address, and
 * PeerReset unties it. The hooks are static functions that get the object back through the context
 * pointer, so it must outlive the host that uses them.
 */
#include "tests/support/LoopbackNet.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace civtest {

namespace {
void ToSockaddr(const Vesk::RudpAddress& address, sockaddr_in* out)
{
    std::memset(out, 0, sizeof(*out));
    out->sin_family = AF_INET;
    out->sin_port = htons(address.port);
    // Addresses are kept in 16 bytes, an IPv4 one in the mapped form ::ffff:a.b.c.d, so its four
    // bytes start at 12.
    std::memcpy(&out->sin_addr, address.host + 12, 4);
}

Vesk::RudpAddress FromSockaddr(const sockaddr_in& in)
{
    Vesk::RudpAddress address;
    address.type = 1;
    address.host[10] = address.host[11] = 0xFF;
    std::memcpy(address.host + 12, &in.sin_addr, 4);
    address.port = ntohs(in.sin_port);
    return address;
}
}  // namespace

Vesk::RudpAddress LoopbackAddress(int32_t type, uint16_t port)
{
    Vesk::RudpAddress address;
    Vesk::rudp_address_parse(type == 2 ? "::1" : "127.0.0.1", &address);
    address.port = port;
    return address;
}

UdpRelay::UdpRelay(const Vesk::RudpAddress& server, uint32_t seed) : m_server(server), m_random(seed)
{
    m_socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_socket < 0) return;
    sockaddr_in bind{};
    ToSockaddr(LoopbackAddress(), &bind);
    if (::bind(m_socket, reinterpret_cast<sockaddr*>(&bind), sizeof(bind)) != 0) {
        ::close(m_socket);
        m_socket = -1;
        return;
    }
    // The bind asked for port 0, so the port the system picked has to be read back before clients
    // can be told where to connect.
    socklen_t length = sizeof(bind);
    getsockname(m_socket, reinterpret_cast<sockaddr*>(&bind), &length);
    m_address = FromSockaddr(bind);
}

UdpRelay::~UdpRelay()
{
    if (m_socket >= 0) ::close(m_socket);
}

void UdpRelay::SetFaults(double drop, double duplicate, double reorder)
{
    m_drop = drop;
    m_duplicate = duplicate;
    m_reorder = reorder;
}

void UdpRelay::Send(const std::vector<uint8_t>& datagram, bool toServer)
{
    // Until the client has sent something its address is unknown, and datagrams for it are
    // discarded.
    if (!toServer && !m_haveClient) return;
    sockaddr_in to{};
    ToSockaddr(toServer ? m_server : m_client, &to);
    sendto(m_socket, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
}

// The draws come from the seeded generator in a fixed order, so the same seed, chances and traffic
// give the same faults.
void UdpRelay::Forward(const std::vector<uint8_t>& datagram, bool toServer)
{
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    if (chance(m_random) < m_drop) return;
    if (chance(m_random) < m_reorder) {
        // If A is held and B passes, the order sent is B, A. If B is held too, both wait for C and
        // the order is C, A, B.
        m_held.push_back({datagram, toServer});
        return;
    }
    Send(datagram, toServer);
    if (chance(m_random) < m_duplicate) Send(datagram, toServer);
    // What was held back goes after this one.
    std::vector<Held> held;
    held.swap(m_held);
    for (const Held& h : held) Send(h.bytes, h.toServer);
}

// The last datagram of an exchange may be held with none after it to bring it out; this sends it
// without further faults.
void UdpRelay::Release()
{
    std::vector<Held> held;
    held.swap(m_held);
    for (const Held& h : held) Send(h.bytes, h.toServer);
}

bool UdpRelay::ReplayFromClient(size_t index)
{
    if (index >= m_fromClient.size()) return false;
    // Goes straight to Send, so a replay is not itself dropped, held or duplicated.
    Send(m_fromClient[index], true);
    return true;
}

void UdpRelay::Pump()
{
    if (m_socket < 0) return;
    uint8_t buffer[8192];
    for (;;) {
        sockaddr_in from{};
        socklen_t length = sizeof(from);
        const ssize_t n = recvfrom(m_socket, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &length);
        // The socket does not block, so an empty queue also gives a negative result and ends the
        // loop.
        if (n < 0) return;
        const Vesk::RudpAddress sender = FromSockaddr(from);
        std::vector<uint8_t> datagram(buffer, buffer + n);
        if (Vesk::rudp_address_equal(sender, m_server)) {
            m_fromServer.push_back(datagram);
            Forward(datagram, false);
        } else {
            // The first sender other than the server becomes the client for good; replies go to
            // that address even if others send later.
            if (!m_haveClient) {
                m_client = sender;
                m_haveClient = true;
            }
            // Recorded before the tampering, so a replay sends the client's original bytes.
            m_fromClient.push_back(datagram);
            if (m_tamperNext && !datagram.empty()) {
                m_tamperNext = false;
                // Flips one bit in the middle byte: byte 50 of a datagram of 100.
                datagram[datagram.size() / 2] ^= 0x10;
            }
            Forward(datagram, true);
        }
    }
}

void ServerSealing::AddToken(const Vesk::ConnectionKeys& keys)
{
    // The cipher is made once here and shared by each connection that later uses the token.
    m_tokens.push_back({keys, std::make_shared<Vesk::DatagramCipher>(keys, true)});
}

Vesk::RudpCryptoHooks ServerSealing::Hooks()
{
    Vesk::RudpCryptoHooks hooks;
    hooks.context = this;
    hooks.overhead = Vesk::DatagramCipher::kOverhead;
    hooks.acceptConnect = &ServerSealing::Accept;
    hooks.peerReset = &ServerSealing::PeerReset;
    hooks.seal = &ServerSealing::Seal;
    hooks.open = &ServerSealing::Open;
    return hooks;
}

Vesk::RudpCryptoHooks ServerSealing::AcceptOnlyHooks()
{
    Vesk::RudpCryptoHooks hooks;
    hooks.context = this;
    hooks.acceptConnect = &ServerSealing::Accept;
    hooks.peerReset = &ServerSealing::PeerReset;
    return hooks;
}

Vesk::DatagramCipher* ServerSealing::Find(const Vesk::RudpAddress& address)
{
    for (auto& entry : m_peers)
        if (Vesk::rudp_address_equal(entry.first, address)) return entry.second.get();
    return nullptr;
}

int ServerSealing::Accept(void* context, const Vesk::RudpAddress& from, Vesk::RudpPeer*, const uint8_t* data)
{
    auto* self = static_cast<ServerSealing*>(context);
    for (Token& token : self->m_tokens) {
        // Compares 256 bytes, so the connect data must be at least that long.
        if (std::memcmp(token.keys.connectToken, data, 256) != 0) continue;
        // Find returns the first match, so an older entry for this address has to go before the
        // new one is added, or its cipher would still be used.
        PeerReset(context, from);
        // One cipher per token: its counter never goes back across connections.
        token.cipher->ResetReceiveWindow();
        self->m_peers.emplace_back(from, token.cipher);
        // The token's distance from the start of the vector is its index: the third one added
        // gives 2.
        self->m_peerTokens.emplace_back(from, int32_t(&token - self->m_tokens.data()));
        return 1;
    }
    ++self->m_refused;
    return 0;
}

// Removes the address from both lists, which Accept fills together. Each loop stops right after
// erasing, since the iterator is then no longer valid.
void ServerSealing::PeerReset(void* context, const Vesk::RudpAddress& address)
{
    auto* self = static_cast<ServerSealing*>(context);
    for (auto it = self->m_peerTokens.begin(); it != self->m_peerTokens.end(); ++it)
        if (Vesk::rudp_address_equal(it->first, address)) {
            self->m_peerTokens.erase(it);
            break;
        }
    for (auto it = self->m_peers.begin(); it != self->m_peers.end(); ++it)
        if (Vesk::rudp_address_equal(it->first, address)) {
            self->m_peers.erase(it);
            return;
        }
}

int32_t ServerSealing::FindTokenIndex(const Vesk::RudpAddress& address) const
{
    for (const auto& [from, index] : m_peerTokens)
        if (Vesk::rudp_address_equal(from, address)) return index;
    return -1;
}

int ServerSealing::Seal(void* context, const Vesk::RudpAddress& to, const Vesk::RudpBuffer* buffers, size_t count,
                        uint8_t* out, size_t* outLength)
{
    Vesk::DatagramCipher* cipher = static_cast<ServerSealing*>(context)->Find(to);
    // An address that was not accepted has no cipher, and nothing is sealed for it.
    if (!cipher) return -1;
    return cipher->Seal(buffers, count, out, Vesk::kRudpDatagramBuffer, outLength);
}

int ServerSealing::Open(void* context, const Vesk::RudpAddress& from, const uint8_t* in, size_t length, uint8_t* out,
                        size_t* outLength)
{
    auto* self = static_cast<ServerSealing*>(context);
    if (Vesk::DatagramCipher* cipher = self->Find(from)) {
        // A failure here is not final: a known address may send its plain connection request
        // again, which the check below lets through.
        if (cipher->Open(in, length, out, Vesk::kRudpDatagramBuffer, outLength) == 1) return 1;
    }
    // The connection request is the one plain datagram.
    if (Vesk::IsPlainConnectDatagram(in, length)) return 0;
    // Counts datagrams from unknown addresses as well as those the cipher rejects.
    ++self->m_dropped;
    return -1;
}

}  // namespace civtest
