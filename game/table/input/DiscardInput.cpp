// Military cards marked for discarding: while the person must bring his
// military hand down to its limit, each of its cards carries a mark button;
// a tap marks or unmarks the card, and once as many cards are marked as
// must go, the unmarked ones take no mark and the confirm button sends the
// marked positions. A mark is the highlight of the card's face, the same
// one the card's menu sets; the rules see only the discard event.
#include <algorithm>

#include "engine/app/input/Gesture.h"
#include "framework/ui/cards/Card.h"
#include "framework/ui/cards/PlayerHand.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/table/bind/TableBindings.h"
#include "game/table/input/ControlArea.h"
#include "game/table/menus/DiscardMarks.h"
#include "game/tablemodel/HandModel.h"
#include "game/tablemodel/TableModel.h"
#include "game/table/scene/GameScene.h"
#include "game/table/scene/GameSceneInternal.h"
#include "game/table/views/faces/MyCard.h"

namespace Zov {

using namespace tablescene;

namespace {

constexpr float kMarkSize = 80.0f;

}  // namespace

bool GameScene::IsPersonDiscarding() const
{
    Player* local = m_session->GetLocalGamePlayer();
    return m_inputEnabled && local && !local->HasAI() && m_shownPlayer == local && !m_session->IsReplaying() &&
           IsDiscarding(*m_session, local);
}

std::vector<CardInstance*> GameScene::GetPersonsMilitaryCards() const
{
    std::vector<CardInstance*> cards;
    TableModel* table = m_session->GetTable();
    Player* local = m_session->GetLocalGamePlayer();
    if (!table || !local) return cards;
    const int seat = local->GetSeatIndex();
    if (seat < 0 || seat >= table->GetPlayerCount()) return cards;
    for (const CardInstanceRef& card : table->GetHand(seat).GetMilitaryCards()) cards.push_back(card.Get());
    return cards;
}

bool GameScene::IsChoosingDiscards() const { return IsPersonDiscarding(); }

int GameScene::GetDiscardMarkCount() const
{
    int marked = 0;
    for (CardInstance* card : GetPersonsMilitaryCards())
        if (IsMarkedForDiscard(card)) ++marked;
    return marked;
}

int GameScene::GetDiscardCountToMark() const
{
    GameSession::PoliticsAndActions* turn = m_session->FindPoliticsAndActions();
    return turn ? turn->GetDiscardCount() : 0;
}

bool GameScene::IsDiscardComplete() const
{
    const int needed = GetDiscardCountToMark();
    if (needed <= 0) return false;
    return GetDiscardMarkCount() == needed;
}

void GameScene::ClearDiscardMarks()
{
    for (auto& [card, mark] : m_discardMarks) {
        if (auto* face = dynamic_cast<MyCard*>(m_cardViews ? m_cardViews->FindCardView(card) : nullptr);
            face && face->GetRadio() == mark.Get())
            face->HideRadio();
        else
            mark->RemoveFromParent();
        SetMarkedForDiscard(card, false);
    }
    m_discardMarks.clear();
    m_discardMarked.clear();
}

void GameScene::RefreshDiscardMarks()
{
    if (!IsPersonDiscarding() || !m_cardViews) {
        ClearDiscardMarks();
        return;
    }
    const std::vector<CardInstance*> hand = GetPersonsMilitaryCards();
    m_discardMarked.erase(std::remove_if(m_discardMarked.begin(), m_discardMarked.end(),
                                         [&](CardInstance* c) { return std::find(hand.begin(), hand.end(), c) == hand.end(); }),
                          m_discardMarked.end());
    // Cards that left the hand lose their marks.
    for (auto it = m_discardMarks.begin(); it != m_discardMarks.end();) {
        if (std::find(hand.begin(), hand.end(), it->first) == hand.end()) {
            it->second->RemoveFromParent();
            it = m_discardMarks.erase(it);
        } else {
            ++it;
        }
    }
    const bool complete = IsDiscardComplete();
    for (CardInstance* card : hand) {
        Duv::Card* view = m_cardViews->FindCardView(card);
        if (!view) continue;
        Vesk::RefPtr<Zov::Button>& mark = m_discardMarks[card];
        const bool marked = IsMarkedForDiscard(card);
        if (auto* face = dynamic_cast<MyCard*>(view)) {
            // The face's own radio: beside the card's top edge, above the
            // table's cards, a hotkey target of the table.
            face->ShowRadio();
            mark = face->GetRadio();
            mark->SetName("discardMark");
        } else {
            // The stand-in views' cards carry a plain mark of their own.
            if (!mark) {
                mark = new Zov::Button("common/radio_unchecked.png", "common/radio_checked.png");
                mark->SetName("discardMark");
                mark->SetSize(kMarkSize, kMarkSize);
            }
            if (mark->GetParent() != view) {
                mark->RemoveFromParent();
                view->AddChild(mark);
            }
            mark->SetPosition(0, 0);
            mark->SetVisualState(marked ? Zov::Button::Pressed : Zov::Button::Normal);
            // The person's hand cards take their gestures in layer 2.
            SetLayers(mark, 2);
        }
        // Once enough are marked, only a marked card can be unmarked.
        const bool takes = marked || !complete;
        mark->SetVisible(takes);
        mark->SetTapIgnored(!takes);
    }
}

bool GameScene::IsMarkedForDiscard(CardInstance* card) const
{
    if (auto* face = dynamic_cast<MyCard*>(m_cardViews ? m_cardViews->FindCardView(card) : nullptr))
        return face->IsHighlighted();
    return std::find(m_discardMarked.begin(), m_discardMarked.end(), card) != m_discardMarked.end();
}

void GameScene::SetMarkedForDiscard(CardInstance* card, bool marked)
{
    if (auto* face = dynamic_cast<MyCard*>(m_cardViews ? m_cardViews->FindCardView(card) : nullptr)) {
        face->SetHighlighted(marked);
        return;
    }
    m_discardMarked.erase(std::remove(m_discardMarked.begin(), m_discardMarked.end(), card), m_discardMarked.end());
    if (marked) m_discardMarked.push_back(card);
}

Duv::Area* GameScene::GetDiscardMark(CardInstance* card) const
{
    auto it = m_discardMarks.find(card);
    return it == m_discardMarks.end() ? nullptr : it->second.Get();
}

bool GameScene::OnDiscardMarkTap(Duv::Component* component, const Vesk::GestureEvent& gesture)
{
    if (!component || !component->IsKindOf(kButtonTypeName) || !gesture.IsKindOf(Vesk::kTapGestureEvent))
        return false;
    CardInstance* card = nullptr;
    for (auto& [c, mark] : m_discardMarks)
        if (mark.Get() == component) card = c;
    if (!card) return false;
    if (!IsPersonDiscarding()) return true;
    const bool marked = IsMarkedForDiscard(card);
    if (!marked && IsDiscardComplete()) return true;
    if (m_session->SendTutorialTrigger(marked ? TutorialAction::DiscardUnmark : TutorialAction::DiscardMark, card))
        return true;
    SetMarkedForDiscard(card, !marked);
    PlaySound("BUTTON_GENERIC");
    m_session->RefreshTable();
    return true;
}

bool GameScene::ConfirmDiscard()
{
    Player* local = m_session->GetLocalGamePlayer();
    if (!IsPersonDiscarding() || !IsDiscardComplete() || !local) return false;
    const std::vector<CardInstance*> hand = GetPersonsMilitaryCards();
    Vesk::RefPtr<EventDiscardMilitaryCards> discard(new EventDiscardMilitaryCards(local));
    for (size_t i = 0; i < hand.size(); ++i)
        if (IsMarkedForDiscard(hand[i])) discard->militaryPositions.push_back(int32_t(i));
    ClearDiscardMarks();
    // The discard an event's strength check asks for may still be taken back
    // while others answer the same event; any other discard is final.
    GameSession::PoliticsAndActions* turn = m_session->FindPoliticsAndActions();
    const bool commit = !(turn && turn->IsInStrengthDiscard()) || m_session->MustSendAnswerAtOnce(0);
    m_session->SubmitPlayerEvent(Vesk::RefPtr<BaseGameEvent>(discard.Get()), local, commit);
    return true;
}

}  // namespace Zov
