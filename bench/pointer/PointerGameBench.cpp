// The table of the real game object at the design size (2048 x 1536) while
// the pointer-driven player plays a seeded game of one person against two
// computer players through age I: each frame is the game object's update
// and its draw through the engine's renderer onto a device that records (so
// the renderer's whole CPU work is counted, the GPU's is not), with the
// program's resource manager and fonts. Reported: the
// median, p99 and worst frame, the draw calls per frame (median, p99, most),
// and the peak memory of the process; the drawing alone of a four-player
// table (one person, three computer players) over its first frames: the
// renderer's CPU time per frame, the draw calls per frame and the pixels the
// draws upload; the person's
// wait while three computer players take their turns, at each replay
// speed, with where that time goes; and, apart, the build of the table with
// its board views for a new game. With CIV_DRAW_TRACE set, the four-player
// draw writes a line per frame to the error output: its draw CPU, the
// pictures on their way before and after it, its uploads and draw calls. Each benchmark starts the program of its
// own and takes it down at its end: nothing one of them played, drew or
// cached reaches another. The computer players' frames are cut by search
// iterations, not by time (a slice of an ordinary decision per frame, a
// discard's whole search in its frame), so that a busy machine plays the
// same game, frame for frame.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/app/EngineServices.h"
#include "engine/app/input/GestureRouter.h"
#include "engine/app/render/RecordingRenderDevice.h"
#include "engine/app/render/RenderDevice.h"
#include "engine/app/resources/MediaServices.h"
#include "engine/app/render/Renderer.h"
#include "engine/app/render/Texture.h"
#include "engine/app/screen/VirtualScreen.h"
#include "engine/app/text/GlyphPagePacker.h"
#include "game/ai/controller/Controller.h"
#include "game/ai/search/TreeNode.h"
#include "game/ai/session/SessionOpponents.h"
#include "game/rules/player/Player.h"
#include "game/screens/profile/GameProfile.h"
#include "framework/session/State.h"
#include "game/rules/cards/RulesVersion.h"
#include "game/context/GameContext.h"
#include "game/session/config/SessionConfig.h"
#include "game/session/session/GameSession.h"
#include "game/session/states/EndOfGame.h"
#include "game/session/states/InitGameState.h"
#include "game/session/states/InitPlayerRound.h"
#include "game/session/states/ReplenishCards.h"
#include "game/app/Game.h"
#include "game/app/PreLoadingScene.h"
#include "framework/services/profiles/Profiles.h"
#include "framework/ui/cards/FaceCache.h"
#include "platform/s3eDebug.h"
#include "platform/s3eDevice.h"
#include "platform/s3eFile.h"
#include "platform/s3eFileInternal.h"
#include "platform/s3eModules.h"
#include "tests/support/BackgroundPictures.h"
#include "tests/support/PointerPlayer.h"
#include "bench/support/ProcessMemory.h"
#include "bench/support/WaitCauses.h"

namespace {

using Clock = std::chrono::steady_clock;

// The platform, the drives, the gesture router, the opponents and the game
// object with its renderer, as the program has them, on a recording device.
struct Program {
    std::string ram;
    Vesk::RecordingRenderDevice device;
    Vesk::GestureRouter router;
    std::unique_ptr<Vesk::ResourceService> resources;
    Vesk::RefPtr<Zov::Game> game;
    bool ready = false;

