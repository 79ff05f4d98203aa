// The application's frame loop driven by a scripted clock: pacing, the order
// of the per-frame work, resume, quit and frame-rate requests, and the
// creation and release of the engine services.
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <stdexcept>

#include "engine/app/app/ApplicationMain.h"
#include "engine/app/input/GestureRouter.h"
#include "engine/app/input/TextInput.h"
#include "platform/s3eCallbacks.h"
#include "tests/engine/app/AppTestSupport.h"

namespace {

using apptest::Log;
using Vesk::RefPtr;
using apptest::LogScene;
std::string Num(float v) { return LogScene::Num(v); }

// Each pass of the loop reads the clock once; the script gives the readings
// in order (the last one repeats).
class ScriptedPlatform : public Vesk::FramePlatform {
public:
    explicit ScriptedPlatform(Log& log) : m_log(log) {}
    uint64_t NowMs() override
    {
        // An empty script answers the last reading again, 0 if there never was one. Time then
        // stands still and no further frame falls due, so a test must end its run by stopAt or a
        // quit within the readings it gives.
        uint64_t now = times.empty() ? last : times.front();
        if (!times.empty()) times.pop_front();
        last = now;
        return now;
    }
    void Yield(int32_t ms) override
    {
        // Logged before the callback, so notices a test raises from inside the yield appear after
        // the yield's entry.
        m_log.push_back("yield(" + std::to_string(ms) + ")");
        if (onYield) onYield(ms);
    }
    bool QuitRequested() override { return quit; }
    void UpdateInput() override { m_log.push_back("input"); }
    int32_t ScreenDpi() override { return 240; }

    std::deque<uint64_t> times;
    uint64_t last = 0;
    bool quit = false;
    std::function<void(int32_t)> onYield;

private:
    Log& m_log;
};

class LogGame : public Vesk::NullGame {
public:
    explicit LogGame(Log& log) : m_log(log) {}
    bool Init() override
    {
        m_log.push_back("init");
        // The base is initialised even when initResult is false, so a scripted failure comes after
        // a real start of the base game.
        return Vesk::BaseGame::Init() && initResult;
    }
    bool Update(float ms) override
    {
        m_log.push_back("update(" + apptest::LogScene::Num(ms) + ")");
        // Counted before the callback, which therefore sees 1 in the first update. With stopAt 3
        // the third update answers false; the default of -1 never stops the run.
        ++updates;
        if (onUpdate) onUpdate(*this);
        return stopAt < 0 || updates < stopAt;
    }
    void Render(bool withDebugUI) override { m_log.push_back(withDebugUI ? "render" : "render(no debug)"); }
    void OnResumedFrame(float lateMs) override { m_log.push_back("late(" + apptest::LogScene::Num(lateMs) + ")"); }
    void Shutdown() override
    {
        m_log.push_back("shutdown");
        Vesk::BaseGame::Shutdown();
    }
    void OnPause() override { m_log.push_back("game.pause"); }
    void OnResume() override { m_log.push_back("game.resume"); }
    void OnExit() override { m_log.push_back("game.exit"); }

