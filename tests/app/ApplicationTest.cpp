// The application's frame loop and a short headless run of the program.
#include <gtest/gtest.h>

#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/app/BaseApp.h"
#include "engine/app/app/BaseGame.h"
#include "platform/s3eCallbacks.h"
#include "platform/s3eConfig.h"
#include "platform/s3eDevice.h"
#include "platform/s3eModules.h"
#include "tests/app/RealProgram.h"
#include "tests/support/TestSupport.h"

namespace {

using civtest::ReadPng;

// Checks the application's frame loop in process and the built program from outside. The
// in-process tests start a few platform modules without surface or sound and drive BaseApp with
// this game, which counts its calls and ends the loop at a chosen update. The program tests run
// the binary in a temporary folder holding just the data they need, then judge it by exit status,
// log output and the files it leaves. Most of them need the program to be built beforehand and
// adapt to a machine without a display.
class CountingGame : public Vesk::NullGame {
public:
    explicit CountingGame(int stopAt) : m_stopAt(stopAt) {}
    bool Init() override {
        ++inits;
        return true;
    }
    // The count is raised before the comparison, so stopAt 3 ends the loop on the third call. With
    // -1 the answer stays true and something else has to end the loop.
    bool Update(float) override { return ++updates != m_stopAt; }
    void Render(bool) override { ++renders; }
    // Keeps what the game reports at the moment of the call, for the test to read after Run has
    // returned.
    void Shutdown() override { shutdownSeen = IsShuttingDown(); }
    int inits = 0, updates = 0, renders = 0;
    bool shutdownSeen = false;

private:
    int m_stopAt;
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(S3E_RESULT_SUCCESS,
                  s3eDeviceInit(S3E_DEVICE_INIT_CALLBACKS | S3E_DEVICE_INIT_DEBUG | S3E_DEVICE_INIT_CONFIG |
                                S3E_DEVICE_INIT_ERROR | S3E_DEVICE_INIT_TIMER));
        // Undone in TearDown, so one test's running state does not carry into the next.
        s3eDeviceSetApplicationRunning(true);
    }
    void TearDown() override { s3eDeviceSetApplicationRunning(false); }
};

TEST_F(ApplicationTest, LoopEndsWhenTheGameUpdateAnswersFalse) {
    Vesk::RefPtr<Vesk::BaseApp> app(new Vesk::BaseApp);
    Vesk::RefPtr<CountingGame> game(new CountingGame(3));
    // Constructing the game is enough to make it the current one; the test does not register it.
    EXPECT_EQ(game.Get(), Vesk::GetGame());
    // Five milliseconds a frame, to keep the test short.
    app->SetFrameRate(200);
    app->Run(*game);
    EXPECT_EQ(1, game->inits);
    EXPECT_EQ(3, game->updates);
    // The third update answers false and the loop leaves before drawing, so there is one render
    // fewer than updates.
    EXPECT_EQ(2, game->renders);
    EXPECT_TRUE(game->shutdownSeen);
    // Ending through the game's answer must not look like a quit request; the frame limit test
    // below expects the opposite.
    EXPECT_FALSE(s3eDeviceCheckQuitRequest());
}

TEST_F(ApplicationTest, PauseAndUnpauseReachTheApplication) {
    Vesk::RefPtr<Vesk::BaseApp> app(new Vesk::BaseApp);
    // State 0 pauses and 1 resumes, but the application hears of it only when the callbacks are
    // processed. Both notices are sent before that here, and the outcome must be the later one.
    s3eDeviceNotifyState(0);
    s3eDeviceNotifyState(1);
    s3eCallbacksProcess();
    EXPECT_FALSE(app->IsPaused());
    s3eDeviceNotifyState(0);
    s3eCallbacksProcess();
    EXPECT_TRUE(app->IsPaused());
    s3eDeviceNotifyState(1);
    s3eCallbacksProcess();
    EXPECT_FALSE(app->IsPaused());
}

