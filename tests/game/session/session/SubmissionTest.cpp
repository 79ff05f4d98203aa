// Submission of local events: posted at once in a plain local game; held
// back, undone and redone unseen in an online game (a fake network in the
// host records what is sent, the test plays the server's echo), sent
// together with a decision that cannot be taken back, and recognised when
// they come back, also with another player's events between them.
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/StateFlow.h"
#include "tests/game/session/GameSessionFixture.h"

namespace sessiontest {
namespace {

using namespace Zov;

std::vector<int32_t> Types(const std::vector<Vesk::RefPtr<BaseGameEvent>>& list)
{
    std::vector<int32_t> types;
    for (const auto& e : list) types.push_back(e->typeId);
    return types;
}

class SubmissionTest : public SessionTest {
protected:
    void SetUpOnline()
    {
        config->isOnline = true;
        SetUpGame(2);
        state = new RecordingState(session.Get());
        session->ReplaceGameState(state.Get());
    }
    Vesk::RefPtr<BaseGameEvent> Take(int seat, int position)
    {
        const CardDefinition* card = cards.Civil("{id: TAKEN_" + std::to_string(position) + ", age: 0, type: farm}");
        return new EventTakeCard(&P(seat), card, position);
    }
    // The server sends a copy of the event back.
    void Echo(Vesk::BaseEvent* event)
    {
        session->GetEventManager()->ReceiveEvent(Copy(event));
        session->DrainEvents(16);
    }
    std::vector<int32_t> SentTypes() const
    {
        std::vector<int32_t> types;
        for (const auto& e : host.sent) types.push_back(e->typeId);
        return types;
    }

