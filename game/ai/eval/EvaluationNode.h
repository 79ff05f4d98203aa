#pragma once
// What the evaluation reads of one position of a computer player's search:
// the four board models by seat, the card row, what the searching player
// knows of the event decks, and the searching controller's level, seat,
// personality and cache. The search node fills one of these for each call;
// the evaluation never changes the boards it points to (a few queries set a
// scratch field and restore it before they return).
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>

#include "game/ai/eval/PlayerSummary.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"

namespace Zov {
class CardRowImage;
class Player;
class PlayerImage;
}  // namespace Zov

namespace Zov::AI {

constexpr int kMaxSeats = 4;

// Orders cards by identifier, so that sums over a map come out the same in
// every run whatever the cards' addresses. Cards ranked together (one card
// list) compare by their places, which keep the identifiers' order; any
// other pair by the identifiers themselves.
struct CardIdLess {
    template <class Card>
    bool operator()(const Card* a, const Card* b) const
    {
        if (a == b) return false;
        if (!a || !b) return a == nullptr;
        if (a->GetIdOrdering() != 0 && a->GetIdOrdering() == b->GetIdOrdering()) {
            if (a->GetIdRank() != b->GetIdRank()) return a->GetIdRank() < b->GetIdRank();
        } else {
            const int c = std::strcmp(a->IdRef().CStr(), b->IdRef().CStr());
            if (c != 0) return c < 0;
        }
        return std::less<const Card*>()(a, b);
    }
};

// Event (or territory) cards that may be revealed, with the chance of each
using EventProbabilityMap = std::map<const MilitaryCardDefinition*, float, CardIdLess>;

// The controller's memory of one opponent's strength estimate, so that an
// opponent whose board did not change since the root is not estimated again.
// All zero at construction.
struct OpponentCache {
    PlayerSummary summary{};
    int32_t strengthGain = 0;
    const CardDefinition* leader = nullptr;  // compared by identity
    uint8_t hadUnfinishedWonder = 0;
};

// Timing of the evaluation's parts; categories as the profiler numbers them
// (2 evaluation, 3 to 8 the phases of the potential gains, 9 and 10 events).
class EvaluationProfiler {
public:
    virtual ~EvaluationProfiler() = default;
    virtual void Begin(int category) = 0;
    virtual void End(int category) = 0;
};

namespace ProfileCategory {
enum : int {
    Evaluate = 2,
    Cards = 3,
    Science = 4,
    Building = 5,
    Food = 6,
    Leader = 7,
    Tactics = 8,
    Events = 9,
    SingleEvent = 10,
};
}

// Times one category for the scope; nothing without a profiler.
class ProfileScope {
public:
    ProfileScope(EvaluationProfiler* profiler, int category) : m_profiler(profiler), m_category(category)
    {
        if (m_profiler) m_profiler->Begin(m_category);
    }
    ~ProfileScope()
    {
        if (m_profiler) m_profiler->End(m_category);
    }
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

private:
    EvaluationProfiler* m_profiler;
    int m_category;
};

struct EvaluationNode {
    // The board models indexed by seat (null for unused seats); the caller
    // recalculates them before it asks
    PlayerImage* images[kMaxSeats] = {};
    const CardRowImage* cardRow = nullptr;

    // The event knowledge of the search (null maps count as empty)
    const EventProbabilityMap* currentEvents = nullptr;
    const EventProbabilityMap* futureEvents = nullptr;
    int currentEventCount = 0;
    int futureEventCount = 0;

    // The searching controller
    int level = 2;            // 0, 1 or 2 (2 the strongest)
    int searchingSeat = 0;    // the seat the search plays
    const float* personality = nullptr;   // its twelve weights (null: all 0)
    OpponentCache* opponentCache = nullptr;  // three entries, or null for none
    EvaluationProfiler* profiler = nullptr;

    // The node's flags: the replaced GOLSTAV's card lies on the table; the
    // node is the closing choice of a colonisation sacrifice
    bool golstav = false;
    bool colonisationChoice = false;

    // Personality weight i (0 to 11); 0 without weights
    float Personality(int i) const { return personality && i >= 0 && i < 12 ? personality[i] : 0.0f; }
    // low at level 0, a fifth of the way to high at level 1, high at level 2
    float InterpolateByLevel(float low, float high) const;
    // The seat whose board belongs to that player, or -1
    int SeatOfPlayer(const Player* player) const;
};

}  // namespace Zov::AI
