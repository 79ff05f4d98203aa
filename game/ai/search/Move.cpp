/*
 * Names move kinds, picks out those that take from the card row, and settles during construction
 * whether a Move continues its path in canonical order. The rule works on the raw constructor
 * arguments and the chain of earlier moves, so it needs no finished object. Broadly, kinds must
 * rise along a path and repeats of one kind must not rise in their arguments. The exceptions are
 * tested first, so the order of the tests matters.
 */
#include "game/ai/search/Move.h"

namespace Zov {
namespace AI {

namespace {

// Indexed by MoveKind value, so a kind added or moved in the enum needs the same change here.
const char* const kNames[kMoveKindCount] = {
    "RESOLVE_INTERNATIONAL_AGREEMENT_DECISION",
    "PASS_POLITIC",
    "TRY_AGGRESION",
    "PLAY_AGGRESSION",
    "FAIL_AGGRESSION",
    "SACRIFICE_VORDANIK",
    "COLONIZE",
    "CONQUER_WITH_MIRVAYNE",
    "PRADOLET_OLYMPICS",
    "OFFER_PACT",
    "CANCEL_PACT",
    "PREPARE_EVENT",
    "RESOLVE_EVENT",
    "TAKE_AND_PLAY_LEADER",
    "PLAY_LEADER",
    "TAKE_CARD",
    "DO_REVOLUTION",
    "WOLTRIM_DO_REVOLUTION",
    "USE_HALSTREN",
    "PLAY_BOOSTER_CARD",
    "TAKE_CARD",
    "PRETOLIN_PLAY_TECH",
    "WOLTRIM_PLAY_TECH",
    "BUILD_WONDER",
    "PLAY_TECH",
    "TAKE_AND_PLAY_TECH",
    "SPEND_LOUVRE_TOKEN",
    "BUILD_WONDER",
    "BUILD_OPPONENTS_WONDER",
    "VELMORA_BUILD",
    "RAISE_POPULATION",
    "RAISE_POPULATION_LINER",
    "DESTROY",
    "REBUILD",
    "PRETOLIN_UPGRADE",
    "UPGRADE",
    "PRETOLIN_BUILD",
    "BUILD",
    "PLAY_TACTIC",
    "ADOPT_TACTIC",
    "TAKE_AND_EXCHANGE_LEADER",
    "EXCHANGE_LEADER",
    "TAKE_WONDER",
    "PRETOLIN_TAKE_CARD",
    "TAKE_CARD",
    "USE_KOSTRELA",
    "DESTROY",
    "DISCARD",
    "STEAL_BLUE_TECH",
    "END_TURN",
};

bool IsWonderKind(int kind) { return kind == BUILD_WONDER || kind == BUILD_WONDER_FIRST; }

// Kinds that may share one trade-routes substitution (a kind may be in both groups)
bool InGroupA(int kind) { return kind == BUILD_WONDER || kind == VELMORA_BUILD || kind == UPGRADE || kind == BUILD; }
bool InGroupB(int kind) { return kind == VELMORA_BUILD || kind == RAISE_POPULATION; }

template <class Test>
bool AnyInChain(const Move* from, Test&& test)
{
    for (const Move* m = from; m; m = m->GetPrevious()) {
        if (test(*m)) return true;
    }
    return false;
}

}  // namespace

bool TakesRowCard(int kind)
{
    switch (kind) {
    case TAKE_AND_PLAY_LEADER:
    case TAKE_ACTION_CARD_HARVARD:
    case TAKE_TECH_BRENKOTH:
    case TAKE_AND_PLAY_TECH:
    case TAKE_AND_EXCHANGE_LEADER:
    case TAKE_WONDER:
    case PRETOLIN_TAKE_CARD:
    case TAKE_CARD:
        return true;
    default:
        return false;
    }
}

const char* GetMoveKindName(int kind)
{
    return kind >= 0 && kind < kMoveKindCount ? kNames[kind] : "";
}

Move::Move(Move* previous, int kind, int first, int second, bool flag)
    : m_kind(kind),
      m_first(first),
      m_second(second),
      m_relevant(IsRelevant(previous, kind, first, second, flag)),
      m_flag(flag),
      m_previous(previous)
{
}

Move::~Move() = default;

bool Move::IsRelevant(const Move* previous, int kind, int first, int second, bool flag)
{
    if (!previous) return true;
    const Move& p = *previous;
    if (kind == RESOLVE_EVENT) return true;
    // TAKE_AND_PLAY_TECH is 25, above these kinds (21, 22 and 24), so the rising-kind test below
    // would drop the move that plays the card just taken.
    if (kind == PRETOLIN_PLAY_TECH || kind == WOLTRIM_PLAY_TECH || kind == PLAY_TECH) {
        if (p.GetKind() == TAKE_AND_PLAY_TECH) return true;
    }
    if (IsWonderKind(kind) && p.GetKind() == TAKE_WONDER) return true;
    if (p.GetKind() == EXCHANGE_LEADER || p.GetKind() == END_TURN) return true;
    if (kind == DESTROY &&
        AnyInChain(previous, [&](const Move& m) { return m.GetKind() == BUILD && m.GetFirst() == first; })) {
        return false;
    }
    // BUILD (37) after DESTROY (32) with the same first argument would otherwise pass as a rising
    // kind.
    if (kind == BUILD &&
        AnyInChain(previous, [&](const Move& m) { return m.GetKind() == DESTROY && m.GetFirst() == first; })) {
        return false;
    }
    // The earlier move need not be flagged itself: a flagged BUILD after a plain UPGRADE is
    // dropped.
    if (flag) {
        const bool sharesGroup = AnyInChain(previous, [&](const Move& m) {
            return (InGroupA(kind) && InGroupA(m.GetKind())) || (InGroupB(kind) && InGroupB(m.GetKind()));
        });
        if (sharesGroup) return false;
    }
    if (kind < p.GetKind()) return false;
    if (kind > p.GetKind()) return true;
    // Neither argument may rise: first 3 then 2 with equal seconds passes, the reverse fails, an
    // exact repeat passes. Wonder kinds compare first alone.
    if (!IsWonderKind(kind)) {
        if (second > p.GetSecond()) return false;
        if (second < p.GetSecond()) return true;
    }
    return first <= p.GetFirst();
}

}  // namespace AI
}  // namespace Zov
