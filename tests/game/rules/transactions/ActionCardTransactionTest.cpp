// Playing an action card on its own, and the action-cost mark-up.
#include <functional>

#include "game/rules/cards/CardIds.h"
#include "tests/game/rules/transactions/TransactionTestSupport.h"

namespace {

using namespace txtest;
using Zov::Transaction;

std::string Cost(int civil, int military)
{
    Vesk::String out;
    // The text is copied into the returned std::string before out goes away.
    return PlayerImage::FormatActionCost(out, civil, military).CStr();
}

// At least three places are filled, civil balls before military ones, with blanks on the left: (0,
// 2) is one blank and two military balls. A cost of 0 has the no_action picture in the last place.
// The pull to the left grows with the number of places, 50% for three, 67% for four and 75% for
// five, so more balls overlap more.
TEST(ActionCostMarkup, StringsByteForByte)
{
    const std::string blank = "s='GameScene/blank_action.png' height='f' />";
    const std::string none = "s='GameScene/no_action.png' height='f' />";
    const std::string civil = "s='GameScene/action_ball_civil.png' height='f' />";
    const std::string military = "s='GameScene/action_ball_military.png' height='f' />";
    const std::string first = "<img pl='10%' ";
    auto later = [](int p) { return "<img pl='-" + std::to_string(p) + "%' "; };
    struct Case {
        int civil, military;
        std::string markup;
    } cases[] = {
        {0, 0, first + blank + later(50) + blank + later(50) + none + "<n />"},
        {1, 0, first + blank + later(50) + blank + later(50) + civil + "<n />"},
        {0, 2, first + blank + later(50) + military + later(50) + military + "<n />"},
        {2, 1, first + civil + later(50) + civil + later(50) + military + "<n />"},
        {4, 0, first + civil + later(67) + civil + later(67) + civil + later(67) + civil + "<n />"},
        {3, 2, first + civil + later(75) + civil + later(75) + civil + later(75) + military + later(75) + military +
                   "<n />"},
    };
    for (const Case& k : cases) {
        // Starts with text in it to show that the function replaces its output rather than
        // appending to it.
        Vesk::String out("old text is replaced");
        PlayerImage::FormatActionCost(out, k.civil, k.military);
        EXPECT_EQ(std::string(out.CStr()), k.markup) << k.civil << " " << k.military;
    }
    // The literal form of the smallest case, as the log shows it
    EXPECT_EQ(Cost(0, 0),
              "<img pl='10%' s='GameScene/blank_action.png' height='f' /><img pl='-50%' "
              "s='GameScene/blank_action.png' height='f' /><img pl='-50%' s='GameScene/no_action.png' height='f' "
              "/><n />");
}

class ActionCardTest : public TransactionTest {
protected:
    void SetUp() override
    {
        TransactionTest::SetUp();
        MakeGrid();
        silkRoad = cards.Wonder("SILK_ROAD", 1, "1");
        env.civil.push_back(silkRoad);
        Prepare();
    }
    // Four civil actions, a farm and a mine with room in the blue bank, and
    // an opponent stronger and more cultured.
    void Prepare()
    {
        // Starts from an empty image because the table test calls this before each case, and the
        // case before may have changed the blue bank or the opponent's strength.
        image = PlayerImage();
        image.player = FakePlayer(0);
        image.Reset();
        image.civilActions = 4;
        Develop(image, farm[0], 1, 0);
        Develop(image, mine[0], 1, 0);
        image.blueBank = 6;
        image.strength = 3;
        image.culture = 10;
        other.strength = 5;
        other.culture = 20;
    }
    const Zov::CardDefinition* InHand(const std::string& id, int statId, const std::string& generic)
    {
        const Zov::CardDefinition* c = cards.Civil("{id: " + id + ", statId: " + std::to_string(statId) +
                                                   ", age: 1, type: A, effect: {generic_effects: [" + generic + "]}}");
        // Emptying the hand first puts the new card at index 0, the index the tests pass on.
        image.civilHand.clear();
        image.civilHand.emplace_back(new Zov::CivilHandEntry(c, false));
        return c;
    }
    std::string Played(const Zov::CardDefinition* card) { return Cost(1, 0) + "log-a-action|Anna|" + card->GetColoredName().CStr(); }

