#pragma once
// The working state of one position evaluation, shared by its steps (the
// military and event expectations add into it). Everything is indexed by
// session seat; order lists the seats as the evaluation visits them, the
// searching player first, then the others in seat order.
#include "game/ai/eval/EvaluationNode.h"
#include "game/ai/eval/PlayerSummary.h"

namespace Zov::AI {

class EvaluationSession;

struct PositionState {
    PositionState(const EvaluationNode& node, bool outsideOwnTurn, bool beforeActions, bool refreshCache,
                  bool resignationTest);

    const EvaluationNode& node;
    const EvaluationSession& session;
    bool outsideOwnTurn;
    bool beforeActions;
    bool refreshCache;
    bool resignationTest;
    int level;

    int me;          // the searching seat
    int n = 0;       // seats taking part (2 to 4)
    int order[kMaxSeats] = {};
    int sessionAge = 0;

    // Step 1: the horizon
    float rounds = 0.0f;
    int evalAge = 0;
    bool newAge = false;  // the evaluation looks into the next age
    float nextAgeRounds = 1.0f;
    float roundsCap = 0.0f;

    int drawsNext = 0;  // military cards the searching player draws at the end of its turn
    PlayerSummary totals[kMaxSeats];
    PlayerSummary base[kMaxSeats];
    PlayerSummary final[kMaxSeats];
    int strengthGain[kMaxSeats] = {};
    float heldTokens[kMaxSeats] = {};
    float roundsLeftInGame = 0.0f;

    PlayerImage& Image(int seat) const { return *node.images[seat]; }
    PlayerImage& Mine() const { return *node.images[me]; }
    bool IsOpponent(int seat) const { return seat != me && seat >= 0 && seat < kMaxSeats && node.images[seat]; }
    // The seat after seat in turn order (wrapping), among the session's seats
    int NextSeat(int seat) const;
    int PlayerCount() const;
};

}  // namespace Zov::AI
