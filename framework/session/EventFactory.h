#pragma once
// The framework's events (the base of every game action, achievements, the
// request for a replacement) and the factory level that registers them after
// the engine's.
#include <cstdint>

#include "engine/session/Event.h"
#include "engine/session/EventFactory.h"

namespace Duv {

class AchievementEvent;

extern const char kBaseGameEventTypeName[];
extern const char kAchievementEventTypeName[];
extern const char kAskForReplacementEventTypeName[];

enum FrameworkEventType : int32_t {
    kEventTypeBaseGameEventOld = 200001,
    kEventTypeBaseGameEvent = 200003,
    kEventTypeAchievement = 200004,
    kEventTypeAskForReplacement = 200005,
};

// What the framework's events need of the session they are applied to. The
// event session implements it; a session without it drops these events.
class GameEventTarget {
public:
    virtual ~GameEventTarget() = default;
    // To the current state when it accepts events; dropped otherwise.
    virtual void HandToCurrentState(Vesk::BaseEvent* event) = 0;
    // Counts an achievement of the local player replayed from a saved list.
    virtual void OnAchievementApplied(AchievementEvent* event) = 0;
};

class BaseGameEvent : public Vesk::BaseEvent {
public:
    BaseGameEvent() : Vesk::BaseEvent(kEventTypeBaseGameEvent) {}
    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kBaseGameEventTypeName; }
    void Apply(Vesk::GameSession* session) override;
    int Serialize(Vesk::SerializationContext& context) override;
    bool Equals(const Vesk::BaseEvent* other) const override;

    bool gameEventFlag = false;

protected:
    explicit BaseGameEvent(int32_t type) : Vesk::BaseEvent(type) {}
};

class AchievementEvent : public Vesk::BaseEvent {
public:
    AchievementEvent() : Vesk::BaseEvent(kEventTypeAchievement) { applyAtOnce = true; }
    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kAchievementEventTypeName; }
    void Apply(Vesk::GameSession* session) override;
    int Serialize(Vesk::SerializationContext& context) override;
    bool Equals(const Vesk::BaseEvent* other) const override;

    int32_t playerId = -1;
};

class AskForReplacementEvent : public BaseGameEvent {
public:
    AskForReplacementEvent() : BaseGameEvent(kEventTypeAskForReplacement) {}
    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kAskForReplacementEventTypeName; }
    int Serialize(Vesk::SerializationContext& context) override;
    bool Equals(const Vesk::BaseEvent* other) const override;

    int32_t firstValue = 0;
    int32_t secondValue = 0;
};

class EventFactory : public Vesk::BaseEventFactory {
public:
    // The engine's ids first, then the framework's.
    void RegisterCreators() override;
};

}  // namespace Duv
