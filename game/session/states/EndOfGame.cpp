#include "game/session/states/EndOfGame.h"

namespace Zov {

const char kEndOfGameTypeName[] = "GameSession::EndOfGame";

GameSession::EndOfGame::EndOfGame(GameSession* session) : BaseState(session) {}

GameSession::EndOfGame::~EndOfGame() = default;

bool GameSession::EndOfGame::IsKindOf(const char* typeName) const
{
    return typeName == kEndOfGameTypeName || BaseState::IsKindOf(typeName);
}

void GameSession::EndOfGame::OnEnter()
{
    BaseState::OnEnter();
    GameSession& session = GetGameSession();
    session.GetTrace().SetContext(GameTrace::kScoringAge, session.GetRound(), -1);
}

void GameSession::EndOfGame::Step(float dt)
{
    const int step = GetStep();
    if (RunEndStep(step)) {
        NextStep();
        return;
    }
    // Nothing left: the game rests here (taking the events that still come,
    // such as chat) until the game object drops it.
    m_acceptsEvents = true;
}

}  // namespace Zov
