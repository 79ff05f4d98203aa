/*
 * Fills the table's events from plain values. The edit commands name the player they change in
 * targetPlayer and leave the acting player unset, while the tutorial command and resignation
 * record who acts through SetPlayer.
 */
#include "game/session/events/TableEvents.h"

namespace Zov {

EventEditCard::EventEditCard(int32_t cardPosition, int32_t cardPlace, int32_t target, int32_t moveStep, char cardKind)
    : EventEditCard()
{
    position = cardPosition;
    // Holds a Place value as a plain int32_t: 0 for a hand, 1 for the card row.
    place = cardPlace;
    targetPlayer = target;
    step = moveStep;
    kind = cardKind;
}

EventEditCubes::EventEditCubes(const Vesk::String& card, int32_t target, int32_t change, char cubeKind)
    : EventEditCubes()
{
    cardId = card;
    targetPlayer = target;
    delta = change;
    kind = cubeKind;
}

EventEditValues::EventEditValues(int32_t target, int32_t change, char valueKind) : EventEditValues()
{
    targetPlayer = target;
    amount = change;
    kind = valueKind;
}

EventTutorialCommand::EventTutorialCommand(const Vesk::Player* who, int32_t tutorialCommand) : EventTutorialCommand()
{
    SetPlayer(who);
    command = tutorialCommand;
}

EventResign::EventResign(const Vesk::Player* who) : EventResign() { SetPlayer(who); }

}  // namespace Zov
