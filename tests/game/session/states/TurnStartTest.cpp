// The start of a turn: the new round and its countdown to the end of the
// game, the turn player's waiting tactics becoming common (or merging), his
// once-per-turn marks, FENDROSK's token, the Olympic games running out and
// the notices of the final round.
#include "game/rules/cards/CardIds.h"
#include "game/session/states/EndOfGame.h"
#include "game/session/states/InitPlayerRound.h"
#include "game/session/states/PoliticsAndActions.h"
#include "tests/game/rules/image/PlayerImageTestSupport.h"
#include "tests/game/session/GameSessionFixture.h"

namespace sessiontest {
namespace {

using namespace Zov;
using Round = GameSession::InitPlayerRound;

// Two presenter callbacks are replaced by counters, so the tests can check how often night fell
// and how often the games token was put up or taken away. A replaced callback no longer runs the
// RecordingPresenter version, so these two events must be read from the counters and not through
// Count().
class NightPresenter : public RecordingPresenter {
public:
    void SetNight(Player* player, bool night) override { nights += night ? 1 : 0; }
    void ShowOlympicGamesToken(bool shown) override { shown ? ++olympicShown : ++olympicRemoved; }
    int nights = 0;
    int olympicShown = 0;
    int olympicRemoved = 0;
};

// A test puts a fresh state in place with Install and then either runs a single step with RunStep,
// to look at what that step alone did, or lets frames pass with RunTurnStart until the turn proper
// or the end of the game is reached.
class TurnStartTest : public SessionTest {
protected:
    void SetUp() override
    {
        SetUpGame(3);
        session->SetPresenter(&night);
        night.closeDialogs = true;
        LoadMilitaryCards(
            "- {id: FIGHTING_BAND, age: 1, type: T, statId: 1092, count: 2, tacticReq: [1, 1, 0]}\n"
            "- {id: LEGION, age: 1, type: T, statId: 1093, count: 1, tacticReq: [3, 0, 0]}\n");
    }
    // A start-of-turn state of the seat, current, at the given step.
    Round& Install(int seat, int step)
    {
        session->SetTurnPlayer(&P(seat));
        // The fixture keeps its own reference because another state will replace this one in the
        // session. GetStep and GetDelay stay readable after that, and a state that hands over
        // within Step is not destroyed while it still runs.
        state = new Round(session.Get(), false);
        session->ReplaceGameState(state.Get());
        state->SetStep(step);
        return *state;
    }
    void RunStep(int step)
    {
        state->SetStep(step);
        state->Step(0.0f);
    }
    // Runs the state's steps until the turn (or the end of the game) begins.
    void RunTurnStart()
    {
        // Both kinds are accepted so that a game that ends does not count as a failure to start
        // the turn. A failure here leaves this helper but not the calling test, which goes on to
        // its own checks.
        ASSERT_TRUE(RunUntil([&] {
            return CurrentKind() == kPoliticsAndActionsTypeName || CurrentKind() == kEndOfGameTypeName;
        }));
    }
    CardInstanceRef Tactic(const char* id, bool improved)
    {
        CardInstanceRef card = Instance(id);
        card->SetImproved(improved);
        return card;
    }
    std::vector<CardInstanceRef>& Waiting(int seat) { return session->GetTable()->GetTactics(seat); }
    std::vector<CardInstanceRef>& Common() { return session->GetCommonTactics(); }
    std::vector<std::string> LogTexts()
    {
        std::vector<std::string> out;
        for (const GameLog::Line& line : session->GetGameLog().GetLines()) out.push_back(line.text.CStr());
        return out;
    }

