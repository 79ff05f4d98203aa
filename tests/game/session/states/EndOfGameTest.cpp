// The end-of-game state: the final age III events gathered and scored one
// by one, the leader bonus, the results of local, online and challenge
// games, the rank update, the buttons and leaving.
#include "game/rules/cards/CardIds.h"
#include "game/session/states/EndOfGame.h"
#include "game/session/states/ShowInfoDialogState.h"
#include "game/session/states/StateFlow.h"
#include "tests/game/rules/cards/CardTestSupport.h"
#include "tests/game/session/EndRulesSupport.h"

namespace sessiontest {
namespace {

using namespace Zov;
using EndState = GameSession::EndOfGame;

// Drives the end-of-game state from its start through final events, leader bonus and results until
// the player leaves. The fixture loads the event cards below and lets dialogs close by themselves;
// EndGame enters the state and Settle runs frames until it accepts input. Tests set culture,
// leaders, decks and configuration beforehand, since the state works from them as soon as it
// starts. Buttons then move it from step to step, and what it reports outward, such as statistics,
// messages and leaving, is read back as text lines from the shared outcome recorder.
const char kEventCards[] =
    "- {id: IMPACT_OF_POPULATION, age: 3, type: E, statId: 906}\n"
    "- {id: IMPACT_OF_WONDERS, age: 3, type: E, statId: 905}\n"
    "- {id: IMPACT_OF_COLONIES, age: 3, type: E, statId: 907}\n"
    "- {id: GOOD_HARVEST, age: 2, type: E, statId: 919}\n"
    "- {id: DEVELOPMENT_OF_TRADE, age: 1, type: E, statId: 921}\n";

class EndOfGameTest : public EndRulesTest {
protected:
    void SetUp() override
    {
        LoadMilitaryCards(kEventCards);
        // A dialog on top would hide the state from Settle, which looks at the current state
        // alone. Tests that inspect such a dialog switch this off after EndGame.
        presenter.closeDialogs = true;
        // Statistics are switched on for all these tests, so an empty list in the hot-seat test
        // comes from the kind of game and not from this switch.
        outcome.statistics = true;
    }
    DeckModel& Current() { return session->GetTable()->GetEventBoard().GetCurrentDeck(); }
    DeckModel& Future() { return session->GetTable()->GetEventBoard().GetFutureDeck(); }
    void Put(DeckModel& deck, const char* id) { deck.AddCardOnTop(Instance(id).Get()); }
    EndState& End()
    {
        // The unchecked cast relies on the kind tested above. The state is fetched anew on each
        // call, so the result follows the session when a dialog has come and gone.
        EXPECT_EQ(CurrentKind(), kEndOfGameTypeName);
        return *static_cast<EndState*>(session->GetCurrentState());
    }
    // The game ends; frames run until the state rests in a waiting sub-step.
    EndState& EndGame()
    {
        // Some tests call Flow::EndGame themselves instead, to look at the state before a frame
        // has run.
        Flow::EndGame(*session);
        Settle();
        return End();
    }
    void Settle(float ms = 16.0f)
    {
        // Waits for two things at once: the end state is on top, and it accepts events, which it
        // does not do between its waiting steps. The outcome of RunUntil is not checked here, so
        // callers check the step they expect.
        RunUntil([&] {
            Duv::State* state = session->GetCurrentState();
            return state && state->IsKindOf(kEndOfGameTypeName) && state->AcceptsEvents();
        });
    }
    // Gives the ids in deck order. The cards must be military ones, as their ids are read through
    // GetMilitary.
    std::vector<int> Ids(const DeckModel& deck)
    {
        std::vector<int> ids;
        for (const auto& card : deck.GetCards()) ids.push_back(card->GetMilitary()->GetStatId());
        return ids;
    }
};

// The three events of age 3 are gathered from both decks into the current one. The age 2 event of
// the current deck drops out, while the age 1 event stays in the future deck.
TEST_F(EndOfGameTest, OnlyAgeThreeEventsAreScoredAndTheFutureKeepsTheOthers)
{
    PlainBoards(2);
    Put(Current(), "GOOD_HARVEST");
    Put(Current(), "IMPACT_OF_POPULATION");
    Put(Current(), "IMPACT_OF_WONDERS");
    Put(Future(), "IMPACT_OF_COLONIES");
    Put(Future(), "DEVELOPMENT_OF_TRADE");
    Flow::EndGame(*session);
    // The gathering is finished when Flow::EndGame returns, so these checks need no frames.
    EXPECT_EQ(End().GetEventsTotal(), 3);
    std::vector<int> current = Ids(Current());
    // Sorted because this test is about which events are gathered, not about their order.
    std::sort(current.begin(), current.end());
    EXPECT_EQ(current, (std::vector<int>{905, 906, 907}));
    EXPECT_EQ(Ids(Future()), (std::vector<int>{921}));

    // A person plays: each event waits for the continue button.
    Settle();
    EXPECT_EQ(End().GetStep(), EndState::kAwaitEvent);
    EXPECT_EQ(End().GetEventsEvaluated(), 1);
    EXPECT_STREQ(End().GetDialog()->subtitle.CStr(), "label-final-events-eval|1|3");
    // Settle has scored the first event already. Each press scores one more, up to the third, and
    // the press after the loop leads on to the results.
    for (int n = 2; n <= 3; ++n) {
        EXPECT_TRUE(End().OnButton(EndState::ContinueButton));
        Frame();
        Settle();
        EXPECT_EQ(End().GetEventsEvaluated(), n);
    }
    EXPECT_TRUE(End().OnButton(EndState::ContinueButton));
    Settle();
    EXPECT_EQ(End().GetStep(), EndState::kLocalResults);
    EXPECT_TRUE(Current().IsEmpty());
    // Three final events: heading, then per event its line, one gain per player and an empty line.
    const std::string p0 = P(0).GetName().CStr();
    std::vector<std::string> log = LogFrom(0);
    EXPECT_EQ(log[0], "<div color='ffffff'>log-end-game-events</div>");
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.rfind("log-end-game-event|", 0) == 0; }),
              3);
    // One line per event and player: 3 events x 2 players = 6.
    EXPECT_EQ(TraceOf("E3_IMP").size(), 6u);
}

