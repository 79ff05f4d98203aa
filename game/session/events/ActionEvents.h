/*
 * Carries a player's choice to the session, the saved game and the server as ids, positions and
 * flags, with no rules of its own. The classes leave Apply to BaseGameEvent, which drops a
 * returning copy or delivers the event to the session's current state. A constructor fixes the
 * type id; Serialize then stores the header, the acting player and any fields of the class.
 * Closely related actions share a base class and one layout, and differ by type id.
 * SetUseTradeRoutes and SetSecondCard work through a BaseGameEvent pointer, so a caller need not
 * know the class.
 */
#pragma once
// Game events of a player's own actions on his turn: taking cards,
// developing, building, upgrading, playing leaders, action cards and
// tactics, the leaders' and wonders' special actions, and undo, redo and the
// end of the turn. Each class lists its fields in serialised order; its
// Serialize is that order and must never change.
#include "game/session/events/BaseGameEvent.h"

namespace Zov {

// Has no fields, so the inherited Serialize stores just the header and the acting player. The type
// id alone tells this record from an EventRedo.
class EventUndo : public BaseGameEvent {
public:
    // The constructor without arguments gives an empty event for Serialize to fill. The type id
    // must be set already, because reading compares it with the id in the stored header.
    EventUndo() : BaseGameEvent(kEventUndo) {}
    explicit EventUndo(const Vesk::Player* who);
};

class EventRedo : public BaseGameEvent {
public:
    EventRedo() : BaseGameEvent(kEventRedo) {}
    explicit EventRedo(const Vesk::Player* who);
};

// Same record shape as EventUndo. It gets no special treatment in Apply: while the session holds
// back local events, its arrival drops the oldest of them and delivers nothing.
class EventEndTurn : public BaseGameEvent {
public:
    EventEndTurn() : BaseGameEvent(kEventEndTurn) {}
    explicit EventEndTurn(const Vesk::Player* who);
};

// A card taken from the card row; two classes, told apart by the cost.
class TakeCardEvent : public BaseGameEvent {
public:
    // Shared by the derived classes, so a change here alters the stored form of each of them. The
    // type check in BaseGameEvent::Serialize runs before cardId is touched.
    int Serialize(Vesk::SerializationContext& c) override { return SerializeWith(c, cardId, rowPosition); }

    Vesk::String cardId;
    // Read back as stored, with no range check, so it needs checking against the row before it
    // serves as an index.
    int32_t rowPosition = 0;

protected:
    // Protected, because this class has no type id of its own: a derived class must supply one, or
    // the record could not be matched to a class on reading.
    explicit TakeCardEvent(int32_t type) : BaseGameEvent(type) {}
    TakeCardEvent(int32_t type, const Vesk::Player* who, const CardDefinition* card, int32_t rowPosition);
};

class EventTakeCard : public TakeCardEvent {
public:
    EventTakeCard() : TakeCardEvent(kEventTakeCard) {}
    // Adds nothing to the base but the type id. EventPretolinTake takes the same arguments and
    // differs only in that id.
    EventTakeCard(const Vesk::Player* who, const CardDefinition* card, int32_t rowPosition)
        : TakeCardEvent(kEventTakeCard, who, card, rowPosition)
    {
    }
};

// A technology developed (by revolution or in peace), with the action card
// played with it; three classes, told apart by how the cost is reckoned.
class DevelopmentEvent : public BaseGameEvent {
public:
    // SerializeWith goes through the fields from left to right and skips the rest after an error.
    // If actionCardId fails on a freshly made event, cardId is already filled while
    // actionCardPosition is still 0 and revolution still false, so an event whose Serialize
    // answers non-zero is only partly read.
    int Serialize(Vesk::SerializationContext& c) override
    {
        return SerializeWith(c, cardId, actionCardId, actionCardPosition, revolution);
    }

