#include "game/session/states/PoliticsAndActions.h"

#include "game/rules/session/checks/EventSenderCheck.h"
#include "game/session/session/SessionEnums.h"
#include "game/session/session/SessionPresenter.h"
#include "game/session/states/StateFlow.h"

namespace Zov {

const char kPoliticsAndActionsTypeName[] = "GameSession::PoliticsAndActions";

GameSession::PoliticsAndActions::PoliticsAndActions(GameSession* session) : BaseState(session) {}

GameSession::PoliticsAndActions::~PoliticsAndActions() = default;

bool GameSession::PoliticsAndActions::IsKindOf(const char* typeName) const
{
    return typeName == kPoliticsAndActionsTypeName || BaseState::IsKindOf(typeName);
}

void GameSession::PoliticsAndActions::SetDecidingPlayer(Player* player)
{
    m_decidingPlayer = player;
    // A computer player who now has to decide is asked again.
    if (GetOpponentOf(player)) AddAIPlayer(player);
}

// --- sub-phases ------------------------------------------------------------------------

void GameSession::PoliticsAndActions::SetPhase(int subPhase, bool header, bool undoing)
{
    m_subPhase = subPhase == ActionsAgain ? Actions : subPhase;
    m_subPhaseStep = 0;
    m_showPhaseName = header;
    if (m_subPhase == Discard) {
        Player* player = GetDecidingPlayer();
        PlayerImage* board = player ? player->GetImage() : nullptr;
        m_discardCount = board ? int(board->militaryHand.size()) - board->GetMilitaryHandLimit() : 0;
    }
    const char* caption = GetPhaseCaptionKey();
    if (m_showPhaseName && caption) GetPresenter().ShowPhaseCaption(caption);
}

bool GameSession::PoliticsAndActions::IsInActions() const
{
    return m_subPhase == Actions || (m_subPhase == EventsEvaluation && m_subPhaseStep == 2);
}

bool GameSession::PoliticsAndActions::IsInDiscard() const
{
    return m_subPhase == Discard || (m_subPhase == EventsEvaluation && m_subPhaseStep == 1);
}

bool GameSession::PoliticsAndActions::IsAwaitingPrompt() const
{
    return m_subPhase == InternationalAgreement || m_subPhase == DravokChoice || m_subPhase == PradoletChoice ||
           m_subPhase == PendingAnswer || (m_subPhase == EventsEvaluation && m_subPhaseStep == 0);
}

bool GameSession::PoliticsAndActions::IsInAgreementActions() const
{
    return m_subPhase == EventsEvaluation && m_subPhaseStep == 2;
}

bool GameSession::PoliticsAndActions::IsInStrengthDiscard() const
{
    return m_subPhase == EventsEvaluation && m_subPhaseStep == 1;
}

bool GameSession::PoliticsAndActions::IsInPolitics() const
{
    return m_subPhase == Politics || m_subPhase == SecondPolitics;
}

const char* GameSession::PoliticsAndActions::GetPhaseCaptionKey() const
{
    GameSession& session = GetGameSession();
    return GetPhaseName(m_subPhase, session.GetRound(), session.AreEventsResolvedBeforeTurn());
}

// --- events ---------------------------------------------------------------------------------

bool GameSession::PoliticsAndActions::CheckSender(BaseGameEvent& event)
{
    return CheckEventSender(GetGameSession(), event, GetDecidingPlayer());
}

void GameSession::PoliticsAndActions::HandleEvent(Vesk::RefPtr<Vesk::BaseEvent> event)
{
    auto* game = dynamic_cast<BaseGameEvent*>(event.Get());
    if (!game) return;
    // Held: the handlers may replace this state.
    Vesk::RefPtr<Duv::State> self(this);
    m_opponentDecided = false;
    if (!CheckSender(*game)) return;
    GameSession& session = GetGameSession();
    Player* sender = session.FindGamePlayer(game->player);
    if (sender && sender == session.GetTurnPlayer() && !session.IsTableTurned()) {
        GetPresenter().SwitchToPlayer(sender, false);
        session.SetTableTurned(true);
    }
    BeginPresentation(sender);
    ActionTarget target;
    target.player = sender;
    if (HandleActionEvent(*game, sender, target)) {
        FinishHandledEvent(sender, &target);
        return;
    }
    if (HandlePoliticalEvent(*game, sender)) return;
    BaseState::HandleEvent(event);
}

void GameSession::PoliticsAndActions::OnResume()
{
    if (m_subPhase == PushedResolution) {
        // The pushed resolution is over: the turn goes on with the actions.
        SetPhase(Actions, true, false);
        if (Player* player = GetDecidingPlayer()) player->ClearHistory();
    }
    if (GetOpponentOf(GetDecidingPlayer())) AddAIPlayer(GetDecidingPlayer());
}

void GameSession::PoliticsAndActions::RefreshDialogs()
{
    Player* local = GetGameSession().GetLocalGamePlayer();
    if (IsAwaitingPrompt() && local && local->m_active)
        GetPresenter().PresentQuestion(GetDecidingPlayer(), GetPendingQuestion());
}

// --- records ------------------------------------------------------------------------------------

void GameSession::PoliticsAndActions::ApplyAndRefresh(Player* player, Transaction* record)
{
    if (!player || !record) return;
    player->ApplyTransaction(record);
    if (!GetGameSession().IsReplayingSavedEvents()) GetGameSession().RefreshTable();
}

TransactionRef GameSession::PoliticsAndActions::ApplyAndContinue(Player* player, Transaction* record)
{
    const bool checkpoint = record && record->notUndoable;
    if (player && record) player->ApplyTransaction(record);
    TransactionRef next(new Transaction());
    next->undoWithPrevious = true;
    next->notUndoable = checkpoint;
    return next;
}

void GameSession::PoliticsAndActions::EndTurn() { Flow::EndTurn(GetGameSession()); }

}  // namespace Zov
