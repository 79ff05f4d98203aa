// The session's steps around an aggression or a war in the political phase:
// opening the choice of a target, finishing a successful aggression (its
// effect, the attacker's choice of loot or the result dialog, the next
// sub-phase), handing the decision back to the turn player, and the hint that
// tells the other players what the game waits for.
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/session/events/BaseGameEvent.h"
#include "game/session/session/InfoDialog.h"
#include "game/session/session/SessionPresenter.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/StateFlow.h"

namespace Zov {

namespace {

// The hand lays itself out again while the choice opens.
constexpr float kChoiceLayoutSeconds = 0.2f;

Vesk::String CivilName(const char* id)
{
    const CardDefinition* card = FindCivilCardById(Vesk::String(id));
    return card ? card->GetColoredName() : Vesk::String(id);
}

// The result dialog of an aggression that needs no further choice, or null
// for the raids and KIDNAPPING, which show none.
InfoDialogRef AggressionResultDialog(const MilitaryCardDefinition* card, Player* attacker, Player* defender,
                                   int strength)
{
    const Vesk::String id = card ? card->GetId() : Vesk::String("");
    if (id.StartsWith(CardIds::kRaidPrefix) || id == CardIds::KIDNAPPING) return nullptr;
    InfoDialogRef dialog(new InfoDialog(InfoDialog::AggressionResult));
    dialog->militaryCards.push_back(card);
    dialog->players = {attacker, defender};
    const PlayerImage* loser = defender ? defender->GetImage() : nullptr;
    const bool plunder = id.StartsWith(CardIds::kPlunderPrefix);
    dialog->numbers = {strength, plunder && loser ? loser->resources : 0, plunder && loser ? loser->food : 0};
    if (!loser) return dialog;
    if (id == CardIds::ANNEX && !loser->colonies.empty()) {
        dialog->militaryCards.push_back(loser->colonies.front());
    } else if (id == CardIds::INFILTRATE) {
        if (loser->leader)
            dialog->civilCards.push_back(loser->leader);
        else if (loser->unfinishedWonder)
            dialog->civilCards.push_back(loser->unfinishedWonder);
    }
    return dialog;
}

}  // namespace

// --- the choice of a target -----------------------------------------------------------------

void GameSession::BaseState::StartTargetChoice(CardInstance* card)
{
    GameSession& session = GetGameSession();
    Player* local = session.GetLocalGamePlayer();
    const MilitaryCardDefinition* definition = card ? card->GetMilitary() : nullptr;
    if (!local || !definition) return;
    InfoDialogRef dialog(new InfoDialog(InfoDialog::ChooseOpponent));
    dialog->militaryCards.push_back(definition);
    dialog->players.push_back(local);
    dialog->flag = definition->IsWar();
    GetPresenter().ShowStateDialog(*dialog);
    SetHint(FormatGameText(definition->IsWar() ? "choose_target_war" : "choose_target_aggression"));
    GetPresenter().RelayoutHand(local, true, kChoiceLayoutSeconds);
}

void GameSession::BaseState::StartPactOffer(CardInstance* pact)
{
    GameSession& session = GetGameSession();
    Player* local = session.GetLocalGamePlayer();
    const MilitaryCardDefinition* definition = pact ? pact->GetMilitary() : nullptr;
    if (!local || !definition) return;
    InfoDialogRef dialog(new InfoDialog(InfoDialog::ChoosePactPartner));
    dialog->militaryCards.push_back(definition);
    dialog->players.push_back(local);
    GetPresenter().ShowStateDialog(*dialog);
    GetPresenter().RelayoutHand(local, true, kChoiceLayoutSeconds);
    session.RefreshTable();
    // After the refresh, whose turn hints would otherwise cover the offer's.
    SetHint(FormatGameText("hint-pact-offer"));
}

// --- a successful aggression ------------------------------------------------------------------

void GameSession::PoliticsAndActions::ResolveAggression(Transaction* record, const MilitaryCardDefinition* card,
                                                        Player* attacker, Player* defender, int attackerStrength,
                                                        bool forced)
{
    GameSession& session = GetGameSession();
    PlayerImage* attackerBoard = attacker ? attacker->GetImage() : nullptr;
    PlayerImage* defenderBoard = defender ? defender->GetImage() : nullptr;
    if (!record || !attackerBoard || !defenderBoard) return;
    // Held: the pushed dialog suspends this state.
    Vesk::RefPtr<Duv::State> self(this);
    TransactionRef hold(record);
    const bool chooses = attackerBoard->ResolveAggression(*record, card, *defenderBoard, forced, attackerStrength, true);
    // The board's mark of a question raised for the loser, read once.
    const bool followUpRaised = attackerBoard->followUpRaised;
    attackerBoard->followUpRaised = false;
    SetDecidingPlayer(attacker);
    InfoDialogRef dialog;
    if (chooses) {
        session.UpdateLobbySituation(1, attacker);
        session.SetActingPlayer(attacker);
        const bool choosesHere = (attacker->m_localControl && !attacker->HasAI() && session.GetHotSeatType() != 1) ||
                                 attacker == session.GetLocalGamePlayer();
        if (choosesHere) {
            dialog = new InfoDialog(InfoDialog::AggressionResult);
            dialog->militaryCards.push_back(card);
            dialog->players = {attacker, defender};
            dialog->numbers = {attackerStrength, 0, 0};
            dialog->flag = true;
        }
        if (GetSubPhase() != PendingAnswer) record->AddPhaseHeader(PendingAnswer, true);
        attacker->ApplyTransaction(record);
    } else {
        dialog = AggressionResultDialog(card, attacker, defender, attackerStrength);
        TransactionRef handed(record);
        if (record->notUndoable) {
            attacker->ApplyTransaction(record);
            handed = new Transaction();
            handed->notUndoable = true;
        }
        // In the answer phase a raised question keeps it: the record is only
        // applied, and the question is put to the loser when the state resumes.
        if (followUpRaised && GetSubPhase() == PendingAnswer)
            attacker->ApplyTransaction(handed.Get());
        else
            AdvancePhase(attacker, handed.Get(), false);
    }
    if (dialog)
        Flow::ShowDialog(session, dialog.Get());
    else
        OnResume();
}

void GameSession::PoliticsAndActions::ReturnToTurnPlayer()
{
    Player* turnPlayer = GetTurnPlayer();
    if (GetDecidingPlayer() != turnPlayer) SetDecidingPlayer(turnPlayer);
    GetGameSession().SetActingPlayer(turnPlayer);
}

void GameSession::PoliticsAndActions::ShowWaitingHint()
{
    GameSession& session = GetGameSession();
    Player* local = session.GetLocalGamePlayer();
    if (local && local->m_active) return;
    Player* deciding = GetDecidingPlayer();
    UnresolvedAction* question = GetPendingQuestion();
    Player* other = question ? (question->owner == deciding ? question->target : question->owner) : nullptr;
    const Vesk::String card = question && question->card ? question->card->GetColoredName() : Vesk::String("");
    const int phase = GetSubPhase();
    if (phase == HimejiSacrifice) {
        SetHint(FormatGameText("hint-war-himeji-others",
                               GameTextArgs().P(deciding).P(other).S(CivilName(CardIds::HIMEJI_CASTLE))));
    } else if (phase == WarResolution) {
        SetHint(FormatGameText("hint-war-resolution-others", GameTextArgs().P(deciding).P(other)));
    } else if (phase == EventsEvaluation && deciding != session.GetTurnPlayer()) {
        SetHint(FormatGameText("hint-other-resolve-event", GameTextArgs().P(deciding).S(card)));
    } else if (phase == PendingAnswer && question && question->type == UnresolvedAction::Aggression) {
        SetHint(FormatGameText("hint-other-resolve-defense", GameTextArgs().P(deciding)));
    } else if (phase == Actions) {
        SetHint(FormatGameText(session.GetRound() == 1 ? "hint-na-first-round" : "hint-na-round-actions",
                               GameTextArgs().P(deciding)));
    } else {
        SetHint(FormatGameText("hint-na-round-generic", GameTextArgs().P(deciding)));
    }
}

// The person's own war step: the dialog's choice, or the reminder that resolves it.
void GameSession::PoliticsAndActions::ShowWarHints()
{
    if (m_openDialog) {
        if (m_subPhase == WarResolution)
            SetHint(FormatGameText("hint-steal-blue-techs"));
        else
            SetHint(FormatGameText("hint-himeji-sacrifice-war",
                                   GameTextArgs().S(CivilName(CardIds::HIMEJI_CASTLE))));
        return;
    }
    SetHint(FormatGameText("tap_notification_resolve_war"));
}

}  // namespace Zov
