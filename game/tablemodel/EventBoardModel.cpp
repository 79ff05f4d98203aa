/*
 * Holds two decks of event cards and refills the current one from the future one. Preparation
 * shuffles once, then makes five passes from age 4 down to 0, so the cards laid last, those of the
 * lowest age, end on top.
 */
#include "game/tablemodel/EventBoardModel.h"

#include "game/rules/cards/MilitaryCardDefinition.h"

namespace Zov {

EventBoardModel::EventBoardModel(TableNotifier* notifier)
    : m_future(TableDeckId::FutureEvents, notifier), m_current(TableDeckId::CurrentEvents, notifier)
{
    m_future.SetCardsFacing(FacingDown);
    m_current.SetCardsFacing(FacingDown);
}

EventBoardModel::~EventBoardModel() = default;

void EventBoardModel::SetNotifier(TableNotifier* notifier)
{
    m_future.SetNotifier(notifier);
    m_current.SetNotifier(notifier);
}

CardInstanceRef EventBoardModel::RevealTopEvent()
{
    CardInstanceRef card = m_current.TakeTopCard();
    if (card) card->SetFacing(FacingUp);
    return card;
}

std::vector<CardInstanceRef> EventBoardModel::PrepareCurrentEvents(Vesk::Random& random, bool tutorial)
{
    m_future.Shuffle(random);
    // A copy, because RemoveCard shrinks the deck's own list while the loops still walk through
    // it.
    std::vector<CardInstanceRef> cards = m_future.GetCards();
    std::vector<CardInstanceRef> moved;
    for (int age = 4; age >= 0; --age) {
        for (size_t i = 0; i < cards.size(); ++i) {
            CardInstance* card = cards[i].Get();
            int cardAge = card->GetAge();
            // In a tutorial an age 2 territory is therefore laid in the age 1 pass.
            if (tutorial && card->GetMilitary() && card->GetMilitary()->IsTerritory()) --cardAge;
            if (cardAge != age) continue;
            m_future.RemoveCard(card);
            m_current.AddCardOnTop(card);
            moved.emplace_back(card);
        }
    }
    m_future.Clear();
    for (CardInstanceRef& card : m_recent) m_moved.push_back(card);
    m_recent.clear();
    return moved;
}

}  // namespace Zov
