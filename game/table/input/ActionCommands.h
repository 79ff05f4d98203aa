#pragma once
// The command words of the action menus and the card detail's menu, and
// what each becomes: a game event for the acting player, a decision about
// the event that waits for its follow-up decisions, the choice of an
// opponent or a pact partner, or nothing. One table from word to result;
// every check of the move stays with the rules, which receive the event.
#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "game/session/events/BaseGameEvent.h"
#include "game/session/session/GameSession.h"

namespace Zov {

class CardDefinition;
class MilitaryCardDefinition;
class Player;

// One entry of a menu as the menus describe it.
struct CommandEntry {
    Vesk::String command;
    const CardDefinition* card = nullptr;
    const CardDefinition* secondCard = nullptr;
    // The action card that pays for the move ("bonus definition"), and its place in the civil hand.
    const CardDefinition* bonusCard = nullptr;
    int civilHandIndex = -1;
    int militaryHandIndex = -1;
    int amount = 0;
    bool flag = false;
    Player* otherPlayer = nullptr;
    const MilitaryCardDefinition* politicalCard = nullptr;
};

struct CommandResult {
    enum Kind : int {
        Event = 0,        // the event, for the acting player
        HalstrenDecision,  // the event (or none for a negative amount) goes before the waiting event
        TradeRoutesDecision,  // the waiting event's trade-routes flag becomes the entry's flag
        ChooseTarget,     // the military hand card goes to the choice of an opponent
        ChoosePartner,    // the military hand card goes to the choice of a pact partner
        TovarikConfirm,   // actions are left: the end of the turn is confirmed first
        Cancel,           // the waiting event and its decisions are discarded
        Nothing,
    };
    Kind kind = Nothing;
    Vesk::RefPtr<BaseGameEvent> event;
};

// The result of a command word for the acting player.
CommandResult MakeCommandResult(const CommandEntry& entry, Player& player);

// Carries out a command for the state: an event is proposed (its follow-up
// decisions asked), a decision goes to the waiting event, a "cancel"
// discards the waiting event before anything else. True when the word was known.
bool ApplyCommand(GameSession::BaseState& state, const CommandEntry& entry, Player& player);

}  // namespace Zov
