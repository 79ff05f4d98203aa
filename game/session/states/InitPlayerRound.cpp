/*
 * Opens a turn as a chain of steps in which each Run method does its part and names the next one
 * with SetStep. RunNewRound decides whether this turn starts a round and keeps the answer in
 * m_newRound, which RunResets reads later to move the end-of-game countdown. RunTrace either goes
 * to the tactics step or skips it, and m_zoomOpened tells RunResets whether the zoom was opened on
 * the way. The chain ends in RunHandOver, or already in RunNewRound when the final round has been
 * played.
 */
#include "game/session/states/InitPlayerRound.h"

#include "game/rules/player/Player.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/session/session/InfoDialog.h"
#include "game/session/session/SessionPresenter.h"
#include "game/session/states/StateFlow.h"
#include "game/tablemodel/TableModel.h"

namespace Zov {

GameSession::InitPlayerRound::InitPlayerRound(GameSession* session, bool noNewRound)
    : BaseState(session), m_noNewRound(noNewRound)
{
    // Set here because OnEnter is empty: entering the state again goes on from the step it had
    // reached.
    SetStep(kStepNewRound);
}

GameSession::InitPlayerRound::~InitPlayerRound() = default;

void GameSession::InitPlayerRound::Step(float dt)
{
    switch (GetStep()) {
    case kStepNewRound:
        RunNewRound();
        break;
    case kStepCardRow:
        RunCardRow();
        break;
    case kStepTrace:
        RunTrace();
        break;
    case kStepTactics:
        RunTactics();
        break;
    case kStepResets:
        RunResets();
        break;
    case kStepHandOver:
        RunHandOver();
        break;
    default:
        break;
    }
}

void GameSession::InitPlayerRound::RunNewRound()
{
    GameSession& session = GetGameSession();
    GameLog& log = session.GetGameLog();
    log.AddLine(Vesk::String(""));
    Player* turnPlayer = session.GetTurnPlayer();
    m_newRound = !m_noNewRound && turnPlayer && turnPlayer == session.GetStartPlayer();
    if (m_newRound) {
        // AdvanceCountdown sets this flag after the check, so the round in which it is set is
        // still played, and the next new round ends the game here.
        if (session.IsFinalRound()) {
            Flow::EndGame(session);
            return;
        }
        session.SetRound(session.GetRound() + 1);
        // Round 1 has no earlier header to step back from. From round 2 the indent raised under
        // the last header is lowered first, so that the headers line up.
        if (session.GetRound() == 1)
            GetPresenter().AddChatNotice(FormatGameText("chat-log-start"));
        else
            log.DecreaseIndent();
        log.AddLine(WrapInColor(FormatGameText("log-round-n", GameTextArgs().N(session.GetRound())),
                                Vesk::String("ffffff")));
        log.IncreaseIndent();
    }
    if (turnPlayer && turnPlayer->IsLocalPlayer()) GetPresenter().SwitchToPlayer(turnPlayer, false);
    SetStep(kStepCardRow);
}

void GameSession::InitPlayerRound::RunCardRow()
{
    GameSession& session = GetGameSession();
    SetStep(kStepTrace);
    // Round 1 is played with the row as the set-up dealt it.
    if (session.GetRound() >= 2) Flow::RefillCardRow(session, true);
}

void GameSession::InitPlayerRound::RunTrace()
{
    GameSession& session = GetGameSession();
    GameTrace& trace = session.GetTrace();
    Player* turnPlayer = session.GetTurnPlayer();
    trace.SetContext(session.GetAge(), session.GetRound(), turnPlayer ? turnPlayer->GetSeatIndex() : -1);
    if (TableModel* table = session.GetTable()) {
        const CardRowModel& row = table->GetCardRow();
        // An empty slot is traced as a null card, so the three lines always have 5, 4 and 4
        // entries and a position can be read from its place.
        auto at = [&](int i) -> TraceArg {
            CardInstance* card = row.GetCardAt(i);
            return TraceArg(card ? card->GetCivil() : nullptr);
        };
        trace.Add("ROW1", {at(0), at(1), at(2), at(3), at(4)});
        trace.Add("ROW2", {at(5), at(6), at(7), at(8)});
        trace.Add("ROW3", {at(9), at(10), at(11), at(12)});
        const int age = session.GetAge();
        // An age outside 0 to kAges - 1 has no deck to count and is traced as 0.
        const int discards = age >= 0 && age < TableModel::kAges ? int(table->GetDeck(age).GetCards().size()) : 0;
        trace.Add("DECKS", {int(table->GetCivilDeck().GetCards().size()),
                            int(table->GetMilitaryDeck().GetCards().size()), discards});
    }
    TraceKeptTactics();
    if (!HasWaitingTacticsToShow()) {
        SetStep(kStepResets);
        return;
    }
    SetStep(kStepTactics);
    CardInstance* newest = session.GetLatestWaitingTactic(turnPlayer);
    // The tactics step runs in any case; this return only skips the zoom and its pause.
    if (session.IsReplaying() || session.HasMatchingCommonTactic(newest)) return;
    // Marked only if the zoom was closed before, so RunResets can tell this state's zoom from one
    // that was already open.
    if (!GetPresenter().IsZoomOpen()) m_zoomOpened = true;
    GetPresenter().OpenZoom(session.GetLocalGamePlayer(), 0);
    AddDelayMs(1000);
}

void GameSession::InitPlayerRound::RunTactics()
{
    MakeWaitingTacticsCommon();
    SetStep(kStepResets);
}

void GameSession::InitPlayerRound::RunResets()
{
    // With the setting at 0, a zoom that was open before the turn stays open, and one opened by
    // RunTrace is still closed.
    if (GetPresenter().IsZoomOpen() && (GetPresenter().GetUserSetting("switchPlayerOption", 1) != 0 || m_zoomOpened))
        GetPresenter().CloseZoomArea();
    // The marks are cleared before the leader effects and the war, so nothing those set for the
    // new turn is wiped.
    ResetTurnMarks();
    if (m_newRound) AdvanceCountdown();
    ApplyLeaderEffects();
    ResolveDeclaredWar();
    SetStep(kStepHandOver);
}

void GameSession::InitPlayerRound::AdvanceCountdown()
{
    GameSession& session = GetGameSession();
    // With 2 extra rounds left, the first new round leaves 1, the second leaves 0 and sets the
    // pending flag, the third becomes the final round, and the fourth ends the game in
    // RunNewRound. The else keeps the pending flag from taking effect in the round that sets it.
    if (session.GetExtraRoundsLeft() > 0) {
        session.SetExtraRoundsLeft(session.GetExtraRoundsLeft() - 1);
        if (session.GetExtraRoundsLeft() == 0) session.SetFinalRoundPending(true);
    } else if (session.IsFinalRoundPending()) {
        session.SetFinalRoundPending(false);
        session.SetFinalRound(true);
        session.SetWarsAllowed(false);
        for (Player* player : session.GetSeatedPlayers()) GetPresenter().SetNight(player, true);
    }
}

void GameSession::InitPlayerRound::RunHandOver()
{
    // Held: replacing the state releases this one.
    Vesk::RefPtr<Duv::State> self(this);
    GameSession& session = GetGameSession();
    // The turn begins first, so the lines below run on a state that has already been replaced and
    // is alive only through self.
    Flow::BeginPlayerTurn(session);
    Player* turnPlayer = session.GetTurnPlayer();
    PlayerImage* board = turnPlayer ? turnPlayer->GetImage() : nullptr;
    // The flag is dropped along with the token, so the end is logged once.
    if (board && board->olympicGames) {
        board->olympicGames = false;
        GetPresenter().ShowOlympicGamesToken(false);
        session.GetGameLog().AddLine(FormatGameText("end-olympic-games"));
    }
    if (!session.IsFinalRound()) return;
    session.GetGameLog().AddLine(FormatGameText("dt_last_turn"));
    // The dialog is for a person playing at this device; the log line above is written in the
    // other cases too.
    if (!turnPlayer || !turnPlayer->m_localControl || turnPlayer->HasAI() || session.IsReplaying()) return;
    InfoDialogRef dialog(new InfoDialog(InfoDialog::Basic));
    dialog->title = FormatGameText("dt_last_turn");
    dialog->text = FormatGameText("dt_last_turn_info");
    dialog->width = 1200.0f;
    dialog->height = 500.0f;
    GetPresenter().ShowInfoDialog(*dialog);
}

}  // namespace Zov
