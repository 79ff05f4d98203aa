#pragma once
// Authenticated encryption of the game connection's datagrams
// (ChaCha20-Poly1305 IETF through libsodium, one key per direction).
//
// A sealed datagram is an 8-byte big-endian counter, then the ciphertext of
// the whole plain datagram and the 16-byte tag. The nonce is bytes 244-247
// of the connect token with the direction in its first bit, followed by the
// counter; a counter the receiver has already seen (or one too far behind)
// is refused.
//
// No nonce is used twice under one key, whatever the service hands out: the
// process keeps, per sealing key (by its digest), the highest counter it
// has sealed with, and a key that comes back with a later sign-in (with the
// same token or another) goes on from there. A key's first counter is drawn
// at random, so a key handed out again to a later run of the program most
// probably meets none of its earlier nonces either.
// Datagrams that fail to open are dropped, never read as plain; only the
// connection request goes out plain, because it carries the token the
// server finds the keys by.
#include <cstddef>
#include <cstdint>

#include "engine/net/Rudp.h"

namespace Vesk {

struct ConnectionKeys {
    uint8_t clientToServerKey[32] = {};
    uint8_t serverToClientKey[32] = {};
    uint8_t connectToken[256] = {};
};

// Starts libsodium; false when it cannot be used.
bool InitializeConnectionCrypto();

class DatagramCipher {
public:
    static constexpr size_t kCounterBytes = 8;
    static constexpr size_t kTagBytes = 16;
    static constexpr int32_t kOverhead = int32_t(kCounterBytes + kTagBytes);
    static constexpr uint32_t kReplayWindow = 64;

    // The server end seals with serverToClientKey and opens with
    // clientToServerKey; the client end the other way round.
    DatagramCipher(const ConnectionKeys& keys, bool serverEnd);
    ~DatagramCipher();

    // 1 sealed into out, 0 sent plain (a lone connection request), -1 error.
    int Seal(const RudpBuffer* buffers, size_t count, uint8_t* out, size_t capacity, size_t* outLength);
    // 1 opened into out; -1 forged, damaged, replayed or too short.
    int Open(const uint8_t* in, size_t length, uint8_t* out, size_t capacity, size_t* outLength);
    // A new connection: the peer's counters start again. Our own counter
    // never goes back, so no nonce is used twice under one key.
    void ResetReceiveWindow();

    // The counter of the last datagram sealed; 0 before the first.
    uint64_t GetSendCounter() const { return m_sendCounter; }

private:
    void MakeNonce(uint8_t* nonce, uint64_t counter, bool fromServer) const;

    uint8_t m_sealKey[32];
    uint8_t m_openKey[32];
    uint8_t m_sealKeyDigest[32];
    uint8_t m_nonceBase[4];
    bool m_serverEnd;
    uint64_t m_sendCounter = 0;
    uint64_t m_highestReceived = 0;
    uint64_t m_receivedWindow = 0;
};

// A plain datagram holding nothing but the connection request.
bool IsPlainConnectDatagram(const uint8_t* data, size_t length);

// Hooks for a client host. With a cipher every datagram but the
// connection request is sealed; without one (encryption off) nothing is.
RudpCryptoHooks MakeClientCryptoHooks(DatagramCipher* cipher);

}  // namespace Vesk
