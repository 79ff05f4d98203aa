#pragma once
// An ordered stack of cards: index 0 is the bottom, the last entry the top.
// The table's draw decks, discard piles, off-screen decks and event decks are
// all of this kind. Shuffling uses the game's seeded generator and its exact
// order of draws, on which every replay depends.
#include <cstddef>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Shuffle.h"
#include "game/rules/cards/CardInstance.h"

namespace Zov {

class TableNotifier;

// The decks of a table, by kind and age.
namespace TableDeckId {
enum : int {
    Loose = -1,
    CivilA = 0,          // + age: the civil draw deck of an age
    MilitaryA = 10,      // + age: the military draw deck of an age
    MilitaryDiscardA = 20,  // + age: military cards put aside in an age
    Invisible = 30,      // civil cards gone from the game (the civil discard stack)
    SecondInvisible = 31,  // the KIDNAPPING cards under "specialKidnapping"
    Spare = 32,
    CurrentEvents = 40,
    FutureEvents = 41,
    Farrowgate = 50,     // the general wonder and leader backs of the mixed card set
};
inline int Civil(int age) { return CivilA + age; }
inline int Military(int age) { return MilitaryA + age; }
inline int MilitaryDiscard(int age) { return MilitaryDiscardA + age; }
}  // namespace TableDeckId

// The game's shuffle (Vesk::ShuffleInDrawOrder).
template <class T>
void ShuffleDeckOrder(std::vector<T>& entries, Vesk::Random& random)
{
    Vesk::ShuffleInDrawOrder(entries, random);
}

class DeckModel {
public:
    explicit DeckModel(int id = TableDeckId::Loose, TableNotifier* notifier = nullptr);
    ~DeckModel();
    DeckModel(const DeckModel&) = delete;
    DeckModel& operator=(const DeckModel&) = delete;

    int GetId() const { return m_id; }
    void SetNotifier(TableNotifier* notifier) { m_notifier = notifier; }

    // The facing every card takes on entering (face down unless set); a
    // change turns the cards already in the deck, each with a notice.
    int GetCardsFacing() const { return m_cardsFacing; }
    void SetCardsFacing(int facing);

    void AddCardOnTop(CardInstance* card);
    void AddCardAtBottom(CardInstance* card);
    // The card, or null when it is not in the deck (nothing changes then).
    CardInstanceRef RemoveCard(CardInstance* card);
    // The top card taken off, or null when empty.
    CardInstanceRef TakeTopCard();
    // Every card of the other deck, top card first, onto this deck's top; the
    // moved cards thus lie in reverse order.
    void TakeAllFrom(DeckModel& other);
    void Clear();
    void Shuffle(Vesk::Random& random);

    CardInstance* GetCard(int index) const;
    CardInstance* GetTopCard() const { return m_cards.empty() ? nullptr : m_cards.back().Get(); }
    const std::vector<CardInstanceRef>& GetCards() const { return m_cards; }
    int GetCardCount() const { return (int)m_cards.size(); }
    bool IsEmpty() const { return m_cards.empty(); }
    int IndexOf(const CardInstance* card) const;

private:
    void NoticeLeft(CardInstance* card, int index);
    void NoticeEntered(CardInstance* card, int index);
    void NoticeCard(int kind, CardInstance* card, int index);

    int m_id;
    TableNotifier* m_notifier;
    int m_cardsFacing = FacingDown;
    std::vector<CardInstanceRef> m_cards;
};

}  // namespace Zov
