#pragma once
// Session events: the record every event shares and the engine's own events
// (player-level events the server injects, chat, a test event). A game is
// the ordered list of its events, so the serialised form is a file format.
#include <cstdint>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Vesk {

class GameSession;
struct SerializationContext;

// Type names are compared by pointer: pass these constants, not copies.
extern const char kBaseEventTypeName[];

// Format versions at which event fields were added.
constexpr int32_t kEventVersionAiLevel = 233;
constexpr int32_t kEventVersionSenderUserId = 256;
constexpr int32_t kEventVersionGameEventFlag = 350;

enum EngineEventType : int32_t {
    kEventTypeTestOld = 100001,
    kEventTypeTest = 100002,
    kEventTypeUserInSessionDidSomething = 100003,
    kEventTypePlayerQuit = 100004,
    kEventTypePlayerDisconected = 100005,
    kEventTypePlayerTimedOut = 100006,
    kEventTypePlayerReplacedByAI = 100007,
    kEventTypePlayerVote = 100008,
    kEventTypeChatMessage = 100009,
    kEventTypePlayerLeftSession = 100010,
    kEventTypePlayerReplaced = 100011,
};

// True when both texts hold the same bytes (an unset text equals "").
bool SameText(const String& a, const String& b);

class BaseEvent : public RefCount {
public:
    BaseEvent() = default;
    virtual bool IsKindOf(const char* typeName) const;
    virtual const char* GetTypeName() const;
    virtual ~BaseEvent();
    virtual String GetDescription() const;
    virtual void Apply(GameSession* session);
    // Called by the saver just before it records the event; every event
    // class leaves it empty, so the default is right for all of them.
    virtual void ReservedHook() {}
    // The default is right for every event class: each one counts.
    virtual bool IncrementsEventCount() const { return true; }
    // 0 ok, else the first formatter error; the same routine reads and writes.
    virtual int Serialize(SerializationContext& context);
    virtual bool Equals(const BaseEvent* other) const;

    void SetSenderPlayerId(int32_t playerId) { senderPlayerId = playerId; }

    float catchUpPauseMs = 0.0f;
    bool isLastReplayed = false;
    int32_t typeId = -1;
    bool applyAtOnce = false;
    int32_t senderPlayerId = -1;
    int32_t senderUserId = -1;
    int64_t timestamp = 0;
    bool timestampSet = false;

protected:
    explicit BaseEvent(int32_t type) : typeId(type) {}
    bool BaseEquals(const BaseEvent* other) const;
};

class EventTest : public BaseEvent {
public:
    EventTest() : BaseEvent(kEventTypeTest) {}
};

// A user of an online session did something the server tells everyone about.
class EventUserInSessionDidSomething : public BaseEvent {
public:
    EventUserInSessionDidSomething() : BaseEvent(kEventTypeUserInSessionDidSomething) {}
    int Serialize(SerializationContext& context) override;
    bool Equals(const BaseEvent* other) const override;

    int32_t sessionId = 0;

protected:
    explicit EventUserInSessionDidSomething(int32_t type) : BaseEvent(type) {}
};

class EventPlayerQuit : public EventUserInSessionDidSomething {
public:
    EventPlayerQuit() : EventUserInSessionDidSomething(kEventTypePlayerQuit) {}
};

class EventPlayerDisconected : public EventUserInSessionDidSomething {
public:
    EventPlayerDisconected() : EventUserInSessionDidSomething(kEventTypePlayerDisconected) {}
};

class EventPlayerTimedOut : public EventUserInSessionDidSomething {
public:
    EventPlayerTimedOut() : EventUserInSessionDidSomething(kEventTypePlayerTimedOut) {}
};

class EventPlayerReplacedByAI : public EventUserInSessionDidSomething {
public:
    EventPlayerReplacedByAI() : EventUserInSessionDidSomething(kEventTypePlayerReplacedByAI) {}
    void Apply(GameSession* session) override;
    int Serialize(SerializationContext& context) override;

    int32_t aiLevel = 0;
};

class EventPlayerVote : public EventUserInSessionDidSomething {
public:
    EventPlayerVote() : EventUserInSessionDidSomething(kEventTypePlayerVote) {}
    int Serialize(SerializationContext& context) override;
    bool Equals(const BaseEvent* other) const override;

    int32_t vote = 0;
};

class EventPlayerLeftSession : public EventUserInSessionDidSomething {
public:
    EventPlayerLeftSession() : EventUserInSessionDidSomething(kEventTypePlayerLeftSession) {}
    void Apply(GameSession* session) override;
};

class PlayerReplacedEvent : public EventUserInSessionDidSomething {
public:
    PlayerReplacedEvent() : EventUserInSessionDidSomething(kEventTypePlayerReplaced) {}
    void Apply(GameSession* session) override;
    int Serialize(SerializationContext& context) override;
    bool Equals(const BaseEvent* other) const override;

    int32_t newUserId = 0;
    String newUserName;
    int32_t replacedPlayerId = 0;
};

class EventChatMessage : public BaseEvent {
public:
    enum Kind : int32_t { kMessage = 0, kNotice = 1, kUserNotice = 2 };

    EventChatMessage() : BaseEvent(kEventTypeChatMessage) {}
    void Apply(GameSession* session) override;
    int Serialize(SerializationContext& context) override;
    bool Equals(const BaseEvent* other) const override;

    int32_t kind = kNotice;
    String text;
    String noticeText;
    String senderName;
    String extraText;
    int32_t chatSenderUserId = 0;
    int32_t chatSessionId = 0;
};

}  // namespace Vesk
