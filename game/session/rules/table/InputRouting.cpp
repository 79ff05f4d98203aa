// The routing of the table's gestures to a state's input slots, in a fixed
// order that stops at the first slot that takes the gesture: the tutorial's
// holds, the table's controls for a player who left, the hover over the
// hands, the log, an open dialog, the state's table tap, then (unless the
// stored events are being replayed) the table's many input slots.
#include "engine/app/input/Gesture.h"
#include "game/session/states/BaseState.h"

namespace Zov {

namespace {

// Sends each gesture through a chain of handlers in which true means taken and ends the search.
// The handlers of the table sit behind one TableInput, shared by all states through this pointer;
// while none is set, a null object stands in. Mouse hover over the hands is worked out here and
// only moves the highlight.
TableInput* g_tableInput = nullptr;

// Lets GetTableInput return a reference in every case, so its callers need no null check. The
// object is made at the first call.
TableInput& NoTableInput()
{
    static NullTableInput none;
    return none;
}

bool Is(const Vesk::GestureEvent& gesture, const char* type) { return gesture.GetTypeName() == type; }

// A hover highlight moves this fast.
constexpr float kHoverAnimationSeconds = 0.25f;
// A hand showing its cards as a military hand takes no hover highlight.
constexpr int kMilitaryHandMode = 2;

}  // namespace

TableInput* SetTableInput(TableInput* input)
{
    TableInput* previous = g_tableInput;
    g_tableInput = input;
    return previous;
}

TableInput& GetTableInput() { return g_tableInput ? *g_tableInput : NoTableInput(); }

bool GameSession::BaseState::OnTableTap(Duv::Component* component, const Vesk::GestureEvent& gesture)
{
    return GetTableInput().OnSlot(TableInput::TableTap, *this, component, gesture);
}

bool GameSession::BaseState::OnButton(Duv::Component* component, const Vesk::GestureEvent& gesture)
{
    return GetTableInput().OnSlot(TableInput::Button, *this, component, gesture);
}

bool GameSession::BaseState::OnCivilDeckTap(Duv::Component* component, const Vesk::GestureEvent& gesture)
{
    return GetTableInput().OnSlot(TableInput::CivilDeck, *this, component, gesture);
}

bool GameSession::BaseState::OnMilitaryOrEventDeckTap(Duv::Component* component, const Vesk::GestureEvent& gesture)
{
    return GetTableInput().OnSlot(TableInput::MilitaryOrEventDeck, *this, component, gesture);
}

// Order is the rule here: a handler sees a gesture only if all before it passed it on. Moving a
// call up or down changes which one wins when two would take the same gesture.
bool GameSession::BaseState::HandleInput(Duv::Component* component, const Vesk::GestureEvent& gesture)
{
    // Held: a handler may change the state stack.
    Vesk::RefPtr<Duv::State> self(this);
    GameSession& session = GetGameSession();
    TableInput& table = GetTableInput();
    if (SessionTutorial* tutorial = session.GetTutorial()) {
        if (table.IsTableRoot(component) && tutorial->OnEvent(TutorialAction::TableTouch, {})) return true;
        // While the tutorial waits, every gesture ends here, but only a tap or a button event
        // moves it on.
        if (tutorial->IsWaitingForTap()) {
            if (gesture.IsKindOf(Vesk::kTapGestureEvent) || table.IsButtonEvent(gesture)) tutorial->OnTap();
            return true;
        }
    }
    Player* local = session.GetLocalGamePlayer();
    // A removed player reaches these controls this early, hence during a replay too; for the
    // others they come after the replay check.
    if (local && session.IsRemovedPlayer(local) && table.HandleSceneControls(component, gesture)) return true;
    if (HandleHandHover(component, gesture)) return true;
    if (table.OnSlot(TableInput::LogArea, *this, component, gesture)) return true;
    if (table.HandleOpenDialog(component, gesture)) return true;
    if (OnTableTap(component, gesture)) return true;
    // Reported as taken, so that the gesture goes no further.
    if (session.IsReplaying()) return true;

    // Each list is tried from left to right, so the order of its entries matters as well. The zoom
    // area and card detail handlers run between the groups.
    static constexpr TableInput::Slot kAfterZoomArea[] = {TableInput::Zoom, TableInput::Detail};
    static constexpr TableInput::Slot kAfterCardDetail[] = {
        TableInput::ActionMenuChoice, TableInput::Reminder,   TableInput::CardGesture, TableInput::DiscardMark,
        TableInput::Nation,           TableInput::FreeWorker, TableInput::BlueToken,   TableInput::YellowBank};
    if (OnButton(component, gesture)) return true;
    if (table.OnSlot(TableInput::Tableau, *this, component, gesture)) return true;
    if (table.HandleSceneControls(component, gesture)) return true;
    if (table.HandleZoomArea(component, gesture)) return true;
    for (TableInput::Slot slot : kAfterZoomArea)
        if (table.OnSlot(slot, *this, component, gesture)) return true;
    if (table.HandleCardDetail(component, gesture)) return true;
    for (TableInput::Slot slot : kAfterCardDetail)
        if (table.OnSlot(slot, *this, component, gesture)) return true;
    if (OnCivilDeckTap(component, gesture) || OnMilitaryOrEventDeckTap(component, gesture)) return true;
    return HandleComponentInput(component, gesture);
}

bool GameSession::BaseState::HandleHandHover(Duv::Component* component, const Vesk::GestureEvent& gesture)
{
    if (!gesture.IsKindOf(Vesk::kMouseoverGestureEvent)) return false;
    TableInput& table = GetTableInput();
    TableHand* hands[2] = {table.GetShownHand(false), table.GetShownHand(true)};
    // Dropped from both loops below, so a hover over such a hand is passed on to the later
    // handlers.
    if (hands[1] && hands[1]->GetCardMode() == kMilitaryHandMode) hands[1] = nullptr;
    for (TableHand* hand : hands) {
        // The pointer is on the hand itself, not on one of its cards, so no card gains the
        // highlight and at most the present one is cleared.
        if (hand && hand->IsHand(component)) {
            OnHandHoverEnd(*hand, gesture);
            return true;
        }
    }
    bool taken = false;
    for (TableHand* hand : hands) {
        if (!hand || !hand->Holds(component)) continue;
        taken = true;
        // A card being placed keeps its look, yet the hover still counts as taken.
        if (!table.IsCardBeingPlaced(component)) OnHandCardHover(*hand, component, gesture);
    }
    return taken;
}

// Only the start of a hover on a card of this hand sets the highlight. Everything else goes to
// OnHandHoverEnd, which decides whether it really is an end.
void GameSession::BaseState::OnHandCardHover(TableHand& hand, Duv::Component* card, const Vesk::GestureEvent& gesture)
{
    if (!hand.Holds(card) || !Is(gesture, Vesk::kMouseoverStartGestureEvent)) {
        OnHandHoverEnd(hand, gesture);
        return;
    }
    // Earlier card changes are applied before the new highlight is set, and the animation is
    // started last; OnHandHoverEnd keeps the same order.
    hand.ApplyCardChanges();
    hand.SetHighlightedCard(card);
    hand.AnimateCardChanges(kHoverAnimationSeconds);
}

void GameSession::BaseState::OnHandHoverEnd(TableHand& hand, const Vesk::GestureEvent& gesture)
{
    // An end that still lies under the hand is ignored, so the highlight is not dropped on the way
    // from one card to the next.
    if (!Is(gesture, Vesk::kMouseoverEndGestureEvent) || hand.IsUnder(gesture)) return;
    hand.ApplyCardChanges();
    hand.SetHighlightedCard(nullptr);
    hand.Layout(0.0f);
    hand.AnimateCardChanges(kHoverAnimationSeconds);
}

}  // namespace Zov
