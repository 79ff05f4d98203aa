// The event evaluation state on its timers: the played card's reward and its
// way onto the future events (with the local BELVAMOR's preview), the reveal
// line by kind of card, a territory nobody can colonise, the waits, the OK
// button and the tutorial's taps, the single close (also after an impact's
// scoring dialog), the future events becoming current, the table's dialogs,
// and the pop back to the turn.
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/session/session/InfoDialog.h"
#include "game/session/states/ColonisationState.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/StateFlow.h"
#include "tests/game/rules/image/PlayerImageTestSupport.h"
#include "tests/game/session/rules/events/EventCardTestSupport.h"

namespace eventtest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using State = GameSession::EventEvaluation;

// Records what the evaluation shows, in order, and keeps a dialog queue.
class TablePresenter : public sessiontest::RecordingPresenter {
public:
    // The faceUp flag is left out of the entry, so a test that looks for "present CRIME_WAVE"
    // proves which card was shown but not which side of it.
    void PresentEventCard(CardInstance* card, bool faceUp) override
    {
        shown.push_back(std::string("present ") + card->GetId().CStr());
    }
    void PutOnFutureEvents(CardInstance* card) override { shown.push_back(std::string("future ") + card->GetId().CStr()); }
    // The entry is a bare "ok" without the card's id, so tests must match exactly that string.
    void ShowEventOkButton(CardInstance* card) override { shown.push_back("ok"); }
    void ShowEventText(const Zov::ActionFrame& frame, CardInstance*) override
    {
        shown.push_back("text " + Plain(frame.text.CStr()));
    }
    void HideEventControls() override { shown.push_back("hide controls"); }
    void DiscardEventCard(CardInstance* card) override { shown.push_back(std::string("discard ") + card->GetId().CStr()); }
    void PlaySound(const char* name) override { shown.push_back(std::string("sound ") + name); }
    // The base class records the dialog first, which is what fills table.dialogs. The queue then
    // takes its own reference, so a dialog can be found in both lists.
    void ShowInfoDialog(Zov::InfoDialog& dialog) override
    {
        RecordingPresenter::ShowInfoDialog(dialog);
        queue.emplace_back(&dialog);
    }
    // Closed dialogs are dropped before the lookup, so the answer is the newest dialog still open,
    // or null when none is left. With two queued and the newer one closed, the older one is
    // returned and the queue shrinks to one entry.
    Zov::InfoDialog* GetLastQueuedDialog() override
    {
        std::erase_if(queue, [](const Zov::InfoDialogRef& d) { return d->IsClosed(); });
        return queue.empty() ? nullptr : queue.back().Get();
    }
    // Holds references, so a queued dialog stays alive while it is listed. A closed one remains
    // here until the next GetLastQueuedDialog call, so the size is not by itself a count of open
    // dialogs.
    std::vector<Zov::InfoDialogRef> queue;
};

// A tutorial controlled by two switches. waitsForTap claims the next taps for the tutorial and
// refuse vetoes the closing of an event; both start off, so by default it only records what it is
// told.
class Tutorial : public Zov::NullSessionTutorial {
public:
    bool IsWaitingForTap() const override { return waitsForTap; }
    void OnTap() override { ++taps; }
    void OnTrigger(Zov::TutorialTrigger trigger) override { triggers.push_back(Zov::GetTutorialTriggerName(trigger)); }
    // Returning true blocks the action. Only CloseEvent can be blocked, and only while refuse is
    // set, so other tutorial events go through in either case.
    bool OnEvent(Zov::TutorialAction action, const Zov::TutorialSubject&) override
    {
        return refuse && action == Zov::TutorialAction::CloseEvent;
    }
    bool waitsForTap = false;
    bool refuse = false;
    int taps = 0;
    Strings triggers;
};