    int updates = 0;
    int stopAt = -1;
    bool initResult = true;
    std::function<void(LogGame&)> onUpdate;

private:
    Log& m_log;
};

// Services that log what the application asks of them.
Log* g_serviceLog = nullptr;
// Does nothing while no log is set, so a test that leaves g_serviceLog null gets no service
// entries.
void Note(const char* what)
{
    if (g_serviceLog) g_serviceLog->push_back(what);
}
// The factories in these tests build the services without arguments, so they reach the log through
// g_serviceLog instead of a reference. An unexpected source count is logged as "?" and fails the
// comparison.
struct LogSound : Vesk::SoundService {
    void Init(int32_t sources) override { Note(sources == 16 ? "sound.init(16)" : "sound.init(?)"); }
    void Update(float) override { Note("sound"); }
    void StopAll() override { Note("sound.stopall"); }
    void Shutdown() override { Note("sound.shutdown"); }
};
struct LogHttp : Vesk::HttpService {
    void Start() override { Note("http.start"); }
    void Update() override { Note("http"); }
    void Clear() override { Note("http.clear"); }
    void Stop() override { Note("http.stop"); }
};
struct LogResources : Vesk::ResourceService {
    void ReleaseAll() override { Note("resources.releaseall"); }
};
struct LogEmitters : Vesk::EmitterService {
    void Clear() override { Note("emitters.clear"); }
};
struct LogDebug : Vesk::DebugService {
    void Init() override { Note("debug.init"); }
    void Shutdown() override { Note("debug.shutdown"); }
    void OnFrame() override { Note("debug"); }
};
// Also notes its destruction, which lets a test see that the buffers are released before the
// renderer is deleted.
struct LogRendererService : Vesk::AppRenderer {
    void CreateBuffers() override { Note("renderer.create"); }
    void ReleaseBuffers() override { Note("renderer.release"); }
    ~LogRendererService() override { Note("renderer.destroyed"); }
};

class FrameLoopTest : public apptest::PlatformTest {
protected:
    void TearDown() override
    {
        // Factories and log pointer are globals. Left in place, the factories would hand this
        // test's services to the next test's application, and the pointer would refer to a log
        // destroyed with the fixture.
        Vesk::GetEngineServiceFactories() = Vesk::EngineServiceFactories();
        g_serviceLog = nullptr;
        apptest::PlatformTest::TearDown();
    }

    // Runs the game and answers the log from the first frame on.
    int Run(LogGame& game, Vesk::BaseApp& app)
    {
        // The application gets the address of a fixture member and must not use it beyond the
        // test. The value returned is the run's result code; the entries are read from log.
        app.SetPlatform(&platform);
        return app.Run(&game);
    }