// The body runs in a child process, so the parsed option and the quit request do not reach the
// other tests. The game never stops by itself (-1), which leaves the frame limit to end the loop.
// The result goes to stderr because that is the stream a death test matches, and _exit leaves
// without running the destructors.
TEST(ApplicationDeathTest, FrameLimitFromTheCommandLineEndsTheLoopWithAQuitRequest) {
    EXPECT_EXIT(
        {
            s3eDeviceInit(S3E_DEVICE_INIT_CALLBACKS | S3E_DEVICE_INIT_DEBUG | S3E_DEVICE_INIT_CONFIG |
                          S3E_DEVICE_INIT_ERROR | S3E_DEVICE_INIT_TIMER);
            s3eDeviceSetApplicationRunning(true);
            s3eConfigParseCommandLine("--QuitAfterFrames=4");
            Vesk::RefPtr<Vesk::BaseApp> app(new Vesk::BaseApp);
            Vesk::RefPtr<CountingGame> game(new CountingGame(-1));
            app->SetFrameRate(200);
            app->Run(*game);
            std::fprintf(stderr, "frames=%u quit=%d\n", app->GetFrameCount(), (int)s3eDeviceCheckQuitRequest());
            std::fflush(stderr);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "frames=4 quit=1");
}

TEST(ProgramTest, RunsHeadlessForAFewFramesAndExitsZero) {
    // The program sits beside the tests folder of the build.
    std::string bin = civtest::BinaryDir() + "/app/civcards";
    ASSERT_TRUE(civtest::FileExists(bin)) << "the program is not built: " << bin;
    // The program runs with this as its working folder, so what it writes there stays apart from
    // other runs.
    civtest::TempDir dir;
    civtest::WriteFile(dir / "app.icf", civtest::ReadFile(civtest::DataDir() + "/app.icf"));
    // Without a display the surface is switched off; with one, the same test also covers the
    // window.
    std::string extra = std::getenv("DISPLAY") ? "" : " --s3e:DisableSurface=1";
    // A hang is ended by timeout, whose exit status 124 then fails the check for 0. The dummy
    // driver keeps the run independent of sound hardware.
    std::string command = "cd '" + dir.Path() + "' && SDL_AUDIODRIVER=dummy timeout 60 '" + bin +
                          "' --QuitAfterFrames=5" + extra + " > /dev/null 2>&1";
    int status = std::system(command.c_str());
    // system answers a wait status, and the exit code in it means something only after a normal
    // exit.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_TRUE(civtest::FileExists(dir / "data_ram"));
}

TEST(ProgramTest, StartsIntoThePreLoadingSceneAndThenTheMainMenu) {
    std::string bin = civtest::BinaryDir() + "/app/civcards";
    ASSERT_TRUE(civtest::FileExists(bin)) << "the program is not built: " << bin;
    civtest::TempDir dir;
    civtest::WriteFile(dir / "app.icf", civtest::ReadFile(civtest::DataDir() + "/app.icf"));
    // The shipped data the start-up reads: card data, string tables, fonts.
    for (const char* folder : {"Cards", "Localization_strings", "Fonts"})
        std::filesystem::create_directory_symlink(civtest::DataDir() + "/" + folder, dir / folder);
    std::string extra = std::getenv("DISPLAY") ? "" : " --s3e:DisableSurface=1";
    // Both output streams go to one file, where the order of the start-up messages can be read.
    std::string command = "cd '" + dir.Path() + "' && SDL_AUDIODRIVER=dummy timeout 60 '" + bin +
                          "' --QuitAfterFrames=8" + extra + " > out.txt 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    const std::string out = civtest::ReadFile(dir / "out.txt");
    const size_t splash = out.find("Start: pre-loading scene shown");
    const size_t menu = out.find("Start: main menu shown");
    // Both messages must be present before their positions are compared, as a missing one would be
    // npos, the largest value.
    ASSERT_NE(std::string::npos, splash) << out;
    ASSERT_NE(std::string::npos, menu) << out;
    EXPECT_LT(splash, menu);
    EXPECT_FALSE(civtest::FileExists(dir / "data_ram/imgui_dock.yaml")) << "no debug console in an ordinary run";
}

TEST(ProgramTest, TheMainMenuDrawsItsTitleAndMainButtons) {
    std::string bin = civtest::BinaryDir() + "/app/civcards";
    ASSERT_TRUE(civtest::FileExists(bin)) << "the program is not built: " << bin;
    // Without a display there would be no picture to examine.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display to draw on";
    civtest::TempDir dir;
    civtest::WriteFile(dir / "app.icf", civtest::ReadFile(civtest::DataDir() + "/app.icf"));
    for (const char* entry : {"Cards", "Localization_strings", "Fonts", "ComponentsConf", "MenuScene", "common"})
        std::filesystem::create_directory_symlink(civtest::DataDir() + "/" + entry, dir / entry);
    std::filesystem::create_symlink(civtest::DataDir() + "/loading.jpg", dir / "loading.jpg");
    // In a window of the configured size: the display has no window manager to grant a full screen.
    std::filesystem::create_directory(dir / "data_ram");
    civtest::WriteFile(dir / "data_ram/options.yaml", "fullscreen: false\n");
    // The pre-loading scene stays for as many frames as its pictures take
    // to decode, more on a busy machine: a capture made before the menu
    // came is taken again later.
    for (int frame = 8;; frame *= 3) {
        ASSERT_LE(frame, 216) << "the menu never came: " << civtest::ReadFile(dir / "out.txt");
        const std::string command = "cd '" + dir.Path() + "' && SDL_AUDIODRIVER=dummy timeout 60 '" + bin +
                                    "' --QuitAfterFrames=" + std::to_string(frame + 12) +
                                    " --CaptureAtFrame=" + std::to_string(frame) +
                                    " --CaptureFile=menu.png > out.txt 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(0, WEXITSTATUS(status)) << civtest::ReadFile(dir / "out.txt");
        const std::string out = civtest::ReadFile(dir / "out.txt");
        const size_t menu = out.find("Start: main menu shown"), capture = out.find("Capture: frame");
        ASSERT_NE(std::string::npos, capture) << out;
        // The log's order tells whether the menu was up at the capture. A missing menu line is
        // npos, which is not below the capture's position, so it leads to another try.
        if (menu < capture) break;
        // Each try starts as a first start again.
        std::filesystem::remove_all(dir / "data_ram");
        std::filesystem::create_directory(dir / "data_ram");
        civtest::WriteFile(dir / "data_ram/options.yaml", "fullscreen: false\n");
    }
    int width = 0, height = 0;
    const std::vector<uint8_t> pixels = ReadPng(dir / "data_ram/menu.png", width, height);
    ASSERT_FALSE(pixels.empty()) << civtest::ReadFile(dir / "out.txt");
    ASSERT_EQ(1024, width);
    ASSERT_EQ(768, height);
    // The design screen is 2048 wide: half size in this window.
    const auto colour = [&](int designX, int designY) {
        const size_t at = (size_t(designY / 2) * size_t(width) + size_t(designX / 2)) * 4;
        return std::vector<int>{pixels[at], pixels[at + 1], pixels[at + 2]};
    };
    // The background colour, give or take the blending's rounding.
    const auto isBackground = [](const std::vector<int>& c) {
        // In decimal the colour is 29, 42, 58, so red may lie from 25 to 33.
        return std::abs(c[0] - 0x1d) <= 4 && std::abs(c[1] - 0x2a) <= 4 && std::abs(c[2] - 0x3a) <= 4;
    };
    // A first start: the profile scene's dark layer (black at half
    // opacity) lies over the menu, so its background shows dimmed.
    const auto isDimmedBackground = [](const std::vector<int>& c) {
        // The halves are whole numbers, 14, 21 and 29, each again with a margin of 4.
        return std::abs(c[0] - 0x1d / 2) <= 4 && std::abs(c[1] - 0x2a / 2) <= 4 && std::abs(c[2] - 0x3a / 2) <= 4;
    };
    EXPECT_TRUE(isDimmedBackground(colour(100, 1400)))
        << "the menu's background " << colour(100, 1400)[0] << " " << colour(100, 1400)[1] << " "
        << colour(100, 1400)[2];
    EXPECT_FALSE(isBackground(colour(1024, 210))) << "the title";
    // The stack's rows at the start: the local games' header and its four entries.
    for (int row : {595, 705, 805, 905, 1005}) EXPECT_FALSE(isBackground(colour(1024, row))) << "main button at " << row;
}

TEST(ProgramTest, WithoutASoundCardPlaysSilentlyWithoutTheSoundLibrariesErrors) {
    // The test run sets the null drivers; the program must find them itself.
    std::string bin = civtest::BinaryDir() + "/app/civcards";
    ASSERT_TRUE(civtest::FileExists(bin)) << "the program is not built";
    civtest::TempDir dir;
    civtest::WriteFile(dir / "app.icf", civtest::ReadFile(civtest::DataDir() + "/app.icf"));
    std::string extra = std::getenv("DISPLAY") ? "" : " --s3e:DisableSurface=1";
    // The driver variables are removed for this command only. Stderr is captured too, since
    // libraries commonly print their complaints there.
    std::string command = "cd '" + dir.Path() + "' && env -u SDL_AUDIODRIVER -u ALSOFT_DRIVERS timeout 60 '" + bin +
                          "' --QuitAfterFrames=3" + extra + " > out.txt 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    const std::string out = civtest::ReadFile(dir / "out.txt");
    EXPECT_EQ(std::string::npos, out.find("ALSA lib")) << out;
    EXPECT_EQ(std::string::npos, out.find("AL lib")) << out;
    int said = 0;
    // Steps one character past each match to find the next, counting every time the message
    // occurs.
    for (size_t at = out.find("Sound: no sound device found"); at != std::string::npos;
         at = out.find("Sound: no sound device found", at + 1))
        ++said;
    // Zero is accepted as well: a machine with a sound device has no reason to print the message.
    EXPECT_LE(said, 1) << "said at most once";
}

// How many memory areas of the program, started with the allocator settings
// of the test and benchmark commands, take huge pages on request once its main menu is
// shown; -1 when it never was.
int HugePageAreasOfARunningProgram(const std::string& bin, const char* tunables)
{
    civtest::TempDir dir;
    civtest::WriteFile(dir / "app.icf", civtest::ReadFile(civtest::DataDir() + "/app.icf"));
    for (const char* folder : {"Cards", "Localization_strings", "Fonts"})
        std::filesystem::create_directory_symlink(civtest::DataDir() + "/" + folder, dir / folder);
    // Everything the child needs is made before the fork: between fork and
    // exec it may not allocate (another thread may hold the allocator's lock).
    const std::string folder = dir.Path();
    // The shell command ends in exec, so the program takes over the shell's process and the pid
    // from fork is the one whose memory is read and which is killed. The tunables are either set
    // or removed outright, so that a value in the test's own environment has no influence. The
    // many frames keep the program running while its memory map is read.
    const std::string command =
        std::string("exec > out.txt; ") +
        (tunables ? "export GLIBC_TUNABLES='" + std::string(tunables) + "'" : std::string("unset GLIBC_TUNABLES")) +
        "; export SDL_AUDIODRIVER=dummy; source '" + civtest::SourceDir() + "/scripts/huge-pages.sh' && exec '" + bin +
        "' --QuitAfterFrames=900 --s3e:DisableSurface=1";
    const pid_t child = fork();
    if (child == 0) {
        // _exit, because the forked child must not run the parent's exit handlers or flush its
        // copied buffers.
        if (chdir(folder.c_str()) != 0) _exit(2);
        execl("/bin/bash", "bash", "-c", command.c_str(), nullptr);
        _exit(3);
    }
    int areas = -1;
    // Waits for the menu message in steps of 5 ms, at least ten seconds in all, before giving up
    // with -1.
    for (int i = 0; i < 2000 && areas < 0; ++i) {
        if (civtest::ReadFile(dir / "out.txt").find("Start: main menu shown") == std::string::npos) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        std::ifstream smaps("/proc/" + std::to_string(child) + "/smaps");
        // Leaving -1 ends the outer loop after this one reading, even if no area qualifies.
        areas = 0;
        // The kernel prints one THPeligible line for each memory area, with 1 or 0 as its value,
        // so looking for the digit is enough.
        for (std::string line; std::getline(smaps, line);)
            if (line.rfind("THPeligible:", 0) == 0 && line.find('1') != std::string::npos) ++areas;
    }
    // Done whether or not the menu came; waiting afterwards collects the child so that no zombie
    // stays behind.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return areas;
}

TEST(ProgramTest, TheTestCommandsPutLargeBlocksOnHugePagesUnlessTheUserSaidOtherwise) {
    std::string bin = civtest::BinaryDir() + "/app/civcards";
    ASSERT_TRUE(civtest::FileExists(bin)) << "the program is not built";
    // Only where huge pages are given on request does asking show.
    if (civtest::ReadFile("/sys/kernel/mm/transparent_hugepage/enabled").find("[madvise]") == std::string::npos)
        GTEST_SKIP() << "this machine gives huge pages always or never";
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer's allocator stands in for the C library's, whose setting this is";
#endif
    // Above 0 also rules out -1, the answer when the menu never came.
    EXPECT_GT(HugePageAreasOfARunningProgram(bin, nullptr), 0);
    EXPECT_GT(HugePageAreasOfARunningProgram(bin, "glibc.malloc.arena_max=2"), 0) << "added beside another setting";
    // Exactly 0 means the menu was reached and no area qualified; a program that failed to start
    // would give -1 and not pass.
    EXPECT_EQ(0, HugePageAreasOfARunningProgram(bin, "glibc.malloc.hugetlb=0")) << "the user's own setting";
}

TEST(ProgramTest, HelpPrintsTheOptionsAndExits) {
    std::string bin = civtest::BinaryDir() + "/app/civcards";
    ASSERT_TRUE(civtest::FileExists(bin)) << "the program is not built";
    civtest::TempDir dir;
    // No configuration file is put in the folder: the help has to work without one.
    std::string command = "cd '" + dir.Path() + "' && timeout 20 '" + bin + "' --help > out.txt 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    const std::string out = civtest::ReadFile(dir / "out.txt");
    // A sample of the text is enough: the usage line, a plain option, the form of a grouped
    // setting and the help option itself.
    for (const char* option : {"Usage: civcards", "--QuitAfterFrames=N", "--Group:Name=value", "--help"})
        EXPECT_NE(std::string::npos, out.find(option)) << option << "\n" << out;
    EXPECT_FALSE(civtest::FileExists(dir / "data_ram")) << "nothing started";
}

}  // namespace
