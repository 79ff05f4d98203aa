/*
 * Declares the adapter that lets rules code work on a live TableModel through the abstract
 * PlayerTable interface, without knowing the model's classes. It holds a reference to the table
 * and no game state of its own, so several adapters over one table would see the same cards and
 * tokens. Calls name a seat, and often an index or a card; the adapter finds the matching board,
 * hand, bank or pile and passes the work on. Many calls come in pairs that put a card in and take
 * it out again, which allows a change to be applied and later reversed.
 */
#pragma once
// The player objects' window onto the table (PlayerTable) over the table
// model. The running game installs one over its table; the change
// application then moves the model's cards, tokens and piles.
#include "game/rules/player/PlayerTable.h"

namespace Zov {

class TableModel;

// Does not own the table, which must outlive the adapter. The reference member also means an
// adapter cannot be assigned to look at another table.
class PlayerTableAdapter : public PlayerTable {
public:
    // Explicit, so a TableModel does not turn silently into a temporary adapter where a
    // PlayerTable is expected.
    explicit PlayerTableAdapter(TableModel& table) : m_table(table) {}

    int GetSeatCount() const override;
    int GetHandCount(int seat, bool military) const override;
    CardInstance* GetHandCard(int seat, bool military, int index) const override;
    void InsertHandCard(int seat, bool military, int index, CardInstance* card) override;
    CardInstanceRef RemoveHandCard(int seat, bool military, int index) override;

    // Empties the row position and records which seat took the card; ReturnRowCard puts a card
    // back at a position but is not told the seat.
    CardInstanceRef TakeRowCard(int position, int seat) override;
    void ReturnRowCard(int position, CardInstance* card) override;

    CardInstance* FindBoardCard(int seat, const CardDefinition* card) const override;
    void PlaceBoardCard(int seat, CardInstance* card) override;
    CardInstanceRef RemoveBoardCard(int seat, CardInstance* card) override;
    CardInstance* GetTechSlotCard(int seat, int slot) const override;
    CardInstance* GetSpecialTechCard(int seat, int index) const override;
    CardInstance* GetGovernmentCard(int seat) const override;
    CardInstance* GetLeaderCard(int seat) const override;
    // Returns the card that held the place before, so the caller can restore it by passing it back
    // in. SetWonderInProgress works the same way.
    CardInstanceRef SetLeaderCard(int seat, CardInstance* card) override;
    CardInstance* GetWonderInProgress(int seat) const override;
    CardInstanceRef SetWonderInProgress(int seat, CardInstance* card) override;
    int GetCompletedWonderCount(int seat) const override;
    CardInstance* GetCompletedWonder(int seat, int index) const override;
    void AddCompletedWonder(int seat, CardInstance* card) override;
    CardInstanceRef RemoveCompletedWonder(int seat, int index) override;
    void ChangeCardDefinition(int seat, CardInstance* card, const CardDefinition* definition) override;
    int GetColonyCount(int seat) const override;
    CardInstance* GetColony(int seat, int index) const override;
    void InsertColony(int seat, int index, CardInstance* card) override;
    CardInstanceRef RemoveColony(int seat, int index) override;
    // The lost colonies form a separate list on the board. RemoveColony does not fill it, so a
    // caller that wants the colony back through TakeLostColony has to push it here first.
    void PushLostColony(int seat, CardInstance* card) override;
    CardInstanceRef TakeLostColony(int seat) override;
    void PlaceBoardMilitary(int seat, CardInstance* card) override;
    CardInstanceRef RemoveBoardMilitary(int seat, CardInstance* card) override;
    void AddPactCard(int seat, CardInstance* card, bool own) override;
    CardInstanceRef RemovePactCard(int seat, const MilitaryCardDefinition* card, bool own) override;

    int GetBankCount(int seat, int bank) const override;
    // The sign of delta gives the direction: 2 adds two tokens to the bank, -2 takes two out.
    // ChangeSupply reads its delta the same way.
    void ChangeBank(int seat, int bank, int delta) override;
    void MoveBlueTokenToCard(int seat, CardInstance* card, float delay, bool seen) override;
    void MoveBlueTokenToBank(int seat, CardInstance* card, float delay) override;
    int GetSupplyCount(int bank) const override;
    void ChangeSupply(int bank, int delta) override;

    int DrawMilitaryCards(int seat, int count) override;
    void DrawMilitaryCard(int seat) override;
    std::vector<Vesk::String> DiscardOldCivilCards(int seat, int newAge) override;
    int DiscardOldMilitaryCards(int seat, int newAge) override;
    void DiscardMilitaryHandCard(int seat, CardInstance* card, bool faceUp) override;
    void GiveToSession(CardInstance* card) override;

    CardInstance* GetNextEventCard() const override;
    int CountComingEventsOfAge(int age) const override;

    void PushDiscard(CardInstance* card) override;
    CardInstanceRef TakeDiscard() override;
    CardInstance* GetTopDiscard() const override;
    void PushMilitaryDiscard(int age, CardInstance* card) override;
    CardInstanceRef TakeMilitaryDiscard(int age) override;
    void PushKidnappingCard(CardInstance* card) override;
    CardInstanceRef TakeKidnappingCard() override;
    void KeepGolstav(CardInstance* card) override;
    CardInstanceRef ReleaseGolstav() override;
    CardInstance* GetKeptGolstav() const override;

    CardInstance* GetTacticCard(int seat) const override;
    void SetTacticCard(int seat, CardInstance* card) override;
    // A null card counts as not improved, which matches SetImproved ignoring null.
    bool IsImproved(const CardInstance* card) const override { return card && card->IsImproved(); }
    void SetImproved(CardInstance* card, bool improved) override;
    CardInstance* FindPlayedCard(const MilitaryCardDefinition* card, bool shared) const override;
    // A negative seat is valid in the shared tactic calls and means the list that belongs to no
    // single seat; a seat at or above the player count gives zero, null or no change.
    int GetSharedTacticCount(int seat) const override;
    CardInstance* GetSharedTactic(int seat, int index) const override;
    void AddSharedTactic(int seat, CardInstance* card) override;
    CardInstanceRef RemoveLastSharedTactic(int seat) override;
    void RegisterPlayed(int seat, CardInstance* card, bool shared) override;
    void ForgetPlayed(CardInstance* card) override;
    CardInstanceRef TakeLastSharedPlayed() override;

private:
    bool IsSeat(int seat) const;
    // The limit of four ages matches the technology grid, where a slot is area * 4 + age. It
    // guards the military discard calls, which use the age to choose a deck.
    bool IsAge(int age) const { return age >= 0 && age < 4; }

    // A reference to a non-const table, so the const getters can still call accessors such as
    // GetHand that return a modifiable part.
    TableModel& m_table;
};

}  // namespace Zov
