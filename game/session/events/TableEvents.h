#pragma once
// Game events from outside the rules' actions: the edit commands of the
// table, the tutorial's commands and resignation; and four old classes that
// nothing makes or handles any more but that stored event lists still hold,
// so they are read and written exactly as stored.
#include "game/session/events/BaseGameEvent.h"

namespace Zov {

// Moves a card in a hand ('c' civil, 'm' military) or the card row.
class EventEditCard : public BaseGameEvent {
public:
    enum Place : int32_t { kHand = 0, kCardRow = 1 };

    EventEditCard() : BaseGameEvent(kEventEditCard) {}
    EventEditCard(int32_t position, int32_t place, int32_t targetPlayer, int32_t step, char kind);
    int Serialize(Vesk::SerializationContext& c) override
    {
        return SerializeWith(c, position, place, targetPlayer, step, kind);
    }

    int32_t position = 0;
    int32_t place = 0;
    int32_t targetPlayer = -1;
    int32_t step = 0;
    char kind = 0;
};

// Adds or removes one cube ('b' blue, 'y' yellow) on a card.
class EventEditCubes : public BaseGameEvent {
public:
    EventEditCubes() : BaseGameEvent(kEventEditCubes) {}
    EventEditCubes(const Vesk::String& cardId, int32_t targetPlayer, int32_t delta, char kind);
    int Serialize(Vesk::SerializationContext& c) override { return SerializeWith(c, cardId, targetPlayer, delta, kind); }

    Vesk::String cardId;
    int32_t targetPlayer = -1;
    int32_t delta = 0;
    char kind = 0;
};

// Changes one of a player's values (kind 'a', 'b', 'c', 's', 'w' or 'y').
class EventEditValues : public BaseGameEvent {
public:
    EventEditValues() : BaseGameEvent(kEventEditValues) {}
    EventEditValues(int32_t targetPlayer, int32_t amount, char kind);
    int Serialize(Vesk::SerializationContext& c) override { return SerializeWith(c, targetPlayer, amount, kind); }

    int32_t targetPlayer = -1;
    int32_t amount = 0;
    char kind = 0;
};

class EventTutorialCommand : public BaseGameEvent {
public:
    EventTutorialCommand() : BaseGameEvent(kEventTutorialCommand) {}
    EventTutorialCommand(const Vesk::Player* who, int32_t command);
    int Serialize(Vesk::SerializationContext& c) override { return SerializeWith(c, command); }

    int32_t command = 0;
};

class EventResign : public BaseGameEvent {
public:
    EventResign() : BaseGameEvent(kEventResign) {}
    explicit EventResign(const Vesk::Player* who);
};

// --- old classes: read and written, never made or acted on -------------------

class EventStealFoodAndResources : public BaseGameEvent {
public:
    EventStealFoodAndResources() : BaseGameEvent(kEventStealFoodAndResources) {}
    int Serialize(Vesk::SerializationContext& c) override { return SerializeWith(c, first, second, third); }

    int32_t first = -1;
    int32_t second = 0;
    int32_t third = 0;
};

// Stores the acting player twice in a row; both reads fill the same field.
class EventSetSacrificeUnitState : public BaseGameEvent {
public:
    EventSetSacrificeUnitState() : BaseGameEvent(kEventSetSacrificeUnitState) {}
    int Serialize(Vesk::SerializationContext& c) override
    {
        return SerializeWith(c, player, first, cardId, flag, second);
    }

    int32_t first = -1;
    Vesk::String cardId;
    bool flag = false;
    int32_t second = 0;
};

class EventAnex : public BaseGameEvent {
public:
    EventAnex() : BaseGameEvent(kEventAnex) {}
    int Serialize(Vesk::SerializationContext& c) override { return SerializeWith(c, first, cardId, second); }

    int32_t first = -1;
    Vesk::String cardId;
    int32_t second = 0;
};

// The card id comes before the three numbers.
class EventDestroyOpponentBuildings : public BaseGameEvent {
public:
    EventDestroyOpponentBuildings() : BaseGameEvent(kEventDestroyOpponentBuildings) {}
    int Serialize(Vesk::SerializationContext& c) override { return SerializeWith(c, cardId, first, second, third); }

    Vesk::String cardId;
    int32_t first = -1;
    int32_t second = -1;
    int32_t third = 0;
};

}  // namespace Zov
