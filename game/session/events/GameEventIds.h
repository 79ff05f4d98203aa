/*
 * Numbers the game's events in one unbroken run and names both ends of it. The event classes pass
 * their number to the BaseGameEvent constructor, and on reading, that number selects the class to
 * rebuild.
 */
#pragma once
// The type ids of the game's events. Stored in every saved game and sent to
// the game server: an id is never reused or renumbered.
#include <cstdint>

namespace Zov {

// The fixed int32_t base pins the width of the stored number, and an unscoped enum converts by
// itself where the event constructors take an int32_t type.
enum GameEventType : int32_t {
    kEventBaseGame = 400001,
    kEventUndo = 400002,
    kEventRedo = 400003,
    kEventEndTurn = 400004,
    kEventTakeCard = 400005,
    kEventPlayTechnology = 400006,
    kEventPlayLeader = 400007,
    kEventPlayActionCard = 400008,
    kEventBuildWonder = 400009,
    kEventBuildStuff = 400010,
    kEventIncreasePopulation = 400011,
    kEventDestroyStuff = 400012,
    kEventUpgradeStuff = 400013,
    kEventVelmora = 400014,
    kEventLiner = 400015,
    kEventHalstren = 400016,
    kEventDiscardMilitaryCards = 400017,
    kEventPlayTactic = 400018,
    kEventChangeTactic = 400019,
    kEventPlayEvent = 400020,
    kEventPassPolitic = 400021,
    kEventSendAnswer = 400022,
    kEventSacrificeUnits = 400023,
    kEventPlayAggressionOrWar = 400024,
    // This id and the next three belong to old classes kept for stored event lists; without them
    // such a list would hold ids with no class.
    kEventStealFoodAndResources = 400025,
    kEventSetSacrificeUnitState = 400026,
    kEventAnex = 400027,
    kEventDestroyOpponentBuildings = 400028,
    kEventOfferPact = 400029,
    kEventRespondPact = 400030,
    kEventColonisationBid = 400031,
    kEventEditCard = 400032,
    kEventEditCubes = 400033,
    kEventEditValues = 400034,
    kEventAggresionDefense = 400035,
    kEventStealBlueTechs = 400036,
    kEventColonizeWithPeldramo = 400037,
    kEventConquerWithVordanik = 400038,
    kEventCancelPact = 400039,
    kEventTutorialCommand = 400040,
    kEventResign = 400041,
    kEventPretolinTake = 400042,
    kEventPretolinDevelop = 400043,
    kEventPretolinBuild = 400044,
    kEventPretolinUpgrade = 400045,
    kEventPlayAggressionWithSacrifice = 400046,
    kEventAggresionDefenseWithSacrifice = 400047,
    kEventSacrificeUnitInWar = 400048,
    kEventEndTurnWithTovarik = 400049,
    kEventMirvaynesExpansion = 400050,
    kEventUseLouvre = 400051,
    kEventPlayTechnologyWoltrim = 400052,
    kEventPradoletOlympic = 400053,
    kEventBuildWonderOtherPl = 400054,
    kEventDevelopPretolin = 400055,
    kEventBuildPretolin = 400056,
    kEventUpgradePretolin = 400057,
    kEventUseLouvreN = 400058,
    kEventChangeTacticNew = 400059,
};

constexpr int32_t kFirstGameEventType = kEventBaseGame;
// The bound is inclusive: 400001 to 400059 makes 59 ids. An event appended as 400060 must be named
// here too, or the range stops short of it.
constexpr int32_t kLastGameEventType = kEventChangeTacticNew;

}  // namespace Zov
