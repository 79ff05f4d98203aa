// A full packet of configuration messages (127, the most one packet holds)
// packed with deflate and read back, at the stream version the client uses.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/net/NetMessages.h"

namespace {

void BM_PackAndReadFullPacket(benchmark::State& state)
{
    std::vector<Vesk::RefPtr<Vesk::NetMessage>> queue;
    for (int i = 0; i < Vesk::kMaxMessagesPerPacket; ++i) {
        Vesk::RefPtr<Vesk::NetMessageConfig> message(new Vesk::NetMessageConfig(-1, 1));
        message->GetBody()->SetString("messageID", "DUV_LobbyJoinRequest");
        Vesk::RefPtr<Vesk::Config> data(new Vesk::ConfigMapping);
        data->Set("session_id", new Vesk::ConfigScalar(1000 + i));
        data->SetString("password", "");
        message->GetBody()->Set("data", data.Get());
        queue.push_back(Vesk::RefPtr<Vesk::NetMessage>(message.Get()));
    }
    Vesk::MessageEnvelope envelope;
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        envelope.Pack(queue, 0, 0, int32_t(state.range(0)), bytes);
        Vesk::NetPacketContent content;
        envelope.Read(bytes.data(), bytes.size(), nullptr, content);
        benchmark::DoNotOptimize(content.configs.size());
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_PackAndReadFullPacket)->Arg(218)->Arg(253);

}  // namespace
