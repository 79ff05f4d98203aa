#pragma once
// The event board: the future events that players put down and the current
// events from which the next event is revealed. When the current events run
// out, the future events are shuffled and laid onto the current deck by age,
// the lowest age on top.
#include <vector>

#include "engine/core/Random.h"
#include "game/tablemodel/DeckModel.h"

namespace Zov {

class TableNotifier;

class EventBoardModel {
public:
    explicit EventBoardModel(TableNotifier* notifier = nullptr);
    ~EventBoardModel();
    EventBoardModel(const EventBoardModel&) = delete;
    EventBoardModel& operator=(const EventBoardModel&) = delete;

    void SetNotifier(TableNotifier* notifier);

    DeckModel& GetFutureDeck() { return m_future; }
    DeckModel& GetCurrentDeck() { return m_current; }
    const DeckModel& GetFutureDeck() const { return m_future; }
    const DeckModel& GetCurrentDeck() const { return m_current; }
    // The next event to be revealed, or null.
    CardInstance* GetTopEvent() const { return m_current.GetTopCard(); }
    // Takes the next event off the current deck (null when it is empty).
    CardInstanceRef RevealTopEvent();

    // Cards revealed since the last preparation; the preparation moves them
    // to the moved list.
    std::vector<CardInstanceRef>& GetRecentCards() { return m_recent; }
    const std::vector<CardInstanceRef>& GetMovedCards() const { return m_moved; }

    // Shuffles the future deck with the game's generator and moves its cards
    // onto the current deck, age 4 first and age 0 last, each age in its
    // shuffled order. In a tutorial a territory card counts one age lower. A
    // card whose age falls outside 0-4 is not moved and leaves the board
    // with the emptied future deck. Answers the moved cards in the order they
    // moved (the view starts each one's flight 0.4 s after the one before).
    std::vector<CardInstanceRef> PrepareCurrentEvents(Vesk::Random& random, bool tutorial);

private:
    DeckModel m_future;
    DeckModel m_current;
    std::vector<CardInstanceRef> m_recent;
    std::vector<CardInstanceRef> m_moved;
};

}  // namespace Zov