// With no person to press the button, time moves the events on. Both players must be computers
// before the end starts, because the state takes note of it on entry.
TEST_F(EndOfGameTest, ComputerPlayersWatchTheEventsAdvanceEverySixSeconds)
{
    PlainBoards(2);
    P(0).SetAI(1);
    P(1).SetAI(1);
    Put(Current(), "IMPACT_OF_POPULATION");
    Put(Current(), "IMPACT_OF_WONDERS");
    Flow::EndGame(*session);
    // The players' computers are removed on entry, yet the state still answers that all were
    // computers, so it cannot be asking the players any more.
    EXPECT_TRUE(End().AreAllPlayersAI());
    EXPECT_FALSE(P(0).HasAI());  // nobody goes on thinking
    RunUntil([&] { return End().GetEventsEvaluated() == 1; });
    // 59 frames of 100 ms make 5.9 seconds, still short of the six. The seven frames after that
    // bring it to 6.6 seconds and the second event is scored.
    for (int ms = 0; ms < 5900; ms += 100) Frame(100.0f);
    EXPECT_EQ(End().GetEventsEvaluated(), 1);
    for (int ms = 0; ms < 700; ms += 100) Frame(100.0f);
    EXPECT_EQ(End().GetEventsEvaluated(), 2);
}

// One line-up of culture by seat, and whether seat 0 should get the mark.
struct LastCase {
    std::vector<int> culture;
    bool marked;  // seat 0, the local player
};

class LastBeforeScoringTest : public EndOfGameTest, public ::testing::WithParamInterface<LastCase> {};

TEST_P(LastBeforeScoringTest, OnlyTheLocalPlayerStrictlyLastIsMarked)
{
    PlainBoards(int(GetParam().culture.size()));
    // The culture is set before the end starts, since the mark is about the standing before the
    // final scoring adds to it.
    for (size_t seat = 0; seat < GetParam().culture.size(); ++seat) Board(int(seat)).culture = GetParam().culture[seat];
    Flow::EndGame(*session);
    EXPECT_EQ(P(0).HasFlag(Vesk::String("lastBeforeScoring")), GetParam().marked);
    // The other seats never get the mark, not even seat 1 when it is last, as with 10, 9, 12.
    for (size_t seat = 1; seat < GetParam().culture.size(); ++seat)
        EXPECT_FALSE(P(int(seat)).HasFlag(Vesk::String("lastBeforeScoring")));
}

