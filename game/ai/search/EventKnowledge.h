#pragma once
// What a searching player knows of the event cards on the board: for each
// card it knows or suspects in the current-events and future-events decks,
// the probability that the card lies there, and the size of both decks. Made
// with every search root and shared by the whole tree; a move that prepares
// an event works on its own copy.
#include "engine/core/RefCount.h"
#include "game/ai/eval/EvaluationNode.h"

namespace Zov {

class MilitaryCardDefinition;
class Player;

namespace AI {

class EventKnowledge : public Vesk::RefCount {
public:
    // Ordered by card identifier, so that every run walks them alike
    using Probabilities = EventProbabilityMap;

    EventKnowledge() = default;
    // From the event board of the running game as the player sees it, with
    // the suspected cards drawn by the level's chance
    EventKnowledge(Player* player, int level);
    EventKnowledge(const EventKnowledge& other);
    EventKnowledge& operator=(const EventKnowledge&) = delete;
    virtual ~EventKnowledge();

    // An event card the acting player has just prepared is certain to come
    void AddKnownFutureEvent(const MilitaryCardDefinition* card);

    Probabilities currentEvents;
    Probabilities futureEvents;
    int currentCount = 0;
    int futureCount = 0;
};

using EventKnowledgeRef = Vesk::RefPtr<EventKnowledge>;

}  // namespace AI
}  // namespace Zov
