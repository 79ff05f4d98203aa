/*
 * Forwards calls addressed by seat number to the part of the table model that holds the state:
 * boards, hands, card row, token banks, event deck, piles and tactics. Board, hand and bank calls
 * check the seat first and answer a bad one with null, zero, an empty reference or no change.
 * Draws, discards by age and played-card records pass the seat on without a check here. Calls that
 * remove a card hand it back as a CardInstanceRef, which the caller can give to the matching
 * insert call to reverse the step. Nothing is cached, so an answer reflects the model at the time
 * of the call.
 */
#include "game/tablemodel/PlayerTableAdapter.h"

#include "game/tablemodel/TableModel.h"

namespace Zov {

// With four players, seats 0 to 3 pass while -1 and 4 fail. The count is read afresh on each call,
// so the valid range follows the table when the number of players changes.
bool PlayerTableAdapter::IsSeat(int seat) const
{
    return seat >= 0 && seat < m_table.GetPlayerCount();
}

int PlayerTableAdapter::GetSeatCount() const { return m_table.GetPlayerCount(); }

// The slot is area * 4 + age, so area 2 at age 1 is slot 9. The slot goes to the board as given;
// the check here covers the seat alone.
CardInstance* PlayerTableAdapter::GetTechSlotCard(int seat, int slot) const
{
    return IsSeat(seat) ? m_table.GetBoard(seat).GetTechSlot(slot) : nullptr;
}

CardInstance* PlayerTableAdapter::GetSpecialTechCard(int seat, int index) const
{
    return IsSeat(seat) ? m_table.GetBoard(seat).GetSpecialTechSlot(index) : nullptr;
}

CardInstance* PlayerTableAdapter::GetGovernmentCard(int seat) const
{
    return IsSeat(seat) ? m_table.GetBoard(seat).GetGovernmentSlot() : nullptr;
}

// Answers how many cards were really drawn, taken from the result's list, and not the count that
// was asked for.
int PlayerTableAdapter::DrawMilitaryCards(int seat, int count)
{
    return (int)m_table.DrawMilitaryCards(seat, count).drawn.size();
}

void PlayerTableAdapter::DrawMilitaryCard(int seat) { m_table.DrawMilitaryCard(seat); }

// Reduces the table's result to plain strings, in the same order, so callers need not know
// TableText.
std::vector<Vesk::String> PlayerTableAdapter::DiscardOldCivilCards(int seat, int newAge)
{
    std::vector<Vesk::String> names;
    for (const TableText& name : m_table.DiscardOldCivilCards(seat, newAge)) names.push_back(name.text);
    return names;
}

int PlayerTableAdapter::DiscardOldMilitaryCards(int seat, int newAge)
{
    return m_table.DiscardOldMilitaryCards(seat, newAge);
}

void PlayerTableAdapter::DiscardMilitaryHandCard(int seat, CardInstance* card, bool faceUp)
{
    m_table.DiscardMilitaryHandCard(seat, card, faceUp);
}

void PlayerTableAdapter::GiveToSession(CardInstance* card) { m_table.GiveToSession(card); }

// Peeks at the top of the current event deck; the card stays there.
CardInstance* PlayerTableAdapter::GetNextEventCard() const
{
    return m_table.GetEventBoard().GetCurrentDeck().GetTopCard();
}

// Counts in the same current deck that GetNextEventCard looks at: with cards of ages 1, 2 and 1 in
// it, asking for age 1 gives 2.
int PlayerTableAdapter::CountComingEventsOfAge(int age) const
{
    int count = 0;
    for (const CardInstanceRef& card : m_table.GetEventBoard().GetCurrentDeck().GetCards())
        if (card->GetAge() == age) ++count;
    return count;
}

// --- hands -----------------------------------------------------------------------

int PlayerTableAdapter::GetHandCount(int seat, bool military) const
{
    if (!IsSeat(seat)) return 0;
    HandModel& hand = m_table.GetHand(seat);
    return military ? hand.GetMilitaryCardCount() : hand.GetCivilCardCount();
}

CardInstance* PlayerTableAdapter::GetHandCard(int seat, bool military, int index) const
{
    if (!IsSeat(seat)) return nullptr;
    HandModel& hand = m_table.GetHand(seat);
    return military ? hand.GetMilitaryCard(index) : hand.GetCivilCard(index);
}

// The military flag is not handed on: InsertCard gets the card and the index and no word of which
// kind of hand is meant. RemoveHandCard, by contrast, picks the list by the flag.
void PlayerTableAdapter::InsertHandCard(int seat, bool military, int index, CardInstance* card)
{
    if (IsSeat(seat)) m_table.GetHand(seat).InsertCard(card, index);
}

CardInstanceRef PlayerTableAdapter::RemoveHandCard(int seat, bool military, int index)
{
    if (!IsSeat(seat)) return CardInstanceRef();
    HandModel& hand = m_table.GetHand(seat);
    return military ? hand.TakeMilitaryCardAt(index) : hand.TakeCivilCardAt(index);
}

// --- card row ------------------------------------------------------------------------

CardInstanceRef PlayerTableAdapter::TakeRowCard(int position, int seat)
{
    // An empty position ends the call before anything is marked. Otherwise the position is marked
    // as taken by the seat while the card still lies there, then the card is detached, and the
    // image is refreshed last so that it shows the row without the card.
    CardRowModel& row = m_table.GetCardRow();
    CardInstance* card = row.GetCardAt(position);
    if (!card) return CardInstanceRef();
    row.MarkTaken(position, seat);
    CardInstanceRef taken = row.DetachCard(card);
    row.RefreshImage();
    return taken;
}

void PlayerTableAdapter::ReturnRowCard(int position, CardInstance* card)
{
    m_table.GetCardRow().PlaceCard(card, position);
}

// --- boards ---------------------------------------------------------------------------

CardInstance* PlayerTableAdapter::FindBoardCard(int seat, const CardDefinition* card) const
{
    return IsSeat(seat) ? m_table.GetBoard(seat).FindTechnologyCard(card) : nullptr;
}

// Uses AddCard and not PlaceCard, so nothing is superseded onto the discard deck and no wonder
// gets completed. A caller that replaces a card has to move the old one itself, for instance with
// RemoveBoardCard and PushDiscard.
void PlayerTableAdapter::PlaceBoardCard(int seat, CardInstance* card)
{
    if (IsSeat(seat)) m_table.GetBoard(seat).AddCard(card);
}

CardInstanceRef PlayerTableAdapter::RemoveBoardCard(int seat, CardInstance* card)
{
    if (!IsSeat(seat) || !card) return CardInstanceRef();
    PlayerBoardModel& board = m_table.GetBoard(seat);
    // Membership has to be noted before the removal, since afterwards the list can no longer tell.
    // RemoveCard runs even for a card that is not on the board, because it also empties the place
    // the card's definition points at; the caller then gets an empty reference.
    bool onBoard = false;
    for (const CardInstanceRef& c : board.GetBoardCards()) onBoard = onBoard || c.Get() == card;
    // Holds the card while the board drops its own reference, so it can still be returned.
    CardInstanceRef kept(card);
    board.RemoveCard(card);
    return onBoard ? kept : CardInstanceRef();
}

CardInstance* PlayerTableAdapter::GetLeaderCard(int seat) const
{
    return IsSeat(seat) ? m_table.GetBoard(seat).GetLeaderSlot() : nullptr;
}

// Returns the leader held before. An empty reference can mean either that the place was empty or
// that the seat is not valid.
CardInstanceRef PlayerTableAdapter::SetLeaderCard(int seat, CardInstance* card)
{
    return IsSeat(seat) ? m_table.GetBoard(seat).ReplaceLeader(card) : CardInstanceRef();
}

CardInstance* PlayerTableAdapter::GetWonderInProgress(int seat) const
{
    return IsSeat(seat) ? m_table.GetBoard(seat).GetWonderInProgress() : nullptr;
}

CardInstanceRef PlayerTableAdapter::SetWonderInProgress(int seat, CardInstance* card)
{
    return IsSeat(seat) ? m_table.GetBoard(seat).ReplaceWonderInProgress(card) : CardInstanceRef();
}

int PlayerTableAdapter::GetCompletedWonderCount(int seat) const
{
    return IsSeat(seat) ? (int)m_table.GetBoard(seat).GetCompletedWonders().size() : 0;
}

CardInstance* PlayerTableAdapter::GetCompletedWonder(int seat, int index) const
{
    if (!IsSeat(seat)) return nullptr;
    // The size is cast to int so that it compares with the signed index. With two wonders, indexes
    // 0 and 1 give a card, while -1 and 2 give null.
    const auto& list = m_table.GetBoard(seat).GetCompletedWonders();
    return index >= 0 && index < (int)list.size() ? list[index].Get() : nullptr;
}

void PlayerTableAdapter::AddCompletedWonder(int seat, CardInstance* card)
{
    if (IsSeat(seat)) m_table.GetBoard(seat).AddCompletedWonder(card);
}

CardInstanceRef PlayerTableAdapter::RemoveCompletedWonder(int seat, int index)
{
    return IsSeat(seat) ? m_table.GetBoard(seat).RemoveCompletedWonderAt(index) : CardInstanceRef();
}

// The board looks the card up by definition and not by instance, so the card's present civil
// definition is passed as the one to be replaced.
void PlayerTableAdapter::ChangeCardDefinition(int seat, CardInstance* card, const CardDefinition* definition)
{
    if (IsSeat(seat) && card) m_table.GetBoard(seat).ChangeCardDefinition(card->GetCivil(), definition);
}

int PlayerTableAdapter::GetColonyCount(int seat) const
{
    return IsSeat(seat) ? (int)m_table.GetBoard(seat).GetColonyCards().size() : 0;
}

CardInstance* PlayerTableAdapter::GetColony(int seat, int index) const
{
    if (!IsSeat(seat)) return nullptr;
    const auto& list = m_table.GetBoard(seat).GetColonyCards();
    return index >= 0 && index < (int)list.size() ? list[index].Get() : nullptr;
}

void PlayerTableAdapter::InsertColony(int seat, int index, CardInstance* card)
{
    if (IsSeat(seat)) m_table.GetBoard(seat).InsertColony(card, index);
}

CardInstanceRef PlayerTableAdapter::RemoveColony(int seat, int index)
{
    // GetColony gives null for a bad seat or index, so this one test also guards the board access
    // below. The reference is taken before the removal to keep the card for the return. Passing
    // false keeps the colony off the board's list of removed colonies; PushLostColony is the
    // separate step that puts it there.
    CardInstanceRef card(GetColony(seat, index));
    if (card) m_table.GetBoard(seat).RemoveColony(card.Get(), false);
    return card;
}

void PlayerTableAdapter::PushLostColony(int seat, CardInstance* card)
{
    if (IsSeat(seat)) m_table.GetBoard(seat).PushRemovedColony(card);
}

CardInstanceRef PlayerTableAdapter::TakeLostColony(int seat)
{
    return IsSeat(seat) ? m_table.GetBoard(seat).PopRemovedColony() : CardInstanceRef();
}

void PlayerTableAdapter::PlaceBoardMilitary(int seat, CardInstance* card)
{
    if (IsSeat(seat)) m_table.GetBoard(seat).AddTacticCard(card);
}

// Unlike RemoveBoardCard, this leaves the board untouched when the card is not among its played
// military cards.
CardInstanceRef PlayerTableAdapter::RemoveBoardMilitary(int seat, CardInstance* card)
{
    if (!IsSeat(seat) || !card) return CardInstanceRef();
    PlayerBoardModel& board = m_table.GetBoard(seat);
    bool held = false;
    for (const CardInstanceRef& c : board.GetTacticCards()) held = held || c.Get() == card;
    if (!held) return CardInstanceRef();
    CardInstanceRef kept(card);
    board.RemoveTacticCard(card);
    return kept;
}

// The own flag becomes the board's keep argument: a pact this player offered is also the pact card
// shown on the board, while one offered by another player just joins those in force.
void PlayerTableAdapter::AddPactCard(int seat, CardInstance* card, bool own)
{
    if (IsSeat(seat)) m_table.GetBoard(seat).PlacePactCard(card, own);
}

// The card comes back with its pact players still set, so it can be put in force again through
// AddPactCard.
CardInstanceRef PlayerTableAdapter::RemovePactCard(int seat, const MilitaryCardDefinition* card, bool own)
{
    return IsSeat(seat) ? m_table.GetBoard(seat).RemovePactCard(card, own) : CardInstanceRef();
}

// --- tokens ------------------------------------------------------------------------------

int PlayerTableAdapter::GetBankCount(int seat, int bank) const
{
    return IsSeat(seat) ? m_table.GetTokenBanks(seat).GetCount(bank) : 0;
}

// A positive delta is one Add, a negative one is repeated single Takes: -3 takes three times. For
// zero or a positive delta the loop bound is not above zero, so the loop does not run.
void PlayerTableAdapter::ChangeBank(int seat, int bank, int delta)
{
    if (!IsSeat(seat)) return;
    TokenBanksModel& banks = m_table.GetTokenBanks(seat);
    if (delta > 0) banks.Add(bank, delta);
    for (int i = 0; i < -delta; ++i) banks.Take(bank);
}

// Puts one blue token on the card and takes one from the seat's bank; the two steps belong
// together to keep the number of tokens the same. The delay and seen values go to the bank's side
// of the move.
void PlayerTableAdapter::MoveBlueTokenToCard(int seat, CardInstance* card, float delay, bool seen)
{
    if (!IsSeat(seat) || !card) return;
    card->AddBlueTokens(1);
    m_table.GetTokenBanks(seat).Take(BankBlue, delay, seen);
}

void PlayerTableAdapter::MoveBlueTokenToBank(int seat, CardInstance* card, float delay)
{
    // A card without blue tokens ends the call, or its count would go below zero and the bank
    // would gain a token from nowhere. A card with one token drops to 0 and the bank gains one; a
    // second call changes nothing.
    if (!IsSeat(seat) || !card || card->GetBlueTokens() <= 0) return;
    card->AddBlueTokens(-1);
    m_table.GetTokenBanks(seat).AddFromCard(BankBlue, card, delay);
}

int PlayerTableAdapter::GetSupplyCount(int bank) const
{
    return m_table.GetSupply(bank);
}

// Works like ChangeBank, but on the table's shared supply, so there is no seat to check.
void PlayerTableAdapter::ChangeSupply(int bank, int delta)
{
    if (delta > 0) m_table.AddToSupply(bank, delta);
    for (int i = 0; i < -delta; ++i) m_table.TakeFromSupply(bank);
}

// --- piles ---------------------------------------------------------------------------------

void PlayerTableAdapter::PushDiscard(CardInstance* card)
{
    m_table.GetInvisibleDeck().AddCardOnTop(card);
}

CardInstanceRef PlayerTableAdapter::TakeDiscard()
{
    return m_table.GetInvisibleDeck().TakeTopCard();
}

CardInstance* PlayerTableAdapter::GetTopDiscard() const
{
    return m_table.GetInvisibleDeck().GetTopCard();
}

// An age outside 0 to 3 leaves the card unplaced. Pushing and taking both work on the top of that
// age's deck, so the last card pushed is the first to come back.
void PlayerTableAdapter::PushMilitaryDiscard(int age, CardInstance* card)
{
    if (IsAge(age)) m_table.GetDeck(age).AddCardOnTop(card);
}

CardInstanceRef PlayerTableAdapter::TakeMilitaryDiscard(int age)
{
    return IsAge(age) ? m_table.GetDeck(age).TakeTopCard() : CardInstanceRef();
}

// Uses a deck apart from PushDiscard's, so these cards do not disturb the order in which discards
// are taken back.
void PlayerTableAdapter::PushKidnappingCard(CardInstance* card)
{
    m_table.GetSecondInvisibleDeck().AddCardOnTop(card);
}

CardInstanceRef PlayerTableAdapter::TakeKidnappingCard()
{
    return m_table.GetSecondInvisibleDeck().TakeTopCard();
}

void PlayerTableAdapter::KeepGolstav(CardInstance* card)
{
    m_table.KeepGolstav(card);
}

CardInstanceRef PlayerTableAdapter::ReleaseGolstav()
{
    return m_table.ReleaseGolstav();
}

CardInstance* PlayerTableAdapter::GetKeptGolstav() const
{
    return m_table.GetKeptGolstav();
}

// --- tactics and played cards ----------------------------------------------------------------

CardInstance* PlayerTableAdapter::GetTacticCard(int seat) const
{
    return IsSeat(seat) ? m_table.GetTacticCard(seat) : nullptr;
}

void PlayerTableAdapter::SetTacticCard(int seat, CardInstance* card)
{
    if (IsSeat(seat)) m_table.SetTacticCard(seat, card);
}

void PlayerTableAdapter::SetImproved(CardInstance* card, bool improved)
{
    if (card) card->SetImproved(improved);
}

CardInstance* PlayerTableAdapter::FindPlayedCard(const MilitaryCardDefinition* card, bool shared) const
{
    return m_table.FindPlayedCard(card, shared);
}

int PlayerTableAdapter::GetSharedTacticCount(int seat) const
{
    // The condition groups as (seat < 0 || IsSeat(seat)). A negative seat is let through on
    // purpose and selects a list that belongs to no seat: with three players, -1 and 0 to 2 reach
    // the table and 3 gives 0. The other shared tactic calls follow the same rule.
    return seat < 0 || IsSeat(seat) ? (int)m_table.GetTactics(seat).size() : 0;
}

CardInstance* PlayerTableAdapter::GetSharedTactic(int seat, int index) const
{
    if (seat >= 0 && !IsSeat(seat)) return nullptr;
    const auto& list = m_table.GetTactics(seat);
    return index >= 0 && index < (int)list.size() ? list[index].Get() : nullptr;
}

void PlayerTableAdapter::AddSharedTactic(int seat, CardInstance* card)
{
    if (seat < 0 || IsSeat(seat)) m_table.LayOutTactic(seat, card);
}

CardInstanceRef PlayerTableAdapter::RemoveLastSharedTactic(int seat)
{
    if (seat >= 0 && !IsSeat(seat)) return CardInstanceRef();
    auto& list = m_table.GetTactics(seat);
    if (list.empty()) return CardInstanceRef();
    // A copy of the reference, not a reference into the list: RemoveTactic changes that list, and
    // the card must outlast its entry there.
    CardInstanceRef last = list.back();
    return m_table.RemoveTactic(seat, last.Get());
}

void PlayerTableAdapter::RegisterPlayed(int seat, CardInstance* card, bool shared)
{
    m_table.RegisterPlayed(seat, card, shared);
}

void PlayerTableAdapter::ForgetPlayed(CardInstance* card)
{
    m_table.ForgetPlayed(card);
}

CardInstanceRef PlayerTableAdapter::TakeLastSharedPlayed()
{
    return m_table.TakeLastSharedPlayed();
}

}  // namespace Zov
