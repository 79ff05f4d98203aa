// The state machine of an event session: delays and steps at given frame
// times, the state stack with re-entrant changes, AI timers and hold timers.
#include <algorithm>

#include "tests/framework/session/SessionFixture.h"

namespace civtest {
namespace {

// Adds a search by position to the session fixture, so that tests can check the order of two
// logged calls and not only their number.
class StateTest : public SessionTest {
protected:
    // Index of the first log line equal to what, or -1.
    int Find(const std::string& what) const
    {
        // Finds the first occurrence only, so a line that repeats is placed by its earliest call.
        auto it = std::find(log.calls.begin(), log.calls.end(), what);
        return it == log.calls.end() ? -1 : static_cast<int>(it - log.calls.begin());
    }
};

// The count of frames starts after the frame that ran step 0 and includes the frame that runs step
// 1.
struct DelayCase {
    float delayMs;
    float frameMs;
    int framesUntilNextStep;
};

TEST_F(StateTest, StepsAgainInTheFrameThatReachesTheDelayWithoutCarryOver)
{
    // The count is the delay divided by the frame time, rounded up: 500 / 16 = 31.25 gives 32, and
    // 100 / 33 gives 4 because three frames reach only 99 ms. Exact divisions such as 20000 / 16 =
    // 1250 check that reaching zero is enough to step.
    const DelayCase cases[] = {{500, 16, 32}, {500, 100, 5}, {100, 33, 4}, {1000, 1000, 1}, {20000, 16, 1250}};
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delayMs << " ms at " << c.frameMs << " ms frames");
        // The session is shared by all cases, so the log is emptied to let the counts start from
        // zero.
        log.calls.clear();
        session->Prepare();
        auto state = MakeState("A");
        state->onStep = [&](ScriptState& s, int step) {
            if (step == 0) s.SetDelay(c.delayMs);
            // A state that neither waits nor accepts events would be stepped again within the same
            // update; accepting events ends that loop.
            if (step == 1) s.accepts = true;
        };
        session->ReplaceState(state, 0);
        Frame(c.frameMs);  // step 0 runs at once: nothing to wait for yet
        ASSERT_EQ(1, log.Count("A:step0"));
        int frames = 0;
        // The limit turns a delay that never ends into a failed comparison instead of a test that
        // hangs.
        while (log.Count("A:step1") == 0 && frames < 100000) {
            Frame(c.frameMs);
            ++frames;
        }
        EXPECT_EQ(c.framesUntilNextStep, frames);
        // The overshoot is dropped: 32 frames of 16 ms make 512 ms, and the 12 ms beyond the delay
        // are not taken from anything later.
        EXPECT_EQ(0.0f, state->GetDelay());
    }
}

TEST_F(StateTest, AddDelayAccumulatesAndTheIntegerFormMatches)
{
    session->Prepare();
    auto state = MakeState("A");
    state->onStep = [](ScriptState& s, int step) {
        if (step == 0) {
            // The delays add up to 100 + 200 = 300 ms. The frame that sets them takes nothing off,
            // so three more frames of 100 ms are needed and step 1 runs in the last of them.
            s.AddDelay(100.0f);
            s.AddDelayMs(200);
        } else {
            s.accepts = true;
        }
    };
    session->ReplaceState(state, 0);
    Frame(100);
    EXPECT_FLOAT_EQ(300.0f, state->GetDelay());
    EXPECT_TRUE(state->IsWaiting());
    Frame(100);
    Frame(100);
    EXPECT_EQ(0, log.Count("A:step1"));
    Frame(100);
    EXPECT_EQ(1, log.Count("A:step1"));
}

TEST_F(StateTest, StateReplacedFromItsOwnStepRunsOnAndTheNewStateStepsInTheSameFrame)
{
    session->Prepare();
    auto b = MakeState("B");
    b->onStep = [](ScriptState& s, int) { s.accepts = true; };
    {
        // The block ends the test's own reference to A. From then on only the session keeps it
        // alive, so its "destroyed" line shows when the session lets go.
        auto a = MakeState("A");
        a->onStep = [this, b](ScriptState& s, int) {
            session->ReplaceState(b, 7);
            s.Note("after-replace");  // still alive: the session holds it as previous
        };
        session->ReplaceState(a, 0);
    }
    Frame(16);
    const int replaced = Find("A:after-replace");
    // A missing line gives -1, so its presence is checked before its position is compared.
    ASSERT_GE(replaced, 0);
    // B is entered inside the ReplaceState call, before A's step has returned.
    EXPECT_LT(Find("B:enter"), replaced);
    EXPECT_LT(replaced, Find("A:destroyed"));
    // A is released between its own step and the first step of B, all within one frame.
    EXPECT_LT(Find("A:destroyed"), Find("B:step0"));
    EXPECT_GE(Find("B:refresh7"), 0);
    EXPECT_EQ(b.Get(), session->GetCurrentState());
}

