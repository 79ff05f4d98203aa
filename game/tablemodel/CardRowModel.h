#pragma once
// The card row: thirteen positions of civil cards from which players take
// cards, with the cost of each position, the crosses on the positions whose
// cards leave at the end of a turn, the taken marks of the turn, and the
// snapshot of the row that the rules and the artificial opponents read.
#include <vector>

#include "engine/core/RefCount.h"
#include "game/rules/cards/CardInstance.h"

namespace Zov {

class CardDefinition;
class CardRowModel;
class DeckModel;
class PlayerImage;
class TableNotifier;

// The definitions lying in the thirteen positions (null: empty). Holds no
// reference on the definitions; the card database keeps them for the game.
class CardRowImage : public Vesk::RefCount {
public:
    static constexpr int kPositions = 13;

    CardRowImage();
    // A copy of another snapshot; the handle passed in is dropped.
    explicit CardRowImage(Vesk::RefPtr<CardRowImage> source);
    virtual ~CardRowImage();

    // The index must be 0-12; it is not checked.
    const CardDefinition* GetCard(int index) const { return m_cards[index]; }
    void SetCard(int index, const CardDefinition* card) { m_cards[index] = card; }
    const CardDefinition* TakeCard(int index);

    // Equal to the row of the running game's table (the current game
    // context's table); false when no table runs.
    bool MatchesTable() const;
    bool MatchesRow(const CardRowModel& row) const;

private:
    const CardDefinition* m_cards[kPositions] = {};
};

using CardRowImageRef = Vesk::RefPtr<CardRowImage>;

class CardRowModel {
public:
    static constexpr int kSlotCount = 13;

    struct Slot {
        CardInstanceRef card;
        int cost = 0;          // civil action balls shown under the position
        bool cross = false;    // the card leaves the row at the end of the turn
        int takenBy = -1;      // seat of the player who took the card this turn, -1 for none
        // The picture the taken position keeps showing after the card left.
        const CardDefinition* takenPicture = nullptr;
        bool HasTakenMark() const { return takenBy >= 0; }
    };

    explicit CardRowModel(TableNotifier* notifier = nullptr);
    ~CardRowModel();
    CardRowModel(const CardRowModel&) = delete;
    CardRowModel& operator=(const CardRowModel&) = delete;

    void SetNotifier(TableNotifier* notifier) { m_notifier = notifier; }
    // The session's player count (for the crosses).
    void SetPlayerCount(int players) { m_playerCount = players; }
    int GetPlayerCount() const { return m_playerCount; }

    // Base cost of a position: 1 for 0-4, 2 for 5-8, 3 for 9-12.
    static int GetPositionCost(int index);
    // Positions leaving the row at the end of a turn: 3 alone, else 5 - players.
    static int CountRemovedPositions(int players);

    int GetSlotCount() const { return kSlotCount; }
    const Slot* GetSlot(int index) const;
    CardInstance* GetCardAt(int index) const;
    int IndexOfCard(const CardInstance* card) const;
    // -1 when every position holds a card.
    int FirstEmptySlot() const;
    // The first position at or right of index that holds a card, -1 when none.
    int FirstFilledSlotFrom(int index) const;
    // Cards the next refill needs.
    int CountCardsToDeal(int players) const;
    CardRowImageRef GetImage() const { return m_image; }

    // Puts a card into an empty position (nothing when it is filled): face
    // up, location "card row", the position's taken mark removed.
    void PlaceCard(CardInstance* card, int index);
    // Slides a card into an empty position (nothing unless the source holds
    // a card and the target is empty).
    void MoveCard(int from, int to);
    // Takes the card out of its position; null when the row does not hold it.
    CardInstanceRef DetachCard(CardInstance* card);
    // The position keeps the taken card's picture under the player's mark.
    void MarkTaken(int index, int seat);
    void ClearTakenMarks();

    // End of a turn: the cards of the first positions go onto the pile (the
    // table's invisible deck) in position order. Returns how many; removed
    // wonders are appended to wondersOut when given.
    int RemoveFirstCards(int players, DeckModel& pile, std::vector<CardInstanceRef>* wondersOut = nullptr);
    // Slides the cards left over the empty positions, keeping their order.
    void CloseGaps();
    // Fills the empty positions from the left from the deck's top. Returns
    // how many cards were dealt.
    int DealFromDeck(DeckModel& deck);

    // Rebuilds the snapshot and the crosses.
    void RefreshImage();
    // Each position's balls for the player the table shows (its board's
    // taking cost), or the base costs without one. An empty position shows
    // none unless it carries a taken mark.
    void RefreshCosts(const PlayerImage* viewed);

private:
    void PlaceCardInOrder(CardInstance* card, int index, int sequence);
    void Notice(int kind, CardInstance* card, int index, int sequence = 0);

    Slot m_slots[kSlotCount];
    CardRowImageRef m_image;
    TableNotifier* m_notifier;
    int m_playerCount = 2;
};

}  // namespace Zov
