/*
 * Runs the real game object inside the test process on a recording render device, so that a test
 * can step frames, click components and paint what was drawn. Start wires up the platform layer,
 * device, router and resource service before it creates the game; the destructor takes the game
 * down first and then what it stood on. Time is a counter that frames and clicks move on, so
 * gestures do not depend on how fast the machine is. A draw clears the earlier recordings first,
 * so Painter and Shoot work on the latest one. Frames and clicks use m_game unchecked and need a
 * successful Start.
 */
#include "tests/app/LookFixture.h"

#include <cstring>

#include "engine/app/app/EngineServices.h"
#include "engine/app/render/RenderDevice.h"
#include "engine/app/render/Renderer.h"
#include "engine/app/resources/MediaServices.h"
#include "engine/app/screen/VirtualScreen.h"
#include "framework/app/scenes/Scene.h"
#include "framework/ui/core/Button.h"
#include "framework/services/profiles/Profiles.h"
#include "game/ai/session/SessionOpponents.h"
#include "game/app/Game.h"
#include "game/app/PreLoadingScene.h"
#include "platform/s3eDebug.h"
#include "platform/s3eDevice.h"
#include "platform/s3eFile.h"
#include "platform/s3eFileInternal.h"
#include "platform/s3eModules.h"
#include "tests/support/FileDrives.h"

