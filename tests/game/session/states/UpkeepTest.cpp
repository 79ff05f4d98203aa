// Production and upkeep at the end of a turn: the timed steps in their
// order with the numbers the boards give for uprising, corruption, food
// with famine and the military draw, the hand-over waits, and the next
// player taking the turn.
#include "game/session/states/EconomyAndUpdate.h"
#include "game/session/states/InitPlayerRound.h"
#include "tests/game/session/TurnTestSupport.h"

namespace sessionturn {
namespace {

namespace Area = Zov::Area;
using Upkeep = GameSession::EconomyAndUpdate;

// StartGame builds the game and the five card definitions, a test then changes the boards, and
// RunUpkeep plays one seat's upkeep to its end. The definitions are null until StartGame has run.
// The usual board is content, free of corruption and without food consumption, so a test has to
// change just the part it is about.
class UpkeepTest : public TurnTest {
protected:
    // No game is built here, because some tests must first change the config or the presenter's
    // settings and call StartGame after that.
    void SetUp() override { presenter.closeDialogs = true; }
    void StartGame(int players = 2, int version = Zov::kNewestRulesVersion)
    {
        SetUpGame(players, version);
        // Round 2 is the first one in which military cards are drawn, so a test that leaves the
        // round alone gets the draw as well.
        session->SetRound(2);
        session->SetAge(1);
        farm = Tech("AGRICULTURE", "farm", 0, "F: 1");
        mine = Tech("BRONZE", "mine", 0, "R: 1");
        lab = Tech("PHILOSOPHY", "lab", 0, "S: 1");
        temple = Tech("RELIGION", "temple", 0, "H: 1");
        soldier = MilitaryCard("{id: SOLDIERS, age: 0, type: E, statId: 501}");
        FillMilitaryDeck(0, soldier, 6);
        // Content and free of corruption unless a test says otherwise.
        Banks(0, 17, 17, 0);
        Banks(1, 17, 17, 0);
    }
    // Runs the seat's production and upkeep until the next turn starts.
    Vesk::RefPtr<Upkeep> RunUpkeep(int seat)
    {
        session->SetTurnPlayer(&P(seat));
        Vesk::RefPtr<Upkeep> state(new Upkeep(session.Get()));
        session->ReplaceGameState(state.Get());
        EXPECT_TRUE(RunUntil([&] { return session->GetCurrentState() != state.Get(); }));
        // The caller's reference keeps the finished state alive, so its figures, such as
        // GetFoodConsumed and GetFamine, can be read after the next turn has begun.
        return state;
    }
    int Drawn(int seat) const { return int(players[size_t(seat)]->GetImage()->militaryHand.size()); }