// Tests call StartTurn, then Play, then one of the Run helpers. Play sets state, which RunToStep
// and RunStep dereference, so a test that posts the play itself must set state before it uses
// them.
class EventEvaluationTest : public EventCardTest {
protected:
    // Seats, the turn player's politics, and the cards of the current events (the first on top).
    void StartTurn(int players, const std::vector<const char*>& current, int turnSeat = 0)
    {
        Start(players);
        session->SetTurnPlayer(&P(turnSeat));
        session->SetPresenter(&table);
        config->agesToPlay = 3;
        Load();
        Zov::DeckModel& deck = session->GetTable()->GetEventBoard().GetCurrentDeck();
        // Each card is added on top of the previous one, so the list is walked backwards to leave
        // its first entry on top. For {"RATS", "FORAY"}, FORAY goes in first and RATS last, which
        // makes RATS the next event.
        for (auto it = current.rbegin(); it != current.rend(); ++it) {
            CardInstanceRef face(new CardInstance(Military(*it)));
            deck.AddCardOnTop(face.Get());
        }
        // The turn begins only after the deck is filled and the presenter is set, and the politics
        // state can be looked up only once the turn has begun.
        Zov::Flow::BeginPlayerTurn(*session);
        actions = session->FindPoliticsAndActions();
        // A failed ASSERT here leaves StartTurn, not the calling test, which carries on with
        // actions still null.
        ASSERT_TRUE(actions);
    }
    // The turn player plays an event card from his hand.
    void Play(const char* id)
    {
        MilitaryHand(0, id);
        // The marks are taken after the hand is dealt and just before the event is posted, so the
        // lines compared later start with the play's own line and not with the setup.
        logMark = session->GetGameLog().GetLineCount();
        traceMark = session->GetTrace().GetLineCount();
        // The card just dealt is taken to be the last in the hand. With FORAY dealt before
        // CRIME_WAVE the count is 2 and the position is 1.
        const int position = session->GetTable()->GetHand(0).GetMilitaryCardCount() - 1;
        Post(new Zov::EventPlayEvent(&P(0), Military(id), position), 0);
        // The cast below is unchecked, so this assertion must come first: on a different state it
        // returns before state is set to a wrongly typed pointer.
        ASSERT_EQ(CurrentKind(), Zov::kEventEvaluationTypeName);
        state = static_cast<State*>(session->GetCurrentState());
    }
    // Frames of the given length until the state reaches the step (or is gone).
    bool RunToStep(int step, float ms = 100.0f)
    {
        // The frame limit turns a state that is stuck into a failed test instead of an endless
        // loop. At the default 100 ms it allows 2000 x 100 ms, or 200 seconds of game time.
        for (int i = 0; i < 2000 && session->GetCurrentState() == state && state->GetStep() != step; ++i) Frame(ms);
        // The current state is checked again because the reference in state keeps the object
        // readable after it has been popped, and its last step must not count as reached then.
        return session->GetCurrentState() == state && state->GetStep() == step;
    }
    void SetOption(const char* name, int value)
    {
        // This replaces the whole set of rule options with a single entry, such as
        // "impactMultiplier: 2", so a second call would drop the first option. The tests call it
        // before StartTurn.
        config->ruleOptions = cardtest::Yaml(std::string(name) + ": " + std::to_string(value) + "\n");
    }
    // Frames until the state has run one more step.
    void RunStep()
    {
        // The counter of steps taken is compared, not the step number, so a step counts as run
        // whatever number it leads to. After five frames without one the helper gives up silently,
        // and the caller's expectations have to show the failure.
        const uint32_t steps = state->GetStepsTaken();
        for (int i = 0; i < 5 && state->GetStepsTaken() == steps; ++i) Frame();
    }
    void RunFrames(int n, float ms)
    {
        for (int i = 0; i < n; ++i) Frame(ms);
    }
    bool RunToTurn()
    {
        // Frames of 500 ms pass the long waits quickly; the limit is 2000 of them, or 1000
        // seconds. Only the kind of state is checked, so a test that cares about the very same
        // turn state compares it with actions.
        for (int i = 0; i < 2000 && CurrentKind() != Zov::kPoliticsAndActionsTypeName; ++i) Frame(500.0f);
        return CurrentKind() == Zov::kPoliticsAndActionsTypeName;
    }
    // Counts the exact entries in table.shown, which is how a card discarded twice would show up
    // as 2.
    int Count(const std::string& entry) const
    {
        return int(std::count(table.shown.begin(), table.shown.end(), entry));
    }

    // A new session on the same context and card data, as if the program started another game.
    void Restart()
    {
        // The old session is deactivated before its reference is replaced. The services keep their
        // own session pointer, which has to follow, and players and loaded are reset so that the
        // next StartTurn seats the players and loads again. The seed is not touched here.
        session->Deactivate();
        session = new GameSession(&context);
        services.session = session.Get();
        players.clear();
        loaded = false;
        table.shown.clear();
        table.dialogs.clear();
        table.queue.clear();
    }

