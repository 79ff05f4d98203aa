/*
 * Sorts cards into two ordered lists by whether they are civil, and reports entries and departures
 * to a notifier when one is set. Insertion, removal and index lookup all repeat the same civil
 * test, so a card is found again only while that test answers as it did on entry.
 */
#include "game/tablemodel/HandModel.h"

#include <cstddef>

#include "game/tablemodel/TableNotice.h"

namespace Zov {

HandModel::HandModel(int seat, TableNotifier* notifier) : m_seat(seat), m_notifier(notifier) {}

HandModel::~HandModel() = default;

void HandModel::InsertCard(CardInstance* card, int index)
{
    if (!card) return;
    std::vector<CardInstanceRef>& list = ListFor(card);
    // With three cards, index 3 is valid and appends, while 4 or -1 becomes 3. The corrected index
    // also goes into the notice.
    if (index < 0 || index > (int)list.size()) index = (int)list.size();
    card->SetLocation(LocationHand);
    card->SetOwner(m_seat);
    card->SetFacing(card->IsCivil() ? FacingUp : FacingOwnerOnly);
    list.insert(list.begin() + index, CardInstanceRef(card));
    Notice(TableNotice::CardEntered, card, index);
}

CardInstanceRef HandModel::RemoveCard(CardInstance* card)
{
    if (!card) return CardInstanceRef();
    std::vector<CardInstanceRef>& list = ListFor(card);
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].Get() != card) continue;
        // Keeps the card alive once the erase drops the hand's own reference.
        CardInstanceRef kept = list[i];
        list.erase(list.begin() + i);
        Notice(TableNotice::CardLeft, card, (int)i);
        return kept;
    }
    return CardInstanceRef();
}

CardInstanceRef HandModel::TakeCivilCardAt(int index)
{
    // The range check is in GetCivilCard, whose null for a bad index ends the call without a
    // change.
    CardInstance* card = GetCivilCard(index);
    return card ? RemoveCard(card) : CardInstanceRef();
}

CardInstanceRef HandModel::TakeMilitaryCardAt(int index)
{
    CardInstance* card = GetMilitaryCard(index);
    return card ? RemoveCard(card) : CardInstanceRef();
}

int HandModel::GetCardIndex(const CardInstance* card) const
{
    if (!card) return -1;
    const std::vector<CardInstanceRef>& list = card->IsCivil() ? m_civil : m_military;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].Get() == card) return (int)i;
    }
    return -1;
}

CardInstance* HandModel::FindCivilCard(const CardDefinition* definition) const
{
    for (const CardInstanceRef& card : m_civil) {
        // Compares definition pointers, so of several copies the leftmost is found.
        if (card->GetCivil() == definition) return card.Get();
    }
    return nullptr;
}

CardInstance* HandModel::GetCivilCard(int index) const
{
    return index >= 0 && index < (int)m_civil.size() ? m_civil[index].Get() : nullptr;
}

CardInstance* HandModel::GetMilitaryCard(int index) const
{
    return index >= 0 && index < (int)m_military.size() ? m_military[index].Get() : nullptr;
}

void HandModel::Notice(int kind, CardInstance* card, int index)
{
    if (!m_notifier) return;
    TableNotice notice;
    notice.kind = kind;
    notice.card = card;
    notice.place = TablePlace::OfHand(!card->IsCivil(), m_seat, index);
    notice.player = m_seat;
    // Only entering cards carry the draw's number; a departure leaves the notice's default.
    if (kind == TableNotice::CardEntered) notice.sequence = m_drawSequence;
    m_notifier->Send(notice);
}

}  // namespace Zov
