#pragma once
// The statistics screen's figures: which records pass the three filters
// (number of players, rules variant, computer opponents), the totals of
// those that pass, and the page that shows them, filled from a template.
#include <functional>
#include <map>
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "game/statistics/StatisticsRecord.h"

namespace Zov {

// The filters' choices, each the index of its drop-down's entry.
struct StatisticsFilters {
    int players = 0;
    int rules = 0;
    int opponents = 0;
};

// The entries of the drop-downs, in index order.
inline constexpr const char* kStatisticsPlayerEntries[] = {"stats_24players", "stats_2players",  "stats_3players",
                                                           "stats_4players",  "stats_23players", "stats_34players"};
inline constexpr const char* kStatisticsRulesEntries[] = {"digital_board", "digital", "boardgame"};
inline constexpr const char* kStatisticsRulesCaptions[] = {"stats_rules_digital_tabletop", "stats_rules_digital",
                                                           "stats_rules_tabletop"};
inline constexpr const char* kStatisticsOpponentEntries[] = {
    "stats_any_ai", "stats_ai_a",   "stats_ai_i",    "stats_ai_ii",    "stats_ai_iii",
    "stats_ai_a_i", "stats_ai_a_ii", "stats_ai_i_ii", "stats_ai_i_iii", "stats_ai_ii_iii"};

class StatisticsTotals : public Vesk::RefCount {
public:
    void Reset();
    // Adds one finished game that was not resigned.
    void AddGameToTotals(const std::vector<Vesk::String>& players, const std::map<int, Vesk::String>& result);
    // Counts the records that pass the filters, then works out the rates.
    void Compute(const std::vector<StatisticsRecordRef>& records, const StatisticsFilters& filters);

    int games = 0;
    int unfinished = 0;
    int resigned = 0;
    int victories = 0;
    float victoryRate = 0;
    float averageResult = 0;
    int bestCulture = 0;
    int totalCulture = 0;
    int averageCulture = 0;
    int totalDomination = 0;
    int bestDomination = 0;
};

bool PassesPlayersFilter(int selection, int players);
bool PassesRulesFilter(int selection, bool digitalRules);
bool PassesAIFilter(int selection, const std::vector<Vesk::String>& players);
// Whether every level code other than -1 is among the flagged levels (3 A, 0 I, 1 II, 2 III).
bool AllAILevelsIn(bool a, bool i, bool ii, bool iii, int c1, int c2, int c3, int c4);
// Fixed notation with exactly that many decimals ("." as the point).
Vesk::String FormatFixed(int decimals, float value);

// The page: the template's placeholders replaced, in their fixed order, by
// the labels (escaped: the string tables may be downloaded) and the values.
using StatisticsLabel = std::function<Vesk::String(const char* key)>;
Vesk::String BuildStatisticsPage(const Vesk::String& pageTemplate, const StatisticsTotals& totals,
                                 const StatisticsLabel& label);

}  // namespace Zov
