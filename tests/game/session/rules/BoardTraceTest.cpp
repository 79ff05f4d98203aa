// The board snapshot in the game trace, compared with lines written by hand
// from the board: the common lines, the area lines, the tactic, the
// leaders', wonders' and pacts' end-of-turn lines and the end-of-game form.
#include "tests/game/session/TurnTestSupport.h"

namespace sessionturn {
namespace {

// Sets up a small game at round 2 of age 1 and compares the lines TraceBoard adds with literal
// text. Snapshot returns whole lines with their four leading numbers, while TraceWith gives them
// from the key on and, without a start line, searches the whole trace, so results of several
// snapshots add up within a test.
class BoardTraceTest : public TurnTest {
protected:
    void SetUp() override { Start(2); }
    void Start(int players)
    {
        SetUpGame(players);
        session->SetRound(2);
        session->SetAge(1);
        // With this context the end-of-turn lines for seat 0 begin with "1 2 0 0".
        session->GetTrace().SetContext(1, 2, 0);
    }
    // The board's stored values the snapshot reads, set without a
    // recalculation so that the expected lines follow from this test alone.
    void Rates(int seat, int science, int culture, int strength)
    {
        // The parameters follow the order of the ET_RATES line: Rates(0, 2, 1, 4) shows up there
        // as 2 1 4.
        PlayerImage& board = Board(seat);
        board.scienceRate = science;
        board.cultureRate = culture;
        board.strength = strength;
    }
    std::vector<std::string> Snapshot(int seat, bool endOfGame)
    {
        // The line count is taken before the call, so only what this snapshot adds is returned,
        // not what the setup traced.
        const int first = session->GetTrace().GetLineCount();
        session->TraceBoard(&P(seat), endOfGame);
        return TraceFrom(first);
    }
    static std::vector<std::string> Keys(const std::vector<std::string>& lines)
    {
        // The key is the fifth word, after the four leading numbers: "5 9 1 1 EOG_CC 77" gives
        // EOG_CC. A line with fewer words would give its last one.
        std::vector<std::string> keys;
        for (const std::string& line : lines) {
            std::istringstream words(line);
            std::string word;
            for (int i = 0; i < 5; ++i) words >> word;
            keys.push_back(word);
        }
        return keys;
    }
    const MilitaryCardDefinition* Band()
    {
        // A tactic that takes two infantry and adds 1 strength for each complete group. Its
        // statId, 601, is the number by which the trace lines name it.
        return MilitaryCard("{id: FIGHTING_BAND, age: 0, statId: 601, type: T, tacticReq: [2], "
                            "effect: {generic_effects: [1, 0]}}");
    }
};

TEST_F(BoardTraceTest, EndOfTurnSnapshotOfAPlainBoard)
{
    // Two workers on an age 0 farm fill the first place of ET_FARM; the ages without a farm show
    // -1. The last argument puts one blue token on the card.
    Place(0, Tech("AGRICULTURE", "farm", 0, "F: 1"), 2, 1);
    Place(0, Tech("SWORDSMEN", "inf", 1, "x: 2"), 2);
    // Ten blue tokens, twelve yellow ones and one idle worker. ET_YTOK begins with the total, 12 +
    // 1 + 2 farmers + 2 soldiers = 17, and ET_BTOK with 10 + 1 on the farm = 11.
    Banks(0, 10, 12, 1);
    PlayerImage& board = Board(0);
    Rates(0, 2, 1, 4);
    board.science = 4;
    board.culture = 7;
    board.food = 1;
    board.resources = 0;
    // ET_ACT gives the totals first and then what is left: 3 civil actions left and 1 used make 4,
    // and the 2 military ones are untouched, hence 4 2 3 2.
    board.civilActions = 3;
    board.usedCivilActions = 1;
    board.militaryActions = 2;
    EXPECT_EQ(Snapshot(0, false), (std::vector<std::string>{
                                      "1 2 0 0 ET_RATES 2 1 4 0",
                                      "1 2 0 0 ET_STUFF 4 7 1 0",
                                      "1 2 0 0 ET_ACT 4 2 3 2",
                                      "1 2 0 0 ET_YTOK 17 12 1 2 2 0",
                                      "1 2 0 0 ET_BTOK 11 10 1 0",
                                      "1 2 0 0 ET_HAPPY 0 0 2 1",
                                      "1 2 0 0 ET_CHAND 0 4",
                                      "1 2 0 0 ET_STATE 0 0 0 0 0 0",
                                      "1 2 0 0 ET_FARM 2 -1 -1 -1",
                                      "1 2 0 0 ET_INF -1 2 -1 -1",
                                      "1 2 0 0 ET_TACTIC 0 0 0 0 0 0",
                                  }));
}

TEST_F(BoardTraceTest, ExtraMilitaryLineOnlyWithSomethingLeftOverForUnits)
{
    // Only urban resources left: nothing to report.
    Board(0).extraUrbanResources = 2;
    // Called for its trace alone; the lines stay there and are counted again by the last check of
    // this test.
    Snapshot(0, false);
    EXPECT_TRUE(TraceWith("ET_EXMIL").empty());
    // Two extra military actions this turn besides the two of the board; one is left.
    Board(0).militaryBoost = 2;
    // 1 left and 3 used make 4, of which 2 are the boost, so ET_ACT still reports a total of 2
    // military actions and only its last number drops to 1.
    Board(0).militaryActions = 1;
    Board(0).usedMilitaryActions = 3;
    Board(0).extraUnitResources = 1;
    Snapshot(0, false);
    EXPECT_EQ(TraceWith("ET_EXMIL"), (std::vector<std::string>{"ET_EXMIL 1 1 0 2"}));
    EXPECT_EQ(TraceWith("ET_ACT"), (std::vector<std::string>{"ET_ACT 4 2 4 2", "ET_ACT 4 2 4 1"}));
}

TEST_F(BoardTraceTest, TacticLinesNegateTheImprovedTacticAndMeasureTheLeader)
{
    const MilitaryCardDefinition* band = Band();
    // Four infantry make two groups of the band. At 1 strength each that is 2, and the improved
    // tactic doubles it to 4, while the group count stays 2. The improved form is told apart by
    // the minus sign before 601.
    Place(0, Tech("WARRIORS", "inf", 0, "x: 1"), 4);
    SetLeader(0, Leader("TARVUSH_UDRIM"));
    Board(0).SetTactic(band, false);
    Snapshot(0, false);
    Board(0).SetTactic(band, true);
    Snapshot(0, false);
    EXPECT_EQ(TraceWith("ET_TACTIC"),
              (std::vector<std::string>{"ET_TACTIC 601 2 2 0 0 0", "ET_TACTIC -601 4 2 0 0 0"}));
    // The leader's line repeats the signed id of the tactic and ends with the strength it gives.
    EXPECT_EQ(TraceWith("TARBU_STR"), (std::vector<std::string>{"TARBU_STR 601 0 2", "TARBU_STR -601 0 4"}));
}

TEST_F(BoardTraceTest, WithoutATacticOnlyTarvushWritesHisZeroLine)
{
    SetLeader(0, Leader("TARVUSH_UDRIM"));
    SetLeader(1, Leader("HORMAK"));
    Snapshot(0, false);
    Snapshot(1, false);
    // Parentheses matter here: they make two copies of the line, one for each seat's snapshot.
    EXPECT_EQ(TraceWith("ET_TACTIC"), (std::vector<std::string>(2, "ET_TACTIC 0 0 0 0 0 0")));
    EXPECT_EQ(TraceWith("TARBU_STR"), (std::vector<std::string>{"TARBU_STR 0 0 0"}));
    // HORMAK is given to seat 1 to show that a leader with a tactic line of his own stays silent
    // when there is no tactic.
    EXPECT_TRUE(TraceWith("HORMI_STR").empty());
}

// KEMBRALT_HORVANTE's military actions left, as the three bands he counts.
TEST_F(BoardTraceTest, HorvantesActionsLeftBands)
{
    SetLeader(0, Leader("KEMBRALT_HORVANTE_2"));
    // Indexed by the actions left, from 0 to 5. The three counts sum to 2 in each line and move
    // from the first band to the last as the actions grow; 2 and 3 left give the same line.
    const std::vector<std::string> expected = {"KEMBO_MA 2 0 0", "KEMBO_MA 1 1 0", "KEMBO_MA 0 2 0",
                                               "KEMBO_MA 0 2 0", "KEMBO_MA 0 1 1", "KEMBO_MA 0 0 2"};
    for (int left = 0; left <= 5; ++left) {
        Board(0).militaryActions = left;
        Snapshot(0, false);
    }
    EXPECT_EQ(TraceWith("KEMBO_MA"), expected);
    EXPECT_EQ(TraceWith("KEMBO_STR").front(), "KEMBO_STR 0");
}

TEST_F(BoardTraceTest, OstrefoAloneComparesWithNobody)
{
    SetLeader(0, Leader("TIRAKUN_OSTREFO"));
    // The number is the rival's strength less his own, 7 - 4 = 3, so it is positive when he is
    // behind.
    Rates(0, 0, 0, 4);
    Rates(1, 0, 0, 7);
    Snapshot(0, false);
    EXPECT_EQ(TraceWith("OSTREFO_DIFF"), (std::vector<std::string>{"OSTREFO_DIFF 3"}));
}

// A player who resigned is no longer compared with; games of older builds
// still compared with him.
TEST_F(BoardTraceTest, OstrefoComparesWithThePlayersStillInTheGame)
{
    // With strengths 4, 7 and a resigned 9, counting only seated players gives 7 - 4 = 3. The
    // revision just below the constant still counts the 9 and gives 9 - 4 = 5, which also shows
    // that the strongest rival decides.
    const struct {
        int revision;
        const char* line;
    } cases[] = {
        {kNewestRulesRevision, "OSTREFO_DIFF 3"},
        {kRevisionOstrefoTraceSeatedOnly - 1, "OSTREFO_DIFF 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.revision);
        RenewSession();
        // Set after the session is renewed and before Start, so that the game is set up under the
        // revision being tested.
        config->rulesRevision = c.revision;
        Start(3);
        // The players are looked up before the resignation, which shortens the list of seated
        // players; the later steps use these pointers rather than seat numbers.
        Player* ostrefo = &P(0);
        Player* other = &P(1);
        Player* leaving = &P(2);
        leaving->GetImage()->strength = 9;
        session->ResignPlayer(Vesk::RefPtr<Vesk::Player>(leaving));
        ASSERT_EQ(session->GetPlayerCount(), 2);
        ostrefo->GetImage()->SetLeader(Leader("TIRAKUN_OSTREFO"));
        ostrefo->GetImage()->strength = 4;
        other->GetImage()->strength = 7;
        const int first = session->GetTrace().GetLineCount();
        session->TraceBoard(ostrefo, false);
        EXPECT_EQ(TraceWith("OSTREFO_DIFF", first), (std::vector<std::string>{c.line}));
    }
}

class LonelyBoardTraceTest : public BoardTraceTest {
protected:
    // Replaces the base SetUp instead of extending it, so the game is set up only once, with a
    // single player.
    void SetUp() override { Start(1); }
};

TEST_F(LonelyBoardTraceTest, OstrefoWithoutOtherPlayersWritesTheFloor)
{
    SetLeader(0, Leader("TIRAKUN_OSTREFO"));
    Snapshot(0, false);
    // With no rival to raise it, the comparison stays at its starting value, -999.
    EXPECT_EQ(TraceWith("OSTREFO_DIFF"), (std::vector<std::string>{"OSTREFO_DIFF -999"}));
}

TEST_F(BoardTraceTest, EndOfGameSnapshotListsTheHandsInsteadOfTheTurnsLines)
{
    // This leader and the boost set below belong to end-of-turn lines; the key list shows that
    // neither OSTREFO_DIFF nor ET_EXMIL gets into the final form.
    SetLeader(1, Leader("TIRAKUN_OSTREFO"));
    const CardDefinition* temple = Civil("{id: MONOTHEISM, age: 2, type: temple, statId: 77}");
    const MilitaryCardDefinition* raid = MilitaryCard("{id: RAID_1, age: 1, type: A, statId: 88}");
    const MilitaryCardDefinition* band = Band();
    Board(1).AddCardToHand(temple, false, -1);
    P(1).AddMilitaryCardToHand(raid);
    P(1).AddMilitaryCardToHand(band);
    Board(1).militaryBoost = 1;
    session->SetRound(9);
    const std::vector<std::string> lines = Snapshot(1, true);
    EXPECT_EQ(Keys(lines), (std::vector<std::string>{"ET_RATES", "ET_STUFF", "ET_ACT", "ET_YTOK", "ET_BTOK",
                                                     "ET_HAPPY", "ET_STATE", "ET_TACTIC", "EOG_CC", "EOG_MC",
                                                     "EOG_MC"}));
    // rfind with position 0 tests only the start of the line. The 9 is the round set above, not
    // the 2 given to the trace context in Start.
    EXPECT_EQ(lines.front().rfind("5 9 1 1 ", 0), 0u);
    // Hand cards are listed by statId, one line each, civil before military and in the order they
    // were added.
    EXPECT_EQ(lines[8], "5 9 1 1 EOG_CC 77");
    EXPECT_EQ(lines[9], "5 9 1 1 EOG_MC 88");
    EXPECT_EQ(lines[10], "5 9 1 1 EOG_MC 601");
}

TEST_F(BoardTraceTest, WondersAndPactsOfTheTurnsEnd)
{
    // Two infantry and one artillery give the wall 2 + 1 = 3 strength, written as WALL_STR 3 2 1.
    Place(0, Tech("SWORDSMEN", "inf", 1, "x: 2"), 2);
    Place(0, Tech("CANNON", "art", 2, "x: 3"), 1);
    AddWonder(0, Wonder("GREAT_WALL"));
    AddWonder(0, Wonder("OCEAN_LINER_SERVICE_2", 3));
    Banks(0, 0, 0, 2);
    const MilitaryCardDefinition* alliance = MilitaryCard("{id: MILITARY_ALLIANCE, age: 2, type: P, statId: 71}");
    const MilitaryCardDefinition* promise =
        MilitaryCard("{id: PROMISE_OF_MILITARY_PROTECTION, age: 2, type: P, statId: 72}");
    // The two pacts name the players in opposite order, yet both are added to seat 0's board,
    // whose snapshot writes a line for each.
    Board(0).AddPact(alliance, &P(0), &P(1), &P(0));
    Board(0).AddPact(promise, &P(1), &P(0), &P(1));
    Snapshot(0, false);
    EXPECT_EQ(TraceWith("ET_OTH"), (std::vector<std::string>{"ET_OTH 0 2 0 2"}));
    EXPECT_EQ(TraceWith("LINER_UNU"), (std::vector<std::string>{"LINER_UNU 1"}));
    EXPECT_EQ(TraceWith("WALL_STR"), (std::vector<std::string>{"WALL_STR 3 2 1"}));
    EXPECT_EQ(TraceWith("PC_MA_STR"), (std::vector<std::string>{"PC_MA_STR 3"}));
    EXPECT_EQ(TraceWith("PC_POMP_STR"), (std::vector<std::string>{"PC_POMP_STR 4"}));
    // The liner used this turn says nothing.
    Board(0).linerUsed = true;
    Snapshot(0, false);
    // TraceWith still finds the line of the first snapshot, so a size of 1 means the second one
    // added none.
    EXPECT_EQ(TraceWith("LINER_UNU").size(), 1u);
}

}  // namespace
}  // namespace sessionturn