    Vesk::String cardId;
    // Kept as an identifier, since a definition pointer would mean nothing in a saved game or on
    // another machine. GetSecondCard turns it back into a definition when asked.
    Vesk::String actionCardId;
    int32_t actionCardPosition = 0;
    bool revolution = false;

protected:
    explicit DevelopmentEvent(int32_t type) : BaseGameEvent(type) {}
    DevelopmentEvent(int32_t type, const Vesk::Player* who, const CardDefinition* card,
                     const CardDefinition* actionCard, int32_t actionCardPosition, bool revolution);
    // SetSecondCard and GetSecondCard reach the action card through this. The override works from
    // this class's constructor onwards; during BaseGameEvent's constructor the base version still
    // answers null.
    Vesk::String* SecondCardField() override { return &actionCardId; }
};

class EventPlayTechnology : public DevelopmentEvent {
public:
    // Shares its fields with the Woltrim and Pretolin variants, so the id passed here is the only
    // thing in a record that says which way of reckoning the cost applies.
    EventPlayTechnology() : DevelopmentEvent(kEventPlayTechnology) {}
    EventPlayTechnology(const Vesk::Player* who, const CardDefinition* card, const CardDefinition* actionCard,
                        int32_t actionCardPosition, bool revolution)
        : DevelopmentEvent(kEventPlayTechnology, who, card, actionCard, actionCardPosition, revolution)
    {
    }
};

// Developed with the leader PENDRIK_WOLTRIM's ability.
class EventPlayTechnologyWoltrim : public DevelopmentEvent {
public:
    EventPlayTechnologyWoltrim() : DevelopmentEvent(kEventPlayTechnologyWoltrim) {}
    EventPlayTechnologyWoltrim(const Vesk::Player* who, const CardDefinition* card,
                               const CardDefinition* actionCard, int32_t actionCardPosition, bool revolution)
        : DevelopmentEvent(kEventPlayTechnologyWoltrim, who, card, actionCard, actionCardPosition, revolution)
    {
    }
};

// Developed with the leader PRETOLIN's discount.
class EventDevelopPretolin : public DevelopmentEvent {
public:
    // Not to be confused with EventPretolinDevelop, which has another type id and stores the
    // technology's id alone.
    EventDevelopPretolin() : DevelopmentEvent(kEventDevelopPretolin) {}
    EventDevelopPretolin(const Vesk::Player* who, const CardDefinition* card, const CardDefinition* actionCard,
                         int32_t actionCardPosition, bool revolution)
        : DevelopmentEvent(kEventDevelopPretolin, who, card, actionCard, actionCardPosition, revolution)
    {
    }
};

// A leader put into play; the target is the card named for its entry option.
class EventPlayLeader : public BaseGameEvent {
public:
    EventPlayLeader() : BaseGameEvent(kEventPlayLeader) {}
    EventPlayLeader(const Vesk::Player* who, const CardDefinition* leader, const CardDefinition* target,
                    bool useOption);
    // The option flag is stored as well as the target, so a record can name a target with the flag
    // false. Neither is derived from the other on reading.
    int Serialize(Vesk::SerializationContext& c) override { return SerializeWith(c, cardId, targetCardId, useOption); }

    Vesk::String cardId;
    Vesk::String targetCardId;
    bool useOption = false;

protected:
    // Makes the target the second card. A null from GetSecondCard can mean no target, an unknown
    // id or no loaded card database; code that must tell these apart looks at targetCardId itself.
    Vesk::String* SecondCardField() override { return &targetCardId; }
};

class EventPlayActionCard : public BaseGameEvent {
public:
    EventPlayActionCard() : BaseGameEvent(kEventPlayActionCard) {}
    EventPlayActionCard(const Vesk::Player* who, const CardDefinition* card, int32_t handPosition, int32_t value);
    // The position is stored beside the id. Both are read as they stand, and nothing here checks
    // that the card at handPosition is the one cardId names.
    int Serialize(Vesk::SerializationContext& c) override { return SerializeWith(c, cardId, handPosition, value); }