    Program()
    {
        std::string folder = (std::filesystem::temp_directory_path() / "civ-pointer-bench-XXXXXX").string();
        if (!mkdtemp(folder.data())) return;
        ram = folder;
        if (s3eDeviceInit(S3E_DEVICE_INIT_CALLBACKS | S3E_DEVICE_INIT_DEBUG | S3E_DEVICE_INIT_CONFIG |
                          S3E_DEVICE_INIT_ERROR | S3E_DEVICE_INIT_TIMER | S3E_DEVICE_INIT_KEYBOARD |
                          S3E_DEVICE_INIT_POINTER) != S3E_RESULT_SUCCESS)
            return;
        s3eDeviceSetApplicationRunning(true);
        s3eDebugSetInt(2, 0);
        s3eFileInit();
        if (s3eFileSetDrivePath("rom://", CIV_DATA_DIR_DEFAULT) != 0 || s3eFileSetDrivePath("ram://", ram.c_str()) != 0)
            return;
        s3eFileSetKeepCase(true);
        device.SetSurfaceSize(2048, 1536);
        device.SetDeviceSize(2048, 1536);
        Vesk::SetRenderDevice(&device);
        // Pictures the table asks for while it plays are decoded on worker threads, as in the program.
        Vesk::Texture::AllowBackgroundDecoding(true);
        // Card fronts from the face cache as in the program (CIV_FACE_CACHE=0: every part drawn, for comparison).
        const char* cache = std::getenv("CIV_FACE_CACHE");
        Duv::FaceCache::Use(!cache || std::atoi(cache) != 0);
        Vesk::VirtualScreen::SetSizeSource([] { return Vesk::ScreenSize{2048, 1536, 2048, 1536}; });
        router.Init();
        router.SetClock(&civtest::PointerPlayer::Now);
        Vesk::SetGestureRouter(&router);
        Zov::AI::UseSessionOpponents();
        Zov::AI::Controller::SetDefaultStepMs(1e9);
        Zov::PreLoadingScene::ResetDrawCount();
        // The program's resource manager with its fonts, so texts are laid out and drawn as in play.
        Vesk::InstallMediaServices(Vesk::GetEngineServiceFactories());
        resources.reset(Vesk::GetEngineServiceFactories().resources());
        Vesk::SetResourceService(resources.get());
        Vesk::RefPtr<Duv::Profiles> profiles(new Duv::Profiles());
        profiles->AddProfile(new Duv::Profile("Ann"));
        game = new Zov::Game();
        game->LoadConfig("config");
        game->LoadOptions("options");
        auto* renderer = new Vesk::Renderer();
        renderer->CreateBuffers();
        game->SetRenderer(renderer);
        if (!game->Init()) return;
        game->StartServices();
        ready = true;
    }
    ~Program()
    {
        if (game) {
            game->SetShuttingDown();
            game->Shutdown();
            game->ReleaseAll();
            game.Reset();
        }
        if (resources) {
            resources->ReleaseAll();
            Vesk::SetResourceService(nullptr);
            resources.reset();
        }
        Zov::AI::Controller::SetDefaultStepMs(Zov::AI::Controller::kStepMs);
        Zov::AI::StopUsingSessionOpponents();
        Vesk::SetGestureRouter(nullptr);
        router.Shutdown();
        Vesk::VirtualScreen::SetSizeSource(nullptr);
        Duv::FaceCache::Use(false);  // its page, while the device it lives on is still there
        Vesk::Texture::AllowBackgroundDecoding(false);
        Vesk::SetRenderDevice(nullptr);
        s3eFileTerminate();
        s3eDeviceSetApplicationRunning(false);
        s3eDeviceTerminate(S3E_DEVICE_INIT_KEYBOARD | S3E_DEVICE_INIT_POINTER);
        std::error_code ignored;
        if (!ram.empty()) std::filesystem::remove_all(ram, ignored);
    }
    // The pictures on worker threads are in by the next frame: frames here
    // follow each other far faster than the program's, in which a decode
    // spans a few frames.
    static void WaitForPictures() { civtest::BackgroundPictures::WaitForAll(); }
    void Frame(float ms)
    {
        WaitForPictures();
        device.ClearFrames();
        game->Update(ms);
        game->Render(false);
    }
};

Zov::SessionConfigRef OnePersonAgainst(int32_t seed, int computers)
{
    Zov::SessionConfigRef config(new Zov::SessionConfig());
    config->gameType = Zov::kGameTypeSinglePlayer;
    config->seed = seed;
    // The rules of a game set up from the menu.
    config->version = Zov::kNewestRulesVersion;
    config->agesToPlay = 1;
    config->AddPlayer("Ann", false, 1, Vesk::String(""), 0, true, false, false, false, false, 0, nullptr);
    for (int seat = 1; seat <= computers; ++seat)
        config->AddPlayer(Vesk::String::Format("Computer %d", seat), false, 0, Vesk::String(""), 0, false, false, true,
                          false, false, seat, nullptr);
    config->AssignDefaultColours(0);
    return config;
}

bool IsOver(Zov::GameSession& session)
{
    Duv::State* state = session.GetCurrentState();
    return state && state->IsKindOf(Zov::kEndOfGameTypeName) &&
           !static_cast<Zov::GameSession::EndOfGame*>(state)->GetFinalOrder().empty();
}

// A new game: the session started and the table with its board views built.
void BM_TableSceneBuild(benchmark::State& state)
{
    benchsupport::StartPeakMemory();
    Program program;
    if (!program.ready) {
        state.SkipWithError("the program could not start (data built? targets civ_data)");
        return;
    }
    int32_t seed = 1;
    for (auto _ : state) {
        Vesk::RefPtr<Zov::GameSession> session = program.game->StartGame(OnePersonAgainst(seed++, 2).Get());
        benchmark::DoNotOptimize(session.Get());
        state.PauseTiming();
        program.Frame(33);
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = benchsupport::PeakMegabytes();
}
BENCHMARK(BM_TableSceneBuild)->Unit(benchmark::kMillisecond);

// One game per iteration; the frames while the computer players think are
// counted too, since the person watches the table then.
void BM_PointerGameTableFrame(benchmark::State& state)
{
    benchsupport::StartPeakMemory();
    Program program;
    if (!program.ready) {
        state.SkipWithError("the program could not start (data built? targets civ_data)");
        return;
    }
    const double pagesBefore = double(Vesk::GlyphPagePacker::GetPagesOpenedEver());
    std::vector<double> frames;
    std::vector<size_t> draws;
    bool over = true;
    for (auto _ : state) {
        // The computer players' generator is seeded from the clock: seeded
        // here, every run plays the same game.
        if (Zov::GameContext* context = Zov::GameContext::GetCurrent()) context->GetOpponentRandom().SetSeed(11);
        Vesk::RefPtr<Zov::GameSession> session = program.game->StartGame(OnePersonAgainst(11, 2).Get());
        civtest::PointerPlayer player(*program.game, 11, [&](float ms) {
            const Clock::time_point start = Clock::now();
            program.Frame(ms);
            frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            if (const Vesk::RecordedFrame* frame = program.device.LastFrame()) draws.push_back(frame->draws.size());
        });
        over = over && player.PlayUntil([&] { return IsOver(*session); }, 400000, 30000,
                                        [&] { return session->GetSaver().GetEvents().size(); });
    }
    if (!over) state.SkipWithError("the game did not reach its final score");
    if (frames.empty()) return;
    std::sort(frames.begin(), frames.end());
    state.counters["frames"] = double(frames.size());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
    state.counters["worst_ms"] = frames.back();
    if (!draws.empty()) {
        std::sort(draws.begin(), draws.end());
        state.counters["draw_calls_median"] = double(draws[draws.size() / 2]);
        state.counters["draw_calls_p99"] = double(draws[draws.size() * 99 / 100]);
        state.counters["draw_calls_max"] = double(draws.back());
    }
    state.counters["peak_MB"] = benchsupport::PeakMegabytes();
    state.counters["glyph_pages"] = double(Vesk::GlyphPagePacker::GetPagesOpenedEver()) - pagesBefore;
}
BENCHMARK(BM_PointerGameTableFrame)->Iterations(1)->Unit(benchmark::kSecond);

double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The full table of four players while the person plays its first turns and
// the computer players theirs: the draw of each frame is timed (the
// thread's CPU time, so the machine's load counts little), with the draw
// calls it made, and apart the frame's update (the session, the computer
// players' searches, the widget tree's tick and layout).
void BM_FourPlayerTableDraw(benchmark::State& state)
{
    constexpr size_t kFrames = 1500;
    benchsupport::StartPeakMemory();
    Program program;
    if (!program.ready) {
        state.SkipWithError("the program could not start (data built? targets civ_data)");
        return;
    }
    std::vector<double> cpu, update;
    std::vector<size_t> draws;
    uint64_t drawUploads = 0;
    for (auto _ : state) {
        if (Zov::GameContext* context = Zov::GameContext::GetCurrent()) context->GetOpponentRandom().SetSeed(11);
        Vesk::RefPtr<Zov::GameSession> session = program.game->StartGame(OnePersonAgainst(11, 3).Get());
        const size_t first = cpu.size();
        civtest::PointerPlayer player(*program.game, 11, [&](float ms) {
            Program::WaitForPictures();
            program.device.ClearFrames();
            const double ticked = ThreadCpuMs();
            program.game->Update(ms);
            const double start = ThreadCpuMs();
            const uint64_t uploaded = program.device.UploadedBytes();
            const size_t pending = Vesk::Texture::PendingDecodes();
            program.game->Render(false);
            cpu.push_back(ThreadCpuMs() - start);
            if (std::getenv("CIV_DRAW_TRACE"))
                std::fprintf(stderr, "frame %zu draw %.3f decodes %zu->%zu upload %llu calls %zu\n", cpu.size(),
                             cpu.back(), pending, Vesk::Texture::PendingDecodes(),
                             (unsigned long long)(program.device.UploadedBytes() - uploaded),
                             program.device.LastFrame() ? program.device.LastFrame()->draws.size() : 0);
            update.push_back(start - ticked);
            drawUploads += program.device.UploadedBytes() - uploaded;
            if (const Vesk::RecordedFrame* frame = program.device.LastFrame()) draws.push_back(frame->draws.size());
        });
        player.PlayUntil([&] { return cpu.size() - first >= kFrames || IsOver(*session); }, 100000, 30000,
                         [&] { return session->GetSaver().GetEvents().size(); });
    }
    if (cpu.size() < kFrames) {
        state.SkipWithError("the game ended or stalled before its frames were drawn");
        return;
    }
    std::sort(cpu.begin(), cpu.end());
    std::sort(draws.begin(), draws.end());
    state.counters["frames"] = double(cpu.size());
    state.counters["draw_cpu_median_ms"] = cpu[cpu.size() / 2];
    state.counters["draw_cpu_p99_ms"] = cpu[cpu.size() * 99 / 100];
    state.counters["draw_cpu_worst_ms"] = cpu.back();
    // Pixels the draws handed to textures: glyphs, new pages, pictures decoded in the frame.
    state.counters["draw_upload_MB"] = double(drawUploads) / (1024.0 * 1024.0);
    std::sort(update.begin(), update.end());
    state.counters["update_cpu_median_ms"] = update[update.size() / 2];
    state.counters["update_cpu_p99_ms"] = update[update.size() * 99 / 100];
    if (!draws.empty()) {
        state.counters["draw_calls_median"] = double(draws[draws.size() / 2]);
        state.counters["draw_calls_p99"] = double(draws[draws.size() * 99 / 100]);
        state.counters["draw_calls_max"] = double(draws.back());
    }
    if (const Duv::FaceCache* faces = Duv::FaceCache::Get()) {
        state.counters["face_cells_used"] = double(faces->GetUsedCellCount());
        state.counters["faces_drawn_into_cells"] = double(faces->GetCellDrawCount());
    }
}
BENCHMARK(BM_FourPlayerTableDraw)->Iterations(1)->Unit(benchmark::kSecond);

// The person (first seat) against three computer players of the first
// level at a replay speed (0 instant, 1 fast, 2 medium, 3 medium with
// information), through the given ages: the time the person waits from the
// end of his turn to the start of his next one, round by round up to the
// last round, as game time at 30 frames a second (the delays count game
// time: a slower machine waits the same, plus the frames it takes longer),
// and where that time goes (seconds per cause: "delay_<state>_<step>" is the
// state's wait before that step, "presenting" the wait while an opponent's
// step is shown, "searching" a computer player's search sliced into frames,
// the rest are frames of work), over the rounds measured and in the given
// late round alone ("late_" counters).
struct RoundWaits {
    std::vector<double> rounds;  // the wait of round N + 1
    std::map<std::string, double> causes, late;
};

bool MeasureRoundWaits(Program& program, int speed, int ages, int lastRound, int lateRound, RoundWaits& out)
{
    auto* profile = dynamic_cast<Zov::Profile*>(program.game->GetCurrentProfile());
    if (!profile) return false;
    profile->SetTurnReplayAI(int32_t(speed));
    if (Zov::GameContext* context = Zov::GameContext::GetCurrent()) context->GetOpponentRandom().SetSeed(11);
    Zov::SessionConfigRef config = OnePersonAgainst(11, 3);
    config->agesToPlay = ages;
    Vesk::RefPtr<Zov::GameSession> session = program.game->StartGame(config.Get());
    Zov::Player* person = session->GetLocalGamePlayer();
    // The person's round whose end is waited for; -1 while he has not played.
    int round = -1;
    civtest::PointerPlayer player(*program.game, 11, [&](float ms) {
        Zov::Player* deciding = session->GetDecidingPlayer();
        if (session->GetTurnPlayer() == person && deciding == person) round = session->GetRound();
        const bool waiting = round >= 1 && round <= lastRound && deciding != person && !IsOver(*session);
        if (waiting) {
            if (out.rounds.size() < size_t(round)) out.rounds.resize(size_t(round));
            out.rounds[size_t(round - 1)] += ms / 1000.0;
            const std::string cause = benchsupport::WhatHoldsTheTable(*session);
            out.causes[cause] += ms / 1000.0;
            if (round == lateRound) out.late[cause] += ms / 1000.0;
        }
        program.Frame(ms);
    });
    return player.PlayUntil([&] {
        return IsOver(*session) || (session->GetRound() > lastRound && session->GetTurnPlayer() == person &&
                                    session->GetDecidingPlayer() == person);
    }, 400000, 30000, [&] { return session->GetSaver().GetEvents().size(); });
}

void ReportRoundWaits(benchmark::State& state, const RoundWaits& waits)
{
    double whole = 0;
    for (size_t round = 0; round < waits.rounds.size(); ++round) {
        state.counters["wait_round" + std::to_string(round + 1) + "_s"] = waits.rounds[round];
        whole += waits.rounds[round];
    }
    state.counters["wait_s"] = whole;
    for (const auto& [cause, seconds] : waits.causes) state.counters[cause + "_s"] = seconds;
    for (const auto& [cause, seconds] : waits.late) state.counters["late_" + cause + "_s"] = seconds;
}

// Rounds 1 and 2 of a one-age game.
void BM_ComputerRoundWait(benchmark::State& state)
{
    Program program;
    if (!program.ready) {
        state.SkipWithError("the program could not start (data built? targets civ_data)");
        return;
    }
    RoundWaits waits;
    bool reached = true;
    for (auto _ : state) reached = MeasureRoundWaits(program, int(state.range(0)), 1, 2, 2, waits) && reached;
    if (!reached) {
        state.SkipWithError("the person's third turn never came");
        return;
    }
    ReportRoundWaits(state, waits);
}
BENCHMARK(BM_ComputerRoundWait)->DenseRange(0, 3)->ArgName("speed")->Iterations(1)->Unit(benchmark::kSecond);

// A whole game as the menu sets one up (three ages), every round, with the
// breakdown of round 6 apart.
void BM_ComputerGameWait(benchmark::State& state)
{
    Program program;
    if (!program.ready) {
        state.SkipWithError("the program could not start (data built? targets civ_data)");
        return;
    }
    RoundWaits waits;
    bool over = true;
    for (auto _ : state) over = MeasureRoundWaits(program, int(state.range(0)), 3, 1000, 6, waits) && over;
    if (!over) {
        state.SkipWithError("the game did not reach its end");
        return;
    }
    ReportRoundWaits(state, waits);
}
BENCHMARK(BM_ComputerGameWait)->DenseRange(0, 3)->ArgName("speed")->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
