#pragma once
// Typed net messages and the envelope they travel in. A typed message is a
// NetMessageObject that writes and reads its fields as a data-tree mapping;
// on the wire it rides under "data" of a configuration message. Session
// events travel field by field inside game-event messages. Packets hold a
// run of up to 127 messages of one channel, deflated when that is shorter.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Config.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "engine/net/InfoMessageId.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetMessage.h"
#include "engine/session/Event.h"

namespace Vesk {

class BaseEventFactory;
struct SerializationContext;

extern const char kNetMessageObjectTypeName[];       // "VESK_NetMessageObject"
extern const char kInfoMessageTypeName[];            // "VESK_InfoMessage"
extern const char kTurnMessageTypeName[];            // "VESK_TurnMessage"
extern const char kNetMessageGameEventTypeName[];    // "VESK_NetMessageGameObject"
extern const char kStartTurnMessageTypeName[];
extern const char kEndTurnMessageTypeName[];
extern const char kReplacementOfferMsgTypeName[];
extern const char kReplacementOfferAckMsgTypeName[];
extern const char kAskAutocompleteLoginMessageTypeName[];
extern const char kAutocompleteLoginResponseMessageTypeName[];
extern const char kUserDataUpdateMsgTypeName[];
extern const char kServerUpdateUserRankResponseMessageTypeName[];
extern const char kLoadSessionMsgTypeName[];
extern const char kStartSessionMsgTypeName[];
extern const char kDisconnectByOtherClientMsgTypeName[];

// Stream versions at which the wire form changed.
constexpr int32_t kStreamVersionBinaryTrees = 219;
constexpr int32_t kStreamVersionEventIndex = 350;
constexpr int32_t kMaxMessagesPerPacket = 127;

// a - b of two 16-bit message numbers, in -32768 ... 32768.
int32_t SequenceDifference(uint16_t a, uint16_t b);


#define VESK_MESSAGE_TYPE(name, Base)                                                                   \
    bool IsKindOf(const char* typeName) const override { return typeName == name || Base::IsKindOf(typeName); } \
    const char* GetTypeName() const override { return name; }

class NetMessageObject : public NetMessage {
public:
    VESK_MESSAGE_TYPE(kNetMessageObjectTypeName, NetMessage)
    // Reading takes only the keys present; null or a non-mapping is ignored.
    virtual void ReadFromConfig(const Config* mapping) {}
    virtual RefPtr<Config> WriteToConfig() const { return RefPtr<Config>(new ConfigMapping); }

    // The game's current online session, -1 without one.
    static int32_t GetCurrentSessionId();
    static void SetCurrentSessionSource(int32_t (*source)());

    // 1 configuration channel; 0 game events.
    uint8_t channel = 1;
    // Written when presence bits are used, and sent again after a reconnect.
    uint8_t carried = 0;
};

class InfoMessage : public NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kInfoMessageTypeName, NetMessageObject)
    void ReadFromConfig(const Config* mapping) override;
    RefPtr<Config> WriteToConfig() const override;
    InfoMessageId infoId;
};

class TurnMessage : public InfoMessage {
public:
    VESK_MESSAGE_TYPE(kTurnMessageTypeName, InfoMessage)
    void ReadFromConfig(const Config* mapping) override;
    RefPtr<Config> WriteToConfig() const override;
    int32_t turnSessionId = 0;
    int32_t inGameState = 0;
    RefPtr<Config> customData;
    std::vector<int32_t> users;

protected:
    TurnMessage() = default;
    TurnMessage(int32_t session, int32_t state, std::vector<int32_t> users);
};

class EndTurnMessage : public TurnMessage {
public:
    VESK_MESSAGE_TYPE(kEndTurnMessageTypeName, TurnMessage)
    EndTurnMessage() = default;
    EndTurnMessage(int32_t session, int32_t state, std::vector<int32_t> turnUsers)
        : TurnMessage(session, state, std::move(turnUsers))
    {
    }
};

class StartTurnMessage : public TurnMessage {
public:
    VESK_MESSAGE_TYPE(kStartTurnMessageTypeName, TurnMessage)
    StartTurnMessage() = default;
    StartTurnMessage(int32_t session, int32_t state, int64_t turnTime, std::vector<int32_t> turnUsers)
        : TurnMessage(session, state, std::move(turnUsers)), time(turnTime)
    {
    }
    void ReadFromConfig(const Config* mapping) override;
    RefPtr<Config> WriteToConfig() const override;
    int64_t time = 0;
    bool resetReserve = false;
};

class ReplacementOfferMsg : public NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kReplacementOfferMsgTypeName, NetMessageObject)
    void ReadFromConfig(const Config* mapping) override;
    RefPtr<Config> WriteToConfig() const override;
    int32_t userId = 0;
    int32_t secondsForOffer = 0;
};

class ReplacementOfferAckMsg : public NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kReplacementOfferAckMsgTypeName, NetMessageObject)
    void ReadFromConfig(const Config* mapping) override;
    RefPtr<Config> WriteToConfig() const override;
    int32_t userId = 0;
};

class AskAutocompleteLoginMessage : public NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kAskAutocompleteLoginMessageTypeName, NetMessageObject)
    void ReadFromConfig(const Config* mapping) override;
    RefPtr<Config> WriteToConfig() const override;
    String prefix;
};