namespace looktest {

namespace {
// Kept outside the object because the clock and size lambdas handed to the engine capture nothing.
// The counter is not set back by a new LookProgram, so time keeps rising from one to the next.
uint64_t s_clock = 1000;
int s_width = 2048, s_height = 1536;

Duv::Component* FindIn(Duv::Component* c, const char* name)
{
    // A hidden component ends the search of its whole branch: a visible child below it is not
    // found.
    if (!c || !c->IsVisible()) return nullptr;
    if (c->GetName() == name) return c;
    for (const auto& child : c->GetChildren())
        if (Duv::Component* found = FindIn(child.Get(), name)) return found;
    return nullptr;
}
}  // namespace

LookProgram::LookProgram(int width, int height) : m_width(width), m_height(height) {}

bool LookProgram::Start()
{
    if (s3eDeviceInit(S3E_DEVICE_INIT_CALLBACKS | S3E_DEVICE_INIT_DEBUG | S3E_DEVICE_INIT_CONFIG |
                      S3E_DEVICE_INIT_ERROR | S3E_DEVICE_INIT_TIMER | S3E_DEVICE_INIT_KEYBOARD |
                      S3E_DEVICE_INIT_POINTER) != S3E_RESULT_SUCCESS)
        return false;
    // Set as soon as the device layer is up, so that the destructor closes it even when a later
    // step of Start fails.
    m_started = true;
    s3eDeviceSetApplicationRunning(true);
    s3eDebugSetInt(2, 0);
    civtest::BeginOwnFileModule();
    if (s3eFileSetDrivePath("rom://", civtest::DataDir().c_str()) != 0 ||
        s3eFileSetDrivePath("ram://", m_ram.Path().c_str()) != 0)
        return false;
    s3eFileSetKeepCase(true);
    m_device.SetSurfaceSize(m_width, m_height);
    m_device.SetDeviceSize(m_width, m_height);
    Vesk::SetRenderDevice(&m_device);
    s_width = m_width;
    s_height = m_height;
    Vesk::VirtualScreen::SetSizeSource([] { return Vesk::ScreenSize{s_width, s_height, s_width, s_height}; });
    m_router.Init();
    m_router.SetClock([] { return s_clock; });
    Vesk::SetGestureRouter(&m_router);
    Zov::AI::UseSessionOpponents();
    Zov::PreLoadingScene::ResetDrawCount();
    Vesk::InstallMediaServices(Vesk::GetEngineServiceFactories());
    m_resources.reset(Vesk::GetEngineServiceFactories().resources());
    // The engine gets a plain pointer while m_resources keeps ownership, so the destructor clears
    // the service before it frees the object.
    Vesk::SetResourceService(m_resources.get());
    Vesk::RefPtr<Duv::Profiles> profiles(new Duv::Profiles());
    profiles->AddProfile(new Duv::Profile("Ann"));
    m_game = new Zov::Game();
    m_game->LoadConfig("config");
    m_game->LoadOptions("options");
    auto* renderer = new Vesk::Renderer();
    renderer->CreateBuffers();
    m_game->SetRenderer(renderer);
    // On failure m_game stays set, and the destructor still shuts it down.
    if (!m_game->Init()) return false;
    m_game->StartServices();
    Frames(8);
    return true;
}

LookProgram::~LookProgram()
{
    if (m_game) {
        m_game->SetShuttingDown();
        m_game->Shutdown();
        m_game->ReleaseAll();
        m_game.Reset();
    }
    if (m_resources) {
        m_resources->ReleaseAll();
        Vesk::SetResourceService(nullptr);
        m_resources.reset();
    }
    if (!m_started) return;
    Zov::AI::StopUsingSessionOpponents();
    Vesk::SetGestureRouter(nullptr);
    m_router.Shutdown();
    Vesk::VirtualScreen::SetSizeSource(nullptr);
    Vesk::SetRenderDevice(nullptr);
    civtest::EndOwnFileModule();
    s3eDeviceSetApplicationRunning(false);
    s3eDeviceTerminate(S3E_DEVICE_INIT_KEYBOARD | S3E_DEVICE_INIT_POINTER);
}

void LookProgram::Frame(float ms)
{
    m_device.ClearFrames();
    // The clock moves before the update, so gestures handled in it see the new time. Fractions are
    // cut: 33.9 ms adds 33.
    s_clock += uint64_t(ms);
    m_game->Update(ms);
    m_game->Render(false);
}

void LookProgram::Draw()
{
    m_device.ClearFrames();
    m_game->Render(false);
}

void LookProgram::Frames(int count, float ms)
{
    for (int i = 0; i < count; ++i) Frame(ms);
}

bool LookProgram::Click(Duv::Component* component) { return ClickAt(component, 0.5f, 0.5f); }

bool LookProgram::ClickAt(Duv::Component* component, float fx, float fy)
{
    if (!component || !component->IsVisible()) return false;
    const Duv::Vec2f at = component->LocalToWorld(component->GetWidth() * fx, component->GetHeight() * fy);
    const Vesk::ScreenPixel p = m_game->GetVirtualScreen()->DesignToDevicePixel(at.x, at.y);
    // With the default frame of 33 ms the release comes 33 + 60 = 93 ms after the press, and a
    // second or more separates the press from an earlier click.
    s_clock += 1000;
    m_router.HandleButton(0, true, p.x, p.y);
    Frame();
    s_clock += 60;
    m_router.HandleButton(0, false, p.x, p.y);
    Frames(3);
    s_clock += 400;
    return true;
}

Duv::Component* LookProgram::Root() const
{
    Vesk::BaseScene* shown = Duv::GetCurrentScene();
    return shown && shown->IsKindOf(Duv::kSceneTypeName) ? static_cast<Duv::Scene*>(shown)->GetRoot() : nullptr;
}

Duv::Component* LookProgram::Find(const char* name) const
{
    // Starts at the highest index and goes on to lower scenes when one has no match. Testing
    // before the decrement keeps the unsigned index from wrapping: three scenes give 2, 1, 0.
    for (uint32_t i = m_game->GetSceneCount(); i-- > 0;) {
        Vesk::BaseScene* scene = m_game->GetScene(i);
        if (!scene || !scene->IsKindOf(Duv::kSceneTypeName)) continue;
        if (Duv::Component* found = FindIn(static_cast<Duv::Scene*>(scene)->GetRoot(), name)) return found;
    }
    return nullptr;
}

std::unique_ptr<civtest::FramePainter> LookProgram::Painter() const
{
    // Null until a frame has been recorded, which Shoot turns into false.
    const Vesk::RecordedFrame* frame = m_device.LastFrame();
    if (!frame) return nullptr;
    return std::make_unique<civtest::FramePainter>(m_device, *frame, m_width, m_height);
}

bool LookProgram::Shoot(const std::string& path) const
{
    auto painter = Painter();
    return painter && civtest::WritePng(path, m_width, m_height, painter->Paint());
}

}  // namespace looktest
