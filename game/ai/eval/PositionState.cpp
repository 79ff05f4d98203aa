/*
 * Sets up the working state of one evaluation: it fixes the order in which seats are visited,
 * clears their summaries and answers turn-order questions.
 */
#include "game/ai/eval/PositionState.h"

#include <algorithm>

#include "game/ai/eval/EvaluationSession.h"

namespace Zov::AI {

PositionState::PositionState(const EvaluationNode& evaluated, bool outside, bool before, bool refresh, bool resign)
    : node(evaluated),
      session(GetEvaluationSession()),
      outsideOwnTurn(outside),
      beforeActions(before),
      refreshCache(refresh),
      resignationTest(resign),
      level(std::clamp(evaluated.level, 0, 2)),
      me(evaluated.searchingSeat)
{
    sessionAge = session.GetAge();
    const int count = PlayerCount();
    // The searching seat goes first and the loop skips it, so no seat is listed twice; seats
    // without an image stay out of order.
    if (me >= 0 && me < kMaxSeats && node.images[me]) order[n++] = me;
    for (int seat = 0; seat < count; ++seat) {
        if (seat != me && node.images[seat]) order[n++] = seat;
    }
    for (int seat = 0; seat < kMaxSeats; ++seat) {
        totals[seat].Clear();
        base[seat].Clear();
        final[seat].Clear();
    }
}

int PositionState::PlayerCount() const { return std::clamp(session.GetPlayerCount(), 0, kMaxSeats); }

int PositionState::NextSeat(int seat) const
{
    const int count = PlayerCount();
    if (count <= 0) return 0;
    // Wraps: with three players seat 2 is followed by seat 0.
    return seat < 0 ? 0 : (seat + 1) % count;
}

}  // namespace Zov::AI
