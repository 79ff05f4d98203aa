// The card row's cards under the pointer: a tap opens the card's detail; a
// double tap, or a drag that ends off the row, takes the card for the
// person acting; a drag that ends on the row, or a take the rules refuse,
// puts the card back in its place.
#include "engine/app/input/Gesture.h"
#include "framework/ui/cards/Card.h"
#include "framework/ui/cards/CardSlot.h"
#include "framework/ui/cards/PlayerHand.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/tablemodel/HandModel.h"
#include "game/table/bind/TableBindings.h"
#include "game/tablemodel/TableModel.h"
#include "game/table/scene/GameScene.h"
#include "game/table/scene/GameSceneInternal.h"

namespace Zov {

using namespace tablescene;

namespace {

// Tests for one exact gesture type, where IsKindOf accepts the whole drag family; this tells the
// start and end of a drag from its moves.
bool IsType(const Vesk::GestureEvent& gesture, const char* type) { return gesture.GetTypeName() == type; }

// A gesture that is neither drag nor tap gives the origin; the handlers below ask for the point
// only once they know they have a drag.
Duv::Vec2f PointOf(const Vesk::GestureEvent& gesture)
{
    if (const auto* drag = dynamic_cast<const Vesk::DragGestureEvent*>(&gesture)) return {drag->x, drag->y};
    if (const auto* tap = dynamic_cast<const Vesk::TapGestureEvent*>(&gesture)) return {tap->x, tap->y};
    return {0, 0};
}

}  // namespace

// Gates double taps and drags, while plain taps are handled before it is asked. The
// politics-and-actions state must be the current one and in its actions part with nothing pending,
// input must be on, and the local player must both have the turn and be the one shown. A replay
// never counts as acting.
bool GameScene::IsPersonActing() const
{
    GameSession::PoliticsAndActions* turn = m_session->FindPoliticsAndActions();
    Player* local = m_session->GetLocalGamePlayer();
    return turn && m_session->GetCurrentState() == turn && m_inputEnabled && local &&
           m_session->GetTurnPlayer() == local && m_shownPlayer == local && turn->IsInActions() &&
           !turn->GetPendingAction() && !m_session->IsReplaying();
}

// The gestures are switched on even when the person may not act, since a tap still opens the
// detail; the handlers decide about the rest. Layers 2 for hands and 3 for the row are the ones
// the handlers restore after a drag, so they have to be changed together.
void GameScene::RefreshCardGestures()
{
    // Gesture search matches a component's own layer: the cards carry their part's.
    // The shown person's own hands.
    if (m_shownPlayer && m_shownPlayer == m_session->GetLocalGamePlayer())
        for (bool military : {false, true})
            if (Duv::PlayerHand* hand = GetHand(m_shownPlayer, military))
                for (const auto& card : hand->GetCards()) {
                    SetLayers(card, 2);
                    card->SetTapIgnored(false);
                    card->SetDoubleTapIgnored(false);
                    card->SetDragIgnored(false);
                }
    for (const auto& slot : m_rowSlots) {
        Duv::Card* card = slot->GetCard();
        if (!card) continue;
        SetLayers(card, 3);
        card->SetTapIgnored(false);
        card->SetDoubleTapIgnored(false);
        card->SetDragIgnored(false);
    }
}

// The model's row gives the position, so the view returns to the slot where the card lies now. A
// card no longer in the row, or without a view, is left alone.
void GameScene::PutBackInRow(CardInstance* card)
{
    TableModel* table = m_session->GetTable();
    if (!card || !table || !m_cardViews) return;
    const int position = table->GetCardRow().IndexOfCard(card);
    Duv::Card* view = m_cardViews->FindCardView(card);
    if (position < 0 || !view) return;
    Duv::CardSlot* slot = GetRowSlot(position);
    if (slot) slot->SetCard(view);
}

// Returns true when the gesture is used up and false when it is not for this handler. Taps come
// first and need no turn; after the check for acting, a double tap takes the card at once, while a
// drag runs through start, moves and end with m_draggedRowCard linking the steps.
bool GameScene::OnRowCardGesture(GameSession::BaseState& state, Duv::Component* component,
                                 const Vesk::GestureEvent& gesture)
{
    CardInstance* card = FindCardOf(component);
    if (!card) return false;
    auto* view = static_cast<Duv::Card*>(component);
    if (gesture.IsKindOf(Vesk::kTapGestureEvent)) {
        if (TutorialRefusesDetail(card)) return true;
        ToggleCardDetail(card);
        m_session->RefreshTable();
        return true;
    }
    // Drags are still used up when the person may not act, so the card stays put and nothing else
    // receives them; a double tap is passed on.
    if (!IsPersonActing()) return gesture.IsKindOf(Vesk::kDragGestureEvent);
    TableModel& table = *m_session->GetTable();
    auto take = [&] {
        // The tutorial may hold the take back: the card stays in its place.
        if (m_session->SendTutorialTrigger(TutorialAction::TakeCard, card)) {
            PutBackInRow(card);
            return;
        }
        state.TakeCardFromRow(card);
        // Refused by the rules (or waiting on nothing): the card goes back to its place.
        if (table.GetCardRow().IndexOfCard(card) >= 0) PutBackInRow(card);
    };
    if (gesture.IsKindOf(Vesk::kDoubleTapGestureEvent)) {
        take();
        return true;
    }
    if (!gesture.IsKindOf(Vesk::kDragGestureEvent)) return false;
    const Duv::Vec2f at = PointOf(gesture);
    if (IsType(gesture, Vesk::kDragStartGestureEvent)) {
        // A start held back by the tutorial leaves m_draggedRowCard unset, so the check further
        // down swallows that drag's moves and end without moving the card or taking it.
        if (m_session->SendTutorialTrigger(TutorialAction::StartCardRow, card)) return true;
        m_draggedRowCard = card;
        SetLayers(view, 7);
        RequestDrag(view, at.x, at.y);
        return true;
    }
    if (m_draggedRowCard != card) return true;
    if (IsType(gesture, Vesk::kDragEndGestureEvent)) {
        // The drag is finished and its state cleared before the drop is judged, so putting back or
        // taking works on a view that is no longer being dragged and is on the row's layer again.
        DragTo(at.x, at.y);
        EndDrag(nullptr);
        m_draggedRowCard = nullptr;
        SetLayers(view, 3);
        // Dropped back on the row: no take.
        if (m_cardRow && m_cardRow->HitTest(at.x, at.y)) {
            m_session->SendTutorialTrigger(TutorialAction::DragCancel, card);
            PutBackInRow(card);
        } else {
            take();
        }
        m_session->RefreshTable();
        return true;
    }
    DragTo(at.x, at.y);
    return true;
}

// Finds the card by comparing the component with the view of each card in the local player's
// hands, civil before military, and last with the leader reminder. The seat is checked against the
// player count before the hand is fetched. The military flag is written only on a match.
CardInstance* GameScene::FindHandCardOf(const Duv::Component* component, bool& military) const
{
    TableModel* table = m_session->GetTable();
    Player* local = m_session->GetLocalGamePlayer();
    if (!component || !table || !local || !m_cardViews) return nullptr;
    const int seat = local->GetSeatIndex();
    if (seat < 0 || seat >= table->GetPlayerCount()) return nullptr;
    HandModel& hand = table->GetHand(seat);
    for (bool m : {false, true})
        for (const CardInstanceRef& card : m ? hand.GetMilitaryCards() : hand.GetCivilCards())
            if (m_cardViews->FindCardView(card.Get()) == component) {
                military = m;
                return card.Get();
            }
    // Counted as military, so a double tap or drag on it goes to PlayMilitaryCard.
    if (m_leaderReminder && m_cardViews->FindCardView(m_leaderReminder) == component) {
        military = true;
        return m_leaderReminder;
    }
    return nullptr;
}

// Follows the same steps as the row handler, with layer 2 and the hand in place of layer 3 and the
// row. A card found here implies a local player, because FindHandCardOf returns null without one.
bool GameScene::OnHandCardGesture(GameSession::BaseState& state, Duv::Component* component,
                                  const Vesk::GestureEvent& gesture)
{
    bool military = false;
    CardInstance* card = FindHandCardOf(component, military);
    if (!card) return false;
    auto* view = static_cast<Duv::Card*>(component);
    Player* local = m_session->GetLocalGamePlayer();
    Duv::PlayerHand* hand = GetHand(local, military);
    if (gesture.IsKindOf(Vesk::kTapGestureEvent)) {
        if (TutorialRefusesDetail(card)) return true;
        ToggleCardDetail(card);
        m_session->RefreshTable();
        return true;
    }
    // Military cards are also played in the politics (events, territories, aggressions, pacts).
    GameSession::PoliticsAndActions* phase = m_session->FindPoliticsAndActions();
    // The same conditions as IsPersonActing, but for the politics part of the turn and for
    // military cards only; a civil card cannot be played then.
    const bool politics = military && phase && m_session->GetCurrentState() == phase && m_inputEnabled && local &&
                          m_session->GetTurnPlayer() == local && m_shownPlayer == local && phase->IsInPolitics() &&
                          !phase->GetPendingAction() && !m_session->IsReplaying();
    if (!IsPersonActing() && !politics) return gesture.IsKindOf(Vesk::kDragGestureEvent);
    auto play = [&] {
        GameSession::PoliticsAndActions* turn = m_session->FindPoliticsAndActions();
        // Military cards go to the turn state, civil ones to the state that received the gesture.
        // A false result lays the whole hand out again, which brings a dragged card back to its
        // place.
        const bool started = military ? (turn && turn->PlayMilitaryCard(local, card)) : state.PlayCivilCard(local, card);
        // Not started (or waiting on a menu): the card lies in its hand again.
        if (!started && hand) hand->Layout(0.2f);
    };
    if (gesture.IsKindOf(Vesk::kDoubleTapGestureEvent)) {
        play();
        return true;
    }
    if (!gesture.IsKindOf(Vesk::kDragGestureEvent)) return false;
    const Duv::Vec2f at = PointOf(gesture);
    if (IsType(gesture, Vesk::kDragStartGestureEvent)) {
        if (m_session->SendTutorialTrigger(TutorialAction::StartCardHand, card)) return true;
        m_draggedHandCard = card;
        SetLayers(view, 7);
        RequestDrag(view, at.x, at.y);
        return true;
    }
    if (m_draggedHandCard != card) return true;
    if (IsType(gesture, Vesk::kDragEndGestureEvent)) {
        DragTo(at.x, at.y);
        EndDrag(nullptr);
        m_draggedHandCard = nullptr;
        SetLayers(view, 2);
        // Dropped back on the hand: nothing is played.
        if (hand && hand->HitTest(at.x, at.y)) {
            m_session->SendTutorialTrigger(TutorialAction::DragCancel, card);
            hand->Layout(0.2f);
        } else {
            play();
        }
        m_session->RefreshTable();
        return true;
    }
    DragTo(at.x, at.y);
    return true;
}

}  // namespace Zov