TEST_F(StateTest, PushThenPopResumesTheSuspendedStateAsItLeftIt)
{
    session->Prepare();
    auto a = MakeState("A");
    auto b = MakeState("B");
    // Frames 1 to 3 run steps 0, 1 and 2 of A. The third pushes B, which runs its own step 0 in
    // the same frame and then waits 10 ms.
    a->onStep = [&](ScriptState& s, int step) {
        if (step == 2) {
            session->PushState(b, 1);
            return;
        }
        s.SetDelay(10);
    };
    b->onStep = [&](ScriptState& s, int step) {
        if (step == 0)
            s.SetDelay(10);
        else
            session->PopState(2);
    };
    session->ReplaceState(a, 0);
    for (int i = 0; i < 3; ++i) Frame(10);
    ASSERT_EQ(b.Get(), session->GetCurrentState());
    // The counter moved on before step 2 ran its script, so A is suspended with step 3 as its
    // next.
    EXPECT_EQ(3, a->GetStep());
    EXPECT_EQ(1, session->GetSuspendedCount());
    const int releasedBefore = services.sceneInputReleased;

    Frame(10);  // B pops itself; A runs on in the same frame
    EXPECT_EQ(a.Get(), session->GetCurrentState());
    EXPECT_EQ(0, session->GetSuspendedCount());
    // A pop calls OnResume and not OnEnter, so the only "enter" is the one from the start of the
    // test.
    EXPECT_EQ(1, log.Count("A:enter"));
    EXPECT_EQ(1, log.Count("A:resume"));
    EXPECT_EQ(1, log.Count("B:refresh1"));
    EXPECT_EQ(1, log.Count("A:refresh2"));
    EXPECT_EQ(1, services.sceneInputReleased - releasedBefore);  // the pop; the push was earlier
    EXPECT_EQ(1, log.Count("A:step3"));  // counter kept across the push
}

TEST_F(StateTest, PushPopAndReplaceFromInsideEventHandlers)
{
    session->Prepare();
    auto table = MakeState("Table");
    auto dialog = MakeState("Dialog");
    auto next = MakeState("Next");
    table->accepts = true;
    dialog->accepts = true;
    next->accepts = true;
    // Only move 1 opens the dialog. Move 2 is already queued by then and goes to whichever state
    // is current when it is delivered, here the dialog.
    table->onEvent = [&](ScriptState&, Vesk::BaseEvent* e) {
        if (ValueOf(e) == 1) session->PushState(dialog, 0);
    };
    dialog->onEvent = [&](ScriptState&, Vesk::BaseEvent* e) {
        // Closing the dialog ends the turn: pop, then replace what was resumed.
        session->PopState(0);
        // After the pop the table is current again, so this replaces the table and not the dialog
        // whose handler is still running.
        session->ReplaceState(next, 0);
    };
    session->ReplaceState(table, 0);
    for (int v = 1; v <= 2; ++v) session->PostEvent(new MoveEvent(v), -1);
    Frame();
    EXPECT_EQ(dialog.Get(), session->GetCurrentState());
    Frame();
    EXPECT_EQ(next.Get(), session->GetCurrentState());
    EXPECT_EQ(0, session->GetSuspendedCount());
    // Both moves are handled once and in order, although the current state changed between them.
    EXPECT_EQ((std::vector<int32_t>{1, 2}), log.applied);
    // The table is resumed although it is replaced right away: the pop takes effect inside the
    // handler, not after it.
    EXPECT_EQ(1, log.Count("Table:resume"));
}

