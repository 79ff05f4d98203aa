#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "game/rules/cards/CardDatabase.h"
#include "tests/game/rules/cards/CardTestSupport.h"

using namespace cardtest;
using Zov::CardDatabase;

namespace {

// A small card set with every kind of set rule in it.
std::string CivilYaml()
{
    std::ostringstream y;
    y << "- {id: START_FARM, age: -1, type: farm, count: [1, 1, 1]}\n"
         "- {id: RICH_LAND_0, age: 0, type: A, count: [1, 2, 3]}\n"
         "- {id: LEAD_A, age: 0, type: P, count: [1, 1, 1]}\n"
         "- {id: WOND_A, age: 0, type: W, count: [1, 1, 1]}\n"
         "- {id: FARM_1, age: 1, type: farm, count: [1, 1+1, 2]}\n"
         "- {id: MINE_1, age: 1, type: mine, set: O1, count: [1, 1, 1]}\n"
         "- {id: MINE_1_2, age: 1, type: mine, set: R1, count: [2, 2, 2]}\n"
         "- {id: ENGINEERING_GENIUS_1, age: 1, type: A, set: E1, count: [1, 1, 1]}\n"
         "- {id: RICH_LAND_1, age: 1, type: A, count: [1, 1, 2]}\n"
         "- {id: GOV_1, age: 1, type: G, count: [1, 1, 1]}\n"
         "- {id: SKIPPED, age: 1, type: farm, status: X, count: [5, 5, 5]}\n"
         "- {id: LEAD_1A, age: 1, type: P, status: p, count: [1, 1, 1]}\n"
         "- {id: LEAD_1B, age: 1, type: P, count: [1, 1, 1]}\n"
         "- {id: ORMESTIL, age: 1, type: P, set: O1, count: [1, 1, 1]}\n"
         "- {id: ORMESTIL_2, age: 1, type: P, set: R1, count: [1, 1, 1]}\n"
         "- {id: LEAD_1E, age: 1, type: P, set: E1, count: [1, 1, 1]}\n"
         "- {id: WOND_1A, age: 1, type: W, count: [1, 1, 1]}\n"
         "- {id: WOND_1B, age: 1, type: W, status: p, count: [1, 1, 1]}\n"
         "- {id: WOND_1E, age: 1, type: W, set: E1, count: [1, 1, 1]}\n";
    // Pools for the random draws: age II has 4 preferred wonders of 10, age III 5.
    for (int i = 0; i < 10; ++i) {
        y << "- {id: L2_" << i << ", age: 2, type: P" << (i >= 8 ? ", set: E1" : "") << ", count: [1, 1, 1]}\n";
        y << "- {id: W2_" << i << ", age: 2, type: W" << (i < 4 ? ", status: p" : "") << ", count: [1, 1, 1]}\n";
        y << "- {id: L3_" << i << ", age: 3, type: P, count: [1, 1, 1]}\n";
        y << "- {id: W3_" << i << ", age: 3, type: W" << (i < 5 ? ", status: p" : "") << ", count: [1, 1, 1]}\n";
    }
    return y.str();
}

const char* kMilitaryYaml =
    "- {id: DEV_A, age: 0, type: E, count: 2}\n"
    "- {id: RAIDERS, age: 1, type: E, count: 1}\n"
    "- {id: CALL_TO_ARMS, age: 1, type: E, set: E1, count: 1}\n"
    "- {id: EXP_EVENT, age: 1, type: E, set: E1, count: 1+1}\n"
    "- {id: PACT_1, age: 1, type: P, count: 1}\n"
    "- {id: INTERNATIONAL_TOURISM, age: 1, type: P, count: 1}\n"
    "- {id: WAR_1, age: 1, type: W, count: 1}\n"
    "- {id: INFILTRATE, age: 1, type: A, count: 2}\n"
    "- {id: KIDNAPPING, age: 1, type: A, count: 1}\n"
    "- {id: TACTIC_3, age: 3, type: T, count: 0+1, tacticReq: [1]}\n"
    "- {id: ICONOCLASM, age: 1, type: E, count: 1}\n";

class CardDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto civil = Yaml(CivilYaml());
        auto military = Yaml(kMilitaryYaml);
        db.LoadCivilCardsFromTree(civil.Get(), "Cards/CivilCards");
        db.LoadMilitaryCardsFromTree(military.Get(), "Cards/MilitaryCards");
        db.AttachSession(&session);
    }
    void TearDown() override { CardDatabase::SetCostPercentages(0, 0, 0); }

    std::vector<std::string> Civil(int age, int players, int set) { return Ids(db.BuildCivilDeck(age, players, set, nullptr)); }
    std::vector<std::string> Military(int age, int players, int set) { return Ids(db.BuildMilitaryDeck(age, players, set)); }

    static int Count(const std::vector<std::string>& ids, const std::string& prefix)
    {
        return int(std::count_if(ids.begin(), ids.end(), [&](const std::string& id) { return id.rfind(prefix, 0) == 0; }));
    }
    std::vector<std::string> GameCivil() const
    {
        std::vector<std::string> ids;
        for (const auto& c : session.gameCivil) ids.push_back(c->IdRef().CStr());
        return ids;
    }

    CardDatabase db;
    FakeCardSession session;
};

