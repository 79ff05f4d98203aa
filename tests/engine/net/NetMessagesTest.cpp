/*
 * Checks how network messages are packed into packets and read back, and how typed messages map to
 * configuration trees. The packet tests give a queue to MessageEnvelope::Pack, which reports how
 * many messages it took, then pass the bytes to Read and look at the NetPacketContent it fills.
 * Where a test needs bytes that Pack would not write, it builds them with BitStreamFormatter in
 * wire order: a kind byte, then version, a 16-bit number, a count and the messages. Game events
 * come back only if the event factory passed to Read knows their type.
 */
#include "engine/net/NetMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Compression.h"
#include "engine/net/BitStream.h"
#include "engine/session/EventFactory.h"
#include "engine/core/Serialization.h"

namespace Vesk {
namespace {

// The smallest event with data of its own, so a round trip can show that the payload survived and
// not just the header. Its type id has to equal the one MakeEvents registers, because reading
// finds the creator by the id in the stream.
class PayloadEvent : public BaseEvent {
public:
    PayloadEvent() : BaseEvent(400001) {}
    int Serialize(SerializationContext& context) override
    {
        int error = BaseEvent::Serialize(context);
        // The base part goes first, and the payload follows only if that succeeded; this order is
        // the byte layout for writing and reading alike. The Vesk:: prefix is needed, since a
        // plain Serialize would find the member function, which hides the free one.
        if (error == 0) error = Vesk::Serialize(context, payload);
        return error;
    }
    int32_t payload = 0;
};

// Read needs this factory to rebuild the events in a packet. With an empty one in its place the
// event is dropped, as the test of damaged packets shows.
RefPtr<BaseEventFactory> MakeEvents()
{
    RefPtr<BaseEventFactory> events(new BaseEventFactory);
    events->RegisterCreator(400001, &BaseEventFactory::Create<PayloadEvent>);
    return events;
}

// Builds the same body shape that Wrap gives a typed message: a messageID with a data mapping
// beside it. Made-up ids such as "A" work because Read hands back the trees and does not turn them
// into typed messages.
RefPtr<NetMessageConfig> ConfigMessage(const char* id, int value)
{
    RefPtr<NetMessageConfig> message(new NetMessageConfig(-1, 1));
    message->GetBody()->SetString("messageID", id);
    RefPtr<Config> data(new ConfigMapping);
    data->Set("value", new ConfigScalar(value));
    message->GetBody()->Set("data", data.Get());
    return message;
}

RefPtr<NetMessage> GameEvent(int32_t payload, int32_t session)
{
    RefPtr<PayloadEvent> event(new PayloadEvent);
    event->payload = payload;
    RefPtr<NetMessageGameEvent> message(new NetMessageGameEvent(event.Get()));
    message->sessionId = session;
    // A second RefPtr is made from the raw pointer and outlives the first, which ends on return.
    // This works because the reference count lives in the object; a pointer type with a separate
    // count would free the message here.
    return RefPtr<NetMessage>(message.Get());
}

// Differences beyond half the range are folded back: 0 - 65535 is -65535, and adding 65536 gives
// 1, so 0 counts as the number after 65535. At exactly half the range the sign of the plain
// subtraction stays, which is why both 32768 and -32768 are expected.
TEST(NetMessagesTest, SequenceDifferenceWrapsAtSixteenBits)
{
    struct Case {
        uint16_t a, b;
        int32_t expected;
    } cases[] = {{0, 65535, 1}, {65535, 0, -1}, {32768, 0, 32768}, {0, 32768, -32768}, {5, 3, 2}, {3, 5, -2}};
    for (const Case& c : cases) EXPECT_EQ(SequenceDifference(c.a, c.b), c.expected) << c.a << " - " << c.b;
}

TEST(NetMessagesTest, InfoIdsAdvanceAndOrder)
{
    InfoMessageId id;
    id.Advance(9);
    EXPECT_EQ(id.gameEventId, 9);
    EXPECT_EQ(id.order, 0);
    id.Advance(9);
    // The same event id a second time raises only the order, so several messages sent after one
    // event still have distinct, increasing ids.
    EXPECT_EQ(id.order, 1);
    id.Advance(3);  // an older event changes nothing
    EXPECT_EQ(id.gameEventId, 9);
    EXPECT_EQ(id.order, 1);

    // Messages after events 9, 3 and 5 are ordered 3, 5, 9 by their ids.
    std::vector<InfoMessageId> ids = {{9, 0}, {3, 2}, {5, 1}};
    // "a before b" is written as "b is after a". The negation matters: IsNotAfter is true for
    // equal ids, so the comparator returns false for them, as the strict ordering of std::sort
    // requires.
    std::sort(ids.begin(), ids.end(),
              [](const InfoMessageId& a, const InfoMessageId& b) { return !b.IsNotAfter(a); });
    EXPECT_EQ(ids[0].gameEventId, 3);
    EXPECT_EQ(ids[1].gameEventId, 5);
    EXPECT_EQ(ids[2].gameEventId, 9);
    EXPECT_TRUE(InfoMessageId({5, 1}).IsNotAfter({5, 1}));
    EXPECT_FALSE(InfoMessageId({5, 2}).IsNotAfter({5, 1}));

    // Starts from values other than 0 so that a key missing from the mapping shows: gameEventId
    // keeps its 1, while info_order replaces the order.
    InfoMessageId read{1, 1};
    RefPtr<Config> partial(new ConfigMapping);
    partial->Set("info_order", new ConfigScalar(4));
    read.FromConfig(partial.Get());
    EXPECT_EQ(read.gameEventId, 1);
    EXPECT_EQ(read.order, 4);
}

TEST(NetMessagesTest, GameEventHeaderBytes)
{
    RefPtr<PayloadEvent> event(new PayloadEvent);
    event->timestamp = 1000;
    event->timestampSet = true;
    NetMessageGameEvent message(event.Get());
    message.sessionId = 7;
    BitStream stream;
    BitStreamFormatter formatter(&stream);
    SerializationContext context(&formatter, true);
    context.streamVersion = 350;
    ASSERT_EQ(message.Serialize(context), 0);
    // Little-endian fields in order: timestamp 1000 (0x3E8) in eight bytes, session 7 in four,
    // event index -1 as four 0xFF bytes, and type 400001 (0x61A81) in four. Only this prefix is
    // compared; the rest of the event follows it.
    const uint8_t expected[] = {0xE8, 0x03, 0, 0, 0, 0, 0, 0, 0x07, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x81, 0x1A, 0x06, 0x00};
    ASSERT_GE(stream.GetByteLength(), sizeof(expected));
    EXPECT_TRUE(std::equal(expected, expected + sizeof(expected), stream.GetData()));

    // Below 350 the event index is left out.
    BitStream old;
    BitStreamFormatter oldFormatter(&old);
    SerializationContext oldContext(&oldFormatter, true);
    oldContext.streamVersion = 349;
    ASSERT_EQ(message.Serialize(oldContext), 0);
    // The difference is the four-byte index. Nothing in the message itself tells the two layouts
    // apart, so a reader depends on the version in the packet header.
    EXPECT_EQ(old.GetByteLength() + 4, stream.GetByteLength());
}

TEST(NetMessagesTest, PacketsRoundTripByChannelAndVersion)
{
    RefPtr<BaseEventFactory> events = MakeEvents();
    MessageEnvelope envelope(nullptr, events.Get());
    // 349 and 350 lie on either side of the change that adds the event index. Read is not told the
    // version; it has to take it from the packet.
    for (int32_t version : {218, 219, 349, 350}) {
        std::vector<RefPtr<NetMessage>> queue;
        queue.push_back(RefPtr<NetMessage>(ConfigMessage("A", 1).Get()));
        queue.push_back(RefPtr<NetMessage>(ConfigMessage("B", 2).Get()));
        queue.push_back(GameEvent(77, 7));
        std::vector<uint8_t> bytes;
        // A packet holds one kind of message, so Pack stops before the event and returns 2. That
        // count gives the start index of the next call. 65535 is the largest value the 16-bit
        // header number can hold.
        ASSERT_EQ(envelope.Pack(queue, 0, 65535, version, bytes), 2) << version;
        NetPacketContent content;
        ASSERT_TRUE(envelope.Read(bytes.data(), bytes.size(), events.Get(), content));
        EXPECT_EQ(content.kind, NetPacketContent::kConfigMessages);
        EXPECT_EQ(content.version, version);
        EXPECT_EQ(content.acknowledged, 65535);
        ASSERT_EQ(content.configs.size(), 2u);
        EXPECT_EQ(content.configs[1]->GetBody()->GetString("messageID", ""), String("B"));
        EXPECT_EQ(content.configs[1]->GetBody()->Get("data")->GetInt("value", 0), 2);

        // The vector still holds the first packet. Pack has to replace those bytes and not append
        // to them, or Read would see the old kind byte first.
        ASSERT_EQ(envelope.Pack(queue, 2, 1, version, bytes), 1);
        NetPacketContent eventContent;
        ASSERT_TRUE(envelope.Read(bytes.data(), bytes.size(), events.Get(), eventContent));
        EXPECT_EQ(eventContent.kind, NetPacketContent::kGameEvents);
        ASSERT_EQ(eventContent.events.size(), 1u);
        EXPECT_EQ(eventContent.events[0].sessionId, 7);
        EXPECT_EQ(static_cast<PayloadEvent*>(eventContent.events[0].event.Get())->payload, 77);
    }
}

TEST(NetMessagesTest, LongRunsSplitAndSmallBodiesStayPlain)
{
    MessageEnvelope envelope;
    std::vector<RefPtr<NetMessage>> queue;
    for (int i = 0; i < 200; ++i) queue.push_back(RefPtr<NetMessage>(ConfigMessage("Same", 5).Get()));
    std::vector<uint8_t> bytes;
    // The count uses seven bits of its byte, so one packet can announce 127 messages at most. The
    // other 200 - 127 = 73 go out with a second call that starts at index 127.
    EXPECT_EQ(envelope.Pack(queue, 0, 0, 350, bytes), 127);
    // The first byte names the packet's kind and stays outside the compression: 8 is a deflated
    // packet of configuration messages, 7 a plain one.
    EXPECT_EQ(bytes[0], 8) << "repeated messages compress";
    EXPECT_EQ(envelope.Pack(queue, 127, 127, 350, bytes), 73);

    // An empty tree's packet is too small to gain from deflate.
    std::vector<RefPtr<NetMessage>> one = {RefPtr<NetMessage>(new NetMessageConfig(-1, 0))};
    // The constructor puts message_number into the body it creates, so that body is swapped for an
    // empty mapping to get the smallest possible tree.
    static_cast<NetMessageConfig*>(one[0].Get())->SetBody(RefPtr<Config>(new ConfigMapping));
    ASSERT_EQ(envelope.Pack(one, 0, 0, 100, bytes), 1);
    EXPECT_EQ(bytes[0], 7);
}

// A hand-made packet: count byte 0x83 with presence byte 0x05 carries
// messages 0 and 2 of three.
TEST(NetMessagesTest, PresenceBitsSelectMessages)
{
    RefPtr<BaseEventFactory> events = MakeEvents();
    BitStream stream;
    BitStreamFormatter formatter(&stream);
    SerializationContext context(&formatter, true);
    context.streamVersion = 350;
    int error = 0;
    int32_t version = 350;
    uint16_t number = 12;
    // The top bit of 0x83 says that a presence byte follows, and the low seven bits give the count
    // 3. 0x05 is binary 101, read from the lowest bit, so message 1 is announced but has no bytes
    // in the stream. That is why just two payloads are written below.
    uint8_t count = 0x83, presence = 0x05;
    formatter.SerializeInt(error, &version, true);
    formatter.SerializeUShort(error, &number, true);
    formatter.SerializeUChar(error, &count, true);
    formatter.SerializeUChar(error, &presence, true);
    for (int32_t payload : {10, 30}) {
        RefPtr<NetMessage> message = GameEvent(payload, 3);
        ASSERT_EQ(static_cast<NetMessageGameEvent*>(message.Get())->Serialize(context), 0);
    }
    // Kind 5 is a plain packet of game events. It is put in front by hand because the stream
    // starts at the version.
    std::vector<uint8_t> bytes = {5};
    bytes.insert(bytes.end(), stream.GetData(), stream.GetData() + stream.GetByteLength());
    MessageEnvelope envelope;
    NetPacketContent content;
    ASSERT_TRUE(envelope.Read(bytes.data(), bytes.size(), events.Get(), content));
    // The absent message counts as announced, so this number can be larger than the number of
    // events delivered.
    EXPECT_EQ(content.announced, 3);
    ASSERT_EQ(content.events.size(), 2u);
    EXPECT_EQ(static_cast<PayloadEvent*>(content.events[0].event.Get())->payload, 10);
    EXPECT_EQ(static_cast<PayloadEvent*>(content.events[1].event.Get())->payload, 30);
}

// Damaged packets are refused or read short, never past their bytes.
TEST(NetMessagesTest, DamagedPacketsAreRefused)
{
    RefPtr<BaseEventFactory> events = MakeEvents();
    MessageEnvelope envelope;
    std::vector<RefPtr<NetMessage>> queue = {RefPtr<NetMessage>(ConfigMessage("X", 9).Get()), GameEvent(1, 1)};
    std::vector<uint8_t> configBytes, eventBytes;
    ASSERT_EQ(envelope.Pack(queue, 0, 0, 300, configBytes), 1);
    ASSERT_EQ(envelope.Pack(queue, 1, 0, 300, eventBytes), 1);
    for (const std::vector<uint8_t>* packet : {&configBytes, &eventBytes}) {
        // The cuts run from no bytes at all to one byte short. Read may return true once the
        // header is complete, but each packet holds a single message, so no cut may deliver one.
        for (size_t cut = 0; cut < packet->size(); ++cut) {
            NetPacketContent content;
            if (envelope.Read(packet->data(), cut, events.Get(), content)) {
                EXPECT_TRUE(content.configs.empty());
                EXPECT_TRUE(content.events.empty());
            }
        }
    }
    // A tree length far beyond the packet.
    std::vector<uint8_t> lying = {7, 0x2C, 0x01, 0, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2};
    NetPacketContent content;
    // The header is whole, so Read returns true: version 0x012C is 300, the number is 0 and the
    // count is 1. The tree then claims 0x7FFFFFFF bytes where two are left, and only that message
    // is dropped.
    EXPECT_TRUE(envelope.Read(lying.data(), lying.size(), events.Get(), content));
    EXPECT_TRUE(content.configs.empty());
    // An unknown event type.
    RefPtr<BaseEventFactory> none(new BaseEventFactory);
    NetPacketContent unknown;
    EXPECT_TRUE(envelope.Read(eventBytes.data(), eventBytes.size(), none.Get(), unknown));
    EXPECT_TRUE(unknown.events.empty());
    // A deflated packet that does not inflate is refused whole, so its
    // would-be header confirms nothing.
    std::vector<uint8_t> broken = {8, 1, 2, 3, 4, 5, 6, 7};
    NetPacketContent brokenContent;
    EXPECT_FALSE(envelope.Read(broken.data(), broken.size(), events.Get(), brokenContent));
    EXPECT_TRUE(brokenContent.configs.empty());
}

// A deflated packet of 127 configuration messages, each carrying the same
// deflated tree: repeated, the trees deflate once more to almost nothing.
std::vector<uint8_t> PacketOfTrees(const Config& tree)
{
    String treeBytes;
    tree.ToBinary(treeBytes, 2);
    BitStream stream;
    BitStreamFormatter formatter(&stream);
    int error = 0;
    int32_t version = 350;
    uint16_t number = 1;
    // 127 leaves the top bit clear, so the messages follow the count directly, with no presence
    // bytes.
    uint8_t count = kMaxMessagesPerPacket;
    formatter.SerializeInt(error, &version, true);
    formatter.SerializeUShort(error, &number, true);
    formatter.SerializeUChar(error, &count, true);
    for (int i = 0; i < kMaxMessagesPerPacket; ++i) {
        int32_t length = treeBytes.Length();
        formatter.SerializeInt(error, &length, true);
        for (int32_t b = 0; b < length; ++b) {
            // Copied by length and not up to a terminator, since a binary tree may contain zero
            // bytes.
            char c = treeBytes.CStr()[b];
            formatter.SerializeChar(error, &c, true);
        }
    }
    unsigned char* packed = nullptr;
    int packedLength = 0;
    // An ASSERT cannot be used here, because it returns without a value and this function returns
    // a vector. The buffer that ZlibCompress hands back belongs to the caller, which releases it
    // with free.
    EXPECT_TRUE(ZlibCompress(stream.GetData(), int(stream.GetByteLength()), packed, packedLength));
    std::vector<uint8_t> bytes = {8};
    bytes.insert(bytes.end(), packed, packed + packedLength);
    std::free(packed);
    return bytes;
}

// What one packet inflates to is bounded in all, its messages together: a
// packet of a few kilobytes held gigabytes when each message had its own
// limit.
TEST(NetMessagesTest, APacketInflatesToNoMoreThanItsShareInAll)
{
    RefPtr<Config> big(new ConfigMapping);
    // One mebibyte of text per message, 127 MiB for the packet, runs into the byte limit. The
    // other tree holds almost no text but 4096 items and their list, 4097 nodes per message or
    // 520,319 for 127, and runs into the node limit.
    big->Set("data", new ConfigScalar(String(std::string(1u << 20, 'z').c_str())));
    RefPtr<Config> many(new ConfigMapping);
    RefPtr<Config> list(new ConfigSequence);
    for (int i = 0; i < 4096; ++i) list->Append(new ConfigScalar(""));
    many->Set("data", list.Get());
    struct Case {
        const char* what;
        RefPtr<Config> tree;
    };
    MessageEnvelope envelope;
    for (const Case& c : {Case{"long texts", big}, Case{"many nodes", many}}) {
        const std::vector<uint8_t> bytes = PacketOfTrees(*c.tree);
        // Shows that the packet is small on the wire, so a limit on received bytes alone would let
        // it through.
        EXPECT_LT(bytes.size(), 64u << 10) << c.what;
        NetPacketContent content;
        // Using up the share does not fail the packet. Read returns true with the messages that
        // fitted, and the caller can see from announced that some are missing.
        ASSERT_TRUE(envelope.Read(bytes.data(), bytes.size(), nullptr, content)) << c.what;
        EXPECT_EQ(content.announced, kMaxMessagesPerPacket);
        // The messages read fit the packet's share; the rest are not read.
        EXPECT_GT(content.configs.size(), 0u) << c.what;
        EXPECT_LT(content.configs.size(), size_t(kMaxMessagesPerPacket)) << c.what;
        // These totals leave out each body's root mapping, so they are lower than what reading
        // really used.
        size_t text = 0, nodes = 0;
        for (const RefPtr<NetMessageConfig>& message : content.configs) {
            const Config* data = message->GetBody()->Get("data");
            ASSERT_TRUE(data);
            text += size_t(data->AsString().Length());
            nodes += size_t(data->IsSequence() ? data->GetSize() + 1 : 1);
        }
        EXPECT_LE(text, kPacketInflatedBytes) << c.what;
        EXPECT_LE(nodes, kPacketNodes) << c.what;
    }

    // A body that inflates past the transport's packet limit is refused, and
    // only the limit was ever inflated.
    const std::string zeros((32u << 20) + 1, '\0');
    unsigned char* packed = nullptr;
    int packedLength = 0;
    ASSERT_TRUE(ZlibCompress(zeros.data(), int(zeros.size()), packed, packedLength));
    std::vector<uint8_t> huge = {8};
    huge.insert(huge.end(), packed, packed + packedLength);
    std::free(packed);
    NetPacketContent content;
    EXPECT_FALSE(envelope.Read(huge.data(), huge.size(), nullptr, content));
    EXPECT_EQ(content.budget.bytes, kPacketInflatedBytes) << "nothing taken";
    // A smaller share stops the inflating sooner.
    content.budget.bytes = 1u << 20;
    EXPECT_FALSE(envelope.Read(huge.data(), huge.size(), nullptr, content));
}

TEST(NetMessagesTest, TypedMessagesThroughTheirMappings)
{
    StartTurnMessage turn(12, 3, (int64_t(1) << 32) + 5, {4, 8});
    RefPtr<Config> written = turn.WriteToConfig();
    EXPECT_EQ(written->GetInt64("time", 0), (int64_t(1) << 32) + 5);
    EXPECT_TRUE(written->HasMapping("info_msg_id"));
    StartTurnMessage read;
    read.ReadFromConfig(written.Get());
    // The mapping holds the time in 64 bits, but reading keeps the low 32: 2^32 + 5 comes back as
    // 5.
    EXPECT_EQ(read.time, 5);
    EXPECT_EQ(read.turnSessionId, 12);
    EXPECT_EQ(read.users, (std::vector<int32_t>{4, 8}));
    EXPECT_TRUE(read.IsKindOf(kTurnMessageTypeName));
    EXPECT_TRUE(read.IsKindOf(kInfoMessageTypeName));
    EXPECT_TRUE(read.IsKindOf(kNetMessageObjectTypeName));
    EXPECT_FALSE(read.IsKindOf(kEndTurnMessageTypeName));

    RefPtr<Config> logins = ParseYaml(String("_logins: {\"17\": zed, \"5\": amy}"));
    AutocompleteLoginResponseMessage response;
    response.ReadFromConfig(logins.Get());
    ASSERT_EQ(response.logins.size(), 2u);
    // The keys are text in the mapping but numbers in the message, so 5 comes before 17; sorted as
    // text, "17" would be first.
    EXPECT_EQ(response.logins.begin()->first, 5);
    EXPECT_EQ(response.WriteToConfig()->Get("_logins")->GetString("17", ""), String("zed"));

    UserDataUpdateMsg update;
    // Colour 0 is a valid value, so its absence is tracked by hasColour. An unset colour writes no
    // key, and a key holding 0 still sets the flag.
    EXPECT_FALSE(update.WriteToConfig()->Has("color"));
    RefPtr<Config> colour = ParseYaml(String("color: 0"));
    update.ReadFromConfig(colour.Get());
    EXPECT_TRUE(update.hasColour);
    EXPECT_EQ(update.colour, 0);
    update.ReadFromConfig(nullptr);  // ignored
}

// A configuration message starts with the sender's query counter at 0,
// which the sender may overwrite.
TEST(NetMessagesTest, AConfigurationMessageStartsWithItsNumberAtZero)
{
    RefPtr<NetMessageConfig> message(new NetMessageConfig(-1, 0));
    ASSERT_TRUE(message->GetBody()->Has("message_number"));
    // The fallback of -1 keeps a missing key from passing as a stored 0.
    EXPECT_EQ(message->GetBody()->GetInt("message_number", -1), 0);
    MessageEnvelope envelope;
    RefPtr<EndTurnMessage> end(new EndTurnMessage(3, 1, {42}));
    RefPtr<NetMessageConfig> wrapped = envelope.Wrap(end.Get());
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->GetBody()->GetInt("message_number", -1), 0);
}

TEST(NetMessagesTest, FactoryKeepsFirstCreatorAndRefusesUnknownNames)
{
    RefPtr<MessageFactory> factory(new MessageFactory);
    // Registered before the engine's own messages and under another type's name, so the object
    // created shows which creator won. A caller can replace an engine message this way, provided
    // it registers first.
    factory->Register(kLoadSessionMsgTypeName, &MessageFactory::Make<StartSessionMsg>);
    factory->RegisterEngineMessages();
    EXPECT_TRUE(factory->Create(kLoadSessionMsgTypeName)->IsKindOf(kStartSessionMsgTypeName));
    EXPECT_FALSE(factory->Create("VESK_NoSuchMessage"));
    // The common base type has a name for IsKindOf but no creator.
    EXPECT_FALSE(factory->IsRegistered(kNetMessageObjectTypeName));

    MessageEnvelope envelope(factory.Get());
    RefPtr<Config> data = ParseYaml(String("sessionToStart: 44"));
    RefPtr<NetMessage> made = envelope.CreateMessage(kStartSessionMsgTypeName, data.Get());
    ASSERT_TRUE(made);
    EXPECT_EQ(static_cast<StartSessionMsg*>(made.Get())->sessionToStart, 44);
    // A name without a creator gives null, so callers have to test the result before they use it.
    EXPECT_FALSE(envelope.CreateMessage("DUV_Unknown", data.Get()));

    // Wrapping carries the type name, the mapping and the carried flag.
    LoadSessionMsg load;
    load.sessionToLoad = 3;
    load.carried = 1;
    load.sessionId = 9;
    RefPtr<NetMessageConfig> wrapper = envelope.Wrap(&load);
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(wrapper->GetBody()->GetString("messageID", ""), String(kLoadSessionMsgTypeName));
    EXPECT_EQ(wrapper->GetBody()->Get("data")->GetInt("sessionToLoad", 0), 3);
    EXPECT_EQ(wrapper->GetFlag(), 1);
    EXPECT_EQ(wrapper->sessionId, 9);
}

TEST(NetMessagesTest, ClonesShareTreesAndCopyEventsWithoutIndex)
{
    RefPtr<NetMessageConfig> source = ConfigMessage("A", 1);
    RefPtr<NetMessage> copy = CloneMessage(source.Get(), nullptr, nullptr);
    ASSERT_TRUE(copy);
    // The change is made through the copy and then read from the source: both hold the same tree.
    // Whoever edits a cloned configuration message also edits the original.
    static_cast<NetMessageConfig*>(copy.Get())->GetBody()->SetString("timestamp", "5");
    EXPECT_EQ(source->GetBody()->GetString("timestamp", ""), String("5"));

    RefPtr<BaseEventFactory> events = MakeEvents();
    RefPtr<NetMessage> event = GameEvent(61, 4);
    static_cast<NetMessageGameEvent*>(event.Get())->eventIndex = 17;
    RefPtr<NetMessage> eventCopy = CloneMessage(event.Get(), nullptr, events.Get());
    ASSERT_TRUE(eventCopy);
    auto* copied = static_cast<NetMessageGameEvent*>(eventCopy.Get());
    // The source has index 17, but the copy starts again at -1, while session and payload carry
    // over.
    EXPECT_EQ(copied->eventIndex, -1);
    EXPECT_EQ(copied->sessionId, 4);
    EXPECT_EQ(static_cast<PayloadEvent*>(copied->event.Get())->payload, 61);

    LoadSessionMsg typed;
    // With null for both later arguments a typed message cannot be cloned, and the result is null.
    EXPECT_FALSE(CloneMessage(&typed, nullptr, nullptr));
}

}  // namespace
}  // namespace Vesk