    NightPresenter night;
    Vesk::RefPtr<Round> state;
    imagetest::Cards cards;
};

// --- the new round and the countdown ----------------------------------------------------------

TEST_F(TurnStartTest, EachNewRoundMovesTheCountdownToTheFinalRoundAndThenTheEnd)
{
    // The first three columns are the state before the turn, newRound picks the seat, and the rest
    // is what must hold afterwards. Read downwards, the first four rows are one game: 2 extra
    // rounds become 1, then 0 with the final round pending, then the final round itself, and the
    // next new round ends the game.
    const struct {
        int extraRounds;
        bool pending;
        bool final;
        bool newRound;
        // after
        int extraRoundsAfter;
        bool pendingAfter;
        bool finalAfter;
        bool ended;
    } cases[] = {
        {2, false, false, true, 1, false, false, false},
        {1, false, false, true, 0, true, false, false},
        {0, true, false, true, 0, false, true, false},
        {0, false, true, true, 0, false, true, true},
        // Not the start player's turn: no new round, nothing moves.
        {1, true, false, false, 1, true, false, false},
        {0, false, true, false, 0, false, true, false},
    };
    for (const auto& c : cases) {
        // The rows share one session, so everything the countdown touches is written anew, wars
        // included: allowing them here makes it visible when a row forbids them.
        session->SetRound(1);
        session->SetExtraRoundsLeft(c.extraRounds);
        session->SetFinalRoundPending(c.pending);
        session->SetFinalRound(c.final);
        session->SetWarsAllowed(true);
        night.nights = 0;
        // Seat 0 is the start player, so his turn opens a round; seat 1 runs through the same step
        // without opening one.
        Install(c.newRound ? 0 : 1, Round::kStepNewRound);
        RunTurnStart();
        EXPECT_EQ(CurrentKind() == kEndOfGameTypeName, c.ended) << c.extraRounds << c.pending << c.final;
        EXPECT_EQ(session->GetExtraRoundsLeft(), c.extraRoundsAfter);
        EXPECT_EQ(session->IsFinalRoundPending(), c.pendingAfter);
        EXPECT_EQ(session->IsFinalRound(), c.finalAfter);
        // True for the third row alone. The fourth row is already in the final round, so wars stay
        // as the test set them and night does not fall again.
        const bool finalBegins = !c.final && c.finalAfter;
        EXPECT_EQ(session->AreWarsAllowed(), !finalBegins);
        EXPECT_EQ(night.nights, finalBegins ? 3 : 0);
        // A new round takes the number from 1 to 2, but a new round that ends the game is not
        // counted and leaves it at 1.
        EXPECT_EQ(session->GetRound(), c.newRound && !c.ended ? 2 : 1);
    }
}

TEST_F(TurnStartTest, OnlyANewRoundWritesItsHeadingAndTheFirstPostsTheStartNotice)
{
    Install(0, Round::kStepNewRound);
    RunTurnStart();
    Install(1, Round::kStepNewRound);
    RunTurnStart();
    const std::vector<GameLog::Line>& lines = session->GetGameLog().GetLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(night.Count("chat chat-log-start"), 1);
    // An empty line, then the heading of round 1, whose lines stand below it.
    EXPECT_TRUE(lines[0].text.IsEmpty());
    EXPECT_NE(std::string(lines[1].text.CStr()).find("log-round-n|1"), std::string::npos);
    EXPECT_EQ(lines[1].indent, 0);
    int headings = 0;
    for (const GameLog::Line& line : lines) headings += std::string(line.text.CStr()).find("log-round-n") != std::string::npos;
    EXPECT_EQ(headings, 1);
    EXPECT_EQ(session->GetRound(), 1);
    // The second round's heading closes the first round's block.
    Install(0, Round::kStepNewRound);
    RunTurnStart();
    EXPECT_EQ(session->GetRound(), 2);
    EXPECT_EQ(night.Count("chat chat-log-start"), 1);
}

TEST_F(TurnStartTest, TheFinalRoundNoticesEveryTurnAndShowsItsDialogOnlyToAPersonHere)
{
    session->SetFinalRound(true);
    session->SetRound(5);
    // Seat 2 becomes the contrast to seat 1: the log notice must still come for him, the dialog
    // must not.
    P(2).SetAI(0);
    for (int seat : {1, 2}) {
        night.dialogs.clear();
        const int before = night.Count("dialog");
        Install(seat, Round::kStepResets);
        RunTurnStart();
        EXPECT_EQ(LogTexts().back(), "dt_last_turn");
        EXPECT_EQ(night.Count("dialog") - before, seat == 1 ? 1 : 0) << seat;
        if (seat == 1) {
            ASSERT_FALSE(night.dialogs.empty());
            EXPECT_STREQ(night.dialogs.back()->text.CStr(), "dt_last_turn_info");
        }
    }
}

// --- tactics ------------------------------------------------------------------------------------

TEST_F(TurnStartTest, AWaitingTacticJoinsTheCommonTacticsOrMergesIntoOneOfItsKind)
{
    // The result tells how the card ended up: 0 for a common tactic of its own, 1 for a merge of
    // two plain cards, 2 for a plain card going into an improved one, 3 for an improved card going
    // into a plain one. Rows four and five differ in whether the player follows the card he laid
    // out, and the improvement reaches his board only if he does.
    const struct {
        int version;
        bool commonImproved;
        bool newImproved;
        const char* commonId;
        bool follows;
        int result;
        bool merged;
        bool playerImproved;
        bool commonImprovedAfter;
    } cases[] = {
        {300, false, false, "LEGION", true, 0, false, false, false},
        {300, false, false, "FIGHTING_BAND", true, 1, true, false, false},
        {300, false, false, "FIGHTING_BAND", false, 1, true, false, false},
        // Improved cards merge only before 286.
        {285, true, false, "FIGHTING_BAND", true, 2, true, true, true},
        {285, true, false, "FIGHTING_BAND", false, 2, true, false, true},
        {285, false, true, "FIGHTING_BAND", true, 3, true, true, true},
        {286, true, false, "FIGHTING_BAND", true, 0, false, false, true},
        {286, false, true, "FIGHTING_BAND", true, 0, false, false, false},
    };
    for (const auto& c : cases) {
        session->SetVersion(c.version);
        Common().clear();
        Waiting(0).clear();
        session->GetDiscardedCards().clear();
        P(0).GetImage()->tacticImproved = false;
        CardInstanceRef common = Tactic(c.commonId, c.commonImproved);
        // Seat -1 stands for the common area, so this card is already common when the player's own
        // is handled.
        session->GetTable()->LayOutTactic(-1, common.Get());
        CardInstanceRef played = Tactic("FIGHTING_BAND", c.newImproved);
        session->GetTable()->LayOutTactic(0, played.Get());
        session->SetFollowedTactic(&P(0), c.follows ? played.Get() : nullptr);

        EXPECT_EQ(session->MakeTacticCommon(&P(0)), c.result) << c.version << c.commonImproved << c.newImproved;
        EXPECT_TRUE(Waiting(0).empty());
        EXPECT_EQ(Common().size(), c.merged ? 1u : 2u);
        EXPECT_EQ(session->GetDiscardedCards().size(), c.merged ? 1u : 0u);
        if (c.merged) {
            EXPECT_EQ(played->GetLocation(), LocationSession);
            // The played card has left the table, so a player who followed it must now follow the
            // common card it merged into. One who did not follow it gets nothing to follow.
            EXPECT_EQ(session->GetFollowedTactic(&P(0)), c.follows ? common.Get() : nullptr);
        }
        EXPECT_EQ(P(0).GetImage()->tacticImproved, c.playerImproved);
        // In the sixth row the common card began plain and takes over the improvement of the card
        // merged into it; under rules 286 the same pair stays apart and keeps its marks.
        EXPECT_EQ(common->IsImproved(), c.commonImprovedAfter);
    }
}

TEST_F(TurnStartTest, WaitingTacticsAreHandledNewestFirstAndAPlainMergeOfOneCardDoesNotWait)
{
    // Two waiting cards: two log lines, newest first, and the 2 s pause.
    Install(0, Round::kStepTrace);
    CardInstanceRef legion = Tactic("LEGION", false), band = Tactic("FIGHTING_BAND", false);
    session->GetTable()->LayOutTactic(0, legion.Get());
    session->GetTable()->LayOutTactic(0, band.Get());
    RunStep(Round::kStepTrace);
    EXPECT_EQ(state->GetStep(), Round::kStepTactics);
    const int lines = session->GetGameLog().GetLineCount();
    RunStep(Round::kStepTactics);
    ASSERT_EQ(session->GetGameLog().GetLineCount(), lines + 2);
    EXPECT_EQ(LogTexts()[size_t(lines)].find("log-tactic-becomes-common"), 0u);
    ASSERT_EQ(Common().size(), 2u);
    EXPECT_EQ(Common()[0].Get(), band.Get());
    EXPECT_GT(state->GetDelay(), 1000.0f);

    // One card merging into a plain common one: no pause.
    Install(1, Round::kStepTactics);
    // This half builds on the first: the band made common there is the one that seat 1's card
    // merges into. The state moves straight on to the resets with no delay.
    CardInstanceRef second = Tactic("FIGHTING_BAND", false);
    session->GetTable()->LayOutTactic(1, second.Get());
    RunStep(Round::kStepTactics);
    EXPECT_EQ(LogTexts().back().find("log-tactic-merge"), 0u);
    EXPECT_EQ(state->GetDelay(), 0.0f);
    EXPECT_EQ(state->GetStep(), Round::kStepResets);
}

TEST_F(TurnStartTest, HeskuVorluKeepsHisTacticsFromRules286AndTheTraceSaysSoAlways)
{
    const CardDefinition* vorlu = cards.Leader(CardIds::HESKU_VORLU);
    for (int version : {285, 286}) {
        session->SetVersion(version);
        Common().clear();
        Waiting(0).clear();
        P(0).GetImage()->leader = vorlu;
        Install(0, Round::kStepTrace);
        CardInstanceRef card = Tactic("LEGION", false);
        session->GetTable()->LayOutTactic(0, card.Get());
        const int traced = session->GetTrace().GetLineCount();
        RunStep(Round::kStepTrace);
        const std::string last = session->GetTrace().GetLine(session->GetTrace().GetLineCount() - 1).CStr();
        EXPECT_NE(last.find("VORLU_KEEP 1093 1"), std::string::npos) << version;
        // Both passes write the same text, so in the second one the last line could be left from
        // the first. The higher count shows that this step wrote it.
        EXPECT_GT(session->GetTrace().GetLineCount(), traced);
        // Rules 286 skip the tactics step altogether, which is how the card stays his; under 285
        // it goes on to be handled like another player's.
        EXPECT_EQ(state->GetStep(), version >= 286 ? Round::kStepResets : Round::kStepTactics) << version;
    }
}

// --- per-turn resets and leader effects --------------------------------------------------------------

TEST_F(TurnStartTest, TheTurnPlayersOncePerTurnMarksAreCleared)
{
    const CardDefinition* quendras2 = cards.Leader(CardIds::VAUDREL_QUENDRAS_2);
    const CardDefinition* quendras = cards.Leader(CardIds::VAUDREL_QUENDRAS);
    for (const CardDefinition* leader : {quendras, quendras2}) {
        PlayerImage& board = *P(0).GetImage();
        board.leader = leader;
        board.tradeRouteUsed = board.militaryForCivilUsed = board.linerUsed = board.crossUpgradeDone = true;
        board.specialTechCounter = 2;
        board.kidnappedCard = quendras;
        board.secondPoliticalActionUsed = true;
        PlayerImage& other = *P(1).GetImage();
        other.linerUsed = true;
        Install(0, Round::kStepResets);
        RunStep(Round::kStepResets);
        EXPECT_FALSE(board.tradeRouteUsed || board.militaryForCivilUsed || board.linerUsed || board.crossUpgradeDone);
        EXPECT_EQ(board.specialTechCounter, 0);
        EXPECT_EQ(board.kidnappedCard, nullptr);
        // Of the two leaders tried, VAUDREL_QUENDRAS_2 gets this mark cleared, while with
        // VAUDREL_QUENDRAS it is still set after the step.
        EXPECT_EQ(board.secondPoliticalActionUsed, leader != quendras2);
        EXPECT_TRUE(other.linerUsed);
    }
}

TEST_F(TurnStartTest, FendroskGivesATokenAtTheStartOfEachTurnUpToThree)
{
    P(0).GetImage()->leader = cards.Leader(CardIds::FENDROSK);
    for (int turn = 1; turn <= 4; ++turn) {
        Install(0, Round::kStepResets);
        RunStep(Round::kStepResets);
        // The count goes 1, 2, 3 and then stays at 3 on the fourth turn.
        EXPECT_EQ(P(0).GetFendroskTokens(), std::min(turn, 3)) << turn;
    }
}

TEST_F(TurnStartTest, TheOlympicGamesEndAtTheStartOfTheTurnOfThePlayerWhoDeclaredThem)
{
    P(1).GetImage()->olympicGames = true;
    Install(1, Round::kStepHandOver);
    RunStep(Round::kStepHandOver);
    EXPECT_FALSE(P(1).GetImage()->olympicGames);
    EXPECT_EQ(night.olympicRemoved, 1);
    const std::vector<std::string> texts = LogTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "end-olympic-games"), texts.end());
    EXPECT_EQ(CurrentKind(), kPoliticsAndActionsTypeName);
}

}  // namespace
}  // namespace sessiontest