    TablePresenter table;
    // A plain pointer to the turn's politics state, kept so that a test can check that the same
    // object is current again after the pop.
    GameSession::PoliticsAndActions* actions = nullptr;
    // A counted reference, so that step and closed flag can still be read when the state is no
    // longer the current one.
    Vesk::RefPtr<State> state;
};

// --- step 0: the played card --------------------------------------------------------------------

struct Reward {
    // At 0 the option is not written at all, which tests the default rather than a multiplier of
    // zero.
    int multiplier;  // 0: no option
    const char* leader;
    int culture, science;
};

class EventRewardTest : public EventEvaluationTest, public ::testing::WithParamInterface<Reward> {};

TEST_P(EventRewardTest, ThePlayedCardEarnsItsAgeInCulture)
{
    const Reward& c = GetParam();
    if (c.multiplier) SetOption("eventRewardMultiplier", c.multiplier);
    StartTurn(2, {"RATS"});
    // The leader is put straight onto the board, after the turn has begun and before the card is
    // played, so it is in place when the reward is worked out.
    if (c.leader) Board(0).leader = Civil(c.leader);
    Play("CRIME_WAVE");  // age II
    // Only the first step runs. RATS has not been evaluated yet, so the totals come from the
    // played card alone.
    RunStep();
    EXPECT_EQ(Board(0).culture, c.culture);
    EXPECT_EQ(Board(0).science, c.science);
}

// CRIME_WAVE is of age II, so the plain reward is 2 culture and a multiplier of 2 makes it 4. With
// QUELMARO the culture stays at 2 and 1 science is added.
INSTANTIATE_TEST_SUITE_P(Leaders, EventRewardTest,
                         ::testing::Values(Reward{0, nullptr, 2, 0}, Reward{2, nullptr, 4, 0},
                                           // BELVAMOR's generic effect 0 is 1: 2 x 2 + 1.
                                           Reward{2, "BELVAMOR", 5, 0}, Reward{0, "QUELMARO", 2, 1}));

TEST_F(EventEvaluationTest, ThePlayedCardGoesFaceDownOntoTheFutureEvents)
{
    StartTurn(2, {"RATS"});
    // FORAY is dealt first, so CRIME_WAVE sits at position 1. The checks below thus also prove
    // that the played card left the hand and not the one in front of it.
    MilitaryHand(0, "FORAY");
    Play("CRIME_WAVE");
    RunStep();
    Zov::EventBoardModel& board = session->GetTable()->GetEventBoard();
    ASSERT_EQ(board.GetFutureDeck().GetCardCount(), 1);
    CardInstance* played = board.GetFutureDeck().GetTopCard();
    EXPECT_EQ(played->GetId(), "CRIME_WAVE");
    EXPECT_EQ(played->GetFacing(), Zov::FacingDown);
    EXPECT_EQ(session->GetTable()->GetHand(0).GetMilitaryCardCount(), 1);
    ASSERT_EQ(Board(0).militaryHand.size(), 1u);
    EXPECT_EQ(Board(0).militaryHand[0].card, Military("FORAY"));
    EXPECT_EQ(P(0).GetCardPlacement(Military("CRIME_WAVE")), 1);
    EXPECT_THAT(table.shown, ::testing::IsSupersetOf({std::string("sound PLAY_EVENT"), std::string("future CRIME_WAVE")}));
    // With no BELVAMOR on any board there is no preview, and the first step leads directly to the
    // reveal.
    EXPECT_EQ(state->GetStep(), State::kStepReveal);
    EXPECT_EQ(state->GetDelay(), 1000.0f);
}

TEST_F(EventEvaluationTest, AnotherPlayersBelvamorIsToldOfThePlayedCard)
{
    StartTurn(3, {"RATS"});
    Board(2).leader = Civil("BELVAMOR");
    Play("CRIME_WAVE");
    RunStep();
    // After the play's own line.
    EXPECT_THAT(Log(), ElementsAre("log-event-played-open|P0|2|II|CRIME_WAVE", " log-belvamor-preview|P2|BELVAMOR"));
    // The first number is the seat concerned: 0 played the card and 2 holds BELVAMOR. The trailing
    // 2 on the play's line matches the card's age II.
    EXPECT_THAT(Trace(), ElementsAre("0 P_EVENT " + Stat("CRIME_WAVE") + " 2", "2 BELVI_INF " + Stat("CRIME_WAVE")));
}