    Vesk::String cardId;
    int32_t handPosition = 0;
    // The variant chosen in the action menu.
    int32_t value = 0;
};

// Names no wonder: the record holds how many stages to build and how they are helped along, so the
// wonder has to be found from the acting player's state.
class EventBuildWonder : public BaseGameEvent {
public:
    EventBuildWonder() : BaseGameEvent(kEventBuildWonder) {}
    EventBuildWonder(const Vesk::Player* who, int32_t stages, const CardDefinition* actionCard,
                     int32_t actionCardPosition, bool useTradeRoutes);
    int Serialize(Vesk::SerializationContext& c) override
    {
        return SerializeWith(c, stages, actionCardId, actionCardPosition, useTradeRoutes);
    }
    // Overrides the base's empty version, so code holding only a BaseGameEvent pointer can set the
    // flag after the event is made. It must do so before the event is written, or the record keeps
    // the old value.
    void SetUseTradeRoutes(bool flag) override { useTradeRoutes = flag; }
    bool GetUseTradeRoutes() const override { return useTradeRoutes; }

    int32_t stages = 0;
    // Not offered through SecondCardField, so GetSecondCard answers null for this class. The
    // definition is found by passing this id to FindCivilCardById.
    Vesk::String actionCardId;
    int32_t actionCardPosition = 0;
    bool useTradeRoutes = false;
};

// A building or unit built; two classes, told apart by the cost.
class BuildEvent : public BaseGameEvent {
public:
    // One layout for the normal and the discounted build. A field added for one of them would
    // shift the fields of the other's records too.
    int Serialize(Vesk::SerializationContext& c) override
    {
        return SerializeWith(c, cardId, actionCardId, actionCardPosition, useTradeRoutes);
    }
    void SetUseTradeRoutes(bool flag) override { useTradeRoutes = flag; }
    // The base answers false, so a false seen through a BaseGameEvent pointer means either that
    // the flag is off or that the class has none.
    bool GetUseTradeRoutes() const override { return useTradeRoutes; }

    Vesk::String cardId;
    Vesk::String actionCardId;
    int32_t actionCardPosition = 0;
    bool useTradeRoutes = false;

protected:
    explicit BuildEvent(int32_t type) : BaseGameEvent(type) {}
    BuildEvent(int32_t type, const Vesk::Player* who, const CardDefinition* card, const CardDefinition* actionCard,
               int32_t actionCardPosition, bool useTradeRoutes);
    // The second card is the action card played with the build; the building or unit itself is in
    // cardId and is not reached by GetSecondCard.
    Vesk::String* SecondCardField() override { return &actionCardId; }
};

class EventBuildStuff : public BuildEvent {
public:
    EventBuildStuff() : BuildEvent(kEventBuildStuff) {}
    EventBuildStuff(const Vesk::Player* who, const CardDefinition* card, const CardDefinition* actionCard,
                    int32_t actionCardPosition, bool useTradeRoutes)
        : BuildEvent(kEventBuildStuff, who, card, actionCard, actionCardPosition, useTradeRoutes)
    {
    }
};

// Built with the leader PRETOLIN's discount.
class EventBuildPretolin : public BuildEvent {
public:
    // Differs from EventPretolinBuild in more than the id: this one also stores an action card and
    // its position, so the two records cannot be read as each other.
    EventBuildPretolin() : BuildEvent(kEventBuildPretolin) {}
    EventBuildPretolin(const Vesk::Player* who, const CardDefinition* card, const CardDefinition* actionCard,
                       int32_t actionCardPosition, bool useTradeRoutes)
        : BuildEvent(kEventBuildPretolin, who, card, actionCard, actionCardPosition, useTradeRoutes)
    {
    }
};

// Needs no card of its own, so the first field after the acting player is the action card's id.
class EventIncreasePopulation : public BaseGameEvent {
public:
    EventIncreasePopulation() : BaseGameEvent(kEventIncreasePopulation) {}
    EventIncreasePopulation(const Vesk::Player* who, const CardDefinition* actionCard, int32_t actionCardPosition,
                            bool useTradeRoutes);
    int Serialize(Vesk::SerializationContext& c) override
    {
        return SerializeWith(c, actionCardId, actionCardPosition, useTradeRoutes);
    }
    void SetUseTradeRoutes(bool flag) override { useTradeRoutes = flag; }
    bool GetUseTradeRoutes() const override { return useTradeRoutes; }