// A tie for last place does not count: 10, 10, 12 leaves seat 0 unmarked, while 10, 11, 12 marks
// it.
INSTANTIATE_TEST_SUITE_P(Cultures, LastBeforeScoringTest,
                         ::testing::Values(LastCase{{10, 11, 12}, true}, LastCase{{10, 10, 12}, false},
                                           LastCase{{10, 9, 12}, false}, LastCase{{3, 4}, true}));

// The question is one object shared by all boards and by the state. A player who has resigned gets
// it too, so nobody is left without an open question at the end.
TEST_F(EndOfGameTest, EveryPlayerHoldsTheEndOfTheGameAsHisQuestion)
{
    PlainBoards(3);
    session->ResignPlayer(&P(2));
    EndState& end = EndGame();
    for (int seat = 0; seat < 3; ++seat) {
        // Stops the test when a board has no question, because back() on an empty list is
        // undefined.
        ASSERT_FALSE(Board(seat).questions.empty()) << seat;
        EXPECT_EQ(Board(seat).questions.back()->type, UnresolvedAction::GameEnd);
        EXPECT_EQ(Board(seat).questions.back().Get(), end.GetPendingQuestion());
    }
}

// Age and number of buildings for each lab card, and the culture they should bring.
struct DombrelCase {
    std::vector<std::pair<int, int>> labs;  // age, buildings
    int bonus;
};

class DombrelTest : public EndOfGameTest, public ::testing::WithParamInterface<DombrelCase> {};

// The bonus is the sum of age x buildings over the labs and is added to the 3 culture set here.
// The trace line is written even when the bonus is 0.
TEST_P(DombrelTest, LabsTimesTheirAgeBecomeCulture)
{
    PlainBoards(2);
    Board(1).SetLeader(Card(CardIds::TEVRO_DOMBREL, "P", 2));
    for (auto [age, count] : GetParam().labs) Develop(1, Card("LAB_" + std::to_string(age), "lab", age), count);
    Board(1).culture = 3;
    EndGame();
    EXPECT_EQ(Board(1).culture, 3 + GetParam().bonus);
    EXPECT_EQ(TraceOf("DOMBREL_CULT"), (std::vector<std::string>{"1 DOMBREL_CULT " + std::to_string(GetParam().bonus)}));
    // The closing bar belongs to the comparison, which looks at the start of the line: without it
    // a bonus of 5 would also match 50.
    const std::string line = "log-endgame-dombrel|" + std::string(P(1).GetName().CStr()) + "|" +
                             std::to_string(GetParam().bonus) + "|";
    const std::vector<std::string> log = LogFrom(0);
    EXPECT_NE(std::find_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(line, 0) == 0; }),
              log.end());
}

// Three labs of age 0 bring nothing. Two of age 1 and one of age 3 give 2 + 3 = 5, and two of age
// 2 and one of age 1 give 4 + 1 = 5.
INSTANTIATE_TEST_SUITE_P(Labs, DombrelTest,
                         ::testing::Values(DombrelCase{{}, 0}, DombrelCase{{{0, 3}}, 0},
                                           DombrelCase{{{1, 2}, {3, 1}}, 5}, DombrelCase{{{2, 2}, {1, 1}}, 5}));

// --- results of a local game ------------------------------------------------------------------------