TEST_F(EventEvaluationTest, ALocalBelvamorSeesTheCardUntilOkIsTapped)
{
    // Seat 1 has the turn here, so that the holder of BELVAMOR at seat 0 watches somebody else's
    // play. The Play helper only plays from seat 0, so the deal, the post and the setting of state
    // are done by hand.
    StartTurn(2, {"RATS"}, 1);
    Board(0).leader = Civil("BELVAMOR");
    MilitaryHand(1, "CRIME_WAVE");
    Post(new Zov::EventPlayEvent(&P(1), Military("CRIME_WAVE"), 0), 1);
    ASSERT_EQ(CurrentKind(), Zov::kEventEvaluationTypeName);
    state = static_cast<State*>(session->GetCurrentState());
    RunStep();
    EXPECT_EQ(state->GetStep(), State::kStepPreviewDone);
    EXPECT_EQ(state->GetDelay(), float(State::kPreviewMs + State::kStepMs));
    EXPECT_THAT(table.shown, ::testing::IsSupersetOf({std::string("present CRIME_WAVE"), std::string("ok"),
                                                       std::string("text hint-belvamor-reveal|P1|BELVAMOR")}));
    // The card is held back while it is previewed; it joins the future events with the step that
    // follows the preview.
    EXPECT_TRUE(session->GetTable()->GetEventBoard().GetFutureDeck().IsEmpty());
    // A tap on something else changes nothing; the OK button ends the preview.
    EXPECT_TRUE(state->OnTableTap(Zov::TableTap{}));
    EXPECT_EQ(state->GetStep(), State::kStepPreviewDone);
    // A tap with no card and both flags set is what these tests send as the OK button. It cuts the
    // wait to 0 but does not run the step itself, which happens on the next frame.
    EXPECT_TRUE(state->OnTableTap(Zov::TableTap{nullptr, true, true}));
    EXPECT_EQ(state->GetDelay(), 0.0f);
    RunStep();
    EXPECT_EQ(state->GetStep(), State::kStepReveal);
    EXPECT_EQ(session->GetTable()->GetEventBoard().GetFutureDeck().GetCardCount(), 1);
    EXPECT_EQ(Count("hide controls"), 1);
}

// --- steps 2 and 3: the reveal and the evaluation ---------------------------------------------------

struct RevealLine {
    const char* card;
    const char* line;
    bool multiplied;
};

class RevealLineTest : public EventEvaluationTest, public ::testing::WithParamInterface<RevealLine> {};

TEST_P(RevealLineTest, TheRevealLineNamesTheKindOfCard)
{
    const RevealLine& c = GetParam();
    if (c.multiplied) SetOption("impactMultiplier", 2);
    StartTurn(2, {c.card});
    Play("RATS");
    // Stopping before the evaluation matters, because the evaluation can write lines of its own
    // and the reveal line would then no longer be the last one.
    ASSERT_TRUE(RunToStep(State::kStepEvaluate));
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().back(), c.line);
    // The reveal line itself is written without indent, and the level is raised afterwards so that
    // the lines of the evaluation are nested below it.
    EXPECT_EQ(session->GetGameLog().GetIndent(), 1);
}

// IMPACT_OF_INDUSTRY appears twice: with the option at 2 the line carries the factor before the
// card, without it the ordinary line is used. LEGION gets the line that names QUELMARO although no
// board in this test has that leader.
INSTANTIATE_TEST_SUITE_P(
    Cards, RevealLineTest,
    ::testing::Values(RevealLine{"RATS", "log-event-revealed|RATS", false},
                      RevealLine{"HISTORIC_TERRITORY_1", "log-event-revealed-territory|HISTORIC_TERRITORY_1", false},
                      RevealLine{"IMPACT_OF_INDUSTRY", "log-event-revealed-multiplied|2|IMPACT_OF_INDUSTRY", true},
                      RevealLine{"IMPACT_OF_INDUSTRY", "log-event-revealed|IMPACT_OF_INDUSTRY", false},
                      RevealLine{"LEGION", "log-quelmaro-event-revealed|LEGION|QUELMARO", false}));

