// The player's start settings and scenario bonuses, the completed
// colonisation, FENDROSK's tokens and the turn resets.
#include "game/rules/player/PlayerAvatar.h"
#include "tests/game/rules/player/PlayerTurnTestSupport.h"

namespace {

using turntest::CardInstance;
using turntest::CardInstanceRef;
using txtest::Strings;

class StartSettingsTest : public turntest::PlayerTurnTest {};

// A single player image is reused for the four seats, so its action counts are put back at the
// start of each pass. The two military actions are not simply dropped: they move to the used side,
// which is why militaryActions reads 0 and usedMilitaryActions reads 2. Starting from 4 civil
// actions, seat 0 is left with 1 and seat 3 with the full 4.
TEST_F(StartSettingsTest, TheFirstRoundGivesOneMoreCivilActionPerSeatAndNoMilitary)
{
    for (int position = 0; position < 4; ++position) {
        Zov::PlayerImage& im = I(0);
        im.civilActions = 4;
        im.militaryActions = 2;
        im.usedCivilActions = 0;
        im.usedMilitaryActions = 0;
        P(0).ApplyScenarioBonuses(position);
        EXPECT_EQ(im.GetCivilActions(), position + 1) << position;
        EXPECT_EQ(im.militaryActions, 0) << position;
        EXPECT_EQ(im.usedMilitaryActions, 2) << position;
        EXPECT_EQ(P(0).GetTurnPosition(), position);
    }
}

// While the substitute count is active it is what GetCivilActions answers, and the seat-based
// allowance must not raise it. At seat 3 the ordinary rule would give 4, yet the answer stays 1.
TEST_F(StartSettingsTest, ASubstituteCountOfOneKeepsOneEverywhere)
{
    for (int position = 0; position < 4; ++position) {
        I(0).substituteActive = true;
        I(0).substituteCivilActions = 1;
        P(0).ApplyScenarioBonuses(position);
        EXPECT_EQ(I(0).GetCivilActions(), 1) << position;
    }
}

// The bonuses are applied twice on purpose, because a repeated call must neither add the values up
// nor enter the flag again. With bonusStrength 2 and geometricStrength 3 both set, the strength
// bonus is 3, not their sum of 5. Player 1 has no settings here and reads 0, so the values stay
// with the player they were set for.
TEST_F(StartSettingsTest, ScenarioValuesAndTheNoCultureFlagOnce)
{
    setups[0].ints = {{"bonusStrength", 2}, {"geometricStrength", 3}, {"bonusCulture", 4}, {"bonusScience", 5}};
    P(0).ApplyScenarioBonuses(0);
    P(0).ApplyScenarioBonuses(0);
    EXPECT_EQ(P(0).GetScenarioStrengthBonus(), 3);
    EXPECT_EQ(P(0).GetScenarioCultureBonus(), 4);
    EXPECT_EQ(P(0).GetScenarioScienceBonus(), 5);
    EXPECT_EQ(std::count(P(0).GetFlags().begin(), P(0).GetFlags().end(), Vesk::String("noCult")), 1);
    P(1).ApplyScenarioBonuses(1);
    EXPECT_EQ(P(1).GetScenarioStrengthBonus(), 0);
}

// No LoadFromTable call stands between filling the board and the checks, since
// ApplyScenarioBonuses is expected to do that loading itself. The farm's two workers become the
// slot count, and the bank figures 17 and 2 arrive as yellow tokens and free workers.
TEST_F(StartSettingsTest, ScenarioBonusesLoadTheImageFromTheBoard)
{
    CardInstanceRef farmFace = Board(0, farm[0], 2, 1);
    Banks(0, 14, 17, 2);
    P(0).ApplyScenarioBonuses(0);
    EXPECT_TRUE(I(0).Slot(Zov::Area::Farm, 0).inPlay);
    EXPECT_EQ(I(0).Slot(Zov::Area::Farm, 0).count, 2);
    EXPECT_EQ(I(0).yellowBank, 17);
    EXPECT_EQ(I(0).freeWorkers, 2);
}

TEST_F(StartSettingsTest, CultureActionsWorkersAndTokens)
{
    I(0).culture = 3;
    Banks(0, 16, 18, 1);
    // This call brings the image in line with the banks, so the extras below are counted from 1
    // free worker and 18 yellow tokens. It also changes the used military actions, which is why
    // their count is read after it and not before.
    P(0).ApplyScenarioBonuses(0);
    setups[0].ints = {{"startingCulture", -5}, {"extraMilActions", 2}, {"extraFreeWorker", 2}, {"extraYellowToken", 3}};
    const int used = I(0).usedMilitaryActions;
    // Culture stops at zero: 3 with a setting of -5 ends at 0, not at -2. The extra workers do not
    // come out of the yellow bank, so both counts rise, workers from 1 to 3 and yellow tokens from
    // 18 to 21. Extra military actions again go to the used side. Image and table must show the
    // same figures afterwards.
    P(0).ApplyStartSettings();
    EXPECT_EQ(I(0).culture, 0);
    EXPECT_EQ(I(0).usedMilitaryActions, used + 2);
    EXPECT_EQ(I(0).freeWorkers, 3);
    EXPECT_EQ(I(0).yellowBank, 21);
    EXPECT_EQ(table->GetTokenBanks(0).GetWorkerCount(), 3);
    EXPECT_EQ(table->GetTokenBanks(0).GetYellowTokenCount(), 21);
    EXPECT_TRUE(I(0).MatchesTable());
}

// leaderAgeUsed holds one bit per age, and a start leader sets the bits of its own age and of the
// ages before it: age 0 gives 0x1, and age 2 gives 0x1, 0x2 and 0x4, together 0x7.
TEST_F(StartSettingsTest, AStartLeaderIsInPlayWithItsActionsAndAgeMarks)
{
    struct Case {
        int age;
        int marks;
    };
    for (const Case& c : {Case{0, 0x1}, Case{2, 0x7}}) {
        const std::string id = "START_LEADER_" + std::to_string(c.age);
        const auto* leader =
            cards.Civil("{id: " + id + ", age: " + std::to_string(c.age) + ", type: P, effect: {M: 1, I: 1}}");
        // The setting names the leader by id, so the card has to be among the environment's civil
        // cards before the settings are applied.
        env.civil.push_back(leader);
        Zov::PlayerImage& im = I(0);
        // The marks and action counts are cleared because the second pass works on the same
        // player. Without this the age 2 case would start from the bit and the extra actions that
        // the age 0 leader left behind.
        im.leaderAgeUsed = 0;
        im.civilActions = 4;
        im.militaryActions = 0;
        im.usedMilitaryActions = 0;
        setups[0].texts = {{"startingLeader", id}};
        P(0).ApplyStartSettings();
        EXPECT_EQ(im.leader, leader);
        EXPECT_EQ(im.leaderAgeUsed, c.marks) << c.age;
        // The leader's effect is split by kind of action: the civil one is there at once, 4
        // becoming 5, while the military one is booked as used, leaving 0 free and 1 used.
        EXPECT_EQ(im.militaryActions, 0);
        EXPECT_EQ(im.usedMilitaryActions, 1);
        EXPECT_EQ(im.civilActions, 5);
        // This is an ASSERT because the next lines dereference the slot; an empty one has to end
        // the test here and not crash it.
        ASSERT_NE(table->GetBoard(0).GetLeaderSlot(), nullptr);
        EXPECT_EQ(table->GetBoard(0).GetLeaderSlot()->GetCivil(), leader);
        EXPECT_EQ(table->GetBoard(0).GetLeaderSlot()->GetOwner(), 0);
        EXPECT_EQ(P(0).GetPlayedLeaders().back(), leader);
    }
}

// An id that matches no card is skipped without stopping the rest of the settings: the leader slot
// and the list of played leaders stay empty, but the starting culture of 2 still arrives.
TEST_F(StartSettingsTest, AnUnknownStartLeaderIsLeftOut)
{
    setups[0].texts = {{"startingLeader", "NOBODY"}};
    setups[0].ints = {{"startingCulture", 2}};
    P(0).ApplyStartSettings();
    EXPECT_EQ(I(0).leader, nullptr);
    EXPECT_EQ(table->GetBoard(0).GetLeaderSlot(), nullptr);
    EXPECT_TRUE(P(0).GetPlayedLeaders().empty());
    EXPECT_EQ(I(0).culture, 2);
}

class TurnOperationsTest : public turntest::PlayerTurnTest {};

// The colony's effect must be applied by the completion itself: culture goes to 2 and the yellow
// bank from 10 to 11. No step may be left to undo or redo afterwards. The log opens with the
// player and the coloured card name, and the line after it is indented by one level.
TEST_F(TurnOperationsTest, ACompletedColonisationIsLoggedAppliedAndCannotBeTakenBack)
{
    const auto* land = cards.Military("{id: COAST, statId: 96, age: 1, type: N, effect: {IC: 2, Y: 1}}");
    Banks(0, 16, 10, 1);
    I(0).LoadFromTable();
    playerSession.trackedLive.insert(players[0].Get());
    session.tracked.insert(players[0].Get());
    CardInstanceRef face(new CardInstance(land));
    P(0).CompleteColonisation(face.Get());

    ASSERT_EQ(I(0).colonies.size(), 1u);
    EXPECT_EQ(I(0).culture, 2);
    EXPECT_EQ(I(0).yellowBank, 11);
    EXPECT_EQ(P(0).GetColonyCountB(), 2);
    EXPECT_FALSE(P(0).CanUndo());
    EXPECT_FALSE(P(0).CanRedo());
    EXPECT_EQ(table->GetBoard(0).GetColonyCards().size(), 1u);
    ASSERT_GE(session.log.GetLines().size(), 2u);
    EXPECT_EQ(std::string(session.log.GetLines()[0].text.CStr()), "log-colonization-done|Anna|" + std::string(land->GetColoredName().CStr()));
    EXPECT_EQ(session.log.GetLines()[1].indent, 1);
    EXPECT_EQ(playerSession.achievements, (Strings{"first_colony 1", "n_colonies 1"}));
}

// The cap applies to each counter before they are added: 60 is cut to 50, 3 stays, and 53 is
// reported. Capping the sum would give 50 instead. The first ReportColonyFeat call stays silent
// because the player is not yet in trackedLive.
TEST_F(TurnOperationsTest, TheColonyFeatCapsEachCounterAtFifty)
{
    const auto* land = cards.Military("{id: BIG, age: 1, type: N}");
    Zov::TransactionRef tx(new Zov::Transaction());
    tx->AddColonyCounts(60, 3);
    (void)land;
    P(0).ApplyTransaction(tx.Get());
    P(0).ReportColonyFeat();
    EXPECT_TRUE(playerSession.reported.empty());
    playerSession.trackedLive.insert(players[0].Get());
    P(0).ReportColonyFeat();
    ASSERT_EQ(playerSession.reported.size(), 1u);
    EXPECT_EQ(playerSession.reported[0].first, "feat_colonies");
    EXPECT_EQ(playerSession.reported[0].second, 53);
}

// Gaining logs one level above the current indent and spending one level below it, so from level 2
// the lines appear at 1 and 3. Each call has to put the level back to 2. The spending lines carry
// the tokens still left, 1 and then 0, while the traces carry the yellow bank after each step, 6
// and 7.
TEST_F(TurnOperationsTest, FendroskTokensTurnIntoYellowTokens)
{
    Banks(0, 16, 5, 1);
    I(0).LoadFromTable();
    session.log.SetIndent(2);
    P(0).GainFendroskToken();
    P(0).GainFendroskToken();
    EXPECT_EQ(P(0).GetFendroskTokens(), 2);
    EXPECT_EQ(session.log.GetIndent(), 2);
    P(0).SpendFendroskToken();
    P(0).SpendFendroskToken();
    EXPECT_EQ(P(0).GetFendroskTokens(), 0);
    EXPECT_EQ(I(0).yellowBank, 7);
    EXPECT_EQ(table->GetTokenBanks(0).GetYellowTokenCount(), 7);
    EXPECT_EQ(session.log.GetIndent(), 2);
    std::vector<std::string> shown;
    for (const auto& line : session.log.GetLines()) shown.push_back(std::to_string(line.indent) + ":" + line.text.CStr());
    EXPECT_EQ(shown, (Strings{"1:log-fendrosk-gain-token|Anna|FENDROSK", "1:log-fendrosk-gain-token|Anna|FENDROSK",
                              "3:log-fendrosk-spend-token|Anna|1|FENDROSK", "3:log-fendrosk-spend-token|Anna|0|FENDROSK"}));
    EXPECT_EQ(playerSession.traces, (Strings{"FENU_ADD 6", "FENU_ADD 7"}));

    // At the outermost level the level is kept as it was.
    session.log.SetIndent(0);
    P(0).GainFendroskToken();
    EXPECT_EQ(session.log.GetIndent(), 0);
}

// ResetTurnFlags clears tovarikState up to rules 265 and leaves it alone from 266 on; linerUsed
// and the taken marks are cleared under both. Each pass adds another card to the hand, so back()
// is the card that was just marked as taken.
TEST_F(TurnOperationsTest, TurnResetsKeepTovarikFromRules266)
{
    for (int rules : {265, 266}) {
        env.rulesVersion = rules;
        I(0).tovarikState = 2;
        I(0).linerUsed = true;
        I(0).AddCardToHand(farm[1], true, -1);
        P(0).ResetTurnFlags();
        EXPECT_EQ(I(0).tovarikState, rules == 265 ? 0 : 2) << rules;
        EXPECT_FALSE(I(0).linerUsed);
        EXPECT_FALSE(I(0).civilHand.back()->takenThisTurn);
    }
    // ClearTakenMarks is the narrower reset: the marks in the hand go, but linerUsed must survive
    // it. Both are set again because the loop above has cleared them.
    I(0).linerUsed = true;
    I(0).civilHand.back()->takenThisTurn = true;
    P(0).ClearTakenMarks();
    EXPECT_FALSE(I(0).civilHand.back()->takenThisTurn);
    EXPECT_TRUE(I(0).linerUsed);
}

}  // namespace

