/*
 * Keeps the row of face-up cards as a fixed set of slots, each with its card, cost, cross and
 * taken mark, beside an image that holds just the card definitions. Cards enter through
 * PlaceCardInOrder or MoveCard and leave through DetachCard, MoveCard or RemoveFirstCards, and
 * each change is reported through Notice. The image follows only when RefreshImage runs, or when
 * RefreshCosts clears its empty slots, so it can lag behind the slots after a card is detached or
 * removed. CloseGaps and DealFromDeck end with RefreshImage and so bring it up to date.
 */
#include "game/tablemodel/CardRowModel.h"

#include <algorithm>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/context/GameContext.h"
#include "game/tablemodel/DeckModel.h"
#include "game/tablemodel/TableModel.h"
#include "game/tablemodel/TableNotice.h"

namespace Zov {

// --- snapshot ---------------------------------------------------------------

CardRowImage::CardRowImage() = default;

// Copies the definition pointers, not the definitions, so both images refer to the same ones. A
// null source is accepted and copies nothing.
CardRowImage::CardRowImage(Vesk::RefPtr<CardRowImage> source)
{
    if (source) {
        for (int i = 0; i < kPositions; ++i) m_cards[i] = source->m_cards[i];
    }
    source.Reset();
}

CardRowImage::~CardRowImage() = default;

// Empties the position as it reads it, so a second call for the same index gives null. The index
// is not checked and must lie within the row.
const CardDefinition* CardRowImage::TakeCard(int index)
{
    const CardDefinition* card = m_cards[index];
    m_cards[index] = nullptr;
    return card;
}

bool CardRowImage::MatchesRow(const CardRowModel& row) const
{
    for (int i = 0; i < kPositions; ++i) {
        // Definitions are compared, not card instances, so two copies of the same card count as
        // equal.
        const CardInstance* card = row.GetCardAt(i);
        if (!card && !m_cards[i]) continue;
        if (!card || !m_cards[i] || card->GetCivil() != m_cards[i]) return false;
    }
    return true;
}

bool CardRowImage::MatchesTable() const
{
    GameContext* context = GameContext::GetCurrent();
    TableModel* table = context ? context->GetTable() : nullptr;
    return table && MatchesRow(table->GetCardRow());
}

// --- row --------------------------------------------------------------------

CardRowModel::CardRowModel(TableNotifier* notifier) : m_image(new CardRowImage()), m_notifier(notifier)
{
    for (int i = 0; i < kSlotCount; ++i) m_slots[i].cost = GetPositionCost(i);
}

CardRowModel::~CardRowModel() = default;

int CardRowModel::GetPositionCost(int index)
{
    if (index <= 4) return 1;
    if (index <= 8) return 2;
    return 3;
}

// Two players give 3, three give 2, four give 1 and five give 0. Larger counts go negative, which
// RemoveFirstCards treats as nothing to remove.
int CardRowModel::CountRemovedPositions(int players)
{
    return players == 1 ? 3 : 5 - players;
}

const CardRowModel::Slot* CardRowModel::GetSlot(int index) const
{
    if (index < 0 || index >= kSlotCount) return nullptr;
    return &m_slots[index];
}

CardInstance* CardRowModel::GetCardAt(int index) const
{
    const Slot* slot = GetSlot(index);
    return slot ? slot->card.Get() : nullptr;
}

int CardRowModel::IndexOfCard(const CardInstance* card) const
{
    // Without this test a null card would match the first empty slot.
    if (!card) return -1;
    for (int i = 0; i < kSlotCount; ++i) {
        if (m_slots[i].card.Get() == card) return i;
    }
    return -1;
}

int CardRowModel::FirstEmptySlot() const
{
    for (int i = 0; i < kSlotCount; ++i) {
        if (!m_slots[i].card) return i;
    }
    return -1;
}

int CardRowModel::FirstFilledSlotFrom(int index) const
{
    // Lets the -1 of FirstEmptySlot be passed straight in when the row is full.
    if (index < 0) return -1;
    for (int i = index; i < kSlotCount; ++i) {
        if (m_slots[i].card) return i;
    }
    return -1;
}

// The leading positions count whether filled or not, since their cards are due to go. With three
// players and gaps at 1, 5 and 9 the result is 4: positions 0 and 1, then the two later gaps.
int CardRowModel::CountCardsToDeal(int players) const
{
    const int n = CountRemovedPositions(players);
    if (n >= kSlotCount) return n;
    int count = n;
    for (int i = n < 0 ? 0 : n; i < kSlotCount; ++i) {
        if (!m_slots[i].card) ++count;
    }
    return count;
}

void CardRowModel::PlaceCard(CardInstance* card, int index)
{
    PlaceCardInOrder(card, index, 0);
}

void CardRowModel::PlaceCardInOrder(CardInstance* card, int index, int sequence)
{
    // An occupied slot is never overwritten; the call just does nothing.
    if (!card || index < 0 || index >= kSlotCount || m_slots[index].card) return;
    Slot& slot = m_slots[index];
    slot.card = card;
    card->SetLocation(LocationCardRow);
    card->SetFacing(FacingUp);
    slot.takenBy = -1;
    slot.takenPicture = nullptr;
    Notice(TableNotice::CardEntered, card, index, sequence);
    RefreshImage();
}

void CardRowModel::MoveCard(int from, int to)
{
    if (from < 0 || from >= kSlotCount || to < 0 || to >= kSlotCount) return;
    if (!m_slots[from].card || m_slots[to].card) return;
    // This reference keeps the card alive while neither slot holds it.
    CardInstanceRef card = m_slots[from].card;
    m_slots[from].card.Reset();
    Notice(TableNotice::CardLeft, card.Get(), from);
    m_slots[to].card = card;
    m_slots[to].takenBy = -1;
    m_slots[to].takenPicture = nullptr;
    Notice(TableNotice::CardEntered, card.Get(), to);
}

CardInstanceRef CardRowModel::DetachCard(CardInstance* card)
{
    const int index = IndexOfCard(card);
    if (index < 0) return CardInstanceRef();
    CardInstanceRef kept = m_slots[index].card;
    m_slots[index].card.Reset();
    Notice(TableNotice::CardLeft, card, index);
    return kept;
}

// Must run while the card is still in its slot, because the picture is read from it. The mark then
// outlasts DetachCard, until a new card arrives or ClearTakenMarks runs.
void CardRowModel::MarkTaken(int index, int seat)
{
    if (index < 0 || index >= kSlotCount) return;
    Slot& slot = m_slots[index];
    if (!slot.card) return;
    slot.takenPicture = slot.card->GetCivil();
    slot.takenBy = seat;
    Notice(TableNotice::RowChanged, nullptr, index);
}

void CardRowModel::ClearTakenMarks()
{
    for (Slot& slot : m_slots) {
        slot.takenBy = -1;
        slot.takenPicture = nullptr;
    }
    Notice(TableNotice::RowChanged, nullptr, -1);
}

int CardRowModel::RemoveFirstCards(int players, DeckModel& pile, std::vector<CardInstanceRef>* wondersOut)
{
    const int n = CountRemovedPositions(players);
    if (n <= 0) return 0;
    int removed = 0;
    int delaySteps = 2;
    // The step falls for empty slots too, so timing depends on position: slots 0, 1 and 2 send
    // sequence 3, 2 and 1.
    for (int i = 0; i < n && i < kSlotCount; ++i, --delaySteps) {
        CardInstanceRef card = m_slots[i].card;
        if (!card) continue;
        // The view lets the last of them leave first.
        m_slots[i].card.Reset();
        Notice(TableNotice::CardLeft, card.Get(), i, std::max(delaySteps, 0) + 1);
        pile.AddCardOnTop(card.Get());
        ++removed;
        if (card->IsWonder()) {
            if (wondersOut) wondersOut->push_back(card);
            Notice(TableNotice::WonderLeftRow, card.Get(), i, delaySteps);
        }
    }
    return removed;
}

void CardRowModel::CloseGaps()
{
    int empty = FirstEmptySlot();
    if (empty < 0) return;
    int filled = FirstFilledSlotFrom(empty);
    while (filled >= 0) {
        const int e = FirstEmptySlot();
        const int f = FirstFilledSlotFrom(e);
        if (e >= 0 && f >= 0) {
            // Cards keep their order: with cards at 0, 2 and 5, the one at 2 moves to 1, then the
            // one at 5 moves to 2.
            MoveCard(f, e);
            RefreshImage();
        }
        empty = FirstEmptySlot();
        filled = FirstFilledSlotFrom(empty);
    }
    RefreshImage();
}

int CardRowModel::DealFromDeck(DeckModel& deck)
{
    int slot = FirstEmptySlot();
    int dealt = 0;
    while (slot >= 0 && !deck.IsEmpty()) {
        CardInstanceRef card = deck.TakeTopCard();
        // The view staggers the deals by their order.
        PlaceCardInOrder(card.Get(), slot, dealt + 1);
        slot = FirstEmptySlot();
        ++dealt;
    }
    RefreshImage();
    return dealt;
}

void CardRowModel::RefreshImage()
{
    int crosses = CountRemovedPositions(m_playerCount);
    for (int i = 0; i < kSlotCount; ++i) {
        const CardInstance* card = m_slots[i].card.Get();
        m_image->SetCard(i, card ? card->GetCivil() : nullptr);
        // Crosses mark the leading positions that RemoveFirstCards would clear, so three players
        // give crosses on slots 0 and 1.
        m_slots[i].cross = crosses > 0;
        if (crosses > 0) --crosses;
    }
    Notice(TableNotice::RowChanged, nullptr, -1);
}

void CardRowModel::RefreshCosts(const PlayerImage* viewed)
{
    for (int i = 0; i < kSlotCount; ++i) {
        Slot& slot = m_slots[i];
        if (slot.card) {
            const CardDefinition* definition = slot.card->GetCivil();
            slot.cost = viewed && definition ? viewed->GetCardTakingCost(definition, i) : GetPositionCost(i);
        } else {
            m_image->SetCard(i, nullptr);
            // A slot whose card was taken keeps its last cost while the mark stands; other empty
            // slots drop to 0.
            if (!slot.HasTakenMark()) slot.cost = 0;
        }
    }
    Notice(TableNotice::RowChanged, nullptr, -1);
}

// An index of -1 goes with changes to the row as a whole. Without a notifier the model still
// works, silently.
void CardRowModel::Notice(int kind, CardInstance* card, int index, int sequence)
{
    if (!m_notifier) return;
    TableNotice notice;
    notice.kind = kind;
    notice.card = card;
    notice.place = TablePlace::OfRow(index);
    notice.sequence = sequence;
    m_notifier->Send(notice);
}

}  // namespace Zov
