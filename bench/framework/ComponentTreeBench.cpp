// The component tree of a busy screen: 1,000 coloured areas in 40 panels.
// One frame's tick with nothing changed, with the panels moved (every
// matrix of the tree recomputed), the nine draw passes of the tree on a
// device that only records, and the target search of a tap from layer 8
// down to -1.
#include <benchmark/benchmark.h>

#include "engine/app/app/BaseGame.h"
#include "engine/app/camera/Camera.h"
#include "engine/app/input/Gesture.h"
#include "engine/app/render/RecordingRenderDevice.h"
#include "engine/app/render/RenderDevice.h"
#include "engine/app/render/Renderer.h"
#include "framework/ui/core/Area.h"

namespace {

using Vesk::RefPtr;

// Builds a tree of one root, 40 panels and 24 cells in each panel, then times ticking, moving,
// drawing and searching it. The device is installed before the game and the components are made,
// and is unset only after both are released. Each benchmark owns a Screen, whose constructor runs
// a first frame so that this one stays out of the timing.
struct Screen {
    Vesk::RecordingRenderDevice device;
    RefPtr<Vesk::BaseGame> game;
    RefPtr<Duv::Area> root;
    // Plain pointers into the tree, usable only while root holds it.
    std::vector<Duv::Component*> panels;

    Screen()
    {
        device.SetSurfaceSize(2048, 1536);
        device.SetDeviceSize(2048, 1536);
        Vesk::SetRenderDevice(&device);
        game = new Vesk::NullGame;
        root = new Duv::Area;
        root->SetSize(2048, 1536);
        root->SetCamera(new Vesk::Camera2D);
        for (int p = 0; p < 40; ++p) {
            auto* panel = new Duv::Area(40, 40, 40, 255);
            // Eight columns and five rows: the last panel, 39, starts at (1792, 1200) and ends at
            // (2042, 1490), inside the surface.
            panel->SetPosition(float(p % 8) * 256, float(p / 8) * 300);
            panel->SetSize(250, 290);
            panel->SetDrawLayer(p % 3);
            root->AddChild(panel);
            panels.push_back(panel);
            for (int i = 0; i < 24; ++i) {
                auto* cell = new Duv::Area(uint8_t(i * 10), 100, 200, 255);
                cell->SetPosition(float(i % 4) * 60 + 5, float(i / 4) * 48 + 5);
                cell->SetSize(55, 43);
                cell->SetTapIgnored(false);
                panel->AddChild(cell);
            }
        }
        Frame(0);
    }
    ~Screen()
    {
        root.Reset();
        game.Reset();
        Vesk::SetRenderDevice(nullptr);
    }
    void Frame(float ms)
    {
        game->Update(0);
        root->Tick(ms);
    }
};

void BM_TickUnchanged(benchmark::State& state)
{
    Screen screen;
    for (auto _ : state) screen.Frame(16);
}
BENCHMARK(BM_TickUnchanged);

void BM_TickAndRefreshMovedPanels(benchmark::State& state)
{
    Screen screen;
    float dx = 1;
    for (auto _ : state) {
        for (Duv::Component* panel : screen.panels) panel->SetPosition(panel->GetX() + dx, panel->GetY());
        // The step flips between 1 and -1, so the panels swing between two places and do not drift
        // away over many iterations.
        dx = -dx;
        screen.Frame(16);
        benchmark::DoNotOptimize(screen.root->GetChildren().back()->GetChildren().back()->GetDrawMatrix(true));
    }
}
BENCHMARK(BM_TickAndRefreshMovedPanels);

void BM_DrawNinePasses(benchmark::State& state)
{
    Screen screen;
    Vesk::Renderer renderer(screen.device);
    renderer.CreateBuffers();
    for (auto _ : state) {
        renderer.ResetStates();
        renderer.BeginFrame(nullptr);
        renderer.ResetScissor();
        for (int32_t layer = -1; layer <= 7; ++layer) screen.root->Draw(renderer, layer, 0, 1);
        renderer.EndFrame();
        // Without this the recorded frames would pile up from one iteration to the next.
        screen.device.ClearFrames();
    }
}
BENCHMARK(BM_DrawNinePasses);

void BM_TapTargetSearch(benchmark::State& state)
{
    Screen screen;
    for (auto _ : state) {
        Duv::Component* hit = nullptr;
        // Stops at the first layer with a hit. The point lies in panel 39, at (108, 200) from its
        // corner, which is inside cell 17: x from 65 to 120, y from 197 to 240.
        for (int32_t layer = 8; layer >= -1 && !hit; --layer)
            hit = screen.root->FindComponentAt(1900, 1400, Vesk::kTapGestureEvent, layer);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_TapTargetSearch);

}  // namespace
