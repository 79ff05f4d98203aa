// The achievements of a finished game for the local player: who counts as
// having finished and won, every special victory, the triplets with their
// conditions, the collections and the score feats.
#include <functional>

#include "game/rules/cards/CardIds.h"
#include "tests/game/session/EndRulesSupport.h"

namespace sessiontest {
namespace {

using namespace Zov;

// Checks which achievement calls the end-of-game evaluation makes for the local player, who sits
// at seat 0. A case sets the config it needs, seats players with PlainBoards, stages seat state
// through the helpers and then calls Evaluate. The calls arrive as plain strings in outcome.calls,
// such as "inc win_game" or "value feat_game_score 40", and are compared there as whole strings or
// by prefix. That list keeps growing until it is cleared, so a case that evaluates twice, or whose
// setup may report something itself, clears it first.
class AchievementsTest : public EndRulesTest {
public:
    void Evaluate() { session->EvaluateEndOfGameAchievements(); }
    void Flag(int seat, const char* name) { P(seat).AddFlag(Vesk::String(name)); }
    // An empty set leaves the card without a set entry, while "E1" adds ", set: E1" to its
    // definition. The pointer is dereferenced, so it must not be null.
    void Leader(int seat, const std::string& id, int age = 1, const char* set = "")
    {
        const CardDefinition* leader =
            Card(id, "P", age, std::string(*set ? ", set: " : "") + (*set ? set : ""));
        // Elected from the hand: the player records every leader he had.
        Board(seat).AddCardToHand(leader, false, -1);
        P(seat).ElectLeaderFromHand(leader);
    }
    // Puts the card straight among the completed wonders, with no building steps. The set argument
    // works as in Leader.
    void Wonder(int seat, const std::string& id, int age = 1, const char* set = "")
    {
        Board(seat).completedWonders.push_back(
            Card(id, "W", age, std::string(*set ? ", set: " : "") + (*set ? set : "")));
    }
    void Government(int seat, const std::string& id, int age = 3) { Board(seat).government = Card(id, "G", age); }
    std::vector<std::string> Calls(const std::string& prefix) const { return outcome.With(prefix); }
    // Compares the whole string, so a value must be part of the argument: "value feat_game_score
    // 40" matches only with its 40.
    bool Reported(const std::string& call) const
    {
        for (const auto& c : outcome.calls)
            if (c == call) return true;
        return false;
    }
    using EndRulesTest::Board;
    using EndRulesTest::Card;
    using EndRulesTest::Develop;