namespace {

// Stands in for the real avatar and writes each call down as text in the order it arrives.
// Comparing the whole list therefore also catches extra calls and calls in the wrong order.
class RecordingAvatar : public Zov::PlayerAvatar {
public:
    std::vector<std::string> calls;
    void ShowLeaderToken(const char* id) override { calls.push_back(std::string("leader ") + id); }
    void RemoveLeaderToken() override { calls.push_back("remove"); }
    void ShowEmptyLeaderToken() override { calls.push_back("empty"); }
    void ShowTovarikToken(bool shown) override { calls.push_back(shown ? "tovarik on" : "tovarik off"); }
    void ShowHimejiMark(bool shown) override { calls.push_back(shown ? "himeji" : "himeji off"); }
    void SetPlayer(Zov::Player&) override { calls.push_back("set"); }
};

class AvatarMarksTest : public turntest::PlayerTurnTest {};

TEST_F(AvatarMarksTest, TheFirstRuleThatAppliesDecides)
{
    struct Case {
        const char* leader;
        bool olympics, expansion, second;
        int tovarik;
        bool himeji;
        std::vector<std::string> calls;
    };
    // The leader's own rule comes before HIMEJI_CASTLE: PRADOLET without the olympics gives the
    // empty token although the wonder is complete. A flag counts for the leader it belongs to, so
    // olympics does nothing for MIRVAYNE. Whichever rule applies, and even when none does, the
    // list ends with "set".
    const std::vector<Case> cases = {
        {"PRADOLET", true, false, false, 0, false, {"leader PRADOLET", "set"}},
        {"PRADOLET", false, false, false, 0, true, {"empty", "set"}},
        {"MIRVAYNE", true, false, false, 0, false, {"remove", "set"}},
        {"VAUDREL_QUENDRAS", false, false, true, 0, false, {"leader VAUDREL_QUENDRAS", "set"}},
        {"VAUDREL_QUENDRAS_2", false, false, false, 0, false, {"empty", "set"}},
        // The second version with its special used: no rule applies.
        {"VAUDREL_QUENDRAS_2", false, false, true, 0, false, {"set"}},
        {"TOVARIK", false, false, false, 1, false, {"tovarik on", "set"}},
        {"TOVARIK", false, false, false, 2, false, {"tovarik off", "set"}},
        {"TUTOR_A", false, false, false, 0, true, {"himeji", "set"}},
        {nullptr, false, false, true, 0, true, {"remove", "set"}},
    };
    P(0).RefreshAvatarMarks();  // no avatar: nothing happens
    RecordingAvatar avatar;
    P(0).SetAvatar(&avatar);
    for (const Case& c : cases) {
        Zov::PlayerImage& im = I(0);
        im.leader = c.leader ? cards.Leader(c.leader) : nullptr;
        im.olympicsDeclared = c.olympics;
        im.mirvayneExpansionUsed = c.expansion;
        im.secondPoliticalActionUsed = c.second;
        im.tovarikState = c.tovarik;
        // The image is shared by the cases, so a HIMEJI_CASTLE completed for an earlier one has to
        // be removed before this one is set up.
        im.completedWonders.clear();
        if (c.himeji) Complete(im, "HIMEJI_CASTLE");
        avatar.calls.clear();
        P(0).RefreshAvatarMarks();
        EXPECT_EQ(avatar.calls, c.calls) << (c.leader ? c.leader : "-");
    }
    // The avatar lives on this test's stack while the player belongs to the fixture, so it is
    // detached before it goes out of scope.
    P(0).SetAvatar(nullptr);
}

TEST_F(AvatarMarksTest, TovarikLeavingTakesItsMarkAlong)
{
    RecordingAvatar avatar;
    P(0).SetAvatar(&avatar);
    for (const char* leader : {"TOVARIK", "PRADOLET"}) {
        I(0).leader = cards.Leader(leader);
        avatar.calls.clear();
        P(0).RemoveLeaderWithEffects();
        // The emptiness check has to come first, since front() on an empty vector is undefined.
        // PRADOLET is the counter-check: its removal must not begin with switching off the TOVARIK
        // mark.
        const bool dropped = !avatar.calls.empty() && avatar.calls.front() == "tovarik off";
        EXPECT_EQ(std::string(leader) == "TOVARIK", dropped) << leader;
    }
    P(0).SetAvatar(nullptr);
}

// RefreshView must reach the same rules as RefreshAvatarMarks. The exact list also shows that the
// marks are set once per refresh and not several times.
TEST_F(AvatarMarksTest, RefreshingTheViewSetsTheMarks)
{
    RecordingAvatar avatar;
    P(0).SetAvatar(&avatar);
    I(0).leader = cards.Leader("PRADOLET");
    I(0).olympicsDeclared = true;
    P(0).RefreshView();
    EXPECT_EQ(avatar.calls, (std::vector<std::string>{"leader PRADOLET", "set"}));
    P(0).SetAvatar(nullptr);
}

}  // namespace
