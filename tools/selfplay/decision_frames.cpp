// decisionframes --folder DIR [--levels 0,1,2] [--goal MS] [--stride N] [--events A-B] NAME...
// Every decision of the saved games NAME (files NAME.events and NAME.v2 in
// DIR, as selfplay writes them) made again by computer players of each
// level, from the position before it, in the game's frames. Prints each
// frame longer than the goal in processor time (where the game stood, the
// event posted, the frame's update and event application apart, the search's
// profiler categories), then per level the decisions, frames, frames over
// the goal and the longest frame. A decision with a frame over the goal is
// run twice more: only a frame over it in all three runs is the work's own.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "game/ai/controller/Profiler.h"
#include "game/ai/selfplay/SelfPlayEnvironment.h"
#include "game/ai/selfplay/SelfPlayGame.h"
#include "game/rules/player/Player.h"
#include "game/session/session/GameSession.h"
#include "platform/s3eFile.h"

namespace {

using Zov::AI::SelfPlayPosition;

struct LevelTotals {
    long long decisions = 0, undecided = 0, frames = 0, over = 0;
    double longest = 0.0;
    std::string longestAt;
    // Of every decision's event, root visits and peak nodes: two runs that
    // decided alike give the same digest, however their frames were cut.
    // Decisions with a frame over the goal, and those of them whose longest
    // frame was over it again in each of two more runs (the others met a
    // busy machine, not a long piece of work)
    long long overDecisions = 0, repeatable = 0;
    uint64_t digest = 1469598103934665603ull;
    void Mix(const std::string& text)
    {
        for (unsigned char c : text) digest = (digest ^ c) * 1099511628211ull;
    }
};

std::vector<int> ParseLevels(const std::string& text)
{
    std::vector<int> levels;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) levels.push_back(std::atoi(item.c_str()));
    return levels;
}

void PrintFrame(const std::string& game, int level, int at, const SelfPlayPosition::Decision& decision, size_t index)
{
    const SelfPlayPosition::FrameCost& cost = decision.frames[index];
    std::printf("over %s level %d event %d frame %zu/%zu cpu %.1f update %.1f apply %.1f visits %d | %s | %s |", game.c_str(),
                level, at, index + 1, decision.frames.size(), cost.cpuMs, cost.updateCpuMs, cost.drainCpuMs,
                decision.visits, decision.where.c_str(), decision.event.c_str());
    for (int c = 0; c < SelfPlayPosition::kProfilerCategories; ++c)
        if (cost.searchMs[c] > 0) std::printf(" %s=%lld", Zov::AI::Profiler::GetName(c), (long long)cost.searchMs[c]);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv)
{
    s3eFileIgnoreSizeLimitSignal();
    std::string folder;
    std::vector<int> levels = {0, 1, 2};
    double goal = 15.0;
    int stride = 1;
    int from = 1, to = 1 << 30;
    std::vector<std::string> games;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--folder" && hasValue) {
            folder = argv[++i];
        } else if (arg == "--levels" && hasValue) {
            levels = ParseLevels(argv[++i]);
        } else if (arg == "--goal" && hasValue) {
            goal = std::atof(argv[++i]);
        } else if (arg == "--events" && hasValue) {
            // A-B: only the decisions after events A to B
            const std::string range = argv[++i];
            from = std::max(1, std::atoi(range.c_str()));
            const size_t dash = range.find('-');
            to = dash == std::string::npos ? from : std::atoi(range.c_str() + dash + 1);
        } else if (arg == "--stride" && hasValue) {
            stride = std::max(1, std::atoi(argv[++i]));
        } else if (!arg.empty() && arg[0] != '-') {
            games.push_back(arg);
        } else {
            std::fprintf(stderr, "usage: decisionframes --folder DIR [--levels 0,1,2] [--goal MS] [--stride N] [--events A-B] NAME...\n");
            return 2;
        }
    }
    Zov::AI::SelfPlayEnvironment environment(CIV_DATA_DIR_DEFAULT, folder);
    if (folder.empty() || games.empty() || !environment.IsReady()) {
        std::fprintf(stderr, "decisionframes: no folder, no game, or %s\n", environment.GetError().c_str());
        return 2;
    }
    std::vector<LevelTotals> totals(levels.size());
    for (const std::string& game : games) {
        const int events = SelfPlayPosition(environment, game, 0).GetSavedEvents();
        for (size_t l = 0; l < levels.size(); ++l) {
            LevelTotals& total = totals[l];
            for (int at = from; at < events && at <= to; at += stride) {
                SelfPlayPosition position(environment, game, at);
                if (!position.IsReady() || !position.GetSession().GetDecidingPlayer()) continue;
                for (Zov::Player* player : position.GetSession().GetSeatedPlayers()) player->SetAI(levels[l]);
                const SelfPlayPosition::Decision decision = position.RunDecision(100000);
                if (!decision.made) {
                    ++total.undecided;
                    continue;
                }
                ++total.decisions;
                total.frames += decision.slices;
                total.Mix(decision.event + ' ' + std::to_string(decision.visits) + ' ' +
                          std::to_string(decision.peakNodes) + '\n');
                bool over = false;
                for (size_t f = 0; f < decision.frames.size(); ++f) {
                    const double cpu = decision.frames[f].cpuMs;
                    if (cpu > total.longest) {
                        total.longest = cpu;
                        total.longestAt = game + " event " + std::to_string(at);
                    }
                    if (cpu <= goal) continue;
                    ++total.over;
                    over = true;
                    PrintFrame(game, levels[l], at, decision, f);
                }
                if (!over) continue;
                ++total.overDecisions;
                double least = decision.longestSliceCpuMs;
                for (int again = 0; again < 2; ++again) {
                    SelfPlayPosition repeat(environment, game, at);
                    for (Zov::Player* player : repeat.GetSession().GetSeatedPlayers()) player->SetAI(levels[l]);
                    least = std::min(least, repeat.RunDecision(100000).longestSliceCpuMs);
                }
                std::printf("again %s level %d event %d: the longest frame of three runs at least %.1f ms\n",
                            game.c_str(), levels[l], at, least);
                if (least > goal) ++total.repeatable;
            }
            std::fflush(stdout);
        }
    }
    for (size_t l = 0; l < levels.size(); ++l) {
        const LevelTotals& total = totals[l];
        std::printf("level %d: decisions %lld (not made %lld) frames %lld over %.1f ms %lld (in %lld decisions, "
                    "over again in %lld) longest %.1f ms (%s) digest %016llx\n",
                    levels[l], total.decisions, total.undecided, total.frames, goal, total.over, total.overDecisions,
                    total.repeatable, total.longest, total.longestAt.c_str(), (unsigned long long)total.digest);
    }
    return 0;
}
