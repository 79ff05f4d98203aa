/*
 * Runs one event as a step machine: Step calls the handler of the current step, and the handler
 * picks the next step and, where needed, the wait before it. The usual path is 0, 2, 3, 4, 5, 7,
 * with a detour through 1 for the local preview and through 6 when a dialog was shown. Timer, OK
 * button, impact scoring and the colonisation auction all meet in CloseEvent, which moves the
 * state to step 5. The played card and the revealed card are separate members and must not be
 * mixed up. Replays make the same model changes and log lines but skip many presenter calls.
 */
#include "game/session/states/EventEvaluation.h"

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/cards/CardKeys.h"
#include "game/rules/player/Player.h"
#include "game/session/rules/events/EventCardRules.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/session/session/InfoDialog.h"
#include "game/session/session/SessionPresenter.h"
#include "game/session/states/StateFlow.h"
#include "game/session/trace/LogMarkup.h"
#include "game/tablemodel/TableModel.h"

namespace Zov {

const char kEventEvaluationTypeName[] = "GameSession::EventEvaluation";

namespace {

constexpr float kEventTextWidth = 950.0f;

// Gives an empty string when there is no board or no leader, so the text arguments can be built
// without further checks.
Vesk::String LeaderName(const PlayerImage* board)
{
    return board && board->leader ? board->leader->GetColoredName() : Vesk::String("");
}

}  // namespace

GameSession::EventEvaluation::EventEvaluation(GameSession* session, Vesk::RefPtr<BaseGameEvent> played,
                                              bool skipReward)
    : BaseState(session), m_skipReward(skipReward)
{
    // A null event or one of another type leaves the position at -1, and FindPlayedCard can then
    // only return a card the player is already showing.
    if (played && played->typeId == kEventPlayEvent) {
        const auto& play = static_cast<const EventPlayEvent&>(*played);
        m_playedPosition = play.militaryPosition;
        m_playedId = play.cardId;
    }
    SetStep(kStepPlayed);
}

GameSession::EventEvaluation::~EventEvaluation() = default;

bool GameSession::EventEvaluation::IsKindOf(const char* typeName) const
{
    // Compares addresses, not characters: callers have to pass kEventEvaluationTypeName itself, as
    // an equal string stored elsewhere does not match.
    return typeName == kEventEvaluationTypeName || BaseState::IsKindOf(typeName);
}

bool GameSession::EventEvaluation::CanBeColonised(CardInstance* card)
{
    const MilitaryCardDefinition* definition = card ? card->GetMilitary() : nullptr;
    if (!definition || !definition->IsTerritory()) return false;
    // One seated player with military units is enough to open the auction, the turn player
    // included. Whether those units would carry a bid is not checked here.
    for (Player* player : GetGameSession().GetSeatedPlayers())
        if (player->HasMilitaryUnits()) return true;
    return false;
}

void GameSession::EventEvaluation::EvaluateEvent(CardInstance* card) { EvaluateEventCard(GetGameSession(), *this, card); }

void GameSession::EventEvaluation::Step(float dt)
{
    switch (GetStep()) {
    case kStepPlayed:
        StepPlayed();
        break;
    case kStepPreviewDone:
        StepPreviewDone();
        break;
    case kStepReveal:
        StepReveal();
        break;
    case kStepEvaluate:
        StepEvaluate();
        break;
    case kStepShown:
        StepShown();
        break;
    case kStepClosed:
        StepClosed();
        break;
    case kStepDialogs:
        StepDialogs();
        break;
    case kStepEnd:
        StepEnd();
        break;
    default:
        break;
    }
}

// --- step 0: the played card -----------------------------------------------------------------

CardInstance* GameSession::EventEvaluation::FindPlayedCard(Player* player) const
{
    TableModel* table = GetGameSession().GetTable();
    const int seat = player ? player->GetSeatIndex() : -1;
    if (!table || seat < 0 || seat >= table->GetPlayerCount()) return nullptr;
    HandModel& hand = table->GetHand(seat);
    CardInstance* shown = player->GetShownMilitaryCard();
    // The card the player is showing takes precedence over the recorded position, but only while
    // it is still in the hand. This index covers the whole hand, whereas m_playedPosition counts
    // military cards only.
    if (shown && hand.GetCardIndex(shown) >= 0) return shown;
    if (m_playedPosition < 0 || m_playedPosition >= hand.GetMilitaryCardCount()) return nullptr;
    CardInstance* card = hand.GetMilitaryCard(m_playedPosition);
    // A recorded id must match the card at that position; otherwise the position points at some
    // other card and nothing is returned.
    return card && (m_playedId.IsEmpty() || card->GetId() == m_playedId) ? card : nullptr;
}

void GameSession::EventEvaluation::GrantReward(Player* player)
{
    // When the card was not found in the hand, the recorded id still leads to its definition, so
    // the reward does not depend on the hand model.
    const MilitaryCardDefinition* definition = m_played ? m_played->GetMilitary() : FindMilitaryCardById(m_playedId);
    GameSession& session = GetGameSession();
    int reward = definition ? definition->GetAge() : 0;
    if (session.HasOption("eventRewardMultiplier")) reward *= session.GetOption("eventRewardMultiplier");
    const PlayerImage* board = player->GetImage();
    // The leader's bonus is added after the multiplication and is not multiplied itself: age 2
    // with a multiplier of 3 gives 6, and an effect of 1 makes it 7.
    if (board && board->HasLeader(CardKey::BELVAMOR) && board->leader) reward += board->leader->GetGenericEffect(0);
    if (board && board->HasLeader(CardKey::QUELMARO)) player->AddSciencePoints(1);
    player->AddCulturePoints(reward);
}

void GameSession::EventEvaluation::PutPlayedCardOnFutureEvents()
{
    GameSession& session = GetGameSession();
    TableModel* table = session.GetTable();
    // The flag keeps the card from entering the future deck twice, whether the call comes from
    // step 0 or from the end of the preview.
    if (m_onFutureEvents || !m_played || !table) return;
    m_onFutureEvents = true;
    m_played->SetLocation(LocationNone);
    table->GetEventBoard().GetFutureDeck().AddCardOnTop(m_played.Get());
    if (Player* turn = GetTurnPlayer()) turn->AddPlacedEventCard(m_played.Get());
    if (!session.IsReplaying()) GetPresenter().PutOnFutureEvents(m_played.Get());
}

void GameSession::EventEvaluation::StepPlayed()
{
    GameSession& session = GetGameSession();
    // This is the normal successor; the preview branch below overrides it with kStepPreviewDone.
    SetStep(kStepReveal);
    if (!session.IsReplaying()) GetPresenter().PlaySound("PLAY_EVENT");
    Player* turn = GetTurnPlayer();
    // The lookup has to come before the reward, which reads m_played, and before the card is taken
    // out of the hand.
    m_played = FindPlayedCard(turn);
    if (turn && !m_skipReward) GrantReward(turn);

    // The card leaves the hand; its place there is noted for the board model.
    int position = -1;
    TableModel* table = session.GetTable();
    if (m_played && table) {
        // m_played is set only when the turn player exists and has a valid seat, so turn needs no
        // check of its own here.
        HandModel& hand = table->GetHand(turn->GetSeatIndex());
        position = hand.GetCardIndex(m_played.Get());
        hand.RemoveCard(m_played.Get());
    }

    Player* local = session.GetLocalGamePlayer();
    const PlayerImage* localBoard = local ? local->GetImage() : nullptr;
    if (m_played && turn && local && local != turn && localBoard && localBoard->HasLeader(CardKey::BELVAMOR)) {
        // The local BELVAMOR sees the card before it goes down.
        m_played->SetFacing(FacingUp);
        if (!session.IsReplaying()) GetPresenter().PresentEventCard(m_played.Get(), true);
        ShowOkButton(m_played.Get());
        ShowEventText(FormatGameText("hint-belvamor-reveal", GameTextArgs().P(turn).S(LeaderName(localBoard))),
                      m_played.Get());
        // The preview lasts at most 20 seconds; pressing OK sets the delay to zero in OnTableTap.
        AddDelayMs(kPreviewMs);
        SetStep(kStepPreviewDone);
    } else {
        PutPlayedCardOnFutureEvents();
    }

    Player* holder = session.GetLeaderHolder();
    if (holder && holder != turn) {
        session.IncreaseLogIndent();
        AddLogLine(FormatGameText("log-belvamor-preview",
                                  GameTextArgs().P(holder).S(LeaderName(holder->GetImage()))));
        session.DecreaseLogIndent();
        // The trace line carries the card's id, or 0 when it was not found, while the log line
        // above names only the holder and the leader.
        Trace(holder, "BELVI_INF", {m_played ? m_played->GetStatId() : 0});
    }

    PlayerImage* board = turn ? turn->GetImage() : nullptr;
    const MilitaryCardDefinition* definition = m_played ? m_played->GetMilitary() : nullptr;
    if (board && definition) {
        // The board keeps its own list of military cards beside the hand model. The noted position
        // is trusted only if it lies in that list and holds the same definition: with two entries,
        // position 2 is out of range and the card is searched for by definition instead.
        const int size = (int)board->militaryHand.size();
        if (position < 0 || position >= size || board->militaryHand[size_t(position)].card != definition)
            position = board->FindMilitaryHandIndex(definition);
        board->RemoveMilitaryCard(position);
    }
    AddDelayMs(kStepMs);
}

// --- step 1: the local BELVAMOR's preview is over ----------------------------------------------

void GameSession::EventEvaluation::StepPreviewDone()
{
    // Takes back the face-up preview before the card joins the deck of future events.
    if (m_played) m_played->SetFacing(FacingDown);
    PutPlayedCardOnFutureEvents();
    AddDelayMs(kStepMs);
    if (m_okShown && !GetGameSession().IsReplaying()) GetPresenter().HideEventControls();
    // Cleared in replays too, because ShowOkButton sets the flag there as well.
    m_okShown = false;
    SetStep(kStepReveal);
}

// --- step 2: the reveal --------------------------------------------------------------------------

void GameSession::EventEvaluation::WriteRevealLine()
{
    // The order of the tests matters: a card of age 3 that is also an event would match the plain
    // event case, so the multiplied text has to be tried before it.
    GameSession& session = GetGameSession();
    const MilitaryCardDefinition* definition = m_card->GetMilitary();
    const Vesk::String name = definition ? definition->GetColoredName() : Vesk::String("");
    if (definition && definition->IsTerritory()) {
        AddLogLine(FormatGameText("log-event-revealed-territory", GameTextArgs().S(name)));
    } else if (definition && definition->GetAge() == 3 && session.HasOption("impactMultiplier")) {
        AddLogLine(FormatGameText("log-event-revealed-multiplied",
                                  GameTextArgs().S(name).N(session.GetOption("impactMultiplier"))));
    } else if (!definition || definition->IsEvent()) {
        AddLogLine(FormatGameText("log-event-revealed", GameTextArgs().S(name)));
    } else {
        // Reached only by a card that is neither a territory nor an event. If the leader's
        // definition cannot be found, its id stands in for the name.
        const CardDefinition* leader = GetImageEnvironment().FindCivilCard(CardIds::QUELMARO);
        AddLogLine(FormatGameText("log-quelmaro-event-revealed",
                                  GameTextArgs().S(name).S(leader ? leader->GetColoredName()
                                                                  : Vesk::String(CardIds::QUELMARO))));
    }
}

void GameSession::EventEvaluation::StepReveal()
{
    GameSession& session = GetGameSession();
    TableModel* table = session.GetTable();
    // With no event on top m_card stays null, and the state ends through steps 5 and 7 without
    // having raised the log indent.
    if (table && table->GetEventBoard().GetTopEvent()) m_card = table->GetEventBoard().RevealTopEvent();
    if (!m_card) {
        // Nothing to reveal: the future events may still become current.
        SetStep(kStepClosed);
        return;
    }
    if (!session.IsReplaying()) {
        GetPresenter().PresentEventCard(m_card.Get(), true);
        GetPresenter().PlaySound("REVEAL_EVENT");
    }
    // Each revealed event starts with this mark cleared on every player's board, before any rule
    // of the event runs.
    for (Player* player : session.GetSeatedPlayers())
        if (PlayerImage* board = player->GetImage()) board->irmestaUsed = false;
    WriteRevealLine();
    session.IncreaseLogIndent();
    // Remembers the raised indent so that StepEnd lowers it exactly once.
    m_indented = true;
    // The owner is looked up by seat number and stays null if no seat matches. Cards of age 0 or
    // above 3 skip this step.
    if (m_card->GetAge() > 0 && m_card->GetAge() <= 3) {
        Player* owner = nullptr;
        for (Player* player : session.GetSeatedPlayers())
            if (player->GetSeatIndex() == m_card->GetOwner()) owner = player;
        session.ForgetCardForOthers(owner, m_card->GetMilitary());
    }
    AddDelayMs(kStepMs);
    SetStep(kStepEvaluate);
}

// --- step 3: the evaluation ----------------------------------------------------------------------

int GameSession::EventEvaluation::ShowWaitMs() const
{
    return GetGameSession().AllPlayersHaveAI() ? kShowComputerPlayersMs : kShowMs;
}

void GameSession::EventEvaluation::StepEvaluate()
{
    GameSession& session = GetGameSession();
    // The card joins the recent cards before its rules run, so territories are listed too, whether
    // or not an auction follows.
    if (TableModel* table = session.GetTable()) table->GetEventBoard().GetRecentCards().push_back(m_card);
    const MilitaryCardDefinition* definition = m_card->GetMilitary();
    Player* turn = GetTurnPlayer();
    if (definition && definition->IsTerritory()) {
        const bool single = session.IsColonisationSingleRound();
        Trace(turn, single ? "COL_FAST" : "COL_STD", {definition->GetStatId()});
        if (CanBeColonised(m_card.Get())) {
            // The auction's states pop back to step 5.
            CloseEvent();
            Flow::StartColonisation(session, m_card.Get());
            // Leaving here keeps the lines below from putting kStepShown over the step that
            // CloseEvent has just set.
            return;
        }
        const Vesk::String none = FormatGameText("log-colonisation-none");
        session.IncreaseLogIndent();
        AddLogLine(none);
        session.DecreaseLogIndent();
        Trace(turn, single ? "COL_FNO" : "COL_SNO", {definition->GetStatId(), 1});
        ShowOkButton(m_card.Get());
        ShowEventText(none, m_card.Get());
        SetStep(kStepShown);
        AddDelayMs(kShowMs);
        return;
    }
    EvaluateEvent(m_card.Get());
    // An impact scoring closes the event at once; the close is not repeated.
    if (!m_closed) SetStep(kStepShown);
    // With a dialog up no reading time is added for the card: StepDialogs will hold the state
    // until the dialogs are gone.
    if (!m_dialogShown) AddDelayMs(ShowWaitMs());
    session.RaiseTutorialTrigger(TutorialTrigger::AutoConfirm);
}

// --- step 4: the wait ran out --------------------------------------------------------------------

void GameSession::EventEvaluation::StepShown()
{
    GameSession& session = GetGameSession();
    // A replayed tutorial still closes on the timer, since ShowOkButton puts no button on the
    // table in a replay. In live play the state stays in step 4 and only renews its wait.
    if (session.IsTutorialGame() && !session.IsReplaying()) {
        // A tutorial closes the event only through its OK button.
        AddDelayMs(kTutorialPollMs);
        return;
    }
    CloseEvent();
}

void GameSession::EventEvaluation::CloseEvent()
{
    // Several paths lead here, and a second run would throw a state that is already past step 5
    // back to it.
    if (m_closed) return;
    m_closed = true;
    GameSession& session = GetGameSession();
    for (Player* player : session.GetSeatedPlayers()) {
        player->SetHandLayoutHeld(false);
        player->RelayoutHand();
    }
    if (!session.IsReplaying()) {
        if (m_card) GetPresenter().DiscardEventCard(m_card.Get());
        if (m_okShown) GetPresenter().HideEventControls();
    }
    m_okShown = false;
    // Sets the delay instead of adding to it, so an early OK does not leave the rest of the 20
    // second wait in front of step 5.
    SetDelay(float(kCloseMs));
    SetStep(kStepClosed);
}

// --- steps 5 to 7: after the close ----------------------------------------------------------------

void GameSession::EventEvaluation::StepClosed()
{
    GameSession& session = GetGameSession();
    TableModel* table = session.GetTable();
    // The current deck is refilled only after the revealed card is finished. The card played in
    // step 0 is already among the future events by then and becomes current with them.
    if (table && table->GetEventBoard().GetCurrentDeck().IsEmpty()) {
        const std::vector<CardInstanceRef> moved = table->MakeFutureEventsCurrent();
        if (!session.IsReplaying()) GetPresenter().ShowFutureEventsMadeCurrent(moved);
        AddLogLine(FormatGameText("future_events_are_current"));
        AddDelayMs(kStepMs);
    }
    if (m_dialogShown) {
        // Gives onlookers 7 seconds to read before StepDialogs starts closing the dialogs by
        // itself.
        if (session.AllPlayersHaveAI()) AddDelayMs(kDialogsComputerPlayersMs);
        SetStep(kStepDialogs);
    } else {
        SetStep(kStepEnd);
    }
}

void GameSession::EventEvaluation::StepDialogs()
{
    GameSession& session = GetGameSession();
    // Polls every 100 ms and moves on only when the presenter has no dialog left in its queue.
    InfoDialog* dialog = GetPresenter().GetLastQueuedDialog();
    if (!dialog) {
        SetStep(kStepEnd);
        return;
    }
    // With computer players only, nobody would press the dialog's button and the state would never
    // end, so each pass closes one dialog itself.
    if (session.AllPlayersHaveAI()) {
        dialog->Close();
        dialog->SetShowing(false);
        GetPresenter().HideInfoDialog(*dialog);
    }
    AddDelayMs(kDialogPollMs);
}

void GameSession::EventEvaluation::StepEnd()
{
    GameSession& session = GetGameSession();
    if (session.IsRulesVersionAtLeast(kRulesRefreshAllAtEnd)) {
        for (Player* player : session.GetSeatedPlayers()) player->RefreshView();
    } else if (Player* turn = GetTurnPlayer()) {
        turn->RefreshView();
    }
    // False when nothing was revealed; lowering the indent then would shift the log lines of the
    // state below.
    if (m_indented) {
        session.DecreaseLogIndent();
        m_indented = false;
    }
    // Comes last, because the views and the log indent must be in order before the state below
    // takes over.
    Flow::Resume(session);
}

// --- what the event rules use ------------------------------------------------------------------------

void GameSession::EventEvaluation::ShowOkButton(CardInstance* card)
{
    // Set even in a replay, where no button appears, so the flag follows the same course in both
    // cases.
    m_okShown = true;
    if (!GetGameSession().IsReplaying()) GetPresenter().ShowEventOkButton(card);
}

void GameSession::EventEvaluation::ShowEventText(const Vesk::String& text, CardInstance* card)
{
    if (GetGameSession().IsReplaying()) return;
    GetPresenter().ShowEventText(CreateActionFrame(text, kEventTextWidth, false, false, 0.0f), card);
}

void GameSession::EventEvaluation::ShowEventDialog(InfoDialog* dialog)
{
    // A null dialog leaves m_dialogShown unset, so the state skips step 6 and the usual reading
    // time still applies.
    if (!dialog) return;
    m_dialogShown = true;
    dialog->SetShowing(true);
    GetPresenter().ShowInfoDialog(*dialog);
}

void GameSession::EventEvaluation::ShowImpactScoring(const ImpactGains& results)
{
    // Returns before CloseEvent, so the event stays open here and StepEvaluate sends it through
    // the ordinary step 4 instead.
    if (GetGameSession().IsReplayingSavedEvents()) return;
    InfoDialogRef dialog(new InfoDialog(InfoDialog::Scoring));
    if (m_card && m_card->GetMilitary()) dialog->militaryCards.push_back(m_card->GetMilitary());
    // The two lists run in parallel: numbers[1] is the culture of players[1], so both must grow
    // together.
    for (const auto& result : results) {
        dialog->players.push_back(result.player);
        dialog->numbers.push_back(result.culture);
    }
    // Marks the dialog as shown, which StepClosed later reads to choose between waiting for
    // dialogs and ending.
    ShowEventDialog(dialog.Get());
    CloseEvent();
}

// Duplicates are not filtered: one player added twice makes two entries, and ReportPostponed then
// writes the line for several players.
void GameSession::EventEvaluation::AddPostponedPlayer(Player* player)
{
    if (player) m_postponed.push_back(player);
}

void GameSession::EventEvaluation::ReportPostponed()
{
    // When events are not resolved before the turn nothing is written, not even the line saying
    // that no one is affected.
    if (!GetGameSession().AreEventsResolvedBeforeTurn()) return;
    if (m_postponed.size() >= 2)
        AddLogLine(FormatGameText("log-event-postponed-more", GameTextArgs().Players(m_postponed)));
    else if (m_postponed.size() == 1)
        AddLogLine(FormatGameText("log-event-postponed-one", GameTextArgs().P(m_postponed[0])));
    else
        AddLogLine(FormatGameText("log-event-noone-affected"));
}

void GameSession::EventEvaluation::ReportPostponedAll()
{
    if (GetGameSession().AreEventsResolvedBeforeTurn()) AddLogLine(FormatGameText("log-event-postponed-all"));
}

void GameSession::EventEvaluation::ReportPostponedOne(Player* player)
{
    if (GetGameSession().AreEventsResolvedBeforeTurn())
        AddLogLine(FormatGameText("log-event-postponed-one", GameTextArgs().P(player)));
}

// --- the table's taps ---------------------------------------------------------------------------------

bool GameSession::EventEvaluation::OnTableTap(const TableTap& tap)
{
    GameSession& session = GetGameSession();
    SessionTutorial* tutorial = session.GetTutorial();
    // While the tutorial waits for a tap it takes every tap on the table, so the OK button cannot
    // close the event in the meantime.
    if (tutorial && tutorial->IsWaitingForTap()) {
        if (tap.tap) tutorial->OnTap();
        return true;
    }
    if (!tap.tap || !tap.okButton || !m_okShown) return true;
    // The tutorial is asked first; if it takes the action, the event is not closed from here.
    if (session.SendTutorialTrigger(TutorialAction::CloseEvent)) return true;
    // In the preview OK only ends the wait. CloseEvent would jump to step 5, and the played card
    // would never reach the future events nor the next event be revealed.
    if (GetStep() == kStepPreviewDone)
        SetDelay(0.0f);
    else
        CloseEvent();
    return true;
}

void GameSession::EventEvaluation::Trace(Player* actor, const char* key, const std::vector<int>& values)
{
    GameTrace& trace = GetGameSession().GetTrace();
    // The actor belongs to the trace, not to the line, so it is set anew before each line;
    // otherwise the previous line's player would remain.
    trace.SetActorPlayer(actor);
    Vesk::RefPtr<TraceLine> line = trace.MakeLine(key, values);
    trace.Append(line.Get());
}

}  // namespace Zov
