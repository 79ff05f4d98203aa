// The menus' command words as one table: each word's result and the event
// it builds for the acting player, with the entry's values in the event's
// fields; a cancelled move is discarded before anything else can send it.
#include "game/session/events/ActionEvents.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/table/input/ActionCommands.h"
#include "tests/game/session/GameSessionFixture.h"

namespace {

using namespace sessiontest;
using Zov::CommandEntry;
using Zov::CommandResult;

// Gives the tests a two-player game and one filled-in entry, so that a test varies only the
// command word and, where it matters, the amount or the flag.
class ActionCommandsTest : public SessionTest {
protected:
    // The second player is needed because Make names P(1) as the entry's other player.
    void SetUp() override { SetUpGame(2); }
    // Fills the entry's fields whatever the word, so the word alone decides which of them end up
    // in the event. The hand indices differ (civil 3, military 1), so an event that reads the
    // wrong one is caught.
    CommandResult Make(const char* word, int amount = 2, bool flag = false)
    {
        CommandEntry entry;
        entry.command = word;
        entry.card = farm;
        entry.secondCard = mine;
        entry.bonusCard = action;
        entry.civilHandIndex = 3;
        entry.militaryHandIndex = 1;
        entry.amount = amount;
        entry.flag = flag;
        entry.otherPlayer = &P(1);
        entry.politicalCard = tactic;
        return Zov::MakeCommandResult(entry, P(0));
    }

