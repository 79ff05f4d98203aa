// selfplay --players 2|3|4 --levels 0,1,2,... --seed S --games K [--out DIR]
//          [--mixed] [--rotate] [--ages N] [--rules V] [--cards SET] [--data DIR] [--frame-limit N]
// Plays computer-only games from consecutive seeds, saves each one, replays
// it from its files and compares it with the live game. One line per game,
// then a summary; the exit status is 1 when any game failed a soft
// assertion, broke a rule or replayed differently (2 for bad arguments or
// a save folder that cannot be written).
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/ai/selfplay/SelfPlayEnvironment.h"
#include "game/ai/selfplay/SelfPlayGame.h"
#include "platform/s3eFile.h"
#include "game/ai/selfplay/SelfPlayOptions.h"
#include "game/session/session/SessionEnums.h"

namespace {

using Zov::AI::SelfPlayGame;
using Zov::AI::SelfPlayOptions;
using Zov::AI::SelfPlayReport;
using Zov::AI::SelfPlaySetup;

// The newest rules version is filled in from the constant, so the text follows it when versions
// are added.
void Usage()
{
    std::fprintf(stderr,
                 "usage: selfplay --players 2|3|4 --levels 0,1,2,... --seed S [--games K] [--out DIR]\n"
                 "                [--mixed] [--rotate] [--ages 0-3] [--rules V] [--cards SET]\n"
                 "                [--data DIR] [--frame-limit N]\n"
                 "  --levels  one level (0-2) per seat, repeated over the seats when shorter\n"
                 "  --mixed   seats (2-4) and levels drawn for each game from its scrambled seed\n"
                 "            (then --players is not needed)\n"
                 "  --rotate  the levels move one seat on with every game\n"
                 "  --ages    the last age played (3: age III, the whole game)\n"
                 "  --rules   the rules version played (0 the oldest, %d the newest and the default)\n"
                 "  --cards   the card set: original (the default), rebalanced, expansion, mix, or 0-3\n",
                 Zov::kNewestRulesVersion);
}

// Joins the numbers with commas. A negative value is printed as the word in resigned, or as the
// plain number when resigned is null: {41, -1, 30} with "resigned" gives "41,resigned,30".
std::string Join(const std::vector<int>& values, const char* resigned)
{
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) text += ',';
        text += values[i] < 0 && resigned ? std::string(resigned) : std::to_string(values[i]);
    }
    return text;
}

// The kernel keeps this as a high-water mark for the whole process, so it covers every game played
// so far and never falls between games.
double PeakMemoryMb()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Sums over all games, added to by Count and read by PrintSummary. Live and replay seconds are
// kept apart because the decision rate is taken from live play alone.
struct Totals {
    int games = 0;
    int failed = 0;
    long long rounds = 0;
    long long decisions = 0;
    long long softAsserts = 0;
    long long searchSoftAsserts = 0;
    double liveSeconds = 0.0;
    double replaySeconds = 0.0;
    // Per level: games seated, games won (a shared first place counts for each).
    std::map<int, int> seated, won;
};

// Adds one game's report to the totals. An unfinished game still counts as a game, with its
// rounds, decisions and times, but leaves the per-level figures untouched because it has no final
// winner. The report must be complete by now, replay included, since the pass or fail verdict and
// the replay sums are read here.
void Count(Totals& totals, const SelfPlayReport& report)
{
    ++totals.games;
    if (!report.Passed()) ++totals.failed;
    totals.rounds += report.live.rounds;
    totals.decisions += report.live.events;
    totals.softAsserts += report.live.softAsserts + report.replay.softAsserts;
    totals.searchSoftAsserts += report.searchSoftAsserts;
    totals.liveSeconds += report.live.seconds;
    totals.replaySeconds += report.replay.seconds;
    if (!report.live.finished) return;
    // Starts below zero so that a score of 0 can still be the best.
    int best = -1;
    for (int score : report.live.scores) best = std::max(best, score);
    // One entry per level, however many seats it holds, so a level counts at most one game and one
    // win here. Levels 2,0,2 with scores 41,38,30: seat 0 marks level 2 as a winner, and the
    // emplace for seat 2 leaves that mark alone. Both levels gain one game seated, level 2 one
    // win.
    std::map<int, bool> levelWon;
    for (size_t seat = 0; seat < report.setup.levels.size(); ++seat) {
        const int level = report.setup.levels[seat];
        levelWon.emplace(level, false);
        if (seat < report.live.scores.size() && report.live.scores[seat] == best) levelWon[level] = true;
    }
    for (const auto& entry : levelWon) {
        ++totals.seated[entry.first];
        if (entry.second) ++totals.won[entry.first];
    }
}