    Vesk::String actionCardId;
    int32_t actionCardPosition = 0;
    bool useTradeRoutes = false;
};

// A building or unit destroyed or disbanded.
class EventDestroyStuff : public BaseGameEvent {
public:
    EventDestroyStuff() : BaseGameEvent(kEventDestroyStuff) {}
    EventDestroyStuff(const Vesk::Player* who, const CardDefinition* card);
    // A single id and no count, so one event stands for one card named. It does not tell which of
    // several equal pieces is meant.
    int Serialize(Vesk::SerializationContext& c) override { return SerializeWith(c, cardId); }

    Vesk::String cardId;
};

// A building or unit upgraded; two classes, told apart by the cost.
class UpgradeEvent : public BaseGameEvent {
public:
    int Serialize(Vesk::SerializationContext& c) override
    {
        // The order matters doubly here: fromCardId and toCardId have the same type, so swapping
        // them would still read without an error but turn each upgrade round.
        return SerializeWith(c, fromCardId, toCardId, actionCardId, actionCardPosition, useTradeRoutes);
    }
    void SetUseTradeRoutes(bool flag) override { useTradeRoutes = flag; }
    bool GetUseTradeRoutes() const override { return useTradeRoutes; }

    Vesk::String fromCardId;
    // The second card of this class. With "from" A, "to" B and action card C, GetSecondCard gives
    // B; C is reached only by looking up actionCardId.
    Vesk::String toCardId;
    Vesk::String actionCardId;
    int32_t actionCardPosition = 0;
    bool useTradeRoutes = false;

protected:
    // Leaves the ids empty, the position 0 and the flag false by the field initialisers; reading
    // then overwrites them in order.
    explicit UpgradeEvent(int32_t type) : BaseGameEvent(type) {}
    UpgradeEvent(int32_t type, const Vesk::Player* who, const CardDefinition* from, const CardDefinition* to,
                 const CardDefinition* actionCard, int32_t actionCardPosition, bool useTradeRoutes);
    Vesk::String* SecondCardField() override { return &toCardId; }
};

class EventUpgradeStuff : public UpgradeEvent {
public:
    EventUpgradeStuff() : UpgradeEvent(kEventUpgradeStuff) {}
    EventUpgradeStuff(const Vesk::Player* who, const CardDefinition* from, const CardDefinition* to,
                      const CardDefinition* actionCard, int32_t actionCardPosition, bool useTradeRoutes)
        : UpgradeEvent(kEventUpgradeStuff, who, from, to, actionCard, actionCardPosition, useTradeRoutes)
    {
    }
};

// Upgraded with the leader PRETOLIN's discount.
class EventUpgradePretolin : public UpgradeEvent {
public:
    // Stores five fields as EventUpgradeStuff does, whereas EventPretolinUpgrade leaves out the
    // action card and its position.
    EventUpgradePretolin() : UpgradeEvent(kEventUpgradePretolin) {}
    EventUpgradePretolin(const Vesk::Player* who, const CardDefinition* from, const CardDefinition* to,
                         const CardDefinition* actionCard, int32_t actionCardPosition, bool useTradeRoutes)
        : UpgradeEvent(kEventUpgradePretolin, who, from, to, actionCard, actionCardPosition, useTradeRoutes)
    {
    }
};

// A unit built with the leader YOSTRAM_VELMORA's ability.
class EventVelmora : public BaseGameEvent {
public:
    EventVelmora() : BaseGameEvent(kEventVelmora) {}
    EventVelmora(const Vesk::Player* who, const CardDefinition* card, bool useTradeRoutes);
    // The flag follows the card id directly, with no action card between them as in BuildEvent, so
    // the two layouts are not interchangeable.
    int Serialize(Vesk::SerializationContext& c) override { return SerializeWith(c, cardId, useTradeRoutes); }
    void SetUseTradeRoutes(bool flag) override { useTradeRoutes = flag; }
    bool GetUseTradeRoutes() const override { return useTradeRoutes; }

