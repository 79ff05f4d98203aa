// The next sub-phase of the politics and actions state once a decision of
// the turn is complete. The choice travels as the phase item of the
// decision's own record, so undoing the decision restores the sub-phase.
#include "game/rules/cards/CardKeys.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/session/session/InfoDialog.h"
#include "game/session/session/SessionPresenter.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/StateFlow.h"

namespace Zov {

namespace {

// YORL_DRAVOK's and PRADOLET's turn-start choices follow an answered
// INTERNATIONAL_AGREEMENT only below this version.
constexpr int kRulesLeaderChoiceBeforeAgreement = 352;
// PRADOLET's turn-start choice exists from this version.
constexpr int kRulesPradoletChoice = 286;
// Completing a wonder of this age shows its scoring.
constexpr int kScoredWonderAge = 3;

// A null question, or one without a card, counts as no agreement, so callers may pass the current
// question unchecked.
bool IsAgreementQuestion(const UnresolvedAction* question)
{
    return question && question->card && question->card->IdRef() == CardIds::INTERNATIONAL_AGREEMENT;
}

}  // namespace

// Tests the current sub-phase in a fixed order: an agreement at the turn's start, a leader's
// choice, a pending answer, a second political action, and otherwise AdvanceAfterPolitics. The new
// phase is added to the record before the record is applied, and each path applies it once; a path
// that calls AdvanceAfterPolitics leaves the applying to that method.
void GameSession::PoliticsAndActions::AdvancePhase(Player* player, Transaction* record, bool fromOutside)
{
    GameSession& session = GetGameSession();
    Player* turn = session.GetTurnPlayer();
    PlayerImage* turnBoard = turn ? turn->GetImage() : nullptr;
    if (!player || !record || !turnBoard) return;
    // Held: applying the record may reach this state through its phase item.
    TransactionRef hold(record);
    // Read before the record is applied, since applying it can change the sub-phase. During
    // SecondPolitics it is false, so the extra action does not grant itself again.
    const bool extraPolitics = turnBoard->HasExtraPoliticalAction() && m_subPhase != SecondPolitics;
    const int version = session.GetRulesVersion();

    // Both must match: an agreement that was not the turn's starting phase goes on to the tests
    // below.
    if (m_subPhase == InternationalAgreement && m_turnStartPhase == InternationalAgreement) {
        // Rules version 351 still asks YORL_DRAVOK's question here, while 352 goes straight to
        // politics. PRADOLET's choice comes here only for versions 286 to 351 and only while
        // olympicsDeclared is not set.
        if (turnBoard->HasLeader(CardKey::YORL_DRAVOK) && version < kRulesLeaderChoiceBeforeAgreement) {
            record->AddQuestion(nullptr, UnresolvedAction::ChooseOpponent, -1);
            record->AddPhaseHeader(DravokChoice, true);
        } else if (turnBoard->HasLeader(CardKey::PRADOLET) && !turnBoard->olympicsDeclared &&
                   version >= kRulesPradoletChoice && version < kRulesLeaderChoiceBeforeAgreement) {
            record->AddQuestion(nullptr, UnresolvedAction::Olympics, -1);
            record->AddPhaseHeader(PradoletChoice, true);
        } else {
            AddPoliticsHeader(*record);
        }
        player->ApplyTransaction(record);
        return;
    }

    if (m_subPhase == DravokChoice || m_subPhase == PradoletChoice) {
        Player* deciding = GetDecidingPlayer();
        bool toPolitics = false;
        const UnresolvedAction* current =
            deciding && deciding->GetImage() ? deciding->GetImage()->GetCurrentQuestion() : nullptr;
        // From version 352 the order is turned round: the leader's choice comes first and an
        // agreement still waiting follows it.
        if (version >= kRulesLeaderChoiceBeforeAgreement && IsAgreementQuestion(current)) {
            record->AddPhaseHeader(InternationalAgreement, true);
        } else if (deciding && deciding->HasAgreementMark()) {
            // With the agreement mark the politics are passed over. The callee applies the record,
            // so this path must return without applying it again.
            AdvanceAfterPolitics(player, record, fromOutside, turnBoard, extraPolitics);
            return;
        } else {
            AddPoliticsHeader(*record);
            toPolitics = true;
        }
        player->ApplyTransaction(record);
        // The leader's question is answered: nothing waits in the politics.
        if (toPolitics) SetPendingQuestion(nullptr);
        return;
    }

    if (m_subPhase == PendingAnswer) {
        UnresolvedAction* pending = GetPendingQuestion();
        // A question of several steps stays in its sub-phase: the record is applied without a
        // phase header, and the next step follows under the same one.
        if (pending && pending->HasNextStep()) {
            player->ApplyTransaction(record);
            return;
        }
    }

    // Grants the extra political action at once when events are resolved before the turn. Under
    // the other rule AdvanceAfterPolitics grants it, after all open questions are settled.
    if (extraPolitics && !fromOutside && session.AreEventsResolvedBeforeTurn() && m_subPhase != EventsEvaluation &&
        m_subPhase != InternationalAgreement) {
        record->AddPhaseHeader(SecondPolitics, true);
        player->ApplyTransaction(record);
        session.UpdateLobbySituation(0, turn);
        ReturnToTurnPlayer();
        SetPendingQuestion(nullptr);
        return;
    }
    AdvanceAfterPolitics(player, record, fromOutside, turnBoard, extraPolitics);
}

// Goes to the next open question if there is one, else to the second political action or the start
// of the actions. It applies the record itself, so callers must not.
void GameSession::PoliticsAndActions::AdvanceAfterPolitics(Player* player, Transaction* record, bool fromOutside,
                                                           PlayerImage* turnBoard, bool extraPolitics)
{
    GameSession& session = GetGameSession();
    if (!player || !record) return;
    TransactionRef hold(record);
    // This search can change the deciding player, so he is read only afterwards.
    if (FindPlayerWithOpenQuestions()) {
        Player* deciding = GetDecidingPlayer();
        const UnresolvedAction* current =
            deciding && deciding->GetImage() ? deciding->GetImage()->GetCurrentQuestion() : nullptr;
        // The kind of the waiting question picks the sub-phase. For other events the header's flag
        // is true only when the evaluation is being entered, not when it is already running.
        if (IsAgreementQuestion(current))
            record->AddPhaseHeader(InternationalAgreement, true);
        else if (current && current->type == UnresolvedAction::AutonomousTerritory)
            record->AddPhaseHeader(PendingAnswer, true);
        else
            record->AddPhaseHeader(EventsEvaluation, m_subPhase != EventsEvaluation);
        // Returns without going back to the turn player, so the one whose question was found goes
        // on deciding.
        player->ApplyTransaction(record);
        return;
    }
    Player* turn = session.GetTurnPlayer();
    if (extraPolitics && !fromOutside && !session.AreEventsResolvedBeforeTurn())
        record->AddPhaseHeader(SecondPolitics, true);
    else if (turnBoard) {
        // The start of the actions may apply what the record holds so far
        // and go on in a fresh one.
        TransactionRef actions(record);
        // The record is passed by reference and may come back as another one, so the local pointer
        // must be taken from it again; the old one would otherwise be applied below.
        StartActionsPhase(turn, actions, *turnBoard, false, player);
        // Keeps the possibly new record alive once the inner reference ends with this block.
        hold = actions;
        record = actions.Get();
    }
    player->ApplyTransaction(record);
    session.UpdateLobbySituation(1, turn);
    ReturnToTurnPlayer();
    SetPendingQuestion(nullptr);
}

// Only adds to the record; the caller applies it.
void GameSession::PoliticsAndActions::AddPoliticsHeader(Transaction& record)
{
    GameSession& session = GetGameSession();
    record.AddPhaseHeader(Politics, true);
    if (!session.HasOption("specialKidnapping")) return;
    // The card is booked to the turn player even when the record is applied through somebody else.
    // The switch back closes the bracket so that later items are not booked to him.
    record.AddSwitchPlayer(session.GetTurnPlayer());
    record.AddItem(ChangeKind::GainKidnappingCard);
    record.AddSwitchBack();
}

// Looks for open questions and, as a side effect, leaves the deciding player on the one found. The
// present one is tested first.
bool GameSession::PoliticsAndActions::FindPlayerWithOpenQuestions()
{
    GameSession& session = GetGameSession();
    auto hasQuestions = [](const Player* p) { return p && p->GetImage() && p->GetImage()->HasOpenQuestions(); };
    if (hasQuestions(GetDecidingPlayer())) return true;
    // When events are resolved before the turn, the other players are not searched.
    if (session.AreEventsResolvedBeforeTurn()) return false;
    Player* turn = session.GetTurnPlayer();
    Player* next = GetDecidingPlayer();
    for (int i = 0; i < session.GetPlayerCount(); ++i) {
        // Each player passed becomes the deciding one. If A has the turn and C has a question, the
        // search moves from A over B to C and stops. With no question anywhere it ends with A
        // deciding again. The player count bounds the loop should the turn player not be met.
        next = session.GetNextPlayer(next);
        if (!next) return false;
        SetDecidingPlayer(next);
        if (next == turn) return false;
        if (hasQuestions(next)) return true;
    }
    return false;
}

void GameSession::PoliticsAndActions::OnWonderStageBuilt(Player* player, bool presenting)
{
    GameSession& session = GetGameSession();
    PlayerImage* board = player ? player->GetImage() : nullptr;
    // An unfinished wonder still on the board means that this stage was not the last, so there is
    // nothing to show.
    if (!board || board->HasUnfinishedWonder()) return;
    // The last entry is taken as the wonder just finished, so it must have been appended before
    // this call.
    const CardDefinition* wonder = board->completedWonders.empty() ? nullptr : board->completedWonders.back();
    const int setting = session.GetOpponentStepsSetting();
    // The setting can suppress the scoring only while presenting; otherwise the dialog is shown
    // whatever its value.
    if (wonder && wonder->GetAge() == kScoredWonderAge && (!presenting || (setting != 3 && setting != 4))) {
        InfoDialogRef dialog(new InfoDialog(InfoDialog::Scoring));
        dialog->civilCards.push_back(wonder);
        dialog->players.push_back(player);
        dialog->numbers.push_back(board->ScoreCompletedWonder(nullptr, wonder, false));
        if (wonder->IdRef() == CardIds::RED_CROSS) {
            dialog->lines.push_back(Vesk::String("desc-score-redcross"));
            dialog->lines.push_back(Vesk::String("desc-score-player-redcross"));
        }
        // The dialog goes first: the next question is presented from here only when no scoring is
        // shown, and only to the deciding player.
        Flow::ShowDialog(session, dialog.Get());
    } else if (player == GetDecidingPlayer() && board->HasOpenQuestions()) {
        PresentNextQuestion();
    }
    // Independent of the dialog above, but silent in a replay.
    if (wonder && ShouldPlayActionSound(player) && !session.IsReplaying())
        GetPresenter().PlayCardSound(SessionPresenter::CardSound::WonderCompleted, wonder);
}

}  // namespace Zov