TEST_F(EndOfGameTest, ALocalGameRecordsItsResultAndLeavesForTheMainMenu)
{
    // Equal culture makes both players winners, and a shared first place counts as won for the
    // local player.
    PlainBoards(2);
    Board(0).culture = 30;
    Board(1).culture = 30;
    EndState& end = EndGame();
    EXPECT_EQ(end.GetStep(), EndState::kLocalResults);
    EXPECT_EQ(end.GetDialog()->winners.size(), 2u);
    EXPECT_STREQ(end.GetDialog()->title.CStr(), "custom_game");
    // Statistics (with the whole trace), analytics, then the profile: the local player shares first place.
    EXPECT_EQ(outcome.With("statistics"), (std::vector<std::string>{"statistics 2"}));
    EXPECT_EQ(outcome.With("analytics"), (std::vector<std::string>{"analytics 2 -1"}));
    EXPECT_EQ(outcome.With("won"), (std::vector<std::string>{"won"}));
    EXPECT_EQ(outcome.traceText.find("EOG_ORDER") != std::string::npos, true);
    // Every line of the trace ends with its line feed, the last one too.
    EXPECT_EQ(outcome.traceText.back(), '\n');
    EXPECT_EQ(std::string::npos, outcome.traceText.find("\n\n"));
    // The results are reported when the state settles, but leaving waits for the button.
    EXPECT_TRUE(outcome.With("leave").empty());
    EXPECT_TRUE(end.OnButton(EndState::ContinueButton));
    EXPECT_EQ(outcome.With("finished").size(), 1u);
    EXPECT_EQ(outcome.With("leave"), (std::vector<std::string>{"leave 0"}));
    EXPECT_TRUE(end.HasLeft());
}

TEST_F(EndOfGameTest, AHotSeatGameIsNotInTheStatisticsAndItsReloadStateGoes)
{
    // The game type is set before the boards are built, so that the session starts as a hot-seat
    // game.
    config->gameType = kGameTypeHotSeat;
    config->hotSeatType = 1;
    PlainBoards(2);
    EndState& end = EndGame();
    EXPECT_STREQ(end.GetDialog()->title.CStr(), "pass_and_play");
    EXPECT_TRUE(outcome.With("statistics").empty());
    end.OnButton(EndState::ContinueButton);
    // The saved state for reloading is asked to be deleted once, after the button that ends the
    // game.
    EXPECT_EQ(outcome.With("delete reload").size(), 1u);
}

// The first press is spent on the rating request and the state stays. The second press finds no
// request left and leaves.
TEST_F(EndOfGameTest, ARatingRequestHoldsTheFirstLeave)
{
    PlainBoards(2);
    outcome.askForRating = 1;
    EndState& end = EndGame();
    end.OnButton(EndState::ContinueButton);
    EXPECT_FALSE(end.HasLeft());
    end.OnButton(EndState::ContinueButton);
    EXPECT_TRUE(end.HasLeft());
}

// While the session is replaying, the button reports that it was not taken and the state does not
// leave.
TEST_F(EndOfGameTest, ButtonsAreIgnoredWhileTheGameIsReplayed)
{
    PlainBoards(2);
    EndState& end = EndGame();
    session->SkipReplayPresentation();
    EXPECT_FALSE(end.OnButton(EndState::ContinueButton));
    EXPECT_FALSE(end.HasLeft());
}

// The resignation ends the game by itself, so Flow::EndGame is not called. An event and a leader
// with a bonus are ready, and neither may be scored with one player left, who alone makes up the
// final order.
TEST_F(EndOfGameTest, ASinglePlayerLeftSkipsTheEventsAndTheBonus)
{
    PlainBoards(2);
    Put(Current(), "IMPACT_OF_POPULATION");
    Board(1).SetLeader(Card(CardIds::TEVRO_DOMBREL, "P", 2));
    session->ResignPlayer(&P(0));
    ASSERT_TRUE(RunUntilKind(kEndOfGameTypeName));
    Settle();
    EXPECT_EQ(End().GetEventsEvaluated(), 0);
    EXPECT_TRUE(TraceOf("DOMBREL_CULT").empty());
    EXPECT_EQ(End().GetFinalOrder(), (std::vector<Player*>{&P(1)}));
}

// --- challenges ------------------------------------------------------------------------------------------

struct ChallengeCase {
    int local, other, stored;
    int margin, previous;
    std::vector<std::string> store;
};

class ChallengeTest : public EndOfGameTest, public ::testing::WithParamInterface<ChallengeCase> {};

