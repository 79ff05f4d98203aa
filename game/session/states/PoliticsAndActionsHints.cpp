// What the person on this machine can do now, said in the table's hint bar
// after every change of the turn: the politics, the actions left, the cards
// to discard, the question waiting, or whose decision the table waits for.
// It reads the board models and the sub-phase and changes nothing.
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/UnresolvedAction.h"
#include "game/rules/player/Player.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/tablemodel/TableModel.h"

namespace Zov {

bool GameSession::PoliticsAndActions::CanPlayInPolitics(const PlayerImage& board, const MilitaryCardDefinition* card)
{
    if (!card) return false;
    // Aggressions and wars are offered whatever their cost: their menus say why not.
    if (card->IsAggression() || card->IsWar()) return true;
    if (!card->IsEvent() && !card->IsTerritory() && !card->IsPact()) return false;
    return board.CanPlayMilitaryCard(card, false);
}

bool GameSession::PoliticsAndActions::CanDoAnyAction(PlayerImage& board) const
{
    const GameSession& session = GetGameSession();
    if (TableModel* table = session.GetTable())
        for (int i = 0; i < CardRowModel::kSlotCount; ++i)
            if (const CardInstance* card = table->GetCardRow().GetCardAt(i))
                if (card->GetCivil() && board.CanTakeCardAt(card->GetCivil(), i)) return true;
    for (size_t i = 0; i < board.civilHand.size(); ++i)
        if (board.civilHand[i] && board.CanPlayCivilCard(board.civilHand[i]->card, int(i), false)) return true;
    if (!board.tacticPlayed && board.GetMilitaryActions() >= 1)
        for (const MilitaryHandEntry& entry : board.militaryHand)
            if (entry.card && entry.card->IsTactic()) return true;
    return board.CanIncreasePopulation(false) || board.CanBuildAnything(false) ||
           board.CanBuildWonderStage(nullptr, false);
}

void GameSession::PoliticsAndActions::RefreshView(int reason)
{
    RefreshHints();
    // The table's controls follow the hints (the end-turn button pulses by them).
    BaseState::RefreshView(reason);
}

void GameSession::PoliticsAndActions::RefreshHints()
{
    GameSession& session = GetGameSession();
    Player* viewer = session.GetLocalGamePlayer();
    m_endTurnPulse = false;
    if (!viewer || !viewer->m_active || !viewer->GetImage()) {
        ShowWaitingHint();
        return;
    }
    if (m_subPhase == HimejiSacrifice || m_subPhase == WarResolution)
        ShowWarHints();
    else if (IsInPolitics())
        ShowPoliticsHints(*viewer);
    else if (IsAwaitingPrompt())
        ShowPromptHints();
    else if (IsInActions())
        ShowActionHints(*viewer);
    else if (IsInDiscard())
        ShowDiscardHints();
}

void GameSession::PoliticsAndActions::ShowPoliticsHints(Player& viewer)
{
    const PlayerImage& board = *viewer.GetImage();
    bool playable = false;
    for (const MilitaryHandEntry& entry : board.militaryHand) playable = playable || CanPlayInPolitics(board, entry.card);
    const char* key = m_subPhase == SecondPolitics ? (playable ? "hint-round-politics2" : "hint-round-politics2-0")
                                                   : (playable ? "hint-round-politics" : "hint-round-politics-0");
    SetHint(FormatGameText(key));
    m_endTurnPulse = false;
}

void GameSession::PoliticsAndActions::ShowPromptHints()
{
    UnresolvedAction* question = GetPendingQuestion();
    if (m_markedPlayer) {
        const bool wonders = question && question->card && question->card->GetId() == Vesk::String(CardIds::RAVAGES_OF_TIME);
        SetHint(FormatGameText(wonders ? "choose_wonder_destroy" : "choose_building_destroy"));
        return;
    }
    const bool aggression =
        question && (question->type == UnresolvedAction::Aggression || question->type == UnresolvedAction::AggressionLoot);
    if (!m_openDialog) {
        SetHint(FormatGameText(aggression ? "tap_notification_resolve_aggression" : "tap_notification_resolve_event"));
        return;
    }
    if (question && question->type == UnresolvedAction::Aggression) {
        SetHint(FormatGameText("choose_defense_cards"));
        return;
    }
    const bool planning =
        question && question->card && question->card->GetId() == Vesk::String(CardIds::DEVELOPMENT_OF_PLANNING);
    SetHint(FormatGameText(planning ? "info-dev-of-planning" : "choose_option"));
}

void GameSession::PoliticsAndActions::ShowActionHints(Player& viewer)
{
    GameSession& session = GetGameSession();
    PlayerImage& board = *viewer.GetImage();
    const int civil = board.GetCivilActions();
    const int military = board.GetMilitaryActions();
    const bool agreement = IsInAgreementActions();
    if (session.GetRound() == 1 || agreement) {
        if (civil < 1) {
            SetHint(FormatGameText(agreement ? "hint-intern-agreement-0" : "hint-first-round-0"));
            m_endTurnPulse = true;
        } else {
            SetHint(FormatGameText("hint-first-round", GameTextArgs().N(civil)));
            m_endTurnPulse = false;
        }
        return;
    }
    if (civil < 1 && military < 1) {
        SetHint(FormatGameText("hint-round-actions-0"));
        m_endTurnPulse = true;
    } else if (CanDoAnyAction(board)) {
        SetHint(FormatGameText("hint-round-actions", GameTextArgs().N(civil).N(military)));
        m_endTurnPulse = false;
    } else {
        SetHint(FormatGameText("hint-round-actions-nothing", GameTextArgs().N(civil).N(military)));
        m_endTurnPulse = true;
    }
}

void GameSession::PoliticsAndActions::ShowDiscardHints()
{
    SetHint(FormatGameText("hint-discard", GameTextArgs().N(m_discardCount)));
    m_endTurnPulse = false;
}

}  // namespace Zov