TEST_F(EventEvaluationTest, ARevealedCardBecomesKnownToAllButItsOwner)
{
    StartTurn(3, {"RATS"});
    // All three seats start with RATS among their unseen cards, and the card on top is given to
    // seat 1. The reveal must strike it from the lists of seats 0 and 2 and leave the owner's list
    // alone.
    session->GetTable()->GetEventBoard().GetTopEvent()->SetOwner(1);
    for (int seat = 0; seat < 3; ++seat) P(seat).AddUnseenMilitaryCard(Military("RATS"));
    Play("CRIME_WAVE");
    ASSERT_TRUE(RunToStep(State::kStepEvaluate));
    EXPECT_TRUE(P(0).GetUnseenMilitaryCards(1).empty());
    EXPECT_EQ(P(1).GetUnseenMilitaryCards(1).size(), 1u);
    EXPECT_TRUE(P(2).GetUnseenMilitaryCards(1).empty());
}

class LonelyTerritoryTest : public EventEvaluationTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LonelyTerritoryTest, ATerritoryNobodyCanColoniseIsShownAndClosed)
{
    const bool singleRound = GetParam();
    config->colonisationSingleRounded = singleRound;
    StartTurn(2, {"HISTORIC_TERRITORY_1"});
    Play("RATS");
    ASSERT_TRUE(RunToStep(State::kStepShown));
    const std::string statId = Stat("HISTORIC_TERRITORY_1");
    // After the play's own line.
    EXPECT_THAT(Log(), ElementsAre("log-event-played-open|P0|1|I|RATS",
                                   "log-event-revealed-territory|HISTORIC_TERRITORY_1", "  log-colonisation-none"));
    // The setting changes only the trace: COL_FAST and COL_FNO for a single round, COL_STD and
    // COL_SNO otherwise. The log is the same for both.
    EXPECT_THAT(Trace(), ElementsAre("0 P_EVENT " + Stat("RATS") + " 1",
                                     std::string("0 ") + (singleRound ? "COL_FAST " : "COL_STD ") + statId,
                                     std::string("0 ") + (singleRound ? "COL_FNO " : "COL_SNO ") + statId + " 1"));
    EXPECT_EQ(state->GetDelay(), float(State::kShowMs));
    EXPECT_EQ(Count("text log-colonisation-none"), 1);
    // No auction state was pushed; the event state keeps the territory on show and closes it by
    // itself when its wait is over.
    EXPECT_EQ(CurrentKind(), Zov::kEventEvaluationTypeName);
    ASSERT_TRUE(RunToTurn());
    EXPECT_EQ(Count("discard HISTORIC_TERRITORY_1"), 1);
}

INSTANTIATE_TEST_SUITE_P(Rounds, LonelyTerritoryTest, ::testing::Bool());

TEST_F(EventEvaluationTest, ATerritorySomeoneCanColonisePushesTheAuctionAndResumesAfterTheClose)
{
    StartTurn(2, {"HISTORIC_TERRITORY_1"});
    // One WARRIORS at seat 1 is the difference from the territory nobody can colonise, and it is
    // enough to start an auction.
    Tech(1, "WARRIORS", 1);
    Load();
    Play("RATS");
    ASSERT_TRUE(RunUntilKind(Zov::kColonisationStateTypeName));
    // The event is closed before the auction takes over, so the state is already at its closed
    // step while it is suspended.
    EXPECT_TRUE(state->IsClosed());
    EXPECT_EQ(state->GetStep(), State::kStepClosed);
    // The two suspended states are the turn's politics state and the event evaluation, with the
    // auction on top of them.
    EXPECT_EQ(session->GetSuspendedCount(), 2);
}

class ResultWaitTest : public EventEvaluationTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ResultWaitTest, TheResultWaitsLongerForPeopleThanForComputerPlayers)
{
    const bool computers = GetParam();
    StartTurn(2, {"RATS", "FORAY"});
    if (computers)
        for (int seat = 0; seat < 2; ++seat) P(seat).SetAI(1);
    Play("CRIME_WAVE");
    ASSERT_TRUE(RunToStep(State::kStepShown));
    EXPECT_EQ(state->GetDelay(), float(computers ? State::kShowComputerPlayersMs : State::kShowMs));
    EXPECT_THAT(table.shown, ::testing::Contains("ok"));
    // The result is one text with a line for each player, joined by a line break.
    EXPECT_THAT(table.shown, ::testing::Contains("text einfo-rats-player-0|P0\neinfo-rats-player-0|P1"));
}

INSTANTIATE_TEST_SUITE_P(Players, ResultWaitTest, ::testing::Bool());

// --- steps 4 to 7: the close and what follows ----------------------------------------------------------

