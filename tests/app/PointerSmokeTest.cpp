// The built program as a person starts it, driven by synthetic pointer and
// key events in its own virtual display: a profile is made, a game against
// the computer set up, a row card taken and the turn ended. Each step is
// checked in what the program leaves behind (its log, its profile and its
// saved game); a picture of the window after each step is kept in the build
// folder ("pointer-smoke/").
#include <gtest/gtest.h>

#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/session/Event.h"
#include "engine/session/EventRecord.h"
#include "engine/session/EventsFile.h"
#include "game/ai/selfplay/SelfPlayEnvironment.h"
#include "game/context/GameContext.h"
#include "game/session/events/GameEventIds.h"
#include "game/session/session/SessionGameHost.h"
#include "tests/support/TestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

// The design screen every scene is laid out on.
constexpr int kDesignWidth = 2048;
constexpr int kDesignHeight = 1536;

bool OnPath(const char* tool)
{
    return std::system((std::string("command -v ") + tool + " > /dev/null 2>&1").c_str()) == 0;
}

// Polls until the check holds or the time runs out.
template <typename Check>
bool WaitFor(Check check, double seconds)
{
    const auto end = Clock::now() + std::chrono::milliseconds(int(seconds * 1000));
    while (true) {
        if (check()) return true;
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// A child process started with fork/exec; stopped and reaped on destruction.
class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { Stop(); }
    // Starts argv with the given environment additions, working folder and
    // output file ("" keeps the test's); extraFd stays open in the child.
    bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& folder,
               const std::string& output, int extraFd = -1)
    {
        m_pid = fork();
        if (m_pid < 0) return false;
        if (m_pid == 0) {
            if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(127);
            if (!output.empty()) {
                const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (fd >= 0) {
                    dup2(fd, 1);
                    dup2(fd, 2);
                    close(fd);
                }
            }
            for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            (void)extraFd;
            execvp(args[0], args.data());
            _exit(127);
        }
        return true;
    }
    bool Running()
    {
        if (m_pid <= 0) return false;
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return false;
        }
        return true;
    }
    void Stop()
    {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        int status = 0;
        if (!WaitFor([&] { return waitpid(m_pid, &status, WNOHANG) == m_pid; }, 5)) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
        }
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
};

// The standard output of a short command, or "" when it failed.
std::string Output(const std::string& command)
{
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return text;
    char buffer[512];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
    return pclose(pipe) == 0 ? text : std::string();
}

// An X window dump ("xwd", 24 or 32 bits a pixel, ZPixmap) written as a PNG.
bool XwdToPng(const std::string& xwdPath, const std::string& pngPath)
{
    const std::string bytes = civtest::ReadFile(xwdPath);
    if (bytes.size() < 100) return false;
    const auto field = [&](size_t index) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + index * 4;
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
    };
    const uint32_t headerSize = field(0), format = field(2), width = field(4), height = field(5);
    const uint32_t byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12);
    const uint32_t colours = field(19);
    if (format != 2 || bitsPerPixel != 32 || width == 0 || height == 0 || width > 8192 || height > 8192) return false;
    const size_t start = size_t(headerSize) + size_t(colours) * 12;
    if (bytesPerLine < width * 4 || start + size_t(bytesPerLine) * height > bytes.size()) return false;
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + start + size_t(y) * bytesPerLine + x * 4;
            uint8_t* out = &rgb[(size_t(y) * width + x) * 3];
            // Least significant byte first: blue, green, red, pad.
            out[0] = byteOrder == 0 ? p[2] : p[1];
            out[1] = byteOrder == 0 ? p[1] : p[2];
            out[2] = byteOrder == 0 ? p[0] : p[3];
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, pngPath.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

class PointerSmokeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bin = civtest::BinaryDir() + "/app/civcards";
        if (!civtest::FileExists(bin)) GTEST_SKIP() << "the program is not built";
        for (const char* tool : {"Xvfb", "xdotool", "xwd"})
            if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup.sh)";
        artefacts = civtest::BinaryDir() + "/pointer-smoke";
        std::filesystem::remove_all(artefacts);
        std::filesystem::create_directories(artefacts);
        ASSERT_TRUE(StartDisplay());
    }

    // A display of its own: the server names a free number through a pipe.
    bool StartDisplay()
    {
        int fds[2];
        if (pipe(fds) != 0) return false;
        const std::string fd = std::to_string(fds[1]);
        const bool started = xvfb.Start({"Xvfb", "-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                                         "-noreset"},
                                        {}, "", "/dev/null", fds[1]);
        close(fds[1]);
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        const auto end = Clock::now() + std::chrono::seconds(15);
        while (started && Clock::now() < end && number.find('\n') == std::string::npos) {
            if (poll(&ready, 1, 200) <= 0) continue;
            char c[16];
            const ssize_t got = read(fds[0], c, sizeof c);
            if (got <= 0) break;
            number.append(c, size_t(got));
        }
        close(fds[0]);
        if (number.find('\n') == std::string::npos) return false;
        display = ":" + number.substr(0, number.find('\n'));
        return true;
    }

    std::string X(const std::string& command)
    {
        return Output("DISPLAY=" + display + " timeout 10 " + command + " 2>/dev/null");
    }

    void StartProgram()
    {
        civtest::WriteFile(folder / "app.icf", civtest::ReadFile(civtest::DataDir() + "/app.icf"));
        // Laid out like the shipped data folder.
        for (const auto& entry : std::filesystem::directory_iterator(civtest::DataDir())) {
            const std::string name = entry.path().filename().string();
            if (name == "app.icf" || name == "data_ram") continue;
            std::filesystem::create_symlink(entry.path(), folder / name);
        }
        ASSERT_TRUE(program.Start({"timeout", "180", bin},
                                  {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null",
                                   "LIBGL_ALWAYS_SOFTWARE=1"},
                                  folder.Path(), folder / "out.txt"));
        ASSERT_TRUE(WaitFor([&] { return Log().find("Start: main menu shown") != std::string::npos; }, 60))
            << Log();
        ASSERT_TRUE(WaitFor([&] { return !(window = X("xdotool search --class civcards")).empty(); }, 20));
        window = window.substr(0, window.find('\n'));
        std::istringstream geometry(X("xdotool getwindowgeometry --shell " + window));
        for (std::string line; std::getline(geometry, line);) {
            if (line.rfind("WIDTH=", 0) == 0) width = std::atoi(line.c_str() + 6);
            if (line.rfind("HEIGHT=", 0) == 0) height = std::atoi(line.c_str() + 7);
        }
        ASSERT_GT(width, 0);
        ASSERT_GT(height, 0);
    }

    std::string Log() { return civtest::ReadFile(folder / "out.txt"); }

    // A press and release at a point of the design screen; twice for a double click.
    void Click(int designX, int designY, int times = 1)
    {
        const std::string at = std::to_string(designX * width / kDesignWidth) + " " +
                                std::to_string(designY * height / kDesignHeight);
        X("xdotool mousemove --window " + window + " " + at + " click --repeat " + std::to_string(times) +
          " --delay 80 1");
        // A frame or two for the press to reach the scene.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

    // The window's pixels as an X window dump.
    std::string Dump()
    {
        const std::string dump = scratch / "window.xwd";
        std::filesystem::remove(dump);
        X("xwd -id " + window + " -silent -out '" + dump + "'");
        return civtest::FileExists(dump) ? civtest::ReadFile(dump) : std::string();
    }

    // A click that changes the screen: waits, bounded, until the picture
    // has changed and holds still, so that slow machines do not click
    // into a screen still coming up. An animated screen only costs the wait.
    void ClickToNextScreen(int designX, int designY)
    {
        const std::string before = Dump();
        Click(designX, designY);
        std::string previous = before;
        WaitFor(
            [&] {
                const std::string now = Dump();
                const bool still = !now.empty() && now != before && now == previous;
                previous = now;
                return still;
            },
            10);
    }

    void Type(const std::string& text) { X("xdotool type --delay 60 '" + text + "'"); }

    void Picture(const std::string& name)
    {
        const std::string dump = artefacts + "/" + name + ".xwd";
        X("xwd -id " + window + " -silent -out '" + dump + "'");
        EXPECT_TRUE(XwdToPng(dump, artefacts + "/" + name + ".png")) << name;
        std::filesystem::remove(dump);
    }

    std::string ProfileFolder() const { return folder / "data_ram/profiles/Ann"; }

    // The type ids of the saved game's events, read with the game's factory.
    std::vector<int32_t> SavedEvents()
    {
        std::vector<int32_t> types;
        const std::string path = ProfileFolder() + "/saves/autosavesingleplayer.events";
        if (!civtest::FileExists(path)) return types;
        if (!cards) cards = std::make_unique<Zov::AI::SelfPlayEnvironment>(civtest::DataDir(), scratch.Path());
        Zov::GameContext context(1);
        Zov::SessionGameHost host(context);
        std::stringstream bytes(civtest::ReadFile(path));
        Vesk::EventsFileHeader header;
        Vesk::ReadEventsFile(
            bytes, [&](Vesk::SerializationContext& in) { return Vesk::ReadEventRecord(in, host.GetEventFactory()); },
            header, [&](Vesk::RefPtr<Vesk::BaseEvent> event) { types.push_back(event->typeId); });
        return types;
    }

    // The saved game stops growing: the computer players wait for the person.
    // A person seated first decides before anything is saved: no file yet.
    bool SettleTable()
    {
        size_t count = SavedEvents().size();
        int quiet = 0;
        return WaitFor(
            [&] {
                const size_t now = SavedEvents().size();
                quiet = now == count ? quiet + 1 : 0;
                count = now;
                return quiet >= 20;
            },
            60);
    }

    static size_t CountOf(const std::vector<int32_t>& types, int32_t type)
    {
        size_t n = 0;
        for (int32_t t : types) n += t == type;
        return n;
    }

    std::string bin, artefacts, display, window;
    int width = 0, height = 0;
    civtest::TempDir folder, scratch;
    std::unique_ptr<Zov::AI::SelfPlayEnvironment> cards;
    // Declared last: the program goes before its display.
    Child xvfb;
    Child program;
};

TEST_F(PointerSmokeTest, APersonMakesAProfileStartsAGameTakesARowCardAndEndsTheTurn)
{
    StartProgram();
    if (HasFatalFailure()) return;
    // A first start: the profile scene lies over the main menu.
    Picture("01-first-start");

    Click(1024, 920);  // the name field
    Type("Ann");
    Picture("02-name-typed");
    const std::string profiles = folder / "data_ram/profiles/profiles_config.v2";
    ASSERT_FALSE(civtest::FileExists(profiles));
    ClickToNextScreen(1024, 1100);  // "Create"
    ASSERT_TRUE(WaitFor([&] { return civtest::FileExists(profiles); }, 10))
        << "the profile is kept\n"
        << Log();
    Picture("03-main-menu");

    ClickToNextScreen(1024, 506);  // "Custom game"
    Picture("04-training-notice");
    ClickToNextScreen(1412, 986);  // the notice's "OK"
    Picture("05-setup");
    ClickToNextScreen(1024, 1086);  // "Start game"
    ASSERT_TRUE(WaitFor([&] { return civtest::FileExists(ProfileFolder() + "/settings/config_custom.v2"); }, 10))
        << "the setup is kept in the profile\n"
        << Log();
    ASSERT_TRUE(SettleTable()) << "the table is never quiet\n" << Log();
    Picture("06-table");
    const std::vector<int32_t> before = SavedEvents();

    // The row's first cards cost one action; a computer player may have
    // taken some already, so the first slot that still holds one is taken.
    bool taken = false;
    for (int slot = 0; slot < 5 && !taken; ++slot) {
        Click(70 + 124 * slot, 160, 2);
        taken = WaitFor([&] { return CountOf(SavedEvents(), Zov::kEventTakeCard) > CountOf(before, Zov::kEventTakeCard); },
                        3);
    }
    ASSERT_TRUE(taken) << "no row card was taken\n" << Log();
    Picture("07-card-taken");
    const std::vector<int32_t> afterTake = SavedEvents();

    Click(1924, 1486);  // "End turn"
    const auto turnEnded = [&] {
        const std::vector<int32_t> now = SavedEvents();
        for (size_t i = afterTake.size(); i < now.size(); ++i)
            if (now[i] == Zov::kEventEndTurn) return true;
        return false;
    };
    // What the turn leaves undone is asked first; Enter ends the turn anyway.
    if (!WaitFor(turnEnded, 3)) {
        Picture("07b-end-turn-warnings");
        X("xdotool key Return");
    }
    ASSERT_TRUE(WaitFor(turnEnded, 10)) << "the turn did not end\n" << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Picture("08-turn-ended");
    EXPECT_TRUE(program.Running()) << Log();
}

}  // namespace
