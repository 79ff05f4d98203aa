// Answers to pending questions, the defence against an aggression, and the
// decisions of a war at the start of a turn.
#include <cstring>

#include "game/rules/cards/CardKeys.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/session/events/GameEvents.h"
#include "game/session/session/SessionPresenter.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/PoliticsAndActionsInternal.h"
#include "game/session/states/StateFlow.h"

namespace Zov {

using namespace politics_detail;

namespace {

// The table keeps its board this long after a local answer that destroys or
// takes something from it.
constexpr int kAnswerHoldMs = 1500;
// From this version an answered automatic territory of another player
// returns the decision to the turn player.
constexpr int kRulesTerritoryReturnsToTurn = 283;

// Scans the record for a SetPhaseStep item and skips null entries. HandleAnswerEvent uses it to
// learn whether applying an answer has already put a phase step into the record.
bool HasPhaseItem(const Transaction& record)
{
    for (const ChangeItemRef& item : record.GetItems())
        if (item && item->kind == ChangeKind::SetPhaseStep) return true;
    return false;
}

// A null card matches no id, so callers can pass a question's card without checking it first.
bool IdIs(const MilitaryCardDefinition* card, const char* id) { return card && card->IdRef() == id; }

// Compares only as many characters as the prefix has, so every id that begins with it counts as a
// raid, whatever follows. A null card is not a raid.
bool IsRaid(const MilitaryCardDefinition* card)
{
    return card && std::strncmp(card->IdRef().CStr(), CardIds::kRaidPrefix, std::strlen(CardIds::kRaidPrefix)) == 0;
}

}  // namespace

// Fills the dialog by position. The aggression card is first among the military cards, and owner
// and target are the first two players. Optional loot is appended behind them, and the four
// numbers are food, resources, science and culture in that order, so new entries belong at the
// end.
InfoDialogRef GameSession::PoliticsAndActions::MakeAggressionResult(const UnresolvedAction& question,
                                                                    const AnswerOption& answer)
{
    InfoDialogRef dialog(new InfoDialog(InfoDialog::AggressionResult));
    dialog->militaryCards.push_back(question.card);
    dialog->players = {question.owner, question.target};
    // The loot by the card: goods, a destroyed building, a colony, a leader
    // or wonder, a worker; the dialog reads what its card needs.
    if (answer.card) dialog->civilCards.push_back(answer.card);
    // Goes in after the aggression card: militaryCards[0] stays the aggression and a looted or
    // affected military card, if there is one, is at index 1. In the same way an answer's player
    // lands at index 2.
    if (answer.militaryCard) dialog->militaryCards.push_back(answer.militaryCard);
    if (answer.player) dialog->players.push_back(answer.player);
    dialog->numbers = {answer.food, answer.resources, answer.science, answer.culture};
    return dialog;
}

// Either opens the dialog or resumes the state, never both. CommonEnd runs last in both cases, so
// callers must not call it again.
void GameSession::PoliticsAndActions::ShowResultOrResume(InfoDialog* result, Player* sender)
{
    if (result)
        Flow::ShowDialog(GetGameSession(), result);
    else
        OnResume();
    CommonEnd(sender);
}

// Returns false when the event type is not one it handles. A defence event counts as handled even
// when HandleDefence refuses it. For an answer, every check comes before the first change, then
// the record is built, completed and applied along a route that depends on the question's type.
bool GameSession::PoliticsAndActions::HandleAnswerEvent(BaseGameEvent& event, Player* sender)
{
    GameSession& session = GetGameSession();
    if (event.typeId == kEventAggresionDefense || event.typeId == kEventAggresionDefenseWithSacrifice) {
        HandleDefence(static_cast<EventAggresionDefense&>(event), sender);
        return true;
    }
    if (event.typeId != kEventSendAnswer) return false;
    const int index = static_cast<EventSendAnswer&>(event).answer;
    // Held by reference object for the whole method, because the question's card and players are
    // still read after FinishAnswer has run.
    UnresolvedActionRef question(GetPendingQuestion());
    PlayerImage* board = sender ? sender->GetImage() : nullptr;
    if (!sender || sender != GetDecidingPlayer() || !board || !question)
        return Refuse(session, "EventSendAnswer - no question awaits this player's answer");
    // The index comes from the event, so its range is tested before it is used on the list. With
    // five answers only 0 to 4 pass, and the chosen one must also be marked available.
    if (index < 0 || index >= int(board->answers.size()) || !board->answers[size_t(index)].available)
        return Refuse(session, "EventSendAnswer - answer not among the legal answers");
    // Taken as a copy, since the board's list of answers can change or be cleared once the answer
    // is applied, while the dialogs and the follow-up steps below still need its values.
    const AnswerOption answer = board->answers[size_t(index)];
    const int type = question->type;
    // Worked out before ApplyAnswer receives the question, so that the indentation below and the
    // branch taken later rest on the same value.
    const bool territoryWithPlayers = type == UnresolvedAction::AutonomousTerritory && !question->players.empty();

    ClearTargetMarks();
    TransactionRef record(new Transaction());
    // These two levels are taken back by the two Unindent calls in the territoryWithPlayers
    // branch. Change both places together.
    if (territoryWithPlayers) record->Indent().Indent();
    board->ApplyAnswer(*record, *question, index, true);

    // Here the answer's own record already sets the next phase step. It is applied as it stands,
    // and the method leaves before FinishAnswer and AdvancePhase can work on it.
    if (m_subPhase == InternationalAgreement && HasPhaseItem(*record)) {
        CloseActiveDialog();
        sender->ApplyTransaction(record.Get());
        board->ClearAnswers();
        OnResume();
        NotifyChanged();
        return true;
    }

    InfoDialogRef result;
    // A loot question can take several steps. The result dialog and the hold for a raid wait for
    // the last one, so the earlier steps pass without them.
    const bool lastStep = !question->HasNextStep();
    if (type == UnresolvedAction::AggressionLoot && lastStep && !sender->IsLocalPlayer())
        result = MakeAggressionResult(*question, answer);
    // A raid counts only on its last step, while losing population and the terrorism event count
    // on every answer. The hold is requested before the record is applied to the player, and only
    // when the answering player is local.
    const bool destroys = (type == UnresolvedAction::AggressionLoot && IsRaid(question->card) && lastStep) ||
                          type == UnresolvedAction::LosePopulation ||
                          (type == UnresolvedAction::Event && IdIs(question->card, CardIds::TERRORISM));
    if (destroys && sender->IsLocalPlayer()) GetPresenter().HoldTableView(kAnswerHoldMs);

    // Must come before FinishAnswer so that the reveal's log lines, flag and trace go into the
    // same record as the answer.
    if (type == UnresolvedAction::ChooseOpponent) RecordDravokChoice(*record, sender, answer.player);

    FinishAnswer(*record, sender);
    // The record so far is applied at once and replaced by the one ApplyAndContinue returns. Code
    // below must go on with the new record and not keep a pointer to the old one.
    if (IdIs(question->card, CardIds::DEVELOPMENT_OF_PLANNING)) record = ApplyAndContinue(sender, record.Get());

    if (type == UnresolvedAction::Suez || type == UnresolvedAction::UnitedNations ||
        type == UnresolvedAction::WonderBlueShortage) {
        record = ApplyAndContinue(sender, record.Get());
        // With the answer applied, the board is asked what is still open. If the next question is
        // an autonomous territory, it receives this same answer as its chosen one. If nothing is
        // open, the phase goes back to ActionsAgain and the pending question is cleared.
        if (UnresolvedAction* head = board->GetFirstUnresolvedAction()) {
            if (head->type == UnresolvedAction::AutonomousTerritory) head->SetChosenAnswer(answer);
        } else {
            record->AddPhaseHeader(ActionsAgain, false);
            sender->ApplyTransaction(record.Get());
            SetPendingQuestion(nullptr);
            // Runs after the record is applied and the question cleared, so the follow-up of the
            // finished wonder stage does not meet the old question.
            if (type == UnresolvedAction::WonderBlueShortage) OnWonderStageBuilt(sender, ShouldPresentOpponent(sender));
        }
        if (type == UnresolvedAction::UnitedNations && answer.militaryCard) {
            // The answer's record has already given the culture: the dialog
            // shows it, it is not scored a second time.
            ImpactGains scores;
            session.ResolveImpactEvent(scores, answer.militaryCard, false);
            InfoDialogRef scoring(new InfoDialog(InfoDialog::Scoring));
            scoring->militaryCards.push_back(answer.militaryCard);
            // Each score adds one entry to players, numbers and lines, so the same index means the
            // same player in all three lists.
            for (const ImpactGain& score : scores) {
                scoring->players.push_back(score.player);
                scoring->numbers.push_back(score.culture);
                scoring->lines.push_back(score.player->GetName() + Vesk::String(": ") +
                                         FormatSignedNumber(score.culture));
            }
            Flow::ShowDialog(session, scoring.Get());
        }
    } else if (territoryWithPlayers) {
        // The phase header is written while the record is still indented twice; the two levels are
        // removed just before the record is applied.
        record->AddPhaseHeader(ActionsAgain, false);
        record->Unindent().Unindent();
        sender->ApplyTransaction(record.Get());
        SetPendingQuestion(nullptr);
    } else {
        // Control goes back before AdvancePhase runs. Under rules version 282 the answering player
        // keeps the decision at this point; under 283 and later the turn player gets it. A turn
        // player who answers needs no return.
        if (type == UnresolvedAction::AutonomousTerritory && sender != session.GetTurnPlayer() &&
            session.IsRulesVersionAtLeast(kRulesTerritoryReturnsToTurn))
            ReturnToTurnPlayer();
        AdvancePhase(sender, record.Get(), false);
    }

    ShowResultOrResume(result.Get(), sender);
    return true;
}

// Writes the chosen opponent into the record and, where the sender sits at this machine, opens
// that opponent's military hand and lists it in the log. A null choice skips all of this and
// leaves only the final trace, with seat -1.
void GameSession::PoliticsAndActions::RecordDravokChoice(Transaction& record, Player* sender, Player* chosen)
{
    GameSession& session = GetGameSession();
    PlayerImage* board = sender->GetImage();
    if (chosen) {
        const CardDefinition* leader = board->leader;
        record.Unindent();
        record.AddLine(FormatGameText(
            "log-dravok-reveal", GameTextArgs().S(leader ? leader->GetColoredName() : Vesk::String("")).P(chosen)));
        // The flag joins round and seat: round 3 and seat 1 give "dravok3-1".
        record.AddPlayerFlag(Vesk::String::Format("dravok%d-%d", session.GetRound(), chosen->GetSeatIndex()));
        record.AddChosenOpponent(chosen);
        // At a hot-seat table every person sits at this machine; a replay
        // hands it to nobody, and must log what the game logged.
        if (sender->IsLocalPlayer() || (session.GetGameKind() == kHotSeat && !sender->HasAI())) {
            session.SetRevealedPlayer(chosen);
            GetPresenter().SwitchToPlayer(chosen, false);
            GetPresenter().ShowMilitaryHandOpen(chosen, true);
            const Vesk::String heading = FormatGameText("log-dravok-reveal-list", GameTextArgs().P(chosen));
            record.AddIndentedLine(heading);
            // The heading and each card line are written twice, to the record and to the chosen
            // player's own log. Keep the pairs together, or the two logs will differ.
            chosen->AddLogLine(heading);
            const PlayerImage* shown = chosen->GetImage();
            // A player without a board gives an empty list instead of a null access. The
            // conditional expression yields a temporary vector, so the loop runs over a copy of
            // the hand.
            for (const MilitaryHandEntry& entry : shown ? shown->militaryHand : std::vector<MilitaryHandEntry>()) {
                if (!entry.card) continue;
                const Vesk::String line = GetAgeText(entry.card->GetAge()) + Vesk::String(" ") + entry.card->GetColoredName();
                record.AddIndentedLine(line);
                chosen->AddLogLineIndented(line);
            }
            record.AddLine(Vesk::String(""));
        }
    }
    record.Indent();
    // What was revealed cannot be hidden again by an undo.
    record.notUndoable = true;
    const int seat = chosen ? chosen->GetSeatIndex() : -1;
    const Player* deciding = GetDecidingPlayer();
    // The traced round is one lower when the chosen seat is the deciding player's or a later one.
    // In round 5 with the deciding player at seat 1, seat 2 traces 4 and seat 0 traces 5. Seat -1,
    // for no choice, keeps the round unchanged.
    const int round = session.GetRound() - (deciding && seat >= deciding->GetSeatIndex() ? 1 : 0);
    record.AddTrace("DROVI_USE", {seat, round}, sender);
}

// Checks the question, the card positions and the sacrificed unit before it changes anything. It
// then compares defence with attack and either lets the aggression take effect or records the
// successful defence with its costs.
void GameSession::PoliticsAndActions::HandleDefence(EventAggresionDefense& event, Player* sender)
{
    GameSession& session = GetGameSession();
    UnresolvedActionRef question(GetPendingQuestion());
    if (!question || question->type != UnresolvedAction::Aggression || sender != question->target) {
        Refuse(session, "EventAggresionDefense - no aggression awaits this player's defence");
        return;
    }
    std::vector<int> positions;
    // Must pass before the positions are used: the loop below indexes the military hand with them
    // and makes no range check of its own.
    if (!CheckMilitaryPositions(sender, event.militaryPositions, positions)) {
        Refuse(session, "EventAggresionDefense - bad military hand position");
        return;
    }
    const CardDefinition* unit = nullptr;
    // The cast to the sacrifice event is valid only for this type id. For a plain defence the unit
    // stays null, and the code below reads null as no sacrifice.
    if (event.typeId == kEventAggresionDefenseWithSacrifice) {
        if (!FindSacrificedUnit(sender, static_cast<EventAggresionDefenseWithSacrifice&>(event).sacrificedUnitId,
                                unit)) {
            Refuse(session, "EventAggresionDefenseWithSacrifice - no such unit");
            return;
        }
    }
    Player* attacker = question->owner;
    Player* defender = sender;
    PlayerImage* attackerBoard = attacker ? attacker->GetImage() : nullptr;
    PlayerImage* board = defender->GetImage();
    const MilitaryCardDefinition* card = question->card;

    int defence = board->GetDefenceStrength(attackerBoard, false);
    // The card pointers are collected now because the positions refer to the hand as it is before
    // the defence is recorded. The trace, the log and the dialog later use this list.
    std::vector<const MilitaryCardDefinition*> chosen;
    for (int position : positions) {
        const MilitaryCardDefinition* c = board->militaryHand[size_t(position)].card;
        chosen.push_back(c);
        // A bonus card adds its defence value and any other card adds 1. With a strength of 10, a
        // bonus card worth 4 and one other card, the defence is 15.
        defence += c && c->IsBonus() ? c->GetDefenceValue() : 1;
    }
    // The argument tells whether the bonus is for the attacker; an aggression's defender passes
    // false. HandleWarDecision passes the side of the deciding player.
    if (unit) defence += unit->GetStrength() + GetHimejiBonus(false);
    const int attack = attackerBoard ? attackerBoard->GetAggressionStrength(board, card) : 0;

    // A tie is enough to defend: against an attack of 15, a defence of 15 holds and 14 fails. A
    // player who declines loses whatever the strength. The offered cards and unit are not spent in
    // this branch, since only AddAggressionDefence further down takes them.
    if (!event.defend || defence < attack) {
        TransactionRef record(new Transaction());
        FinishAnswer(*record, defender);
        defender->ApplyTransaction(record.Get());
        defender->ClearHistory();
        TransactionRef result(new Transaction());
        // The answer and the outcome are two records. This mark ties the outcome to the one before
        // it, so that an undo takes both.
        result->undoWithPrevious = true;
        ResolveAggression(result.Get(), card, attacker, defender, question->amount1, false);
        CommonEnd(sender);
        return;
    }

    ReturnToTurnPlayer();
    GameTrace& trace = session.GetTrace();
    session.SetTraceActor(board);
    trace.Add("P_AGGR", {card, defender->GetSeatIndex(), attack, defence, 0});
    // The pact is traced only if its partner is the defender; an agreement the attacker has with
    // somebody else does not count.
    const Pact* openBorders = attackerBoard ? attackerBoard->FindPact(CardKey::OPEN_BORDERS_AGREEMENT) : nullptr;
    if (openBorders && openBorders->GetPartner(attacker) == defender) {
        session.SetTraceActor(board);
        trace.Add("PC_OB_USED", {card});
    }
    if (board->HasLeader(CardKey::TIRAKUN_OSTREFO) || board->HasLeader(CardKey::TIRAKUN_OSTREFO_2)) {
        session.SetTraceActor(board);
        trace.Add("OSTREFO_USED", {card, card ? card->GetPcValue() : 0});
    }
    // Counts the chosen cards of ages 0 to 3. Cards of ages 1, 1 and 3 give 0, 2, 0, 1. A null
    // card or an age outside the range is left out here but is still part of the total traced in
    // front of these counts.
    int perAge[4] = {0, 0, 0, 0};
    for (const MilitaryCardDefinition* c : chosen)
        if (c && c->GetAge() >= 0 && c->GetAge() < 4) ++perAge[c->GetAge()];
    session.SetTraceActor(board);
    trace.Add("DEFEND", {card, int(chosen.size()), perAge[0], perAge[1], perAge[2], perAge[3]});
    for (const MilitaryCardDefinition* c : chosen) {
        session.SetTraceActor(board);
        trace.Add("DEF_DISC", {c});
    }

    TransactionRef record(new Transaction());
    record->Indent();
    record->AddLine(FormatGameText("log-aggr-defend", GameTextArgs().P(defender)));
    record->AddPrivateLogLine(FormatGameText("log-aggr-def-dravok", GameTextArgs().P(attacker).P(defender)));
    record->Indent();
    if (!chosen.empty()) {
        // Splits the cards into bonus cards and others to pick one of three texts. Two bonus cards
        // and one other give others = 1 and the combined text, which lists all three names but
        // states only the number of others.
        int defenceCards = 0;
        Vesk::String names;
        for (const MilitaryCardDefinition* c : chosen) {
            defenceCards += c && c->IsBonus() ? 1 : 0;
            if (!names.IsEmpty()) names += ", ";
            names += c ? c->GetColoredName() : Vesk::String("");
        }
        const int others = int(chosen.size()) - defenceCards;
        if (others == 0)
            record->AddLine(FormatGameText("log-aggr-defcards", GameTextArgs().S(names)));
        else if (defenceCards == 0)
            record->AddLine(FormatGameText("log-aggr-discard", GameTextArgs().N(others).S(names)));
        else
            record->AddLine(FormatGameText("log-aggr-defcards-and-discard", GameTextArgs().N(others).S(names)));
    }
    if (unit) {
        const CardDefinition* castle = FindCivilCardById(Vesk::String(CardIds::HIMEJI_CASTLE));
        // Falls back to the card's id if no definition is found, so the log line still names
        // something.
        const Vesk::String castleName = castle ? castle->GetColoredName() : Vesk::String(CardIds::HIMEJI_CASTLE);
        record->AddLine(FormatGameText(chosen.empty() ? "log-aggression-himeji-defense" : "log-aggression-himeji-defense-add",
                                       GameTextArgs().S(castleName).S(unit->GetColoredName()).N(unit->GetStrength() + 3)));
    }
    // Takes back both Indent calls above, so that what AddAggressionDefence writes starts at the
    // record's outer level.
    record->Unindent().Unindent();
    // This is where the defence is paid for: the positions and the unit, null if none, go to the
    // defender's board together with the record that AdvancePhase receives below.
    board->AddAggressionDefence(*record, card, positions, unit, true);
    FinishAnswer(*record, defender);
    AdvancePhase(defender, record.Get(), false);

    // A local attacker at a hot-seat table gets no result dialog and the state simply resumes. In
    // every other case the dialog is shown, with the aggression card first and the defence cards
    // after it.
    if (attacker && attacker->IsLocalPlayer() && session.GetGameKind() == kHotSeat) {
        OnResume();
    } else {
        InfoDialogRef dialog(new InfoDialog(InfoDialog::AggressionDefendedResult));
        dialog->militaryCards.push_back(card);
        dialog->militaryCards.insert(dialog->militaryCards.end(), chosen.begin(), chosen.end());
        dialog->players = {attacker, defender};
        if (unit) dialog->civilCards.push_back(unit);
        Flow::ShowDialog(session, dialog.Get());
    }
    CommonEnd(sender);
}

// Handles the two decisions a war can ask for, stealing technologies and sacrificing a unit, and
// returns false for other events. The war stays referenced throughout, because its card, players
// and strengths are read after the pending question is cleared.
bool GameSession::PoliticsAndActions::HandleWarDecision(BaseGameEvent& event, Player* sender)
{
    GameSession& session = GetGameSession();
    if (event.typeId != kEventStealBlueTechs && event.typeId != kEventSacrificeUnitInWar) return false;
    UnresolvedActionRef war(GetPendingQuestion());
    Player* deciding = GetDecidingPlayer();
    if (!war || war->type != UnresolvedAction::War || !deciding || sender != deciding)
        return Refuse(session, "War decision - no war awaits this player's decision");
    Player* turn = session.GetTurnPlayer();

    if (event.typeId == kEventStealBlueTechs) {
        auto& steal = static_cast<EventStealBlueTechs&>(event);
        // The deciding player can be on either side of the war, so the opponent is whichever of
        // owner and target is not the deciding one.
        Player* opponent = war->owner == deciding ? war->target : war->owner;
        if (!opponent || !opponent->GetImage()) return Refuse(session, "EventStealBlueTechs - no opponent");
        InfoDialogRef result;
        if (!deciding->IsLocalPlayer()) {
            result = new InfoDialog(InfoDialog::WarOverTechnologyResult);
            result->militaryCards.push_back(war->card);
            result->players = {war->owner, war->target};
            // The numbers begin with a 1 or 0 for each kind, followed by the owner's and the
            // target's strength and then the science of each, with 0 for a missing board.
            for (bool take : steal.takeKind) result->numbers.push_back(take ? 1 : 0);
            // Made before the change: the strengths, the science before the
            // war and, by kind, the loser's card and the winner's before it.
            const PlayerImage* a = war->owner ? war->owner->GetImage() : nullptr;
            const PlayerImage* d = war->target ? war->target->GetImage() : nullptr;
            result->numbers.insert(result->numbers.end(),
                                   {war->amount1, war->amount2, a ? a->science : 0, d ? d->science : 0});
            // A kind that is not taken still adds a null, which keeps the positions fixed: the
            // opponent's card of a kind is at that kind's index, and the deciding player's own at
            // kSpecialTechCount plus that index.
            for (int kind = 0; kind < kSpecialTechCount; ++kind)
                result->civilCards.push_back(steal.takeKind[kind] ? opponent->GetImage()->specialTechs[kind] : nullptr);
            for (int kind = 0; kind < kSpecialTechCount; ++kind)
                result->civilCards.push_back(deciding->GetImage()->specialTechs[kind]);
        }
        TransactionRef record(new Transaction());
        deciding->GetImage()->ResolveTechnologyWar(*record, *war, *opponent->GetImage(), steal.takeKind[0],
                                                   steal.takeKind[1], steal.takeKind[2], steal.takeKind[3], true);
        CloseActiveDialog();
        // The start of the turn goes into the same record as the stolen technologies, so one
        // ApplyTransaction carries both.
        AddTurnStartPhase(*record);
        deciding->ApplyTransaction(record.Get());
        // The war is over: the turn goes on with no question pending.
        SetPendingQuestion(nullptr);
        ReturnToTurnPlayer();
        session.UpdateLobbySituation(0, turn);
        ShowResultOrResume(result.Get(), sender);
        return true;
    }

    auto& sacrifice = static_cast<EventSacrificeUnitInWar&>(event);
    const CardDefinition* unit = nullptr;
    if (!FindSacrificedUnit(sender, sacrifice.unitCardId, unit))
        return Refuse(session, "EventSacrificeUnitInWar - no such unit");
    TransactionRef record(new Transaction());
    // The unit can be null even after a successful lookup. Then nothing is sacrificed and the war
    // is resolved with the strengths as they are. A real sacrifice is applied first, and the code
    // goes on with the record that comes back.
    if (unit) {
        sender->GetImage()->HimejiWarSacrifice(*record, unit, true);
        record = ApplyAndContinue(sender, record.Get());
    }
    sender->GetImage()->ClearSacrificeSelection();
    const bool attacker = war->owner == deciding;
    // amount1 is the strength of the war's owner and amount2 that of its target. The trace's last
    // number is their difference, so 12 against 15 gives -3 for either decider. It is written
    // before ResolveWar runs.
    const int shown = attacker ? war->amount1 : war->amount2;
    record->AddTrace(attacker ? "HIME_WAR_A" : "HIME_WAR_D",
                     {unit ? 1 : 0, unit ? unit->GetStrength() + GetHimejiBonus(attacker) : 0, shown,
                      int(war->amount1) - int(war->amount2)},
                     sender);
    // True ends the war: the turn start joins the record, the question is cleared and the result
    // is shown. False means the resolution continues, and the other branch sets up the next
    // decision.
    if (session.ResolveWar(*record)) {
        AddTurnStartPhase(*record);
        CloseActiveDialog();
        ReturnToTurnPlayer();
        session.UpdateLobbySituation(0, turn);
        sender->ApplyTransaction(record.Get());
        SetPendingQuestion(nullptr);
        InfoDialogRef result(new InfoDialog(InfoDialog::WarResult));
        result->militaryCards.push_back(war->card);
        result->players = {war->owner, war->target};
        result->numbers = {war->amount1, war->amount2};
        Flow::ShowDialog(session, result.Get());
    } else {
        record->AddPhaseHeader(WarResolution, true);
        CloseActiveDialog();
        // The record is applied before StartWarResolution, so the next step starts from the
        // updated state. The deciding player is read again afterwards, since it need not be the
        // sender any more.
        sender->ApplyTransaction(record.Get());
        StartWarResolution();
        session.SetActingPlayer(GetDecidingPlayer());
    }
    CommonEnd(sender);
    return true;
}

}  // namespace Zov
