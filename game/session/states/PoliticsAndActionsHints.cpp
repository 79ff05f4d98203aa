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
#include "game/session/events/BaseGameEvent.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/tablemodel/TableModel.h"

#include <string>

namespace Zov {

// Tells whether one hand card gives the player something to do in politics. ShowPoliticsHints asks
// it entry by entry until one answers true, and so chooses between the normal hint and its "-0"
// variant. A hand entry without a card counts as nothing to play.
bool GameSession::PoliticsAndActions::CanPlayInPolitics(const PlayerImage& board, const MilitaryCardDefinition* card)
{
    if (!card) return false;
    // Aggressions and wars are offered whatever their cost: their menus say why not.
    if (card->IsAggression() || card->IsWar()) return true;
    // A card of none of these kinds never reaches the board check, so it cannot turn the hint to
    // the playable text.
    if (!card->IsEvent() && !card->IsTerritory() && !card->IsPact()) return false;
    return board.CanPlayMilitaryCard(card, false);
}

// Looks for one legal move and stops at the first it finds: a card of the row, a civil hand card,
// a tactic, then population, buildings and a wonder stage. ShowActionHints uses the answer to
// decide whether the end-turn button pulses, so a new kind of action has to be added here too, or
// the button pulses while that action is still open.
bool GameSession::PoliticsAndActions::CanDoAnyAction(PlayerImage& board) const
{
    const GameSession& session = GetGameSession();
    if (TableModel* table = session.GetTable())
        for (int i = 0; i < CardRowModel::kSlotCount; ++i)
            if (const CardInstance* card = table->GetCardRow().GetCardAt(i))
                if (card->GetCivil() && board.CanTakeCardAt(card->GetCivil(), i)) return true;
    for (size_t i = 0; i < board.civilHand.size(); ++i)
        if (board.civilHand[i] && board.CanPlayCivilCard(board.civilHand[i]->card, int(i), false)) return true;
    // A tactic counts while none has been played and at least one military action is left; the
    // card itself is not checked further.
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
    // A presented step waits: a tap on the table ends the wait.
    if (GetGameSession().GetOpponentStepsSetting() > 1 && IsHoldingEvents()) GetPresenter().SetTableTakesTaps(true);
}

// Shows the phase caption once per request. m_showPhaseName stays set while the caption cannot be
// shown, so a later refresh shows it when the turn player's board is in view and the hand-over
// screen is gone.
void GameSession::PoliticsAndActions::ShowPhaseName()
{
    GameSession& session = GetGameSession();
    if (!m_showPhaseName || session.GetTutorial()) return;
    if (GetViewedPlayer() != GetTurnPlayer() || GetPresenter().IsHandOverShown()) return;
    const char* caption = GetPhaseCaptionKey();
    if (!caption) return;
    // Cleared only after the early returns: clearing it sooner would lose the caption whenever one
    // of them is taken.
    m_showPhaseName = false;
    GetPresenter().ShowPhaseCaption(caption);
}

// Answers true when the board in view is not the one the person needs, with a hint set that leads
// there; RefreshHints then stops, so no phase hint overwrites it. The pulse of the player
// overviews is brought up to date in both cases.
bool GameSession::PoliticsAndActions::ShowBackToBoardHint(Player& viewer)
{
    GameSession& session = GetGameSession();
    // The player concerned: the person, or the one whose cards a question marks.
    Player* shown = IsAwaitingPrompt() && m_markedPlayer ? m_markedPlayer.Get() : &viewer;
    const bool away = session.GetViewedPlayer() != shown;
    // In a tutorial no overview pulses, though the hint text is still set.
    Player* pulsed = away && !session.GetTutorial() ? shown : nullptr;
    // m_pulsedOverview remembers which overview pulses, so the presenter is called on a change
    // only. A move from one player to another switches the old one off before the new one on; back
    // on the right board pulsed is null, and the old one is just switched off.
    if (m_pulsedOverview != pulsed) {
        if (m_pulsedOverview) GetPresenter().HighlightOverview(m_pulsedOverview, false);
        if (pulsed) GetPresenter().HighlightOverview(pulsed, true);
        m_pulsedOverview = pulsed;
    }
    if (!away) return false;
    if (shown == &viewer)
        SetHint(FormatGameText("hint-back-to-you"));
    else
        SetHint(FormatGameText("hint-back-to-player", GameTextArgs().P(shown)));
    return true;
}

// Chooses one hint for the current sub-phase. The way back to the right board goes before the
// phase texts, and the war sub-phases are tested before the broader phase checks. If no branch
// fits, the hint bar keeps its text.
void GameSession::PoliticsAndActions::RefreshHints()
{
    GameSession& session = GetGameSession();
    Player* viewer = session.GetLocalGamePlayer();
    // Cleared before the early returns, so a pulse of the previous refresh cannot outlast its
    // reason; ShowActionHints sets it again when no move is left.
    m_endTurnPulse = false;
    // ShowPoliticsHints and ShowActionHints use the viewer's board without a test and depend on
    // this check.
    if (!viewer || !viewer->m_active || !viewer->GetImage()) {
        ShowWaitingHint();
        return;
    }
    if (ShowBackToBoardHint(*viewer)) return;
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
    ShowPhaseName();
    // Two facts pick one of four keys. An empty hand in SecondPolitics gives
    // "hint-round-politics2-0"; a hand with one war in the first politics gives
    // "hint-round-politics".
    const char* key = m_subPhase == SecondPolitics ? (playable ? "hint-round-politics2" : "hint-round-politics2-0")
                                                   : (playable ? "hint-round-politics" : "hint-round-politics-0");
    SetHint(FormatGameText(key));
    m_endTurnPulse = false;
}

// Goes from the most particular situation to the most general, and the first that fits sets the
// hint: marked cards, a question whose dialog is not open yet, a defence, then a plain choice.
void GameSession::PoliticsAndActions::ShowPromptHints()
{
    ShowPhaseName();
    UnresolvedAction* question = GetPendingQuestion();
    if (m_markedPlayer) {
        const bool wonders = question && question->card && question->card->GetId() == Vesk::String(CardIds::RAVAGES_OF_TIME);
        SetHint(FormatGameText(wonders ? "choose_wonder_destroy" : "choose_building_destroy"));
        return;
    }
    // Both aggression types share the notification text, but only Aggression gets the defence hint
    // below; AggressionLoot with its dialog open falls through to the choice texts.
    const bool aggression =
        question && (question->type == UnresolvedAction::Aggression || question->type == UnresolvedAction::AggressionLoot);
    if (!m_openDialog) {
        SetHint(FormatGameText(aggression ? "tap_notification_resolve_aggression" : "tap_notification_resolve_event"));
        return;
    }
    if (question && question->type == UnresolvedAction::Aggression) {
        ShowDefenceHint(*question);
        return;
    }
    const bool planning =
        question && question->card && question->card->GetId() == Vesk::String(CardIds::DEVELOPMENT_OF_PLANNING);
    SetHint(FormatGameText(planning ? "info-dev-of-planning" : "choose_option"));
}

void GameSession::PoliticsAndActions::ShowActionHints(Player& viewer)
{
    ShowPhaseName();
    GameSession& session = GetGameSession();
    PlayerImage& board = *viewer.GetImage();
    const int civil = board.GetCivilActions();
    const int military = board.GetMilitaryActions();
    const bool agreement = IsInAgreementActions();
    // In round 1 and in agreement actions only civil actions count: with none left the button
    // pulses even if military actions remain. With 2 left, both cases show "hint-first-round" with
    // the number 2.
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
    // No actions of either kind makes the button pulse without a search for moves. With 1 civil
    // and 0 military, CanDoAnyAction decides: a legal move gives the plain hint and no pulse, no
    // legal move gives the "nothing" text and the pulse.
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

// Builds the text key in two steps: the state of the defence picks the base key, and a Himeji
// bonus adds a suffix. Without both boards no strength can be worked out, so the plain request is
// shown.
void GameSession::PoliticsAndActions::ShowDefenceHint(const UnresolvedAction& question)
{
    Player* viewer = GetGameSession().GetLocalGamePlayer();
    const PlayerImage* board = viewer ? viewer->GetImage() : nullptr;
    const PlayerImage* attacker = question.owner ? question.owner->GetImage() : nullptr;
    if (!board || !attacker) {
        SetHint(FormatGameText("choose_defense_cards"));
        return;
    }
    // Whether the hand can reach the attack at all, else whether the cards chosen do.
    std::string key = !board->CanReachDefence(attacker, question.extra, true) ? "choose_defense_cards_unable"
                      : GetPresenter().IsQuestionChoiceComplete()         ? "choose_defense_cards_complete"
                                                                          : "choose_defense_cards";
    GameTextArgs args;
    args.N(board->GetDefenceStrength(attacker, false));
    // With a bonus, "choose_defense_cards_complete" becomes
    // "choose_defense_cards_complete_himeji", so each of the three base keys needs a text with
    // this suffix. Only those texts get the castle's name as an argument; its identifier stands in
    // when the card is not found.
    if (board->GetHimejiDefenceBonus(false) > 0) {
        key += "_himeji";
        const CardDefinition* castle = FindCivilCardById(Vesk::String(CardIds::HIMEJI_CASTLE));
        args.S(castle ? castle->GetColoredName() : Vesk::String(CardIds::HIMEJI_CASTLE));
    }
    SetHint(FormatGameText(key.c_str(), args));
}

void GameSession::PoliticsAndActions::ShowDiscardHints()
{
    ShowPhaseName();
    SetHint(FormatGameText("hint-discard", GameTextArgs().N(m_discardCount)));
    m_endTurnPulse = false;
}

}  // namespace Zov
