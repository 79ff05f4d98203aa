// The computer players on positions of a saved self-play game: one decision
// per level and age, sliced over 33 ms frames as the game runs it (root
// visits, one evaluation each; the most search nodes alive; the longest
// slice against the frame, in wall and in processor time; the process's peak
// memory), the military discards of the game, the longest frame of a stretch
// of play and of every decision of the game made again, and the replay of
// the whole saved four-player game. The game is played and saved from a
// fixed seed (or the next that reaches age III) once per process; each
// benchmark reads its files in an environment of its own.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/ProcessMemory.h"
#include "game/ai/selfplay/SelfPlayEnvironment.h"
#include "game/ai/selfplay/SelfPlayGame.h"
#include "game/ai/session/SessionOpponents.h"
#include "game/rules/player/Player.h"
#include "game/session/session/GameSession.h"
#include "game/session/session/OpponentHooks.h"

namespace {

using namespace Zov::AI;

constexpr uint32_t kSeed = 11;
constexpr const char* kGame = "bench-4p";
constexpr uint32_t kSeedsTried = 20;
constexpr int kAges = 4;

std::string MakeFolder()
{
    std::string folder = (std::filesystem::temp_directory_path() / "civ-selfplay-bench-XXXXXX").string();
    return mkdtemp(folder.data()) ? folder : std::string();
}

// The saved game's files and, per age, the number of its events after
// which a computer player stood at the start of his actions. The game is
// played once per process in an environment of its own, gone before any
// benchmark runs: each benchmark reads the files in an environment it
// builds (card database, drives, opponents), so that none sees another's.
struct SavedGame {
    std::string folder = MakeFolder();
    bool ready = false;
    int events = 0;
    int positions[kAges] = {-1, -1, -1, -1};
    // Events after which a player stood before his military discard
    std::vector<int> discards;

    // The first game from the seed on that reaches age III.
    SavedGame()
    {
        SelfPlayEnvironment environment(CIV_DATA_DIR_DEFAULT, folder);
        ready = environment.IsReady();
        for (uint32_t seed = kSeed; ready && seed < kSeed + kSeedsTried && positions[kAges - 1] < 0; ++seed)
            Play(environment, seed);
    }

    void Play(SelfPlayEnvironment& environment, uint32_t seed)
    {
        SelfPlaySetup setup;
        setup.seed = seed;
        setup.levels = {0, 0, 0, 0};
        SelfPlayGame game(environment, setup);
        game.Play();
        if (!game.Save(kGame)) return;
        events = game.GetLiveEventCount();
        for (int& position : positions) position = -1;
        discards.clear();
        for (int event = 0; event < events; ++event) {
            std::istringstream first(game.GetLiveBoards(event));
            std::string word, state;
            int age = -1, phase = -1;
            while (first >> word && word != "seat") {
                if (word == "age") first >> age;
                if (word == "state") first >> state;
                if (word == "phase") first >> phase;
            }
            // 11: the actions phase.
            if (age >= 0 && age < kAges && positions[age] < 0 && phase == 11 &&
                state == "GameSession::PoliticsAndActions")
                positions[age] = event + 1;
            // 10: the discard.
            if (phase == 10 && state == "GameSession::PoliticsAndActions") discards.push_back(event + 1);
        }
    }
    ~SavedGame() { std::filesystem::remove_all(folder); }
};

const SavedGame& Saved()
{
    static const SavedGame game;
    return game;
}

// What a benchmark builds for itself over the saved game's files.
struct SavedGameReader {
    // The peak memory counts from here: the saved game's play is not the benchmark's.
    SavedGameReader() { benchsupport::StartPeakMemory(); }
    bool IsReady() const { return saved.ready && environment.IsReady(); }

