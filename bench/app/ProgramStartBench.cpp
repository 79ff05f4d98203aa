// The program as a person starts it: the platform, the OpenGL device on a
// 1024 x 768 window of the display, the game object and its frame loop.
// Each iteration is a process of its own (forked before anything started),
// working in a folder laid out like the shipped data folder. One start
// before the measured ones plays the program's first start ever (it writes
// the caches of the layered pictures), so the figures are those of a person
// who has played before: the time from the platform's start to the end of
// the first frame that draws the main menu; from asking for a four-player
// game (one person, three computer players) to the end of its first table
// frame; and the memory of the process while that table is shown for a few
// seconds, and after each player's board was shown in turn. The first table
// frame is also given as the main thread's CPU time, which load stretches
// little. Needs a display (the test command runs it under the virtual one).
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/app/ApplicationMain.h"
#include "engine/app/app/EngineServices.h"
#include "engine/app/app/NetworkServices.h"
#include "engine/app/render/Renderer.h"
#include "engine/app/render/Texture.h"
#include "engine/app/resources/MediaServices.h"
#include "framework/ui/cards/FaceCache.h"
#include "game/ai/session/SessionOpponents.h"
#include "game/app/Game.h"
#include "game/rules/cards/RulesVersion.h"
#include "game/screens/menu/MenuScene.h"
#include "game/session/config/SessionConfig.h"
#include "game/table/scene/GameScene.h"
#include "platform/s3eDevice.h"

// The platform main calls the application main by name, as in the program.
[[gnu::used]] static int (*const g_applicationMain)() = &ApplicationMain;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

// What a child process measures before it ends.
enum class Goal { Menu, TableFrame, TableMemory, EveryBoardMemory };

struct Figures {
    double menuMs = -1, tableMs = -1, residentMB = -1, peakMB = -1;
    double tableCpuMs = -1;  // the main thread's CPU time of the same stretch: what load does not stretch
    double textureMB = -1;   // of the GPU textures alive (in this process's memory with a software renderer)
    double heapMB = -1;      // of the heap's blocks in use
};

double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// A field of /proc/self/status in MB ("VmRSS", "VmHWM").
double StatusMegabytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0) return std::atof(line.c_str() + prefix.size()) / 1024.0;
    return -1;
}

Goal g_goal = Goal::Menu;
int g_pipe = -1;
Clock::time_point g_launch;

void Report(const Figures& f)
{
    char text[256];
    const int n = std::snprintf(text, sizeof text, "%f %f %f %f %f %f %f\n", f.menuMs, f.tableMs, f.residentMB,
                                f.peakMB, f.tableCpuMs, f.textureMB, f.heapMB);
    if (n > 0 && write(g_pipe, text, size_t(n)) != n) _exit(3);
    // Nothing of the program is taken down: only the start is measured.
    _exit(0);
}

Zov::SessionConfigRef FourPlayers()
{
    Zov::SessionConfigRef config(new Zov::SessionConfig());
    config->gameType = Zov::kGameTypeSinglePlayer;
    config->seed = 11;
    config->version = Zov::kNewestRulesVersion;
    config->AddPlayer("Ann", false, 1, Vesk::String(""), 0, true, false, false, false, false, 0, nullptr);
    for (int seat = 1; seat < 4; ++seat)
        config->AddPlayer(Vesk::String::Format("Computer %d", seat), false, 0, Vesk::String(""), 0, false, false, true,
                          false, false, seat, nullptr);
    config->AssignDefaultColours(0);
    return config;
}

// The program's game object, watching its own frames.
class ProbeGame : public Zov::Game {
public:
    bool Update(float elapsedMs) override
    {
        if (m_phase == Phase::StartGame) {
            m_phase = Phase::WaitTable;
            m_start = Clock::now();
            m_startCpu = ThreadCpuMs();
            m_session = StartGame(FourPlayers().Get());
        }
        return Zov::Game::Update(elapsedMs);
    }
    void Render(bool withDebugUI) override
    {
        Zov::Game::Render(withDebugUI);
        switch (m_phase) {
            case Phase::WaitMenu:
                if (!FindScene(Zov::kMenuSceneTypeName)) return;
                m_figures.menuMs = Ms(g_launch);
                if (g_goal == Goal::Menu) Report(m_figures);
                m_phase = Phase::StartGame;
                return;
            case Phase::StartGame: return;
            case Phase::WaitTable:
                if (!FindScene(Zov::kGameSceneTypeName)) return;
                m_figures.tableMs = Ms(m_start);
                m_figures.tableCpuMs = ThreadCpuMs() - m_startCpu;
                if (g_goal == Goal::TableFrame) Report(m_figures);
                m_phase = Phase::ShowTable;
                m_start = Clock::now();
                return;
            case Phase::ShowTable:
                if (g_goal == Goal::EveryBoardMemory && ShowNextBoard()) return;
                // Seven seconds of the table: the pictures of what is shown are in by
                // then, and boards out of sight have given theirs back (after five).
                if (Ms(m_start) < 7000) return;
                m_figures.residentMB = StatusMegabytes("VmRSS");
                m_figures.peakMB = StatusMegabytes("VmHWM");
                m_figures.textureMB = double(Vesk::NativeTexture::LiveBytes()) / (1024.0 * 1024.0);
                m_figures.heapMB = double(mallinfo2().uordblks) / (1024.0 * 1024.0);
                Report(m_figures);
        }
    }

private:
    // Each player's board in turn for a second, as a person looking round the table; false once all were shown.
    bool ShowNextBoard()
    {
        if (Ms(m_start) < 1000) return true;
        auto* table = static_cast<Zov::GameScene*>(FindScene(Zov::kGameSceneTypeName));
        const std::vector<Zov::Player*> players = m_session ? m_session->GetPlayers() : std::vector<Zov::Player*>();
        if (!table || m_board >= players.size()) return false;
        table->ShowPlayerBoard(players[m_board++]);
        m_start = Clock::now();
        return true;
    }