    // These initialisers run before SetUp, so they may use only what the base class has already
    // constructed, not the game that SetUp starts.
    const Zov::CardDefinition* farm = cards.Civil("{id: IRRIGATION, age: 1, type: farm}");
    const Zov::CardDefinition* mine = cards.Civil("{id: IRON, age: 1, type: mine}");
    const Zov::CardDefinition* action = cards.Civil("{id: ENGINEERING_GENIUS_1, age: 1, type: A}");
    const Zov::MilitaryCardDefinition* tactic = cards.Military("{id: FIGHTING_BAND, age: 1, type: T}");
};

TEST_F(ActionCommandsTest, EveryCommandWordBuildsItsEventOrItsDecision)
{
    using R = CommandResult;
    // Each row gives a word, the kind of its result and its event's type. Kind and event are
    // judged apart because "halstren-dec" is a decision that still carries an event, while "war"
    // or "pact" only ask for a player and carry none.
    const struct {
        const char* word;
        int kind;
        int32_t typeId;  // 0: no event
    } words[] = {
        {"take_civil", R::Event, Zov::kEventTakeCard},
        {"wonder", R::Event, Zov::kEventBuildWonder},
        {"wonder-other", R::Event, Zov::kEventBuildWonderOtherPl},
        {"build", R::Event, Zov::kEventBuildStuff},
        {"velmora", R::Event, Zov::kEventVelmora},
        {"liner", R::Event, Zov::kEventLiner},
        {"upgrade", R::Event, Zov::kEventUpgradeStuff},
        {"destroy", R::Event, Zov::kEventDestroyStuff},
        {"develop", R::Event, Zov::kEventPlayTechnology},
        {"revolution", R::Event, Zov::kEventPlayTechnology},
        {"develop-woltrim", R::Event, Zov::kEventPlayTechnologyWoltrim},
        {"revolution-woltrim", R::Event, Zov::kEventPlayTechnologyWoltrim},
        {"play_action", R::Event, Zov::kEventPlayActionCard},
        {"play_leader", R::Event, Zov::kEventPlayLeader},
        {"population", R::Event, Zov::kEventIncreasePopulation},
        {"halstren", R::Event, Zov::kEventHalstren},
        {"halstren-dec", R::HalstrenDecision, Zov::kEventHalstren},
        {"trade_routes", R::TradeRoutesDecision, 0},
        {"war", R::ChooseTarget, 0},
        {"aggression", R::ChooseTarget, 0},
        {"play_tactic", R::Event, Zov::kEventPlayTactic},
        {"tactic_adopt", R::Event, Zov::kEventChangeTacticNew},
        {"event", R::Event, Zov::kEventPlayEvent},
        {"pact", R::ChoosePartner, 0},
        {"peldramo", R::Event, Zov::kEventColonizeWithPeldramo},
        {"vordanik", R::Event, Zov::kEventConquerWithVordanik},
        {"mirvayne", R::Event, Zov::kEventMirvaynesExpansion},
        {"pradolet", R::Event, Zov::kEventPradoletOlympic},
        {"pretolin_take", R::Event, Zov::kEventPretolinTake},
        {"pretolin_develop", R::Event, Zov::kEventPretolinDevelop},
        {"pretolin_build", R::Event, Zov::kEventPretolinBuild},
        {"pretolin_upgrade", R::Event, Zov::kEventPretolinUpgrade},
        {"develop_pretolin", R::Event, Zov::kEventDevelopPretolin},
        {"build_pretolin", R::Event, Zov::kEventBuildPretolin},
        {"upgrade_pretolin", R::Event, Zov::kEventUpgradePretolin},
        {"pact_cancel", R::Event, Zov::kEventCancelPact},
        {"louvre", R::Event, Zov::kEventUseLouvreN},
        {"cancel", R::Cancel, 0},
        {"no-such-word", R::Nothing, 0},
    };
    for (const auto& w : words) {
        // Names the word in a failure message, since all rows share the same expectations.
        SCOPED_TRACE(w.word);
        const CommandResult result = Make(w.word);
        EXPECT_EQ(w.kind, result.kind);
        // A result without an event counts as type 0, which lets one comparison cover both sorts
        // of row.
        EXPECT_EQ(w.typeId, result.event ? result.event->typeId : 0);
        if (result.event) { EXPECT_EQ(P(0).GetId(), result.event->player) << "built for the acting player"; }
    }
}

TEST_F(ActionCommandsTest, TheEntrysValuesReachTheEventsFields)
{
    // The result stays in a named variable because it holds the reference to the event; the raw
    // pointer from the cast is used for several lines after.
    const CommandResult revolution = Make("revolution");
    auto* develop = dynamic_cast<Zov::EventPlayTechnology*>(revolution.event.Get());
    ASSERT_NE(nullptr, develop);
    // "develop" and "revolution" build the same event type, so this flag is what tells them apart.
    EXPECT_TRUE(develop->revolution);
    // The 3 is the entry's civil hand index, passed on as the action card's position.
    EXPECT_EQ(3, develop->actionCardPosition);
    const CommandResult peaceful = Make("develop");
    EXPECT_FALSE(dynamic_cast<Zov::EventPlayTechnology*>(peaceful.event.Get())->revolution);
    // The amount doubles as the place in the card row here; 7 is used instead of the default 2 so
    // that the value must come from the entry.
    const CommandResult taken = Make("take_civil", 7);
    auto* take = dynamic_cast<Zov::EventTakeCard*>(taken.event.Get());
    ASSERT_NE(nullptr, take);
    EXPECT_EQ(7, take->rowPosition);
    const CommandResult played = Make("play_tactic");
    auto* tacticPlay = dynamic_cast<Zov::EventPlayTactic*>(played.event.Get());
    ASSERT_NE(nullptr, tacticPlay);
    // A tactic comes from the military hand, so its position is the military index 1 and not the
    // civil 3.
    EXPECT_EQ(1, tacticPlay->militaryPosition);
    const CommandResult built = Make("build");
    auto* build = dynamic_cast<Zov::EventBuildStuff*>(built.event.Get());
    ASSERT_NE(nullptr, build);
    EXPECT_FALSE(build->GetUseTradeRoutes()) << "the trade routes are a later decision";
    // The same word with the default amount of 2 does build an event, as the table above expects.
    EXPECT_EQ(nullptr, Make("halstren-dec", -1).event.Get()) << "a negative amount adds no decision event";
}

// Follow-up decisions that keep every proposed move waiting.
class WaitingDecisions : public Zov::FollowUpDecisions {
public:
    // Answering true each time means a decision was offered first, so the proposed move stays
    // pending instead of being sent.
    bool OfferFirst(GameSession::BaseState&, Player&, Zov::BaseGameEvent&) override { return true; }
};

TEST_F(ActionCommandsTest, ACancelledMoveIsDiscardedBeforeALaterChoiceCanSendIt)
{
    // The object lives on this test's stack and is installed by pointer, so the previous decisions
    // are put back at the end, before it goes out of scope.
    WaitingDecisions decisions;
    Zov::FollowUpDecisions* previous = Zov::SetFollowUpDecisions(&decisions);
    // The session takes the reference to the state, and the raw pointer is kept to read its
    // pending action and handled events.
    RecordingState* state = new RecordingState(session.Get());
    session->SetState(Vesk::RefPtr<Duv::State>(state), 0);

    CommandEntry build;
    build.command = "build";
    build.card = farm;
    ASSERT_TRUE(Zov::ApplyCommand(*state, build, P(0)));
    // Without a waiting move here the cancel below would have nothing to discard and the test
    // would prove nothing.
    ASSERT_NE(nullptr, state->GetPendingAction()) << "the move waits for its decision";
    CommandEntry cancel;
    cancel.command = "cancel";
    ASSERT_TRUE(Zov::ApplyCommand(*state, cancel, P(0)));
    EXPECT_EQ(nullptr, state->GetPendingAction()) << "discarded";
    // Answering the trade routes question after the cancel is the risky order: a pending move left
    // behind could be completed by this answer and sent.
    CommandEntry routes;
    routes.command = "trade_routes";
    routes.flag = true;
    // The return value is left unchecked, since what counts is whether an event reaches the state.
    Zov::ApplyCommand(*state, routes, P(0));
    // Runs a frame so that an event posted by the choice would have reached the state before the
    // list is checked.
    Frame();
    EXPECT_TRUE(state->handled.empty()) << "nothing cancelled was sent";
    Zov::SetFollowUpDecisions(previous);
}

}  // namespace