TEST_F(StateTest, ReplaceReleasesEverySuspendedStateBeforeTheNewStateEnters)
{
    session->Prepare();
    {
        // These references end with the block, so the session alone decides when the three states
        // die. A and B end up suspended and D is current, which makes the count 2.
        auto a = MakeState("A");
        auto b = MakeState("B");
        auto d = MakeState("D");
        session->ReplaceState(a, 0);
        session->PushState(b, 0);
        session->PushState(d, 0);
    }
    EXPECT_EQ(2, session->GetSuspendedCount());
    auto c = MakeState("C");
    c->accepts = true;
    session->ReplaceState(c, 0);
    const int entered = Find("C:enter");
    // Presence is asserted first, because the -1 of a missing line would pass the less-than checks
    // below.
    ASSERT_GE(Find("A:destroyed"), 0);
    ASSERT_GE(Find("B:destroyed"), 0);
    EXPECT_LT(Find("B:destroyed"), Find("A:destroyed"));  // from the top down
    EXPECT_LT(Find("A:destroyed"), entered);
    EXPECT_EQ(-1, Find("D:destroyed"));  // held as the previous state
    Frame();
    EXPECT_EQ(-1, Find("D:destroyed"));  // C waits for events: the loop made no second pass
    auto e = MakeState("E");
    e->accepts = true;
    session->SetState(e, 0);  // overwrites the previous state
    EXPECT_GE(Find("D:destroyed"), 0);
}

TEST_F(StateTest, NullStatesAndEmptyStack)
{
    session->Prepare();
    session->PopState(0);  // nothing suspended: nothing happens
    EXPECT_EQ(nullptr, session->GetCurrentState());
    // A is set and then taken away before any update, so it must never step.
    session->SetState(MakeState("A"), 0);
    session->SetState(nullptr, 0);
    EXPECT_EQ(nullptr, session->GetCurrentState());
    // An update without a current state is valid and still reports success.
    EXPECT_TRUE(session->Update(16));
    EXPECT_EQ(0, log.Count("A:step0"));
}

TEST_F(StateTest, PausedSessionNeitherCountsDownNorSteps)
{
    session->Prepare();
    auto state = MakeState("A");
    state->onStep = [](ScriptState& s, int step) {
        if (step == 0) {
            // Two timers with different lengths, so the test can tell whether each of them stands
            // still during the pause.
            s.SetDelay(100);
            s.HoldEvents(50);
        } else {
            s.accepts = true;
        }
    };
    session->ReplaceState(state, 0);
    Frame(10);
    session->SetPaused(true);
    // 20 frames of 100 ms are 2000 ms, far beyond both timers, so any counting during the pause
    // would show.
    for (int i = 0; i < 20; ++i) Frame(100);
    EXPECT_FLOAT_EQ(100.0f, state->GetDelay());
    EXPECT_FLOAT_EQ(40.0f, state->GetHoldTimer());  // counted 10 ms in the first frame only
    EXPECT_TRUE(state->IsHoldingEvents());
    EXPECT_EQ(0, log.Count("A:step1"));
    session->SetPaused(false);
    // One frame of 100 ms covers the full delay and the 40 ms left on the hold, so both end here.
    Frame(100);
    EXPECT_EQ(1, log.Count("A:step1"));
    EXPECT_FALSE(state->IsHoldingEvents());
}

TEST_F(StateTest, FastReplayIgnoresDelaysAndStepsOnTheNextUpdate)
{
    session->Prepare();
    auto state = MakeState("A");
    state->onStep = [](ScriptState& s, int step) {
        if (step == 0) {
            // Both ways of setting a delay are tried; together they would ask for 2000 ms, against
            // an update of 1 ms.
            s.SetDelay(1000);
            s.AddDelay(1000);
        } else {
            s.accepts = true;
        }
    };
    session->ReplaceState(state, 0);
    // False selects fast replay, true the catch-up that observes delays; the assertion below pins
    // the mode this test depends on.
    session->SetCatchUpMode(false);  // fast replay
    ASSERT_EQ(Duv::EventSession::kFastReplay, session->GetReplayMode());
    session->Update(1);
    EXPECT_EQ(0.0f, state->GetDelay());
    EXPECT_EQ(1, log.Count("A:step1"));  // same update: nothing to wait for
}

TEST_F(StateTest, ComputerPlayerKeepsTheStateFromSteppingUntilItIsDone)
{
    session->Prepare();
    session->AddSeat(0, 0, "P0");
    auto state = MakeState("A");  // made after the seat: it has an AI timer
    // With frames of 300 ms each answer of 300 lasts until the next frame, so the player is asked
    // in frames 1, 2 and 3. The 0 in frame 3 removes its entry, and step 0 follows in frame 4.
    state->aiAnswers = {300, 300, 0};
    state->onStep = [](ScriptState& s, int) { s.accepts = true; };
    session->ReplaceState(state, 0);
    std::vector<int> stepFrame;
    // Stops at the first step or after 6 frames, so a state that stays blocked leaves stepFrame
    // empty and fails the comparison.
    for (int frame = 1; frame <= 6 && log.Count("A:step0") == 0; ++frame) {
        Frame(300);
        if (log.Count("A:step0")) stepFrame.push_back(frame);
    }
    EXPECT_EQ(3, log.Count("A:ai0"));
    EXPECT_EQ(std::vector<int>{4}, stepFrame);  // the frame after the entry went
    EXPECT_EQ(0, state->GetAIPlayerCount());
}