using V = std::vector<std::string>;

}  // namespace

TEST_F(CardDatabaseTest, LoadingSkipsMarkedAndMalformedItemsAndReportsThem)
{
    CardDatabase fresh;
    auto tree = Yaml("- {id: A}\n- just text\n- {id: B, status: x}\n- {age: 1}\n- [1, 2]\n");
    const Zov::CardLoadReport& report = fresh.LoadCivilCardsFromTree(tree.Get(), "Cards/CivilCards");
    EXPECT_TRUE(report.fileRead);
    EXPECT_EQ(report.loaded, 2);
    EXPECT_EQ(report.skippedByStatus, 1);
    EXPECT_EQ(report.skippedMalformed, 2);
    EXPECT_EQ(report.problems.size(), 3u);  // two skipped items and one without an identifier
    ASSERT_EQ(fresh.GetCivilCards().size(), 2u);
    EXPECT_EQ(fresh.GetCivilCards()[1]->GetId(), "No_Identifier");

    const Zov::CardLoadReport& missing = fresh.LoadMilitaryCardsFromTree(nullptr, "Cards/MilitaryCards");
    EXPECT_FALSE(missing.fileRead);
    EXPECT_EQ(missing.loaded, 0);
    ASSERT_EQ(missing.problems.size(), 1u);

    auto notList = Yaml("{id: A}");
    EXPECT_EQ(fresh.LoadMilitaryCardsFromTree(notList.Get(), "Cards/MilitaryCards").problems.size(), 1u);
}

TEST_F(CardDatabaseTest, SessionWithoutCardDataIsRefused)
{
    CardDatabase empty;
    Vesk::String message;
    EXPECT_FALSE(empty.HasCardData(&message));
    EXPECT_NE(message.Find("Cards/CivilCards.v2"), -1);
    EXPECT_FALSE(empty.GetCivilLoadReport().fileRead);

    Vesk::String none;
    EXPECT_TRUE(db.HasCardData(&none));
    EXPECT_TRUE(none.IsEmpty());
}

TEST_F(CardDatabaseTest, LookupsAndTheGameListFirst)
{
    EXPECT_EQ(db.FindCivilCard(Vesk::String("FARM_1"))->GetId(), "FARM_1");
    EXPECT_EQ(db.FindCivilCard(Vesk::String("SKIPPED")), nullptr);
    EXPECT_EQ(db.FindMilitaryCard(Vesk::String("WAR_1"))->GetType(), Zov::MilitaryWar);
    EXPECT_EQ(db.FindMilitaryCard(Vesk::String("NOPE")), nullptr);

    EXPECT_EQ(db.FindCivilCardByKind(Zov::BuildingMine, 1)->GetId(), "MINE_1");
    session.gameCivil.emplace_back(db.FindCivilCard(Vesk::String("MINE_1_2")));
    EXPECT_EQ(db.FindCivilCardByKind(Zov::BuildingMine, 1)->GetId(), "MINE_1_2");
    EXPECT_EQ(db.FindActionCard(Zov::ActionRichLand, 1)->GetId(), "RICH_LAND_1");
    EXPECT_EQ(db.FindActionCard(Zov::ActionEngineeringGenius, 0), nullptr);
    EXPECT_EQ(db.FindSpecialTech(Zov::SpecialCivil, 1), nullptr);
}

