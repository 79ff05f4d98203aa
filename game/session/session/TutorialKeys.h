#pragma once
// The words the table, its dialogs and menus and the session's states pass
// the tutorial. Actions: a player's move or look that the tutorial checks
// before it happens (the caller asks first and does nothing when refused).
// Triggers: points the game reaches that complete the tutorial's waits.
// Every caller names one of these, so no key can reach the checks unknown;
// the names are the texts the keys have everywhere else (logs, tests).
#include <cstddef>
#include <cstdint>

#include "engine/core/String.h"

namespace Duv {
class Component;
}

namespace Zov {

class CardDefinition;
class CardInstance;
class MilitaryCardDefinition;

enum class TutorialAction : int32_t {
    // Looks that change nothing in the game.
    PlayerOverview,       // "player_overview": the players' overview opened
    DetailsShowStrength,  // "details-show-str": a player's strength details opened
    DetailsHide,          // "details-hide": a detail view closed
    TokenBanksDetail,     // "token-banks-detail": the token banks' detail opened
    LogOpen,              // "log-open"
    LogClose,             // "log-close"
    ZoomCard,             // "zoom-card": a card enlarged (subject: the card)
    UnzoomCard,           // "unzoom-card": the enlarged card closed (subject: the card)
    CardNext,             // "card-next": the enlarged view turned to the next card
    CardPrev,             // "card-prev"
    ZoomBuildings,        // "zoom-buildings": a board's buildings zoomed
    ZoomUnits,            // "zoom-units"
    ZoomWonders,          // "zoom-wonders"
    ZoomSpec,             // "zoom-spec": the special technologies zoomed
    ZoomNation,           // "zoom-nation": another player's board shown (or the own again)
    Unzoom,               // "unzoom": the zoom closed
    ZoomSwipeLeft,        // "zoom-swipe-left": the zoom's page turned
    ZoomSwipeRight,       // "zoom-swipe-right"
    // Drags as they start or come to nothing.
    StartCardHand,   // "start-card-hand" (subject: the card)
    StartCardRow,    // "start-card-row" (subject: the card)
    StartTokenCard,  // "start-token-card": a worker dragged off a board card (subject: that card)
    DragCancel,      // "drag-cancel": a drag dropped where it does nothing
    // Moves on the table.
    TakeCard,         // "take-card": a row card dropped on the hand (subject: the card)
    PlayCard,         // "play-card": a civil hand card played (subject: the card)
    PlayEvent,        // "play-event": an event or territory played (subject: the card)
    Build,            // "build": a worker dropped on a technology (subject: that card)
    Destroy,          // "destroy": a building taken down to the pool (subject: its card)
    Upgrade,          // "upgrade": a worker moved up onto a technology (subject: the target card)
    FreeWorkerStart,  // "free-worker-start": a free worker taken up
    YellowBankStart,  // "yellow-bank-start": a yellow token taken up
    BlueTokenStart,   // "blue-token-start": a blue token taken up
    Population,       // "population": the population raised
    BuildWonder,      // "build-wonder": a blue token dropped on the wonder being built
    MenuChoice,          // "ab": an action menu's entry chosen (subject: the choice)
    MenuChoiceDisabled,  // "ab-disabled": a disabled entry tapped (subject: the choice)
    Mark,                // "mark": a military card marked for discarding (subject: the card)
    Unmark,              // "unmark"
    DiscardMark,         // "discard-mark": the same on the card's own mark button
    DiscardUnmark,       // "discard-unmark"
    DiscardConfirm,      // "discard-confirm"
    EndTurn,             // "endturn"
    Undo,                // "undo"
    Redo,                // "redo"
    PassPolitics,        // "pass-politics"
    DeckEvents,          // "deck-events": the event decks' list opened
    CloseEvent,          // "close-event": the shown event's OK
    CloseDialog,         // "close-dialog": a dialog's OK or minimise
    DialogCardStart,     // "dialog-card-start": a card dragged in a dialog (subject: the card)
    DialogCardDragged,   // "dialog-card-dragged": that card dropped (subject: the card)
    DefenseConcede,      // "defense-concede"
    DefenseConfirm,      // "defense-confirm"
    // The colonisation dialogs.
    ColUnitDragStart,      // "col-unit-drag-start": a unit taken toward the offer
    ColUnitDragged,        // "col-unit-dragged": a unit put into the offer
    ColUnitReturned,       // "col-unit-returned": a unit taken back out of the offer
    ColUnitDragBackStart,  // "col-unit-drag-back-start": a unit of the offer taken up
    ColBidUp,              // "col-bid-up"
    ColBidDown,            // "col-bid-down"
    ColConfirm,            // "col-confirm": the bid confirmed
    ColZoom,               // "col-zoom": a bidder's avatar tapped (subject: the avatar)
    ColonizeConfirm,       // "colonize-confirm": the colonists sent
    ColHelp,               // "col-help": the auction's help opened
    ColPass,               // "col-pass": the auction passed
    // The table's other asks.
    DeckCivil,         // "deck-civil": the civil deck's list opened
    DeckMilitary,      // "deck-military": the military deck's list opened
    TableTouch,        // "anything": a touch of the empty table
    PlayTactic,        // "play-tactic" (subject: the card)
    PlayAggression,    // "play-aggr": an aggression or war played (subject: the card)
    NotificationHide,  // "notification-hide": a table notice closed
    ReminderTap,       // "reminder-tap": a question's reminder tapped
    Count
};

enum class TutorialTrigger : int32_t {
    Dealt,              // "dealt": the first deal is done
    ProductionEnd,      // "production-end": a turn's production is done
    MilitaryDrawn,      // "military-drawn": a turn's military cards are drawn
    AutoConfirm,        // "autoconfirm": a played event was evaluated
    TacticMoved,        // "tactic-moved": a waiting tactic became common
    ShiftingEnd,        // "shifting-end": the card row was shifted
    ReplenishingEnd,    // "replenishing-end": the card row was refilled
    EndOfAge,           // "eoa": an age ended
    DefenseShown,       // "defense-shown": the defence against an aggression is asked
    WarEvaluated,       // "war-evaluated": a war's result is shown
    ColonizationShown,  // "colonization-shown": a colonisation auction opened
    Count
};

// The saved game of a tutorial chapter's start ("tut_chap" and the number),
// and the tutorial's autosave.
Vesk::String GetTutorialChapterSaveName(int chapter);
inline constexpr char kTutorialAutosaveName[] = "autosavetutorial";

// The name at an index of a table of names, "" past its end.
template <size_t N>
const char* GetNameAt(const char* const (&names)[N], size_t index)
{
    return index < N ? names[index] : "";
}

// The chapter (1 to 10) a step of the tutorial's script belongs to; 0 before the first.
int GetTutorialChapterOfStep(int step);

const char* GetTutorialActionName(TutorialAction action);
const char* GetTutorialTriggerName(TutorialTrigger trigger);

// An action menu's entry as the tutorial reads it: the command word, its
// number (the row position of "take_civil", the stages of "wonder", the
// option of "play_action"), the civil card it is about, the option chosen
// (-1: none) and, for "event", the military card.
struct TutorialMenuChoice {
    Vesk::String word;
    int32_t number = 0;
    const CardDefinition* card = nullptr;
    int32_t option = -1;
    const MilitaryCardDefinition* military = nullptr;
};

// What an action is about; every part may be null.
struct TutorialSubject {
    TutorialSubject() = default;
    TutorialSubject(CardInstance* c) : card(c) {}
    TutorialSubject(const TutorialMenuChoice* m) : choice(m) {}
    TutorialSubject(const Duv::Component* c) : component(c) {}
    CardInstance* card = nullptr;
    const TutorialMenuChoice* choice = nullptr;
    const Duv::Component* component = nullptr;
};

}  // namespace Zov