// The margin is taken against the better of the two opponents: seat 2 is kept 4 below seat 1, so
// seat 1 sets it.
TEST_P(ChallengeTest, TheMarginAgainstTheBestOpponentAndTheStoredBest)
{
    const ChallengeCase& c = GetParam();
    config->scenario = Vesk::String("rome");
    outcome.storedMargin = c.stored;
    // The challenge's name comes from its texts.
    cardtest::MapTextSource texts;
    texts.tables["challengeStrings"]["sc-rome-name"] = "The Fall of Rome";
    // Declared after the texts it points to, so it is destroyed before them and never refers to
    // texts that are gone.
    cardtest::ScopedTextSource scopedTexts(&texts);
    PlainBoards(3);
    Board(0).culture = c.local;
    Board(1).culture = c.other;
    Board(2).culture = c.other - 4;
    EndState& end = EndGame();
    EXPECT_EQ(end.GetStep(), EndState::kChallengeResults);
    EXPECT_EQ(end.GetChallengeMargin(), c.margin);
    EXPECT_EQ(end.GetPreviousBestMargin(), c.previous);
    std::vector<std::string> store = outcome.With("store");
    // The two kinds of record are joined, stored margins first, so that one list per case covers
    // both.
    for (const std::string& s : outcome.With("improved")) store.push_back(s);
    EXPECT_EQ(store, c.store);
    EXPECT_STREQ(end.GetDialog()->title.CStr(), "The Fall of Rome");
    EXPECT_STREQ(end.GetDialog()->continueCaption.CStr(), "finish_btn");
}

// A margin of 5 replaces a stored 3, and the previous best is then reported as -1. It does not
// replace 5 or 9, which are reported instead. A tie gives 0 and beats a stored -1. Losing 20 to 25
// reports -1 for both and writes nothing.
INSTANTIATE_TEST_SUITE_P(
    Margins, ChallengeTest,
    ::testing::Values(ChallengeCase{30, 25, 3, 5, -1, {"store rome 5", "improved rome"}},
                      ChallengeCase{30, 25, -1, 5, -1, {"store rome 5", "improved rome"}},
                      ChallengeCase{30, 25, 5, 5, 5, {}}, ChallengeCase{30, 25, 9, 5, 9, {}},
                      ChallengeCase{25, 25, -1, 0, -1, {"store rome 0", "improved rome"}},
                      ChallengeCase{20, 25, 3, -1, -1, {}}));

TEST_F(EndOfGameTest, AFinishedChallengeShowsItsResultThenGoesToTheChallenges)
{
    config->scenario = Vesk::String("rome");
    config->cardSet = CardSetMix;
    PlainBoards(2);
    Board(0).culture = 9;
    EndState& end = EndGame();
    // Switched off after EndGame has settled, so that the challenge's result stays open and can be
    // read.
    presenter.closeDialogs = false;
    end.OnButton(EndState::ContinueButton);
    EXPECT_EQ(outcome.With("finished").size(), 1u);
    ASSERT_EQ(CurrentKind(), kShowInfoDialogStateTypeName);
    InfoDialog* result = end.GetChallengeDialog();
    ASSERT_TRUE(result);
    // The second number is the margin of 9 and the third the previous best, -1 as none better was
    // stored.
    EXPECT_EQ(result->numbers, (std::vector<int>{CardSetMix, 9, -1, 2}));
    EXPECT_EQ(result->players, (std::vector<Player*>{session->GetLocalGamePlayer()})) << "named by a loss's text";
    EXPECT_TRUE(outcome.With("leave").empty());
    // Closing the dialog is what lets the state leave. The pointer is not used after this, since
    // the state gives the dialog up, as the last check shows.
    result->Close();
    ASSERT_TRUE(RunUntil([&] { return !outcome.With("leave").empty(); }));
    EXPECT_EQ(outcome.With("leave"), (std::vector<std::string>{"leave 5"}));
    EXPECT_FALSE(End().GetChallengeDialog());
}

// --- online games -----------------------------------------------------------------------------------------