TEST_F(CardDatabaseTest, PrepareReadsTheSessionPercentages)
{
    session.options = {{"techCostPercentage", 20}, {"resCostPercentage", -50}, {"foodCostPercentage", 10}};
    db.Prepare();
    EXPECT_EQ(CardDatabase::GetTechCostPercentage(), 20);
    EXPECT_EQ(CardDatabase::GetResCostPercentage(), -50);
    EXPECT_EQ(CardDatabase::GetFoodCostPercentage(), 10);
    db.AttachSession(nullptr);
    db.Prepare();
    EXPECT_EQ(CardDatabase::GetTechCostPercentage(), 0);
}

TEST_F(CardDatabaseTest, OriginalSetDealsBaseCountsAndEveryLeaderAndWonder)
{
    EXPECT_EQ(Civil(1, 4, 0), (V{"FARM_1", "FARM_1", "MINE_1", "RICH_LAND_1", "RICH_LAND_1", "GOV_1", "LEAD_1A",
                                 "LEAD_1B", "ORMESTIL", "WOND_1A", "WOND_1B"}));
    // Three players: the second count entry, base list (1 of "1+1").
    EXPECT_EQ(Count(Civil(1, 3, 0), "FARM_1"), 1);
    EXPECT_EQ(Count(Civil(0, 4, 0), "RICH_LAND_0"), 3);
    EXPECT_EQ(Count(Civil(0, 2, 0), "RICH_LAND_0"), 1);
}

TEST_F(CardDatabaseTest, RebalancedSetUsesAdjustedCountsAndTheRevisedSides)
{
    EXPECT_EQ(Civil(1, 3, 1), (V{"FARM_1", "FARM_1", "MINE_1_2", "MINE_1_2", "RICH_LAND_1", "GOV_1", "LEAD_1A",
                                 "LEAD_1B", "ORMESTIL_2", "WOND_1A", "WOND_1B"}));
}

TEST_F(CardDatabaseTest, StartingCardsJoinTheGameListEveryTimeAgeAIsBuilt)
{
    Civil(0, 2, 0);
    Civil(0, 2, 0);
    V game = GameCivil();
    EXPECT_EQ(std::count(game.begin(), game.end(), "START_FARM"), 2);
    V deck = Civil(0, 2, 0);
    EXPECT_EQ(Count(deck, "START_FARM"), 0);
    EXPECT_EQ(Ids(db.BuildStartingCardsDeck()), (V{"START_FARM"}));
}

TEST_F(CardDatabaseTest, ExpansionSetDealsOnlyExpansionLeadersAndWonders)
{
    V deck = Civil(1, 2, 2);
    EXPECT_EQ(deck, (V{"FARM_1", "MINE_1_2", "MINE_1_2", "ENGINEERING_GENIUS_1", "RICH_LAND_1", "GOV_1",
                       "LEAD_1E", "WOND_1E"}));
    // Card set 4: ages A and I like the expansion, II and III like the original.
    EXPECT_EQ(Civil(1, 2, 4), deck);
    EXPECT_EQ(Civil(2, 3, 4), Civil(2, 3, 0));
    EXPECT_EQ(Civil(3, 4, 4), Civil(3, 4, 0));
}

TEST_F(CardDatabaseTest, MixDrawsLeadersAndWondersAtRandom)
{
    struct Row {
        int players;
        std::set<std::string> startingLeaders;
        std::map<std::string, int> options;
        int leaders, wonders;
    } rows[] = {
        {2, {}, {}, 6, 4},
        {2, {"L2_3"}, {}, 5, 4},
        {3, {}, {}, 7, 5},
        {4, {"L2_3"}, {}, 6, 5},
        {2, {"L2_3"}, {{"allLeaders", 0}}, 9, 4},  // all twelve asked; the pool holds nine without the starter
        {2, {}, {{"allWonders", 1}}, 6, 8},
    };
    for (const Row& r : rows) {
        session = FakeCardSession();
        session.startingLeaders = r.startingLeaders;
        session.options = r.options;
        V deck = Civil(2, r.players, 3);
        EXPECT_EQ(Count(deck, "L2_"), r.leaders) << r.players;
        EXPECT_EQ(Count(deck, "W2_"), r.wonders) << r.players;
        if (!r.startingLeaders.empty()) {
            EXPECT_EQ(Count(deck, "L2_3"), 0);
            V game = GameCivil();
            EXPECT_EQ(std::count(game.begin(), game.end(), "L2_3"), 1);
        }
    }
}

