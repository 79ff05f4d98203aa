#pragma once
// One player's two hands of cards on the table: the civil hand and the
// military hand, each in order. A civil card instance goes to the civil hand,
// any other to the military hand.
#include <vector>

#include "game/rules/cards/CardInstance.h"

namespace Zov {

class CardDefinition;
class TableNotifier;

class HandModel {
public:
    HandModel(int seat, TableNotifier* notifier = nullptr);
    ~HandModel();
    HandModel(const HandModel&) = delete;
    HandModel& operator=(const HandModel&) = delete;

    int GetSeat() const { return m_seat; }
    // The seats were numbered again (a player left the game).
    void SetSeat(int seat) { m_seat = seat; }
    void SetNotifier(TableNotifier* notifier) { m_notifier = notifier; }

    // At the index, or at the end for a negative or too large index. The card
    // takes location "hand" and the owner's seat; civil cards lie face up,
    // military cards face up only for the owner.
    void InsertCard(CardInstance* card, int index = -1);
    void AddCivilCard(CardInstance* card) { InsertCard(card, -1); }
    void AddMilitaryCard(CardInstance* card) { InsertCard(card, -1); }
    // Null when the hand does not hold it.
    CardInstanceRef RemoveCard(CardInstance* card);
    CardInstanceRef TakeCivilCardAt(int index);
    CardInstanceRef TakeMilitaryCardAt(int index);

    // The card's place in its hand, -1 when absent.
    int GetCardIndex(const CardInstance* card) const;
    CardInstance* FindCivilCard(const CardDefinition* definition) const;
    CardInstance* GetCivilCard(int index) const;
    CardInstance* GetMilitaryCard(int index) const;
    int GetCivilCardCount() const { return (int)m_civil.size(); }
    int GetMilitaryCardCount() const { return (int)m_military.size(); }
    const std::vector<CardInstanceRef>& GetCivilCards() const { return m_civil; }
    const std::vector<CardInstanceRef>& GetMilitaryCards() const { return m_military; }
    // Cards entering while set are the n-th of one draw (their notices'
    // sequence, from 1); 0 ends the draw.
    void SetDrawSequence(int n) { m_drawSequence = n; }

private:
    std::vector<CardInstanceRef>& ListFor(const CardInstance* card) { return card->IsCivil() ? m_civil : m_military; }
    void Notice(int kind, CardInstance* card, int index);

    int m_seat;
    int m_drawSequence = 0;
    TableNotifier* m_notifier;
    std::vector<CardInstanceRef> m_civil;
    std::vector<CardInstanceRef> m_military;
};

}  // namespace Zov
