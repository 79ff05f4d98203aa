// Feeds datagrams to both ends of a connected pair of transport hosts on
// the loopback interface, sealed with the right keys or plain as they come.
// The first byte picks the end and whether the rest is sealed first.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/net/ConnectionCrypto.h"
#include "engine/net/Rudp.h"
#include "tests/support/LoopbackNet.h"

namespace {

using namespace Vesk;

struct Pair {
    ConnectionKeys keys;
    civtest::ServerSealing sealing;
    std::unique_ptr<DatagramCipher> clientCipher;
    std::unique_ptr<DatagramCipher> forger;  // seals as the server would
    RudpHost* server = nullptr;
    RudpHost* client = nullptr;
    RudpPeer* peer = nullptr;

    Pair()
    {
        InitializeConnectionCrypto();
        for (int i = 0; i < 32; ++i) {
            keys.clientToServerKey[i] = uint8_t(i);
            keys.serverToClientKey[i] = uint8_t(i + 100);
        }
        for (int i = 0; i < 256; ++i) keys.connectToken[i] = uint8_t(i ^ 0x5A);
        sealing.AddToken(keys);
        Connect();
    }

    // Stops when the host reports no event, or after 1000 calls so that a steady stream of events
    // can't hold up the run. A packet that comes with an event is the caller's to destroy.
    static void Drain(RudpHost* host)
    {
        RudpEvent event;
        for (int i = 0; i < 1000; ++i) {
            if (rudp_host_service(host, &event, 0) <= 0) return;
            if (event.packet) rudp_packet_destroy(event.packet);
        }
    }

    // Also used to reconnect. The old hosts go before the ciphers are replaced, as the client's
    // hooks were made from a raw pointer to clientCipher.
    void Connect()
    {
        rudp_host_destroy(server);
        rudp_host_destroy(client);
        const RudpAddress loopback = civtest::LoopbackAddress();
        server = rudp_host_create(&loopback, 1, 2, 2, 0, 0);
        client = rudp_host_create(&loopback, 1, 1, 2, 0, 0);
        RudpCryptoHooks serverHooks = sealing.Hooks();
        rudp_host_set_crypto(server, &serverHooks);
        clientCipher = std::make_unique<DatagramCipher>(keys, false);
        forger = std::make_unique<DatagramCipher>(keys, true);
        RudpCryptoHooks clientHooks = MakeClientCryptoHooks(clientCipher.get());
        peer = rudp_host_connect(client, server->address, 2, keys.connectToken);
        rudp_host_set_crypto(client, &clientHooks);
        // The handshake needs both ends serviced in turn. After 200 rounds, at least 200 ms of
        // sleep, it gives up and may leave the peer unconnected; the next input then tries again.
        for (int i = 0; i < 200 && peer->state != kRudpConnected; ++i) {
            Drain(client);
            Drain(server);
            usleep(1000);
        }
    }
};

Pair& GetPair()
{
    // Built on the first input and kept, so what one input leaves in the hosts can affect later
    // ones.
    static Pair pair;
    return pair;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The 64 bytes held back leave room in buffer for what sealing adds.
    if (size < 1 || size > kRudpDatagramBuffer - 64) return 0;
    Pair& pair = GetPair();
    if (pair.peer->state != kRudpConnected) pair.Connect();
    // For example, 2 goes to the server sealed with the client's cipher, 3 to the client sealed
    // with forger, and 0 to the server as it is.
    const bool toServer = (data[0] & 1) == 0;
    const bool sealed = (data[0] & 2) != 0;
    RudpHost* target = toServer ? pair.server : pair.client;
    const RudpAddress from = toServer ? pair.client->address : pair.server->address;
    uint8_t buffer[kRudpDatagramBuffer];
    const uint8_t* datagram = data + 1;
    size_t length = size - 1;
    if (sealed) {
        RudpBuffer plain = {data + 1, size - 1};
        DatagramCipher& cipher = toServer ? *pair.clientCipher : *pair.forger;
        size_t out = 0;
        // If sealing fails, datagram still points at the plain input, which is delivered instead.
        if (cipher.Seal(&plain, 1, buffer, sizeof(buffer), &out) == 1) {
            datagram = buffer;
            length = out;
        }
    }
    RudpEvent event;
    if (rudp_host_take_datagram(target, from, datagram, length, &event) == 1 && event.packet)
        rudp_packet_destroy(event.packet);
    // Both ends work off what the datagram set going before the next input arrives.
    Pair::Drain(pair.server);
    Pair::Drain(pair.client);
    return 0;
}
