#pragma once
// The player object's window onto the table model: the cards of the hands,
// the card row, the boards, the piles, the shared tactics and the token
// banks, as the change application moves them. Every operation has a
// default that does nothing, so a player without a table (the artificial
// opponents' copies, rules tests) changes its image alone.
//
// The running game installs the implementation over its table model; one
// process-wide slot holds it (main thread only).
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "game/rules/cards/CardInstance.h"

namespace Zov {

class CardDefinition;
class MilitaryCardDefinition;

// The three token stacks of a player's banks.
namespace PlayerBank {
enum : int {
    Blue = 0,
    Yellow = 1,
    Workers = 2,
};
}

class PlayerTable {
public:
    virtual ~PlayerTable() = default;

    // The seats the table has (0 without a table).
    virtual int GetSeatCount() const { return 0; }

    // --- hands (index < 0 or past the end inserts at the end) ------------------
    virtual int GetHandCount(int seat, bool military) const { return 0; }
    virtual CardInstance* GetHandCard(int seat, bool military, int index) const { return nullptr; }
    virtual void InsertHandCard(int seat, bool military, int index, CardInstance* card) {}
    virtual CardInstanceRef RemoveHandCard(int seat, bool military, int index) { return nullptr; }

    // --- card row ----------------------------------------------------------------
    // Takes the card out of the position and marks it taken by the seat
    virtual CardInstanceRef TakeRowCard(int position, int seat) { return nullptr; }
    // Puts the card back into the position and clears the taken mark
    virtual void ReturnRowCard(int position, CardInstance* card) {}

    // --- boards ------------------------------------------------------------------
    // A technology, government or special technology on the board
    virtual CardInstance* FindBoardCard(int seat, const CardDefinition* card) const { return nullptr; }
    virtual void PlaceBoardCard(int seat, CardInstance* card) {}
    virtual CardInstanceRef RemoveBoardCard(int seat, CardInstance* card) { return nullptr; }
    // The board's places as the rules model is filled from them and checked against them
    virtual CardInstance* GetTechSlotCard(int seat, int slot) const { return nullptr; }
    virtual CardInstance* GetSpecialTechCard(int seat, int index) const { return nullptr; }
    virtual CardInstance* GetGovernmentCard(int seat) const { return nullptr; }
    // The leader place (none empties it; the card is answered)
    virtual CardInstance* GetLeaderCard(int seat) const { return nullptr; }
    virtual CardInstanceRef SetLeaderCard(int seat, CardInstance* card) { return nullptr; }
    // The wonder under construction (none empties the place; the card is answered)
    virtual CardInstance* GetWonderInProgress(int seat) const { return nullptr; }
    virtual CardInstanceRef SetWonderInProgress(int seat, CardInstance* card) { return nullptr; }
    virtual int GetCompletedWonderCount(int seat) const { return 0; }
    virtual CardInstance* GetCompletedWonder(int seat, int index) const { return nullptr; }
    virtual void AddCompletedWonder(int seat, CardInstance* card) {}
    virtual CardInstanceRef RemoveCompletedWonder(int seat, int index) { return nullptr; }
    // The card in play at the seat shows another definition (a wonder that
    // becomes ravaged); the board shows the new card.
    virtual void ChangeCardDefinition(int seat, CardInstance* card, const CardDefinition* definition) {}
    // Colonies in board order, and the stack of colonies the board lost
    virtual int GetColonyCount(int seat) const { return 0; }
    virtual CardInstance* GetColony(int seat, int index) const { return nullptr; }
    virtual void InsertColony(int seat, int index, CardInstance* card) {}
    virtual CardInstanceRef RemoveColony(int seat, int index) { return nullptr; }
    virtual void PushLostColony(int seat, CardInstance* card) {}
    virtual CardInstanceRef TakeLostColony(int seat) { return nullptr; }
    // Played military cards lying on the board, and pact cards (own or a partner's)
    virtual void PlaceBoardMilitary(int seat, CardInstance* card) {}
    virtual CardInstanceRef RemoveBoardMilitary(int seat, CardInstance* card) { return nullptr; }
    virtual void AddPactCard(int seat, CardInstance* card, bool own) {}
    virtual CardInstanceRef RemovePactCard(int seat, const MilitaryCardDefinition* card, bool own) { return nullptr; }

