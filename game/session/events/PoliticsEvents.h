#pragma once
// Game events of politics and the military hand: discards, events and
// territories played, aggressions, wars and their defence, pacts, answers to
// pending questions, colonisation bids and sacrifices, and the leaders'
// political actions. Each class lists its fields in serialised order.
#include "game/session/events/BaseGameEvent.h"

namespace Zov {

// Military cards discarded down to the hand limit; the caller fills the list.
class EventDiscardMilitaryCards : public BaseGameEvent {
public:
    EventDiscardMilitaryCards() : BaseGameEvent(kEventDiscardMilitaryCards) {}
    explicit EventDiscardMilitaryCards(const Vesk::Player* who);
    int Serialize(Vesk::SerializationContext& c) override { return SerializeWith(c, militaryPositions); }

    std::vector<int32_t> militaryPositions;
};

// An event or territory card played in politics.
class EventPlayEvent : public BaseGameEvent {
public:
    EventPlayEvent() : BaseGameEvent(kEventPlayEvent) {}
    EventPlayEvent(const Vesk::Player* who, const MilitaryCardDefinition* card, int32_t militaryPosition);
    int Serialize(Vesk::SerializationContext& c) override { return SerializeWith(c, cardId, militaryPosition); }

    Vesk::String cardId;
    int32_t militaryPosition = 0;
};

class EventPassPolitic : public BaseGameEvent {
public:
    EventPassPolitic() : BaseGameEvent(kEventPassPolitic) {}
    explicit EventPassPolitic(const Vesk::Player* who);
};

// The index of the chosen answer of the pending question.
class EventSendAnswer : public BaseGameEvent {
public:
    EventSendAnswer() : BaseGameEvent(kEventSendAnswer) {}
    EventSendAnswer(const Vesk::Player* who, int32_t answer);
    int Serialize(Vesk::SerializationContext& c) override { return SerializeWith(c, answer); }

    int32_t answer = 0;
};

// Units and bonus cards given up for a colony; made empty and filled by the
// sacrifice dialog, submitted for the dialog's player.
class EventSacrificeUnits : public BaseGameEvent {
public:
    EventSacrificeUnits() : BaseGameEvent(kEventSacrificeUnits) {}
    int Serialize(Vesk::SerializationContext& c) override { return SerializeWith(c, unitCardIds, militaryCardIds); }

    // One entry per unit sacrificed.
    std::vector<Vesk::String> unitCardIds;
    // The bonus cards played from the military hand.
    std::vector<Vesk::String> militaryCardIds;
};

class EventPlayAggressionOrWar : public BaseGameEvent {
public:
    EventPlayAggressionOrWar() : BaseGameEvent(kEventPlayAggressionOrWar) {}
    EventPlayAggressionOrWar(const Vesk::Player* who, const Vesk::Player* target, const MilitaryCardDefinition* card,
                             int32_t militaryPosition);
    int Serialize(Vesk::SerializationContext& c) override
    {
        return SerializeWith(c, cardId, militaryPosition, targetPlayer);
    }

    Vesk::String cardId;
    int32_t militaryPosition = 0;
    int32_t targetPlayer = -1;

protected:
    explicit EventPlayAggressionOrWar(int32_t type) : BaseGameEvent(type) {}
};

// An aggression whose attacker sacrifices a unit for strength.
class EventPlayAggressionWithSacrifice : public EventPlayAggressionOrWar {
public:
    EventPlayAggressionWithSacrifice() : EventPlayAggressionOrWar(kEventPlayAggressionWithSacrifice) {}
    EventPlayAggressionWithSacrifice(const Vesk::Player* who, const Vesk::Player* target,
                                     const MilitaryCardDefinition* card, int32_t militaryPosition,
                                     const CardDefinition* sacrificedUnit);
    int Serialize(Vesk::SerializationContext& c) override
    {
        return SerializeMore(c, EventPlayAggressionOrWar::Serialize(c), sacrificedUnitId);
    }

    Vesk::String sacrificedUnitId;

protected:
    Vesk::String* SecondCardField() override { return &sacrificedUnitId; }
};

// A pact offered or cancelled; the side flag says which of the two players
// takes the first side of an asymmetric pact (true: the offering player).
class PactEvent : public BaseGameEvent {
public:
    int Serialize(Vesk::SerializationContext& c) override
    {
        return SerializeWith(c, partnerPlayer, pactCardId, militaryPosition, sideFlag);
    }

    int32_t partnerPlayer = -1;
    Vesk::String pactCardId;
    int32_t militaryPosition = 0;
    bool sideFlag = false;

protected:
    explicit PactEvent(int32_t type) : BaseGameEvent(type) {}
    PactEvent(int32_t type, const Vesk::Player* who, const Vesk::Player* partner, const MilitaryCardDefinition* pact,
              int32_t militaryPosition, bool sideFlag);
};

class EventOfferPact : public PactEvent {
public:
    EventOfferPact() : PactEvent(kEventOfferPact) {}
    EventOfferPact(const Vesk::Player* who, const Vesk::Player* partner, const MilitaryCardDefinition* pact,
                   int32_t militaryPosition, bool sideFlag)
        : PactEvent(kEventOfferPact, who, partner, pact, militaryPosition, sideFlag)
    {
    }
};

class EventCancelPact : public PactEvent {
public:
    EventCancelPact() : PactEvent(kEventCancelPact) {}
    EventCancelPact(const Vesk::Player* who, const Vesk::Player* partner, const MilitaryCardDefinition* pact,
                    int32_t militaryPosition, bool sideFlag)
        : PactEvent(kEventCancelPact, who, partner, pact, militaryPosition, sideFlag)
    {
    }
};

class EventRespondPact : public BaseGameEvent {
public:
    EventRespondPact() : BaseGameEvent(kEventRespondPact) {}
    EventRespondPact(const Vesk::Player* who, bool accept);
    int Serialize(Vesk::SerializationContext& c) override { return SerializeWith(c, accept); }

