/*
 * Turns queued net messages into byte packets and received packets back into events and data
 * trees. A typed message first becomes a mapping inside a NetMessageConfig through Wrap;
 * WrapGameEvent puts a session event into a NetMessageGameEvent. Pack then takes a run of one
 * channel from the queue, and PackRun writes the header and bodies through a bit stream and
 * deflates them if that helps. Read undoes this, leaving configuration bodies as trees, from which
 * CreateMessage rebuilds typed messages by registered name. The stream version decides the layout,
 * so both ends of a stream must use the same one.
 */
#include "engine/net/NetMessages.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/core/Compression.h"
#include "engine/net/AccountMessages.h"
#include "engine/net/ChatMessages.h"
#include "engine/net/MessageFields.h"
#include "engine/net/ProfileDetails.h"
#include "engine/net/BitStream.h"
#include "engine/session/EventFactory.h"
#include "engine/core/Serialization.h"
#include "platform/s3eTimer.h"

namespace Vesk {

// The macro's IsKindOf compares addresses, not characters, so callers must pass these very arrays;
// a literal with the same text need not match. For typed messages the text matters too: Wrap sends
// it as "messageID" and the factory looks creators up by it, so changing a string changes the wire
// form.
const char kNetMessageObjectTypeName[] = "VESK_NetMessageObject";
const char kInfoMessageTypeName[] = "VESK_InfoMessage";
const char kTurnMessageTypeName[] = "VESK_TurnMessage";
const char kNetMessageGameEventTypeName[] = "VESK_NetMessageGameObject";
const char kStartTurnMessageTypeName[] = "VESK_StartTurnMessage";
const char kEndTurnMessageTypeName[] = "VESK_EndTurnMessage";
const char kReplacementOfferMsgTypeName[] = "VESK_ReplacementOfferMsg";
const char kReplacementOfferAckMsgTypeName[] = "VESK_ReplacementOfferAckMsg";
const char kAskAutocompleteLoginMessageTypeName[] = "VESK_AskAutocompleteLoginMessage";
const char kAutocompleteLoginResponseMessageTypeName[] = "VESK_AutocompleteLoginResponseMessage";
const char kUserDataUpdateMsgTypeName[] = "VESK_UserDataUpdateMsg";
const char kServerUpdateUserRankResponseMessageTypeName[] = "VESK_ServerUpdateUserRankResponseMessage";
const char kLoadSessionMsgTypeName[] = "VESK_LoadSessionMsg";
const char kStartSessionMsgTypeName[] = "VESK_StartSessionMsg";
const char kDisconnectByOtherClientMsgTypeName[] = "VESK_DisconnectByOtherClientMsg";

using namespace messagefields;

namespace {

// Shared by the whole process and read without a lock. While it is null, GetCurrentSessionId
// answers -1. Turn messages built with arguments and game events built for sending copy its answer
// when constructed, so a later change of session does not reach them.
int32_t (*g_currentSession)() = nullptr;

int64_t Now() { return int64_t(s3eTimerGetUTC()); }

}  // namespace

// Compares numbers that wrap at 65536 by taking the shorter way round. For a = 2 and b = 65535 the
// plain difference is -65533, which becomes 3: a is three messages ahead. Exactly half way round
// is left unadjusted, so 32768 against 0 gives 32768 and 0 against 32768 gives -32768.
int32_t SequenceDifference(uint16_t a, uint16_t b)
{
    int32_t d = int32_t(a) - int32_t(b);
    if (d < -32768) d += 65536;
    if (d > 32768) d -= 65536;
    return d;
}

// --- info ids -----------------------------------------------------------------------

void InfoMessageId::Advance(int32_t eventId)
{
    // A newer event restarts the order at 0, the same event counts it up, and an older one changes
    // nothing, so ids do not run backwards. From event 7, order 2: Advance(7) gives 7/3,
    // Advance(9) gives 9/0, and Advance(5) leaves 7/2.
    if (gameEventId < eventId) {
        gameEventId = eventId;
        order = 0;
    } else if (gameEventId == eventId) {
        ++order;
    }
}

// Orders by event first and by order within the event. Equal ids count as "not after": 7/2 against
// 7/2 is true, 7/3 against 7/2 is false, and 6/9 against 7/0 is true.
bool InfoMessageId::IsNotAfter(const InfoMessageId& other) const
{
    return gameEventId < other.gameEventId || (gameEventId == other.gameEventId && order <= other.order);
}

RefPtr<Config> InfoMessageId::ToConfig() const
{
    RefPtr<Config> mapping(new ConfigMapping);
    PutInt(mapping.Get(), "info_game_event_id", gameEventId);
    PutInt(mapping.Get(), "info_order", order);
    return mapping;
}

void InfoMessageId::FromConfig(const Config* mapping)
{
    if (!IsMap(mapping)) return;
    TakeInt(mapping, "info_game_event_id", gameEventId);
    TakeInt(mapping, "info_order", order);
}

// --- typed messages ------------------------------------------------------------------

int32_t NetMessageObject::GetCurrentSessionId() { return g_currentSession ? g_currentSession() : -1; }

void NetMessageObject::SetCurrentSessionSource(int32_t (*source)()) { g_currentSession = source; }

void InfoMessage::ReadFromConfig(const Config* mapping)
{
    // FromConfig checks for a mapping again, so an "info_msg_id" of some other kind leaves infoId
    // as it was.
    if (IsMap(mapping)) infoId.FromConfig(mapping->Get("info_msg_id"));
}

RefPtr<Config> InfoMessage::WriteToConfig() const
{
    RefPtr<Config> mapping(new ConfigMapping);
    mapping->Set("info_msg_id", infoId.ToConfig().Get());
    return mapping;
}

TurnMessage::TurnMessage(int32_t session, int32_t state, std::vector<int32_t> turnUsers)
    : turnSessionId(session), inGameState(state), users(std::move(turnUsers))
{
    // Messages built with arguments are marked as carried, and Wrap hands the mark on to the
    // wrapper. Those made by the default constructor, as the factory does, keep carried at 0.
    carried = 1;
    sessionId = GetCurrentSessionId();
}

void TurnMessage::ReadFromConfig(const Config* mapping)
{
    if (!IsMap(mapping)) return;
    InfoMessage::ReadFromConfig(mapping);
    TakeInt(mapping, "sessionID", turnSessionId);
    TakeInt(mapping, "in_game_state", inGameState);
    // The list is replaced as a whole, and only when a sequence is present; otherwise the former
    // users stay. A null item becomes 0 rather than being dropped, so the later users keep their
    // positions.
    if (mapping->HasSequence("users")) {
        users.clear();
        for (const Config* item : mapping->GetItemsOf("users")) users.push_back(item ? item->AsInt() : 0);
    }
}

RefPtr<Config> TurnMessage::WriteToConfig() const
{
    // Each level of the message hierarchy starts from its base's mapping and adds its own keys to
    // it. A key reused further down would therefore collide with the base's entry in the same
    // mapping.
    RefPtr<Config> mapping = InfoMessage::WriteToConfig();
    PutInt(mapping.Get(), "sessionID", turnSessionId);
    PutInt(mapping.Get(), "in_game_state", inGameState);
    if (customData) mapping->Set("info_custom_data", customData.Get());
    RefPtr<Config> list(new ConfigSequence);
    for (int32_t user : users) list->Append(new ConfigScalar(int(user)));
    mapping->Set("users", list.Get());
    return mapping;
}

// The cast chain keeps the low 32 bits of the time: 3000000000 is read as -1294967296, while
// values up to 2147483647 come through unchanged. WriteToConfig puts out the full 64-bit value, so
// a larger time does not survive a round trip.
void StartTurnMessage::ReadFromConfig(const Config* mapping)
{
    if (!IsMap(mapping)) return;
    TurnMessage::ReadFromConfig(mapping);
    // Read back as 32 bits widened with its sign, as peers expect.
    if (mapping->Has("time")) time = int64_t(int32_t(uint32_t(uint64_t(mapping->GetInt64("time", 0)))));
    if (mapping->Has("reset_reserve")) resetReserve = mapping->GetBool("reset_reserve", false);
}

RefPtr<Config> StartTurnMessage::WriteToConfig() const
{
    RefPtr<Config> mapping = TurnMessage::WriteToConfig();
    mapping->Set("time", new ConfigScalar((long long)time));
    mapping->Set("reset_reserve", new ConfigScalar(resetReserve));
    return mapping;
}

void ReplacementOfferMsg::ReadFromConfig(const Config* mapping)
{
    if (!IsMap(mapping)) return;
    TakeInt(mapping, "user_id", userId);
    TakeInt(mapping, "seconds_for_offer", secondsForOffer);
}

RefPtr<Config> ReplacementOfferMsg::WriteToConfig() const
{
    RefPtr<Config> mapping(new ConfigMapping);
    PutInt(mapping.Get(), "user_id", userId);
    PutInt(mapping.Get(), "seconds_for_offer", secondsForOffer);
    return mapping;
}

void ReplacementOfferAckMsg::ReadFromConfig(const Config* mapping)
{
    if (IsMap(mapping)) TakeInt(mapping, "user_id", userId);
}

RefPtr<Config> ReplacementOfferAckMsg::WriteToConfig() const
{
    RefPtr<Config> mapping(new ConfigMapping);
    PutInt(mapping.Get(), "user_id", userId);
    return mapping;
}

void AskAutocompleteLoginMessage::ReadFromConfig(const Config* mapping)
{
    if (IsMap(mapping) && mapping->Has("_login")) prefix = mapping->GetString("_login", "");
}

RefPtr<Config> AskAutocompleteLoginMessage::WriteToConfig() const
{
    RefPtr<Config> mapping(new ConfigMapping);
    mapping->SetString("_login", prefix);
    return mapping;
}

void AutocompleteLoginResponseMessage::ReadFromConfig(const Config* mapping)
{
    // Without a "_logins" mapping the former entries stay; with one, even an empty one, they are
    // replaced. Keys are user numbers in decimal text. Text that does not start with a number
    // parses as 0, so several such keys fall on one entry and the last one visited wins.
    if (!IsMap(mapping) || !mapping->HasMapping("_logins")) return;
    logins.clear();
    for (const auto& [key, value] : mapping->Get("_logins")->GetMap())
        logins[int32_t(std::strtol(key.CStr(), nullptr, 10))] = value ? value->AsString() : String();
}

RefPtr<Config> AutocompleteLoginResponseMessage::WriteToConfig() const
{
    RefPtr<Config> mapping(new ConfigMapping);
    RefPtr<Config> list(new ConfigMapping);
    for (const auto& [user, login] : logins) list->SetString(String(int(user)).CStr(), login);
    mapping->Set("_logins", list.Get());
    return mapping;
}

void UserDataUpdateMsg::ReadFromConfig(const Config* mapping)
{
    if (!IsMap(mapping)) return;
    if (mapping->Has("avatar")) avatar = mapping->GetString("avatar", "");
    if (mapping->Has("sex")) sex = mapping->GetString("sex", "");
    // Unlike avatar and sex, which keep their value when the key is absent, the colour follows
    // each mapping read: without "color" hasColour turns false. WriteToConfig leaves the key out
    // in that case, so "no colour" and "colour 0" stay distinct.
    hasColour = mapping->Has("color");
    colour = mapping->GetInt("color", 0);
}

RefPtr<Config> UserDataUpdateMsg::WriteToConfig() const
{
    RefPtr<Config> mapping(new ConfigMapping);
    mapping->SetString("avatar", avatar);
    mapping->SetString("sex", sex);
    if (hasColour) PutInt(mapping.Get(), "color", colour);
    return mapping;
}

void ServerUpdateUserRankResponseMessage::ReadFromConfig(const Config* mapping)
{
    if (IsMap(mapping) && mapping->Has("updateConfig")) update = mapping->GetRef("updateConfig");
}

RefPtr<Config> ServerUpdateUserRankResponseMessage::WriteToConfig() const
{
    RefPtr<Config> mapping(new ConfigMapping);
    if (update) mapping->Set("updateConfig", update.Get());
    return mapping;
}

void LoadSessionMsg::ReadFromConfig(const Config* mapping)
{
    if (!IsMap(mapping)) return;
    TakeInt(mapping, "sessionToLoad", sessionToLoad);
    TakeInt(mapping, "lastSessionEvent", lastSessionEvent);
}

RefPtr<Config> LoadSessionMsg::WriteToConfig() const
{
    RefPtr<Config> mapping(new ConfigMapping);
    PutInt(mapping.Get(), "sessionToLoad", sessionToLoad);
    PutInt(mapping.Get(), "lastSessionEvent", lastSessionEvent);
    return mapping;
}

void StartSessionMsg::ReadFromConfig(const Config* mapping)
{
    if (IsMap(mapping)) TakeInt(mapping, "sessionToStart", sessionToStart);
}

RefPtr<Config> StartSessionMsg::WriteToConfig() const
{
    RefPtr<Config> mapping(new ConfigMapping);
    PutInt(mapping.Get(), "sessionToStart", sessionToStart);
    return mapping;
}

// --- factory -------------------------------------------------------------------------

MessageFactory::~MessageFactory() = default;

void MessageFactory::Register(const String& name, MessageCreator creator)
{
    // A null creator is dropped here, so Create can call whatever it finds without a check.
    // emplace does not overwrite, which makes the first registration of a name the lasting one.
    if (creator) m_creators.emplace(name, creator);
}

bool MessageFactory::IsRegistered(const String& name) const { return m_creators.count(name) != 0; }

RefPtr<NetMessageObject> MessageFactory::Create(const String& name) const
{
    auto found = m_creators.find(name);
    return found == m_creators.end() ? RefPtr<NetMessageObject>() : RefPtr<NetMessageObject>(found->second());
}

// Since Register keeps the first creator, one registered under any of these names before this call
// takes precedence over the engine's. A new typed message has to be registered somewhere before
// CreateMessage or CloneMessage can build it; NetMessageObject, InfoMessage and TurnMessage are
// bases and are not registered here.
void MessageFactory::RegisterEngineMessages()
{
    RegisterAccountMessages(*this);
    Register(kUserDataUpdateMsgTypeName, &Make<UserDataUpdateMsg>);
    Register(kServerUpdateUserRankResponseMessageTypeName, &Make<ServerUpdateUserRankResponseMessage>);
    Register(kStartTurnMessageTypeName, &Make<StartTurnMessage>);
    Register(kEndTurnMessageTypeName, &Make<EndTurnMessage>);
    Register(kReplacementOfferMsgTypeName, &Make<ReplacementOfferMsg>);
    Register(kReplacementOfferAckMsgTypeName, &Make<ReplacementOfferAckMsg>);
    Register(kAskAutocompleteLoginMessageTypeName, &Make<AskAutocompleteLoginMessage>);
    Register(kAutocompleteLoginResponseMessageTypeName, &Make<AutocompleteLoginResponseMessage>);
    RegisterChatMessages(*this);
    RegisterProfileDetailMessages(*this);
    Register(kLoadSessionMsgTypeName, &Make<LoadSessionMsg>);
    Register(kStartSessionMsgTypeName, &Make<StartSessionMsg>);
    Register(kDisconnectByOtherClientMsgTypeName, &Make<DisconnectByOtherClientMsg>);
}

// --- wire forms ----------------------------------------------------------------------

NetMessageGameEvent::NetMessageGameEvent(BaseEvent* sent) : event(sent)
{
    sessionId = NetMessageObject::GetCurrentSessionId();
}

NetMessageGameEvent::NetMessageGameEvent(BaseEventFactory* factory) : eventFactory(factory) {}

// The wire order is timestamp, session, event index (from version 350 on), type, then the event's
// own fields. Writing and reading must keep the same order and the same version test, since
// nothing on the wire marks which field comes next.
int NetMessageGameEvent::Serialize(SerializationContext& context)
{
    SerializationFormatter* f = context.formatter;
    if (!f) return 2;
    int error = 0;
    if (context.writing) {
        if (!event || event->typeId == -1) return 2;
        int64_t stamp = event->timestampSet ? event->timestamp : Now();
        uint32_t session = uint32_t(sessionId);
        f->SerializeInt64(error, &stamp, true);
        if (!error) f->SerializeUInt(error, &session, true);
        if (!error && context.streamVersion >= kStreamVersionEventIndex) f->SerializeInt(error, &eventIndex, true);
        if (error) return 2;
        // An event without a time gets the one just sent, so writing it again, for instance in a
        // packet sent anew, repeats that time instead of taking a new one. This changes the event
        // itself, which others may share. A stamp of 0 or less is not recorded.
        if (stamp > 0 && !event->timestampSet) {
            event->timestamp = stamp;
            event->timestampSet = true;
        }
        int32_t type = event->typeId;
        f->SerializeInt(error, &type, true);
        if (error || event->Serialize(context) != 0) return 2;
        return 0;
    }
    int64_t stamp = 0;
    uint32_t session = 0;
    int32_t index = -1;
    int32_t type = -1;
    // Everything is read into locals and stored in the message only at the end, so a failed read
    // leaves its session, index and event as they were. Before version 350 no index is on the wire
    // and eventIndex becomes -1.
    f->SerializeInt64(error, &stamp, false);
    if (!error) f->SerializeUInt(error, &session, false);
    if (!error && context.streamVersion >= kStreamVersionEventIndex) f->SerializeInt(error, &index, false);
    if (!error) f->SerializeInt(error, &type, false);
    if (error || !eventFactory) return 2;
    // The type has to be read before the body, because the factory picks the class whose Serialize
    // knows the remaining fields. A type the factory cannot make ends the read: without its class
    // the length of the body is unknown.
    RefPtr<BaseEvent> made(eventFactory->CreateEvent(type));
    if (!made || made->Serialize(context) != 0) return 2;
    // An event whose own Serialize has already set a time keeps that one; the header's stamp is
    // used only when it did not.
    if (!made->timestampSet) {
        made->timestamp = stamp;
        made->timestampSet = true;
    }
    sessionId = int32_t(session);
    eventIndex = index;
    event = made;
    return 0;
}

int SerializeConfigMessage(NetMessageConfig* message, SerializationContext& context, ReadBudget* budget)
{
    SerializationFormatter* f = context.formatter;
    if (!f || !message) return 2;
    int error = 0;
    if (context.writing) {
        Config* body = message->GetBody();
        if (!body) return 0;
        if (context.streamVersion < kStreamVersionBinaryTrees) {
            body->WriteNode(context);
            return 0;
        }
        String bytes;
        body->ToBinary(bytes, 2);
        int32_t length = bytes.Length();
        f->SerializeInt(error, &length, true);
        for (int32_t i = 0; i < length && !error; ++i) {
            char c = bytes.CStr()[i];
            f->SerializeChar(error, &c, true);
        }
        return error ? 2 : 0;
    }
    RefPtr<Config> tree;
    if (context.streamVersion < kStreamVersionBinaryTrees) {
        tree = ReadNode(context, budget);
    } else {
        int32_t length = 0;
        f->SerializeInt(error, &length, false);
        // Never trust a length beyond the bytes that arrived.
        if (error || length < 0 || length > f->GetRemainingSize()) return 2;
        // The extra byte keeps the buffer from being empty at length 0 and leaves a zero behind
        // the last byte read.
        std::vector<char> bytes(size_t(length) + 1);
        for (int32_t i = 0; i < length && !error; ++i) f->SerializeChar(error, &bytes[size_t(i)], false);
        if (error) return 2;
        tree = FromBinary(String(bytes.data(), 0, length), 2, budget);
    }
    // A tree that is missing or not a mapping still answers 0 and leaves the body untouched. A
    // caller that needs to notice this must clear the body first, as Read does.
    if (tree && tree->IsMapping()) message->SetBody(tree);
    return 0;
}

// --- envelope ------------------------------------------------------------------------

namespace {

// 0 game events, 1 configuration messages, anything else unknown.
int32_t ChannelOf(const NetMessage* message)
{
    if (!message) return -1;
    if (message->IsKindOf(kNetMessageGameEventTypeName)) return static_cast<const NetMessageGameEvent*>(message)->channel;
    if (message->IsKindOf(kNetMessageConfigTypeName)) return 1;
    if (message->IsKindOf(kNetMessageObjectTypeName)) return static_cast<const NetMessageObject*>(message)->channel;
    return -1;
}

bool IsCarried(const NetMessage* message)
{
    if (message->IsKindOf(kNetMessageGameEventTypeName))
        return static_cast<const NetMessageGameEvent*>(message)->carried != 0;
    if (message->IsKindOf(kNetMessageConfigTypeName)) return static_cast<const NetMessageConfig*>(message)->GetFlag() != 0;
    return false;
}

// Typed messages have no byte form of their own and end in 2 here, even though ChannelOf places
// them on the configuration channel. They have to go through Wrap before they are queued for
// packing.
int SerializeMessage(NetMessage* message, SerializationContext& context)
{
    if (message->IsKindOf(kNetMessageGameEventTypeName))
        return static_cast<NetMessageGameEvent*>(message)->Serialize(context);
    if (message->IsKindOf(kNetMessageConfigTypeName))
        return SerializeConfigMessage(static_cast<NetMessageConfig*>(message), context);
    return 2;
}

}  // namespace

MessageEnvelope::MessageEnvelope(MessageFactory* factory, BaseEventFactory* events) : m_factory(factory), m_events(events)
{
}

// Answers how many messages from first went into out; the next call should start that many further
// on. 0 means that the queue is used up or that the message at first cannot be packed, and out is
// then empty.
int32_t MessageEnvelope::Pack(const std::vector<RefPtr<NetMessage>>& queue, size_t first, uint16_t firstNumber,
                              int32_t version, std::vector<uint8_t>& out)
{
    out.clear();
    if (first >= queue.size()) return 0;
    const int32_t channel = ChannelOf(queue[first].Get());
    size_t n = 0;
    // The run stops at the first message of another channel, because the kind byte speaks for the
    // whole packet. It also stops at 127 messages, as the count shares its byte with the presence
    // flag and has seven bits.
    while (first + n < queue.size() && n < size_t(kMaxMessagesPerPacket) && ChannelOf(queue[first + n].Get()) == channel)
        ++n;
    const uint8_t kind = channel == 0 ? 5 : channel == 1 ? 7 : 9;
    if (kind == 9) return 0;
    // A message that does not serialise ends the run before it: the ones
    // ahead of it go in a packet of their own, and it is the first of the
    // next call, which then reports that it cannot be packed.
    for (;;) {
        // Suppose message 4 of a run of 10 fails. PackRun answers 4, and the second pass packs
        // messages 0 to 3 into a fresh packet. The next call begins at the failing message and
        // answers 0. The loop ends because each failure makes n smaller.
        const size_t failed = PackRun(queue, first, n, kind, firstNumber, version, out);
        if (failed == n) return int32_t(n);
        out.clear();
        if (failed == 0) return 0;
        n = failed;
    }
}

size_t MessageEnvelope::PackRun(const std::vector<RefPtr<NetMessage>>& queue, size_t first, size_t n, uint8_t kind,
                                uint16_t firstNumber, int32_t version, std::vector<uint8_t>& out)
{
    BitStream stream;
    BitStreamFormatter formatter(&stream);
    SerializationContext context(&formatter, true);
    context.streamVersion = version;
    int error = 0;
    int32_t streamVersion = version;
    uint16_t number = firstNumber;
    // The low seven bits hold the number of messages and the top bit says that presence bytes
    // follow: 10 messages give 0x0A, or 0x8A with presence bits.
    uint8_t count = uint8_t(n) | (m_presenceBits ? 0x80 : 0);
    formatter.SerializeInt(error, &streamVersion, true);
    formatter.SerializeUShort(error, &number, true);
    formatter.SerializeUChar(error, &count, true);
    if (m_presenceBits) {
        // One bit per message, lowest bit first, with the byte count rounded up: 10 messages take
        // (10 + 7) / 8 = 2 bytes, and message 9 is bit 1 of the second. Read uses the same
        // arithmetic, so the two must change together.
        for (size_t byte = 0; byte < (n + 7) / 8; ++byte) {
            uint8_t bits = 0;
            for (size_t i = byte * 8; i < std::min(n, byte * 8 + 8); ++i)
                if (IsCarried(queue[first + i].Get())) bits |= uint8_t(1u << (i % 8));
            formatter.SerializeUChar(error, &bits, true);
        }
    }
    if (error) return 0;
    for (size_t i = 0; i < n; ++i) {
        NetMessage* message = queue[first + i].Get();
        // A message that is not carried writes no body but still counts in n, so the messages
        // after it keep their numbers.
        if (m_presenceBits && !IsCarried(message)) continue;
        if (SerializeMessage(message, context) != 0) return i;
    }

    const uint8_t* plain = stream.GetData();
    const int plainLength = int(stream.GetByteLength());
    unsigned char* packed = nullptr;
    int packedLength = 0;
    const bool compressed = ZlibCompress(plain, plainLength, packed, packedLength);
    if (!compressed) {
        std::free(packed);
        return 0;
    }
    // The kind byte stays outside the deflated part, since the reader needs it to know whether to
    // inflate. Plain kinds are 5 and 7, and one more means deflated, 6 and 8. At equal length the
    // plain form goes out.
    if (packedLength < plainLength) {
        out.push_back(uint8_t(kind + 1));
        out.insert(out.end(), packed, packed + packedLength);
    } else {
        out.push_back(kind);
        out.insert(out.end(), plain, plain + plainLength);
    }
    std::free(packed);
    return n;
}

bool MessageEnvelope::Read(const uint8_t* data, size_t length, BaseEventFactory* events, NetPacketContent& out)
{
    // The upper limit keeps the later cast of the body length to int from overflowing.
    if (!data || length < 1 || length > size_t(INT32_MAX)) return false;
    int32_t kind = data[0];
    const uint8_t* body = data + 1;
    int bodyLength = int(length - 1);
    unsigned char* inflated = nullptr;
    int inflatedLength = 0;
    // From 6 upwards the even kinds are deflated, and taking one off gives the plain kind: 6
    // becomes 5 and 8 becomes 7. Kinds up to 5 and odd ones are read as they are.
    if (kind > 4 && (kind - 5) % 2 == 1) {
        // Inflating stops at the body limit and at what the packet may still
        // take; a body that goes on is refused.
        const size_t limit = std::min(out.budget.bytes, size_t(BitStream::kMaxBits / 8));
        if (!ZlibUncompress(body, bodyLength, inflated, inflatedLength, int(limit)) ||
            !out.budget.TakeBytes(size_t(inflatedLength))) {
            // Its header would be read from deflated bytes: a made-up
            // acknowledgement must not confirm anything.
            std::free(inflated);
            return false;
        }
        body = inflated;
        bodyLength = inflatedLength;
        --kind;
    }
    // Frees the inflated buffer on every return from here on. It is declared before the stream and
    // so destroyed after it, which keeps the bytes in place while the stream exists. For a plain
    // packet the pointer is null and free does nothing.
    struct Freer {
        unsigned char* p;
        ~Freer() { std::free(p); }
    } freer{inflated};

    out.kind = kind;
    BitStream stream(body, uint32_t(bodyLength), false);
    BitStreamFormatter formatter(&stream);
    SerializationContext context(&formatter, false);
    int error = 0;
    int32_t version = 0;
    uint16_t number = 0;
    uint8_t count = 0;
    formatter.SerializeInt(error, &version, false);
    if (!error) formatter.SerializeUShort(error, &number, false);
    if (!error) formatter.SerializeUChar(error, &count, false);
    if (error) return false;
    const size_t n = count & 0x7F;
    // Without presence bytes each announced message is taken to have a body.
    std::vector<bool> present(n, true);
    if (count & 0x80) {
        for (size_t byte = 0; byte < (n + 7) / 8; ++byte) {
            uint8_t bits = 0;
            formatter.SerializeUChar(error, &bits, false);
            if (error) return false;
            for (size_t i = byte * 8; i < std::min(n, byte * 8 + 8); ++i) present[i] = (bits >> (i % 8)) & 1;
        }
    }
    context.streamVersion = version;
    out.version = version;
    out.acknowledged = number;
    out.announced = int32_t(n);
    // For any other kind the header is all that is taken, and the packet still counts as read.
    if (kind != NetPacketContent::kGameEvents && kind != NetPacketContent::kConfigMessages) return true;
    // The caller's factory takes precedence over the envelope's own. With neither, the first game
    // event fails to read and the list of events stays empty.
    BaseEventFactory* factory = events ? events : m_events;
    for (size_t i = 0; i < n; ++i) {
        if (!present[i]) continue;
        // A message that does not read leaves the rest unplaceable.
        if (kind == NetPacketContent::kGameEvents) {
            NetMessageGameEvent message(factory);
            // The messages read so far are kept and the result is still true. announced also
            // counts absent and unread messages, so it can be larger than the number of entries in
            // the lists.
            if (message.Serialize(context) != 0) break;
            out.events.push_back({message.event, message.sessionId, message.eventIndex});
        } else {
            RefPtr<NetMessageConfig> message(new NetMessageConfig(-1, 0));
            // SerializeConfigMessage succeeds without setting a body when the tree is not a
            // mapping. Clearing the body first lets the check below tell that case from a real
            // one.
            message->SetBody(nullptr);
            if (SerializeConfigMessage(message.Get(), context, &out.budget) != 0 || !message->GetBody()) break;
            out.configs.push_back(message);
        }
    }
    return true;
}

RefPtr<NetMessageConfig> MessageEnvelope::Wrap(NetMessage* message)
{
    if (!message || !message->IsKindOf(kNetMessageObjectTypeName)) return nullptr;
    auto* object = static_cast<NetMessageObject*>(message);
    // Session and carried mark move to the wrapper, because packing looks at the wrapper and not
    // at the typed message. GetBody is used straight away, which relies on a new NetMessageConfig
    // having a body.
    RefPtr<NetMessageConfig> wrapper(new NetMessageConfig(object->sessionId, object->carried));
    wrapper->GetBody()->SetString("messageID", object->GetTypeName());
    wrapper->GetBody()->Set("data", object->WriteToConfig().Get());
    return wrapper;
}

// Without clone the message shares the caller's event, so later changes to it show in what is
// sent, and sending may stamp its time. With clone the event is copied through a bit stream at the
// given version, which needs an event factory; a failed copy gives null instead of falling back to
// sharing.
RefPtr<NetMessage> MessageEnvelope::WrapGameEvent(BaseEvent* event, int32_t sessionId, bool clone, int32_t version)
{
    if (!event) return nullptr;
    RefPtr<BaseEvent> sent(event);
    if (clone) {
        if (!m_events) return nullptr;
        RefPtr<BaseEvent> copy(m_events->CreateEvent(event->typeId));
        if (!copy || CopyEventThroughBitStream(event, copy.Get(), version) != 0) return nullptr;
        sent = copy;
    }
    RefPtr<NetMessageGameEvent> message(new NetMessageGameEvent(sent.Get()));
    // Replaces the current session, which the constructor has just filled in, with the one asked
    // for.
    message->sessionId = sessionId;
    return RefPtr<NetMessage>(message.Get());
}

bool MessageEnvelope::IsGameEvent(const NetMessage* message) const
{
    return message && message->IsKindOf(kNetMessageGameEventTypeName);
}

// The session asked for goes into the body's sessionToLoad; the message's own sessionId is not set
// here. The result is a typed message and needs Wrap before it can be packed.
RefPtr<NetMessage> MessageEnvelope::MakeLoadSession(int32_t sessionId, int32_t lastEventIndex)
{
    RefPtr<LoadSessionMsg> request(new LoadSessionMsg);
    request->sessionToLoad = sessionId;
    request->lastSessionEvent = lastEventIndex;
    return RefPtr<NetMessage>(request.Get());
}

// The receiving counterpart of Wrap: typeName is the text sent as "messageID" and data the mapping
// sent beside it. An unregistered name, or an envelope without a factory, gives null.
RefPtr<NetMessage> MessageEnvelope::CreateMessage(const String& typeName, Config* data)
{
    if (!m_factory) return nullptr;
    RefPtr<NetMessageObject> typed = m_factory->Create(typeName);
    if (typed) typed->ReadFromConfig(data);
    return RefPtr<NetMessage>(typed.Get());
}

RefPtr<NetMessage> CloneMessage(NetMessage* message, MessageFactory* factory, BaseEventFactory* events)
{
    if (!message) return nullptr;
    if (message->IsKindOf(kNetMessageConfigTypeName)) {
        auto* source = static_cast<NetMessageConfig*>(message);
        RefPtr<NetMessageConfig> copy(new NetMessageConfig(source->sessionId, source->GetFlag()));
        // Both messages now hold the same tree, so a change made to the body through one shows in
        // the other.
        copy->SetBody(RefPtr<Config>(source->GetBody()));
        return RefPtr<NetMessage>(copy.Get());
    }
    if (message->IsKindOf(kNetMessageObjectTypeName)) {
        if (!factory) return nullptr;
        RefPtr<NetMessageObject> copy = factory->Create(message->GetTypeName());
        if (!copy) return nullptr;
        // What WriteToConfig puts out and ReadFromConfig takes back is what reaches the copy.
        // Fields outside the mapping, such as sessionId and carried, keep what the new object's
        // constructor gave them.
        copy->ReadFromConfig(static_cast<NetMessageObject*>(message)->WriteToConfig().Get());
        return RefPtr<NetMessage>(copy.Get());
    }
    if (message->IsKindOf(kNetMessageGameEventTypeName)) {
        auto* source = static_cast<NetMessageGameEvent*>(message);
        BitStream stream;
        BitStreamFormatter formatter(&stream);
        SerializationContext writing(&formatter, true);
        // Both contexts must have the same version, as one stream is written and then read back.
        // At 0, below 350, no event index is written, so the copy's is -1. Writing also stamps a
        // source event that has no time yet, which gives original and copy the same one.
        writing.streamVersion = 0;
        if (source->Serialize(writing) != 0) return nullptr;
        RefPtr<NetMessageGameEvent> copy(new NetMessageGameEvent(events));
        SerializationContext reading(&formatter, false);
        reading.streamVersion = 0;
        if (copy->Serialize(reading) != 0) return nullptr;
        return RefPtr<NetMessage>(copy.Get());
    }
    return nullptr;
}

}  // namespace Vesk
