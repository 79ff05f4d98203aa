/*
 * Ties each game event's type id to a function that creates the matching class, so a stored or
 * received record can become an object again. The id in the record's frame chooses the class, the
 * new object reads its own fields through Serialize, and that call checks the id once more against
 * the header. A new event class needs its line here besides its id and its Serialize.
 */
#include "game/session/events/GameEventFactory.h"

#include "game/session/events/GameEvents.h"

namespace Zov {

void EventFactory::RegisterCreators()
{
    // Brings in the framework's own event types; the lines below add only the game's.
    Duv::EventFactory::RegisterCreators();
    RegisterCreator(kEventBaseGame, &Create<BaseGameEvent>);
    // The id and the class must belong together. If kEventUndo were paired with EventRedo, the new
    // object would carry kEventRedo, the header would say kEventUndo, and Serialize would answer
    // kDamagedRecord for every such record.
    RegisterCreator(kEventUndo, &Create<EventUndo>);
    RegisterCreator(kEventRedo, &Create<EventRedo>);
    // The concrete class is registered, not TakeCardEvent: the shared bases have protected
    // constructors and no type id of their own.
    RegisterCreator(kEventTakeCard, &Create<EventTakeCard>);
    RegisterCreator(kEventPlayTechnology, &Create<EventPlayTechnology>);
    RegisterCreator(kEventPlayLeader, &Create<EventPlayLeader>);
    RegisterCreator(kEventPlayActionCard, &Create<EventPlayActionCard>);
    RegisterCreator(kEventBuildWonder, &Create<EventBuildWonder>);
    RegisterCreator(kEventEndTurn, &Create<EventEndTurn>);
    RegisterCreator(kEventBuildStuff, &Create<EventBuildStuff>);
    RegisterCreator(kEventIncreasePopulation, &Create<EventIncreasePopulation>);
    RegisterCreator(kEventDestroyStuff, &Create<EventDestroyStuff>);
    RegisterCreator(kEventUpgradeStuff, &Create<EventUpgradeStuff>);
    RegisterCreator(kEventVelmora, &Create<EventVelmora>);
    RegisterCreator(kEventLiner, &Create<EventLiner>);
    RegisterCreator(kEventHalstren, &Create<EventHalstren>);
    RegisterCreator(kEventDiscardMilitaryCards, &Create<EventDiscardMilitaryCards>);
    RegisterCreator(kEventPlayTactic, &Create<EventPlayTactic>);
    RegisterCreator(kEventPlayEvent, &Create<EventPlayEvent>);
    RegisterCreator(kEventPassPolitic, &Create<EventPassPolitic>);
    RegisterCreator(kEventSendAnswer, &Create<EventSendAnswer>);
    RegisterCreator(kEventSacrificeUnits, &Create<EventSacrificeUnits>);
    RegisterCreator(kEventPlayAggressionOrWar, &Create<EventPlayAggressionOrWar>);
    RegisterCreator(kEventStealFoodAndResources, &Create<EventStealFoodAndResources>);
    RegisterCreator(kEventSetSacrificeUnitState, &Create<EventSetSacrificeUnitState>);
    RegisterCreator(kEventAnex, &Create<EventAnex>);
    RegisterCreator(kEventDestroyOpponentBuildings, &Create<EventDestroyOpponentBuildings>);
    RegisterCreator(kEventOfferPact, &Create<EventOfferPact>);
    RegisterCreator(kEventRespondPact, &Create<EventRespondPact>);
    RegisterCreator(kEventColonisationBid, &Create<EventColonisationBid>);
    // Stays registered beside EventChangeTacticNew, since a record with the older id can only be
    // read by the class that has its layout.
    RegisterCreator(kEventChangeTactic, &Create<EventChangeTactic>);
    RegisterCreator(kEventEditCard, &Create<EventEditCard>);
    RegisterCreator(kEventEditCubes, &Create<EventEditCubes>);
    RegisterCreator(kEventEditValues, &Create<EventEditValues>);
    RegisterCreator(kEventAggresionDefense, &Create<EventAggresionDefense>);
    RegisterCreator(kEventStealBlueTechs, &Create<EventStealBlueTechs>);
    RegisterCreator(kEventColonizeWithPeldramo, &Create<EventColonizeWithPeldramo>);
    RegisterCreator(kEventConquerWithVordanik, &Create<EventConquerWithVordanik>);
    RegisterCreator(kEventCancelPact, &Create<EventCancelPact>);
    RegisterCreator(kEventTutorialCommand, &Create<EventTutorialCommand>);
    RegisterCreator(kEventResign, &Create<EventResign>);
    RegisterCreator(kEventPretolinTake, &Create<EventPretolinTake>);
    // Easily mixed up with EventDevelopPretolin below. The compiler accepts either class here, so
    // a swap would show only when a record is read.
    RegisterCreator(kEventPretolinDevelop, &Create<EventPretolinDevelop>);
    RegisterCreator(kEventPretolinBuild, &Create<EventPretolinBuild>);
    RegisterCreator(kEventPretolinUpgrade, &Create<EventPretolinUpgrade>);
    RegisterCreator(kEventPlayAggressionWithSacrifice, &Create<EventPlayAggressionWithSacrifice>);
    RegisterCreator(kEventAggresionDefenseWithSacrifice, &Create<EventAggresionDefenseWithSacrifice>);
    RegisterCreator(kEventSacrificeUnitInWar, &Create<EventSacrificeUnitInWar>);
    RegisterCreator(kEventEndTurnWithTovarik, &Create<EventEndTurnWithTovarik>);
    RegisterCreator(kEventMirvaynesExpansion, &Create<EventMirvaynesExpansion>);
    RegisterCreator(kEventUseLouvre, &Create<EventUseLouvre>);
    RegisterCreator(kEventPlayTechnologyWoltrim, &Create<EventPlayTechnologyWoltrim>);
    RegisterCreator(kEventPradoletOlympic, &Create<EventPradoletOlympic>);
    RegisterCreator(kEventBuildWonderOtherPl, &Create<EventBuildWonderOtherPl>);
    RegisterCreator(kEventDevelopPretolin, &Create<EventDevelopPretolin>);
    RegisterCreator(kEventBuildPretolin, &Create<EventBuildPretolin>);
    RegisterCreator(kEventUpgradePretolin, &Create<EventUpgradePretolin>);
    // Registered apart from kEventUseLouvre because its record carries an option after the acting
    // player.
    RegisterCreator(kEventUseLouvreN, &Create<EventUseLouvreN>);
    RegisterCreator(kEventChangeTacticNew, &Create<EventChangeTacticNew>);
}

}  // namespace Zov