TEST_F(CardDatabaseTest, MixDrawFollowsTheRandomSequence)
{
    // Every draw 0: each step swaps entry i with entry 0.
    session.randoms.assign(40, 0.0f);
    V deck = Civil(3, 2, 3);
    // Shuffling [0..9] by swapping i with 0 for i = 1..9 ends as 9,0,1,...,8.
    EXPECT_EQ(deck, (V{"L3_9", "L3_0", "L3_1", "L3_2", "L3_3", "L3_4", "W3_9", "W3_0", "W3_1", "W3_2"}));
    // A draw of exactly 1.0 stays within the list.
    session = FakeCardSession();
    session.randoms.assign(40, 1.0f);
    EXPECT_EQ(Civil(3, 2, 3).size(), 10u);
}

TEST_F(CardDatabaseTest, EarlierRulesDrawSizes)
{
    struct Row {
        int version, players, leaders, wonders;
    } rows[] = {
        {270, 2, 6, 4}, {270, 4, 6, 4}, {280, 2, 7, 5}, {280, 3, 7, 5}, {286, 2, 6, 4}, {286, 3, 7, 5},
    };
    for (const Row& r : rows) {
        session = FakeCardSession();
        session.rulesVersion = r.version;
        V deck = Civil(3, r.players, 3);
        EXPECT_EQ(Count(deck, "L3_"), r.leaders) << r.version << " " << r.players;
        EXPECT_EQ(Count(deck, "W3_"), r.wonders) << r.version << " " << r.players;
    }
}

TEST_F(CardDatabaseTest, EarlierRulesPreferPreferredCards)
{
    session.rulesVersion = 270;
    // Exactly four preferred wonders of ten: dealt without a random number.
    V deck = Civil(2, 2, 3);
    std::vector<std::string> wonders;
    for (const auto& id : deck)
        if (id.rfind("W2_", 0) == 0) wonders.push_back(id);
    EXPECT_EQ(wonders, (V{"W2_0", "W2_1", "W2_2", "W2_3"}));
    int usedForLeaders = session.randomsUsed;
    EXPECT_EQ(usedForLeaders, 9);  // only the leaders (no preferred ones) were shuffled

    // Five preferred: those five are shuffled and the first four dealt.
    session = FakeCardSession();
    session.rulesVersion = 270;
    deck = Civil(3, 2, 3);
    wonders.clear();
    for (const auto& id : deck)
        if (id.rfind("W3_", 0) == 0) wonders.push_back(id);
    ASSERT_EQ(wonders.size(), 4u);
    for (const auto& id : wonders) EXPECT_LT(id[3] - '0', 5) << id;
    EXPECT_EQ(session.randomsUsed, 9 + 4);
}

TEST_F(CardDatabaseTest, EarlierRulesWithAddAllDealLeadersAtOnce)
{
    session.rulesVersion = 270;
    session.startingLeaders = {"LEAD_1B"};
    V deck = Civil(1, 4, 0);
    EXPECT_EQ(deck, (V{"FARM_1", "FARM_1", "MINE_1", "RICH_LAND_1", "RICH_LAND_1", "GOV_1", "LEAD_1A", "ORMESTIL",
                       "WOND_1A", "WOND_1B"}));
    V game = GameCivil();
    EXPECT_EQ(std::count(game.begin(), game.end(), "LEAD_1B"), 1);
}

TEST_F(CardDatabaseTest, PreviousDeckKeepsItsLeadersAndWonders)
{
    Zov::CivilDeckCards previous = db.BuildCivilDeck(2, 4, 3, nullptr);
    session.randomsUsed = 0;
    V deck = Ids(db.BuildCivilDeck(2, 3, 3, &previous));
    V kept;
    for (const auto& c : previous)
        if (c->IsLeader() || c->IsWonder()) kept.push_back(c->IdRef().CStr());
    EXPECT_EQ(deck, kept);
    EXPECT_EQ(session.randomsUsed, 0);
}

