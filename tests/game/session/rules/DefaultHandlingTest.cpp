// The events every state takes alike (the debug edits, the tutorial's
// commands, resignation) and the routing of the table's gestures to a
// state's input slots.
#include "game/session/states/InitGameState.h"
#include "game/session/states/PactProposalState.h"
#include "tests/game/session/TurnTestSupport.h"

namespace sessionturn {
namespace {

using namespace Zov;

// Exercises what the base state does with events and gestures. DefaultHandlingTest starts a
// two-player game, and its Handle passes an event straight to the base state under a chosen
// sender. The tests then read the board, the table and the count of inconsistencies, which rises
// when the sender or the kind of game is wrong but not when the target does not exist.
// Parameterised fixtures run one edit over a table of cases. InputRoutingTest sends gestures
// through HandleInput instead and reads which slots were offered them, and in what order.
class DefaultHandlingTest : public TurnTest {
protected:
    // The defaults describe a game that accepts edits. The config is filled before SetUpGame, so
    // the set-up already finds the kind of game and the online flag.
    void Start(int kind = kGameTypeSinglePlayer, bool online = false)
    {
        config->gameType = kind;
        config->isOnline = online;
        SetUpGame(2);
        state = new sessiontest::RecordingState(session.Get());
        session->ReplaceGameState(state.Get());
        session->SetDebugEditsAllowed(true);
    }
    // Handed to the base state's default handling, as every state does with
    // the events it has no handler of its own for.
    void Handle(BaseGameEvent* event, int sender = 0)
    {
        // Keeps the event alive during the call and releases it afterwards, so callers can pass a
        // bare new.
        Vesk::RefPtr<BaseGameEvent> hold(event);
        // Value edits and resignations are checked against the sender, so it has to be set before
        // the event is handled.
        event->senderPlayerId = sender;
        // The qualified name bypasses virtual dispatch. A plain call could end in RecordingState,
        // which is there to note events.
        state->GameSession::BaseState::HandleEvent(hold.Get());
    }

