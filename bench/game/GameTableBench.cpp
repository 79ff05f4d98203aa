// The game table over a four-player game of computer players played into
// age I (every board and hand filled by the game itself): the renderer's
// CPU work for one frame of the whole table on a device that only records,
// one frame drawn through OpenGL on the 1024 x 768 window the program opens
// and on a design-size window (each read back, so the GPU work is counted),
// and the build of the table over the running session.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>
#include <memory>
#include <string>

#include "engine/app/render/RecordingRenderDevice.h"
#include "engine/app/render/RenderDevice.h"
#include "engine/app/render/Renderer.h"
#include "engine/app/render/Texture.h"
#include "framework/ui/cards/Card.h"
#include "game/table/bind/TableBindings.h"
#include "game/ai/selfplay/SelfPlayEnvironment.h"
#include "game/ai/selfplay/SelfPlayGame.h"
#include "game/context/GameContext.h"
#include "game/rules/player/Player.h"
#include "game/session/session/GameSession.h"
#include "game/table/scene/GameScene.h"
#include "platform/s3eConfig.h"
#include "platform/s3eDevice.h"
#include "platform/s3eModules.h"
#include "platform/linux/RenderDevice.h"
#include "platform/s3eSurface.h"

namespace {

using Vesk::RefPtr;

std::string MakeFolder()
{
    std::string folder = (std::filesystem::temp_directory_path() / "civ-table-bench-XXXXXX").string();
    return mkdtemp(folder.data()) ? folder : std::string();
}

Vesk::Matrix44 DesignProjection()
{
    Vesk::Matrix44 m;
    m.At(0, 0) = 2 / Zov::GameScene::kDesignWidth;
    m.At(1, 1) = -2 / Zov::GameScene::kDesignHeight;
    m.At(3, 0) = -1;
    m.At(3, 1) = 1;
    return m;
}

// Card views with a face and a back, so that every card on the table is
// drawn as the real faces will be (one textured quad each at least).
class FacedCardViews : public Zov::CardViews {
public:
    FacedCardViews()
    {
        std::vector<uint32_t> pixels(64 * 64, 0xFF8090A0u);
        Vesk::ImageDesc image;
        image.Fill(64, 64, 64 * 4, Vesk::kPixelRGBA8, pixels.data());
        m_face = new Vesk::Texture(image);
        std::vector<uint32_t> back(64 * 64, 0xFF402010u);
        image.Fill(64, 64, 64 * 4, Vesk::kPixelRGBA8, back.data());
        m_back = new Vesk::Texture(image);
    }
    Duv::Card* GetCardView(Zov::CardInstance* card) override
    {
        RefPtr<Duv::Card>& view = m_views[card];
        if (!view) {
            view = new Duv::Card(m_face, m_back);
            view->SetSize(135, 200);
        }
        return view;
    }
    Duv::Card* FindCardView(const Zov::CardInstance* card) const override
    {
        auto it = m_views.find(card);
        return it == m_views.end() ? nullptr : it->second.Get();
    }

private:
    RefPtr<Vesk::Texture> m_face, m_back;
    std::map<const Zov::CardInstance*, RefPtr<Duv::Card>> m_views;
};

class FacedTable : public Zov::GameScene {
public:
    using Zov::GameScene::GameScene;

protected:
    std::unique_ptr<Zov::CardViews> MakeCardViews() override { return std::make_unique<FacedCardViews>(); }
};

class FacedLauncher : public Zov::NullSessionPresenter {
public:
    void CreateGameTable(Zov::GameSession& session, bool tutorial) override
    {
        scene = new FacedTable(session, tutorial);
        session.SetPresenter(scene.Get());
        Zov::SetTableInput(scene.Get());
        scene->Build();
    }
    RefPtr<Zov::GameScene> scene;
};

// A four-player game on its table, run into age I.
struct TableGame {
    std::string folder = MakeFolder();
    Zov::AI::SelfPlayEnvironment environment{CIV_DATA_DIR_DEFAULT, folder};
    Zov::GameContext context{11};
    FacedLauncher launcher;
    RefPtr<Zov::GameSession> session;
    RefPtr<Zov::GameScene> scene;
    bool ready = false;

