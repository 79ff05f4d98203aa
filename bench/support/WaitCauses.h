#pragma once
// What holds the table while the person waits for the computer players, for
// the benchmarks that say where his wait goes.
#include <string>

#include "framework/session/State.h"
#include "game/ai/controller/Controller.h"
#include "game/ai/search/TreeNode.h"
#include "game/ai/session/SessionOpponents.h"
#include "game/session/session/GameSession.h"
#include "game/session/states/InitGameState.h"
#include "game/session/states/InitPlayerRound.h"
#include "game/session/states/ReplenishCards.h"

namespace benchsupport {

// The state's name: three states keep their base's type name.
inline std::string StateName(Duv::State& state)
{
    if (dynamic_cast<Zov::GameSession::InitPlayerRound*>(&state)) return "InitPlayerRound";
    if (dynamic_cast<Zov::GameSession::ReplenishCards*>(&state)) return "ReplenishCards";
    if (dynamic_cast<Zov::GameSession::InitGameState*>(&state)) return "InitGameState";
    std::string name = state.GetTypeName();
    const std::string prefix = "GameSession::";
    return name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : name;
}

// A state's delay before its next step ("delay_<state>_<step>"), an
// opponent's step presented (the held events, "presenting_<state>"), a
// computer player's decision under way ("searching"), events waiting in the queue
// ("queued_<state>"), or else the state that runs ("running_<state>").
inline std::string WhatHoldsTheTable(Zov::GameSession& session)
{
    Duv::State* state = session.GetCurrentState();
    if (!state) return "no_state";
    const std::string name = StateName(*state);
    if (state->IsWaiting()) return "delay_" + name + "_" + std::to_string(state->GetStep());
    if (state->IsHoldingEvents()) return "presenting_" + name;
    if (Zov::Player* deciding = session.GetDecidingPlayer()) {
        auto* opponent = dynamic_cast<Zov::AI::SessionOpponent*>(Zov::GetOpponentController(deciding));
        // A decision under way, cut within a slice or between two
        const Zov::AI::Controller* controller = opponent ? &opponent->GetController() : nullptr;
        const Zov::AI::TreeNode* root = controller ? controller->GetSearchRoot() : nullptr;
        if (root && (root->IsSearchRunning() || !controller->IsSearchFinished())) return "searching";
    }
    if (session.GetEventManager() && !session.GetEventManager()->IsEmpty()) return "queued_" + name;
    return "running_" + name;
}

}  // namespace benchsupport