    Vesk::RefPtr<sessiontest::RecordingState> state;
};

// A game and whether an edit applies in it. Edits need single player, no online play and debug
// edits allowed, all three together.
struct EditGateCase {
    int kind;
    bool online;
    bool debug;
    bool applied;
};

// Google Test prints a failing case through this operator; without it the message would show the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const EditGateCase& c)
{
    return out << "kind " << c.kind << (c.online ? " online" : "") << (c.debug ? " debug" : "");
}

class EditGateTest : public DefaultHandlingTest, public ::testing::WithParamInterface<EditGateCase> {};

TEST_P(EditGateTest, EditsAreTakenOnlyInALocalDebugGame)
{
    const EditGateCase c = GetParam();
    Start(c.kind, c.online);
    session->SetDebugEditsAllowed(c.debug);
    // Two edits of different values, so a refusing game has to count 2: each refusal is noted by
    // itself.
    Handle(new EventEditValues(0, 5, 'c'));
    Handle(new EventEditValues(0, 2, 's'));
    EXPECT_EQ(Board(0).culture, c.applied ? 5 : 0);
    EXPECT_EQ(Board(0).science, c.applied ? 2 : 0);
    EXPECT_EQ(InconsistencyCount(), c.applied ? 0 : 2);
}

// The first case is the only one applied. The others fail because debug edits are off, because the
// game is hot seat even with debug on, and because it is online.
INSTANTIATE_TEST_SUITE_P(ByGame, EditGateTest,
                         ::testing::Values(EditGateCase{kGameTypeSinglePlayer, false, true, true},
                                           EditGateCase{kGameTypeSinglePlayer, false, false, false},
                                           EditGateCase{kGameTypeHotSeat, false, true, false},
                                           EditGateCase{kGameTypeMultiPlayer, true, true, false}));

// One edit with the board before and after it. The after columns repeat the values that should not
// move, so a case also shows that the edit leaves the rest of the board alone.
struct ValueEditCase {
    char kind;
    int amount;
    int culture, science, yellow, free, civilLeft, civilUsed;   // before
    int cultureAfter, scienceAfter, yellowAfter, freeAfter, civilLeftAfter;
};

std::ostream& operator<<(std::ostream& out, const ValueEditCase& c) { return out << c.kind << " " << c.amount; }

class ValueEditTest : public DefaultHandlingTest, public ::testing::WithParamInterface<ValueEditCase> {};

TEST_P(ValueEditTest, ChangesOneValueWithinItsBounds)
{
    const ValueEditCase c = GetParam();
    Start();
    PlayerImage& board = Board(0);
    board.culture = c.culture;
    board.science = c.science;
    // Banks takes the seat, then the blue bank, the yellow bank and the free workers.
    Banks(0, 0, c.yellow, c.free);
    // The actions left and used together cap an increase: with 2 left and 2 used, adding 3 gives 4
    // and not 5.
    board.civilActions = c.civilLeft;
    board.usedCivilActions = c.civilUsed;
    Handle(new EventEditValues(0, c.amount, c.kind));
    EXPECT_EQ(board.culture, c.cultureAfter);
    EXPECT_EQ(board.science, c.scienceAfter);
    EXPECT_EQ(board.yellowBank, c.yellowAfter);
    EXPECT_EQ(board.freeWorkers, c.freeAfter);
    EXPECT_EQ(board.GetCivilActions(), c.civilLeftAfter);
}

// There are two kinds of bounds. Culture and civil actions stop at the limit, so 3 - 10 culture
// becomes 0. Workers and the yellow bank are all or nothing: 'w' 6 with 5 in the bank moves none,
// while 'w' 5 moves all five and leaves the bank at 0. The letter 'q' changes none of the values
// compared.
INSTANTIATE_TEST_SUITE_P(
    ByKind, ValueEditTest,
    ::testing::Values(ValueEditCase{'c', -10, 3, 0, 5, 0, 2, 2, 0, 0, 5, 0, 2},
                      ValueEditCase{'s', 4, 0, 1, 5, 0, 2, 2, 0, 5, 5, 0, 2},
                      ValueEditCase{'w', 6, 0, 0, 5, 0, 2, 2, 0, 0, 5, 0, 2},
                      ValueEditCase{'w', 5, 0, 0, 5, 0, 2, 2, 0, 0, 0, 5, 2},
                      // A decrease beyond the free workers is refused, one within them taken back to the bank.
                      ValueEditCase{'w', -3, 0, 0, 5, 2, 2, 2, 0, 0, 5, 2, 2},
                      ValueEditCase{'w', -2, 0, 0, 5, 2, 2, 2, 0, 0, 7, 0, 2},
                      ValueEditCase{'y', -6, 0, 0, 5, 0, 2, 2, 0, 0, 5, 0, 2},
                      ValueEditCase{'y', -2, 0, 0, 5, 0, 2, 2, 0, 0, 3, 0, 2},
                      ValueEditCase{'a', 3, 0, 0, 5, 0, 2, 2, 0, 0, 5, 0, 4},
                      ValueEditCase{'a', -5, 0, 0, 5, 0, 2, 2, 0, 0, 5, 0, 0},
                      ValueEditCase{'q', 9, 1, 1, 5, 0, 2, 2, 1, 1, 5, 0, 2}));

TEST_F(DefaultHandlingTest, AValueEditActsOnlyOnTheSendersOwnSeat)
{
    Start();
    // Seat 1 is edited but seat 0 is the sender, so the edit is refused and counted. The same edit
    // sent by seat 1 goes through and the count stays at 1.
    Handle(new EventEditValues(1, 5, 'c'), 0);
    EXPECT_EQ(Board(1).culture, 0);
    EXPECT_EQ(InconsistencyCount(), 1);
    Handle(new EventEditValues(1, 5, 'c'), 1);
    EXPECT_EQ(Board(1).culture, 5);
    EXPECT_EQ(InconsistencyCount(), 1);
}

TEST_F(DefaultHandlingTest, ABlueLossTheBankCannotCoverComesFromTheCards)
{
    Start();
    Place(0, Tech("BRONZE", "mine", 0, "R: 1"), 0, 2);
    Banks(0, 1, 5, 0);
    // Three are to go and the bank has 1. The bank gives that one, the 2 on the card make up the
    // rest, and both end at 0.
    Handle(new EventEditValues(0, -3, 'b'));
    EXPECT_EQ(Board(0).blueBank, 0);
    EXPECT_EQ(Board(0).Slot(Area::Mine, 0).tokens, 0);
}

TEST_F(DefaultHandlingTest, CubesMoveOneAtATimeAndNeverOneThatIsNotThere)
{
    Start();
    const CardDefinition* mine = Tech("BRONZE", "mine", 0, "R: 1");
    // The card has one building and no tokens, the banks 2 blue and 1 yellow. Cubes only change
    // places: blue goes from 0 on the card and 2 in the bank to 1 and 1, yellow from 1 and 1 to 2
    // and 0 and then back.
    Place(0, mine, 1, 0);
    Banks(0, 2, 1, 0);
    Handle(new EventEditCubes(mine->GetId(), 0, -1, 'b'));  // none on the card
    EXPECT_EQ(Board(0).Slot(Area::Mine, 0).tokens, 0);
    EXPECT_EQ(Board(0).blueBank, 2);
    Handle(new EventEditCubes(mine->GetId(), 0, 1, 'b'));
    EXPECT_EQ(Board(0).Slot(Area::Mine, 0).tokens, 1);
    EXPECT_EQ(Board(0).blueBank, 1);
    // A yellow cube on a card is a building's worker, so these edits show in count and not in
    // tokens.
    Handle(new EventEditCubes(mine->GetId(), 0, 1, 'y'));
    Handle(new EventEditCubes(mine->GetId(), 0, 1, 'y'));  // the bank is empty now
    EXPECT_EQ(Board(0).Slot(Area::Mine, 0).count, 2);
    EXPECT_EQ(Board(0).yellowBank, 0);
    Handle(new EventEditCubes(mine->GetId(), 0, -1, 'y'));
    EXPECT_EQ(Board(0).Slot(Area::Mine, 0).count, 1);
    EXPECT_EQ(Board(0).yellowBank, 1);
    // The table has token banks of its own, which have to follow the board's after an edit.
    EXPECT_EQ(session->GetTable()->GetTokenBanks(0).GetYellowTokenCount(), 1);
}

// A card edited in a hand steps through the database: by one, or to the
// next (previous) card of another category, wrapping round.
struct CardStepCase {
    // from and to are positions in the list of four cards that the test builds.
    int from;
    int step;
    int to;
};

std::ostream& operator<<(std::ostream& out, const CardStepCase& c)
{
    return out << "card " << c.from << " step " << c.step;
}

class CardEditTest : public DefaultHandlingTest, public ::testing::WithParamInterface<CardStepCase> {};

TEST_P(CardEditTest, StepsThroughTheDatabase)
{
    Start();
    // A braced list is evaluated from left to right, so the cards are created in this order and
    // the positions in the cases can serve as positions in the database.
    const CardDefinition* list[] = {Tech("AGRICULTURE", "farm", 0), Tech("BRONZE", "mine", 0),
                                    Tech("PHILOSOPHY", "lab", 0), Leader("BRESKO")};
    // One more card in the database would shift the steps and the place where they wrap, and the
    // cases would no longer fit.
    ASSERT_EQ(database.GetCivilCards().size(), 4u);
    const CardStepCase c = GetParam();
    // The card goes into the table's hand and the board's hand, both at position 0, which is the
    // position the edit names.
    CardInstanceRef face(new CardInstance(list[c.from]));
    session->GetTable()->GetHand(0).AddCivilCard(face.Get());
    Board(0).AddCardToHand(list[c.from], false, -1);
    Handle(new EventEditCard(0, EventEditCard::kHand, 0, c.step, 'c'));
    // The face and the board's entry have to change together. The face is still the same instance,
    // now showing another card.
    EXPECT_EQ(face->GetCivil(), list[c.to]);
    EXPECT_EQ(Board(0).civilHand[0]->card, list[c.to]);
}

// A step of 1 or -1 goes to the neighbour, so 0 with -1 wraps to 3. A step of 2 or -2 looks for
// another category: from AGRICULTURE at 0 it passes BRONZE, since farm and mine count as one, and
// lands on PHILOSOPHY at 2.
INSTANTIATE_TEST_SUITE_P(ByStep, CardEditTest,
                         ::testing::Values(CardStepCase{0, -1, 3}, CardStepCase{3, 1, 0}, CardStepCase{1, 1, 2},
                                           CardStepCase{0, 2, 2}, CardStepCase{3, 2, 0}, CardStepCase{2, -2, 1},
                                           CardStepCase{0, -2, 3}, CardStepCase{1, 5, 3}));

TEST_F(DefaultHandlingTest, AnEditOfAMissingCardOrPlayerChangesNothing)
{
    Start();
    // The game has only seats 0 and 1, so seat 3 does not exist. The next edit names a real seat
    // but position 7 of a hand that this test leaves unfilled.
    Handle(new EventEditCard(3, EventEditCard::kHand, 0, 1, 'c'));
    Handle(new EventEditCard(0, EventEditCard::kHand, 7, 1, 'c'));
    Handle(new EventEditCubes(Vesk::String("NO_SUCH_CARD"), 0, 1, 'b'));
    // The sender is 0 here, and a wrong sender would be counted as an inconsistency. The count
    // stays at 0, so a missing player is dropped before the sender is compared.
    Handle(new EventEditValues(9, 5, 'c'));
    EXPECT_EQ(Board(0).culture, 0);
    EXPECT_EQ(InconsistencyCount(), 0);
}

TEST_F(DefaultHandlingTest, OnlyASeatResignsForItself)
{
    Start();
    // Seat 0 tries to resign for seat 1, which is refused and counted. Only the event sent by seat
    // 1 itself removes the player.
    Handle(new EventResign(&P(1)), 0);
    EXPECT_FALSE(session->IsRemovedPlayer(&P(1)));
    EXPECT_EQ(InconsistencyCount(), 1);
    Handle(new EventResign(&P(1)), 1);
    EXPECT_TRUE(session->IsRemovedPlayer(&P(1)));
}

// Notes the commands and taps it is given and blocks what a test tells it to. What it does not
// override keeps the behaviour of NullSessionTutorial.
class CommandTutorial : public NullSessionTutorial {
public:
    void ApplyScriptedSetup(int command) override { commands.push_back(command); }
    bool IsWaitingForTap() const override { return waiting; }
    void OnTap() override { ++taps; }
    // True stops the gesture. Only a touch of the table is blocked, and only while the flag is
    // set.
    bool OnEvent(TutorialAction action, const TutorialSubject&) override
    {
        return blockAnything && action == TutorialAction::TableTouch;
    }
    std::vector<int> commands;
    bool waiting = false;
    bool blockAnything = false;
    int taps = 0;
};

TEST_F(DefaultHandlingTest, TutorialCommandsGoToTheTutorialAndOtherEventsDoNothing)
{
    Start();
    Handle(new EventTutorialCommand(&P(0), 1));  // no tutorial: ignored
    Vesk::RefPtr<CommandTutorial> tutorial(new CommandTutorial());
    // The list checked below holds 2 alone, so the command 1 handled before this point was dropped
    // and not kept for a later tutorial.
    session->SetTutorial(tutorial.Get());
    Handle(new EventTutorialCommand(&P(0), 2));
    // Ignoring this event is not an error: the count of inconsistencies stays at 0.
    Handle(new EventStealFoodAndResources());
    EXPECT_EQ(tutorial->commands, (std::vector<int>{2}));
    EXPECT_EQ(InconsistencyCount(), 0);
}

// --- the routing of gestures ---------------------------------------------------------------------

class InputRoutingTest : public DefaultHandlingTest {
protected:
    RecordingTableInput table;
    Vesk::TapGestureEvent tap;
    Vesk::DragGestureEvent drag;
};

TEST_F(InputRoutingTest, EverySlotIsOfferedTheGestureInOrderUntilOneTakesIt)
{
    Start();
    // Nothing takes the tap, so the whole order can be read off at once. The order is the
    // priority: a slot that takes a gesture hides it from those after it.
    EXPECT_FALSE(state->HandleInput(FakeComponent(1), tap));
    EXPECT_EQ(table.offered,
              (std::vector<std::string>{"slot2", "dialog", "slot1", "slot0", "slot5", "controls", "zoom", "slot12",
                                        "slot13", "detail", "slot4", "slot11", "slot9", "slot10", "slot3", "slot7",
                                        "slot8", "slot6", "slot14", "slot15"}));
    table.offered.clear();
    // The tableau's slot is noted as slot5. The routing ends there, and the controls and what
    // follows them are not asked.
    table.takeSlot = TableInput::Tableau;
    EXPECT_TRUE(state->HandleInput(FakeComponent(1), tap));
    EXPECT_EQ(table.offered, (std::vector<std::string>{"slot2", "dialog", "slot1", "slot0", "slot5"}));
}

TEST_F(InputRoutingTest, APlayerWhoLeftFindsTheTablesControlsFirst)
{
    Start();
    session->ResignPlayer(&P(0));
    // The controls come sixth in the usual order. Once the local player has resigned they are
    // asked before slot2 and the dialog.
    table.take = "controls";
    EXPECT_TRUE(state->HandleInput(FakeComponent(1), tap));
    EXPECT_EQ(table.offered, (std::vector<std::string>{"controls"}));
}

TEST_F(InputRoutingTest, WhileReplayingAGestureIsTakenAndDoesNothing)
{
    Start();
    session->SetCatchUpMode(true);
    // True although no slot took the tap. The first three are still asked during a replay; the
    // routing ends where the button would come next.
    EXPECT_TRUE(state->HandleInput(FakeComponent(1), tap));
    EXPECT_EQ(table.offered, (std::vector<std::string>{"slot2", "dialog", "slot1"}));
}

TEST_F(InputRoutingTest, ATutorialWaitingForATapSwallowsEverythingElse)
{
    Start();
    Vesk::RefPtr<CommandTutorial> tutorial(new CommandTutorial());
    session->SetTutorial(tutorial.Get());
    tutorial->waiting = true;
    // While the tutorial waits, a drag is used up without counting as the tap it waits for. Only
    // the tap below reaches OnTap, and neither gesture gets as far as the slots.
    EXPECT_TRUE(state->HandleInput(FakeComponent(1), drag));
    EXPECT_EQ(tutorial->taps, 0);
    EXPECT_TRUE(state->HandleInput(FakeComponent(1), tap));
    EXPECT_EQ(tutorial->taps, 1);
    EXPECT_TRUE(table.offered.empty());

    tutorial->waiting = false;
    tutorial->blockAnything = true;
    // With the table's root as the component, the gesture reaches the tutorial as a touch of the
    // table, and the tutorial's true ends the routing before a slot is asked.
    table.root = FakeComponent(0);
    EXPECT_TRUE(state->HandleInput(FakeComponent(0), tap));
    EXPECT_TRUE(table.offered.empty());
}

TEST_F(InputRoutingTest, AButtonGoesToTheStatesButtonOperationWhichTheSetUpAndAPactOfferOverride)
{
    Start();
    // The test relies on FakeComponent giving the same pointer for the same number, so the 3 in
    // the cases is the table's button and the 1 is not.
    table.button = FakeComponent(3);
    // The references hold these states for the whole test, since the cases keep bare pointers.
    // None of the three is made the session's current state; their methods are called directly.
    Vesk::RefPtr<GameSession::BaseState> setUp(new GameSession::InitGameState(session.Get()));
    Vesk::RefPtr<GameSession::BaseState> pact(new GameSession::PactProposalState(session.Get(), nullptr, nullptr));
    Vesk::RefPtr<GameSession::BaseState> turn(new GameSession::PoliticsAndActions(session.Get()));
    const struct {
        const char* name;
        GameSession::BaseState* state;
        Duv::Component* component;
        bool taken;
        std::vector<std::string> offered;
    } cases[] = {
        // The default is the table's button slot (a notification's close).
        {"default", state.Get(), FakeComponent(3), false, {"slot0"}},
        // The set-up takes every button and asks the table nothing more.
        {"set-up, a button", setUp.Get(), FakeComponent(3), true, {}},
        {"set-up, no button", setUp.Get(), FakeComponent(1), false, {}},
        // The pact offer waits for its answer: not even the notification's close.
        {"pact offer", pact.Get(), FakeComponent(3), false, {}},
        // The turn's buttons first, then the default's.
        {"turn", turn.Get(), FakeComponent(3), false, {"slot16", "slot0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        table.offered.clear();
        // Calling OnButton directly leaves out the slots that the routing asks beforehand, so
        // offered holds only what the state's own button operation asked.
        EXPECT_EQ(c.taken, c.state->OnButton(c.component, tap));
        EXPECT_EQ(c.offered, table.offered);
    }
    // In the routing the set-up's taking ends it before the table's controls.
    table.offered.clear();
    // The button operation comes fourth, after slot2, the dialog and slot1. The set-up takes the
    // tap there without asking slot0, which the default state asks in the same place below.
    EXPECT_TRUE(setUp->HandleInput(FakeComponent(3), tap));
    EXPECT_EQ(table.offered, (std::vector<std::string>{"slot2", "dialog", "slot1"}));
    table.offered.clear();
    table.takeSlot = TableInput::Button;
    EXPECT_TRUE(state->HandleInput(FakeComponent(3), tap));
    EXPECT_EQ(table.offered, (std::vector<std::string>{"slot2", "dialog", "slot1", "slot0"}));
}

// A hand that notes the calls made to it, in order, as text. It answers to self as the hand and to
// card and other as cards in it. The field under says whether the gesture is still over the hand.
class FakeHand : public TableHand {
public:
    bool IsHand(const Duv::Component* c) const override { return c == self; }
    bool Holds(const Duv::Component* c) const override { return c == card || c == other; }
    bool IsUnder(const Vesk::GestureEvent&) const override { return under; }
    int GetCardMode() const override { return mode; }
    void ApplyCardChanges() override { calls.push_back("apply"); }
    // Notes whether a card was given, not which one; a null pointer clears the highlight.
    void SetHighlightedCard(Duv::Component* c) override { calls.push_back(c ? "highlight" : "unhighlight"); }
    // std::to_string writes a float with six decimals, hence "0.250000" in the expected calls.
    void Layout(float seconds) override { calls.push_back("layout " + std::to_string(seconds)); }
    void AnimateCardChanges(float seconds) override { calls.push_back("animate " + std::to_string(seconds)); }

    Duv::Component* self = FakeComponent(5);
    Duv::Component* card = FakeComponent(6);
    Duv::Component* other = FakeComponent(7);
    bool under = false;
    int mode = 0;
    std::vector<std::string> calls;
};

TEST_F(InputRoutingTest, HoveringOverAHandHighlightsTheCardAndLeavingClearsIt)
{
    Start();
    FakeHand civil, military;
    military.mode = 2;  // a military hand: no highlight
    table.civilHand = &civil;
    table.militaryHand = &military;
    Vesk::MouseoverGestureEvent start;
    start.SetType(Vesk::kMouseoverStartGestureEvent);
    Vesk::MouseoverGestureEvent end;
    end.SetType(Vesk::kMouseoverEndGestureEvent);
    // The order matters in the expected calls: pending card changes are applied first, then the
    // highlight is set, and the animation comes last.
    EXPECT_TRUE(state->HandleInput(civil.card, start));
    EXPECT_EQ(civil.calls, (std::vector<std::string>{"apply", "highlight", "animate 0.250000"}));
    EXPECT_TRUE(military.calls.empty());
    civil.calls.clear();
    // The hover has ended but the pointer is still over the hand. The gesture is taken, and the
    // highlight stays until the pointer has really left.
    civil.under = true;
    EXPECT_TRUE(state->HandleInput(civil.self, end));
    EXPECT_TRUE(civil.calls.empty());
    civil.under = false;
    // Now the pointer is outside. The highlight is cleared and the hand is laid out in 0 seconds
    // before the animation of 0.25 starts.
    EXPECT_TRUE(state->HandleInput(civil.self, end));
    EXPECT_EQ(civil.calls,
              (std::vector<std::string>{"apply", "unhighlight", "layout 0.000000", "animate 0.250000"}));
    // A tap is no hover: the hands are not asked.
    civil.calls.clear();
    state->HandleInput(civil.card, tap);
    EXPECT_TRUE(civil.calls.empty());
}

}  // namespace
}  // namespace sessionturn
