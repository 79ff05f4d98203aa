// Building wonder stages: the payment, the engineering card, RED_CROSS paid
// in food and built on another player's wonder, the blue-token shortage
// before and after rules 291, the completion and its questions.
#include <algorithm>
#include <set>

#include "tests/game/rules/transactions/DevelopmentTestSupport.h"

namespace {

using namespace devtest;

// The image starts with the three-stage PYRAMIDS under construction and no stage built; tests that
// need another wonder replace unfinishedWonder. The stage prices are listed in building order, so
// the first two stages cost 2 + 3 = 5 and the last one 4.
class WonderTransactionTest : public DevelopmentTest {
protected:
    void SetUp() override
    {
        DevelopmentTest::SetUp();
        Develop(image, farm[0], 1, 6);
        Develop(image, mine[0], 1, 10);
        pyramids = Card("{id: PYRAMIDS, statId: 50, age: 0, type: W, wonder_cost: [2, 3, 4], effect: {I: 1}}");
        redCross = Card("{id: RED_CROSS, statId: 51, age: 3, type: W, wonder_cost: [3, 3],"
                        " effect: {generic_effects: [2]}}");
        genius = Card("{id: ENGINEERING_GENIUS_1, statId: 67, age: 1, type: A, effect: {generic_effects: [5]}}");
        image.unfinishedWonder = pyramids;
    }
    // The cost is passed as a ready-made piece with its own separators, such as "gen-res|5",
    // because its key and number of amounts differ between wonders. The line always starts with
    // the price of one civil action.
    std::string WonderLine(int stages, const CardDefinition* wonder, const std::string& cost)
    {
        return Markup(1, 0) + "log-a-wonder|Anna|" + std::to_string(stages) + "|" + Name(wonder) + "|" + cost;
    }
    const CardDefinition* pyramids = nullptr;
    const CardDefinition* redCross = nullptr;
    const CardDefinition* genius = nullptr;
};

// Building a transaction leaves the image as it was: the second one starts from the same stages
// and gives the same items, without the trace.
TEST_F(WonderTransactionTest, StagesWithAndWithoutExplain)
{
    Transaction on;
    image.WonderBuildingTransaction(on, 2, nullptr, -1, true, false, nullptr);
    // One civil action pays for both stages together. The trace reads as the wonder's statId 50, 0
    // for no action card, 2 stages, 5 resources and 0 missing tokens.
    EXPECT_EQ(Items(on), (Strings{"28 1 0", "23 0 -5", "77 'A_WND 50 0 2 5 0'", "15 2 0"}));
    EXPECT_EQ(Lines(on), (Strings{WonderLine(2, pyramids, "gen-res|5")}));
    Transaction off;
    image.WonderBuildingTransaction(off, 2, nullptr, -1, false, false, nullptr);
    EXPECT_EQ(Items(off), (Strings{"28 1 0", "23 0 -5", "15 2 0"}));
    EXPECT_TRUE(off.lines.empty());
    EXPECT_TRUE(Failed().empty());

    // The last stage completes the wonder with its lasting values
    image.wonderStagesBuilt = 2;
    Transaction last;
    image.WonderBuildingTransaction(last, 1, nullptr, -1, false, false, nullptr);
    // After the stage item "15 1 0" come the items of the completion, 16 and 30, which the
    // two-stage record doesn't have.
    EXPECT_EQ(Items(last), (Strings{"28 1 0", "23 0 -4", "15 1 0", "16 0 0", "30 1 0"}));
}

// The same card is tried on two wonders: on PYRAMIDS it lowers the price, on RED_CROSS it changes
// nothing.
TEST_F(WonderTransactionTest, EngineeringNeverGoesBelowZeroAndSkipsRedCross)
{
    const int index = Hand(genius);
    Transaction tx;
    image.WonderBuildingTransaction(tx, 1, genius, index, true, false, nullptr);
    // The first stage costs 2 and the card takes it to 0, so no payment item is written, and the
    // trace shows 67, the card's statId, with a price of 0. The headline of the log is then the
    // played card, with the wonder moved to a detail line.
    EXPECT_EQ(Items(tx), (Strings{"28 1 0", "1 ENGINEERING_GENIUS_1 0 0", "77 'A_WND 50 67 1 0 0'", "15 1 0"}));
    EXPECT_EQ(Lines(tx), Concat({{Markup(1, 0) + "log-a-action|Anna|" + Name(genius)},
                                 DetailLines("log-ada-wonder-discount|Anna|1|" + Name(pyramids) + "|gen-res|0")}));

    image.unfinishedWonder = redCross;
    Transaction red;
    image.WonderBuildingTransaction(red, 1, genius, index, false, false, nullptr);
    // The full 3 food is paid although the card is still taken from the hand. Its index is the
    // same as before, since the first transaction was never applied.
    EXPECT_EQ(GameItems(red), (Strings{"28 1 0", "22 0 -3", "1 ENGINEERING_GENIUS_1 0 0", "15 1 0", "27 2 0"}));
    EXPECT_TRUE(Failed().empty());
}

// The stage costs 3. With the exchange flag set, which no other test here does, 2 are paid in food
// and 1 in resources, while the trace keeps the total of 3.
TEST_F(WonderTransactionTest, RedCrossIsPaidInFoodAndTheExchangePaysOneResource)
{
    image.unfinishedWonder = redCross;
    const Zov::MilitaryCardDefinition* pact = cards.Military("{id: TRADE_ROUTES_AGREEMENT, age: 1, type: P}");
    // The exchange needs both the pact with the other player and the flag set below on the image.
    image.pacts.emplace_back(new Zov::Pact(pact, txtest::FakePlayer(1), txtest::FakePlayer(0), txtest::FakePlayer(1)));
    image.tradeRouteAvailable = true;
    Transaction tx;
    image.WonderBuildingTransaction(tx, 1, nullptr, -1, true, true, nullptr);
    EXPECT_EQ(Items(tx), (Strings{"28 1 0", "22 0 -2", "23 0 -1", "40 0 0", "77 'PC_TR_R'", "77 'A_WND 51 0 1 3 0'",
                                  "15 1 0", "27 2 0", "77 'REDC_CULT 1 1 2'"}));
    // The note about the pact follows the last amount without a separator, hence
    // "1log-using-trade-routes" in one piece.
    EXPECT_EQ(Lines(tx), Concat({{WonderLine(1, redCross, "gen-food-and-res|2|1log-using-trade-routes|" + Name(pact))},
                                 DetailLines("log-ad-wonder-red-cross|Anna|2")}));
}

// The builder has no wonder of his own under construction; the last argument names the player
// whose wonder is meant. One of its two stages is built, so this stage also completes it.
TEST_F(WonderTransactionTest, BuildingAnotherPlayersRedCrossChargesTheBuilder)
{
    image.unfinishedWonder = nullptr;
    other.unfinishedWonder = redCross;
    other.wonderStagesBuilt = 1;
    other.blueBank = 3;
    Transaction tx;
    image.WonderBuildingTransaction(tx, 1, nullptr, -1, true, false, txtest::FakePlayer(1));
    // The switch covers the stage only; the stage's culture goes to the builder;
    // the last stage completes the owner's wonder on the owner's board
    EXPECT_EQ(GameItems(tx), (Strings{"28 1 0", "22 0 -3", "84 0 0", "78 1 0", "15 1 0", "79 0 0", "27 2 0", "78 1 0",
                                      "16 0 0", "27 0 0", "76 0 0", "79 0 0"}));
    // The line names both players, the builder first and the owner after him.
    EXPECT_EQ(Lines(tx)[0], Markup(1, 0) + "log-a-wonder-red-cross-other|Anna|Boris|" + Name(redCross) + "|gen-food|3");
    EXPECT_TRUE(Failed().empty());
}

TEST_F(WonderTransactionTest, MissingBlueTokensBecomeQuestionsFromRules291)
{
    // All stages are free, so whatever is taken or asked for below comes from the tokens and not
    // from the price.
    const CardDefinition* free = Card("{id: FREE_WONDER, statId: 52, age: 1, type: W, wonder_cost: [0, 0, 0]}");
    image.unfinishedWonder = free;
    // Three stages need three tokens and the bank holds one, so two are missing.
    image.blueBank = 1;
    Transaction now;
    image.WonderBuildingTransaction(now, 3, nullptr, -1, true, false, nullptr);
    // Each missing token becomes one question, "63 8 -1", and only the stage covered by the bank
    // is built. The trace agrees: 1 stage, price 0, shortage -2.
    EXPECT_EQ(Items(now), (Strings{"28 1 0", "63 8 -1", "63 8 -1", "39 9 0", "77 'A_WND 52 0 1 0 -2'", "15 1 0"}));

    // Before: the missing tokens are taken from the cards (the farm first)
    env.rulesVersion = 290;
    Transaction before;
    image.WonderBuildingTransaction(before, 3, nullptr, -1, true, false, nullptr);
    // Under the older rules the shortage of two is settled at once with 2 food, and all three
    // stages are built, so the wonder is completed in the same transaction.
    EXPECT_EQ(Items(before), (Strings{"28 1 0", "22 0 -2", "77 'A_WND 52 0 3 0 -2'", "15 3 0", "16 0 0",
                                      "77 'WND 52 0'"}));
    EXPECT_EQ(Lines(before)[1], "#bigindent");
    // The two amounts are 2 from the food and 0 from the resources, in the order of the key's
    // name.
    EXPECT_EQ(Lines(before)[2], "log-ad-wonder-blue-shortage|gen-food-and-res|2|0");
}

// Both wonders have a single stage, so one build completes them and reaches the question that
// follows completion.
TEST_F(WonderTransactionTest, SuezAndUnitedNationsLeaveAQuestion)
{
    for (const char* id : {"SUEZ", "UNITED_NATIONS"}) {
        const CardDefinition* wonder = Card(std::string("{id: ") + id + ", age: 2, type: W, wonder_cost: [1]}");
        image.unfinishedWonder = wonder;
        Transaction tx;
        image.WonderBuildingTransaction(tx, 1, nullptr, -1, false, false, nullptr);
        const Strings items = Items(tx);
        const std::string type = std::string(id) == "SUEZ" ? "11" : "12";
        // Only the last two items are compared: the question with the number of its wonder, 11 or
        // 12, and then the same "39 9 0" that closes the token questions.
        EXPECT_EQ(Strings(items.end() - 2, items.end()), (Strings{"63 " + type + " -1", "39 9 0"})) << id;
    }
}

TEST_F(WonderTransactionTest, UnitedNationsCultureIsKeptForItsAchievement)
{
    Complete(image, "PYRAMIDS", 0);
    const CardDefinition* un = Card("{id: UNITED_NATIONS, statId: 70, age: 3, type: W, wonder_cost: [1]}");
    image.unfinishedWonder = un;
    // Built without explain, so the culture must not be noted in env. The image is unchanged
    // afterwards, and the second build starts from the same state.
    Transaction quiet;
    image.WonderBuildingTransaction(quiet, 1, nullptr, -1, false, false, nullptr);
    EXPECT_TRUE(env.unitedNationsCulture.empty());

    // Two wonders with UNITED_NATIONS itself: 4 culture each
    Transaction tx;
    image.WonderBuildingTransaction(tx, 1, nullptr, -1, true, false, nullptr);
    const Strings items = Items(tx);
    // Position is left open here: the trace only has to be somewhere among the items. Its 8 is 2
    // wonders times 4, the same value that env keeps for the player.
    EXPECT_NE(std::find(items.begin(), items.end(), "77 'WND 70 8'"), items.end());
    EXPECT_EQ(env.unitedNationsCulture, (std::map<const Zov::Player*, int>{{image.player, 8}}));
}

// The feats are reported only for a game that counts (the unforced test);
// the first-wonder achievement needs the forced test alone.
class CountingSession : public txtest::FakeSession {
public:
    std::set<const Zov::Player*> counting;
    // Gives the two forms of the question separate answers, where the base fake gives one: forced
    // asks the tracked set, unforced the counting set.
    bool IsTrackedPlayer(const Zov::Player* player, bool forced) const override
    {
        return forced ? tracked.count(player) != 0 : counting.count(player) != 0;
    }
};

// The player is tracked for the forced test and for the live session in both passes, so membership
// of the counting set is the only thing that changes between them.
TEST_F(WonderTransactionTest, CompletionFeatsNeedAGameThatCounts)
{
    Complete(image, "PYRAMIDS", 0);
    const CardDefinition* hollywood = Card("{id: HOLLYWOOD, statId: 71, age: 3, type: W, wonder_cost: [1]}");
    playerSession.trackedLive.insert(image.player);
    for (bool counts : {false, true}) {
        CountingSession counting;
        counting.tracked.insert(image.player);
        if (counts) counting.counting.insert(image.player);
        // This session lives for one pass of the loop, so it has to be taken out again before the
        // pass ends. The fixture's own session is what comes back.
        Zov::TransactionEnvironment* previous = Zov::SetTransactionEnvironment(&counting);
        // The player session belongs to the fixture and outlives a pass, so the records of the
        // previous one must be cleared.
        playerSession.achievements.clear();
        playerSession.reported.clear();
        image.unfinishedWonder = hollywood;
        image.wonderStagesBuilt = 0;
        Transaction tx;
        image.WonderBuildingTransaction(tx, 1, nullptr, -1, true, false, nullptr);
        Zov::SetTransactionEnvironment(previous);

        EXPECT_EQ(playerSession.achievements, (std::vector<std::string>{"first_wonder 1"})) << counts;
        if (counts) {
            // Stops the test before the indexing below if fewer feats were reported. The value 2
            // counts the finished PYRAMIDS and the HOLLYWOOD just completed.
            ASSERT_EQ(playerSession.reported.size(), 2u);
            EXPECT_EQ(playerSession.reported[0], (std::pair<std::string, int>{"feat_game_wonders", 2}));
            EXPECT_EQ(playerSession.reported[1].first, "feat_hollywood");
        } else {
            EXPECT_TRUE(playerSession.reported.empty());
        }
    }
}

TEST_F(WonderTransactionTest, FailedChecks)
{
    const int index = Hand(genius);
    // Placed in the hand after the engineering card, so index + 1 is a valid index that holds
    // farm[3].
    Hand(farm[3]);
    struct Case {
        const char* name;
        const CardDefinition* wonder;
        int stages;
        const CardDefinition* action;
        int index;
        const char* failure;
        bool empty = false;  // nothing is built from an index that holds another card
    } cases[] = {
        {"wrong action card", pyramids, 1, farm[3], index + 1, "WonderBuildingTransaction - incorrect action type"},
        {"index of another card", pyramids, 1, genius, index + 1, "WonderBuildingTransaction - action card index inconsistency",
         true},
        {"two stages with a card", pyramids, 2, genius, index, "WonderBuildingTransaction - only one phase with action card"},
        {"more stages than left", pyramids, 4, nullptr, -1,
         "WonderBuildingTransaction - performing action that should not be possible"},
    };
    for (const Case& c : cases) {
        session.failed.clear();
        image.unfinishedWonder = c.wonder;
        Transaction tx;
        image.WonderBuildingTransaction(tx, c.stages, c.action, c.index, false, false, nullptr);
        ASSERT_FALSE(Failed().empty()) << c.name;
        EXPECT_EQ(Failed().front(), c.failure) << c.name;
        // As with upgrades, a failed check is reported and the building goes on; only the wrong
        // index yields no items.
        EXPECT_EQ(tx.items.empty(), c.empty) << c.name;
    }
    session.failed.clear();
    // Without a wonder there is nothing to price, so the whole record must stay empty, the log
    // lines included.
    image.unfinishedWonder = nullptr;
    Transaction none;
    image.WonderBuildingTransaction(none, 1, nullptr, -1, false, false, nullptr);
    EXPECT_EQ(Failed().front(), "WonderBuildingTransaction - no unfinished wonder");
    EXPECT_TRUE(none.IsEmpty());
}

}  // namespace
