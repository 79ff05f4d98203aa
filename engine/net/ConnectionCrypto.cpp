/*
 * Seals outgoing datagrams and opens incoming ones for one end of a connection. Seal draws a
 * counter from a process-wide table shared by all ciphers, writes it in front, gathers the buffers
 * behind it and encrypts them in place. Open reads that counter, checks it against a 64-datagram
 * window, decrypts, and only after success records it in the window. The client hooks at the end
 * pass both methods to the transport through a plain context pointer.
 */
#include "engine/net/ConnectionCrypto.h"

#include <sodium.h>

#include <array>
#include <cstring>
#include <map>
#include <mutex>

namespace Vesk {

namespace {

using KeyDigest = std::array<uint8_t, 32>;

// The highest counter sealed under each key this process has used, by the
// key's digest (the keys themselves are not kept).
struct SealedCounters {
    // The table is shared by every cipher in the process, so looking up and advancing a counter
    // must be one locked step; otherwise two ciphers with the same key could draw the same value.
    std::mutex mutex;
    // Holds the last counter given out, or the random start for a key just added. Entries are not
    // removed, because a forgotten key would get a new random start that could fall below counters
    // already used.
    std::map<KeyDigest, uint64_t> highest;
};

SealedCounters& Counters()
{
    static SealedCounters counters;
    return counters;
}

// The next counter under the key; 0 when the key's counters are used up.
uint64_t NextCounter(const uint8_t* digest)
{
    SealedCounters& counters = Counters();
    std::lock_guard<std::mutex> lock(counters.mutex);
    KeyDigest key;
    std::memcpy(key.data(), digest, key.size());
    // emplace leaves an existing entry as it is, so a known key goes on from its last counter and
    // only a new one gets a random start.
    auto [entry, added] = counters.highest.emplace(key, 0);
    if (added) {
        // Below 2^62: room for every datagram a key could ever seal.
        uint64_t start = 0;
        randombytes_buf(&start, sizeof(start));
        entry->second = start >> 2;
    }
    // Stops at the maximum instead of wrapping to 0 and running through used counters again. Since
    // the increment comes before the return, a usable counter is at least 1 and 0 is free to mean
    // failure.
    if (entry->second == UINT64_MAX) return 0;
    return ++entry->second;
}

}  // namespace

// sodium_init returns 0 on the first success, 1 when it has already run and -1 on failure.
bool InitializeConnectionCrypto() { return sodium_init() >= 0; }

DatagramCipher::DatagramCipher(const ConnectionKeys& keys, bool serverEnd) : m_serverEnd(serverEnd)
{
    // Idempotent; the digest and the counters' random start need it.
    InitializeConnectionCrypto();
    std::memcpy(m_sealKey, serverEnd ? keys.serverToClientKey : keys.clientToServerKey, 32);
    std::memcpy(m_openKey, serverEnd ? keys.clientToServerKey : keys.serverToClientKey, 32);
    crypto_generichash(m_sealKeyDigest, sizeof(m_sealKeyDigest), m_sealKey, sizeof(m_sealKey), nullptr, 0);
    std::memcpy(m_nonceBase, keys.connectToken + 244, sizeof(m_nonceBase));
}

DatagramCipher::~DatagramCipher()
{
    // sodium_memzero is not optimized away, as a plain memset just before the end of the object's
    // life may be.
    sodium_memzero(m_sealKey, sizeof(m_sealKey));
    sodium_memzero(m_openKey, sizeof(m_openKey));
}

// Builds the 12-byte nonce from 4 base bytes and the counter, high byte first: counter 0x0102 puts
// 0x01 in nonce[10] and 0x02 in nonce[11]. The direction bit is flipped, not set, so the two
// directions differ whatever the base holds.
void DatagramCipher::MakeNonce(uint8_t* nonce, uint64_t counter, bool fromServer) const
{
    std::memcpy(nonce, m_nonceBase, sizeof(m_nonceBase));
    if (fromServer) nonce[0] ^= 0x80;
    for (int i = 0; i < 8; ++i) nonce[4 + i] = uint8_t(counter >> (56 - 8 * i));
}

int DatagramCipher::Seal(const RudpBuffer* buffers, size_t count, uint8_t* out, size_t capacity, size_t* outLength)
{
    // Returns before a counter is drawn; neither out nor outLength is written.
    if (count == 2 && buffers[1].length > 0 &&
        (static_cast<const uint8_t*>(buffers[1].data)[0] & kRudpCommandMask) == kRudpConnect)
        return 0;
    size_t plain = 0;
    for (size_t i = 0; i < count; ++i) plain += buffers[i].length;
    // Checked before NextCounter, so an oversized datagram uses up no counter. 1000 plain bytes
    // need a capacity of 1024.
    if (plain + kOverhead > capacity) return -1;
    const uint64_t counter = NextCounter(m_sealKeyDigest);
    if (counter == 0) return -1;
    m_sendCounter = counter;
    for (int i = 0; i < 8; ++i) out[i] = uint8_t(counter >> (56 - 8 * i));
    // The plain bytes are gathered where the ciphertext will stand, and libsodium may encrypt in
    // place. The tag follows them, in room the capacity check has already counted.
    uint8_t* body = out + kCounterBytes;
    size_t at = 0;
    for (size_t i = 0; i < count; ++i) {
        std::memcpy(body + at, buffers[i].data, buffers[i].length);
        at += buffers[i].length;
    }
    uint8_t nonce[crypto_aead_chacha20poly1305_IETF_NPUBBYTES];
    MakeNonce(nonce, counter, m_serverEnd);
    unsigned long long sealed = 0;
    if (crypto_aead_chacha20poly1305_ietf_encrypt(body, &sealed, body, plain, nullptr, 0, nullptr, nonce, m_sealKey) != 0)
        return -1;
    *outLength = kCounterBytes + size_t(sealed);
    return 1;
}

int DatagramCipher::Open(const uint8_t* in, size_t length, uint8_t* out, size_t capacity, size_t* outLength)
{
    // The first test also keeps the subtraction from wrapping. Exactly 24 bytes is accepted as a
    // sealed empty datagram.
    if (length < size_t(kOverhead) || length - kOverhead > capacity) return -1;
    uint64_t counter = 0;
    for (size_t i = 0; i < kCounterBytes; ++i) counter = (counter << 8) | in[i];
    if (counter == 0) return -1;
    // Bit n of the window stands for the counter n below the highest. With a highest of 100,
    // counter 98 tests bit 2 and counter 36, 64 behind, is refused. The range test comes first
    // because shifting a 64-bit value by 64 or more is undefined.
    if (counter <= m_highestReceived) {
        const uint64_t behind = m_highestReceived - counter;
        if (behind >= kReplayWindow || (m_receivedWindow & (uint64_t(1) << behind))) return -1;
    }
    uint8_t nonce[crypto_aead_chacha20poly1305_IETF_NPUBBYTES];
    // The direction is the peer's, hence the negation: it must match what the other end passed in
    // Seal.
    MakeNonce(nonce, counter, !m_serverEnd);
    unsigned long long opened = 0;
    if (crypto_aead_chacha20poly1305_ietf_decrypt(out, &opened, nullptr, in + kCounterBytes, length - kCounterBytes,
                                                  nullptr, 0, nonce, m_openKey) != 0)
        return -1;
    // Only an authentic datagram moves the window.
    if (counter > m_highestReceived) {
        const uint64_t shift = counter - m_highestReceived;
        // Going from 100 to 103 moves the mark of 100 to bit 3, and bit 0 then stands for 103. A
        // jump of 64 or more leaves no old mark in range, so the window is cleared instead of
        // shifted.
        m_receivedWindow = shift >= kReplayWindow ? 0 : m_receivedWindow << shift;
        m_receivedWindow |= 1;
        m_highestReceived = counter;
    } else {
        m_receivedWindow |= uint64_t(1) << (m_highestReceived - counter);
    }
    *outLength = size_t(opened);
    return 1;
}

// Both go together, since the window's bits count down from the highest counter.
void DatagramCipher::ResetReceiveWindow()
{
    m_highestReceived = 0;
    m_receivedWindow = 0;
}

// The length is compared first, so the bytes are read only when they are there.
bool IsPlainConnectDatagram(const uint8_t* data, size_t length)
{
    // Header with sent time and no peer id yet, then one CONNECT.
    return length == 4 + kRudpCommandSizes[kRudpConnect] && data[0] == 0x8F && data[1] == 0xFF &&
           (data[4] & kRudpCommandMask) == kRudpConnect;
}

namespace {
// The hook is given no capacity, so the transport's out buffer must hold at least
// kRudpDatagramBuffer bytes; the same goes for ClientOpen.
int ClientSeal(void* context, const RudpAddress&, const RudpBuffer* buffers, size_t count, uint8_t* out,
               size_t* outLength)
{
    return static_cast<DatagramCipher*>(context)->Seal(buffers, count, out, kRudpDatagramBuffer, outLength);
}

int ClientOpen(void* context, const RudpAddress&, const uint8_t* in, size_t length, uint8_t* out, size_t* outLength)
{
    return static_cast<DatagramCipher*>(context)->Open(in, length, out, kRudpDatagramBuffer, outLength);
}
}  // namespace

// The hooks keep a bare pointer to the cipher, which must outlive their use. A null cipher gives
// default hooks.
RudpCryptoHooks MakeClientCryptoHooks(DatagramCipher* cipher)
{
    RudpCryptoHooks hooks;
    if (!cipher) return hooks;
    hooks.context = cipher;
    hooks.overhead = DatagramCipher::kOverhead;
    hooks.seal = ClientSeal;
    hooks.open = ClientOpen;
    return hooks;
}

}  // namespace Vesk
