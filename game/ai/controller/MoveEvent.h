#pragma once
// A decision of a computer opponent as the game event it becomes: the event's
// class and its fields, cards as their identifiers (empty for none) and
// players as seats. The session turns the record into the matching game
// event and posts it for the deciding player, so a computer's move is stored
// and replayed like anyone's.
#include <string>
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Zov {

class BaseGameEvent;
class Player;

namespace AI {

enum class EventKind : int {
    None = 0,
    TakeCard,                        // card, value: row position
    PretolinTake,                    // card, value: row position
    PlayTechnology,                  // card, flag: revolution, secondCard, option
    PlayTechnologyWoltrim,           // card, flag: revolution, secondCard, option
    DevelopPretolin,                 // card, flag: false, secondCard, option
    PlayLeader,                      // card, flag: false, secondCard: wonder
    Halstren,                        // value: option
    PlayActionCard,                  // card, option: hand index, value: choice
    BuildWonder,                     // value: stages, card, option, flag: trade routes
    UseLouvre,
    BuildWonderOtherPlayer,          // target
    Velmora,                         // card, flag: trade routes
    IncreasePopulation,              // card, option, flag: trade routes
    Liner,
    DestroyStuff,                    // card
    UpgradeStuff,                    // card: source, secondCard: target, thirdCard, option, flag: trade routes
    UpgradePretolin,                 // as UpgradeStuff
    BuildStuff,                      // card, secondCard, option, flag: trade routes
    BuildPretolin,                   // as BuildStuff
    PlayTactic,                      // card, value: military hand position
    ChangeTacticNew,                 // card, value: position among the shared tactics, flag: improved
    EndTurn,
    EndTurnWithTovarik,              // value: option
    PassPolitic,
    PlayAggressionOrWar,             // target, card, value: military hand position
    PlayAggressionWithSacrifice,     // target, card, secondCard: unit, value: military hand position
    ConquerWithVordanik,
    ColonizeWithPeldramo,            // card, value: military hand position
    MirvaynesExpansion,
    PradoletOlympic,
    OfferPact,                       // target: partner, card, value: military hand position, flag: side A
    CancelPact,                      // target: partner, card
    PlayEvent,                       // card, value: military hand position
    SendAnswer,                      // value: answer index
    Resign,
    DiscardMilitaryCards,            // positions
    StealBlueTechs,                  // choices
    ColonisationBid,                 // value: bid, flag: passes
    SacrificeUnits,                  // units, cards
    SacrificeUnitInWar,              // card: unit
    RespondPact,                     // flag: accepts
    AggressionDefenseWithSacrifice,  // positions, flag: succeeds, card: unit
};

// The name of a kind, for logs and tests
const char* GetEventKindName(EventKind kind);

struct MoveEvent {
    EventKind kind = EventKind::None;
    int target = -1;
    Vesk::String card{""};
    Vesk::String secondCard{""};
    Vesk::String thirdCard{""};
    int value = 0;
    int option = -1;
    bool flag = false;
    std::vector<int> positions;
    std::vector<Vesk::String> units;
    std::vector<Vesk::String> cards;
    bool choices[4] = {false, false, false, false};

    MoveEvent() = default;
    explicit MoveEvent(EventKind k) : kind(k) {}

    // Every field as one line, for logs and comparisons
    std::string Describe() const;
};

// The game event the record describes, made for the deciding player (null for
// a record of kind None)
Vesk::RefPtr<BaseGameEvent> MakeGameEvent(const Player* player, const MoveEvent& event);

}  // namespace AI
}  // namespace Zov