TEST_F(EventEvaluationTest, OkClosesTheEventOnceAndTheStatePopsBackToTheTurn)
{
    StartTurn(2, {"RATS", "FORAY"});
    // Taken before the play, so that the end of the test can show that the indent raised by the
    // reveal has been taken back.
    const int indent = session->GetGameLog().GetIndent();
    Play("CRIME_WAVE");
    ASSERT_TRUE(RunToStep(State::kStepShown));
    // The hands keep their layout while the result is shown, and the close releases them again.
    for (int seat = 0; seat < 2; ++seat) EXPECT_TRUE(P(seat).IsHandLayoutHeld());
    EXPECT_TRUE(state->OnTableTap(Zov::TableTap{nullptr, true, true}));
    EXPECT_TRUE(state->IsClosed());
    EXPECT_EQ(state->GetStep(), State::kStepClosed);
    EXPECT_EQ(state->GetDelay(), float(State::kCloseMs));
    for (int seat = 0; seat < 2; ++seat) EXPECT_FALSE(P(seat).IsHandLayoutHeld());
    // The second tap is still accepted, but the event is already closed, so the discard and the
    // hiding of the controls must each be counted once.
    EXPECT_TRUE(state->OnTableTap(Zov::TableTap{nullptr, true, true}));
    EXPECT_EQ(Count("discard RATS"), 1);
    EXPECT_EQ(Count("hide controls"), 1);
    ASSERT_TRUE(RunToTurn());
    EXPECT_EQ(session->GetCurrentState(), actions);
    EXPECT_EQ(session->GetGameLog().GetIndent(), indent);
    // The one card left is FORAY: RATS was discarded and CRIME_WAVE went to the future events,
    // which stay where they are while a current event remains.
    EXPECT_EQ(session->GetTable()->GetEventBoard().GetCurrentDeck().GetCardCount(), 1);
}

TEST_F(EventEvaluationTest, AnImpactScoringClosesTheEventExactlyOnce)
{
    StartTurn(2, {"IMPACT_OF_INDUSTRY", "RATS"});
    session->SetAge(3);
    Play("CRIME_WAVE");
    ASSERT_TRUE(RunToStep(State::kStepClosed));
    // The scoring dialog opens with the event already closed, so the discard is counted before
    // anybody closes the dialog and again after the pop.
    EXPECT_TRUE(state->IsDialogShown());
    EXPECT_EQ(Count("discard IMPACT_OF_INDUSTRY"), 1);
    ASSERT_EQ(table.dialogs.size(), 1u);
    EXPECT_EQ(table.dialogs[0]->GetKind(), Zov::InfoDialog::Scoring);
    EXPECT_THAT(table.dialogs[0]->militaryCards, ElementsAre(Military("IMPACT_OF_INDUSTRY")));
    // The state never goes back to the wait of step 4.
    bool shownAgain = false;
    table.dialogs[0]->Close();
    for (int i = 0; i < 200 && session->GetCurrentState() == state; ++i) {
        Frame(100.0f);
        // Looked at after every frame, because a short return to the wait would be missed at the
        // end. The current state is checked first, as the frame may just have popped this one.
        shownAgain = shownAgain || (session->GetCurrentState() == state && state->GetStep() == State::kStepShown);
    }
    EXPECT_FALSE(shownAgain);
    EXPECT_EQ(Count("discard IMPACT_OF_INDUSTRY"), 1);
    EXPECT_EQ(CurrentKind(), Zov::kPoliticsAndActionsTypeName);
}

TEST_F(EventEvaluationTest, AfterTheLastCurrentEventTheFutureEventsBecomeCurrent)
{
    StartTurn(2, {"RATS"});
    Play("CRIME_WAVE");
    ASSERT_TRUE(RunToTurn());
    Zov::EventBoardModel& board = session->GetTable()->GetEventBoard();
    EXPECT_TRUE(board.GetFutureDeck().IsEmpty());
    // RATS was the only current event, so its end moves the single future event, CRIME_WAVE, over.
    // That leaves the future deck empty and one card in the list of moved cards.
    ASSERT_EQ(board.GetCurrentDeck().GetCardCount(), 1);
    EXPECT_EQ(board.GetCurrentDeck().GetTopCard()->GetId(), "CRIME_WAVE");
    EXPECT_THAT(Log(), ::testing::Contains(" future_events_are_current"));
    EXPECT_EQ(board.GetMovedCards().size(), 1u);
}