// Prints the game's line, then its problems indented below it. The index counts from zero and is
// shown from one. The "soft" figure adds live play and replay together; "search-soft" stands apart
// from it.
void PrintGame(int index, const SelfPlayReport& report)
{
    std::printf("game %d seed %u rules %d cards %s seats %zu levels %s rounds %d scores %s soft %d search-soft %d events %d live %.2fs replay %.2fs %s\n",
                index + 1, report.setup.seed, report.setup.rulesVersion, Zov::GetCardSetName(report.setup.cardSet),
                report.setup.levels.size(), Join(report.setup.levels, nullptr).c_str(),
                report.live.rounds, Join(report.live.scores, "resigned").c_str(),
                report.live.softAsserts + report.replay.softAsserts, report.searchSoftAsserts, report.live.events, report.live.seconds,
                report.replay.seconds, report.Passed() ? "ok" : "FAILED");
    // A refused decision tried again and again fails the same way each time.
    std::map<std::string, int> softAsserts;
    // The map sorts by text, so this list keeps the order in which the texts first came up. The
    // texts A, B, A print as A (2x), then B (1x).
    std::vector<std::string> order;
    for (const std::string& text : report.softAssertTexts)
        if (softAsserts[text]++ == 0) order.push_back(text);
    for (const std::string& text : order) std::printf("  soft assertion (%dx): %s\n", softAsserts[text], text.c_str());
    // Splits the replay's share out of the "soft" figure above, which mixes both passes.
    if (report.replay.softAsserts > 0)
        std::printf("  soft assertions during the replay: %d\n", report.replay.softAsserts);
    for (const std::string& text : report.rulesErrors) std::printf("  rules error: %s\n", text.c_str());
    for (const std::string& text : report.replayDifferences) std::printf("  replay: %s\n", text.c_str());
    // Output to a file or pipe is buffered in large blocks; flushing shows each game as it ends
    // and keeps its lines if a later game crashes.
    std::fflush(stdout);
}

void PrintSummary(const Totals& totals)
{
    // The averages fall back to 0 when there is nothing to divide by, as when no game was played.
    const double perSecond = totals.liveSeconds > 0.0 ? double(totals.decisions) / totals.liveSeconds : 0.0;
    std::printf("summary: games %d passed %d failed %d rounds %lld (%.1f per game) decisions %lld (%.1f per second) "
                "soft assertions %lld (in searches %lld) live %.1fs replay %.1fs (%.3fs per game) peak memory %.1f MB\n",
                totals.games, totals.games - totals.failed, totals.failed, totals.rounds,
                totals.games ? double(totals.rounds) / totals.games : 0.0, totals.decisions, perSecond,
                totals.softAsserts, totals.searchSoftAsserts, totals.liveSeconds, totals.replaySeconds,
                totals.games ? totals.replaySeconds / totals.games : 0.0, PeakMemoryMb());
    // Entries in seated are made only by counting a game, so the divisor is at least 1. A level
    // without a win has no entry in won, hence the find. Shares can add up to more than 100%: two
    // levels tied for first in a single game each show 1 of 1.
    for (const auto& entry : totals.seated) {
        const auto won = totals.won.find(entry.first);
        const int wins = won == totals.won.end() ? 0 : won->second;
        std::printf("  level %d: won %d of %d games seated (%.0f%%)\n", entry.first, wins, entry.second,
                    100.0 * wins / entry.second);
    }
}

}  // namespace

// Checks the arguments, the save folder and the environment in that order, each ending with status
// 2 before a game is played. The games then run one after another in the one environment they
// share.
int main(int argc, char** argv)
{
    s3eFileIgnoreSizeLimitSignal();
    SelfPlayOptions options;
    // Set before parsing, so it serves as the default that --data replaces.
    options.data = CIV_DATA_DIR_DEFAULT;
    std::string error;
    if (!Zov::AI::ParseSelfPlayOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "selfplay: %s\n", error.c_str());
        Usage();
        return 2;
    }
    // Found now, not after the first game was played.
    if (!Zov::AI::CheckWritableFolder(options.out, error)) {
        std::fprintf(stderr, "selfplay: %s\n", error.c_str());
        return 2;
    }
    Zov::AI::SelfPlayEnvironment environment(options.data, options.out);
    if (!environment.IsReady()) {
        std::fprintf(stderr, "selfplay: %s\n", environment.GetError().c_str());
        return 2;
    }
    Totals totals;
    for (int game = 0; game < options.games; ++game) {
        // The setup follows from the options and the game's index, and its seed also names the
        // saved files.
        const SelfPlaySetup setup = Zov::AI::MakeSelfPlaySetup(options, game);
        SelfPlayGame play(environment, setup);
        const bool finished = play.Play();
        const std::string name = "seed-" + std::to_string(setup.seed);
        // Saving comes first because the replay reads the saved files back under the same name. An
        // unfinished game is saved too, but not replayed; neither is one whose save failed.
        if (play.Save(name) && finished) play.Replay(name);
        Count(totals, play.GetReport());
        PrintGame(game, play.GetReport());
    }
    PrintSummary(totals);
    // One failed game is enough for status 1, even when all the others passed.
    return totals.failed > 0 ? 1 : 0;
}
