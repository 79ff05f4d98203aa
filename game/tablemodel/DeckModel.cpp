/*
 * Keeps an ordered stack of card references and reports its changes to a notifier when one is set.
 * Cards take the deck's facing as they enter at either end, and TakeTopCard, Clear and TakeAllFrom
 * all remove through RemoveCard, so each departure is reported in one place. Notices go out after
 * the list has changed.
 */
#include "game/tablemodel/DeckModel.h"

#include "game/tablemodel/TableNotice.h"

namespace Zov {

DeckModel::DeckModel(int id, TableNotifier* notifier) : m_id(id), m_notifier(notifier) {}

DeckModel::~DeckModel() = default;

void DeckModel::SetCardsFacing(int facing)
{
    m_cardsFacing = facing;
    // Views turn the cards that changed over.
    for (size_t i = 0; i < m_cards.size(); ++i) {
        CardInstance* card = m_cards[i].Get();
        // Cards that already face the right way get no notice.
        if (card->GetFacing() == facing) continue;
        card->SetFacing(facing);
        NoticeCard(TableNotice::CardChanged, card, (int)i);
    }
}

void DeckModel::AddCardOnTop(CardInstance* card)
{
    if (!card) return;
    card->SetFacing(m_cardsFacing);
    m_cards.emplace_back(card);
    NoticeEntered(card, (int)m_cards.size() - 1);
}

void DeckModel::AddCardAtBottom(CardInstance* card)
{
    if (!card) return;
    card->SetFacing(m_cardsFacing);
    m_cards.insert(m_cards.begin(), CardInstanceRef(card));
    NoticeEntered(card, 0);
}

CardInstanceRef DeckModel::RemoveCard(CardInstance* card)
{
    const int index = IndexOf(card);
    if (index < 0) return CardInstanceRef();
    // This reference keeps the card alive through the erase and the notice, then passes to the
    // caller.
    CardInstanceRef kept = m_cards[index];
    m_cards.erase(m_cards.begin() + index);
    NoticeLeft(card, index);
    return kept;
}

CardInstanceRef DeckModel::TakeTopCard()
{
    if (m_cards.empty()) return CardInstanceRef();
    return RemoveCard(m_cards.back().Get());
}

void DeckModel::TakeAllFrom(DeckModel& other)
{
    // A deck moved onto itself would never run empty, since each card taken would come straight
    // back.
    if (&other == this) return;
    while (!other.IsEmpty()) {
        CardInstanceRef card = other.TakeTopCard();
        AddCardOnTop(card.Get());
    }
}

// Views get one notice per card from the top down: three cards leave at indices 2, 1 and 0.
void DeckModel::Clear()
{
    while (!m_cards.empty()) TakeTopCard();
}

void DeckModel::Shuffle(Vesk::Random& random)
{
    // The shuffle does not depend on a notifier, so the generator is used the same way without
    // one.
    ShuffleDeckOrder(m_cards, random);
    if (m_notifier) {
        TableNotice notice;
        notice.kind = TableNotice::DeckShuffled;
        notice.place = TablePlace::OfDeck(m_id);
        notice.count = (int)m_cards.size();
        m_notifier->Send(notice);
    }
}

CardInstance* DeckModel::GetCard(int index) const
{
    if (index < 0 || index >= (int)m_cards.size()) return nullptr;
    return m_cards[index].Get();
}

int DeckModel::IndexOf(const CardInstance* card) const
{
    if (!card) return -1;
    for (size_t i = 0; i < m_cards.size(); ++i) {
        if (m_cards[i].Get() == card) return (int)i;
    }
    return -1;
}

void DeckModel::NoticeLeft(CardInstance* card, int index) { NoticeCard(TableNotice::CardLeft, card, index); }

void DeckModel::NoticeEntered(CardInstance* card, int index) { NoticeCard(TableNotice::CardEntered, card, index); }

void DeckModel::NoticeCard(int kind, CardInstance* card, int index)
{
    if (!m_notifier) return;
    TableNotice notice;
    notice.kind = kind;
    notice.card = card;
    notice.place = TablePlace::OfDeck(m_id);
    notice.place.index = index;
    m_notifier->Send(notice);
}

}  // namespace Zov
