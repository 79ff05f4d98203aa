// The statistics screen's figures: the filters, the totals of the records
// that pass them, and the page filled from a template (labels escaped).
#include <gtest/gtest.h>

#include <string>

#include "game/statistics/StatisticsTotals.h"
#include "tests/support/TestSupport.h"

namespace {

using Zov::StatisticsRecord;
using Zov::StatisticsRecordRef;
using Zov::StatisticsTotals;

// A record: seats, results ("" for none), resigned, digital rules.
StatisticsRecordRef Record(std::vector<Vesk::String> seats, std::map<int, Vesk::String> result,
                           bool resigned = false, bool digital = false)
{
    // The order of the seats gives the player numbers that the result map uses as keys. A player
    // missing from the map has no result, and an empty map stands for a game still in progress.
    StatisticsRecordRef record(new StatisticsRecord());
    for (const Vesk::String& seat : seats) record->AddPlayer(seat);
    for (const auto& [player, text] : result) record->SetResult(player, text);
    record->resigned = resigned;
    record->digitalRules = digital;
    return record;
}

TEST(StatisticsTotals, OneFinishedGameAddsItsFigures)
{
    struct Case {
        const char* name;
        std::vector<Vesk::String> seats;
        std::map<int, Vesk::String> result;
        int victories, domination, culture;
        float averageResult;
    };
    // Domination is the user's culture less that of the best opponent, 120 - 95 = 25, and is 0 for
    // a tie or a loss. A resigned opponent counts as 0 culture, hence 70. The average result
    // agrees with the share of opponents beaten, a tie counting half: in the tie for first, (0.5 +
    // 1) / 2 = 0.75. A shared first place is still a victory.
    const Case cases[] = {
        {"won 120 to 95", {"user", "1"}, {{0, "120"}, {1, "95"}}, 1, 25, 120, 1.0f},
        {"tie for first of three", {"user", "1", "2"}, {{0, "80"}, {1, "80"}, {2, "60"}}, 1, 0, 80, 0.75f},
        {"opponent resigned", {"user", "3"}, {{0, "70"}, {1, "resigned"}}, 1, 70, 70, 1.0f},
        {"lost, user in the second seat", {"0", "user"}, {{0, "90"}, {1, "60"}}, 0, 0, 60, 0.0f},
        {"lost to one of three", {"user", "1", "2"}, {{0, "50"}, {1, "60"}, {2, "40"}}, 0, 0, 50, 0.5f},
    };
    for (const Case& c : cases) {
        StatisticsTotals totals;
        // With a single game the total and the best figure must be equal, which is why the loop
        // checks both against one expected value.
        totals.Compute({Record(c.seats, c.result)}, {});
        EXPECT_EQ(1, totals.games) << c.name;
        EXPECT_EQ(c.victories, totals.victories) << c.name;
        EXPECT_EQ(c.domination, totals.totalDomination) << c.name;
        EXPECT_EQ(c.domination, totals.bestDomination) << c.name;
        EXPECT_EQ(c.culture, totals.totalCulture) << c.name;
        EXPECT_EQ(c.culture, totals.bestCulture) << c.name;
        EXPECT_FLOAT_EQ(c.averageResult, totals.averageResult) << c.name;
    }
}

TEST(StatisticsTotals, RecordsCountByKind)
{
    StatisticsTotals totals;
    // Five records go in, but the last has two users and no computer opponent, so it appears in
    // none of the counts.
    totals.Compute({Record({"user", "1"}, {{0, "100"}, {1, "90"}}), Record({"user", "1"}, {{0, "101"}, {1, "120"}}),
                    Record({"user", "1"}, {{0, "resign"}, {1, "-1"}}, true), Record({"user", "1"}, {}),
                    Record({"user", "user"}, {{0, "10"}, {1, "5"}})},
                   {});
    EXPECT_EQ(3, totals.games) << "two finished, one resigned";
    EXPECT_EQ(1, totals.resigned);
    EXPECT_EQ(1, totals.unfinished) << "the game in progress";
    EXPECT_EQ(1, totals.victories);
    EXPECT_EQ(100, totals.averageCulture) << "(100 + 101) / 2, truncated";
    // The resigned game is part of the divisor here and in the average result, 1 of 3, while the
    // average culture divides by the two finished games only.
    EXPECT_FLOAT_EQ(100.0f / 3.0f, totals.victoryRate);
    EXPECT_FLOAT_EQ(1.0f / 3.0f, totals.averageResult);
}

TEST(StatisticsTotals, FiltersPassTheirRecords)
{
    // Players 2..4; the rules variant; the opponents' levels.
    const std::vector<Vesk::String> two = {"user", "1"}, three = {"user", "0", "2"}, four = {"user", "1", "1", "1"};
    struct Case {
        int filter;
        bool two, three, four;
    };
    // Filter 0 takes any number of players, 1 to 3 take exactly two, three or four, 4 takes two or
    // three, and 5 takes three or four. The value 6 is past the end and passes nothing.
    for (const Case& c : {Case{0, true, true, true}, Case{1, true, false, false}, Case{2, false, true, false},
                          Case{3, false, false, true}, Case{4, true, true, false}, Case{5, false, true, true},
                          Case{6, false, false, false}}) {
        EXPECT_EQ(c.two, Zov::PassesPlayersFilter(c.filter, 2)) << c.filter;
        EXPECT_EQ(c.three, Zov::PassesPlayersFilter(c.filter, 3)) << c.filter;
        EXPECT_EQ(c.four, Zov::PassesPlayersFilter(c.filter, 4)) << c.filter;
    }
    EXPECT_TRUE(Zov::PassesRulesFilter(0, true) && Zov::PassesRulesFilter(0, false));
    EXPECT_TRUE(Zov::PassesRulesFilter(1, true) && !Zov::PassesRulesFilter(1, false));
    EXPECT_TRUE(!Zov::PassesRulesFilter(2, true) && Zov::PassesRulesFilter(2, false));

    // A (3) and III (2) against each entry of the opponents' filter.
    const std::vector<Vesk::String> aAndIII = {"user", "3", "2"};
    // A record passes only if the levels of all its opponents belong to the filter. Levels 3 and 2
    // together fit no entry but the first, which takes any level.
    const bool expected[] = {true, false, false, false, false, false, false, false, false, false};
    for (int filter = 0; filter < 10; ++filter)
        EXPECT_EQ(expected[filter], Zov::PassesAIFilter(filter, aAndIII)) << filter;
    EXPECT_TRUE(Zov::PassesAIFilter(3, two)) << "II alone";
    EXPECT_TRUE(Zov::PassesAIFilter(8, three)) << "I and III within I to III";
    EXPECT_FALSE(Zov::PassesAIFilter(7, three)) << "III outside I and II";
    EXPECT_TRUE(Zov::PassesAIFilter(2, {"user", "unknown"})) << "an unknown level reads as I";
    EXPECT_FALSE(Zov::PassesAIFilter(9, {"user", "unknown"}));
    EXPECT_FALSE(Zov::PassesAIFilter(0, {"user", "user"})) << "no computer opponent never counts";
    // The levels in this record are valid, so the refusal comes from the filter number, which is
    // past the last entry, 9.
    EXPECT_FALSE(Zov::PassesAIFilter(10, four));
    // Levels of -1 are not held against the flags, so four of them pass even with every flag
    // false. PassesAIFilter still refuses a record of users only, as shown above.
    EXPECT_TRUE(Zov::AllAILevelsIn(false, false, false, false, -1, -1, -1, -1));
}

std::string Page(const std::vector<StatisticsRecordRef>& records, const char* pageTemplate)
{
    StatisticsTotals totals;
    totals.Compute(records, {});
    // The brackets mark text that came from the label lookup, so a label in the place of a figure
    // would show up in the result.
    return Zov::BuildStatisticsPage(pageTemplate, totals, [](const char* key) {
               return Vesk::String("[") + key + "]";
           }).CStr();
}

// The expected strings below list their figures in this order.
constexpr char kValues[] =
    "#gameFinished|#gameResigned|#victories|#victoryRate|#avgResult|#totalCulture|#highestCulture|#avgCulture|"
    "#totalDomination|#bestDomination";

TEST(StatisticsPage, ValuesShowADashWhereThereIsNothingToShow)
{
    // Counts show 0 when there are no games, while figures that need a game to divide by or
    // compare show a dash.
    EXPECT_EQ("0|0|0|-|-|-|-|-|-|-", Page({}, kValues));
    // Resigned games are enough for a victory rate and an average result, both zero, but culture
    // and domination stay dashes until a game is finished.
    EXPECT_EQ("0|2|0|0%|0.00|-|-|-|-|-",
              Page({Record({"user", "1"}, {{0, "resign"}}, true), Record({"user", "1"}, {{0, "resign"}}, true)},
                   kValues));
    // The culture total is 100 + 80 = 180, averaging 90. The second game is lost by 10 and adds 0
    // to domination, not -10, so total and best are both 20.
    EXPECT_EQ("2|0|1|50%|0.50|180|100|90|20|20",
              Page({Record({"user", "1"}, {{0, "100"}, {1, "80"}}), Record({"user", "1"}, {{0, "80"}, {1, "90"}})},
                   kValues));
}

TEST(StatisticsPage, LabelsAreEscapedAndPlaceholdersReplacedOnceInOrder)
{
    StatisticsTotals totals;
    // One placeholder name is the beginning of another, so the shorter must take its own place and
    // leave the longer whole. #stats_info is replaced by nothing, although the lookup would return
    // a text for it. The second #victories stays, as each name is replaced once.
    const Vesk::String page = Zov::BuildStatisticsPage(
        "<h1>#stats_victories</h1><p>#stats_what_is_it_text</p><p>#stats_what_is_it_text_example</p>#stats_info"
        "#victories #victories",
        totals, [](const char* key) {
            return std::string(key) == "stats_victories" ? Vesk::String("<img src=x onerror=alert(1)>&\"")
                                                         : Vesk::String(key);
        });
    // Only the label is escaped; the template's own tags pass through unchanged.
    EXPECT_STREQ("<h1>&lt;img src=x onerror=alert(1)&gt;&amp;&quot;</h1><p>stats_what_is_it_text</p>"
                 "<p>stats_what_is_it_text_example</p>0 #victories",
                 page.CStr());
    EXPECT_STREQ("no placeholders", Zov::BuildStatisticsPage("no placeholders", totals, [](const char*) {
                                        return Vesk::String("x");
                                    }).CStr());
}

TEST(StatisticsPage, TheShippedTemplateShowsEveryFigure)
{
    StatisticsTotals totals;
    totals.Compute({Record({"user", "1"}, {{0, "100"}, {1, "80"}})}, {});
    const std::string page =
        Zov::BuildStatisticsPage(civtest::ReadFile(civtest::DataDir() + "/statistics/index.html").c_str(), totals,
                                 [](const char* key) { return Vesk::String("L"); })
            .CStr();
    // A # left in the page counts as an unfilled placeholder, so the template cannot use that
    // character for anything else, such as a colour in a style.
    EXPECT_EQ(std::string::npos, page.find('#')) << page;
    EXPECT_NE(std::string::npos, page.find("id=\"victoryRate\">100%<")) << page;
}

TEST(StatisticsPage, FixedNotationRounds)
{
    // Rounding is to the nearest value and may carry into the whole part, as 0.999 does at two
    // places. The average culture differs: it is cut to a whole number when computed.
    EXPECT_STREQ("67", Zov::FormatFixed(0, 66.6f).CStr());
    EXPECT_STREQ("0.75", Zov::FormatFixed(2, 0.75f).CStr());
    EXPECT_STREQ("1.00", Zov::FormatFixed(2, 0.999f).CStr());
}

}  // namespace
