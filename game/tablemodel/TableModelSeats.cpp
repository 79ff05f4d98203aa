// Seats leaving the table: the seats are numbered again in order.
#include <set>

#include "game/tablemodel/TableModel.h"

namespace Zov {

namespace {

// Maps an old seat number to the one it has after seat left goes. With left = 1, seats 0, 1, 2, 3
// become 0, -1, 1, 2. A seat of -1 stays -1, because left is 0 or more.
int Renumbered(int seat, int left) { return seat == left ? -1 : seat > left ? seat - 1 : seat; }

void Collect(std::set<CardInstance*>& cards, CardInstance* card)
{
    // Empty slots come in as null and are skipped, so the loops over the set can use its cards
    // unchecked.
    if (card) cards.insert(card);
}

void Collect(std::set<CardInstance*>& cards, const std::vector<CardInstanceRef>& list)
{
    for (const CardInstanceRef& card : list) Collect(cards, card.Get());
}

void CollectBoard(std::set<CardInstance*>& cards, const PlayerBoardModel& board)
{
    Collect(cards, board.GetBoardCards());
    for (int i = 0; i < PlayerBoardModel::kTechSlots; ++i) Collect(cards, board.GetTechSlot(i));
    for (int i = 0; i < PlayerBoardModel::kSpecialSlots; ++i) Collect(cards, board.GetSpecialTechSlot(i));
    Collect(cards, board.GetGovernmentSlot());
    Collect(cards, board.GetLeaderSlot());
    Collect(cards, board.GetWonderInProgress());
    Collect(cards, board.GetCompletedWonders());
    Collect(cards, board.GetColonyCards());
    Collect(cards, board.GetPactCards());
    Collect(cards, board.GetShownPactCard());
    Collect(cards, board.GetTacticCards());
}

}  // namespace

int TableModel::AddSeat()
{
    const int seat = GetPlayerCount();
    m_seats.emplace_back(new Seat(seat, &m_notifier));
    // The board gets the address of this table's own deck, so the table must outlive the board's
    // use of it.
    m_seats.back()->board->SetDiscardDeck(&m_invisible);
    m_cardRow.SetPlayerCount(seat + 1);
    return seat;
}

// Works in a fixed order: gather the cards while m_seats still holds the leaving seat, renumber
// what the cards and plays refer to, then take the seat out and renumber the rest. A seat out of
// range changes nothing.
void TableModel::RemoveSeat(int seat)
{
    if (seat < 0 || seat >= GetPlayerCount()) return;
    // A set, because a card reached through two places must be renumbered once only. With seat 0
    // leaving, owner 2 becomes 1; a second pass would make it 0.
    std::set<CardInstance*> cards;
    for (auto* decks : {&m_civilDecks, &m_militaryDecks, &m_discards})
        for (const auto& deck : *decks) Collect(cards, deck->GetCards());
    // m_farrowgate may hold no deck, hence the null test in the loop.
    for (DeckModel* deck : {&m_invisible, &m_secondInvisible, &m_spare, m_farrowgate.get()})
        if (deck) Collect(cards, deck->GetCards());
    Collect(cards, m_eventBoard.GetFutureDeck().GetCards());
    Collect(cards, m_eventBoard.GetCurrentDeck().GetCards());
    Collect(cards, m_eventBoard.GetRecentCards());
    Collect(cards, m_eventBoard.GetMovedCards());
    for (int i = 0; i < m_cardRow.GetSlotCount(); ++i) Collect(cards, m_cardRow.GetCardAt(i));
    Collect(cards, m_commonTactics);
    Collect(cards, m_sessionCards);
    Collect(cards, m_golstav.Get());
    for (const PlayedCard& played : m_played) Collect(cards, played.card.Get());
    for (const auto& place : m_seats) {
        Collect(cards, place->hand->GetCivilCards());
        Collect(cards, place->hand->GetMilitaryCards());
        CollectBoard(cards, *place->board);
        Collect(cards, place->tactics);
        Collect(cards, place->tacticCard.Get());
    }

    for (CardInstance* card : cards) {
        // Cards of the leaving player end up with owner -1, and cards without an owner are left
        // alone.
        if (card->GetOwner() >= 0) card->SetOwner(Renumbered(card->GetOwner(), seat));
        if (card->HasPactPlayers())
            card->SetPactPlayers(Renumbered(card->GetPactOfferedBy(), seat), Renumbered(card->GetPactSideA(), seat),
                                 Renumbered(card->GetPactSideB(), seat));
    }
    // Any negative seat is brought to -1, and plays of the leaving player become -1 too.
    for (PlayedCard& played : m_played) played.seat = played.seat < 0 ? -1 : Renumbered(played.seat, seat);

    // A seat number no notice names.
    constexpr int kNoSeat = -2;
    // Moved out before the erase, which would otherwise destroy the seat. m_removedSeats keeps it
    // alive at the same address, so pointers to its hand, board or banks stay valid.
    std::unique_ptr<Seat> removed = std::move(m_seats[size_t(seat)]);
    removed->hand->SetSeat(kNoSeat);
    removed->board->SetSeat(kNoSeat);
    removed->banks.SetSeat(kNoSeat);
    m_removedSeats.push_back(std::move(removed));
    m_seats.erase(m_seats.begin() + seat);
    // Hand, board and banks each store their own seat number, which has to equal the index in
    // m_seats again after the erase.
    for (int i = 0; i < GetPlayerCount(); ++i) {
        Seat& place = *m_seats[size_t(i)];
        place.hand->SetSeat(i);
        place.board->SetSeat(i);
        place.banks.SetSeat(i);
    }
    m_cardRow.SetPlayerCount(GetPlayerCount());
}

}  // namespace Zov
