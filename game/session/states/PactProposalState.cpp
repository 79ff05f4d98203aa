#include "game/session/states/PactProposalState.h"

#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/session/events/GameEvents.h"
#include "game/session/session/InfoDialog.h"
#include "game/session/session/OpponentHooks.h"
#include "game/session/states/StateFlow.h"

namespace Zov {

const char kPactProposalStateTypeName[] = "GameSession::PactProposalState";

GameSession::PactProposalState::PactProposalState(GameSession* session, CardInstance* pact,
                                                  UnresolvedAction* question)
    : BaseState(session), m_pact(pact)
{
    if (question) {
        m_offerer = question->owner;
        m_receiver = question->target;
        m_sideA = question->extraPlayer;
    }
    SetPendingQuestion(question);
}

GameSession::PactProposalState::~PactProposalState() = default;

bool GameSession::PactProposalState::IsKindOf(const char* typeName) const
{
    return typeName == kPactProposalStateTypeName || BaseState::IsKindOf(typeName);
}

void GameSession::PactProposalState::OnEnter()
{
    BaseState::OnEnter();
    if (GetOpponentOf(m_receiver.Get())) AddAIPlayer(m_receiver.Get());
}

InfoDialogRef GameSession::PactProposalState::ApplyAnswer(bool accepted)
{
    InfoDialogRef dialog(new InfoDialog(InfoDialog::PactResult));
    dialog->players = {m_offerer.Get(), m_receiver.Get(), m_sideA.Get()};
    UnresolvedAction* question = GetPendingQuestion();
    dialog->militaryCards.push_back(question ? question->card : nullptr);
    dialog->flag = accepted;
    // The offer leaves the receiver's questions once answered.
    if (m_receiver && question) m_receiver->DropUnresolvedAction(question);
    return dialog;
}

void GameSession::PactProposalState::HandleEvent(Vesk::RefPtr<Vesk::BaseEvent> event)
{
    if (!event || event->typeId != kEventRespondPact) return;
    auto& answer = static_cast<EventRespondPact&>(*event);
    GameSession& session = GetGameSession();
    if (session.FindGamePlayer(answer.player) != m_receiver.Get()) {
        session.SoftAssert(false, "RECEIVED EVENT BY WRONG PLAYER!");
        return;
    }
    Vesk::RefPtr<Duv::State> self(this);
    m_opponentDecided = false;
    InfoDialogRef result = ApplyAnswer(answer.accept);
    Flow::ShowPactResult(session, result.Get());
}

int GameSession::PactProposalState::UpdateAIPlayer(Vesk::Player* player)
{
    return AskOpponent(player, m_receiver.Get(), m_opponentDecided, [this](OpponentController& opponent, Player& seat) {
        UnresolvedAction* question = GetPendingQuestion();
        return opponent.RespondToPact(GetGameSession(), seat, question ? question->card : nullptr, m_offerer.Get(),
                                      m_sideA.Get() == &seat);
    });
}

}  // namespace Zov