TEST_F(CardDatabaseTest, ScenarioOptionsOnCivilDecks)
{
    session.options = {{"extraActionCards", 2}, {"extraTechCards", 1}, {"removeOrmestil", 0}};
    V deck = Civil(1, 2, 0);
    EXPECT_EQ(Count(deck, "RICH_LAND_1"), 3);
    EXPECT_EQ(Count(deck, "FARM_1"), 2);
    EXPECT_EQ(Count(deck, "GOV_1"), 2);
    EXPECT_EQ(Count(deck, "ORMESTIL"), 0);
    EXPECT_EQ(Count(Civil(0, 2, 0), "RICH_LAND_0"), 1);  // age A action cards take no extra copies

    // The revised side is removed by its base identifier.
    EXPECT_EQ(Count(Civil(1, 2, 1), "ORMESTIL"), 0);

    // Options that add copies are bounded.
    session.options = {{"extraTechCards", 30000}};
    EXPECT_EQ(Count(Civil(1, 2, 0), "FARM_1"), 1 + CardDatabase::kMaxExtraCopies);
}

TEST_F(CardDatabaseTest, MilitaryDecks)
{
    // Two players: no pacts; the original set: no expansion cards.
    EXPECT_EQ(Military(1, 2, 0), (V{"RAIDERS", "WAR_1", "INFILTRATE", "INFILTRATE", "KIDNAPPING", "ICONOCLASM"}));
    EXPECT_EQ(Military(1, 3, 0), (V{"RAIDERS", "PACT_1", "INTERNATIONAL_TOURISM", "WAR_1", "INFILTRATE",
                                    "INFILTRATE", "KIDNAPPING", "ICONOCLASM"}));
    // Expansion and mix: expansion cards and adjusted counts.
    EXPECT_EQ(Count(Military(1, 2, 2), "EXP_EVENT"), 2);
    EXPECT_EQ(Count(Military(1, 2, 3), "CALL_TO_ARMS"), 1);
    // Card set 4 and the rebalanced set deal military cards like the original.
    EXPECT_EQ(Military(1, 4, 4), Military(1, 4, 0));
    EXPECT_EQ(Military(1, 4, 1), Military(1, 4, 0));
    EXPECT_EQ(Military(0, 2, 0), (V{"DEV_A", "DEV_A"}));
    EXPECT_EQ(int(session.gameMilitary.size()), 6 + 8 + 9 + 9 + 8 + 8 + 8 + 8 + 2);
}

TEST_F(CardDatabaseTest, MilitaryScenarioOptions)
{
    session.options = {{"removeWars", 1}, {"removeAggressions", 1}, {"removePacts", 1}, {"removeIconoclasm", 1}};
    EXPECT_EQ(Military(1, 4, 0), (V{"RAIDERS"}));

    session.options = {{"specialKidnapping", 0}, {"removePactWonders", 0}, {"infiltrateMultiplier", 0}};
    EXPECT_EQ(Military(1, 4, 0), (V{"RAIDERS", "PACT_1", "WAR_1", "ICONOCLASM"}));

    session.options = {{"infiltrateMultiplier", 3}};
    EXPECT_EQ(Count(Military(1, 4, 0), "INFILTRATE"), 6);
    session.options = {{"infiltrateMultiplier", 1000000}};
    EXPECT_EQ(Count(Military(1, 4, 0), "INFILTRATE"), 2 * CardDatabase::kMaxCopyMultiplier);

    // Extra strength events come after removals: an expansion strength event in
    // the original set still gets them.
    session.options = {{"extraStrengthEvents", 1}};
    V deck = Military(1, 2, 0);
    EXPECT_EQ(Count(deck, "CALL_TO_ARMS"), 1);
    EXPECT_EQ(Count(deck, "RAIDERS"), 2);

    session.options = {{"extraAge3Tactics", 2}};
    EXPECT_EQ(Military(3, 2, 0), (V{"TACTIC_3", "TACTIC_3"}));
}
