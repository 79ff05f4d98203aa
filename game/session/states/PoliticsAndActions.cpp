#include "game/rules/cards/CardKeys.h"
#include "game/session/states/PoliticsAndActions.h"

#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/RulesVersion.h"
#include "game/rules/player/Player.h"
#include "game/rules/player/PlayerTable.h"
#include "game/session/events/GameEvents.h"
#include "game/session/rules/checks/EventSenderCheck.h"
#include "game/session/session/SessionEnums.h"
#include "game/session/session/SessionPresenter.h"
#include "game/session/states/StateFlow.h"

namespace Zov {

const char kPoliticsAndActionsTypeName[] = "GameSession::PoliticsAndActions";

namespace {

// The draw and animation layer of the turn's controls.
constexpr int kControlAreaLayer = 7;

// A count an event carries beyond what the sender's board holds: a damaged
// or forged event must not run its step millions of times. Null when none.
const char* FindCountBeyondBoard(const BaseGameEvent& event, const Player* sender)
{
    const PlayerImage* board = sender ? sender->GetImage() : nullptr;
    if (!board) return nullptr;
    if (event.typeId == kEventBuildWonder) {
        const int stages = static_cast<const EventBuildWonder&>(event).stages;
        if (stages < 1 || stages > board->GetWonderStagesLeft()) return "WONDER STAGES BEYOND THE WONDER";
    }
    if (event.typeId == kEventUseLouvreN) {
        const int uses = static_cast<const EventUseLouvreN&>(event).option;
        if (uses < 0 || uses > board->louvreTokens) return "LOUVRE USES BEYOND THE TOKENS";
    }
    return nullptr;
}

}  // namespace

GameSession::PoliticsAndActions::PoliticsAndActions(GameSession* session) : BaseState(session) {}

GameSession::PoliticsAndActions::~PoliticsAndActions() = default;

bool GameSession::PoliticsAndActions::IsKindOf(const char* typeName) const
{
    return typeName == kPoliticsAndActionsTypeName || BaseState::IsKindOf(typeName);
}

void GameSession::PoliticsAndActions::SetDecidingPlayer(Player* player)
{
    m_decidingPlayer = player;
    // A computer player who now has to decide is asked again; at a shared
    // screen a human one is handed the table.
    if (GetOpponentOf(player) || (player && GetGameSession().GetGameKind() == kHotSeat)) AddAIPlayer(player);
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
        // The cards to mark are in his hand: a zoom over his board would cover them.
        if (player && player == GetViewedPlayer() && GetPresenter().IsZoomOpen()) GetPresenter().CloseZoomArea();
    }
    GameSession& session = GetGameSession();
    Player* turnPlayer = session.GetTurnPlayer();
    PlayerImage* turnBoard = turnPlayer ? turnPlayer->GetImage() : nullptr;
    if (m_subPhase == Politics && turnBoard) {
        // IRMESTA_OF_TULM sees the top event card once per revealed event.
        const bool irmesta = turnBoard->HasLeader(CardKey::IRMESTA_OF_TULM);
        if (irmesta && !turnBoard->irmestaUsed) {
            session.GetTrace().Add("IRMESTA_USED");
            turnPlayer->AddFlag(Vesk::String("irmesta"));
            // The card she looked at counts in his placements from now on.
            CardInstance* top = GetPlayerTable().GetNextEventCard();
            if (top && IsRulesRevisionAtLeast(session.GetRulesRevision(), kRevisionIrmestaPeekedEvent))
                turnPlayer->SetPeekedEventCard(top->GetMilitary());
        }
        turnBoard->irmestaUsed = irmesta;
        // The table's avatar reads the leader from the board's leader slot again.
        if (irmesta) GetPresenter().RefreshAvatar(turnPlayer);
    }
    if (m_subPhase == Actions && !undoing && turnBoard) turnBoard->Recalculate();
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

bool GameSession::PoliticsAndActions::EndsTurnWithoutDiscard() const
{
    if (IsInAgreementActions()) return true;
    Player* turn = GetTurnPlayer();
    return !(turn && turn->IsOverMilitaryHandLimit());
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
    if (const char* fault = FindCountBeyondBoard(*game, session.FindGamePlayer(game->player))) {
        session.SoftAssert(false, fault);
        return;
    }
    // A military hand revealed by YORL_DRAVOK's choice is hidden again.
    if (Player* revealed = session.GetRevealedPlayer()) {
        GetPresenter().ShowMilitaryHandOpen(revealed, false);
        session.SetRevealedPlayer(nullptr);
    }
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
    GameSession& session = GetGameSession();
    if (m_subPhase == PushedResolution) {
        // The pushed resolution is over: the decision is complete and the
        // next sub-phase follows, for the player who acts now.
        Player* deciding = GetDecidingPlayer();
        for (int i = 0; deciding && !deciding->m_active && i < session.GetPlayerCount(); ++i)
            deciding = session.GetNextPlayer(deciding);
        if (deciding && deciding != GetDecidingPlayer()) SetDecidingPlayer(deciding);
        if (deciding) {
            TransactionRef record(new Transaction());
            AdvancePhase(deciding, record.Get(), false);
            deciding->ClearHistory();
        }
    }
    if (IsAwaitingPrompt()) PresentNextQuestion();
    // An auction over this state put the turn's controls below its dialogs.
    GetPresenter().SetControlAreaLayer(kControlAreaLayer);
    if (GetOpponentOf(GetDecidingPlayer())) AddAIPlayer(GetDecidingPlayer());
}

void GameSession::PoliticsAndActions::RefreshDialogs()
{
    Player* local = GetGameSession().GetLocalGamePlayer();
    if (IsAwaitingPrompt() && local && local->m_active) PresentNextQuestion();
}

bool GameSession::PoliticsAndActions::ShouldPresentOpponent(Player* player)
{
    return BaseState::ShouldPresentOpponent(player) && m_subPhase == Actions;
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

}  // namespace Zov