    Vesk::String cardId;
    bool useTradeRoutes = false;
};

// The ocean liner wonder's action.
class EventLiner : public BaseGameEvent {
public:
    EventLiner() : BaseGameEvent(kEventLiner) {}
    explicit EventLiner(const Vesk::Player* who);
};

// The option chosen for the leader DERVANT_HALSTREN's ability.
class EventHalstren : public BaseGameEvent {
public:
    EventHalstren() : BaseGameEvent(kEventHalstren) {}
    EventHalstren(const Vesk::Player* who, int32_t option);
    // Any int32 is accepted on reading; the meaning and the valid range of the option are left to
    // the code that applies it.
    int Serialize(Vesk::SerializationContext& c) override { return SerializeWith(c, option); }

    int32_t option = 0;
};

class EventPlayTactic : public BaseGameEvent {
public:
    EventPlayTactic() : BaseGameEvent(kEventPlayTactic) {}
    EventPlayTactic(const Vesk::Player* who, const MilitaryCardDefinition* tactic, int32_t militaryPosition);
    // cardId names a military card, so it must be resolved with FindMilitaryCardById.
    // GetSecondCard searches the civil cards and is not overridden here.
    int Serialize(Vesk::SerializationContext& c) override { return SerializeWith(c, cardId, militaryPosition); }

    Vesk::String cardId;
    int32_t militaryPosition = 0;
};

// The older form of adopting a common tactic: it carries no side flag, so
// the handler looks it up among the common tactics.
class EventChangeTactic : public BaseGameEvent {
public:
    EventChangeTactic() : BaseGameEvent(kEventChangeTactic) {}
    EventChangeTactic(const Vesk::Player* who, const MilitaryCardDefinition* tactic);
    // The unused field must stay in the list: existing records hold an int32 there, and skipping
    // it would leave those bytes to be taken for whatever is read next.
    int Serialize(Vesk::SerializationContext& c) override { return SerializeWith(c, cardId, unused); }

    Vesk::String cardId;
    // Stored, never read when applied.
    int32_t unused = 0;
};

// Adopting a common tactic, with the entry's side flag.
class EventChangeTacticNew : public BaseGameEvent {
public:
    EventChangeTacticNew() : BaseGameEvent(kEventChangeTacticNew) {}
    EventChangeTacticNew(const Vesk::Player* who, const MilitaryCardDefinition* tactic, bool sideFlag);
    // One field longer than EventChangeTactic's record. The flag could not be added to that class,
    // since its existing records would end before it, so the two forms keep separate ids.
    int Serialize(Vesk::SerializationContext& c) override { return SerializeWith(c, cardId, handPosition, sideFlag); }

    Vesk::String cardId;
    // Always -1 when made here.
    int32_t handPosition = 0;
    // Starts false and is overwritten on reading. It sits last in the record, so an error in
    // either earlier field leaves it unread.
    bool sideFlag = false;
};

// A card taken with the leader PRETOLIN's ability.
class EventPretolinTake : public TakeCardEvent {
public:
    // Reuses TakeCardEvent's fields and Serialize, unlike the other classes for this ability,
    // which declare their own shorter layouts.
    EventPretolinTake() : TakeCardEvent(kEventPretolinTake) {}
    EventPretolinTake(const Vesk::Player* who, const CardDefinition* card, int32_t rowPosition)
        : TakeCardEvent(kEventPretolinTake, who, card, rowPosition)
    {
    }
};

// A technology developed with the leader PRETOLIN's ability.
class EventPretolinDevelop : public BaseGameEvent {
public:
    EventPretolinDevelop() : BaseGameEvent(kEventPretolinDevelop) {}
    EventPretolinDevelop(const Vesk::Player* who, const CardDefinition* card);
    int Serialize(Vesk::SerializationContext& c) override { return SerializeWith(c, cardId); }

