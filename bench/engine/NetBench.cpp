// The game connection's per-message work: writing and reading a message's
// fields through the bit-stream formatter (no heap use up to 256 bytes),
// and sealing and opening a full datagram.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/net/BitStream.h"
#include "engine/net/ConnectionCrypto.h"

namespace {

// Times two kinds of message work, both in memory. The first writes 50 integers to a bit stream
// and reads them back with the same SerializeInt call, whose last argument picks the direction;
// the stream is new in each iteration. The second seals a datagram with one cipher and opens it
// with another built from the same keys.
void BM_BitStreamMessageRoundTrip(benchmark::State& state)
{
    for (auto _ : state) {
        Vesk::BitStream stream;
        Vesk::BitStreamFormatter formatter(&stream);
        int error = 0;
        for (int32_t i = 0; i < 50; ++i) {
            int32_t value = i * 7;
            formatter.SerializeInt(error, &value, true);
        }
        int64_t sum = 0;
        for (int i = 0; i < 50; ++i) {
            int32_t value = 0;
            formatter.SerializeInt(error, &value, false);
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(stream.IsInline());
    }
}
BENCHMARK(BM_BitStreamMessageRoundTrip);

void BM_SealAndOpenDatagram(benchmark::State& state)
{
    Vesk::InitializeConnectionCrypto();
    Vesk::ConnectionKeys keys;
    // Datagrams go one way here, client to server, so only that direction's key is filled.
    for (int i = 0; i < 32; ++i) keys.clientToServerKey[i] = uint8_t(i);
    Vesk::DatagramCipher client(keys, false);
    Vesk::DatagramCipher server(keys, true);
    const size_t length = size_t(state.range(0));
    std::vector<uint8_t> header = {0x80, 0x00, 0x00, 0x01};
    // Header and body together make up the requested length: 64 gives 4 + 60 bytes. The length
    // must not be below the header's 4.
    std::vector<uint8_t> body(length - header.size(), 0x5A);
    Vesk::RudpBuffer buffers[2] = {{header.data(), header.size()}, {body.data(), body.size()}};
    std::vector<uint8_t> sealed(Vesk::kRudpDatagramBuffer), opened(Vesk::kRudpDatagramBuffer);
    for (auto _ : state) {
        size_t sealedLength = 0, openedLength = 0;
        client.Seal(buffers, 2, sealed.data(), sealed.size(), &sealedLength);
        benchmark::DoNotOptimize(server.Open(sealed.data(), sealedLength, opened.data(), opened.size(), &openedLength));
    }
    // The length counts once per iteration, though the bytes are both sealed and opened.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(length));
}
BENCHMARK(BM_SealAndOpenDatagram)->Arg(64)->Arg(1376);

}  // namespace
