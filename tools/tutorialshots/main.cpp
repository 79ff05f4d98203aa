// Pictures of the tutorial as the program shows it: the real window and
// renderer, the game object and its table. Each picture is a chapter's
// first lines (its save, as the chapters list continues it), or with
// --runtime the first chapter's line that shows the bubble, the hint line,
// a pulsing card with its frame and the drag hand all at once.
//   tutorialshots --out=/tmp/shots [--chapters=2,3] [--runtime]
//     [--s3e:WinWidth=1024 --s3e:WinHeight=768]
// Chapter saves come from a played tutorial (the pointer test writes them)
// in the profile's save folder.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/app/app/ApplicationMain.h"
#include "engine/app/app/EngineServices.h"
#include "engine/app/image/ImageLoader.h"
#include "engine/app/render/Renderer.h"
#include "engine/app/render/Texture.h"
#include "engine/app/resources/MediaServices.h"
#include "framework/ui/cards/Card.h"
#include "game/app/Game.h"
#include "game/screens/tutorial/Tutorial.h"
#include "game/screens/tutorial/TutorialElements.h"
#include "platform/linux/RenderDevice.h"
#include "platform/s3eDevice.h"

[[gnu::used]] static int (*const g_applicationMain)() = &ApplicationMain;

namespace {

std::string g_out = ".";
std::vector<int> g_chapters;
bool g_runtime = false;

class ShotGame : public Zov::Game {
public:
    bool Update(float ms) override
    {
        const bool running = Zov::Game::Update(ms);
        Drive();
        return running && !m_done;
    }
    void Render(bool withDebugUI) override
    {
        if (m_capture) s3eRender::RequestCapture();
        Zov::Game::Render(withDebugUI);
        if (!m_capture) return;
        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
        if (!s3eRender::TakeCapture(rgba, width, height)) return;
        m_capture = false;
        // The device gives the rows bottom-up.
        std::vector<uint8_t> rows(rgba.size());
        const size_t pitch = size_t(width) * 4;
        for (int y = 0; y < height; ++y)
            std::memcpy(rows.data() + size_t(y) * pitch, rgba.data() + size_t(height - 1 - y) * pitch, pitch);
        const std::string path = "raw://" + g_out + "/" + m_name + ".png";
        Vesk::WritePngRGBA(path.c_str(), width, height, rows.data(), int(pitch), false, false);
        std::printf("%s (%dx%d)\n", path.c_str() + 6, width, height);
        Next();
    }

private:
    Zov::Tutorial* CurrentTutorial() const
    {
        Vesk::RefPtr<Zov::GameSession> session = GetSession();
        return session ? dynamic_cast<Zov::Tutorial*>(session->GetTutorial()) : nullptr;
    }
    void Next()
    {
        ++m_shot;
        m_frames = 0;
        m_started = false;
    }
    void Drive()
    {
        if (!AreServicesStarted() || m_capture) return;
        const int shots = int(g_chapters.size()) + (g_runtime ? 1 : 0);
        if (m_shot >= shots) {
            m_done = true;
            return;
        }
        const bool runtime = g_runtime && m_shot == int(g_chapters.size());
        if (!m_started) {
            m_started = true;
            StartTutorialChapter(runtime ? 1 : g_chapters[size_t(m_shot)]);
            m_name = runtime ? "tutorial-runtime" : "tutorial-chapter" + std::to_string(g_chapters[size_t(m_shot)]);
        }
        Zov::Tutorial* tutorial = CurrentTutorial();
        if (!tutorial || ++m_frames > 3000) return;
        if (runtime) {
            DriveRuntime(*tutorial);
            return;
        }
        // A chapter's save: its first step, once the welcome back was tapped
        // away and its next line is written out.
        Zov::Tutorial::SpeakingBubble* bubble = tutorial->GetSpeakingBubble();
        if (tutorial->IsWaitingForTap() && bubble && bubble->IsRevealComplete() && m_taps < 1) {
            tutorial->OnTap();
            ++m_taps;
            return;
        }
        if (bubble && bubble->IsRevealComplete() && m_taps >= 1 && ++m_settle > 20) {
            m_capture = true;
            m_taps = 0;
            m_settle = 0;
        }
    }
    void DriveRuntime(Zov::Tutorial& tutorial)
    {
        if (tutorial.GetStep() < 1) return;
        Zov::TutorialElements& e = tutorial.GetElements();
        if (!m_composed) {
            m_composed = true;
            // Step 5's instruction with all the tutorial shows at once.
            tutorial.SetStep(5);
            tutorial.ClearQueue();
            tutorial.HighlightElement("civil_actions");
            tutorial.EmphasizeAfter(0, e.RowCard(4), 0);
            tutorial.AddPulsing(e.RowCard(4));
            tutorial.ShowDragBetween(0, e.RowCard(4), 0, 0, e.WorkerPool() ? e.WorkerPool() : static_cast<Duv::Component*>(e.RowCard(0)), 0, -0.5f);
            tutorial.SpeakAt("tut-round1-zoom-brenkoth", tutorial.GetTutorCard());
            tutorial.AttachHint("tut-hint-zoom-brenkoth");
            tutorial.RunNextCommand();
            m_frames = 0;
            return;
        }
        // The hand in the middle of its move (fully shown), the line written,
        // the hint in.
        Duv::Area* hand = tutorial.GetDragCursor();
        if (m_frames >= 45 && hand && hand->IsVisible() && hand->GetColor().a == 255 && !Vesk::Texture::PendingDecodes())
            m_capture = true;
    }

    int m_shot = 0, m_frames = 0, m_taps = 0, m_settle = 0;
    bool m_started = false, m_capture = false, m_done = false, m_composed = false;
    std::string m_name;
};

Vesk::BaseGame* MakeGame() { return new ShotGame; }

}  // namespace

int main(int argc, char** argv)
{
    std::vector<char*> passed;
    for (int i = 0; i < argc; ++i) {
        if (!std::strncmp(argv[i], "--out=", 6)) {
            g_out = argv[i] + 6;
        } else if (!std::strncmp(argv[i], "--chapters=", 11)) {
            for (const char* p = argv[i] + 11; *p;) {
                g_chapters.push_back(std::atoi(p));
                while (*p && *p != ',') ++p;
                if (*p == ',') ++p;
            }
        } else if (!std::strcmp(argv[i], "--runtime")) {
            g_runtime = true;
        } else {
            passed.push_back(argv[i]);
        }
    }
    Vesk::UseEngineRenderer();
    Vesk::EngineServiceFactories& factories = Vesk::GetEngineServiceFactories();
    Vesk::InstallMediaServices(factories);
    factories.game = &MakeGame;
    return s3eMain(int(passed.size()), passed.data());
}
