// Timers, the yield with its callback delivery, device notifications, volume
// keys, the event pump and the scancode table.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/s3eCallbacks.h"
#include "platform/s3eConfig.h"
#include "platform/s3eDebug.h"
#include "platform/s3eDevice.h"
#include "platform/s3eError.h"
#include "platform/s3eModules.h"
#include "platform/s3eTimer.h"

namespace {

// Shared by the callbacks and the tests: a callback appends its tag when it runs, so comparing the
// whole vector checks which callbacks ran, how often and in what order.
std::vector<std::string> g_deviceLog;

// The user pointer is read as a zero-terminated string, so it must still point at live text when
// the timer or queue entry runs.
int32_t Record(void*, void* user) {
    g_deviceLog.push_back(static_cast<const char*>(user));
    return 0;
}
int32_t RecordOther(void*, void* user) {
    g_deviceLog.push_back(std::string("other:") + static_cast<const char*>(user));
    return 0;
}
// Sets a timer that is already due from inside a timer callback.
int32_t SetsAnother(void*, void*) {
    g_deviceLog.push_back("first");
    // Static because RecordOther reads the tag later, when a local array could already be gone.
    static char tag[] = "second";
    s3eTimerSetTimer(0, RecordOther, tag);
    return 0;
}
int32_t RecordVolume(void* data, void* user) {
    auto* info = static_cast<s3eDeviceVolChangeInfo*>(data);
    g_deviceLog.push_back(std::string("vol:") + std::to_string(info->direction));
    // A non-null user pointer serves as a flag here: it marks the change as handled. With null,
    // the field stays as the sender filled it.
    if (user) info->handled = 1;
    return 0;
}

// A timer is identified by its callback together with its user pointer, so the addresses of these
// arrays matter as well as their text. They are not const because user pointers are plain void*.
char kA[] = "a", kB[] = "b", kC[] = "c", kPause[] = "pause", kUnpause[] = "unpause";

class DeviceTest : public ::testing::Test {
protected:
    static constexpr uint32_t kModules = S3E_DEVICE_INIT_CALLBACKS | S3E_DEVICE_INIT_DEBUG | S3E_DEVICE_INIT_CONFIG |
                                         S3E_DEVICE_INIT_ERROR | S3E_DEVICE_INIT_TIMER;
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on modules that
        // did not start.
        ASSERT_EQ(S3E_RESULT_SUCCESS, s3eDeviceInit(kModules));
        ASSERT_TRUE(s3eDeviceIsInitialised(S3E_DEVICE_INIT_TIMER));
        s3eCallbacksInit();
        s3eConfigInit();
        // Several tests provoke assertions on purpose. The setting takes effect once
        // s3eDebugReadSettings has read it, so the two calls belong together.
        s3eConfigSet("s3e", "SysAssertDontStop", "1", true);
        s3eDebugReadSettings();
        IwAssertClearChannels();
        s3eDeviceSetApplicationRunning(true);
        g_deviceLog.clear();
    }
    void TearDown() override {
        // Some tests leave timers pending, such as the 100 ms one on kA. Cancelling a timer that
        // is not set is an error, so recording is suppressed around the call. This covers just
        // Record with these three tags: a test that leaves other timers pending must cancel them
        // itself.
        for (char* user : {kA, kB, kC}) {
            s3eErrorSuppress();
            s3eTimerCancelTimer(Record, user);
            s3eErrorRestore();
        }
        s3eDeviceSetApplicationRunning(false);
        s3eCallbacksTerminate();
        s3eCallbacksInit();
    }
};

// The second call for kA replaces its 50 ms timer, which leaves kC at 10, kB at 50 and kA at 100.
// That gives c, b, a; had the call added a timer, the log would hold four entries.
TEST_F(DeviceTest, TimersRunByDueTimeThenInTheOrderTheyWereSet) {
    ASSERT_EQ(S3E_RESULT_SUCCESS, s3eTimerSetTimer(50, Record, kA));
    ASSERT_EQ(S3E_RESULT_SUCCESS, s3eTimerSetTimer(50, Record, kB));
    ASSERT_EQ(S3E_RESULT_SUCCESS, s3eTimerSetTimer(10, Record, kC));
    ASSERT_EQ(S3E_RESULT_SUCCESS, s3eTimerSetTimer(100, Record, kA));  // replaces the first
    // The clock is read once and later times are made by adding to it, so the test needs no sleep.
    uint64_t now = s3eTimerGetMs();
    s3eTimerFireDue(now);
    EXPECT_TRUE(g_deviceLog.empty());
    s3eTimerFireDue(now + 1000);
    EXPECT_EQ((std::vector<std::string>{"c", "b", "a"}), g_deviceLog);
    // With no timer left, the answer is the largest int32_t, not zero, which would mean one is due
    // now.
    EXPECT_EQ(0x7FFFFFFF, s3eTimerTimeToNext(now));
}

