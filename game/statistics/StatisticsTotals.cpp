/*
 * Turns the list of game records into the figures of the statistics page. Compute clears the
 * totals, passes each record through the three filters and sorts it into resigned, unfinished or
 * finished; only finished games go on to AddGameToTotals. That method adds up sums and maxima, and
 * Compute divides them into rates once the loop is over, so averageResult holds a plain sum until
 * then. BuildStatisticsPage then reads the computed totals and writes them, with the labels, into
 * the template.
 */
#include "game/statistics/StatisticsTotals.h"

#include <cstdio>
#include <cstdlib>

#include "engine/app/text/TextMarkup.h"

namespace Zov {

namespace {

// The level codes of the first four seats: -1 for a person or no seat.
void SeatLevels(const std::vector<Vesk::String>& players, int codes[4])
{
    // Seats past the fourth are ignored and missing ones are filled with -1. The players "user"
    // and "2" give -1, 2, -1, -1.
    for (int seat = 0; seat < 4; ++seat) {
        codes[seat] = -1;
        if (seat >= int(players.size()) || players[size_t(seat)] == kStatisticsUser) continue;
        codes[seat] = std::atoi(players[size_t(seat)].CStr());
    }
}

// Allowed levels of the opponents filter's entries 1 to 9: A, I, II, III.
constexpr bool kAllowedLevels[10][4] = {
    {true, true, true, true},    {true, false, false, false}, {false, true, false, false},
    {false, false, true, false}, {false, false, false, true},  {true, true, false, false},
    {true, true, true, false},   {false, true, true, false},  {false, true, true, true},
    {false, false, true, true},
};

}  // namespace

void StatisticsTotals::Reset()
{
    games = unfinished = resigned = victories = 0;
    victoryRate = averageResult = 0;
    bestCulture = totalCulture = averageCulture = totalDomination = bestDomination = 0;
}

bool PassesPlayersFilter(int selection, int players)
{
    // The cases follow the order of kStatisticsPlayerEntries. Choice 0 accepts every player count,
    // and an index outside the list accepts none.
    switch (selection) {
    case 0: return true;
    case 1: return players == 2;
    case 2: return players == 3;
    case 3: return players == 4;
    case 4: return players == 2 || players == 3;
    case 5: return players == 3 || players == 4;
    default: return false;
    }
}

bool PassesRulesFilter(int selection, bool digitalRules)
{
    return selection == 0 || (selection == 1 && digitalRules) || (selection == 2 && !digitalRules);
}

bool AllAILevelsIn(bool a, bool i, bool ii, bool iii, int c1, int c2, int c3, int c4)
{
    int present = 0, allowed = 0;
    for (int code : {c1, c2, c3, c4}) {
        if (code == -1) continue;
        ++present;
        if ((a && code == 3) || (i && code == 0) || (ii && code == 1) || (iii && code == 2)) ++allowed;
    }
    return allowed >= present;
}

bool PassesAIFilter(int selection, const std::vector<Vesk::String>& players)
{
    int codes[4];
    SeatLevels(players, codes);
    // A game without a computer opponent never counts.
    if (codes[0] == -1 && codes[1] == -1 && codes[2] == -1 && codes[3] == -1) return false;
    // Choice 0 skips the level check, so a game passes here even with a level code the table does
    // not know.
    if (selection == 0) return true;
    if (selection < 1 || selection > 9) return false;
    const bool* levels = kAllowedLevels[selection];
    return AllAILevelsIn(levels[0], levels[1], levels[2], levels[3], codes[0], codes[1], codes[2], codes[3]);
}

// Result keys are compared with the user's seat index, so player ids and seat numbers must agree.
// The first "user" seat is taken as the user, and all other results count as opponents. Example
// with four players: the user has 120, the others 100, 120 and 80. Then lower is 2 and equal is 1,
// which makes a victory with margin 0, and averageResult grows by (0.5 + 2) / 3, about 0.83.
void StatisticsTotals::AddGameToTotals(const std::vector<Vesk::String>& players, const std::map<int, Vesk::String>& result)
{
    int user = -1;
    for (size_t seat = 0; seat < players.size() && user < 0; ++seat)
        if (players[seat] == kStatisticsUser) user = int(seat);
    int score = 0;
    // Without a user seat or a result for it, the score stays 0.
    if (auto it = result.find(user); it != result.end()) score = std::atoi(it->second.CStr());
    int lower = 0, equal = 0, bestOther = 0;
    for (const auto& [player, text] : result) {
        if (player == user) continue;
        // A text without a leading number, such as "resigned", reads as 0 points.
        const int other = std::atoi(text.CStr());
        if (score > other) ++lower;
        if (score == other) ++equal;
        if (other > bestOther) bestOther = other;
    }
    const int count = int(players.size());
    // Ties for first place count as victories.
    if (lower + equal >= count - 1) {
        ++victories;
        const int margin = score - bestOther;
        totalDomination += margin;
        if (margin > bestDomination) bestDomination = margin;
    }
    if (score > bestCulture) bestCulture = score;
    totalCulture += score;
    // The share of opponents beaten, from 0 for last to 1 for a sole winner, with a tie worth
    // half. A game with one seat has no opponents and would divide by zero.
    if (count > 1) averageResult += (float(equal) * 0.5f + float(lower)) / float(count - 1);
}

void StatisticsTotals::Compute(const std::vector<StatisticsRecordRef>& records, const StatisticsFilters& filters)
{
    Reset();
    for (const StatisticsRecordRef& record : records) {
        if (!PassesPlayersFilter(filters.players, int(record->players.size()))) continue;
        if (!PassesRulesFilter(filters.rules, record->digitalRules)) continue;
        if (!PassesAIFilter(filters.opponents, record->players)) continue;
        // Tested before the result, because an abandoned game also has result texts and would
        // otherwise be scored as a finished one.
        if (record->resigned) {
            ++resigned;
            ++games;
        } else if (record->result.empty()) {
            ++unfinished;
        } else {
            ++games;
            AddGameToTotals(record->players, record->result);
        }
    }
    // Resigned games add no victory and no result share but do count in the divisor, so they lower
    // both rates. Two victories in four games, one of them resigned, give 50 percent.
    if (games >= 1) {
        victoryRate = float(victories) / float(games) * 100.0f;
        averageResult = averageResult / float(games);
    }
    // Only games played to the end have culture to average. The division is between integers: 250
    // points over 3 games give 83.
    if (games - resigned >= 1) averageCulture = totalCulture / (games - resigned);
}

Vesk::String FormatFixed(int decimals, float value)
{
    char text[64];
    // A negative number of decimals is treated as 0. With 2 decimals, 0.8333 becomes "0.83".
    std::snprintf(text, sizeof text, "%.*f", decimals < 0 ? 0 : decimals, double(value));
    return text;
}

Vesk::String BuildStatisticsPage(const Vesk::String& pageTemplate, const StatisticsTotals& totals,
                                 const StatisticsLabel& label)
{
    // Each dash below depends on its own count: the rates need a game, the culture figures a
    // finished game and the domination figures a victory.
    const int finished = totals.games - totals.resigned;
    const Vesk::String none = "-";
    auto labelOf = [&](const char* key) { return Vesk::text::EscapeMarkup(label(key).CStr()); };
    const std::pair<const char*, Vesk::String> replacements[] = {
        {"#stats_games_finished", labelOf("stats_games_finished")},
        {"#gameFinished", Vesk::String(finished)},
        {"#stats_resignations", labelOf("stats_resignations")},
        {"#gameResigned", Vesk::String(totals.resigned)},
        {"#stats_victories", labelOf("stats_victories")},
        {"#victories", Vesk::String(totals.victories)},
        {"#stats_victory_rate", labelOf("stats_victory_rate")},
        {"#victoryRate", totals.games < 1 ? none : FormatFixed(0, totals.victoryRate) + "%"},
        {"#stats_avg_result", labelOf("stats_avg_result")},
        {"#avgResult", totals.games < 1 ? none : FormatFixed(2, totals.averageResult)},
        {"#stats_total_culture", labelOf("stats_total_culture")},
        {"#totalCulture", finished < 1 ? none : Vesk::String(totals.totalCulture)},
        {"#stats_best_culture", labelOf("stats_best_culture")},
        {"#highestCulture", finished < 1 ? none : Vesk::String(totals.bestCulture)},
        {"#stats_avg_culture", labelOf("stats_avg_culture")},
        {"#avgCulture", finished < 1 ? none : Vesk::String(totals.averageCulture)},
        {"#stats_total_domination", labelOf("stats_total_domination")},
        {"#totalDomination", totals.victories < 1 ? none : Vesk::String(totals.totalDomination)},
        {"#stats_best_domination", labelOf("stats_best_domination")},
        {"#bestDomination", totals.victories < 1 ? none : Vesk::String(totals.bestDomination)},
        {"#stats_what_is_this", labelOf("stats_what_is_this")},
        {"#stats_what_is_it_text", labelOf("stats_what_is_it_text")},
        {"#stats_what_is_it_text_example", labelOf("stats_what_is_it_text_example")},
        {"#stats_info", Vesk::String("")},
    };
    Vesk::String page = pageTemplate;
    // The list order matters, because one placeholder can be the start of another:
    // "#stats_what_is_it_text" is replaced before "#stats_what_is_it_text_example", so the
    // template must have the shorter one first.
    for (const auto& [placeholder, value] : replacements) page.ReplaceFirst(placeholder, value.CStr());
    return page;
}

}  // namespace Zov