class AutocompleteLoginResponseMessage : public NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kAutocompleteLoginResponseMessageTypeName, NetMessageObject)
    void ReadFromConfig(const Config* mapping) override;
    RefPtr<Config> WriteToConfig() const override;
    std::map<int32_t, String> logins;
};

class UserDataUpdateMsg : public NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kUserDataUpdateMsgTypeName, NetMessageObject)
    void ReadFromConfig(const Config* mapping) override;
    RefPtr<Config> WriteToConfig() const override;
    String avatar;
    String sex;
    bool hasColour = false;
    int32_t colour = 0;
};

class ServerUpdateUserRankResponseMessage : public NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kServerUpdateUserRankResponseMessageTypeName, NetMessageObject)
    void ReadFromConfig(const Config* mapping) override;
    RefPtr<Config> WriteToConfig() const override;
    RefPtr<Config> update;
};

class LoadSessionMsg : public NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kLoadSessionMsgTypeName, NetMessageObject)
    void ReadFromConfig(const Config* mapping) override;
    RefPtr<Config> WriteToConfig() const override;
    int32_t sessionToLoad = 0;
    int32_t lastSessionEvent = 0;
};

class StartSessionMsg : public NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kStartSessionMsgTypeName, NetMessageObject)
    void ReadFromConfig(const Config* mapping) override;
    RefPtr<Config> WriteToConfig() const override;
    int32_t sessionToStart = 0;
};

class DisconnectByOtherClientMsg : public NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kDisconnectByOtherClientMsgTypeName, NetMessageObject)
};

// One session event on the wire, field by field.
class NetMessageGameEvent : public NetMessage {
public:
    VESK_MESSAGE_TYPE(kNetMessageGameEventTypeName, NetMessage)
    // For sending: the current session, no index yet.
    explicit NetMessageGameEvent(BaseEvent* sent);
    // For reading: events are made by the factory (not counted).
    explicit NetMessageGameEvent(BaseEventFactory* factory);
    // 0, or 2 on any failure.
    int Serialize(SerializationContext& context);

    uint8_t channel = 0;
    uint8_t carried = 1;
    int32_t eventIndex = -1;
    BaseEventFactory* eventFactory = nullptr;
    RefPtr<BaseEvent> event;
};

// The configuration message's tree: node by node before version 219, then
// as one length-prefixed zlib block. Reading replaces the body only with a
// mapping; a length beyond the bytes present fails, and so does a tree that
// would overdraw the budget, when one is given.
int SerializeConfigMessage(NetMessageConfig* message, SerializationContext& context, ReadBudget* budget = nullptr);

using MessageCreator = NetMessageObject* (*)();

class MessageFactory : public RefCount {
public:
    virtual ~MessageFactory();
    // The first creator of a name stays.
    void Register(const String& name, MessageCreator creator);
    bool IsRegistered(const String& name) const;
    // Null for a name not registered.
    RefPtr<NetMessageObject> Create(const String& name) const;
    void RegisterEngineMessages();

    template <class T>
    static NetMessageObject* Make()
    {
        return new T();
    }

private:
    std::map<String, MessageCreator> m_creators;
};

// The message envelope of the net client: packets of numbered messages.
class MessageEnvelope : public NetMessageCodec {
public:
    // The factory (may be null) turns received names into typed messages;
    // the event factory copies events that are cloned for sending.
    explicit MessageEnvelope(MessageFactory* factory = nullptr, BaseEventFactory* events = nullptr);

    int32_t Pack(const std::vector<RefPtr<NetMessage>>& queue, size_t first, uint16_t firstNumber, int32_t version,
                 std::vector<uint8_t>& out) override;
    bool Read(const uint8_t* data, size_t length, BaseEventFactory* events, NetPacketContent& out) override;
    RefPtr<NetMessageConfig> Wrap(NetMessage* message) override;
    RefPtr<NetMessage> WrapGameEvent(BaseEvent* event, int32_t sessionId, bool clone, int32_t version) override;
    bool IsGameEvent(const NetMessage* message) const override;
    RefPtr<NetMessage> MakeLoadSession(int32_t sessionId, int32_t lastEventIndex) override;
    RefPtr<NetMessage> CreateMessage(const String& typeName, Config* data) override;

    // With presence bits only carried messages' bodies are written.
    void SetPresenceBits(bool on) { m_presenceBits = on; }
    void SetEventFactory(BaseEventFactory* events) { m_events = events; }
    void SetFactory(MessageFactory* factory) { m_factory = factory; }
    MessageFactory* GetFactory() const { return m_factory.Get(); }

private:
    // Packs n messages from first; answers n, or the index of the message
    // that did not serialise (0 also when the packet could not be made).
    size_t PackRun(const std::vector<RefPtr<NetMessage>>& queue, size_t first, size_t n, uint8_t kind,
                   uint16_t firstNumber, int32_t version, std::vector<uint8_t>& out);

    RefPtr<MessageFactory> m_factory;
    BaseEventFactory* m_events;
    bool m_presenceBits = false;
};

// A copy of a message for queueing: configuration messages share their
// tree, typed ones go through their mapping, game events through a bit
// stream at version 0 (no event index). Null when no copy can be made.
RefPtr<NetMessage> CloneMessage(NetMessage* message, MessageFactory* factory, BaseEventFactory* events);

}  // namespace Vesk
