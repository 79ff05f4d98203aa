#include "game/session/states/EventEvaluation.h"

#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/session/states/StateFlow.h"
#include "game/table/model/TableModel.h"

namespace Zov {

const char kEventEvaluationTypeName[] = "GameSession::EventEvaluation";

GameSession::EventEvaluation::EventEvaluation(GameSession* session, Vesk::RefPtr<BaseGameEvent> played,
                                              bool skipReward)
    : BaseState(session), m_skipReward(skipReward)
{
    SetStep(kStepReveal);
}

GameSession::EventEvaluation::~EventEvaluation() = default;

bool GameSession::EventEvaluation::IsKindOf(const char* typeName) const
{
    return typeName == kEventEvaluationTypeName || BaseState::IsKindOf(typeName);
}

bool GameSession::EventEvaluation::CanBeColonised(CardInstance* card)
{
    const MilitaryCardDefinition* definition = card ? card->GetMilitary() : nullptr;
    return definition && definition->IsTerritory() && GetGameSession().GetPlayerCount() > 0;
}

void GameSession::EventEvaluation::Step(float dt)
{
    GameSession& session = GetGameSession();
    switch (GetStep()) {
    case kStepReveal: {
        TableModel* table = session.GetTable();
        if (table && table->GetEventBoard().GetTopEvent()) m_card = table->GetEventBoard().RevealTopEvent();
        SetStep(kStepEvaluate);
        break;
    }
    case kStepEvaluate:
        SetStep(kStepFinish);
        if (CanBeColonised(m_card.Get())) {
            Flow::StartColonisation(session, m_card.Get());
            break;
        }
        EvaluateEvent(m_card.Get());
        break;
    case kStepFinish:
        Flow::Resume(session);
        break;
    default:
        break;
    }
}

}  // namespace Zov