    const Zov::CardDefinition* silkRoad = nullptr;
};

// Each card is played twice on the same board. With explain on, the cards with an effect of their
// own get an extra entry of kind 77 and detail lines; with it off the same game entries remain in
// the same order, and no lines. RICH_LAND_1 has no effect when played alone, so its two lists are
// equal.
TEST_F(ActionCardTest, EachActionKindWithExplainOnAndOff)
{
    struct Case {
        std::string id;
        std::string generic;
        bool takeFood;
        std::function<void()> setUp;
        Strings itemsOn, details, itemsOff;
    };
    // The boost cards multiply their first number by the players ahead: 2 x 1 = 2 for
    // MILITARY_BUILD_UP_2, and 0 once the opponent's strength equals the player's 3, since a tie
    // does not count. RESERVES_1 with room for one token promises 2 resources but records 1, and a
    // shortage line gives the number placed. With takeFood the same card gives its second number,
    // 1 food.
    const std::vector<Case> cases = {
        {"REVOLUTIONARY_IDEA_1", "2", false, [] {},
         {"28 1 0", "26 2 0", "77 'A_ASC 7 2 0'", "1 REVOLUTIONARY_IDEA_1 0 0"},
         {"log-ada-science|Anna|2"},
         {"28 1 0", "26 2 0", "1 REVOLUTIONARY_IDEA_1 0 0"}},
        {"PATRIOTISM_1", "1", false, [] {},
         {"28 1 0", "18 1 0", "21 1 0", "31 1 0", "77 'A_AMR 7 1'", "1 PATRIOTISM_1 0 0"},
         {"log-ada-patriotism|Anna|1|1"},
         {"28 1 0", "18 1 0", "21 1 0", "31 1 0", "1 PATRIOTISM_1 0 0"}},
        {"MILITARY_BUILD_UP_2", "2, 3, 4", false, [] {},
         {"28 1 0", "18 2 0", "77 'A_AMB 7 2 1 2'", "1 MILITARY_BUILD_UP_2 0 0"},
         {"log-ada-mil-boost|Anna|2|1"},
         {"28 1 0", "18 2 0", "1 MILITARY_BUILD_UP_2 0 0"}},
        {"MILITARY_BUILD_UP_2", "2, 3, 4", false, [this] { other.strength = 3; },
         {"28 1 0", "18 0 0", "77 'A_AMB 7 0 0 2'", "1 MILITARY_BUILD_UP_2 0 0"},
         {"log-ada-mil-boost|Anna|0|0"},
         {"28 1 0", "18 0 0", "1 MILITARY_BUILD_UP_2 0 0"}},
        {"ENDOWMENT_FOR_THE_ARTS_3", "3, 4, 5", false, [] {},
         {"28 1 0", "27 3 0", "77 'A_ACB 7 3 1 2'", "1 ENDOWMENT_FOR_THE_ARTS_3 0 0"},
         {"log-ada-cult-boost|Anna|3|1"},
         {"28 1 0", "27 3 0", "1 ENDOWMENT_FOR_THE_ARTS_3 0 0"}},
        {"CULTURAL_HERITAGE_1", "2, 1", false, [] {},
         {"28 1 0", "77 'A_ASC 7 2 1'", "27 2 0", "26 1 0", "1 CULTURAL_HERITAGE_1 0 0"},
         {"log-ada-science+culture|Anna|2|1"},
         {"28 1 0", "27 2 0", "26 1 0", "1 CULTURAL_HERITAGE_1 0 0"}},
        {"STOCK_PILE_1", "1, 2", false, [] {},
         {"28 1 0", "23 0 2", "22 0 1", "77 'A_ARF 7 2 1 2 1'", "1 STOCK_PILE_1 0 0"},
         {"log-ada-resources+food|Anna|1|2"},
         {"28 1 0", "23 0 2", "22 0 1", "1 STOCK_PILE_1 0 0"}},
        {"RESERVES_1", "2, 1", false, [this] { image.blueBank = 1; },
         {"28 1 0", "23 0 1", "77 'A_ARF 7 2 0 1 0'", "1 RESERVES_1 0 0"},
         {"log-ada-resources|Anna|2", "log-shortage-res-gain|1"},
         {"28 1 0", "23 0 1", "1 RESERVES_1 0 0"}},
        {"RESERVES_1", "2, 1", true, [] {},
         {"28 1 0", "22 0 1", "77 'A_ARF 7 0 1 0 1'", "1 RESERVES_1 0 0"},
         {"log-ada-food|Anna|1"},
         {"28 1 0", "22 0 1", "1 RESERVES_1 0 0"}},
        {"RICH_LAND_1", "2", false, [] {}, {"28 1 0", "1 RICH_LAND_1 0 0"}, {}, {"28 1 0", "1 RICH_LAND_1 0 0"}},
    };
    for (const Case& k : cases) {
        // The board is rebuilt first and then changed by setUp; the other way round the change
        // would be lost.
        Prepare();
        k.setUp();
        const Zov::CardDefinition* card = InHand(k.id, 7, k.generic);
        Transaction on;
        image.ActionCardTransaction(on, card, 0, true, k.takeFood);
        EXPECT_EQ(Items(on), k.itemsOn) << k.id;
        Strings lines{Played(card)};
        for (const std::string& d : k.details) {
            // Each detail has an indent pair of its own, even when two follow each other.
            lines.push_back("#bigindent");
            lines.push_back(d);
            lines.push_back("#bigunindent");
        }
        EXPECT_EQ(Lines(on), lines) << k.id;
        Transaction off;
        image.ActionCardTransaction(off, card, 0, false, k.takeFood);
        EXPECT_EQ(Items(off), k.itemsOff) << k.id;
        EXPECT_TRUE(off.lines.empty()) << k.id;
    }
    EXPECT_TRUE(session.failed.empty());
}

// SILK_ROAD raises the 1 of PATRIOTISM_1 to 2 in the three effect entries, and adds an explain
// entry and a log line of its own.
TEST_F(ActionCardTest, SilkRoadRaisesTheEffectAndTheBoostRuleFollowsTheRulesVersion)
{
    Complete(image, "SILK_ROAD");
    const std::string silk = silkRoad->GetColoredName().CStr();
    const Zov::CardDefinition* patriotism = InHand("PATRIOTISM_1", 7, "1");
    Transaction t;
    image.ActionCardTransaction(t, patriotism, 0, true, false);
    EXPECT_EQ(Items(t), (Strings{"28 1 0", "18 2 0", "21 2 0", "31 2 0", "77 'A_AMR 7 2'", "1 PATRIOTISM_1 0 0",
                                 "77 'SILKR_USE 7 1 0 0 0 1'"}));
    EXPECT_EQ(Lines(t), (Strings{Played(patriotism), "#bigindent", "log-ada-patriotism|Anna|2|2", "#bigunindent",
                                 "#bigindent", "log-ada-silk-effects|" + silk, "#bigunindent"}));

    // No stronger player: one extra resource from the newer rule, none before it
    other.strength = 0;
    const Zov::CardDefinition* buildUp = InHand("MILITARY_BUILD_UP_2", 7, "2, 3, 4");
    // With nobody ahead, version 352 gives 2 x 0 + 1 = 1, while 287 multiplies the raised value:
    // (2 + 1) x 0 = 0.
    for (auto [rules, value] : {std::pair{352, 1}, std::pair{287, 0}}) {
        env.rulesVersion = rules;
        Transaction b;
        image.ActionCardTransaction(b, buildUp, 0, false, false);
        EXPECT_EQ(Items(b), (Strings{"28 1 0", "18 " + std::to_string(value) + " 0", "1 MILITARY_BUILD_UP_2 0 0"}))
            << rules;
    }
    // One stronger player: (2 + 1) x 1 before, 2 x 1 + 1 from the newer rule
    other.strength = 9;
    env.rulesVersion = 287;
    Transaction b;
    image.ActionCardTransaction(b, buildUp, 0, true, false);
    ASSERT_EQ(Lines(b).size(), 7u);
    // Index 5 is the SILK_ROAD line: the card line, the three lines of the first detail block and
    // the opening indent come before it. The amount of 3 checked next would be the same under the
    // newer rule.
    EXPECT_EQ(Lines(b)[5], "log-ada-silk-effect|" + silk);
    EXPECT_EQ(Items(b)[1], "18 3 0");
}

// The counter entry of a tracked player depends on explain: without it the record is the usual
// one.
TEST_F(ActionCardTest, CounterForATrackedPlayerAndTheTolvarekCostInTheLine)
{
    session.tracked.insert(FakePlayer(0));
    const Zov::CardDefinition* card = InHand("RICH_LAND_1", 7, "2");
    Transaction on;
    image.ActionCardTransaction(on, card, 0, true, false);
    EXPECT_EQ(Items(on), (Strings{"28 1 0", "1 RICH_LAND_1 0 0", "73 'n_actions' '' 1"}));
    Transaction off;
    image.ActionCardTransaction(off, card, 0, false, false);
    EXPECT_EQ(Items(off), (Strings{"28 1 0", "1 RICH_LAND_1 0 0"}));

    // The last civil action paid by a military one shows as a military ball
    image.leader = cards.Leader("TOLVAREK");
    // With one civil action left, a cost of 2 shows as one civil and one military ball, and a cost
    // of 1 stays civil. Once militaryForCivilUsed is set the exchange is gone and both balls are
    // civil again. A military cost of 2 is shown in full although one military action is left.
    image.civilActions = 1;
    image.militaryActions = 1;
    Vesk::String out;
    EXPECT_EQ(std::string(image.FormatCivilActionCost(out, 2).CStr()), Cost(1, 1));
    EXPECT_EQ(std::string(image.FormatCivilActionCost(out, 1).CStr()), Cost(1, 0));
    image.militaryForCivilUsed = true;
    EXPECT_EQ(std::string(image.FormatCivilActionCost(out, 2).CStr()), Cost(2, 0));
    EXPECT_EQ(std::string(image.FormatMilitaryActionCost(out, 2).CStr()), Cost(0, 2));
}

TEST_F(ActionCardTest, BadHandIndexGivesAnEmptyRecord)
{
    const Zov::CardDefinition* card = InHand("RICH_LAND_1", 7, "2");
    // The hand holds one card, so 1 is the first index past its end. The three bad indexes and the
    // null card below each report the same failure, four in all.
    for (int index : {-1, 1, 1000}) {
        Transaction t;
        image.ActionCardTransaction(t, card, index, true, false);
        EXPECT_TRUE(t.IsEmpty()) << index;
    }
    Transaction none;
    image.ActionCardTransaction(none, nullptr, 0, true, false);
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(session.failed, Strings(4, "ActionCardTransaction - incorrect hand index"));
}

TEST_F(ActionCardTest, LogLinesInEnglish)
{
    LoadEnglish();
    const Zov::CardDefinition* card = InHand("RESERVES_1", 7, "3, 2");
    // Room for 2 tokens against a gain of 3 brings up the shortage line. The number before each
    // shown line is its indent, which must be back at 0 once the log is written, or later lines
    // would be shifted.
    image.blueBank = 2;
    Transaction t;
    image.ActionCardTransaction(t, card, 0, true, false);
    t.WriteLog();
    EXPECT_EQ(LogShown(), (Strings{"0:" + Cost(1, 0) + "Anna plays <div color='ffe060'>Reserves I</div>.",
                                   "3:Anna gains 3 resources.",
                                   "3:Not enough blue tokens: only 2 resources could be placed."}));
    EXPECT_EQ(session.log.GetIndent(), 0);
}

}  // namespace