    // --- token banks and supplies -------------------------------------------------
    virtual int GetBankCount(int seat, int bank) const { return 0; }
    virtual void ChangeBank(int seat, int bank, int delta) {}
    // One blue token of the seat's blue bank goes onto the card, seen moving
    // there after the delay (seconds) unless not seen.
    virtual void MoveBlueTokenToCard(int seat, CardInstance* card, float delay, bool seen) {}
    // One blue token of the card goes back into the seat's blue bank, seen
    // flying there after the delay.
    virtual void MoveBlueTokenToBank(int seat, CardInstance* card, float delay) {}
    // The table's shared supplies of blue and yellow tokens
    virtual int GetSupplyCount(int bank) const { return 0; }
    virtual void ChangeSupply(int bank, int delta) {}

    // --- military cards drawn and old cards discarded ---------------------------------
    // The number of cards drawn into the seat's military hand
    virtual int DrawMilitaryCards(int seat, int count) { return 0; }
    virtual void DrawMilitaryCard(int seat) {}
    // The names of the civil cards the seat's hand lost to the new age
    virtual std::vector<Vesk::String> DiscardOldCivilCards(int seat, int newAge) { return {}; }
    virtual int DiscardOldMilitaryCards(int seat, int newAge) { return 0; }
    virtual void DiscardMilitaryHandCard(int seat, CardInstance* card, bool faceUp) {}
    // The session keeps the card from now on
    virtual void GiveToSession(CardInstance* card) {}

    // --- the events to come ---------------------------------------------------------
    // The next event on the board and how many of the events to come are of an age
    virtual CardInstance* GetNextEventCard() const { return nullptr; }
    virtual int CountComingEventsOfAge(int age) const { return 0; }

    // --- piles -------------------------------------------------------------------
    // The civil discard stack (the invisible deck)
    virtual void PushDiscard(CardInstance* card) {}
    virtual CardInstanceRef TakeDiscard() { return nullptr; }
    virtual CardInstance* GetTopDiscard() const { return nullptr; }
    // The military discard pile of an age, and the KIDNAPPING deck
    virtual void PushMilitaryDiscard(int age, CardInstance* card) {}
    virtual CardInstanceRef TakeMilitaryDiscard(int age) { return nullptr; }
    virtual void PushKidnappingCard(CardInstance* card) {}
    virtual CardInstanceRef TakeKidnappingCard() { return nullptr; }
    // The GOLSTAV card the table keeps (with its medal) after the leader left
    virtual void KeepGolstav(CardInstance* card) {}
    virtual CardInstanceRef ReleaseGolstav() { return nullptr; }
    virtual CardInstance* GetKeptGolstav() const { return nullptr; }

    // --- tactics and played military cards ------------------------------------------
    // The tactic card the session keeps for a player (none clears it)
    virtual CardInstance* GetTacticCard(int seat) const { return nullptr; }
    virtual void SetTacticCard(int seat, CardInstance* card) {}
    virtual bool IsImproved(const CardInstance* card) const { return false; }
    virtual void SetImproved(CardInstance* card, bool improved) {}
    // The card of a military definition among the played ones (shared area or not)
    virtual CardInstance* FindPlayedCard(const MilitaryCardDefinition* card, bool shared) const { return nullptr; }
    // Per player: the tactic cards laid out in the shared tactics area, newest last
    virtual int GetSharedTacticCount(int seat) const { return 0; }
    virtual CardInstance* GetSharedTactic(int seat, int index) const { return nullptr; }
    virtual void AddSharedTactic(int seat, CardInstance* card) {}
    virtual CardInstanceRef RemoveLastSharedTactic(int seat) { return nullptr; }
    // Played cards the session registers, and the list of shared played cards
    // (newest last)
    virtual void RegisterPlayed(int seat, CardInstance* card, bool shared) {}
    virtual void ForgetPlayed(CardInstance* card) {}
    virtual CardInstanceRef TakeLastSharedPlayed() { return nullptr; }
};

// The table of the running game; never null (a default one without cards stands in).
PlayerTable& GetPlayerTable();
// Installs a table (none restores the default); returns the previous one.
PlayerTable* SetPlayerTable(PlayerTable* table);
// A table is installed (the default one is not)
bool HasPlayerTable();

}  // namespace Zov
