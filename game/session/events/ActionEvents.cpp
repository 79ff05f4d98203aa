/*
 * Builds the events that stand for a player's actions. Each constructor names the acting player
 * through SetPlayer and turns card definitions into ids or hands them to SetSecondCard, so callers
 * pass the objects they have at hand. Two patterns occur: the shared bases take an event type and
 * pass it to BaseGameEvent, while the concrete events delegate to their own default constructor
 * and then fill in their fields. Nothing here tests whether the action is allowed.
 */
#include "game/session/events/ActionEvents.h"

namespace Zov {

// The default constructor runs to its end first, so SetPlayer works on a complete event. The other
// delegating constructors rely on the same order.
EventUndo::EventUndo(const Vesk::Player* who) : EventUndo() { SetPlayer(who); }

EventRedo::EventRedo(const Vesk::Player* who) : EventRedo() { SetPlayer(who); }

EventEndTurn::EventEndTurn(const Vesk::Player* who) : EventEndTurn() { SetPlayer(who); }

// The type comes from the caller, so one constructor serves several kinds of event. The position
// belongs to the card and is kept as rowPosition.
TakeCardEvent::TakeCardEvent(int32_t type, const Vesk::Player* who, const CardDefinition* card, int32_t position)
    : BaseGameEvent(type), cardId(CardIdOf(card)), rowPosition(position)
{
    SetPlayer(who);
}

// The position goes with actionCard, not with the card being developed; the two cards are kept
// under separate ids.
DevelopmentEvent::DevelopmentEvent(int32_t type, const Vesk::Player* who, const CardDefinition* card,
                                   const CardDefinition* actionCard, int32_t position, bool byRevolution)
    : BaseGameEvent(type),
      cardId(CardIdOf(card)),
      actionCardId(CardIdOf(actionCard)),
      actionCardPosition(position),
      revolution(byRevolution)
{
    SetPlayer(who);
}

// C++ allows no member initialisers beside a delegated constructor, so the fields are assigned in
// the body, replacing whatever the default constructor set.
EventPlayLeader::EventPlayLeader(const Vesk::Player* who, const CardDefinition* leader, const CardDefinition* target,
                                 bool option)
    : EventPlayLeader()
{
    SetPlayer(who);
    cardId = CardIdOf(leader);
    // The target goes through the setter instead of a field of this class, as the upgrade events
    // do with their new card.
    SetSecondCard(target);
    useOption = option;
}

EventPlayActionCard::EventPlayActionCard(const Vesk::Player* who, const CardDefinition* card, int32_t position,
                                         int32_t variant)
    : EventPlayActionCard()
{
    SetPlayer(who);
    cardId = CardIdOf(card);
    // Here the position is that of the played card itself, unlike in the events where an action
    // card only accompanies another action.
    handPosition = position;
    value = variant;
}

EventBuildWonder::EventBuildWonder(const Vesk::Player* who, int32_t stageCount, const CardDefinition* actionCard,
                                   int32_t position, bool tradeRoutes)
    : EventBuildWonder()
{
    SetPlayer(who);
    // The count is stored as given, with no range test. The wonder itself is not named by any
    // argument; only the accompanying action card is.
    stages = stageCount;
    actionCardId = CardIdOf(actionCard);
    actionCardPosition = position;
    useTradeRoutes = tradeRoutes;
}

// Takes the same card, action card and position as DevelopmentEvent, but ends with the trade
// routes flag where that one has the revolution flag. Both are plain bools, so a mix-up would
// compile.
BuildEvent::BuildEvent(int32_t type, const Vesk::Player* who, const CardDefinition* card,
                       const CardDefinition* actionCard, int32_t position, bool tradeRoutes)
    : BaseGameEvent(type),
      cardId(CardIdOf(card)),
      actionCardId(CardIdOf(actionCard)),
      actionCardPosition(position),
      useTradeRoutes(tradeRoutes)
{
    SetPlayer(who);
}

EventIncreasePopulation::EventIncreasePopulation(const Vesk::Player* who, const CardDefinition* actionCard,
                                                 int32_t position, bool tradeRoutes)
    : EventIncreasePopulation()
{
    SetPlayer(who);
    actionCardId = CardIdOf(actionCard);
    actionCardPosition = position;
    useTradeRoutes = tradeRoutes;
}

EventDestroyStuff::EventDestroyStuff(const Vesk::Player* who, const CardDefinition* card) : EventDestroyStuff()
{
    SetPlayer(who);
    cardId = CardIdOf(card);
}

UpgradeEvent::UpgradeEvent(int32_t type, const Vesk::Player* who, const CardDefinition* from,
                           const CardDefinition* to, const CardDefinition* actionCard, int32_t position,
                           bool tradeRoutes)
    : BaseGameEvent(type),
      fromCardId(CardIdOf(from)),
      actionCardId(CardIdOf(actionCard)),
      actionCardPosition(position),
      useTradeRoutes(tradeRoutes)
{
    SetPlayer(who);
    // The old card is a field and can be initialised above, while the new one needs a call on the
    // constructed event. Swapping from and to would compile but reverse the upgrade.
    SetSecondCard(to);
}

EventVelmora::EventVelmora(const Vesk::Player* who, const CardDefinition* card, bool tradeRoutes) : EventVelmora()
{
    SetPlayer(who);
    cardId = CardIdOf(card);
    useTradeRoutes = tradeRoutes;
}

EventLiner::EventLiner(const Vesk::Player* who) : EventLiner() { SetPlayer(who); }

EventHalstren::EventHalstren(const Vesk::Player* who, int32_t chosen) : EventHalstren()
{
    SetPlayer(who);
    option = chosen;
}

EventPlayTactic::EventPlayTactic(const Vesk::Player* who, const MilitaryCardDefinition* tactic, int32_t position)
    : EventPlayTactic()
{
    SetPlayer(who);
    cardId = CardIdOf(tactic);
    // Kept as militaryPosition, a different field from the handPosition of EventPlayActionCard.
    militaryPosition = position;
}

EventChangeTactic::EventChangeTactic(const Vesk::Player* who, const MilitaryCardDefinition* tactic)
    : EventChangeTactic()
{
    SetPlayer(who);
    cardId = CardIdOf(tactic);
}

EventChangeTacticNew::EventChangeTacticNew(const Vesk::Player* who, const MilitaryCardDefinition* tactic, bool side)
    : EventChangeTacticNew()
{
    SetPlayer(who);
    cardId = CardIdOf(tactic);
    // This constructor takes no position, so handPosition is set to -1, which no list index can
    // equal.
    handPosition = -1;
    sideFlag = side;
}

EventPretolinDevelop::EventPretolinDevelop(const Vesk::Player* who, const CardDefinition* card)
    : EventPretolinDevelop()
{
    SetPlayer(who);
    cardId = CardIdOf(card);
}

EventPretolinBuild::EventPretolinBuild(const Vesk::Player* who, const CardDefinition* card, bool tradeRoutes)
    : EventPretolinBuild()
{
    SetPlayer(who);
    cardId = CardIdOf(card);
    useTradeRoutes = tradeRoutes;
}

// Carries the two cards of an UpgradeEvent but takes no action card or position, so neither is set
// here.
EventPretolinUpgrade::EventPretolinUpgrade(const Vesk::Player* who, const CardDefinition* from,
                                           const CardDefinition* to, bool tradeRoutes)
    : EventPretolinUpgrade()
{
    SetPlayer(who);
    fromCardId = CardIdOf(from);
    SetSecondCard(to);
    useTradeRoutes = tradeRoutes;
}

EventUseLouvre::EventUseLouvre(const Vesk::Player* who) : EventUseLouvre() { SetPlayer(who); }

EventUseLouvreN::EventUseLouvreN(const Vesk::Player* who, int32_t chosen) : EventUseLouvreN()
{
    SetPlayer(who);
    option = chosen;
}

EventBuildWonderOtherPl::EventBuildWonderOtherPl(const Vesk::Player* who, const Vesk::Player* other)
    : EventBuildWonderOtherPl()
{
    SetPlayer(who);
    // Two players are involved: SetPlayer records the one who acts, and the other is kept
    // separately by id. Both arguments have the same type, so their order matters.
    otherPlayer = GetPlayerId(other);
}

}  // namespace Zov
