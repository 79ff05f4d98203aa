#pragma once
// One edge of a computer opponent's search: an action of the searching
// player in the search's compact form (a kind and two arguments), chained to
// the move before it on the same path. The chain decides at construction
// whether the move is worth searching in this order at all, so that one set
// of actions within a turn is searched in one order only.
#include "engine/core/RefCount.h"

namespace Zov {
namespace AI {

// The kinds of moves. Several kinds share an event and differ only in what
// the expansion offers after them.
enum MoveKind : int {
    RESOLVE_INTERNATIONAL_AGREEMENT_DECISION = 0,
    PASS_POLITIC = 1,
    TRY_AGGRESION = 2,
    PLAY_AGGRESSION = 3,
    FAIL_AGGRESSION = 4,
    SACRIFICE_VORDANIK = 5,
    COLONIZE = 6,
    CONQUER_WITH_MIRVAYNE = 7,
    PRADOLET_OLYMPICS = 8,
    OFFER_PACT = 9,
    CANCEL_PACT = 10,
    PREPARE_EVENT = 11,
    RESOLVE_EVENT = 12,
    TAKE_AND_PLAY_LEADER = 13,
    PLAY_LEADER = 14,
    TAKE_ACTION_CARD_HARVARD = 15,  // a take card move under HARVARD
    DO_REVOLUTION = 16,
    WOLTRIM_DO_REVOLUTION = 17,
    USE_HALSTREN = 18,
    PLAY_BOOSTER_CARD = 19,
    TAKE_TECH_BRENKOTH = 20,  // a take card move under BRENKOTH
    PRETOLIN_PLAY_TECH = 21,
    WOLTRIM_PLAY_TECH = 22,
    BUILD_WONDER_FIRST = 23,  // a wonder stage searched before the others
    PLAY_TECH = 24,
    TAKE_AND_PLAY_TECH = 25,
    SPEND_LOUVRE_TOKEN = 26,
    BUILD_WONDER = 27,
    BUILD_OPPONENTS_WONDER = 28,
    VELMORA_BUILD = 29,
    RAISE_POPULATION = 30,
    RAISE_POPULATION_LINER = 31,
    DESTROY = 32,
    REBUILD = 33,
    PRETOLIN_UPGRADE = 34,
    UPGRADE = 35,
    PRETOLIN_BUILD = 36,
    BUILD = 37,
    PLAY_TACTIC = 38,
    ADOPT_TACTIC = 39,
    TAKE_AND_EXCHANGE_LEADER = 40,
    EXCHANGE_LEADER = 41,
    TAKE_WONDER = 42,
    PRETOLIN_TAKE_CARD = 43,
    TAKE_CARD = 44,
    USE_KOSTRELA = 45,
    SACRIFICE_UNIT = 46,
    DISCARD = 47,
    STEAL_BLUE_TECH = 48,
    END_TURN = 49,
};
constexpr int kMoveKindCount = 50;

// Why an end of turn closes a line (its first argument)
constexpr int kEndTurnClosing = -999;
constexpr int kEndTurnColonySettled = -888;
constexpr int kEndTurnDiscardsSettled = -777;

// The kinds that take a card from the card row (PRETOLIN's take among them)
bool TakesRowCard(int kind);

// The printed name of a kind ("TAKE_CARD" for all three card-taking kinds,
// "BUILD_WONDER" for both wonder kinds, "DESTROY" for both destroying kinds)
const char* GetMoveKindName(int kind);

class Move : public Vesk::RefCount {
public:
    Move(Move* previous, int kind, int first, int second, bool flag);
    Move(const Move&) = delete;
    Move& operator=(const Move&) = delete;
    virtual ~Move();

    int GetKind() const { return m_kind; }
    int GetFirst() const { return m_first; }
    int GetSecond() const { return m_second; }
    bool GetFlag() const { return m_flag; }
    bool IsRelevant() const { return m_relevant; }
    // A new root makes every move of its children searchable again
    void SetRelevant() { m_relevant = true; }
    Move* GetPrevious() const { return m_previous.Get(); }

    // The canonical-order rule against the chain of earlier moves
    static bool IsRelevant(const Move* previous, int kind, int first, int second, bool flag);

private:
    int m_kind;
    int m_first;
    int m_second;
    bool m_relevant;
    bool m_flag;
    Vesk::RefPtr<Move> m_previous;
};

using MoveRef = Vesk::RefPtr<Move>;

}  // namespace AI
}  // namespace Zov
