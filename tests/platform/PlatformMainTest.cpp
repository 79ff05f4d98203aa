// The platform main in a child process each time: module start and stop
// order, the configuration files and command line, the quit request.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/s3eConfig.h"
#include "platform/s3eDevice.h"
#include "platform/s3eModules.h"
#include "tests/support/TestSupport.h"

// The platform main calls the application main by name; the tests supply it.
std::function<int()> g_testApplicationMain;
// Each test sets the function inside its child process, so it never carries over to another test.
// With none set, the application counts as successful.
int ApplicationMain() { return g_testApplicationMain ? g_testApplicationMain() : 0; }

namespace {

// Prints "+" for a start, "!" for a failed start and "-" for a stop, then the module bit in hex,
// such as "+100 ". It goes to stderr because that is the output EXPECT_EXIT matches.
void Trace(uint32_t bit, bool start, bool ok) {
    std::fprintf(stderr, "%s%x ", start ? (ok ? "+" : "!") : "-", bit);
}

// Runs the platform main in the test's folder with these arguments; prints
// the trace, then "result N".
[[noreturn]] void RunMain(const std::string& folder, std::vector<std::string> args) {
    // The configuration files are looked up in the current folder. Code 90 makes the expected exit
    // code 0 fail.
    if (chdir(folder.c_str()) != 0) _exit(90);
    static std::vector<std::string> keep;
    keep = std::move(args);
    // Must come before the pointers are taken, as an insertion moves the strings. Both vectors are
    // static so that argv stays valid for as long as the process runs.
    keep.insert(keep.begin(), "civcards");
    static std::vector<char*> argv;
    for (std::string& a : keep) argv.push_back(a.data());
    argv.push_back(nullptr);
    s3eDeviceSetModuleTrace(Trace);
    int result = s3eMain((int)keep.size(), argv.data());
    std::fprintf(stderr, "result %d ", result);
    s3eDeviceTerminate(S3E_DEVICE_INIT_ALL);  // a second shutdown does nothing
    std::fprintf(stderr, "end\n");
    std::fflush(stderr);
    _exit(0);
}

// The result is copied into a string on return, before the local buffer is gone.
std::string Setting(const char* group, const char* name) {
    char out[S3E_CONFIG_STRING_MAX];
    return s3eConfigGetString(group, name, out) == S3E_RESULT_SUCCESS ? out : "<none>";
}

// Settings that keep the run off the window and sound devices.
const char* kQuiet = "[s3e]\nDisableSurface=1\nDisableSound=1\nDisableAudio=1\nSysAssertDontStop=1\n";

// The stop order is a sequence of its own and not an exact mirror of the start: 20 starts after
// 100000 and also stops after it, and 10000000 is stopped without a start in the trace. Nothing
// may appear between "result 0" and "end", which shows that the second shutdown is idle.
TEST(PlatformMainDeathTest, StartsModulesInOrderRunsTheApplicationAndStopsInReverse) {
    civtest::TempDir dir;
    // The quiet settings end inside the [s3e] group, so lines added here belong to it.
    civtest::WriteFile(dir / "app.icf", std::string(kQuiet) + "DisableTimer=1\nWinWidth=640\n");
    EXPECT_EXIT(
        {
            g_testApplicationMain = [] {
                // The timer counts as initialised even with DisableTimer=1, whereas DisableSound
                // keeps sound out.
                bool ok = s3eDeviceIsInitialised(S3E_DEVICE_INIT_TIMER) && !s3eDeviceIsInitialised(S3E_DEVICE_INIT_SOUND) &&
                          s3eDeviceIsApplicationRunning();
                std::fprintf(stderr, ok ? "app " : "bad ");
                return 0;
            };
            RunMain(dir.Path(), {});
        },
        ::testing::ExitedWithCode(0),
        "\\+4000 \\+2000 \\+10000 \\+100 \\+1000000 \\+100000 \\+20 \\+10 app "
        "-10 -100 -10000 -100000 -20 -2000 -4000 -1000000 -10000000 result 0 end");
}

TEST(PlatformMainDeathTest, ApplicationFailureEndsWithoutShutdown) {
    civtest::TempDir dir;
    civtest::WriteFile(dir / "app.icf", kQuiet);
    // The pattern allows no "-" before "result 1", so no module was stopped inside s3eMain. The
    // one after it comes from the shutdown call in RunMain.
    EXPECT_EXIT(
        {
            g_testApplicationMain = [] { return 1; };
            RunMain(dir.Path(), {});
        },
        ::testing::ExitedWithCode(0), "\\+100000 [^-]*result 1 -");
}

TEST(PlatformMainDeathTest, ReadsTheMainFileChainedFilesAndTheCommandLine) {
    civtest::TempDir dir;
    civtest::WriteFile(dir / "app.icf", std::string(kQuiet) + "WinWidth=640\nWinHeight=480\nFrom=app\n"
                                                                 "[commandline]\napp-icf2=" + (dir / "extra.icf") + "\n");
    civtest::WriteFile(dir / "extra.icf", "[s3e]\nWinHeight=500\nFrom=extra\n[commandline]\napp-icf3=" +
                                              (dir / "third.icf") + "\n");
    civtest::WriteFile(dir / "third.icf", "[s3e]\nThird=yes\n");
    // Later sources win: the command line's 1024 beats 640 from app.icf, and 500 from the chained
    // file beats 480. The "--s3e:" option is taken out of the arguments, so saved.events becomes
    // argv[1].
    EXPECT_EXIT(
        {
            g_testApplicationMain = [] {
                std::fprintf(stderr, "w=%s h=%s from=%s third=%s arg=%s ", Setting("s3e", "WinWidth").c_str(),
                             Setting("s3e", "WinHeight").c_str(), Setting("s3e", "From").c_str(),
                             Setting("s3e", "Third").c_str(), Setting("commandline", "argv[1]").c_str());
                return 0;
            };
            RunMain(dir.Path(), {"--s3e:WinWidth=1024", "saved.events"});
        },
        ::testing::ExitedWithCode(0), "w=1024 h=500 from=extra third=yes arg=saved.events .*result 0");
}

TEST(PlatformMainDeathTest, GameIcfIsReadWhenAppIcfIsMissing) {
    civtest::TempDir dir;
    civtest::WriteFile(dir / "game.icf", std::string(kQuiet) + "From=game\n");
    EXPECT_EXIT(
        {
            g_testApplicationMain = [] {
                std::fprintf(stderr, "from=%s ", Setting("s3e", "From").c_str());
                return 0;
            };
            RunMain(dir.Path(), {});
        },
        ::testing::ExitedWithCode(0), "from=game .*result 0");
}

// Arrays and not literals, because the callback's user pointer is a plain void*.
char kPauseNote[] = "pause";
char kUnpauseNote[] = "unpause";
char kExitNote[] = "exit";

int32_t Log(void*, void* user) {
    std::fprintf(stderr, "%s ", static_cast<const char*>(user));
    return 0;
}

TEST(PlatformMainDeathTest, QuitWhilePausedSendsUnpauseThenExit) {
    civtest::TempDir dir;
    civtest::WriteFile(dir / "app.icf", kQuiet);
    EXPECT_EXIT(
        {
            g_testApplicationMain = [] {
                s3eDeviceRegister(S3E_DEVICE_PAUSE, Log, kPauseNote);
                s3eDeviceRegister(S3E_DEVICE_UNPAUSE, Log, kUnpauseNote);
                s3eDeviceRegister(S3E_DEVICE_EXIT, Log, kExitNote);
                // Notifications wait until the application yields: the state line is printed
                // first, and only s3eDeviceYield runs the callbacks. The quit request adds the
                // unpause, so the application is told to resume before it is told to exit.
                s3eDeviceNotifyState(0);
                s3eDeviceRequestQuit();
                std::fprintf(stderr, "state=%d quit=%d ", s3eDeviceGetInt(S3E_DEVICE_STATE),
                             (int)s3eDeviceCheckQuitRequest());
                s3eDeviceYield(10);
                return 0;
            };
            RunMain(dir.Path(), {});
        },
        ::testing::ExitedWithCode(0), "state=4 quit=1 pause unpause exit .*result 0");
}

}  // namespace