class OnlineEndTest : public EndOfGameTest {
protected:
    void SetUp() override
    {
        // The base version must run as well: it loads the cards and sets up dialogs and
        // statistics.
        EndOfGameTest::SetUp();
        config->isOnline = true;
    }
    // User ids are 100 plus the seat, so an entry in the result message can be traced to its
    // player.
    void SetUpOnline(int count)
    {
        PlainBoards(count);
        session->SetSessionId(4711);
        for (int seat = 0; seat < count; ++seat) P(seat).m_userId = 100 + seat;
    }
};

// Players still in the game come first, in seat order and not by culture: 21 stands before 34.
// Those who resigned follow in the order they left, with negative scores and the age in which they
// left as their final age.
TEST_F(OnlineEndTest, TheResultMessageListsResignedPlayersLastWithTheirPositions)
{
    SetUpOnline(4);
    // The age is moved by hand around the resignations, so each player has a different final age:
    // 1 for seat 2, 2 for seat 0 and 4 for the two who stayed.
    session->SetAge(1);
    session->ResignPlayer(&P(2));
    session->SetAge(2);
    session->ResignPlayer(&P(0));
    session->SetAge(4);
    Board(1).culture = 21;
    Board(3).culture = 34;
    outcome.lobbyKnows = true;
    EndState& end = EndGame();
    EXPECT_EQ(end.GetStep(), EndState::kOnlineResults);
    EXPECT_EQ(outcome.With("listen"),
              (std::vector<std::string>{"listen VESK_ServerUpdateUserRankResponseMessage 1"}));
    ASSERT_TRUE(outcome.sent);
    Vesk::RefPtr<Vesk::Config> tree = outcome.sent->WriteToConfig();
    EXPECT_EQ(tree->GetInt("sessionID", 0), 4711);
    std::vector<std::string> stats;
    for (const auto& item : tree->GetItemsOf("stats"))
        stats.push_back(std::to_string(item->GetInt("userID", 0)) + " " + item->GetString("login", "").CStr() + " " +
                        std::to_string(item->GetInt("score", 0)) + " " + std::to_string(item->GetInt("finalAge", 0)));
    EXPECT_EQ(stats, (std::vector<std::string>{"101 P1 21 4", "103 P3 34 4", "102 P2 -9 1", "100 P0 -8 2"}));
    // The lobby knows the unfinished session: the profile counts the game, lost by the resigned local player.
    EXPECT_EQ(outcome.With("analytics"), (std::vector<std::string>{"analytics 2 -1"}));
    EXPECT_EQ(outcome.With("lost").size(), 1u);
}

// With the session already finished in the lobby the profile is not changed again, but the result
// message still goes out once.
TEST_F(OnlineEndTest, TheProfileIsLeftAloneWhenTheLobbyHasFinishedTheSession)
{
    SetUpOnline(2);
    outcome.lobbyKnows = true;
    outcome.lobbyFinished = true;
    EndGame();
    EXPECT_TRUE(outcome.With("analytics").empty());
    EXPECT_EQ(outcome.With("send").size(), 1u);
}