    TableGame()
    {
        if (!environment.IsReady()) return;
        context.SetCardDatabase(&environment.GetCards());
        Zov::AI::SelfPlaySetup setup;
        setup.seed = 11;
        setup.levels = {0, 0, 0, 0};
        Zov::SessionConfigRef config = Zov::AI::MakeSelfPlayConfig(setup);
        session = new Zov::GameSession(&context);
        environment.SetSession(session.Get());
        session->SetPresenter(&launcher);
        session->StartFromConfig(config.Get());
        scene = launcher.scene;
        if (!scene) return;
        for (int frame = 0; frame < 200000 && session->GetAge() < 1; ++frame) {
            session->Update(33);
            session->DrainEvents(33);
            scene->Update(33);
        }
        // The table settles: counters, moves and flips run out.
        for (int frame = 0; frame < 60; ++frame) scene->Update(33);
        ready = session->GetAge() >= 1;
    }
    ~TableGame()
    {
        if (session) {
            session->SetPresenter(nullptr);
            session->Deactivate();
        }
        scene.Reset();
        environment.SetSession(nullptr);
        session.Reset();
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
    void Draw(Vesk::Renderer& renderer)
    {
        renderer.ResetStates();
        renderer.BeginFrame(nullptr);
        renderer.SetProjectionMatrix(DesignProjection());
        renderer.ResetScissor();
        scene->Draw(&renderer);
        renderer.EndFrame();
    }
};

// The render device a benchmark draws on, installed while it lives (null:
// the window's); declared before the benchmark's game, which it outlives:
// the game's card textures belong to it.
struct InstalledDevice {
    explicit InstalledDevice(s3eRender::Device* device) { Vesk::SetRenderDevice(device); }
    ~InstalledDevice() { Vesk::SetRenderDevice(nullptr); }
};

// Each benchmark plays its own game: nothing another one played, drew or
// cached reaches it.
void BM_TableFrameRendererCpu(benchmark::State& state)
{
    Vesk::RecordingRenderDevice device;
    device.SetSurfaceSize(2048, 1536);
    device.SetDeviceSize(2048, 1536);
    InstalledDevice installed(&device);
    TableGame game;
    if (!game.ready) {
        state.SkipWithError("the game did not reach age I");
        return;
    }
    Vesk::Renderer renderer;
    renderer.CreateBuffers();
    for (auto _ : state) {
        device.ClearFrames();
        game.Draw(renderer);
    }
    size_t vertices = 0, draws = 0;
    if (const Vesk::RecordedFrame* frame = device.LastFrame()) {
        draws = frame->draws.size();
        for (const Vesk::RecordedDraw& draw : frame->draws) vertices += draw.vertices.size();
    }
    state.counters["quads"] = double(vertices / 6);
    state.counters["draw_calls"] = double(draws);
}
BENCHMARK(BM_TableFrameRendererCpu)->Unit(benchmark::kMillisecond);

// A process opens one window: the first size asked for.
// The OpenGL device on a window of that size; false when no display is there.
bool StartWindow(int width, int height)
{
    static int started = -1;
    if (started >= 0) return started == 1;
    started = 0;
    if (s3eDeviceInit(S3E_DEVICE_INIT_PRESTART | S3E_DEVICE_INIT_CALLBACKS | S3E_DEVICE_INIT_ERROR) != S3E_RESULT_SUCCESS)
        return false;
    s3eDeviceSetApplicationRunning(true);
    s3eConfigSet("s3e", "WinWidth", std::to_string(width).c_str(), true);
    s3eConfigSet("s3e", "WinHeight", std::to_string(height).c_str(), true);
    if (s3eSurfaceInit() != 0) return false;
    started = 1;
    return true;
}

void RunGl(benchmark::State& state)
{
    if (!StartWindow(int(state.range(0)), int(state.range(1)))) {
        state.SkipWithError("no display, or another window size was opened first in this run");
        return;
    }
    InstalledDevice window(nullptr);
    TableGame game;
    if (!game.ready) {
        state.SkipWithError("the game did not reach age I");
        return;
    }
    Vesk::Renderer renderer;
    renderer.CreateBuffers();
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    for (auto _ : state) {
        // Read back: the frame's GPU work is done before the next starts.
        s3eRender::RequestCapture();
        game.Draw(renderer);
        s3eRender::TakeCapture(pixels, w, h);
    }
}

// The window the program opens. Run it alone
// (--benchmark_filter=BM_TableFrameGl/1024) or the design size alone
// (--benchmark_filter=BM_TableFrameGl/2048): one window per process.
void BM_TableFrameGl(benchmark::State& state) { RunGl(state); }
BENCHMARK(BM_TableFrameGl)->Args({1024, 768})->Args({2048, 1536})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TableBuild(benchmark::State& state)
{
    Vesk::RecordingRenderDevice device;
    InstalledDevice installed(&device);
    TableGame game;
    if (!game.ready) {
        state.SkipWithError("the game did not reach age I");
        return;
    }
    for (auto _ : state) {
        // A second table over the same session, built and taken down; the
        // first one is the presenter again afterwards.
        RefPtr<Zov::GameScene> table(new FacedTable(*game.session, false));
        table->Build();
        benchmark::DoNotOptimize(table->GetRoot());
        state.PauseTiming();
        table.Reset();
        game.session->SetPresenter(game.scene.Get());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TableBuild)->Unit(benchmark::kMillisecond);

}  // namespace