    bool accept = false;
};

// A bid in the colonisation auction, or a pass. The bidder is kept in its own
// field; the acting player stays -1.
class EventColonisationBid : public BaseGameEvent {
public:
    EventColonisationBid() : BaseGameEvent(kEventColonisationBid) {}
    EventColonisationBid(const Vesk::Player* bidder, int32_t amount);
    // A pass.
    explicit EventColonisationBid(const Vesk::Player* bidder);
    int Serialize(Vesk::SerializationContext& c) override { return SerializeWith(c, bidder, bid, pass); }

    // The session's player with the bidder's id, or null.
    Vesk::RefPtr<Player> GetBidder() const;

    int32_t bidder = -1;
    int32_t bid = 0;
    bool pass = false;
};

// The defence against an aggression: the defence cards played, or a
// concession with an empty list. The caller fills the list.
class EventAggresionDefense : public BaseGameEvent {
public:
    EventAggresionDefense() : BaseGameEvent(kEventAggresionDefense) {}
    EventAggresionDefense(const Vesk::Player* who, bool defend);
    int Serialize(Vesk::SerializationContext& c) override { return SerializeWith(c, militaryPositions, defend); }

    std::vector<int32_t> militaryPositions;
    bool defend = false;

protected:
    explicit EventAggresionDefense(int32_t type) : BaseGameEvent(type) {}
};

// A defence in which the defender sacrifices a unit for strength.
class EventAggresionDefenseWithSacrifice : public EventAggresionDefense {
public:
    EventAggresionDefenseWithSacrifice() : EventAggresionDefense(kEventAggresionDefenseWithSacrifice) {}
    EventAggresionDefenseWithSacrifice(const Vesk::Player* who, bool defend, const CardDefinition* sacrificedUnit);
    int Serialize(Vesk::SerializationContext& c) override
    {
        return SerializeMore(c, EventAggresionDefense::Serialize(c), sacrificedUnitId);
    }

    Vesk::String sacrificedUnitId;
};

// Which special technologies are taken, by kind 0 to 3.
class EventStealBlueTechs : public BaseGameEvent {
public:
    static constexpr int kKinds = 4;

    EventStealBlueTechs() : BaseGameEvent(kEventStealBlueTechs) {}
    explicit EventStealBlueTechs(const Vesk::Player* who);
    int Serialize(Vesk::SerializationContext& c) override
    {
        return SerializeWith(c, takeKind[0], takeKind[1], takeKind[2], takeKind[3]);
    }

    bool takeKind[kKinds] = {false, false, false, false};
};

// A territory colonised with the leader ZORVENIK_PELDRAMO's ability.
class EventColonizeWithPeldramo : public BaseGameEvent {
public:
    EventColonizeWithPeldramo() : BaseGameEvent(kEventColonizeWithPeldramo) {}
    EventColonizeWithPeldramo(const Vesk::Player* who, const MilitaryCardDefinition* territory,
                              int32_t militaryPosition);
    int Serialize(Vesk::SerializationContext& c) override { return SerializeWith(c, cardId, militaryPosition); }

    Vesk::String cardId;
    int32_t militaryPosition = 0;
};

// The leader VORDANIK_THE_GREAT's action.
class EventConquerWithVordanik : public BaseGameEvent {
public:
    EventConquerWithVordanik() : BaseGameEvent(kEventConquerWithVordanik) {}
    explicit EventConquerWithVordanik(const Vesk::Player* who);
};

class EventSacrificeUnitInWar : public BaseGameEvent {
public:
    EventSacrificeUnitInWar() : BaseGameEvent(kEventSacrificeUnitInWar) {}
    EventSacrificeUnitInWar(const Vesk::Player* who, const CardDefinition* unit);
    int Serialize(Vesk::SerializationContext& c) override { return SerializeWith(c, unitCardId); }

    Vesk::String unitCardId;
};

// The end of the turn with the leader TOVARIK's bonus chosen.
class EventEndTurnWithTovarik : public BaseGameEvent {
public:
    EventEndTurnWithTovarik() : BaseGameEvent(kEventEndTurnWithTovarik) {}
    EventEndTurnWithTovarik(const Vesk::Player* who, int32_t option);
    int Serialize(Vesk::SerializationContext& c) override { return SerializeWith(c, option); }

    int32_t option = 0;
};

// The leader MIRVAYNE's action.
class EventMirvaynesExpansion : public BaseGameEvent {
public:
    EventMirvaynesExpansion() : BaseGameEvent(kEventMirvaynesExpansion) {}
    explicit EventMirvaynesExpansion(const Vesk::Player* who);
};

// The leader PRADOLET's action.
class EventPradoletOlympic : public BaseGameEvent {
public:
    EventPradoletOlympic() : BaseGameEvent(kEventPradoletOlympic) {}
    explicit EventPradoletOlympic(const Vesk::Player* who);
};

}  // namespace Zov