// The pages can be turned while the answer is awaited, but the step stays at kAwaitRank until the
// rank message arrives.
TEST_F(OnlineEndTest, TheRankUpdateIsAwaitedThenShown)
{
    SetUpOnline(2);
    EndState& end = EndGame();
    ASSERT_EQ(outcome.listener, &end);
    EXPECT_TRUE(end.OnButton(EndState::ContinueButton));
    EXPECT_EQ(end.GetDialog()->page, EndOfGameDialog::RankingPage);
    // Ten seconds of frames pass without an answer, and the state goes on waiting.
    for (int i = 0; i < 100; ++i) Frame(100.0f);
    EXPECT_EQ(end.GetStep(), EndState::kAwaitRank);
    EXPECT_TRUE(end.GetDialog()->connecting);
    // The rank page opens before the rank is in; its experience waits for it.
    EXPECT_TRUE(end.OnButton(EndState::RankButton));
    EXPECT_EQ(end.GetDialog()->page, EndOfGameDialog::RankPage);
    EXPECT_EQ(end.GetStep(), EndState::kAwaitRank);
    EXPECT_TRUE(end.OnButton(EndState::SecondPageButton));

    Vesk::RefPtr<Vesk::Config> rank = Vesk::ParseYaml(Vesk::String("{xp_before: 100, xp_gained: 35}"));
    // A message of another name is not taken. The rank message is taken once, and a second copy is
    // turned down, so the experience cannot be applied twice.
    EXPECT_FALSE(end.OnNetMessage("VESK_SomethingElse", rank.Get()));
    EXPECT_TRUE(end.OnNetMessage(EndState::kRankMessage, rank.Get()));
    EXPECT_FALSE(end.OnNetMessage(EndState::kRankMessage, rank.Get()));
    RunUntil([&] { return end.GetStep() == EndState::kRankShown; });
    EXPECT_FALSE(end.GetDialog()->connecting);
    EXPECT_EQ(end.GetDialog()->xpGained, end.GetRankUpdate()->xpGained);
    // The same button as before, but with the rank known it also moves the step on to
    // kRankDetails.
    EXPECT_TRUE(end.OnButton(EndState::RankButton));
    EXPECT_EQ(end.GetDialog()->page, EndOfGameDialog::RankPage);
    EXPECT_EQ(end.GetStep(), EndState::kRankDetails);
    EXPECT_TRUE(end.OnButton(EndState::ResultsButton));
    EXPECT_EQ(end.GetDialog()->page, EndOfGameDialog::ResultsPage);
    EXPECT_TRUE(end.OnButton(EndState::LobbyButton));
    EXPECT_EQ(outcome.With("leave"), (std::vector<std::string>{"leave 1"}));
}

// A connection lost before the server answered leaves the online step
// pending: connected again, the state listens anew and sends the result
// only when it never went out.
TEST_F(OnlineEndTest, ALostConnectionSendsTheResultAgainOnlyWhenItNeverWentOut)
{
    SetUpOnline(2);
    // Set before the end starts, so the first sending already fails. The attempt is recorded all
    // the same, which is why the counts below start at 1.
    outcome.connected = false;
    EndState& end = EndGame();
    EXPECT_EQ(outcome.With("send").size(), 1u) << "tried while offline";
    EXPECT_TRUE(end.OnButton(EndState::ContinueButton));
    RunUntil([&] { return end.GetStep() == EndState::kAwaitRank; });
    // Marks the step as pending by hand, once the state has reached the wait for the rank, as a
    // broken connection would.
    end.SetOnlineStepPending(true);
    for (int i = 0; i < 10; ++i) Frame(100.0f);
    EXPECT_EQ(outcome.With("send").size(), 1u) << "nothing goes out while offline";
    EXPECT_TRUE(end.IsOnlineStepPending());

    outcome.connected = true;
    // Cleared so that the check below proves a new registration and not the one made at the start.
    outcome.listener = nullptr;
    for (int i = 0; i < 10; ++i) Frame(100.0f);
    EXPECT_EQ(outcome.With("send").size(), 2u) << "the result that never went out";
    EXPECT_EQ(outcome.listener, &end) << "the answer is listened for again";
    EXPECT_FALSE(end.IsOnlineStepPending());

    // Pending a second time with the result already delivered: the flag is cleared again, but the
    // count of messages stays at 2.
    end.SetOnlineStepPending(true);
    for (int i = 0; i < 10; ++i) Frame(100.0f);
    EXPECT_EQ(outcome.With("send").size(), 2u) << "a result that went out is not sent twice";
    EXPECT_FALSE(end.IsOnlineStepPending());

    Vesk::RefPtr<Vesk::Config> rank = Vesk::ParseYaml(Vesk::String("{xp_before: 100, xp_gained: 35}"));
    // The answer is still accepted after the reconnection and leads to the same step as in an
    // undisturbed game.
    EXPECT_TRUE(end.OnNetMessage(EndState::kRankMessage, rank.Get()));
    EXPECT_TRUE(end.HasResultAnswer());
    RunUntil([&] { return end.GetStep() == EndState::kRankShown; });
}

// The lobby is told when the end state settles; no button is pressed in this test.
TEST_F(OnlineEndTest, TheGameOverSituationGoesToTheLobby)
{
    SetUpOnline(2);
    EndGame();
    EXPECT_EQ(outcome.With("lobby situation"), (std::vector<std::string>{"lobby situation=8"}));
}

}  // namespace
}  // namespace sessiontest
