#pragma once
// The base of every game event: a decision of one player (the acting player's
// seat number and the choice, never its outcome). Events are applied to the
// running session, written to the saved game and sent to the game server, so
// their serialised form is a file and wire format that never changes.
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "engine/core/Serialization.h"
#include "framework/session/EventFactory.h"
#include "game/session/events/GameEventIds.h"

namespace Vesk {
class GameSession;
class Player;
}  // namespace Vesk

namespace Zov {

class CardDefinition;
class MilitaryCardDefinition;
class Player;

// What applying a game event needs of the game session, beyond the
// framework's delivery to the current state (Duv::GameEventTarget, which
// every event session implements). The game session implements it; a
// session without it simply gets every event delivered.
class GameEventReceiver {
public:
    virtual ~GameEventReceiver() = default;
    // The session's list of local events applied ahead and held back until
    // they come back through the event manager.
    virtual bool HasPendingEvents() const = 0;
    // Drops the oldest held-back event: the arriving event is its copy
    // coming back, which was applied when it was made.
    virtual void DropOldestPendingEvent() = 0;
    // Called before an event is delivered while nothing is held back.
    virtual void ClearResending() = 0;
};

class BaseGameEvent : public Duv::BaseGameEvent {
public:
    // Serialize's answer for a record that read but cannot be this event.
    static constexpr int kDamagedRecord = 3;

    // The bare event (type 400001): readable, ignored by every state.
    BaseGameEvent();

    // No session: nothing. A returning held-back copy is dropped; any other
    // event goes to the session's current state when it accepts events.
    void Apply(Vesk::GameSession* session) override;
    // Header, then the acting player, then the class's fields. Reading
    // refuses a header whose type id is not the event's own.
    int Serialize(Vesk::SerializationContext& context) override;

    // Classes paid for with the trade-routes agreement keep the flag; the
    // others ignore it.
    virtual void SetUseTradeRoutes(bool flag) {}
    virtual bool GetUseTradeRoutes() const { return false; }

    void SetPlayer(const Vesk::Player* player);
    // The running session's player with the acting player's id, or null.
    Vesk::RefPtr<Player> GetPlayer() const;

    // The civil card named by the second card-id field (the target, action,
    // sacrificed or "to" card) of the classes that have one; null when the
    // field is empty, names no card or the class has no such field.
    CardDefinition* GetSecondCard() const;
    // Stores the card's identifier there (the empty text for none).
    void SetSecondCard(const CardDefinition* card);

    int32_t player = -1;

protected:
    explicit BaseGameEvent(int32_t type) : Duv::BaseGameEvent(type) {}
    // The second card-id field, or null for classes without one.
    virtual Vesk::String* SecondCardField() { return nullptr; }
    const Vesk::String* SecondCardField() const { return const_cast<BaseGameEvent*>(this)->SecondCardField(); }

    // The header and the acting player, then each field in order; stops at
    // the first error and answers it.
    template <class... Fields>
    int SerializeWith(Vesk::SerializationContext& context, Fields&... fields)
    {
        int error = BaseGameEvent::Serialize(context);
        ((error = error == 0 ? SerializeField(context, fields) : error), ...);
        return error;
    }
    // The fields alone, for a class that adds fields to its base's.
    template <class... Fields>
    static int SerializeMore(Vesk::SerializationContext& context, int error, Fields&... fields)
    {
        ((error = error == 0 ? SerializeField(context, fields) : error), ...);
        return error;
    }

private:
    template <class T>
    static int SerializeField(Vesk::SerializationContext& context, T& field);
};

// Count (int32), then each element. A count below 1 reads as an empty list;
// a count larger than the bytes left could hold is refused (error 1, the
// list emptied) before anything is allocated.
int SerializeIntList(Vesk::SerializationContext& context, std::vector<int32_t>& list);
int SerializeStringList(Vesk::SerializationContext& context, std::vector<Vesk::String>& list);

template <class T>
int BaseGameEvent::SerializeField(Vesk::SerializationContext& context, T& field)
{
    if constexpr (std::is_same_v<T, std::vector<int32_t>>)
        return SerializeIntList(context, field);
    else if constexpr (std::is_same_v<T, std::vector<Vesk::String>>)
        return SerializeStringList(context, field);
    else
        return Vesk::Serialize(context, field);
}

// The id of a player, -1 for none.
int32_t GetPlayerId(const Vesk::Player* player);
// The running session's player with that id, or null.
Vesk::RefPtr<Player> FindSessionPlayer(int32_t id);
// The card database's definitions by identifier; null when absent or when
// no database is loaded.
CardDefinition* FindCivilCardById(const Vesk::String& id);
MilitaryCardDefinition* FindMilitaryCardById(const Vesk::String& id);
// A definition's identifier, the empty text for none.
Vesk::String CardIdOf(const CardDefinition* card);
Vesk::String CardIdOf(const MilitaryCardDefinition* card);

}  // namespace Zov