TEST_F(DeviceTest, TimeToNextCountsFromTheGivenTime) {
    s3eTimerSetTimer(100, Record, kA);
    uint64_t now = s3eTimerGetMs();
    // The clock may move between setting the timer and reading it, so any wait from 1 to 100 is
    // right. At now + 500 the timer is overdue and the wait is held at 0 instead of going
    // negative.
    int32_t wait = s3eTimerTimeToNext(now);
    EXPECT_GT(wait, 0);
    EXPECT_LE(wait, 100);
    EXPECT_EQ(0, s3eTimerTimeToNext(now + 500));
}

TEST_F(DeviceTest, TheThirtyThirdTimerFailsWithCodeTwo) {
    // The elements serve just as 33 different addresses. With one shared user pointer, a later
    // call would replace the earlier timer and the table would never fill.
    static char users[33];
    for (int i = 0; i < 32; ++i) ASSERT_EQ(S3E_RESULT_SUCCESS, s3eTimerSetTimer(1000, Record, &users[i]));
    EXPECT_EQ(S3E_RESULT_ERROR, s3eTimerSetTimer(1000, Record, &users[32]));
    EXPECT_EQ(S3E_ERR_TOO_MANY, s3eErrorGet(S3E_DEVICE_TIMER));
    // TearDown knows nothing of these user pointers, and a table left full would make later tests
    // fail to set timers.
    for (int i = 0; i < 32; ++i) EXPECT_EQ(S3E_RESULT_SUCCESS, s3eTimerCancelTimer(Record, &users[i]));
}

// Reading an error also clears it, so the second check can't be met by what the first call left
// behind.
TEST_F(DeviceTest, TimerErrors) {
    EXPECT_EQ(S3E_RESULT_ERROR, s3eTimerCancelTimer(Record, kA));
    EXPECT_EQ(S3E_ERR_NOT_FOUND, s3eErrorGet(S3E_DEVICE_TIMER));
    EXPECT_EQ(S3E_RESULT_ERROR, s3eTimerSetTimer(10, nullptr, kA));
    EXPECT_EQ(S3E_ERR_PARAM, s3eErrorGet(S3E_DEVICE_TIMER));
}

TEST_F(DeviceTest, ATimerSetByATimerAndAlreadyDueRunsInTheSamePass) {
    s3eTimerSetTimer(0, SetsAnother, nullptr);
    // The inner timer is due at the moment it is set, which lies before the time given here, 100
    // ms ahead. One call must therefore look for due timers again after a callback has run.
    s3eTimerFireDue(s3eTimerGetMs() + 100);
    EXPECT_EQ((std::vector<std::string>{"first", "other:second"}), g_deviceLog);
}

TEST_F(DeviceTest, YieldFiresTimersAndDeliversQueuedCallbacks) {
    s3eCallbacksRegister(13, 2, 0, Record, kB, false, nullptr);
    // Queued before the timer is set, yet its tag comes second in the log: the yield fires due
    // timers first and then delivers the queue.
    s3eCallbacksEnqueue(13, 0, nullptr, 0, nullptr, nullptr, nullptr);
    s3eTimerSetTimer(0, Record, kA);
    EXPECT_TRUE(g_deviceLog.empty());
    s3eDeviceYield(10);
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), g_deviceLog);
}

TEST_F(DeviceTest, AShortYieldRightAfterAFullOneOnlyFiresTimers) {
    s3eCallbacksRegister(13, 2, 0, Record, kB, false, nullptr);
    // The returned time starts the window in which a yield of 0 stays light. The entry queued next
    // must then wait, while the due timer still fires.
    uint64_t full = s3eDeviceYield(10);
    s3eCallbacksEnqueue(13, 0, nullptr, 0, nullptr, nullptr, nullptr);
    s3eTimerSetTimer(0, Record, kA);
    uint64_t now = s3eDeviceYield(0);
    // Skips one millisecond before the window closes: with full at 1000, a second yield at 1008 is
    // judged and one at 1009 is not, as it may rightly have delivered the queue.
    if (now - full >= 9) GTEST_SKIP() << "the machine was too slow to stay inside the 10 ms window";
    EXPECT_EQ((std::vector<std::string>{"a"}), g_deviceLog);
    s3eDeviceYield(10);
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), g_deviceLog);
}

