#pragma once
// The program as a person sees it, without a window: the real game object
// with its renderer, resource manager and fonts drawing onto a recording
// device of a chosen window size, the shipped data on "rom://", a private
// "ram://", the gesture router on a clock of its own and the computer
// players. Frames are painted on the CPU (tests/support/FramePainter.h).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/app/input/GestureRouter.h"
#include "engine/app/render/RecordingRenderDevice.h"
#include "engine/core/RefCount.h"
#include "tests/support/FramePainter.h"
#include "tests/support/TestSupport.h"

namespace Vesk {
class ResourceService;
class BaseScene;
}  // namespace Vesk
namespace Duv {
class Component;
}
namespace Zov {
class Game;
class GameSession;
class SessionConfig;
}  // namespace Zov

namespace looktest {

class LookProgram {
public:
    // A window of width x height pixels showing the design screen.
    LookProgram(int width, int height);
    ~LookProgram();
    LookProgram(const LookProgram&) = delete;
    LookProgram& operator=(const LookProgram&) = delete;

    bool Start();
    Zov::Game& Game() { return *m_game; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // One frame: update by ms, then draw.
    void Frame(float ms = 33);
    void Frames(int count, float ms = 33);
    // Draws the present state again, nothing updated.
    void Draw();
    // A press and release over the component's middle; false when it is hidden.
    bool Click(Duv::Component* component);
    // The same at a point given as fractions of the component's width and height.
    bool ClickAt(Duv::Component* component, float fx, float fy);
    // The top scene's root, and a shown component of it by name (depth first).
    Duv::Component* Root() const;
    Duv::Component* Find(const char* name) const;

    // A painter of the last frame.
    std::unique_ptr<civtest::FramePainter> Painter() const;
    // Paints the last frame into a PNG file.
    bool Shoot(const std::string& path) const;

    Vesk::RecordingRenderDevice& Device() { return m_device; }
    // A file of the program's "ram://" drive.
    std::string RamFile(const std::string& name) const { return m_ram / name; }

private:
    int m_width, m_height;
    civtest::TempDir m_ram;
    Vesk::RecordingRenderDevice m_device;
    Vesk::GestureRouter m_router;
    std::unique_ptr<Vesk::ResourceService> m_resources;
    Vesk::RefPtr<Zov::Game> m_game;
    bool m_started = false;
};

}  // namespace looktest
