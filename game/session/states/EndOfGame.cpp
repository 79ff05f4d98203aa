/*
 * Runs the end of a game as a chain of timed sub-steps that share one dialog model. Entering the
 * state prepares the deck of final events. The steps then reveal and score those events, add one
 * leader's laboratory bonus, settle the final order and record the result. Steps that need the
 * player stay where they are until OnButton moves the chain on. An online game also sends its
 * result and polls for the rank message that OnNetMessage stores. Scoring has to be over before
 * FinishGame, because the winners, the sent scores and the records all read the culture as it
 * stands then.
 */
#include "game/session/states/EndOfGame.h"

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/context/GameContext.h"
#include "game/session/config/ConfigPlayer.h"
#include "game/session/online/FinalizeMessage.h"
#include "game/session/session/SessionPresenter.h"
#include "game/session/states/StateFlow.h"
#include "game/tablemodel/TableModel.h"

namespace Zov {

const char kEndOfGameTypeName[] = "GameSession::EndOfGame";

namespace {

constexpr int kEndGameMusic = 8;
constexpr int kMainMenuMusic = 1;
constexpr int kGameOverSituation = 8;
constexpr int kRankListenerPriority = 1;
constexpr float kChallengeDialogWidth = 1400.0f;
constexpr float kChallengeDialogHeight = 1000.0f;

// The draw and animation layer of the turn's controls once the game is over.
constexpr int kControlAreaLayerAtEnd = 6;

// A text of the common table; the key itself without one.
Vesk::String CommonText(const GameSession& session, const char* key)
{
    // Without a table the key itself is shown, so a caller gets readable text and needs no check
    // for null.
    Vesk::StringManager* table = session.GetCommonStrings();
    return table ? table->Lookup(Vesk::String(key)) : Vesk::String(key);
}

}  // namespace

GameSession::EndOfGame::EndOfGame(GameSession* session) : BaseState(session) {}

GameSession::EndOfGame::~EndOfGame()
{
    // The services are given this object as a listener, so it must be withdrawn here or a later
    // rank message could reach a destroyed state. m_listening is set wherever the state registers,
    // so an offline game skips the call.
    if (m_listening) GetGameServices().UnregisterNetListener(this);
}

bool GameSession::EndOfGame::IsKindOf(const char* typeName) const
{
    // This compares addresses, not text. A caller has to pass kEndOfGameTypeName itself; the same
    // words in another array do not match.
    return typeName == kEndOfGameTypeName || BaseState::IsKindOf(typeName);
}

// True only in steps where the dialog stands still for the player. Steps that advance by their own
// delay, such as kNextEvent or kEventDone, answer false.
bool GameSession::EndOfGame::AcceptsEvents()
{
    switch (GetStep()) {
    case kAwaitEvent:
    case kOnlineResults:
    case kRankShown:
    case kLocalResults:
    case kRankDetails:
        return true;
    default:
        return false;
    }
}

// --- entering ------------------------------------------------------------------------------------

void GameSession::EndOfGame::OnEnter()
{
    BaseState::OnEnter();
    GameSession& session = GetGameSession();
    // Must be read before RemoveAllAI on the next line, which would change the answer.
    // RevealFinalEvent uses it later to decide whether an event waits for a button.
    m_allPlayersAI = session.AllPlayersHaveAI();
    session.RemoveAllAI();
    session.GetTrace().SetContext(GameTrace::kScoringAge, session.GetRound(), -1);
    for (Player* player : session.GetSeatedPlayers()) session.TraceBoard(player, true);
    // Must come before the first sub-step, which looks at the current deck to choose between the
    // events and the leader bonus.
    GatherFinalEvents();

    m_dialog = new EndOfGameDialog();
    m_dialog->players = session.GetPlayers();
    session.UpdateLobbySituation(kGameOverSituation, nullptr);

    // Every player, resigned ones too, holds the end of the game as his question.
    UnresolvedActionRef gameEnd(new UnresolvedAction(UnresolvedAction::GameEnd, nullptr));
    // All players hold the same question object, not a copy each.
    for (Player* player : session.GetPlayers()) player->AddUnresolvedAction(gameEnd.Get(), false);
    session.SetWaitedPlayers({});
    // The turn's controls go below the end-of-game dialog.
    GetPresenter().SetControlAreaLayer(kControlAreaLayerAtEnd);
    SetPendingQuestion(gameEnd.Get());

    // The local player strictly last in culture before the final events.
    Player* local = session.GetGameKind() == kHotSeat ? session.GetTurnPlayer() : session.GetLocalGamePlayer();
    if (local && !session.IsRemovedPlayer(local)) {
        // Any other seated player with equal or less culture clears the mark. With 40, 55 and 60
        // the local player at 40 is last; with 40, 40 and 60 nobody is. In a game of one the loop
        // finds no rival and the mark would stay true, hence the test of the player count below.
        bool last = true;
        for (Player* other : session.GetSeatedPlayers())
            if (other != local && CultureOf(other) <= CultureOf(local)) last = false;
        if (last && session.GetPlayerCount() > 1) local->AddFlag(Vesk::String("lastBeforeScoring"));
    }
}

// Leaves only Age III events in the current deck. Younger cards there go to the invisible deck,
// and the Age III cards of the future deck move over. Say the current deck holds ages 2, 3, 3 and
// the future deck 3, 3, 2: four events remain to be scored, and the age 2 card of the future deck
// stays where it is.
void GameSession::EndOfGame::GatherFinalEvents()
{
    TableModel* table = GetGameSession().GetTable();
    if (!table) return;
    constexpr int kAgeIII = 3;
    DeckModel& current = table->GetEventBoard().GetCurrentDeck();
    DeckModel& future = table->GetEventBoard().GetFutureDeck();
    // A copy of the list, because RemoveCard changes the deck while the loop runs. The same holds
    // for the future deck below.
    const std::vector<CardInstanceRef> currentCards = current.GetCards();
    for (const CardInstanceRef& card : currentCards)
        if (card && card->GetAge() != kAgeIII) table->GetInvisibleDeck().AddCardOnTop(current.RemoveCard(card.Get()).Get());
    const std::vector<CardInstanceRef> futureCards = future.GetCards();
    for (const CardInstanceRef& card : futureCards)
        if (card && card->GetAge() == kAgeIII) current.AddCardOnTop(future.RemoveCard(card.Get()).Get());
    current.Shuffle(GetGameSession().GetContext().GetRandom());
    // Counted once the moves are done and before any card is drawn, so it stays the fixed total in
    // the "event x of y" subtitle.
    m_eventsTotal = current.GetCardCount();
}

// --- the sub-steps ----------------------------------------------------------------------------

void GameSession::EndOfGame::Step(float dt) { RunSubStep(GetStep()); }

// Runs one sub-step. A branch that sets no new step is run again after its delay, which is how the
// waiting and polling steps work.
void GameSession::EndOfGame::RunSubStep(int subStep)
{
    GameSession& session = GetGameSession();
    TableModel* table = session.GetTable();
    // Worked out anew on each call, so kNextEvent notices when the last event has been drawn. A
    // missing table counts as no events, which keeps RevealFinalEvent from being reached without
    // one.
    const bool noEvents = !table || table->GetEventBoard().GetCurrentDeck().IsEmpty();
    GameLog& log = session.GetGameLog();
    switch (subStep) {
    case kOpenDialog:
        // Called directly and not through RefreshDialog, so the dialog is also opened in a replay.
        GetPresenter().ShowEndOfGameDialog(*m_dialog);
        if (!session.IsReplaying()) GetPresenter().PlayMusic(kEndGameMusic, false);
        // A single player skips both the final events and the leader bonus and goes straight to
        // the results.
        if (session.GetPlayerCount() == 1) {
            SetStep(kFinalResults);
        } else if (noEvents) {
            AddDelay(kStepMs);
            SetStep(kLeaderBonus);
        } else {
            m_dialog->page = EndOfGameDialog::EventsPage;
            // The heading is written one level further out than the lines around it, then the
            // indent is put back for the events.
            log.DecreaseIndent();
            log.AddLine(WrapInColor(FormatGameText("log-end-game-events"), Vesk::String("ffffff")));
            log.IncreaseIndent();
            log.AddLine(Vesk::String(""));
            AddDelay(kStepMs);
            SetStep(kNextEvent);
        }
        RefreshDialog();
        break;
    case kNextEvent:
        if (noEvents) {
            m_dialog->page = EndOfGameDialog::ResultsPage;
            AddDelay(kStepMs);
            SetStep(kLeaderBonus);
            RefreshDialog();
        } else {
            SetStep(kRevealEvent);
        }
        break;
    case kRevealEvent:
        RevealFinalEvent();
        break;
    case kEventDone:
        // Cleared so that Wait offers the button afresh for the next event; it does so only while
        // the flag is false.
        m_dialog->continueShown = false;
        m_dialog->eventCard = nullptr;
        m_dialog->resultsShown = true;
        AddDelay(kStepMs);
        SetStep(kNextEvent);
        RefreshDialog();
        break;
    case kLeaderBonus:
        ApplyLeaderBonus();
        break;
    case kFinalResults:
        FinishGame();
        break;
    case kAwaitRank:
        // Done once, on the first pass with a connection and no rank yet; clearing the flag keeps
        // later polls from repeating it. The result is sent again only if the send in FinishGame
        // reported failure.
        if (m_onlineStepPending && !m_rankUpdate && GetGameServices().IsConnected()) {
            m_onlineStepPending = false;
            GetGameServices().RegisterNetListener(kRankMessage, this, kRankListenerPriority);
            m_listening = true;
            if (!m_resultSent) SendFinalizeMessage();
        }
        if (m_rankUpdate) {
            m_dialog->connecting = false;
            SetStep(kShowRank);
        } else {
            m_dialog->connecting = true;
            // The step stays kAwaitRank, so this is a poll: each pass looks for m_rankUpdate
            // again, with the dialog showing that it is connecting.
            AddDelay(kStepMs);
        }
        RefreshDialog();
        break;
    case kShowRank:
        m_dialog->xpGained = m_rankUpdate ? m_rankUpdate->xpGained : 0;
        SetStep(kRankShown);
        RefreshDialog();
        break;
    case kAwaitEvent:
    case kOnlineResults:
    case kRankShown:
    case kLocalResults:
    case kChallengeResults:
    case kRankDetails:
        Wait();
        break;
    case kLeaveSoon:
        AddDelay(1000.0f);
        SetStep(kLeave);
        break;
    case kLeave: {
        const int cardSet = session.GetCardSet();
        // Reached after the challenge result dialog. The kind set here replaces ChallengeResult,
        // so Leave now really leaves instead of showing that dialog again.
        m_leaveKind = cardSet == CardSetExpansion ? int(LeaveTarget::ChallengesExpansion)
                      : cardSet == CardSetMix     ? int(LeaveTarget::ChallengesMix)
                                                  : int(LeaveTarget::Challenges);
        Leave();
        // The step does not change, so if the state is still running after a minute, Leave is
        // tried again. That matters when the rating question made it return early.
        AddDelay(60000.0f);
        break;
    }
    default:
        break;
    }
}

// Holds the current step. The first pass shows the continue button and redraws; later passes only
// renew the delay until OnButton changes the step.
void GameSession::EndOfGame::Wait()
{
    if (!m_dialog->continueShown) {
        m_dialog->continueShown = true;
        RefreshDialog();
    }
    AddDelay(kWaitMs);
}

void GameSession::EndOfGame::RefreshDialog()
{
    if (!GetGameSession().IsReplaying()) GetPresenter().ShowEndOfGameDialog(*m_dialog);
}

void GameSession::EndOfGame::RevealFinalEvent()
{
    GameSession& session = GetGameSession();
    GameLog& log = session.GetGameLog();
    // Raised before the subtitle is built, so the first of four events reads as 1 of 4.
    ++m_eventsEvaluated;
    m_dialog->title = FormatGameText("label-final-events");
    m_dialog->subtitle =
        FormatGameText("label-final-events-eval", GameTextArgs().N(m_eventsEvaluated).N(m_eventsTotal));
    if (!session.IsReplaying()) GetPresenter().PlaySound("REVEAL_EVENT");
    // Taking the card shortens the deck, and that is what finally ends the loop through
    // kNextEvent.
    CardInstanceRef card = session.GetTable()->GetEventBoard().GetCurrentDeck().TakeTopCard();
    const MilitaryCardDefinition* event = card ? card->GetMilitary() : nullptr;
    m_dialog->eventCard = event;
    const Vesk::String name = event ? event->GetColoredName() : Vesk::String("");
    if (session.HasOption("impactMultiplier"))
        log.AddLine(FormatGameText("log-end-game-event-multiplied",
                                   GameTextArgs().N(session.GetOption("impactMultiplier")).S(name)));
    else
        log.AddLine(FormatGameText("log-end-game-event", GameTextArgs().S(name)));
    log.IncreaseIndent();
    ImpactGains gains;
    session.ResolveImpactEvent(gains, event, true);
    // Gains add up over all events: 5 from one and 3 from the next show as 8. A player without an
    // entry starts at zero.
    for (const ImpactGain& gain : gains) m_dialog->gains[gain.player] += gain.culture;
    log.DecreaseIndent();
    log.AddLine(Vesk::String(""));
    // The card leaves the game with the scored events.
    if (card) session.GetTable()->GetInvisibleDeck().AddCardOnTop(card.Get());
    // With computer players only, nobody would press the button, so the event closes after a fixed
    // delay.
    if (m_allPlayersAI) {
        AddDelay(kComputerPlayersMs);
        SetStep(kEventDone);
    } else {
        SetStep(kAwaitEvent);
    }
    RefreshDialog();
}

void GameSession::EndOfGame::ApplyLeaderBonus()
{
    GameSession& session = GetGameSession();
    Player* dombrel = nullptr;
    for (Player* player : session.GetSeatedPlayers()) {
        const PlayerImage* board = player->GetImage();
        if (board && board->leader && board->leader->GetBaseId() == CardIds::TEVRO_DOMBREL) {
            dombrel = player;
            break;
        }
    }
    // Set before the early return, so a game without this leader passes to the results with no
    // delay and no message.
    SetStep(kFinalResults);
    if (!dombrel) return;
    const PlayerImage& board = *dombrel->GetImage();
    int bonus = 0;
    for (int age = 0; age < kAgeCount; ++age) {
        const TechSlot& lab = board.Slot(Area::Lab, age);
        // Each laboratory unit is worth the age of its card. Two units on an age 1 card and one on
        // an age 3 card give 2 x 1 + 1 x 3 = 5. An empty slot is skipped because it has no card to
        // ask.
        if (lab.card) bonus += lab.GetCount(UnitSelection::All) * lab.card->GetAge();
    }
    m_dialog->title = Vesk::String("");
    m_dialog->subtitle = FormatGameText("label-tevro-dombrel-bonus");
    // The culture itself rises here, while the dialog's gains only display it. Both need the same
    // number or the table and the final scores would disagree.
    dombrel->AddCulturePoints(bonus);
    m_dialog->gains[dombrel] += bonus;
    m_dialog->bonusPlayer = dombrel;
    GameLog& log = session.GetGameLog();
    log.AddLine(FormatGameText("log-endgame-dombrel",
                               GameTextArgs().P(dombrel).N(bonus).S(board.leader->GetColoredName())));
    log.AddLine(Vesk::String(""));
    session.GetTrace().SetActorPlayer(dombrel);
    session.GetTrace().Add("DOMBREL_CULT", {bonus});
    AddDelay(kLeaderBonusMs);
    RefreshDialog();
}

void GameSession::EndOfGame::FinishGame()
{
    GameSession& session = GetGameSession();
    if (!session.IsReplaying()) GetPresenter().PlayMusic(kMainMenuMusic, false);
    SessionConfig* config = session.GetSessionConfig();
    // A scenario name marks a challenge, but the online test below comes first, so an online game
    // is never treated as one.
    const bool challenge = config && !config->scenario.IsEmpty();
    m_dialog->title = session.GetSessionName();
    if (session.IsOnline()) {
        m_dialog->subtitle = FormatGameText("label-final-results-online");
    } else if (challenge) {
        m_dialog->title = SeatText("challengeStrings", Vesk::String("sc-") + config->scenario + Vesk::String("-name"));
        m_dialog->subtitle = FormatGameText("label-final-results-challenge");
    } else {
        m_dialog->title = CommonText(session, session.GetGameKind() == kHotSeat ? "pass_and_play" : "custom_game");
        m_dialog->subtitle = FormatGameText("label-final-results");
    }

    ShowFinalResults();
    m_dialog->winners.clear();
    // Everyone level with the first player in the order wins: 200, 200 and 180 give two winners.
    // An empty order never reaches front().
    for (Player* player : m_finalOrder)
        if (CultureOf(player) == CultureOf(m_finalOrder.front())) m_dialog->winners.push_back(player);
    m_dialog->resultsShown = true;
    m_dialog->resultControlsShown = true;
    session.EvaluateEndOfGameAchievements();
    // What the game collected counts now; a replayed end counted it before.
    GetGameServices().CommitAchievementProgress(session.IsReplaying());

    if (session.IsOnline()) {
        // The listener is registered before the result is sent, so a quick answer cannot arrive
        // unheard.
        GetGameServices().RegisterNetListener(kRankMessage, this, kRankListenerPriority);
        m_listening = true;
        SendFinalizeMessage();
        SetStep(kOnlineResults);
    } else if (challenge) {
        session.EvaluateChallengeResult(m_challengeMargin, m_previousBestMargin);
        m_dialog->continueCaption = CommonText(session, "finish_btn");
        SetStep(kChallengeResults);
    } else {
        SetStep(kLocalResults);
    }
    // Comes after the branches because the report passes on m_challengeMargin, which the challenge
    // branch hands to EvaluateChallengeResult.
    RecordResult();
    RefreshDialog();
}

// --- input ---------------------------------------------------------------------------------------------

bool GameSession::EndOfGame::OnButton(int button)
{
    GameSession& session = GetGameSession();
    // A replay takes no input, so no button can change the step or leave the game.
    if (session.IsReplaying()) return false;
    const int subStep = GetStep();
    switch (button) {
    case ResultsButton:
        m_dialog->page = EndOfGameDialog::ResultsPage;
        break;
    case SecondPageButton:
        m_dialog->page = EndOfGameDialog::RankingPage;
        break;
    case LobbyButton:
        m_leaveKind = int(LeaveTarget::OnlineLobby);
        Leave();
        return true;
    case RankButton:
        // The rank page at any step; the experience gained once the rank is in.
        m_dialog->page = EndOfGameDialog::RankPage;
        // Before this step the page opens without the experience panel, and the step is left alone
        // so the polling goes on.
        if (subStep == kRankShown) {
            m_dialog->rankPanelBuilt = true;
            SetStep(kRankDetails);
            AddDelay(kStepMs);
        }
        break;
    case ContinueButton:
        switch (subStep) {
        case kAwaitEvent:
            SetStep(kEventDone);
            break;
        case kOnlineResults:
            m_dialog->page = EndOfGameDialog::RankingPage;
            SetStep(kAwaitRank);
            AddDelay(kStepMs);
            break;
        // The rank steps run on by themselves; the button only brings back the ranking page.
        case kAwaitRank:
        case kShowRank:
        case kRankShown:
        case kRankDetails:
            m_dialog->page = EndOfGameDialog::RankingPage;
            break;
        case kLocalResults:
            GetGameServices().MarkSavedGameFinished(session);
            if (session.GetGameKind() == kHotSeat && session.GetHotSeatType() == 1)
                GetGameServices().DeletePassAndPlayReload();
            m_leaveKind = int(LeaveTarget::MainMenu);
            Leave();
            return true;
        case kChallengeResults:
            GetGameServices().MarkSavedGameFinished(session);
            m_leaveKind = int(LeaveTarget::ChallengeResult);
            Leave();
            return true;
        // False tells the caller the press was not used, and the dialog is not redrawn.
        default:
            return false;
        }
        break;
    default:
        return false;
    }
    RefreshDialog();
    return true;
}

bool GameSession::EndOfGame::OnNetMessage(const char* typeName, const Vesk::Config* data)
{
    // Only the first rank message is kept. The null test has to stand first, before the name is
    // turned into a string.
    if (!typeName || Vesk::String(typeName) != kRankMessage || m_rankUpdate) return false;
    std::vector<Vesk::RefPtr<Vesk::Player>> players;
    for (Player* player : GetGameSession().GetPlayers()) players.emplace_back(player);
    // The message may arrive while the results are still on show. It is kept, and kAwaitRank then
    // moves on at its first pass.
    m_rankUpdate = new RankUpdate(data, players);
    return true;
}

void GameSession::EndOfGame::OnResume()
{
    // The challenge result was closed; sub-step 15 goes on to the challenges.
    m_challengeDialog.Reset();
}

// --- results, records and leaving ----------------------------------------------------------------------

Vesk::RefPtr<ZovFinalizeGameSessionMessage> GameSession::EndOfGame::BuildFinalizeMessage() const
{
    const GameSession& session = GetGameSession();
    Vesk::RefPtr<ZovFinalizeGameSessionMessage> message(new ZovFinalizeGameSessionMessage());
    message->sessionId = session.GetSessionId();
    auto add = [&](const Player* player, int score, int age) {
        Vesk::RefPtr<ZovPlayerStat> stat(new ZovPlayerStat());
        stat->m_userId = player->m_userId;
        stat->m_login = player->Vesk::Player::GetName();
        stat->m_score = score;
        stat->m_finalAge = age;
        message->stats.emplace_back(stat.Get());
    };
    // Ages above 4 are reported as 4, so 5 becomes 4 while 3 stays 3.
    const int age = session.GetAge() >= 4 ? 4 : session.GetAge();
    for (Player* player : session.GetSeatedPlayers()) add(player, CultureOf(player), age);
    // Removed players get a placeholder score by their place in the list, not their culture: the
    // first -9, the second -8, so a later entry ranks higher. Entries that are not a game Player
    // are skipped and use up no place. Their age is the one in which they left.
    int position = 0;
    for (const auto& removed : session.GetRemovedPlayers())
        if (auto* player = dynamic_cast<Player*>(removed.Get())) add(player, ++position - 10, player->GetAgeLeft());
    return message;
}

void GameSession::EndOfGame::SendFinalizeMessage()
{
    Vesk::RefPtr<ZovFinalizeGameSessionMessage> message = BuildFinalizeMessage();
    // Remembered so that kAwaitRank knows whether to send again.
    m_resultSent = GetGameServices().SendNetMessage(*message);
}

void GameSession::EndOfGame::RecordResult()
{
    GameSession& session = GetGameSession();
    session.RecordStatistics(m_finalOrder);
    if (session.IsOnline()) {
        bool finished = false;
        // An online result goes into the profile only if the lobby still knows the session and
        // does not mark it finished. The statistics above are recorded either way.
        if (GetGameServices().FindLobbySession(session.GetSessionId(), &finished) && !finished) RecordProfileResult();
    } else {
        RecordProfileResult();
    }
}

void GameSession::EndOfGame::RecordProfileResult()
{
    GameSession& session = GetGameSession();
    GameServices& services = GetGameServices();
    services.ReportGameEnd(session, m_finalOrder, m_challengeMargin);
    Player* local = session.GetLocalGamePlayer();
    if (!local) return;
    // Seats are compared, and only the first place in the final order counts as won. The test for
    // an empty order must come before front().
    const bool won = !m_finalOrder.empty() && local->GetSeatNumber() == m_finalOrder.front()->GetSeatNumber();
    services.RecordGameResult(won);
}

void GameSession::EndOfGame::Leave()
{
    GameServices& services = GetGameServices();
    // While the rating question is due nothing is left and m_left stays unset. m_leaveKind keeps
    // its value, but another call to Leave is needed to go on.
    if (services.ShouldAskForRating()) return;
    if (m_leaveKind == int(LeaveTarget::ChallengeResult)) {
        ShowChallengeResult();
        return;
    }
    m_left = true;
    services.LeaveGame(LeaveTarget(m_leaveKind));
}

void GameSession::EndOfGame::ShowChallengeResult()
{
    GameSession& session = GetGameSession();
    GetPresenter().HideEndOfGameDialog(*m_dialog);
    m_challengeDialog = new InfoDialog(InfoDialog::Basic);
    m_challengeDialog->width = kChallengeDialogWidth;
    m_challengeDialog->height = kChallengeDialogHeight;
    SessionConfig* config = session.GetSessionConfig();
    m_challengeDialog->title = config ? config->scenario : Vesk::String("");
    m_challengeDialog->numbers = {session.GetCardSet(), m_challengeMargin, m_previousBestMargin,
                                  int(session.GetPlayers().size())};
    // The loss's text names the player at this machine.
    if (Player* local = session.GetLocalGamePlayer()) m_challengeDialog->players = {local};
    // The step is set before the dialog opens, so that once it is closed the chain continues with
    // kLeave and its choice of the challenge list.
    SetStep(kLeave);
    Flow::ShowDialog(session, m_challengeDialog.Get());
}

}  // namespace Zov