    // Declared before platform, which keeps a reference to it, so the log is built first and
    // destroyed last.
    Log log;
    ScriptedPlatform platform{log};
};

TEST_F(FrameLoopTest, PacesFramesByTheClockAndPassesTheRealElapsedTime)
{
    RefPtr<Vesk::BaseApp> app(new Vesk::BaseApp);
    RefPtr<LogGame> game(new LogGame(log));
    game->stopAt = 3;
    // Start 1000; a pass at 1020 is not due and yields the 13 ms left of the
    // 33.333 ms frame; one at 1034 runs; a 100 ms gap is passed on whole.
    // Less than a millisecond left (1067) yields 0 without a frame.
    platform.times = {1000, 1020, 1034, 1054, 1067, 1068, 1168};
    EXPECT_EQ(Vesk::BaseApp::kRunOk, Run(*game, *app));
    EXPECT_EQ(Log({"init", "yield(13)", "yield(0)", "input", "update(34)", "render", "yield(13)", "yield(0)",
                   "yield(0)", "input", "update(34)", "render", "yield(0)", "input", "update(100)", "shutdown"}),
              log);
    // Three updates ran but two frames count: the third update answered false and was not
    // rendered. The elapsed time is measured from the frame that last ran, so 1068 follows 1034
    // with 34 ms.
    EXPECT_EQ(2u, app->GetFrameCount());
}

// The pass at 140 comes 100 ms after the frame at 40. Because the resume arrives before that
// frame's work, the game is told of 66.67 ms of lateness and its update gets only 33.33 ms, not
// the whole gap.
TEST_F(FrameLoopTest, TheFrameAfterAResumeReportsTheLatenessAndPassesOneFrameTime)
{
    RefPtr<Vesk::BaseApp> app(new Vesk::BaseApp);
    RefPtr<LogGame> game(new LogGame(log));
    game->stopAt = 2;
    platform.times = {0, 40, 140};
    int yields = 0;
    // The resume notice arrives inside the yield of the second frame.
    platform.onYield = [&](int32_t) {
        if (++yields == 2) app->OnResume();
    };
    Run(*game, *app);
    const float frame = 1000.0f / 30.0f;
    EXPECT_EQ(Log({"init", "yield(0)", "input", "update(40)", "render", "yield(0)", "game.resume",
                   "late(" + Num(100.0f - frame) + ")", "input", "update(" + Num(frame) + ")", "shutdown"}),
              log);
    // The resumed state lasts for one frame; the frame that reported the lateness has cleared it.
    EXPECT_FALSE(app->IsResumed());
}

TEST_F(FrameLoopTest, AFalseUpdateEndsTheLoopBeforeRenderAndShutdownStillRuns)
{
    RefPtr<Vesk::BaseApp> app(new Vesk::BaseApp);
    RefPtr<LogGame> game(new LogGame(log));
    game->stopAt = 1;
    platform.times = {0, 50};
    Run(*game, *app);
    EXPECT_EQ(Log({"init", "yield(0)", "input", "update(50)", "shutdown"}), log);
    // A frame counts only once its update has answered true, so this run ends with none.
    EXPECT_EQ(0u, app->GetFrameCount());
    EXPECT_TRUE(game->IsShuttingDown());
}

TEST_F(FrameLoopTest, QuitRequestsEndTheLoop)
{
    struct Case {
        const char* name;
        bool quitBeforeStart;
        bool gameQuitFlag;
        Log expected;
    };
    const Case cases[] = {
        {"platform quit pending at start", true, false, {"init", "shutdown"}},
        {"the game's quit flag", false, true, {"init", "yield(0)", "input", "update(50)", "render", "shutdown"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        RefPtr<Vesk::BaseApp> app(new Vesk::BaseApp);
        RefPtr<LogGame> game(new LogGame(log));
        // Set anew for each case, as an earlier run may leave readings behind. The readings past
        // 50 are spare: a loop that missed the quit would run more frames and log them.
        platform.times = {0, 50, 100, 150};
        platform.quit = c.quitBeforeStart;
        // The update itself still answers true, so the frame is rendered before the flag ends the
        // loop. A quit pending at the start allows no pass, yet init and shutdown both run.
        if (c.gameQuitFlag) game->onUpdate = [](LogGame& g) { g.RequestQuit(); };
        Run(*game, *app);
        EXPECT_EQ(c.expected, log);
    }
}

TEST_F(FrameLoopTest, APlatformQuitDuringAFrameEndsTheLoopAfterIt)
{
    RefPtr<Vesk::BaseApp> app(new Vesk::BaseApp);
    RefPtr<LogGame> game(new LogGame(log));
    platform.times = {0, 50, 100};
    // The quit appears in the middle of the frame, after the loop has let it begin; the frame is
    // still rendered and counted.
    game->onUpdate = [&](LogGame&) { platform.quit = true; };
    Run(*game, *app);
    EXPECT_EQ(Log({"init", "yield(0)", "input", "update(50)", "render", "shutdown"}), log);
    EXPECT_EQ(1u, app->GetFrameCount());
}

TEST_F(FrameLoopTest, FrameRateRequestsTakeEffectFromTheNextPass)
{
    struct Case {
        const char* name;
        bool low;
        uint32_t custom;  // 0: none
        uint32_t startRate;
        uint32_t rate;
    };
    const Case cases[] = {
        {"custom rate", false, 60, 30, 60},
        {"low rate", true, 0, 60, 30},
        {"both: the custom rate wins", true, 10, 60, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        RefPtr<Vesk::BaseApp> app(new Vesk::BaseApp);
        app->SetFrameRate(c.startRate);
        RefPtr<LogGame> game(new LogGame(log));
        game->stopAt = 2;
        game->onUpdate = [&](LogGame& g) {
            // Asks in the first update only. A repeat in the second would leave requests pending
            // when the checks after the run expect them consumed.
            if (g.updates != 1) return;
            if (c.low) g.RequestLowFrameRate();
            if (c.custom) g.RequestFrameRate(c.custom);
        };
        // After the first frame at 200, a pass 5 ms later yields what is left
        // of the new frame time.
        platform.times = {0, 200, 205, 1000};
        Run(*game, *app);
        EXPECT_EQ(c.rate, app->GetFrameRate());
        EXPECT_FALSE(game->HasLowRateRequest());
        EXPECT_FALSE(game->HasCustomRateRequest());
        EXPECT_EQ(Vesk::BaseGame::kLowFrameRate, game->GetRequestedRate());
        // The cast drops the fraction, as the expected yield does: at 60 frames a second 16.67 - 5
        // gives 11, at 30 it gives 28 and at 10 it gives 95.
        const std::string rest = "yield(" + std::to_string(int(1000.0f / float(c.rate) - 5.0f)) + ")";
        // Guards the index below. Entries 0 to 4 are init, yield(0), input, update(200) and
        // render, so entry 5 is the first yield under the new rate.
        ASSERT_GE(log.size(), 6u);
        EXPECT_EQ(rest, log[5]);
    }
}

TEST_F(FrameLoopTest, EachFrameUpdatesInputSoundHttpAndDebugBeforeTheGame)
{
    g_serviceLog = &log;
    Vesk::EngineServiceFactories& f = Vesk::GetEngineServiceFactories();
    f.sound = []() -> Vesk::SoundService* { return new LogSound; };
    f.http = []() -> Vesk::HttpService* { return new LogHttp; };
    f.debug = []() -> Vesk::DebugService* { return new LogDebug; };
    {
        RefPtr<Vesk::BaseApp> app(new Vesk::BaseApp);
        RefPtr<LogGame> game(new LogGame(log));
        game->stopAt = 1;
        platform.times = {0, 40};
        // Drops what the application's constructor logged, such as the start of sound and HTTP.
        // The debug service is different: it starts inside the run, after the game's init, and
        // ends after the game's shutdown.
        log.clear();
        Run(*game, *app);
        EXPECT_EQ(Log({"init", "debug.init", "yield(0)", "input", "sound", "http", "debug", "update(40)", "shutdown",
                       "debug.shutdown"}),
                  log);
    }
}

TEST_F(FrameLoopTest, TheApplicationCreatesAndReleasesTheServicesInOrder)
{
    g_serviceLog = &log;
    Vesk::EngineServiceFactories& f = Vesk::GetEngineServiceFactories();
    f.renderer = []() -> Vesk::AppRenderer* { return new LogRendererService; };
    f.sound = []() -> Vesk::SoundService* { return new LogSound; };
    f.http = []() -> Vesk::HttpService* { return new LogHttp; };
    f.resources = []() -> Vesk::ResourceService* { return new LogResources; };
    f.emitters = []() -> Vesk::EmitterService* { return new LogEmitters; };
    {
        // No game is run here: the services live as long as the application object, not as long as
        // a run.
        RefPtr<Vesk::BaseApp> app(new Vesk::BaseApp);
        EXPECT_EQ(Log({"renderer.create", "http.start", "sound.init(16)"}), log);
        EXPECT_TRUE(Vesk::GetSoundService());
        EXPECT_TRUE(Vesk::GetHttpService());
        // The logging resource and emitter services write nothing when created, so only these
        // getters show that they exist.
        EXPECT_TRUE(Vesk::GetResourceService());
        EXPECT_TRUE(Vesk::GetEmitterService());
        EXPECT_TRUE(Vesk::GetTextInput());
        ASSERT_TRUE(Vesk::GetGestureRouter());
        EXPECT_EQ(10u, Vesk::GetGestureRouter()->GetRecognisers().size());
        log.clear();
    }
    // Compared after the inner scope, where the last reference to the application goes. Sound is
    // stopped before its shutdown, HTTP is cleared before its stop, and the renderer goes last.
    EXPECT_EQ(Log({"emitters.clear", "resources.releaseall", "sound.stopall", "sound.shutdown", "http.clear",
                   "http.stop", "renderer.release", "renderer.destroyed"}),
              log);
    EXPECT_FALSE(Vesk::GetSoundService());
    EXPECT_FALSE(Vesk::GetHttpService());
    EXPECT_FALSE(Vesk::GetResourceService());
    EXPECT_FALSE(Vesk::GetEmitterService());
    EXPECT_FALSE(Vesk::GetTextInput());
    EXPECT_FALSE(Vesk::GetGestureRouter());
}

TEST_F(FrameLoopTest, TheRendererReachesTheGameAndTheDensityTheRouter)
{
    Vesk::GetEngineServiceFactories().renderer = []() -> Vesk::AppRenderer* { return new Vesk::AppRenderer; };
    RefPtr<Vesk::BaseApp> app(new Vesk::BaseApp);
    RefPtr<LogGame> game(new LogGame(log));
    game->stopAt = 1;
    platform.times = {0, 40};
    Run(*game, *app);
    EXPECT_EQ(app->GetRenderer(), game->GetRenderer());
    ASSERT_TRUE(app->GetRenderer());
    // Both numbers belong to the 240 that ScriptedPlatform answers; 48 is a fifth of it. They are
    // read while the application lives, since the router goes with it.
    EXPECT_EQ(240, Vesk::GetGestureRouter()->GetDpi());
    EXPECT_FLOAT_EQ(48.0f, Vesk::GetGestureRouter()->GetTapDistance());
}

TEST_F(FrameLoopTest, AGameThatFailsToStartEndsTheRunWithAFailure)
{
    RefPtr<Vesk::BaseApp> app(new Vesk::BaseApp);
    RefPtr<LogGame> game(new LogGame(log));
    game->initResult = false;
    platform.times = {0, 40};
    EXPECT_EQ(Vesk::BaseApp::kRunInitFailed, Run(*game, *app));
    // Shutdown runs even after a failed init, but no pass of the loop does: there is no yield or
    // input entry.
    EXPECT_EQ(Log({"init", "shutdown"}), log);
}

TEST_F(FrameLoopTest, PauseResumeAndExitNoticesReachTheRunningGame)
{
    RefPtr<Vesk::BaseApp> app(new Vesk::BaseApp);
    RefPtr<LogGame> game(new LogGame(log));
    game->stopAt = 1;
    platform.times = {0, 40};
    platform.onYield = [&](int32_t) {
        // States 0, 1 and 2 reach the game as pause, resume and exit. The resume makes this a
        // resumed frame, late by 40 - 33.33 = 6.67 ms, and the exit notice does not keep the frame
        // from running.
        s3eDeviceNotifyState(0);
        s3eDeviceNotifyState(1);
        s3eDeviceNotifyState(2);
        s3eCallbacksProcess();
    };
    Run(*game, *app);
    const float frame = 1000.0f / 30.0f;
    EXPECT_EQ(Log({"init", "yield(0)", "game.pause", "game.resume", "game.exit", "late(" + Num(40.0f - frame) + ")",
                   "input", "update(" + Num(frame) + ")", "shutdown"}),
              log);
    // Outside a run there is no game to tell.
    log.clear();
    // The application object still exists here, but its run is over, so the pause must not reach
    // the game, which is also still alive.
    s3eDeviceNotifyState(0);
    s3eCallbacksProcess();
    EXPECT_TRUE(log.empty());
}

}  // namespace

namespace {

// Games for the application entry: 0 stops after one frame, 1 fails to
// start, 2 throws from its first update.
int g_entryGameKind = 0;
// Takes its behaviour from the global because the factory creates it without arguments.
class EntryGame : public Vesk::NullGame {
public:
    bool Init() override { return Vesk::BaseGame::Init() && g_entryGameKind != 1; }
    bool Update(float) override
    {
        // The entry point must turn this exception into result 1; if it escaped, the child would
        // die without printing its result line.
        if (g_entryGameKind == 2) throw std::runtime_error("broken frame");
        return false;
    }
};

// In a child process each: the platform's quit request outlives a test.
TEST(ApplicationEntryDeathTest, TheApplicationEntryReportsWhetherTheRunSucceeded)
{
    const struct {
        int kind;
        int result;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}};
    for (const auto& c : cases) {
        // The statement runs in a child process that leaves with code 0 in each case, so the real
        // result travels in the stderr text the pattern matches. gone=1 means the game and the
        // gesture router were released, after a throw as well. _exit flushes no stdio buffers,
        // hence the fflush before it.
        EXPECT_EXIT(
            {
                s3eDeviceInit(S3E_DEVICE_INIT_CALLBACKS | S3E_DEVICE_INIT_DEBUG | S3E_DEVICE_INIT_CONFIG |
                              S3E_DEVICE_INIT_ERROR | S3E_DEVICE_INIT_TIMER);
                s3eDeviceSetApplicationRunning(true);
                Vesk::GetEngineServiceFactories().game = []() -> Vesk::BaseGame* { return new EntryGame; };
                g_entryGameKind = c.kind;
                const int result = ApplicationMain();
                std::fprintf(stderr, "result=%d gone=%d\n", result,
                             int(!Vesk::GetGame() && !Vesk::GetGestureRouter()));
                std::fflush(stderr);
                _exit(0);
            },
            ::testing::ExitedWithCode(0), "result=" + std::to_string(c.result) + " gone=1")
            << "game kind " << c.kind;
    }
}

}  // namespace
