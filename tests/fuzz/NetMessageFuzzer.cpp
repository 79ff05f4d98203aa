// libFuzzer entry point for received message packets and server JSON. The
// first byte picks the input: a packet for the envelope (events of a test
// type, typed messages of the engine's factory) or a JSON document read
// into the data tree and then as a profile detail and chat reply.
#include <cstddef>
#include <cstdint>

#include "engine/net/ChatMessages.h"
#include "engine/net/NetMessages.h"
#include "engine/net/ProfileDetails.h"
#include "engine/session/EventFactory.h"
#include "platform/s3eConfig.h"
#include "platform/s3eMachineId.h"
#include "platform/s3eSurface.h"

// The session code linked here asks the platform for nothing on this path.
int64_t s3eTimerGetUTC()
{
    return 0;
}
s3eResult s3eConfigGetString(const char*, const char*, char*)
{
    return S3E_RESULT_ERROR;
}
void s3eGetMachineGuid(char* out, unsigned int* size)
{
    if (out && size && *size) out[0] = 0;
}
int32_t s3eSurfaceGetInt(int)
{
    return 0;
}

namespace {

using namespace Vesk;

struct Fixture {
    RefPtr<BaseEventFactory> events{new BaseEventFactory};
    RefPtr<MessageFactory> messages{new MessageFactory};
    Fixture()
    {
        events->RegisterCreator(kEventTypeTest, &BaseEventFactory::Create<EventTest>);
        messages->RegisterEngineMessages();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Fixture fixture;
    if (size < 1) return 0;
    if (data[0] & 1) {
        MessageEnvelope envelope(fixture.messages.Get(), fixture.events.Get());
        NetPacketContent content;
        if (envelope.Read(data + 1, size - 1, fixture.events.Get(), content)) {
            for (const auto& config : content.configs) {
                Config* body = config->GetBody();
                envelope.CreateMessage(body->GetString("messageID", ""), body->Get("data"));
            }
        }
        return 0;
    }
    RefPtr<Config> tree = ParseJson(reinterpret_cast<const char*>(data + 1), int(size - 1));
    if (tree) {
        UserProfileDetail detail;
        detail.FromConfig(tree.Get());
        detail.ToConfig();
        ChatMessagesResponse chat;
        chat.ReadFromConfig(tree.Get());
        chat.WriteToConfig();
    }
    return 0;
}
