/*
 * Gives each framework event its type check, its effect on a session, its stream layout and its
 * comparison, and registers the classes by type id. Applying an event looks for the
 * GameEventTarget side of the session and hands the event over there. Serialize and Equals build
 * on the base level and then add the class's own fields, so a derived event's data follows its
 * base's in the stream.
 */
#include "framework/session/EventFactory.h"

#include "engine/session/GameSession.h"
#include "engine/core/Serialization.h"

namespace Duv {

// IsKindOf compares these names by address, so each needs its single definition here.
const char kBaseGameEventTypeName[] = "BaseGameEvent";
const char kAchievementEventTypeName[] = "AchievementEvent";
const char kAskForReplacementEventTypeName[] = "AskForReplacementEvent";

// --- BaseGameEvent -----------------------------------------------------------

bool BaseGameEvent::IsKindOf(const char* typeName) const
{
    return typeName == kBaseGameEventTypeName || Vesk::BaseEvent::IsKindOf(typeName);
}

void BaseGameEvent::Apply(Vesk::GameSession* session)
{
    // A null session also fails the cast, so the event is dropped. AskForReplacementEvent inherits
    // this path.
    if (auto* target = dynamic_cast<GameEventTarget*>(session)) target->HandToCurrentState(this);
}

int BaseGameEvent::Serialize(Vesk::SerializationContext& context)
{
    int error = Vesk::BaseEvent::Serialize(context);
    // For older stream versions the flag is skipped and keeps its value, false in a new event.
    if (error == 0 && context.streamVersion >= Vesk::kEventVersionGameEventFlag)
        error = Vesk::Serialize(context, gameEventFlag);
    return error;
}

bool BaseGameEvent::Equals(const Vesk::BaseEvent* other) const
{
    return dynamic_cast<const BaseGameEvent*>(other) && BaseEquals(other);
}

// --- AchievementEvent --------------------------------------------------------

bool AchievementEvent::IsKindOf(const char* typeName) const
{
    // Goes straight to the engine's base: an achievement is not a kind of BaseGameEvent.
    return typeName == kAchievementEventTypeName || Vesk::BaseEvent::IsKindOf(typeName);
}

void AchievementEvent::Apply(Vesk::GameSession* session)
{
    if (auto* target = dynamic_cast<GameEventTarget*>(session)) target->OnAchievementApplied(this);
}

int AchievementEvent::Serialize(Vesk::SerializationContext& context)
{
    int error = Vesk::BaseEvent::Serialize(context);
    if (error == 0) error = Vesk::Serialize(context, playerId);
    return error;
}

bool AchievementEvent::Equals(const Vesk::BaseEvent* other) const
{
    auto* o = dynamic_cast<const AchievementEvent*>(other);
    // A null or different kind of event makes the cast null, which ends the test before any field
    // is read.
    return o && BaseEquals(o) && playerId == o->playerId;
}

// --- AskForReplacementEvent --------------------------------------------------

bool AskForReplacementEvent::IsKindOf(const char* typeName) const
{
    return typeName == kAskForReplacementEventTypeName || BaseGameEvent::IsKindOf(typeName);
}

int AskForReplacementEvent::Serialize(Vesk::SerializationContext& context)
{
    int error = BaseGameEvent::Serialize(context);
    // The order of fields is the stream format, and the first error stops the rest.
    if (error == 0) error = Vesk::Serialize(context, firstValue);
    if (error == 0) error = Vesk::Serialize(context, secondValue);
    return error;
}

bool AskForReplacementEvent::Equals(const Vesk::BaseEvent* other) const
{
    auto* o = dynamic_cast<const AskForReplacementEvent*>(other);
    return o && BaseEquals(o) && firstValue == o->firstValue && secondValue == o->secondValue;
}

// --- factory -----------------------------------------------------------------

void EventFactory::RegisterCreators()
{
    Vesk::BaseEventFactory::RegisterCreators();
    // The old base id reads into the same class.
    RegisterCreator(kEventTypeBaseGameEventOld, &Create<BaseGameEvent>);
    RegisterCreator(kEventTypeAchievement, &Create<AchievementEvent>);
    // The default constructor sets this id, 200003, also for an event created under the old id
    // 200001.
    RegisterCreator(kEventTypeBaseGameEvent, &Create<BaseGameEvent>);
    RegisterCreator(kEventTypeAskForReplacement, &Create<AskForReplacementEvent>);
}

}  // namespace Duv