TEST_F(EventEvaluationTest, ComputerPlayersCloseTheDialogsLeftOnTheTable)
{
    StartTurn(2, {"REVOLUTION_IN_WARFARE", "RATS"});
    for (int seat = 0; seat < 2; ++seat) P(seat).SetAI(1);
    MilitaryDeck(0, {"LEGION"});
    Play("CRIME_WAVE");
    ASSERT_TRUE(RunToStep(State::kStepDialogs));
    EXPECT_EQ(state->GetDelay(), float(State::kDialogsComputerPlayersMs));
    ASSERT_EQ(table.queue.size(), 1u);
    ASSERT_TRUE(RunToTurn());
    EXPECT_TRUE(table.dialogs[0]->IsClosed());
    // This is the recorder's own Count, which covers the dialogs; the fixture's Count looks only
    // at table.shown.
    EXPECT_EQ(table.Count("hide 0"), 1);
}

TEST_F(EventEvaluationTest, PeopleCloseTheDialogsThemselves)
{
    StartTurn(2, {"REVOLUTION_IN_WARFARE", "RATS"});
    MilitaryDeck(0, {"LEGION"});
    Play("CRIME_WAVE");
    ASSERT_TRUE(RunToStep(State::kStepDialogs));
    // 50 frames of 1000 ms give 50 seconds, and the state must still be waiting for the open
    // dialog. No time limit closes it for people.
    RunFrames(50, 1000.0f);
    EXPECT_EQ(session->GetCurrentState(), state.Get());
    table.queue[0]->Close();
    ASSERT_TRUE(RunToTurn());
}

TEST_F(EventEvaluationTest, ATutorialClosesOnlyThroughOkAndItsTapsGoToTheTutorialFirst)
{
    StartTurn(2, {"RATS"});
    Vesk::RefPtr<Tutorial> tutorial(new Tutorial());
    session->SetTutorial(tutorial.Get());
    Play("CRIME_WAVE");
    ASSERT_TRUE(RunToStep(State::kStepShown));
    EXPECT_THAT(tutorial->triggers, ::testing::Contains("autoconfirm"));
    // 100 seconds pass without the event closing, so with a tutorial the result does not time out
    // as it does otherwise.
    RunFrames(100, 1000.0f);
    EXPECT_EQ(state->GetStep(), State::kStepShown);
    // Three taps follow. The first is taken by the waiting tutorial, the second reaches the event
    // but is refused, and only the third closes it.
    tutorial->waitsForTap = true;
    state->OnTableTap(Zov::TableTap{nullptr, true, true});
    EXPECT_EQ(tutorial->taps, 1);
    EXPECT_FALSE(state->IsClosed());
    tutorial->waitsForTap = false;
    tutorial->refuse = true;
    state->OnTableTap(Zov::TableTap{nullptr, true, true});
    EXPECT_FALSE(state->IsClosed());
    tutorial->refuse = false;
    state->OnTableTap(Zov::TableTap{nullptr, true, true});
    EXPECT_TRUE(state->IsClosed());
    // The tutorial is a local of this test while the session belongs to the fixture and outlives
    // it, so it is taken off before the test ends.
    session->SetTutorial(nullptr);
}

// A session whose replay mode a test sets.
class ReplayingSession : public GameSession {
public:
    using GameSession::GameSession;
    void SetReplayMode(int32_t mode) { m_replayMode = mode; }
};

TEST_F(EventEvaluationTest, AFastReplayRunsEveryStepWithoutWaiting)
{
    Vesk::RefPtr<ReplayingSession> replaying(new ReplayingSession(&context));
    // The session must be swapped before StartTurn, which seats the players on whatever session
    // holds, and the services have to point to the same object. The typed reference is kept to
    // reach SetReplayMode.
    session = Vesk::RefPtr<GameSession>(replaying.Get());
    services.session = session.Get();
    StartTurn(2, {"IMPACT_OF_INDUSTRY"});
    session->SetAge(3);
    replaying->SetReplayMode(Duv::EventSession::kFastReplay);
    Play("CRIME_WAVE");
    // Ten frames of 1 ms are 10 ms in all, so a single ordinary wait, such as the 1000 ms before
    // the reveal, would make the test fail.
    for (int i = 0; i < 10 && CurrentKind() != Zov::kPoliticsAndActionsTypeName; ++i) Frame(1.0f);
    EXPECT_EQ(CurrentKind(), Zov::kPoliticsAndActionsTypeName);
    EXPECT_TRUE(table.dialogs.empty());
    EXPECT_EQ(Count("discard IMPACT_OF_INDUSTRY"), 0);
    replaying->SetReplayMode(Duv::EventSession::kLive);
}