    const SavedGame& saved = Saved();
    SelfPlayEnvironment environment{CIV_DATA_DIR_DEFAULT, saved.folder};
};

void Decision(benchmark::State& state)
{
    const int level = int(state.range(0));
    const int age = int(state.range(1));
    SavedGameReader reader;
    const SavedGame& saved = reader.saved;
    if (!reader.IsReady() || saved.positions[age] < 0) {
        state.SkipWithError("the saved game never reached that age");
        return;
    }
    double visits = 0, slices = 0, longest = 0, longestCpu = 0, over = 0;
    int peakNodes = 0, decisions = 0;
    std::optional<SelfPlayPosition> position;
    for (auto _ : state) {
        state.PauseTiming();
        position.reset();
        position.emplace(reader.environment, kGame, saved.positions[age]);
        if (!position->IsReady() || !position->GetSession().GetDecidingPlayer()) {
            state.SkipWithError("the position could not be rebuilt");
            break;
        }
        position->GetSession().GetDecidingPlayer()->SetAI(level);
        state.ResumeTiming();
        const SelfPlayPosition::Decision decision = position->RunDecision(100000);
        state.PauseTiming();
        if (decision.made) ++decisions;
        visits += decision.visits;
        slices += decision.slices;
        over += decision.slicesOverFrame;
        longest = std::max(longest, decision.longestSliceMs);
        longestCpu = std::max(longestCpu, decision.longestSliceCpuMs);
        peakNodes = std::max(peakNodes, decision.peakNodes);
        state.ResumeTiming();
    }
    position.reset();
    const double n = double(std::max<int64_t>(1, state.iterations()));
    state.counters["decided"] = decisions / n;
    state.counters["iterations"] = visits / n;
    state.counters["evaluations"] = visits / n;
    state.counters["peak_nodes"] = peakNodes;
    state.counters["slices"] = slices / n;
    state.counters["longest_slice_ms"] = longest;
    state.counters["longest_slice_cpu_ms"] = longestCpu;
    state.counters["slices_over_33ms"] = over / n;
    state.counters["peak_memory_mb"] = benchsupport::PeakMegabytes();
}
BENCHMARK(Decision)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}})
    ->ArgNames({"level", "age"})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The frames of the decisions a benchmark ran: how many, the longest (wall
// and processor time).
struct FrameFigures {
    int decided = 0;
    double frames = 0, longest = 0, longestCpu = 0;
    void Add(const SelfPlayPosition::Decision& decision)
    {
        if (decision.made) ++decided;
        frames += decision.slices;
        longest = std::max(longest, decision.longestSliceMs);
        longestCpu = std::max(longestCpu, decision.longestSliceCpuMs);
    }
    void Report(benchmark::State& state) const
    {
        const double n = double(std::max<int64_t>(1, state.iterations()));
        state.counters["decided"] = decided / n;
        state.counters["frames_per_decision"] = decided > 0 ? frames / decided : 0;
        state.counters["longest_frame_ms"] = longest;
        state.counters["longest_frame_cpu_ms"] = longestCpu;
    }
};

// Every military discard of the saved game decided again by a computer
// player of the level, in the game's frames: the longest frame (wall and
// processor time) and the frames a discard took. The discard searches to
// its budget; the game cuts the search into frames of the controller's step
// (cut 1), or searches in one frame (cut 0).
void DiscardDecisions(benchmark::State& state)
{
    const int level = int(state.range(0));
    const bool cut = state.range(1) != 0;
    SavedGameReader reader;
    const SavedGame& saved = reader.saved;
    if (!reader.IsReady() || saved.discards.empty()) {
        state.SkipWithError("the saved game has no discard");
        return;
    }
    FrameFigures figures;
    std::optional<SelfPlayPosition> position;
    for (auto _ : state) {
        for (int at : saved.discards) {
            state.PauseTiming();
            position.reset();
            position.emplace(reader.environment, kGame, at);
            Zov::Player* deciding = position->IsReady() ? position->GetSession().GetDecidingPlayer() : nullptr;
            if (deciding) {
                deciding->SetAI(level);
                auto* opponent = dynamic_cast<Zov::AI::SessionOpponent*>(Zov::GetOpponentController(deciding));
                if (opponent && !cut) opponent->GetController().SetStepMs(1e9);
            }
            state.ResumeTiming();
            if (deciding) figures.Add(position->RunDecision(100000));
        }
    }
    position.reset();
    state.counters["discards"] = double(saved.discards.size());
    figures.Report(state);
}
BENCHMARK(DiscardDecisions)
    ->ArgsProduct({{0, 1, 2}, {1, 0}})
    ->ArgNames({"level", "cut"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A stretch of play from the start of an age's actions, every seat a
// computer of the level: the longest frame of its decisions (politics,
// answers, actions, discards), in wall and processor time.
void WorstStep(benchmark::State& state)
{
    const int level = int(state.range(0));
    const int age = int(state.range(1));
    constexpr int kDecisions = 40;
    SavedGameReader reader;
    const SavedGame& saved = reader.saved;
    if (!reader.IsReady() || saved.positions[age] < 0) {
        state.SkipWithError("the saved game never reached that age");
        return;
    }
    FrameFigures figures;
    std::optional<SelfPlayPosition> position;
    for (auto _ : state) {
        state.PauseTiming();
        position.reset();
        position.emplace(reader.environment, kGame, saved.positions[age]);
        if (!position->IsReady()) {
            state.SkipWithError("the position could not be rebuilt");
            break;
        }
        for (Zov::Player* player : position->GetSession().GetSeatedPlayers()) player->SetAI(level);
        state.ResumeTiming();
        for (int i = 0; i < kDecisions; ++i) {
            const SelfPlayPosition::Decision decision = position->RunDecision(100000);
            if (!decision.made) break;
            figures.Add(decision);
        }
    }
    position.reset();
    figures.Report(state);
}
BENCHMARK(WorstStep)
    ->ArgsProduct({{0, 2}, {1, 3}})
    ->ArgNames({"level", "age"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Every decision of the saved game made again by a computer player of the
// level, from the position before it, in the game's frames: the longest
// frame in processor time (the goal: every frame within 15 ms) and how many
// decisions had a frame over 15 ms. The positions are taken every `stride` events.
void EveryDecisionFrame(benchmark::State& state)
{
    const int level = int(state.range(0));
    const int stride = int(state.range(1));
    constexpr double kGoalMs = 15.0;
    SavedGameReader reader;
    const SavedGame& saved = reader.saved;
    if (!reader.IsReady() || saved.events == 0) {
        state.SkipWithError("no saved game");
        return;
    }
    FrameFigures figures;
    int over = 0;
    for (auto _ : state) {
        for (int at = 1; at < saved.events; at += stride) {
            state.PauseTiming();
            SelfPlayPosition position(reader.environment, kGame, at);
            const bool ready = position.IsReady() && position.GetSession().GetDecidingPlayer();
            if (ready)
                for (Zov::Player* player : position.GetSession().GetSeatedPlayers()) player->SetAI(level);
            state.ResumeTiming();
            if (!ready) continue;
            const SelfPlayPosition::Decision decision = position.RunDecision(100000);
            figures.Add(decision);
            if (decision.longestSliceCpuMs > kGoalMs) ++over;
        }
    }
    figures.Report(state);
    state.counters["decisions_over_15ms_cpu"] = over;
}
BENCHMARK(EveryDecisionFrame)
    ->Args({2, 1})
    ->ArgNames({"level", "stride"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

void ReplayWholeGame(benchmark::State& state)
{
    SavedGameReader reader;
    const SavedGame& saved = reader.saved;
    if (!reader.IsReady() || saved.events == 0) {
        state.SkipWithError("no saved game");
        return;
    }
    for (auto _ : state) {
        SelfPlayPosition replay(reader.environment, kGame, saved.events);
        benchmark::DoNotOptimize(&replay.GetSession());
    }
    state.counters["events"] = saved.events;
    state.counters["peak_memory_mb"] = benchsupport::PeakMegabytes();
}
BENCHMARK(ReplayWholeGame)->Unit(benchmark::kMillisecond);

}  // namespace
