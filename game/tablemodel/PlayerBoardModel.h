#pragma once
// The places of one player's board that the rules read: the technology grid
// (44 places, area * 4 + age), the four special technologies, government,
// leader, the wonder under construction and the completed wonders, colonies,
// pacts in force, tactics, the tokens lying on the cards and the caducei.
// The landscape pictures that show these cards belong to the views.
#include <vector>

#include "game/rules/cards/CardInstance.h"

namespace Zov {

class CardDefinition;
class DeckModel;
class MilitaryCardDefinition;
class TableNotifier;

class PlayerBoardModel {
public:
    static constexpr int kTechSlots = 44;
    static constexpr int kSpecialSlots = 4;

    PlayerBoardModel(int seat, TableNotifier* notifier = nullptr);
    ~PlayerBoardModel();
    PlayerBoardModel(const PlayerBoardModel&) = delete;
    PlayerBoardModel& operator=(const PlayerBoardModel&) = delete;

    int GetSeat() const { return m_seat; }
    // The seats were numbered again (a player left the game).
    void SetSeat(int seat) { m_seat = seat; }
    void SetNotifier(TableNotifier* notifier) { m_notifier = notifier; }
    // Where superseded cards go: the table's invisible deck.
    void SetDiscardDeck(DeckModel* deck) { m_discardDeck = deck; }

    // --- civil cards -------------------------------------------------------
    // Plays a civil card onto the board: the card it supersedes (the same
    // technology place, special technology type, leader or government) goes
    // to the discard deck; a wonder first completes the one under
    // construction. False, with nothing recorded, for a card that has no
    // place on a board (an action card).
    bool PlaceCard(CardInstance* card);
    // Records a card in its place without superseding anything (the card a
    // place held before is dropped, not discarded).
    void AddCard(CardInstance* card);
    // Puts a card back into the board list at a place (negative: at the end).
    void InsertCard(CardInstance* card, int index);
    // Takes a card off. The place its definition points at is emptied even
    // when the card is not on the board.
    void RemoveCard(CardInstance* card);
    // Removes a superseded card and puts it onto the discard deck.
    void DiscardReplacedCard(CardInstance* card);
    void CompleteWonder();
    void UndoCompleteWonder();
    // A wonder that becomes ravaged: the card showing old shows replacement.
    void ChangeCardDefinition(const CardDefinition* old, const CardDefinition* replacement);

    // Direct changes of single places, as the change application makes them
    // (each answers what the place held; none empties it).
    CardInstanceRef ReplaceLeader(CardInstance* card);
    CardInstanceRef ReplaceWonderInProgress(CardInstance* card);
    void AddCompletedWonder(CardInstance* card);
    CardInstanceRef RemoveCompletedWonderAt(int index);

    // --- military cards ----------------------------------------------------
    // A territory joins the colonies at the index (-1: at the end).
    void InsertColony(CardInstance* card, int index = -1);
    // With keep, the removed colony is kept for undo.
    void RemoveColony(CardInstance* card, bool keep);
    CardInstanceRef PopRemovedColony();
    void PushRemovedColony(CardInstance* card);
    // A pact card naming all its players joins the pacts in force; with keep
    // it also becomes the pact card shown on the board.
    void PlacePactCard(CardInstance* card, bool keep);
    // Ends the first matching pact in force: the pact's card is definition,
    // and with ownOffer this player offered it to otherSeat, else otherSeat
    // offered it to this player. The card loses its pact players; with
    // ownOffer the shown pact card is forgotten. Returns the card, or null
    // when no pact matches.
    CardInstanceRef RemovePact(const MilitaryCardDefinition* definition, bool ownOffer, int otherSeat);
    // The first pact card in force with that definition that this player
    // offered (own) or was offered (not own); its pact players are kept.
    CardInstanceRef RemovePactCard(const MilitaryCardDefinition* definition, bool own);
    // Played military cards lying on the board (tactics among them).
    void AddTacticCard(CardInstance* card);
    void RemoveTacticCard(CardInstance* card);

    // --- tokens on the board ---------------------------------------------
    void AddWorkerTokens(CardInstance* card, int count);
    // Workers and blue tokens put on a card (negative: taken off), as a
    // scripted board is set up.
    void ChangeTokens(CardInstance* card, int workers, int blue);
    // Two workers on the age-A farm and mine, one on the age-A lab, and one
    // on the age-A infantry (the age-III air force with "startingAirForces";
    // none in the tutorial).
    void PlaceStartingWorkers(bool startingAirForces, bool tutorial);
    void AddCaduceus();
    // False when there is none to spend.
    bool SpendCaduceus();
    int GetCaduceusCount() const { return m_caducei; }

    // --- queries -------------------------------------------------------------
    const std::vector<CardInstanceRef>& GetBoardCards() const { return m_boardCards; }
    CardInstance* GetTechSlot(int index) const;
    CardInstance* GetSpecialTechSlot(int type) const;
    CardInstance* GetGovernmentSlot() const { return m_government.Get(); }
    CardInstance* GetLeaderSlot() const { return m_leader.Get(); }
    CardInstance* GetWonderInProgress() const { return m_wonderInProgress.Get(); }
    const std::vector<CardInstanceRef>& GetCompletedWonders() const { return m_completedWonders; }
    const std::vector<CardInstanceRef>& GetColonyCards() const { return m_colonies; }
    const std::vector<CardInstanceRef>& GetPactCards() const { return m_pacts; }
    CardInstance* GetShownPactCard() const { return m_shownPact.Get(); }
    const std::vector<CardInstanceRef>& GetTacticCards() const { return m_tactics; }
    CardInstance* FindCardByDefinition(const CardDefinition* definition) const;
    // A technology (production, urban, unit, special) or government on the board.
    CardInstance* FindTechnologyCard(const CardDefinition* definition) const;
    int GetHighestTechnologyAge() const { return m_highestTechAge; }
    // The urban kinds in the order of their rows; lab and temple always lead.
    const std::vector<int>& GetUrbanKindsOrder() const { return m_urbanKinds; }

private:
    void RecountTechnologies();
    void Notice(int kind, CardInstance* card);

    int m_seat;
    TableNotifier* m_notifier;
    DeckModel* m_discardDeck = nullptr;
    std::vector<CardInstanceRef> m_boardCards;
    CardInstanceRef m_techSlots[kTechSlots];
    CardInstanceRef m_specialSlots[kSpecialSlots];
    CardInstanceRef m_government;
    CardInstanceRef m_leader;
    CardInstanceRef m_wonderInProgress;
    std::vector<CardInstanceRef> m_completedWonders;
    std::vector<CardInstanceRef> m_colonies;
    std::vector<CardInstanceRef> m_removedColonies;
    CardInstanceRef m_shownPact;
    std::vector<CardInstanceRef> m_pacts;
    std::vector<CardInstanceRef> m_tactics;
    int m_highestTechAge = 0;
    std::vector<int> m_urbanKinds;
    int m_caducei = 0;
};

}  // namespace Zov