    Vesk::String cardId;
};

// A building or unit built with the leader PRETOLIN's ability.
class EventPretolinBuild : public BaseGameEvent {
public:
    EventPretolinBuild() : BaseGameEvent(kEventPretolinBuild) {}
    EventPretolinBuild(const Vesk::Player* who, const CardDefinition* card, bool useTradeRoutes);
    // Holds no action card. Through a BaseGameEvent pointer the trade-routes flag still works as
    // for EventBuildPretolin, while SetSecondCard does nothing.
    int Serialize(Vesk::SerializationContext& c) override { return SerializeWith(c, cardId, useTradeRoutes); }
    void SetUseTradeRoutes(bool flag) override { useTradeRoutes = flag; }
    bool GetUseTradeRoutes() const override { return useTradeRoutes; }

    Vesk::String cardId;
    bool useTradeRoutes = false;
};

// An upgrade with the leader PRETOLIN's ability.
class EventPretolinUpgrade : public BaseGameEvent {
public:
    EventPretolinUpgrade() : BaseGameEvent(kEventPretolinUpgrade) {}
    EventPretolinUpgrade(const Vesk::Player* who, const CardDefinition* from, const CardDefinition* to,
                         bool useTradeRoutes);
    int Serialize(Vesk::SerializationContext& c) override { return SerializeWith(c, fromCardId, toCardId, useTradeRoutes); }
    void SetUseTradeRoutes(bool flag) override { useTradeRoutes = flag; }
    bool GetUseTradeRoutes() const override { return useTradeRoutes; }

    Vesk::String fromCardId;
    Vesk::String toCardId;
    bool useTradeRoutes = false;

protected:
    // Names the "to" card, as UpgradeEvent does, so code asking for the second card gets the
    // result of the upgrade from either class.
    Vesk::String* SecondCardField() override { return &toCardId; }
};

// The Louvre's ability (older form, without an option).
class EventUseLouvre : public BaseGameEvent {
public:
    EventUseLouvre() : BaseGameEvent(kEventUseLouvre) {}
    explicit EventUseLouvre(const Vesk::Player* who);
};

// Carries the option that EventUseLouvre lacks. A separate type id lets both record forms be read
// side by side.
class EventUseLouvreN : public BaseGameEvent {
public:
    EventUseLouvreN() : BaseGameEvent(kEventUseLouvreN) {}
    EventUseLouvreN(const Vesk::Player* who, int32_t option);
    int Serialize(Vesk::SerializationContext& c) override { return SerializeWith(c, option); }

    int32_t option = 0;
};

// A wonder stage built for another player.
class EventBuildWonderOtherPl : public BaseGameEvent {
public:
    EventBuildWonderOtherPl() : BaseGameEvent(kEventBuildWonderOtherPl) {}
    EventBuildWonderOtherPl(const Vesk::Player* who, const Vesk::Player* other);
    // Writes two player ids in a row: with player 0 acting for player 2, the header is followed by
    // 0 and then 2. GetPlayer resolves the first; the second needs FindSessionPlayer(otherPlayer).
    int Serialize(Vesk::SerializationContext& c) override { return SerializeWith(c, otherPlayer); }

    // Starts at -1, the value GetPlayerId gives for no player. A 0 would be wrong as a default,
    // because it could pass for a real player's id.
    int32_t otherPlayer = -1;
};

}  // namespace Zov
