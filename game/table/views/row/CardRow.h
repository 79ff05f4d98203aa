#pragma once
// The strip of thirteen civil cards across the top of the table: its
// positions with their cost balls, the crosses on the positions whose cards
// leave at the end of a turn and the mark of a card just taken; the refill
// choreography (the first cards leave, the rest slide left, new cards are
// dealt from the deck in order); and a snapshot of which card lies where
// (the table model's row snapshot).
#include <functional>
#include <vector>

#include "engine/core/RefCount.h"
#include "framework/ui/cards/CardSlot.h"
#include "game/tablemodel/CardRowModel.h"

namespace Duv {
class CardDeck;
}

namespace Zov {

class CardDefinition;
class CardRowModel;
class MyCard;
class PlayerImage;

class CardRowSlot : public Duv::CardSlot {
public:
    CardRowSlot();
    void SetCost(int n);
    int GetCost() const { return m_cost; }
    Duv::Area* GetBallStrip() const { return m_balls; }
    void ShowCross();
    Duv::Area* GetCross() const { return m_cross; }
    // The position shows the taker's colour, fading, over the card's picture.
    void ShowTakenMark(uint32_t playerColour);
    void HideTakenMark();
    bool HasTakenMark() const { return m_taken != nullptr; }

private:
    int m_cost = 0;
    Vesk::RefPtr<Duv::Area> m_balls;
    Vesk::RefPtr<Duv::Area> m_taken;
    Vesk::RefPtr<Duv::Area> m_cross;
};

class CardRow : public Duv::Area {
public:
    static constexpr int kSlots = 13;

    CardRow();
    ~CardRow() override;

    void PlaceAtHome();
    void Hide();
    void Show();
    // The zoom takes the top of the screen: a shown row leaves it and comes
    // back when the zoom closes (a row hidden before stays hidden).
    void OnZoomOpened();
    void OnZoomClosed();
    bool IsInZoomMode() const { return m_hiddenByZoom; }

    static int GetSlotCount() { return kSlots; }
    static int GetPositionCost(int index);
    // The positions that leave at the end of a turn: 3 for one or two
    // players, 2 for three, 1 for four.
    static int CountRemoved(int playerCount);
    CardRowSlot* GetSlot(int index) const;
    static Duv::Card* GetSlotCard(const CardRowSlot* slot);
    Duv::Card* GetCardAt(int index) const { return GetSlotCard(GetSlot(index)); }
    int IndexOfCard(const Duv::Card* card) const;
    CardRowSlot* FindSlotOfCard(const Duv::Card* card) const;
    CardRowSlot* FirstEmptySlot() const;
    CardRowSlot* FirstFilledSlotFrom(const CardRowSlot* slot) const;
    static int CountCardsToDeal(int playerCount, const std::vector<bool>& filled);
    int CountCardsToDeal(int playerCount) const;
    CardRowImage* GetImage() const { return m_image; }
    // The slots in position order (the table's row binding takes them).
    std::vector<Duv::CardSlot*> GetSlots() const;

    void PlaceCard(Duv::Card* card, CardRowSlot* slot);
    void PlaceCardAt(Duv::Card* card, int index);
    void MoveCard(CardRowSlot* from, CardRowSlot* to);
    void DetachCard(Duv::Card* card);
    void MarkTaken(int index, uint32_t playerColour);
    void ClearTakenMarks();
    void ClearTakenMark(int index);
    // The first positions' cards go onto the pile, the rightmost first.
    int RemoveFirstCards(int playerCount, Duv::CardDeck* pile);
    void CloseGaps();
    // Empty positions, left to right, take the deck's top cards, each a
    // quarter second after the one before.
    void DealFromDeck(Duv::CardDeck* deck);

    void RefreshImage();
    // The taking cost of each card for the player the table shows (the
    // position's cost when it shows none).
    void RefreshCosts(const PlayerImage* viewer);
    void RefreshCardFaces(const PlayerImage* viewer);
    // Each card takes taps and gets its tooltip as its hover hint, with the
    // take line when canTake says the player on turn may take it here.
    void RefreshHints(const std::function<bool(const CardDefinition*, int)>& canTake);

private:
    std::vector<Vesk::RefPtr<CardRowSlot>> m_slots;
    Vesk::RefPtr<CardRowImage> m_image;
    bool m_hiddenByZoom = false;
};

}  // namespace Zov

#include "game/tablemodel/TableNotice.h"

namespace Zov {

// The row's costs, crosses and snapshot following the table model's row
// notices (the cards themselves move through the table's row binding).
class CardRowFollower : public TableListener {
public:
    // viewer: the board model of the player the table shows (may change).
    CardRowFollower(TableNotifier& notifier, CardRow* row);
    ~CardRowFollower() override;
    CardRowFollower(const CardRowFollower&) = delete;
    CardRowFollower& operator=(const CardRowFollower&) = delete;
    void SetViewer(const PlayerImage* viewer) { m_viewer = viewer; }
    // The model's row whose taken marks the row shows, with the colour
    // (0xBBGGRR) of a seat.
    void FollowTakenMarks(const CardRowModel* model, std::function<uint32_t(int seat)> colourOfSeat)
    {
        m_model = model;
        m_colourOfSeat = std::move(colourOfSeat);
    }
    void OnTableNotice(const TableNotice& notice) override;

private:
    TableNotifier& m_notifier;
    Vesk::RefPtr<CardRow> m_row;
    const PlayerImage* m_viewer = nullptr;
    const CardRowModel* m_model = nullptr;
    std::function<uint32_t(int seat)> m_colourOfSeat;
};

}  // namespace Zov