// --- the same events from the same seed ----------------------------------------------------------------

struct Outcome {
    std::string trace;
    Strings log;
    Strings current, future, tactics;
    Strings boards;
};

// The ids keep the order of the deck, so comparing two lists also compares how the cards were
// shuffled.
Strings Ids(const Zov::DeckModel& deck)
{
    Strings ids;
    for (const CardInstanceRef& card : deck.GetCards()) ids.push_back(card->GetId().CStr());
    return ids;
}

class SameSeedTest : public EventEvaluationTest {
protected:
    // Two events in a row: the first reshuffles the military deck and makes
    // a tactic common; the second comes from the future events made current.
    Outcome PlayOnce(uint32_t seed)
    {
        Restart();
        // The seed is set on the shared context after the restart and before anything is dealt, so
        // that both runs begin from the same random state.
        context.SetSeed(seed);
        table.closeDialogs = true;
        StartTurn(3, {"REVOLUTION_IN_WARFARE"});
        for (int seat = 0; seat < 3; ++seat) {
            // The seats get 1, 2 and 3 WARRIORS, so the players are not all alike when the events
            // are evaluated.
            Tech(seat, "WARRIORS", seat + 1);
            Tech(seat, "AGRICULTURE", 2, 2);
            Tech(seat, "BRONZE", 2, 2);
        }
        Load();
        MilitaryDeck(0, {"RAIDERS", "LEGION", "BARBARIANS", "FIGHTING_BAND", "CRUSADES", "FORAY", "RATS"});
        Zov::DeckModel& future = session->GetTable()->GetEventBoard().GetFutureDeck();
        for (const char* id : {"DEVELOPMENT_OF_SCIENCE", "CRIME_WAVE", "RATS", "PESTILENCE", "DEVELOPMENT_OF_CRAFTS"}) {
            CardInstanceRef face(new CardInstance(Military(id)));
            future.AddCardOnTop(face.Get());
        }
        Play("COLD_WAR");
        // This method returns a value, so the fatal ASSERT macros cannot be used here; a failure
        // is recorded and the run goes on.
        EXPECT_TRUE(RunToTurn());
        Play("EMIGRATION");
        EXPECT_TRUE(RunToTurn());
        Outcome out;
        out.trace = session->GetTrace().Dump().CStr();
        for (const auto& line : session->GetGameLog().GetLines()) out.log.push_back(line.text.CStr());
        out.current = Ids(session->GetTable()->GetEventBoard().GetCurrentDeck());
        out.future = Ids(session->GetTable()->GetEventBoard().GetFutureDeck());
        for (const CardInstanceRef& tactic : session->GetCommonTactics()) out.tactics.push_back(tactic->GetId().CStr());
        for (int seat = 0; seat < 3; ++seat) out.boards.push_back(imagetest::Dump(Board(seat)));
        return out;
    }
};

TEST_F(SameSeedTest, TheSameEventsFromTheSameSeedGiveTheSameResultAndTrace)
{
    const Outcome first = PlayOnce(77);
    const Outcome second = PlayOnce(77);
    EXPECT_EQ(first.trace, second.trace);
    EXPECT_EQ(first.log, second.log);
    EXPECT_EQ(first.current, second.current);
    EXPECT_EQ(first.future, second.future);
    EXPECT_EQ(first.tactics, second.tactics);
    EXPECT_EQ(first.boards, second.boards);
    // Something happened: a tactic became common and the second event was
    // one of the future events, the lowest age on top.
    EXPECT_EQ(first.tactics.size(), 1u);
    // The raw line text is compared here, without the leading space that the Log helper shows for
    // the indent.
    EXPECT_THAT(first.log, ::testing::Contains("future_events_are_current"));
    EXPECT_EQ(first.future, Strings{"EMIGRATION"});
    // COLD_WAR joins the five prepared future events, and all six become current when the only
    // current event is done. Playing EMIGRATION then uses up one of them, which leaves five, with
    // EMIGRATION alone in the future deck.
    EXPECT_EQ(first.current.size(), 5u);
}

}  // namespace
}  // namespace eventtest
