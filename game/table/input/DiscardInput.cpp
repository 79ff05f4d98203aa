// The discard of military cards above the hand limit at the end of a turn,
// or of those an event takes: a tap on a card of the person's military hand
// marks it (or takes the mark off), and the confirm button, enabled once
// exactly as many cards as must go are marked, discards them. The marks are the table's own; nothing is
// posted before the confirm.
#include <algorithm>

#include "engine/app/input/Gesture.h"
#include "framework/ui/cards/Card.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/table/bind/TableBindings.h"
#include "game/table/input/ControlArea.h"
#include "game/table/model/HandModel.h"
#include "game/table/model/TableModel.h"
#include "game/table/scene/GameScene.h"

namespace Zov {

namespace {

// A marked card is tinted so the person sees what goes.
const Duv::Color4 kMarkedTint{255, 120, 120, 255};
const Duv::Color4 kUnmarkedTint{255, 255, 255, 255};

}  // namespace

bool GameScene::IsChoosingDiscards() const
{
    GameSession::PoliticsAndActions* turn = m_session->FindPoliticsAndActions();
    Player* local = m_session->GetLocalGamePlayer();
    if (!turn || m_session->GetCurrentState() != turn || !m_inputEnabled || !local || m_session->IsReplaying() ||
        turn->GetDecidingPlayer() != local || m_shownPlayer != local)
        return false;
    // Above the hand limit at the end of his own turn, or asked by an event
    // to give up cards (POLITICS_OF_STRENGTH), on anyone's turn.
    if (turn->GetSubPhase() == GameSession::PoliticsAndActions::Discard) return m_session->GetTurnPlayer() == local;
    return turn->IsInStrengthDiscard();
}

int GameScene::GetDiscardMarkCount() const { return int(m_discardMarks.size()); }

void GameScene::ClearDiscardMarks()
{
    for (const CardInstanceRef& card : m_discardMarks)
        if (Duv::Card* view = m_cardViews ? m_cardViews->FindCardView(card.Get()) : nullptr)
            view->SetColor(kUnmarkedTint);
    m_discardMarks.clear();
}

bool GameScene::OnDiscardMarkGesture(Duv::Component* component, const Vesk::GestureEvent& gesture)
{
    if (!IsChoosingDiscards()) return false;
    bool military = false;
    CardInstance* card = FindHandCardOf(component, military);
    if (!card || !military) return false;
    // Only taps mark; a drag or double tap of a card to be discarded plays nothing now.
    if (!gesture.IsKindOf(Vesk::kTapGestureEvent)) return true;
    auto* view = static_cast<Duv::Card*>(component);
    auto marked = std::find_if(m_discardMarks.begin(), m_discardMarks.end(),
                               [card](const CardInstanceRef& c) { return c.Get() == card; });
    if (marked != m_discardMarks.end()) {
        m_discardMarks.erase(marked);
        view->SetColor(kUnmarkedTint);
    } else {
        m_discardMarks.emplace_back(card);
        view->SetColor(kMarkedTint);
    }
    PlaySound("BUTTON_GENERIC");
    RefreshDiscardConfirm();
    return true;
}

void GameScene::RefreshDiscardConfirm()
{
    GameSession::PoliticsAndActions* turn = m_session->FindPoliticsAndActions();
    if (!IsChoosingDiscards() || !turn) {
        if (!m_discardMarks.empty()) ClearDiscardMarks();
        return;
    }
    // Marks on cards that left the hand (an undo) go.
    TableModel* table = m_session->GetTable();
    const int seat = m_session->GetLocalGamePlayer()->GetSeatIndex();
    HandModel& hand = table->GetHand(seat);
    m_discardMarks.erase(std::remove_if(m_discardMarks.begin(), m_discardMarks.end(),
                                        [&](const CardInstanceRef& c) { return hand.GetCardIndex(c.Get()) < 0; }),
                         m_discardMarks.end());
    m_controlArea->SetButtonEnabled(InGameControlArea::Confirm,
                                    turn->GetDiscardCount() > 0 && GetDiscardMarkCount() == turn->GetDiscardCount());
}

bool GameScene::ConfirmDiscards()
{
    Player* local = m_session->GetLocalGamePlayer();
    GameSession::PoliticsAndActions* turn = m_session->FindPoliticsAndActions();
    if (!IsChoosingDiscards() || !turn || GetDiscardMarkCount() != turn->GetDiscardCount()) return false;
    HandModel& hand = m_session->GetTable()->GetHand(local->GetSeatIndex());
    Vesk::RefPtr<EventDiscardMilitaryCards> event(new EventDiscardMilitaryCards(local));
    for (const CardInstanceRef& card : m_discardMarks) event->militaryPositions.push_back(hand.GetCardIndex(card.Get()));
    ClearDiscardMarks();
    m_session->SubmitPlayerEvent(Vesk::RefPtr<BaseGameEvent>(event.Get()), local, true);
    return true;
}

}  // namespace Zov