TEST_F(StateTest, AddAndRemoveAIPlayer)
{
    session->Prepare();
    FakePlayer* seat = session->AddSeat(3, 0, "P3");
    auto state = MakeState("A");
    // The seat existed when the state was made, so its entry is there without a call to
    // AddAIPlayer.
    EXPECT_EQ(1, state->GetAIPlayerCount());
    // Adding a seat twice must not give it a second entry; otherwise the single removal below
    // would leave one behind.
    state->AddAIPlayer(seat);  // already there
    EXPECT_EQ(1, state->GetAIPlayerCount());
    state->RemoveAIPlayer(seat);
    EXPECT_EQ(0, state->GetAIPlayerCount());
    state->AddAIPlayer(seat);
    EXPECT_EQ(1, state->GetAIPlayerCount());
}

// Each case sets exactly one of the three reasons, so each is shown to be enough by itself.
struct BusyCase {
    const char* what;
    bool replaying;
    bool queued;
    int32_t pendingOutgoing;
};

TEST_F(StateTest, BusySessionFreezesAITimersWithoutBlockingSteps)
{
    const BusyCase cases[] = {
        {"replaying", true, false, 0},
        {"events queued", false, true, 0},
        {"messages pending", false, false, 2},
    };
    for (const BusyCase& c : cases) {
        SCOPED_TRACE(c.what);
        log.calls.clear();
        // A new session for each case, so that replay mode, queue and seats do not carry over.
        session = new FakeSession(log);
        // The services hold a plain pointer, so it has to follow the new session before anything
        // asks for it.
        services.session = session.Get();
        session->Prepare();
        session->AddSeat(0, 0, "P0");
        services.pendingOutgoing = c.pendingOutgoing;
        if (c.replaying) session->SetCatchUpMode(true);
        if (c.queued) session->GetEventManager()->QueueEvent(new MoveEvent(1));
        auto state = MakeState("A");
        state->aiAnswers = {300};
        // The short delay keeps the state from stepping twice in one update, so step 0 is counted
        // once.
        state->onStep = [](ScriptState& s, int) { s.SetDelay(1); };
        session->ReplaceState(state, 0);
        // Update is called without draining events, so the queued move stays queued and the
        // session stays busy.
        session->Update(16);
        EXPECT_EQ(0, log.Count("A:ai0"));
        EXPECT_EQ(1, log.Count("A:step0"));
        EXPECT_EQ(1, state->GetAIPlayerCount());

        // A state that acts for its computer players while replaying runs them.
        log.calls.clear();
        state->aiWhileReplaying = true;
        session->Update(16);
        EXPECT_EQ(1, log.Count("A:ai0"));
        // The update of 16 ms is longer than the 1 ms delay; it is the computer player's answer of
        // 300 ms that now keeps step 1 back.
        EXPECT_EQ(0, log.Count("A:step1"));
        // The services belong to the fixture and outlast the session of this case, so the count is
        // put back for the next one.
        services.pendingOutgoing = 0;
    }
}

TEST_F(StateTest, HoldTimerClearsTheHoldInTheUpdateWhereItRunsOut)
{
    session->Prepare();
    auto state = MakeState("A");
    // Accepting events from the start means the state would take the move at once; only the hold
    // can keep it back.
    state->accepts = true;
    session->ReplaceState(state, 0);
    Frame(50);
    EXPECT_FLOAT_EQ(Duv::State::kHoldOff, state->GetHoldTimer());  // off: never counts

    state->HoldEvents(200);
    session->PostEvent(new MoveEvent(1), -1);
    // Three frames use up 150 of the 200 ms. The fourth brings the timer to zero in the update,
    // which comes before delivery, so the held move is handled in that same frame.
    for (int i = 0; i < 3; ++i) Frame(50);
    EXPECT_TRUE(state->IsHoldingEvents());
    EXPECT_TRUE(log.applied.empty());  // held back
    Frame(50);  // 200 ms have passed
    EXPECT_FALSE(state->IsHoldingEvents());
    EXPECT_EQ(std::vector<int32_t>{1}, log.applied);
    // Only the sign is checked: a timer that has run out need not stand at exactly zero.
    EXPECT_LE(state->GetHoldTimer(), 0.0f);
}

}  // namespace
}  // namespace civtest
