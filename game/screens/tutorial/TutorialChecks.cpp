// The player's actions against the step: what the current step asks for is
// accepted (the script moves on once it is done), harmless looks are
// allowed, and anything else is refused with a flash of the hint bar, a
// line of the tutor or a hint. Every key a caller can pass is decided here.
#include <algorithm>

#include "game/rules/cards/CardDatabase.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/screens/tutorial/Tutorial.h"
#include "game/screens/tutorial/TutorialElements.h"
#include "game/session/session/InfoDialog.h"
#include "game/table/dialogs/Dialog.h"
#include "game/rules/cards/CardInstance.h"
#include "game/table/scene/GameScene.h"
#include "game/table/views/board/MapObject.h"
#include "game/table/views/faces/MyCard.h"
#include "game/table/widgets/ZoomArea.h"

namespace Zov {

namespace {

using Act = TutorialAction;

// The first bid of the colonisation, which the next steps lower twice to one.
constexpr int kFirstBid = 3;

// Gives null when the subject carries no card, so callers test the result before they read it.
const CardDefinition* CivilOf(const TutorialSubject& s) { return s.card ? s.card->GetCivil() : nullptr; }
const MilitaryCardDefinition* MilitaryOf(const TutorialSubject& s) { return s.card ? s.card->GetMilitary() : nullptr; }

// A missing card simply doesn't match, so an action without a card falls through to the step's
// refusal.
bool IsCivil(const TutorialSubject& s, const char* id)
{
    const CardDefinition* card = CivilOf(s);
    return card && card->GetId() == id;
}

// A true result also means that subject.choice is set. Callers rely on this and read
// choice->number, choice->option or choice->military straight after it without a test of their
// own.
bool IsChoice(TutorialAction action, const TutorialSubject& s, const char* word)
{
    return action == Act::MenuChoice && s.choice && s.choice->word == word;
}

const CardDefinition* ChoiceCard(const TutorialSubject& s) { return s.choice ? s.choice->card : nullptr; }

// The menu's counterpart to IsCivil: the entry's word and its card's id must both fit. An entry
// that carries no card doesn't match.
bool ChoiceIs(TutorialAction action, const TutorialSubject& s, const char* word, const char* id)
{
    return IsChoice(action, s, word) && ChoiceCard(s) && ChoiceCard(s)->GetId() == id;
}

// The military type letter of a military card: event, territory ("N"),
// bonus, tactic, aggression, war, pact, special ("X").
char TypeLetter(const MilitaryCardDefinition* card)
{
    // Null gives 0, which equals none of the letters, so callers can pass the result of MilitaryOf
    // without checking it first.
    if (!card) return 0;
    if (card->IsEvent()) return 'E';
    if (card->IsTerritory()) return 'N';
    if (card->IsBonus()) return 'B';
    if (card->IsTactic()) return 'T';
    if (card->IsAggression()) return 'A';
    if (card->IsWar()) return 'W';
    if (card->IsPact()) return 'P';
    return 'X';
}

// Looks that never change the game: always let through.
bool IsHarmlessLook(TutorialAction action)
{
    switch (action) {
        case Act::PlayerOverview:
        case Act::NotificationHide:
        case Act::ReminderTap:
        case Act::DeckCivil:
        case Act::DeckMilitary: return true;
        default: return false;
    }
}

// Moves the script never asks for: refused wherever they come. The token
// banks' details, the auction's help, passing and the like are not here: no
// step names them, so a step's rules refuse them (with the flash) and a step
// without rules quietly.
bool IsNeverAsked(TutorialAction action)
{
    // OnEvent asks this before it looks at the step, so a rule in CheckStep for one of these keys
    // would not be reached.
    switch (action) {
        case Act::PlayTactic:
        case Act::PlayAggression: return true;
        default: return false;
    }
}

}  // namespace

// Browsing keys are let through by steps that leave the player free to look around. Opening a zoom
// page stops counting as browsing when the same event has just closed the tutor's bubble; the
// step's own rules then decide about it.
bool Tutorial::IsBrowsingKey(TutorialAction action, bool bubbleJustClosed)
{
    switch (action) {
        case Act::ZoomCard:
        case Act::UnzoomCard:
        case Act::StartCardHand:
        case Act::StartCardRow:
        case Act::StartTokenCard:
        case Act::DragCancel:
        case Act::CardNext:
        case Act::CardPrev:
        case Act::Unzoom:
        case Act::ZoomNation: return true;
        case Act::ZoomBuildings:
        case Act::ZoomUnits:
        case Act::ZoomWonders:
        case Act::ZoomSpec: return !bubbleJustClosed;
        default: return false;
    }
}

// --- outcomes -------------------------------------------------------------------------------------

bool Tutorial::Refuse()
{
    // True means that the action is refused and false that it may go ahead. OnEvent and the checks
    // below it all return their answer this way.
    ++m_refusals;
    ShowRefusalFlash();
    return true;
}

// Counts the refusal like Refuse but leaves out the flash, for moments when a line of the tutor
// already answers the player or the script is busy.
bool Tutorial::RefuseQuietly()
{
    ++m_refusals;
    return true;
}

// Refuses the action and lets the tutor say why. The new speech takes the place of the flash, so
// this ends in the quiet refusal.
bool Tutorial::Line(const char* key, bool closing)
{
    ReplaceSpeech(key, closing);
    return RefuseQuietly();
}

// Asks the script to move on and lets the action through. The checks run before the action is
// carried out, so the counts and images they read still show the state before it.
bool Tutorial::Accept()
{
    RequestAdvance();
    return false;
}

// For steps whose pulsing parts must stop drawing the eye as soon as the player has done what they
// pointed at.
bool Tutorial::AcceptAfterClearing()
{
    ClearPulsingComponents();
    return Accept();
}

// The cursor that demonstrates the drag fades once the player drags for himself. DragCancel brings
// it back, so a step that uses one needs the other too.
bool Tutorial::DragStart()
{
    FadeDragCursor();
    return false;
}

bool Tutorial::DragCancel()
{
    RestartDragCursor();
    return false;
}

// The position is remembered even when the row shows no card there; only the pulse depends on the
// card's view. Call ResetExpectedTakes before the first of these, since it empties the list.
void Tutorial::ExpectTakeAt(int position)
{
    m_expectedTakes.push_back(position);
    if (Duv::Card* card = m_elements->RowCard(position)) AddPulsing(card);
}

// The target is the size the civil hand must reach, not the number of cards to take. With two
// cards in hand and two more wanted it is 4.
void Tutorial::ResetExpectedTakes(int target)
{
    m_expectedTakes.clear();
    m_takeTarget = target;
}

// Compares the card object itself and not its id, so another copy of the same card elsewhere in
// the row doesn't count.
bool Tutorial::TakeMatchesExpected(int position, const CardInstance* card)
{
    return card && m_elements->RowCardInstance(position) == card;
}

void Tutorial::CompleteTakeIfDone()
{
    // The card being taken is not in the hand yet, hence the minus one. With a target of 4, the
    // take that finds three cards in hand is the last one.
    if (m_elements->CivilHandCount() >= m_takeTarget - 1) {
        ClearPulsingComponents();
        RequestAdvance();
        // An empty list makes OnEvent stop asking CheckExpectedTakes, so later actions are judged
        // by the step's own rules again.
        m_expectedTakes.clear();
    }
}

// Judges actions while cards of the row are waiting to be taken, whether by drag or through the
// menu. A position stays in the list after its card is taken; progress is read from the size of
// the hand instead.
bool Tutorial::CheckExpectedTakes(TutorialAction action, const TutorialSubject& subject, bool& decided)
{
    // All the paths below give a final answer, so CheckStep has no say while takes are expected.
    decided = true;
    if (IsBrowsingKey(action, m_bubbleJustClosed) || action == Act::StartCardRow) return false;
    if (action == Act::TakeCard) {
        for (int position : m_expectedTakes) {
            if (!TakeMatchesExpected(position, subject.card)) continue;
            RemovePulsingComponent(m_elements->ViewOf(subject.card));
            // This may empty m_expectedTakes, the very list the loop runs over, so the loop has to
            // be left right after it.
            CompleteTakeIfDone();
            return false;
        }
        return Refuse();
    }
    if (IsChoice(action, subject, "take_civil")) {
        // A menu entry names the row position in its number, so it is looked up in the list
        // directly, where a drag has to be matched by its card.
        const int position = subject.choice->number;
        if (std::find(m_expectedTakes.begin(), m_expectedTakes.end(), position) == m_expectedTakes.end())
            return Refuse();
        RemovePulsingComponent(m_elements->RowCard(position));
        CompleteTakeIfDone();
        return false;
    }
    return Refuse();
}

// --- OnEvent ---------------------------------------------------------------------------------------

bool Tutorial::OnEvent(TutorialAction action, const TutorialSubject& subject)
{
    // Holds a reference for the whole call, so the tutorial can't be destroyed while one of the
    // calls below is still using it.
    Vesk::RefPtr<Tutorial> self(this);
    m_lastAction = action;
    // While the script is moving on, waiting or ending, the action is dropped before the flags are
    // reset or a bubble is closed. A second quick tap therefore can't count for the next step by
    // accident.
    if (m_advanceRequested || m_waitTimer > 0 || IsEnding()) return RefuseQuietly();
    // Both flags describe this one event, so they start afresh here before the code below sets
    // them.
    m_noRefusalFlash = false;
    m_bubbleJustClosed = false;
    if (action == Act::StartCardHand || action == Act::StartCardRow || action == Act::StartTokenCard ||
        action == Act::DragCancel)
        m_noRefusalFlash = true;
    // The bubble goes with the player's next action, even if that action is then refused. This has
    // to happen before the rules are asked, because IsBrowsingKey depends on m_bubbleJustClosed.
    if (!m_commandQueue.empty() && m_commandQueue.front()->closeOnAction && m_speakingBubble) {
        CloseSpeakingBubble();
        m_noRefusalFlash = true;
        m_bubbleJustClosed = true;
    }
    // Placed after the closing of the bubble, so that a harmless look dismisses it as well.
    if (IsHarmlessLook(action)) return false;
    // A touch of the table's root: the landscape's buildings take their taps
    // through it, and whatever a tap there does asks again with its own key.
    if (action == Act::TableTouch) return false;
    if (IsNeverAsked(action)) return Refuse();
    // Comparing strength needs a second player. With one, the key is refused quietly; otherwise it
    // is free to use, and in step 119 it is what the script waits for.
    if (action == Act::DetailsShowStrength) {
        if (m_session->GetPlayerCount() < 2) return RefuseQuietly();
        return m_step == 119 ? Accept() : false;
    }
    // Steps 119 and 120 need the details to stay open, so hiding them is refused there and allowed
    // elsewhere.
    if (action == Act::DetailsHide) return m_step == 119 || m_step == 120 ? RefuseQuietly() : false;

    // The zoom and log steps: the one key decides.
    switch (m_step) {
        // The cases of this switch settle the matter completely: in these steps neither the
        // expected takes nor CheckStep is asked.
        case 2: case 11: case 30: case 45: case 59: case 72:
            if (action == Act::ZoomBuildings) return Accept();
            // Zooming the government card instead of the buildings gets a line of its own, while
            // other cards just bring the flash.
            if (action == Act::ZoomCard) {
                const CardDefinition* card = CivilOf(subject);
                if (card && card->IsGovernment()) return Line("tut-intro-error-government");
            }
            return Refuse();
        case 69: case 116:
            return action == Act::ZoomUnits ? Accept() : Refuse();
        case 82: case 127:
            return action == Act::ZoomSpec ? Accept() : Refuse();
        case 3: case 13: case 34: case 46: case 61: case 70:
            return action == Act::Unzoom ? Accept() : Refuse();
        case 21: case 105:
            return action == Act::LogOpen ? AcceptAfterClearing() : Refuse();
        case 22: case 106:
            return action == Act::LogClose ? AcceptAfterClearing() : Refuse();
        default: break;
    }
    // From step 24 on the log may be opened and closed at will. Steps 105 and 106, which ask for
    // it, are already handled above; up to step 23 the key goes to the step's own rules.
    if (m_step > 23 && (action == Act::LogOpen || action == Act::LogClose)) return false;

    if (!m_expectedTakes.empty()) {
        bool decided = false;
        const bool refused = CheckExpectedTakes(action, subject, decided);
        if (decided) return refused;
    }
    return CheckStep(action, subject);
}

// Holds the rules of the steps that OnEvent hasn't decided by itself. False is returned both for
// the action that finishes the step, through Accept, and for actions that are merely allowed while
// the step goes on.
bool Tutorial::CheckStep(TutorialAction action, const TutorialSubject& subject)
{
    const bool browsing = IsBrowsingKey(action, m_bubbleJustClosed);
    Player* local = GetCurrentPlayer();
    PlayerImage* image = GetCurrentPlayerImage();
    const CardDefinition* civil = CivilOf(subject);
    // Counted before the action takes effect: a card being played is still included.
    const int hand = m_elements->CivilHandCount();
    // Unlike Line, this shows the tutor's words and flashes the hint bar as well.
    auto endTurnLine = [&] {
        ReplaceSpeech("tut-round1-error-endturn", false);
        return Refuse();
    };
    // The rules for dragging a free worker, shared by several steps. The result alone can't say
    // whether the key was one of these, because false also means that the action is allowed, so
    // handled tells the caller if the result counts.
    auto dragOrCancel = [&](bool& handled) {
        handled = true;
        if (action == Act::FreeWorkerStart) return DragStart();
        if (action == Act::DragCancel) return DragCancel();
        handled = false;
        return false;
    };
    bool handled = false;

    switch (m_step) {
        case 5:
            if (action == Act::ZoomCard && IsCivil(subject, "BRENKOTH")) return AcceptAfterClearing();
            if (action == Act::StartCardRow || action == Act::DragCancel) return false;
            if (action == Act::EndTurn) return endTurnLine();
            return Refuse();
        case 6:
            if (action == Act::UnzoomCard) return Accept();
            // The card is zoomed at this point and its menu is within reach. Choosing from it
            // brings a line, since the step only wants the card closed again.
            if (action == Act::MenuChoice) return Line("tut-round1-error-brenkoth");
            return Refuse();
        case 7:
            if (action == Act::StartCardRow || action == Act::DragCancel) return false;
            if (action == Act::TakeCard)
                return IsCivil(subject, "TUTOR_A") ? AcceptAfterClearing() : Line("tut-round1-error-other");
            // The hint follows what is zoomed: with the wanted card open it tells how to take it,
            // with another card open it tells how to close that one. Zooming is allowed either way
            // and doesn't finish the step.
            if (action == Act::ZoomCard) {
                if (IsCivil(subject, "TUTOR_A")) {
                    ClearPulsingComponents();
                    ShowHintKey("tut-hint-take-card");
                } else {
                    ShowHintKey("tut-hint-unzoom-card");
                }
                return false;
            }
            // Puts back the hint and the pulse on the first card of the row, because zooming the
            // right card has cleared the pulses.
            if (action == Act::UnzoomCard) {
                ShowHintKey("tut-hint-zoom-oskvel");
                if (Duv::Card* first = m_elements->RowCard(0)) AddPulsingComponent(first);
                return false;
            }
            // Judged by the entry's number alone: 0 is accepted, while 2 brings the line about
            // another card.
            if (action == Act::MenuChoice)
                return subject.choice && subject.choice->number == 0 ? Accept() : Line("tut-round1-error-other");
            if (action == Act::EndTurn) return endTurnLine();
            return Refuse();
        case 8:
            if (action == Act::EndTurn) return Accept();
            if (action == Act::Undo) return Line("tut-round1-error-undo");
            return Refuse();
        case 10:
            if (action == Act::ZoomCard || action == Act::UnzoomCard || action == Act::StartCardHand) return false;
            if (IsChoice(action, subject, "play_leader") || action == Act::PlayCard) return Accept();
            return Refuse();
        case 12:
            // Zooming the farm finishes this step, with the hint for the build button put up
            // first. Building it straight from a menu finishes the step as well.
            if (action == Act::ZoomCard && civil && civil->IsFarm()) {
                ShowHint("tut-hint-build-farm-button");
                return AcceptAfterClearing();
            }
            if (IsChoice(action, subject, "build") && ChoiceCard(subject) && ChoiceCard(subject)->IsFarm())
                return AcceptAfterClearing();
            if (IsChoice(action, subject, "destroy")) {
                ReplaceSpeech("tut-round2-error-destroy", false);
                return Refuse();
            }
            return Refuse();
        case 14:
            return action == Act::Undo ? AcceptAfterClearing() : Refuse();
        case 15: {
            if (action == Act::Undo || action == Act::Redo) {
                ReplaceSpeech(action == Act::Undo ? "tut-round2-error-undo-more" : "tut-round2-error-redo", false);
                return Refuse();
            }
            const bool r = dragOrCancel(handled);
            if (handled) return r;
            if (action == Act::Build && civil && civil->IsMine()) {
                FadeDragCursor();
                return Accept();
            }
            return Refuse();
        }
        case 16:
            if (action == Act::StartCardRow) return DragStart();
            if (action == Act::DragCancel) return DragCancel();
            // The card is known by its kind and its age together, so one of the same kind from a
            // later age is refused.
            if (action == Act::TakeCard && civil && civil->IsActionCard() && civil->GetActionKind() == 14 &&
                civil->GetAge() == 0) {
                ClearPulsingComponents();
                FadeDragCursor();
                return Accept();
            }
            return Refuse();
        case 17:
            if (action == Act::StartCardRow) return false;
            if (action == Act::TakeCard && IsCivil(subject, "PYRAMIDS")) return Accept();
            if (action == Act::ZoomCard) {
                if (IsCivil(subject, "PYRAMIDS")) {
                    ClearPulsingComponents();
                    ShowHintKey("tut-hint-start-wonder");
                }
                return false;
            }
            // Closing the card without taking it returns to the start of the step, with the hint
            // and the pulse on row position 2 shown again.
            if (action == Act::UnzoomCard) {
                ShowHintKey("tut-hint-take-pyramids");
                if (Duv::Card* card = m_elements->RowCard(2)) AddPulsingComponent(card);
                return false;
            }
            if (IsChoice(action, subject, "take_civil") && ChoiceCard(subject) && ChoiceCard(subject)->IsWonder())
                return Accept();
            return Refuse();
        case 18:
            return action == Act::ZoomCard && IsCivil(subject, "PYRAMIDS") ? Accept() : Refuse();
        case 20:
            return action == Act::UnzoomCard ? Accept() : Refuse();
        case 23: case 36: case 48: case 56: case 64: case 87: case 101: case 131:
            return action == Act::EndTurn ? Accept() : Refuse();
        case 25: {
            Duv::Card* first = m_elements->CivilHandCard(0);
            // The zoomed card must be the very view that lies first in the hand. Testing first for
            // null matters: with an empty hand, a card without a view could otherwise compare
            // equal to it.
            return action == Act::ZoomCard && first && m_elements->ViewOf(subject.card) == first ? AcceptAfterClearing()
                                                                                             : Refuse();
        }
        case 26:
            // The step wants the player to try an entry that can't be chosen, so an ordinary menu
            // choice is refused here.
            return action == Act::MenuChoiceDisabled ? Accept() : Refuse();
        case 28:
            return action == Act::UnzoomCard ? AcceptAfterClearing() : Refuse();
        case 29: case 41:
            return action == Act::Population ? AcceptAfterClearing() : Refuse();
        case 31: case 42: case 44: {
            const bool r = dragOrCancel(handled);
            if (handled) return r;
            // Three steps share these rules and differ only in the building wanted: a lab in step
            // 31, a farm in step 42 and a temple in step 44.
            const bool target = civil && (m_step == 31 ? civil->IsLab() : m_step == 42 ? civil->IsFarm() : civil->IsTemple());
            if (action == Act::Build && target) {
                FadeDragCursor();
                return Accept();
            }
            return Refuse();
        }
        case 32:
            if (action == Act::MenuChoice && subject.choice && subject.choice->option >= 0) {
                Accept();
                ClearPulsingComponents();
                return false;
            }
            return Refuse();
        case 38:
            if (action == Act::BlueTokenStart) return false;
            if (action == Act::BuildWonder) return Accept();
            if (action == Act::ZoomCard && IsCivil(subject, "PYRAMIDS")) return false;
            if (IsChoice(action, subject, "wonder")) return Accept();
            return Refuse();
        case 40:
            if (action == Act::Undo) {
                // The redo count tells how many moves are already undone, so the step takes three
                // undos. The first finds 0 and hints at two more, the second finds 1 and hints at
                // one more, and the third finds 2 and is accepted.
                const int undone = local ? local->GetRedoCount() : 0;
                if (undone == 0) {
                    ShowHintKey("tut-hint-undo2");
                    return false;
                }
                if (undone == 1) {
                    ShowHintKey("tut-hint-undo1");
                    return false;
                }
                return AcceptAfterClearing();
            }
            return Refuse();
        case 43:
            return action == Act::Undo ? AcceptAfterClearing() : Refuse();
        case 50:
            if (action == Act::BlueTokenStart) return DragStart();
            if (action == Act::DragCancel) return DragCancel();
            // Dropping the token on the wonder doesn't finish the step. The hint changes to ask
            // for the decision, and the menu choice that follows is what moves the script on.
            if (action == Act::BuildWonder) {
                FadeDragCursor();
                ShowHintKey("tut-hint-pyramids-decision");
                return false;
            }
            if (IsChoice(action, subject, "wonder") && subject.choice->option >= 0) return Accept();
            return Refuse();
        case 51:
            if (action == Act::BlueTokenStart || action == Act::ZoomCard || action == Act::UnzoomCard) return false;
            // The stages are counted before this one is built, so finding 2 means that the third
            // is now being laid. Earlier stages are allowed but leave the step open.
            if (action == Act::BuildWonder) return image && image->wonderStagesBuilt == 2 ? Accept() : false;
            // An entry can build several stages at once, given by its number. With one stage
            // built, a choice of 2 makes 3 and is accepted; a choice of 1 makes 2 and is only let
            // through.
            if (IsChoice(action, subject, "wonder"))
                return image && image->wonderStagesBuilt + subject.choice->number == 3 ? Accept() : false;
            return Refuse();
        case 54:
            if (action == Act::UnzoomCard) {
                ClearEmphasisFrames();
                return Accept();
            }
            return Refuse();
        case 58:
            if (browsing) return false;
            if (action == Act::PlayCard && civil && civil->IsMine()) {
                // Remembers which way the player took: 0 for dragging the card, 1 for the menu
                // entry below.
                m_lastChoiceVariant = 0;
                return Accept();
            }
            if (IsChoice(action, subject, "develop")) {
                m_lastChoiceVariant = 1;
                return Accept();
            }
            return Refuse();
        case 60: case 63:
            // Workers move between the buildings' cards in the zoomed board: it may open and close.
            if (m_step == 63 && (action == Act::ZoomBuildings || action == Act::Unzoom)) return false;
            if (action == Act::StartTokenCard && civil && civil->IsMine()) return DragStart();
            if (action == Act::DragCancel) return DragCancel();
            if (action == Act::Upgrade) {
                FadeDragCursor();
                return Accept();
            }
            return Refuse();
        case 62: {
            if (browsing) return false;
            // Decides about a card played from the menu. The kind that has to be kept is refused
            // first, then the choice of food; what remains is allowed, and it finishes the step
            // when two cards are in hand, which means that one is left after it.
            auto heritageOrStockpile = [&](const CardDefinition* card, bool reserveFood) {
                if (card && card->IsActionCard() && card->GetActionKind() == 13)
                    return Line("tut-round6-error-heritage");
                if (reserveFood) return Line("tut-round6-error-food");
                return hand == 2 ? Accept() : false;
            };
            if (action == Act::PlayCard) {
                // The same rules for a card that is dragged. A card of kind 15 finishes the step
                // if the hand holds two, and cards of other kinds are let through without ending
                // it.
                if (civil && civil->IsActionCard() && civil->GetActionKind() == 13) return Line("tut-round6-error-heritage");
                if (civil && civil->IsActionCard() && civil->GetActionKind() == 15) return hand == 2 ? Accept() : false;
                return false;
            }
            if (IsChoice(action, subject, "play_action")) {
                const CardDefinition* card = ChoiceCard(subject);
                // The entry may come without a card. Its option is then taken as an index into the
                // civil hand, and the bounds are checked because the option can be negative or
                // past the end.
                if (!card && image && subject.choice->option >= 0 && subject.choice->option < int(image->civilHand.size()))
                    card = image->civilHand[size_t(subject.choice->option)]->card;
                const bool food = card && card->IsActionCard() && card->GetActionKind() == 16 && subject.choice->number == 1;
                return heritageOrStockpile(card, food);
            }
            return Refuse();
        }
        case 71: case 115: case 122:
            return action == Act::ZoomNation ? AcceptAfterClearing() : Refuse();
        case 73:
            if (action == Act::ZoomSwipeRight) {
                FadeDragCursor();
                return Accept();
            }
            return Refuse();
        case 75: {
            // Compared by view, so that the opponent's own government is meant and not another
            // card with the same text.
            MyCard* government = m_elements->GovernmentSlot(GetOpponent());
            return action == Act::ZoomCard && government && m_elements->ViewOf(subject.card) == government ? Accept()
                                                                                                       : Refuse();
        }
        case 77:
            if (action == Act::ZoomNation) {
                Accept();
                ClearPulsing();
                return false;
            }
            return Refuse();
        case 78: {
            MyCard* government = m_elements->GovernmentSlot();
            return action == Act::ZoomCard && government && m_elements->ViewOf(subject.card) == government ? Accept()
                                                                                                       : Refuse();
        }
        case 80: {
            // The step needs a free worker before a warrior can be built. Without a player image
            // there counts as being none.
            const bool freeWorker = image && image->freeWorkers > 0;
            if (browsing || action == Act::FreeWorkerStart) return false;
            if (action == Act::YellowBankStart && !freeWorker) return false;
            // A disabled entry may be tapped, but it counts as a failed try and brings the hint
            // below closer.
            if (action == Act::MenuChoiceDisabled) {
                ++m_retryCount;
                return false;
            }
            // Allowed while there is no free worker. Once there is one, a further increase falls
            // through to the refusal at the end.
            if (action == Act::Population && !freeWorker) {
                ReplaceSpeech("tut-round7-proceed", false);
                ClearPulsingComponents();
                return false;
            }
            if (IsChoice(action, subject, "build") && ChoiceCard(subject) && ChoiceCard(subject)->IsInfantry())
                return Accept();
            if (action == Act::Build && civil && civil->IsInfantry() && civil->GetAge() == 0) return Accept();
            if (IsChoice(action, subject, "destroy") && ChoiceCard(subject) && ChoiceCard(subject)->IsInfantry()) {
                ++m_retryCount;
                return Line("tut-round7-error-disband");
            }
            ++m_retryCount;
            // Counting from 0, the first four wrong tries just flash. The fifth brings the spoken
            // hint and the pulse on the population button, unless a free worker is already there.
            if (m_retryCount <= 4 || freeWorker) return Refuse();
            ReplaceSpeech("tut-round7-error-hint", false);
            if (Duv::Component* button = m_elements->RaisePopulationButton()) AddPulsingComponent(button);
            // Starting again from -5 spaces out the reminder: the next nine wrong tries flash, and
            // the tenth brings the count to 5 and the hint back.
            m_retryCount = -5;
            return RefuseQuietly();
        }
        case 81:
            if (browsing) return false;
            // Taking the card is half of the task and is let through with the pulses cleared. The
            // step ends when the card is developed, by drag or through the menu.
            if ((action == Act::TakeCard && IsCivil(subject, "WARFARE")) || ChoiceIs(action, subject, "take_civil", "WARFARE")) {
                ClearPulsingComponents();
                return false;
            }
            if ((action == Act::PlayCard && IsCivil(subject, "WARFARE")) || ChoiceIs(action, subject, "develop", "WARFARE"))
                return Accept();
            return Refuse();
        case 83: {
            if (action != Act::ZoomSwipeRight && action != Act::ZoomSwipeLeft) return Refuse();
            // Counts the swipes in both directions, whether or not they lead to the buildings.
            ++m_secondaryCount;
            // On target: the swipe turns the zoom to the buildings.
            const bool onTarget =
                ZoomArea::NeighbourPage(m_elements->GetZoomPage(), action == Act::ZoomSwipeRight) == kZoomBuildings;
            // The first two swipes are free exploring. From the third on, a swipe that leads
            // elsewhere is still carried out, but the tutor asks for the buildings.
            if (m_secondaryCount < 3) return false;
            if (!onTarget) {
                ReplaceSpeech("tut-round7-find-buildings", false);
                ShowHintKey("tut-hint-find-buildings");
                return false;
            }
            // Reaching the buildings with the third swipe is let through without ending the step.
            // From the fourth swipe on, arriving there is accepted.
            return m_secondaryCount == 3 ? false : Accept();
        }
        case 84:
            if (browsing) return false;
            if (action == Act::Upgrade || IsChoice(action, subject, "upgrade")) return Accept();
            return Refuse();
        case 91:
            return action == Act::ZoomCard && TypeLetter(MilitaryOf(subject)) == 'E' ? Accept() : Refuse();
        case 92: {
            if (browsing) return false;
            const MilitaryCardDefinition* card = nullptr;
            // A dragged card comes with the subject and a menu entry brings its own, so the card
            // is fetched from the place that fits the action.
            if (action == Act::PlayEvent) card = MilitaryOf(subject);
            if (IsChoice(action, subject, "event")) card = subject.choice->military;
            if (action == Act::PlayEvent || IsChoice(action, subject, "event")) {
                // Keeps which event was played, 1 for NEW_DEPOSITS and 0 for another one or none.
                // The step is finished in either case.
                m_lastChoiceVariant = card && card->GetId() == "NEW_DEPOSITS" ? 1 : 0;
                return Accept();
            }
            return Refuse();
        }
        case 93: case 104:
            return action == Act::CloseEvent ? Accept() : Refuse();
        case 96:
            return action == Act::ZoomCard && IsCivil(subject, "MONARCHY") ? Accept() : Refuse();
        case 97:
            // Tapping a disabled entry does no harm and leaves the step open; an enabled one
            // finishes it, whichever it is.
            if (action == Act::MenuChoiceDisabled) return false;
            return action == Act::MenuChoice ? Accept() : Refuse();
        case 98:
            return action == Act::Undo ? AcceptAfterClearing() : Refuse();
        case 99: {
            if (browsing) return false;
            if (action == Act::MenuChoiceDisabled) {
                ++m_retryCount;
                return false;
            }
            // Answers a wrong move with a line that goes away at the player's next action, which
            // OnEvent sees to. The move counts as a try and is refused without a flash.
            auto closingLine = [&](const char* key) {
                ReplaceSpeech(key, false);
                SetCloseOnAction();
                ++m_retryCount;
                return RefuseQuietly();
            };
            if (action == Act::Population) return closingLine("tut-round8-error-population");
            if (IsChoice(action, subject, "play_action") || (action == Act::PlayCard && civil && civil->IsActionCard()))
                return closingLine("tut-round8-error-heritage");
            if (IsChoice(action, subject, "destroy")) return closingLine("tut-round8-error-destroy");
            const CardDefinition* taken = IsChoice(action, subject, "take_civil") ? ChoiceCard(subject)
                                          : action == Act::TakeCard                 ? civil
                                                                                  : nullptr;
            // The right card is being taken, so the count of tries starts over for the next part
            // of the task.
            if (taken && taken->IsLab()) {
                ReplaceSpeech("tut-round8-proceed1", false);
                SetCloseOnAction();
                m_retryCount = 0;
                return false;
            }
            // There is no return here: the tutor speaks about the wrong card, and the take then
            // runs on to be counted and refused at the end of the case.
            if (taken) {
                ReplaceSpeech("tut-round8-error-card", false);
                SetCloseOnAction();
            }
            // Developing the lab is let through, but the step stays open because the upgrades are
            // still to come.
            if ((IsChoice(action, subject, "develop") && ChoiceCard(subject) && ChoiceCard(subject)->IsLab()) ||
                (action == Act::PlayCard && civil && civil->IsLab())) {
                ReplaceSpeech("tut-round8-proceed2", false);
                SetCloseOnAction();
                return false;
            }
            // The count is from before this upgrade. At 0 the upgrade is allowed and the step goes
            // on; at 1 this is the second one, and it finishes the step.
            if (IsChoice(action, subject, "upgrade") || action == Act::Upgrade)
                return image && image->Slot(kLab, 1).count == 1 ? Accept() : false;
            ++m_retryCount;
            const CardDefinition* labI = m_elements->CardOfKind(kLab, 1);
            // How far the player has come with the new lab: 2 when it is in play, 1 when the card
            // is in hand, 0 when it is still to be taken. It picks the hint that helps now.
            const int progress = image && image->Slot(kLab, 1).inPlay              ? 2
                                 : image && labI && image->HasCardInHand(labI) ? 1
                                                                                    : 0;
            // The eighth counted try without the card brings the hint to take it. Going back to -6
            // means fourteen more tries before it is repeated.
            if (m_retryCount > 7 && progress == 0) {
                ReplaceSpeech("tut-round8-error-hint-card", false);
                m_retryCount = -6;
                return RefuseQuietly();
            }
            // With the card in hand the hint to play it comes at the sixth try already. Restarting
            // at -8 again gives fourteen tries until the next one. Once the lab is in play, wrong
            // moves only flash.
            if (m_retryCount > 5 && progress == 1) {
                ReplaceSpeech("tut-round8-error-hint-play", false);
                m_retryCount = -8;
                return RefuseQuietly();
            }
            return Refuse();
        }
        case 108: case 112:
            return action == Act::DeckEvents ? AcceptAfterClearing() : Refuse();
        case 110: case 139:
            if (browsing) return false;
            if (action == Act::PlayEvent || IsChoice(action, subject, "event")) {
                const MilitaryCardDefinition* card = action == Act::PlayEvent ? MilitaryOf(subject) : subject.choice->military;
                // Step 110 insists on a territory, while step 139 takes whatever event is played.
                // A null card has the letter 0 and is refused in step 110.
                if (m_step == 110 && TypeLetter(card) != 'N') return Refuse();
                return AcceptAfterClearing();
            }
            return Refuse();
        case 117:
            if (action == Act::ZoomCard && subject.card && m_elements->ViewOf(subject.card) == m_elements->OpponentTacticCard()) {
                Accept();
                ClearPulsingComponents();
                return false;
            }
            return Refuse();
        case 123:
            if (browsing) return false;
            if (IsChoice(action, subject, "play_leader") || (action == Act::PlayCard && civil && civil->IsLeader()))
                return Accept();
            return Refuse();
        case 124:
            // The leader must be the one on the board; the location rules out a leader zoomed in
            // the hand or in the card row.
            if (action == Act::ZoomCard && civil && civil->IsLeader() && subject.card->GetLocation() == LocationBoard) {
                Accept();
                ClearPulsingComponents();
                return false;
            }
            return Refuse();
        case 126:
            if (browsing) return false;
            // Works like the step for WARFARE: taking the card is allowed and clears the pulses,
            // and developing it finishes the step.
            if ((action == Act::TakeCard && IsCivil(subject, "CARTOGRAPHY")) ||
                ChoiceIs(action, subject, "take_civil", "CARTOGRAPHY")) {
                ClearPulsingComponents();
                return false;
            }
            if ((action == Act::PlayCard && IsCivil(subject, "CARTOGRAPHY")) ||
                ChoiceIs(action, subject, "develop", "CARTOGRAPHY"))
                return Accept();
            return Refuse();
        case 129: {
            const bool few = image && image->Slot(kInfantry, 0).count < 3;
            // The free workers still missing. With two warriors and no free worker it is 2, with
            // two warriors and one free worker 1, and with three warriors and one free worker 0.
            // Without a player image it comes to 1.
            const int need = (few ? 2 : 1) - (image ? image->freeWorkers : 0);
            if (browsing || (action == Act::FreeWorkerStart && few) || (action == Act::YellowBankStart && need > 0) ||
                action == Act::MenuChoiceDisabled)
                return false;
            // Increasing the population is allowed as long as workers are missing. If two were
            // missing the hint still asks for another increase, and if one was missing it turns to
            // building the warriors.
            if (action == Act::Population && need > 0) {
                if (few) {
                    ShowHintKey(need == 2 ? "tut-hint-pop-warrior" : "tut-hint-warrior");
                } else {
                    CompleteCommand();
                }
                return false;
            }
            if ((IsChoice(action, subject, "build") && ChoiceCard(subject) && ChoiceCard(subject)->IsInfantry()) ||
                (action == Act::Build && civil && civil->IsInfantry() && civil->GetAge() == 0)) {
                // Accepted only when no worker was missing before this build. With two warriors
                // and one free worker the build goes ahead, but the hint sends the player back for
                // more population.
                if (need == 0) return Accept();
                ShowHintKey("tut-hint-pop");
                return false;
            }
            return Refuse();
        }
        case 132: {
            if (browsing) return false;
            if (IsChoice(action, subject, "mark") || action == Act::DiscardMark || action == Act::Mark) {
                // The second mark moves the script on and queues the tutor's remarks once. Later
                // marks are let through without repeating them, and taking a mark off doesn't
                // lower the count.
                if (++m_secondaryCount == 2) {
                    Accept();
                    SpeakAt("tut-round9-intermezzo-v", [this] { return static_cast<Duv::Component*>(m_elements->PyramidsPicture()); });
                    Speak("tut-round9-intermezzo");
                    SpeakAt("tut-round9-intermezzo-v1", [this] { return static_cast<Duv::Component*>(m_elements->PyramidsPicture()); });
                    Speak("tut-round9-intermezzo1");
                    AttachHint("tut-hint-discard-intermezzo");
                    SetCloseOnAction();
                }
                return false;
            }
            if (IsChoice(action, subject, "unmark") || action == Act::DiscardUnmark || action == Act::Unmark) return false;
            if (action == Act::DiscardConfirm) {
                bool bonus = false, tactic = false;
                // Looks through all the marked cards before answering, so the line about the bonus
                // card takes precedence when a tactic is marked too. The discard goes through if
                // neither kind is among them.
                for (CardInstance* card : m_elements->MarkedMilitaryCards()) {
                    const char type = TypeLetter(card->GetMilitary());
                    bonus |= type == 'B';
                    tactic |= type == 'T';
                }
                if (bonus) return Line("tut-round9-error-bonus");
                if (tactic) return Line("tut-round9-error-tactic");
                return Accept();
            }
            return RefuseQuietly();
        }
        case 134: case 149: case 154:
            return action == Act::CloseDialog ? Accept() : Refuse();
        case 137: {
            if (action == Act::DialogCardStart || action == Act::DialogCardDragged) return false;
            if (action == Act::DefenseConcede) return Line("tut-round9-error-concede");
            if (action == Act::DefenseConfirm) {
                int bonus = 0, other = 0;
                for (const MilitaryCardDefinition* card : m_elements->DefenceCards()) {
                    if (card && card->IsBonus())
                        ++bonus;
                    else
                        ++other;
                }
                // A bonus card weighs 2 and another card 1, with 4 as the limit. Two bonus cards
                // make 4 and pass; two bonus cards and one other make 5 and are too much.
                if (other + 2 * bonus > 4) return Line("tut-round9-error-too-much");
                // Within the limit, a single other card is still refused: one bonus and one other
                // make 3 but bring this line. An accepted defence thus holds bonus cards alone,
                // two at most.
                if (other > 0) return Line("tut-round9-error-different");
                return Accept();
            }
            // Other keys flash the hint bar but are let through all the same, unlike with Refuse.
            ShowRefusalFlash();
            return false;
        }
        case 138:
            // The defended aggression's result waits for its OK before the
            // opponent's turn goes on.
            return action == Act::CloseDialog ? false : RefuseQuietly();
        case 141:
            // Warriors dragged into the bid until it makes the first bid (one
            // warrior and the player's colonisation bonus make less).
            if (action == Act::ColUnitDragStart) return DragStart();
            if (action == Act::ColUnitReturned) return DragCancel();
            if (action != Act::ColUnitDragged) return Refuse();
            // A warrior that leaves the force at 2 is let into the bid, and the cursor starts
            // again to ask for another. At 3 the step is done.
            return m_elements->TrialForceWithWarrior() >= kFirstBid ? Accept() : DragCancel();
        case 142:
            return action == Act::ColBidDown ? Accept() : Refuse();
        case 143:
            return action == Act::ColBidDown ? AcceptAfterClearing() : Refuse();
        case 144:
            return action == Act::ColConfirm ? AcceptAfterClearing() : Refuse();
        case 145:
        {
            // The dialog names the avatar that was clicked; its bid marker lies in it.
            bool opponents = false;
            // Climbs from the opponent's avatar through its parents, so the clicked component
            // matches if it is the avatar or something that contains it. Without a clicked
            // component or an avatar nothing matches and the click is refused.
            for (const Duv::Component* c = m_elements->BidAvatar(GetOpponent()); c && subject.component; c = c->GetParent())
                opponents |= c == subject.component;
            return action == Act::ColZoom && opponents ? AcceptAfterClearing() : Refuse();
        }
        case 148: {
            // The bid as it stands before the key takes effect. Going up from 3 or down from 5
            // therefore lands on 4, the bid the step wants, and the confirm button starts to
            // pulse.
            const int bid = m_elements->CurrentBid();
            if ((action == Act::ColBidUp && bid == 3) || (action == Act::ColBidDown && bid == 5)) {
                if (Duv::Component* confirm = m_elements->BidConfirmButton()) AddPulsingComponent(confirm);
                return false;
            }
            // This change leads away from 4 or doesn't reach it yet, so the confirm button must
            // not go on pulsing. The player may still move the bid freely.
            if (action == Act::ColBidUp || action == Act::ColBidDown) {
                ClearPulsingComponents();
                return false;
            }
            // Confirming is accepted at 4 and refused at other bids, so the player can't leave the
            // step with a wrong one.
            if (action == Act::ColConfirm) return bid == 4 ? AcceptAfterClearing() : Refuse();
            return Refuse();
        }
        case 151:
            if (action == Act::DialogCardStart) return false;
            return action == Act::DialogCardDragged ? Accept() : Refuse();
        case 152:
            // Warriors sent until the sending makes the bid (the card and one
            // warrior make less).
            if (action == Act::ColUnitDragStart || action == Act::ColUnitReturned) return false;
            if (action != Act::ColUnitDragged) return Refuse();
            // While the force is below what the bid requires, the warrior is let in and the step
            // waits for the next. With 4 required, a force of 3 keeps it open and 4 ends it.
            return m_elements->TrialForceWithWarrior() >= m_elements->SendingRequiredStrength() ? Accept() : false;
        case 153:
            return action == Act::ColonizeConfirm ? AcceptAfterClearing() : Refuse();
        case 155: {
            // The player is on his own here: all the actions that get this far are allowed, and
            // only ending the turn is examined.
            if (action != Act::EndTurn) return false;
            const PlayerImage* opponent = GetOpponentImage();
            // A missing image counts as strength 0. The turn may end only with more strength than
            // the opponent: 5 against 6 is too weak, 6 against 6 gets the line for a tie, and 7
            // against 6 is accepted.
            const int own = image ? image->strength : 0, other = opponent ? opponent->strength : 0;
            if (own < other) return Line("tut-round10-error-weak", true);
            if (own == other) return Line("tut-round10-error-same", true);
            return Accept();
        }
        default: break;
    }
    // A step without rules takes nothing.
    return RefuseQuietly();
}

}  // namespace Zov