    // A session of its own for the next case.
    void NewGame()
    {
        // The old session is deactivated before its players are dropped and it is replaced. The
        // services hold their own pointer, which would still name the old session without the last
        // assignment. The outcome is not reset here, so the caller has to clear it.
        session->Deactivate();
        players.clear();
        session = new GameSession(&context);
        services.session = session.Get();
    }
};

TEST_F(AchievementsTest, AHotSeatGameOnlyCountsAsFinished)
{
    config->gameType = kGameTypeHotSeat;
    PlainBoards(3);
    // Even with 90 culture no win, score or collection is expected, only the single pass-and-play
    // counter.
    Board(0).culture = 90;
    Evaluate();
    EXPECT_EQ(outcome.calls, (std::vector<std::string>{"inc finish_pass_and_play"}));
}

TEST_F(AchievementsTest, NothingForAResignedOrMissingLocalPlayer)
{
    PlainBoards(3);
    session->ResignPlayer(&P(0));
    // Drops whatever the resignation itself recorded, so the check sees only what Evaluate adds.
    outcome.calls.clear();
    Evaluate();
    EXPECT_TRUE(outcome.calls.empty());
    session->SetLocalPlayer(nullptr);
    Evaluate();
    EXPECT_TRUE(outcome.calls.empty());
}

// One point behind (40 to 41) gives finish_game alone, without even a score. Level at 40 the local
// player wins, and the difference is reported as 0 rather than left out.
TEST_F(AchievementsTest, ALoserOnlyFinishesATieWinsWithNoMargin)
{
    PlainBoards(2);
    Board(0).culture = 40;
    Board(1).culture = 41;
    Evaluate();
    EXPECT_EQ(outcome.calls, (std::vector<std::string>{"inc finish_game"}));

    // The same session is evaluated again, so the calls of the lost round must go first.
    outcome.calls.clear();
    Board(1).culture = 40;
    Evaluate();
    EXPECT_TRUE(Reported("inc win_game"));
    EXPECT_TRUE(Reported("once win_game_modes tabletop"));
    EXPECT_TRUE(Reported("once win_game_numbers 2er"));
    EXPECT_TRUE(Reported("value feat_game_score 40"));
    EXPECT_TRUE(Reported("value feat_game_difference 0"));
}

TEST_F(AchievementsTest, TheWinCountsTheModeThePlayersAndTheSpecialVictories)
{
    // With this setting the expected mode is digital; the tie case above leaves it alone and
    // expects tabletop.
    config->eventsResolvedBeforePlayerTurn = true;
    PlainBoards(4);
    session->ResignPlayer(&P(3));
    // The margin is taken to the best opponent, not the next seat: 70 - 64 = 6, where seat 1 would
    // give 9.
    Board(0).culture = 70;
    Board(1).culture = 61;
    Board(2).culture = 64;
    // The two succession flags together make the value 2 of feat_reverse_leaders.
    for (const char* flag : {"lastBeforeScoring", "lostWar", "lostAggr", "doubleGov", "noCult", "succession1",
                             "succession3"})
        Flag(0, flag);
    // These two rates are reported as stored, 5 and 7, unlike the economy below.
    Board(0).cultureRate = 5;
    Board(0).scienceRate = 7;
    // The economy is computed afresh, not read from the stored rates.
    Develop(0, Card("IRRIGATION", "farm", 1, ", effect: {F: 2}"), 2);
    // Two farms at 2 food and three mines at 1 resource make 4 + 3 = 7, the expected
    // feat_big_economy. Reading the stored rates would show through the 99s.
    Develop(0, Card("BRONZE", "mine", 0, ", effect: {R: 1}"), 3);
    Board(0).foodRate = Board(0).resourceRate = 99;
    outcome.calls.clear();
    Evaluate();
    const std::vector<std::string> expected = {
        "inc finish_game",
        "inc win_game",
        "once win_game_modes digital",
        // Resigned players count for the number of players.
        "once win_game_numbers 4er",
        "inc first_scoring_victory",
        "inc first_victory_with_beatings",
        "value feat_game_score 70",
        "value feat_game_difference 6",
        "value feat_big_culture 5",
        "value feat_big_science 7",
        "value feat_big_economy 7",
        "inc feat_no_culture",
        "inc feat_double_gov",
        "value feat_reverse_leaders 2",
    };
    // The full list is compared, so the order of the calls counts and an extra call fails the test
    // too.
    EXPECT_EQ(outcome.calls, expected);
}

// One of three players has resigned, which leaves two, and the scoring victory is withheld despite
// its flag. The case above leaves three of four and gets it. The ordinary win is not affected.
TEST_F(AchievementsTest, ScoringVictoryNeedsThreePlayersStillInTheGame)
{
    PlainBoards(3);
    session->ResignPlayer(&P(2));
    Flag(0, "lastBeforeScoring");
    Evaluate();
    EXPECT_FALSE(Reported("inc first_scoring_victory"));
    EXPECT_TRUE(Reported("inc win_game"));
}

// --- the expansion victories --------------------------------------------------------------------------

TEST_F(AchievementsTest, ExpansionLeadersAndWondersInEveryAge)
{
    PlainBoards(2);
    // One leader and one wonder of the set for each age from 0 to 3. With no base cards among
    // them, the mix victory must stay out.
    for (int age = 0; age < 4; ++age) {
        Leader(0, "LEADER_" + std::to_string(age), age, "E1");
        Wonder(0, "WONDER_" + std::to_string(age), age, "E1");
    }
    Evaluate();
    EXPECT_TRUE(Reported("inc first_victory_with_exp"));
    EXPECT_FALSE(Reported("inc first_victory_with_mix"));
}

TEST_F(AchievementsTest, NoExpansionVictoryWithoutALeaderInAgeThree)
{
    PlainBoards(2);
    // The wonders cover all four ages, so the missing leader of age 3 is the only thing that can
    // withhold the victory.
    for (int age = 0; age < 4; ++age) Wonder(0, "WONDER_" + std::to_string(age), age, "E1");
    for (int age = 0; age < 3; ++age) Leader(0, "LEADER_" + std::to_string(age), age, "E1");
    Evaluate();
    EXPECT_FALSE(Reported("inc first_victory_with_exp"));
}

// Two leaders and two wonders come from the expansion, and two of each have no set. The same four
// leaders also serve the female victory, which is reported alongside the mix one.
TEST_F(AchievementsTest, TwoOfEachKindIsTheMixVictoryAndFourWomenTheFemaleOne)
{
    PlainBoards(2);
    Leader(0, CardIds::SORIVANE, 0, "E1");
    Leader(0, CardIds::KOSTRELA, 1, "E1");
    Leader(0, CardIds::MIRVAYNE, 2);
    Leader(0, CardIds::OSMINDRA, 3);
    Wonder(0, "W_A", 0, "E1");
    Wonder(0, "W_B", 1, "E1");
    Wonder(0, "W_C", 2);
    Wonder(0, "W_D", 3);
    Evaluate();
    EXPECT_TRUE(Reported("inc first_victory_with_mix"));
    EXPECT_TRUE(Reported("inc first_victory_with_female"));
}

// --- triplets -----------------------------------------------------------------------------------------

struct TripletCase {
    // The part after "value triplet_" in the expected call; it also labels a failure.
    const char* name;
    // Runs after the two seats exist and before the evaluation, so it may use both boards.
    std::function<void(AchievementsTest&)> setUp;
    int reported;  // 0: not reported
};

// Each case has a game to itself and may touch the conditions of one triplet only, as a second
// triplet would add a call and fail the comparison. The value is mostly the number of things
// staged, but one flag can weigh more: hadLegion with ave3 gives 3.
TEST_F(AchievementsTest, EveryTripletCountsItsConditions)
{
    const std::vector<TripletCase> cases = {
        {"russian",
         [](AchievementsTest& t) {
             t.Government(0, CardIds::COMMUNISM);
             t.Wonder(0, CardIds::TRANSCONTINENTAL_RAILROAD, 2);
             // A ravaged wonder still counts under its plain identifier; without that the value
             // would be 2.
             t.Wonder(0, std::string(CardIds::KREMLIN) + "_RAVAGED", 2);
         },
         3},
        {"american",
         [](AchievementsTest& t) {
             // One unit on the arena is needed. The next case develops the same card with 0 and
             // expects no report.
             t.Develop(0, t.Card("MODERN_ARENA", "arena", 3), 1);
             t.Government(0, CardIds::DEMOCRACY);
         },
         2},
        {"american", [](AchievementsTest& t) { t.Develop(0, t.Card("MODERN_ARENA", "arena", 3), 0); }, 0},
        {"french", [](AchievementsTest& t) { t.Flag(0, "irmesta"); }, 1},
        {"horde",
         [](AchievementsTest& t) {
             t.Flag(0, "wonGWRaid");
             t.Wonder(0, CardIds::GREAT_WALL);
             t.Leader(0, CardIds::TARVUSH_UDRIM);
         },
         3},
        {"classic", [](AchievementsTest& t) { t.Flag(0, "navalPower"); }, 1},
        {"britain",
         [](AchievementsTest& t) {
             // Two colonies against one meet a condition, and the leader adds the second.
             t.Board(0).colonies.resize(2);
             t.Board(1).colonies.resize(1);
             t.Leader(0, CardIds::OSPERIN_TRASKELL);
         },
         2},
        {"britain",
         [](AchievementsTest& t) {
             // Equal colonies are not enough: 2 against 2 reports nothing.
             t.Board(0).colonies.resize(2);
             t.Board(1).colonies.resize(2);
         },
         0},
        {"vordanik", [](AchievementsTest& t) { t.Wonder(0, CardIds::LIBRARY_OF_ALEXANDRIA); }, 1},
        {"india",
         [](AchievementsTest& t) {
             t.Flag(0, "populationMatters");
             t.Wonder(0, CardIds::TAJ_MAHAL);
         },
         2},
        {"20th", [](AchievementsTest& t) { t.Flag(0, "coldWar"), t.Flag(0, "1stWar"), t.Flag(0, "2ndWar"); }, 3},
        {"quendras", [](AchievementsTest& t) { t.Flag(0, "ave1"); }, 1},
        {"quendras", [](AchievementsTest& t) { t.Flag(0, "hadLegion"), t.Wonder(0, CardIds::ROMAN_ROADS); }, 2},
        {"quendras", [](AchievementsTest& t) { t.Flag(0, "hadLegion"), t.Flag(0, "ave3"); }, 3},
        {"boom", [](AchievementsTest& t) { t.Leader(0, CardIds::GOLSTAV); }, 1},
        {"medicine",
         [](AchievementsTest& t) { t.Leader(0, CardIds::ESTRIVA_LOSKENDE), t.Leader(0, CardIds::FENDROSK); },
         2},
        {"american_wonders",
         [](AchievementsTest& t) {
             // Three wonders of one triplet count one each.
             t.Wonder(0, CardIds::EMPIRE_STATE), t.Wonder(0, CardIds::STATUE_OF_LIBERTY);
             t.Wonder(0, CardIds::MACHU_PICCHU);
         },
         3},
        {"germans", [](AchievementsTest& t) { t.Flag(0, "grompelCult"); }, 1},
        {"africa", [](AchievementsTest& t) { t.Wonder(0, CardIds::SUEZ), t.Leader(0, CardIds::SORIVANE); }, 2},
        {"spain", [](AchievementsTest& t) { t.Flag(0, "kostrela6"); }, 1},
        {"samurai", [](AchievementsTest& t) { t.Flag(0, "sevenSamurai"), t.Flag(0, "hadMovies"); }, 2},
        {"apple", [](AchievementsTest& t) { t.Wonder(0, CardIds::HANGING_GARDENS); }, 1},
        // The conditions not met above, each once.
        {"american", [](AchievementsTest& t) { t.Wonder(0, CardIds::FAST_FOOD_CHAINS, 3); }, 1},
        {"french", [](AchievementsTest& t) { t.Flag(0, "genialEiffel"), t.Flag(0, "nurvRevolution"); }, 2},
        {"classic",
         [](AchievementsTest& t) { t.Wonder(0, CardIds::ST_PETERS_BASILICA), t.Leader(0, CardIds::ORMESTIL); },
         2},
        {"britain", [](AchievementsTest& t) { t.Leader(0, CardIds::DERVANT_HALSTREN); }, 1},
        {"vordanik",
         [](AchievementsTest& t) { t.Flag(0, "musketeers"), t.Leader(0, CardIds::VORDANIK_THE_GREAT); },
         2},
        {"india", [](AchievementsTest& t) { t.Leader(0, CardIds::TIRAKUN_OSTREFO); }, 1},
        {"boom", [](AchievementsTest& t) { t.Wonder(0, CardIds::MANHATTAN_PROJECT), t.Flag(0, "gunPeasants"); }, 2},
        {"medicine", [](AchievementsTest& t) { t.Wonder(0, CardIds::RED_CROSS); }, 1},
        {"germans", [](AchievementsTest& t) { t.Flag(0, "spornalCult"), t.Flag(0, "pretolinCult"); }, 2},
        {"africa", [](AchievementsTest& t) { t.Leader(0, CardIds::ABRETH_KELOTRA); }, 1},
        {"spain", [](AchievementsTest& t) { t.Flag(0, "serravin5"), t.Flag(0, "hadConquistadors"); }, 2},
        {"samurai", [](AchievementsTest& t) { t.Flag(0, "heroicDeath"); }, 1},
        {"apple",
         [](AchievementsTest& t) { t.Leader(0, CardIds::PENDRIK_WOLTRIM), t.Leader(0, CardIds::OLTRIS_KADVORN); },
         2},
        // Another player's cards do not count.
        {"apple", [](AchievementsTest& t) { t.Wonder(1, CardIds::HANGING_GARDENS); }, 0},
    };
    for (const TripletCase& c : cases) {
        NewGame();
        PlainBoards(2);
        // A loser gets finish_game and nothing else, so the local player is given culture before
        // the case runs.
        Board(0).culture = 10;
        c.setUp(*this);
            // NewGame leaves the outcome alone, so triplets of the previous case would otherwise
            // still be in the list.
            outcome.calls.clear();
        Evaluate();
        const std::vector<std::string> triplets = Calls("value triplet_");
        // No triplet of any name may appear here, not just the named one.
        if (c.reported == 0) {
            EXPECT_TRUE(triplets.empty()) << c.name;
            continue;
        }
        // Exactly one triplet call is allowed, for the first case "value triplet_russian 3".
        EXPECT_EQ(triplets, (std::vector<std::string>{"value triplet_" + std::string(c.name) + " " +
                                                      std::to_string(c.reported)}))
            << c.name;
    }
}

// The flag, the ravaged wonder and the leader would each meet a triplet condition in a plain game
// (20th, russian and boom), so the empty list is due to the scenario. The two cards have no set
// and therefore join both the expansion collections and the plain ones.
TEST_F(AchievementsTest, MixScenariosAndComputerSeatsSkipTheTriplets)
{
    config->scenario = Vesk::String("mix_of_ages");
    config->scenarioCounts = true;
    PlainBoards(2);
    Flag(0, "coldWar");
    Wonder(0, std::string(CardIds::KREMLIN) + "_RAVAGED", 2);
    Leader(0, CardIds::GOLSTAV);
    Evaluate();
    EXPECT_TRUE(Calls("value triplet_").empty());
    // The collections count the plain identifier; the score feats count for records.
    EXPECT_EQ(Calls("once feat_all"),
              (std::vector<std::string>{"once feat_all_wonders_exp KREMLIN", "once feat_all_wonders KREMLIN",
                                        "once feat_all_leaders_exp GOLSTAV", "once feat_all_leaders GOLSTAV"}));
    EXPECT_FALSE(Calls("value feat_game_score").empty());
}

TEST_F(AchievementsTest, AComputerSeatOfTheScenarioStopsTripletsCollectionsAndFeats)
{
    ConfigPlayerRef seat(new ConfigPlayer());
    // A computer seat in the config is enough; the boards are the usual two. The win itself is
    // still counted.
    seat->isAIA = true;
    config->players.push_back(seat);
    PlainBoards(2);
    Flag(0, "coldWar");
    // The same wonder is reported as a collection card in the next test, so its absence here comes
    // from the computer seat.
    Wonder(0, "PYRAMIDS", 0, "E1");
    Evaluate();
    EXPECT_TRUE(Calls("value triplet_").empty());
    EXPECT_TRUE(Calls("once feat_all").empty());
    EXPECT_TRUE(Calls("value feat_").empty());
    EXPECT_TRUE(Reported("inc win_game"));
}

TEST_F(AchievementsTest, ExpansionCardsOnlyJoinTheExpansionCollections)
{
    PlainBoards(2);
    Wonder(0, "PYRAMIDS", 0, "E1");
    Leader(0, "HERALD", 1, "E1");
    Evaluate();
    EXPECT_EQ(Calls("once feat_all"), (std::vector<std::string>{"once feat_all_wonders_exp PYRAMIDS",
                                                                "once feat_all_leaders_exp HERALD"}));
}

// Evaluate is not called. The counter change leaves no entry in the recorded calls, and the
// reported value passes through unchanged.
TEST_F(AchievementsTest, TheRulesHooksReachTheAchievementsService)
{
    PlainBoards(2);
    GetPlayerSession().ChangeAchievementCounter(Vesk::String("n_wars"), Vesk::String("x"), 2);
    GetPlayerSession().ReportAchievement("feat_colonies", 7);
    EXPECT_EQ(outcome.calls, (std::vector<std::string>{"value feat_colonies 7"}));
}

}  // namespace
}  // namespace sessiontest