    enum class Phase { WaitMenu, StartGame, WaitTable, ShowTable };
    size_t m_board = 0;
    Phase m_phase = Phase::WaitMenu;
    Clock::time_point m_start;
    double m_startCpu = 0;
    Figures m_figures;
    Vesk::RefPtr<Zov::GameSession> m_session;
};

Vesk::BaseGame* MakeProbe() { return new ProbeGame; }

// A working folder like the shipped one: the data folder's entries linked,
// an empty writable folder of its own.
std::string MakeFolder()
{
    std::string folder = (std::filesystem::temp_directory_path() / "civ-start-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) return "";
    for (const auto& entry : std::filesystem::directory_iterator(CIV_DATA_DIR_DEFAULT)) {
        const std::string name = entry.path().filename().string();
        if (name == "data_ram") continue;
        std::error_code ignored;
        std::filesystem::create_symlink(entry.path(), std::filesystem::path(folder) / name, ignored);
    }
    return folder;
}

// One start in a child process; false when it did not reach its goal.
bool RunOnce(const std::string& folder, Goal goal, Figures& out)
{
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        g_pipe = fds[1];
        g_goal = goal;
        if (chdir(folder.c_str()) != 0) _exit(2);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        Vesk::UseEngineRenderer();
        Vesk::Texture::AllowBackgroundDecoding(true);
        Duv::FaceCache::Use(true);
        Vesk::EngineServiceFactories& factories = Vesk::GetEngineServiceFactories();
        Vesk::InstallMediaServices(factories);
        Vesk::InstallNetworkServices(factories);
        factories.game = &MakeProbe;
        Zov::AI::UseSessionOpponents();
        std::string program = "civcards", width = "--s3e:WinWidth=1024", height = "--s3e:WinHeight=768";
        char* argv[] = {program.data(), width.data(), height.data(), nullptr};
        g_launch = Clock::now();
        s3eMain(3, argv);
        _exit(4);  // the loop ended before the goal
    }
    close(fds[1]);
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (child < 0 || text.empty()) return false;
    return std::sscanf(text.c_str(), "%lf %lf %lf %lf %lf %lf %lf", &out.menuMs, &out.tableMs, &out.residentMB,
                       &out.peakMB, &out.tableCpuMs, &out.textureMB, &out.heapMB) == 7;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void Run(benchmark::State& state, Goal goal)
{
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display");
        return;
    }
    const std::string folder = MakeFolder();
    Figures first;
    const bool started = !folder.empty() && RunOnce(folder, Goal::TableFrame, first);
    std::vector<double> menu, table, resident, peak, tableCpu, texture, heap;
    for (auto _ : state) {
        Figures f;
        if (!started || !RunOnce(folder, goal, f)) {
            state.SkipWithError("the program did not reach its goal");
            break;
        }
        menu.push_back(f.menuMs);
        table.push_back(f.tableMs);
        resident.push_back(f.residentMB);
        peak.push_back(f.peakMB);
        tableCpu.push_back(f.tableCpuMs);
        texture.push_back(f.textureMB);
        heap.push_back(f.heapMB);
    }
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    if (menu.empty()) return;
    state.counters["first_start_menu_ms"] = first.menuMs;
    state.counters["first_start_table_ms"] = first.tableMs;
    state.counters["menu_ms"] = Median(menu);
    if (goal != Goal::Menu) {
        state.counters["first_table_frame_ms"] = Median(table);
        state.counters["first_table_frame_main_cpu_ms"] = Median(tableCpu);
    }
    if (goal == Goal::TableMemory || goal == Goal::EveryBoardMemory) {
        state.counters["resident_MB"] = Median(resident);
        state.counters["peak_MB"] = Median(peak);
        state.counters["texture_MB"] = Median(texture);
        state.counters["heap_MB"] = Median(heap);
    }
}

// Launch to the first frame of the main menu; the median of five starts.
void BM_LaunchToMainMenu(benchmark::State& state) { Run(state, Goal::Menu); }
BENCHMARK(BM_LaunchToMainMenu)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// A four-player game asked for at the menu to its first table frame.
void BM_FourPlayerGameFirstFrame(benchmark::State& state) { Run(state, Goal::TableFrame); }
BENCHMARK(BM_FourPlayerGameFirstFrame)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The process's memory with the four-player table shown (resident now, and its peak).
void BM_FourPlayerGameMemory(benchmark::State& state) { Run(state, Goal::TableMemory); }
BENCHMARK(BM_FourPlayerGameMemory)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The same after every player's board was shown in turn.
void BM_FourPlayerGameMemoryEveryBoardShown(benchmark::State& state) { Run(state, Goal::EveryBoardMemory); }
BENCHMARK(BM_FourPlayerGameMemoryEveryBoardShown)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