    Vesk::RefPtr<RecordingState> state;
};

TEST_F(SubmissionTest, AHeldBackEventNamesItsSenderWhenTheStateSeesIt)
{
    SetUpOnline();
    int32_t seen = -9;
    state->onEvent = [&](Vesk::BaseEvent* event) { seen = event->senderPlayerId; };
    session->SubmitPlayerEvent(new EventRespondPact(&P(0), true), &P(0), false);
    // The interaction states take an answer only from the seat it names.
    EXPECT_EQ(seen, 0);
    EXPECT_TRUE(host.sent.empty());
}

TEST_F(SubmissionTest, UndoAndRedoMoveHeldBackEventsAndTheDecisionSendsWhatIsLeft)
{
    SetUpOnline();
    Vesk::RefPtr<BaseGameEvent> take = Take(0, 3);
    session->SubmitPlayerEvent(take, &P(0), false);
    session->SubmitPlayerEvent(new EventBuildStuff(&P(0), nullptr, nullptr, -1, false), &P(0), false);
    session->RequestUndo(&P(0));
    session->RequestUndo(&P(0));
    session->RequestRedo(&P(0));
    // Everything went to the state at once; nothing left this machine.
    EXPECT_EQ(state->handled, (std::vector<std::string>{"400005@0", "400010@0", "400002@0", "400002@0", "400003@0"}));
    EXPECT_TRUE(host.sent.empty());
    EXPECT_EQ(Types(session->GetPendingEvents()), (std::vector<int32_t>{kEventTakeCard}));
    EXPECT_EQ(Types(session->GetRedoEvents()), (std::vector<int32_t>{kEventBuildStuff}));

    Vesk::RefPtr<BaseGameEvent> end(new EventEndTurn(&P(0)));
    session->SubmitPlayerEvent(end, &P(0), true);
    EXPECT_EQ(SentTypes(), (std::vector<int32_t>{kEventTakeCard, kEventEndTurn}));
    EXPECT_TRUE(session->GetRedoEvents().empty());
    EXPECT_TRUE(session->IsResending());
    EXPECT_TRUE(session->WereHeldBackEventsSent());

    // The take comes back: counted and saved, not handed to the state again.
    const int counted = session->GetEventCounter();
    const int saved = session->GetRecordedEventCount();
    Echo(take.Get());
    EXPECT_EQ(state->handled.size(), 5u);
    EXPECT_TRUE(session->HasNoPendingEvents());
    EXPECT_EQ(session->GetEventCounter(), counted + 1);
    EXPECT_EQ(session->GetRecordedEventCount(), saved + 1);
    // The end of the turn was never applied here: it is handed over as usual.
    Echo(end.Get());
    EXPECT_EQ(state->handled.back(), "400004@0");
    EXPECT_FALSE(session->IsResending());
}

TEST_F(SubmissionTest, AnotherPlayersEventArrivingWhileEventsAreHeldBackIsApplied)
{
    SetUpOnline();
    Vesk::RefPtr<BaseGameEvent> take = Take(0, 1);
    session->SubmitPlayerEvent(take, &P(0), false);
    Vesk::RefPtr<BaseGameEvent> end(new EventEndTurn(&P(0)));
    session->SubmitPlayerEvent(end, &P(0), true);
    ASSERT_EQ(session->GetPendingEvents().size(), 1u);
    state->handled.clear();

    // Seat 1's move reaches us before our own events come back.
    Vesk::RefPtr<BaseGameEvent> other(new EventPassPolitic(&P(1)));
    other->senderPlayerId = 1;
    Echo(other.Get());
    // Seat 0's other take (another card) is no copy of the held one either.
    Vesk::RefPtr<BaseGameEvent> another = Take(0, 2);
    another->senderPlayerId = 0;
    Echo(another.Get());
    EXPECT_EQ(state->handled, (std::vector<std::string>{"400021@1", "400005@0"}));
    EXPECT_EQ(session->GetPendingEvents().size(), 1u);
    EXPECT_TRUE(session->IsResending());

    Echo(take.Get());
    Echo(end.Get());
    EXPECT_EQ(state->handled, (std::vector<std::string>{"400021@1", "400005@0", "400004@0"}));
    EXPECT_TRUE(session->HasNoPendingEvents());
    EXPECT_FALSE(session->IsResending());
}

TEST_F(SubmissionTest, UndoOfADecisionAlreadySentIsHeldAndSentWithTheNextOne)
{
    SetUpOnline();
    Vesk::RefPtr<BaseGameEvent> end(new EventEndTurn(&P(0)));
    session->SubmitPlayerEvent(end, &P(0), true);
    Echo(end.Get());
    state->handled.clear();
    session->RequestUndo(&P(0));
    session->RequestUndo(&P(0));
    // The newest pending entry is an undo: the second goes after it.
    EXPECT_EQ(Types(session->GetPendingEvents()), (std::vector<int32_t>{kEventUndo, kEventUndo}));
    EXPECT_EQ(state->handled, (std::vector<std::string>{"400002@0", "400002@0"}));
    EXPECT_EQ(SentTypes(), (std::vector<int32_t>{kEventEndTurn}));
    session->SubmitPlayerEvent(new EventResign(&P(0)), &P(0), true);
    EXPECT_EQ(SentTypes(), (std::vector<int32_t>{kEventEndTurn, kEventUndo, kEventUndo, kEventResign}));
}

TEST_F(SubmissionTest, EventsOnTheirWayBackAreNeitherTakenBackNorSentTwice)
{
    SetUpOnline();
    Vesk::RefPtr<BaseGameEvent> take = Take(0, 4);
    session->SubmitPlayerEvent(take, &P(0), false);
    session->SubmitPlayerEvent(new EventPlayEvent(&P(0), nullptr, 0), &P(0), true);
    // A second decision before the first came back sends only itself.
    session->SubmitPlayerEvent(new EventResign(&P(0)), &P(0), true);
    EXPECT_EQ(SentTypes(), (std::vector<int32_t>{kEventTakeCard, kEventPlayEvent, kEventResign}));
    // An undo now cannot pull back the take already sent: it becomes an
    // event of its own, applied at once and held.
    state->handled.clear();
    session->RequestUndo(&P(0));
    EXPECT_EQ(Types(session->GetPendingEvents()), (std::vector<int32_t>{kEventTakeCard, kEventUndo}));
    EXPECT_TRUE(session->GetRedoEvents().empty());
    EXPECT_EQ(state->handled, (std::vector<std::string>{"400002@0"}));
    // The take still comes home and is recognised.
    Echo(take.Get());
    EXPECT_EQ(Types(session->GetPendingEvents()), (std::vector<int32_t>{kEventUndo}));
    EXPECT_EQ(state->handled.size(), 1u);
}

TEST_F(SubmissionTest, WhichSessionsHoldBackLocalEvents)
{
    const struct {
        int32_t gameType;
        uint8_t hotSeatType;
        bool online;
        bool holds;
    } cases[] = {
        {kGameTypeHotSeat, 1, false, true},   {kGameTypeHotSeat, 0, false, false},
        {kGameTypeHotSeat, 2, false, false},  {kGameTypeSinglePlayer, 0, false, false},
        {kGameTypeMultiPlayer, 0, true, true}, {kGameTypeSinglePlayer, 1, false, false},
    };
    for (const auto& c : cases) {
        SessionConfigRef record(new SessionConfig());
        record->gameType = c.gameType;
        record->hotSeatType = c.hotSeatType;
        record->isOnline = c.online;
        session->SetConfig(record.Get());
        EXPECT_EQ(session->HoldsBackLocalEvents(), c.holds) << c.gameType << "/" << int(c.hotSeatType);
        EXPECT_EQ(session->ControlsAllPlayers(), c.holds);
    }
}

TEST_F(SubmissionTest, ALocalGamePostsEveryEventAndUndoIsAnOrdinaryEvent)
{
    SetUpGame(2);
    state = new RecordingState(session.Get());
    session->ReplaceGameState(state.Get());
    session->SubmitPlayerEvent(Take(0, 1), &P(0), false);
    session->RequestUndo(&P(0));
    session->RequestRedo(&P(0));
    EXPECT_TRUE(state->handled.empty());  // queued, not applied yet
    session->DrainEvents(16);
    session->DrainEvents(16);
    session->DrainEvents(16);
    EXPECT_EQ(state->handled, (std::vector<std::string>{"400005@0", "400002@0", "400003@0"}));
    EXPECT_TRUE(session->HasNoPendingEvents());
    EXPECT_TRUE(session->GetRedoEvents().empty());
    EXPECT_EQ(session->GetRecordedEventCount(), 3);
}

TEST_F(SubmissionTest, AHotSeatGameOfTypeOneHoldsBackAndRecognisesItsOwnEventsComingBack)
{
    config->gameType = kGameTypeHotSeat;
    config->hotSeatType = 1;
    SetUpGame(2);
    state = new RecordingState(session.Get());
    session->ReplaceGameState(state.Get());
    session->SubmitPlayerEvent(Take(0, 1), &P(0), false);
    session->SubmitPlayerEvent(new EventEndTurn(&P(0)), &P(0), true);
    EXPECT_EQ(state->handled, (std::vector<std::string>{"400005@0"}));
    // The local queue returns the very events: the take is recognised, the
    // end of the turn applied.
    for (int i = 0; i < 3; ++i) session->DrainEvents(16);
    EXPECT_EQ(state->handled, (std::vector<std::string>{"400005@0", "400004@0"}));
    EXPECT_TRUE(session->HasNoPendingEvents());
}

// --- undo and redo of whole actions through the player's history ---------------------------

TEST_F(SubmissionTest, UndoTakesBackAWholeActionAndACheckpointCannotBeUndone)
{
    SetUpGame(2);
    session->SetTurnPlayer(&P(0));
    Flow::BeginPlayerTurn(*session);
    GameSession::PoliticsAndActions* actions = session->FindPoliticsAndActions();
    ASSERT_TRUE(actions);
    PlayerImage& board = *P(0).GetImage();
    const int science = board.science;
    const int culture = board.culture;

    TransactionRef first(new Transaction());
    first->AddScience(3);
    TransactionRef second = actions->ApplyAndContinue(&P(0), first.Get());
    second->AddCulture(2);
    actions->ApplyAndRefresh(&P(0), second.Get());
    EXPECT_EQ(board.science, science + 3);
    EXPECT_EQ(board.culture, culture + 2);

    session->SubmitPlayerEvent(new EventUndo(&P(0)), &P(0), false);
    Frame();
    EXPECT_EQ(board.science, science);
    EXPECT_EQ(board.culture, culture);
    session->SubmitPlayerEvent(new EventRedo(&P(0)), &P(0), false);
    Frame();
    EXPECT_EQ(board.science, science + 3);
    EXPECT_EQ(board.culture, culture + 2);

    TransactionRef checkpoint(new Transaction());
    checkpoint->notUndoable = true;
    checkpoint->AddScience(1);
    actions->ApplyAndRefresh(&P(0), checkpoint.Get());
    EXPECT_FALSE(P(0).CanUndo());
    session->SubmitPlayerEvent(new EventUndo(&P(0)), &P(0), false);
    Frame();
    EXPECT_EQ(board.science, science + 4);
}

}  // namespace
}  // namespace sessiontest
