#include "game/session/states/EconomyAndUpdate.h"

#include "game/session/states/StateFlow.h"

namespace Zov {

const char kEconomyAndUpdateTypeName[] = "GameSession::EconomyAndUpdate";

GameSession::EconomyAndUpdate::EconomyAndUpdate(GameSession* session) : BaseState(session) {}

GameSession::EconomyAndUpdate::~EconomyAndUpdate() = default;

bool GameSession::EconomyAndUpdate::IsKindOf(const char* typeName) const
{
    return typeName == kEconomyAndUpdateTypeName || BaseState::IsKindOf(typeName);
}

void GameSession::EconomyAndUpdate::OnEnter() { BaseState::OnEnter(); }

void GameSession::EconomyAndUpdate::Step(float dt)
{
    const int step = NextStep();
    if (RunUpkeepStep(step)) return;
    Flow::NextTurn(GetGameSession());
}

}  // namespace Zov