TEST_F(DeviceTest, TimerStartCountsAsAFullYield) {
    s3eCallbacksRegister(13, 2, 0, Record, kB, false, nullptr);
    s3eDeviceYield(10);
    SDL_Delay(20);  // the last full yield is long past
    // After the 20 ms delay a yield of 0 would deliver the queue. Restarting the timer module
    // opens a new window, so the light yield below can come just from that start.
    s3eTimerTerminate();
    ASSERT_EQ(0, s3eTimerInit());
    uint64_t started = s3eTimerGetMs();
    s3eCallbacksEnqueue(13, 0, nullptr, 0, nullptr, nullptr, nullptr);
    uint64_t now = s3eDeviceYield(0);
    if (now - started >= 9) GTEST_SKIP() << "the machine was too slow to stay inside the 10 ms window";
    EXPECT_TRUE(g_deviceLog.empty());  // a light yield: the queue waits
    s3eDeviceYield(10);
    EXPECT_EQ((std::vector<std::string>{"b"}), g_deviceLog);
}

// The state changes at once, while the callbacks wait for the yield. Both notifications are made
// before it, so pause still arrives although the device is already running again.
TEST_F(DeviceTest, PauseAndUnpauseAreDeliveredInOrderInsideTheYield) {
    s3eDeviceRegister(S3E_DEVICE_PAUSE, Record, kPause);
    s3eDeviceRegister(S3E_DEVICE_UNPAUSE, Record, kUnpause);
    s3eDeviceNotifyState(0);
    EXPECT_EQ(S3E_DEVICE_PAUSED, s3eDeviceGetInt(S3E_DEVICE_STATE));
    s3eDeviceNotifyState(1);
    EXPECT_EQ(S3E_DEVICE_RUNNING, s3eDeviceGetInt(S3E_DEVICE_STATE));
    EXPECT_TRUE(g_deviceLog.empty());
    s3eDeviceYield(10);
    EXPECT_EQ((std::vector<std::string>{"pause", "unpause"}), g_deviceLog);
    EXPECT_FALSE(s3eDeviceCheckQuitRequest());
}

TEST_F(DeviceTest, NegativeYieldIsReportedAndTreatedAsZero) {
    uint32_t before = s3eDebugGetReportCount();
    // INT32_MIN is the one negative value tried here that is accepted without a report; -5 adds
    // exactly one.
    s3eDeviceYield(INT32_MIN);
    EXPECT_EQ(before, s3eDebugGetReportCount());
    s3eDeviceYield(-5);
    EXPECT_EQ(before + 1, s3eDebugGetReportCount());
    EXPECT_EQ(std::string("IwAssert failure (S3E, 42).\n"
                          "Message: s3eDeviceYield called with a negative number of milliseconds (-5)\n"),
              s3eDebugGetLastReport());
}

TEST_F(DeviceTest, VolumeKeysReachTheHandlerThroughThePumpAndTheQueue) {
    s3eDeviceRegister(S3E_DEVICE_VOL_UP, RecordVolume, nullptr);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_KP_PLUS;
    ASSERT_EQ(1, SDL_PushEvent(&e));
    // The same event is reused with just its type changed, so the release carries the scancode of
    // the press.
    e.type = SDL_KEYUP;
    ASSERT_EQ(1, SDL_PushEvent(&e));  // releasing gives no second step
    s3eDevicePumpEvents();
    // The pump turns the key into a queued callback and does not run the handler; the yield does
    // that.
    EXPECT_TRUE(g_deviceLog.empty());
    s3eDeviceYield(10);
    EXPECT_EQ((std::vector<std::string>{"vol:1"}), g_deviceLog);
}

TEST_F(DeviceTest, ZeroVolumeStepsCountAsOne) {
    s3eConfigSet("s3e", "DevVolNumSteps", "0", true);
    const uint32_t reports = s3eDebugGetReportCount();
    s3eDeviceChangeVolume(true);  // no handler: the default step runs at once
    s3eDeviceChangeVolume(false);
    // A step count of 0 would divide by zero; it is read as one step, quietly.
    EXPECT_EQ(reports, s3eDebugGetReportCount());
    // The stored setting is still 0: reading it as one step does not write a corrected value back.
    EXPECT_EQ(0, s3eConfigGetSettingInt("DevVolNumSteps", 8));
}

TEST_F(DeviceTest, DeviceExitReportsAndReturns) {
    // The call comes back to the test instead of ending the process, and leaves its failure as the
    // last report.
    s3eDeviceExit(3);
    EXPECT_NE(std::string::npos, std::string(s3eDebugGetLastReport()).find("s3eDeviceExit failed"));
}

