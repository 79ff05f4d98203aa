// The resolution of a declared war: the outcome by the two recorded
// strengths, the spoils of each kind of war and their caps, the open
// question of a war over technology, achievements and feats, and the start
// of the attacker's turn that records the strengths and resolves the war.
#include "game/rules/transactions/Transaction.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/session/states/InitPlayerRound.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/tablemodel/TokenBanksModel.h"
#include "tests/game/session/states/InteractionTestSupport.h"

namespace sessiontest {
namespace {

using namespace Zov;

// Declare puts a war with given strengths on both boards and Resolve settles it at once, so a test
// can do without a running turn. Line and Trace then read the result from the log and the trace.
class WarResolutionTest : public InteractionTest {
protected:
    void SetUp() override { SetUpPlayers(2); }
    // Seat 0 declared the war on seat 1; the strengths are recorded.
    UnresolvedAction* Declare(const char* card, int attack, int defence, int attacker = 0, int defender = 1)
    {
        UnresolvedActionRef war(new UnresolvedAction(UnresolvedAction::War, Military(card), &P(attacker),
                                                     &P(defender), attack));
        war->amount2 = uint16_t(defence);
        P(attacker).GetImage()->wars.push_back(war);
        // Both boards hold the same war, not two copies, so strengths written into it later are
        // seen from either side. When it is settled it must leave both lists.
        P(defender).GetImage()->wars.push_back(war);
        // The pointer is good while a board still lists the war. A test that reads the war after
        // it has been settled must keep an UnresolvedActionRef of its own.
        return war.Get();
    }
    void YellowBank(int seat, int tokens)
    {
        TokenBanksModel& banks = session->GetTable()->GetTokenBanks(seat);
        // Add gets the difference from the present count, which is negative when the bank must
        // shrink. LoadBoard then follows so that the board image agrees with the table.
        banks.Add(BankYellow, tokens - banks.GetYellowTokenCount());
        LoadBoard(seat);
    }
    // Resolves seat 0's war into a record and applies it to him.
    bool Resolve()
    {
        TransactionRef record(new Transaction());
        const bool resolved = session->ResolveWar(*record);
        // The record is applied whether or not the war was settled. The result is false when the
        // winner still has to choose his spoils.
        P(0).ApplyTransaction(record.Get());
        return resolved;
    }
    std::string Line(const char* key) const
    {
        const std::vector<std::string> lines = LogOf(key);
        return lines.empty() ? "" : lines.back();
    }
    std::string Trace(const char* key) const
    {
        const std::vector<std::string> lines = TraceOf(key);
        return lines.empty() ? "" : lines.back();
    }
};

TEST_F(WarResolutionTest, SpoilsOfEachKindOfWar)
{
    enum Store { kNone, kYellow, kCulture, kScience };
    struct Case {
        const char* name;
        const char* card;
        int attack;
        int defence;
        int loserHolds;     // of the store the war takes
        Store store;
        const char* key;    // the spoils' log line ("" for none)
        const char* traceKey;
        std::string trace;  // "actor KEY loser spoils taken"
        int taken;
    };
    // The spoils grow with the margin in different ways. Territory gives 1 token at a margin of 4
    // and 2 at 5 or 8; culture gives 5 more than the margin, so 6 at 1; the hybrid war and
    // technology give the margin itself. The last two figures of the trace part when the loser
    // holds less: at a margin of 8 with 1 token in the bank they are 2 and 1.
    const Case cases[] = {
        {"territory won by 4", "WAR_OVER_TERRITORY", 10, 6, 5, kYellow, "log-war-territory", "WAR_TER",
         "0 WAR_TER 1 1 1", 1},
        {"territory won by 5", "WAR_OVER_TERRITORY", 10, 5, 5, kYellow, "log-war-territory", "WAR_TER",
         "0 WAR_TER 1 2 2", 2},
        {"territory lost by 5", "WAR_OVER_TERRITORY", 5, 10, 5, kYellow, "log-war-territory", "WAR_TER",
         "1 WAR_TER 0 2 2", 2},
        {"territory from an empty bank", "WAR_OVER_TERRITORY", 9, 1, 0, kYellow, "log-no-yellow-tokens-to-take",
         "WAR_TER", "0 WAR_TER 1 2 0", 0},
        {"territory: all the bank holds", "WAR_OVER_TERRITORY", 9, 1, 1, kYellow, "log-war-territory-all", "WAR_TER",
         "0 WAR_TER 1 2 1", 1},
        {"culture won by 1", "WAR_OVER_CULTURE", 4, 3, 10, kCulture, "log-war-culture", "WAR_CULT",
         "-1 WAR_CULT 1 6 6", 6},
        {"culture: all the loser has", "WAR_OVER_CULTURE", 4, 3, 3, kCulture, "log-war-culture-all", "WAR_CULT",
         "-1 WAR_CULT 1 6 3", 3},
        {"hybrid won by 3", "WAR_HYBRID", 6, 3, 10, kCulture, "log-war-culture", "WAR_HYB", "-1 WAR_HYB 1 3 3", 3},
        {"technology won by 4", "WAR_OVER_TECHNOLOGY", 8, 4, 10, kScience, "log-war-technology-sci", "WAR_SCI",
         "-1 WAR_SCI 1 4 4", 4},
        {"a war of another kind", "WAR_OF_WORDS", 8, 4, 10, kNone, "", "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDownSession();
        SetUp();
        // The stronger side wins, so the attacker can be the one who pays, as in the row with 5
        // against 10. A draw would count the attacker as loser here, so the table must not contain
        // one.
        const int loser = c.attack > c.defence ? 1 : 0;
        const int winner = 1 - loser;
        YellowBank(loser, c.store == kYellow ? c.loserHolds : 5);
        YellowBank(winner, 5);
        PlayerImage& loserBoard = *P(loser).GetImage();
        PlayerImage& winnerBoard = *P(winner).GetImage();
        loserBoard.culture = c.store == kCulture ? c.loserHolds : 0;
        loserBoard.science = c.store == kScience ? c.loserHolds : 0;
        Declare(c.card, c.attack, c.defence);
        ASSERT_TRUE(Resolve());
        EXPECT_EQ(Line("log-war-victory"),
                  FormatGameText("log-war-victory", GameTextArgs()
                                                        .P(&P(winner))
                                                        .N(std::abs(c.attack - c.defence))
                                                        .N(c.attack)
                                                        .N(c.defence))
                      .CStr());
        // The log line gives the margin without its sign, but the trace keeps it: attack minus
        // defence, which is -5 when the attacker loses by 5.
        EXPECT_EQ(Trace("WAR"), "-1 WAR " + std::to_string(Military(c.card)->GetStatId()) + " 1 " +
                                    std::to_string(c.attack - c.defence));
        if (*c.key) {
            EXPECT_EQ(LogOf(c.key).size(), 1u);
        }
        for (const char* key : {"WAR_TER", "WAR_CULT", "WAR_HYB", "WAR_SCI"})
            EXPECT_EQ(Trace(key), std::string(key) == c.traceKey ? c.trace : "") << key;
        // The loser's store went to the winner.
        const int yellow = c.store == kYellow ? c.taken : 0;
        EXPECT_EQ(loserBoard.yellowBank, (c.store == kYellow ? c.loserHolds : 5) - yellow);
        EXPECT_EQ(winnerBoard.yellowBank, 5 + yellow);
        EXPECT_EQ(loserBoard.culture, c.store == kCulture ? c.loserHolds - c.taken : 0);
        EXPECT_EQ(winnerBoard.culture, c.store == kCulture ? c.taken : 0);
        EXPECT_EQ(loserBoard.science, c.store == kScience ? c.loserHolds - c.taken : 0);
        // The war is over for both sides; the loser remembers it.
        EXPECT_FALSE(P(0).GetImage()->HasWars());
        EXPECT_FALSE(P(1).GetImage()->HasWars());
        EXPECT_TRUE(P(loser).HasFlag(Vesk::String("lostWar")));
        EXPECT_EQ(Inconsistencies(), 0);
    }
}

TEST_F(WarResolutionTest, ADrawTakesNothingAndEndsTheWar)
{
    AchievementRecorder achievements;
    P(1).GetImage()->culture = 10;
    Declare("WAR_OVER_CULTURE", 7, 7);
    ASSERT_TRUE(Resolve());
    EXPECT_EQ(Line("log-war-draw"), FormatGameText("log-war-draw", GameTextArgs().N(7).N(7)).CStr());
    EXPECT_EQ(Trace("WAR"), "-1 WAR 323 1 0");
    EXPECT_TRUE(TraceOf("WAR_CULT").empty());
    EXPECT_EQ(P(1).GetImage()->culture, 10);
    EXPECT_FALSE(P(0).GetImage()->HasWars());
    EXPECT_FALSE(P(1).GetImage()->HasWars());
    EXPECT_FALSE(P(1).HasFlag(Vesk::String("lostWar")));
    EXPECT_TRUE(achievements.told.empty());
}

TEST_F(WarResolutionTest, AWarOverTechnologyWaitsWhenTheWinnerCanTakeATechnology)
{
    // The war yields 8 - 4 = 4 and the technology costs 4, so it can just be taken and the winner
    // has a choice. ResolveWar then takes nothing, writes no spoils and leaves the war on both
    // boards.
    Place(1, "{id: CARTOGRAPHY, age: 1, type: expl, statId: 408, technology_cost: [4]}", 0);
    P(1).GetImage()->science = 10;
    Declare("WAR_OVER_TECHNOLOGY", 8, 4);
    EXPECT_FALSE(Resolve());
    EXPECT_TRUE(TraceOf("WAR_SCI").empty());
    EXPECT_EQ(P(1).GetImage()->science, 10);
    EXPECT_TRUE(P(0).GetImage()->FindOwnWar());
    EXPECT_TRUE(P(1).GetImage()->HasWars());
    // A technology that costs more than the spoils is no choice.
    TearDownSession();
    SetUp();
    // At a cost of 5 the same 4 points do not reach, so there is nothing to choose and the war is
    // settled at once.
    Place(1, "{id: CARTOGRAPHY, age: 1, type: expl, statId: 408, technology_cost: [5]}", 0);
    Declare("WAR_OVER_TECHNOLOGY", 8, 4);
    EXPECT_TRUE(Resolve());
}

TEST_F(WarResolutionTest, OpenBordersAreNamedWhateverTheOutcome)
{
    // Defence 2 makes the attacker win by 3, defence 9 makes him lose by 4; the pact must be named
    // once either way.
    for (int defence : {2, 9}) {
        TearDownSession();
        SetUp();
        P(0).GetImage()->AddPact(Military("OPEN_BORDERS_AGREEMENT"), &P(0), &P(1), &P(0));
        Declare("WAR_OVER_CULTURE", 5, defence);
        ASSERT_TRUE(Resolve());
        EXPECT_EQ(LogOf("log-war-open-borders").size(), 1u);
        EXPECT_EQ(Trace("PC_OB_USED"), "-1 PC_OB_USED 323");
    }
}

TEST_F(WarResolutionTest, AchievementsAndFeatsOfTheLocalPlayer)
{
    struct Case {
        const char* name;
        int gameType;
        int attack;
        int defence;
        std::vector<std::string> told;
    };
    const Case cases[] = {
        {"the local attacker wins",
         kGameTypeSinglePlayer,
         9,
         5,
         {"first_war_victory=1", "feat_all_tactics(SOME_TACTIC)+1", "feat_all_tactics_exp(SOME_TACTIC)+1",
          "feat_total_war=4", "n_wars()+4"}},
        {"the local attacker loses", kGameTypeSinglePlayer, 5, 9, {"first_war_defeat=1"}},
        {"a hot-seat game", kGameTypeHotSeat, 9, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDownSession();
        // The game type has to change between the two calls, so that the session built by SetUp is
        // the one that gets it.
        config->gameType = c.gameType;
        SetUp();
        P(0).GetImage()->tactic = Military("SOME_TACTIC");
        AchievementRecorder achievements;
        Declare("WAR_OVER_CULTURE", c.attack, c.defence);
        ASSERT_TRUE(Resolve());
        // The whole list is compared, so order counts and an extra entry fails the test. A loss
        // reports a single entry and nothing for the tactic, although it is set there too.
        EXPECT_EQ(achievements.told, c.told);
    }
}

TEST_F(WarResolutionTest, TheImprovedTacticAndAnUnevenWarCountForTheirFeats)
{
    Place(1, "{id: MODERN_INFANTRY, age: 3, type: inf, statId: 409, effect: {x: 5}}", 1);
    Units(0, 3);
    P(0).GetImage()->tactic = Military("ANOTHER_TACTIC");
    P(0).GetImage()->tacticImproved = true;
    AchievementRecorder achievements;
    Declare("WAR_OVER_CULTURE", 9, 5);
    ASSERT_TRUE(Resolve());
    // Here the two entries are looked up singly, since the same victory reports others as well. An
    // improved tactic goes under its name with +ST added.
    const auto& told = achievements.told;
    EXPECT_NE(std::find(told.begin(), told.end(), "feat_all_tactics_exp(ANOTHER_TACTIC+ST)+1"), told.end());
    EXPECT_NE(std::find(told.begin(), told.end(), "feat_uneven_war=1"), told.end());
}

TEST_F(WarResolutionTest, TheManhattanProjectCountsTheCultureWarsMargin)
{
    const CardDefinition* manhattan = cards.Civil("{id: MANHATTAN_PROJECT, age: 3, type: W, statId: 410, effect: {x: 5}}");
    P(0).GetImage()->completedWonders.push_back(manhattan);
    Declare("WAR_OVER_CULTURE", 6, 4);
    ASSERT_TRUE(Resolve());
    EXPECT_EQ(P(0).GetManhattanCount(), 2 + 5);
}

// --- the start of the attacker's turn ---------------------------------------------------------------

class DeclaredWarTest : public WarResolutionTest {
protected:
    // Here the state at the start of a turn settles the war, in place of Resolve, and measures the
    // strengths on its own. The tests therefore declare with 0 and 0 and set up the boards
    // instead.
    void StartTurn()
    {
        session->ReplaceGameState(new GameSession::InitPlayerRound(session.Get(), false));
        ASSERT_TRUE(RunUntilKind(kPoliticsAndActionsTypeName));
    }
};

TEST_F(DeclaredWarTest, TheTurnStartRecordsTheStrengthsAndShowsTheResult)
{
    Units(0, 6);
    Units(1, 2);
    P(1).GetImage()->culture = 20;
    // Held by reference because the settled war leaves both boards, while the recorded strengths
    // are still to be read from it.
    UnresolvedActionRef war = Declare("WAR_OVER_CULTURE", 0, 0);
    StartTurn();
    EXPECT_EQ(war->amount1, 6);
    EXPECT_EQ(war->amount2, 2);
    EXPECT_EQ(LogOf("log-war|").size(), 1u);
    // Margin 6 - 2 = 4, so the spoils are 5 + 4 = 9, and the target's 20 culture cover them in
    // full.
    EXPECT_EQ(Trace("WAR_CULT"), "0 WAR_CULT 1 9 9");
    EXPECT_EQ(P(0).GetImage()->culture, 9);
    EXPECT_FALSE(P(0).GetImage()->HasWars());
    EXPECT_EQ(shows.Count("dialog " + std::to_string(InfoDialog::WarResult)), 1);
    ASSERT_FALSE(shows.dialogs.empty());
    EXPECT_EQ(shows.dialogs.back()->numbers, (std::vector<int>{6, 2}));
    // The record cannot be taken back.
    EXPECT_FALSE(P(0).CanUndo());
}

TEST_F(DeclaredWarTest, OpenBordersAndDantrevoChangeTheStrengths)
{
    TearDownSession();
    SetUpPlayers(3);
    Units(0, 6);
    Units(1, 2);
    P(0).GetImage()->AddPact(Military("OPEN_BORDERS_AGREEMENT"), &P(0), &P(1), &P(0));
    // DANTREVO stands with the third player, who is on neither side of the war, yet the target's
    // strength rises. The attacker still stays ahead, 8 to 7.
    Place(2, "{id: DANTREVO, age: 2, type: P, statId: 411}", 0);
    UnresolvedActionRef war = Declare("WAR_OVER_CULTURE", 0, 0);
    StartTurn();
    EXPECT_EQ(war->amount1, 6 + 2);
    EXPECT_EQ(war->amount2, 2 + 5);
    EXPECT_EQ(LogOf("log-war-bonus-dantrevo").size(), 1u);
}

// The winner of a war over technology chooses what he takes at the start of
// the attacker's turn; the attacker's turn then waits for nothing (his turn
// buttons stay hidden while a question is pending).
TEST_F(DeclaredWarTest, AfterTheWinnersChoiceOfTechnologiesTheTurnWaitsForNothing)
{
    Units(0, 2);
    Units(1, 6);
    // The attacker loses 2 to 6, so the roles turn round: his technology is up for choice. It
    // costs 2 and the margin of 4 covers it, which is what makes the war wait for an answer.
    Place(0, "{id: CARTOGRAPHY, age: 1, type: expl, statId: 408, technology_cost: [2]}", 0);
    Declare("WAR_OVER_TECHNOLOGY", 0, 0);
    StartTurn();
    GameSession::PoliticsAndActions& turn = *session->FindPoliticsAndActions();
    ASSERT_EQ(turn.GetSubPhase(), GameSession::PoliticsAndActions::WarResolution);
    ASSERT_EQ(turn.GetDecidingPlayer(), &P(1)) << "the stronger target chooses";
    auto* steal = new EventStealBlueTechs(&P(1));
    steal->takeKind[0] = steal->takeKind[1] = steal->takeKind[2] = steal->takeKind[3] = true;
    Post(steal, 1);
    // One answer must settle the whole matter: the war is gone, the sub-phase is left and the
    // decision is back with the attacker, or his turn could not go on.
    EXPECT_FALSE(P(0).GetImage()->HasWars());
    EXPECT_NE(turn.GetSubPhase(), GameSession::PoliticsAndActions::WarResolution);
    EXPECT_EQ(turn.GetDecidingPlayer(), &P(0));
    EXPECT_EQ(turn.GetPendingQuestion(), nullptr);
    EXPECT_EQ(0, session->GetInconsistency().GetCount());
}

TEST_F(DeclaredWarTest, AHimejiCastleDefenceKeepsTheWarOpen)
{
    Units(0, 6);
    Units(1, 2);
    const CardDefinition* castle = cards.Civil("{id: HIMEJI_CASTLE, age: 1, type: W, statId: 412}");
    P(1).GetImage()->completedWonders.push_back(castle);
    CardInstanceRef face(new CardInstance(castle));
    session->GetTable()->GetBoard(1).AddCompletedWonder(face.Get());
    Declare("WAR_OVER_CULTURE", 0, 0);
    StartTurn();
    // With the castle's owner yet to answer, the war must still be listed, with no dialog and no
    // WAR trace; a result shown now would come before his sacrifice could count.
    EXPECT_TRUE(P(0).GetImage()->FindOwnWar());
    EXPECT_EQ(shows.Count("dialog " + std::to_string(InfoDialog::WarResult)), 0);
    EXPECT_TRUE(TraceOf("WAR").empty());
    // The castle's owner sacrifices nothing: the war ends, and the turn waits for nothing.
    GameSession::PoliticsAndActions& turn = *session->FindPoliticsAndActions();
    ASSERT_EQ(turn.GetDecidingPlayer(), &P(1));
    // A null unit stands for giving up nothing. That answer lets the war be settled, and the
    // dialog held back so far is shown.
    Post(new EventSacrificeUnitInWar(&P(1), nullptr), 1);
    EXPECT_FALSE(P(0).GetImage()->FindOwnWar());
    EXPECT_EQ(shows.Count("dialog " + std::to_string(InfoDialog::WarResult)), 1);
    EXPECT_EQ(turn.GetDecidingPlayer(), &P(0));
    EXPECT_EQ(turn.GetPendingQuestion(), nullptr);
    EXPECT_EQ(0, session->GetInconsistency().GetCount()) << session->GetInconsistency().GetText().CStr();
}

}  // namespace
}  // namespace sessiontest
