/*
 * Builds political events from live players and cards, reducing them to ids and plain values that
 * Serialize can write. Most constructors first delegate to their class's default constructor,
 * which sets the type id and the field defaults, then overwrite what the arguments supply. Reading
 * a stored event starts from that same default constructor, so both paths begin with equal state.
 */
#include "game/session/events/PoliticsEvents.h"

namespace Zov {

EventDiscardMilitaryCards::EventDiscardMilitaryCards(const Vesk::Player* who) : EventDiscardMilitaryCards()
{
    SetPlayer(who);
}

// The parameter is called position here because the header's name, militaryPosition, would hide
// the field and turn the assignment into a self-assignment.
EventPlayEvent::EventPlayEvent(const Vesk::Player* who, const MilitaryCardDefinition* card, int32_t position)
    : EventPlayEvent()
{
    SetPlayer(who);
    cardId = CardIdOf(card);
    militaryPosition = position;
}

EventPassPolitic::EventPassPolitic(const Vesk::Player* who) : EventPassPolitic() { SetPlayer(who); }

EventSendAnswer::EventSendAnswer(const Vesk::Player* who, int32_t chosen) : EventSendAnswer()
{
    SetPlayer(who);
    answer = chosen;
}

// No field tells an aggression from a war; the card id alone carries that difference.
EventPlayAggressionOrWar::EventPlayAggressionOrWar(const Vesk::Player* who, const Vesk::Player* target,
                                                   const MilitaryCardDefinition* card, int32_t position)
    : EventPlayAggressionOrWar()
{
    SetPlayer(who);
    cardId = CardIdOf(card);
    militaryPosition = position;
    targetPlayer = GetPlayerId(target);
}

// Delegates to its own default constructor, not to the base's filling one, which would stamp the
// event with kEventPlayAggressionOrWar. The shared fields are therefore set again here.
EventPlayAggressionWithSacrifice::EventPlayAggressionWithSacrifice(const Vesk::Player* who,
                                                                   const Vesk::Player* target,
                                                                   const MilitaryCardDefinition* card,
                                                                   int32_t position,
                                                                   const CardDefinition* sacrificedUnit)
    : EventPlayAggressionWithSacrifice()
{
    SetPlayer(who);
    cardId = CardIdOf(card);
    militaryPosition = position;
    targetPlayer = GetPlayerId(target);
    SetSecondCard(sacrificedUnit);
}

// Offers and cancellations share this constructor and differ only in the type their class passes
// in.
PactEvent::PactEvent(int32_t type, const Vesk::Player* who, const Vesk::Player* partner,
                     const MilitaryCardDefinition* pact, int32_t position, bool side)
    : BaseGameEvent(type),
      partnerPlayer(GetPlayerId(partner)),
      pactCardId(CardIdOf(pact)),
      militaryPosition(position),
      sideFlag(side)
{
    SetPlayer(who);
}

EventRespondPact::EventRespondPact(const Vesk::Player* who, bool accepted) : EventRespondPact()
{
    SetPlayer(who);
    accept = accepted;
}

EventColonisationBid::EventColonisationBid(const Vesk::Player* who, int32_t amount) : EventColonisationBid()
{
    bidder = GetPlayerId(who);
    bid = amount;
}

// The argument count picks the meaning: with an amount it is a bid, without one a pass.
EventColonisationBid::EventColonisationBid(const Vesk::Player* who) : EventColonisationBid()
{
    bidder = GetPlayerId(who);
    // The bid stays 0, so this flag is what separates a pass from a bid of 0.
    pass = true;
}

EventAggresionDefense::EventAggresionDefense(const Vesk::Player* who, bool defending) : EventAggresionDefense()
{
    SetPlayer(who);
    defend = defending;
}

// The inherited militaryPositions starts empty here as well, and is serialised ahead of the flag
// and the unit id.
EventAggresionDefenseWithSacrifice::EventAggresionDefenseWithSacrifice(const Vesk::Player* who, bool defending,
                                                                       const CardDefinition* sacrificedUnit)
    : EventAggresionDefenseWithSacrifice()
{
    SetPlayer(who);
    defend = defending;
    sacrificedUnitId = CardIdOf(sacrificedUnit);
}

// All four takeKind flags start false, so the event takes nothing until they are set.
EventStealBlueTechs::EventStealBlueTechs(const Vesk::Player* who) : EventStealBlueTechs() { SetPlayer(who); }

EventColonizeWithPeldramo::EventColonizeWithPeldramo(const Vesk::Player* who, const MilitaryCardDefinition* territory,
                                                     int32_t position)
    : EventColonizeWithPeldramo()
{
    SetPlayer(who);
    cardId = CardIdOf(territory);
    militaryPosition = position;
}

// With no fields or Serialize of its own, the event says everything through its type id and
// player.
EventConquerWithVordanik::EventConquerWithVordanik(const Vesk::Player* who) : EventConquerWithVordanik()
{
    SetPlayer(who);
}

EventSacrificeUnitInWar::EventSacrificeUnitInWar(const Vesk::Player* who, const CardDefinition* unit)
    : EventSacrificeUnitInWar()
{
    SetPlayer(who);
    unitCardId = CardIdOf(unit);
}

EventEndTurnWithTovarik::EventEndTurnWithTovarik(const Vesk::Player* who, int32_t chosen) : EventEndTurnWithTovarik()
{
    SetPlayer(who);
    option = chosen;
}

EventMirvaynesExpansion::EventMirvaynesExpansion(const Vesk::Player* who) : EventMirvaynesExpansion()
{
    SetPlayer(who);
}

EventPradoletOlympic::EventPradoletOlympic(const Vesk::Player* who) : EventPradoletOlympic() { SetPlayer(who); }

}  // namespace Zov