    const CardDefinition* farm = nullptr;
    const CardDefinition* mine = nullptr;
    const CardDefinition* lab = nullptr;
    const CardDefinition* temple = nullptr;
    const MilitaryCardDefinition* soldier = nullptr;
};

TEST_F(UpkeepTest, StepsRunInOrderAndTheNextSeatTakesTheTurn)
{
    StartGame();
    Place(0, farm, 2);
    Place(0, mine, 2);
    Place(0, lab, 1);
    Place(0, temple, 3);
    Banks(0, 14, 9, 0);  // consumption 2, happiness required 3
    Board(0).usedCivilActions = 3;
    Board(0).civilActions = 1;
    const int log = session->GetGameLog().GetLineCount();
    const int trace = session->GetTrace().GetLineCount();
    Vesk::RefPtr<Upkeep> state = RunUpkeep(0);

    EXPECT_EQ(LogKeysFrom(log), (std::vector<std::string>{
                                    "log-phase-production", "log-upkeep-food-unchanged", "log-upkeep-food-details",
                                    "log-upkeep-res-prod", "log-upkeep-science", "log-upkeep-culture0",
                                    "log-upkeep-card-drawing", "log-upkeep-cards"}));
    EXPECT_EQ(state->GetFoodProduction(), 2);
    EXPECT_EQ(state->GetFoodProduced(), 2);
    EXPECT_EQ(state->GetFoodConsumed(), 2);
    EXPECT_EQ(state->GetResourcesProduced(), 2);
    EXPECT_EQ(TraceWith("PR_FOOD", trace), (std::vector<std::string>{"PR_FOOD 2 2 2 2 0"}));
    EXPECT_EQ(TraceWith("PR_RES", trace), (std::vector<std::string>{"PR_RES 2 2"}));
    // The board snapshot comes first, the production after it.
    EXPECT_EQ(TraceFrom(trace).front().find("ET_RATES") != std::string::npos, true);
    // Two food tokens back to the bank after consumption, two resource tokens placed.
    EXPECT_EQ(Board(0).blueBank, 12);
    EXPECT_EQ(Drawn(0), 2);
    EXPECT_EQ(Board(0).GetCivilActions(), 4);
    EXPECT_EQ(session->GetTurnPlayer(), &P(1));
    EXPECT_TRUE(dynamic_cast<GameSession::InitPlayerRound*>(session->GetCurrentState()));
    EXPECT_EQ(InconsistencyCount(), 0);
}

// An uprising produces, pays and consumes nothing, but the military cards
// are drawn; FORBIDDEN_CITY covers a shortfall of up to 3 below rules 260
// and lowers the required happiness by 2 from then on.
struct UprisingCase {
    int version;
    bool forbiddenCity;
    int temples;
    int yellow;
    // How far happiness falls short, or 0 when there is no uprising. With 9 yellow tokens 3 is
    // required: 3 temples meet it and 1 temple leaves a margin of 2. FORBIDDEN_CITY alone covers
    // those 3 under rules 259, but under 260 it lowers them to 1, which is still missing. With 3
    // yellow tokens 6 is required; that is more than the castle can cover, so the whole 6 count.
    int margin;
};

std::ostream& operator<<(std::ostream& out, const UprisingCase& c)
{
    return out << "rules " << c.version << (c.forbiddenCity ? " castle" : "") << " temples " << c.temples
               << " yellow " << c.yellow;
}

class UprisingTest : public UpkeepTest, public ::testing::WithParamInterface<UprisingCase> {};

TEST_P(UprisingTest, MarginDecidesTheUprising)
{
    const UprisingCase c = GetParam();
    StartGame(2, c.version);
    Place(0, farm, 2);
    Place(0, mine, 1, 3);
    if (c.temples > 0) Place(0, temple, c.temples);
    if (c.forbiddenCity) AddWonder(0, Wonder("FORBIDDEN_CITY", 2));
    Banks(0, 5, c.yellow, 0);  // corruption 4 when paid
    // The mark is set beforehand so that a calm upkeep has to remove it; without this line the
    // check for margin 0 would pass on a player who had not been marked at all.
    P(0).AddFlag(Vesk::String("lastUprising"));
    const int trace = session->GetTrace().GetLineCount();
    RunUpkeep(0);

    EXPECT_EQ(P(0).HasFlag(Vesk::String("lastUprising")), c.margin > 0);
    EXPECT_EQ(Drawn(0), 2);
    if (c.margin > 0) {
        ASSERT_EQ(TraceWith("UPRISING", trace).size(), 1u);
        // Searching backwards from position 0 can match just the beginning of the line, so this
        // tests a prefix. The space after the number keeps a margin of 2 from matching one of 20.
        EXPECT_EQ(TraceWith("UPRISING", trace)[0].rfind("UPRISING " + std::to_string(c.margin) + " ", 0), 0u);
        EXPECT_TRUE(TraceWith("PR_FOOD", trace).empty());
        EXPECT_TRUE(TraceWith("PR_COR", trace).empty());
        EXPECT_EQ(Board(0).blueBank, 5);
    } else {
        EXPECT_TRUE(TraceWith("UPRISING", trace).empty());
        // Bank 5 means a corruption of 4, but the mine holds 3 tokens, so 3 resources go and no
        // food. The farm's 2 workers have not yet produced at that point, or there would be food
        // to take for the rest: corruption comes before production.
        EXPECT_EQ(TraceWith("PR_COR", trace), (std::vector<std::string>{"PR_COR 5 4 3 0"}));
        EXPECT_EQ(TraceWith("PR_FOOD", trace).size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(ByHappiness, UprisingTest,
                         ::testing::Values(UprisingCase{Zov::kNewestRulesVersion, false, 3, 9, 0},
                                           UprisingCase{Zov::kNewestRulesVersion, false, 1, 9, 2},
                                           UprisingCase{259, true, 0, 9, 0}, UprisingCase{260, true, 0, 9, 1},
                                           UprisingCase{259, true, 0, 3, 6}));

struct CorruptionCase {
    int blue;
    int mineTokens;
    int farmTokens;
    // What must be lost, resources first and food for the rest. In the third case a bank of 3 asks
    // for 4: the mine gives its 1 token and the farm 3 of its 5, leaving 2.
    int resources;
    int food;
    const char* key;
};

std::ostream& operator<<(std::ostream& out, const CorruptionCase& c) { return out << "blue bank " << c.blue; }

class CorruptionTest : public UpkeepTest, public ::testing::WithParamInterface<CorruptionCase> {};

TEST_P(CorruptionTest, TheBlueBankDecidesWhatIsLost)
{
    const CorruptionCase c = GetParam();
    StartGame();
    // Tokens are placed without workers, so nothing is produced and the slots at the end show the
    // loss alone.
    Place(0, mine, 0, c.mineTokens);
    Place(0, farm, 0, c.farmTokens);
    Banks(0, c.blue, 17, 0);
    const int log = session->GetGameLog().GetLineCount();
    const int trace = session->GetTrace().GetLineCount();
    RunUpkeep(0);
    const std::vector<std::string> keys = LogKeysFrom(log);
    const bool logged = std::find(keys.begin(), keys.end(), std::string(c.key)) != keys.end();
    if (c.resources + c.food == 0) {
        EXPECT_TRUE(TraceWith("PR_COR", trace).empty());
    } else {
        EXPECT_TRUE(logged) << c.key;
        // The trace names the full amount due, which can be more than what was paid, so it is
        // worked out from the bank and not from the two losses.
        const int corruption = PlayerImage::CorruptionFor(c.blue);
        EXPECT_EQ(TraceWith("PR_COR", trace),
                  (std::vector<std::string>{"PR_COR " + std::to_string(c.blue) + " " + std::to_string(corruption) + " " +
                                            std::to_string(c.resources) + " " + std::to_string(c.food)}));
    }
    EXPECT_EQ(Board(0).Slot(Area::Mine, 0).tokens, c.mineTokens - c.resources);
    EXPECT_EQ(Board(0).Slot(Area::Farm, 0).tokens, c.farmTokens - c.food);
}

INSTANTIATE_TEST_SUITE_P(ByBank, CorruptionTest,
                         ::testing::Values(CorruptionCase{11, 3, 0, 0, 0, ""},
                                           CorruptionCase{8, 3, 0, 2, 0, "log-upkeep-corruption-res"},
                                           CorruptionCase{3, 1, 5, 1, 3, "log-upkeep-corruption-res+food"},
                                           CorruptionCase{0, 0, 2, 0, 2, "log-upkeep-corruption-food"}));

// Each missing food costs 4 culture, never below 0.
class FamineTest : public UpkeepTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

// The parameter is the culture before and after. Of the 4 food due, 2 are in store and 2 are
// missing, which costs 8: from 20 that leaves 12, and from 5 it stops at 0.
TEST_P(FamineTest, FamineCostsFourCulturePerFood)
{
    StartGame();
    Place(0, farm, 0, 2);    // 2 food stored, nothing produced
    Place(0, temple, 6);     // content with 3 yellow tokens
    Banks(0, 12, 3, 0);      // consumption 4
    Board(0).culture = GetParam().first;
    const int log = session->GetGameLog().GetLineCount();
    Vesk::RefPtr<Upkeep> state = RunUpkeep(0);
    EXPECT_EQ(state->GetFoodConsumed(), 2);
    EXPECT_EQ(state->GetFamine(), 2);
    EXPECT_EQ(Board(0).culture, GetParam().second);
    const std::vector<std::string> lines = LogFrom(log);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "log-upkeep-food-famine|-2|-8"), lines.end());
    const std::vector<std::string> keys = LogKeysFrom(log);
    EXPECT_NE(std::find(keys.begin(), keys.end(), "log-upkeep-food-details-famine"), keys.end());
}

INSTANTIATE_TEST_SUITE_P(ByCulture, FamineTest, ::testing::Values(std::make_pair(20, 12), std::make_pair(5, 0)));

// Who draws military cards: not in round 1, not while a tutorial holds the
// draws back (its round is not above 6), nothing once the last age is over
// (POLITICS_OF_STRENGTH then costs up to 3 culture), nothing while that
// event's mark is set.
enum TutorialKind { NoTutorial, HoldingBack, PastRoundSix };
struct DrawCase {
    int round;
    // Holds a TutorialKind, and the printer below uses the value as an index, so the list of names
    // there must keep the order of the enum.
    int tutorial;
    int age;
    bool skip;
    int militaryActions;
    int drawn;
    // The log line expected for the outcome. An empty string stands for a turn in which the
    // drawing phase is not even announced.
    const char* key;
    int cultureAfter;
};

std::ostream& operator<<(std::ostream& out, const DrawCase& c)
{
    static const char* const kTutorial[] = {"", " tutorial holding back", " tutorial past round 6"};
    return out << "round " << c.round << kTutorial[c.tutorial] << " age " << c.age
               << (c.skip ? " skipped" : "") << " actions " << c.militaryActions;
}

class UpkeepDrawTest : public UpkeepTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(UpkeepDrawTest, DrawsByRoundAgeAndMark)
{
    const DrawCase c = GetParam();
    // The game type and the number of ages go into the config before StartGame, while round and
    // age are written after it, because StartGame sets these two itself.
    if (c.tutorial != NoTutorial) config->gameType = Zov::kGameTypeTutorial;
    config->agesToPlay = 2;
    StartGame();
    Vesk::RefPtr<sessiontest::RoundsTutorial> tutorial(new sessiontest::RoundsTutorial(c.tutorial == PastRoundSix, true));
    if (c.tutorial != NoTutorial) session->SetTutorial(tutorial.Get());
    MilitaryCard("{id: POLITICS_OF_STRENGTH, age: 2, type: E, statId: 502}");
    session->SetRound(c.round);
    session->SetAge(c.age);
    P(0).SetSkipDrawingMark(c.skip);
    Board(0).militaryActions = c.militaryActions;
    // Two culture are fewer than the 3 the event can cost, so the last case also shows that the
    // loss stops at 0.
    Board(0).culture = 2;
    const int log = session->GetGameLog().GetLineCount();
    RunUpkeep(0);
    EXPECT_EQ(Drawn(0), c.drawn);
    const std::vector<std::string> keys = LogKeysFrom(log);
    const bool drawing = std::find(keys.begin(), keys.end(), "log-upkeep-card-drawing") != keys.end();
    EXPECT_EQ(drawing, *c.key != 0);
    if (*c.key) {
        EXPECT_NE(std::find(keys.begin(), keys.end(), std::string(c.key)), keys.end()) << c.key;
    }
    EXPECT_EQ(Board(0).culture, c.cultureAfter);
    // The mark must be gone after each upkeep, whether it was set or not and whether it held back
    // a draw or fell in an age with nothing to draw.
    EXPECT_FALSE(P(0).HasSkipDrawingMark());
    // The tutorial is taken off the session while the local reference still holds it, so the
    // session is not left with one that ends with this function.
    session->SetTutorial(nullptr);
}

// The draw follows the military actions left, up to 3: 2 actions give 2 cards, 5 give 3, and 0
// give none but a line of their own. With agesToPlay at 2, age 3 is the time after the last age.
INSTANTIATE_TEST_SUITE_P(
    ByTurn, UpkeepDrawTest,
    ::testing::Values(DrawCase{1, NoTutorial, 1, false, 2, 0, "", 2},
                      DrawCase{2, NoTutorial, 1, false, 2, 2, "log-upkeep-cards", 2},
                      DrawCase{2, NoTutorial, 1, false, 5, 3, "log-upkeep-cards", 2},
                      DrawCase{2, NoTutorial, 1, false, 0, 0, "log-upkeep-cards0", 2},
                      DrawCase{2, NoTutorial, 1, true, 2, 0, "log-upkeep-drawing-skipped", 2},
                      DrawCase{6, HoldingBack, 1, false, 2, 0, "", 2},
                      DrawCase{7, PastRoundSix, 1, false, 2, 2, "log-upkeep-cards", 2},
                      // The round counts only through the tutorial's answer.
                      DrawCase{9, HoldingBack, 1, false, 2, 0, "", 2},
                      DrawCase{1, PastRoundSix, 1, false, 2, 0, "", 2},
                      DrawCase{2, NoTutorial, 3, false, 2, 0, "log-upkeep-cards-no-age", 2},
                      DrawCase{2, NoTutorial, 3, true, 2, 0, "log-upkeep-drawing-skipped-IV", 0}));

TEST_F(UpkeepTest, TheTurnsExtrasAreTakenBackAndTheActionsRestored)
{
    StartGame();
    PlayerImage& board = Board(0);
    board.militaryActions = 3;  // 2 of them granted for this turn
    board.militaryBoost = 2;
    board.usedCivilActions = 2;
    board.civilActions = 2;
    board.extraUnitResources = 3;
    board.extraMilitaryScience = 2;
    board.extraUrbanResources = 1;
    session->SetRound(1);
    RunUpkeep(0);
    EXPECT_EQ(board.militaryBoost, 0);
    EXPECT_EQ(board.GetMilitaryActions(), 1);
    EXPECT_EQ(board.GetCivilActions(), 4);
    EXPECT_EQ(board.extraUnitResources + board.extraMilitaryScience + board.extraUrbanResources, 0);
}

TEST_F(UpkeepTest, LeadersCultureAtTheEndOfTheTurn)
{
    StartGame(3);
    SetLeader(0, Leader("TARVUSH_UDRIM"));
    Place(0, Tech("WARRIORS", "inf", 0, "x: 1"), 3);  // strength 3 once recalculated
    // Strengths are 3, 9 and 3, and winning the tie makes seat 0 second of three, which still
    // earns culture; third place would not, as the second half shows.
    Board(1).strength = 9;
    Board(2).strength = 3;  // equal: the turn player counts as the stronger
    RunUpkeep(0);
    EXPECT_EQ(Board(0).culture, 3);
    EXPECT_EQ(TraceWith("TARBU_CULT"), (std::vector<std::string>{"TARBU_CULT 3"}));

    // Third of three: nothing; the log says so.
    SetLeader(2, Leader("DERVANT_HALSTREN"));
    // Seat 1's 9 from above does not last: his strength is recalculated to 0 in his upkeep, so a 1
    // here is enough to put him third.
    Board(2).strength = 1;
    SetLeader(1, Leader("TARVUSH_UDRIM"));  // no units: strength 0
    const int log = session->GetGameLog().GetLineCount();
    RunUpkeep(1);
    EXPECT_EQ(Board(1).culture, 0);
    const std::vector<std::string> keys = LogKeysFrom(log);
    EXPECT_NE(std::find(keys.begin(), keys.end(), "log-upkeep-culture-from-leader0"), keys.end());
    // DERVANT_HALSTREN unused this turn gives 3.
    RunUpkeep(2);
    EXPECT_EQ(Board(2).culture, 3);
    EXPECT_EQ(TraceWith("HALSU_CULT"), (std::vector<std::string>{"HALSU_CULT 3"}));
}

TEST_F(UpkeepTest, GolstavsMedalRewardsTwoTechnologiesInATurn)
{
    StartGame();
    CardInstanceRef medal(new CardInstance(Leader("GOLSTAV")));
    // The medal is kept on the table and not given to a seat, so both upkeeps below are judged by
    // it: 2 technologies bring 4 culture, 1 brings none, and the trace records the count either
    // way.
    session->GetTable()->KeepGolstav(medal.Get());
    Board(0).specialTechCounter = 2;
    RunUpkeep(0);
    EXPECT_EQ(Board(0).culture, 4);
    Board(1).specialTechCounter = 1;
    RunUpkeep(1);
    EXPECT_EQ(Board(1).culture, 0);
    EXPECT_EQ(TraceWith("GOLSTAV"), (std::vector<std::string>{"GOLSTAV 4 2", "GOLSTAV 0 1"}));
}

TEST_F(UpkeepTest, EndOfTurnFeatFlags)
{
    StartGame();
    const CardDefinition* riflemen = Tech("RIFLEMEN", "inf", 2, "x: 3");
    const CardDefinition* swordsmen = Tech("SWORDSMEN", "inf", 1, "x: 2");
    const CardDefinition* opera = Tech("MOVIES", "theater", 3, "C: 4");
    Place(0, riflemen, 3);
    Place(0, swordsmen, 7);
    Place(0, opera, 1);
    Place(0, temple, 8);
    AddWonder(0, Wonder("HIMEJI_CASTLE"));
    SetLeader(0, Leader("LODVAN_KORMAVEL_GROMPEL_2"));
    P(0).AddFlag(Vesk::String("noCult"));
    RunUpkeep(0);
    for (const char* flag : {"musketeers", "sevenSamurai", "hadMovies", "grompelCult"})
        EXPECT_TRUE(P(0).HasFlag(Vesk::String(flag))) << flag;
    EXPECT_FALSE(P(0).HasFlag(Vesk::String("noCult")));
    EXPECT_FALSE(P(0).HasFlag(Vesk::String("serravin5")));
}

// --- waiting for the hand-over -------------------------------------------------------------------

class HandOverTest : public UpkeepTest {
protected:
    // Unlike RunUpkeep this returns before a frame has passed, so the test can send input while
    // the state is still at work.
    Vesk::RefPtr<Upkeep> StartUpkeep(int seat)
    {
        session->SetTurnPlayer(&P(seat));
        Vesk::RefPtr<Upkeep> state(new Upkeep(session.Get()));
        session->ReplaceGameState(state.Get());
        return state;
    }
    Vesk::TapGestureEvent tap;
    Vesk::DragGestureEvent drag;
    RecordingTableInput table;
};

TEST_F(HandOverTest, AHotSeatGameWaitsForTheContinueButtonFromRoundTwo)
{
    config->gameType = Zov::kGameTypeHotSeat;
    StartGame();
    table.continueButton = FakeComponent(1);
    Vesk::RefPtr<Upkeep> state = StartUpkeep(0);
    ASSERT_TRUE(RunUntil([&] { return state->GetStep() == Upkeep::kStepWait; }));
    // Three hundred frames pass without input, to tell a real wait from a short delay that would
    // run out by itself.
    for (int i = 0; i < 300; ++i) Frame();
    EXPECT_EQ(session->GetCurrentState(), state.Get());
    EXPECT_TRUE(state->IsWaitingForTap());
    // Only the continue button hands the turn on.
    EXPECT_FALSE(state->HandleInput(FakeComponent(2), tap));
    EXPECT_TRUE(state->IsWaitingForTap());
    EXPECT_TRUE(state->HandleInput(FakeComponent(1), tap));
    ASSERT_TRUE(RunUntil([&] { return session->GetCurrentState() != state.Get(); }));
    EXPECT_EQ(session->GetTurnPlayer(), &P(1));

    // Round 1 goes on without waiting.
    session->SetRound(1);
    Vesk::RefPtr<Upkeep> first = StartUpkeep(1);
    ASSERT_TRUE(RunUntil([&] { return session->GetCurrentState() != first.Get(); }));
    EXPECT_FALSE(first->IsWaitingForTap());
}

TEST_F(HandOverTest, WatchingOpponentsStepByStepWaitsForATapOnTheTable)
{
    presenter.settings.push_back({"turn_replay_ai", 4});
    StartGame();
    Vesk::RefPtr<Upkeep> state = StartUpkeep(1);
    ASSERT_TRUE(RunUntil([&] { return state->GetStep() == Upkeep::kStepWait; }));
    // A drag must leave the wait as it is. The tap that follows may land on a component that is no
    // continue button, unlike in a hot-seat game.
    EXPECT_FALSE(state->HandleInput(FakeComponent(2), drag));
    EXPECT_TRUE(state->IsWaitingForTap());
    EXPECT_TRUE(state->HandleInput(FakeComponent(2), tap));
    ASSERT_TRUE(RunUntil([&] { return session->GetCurrentState() != state.Get(); }));
}

TEST_F(HandOverTest, ATapCutsTheCurrentDelay)
{
    StartGame();
    Vesk::RefPtr<Upkeep> state = StartUpkeep(0);
    Frame();
    Frame();
    ASSERT_GT(state->GetDelay(), 0.0f);
    // The tap brings the delay to 0, and the next frame then has nothing to wait for; the step
    // noted here shows that it moved on.
    const int step = state->GetStep();
    EXPECT_TRUE(state->HandleInput(FakeComponent(3), tap));
    EXPECT_EQ(state->GetDelay(), 0.0f);
    Frame();
    EXPECT_NE(state->GetStep(), step);
}

}  // namespace
}  // namespace sessionturn