// The cases sample the ends of runs and the places where a run breaks: F1 to F10 give 49 to 58,
// but F11 jumps to 97. SDL puts 0 after 9 while these codes start at 0, so both digits are
// checked, on the main keys and the keypad. Keys without a code give 0.
TEST(KeyTableTest, ScancodesTranslateToKeyCodes) {
    const struct {
        int32_t scancode;
        int32_t key;
    } cases[] = {
        {SDL_SCANCODE_ESCAPE, 1},      {SDL_SCANCODE_TAB, 2},      {SDL_SCANCODE_BACKSPACE, 3},
        {SDL_SCANCODE_RETURN, 4},      {SDL_SCANCODE_LSHIFT, 5},   {SDL_SCANCODE_RSHIFT, 102},
        {SDL_SCANCODE_SPACE, 8},       {SDL_SCANCODE_DOWN, 12},    {SDL_SCANCODE_0, 13},
        {SDL_SCANCODE_9, 22},          {SDL_SCANCODE_A, 23},       {SDL_SCANCODE_C, 25},
        {SDL_SCANCODE_Z, 48},          {SDL_SCANCODE_F1, 49},      {SDL_SCANCODE_F10, 58},
        {SDL_SCANCODE_F11, 97},        {SDL_SCANCODE_F12, 98},     {SDL_SCANCODE_KP_0, 59},
        {SDL_SCANCODE_KP_9, 68},       {SDL_SCANCODE_KP_PLUS, 69}, {SDL_SCANCODE_KP_MULTIPLY, 77},
        {SDL_SCANCODE_HOME, 119},      {SDL_SCANCODE_MODE, 101},   {SDL_SCANCODE_GRAVE, 103},
        {SDL_SCANCODE_F20, 0},         {SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.key, s3eKeyFromScancode(c.scancode)) << c.scancode;
}

}  // namespace

namespace {

// The suite name matters: gtest runs suites ending in DeathTest before the others, so DeviceTest
// has not started the modules yet. The started=0 in the expected text checks this.
TEST(TimerDeathTest, CallsBeforeTheModuleStartsFailWithCodeFive) {
    // The block runs in a child process, and its results come back as text on stderr. It leaves
    // through _exit, which runs no exit handlers, so the output is flushed by hand first.
    EXPECT_EXIT(
        {
            s3eDebugSetInt(2, 0);  // reports without a dialog
            uint32_t before = s3eDebugGetReportCount();
            bool started = s3eDeviceIsInitialised(S3E_DEVICE_INIT_TIMER);
            s3eResult set = s3eTimerSetTimer(10, Record, kA);
            int32_t code = s3eErrorGet(S3E_DEVICE_TIMER);
            int32_t next = s3eTimerTimeToNext(0);
            s3eTimerFireDue(1000);
            std::fprintf(stderr, "started=%d set=%d code=%d next=%d reports=%u\n", (int)started, set, code, next,
                         s3eDebugGetReportCount() - before);
            std::fflush(stderr);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "started=0 set=1 code=5 next=-1 reports=3");
}

}  // namespace

// A large block freed on a worker thread goes back to the system even after
// a larger one was freed first (which by default moves such blocks into the
// thread's heap, where they stay resident).
TEST(LargeBlockTest, ABlockFreedOnAnotherThreadLeavesNothingResident) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer's allocator stands in for the C library's, whose setting this is";
#endif
    // Reads the resident size of the process: a line with 20480 kB gives 20.0. The result stays -1
    // if the file or the line is not there.
    const auto residentMb = [] {
        std::FILE* status = std::fopen("/proc/self/status", "r");
        char line[256];
        double mb = -1;
        while (status && std::fgets(line, sizeof line, status))
            if (std::strncmp(line, "VmRSS:", 6) == 0) mb = std::atof(line + 6) / 1024.0;
        if (status) std::fclose(status);
        return mb;
    };
    // Must come before the blocks are allocated, as it changes how the allocator treats them.
    s3eDeviceReturnLargeBlocks();
    const auto touchAndFree = [](size_t bytes) {
        auto* block = static_cast<char*>(std::malloc(bytes));
        ASSERT_NE(block, nullptr);
        // Memory from malloc becomes resident when it is written, so without this the measurement
        // would show nothing either way.
        std::memset(block, 1, bytes);
        // Keeps the writes.
        volatile char last = block[bytes - 1];
        (void)last;
        std::free(block);
    };
    // Freeing a block of 30 MB can raise the allocator's limit for separately mapped blocks to
    // that size, so the 20 MB block of the worker would fall below it.
    touchAndFree(30u << 20);
    const double before = residentMb();
    std::thread worker([&] { touchAndFree(20u << 20); });
    worker.join();
    // A retained block would add about 20 MB; the limit of 4 leaves room for what the thread
    // itself costs.
    EXPECT_LT(residentMb() - before, 4.0);
}
