/*
 * Gathers what a search node or the running game knows into one description and passes it to the
 * position evaluation. Both ways of building it share the same step for the controller's part. The
 * event lists and the opponent cache are passed by address, so a description must not outlive the
 * node or controller it was made from.
 */
#include "game/ai/search/SearchEvaluation.h"

#include "game/ai/controller/Controller.h"
#include "game/ai/controller/OpponentHost.h"
#include "game/ai/controller/Profiler.h"
#include "game/ai/eval/PositionEvaluation.h"
#include "game/ai/search/TreeNode.h"
#include "game/rules/player/Player.h"

namespace Zov {
namespace AI {

namespace {

void DescribeController(EvaluationNode& out, Controller& controller)
{
    out.level = controller.GetLevel();
    out.searchingSeat = controller.GetSeat();
    out.personality = controller.GetWeights();
    out.opponentCache = &controller.GetOpponentCache(0);
    out.profiler = Profiler::Get();
}

}  // namespace

EvaluationNode MakeEvaluationNode(const TreeNode& node)
{
    EvaluationNode out;
    for (int seat = 0; seat < kMaxSeats; ++seat) out.images[seat] = node.GetImage(seat);
    out.cardRow = node.GetCardRowImage();
    // A node without event knowledge leaves the event fields as the description initialises them.
    if (const EventKnowledge* knowledge = node.GetEventKnowledge()) {
        out.currentEvents = &knowledge->currentEvents;
        out.futureEvents = &knowledge->futureEvents;
        out.currentEventCount = knowledge->currentCount;
        out.futureEventCount = knowledge->futureCount;
    }
    DescribeController(out, node.GetController());
    out.golstav = node.IsGolstavFlagSet();
    out.colonisationChoice = node.IsColonizationChoice();
    return out;
}

// Fills in only boards, controller and the golstav flag; the card row, events and colonisation
// choice keep their initial values.
EvaluationNode MakeLiveEvaluationNode(Controller& controller)
{
    EvaluationNode out;
    OpponentHost& host = GetOpponentHost();
    for (int i = 0; i < host.GetPlayerCount(); ++i) {
        Player* p = host.GetPlayerAt(i);
        const int seat = p ? p->GetSeatIndex() : -1;
        // Boards are filed by seat, not by the player's place in the host's list.
        if (seat >= 0 && seat < kMaxSeats) out.images[seat] = p->GetImage();
    }
    DescribeController(out, controller);
    out.golstav = host.IsGolstavFlagSet();
    return out;
}

float EvaluateNode(const TreeNode& node, bool outsideOwnTurn, bool beforeActions, bool refreshCache,
                   bool resignationTest)
{
    return EvaluatePosition(MakeEvaluationNode(node), outsideOwnTurn, beforeActions, refreshCache, resignationTest);
}

}  // namespace AI
}  // namespace Zov
